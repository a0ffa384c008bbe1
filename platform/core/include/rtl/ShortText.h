#pragma once
// A text member in the room of one pointer: the short codes an element
// holds by the thousand (a species abbreviation, a storey code, an entry
// mode). Up to six bytes live in place; a longer text is kept on the heap
// with its length. Empty is all zero bits. It reads as the text it holds:
// as a std::string_view, as a std::string copy where one is asked for, and
// with the read-only members of std::string that callers use.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace rtl {

class TShortText {
 public:
  static constexpr size_t npos = std::string::npos;

  TShortText() noexcept = default;
  explicit TShortText(std::string_view text) { Assign(text); }
  explicit TShortText(const char* text) { Assign(std::string_view(text)); }
  TShortText(const TShortText& other) { Assign(other.view()); }
  TShortText(TShortText&& other) noexcept : word_(other.word_) { other.word_ = 0; }
  ~TShortText() { Free(); }

  TShortText& operator=(const TShortText& other) {
    if (this != &other) Assign(other.view());
    return *this;
  }
  TShortText& operator=(TShortText&& other) noexcept {
    if (this != &other) {
      Free();
      word_ = other.word_;
      other.word_ = 0;
    }
    return *this;
  }
  TShortText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  TShortText& operator=(const char* text) { return *this = std::string_view(text); }
  TShortText& operator=(char c) { return *this = std::string_view(&c, 1); }
  TShortText& operator+=(std::string_view text) {
    std::string joined(view());
    joined += text;
    return *this = std::string_view(joined);
  }
  TShortText& operator+=(char c) { return *this += std::string_view(&c, 1); }

  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return std::string(view()); }
  std::string str() const { return std::string(view()); }
  std::string_view view() const noexcept {
    if (Inline()) return {InlineText(), static_cast<size_t>(Bytes()[0] >> 1)};
    if (!word_) return {};
    const char* heap = reinterpret_cast<const char*>(word_);
    uint32_t size;
    std::memcpy(&size, heap, sizeof size);
    return {heap + sizeof size, size};
  }

  const char* c_str() const noexcept {
    if (Inline()) return InlineText();
    if (!word_) return "";
    return reinterpret_cast<const char*>(word_) + sizeof(uint32_t);
  }
  const char* data() const noexcept { return c_str(); }
  size_t size() const noexcept { return view().size(); }
  size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return word_ == 0 || (Inline() && Bytes()[0] == 1); }
  void clear() noexcept { Free(); }
  char operator[](size_t i) const noexcept { return c_str()[i]; }
  char front() const noexcept { return c_str()[0]; }
  char back() const noexcept { return c_str()[size() - 1]; }
  const char* begin() const noexcept { return c_str(); }
  const char* end() const noexcept { return c_str() + size(); }

  std::string substr(size_t pos, size_t n = npos) const { return std::string(view().substr(pos, n)); }
  size_t find(std::string_view text, size_t pos = 0) const noexcept { return view().find(text, pos); }
  size_t find(char c, size_t pos = 0) const noexcept { return view().find(c, pos); }
  size_t rfind(std::string_view text, size_t pos = npos) const noexcept { return view().rfind(text, pos); }
  size_t rfind(char c, size_t pos = npos) const noexcept { return view().rfind(c, pos); }
  size_t find_first_of(std::string_view chars, size_t pos = 0) const noexcept { return view().find_first_of(chars, pos); }
  size_t find_first_not_of(std::string_view chars, size_t pos = 0) const noexcept {
    return view().find_first_not_of(chars, pos);
  }
  size_t find_last_not_of(std::string_view chars, size_t pos = npos) const noexcept {
    return view().find_last_not_of(chars, pos);
  }
  int compare(std::string_view text) const noexcept { return view().compare(text); }

  friend bool operator==(const TShortText& a, const TShortText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const TShortText& a, std::string_view b) noexcept { return a.view() == b; }
  friend auto operator<=>(const TShortText& a, const TShortText& b) noexcept { return a.view() <=> b.view(); }
  friend auto operator<=>(const TShortText& a, std::string_view b) noexcept { return a.view() <=> b; }

  // Written as its text (test messages, logs).
  template <class Stream>
  friend auto operator<<(Stream& out, const TShortText& t) -> decltype(out << std::string_view()) {
    return out << t.view();
  }

  friend std::string operator+(const TShortText& a, std::string_view b) { return Join(a.view(), b); }
  friend std::string operator+(std::string_view a, const TShortText& b) { return Join(a, b.view()); }
  friend std::string operator+(const TShortText& a, const std::string& b) { return Join(a.view(), b); }
  friend std::string operator+(const std::string& a, const TShortText& b) { return Join(a, b.view()); }
  friend std::string operator+(std::string&& a, const TShortText& b) { return std::move(a.append(b.view())); }
  friend std::string operator+(const TShortText& a, const char* b) { return Join(a.view(), b); }
  friend std::string operator+(const char* a, const TShortText& b) { return Join(a, b.view()); }
  friend std::string operator+(const TShortText& a, const TShortText& b) { return Join(a.view(), b.view()); }
  friend std::string operator+(const TShortText& a, char b) { return Join(a.view(), std::string_view(&b, 1)); }
  friend std::string operator+(char a, const TShortText& b) { return Join(std::string_view(&a, 1), b.view()); }

 private:
  // In place: the first byte is the length times two plus one (a heap
  // address is even), the text and its terminating zero follow.
  static constexpr size_t kInPlace = sizeof(uintptr_t) - 2;

  static std::string Join(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a).append(b);
    return out;
  }
  const unsigned char* Bytes() const noexcept { return reinterpret_cast<const unsigned char*>(&word_); }
  unsigned char* Bytes() noexcept { return reinterpret_cast<unsigned char*>(&word_); }
  bool Inline() const noexcept { return (Bytes()[0] & 1) != 0; }
  const char* InlineText() const noexcept { return reinterpret_cast<const char*>(Bytes() + 1); }

  void Free() noexcept {
    if (word_ && !Inline()) std::free(reinterpret_cast<void*>(word_));
    word_ = 0;
  }
  void Assign(std::string_view text) {
    uintptr_t word = 0;
    if (text.empty()) {
    } else if (text.size() <= kInPlace) {
      auto* bytes = reinterpret_cast<unsigned char*>(&word);
      bytes[0] = static_cast<unsigned char>(text.size() << 1 | 1);
      std::memcpy(bytes + 1, text.data(), text.size());
    } else {
      const auto size = static_cast<uint32_t>(text.size());
      char* heap = static_cast<char*>(std::malloc(sizeof size + text.size() + 1));
      if (!heap) throw std::bad_alloc();
      std::memcpy(heap, &size, sizeof size);
      std::memcpy(heap + sizeof size, text.data(), text.size());
      heap[sizeof size + text.size()] = '\0';
      word = reinterpret_cast<uintptr_t>(heap);
    }
    Free();  // after the copy: the text may be this one's own
    word_ = word;
  }

  uintptr_t word_ = 0;
};

}  // namespace rtl
