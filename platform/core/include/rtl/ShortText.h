#pragma once
// A text member in the room of one pointer (TShortText): the short codes an
// element holds by the thousand (a species abbreviation, a storey code, an
// entry mode); or of two (TNameText): the names elements hold ("SKUP 12a01").
// Up to the room less two bytes live in place (six and fourteen bytes); a
// longer text is kept on the heap with its length. Empty is all zero bits.
// It reads as the text it holds: as a std::string_view, as a std::string
// copy where one is asked for, and with the read-only members of
// std::string that callers use.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace rtl {

template <size_t Room>
class TBasicShortText {
  static_assert(Room >= sizeof(uintptr_t) && Room % sizeof(uintptr_t) == 0);

 public:
  static constexpr size_t npos = std::string::npos;

  TBasicShortText() noexcept = default;
  explicit TBasicShortText(std::string_view text) { Assign(text); }
  explicit TBasicShortText(const char* text) { Assign(std::string_view(text)); }
  TBasicShortText(const TBasicShortText& other) { Assign(other.view()); }
  TBasicShortText(TBasicShortText&& other) noexcept { Take(other); }
  ~TBasicShortText() { Free(); }

  TBasicShortText& operator=(const TBasicShortText& other) {
    if (this != &other) Assign(other.view());
    return *this;
  }
  TBasicShortText& operator=(TBasicShortText&& other) noexcept {
    if (this != &other) {
      Free();
      Take(other);
    }
    return *this;
  }
  TBasicShortText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  TBasicShortText& operator=(const char* text) { return *this = std::string_view(text); }
  TBasicShortText& operator=(char c) { return *this = std::string_view(&c, 1); }
  TBasicShortText& operator+=(std::string_view text) {
    std::string joined(view());
    joined += text;
    return *this = std::string_view(joined);
  }
  TBasicShortText& operator+=(char c) { return *this += std::string_view(&c, 1); }

  operator std::string_view() const noexcept { return view(); }
  operator std::string() const { return std::string(view()); }
  std::string str() const { return std::string(view()); }
  std::string_view view() const noexcept {
    if (Inline()) return {InlineText(), static_cast<size_t>(Bytes()[0] >> 1)};
    if (!Word()) return {};
    const char* heap = reinterpret_cast<const char*>(Word());
    uint32_t size;
    std::memcpy(&size, heap, sizeof size);
    return {heap + sizeof size, size};
  }

  const char* c_str() const noexcept {
    if (Inline()) return InlineText();
    if (!Word()) return "";
    return reinterpret_cast<const char*>(Word()) + sizeof(uint32_t);
  }
  const char* data() const noexcept { return c_str(); }
  size_t size() const noexcept { return view().size(); }
  size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return Word() == 0 || (Inline() && Bytes()[0] == 1); }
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

  friend bool operator==(const TBasicShortText& a, const TBasicShortText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const TBasicShortText& a, std::string_view b) noexcept { return a.view() == b; }
  friend auto operator<=>(const TBasicShortText& a, const TBasicShortText& b) noexcept { return a.view() <=> b.view(); }
  friend auto operator<=>(const TBasicShortText& a, std::string_view b) noexcept { return a.view() <=> b; }

  // Written as its text (test messages, logs).
  template <class Stream>
  friend auto operator<<(Stream& out, const TBasicShortText& t) -> decltype(out << std::string_view()) {
    return out << t.view();
  }

  friend std::string operator+(const TBasicShortText& a, std::string_view b) { return Join(a.view(), b); }
  friend std::string operator+(std::string_view a, const TBasicShortText& b) { return Join(a, b.view()); }
  friend std::string operator+(const TBasicShortText& a, const std::string& b) { return Join(a.view(), b); }
  friend std::string operator+(const std::string& a, const TBasicShortText& b) { return Join(a, b.view()); }
  friend std::string operator+(std::string&& a, const TBasicShortText& b) { return std::move(a.append(b.view())); }
  friend std::string operator+(const TBasicShortText& a, const char* b) { return Join(a.view(), b); }
  friend std::string operator+(const char* a, const TBasicShortText& b) { return Join(a, b.view()); }
  friend std::string operator+(const TBasicShortText& a, const TBasicShortText& b) { return Join(a.view(), b.view()); }
  friend std::string operator+(const TBasicShortText& a, char b) { return Join(a.view(), std::string_view(&b, 1)); }
  friend std::string operator+(char a, const TBasicShortText& b) { return Join(std::string_view(&a, 1), b.view()); }

 private:
  // In place: the first byte is the length times two plus one (a heap
  // address is even), the text and its terminating zero follow.
  static constexpr size_t kInPlace = Room - 2;

  static std::string Join(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a).append(b);
    return out;
  }
  const unsigned char* Bytes() const noexcept { return bytes_; }
  // The first word: a heap text's address (even), zero, or the length byte
  // and the first bytes of a text in place.
  uintptr_t Word() const noexcept {
    uintptr_t word;
    std::memcpy(&word, bytes_, sizeof word);
    return word;
  }
  void Take(TBasicShortText& other) noexcept {
    std::memcpy(bytes_, other.bytes_, Room);
    std::memset(other.bytes_, 0, Room);
  }
  bool Inline() const noexcept { return (Bytes()[0] & 1) != 0; }
  const char* InlineText() const noexcept { return reinterpret_cast<const char*>(Bytes() + 1); }

  void Free() noexcept {
    if (Word() && !Inline()) std::free(reinterpret_cast<void*>(Word()));
    std::memset(bytes_, 0, Room);
  }
  void Assign(std::string_view text) {
    unsigned char bytes[Room] = {};
    if (text.empty()) {
    } else if (text.size() <= kInPlace) {
      bytes[0] = static_cast<unsigned char>(text.size() << 1 | 1);
      std::memcpy(bytes + 1, text.data(), text.size());
    } else {
      const auto size = static_cast<uint32_t>(text.size());
      char* heap = static_cast<char*>(std::malloc(sizeof size + text.size() + 1));
      if (!heap) throw std::bad_alloc();
      std::memcpy(heap, &size, sizeof size);
      std::memcpy(heap + sizeof size, text.data(), text.size());
      heap[sizeof size + text.size()] = '\0';
      const auto word = reinterpret_cast<uintptr_t>(heap);
      std::memcpy(bytes, &word, sizeof word);
    }
    Free();  // after the copy: the text may be this one's own
    std::memcpy(bytes_, bytes, Room);
  }

  alignas(uintptr_t) unsigned char bytes_[Room] = {};
};

using TShortText = TBasicShortText<sizeof(uintptr_t)>;
using TNameText = TBasicShortText<2 * sizeof(uintptr_t)>;

}  // namespace rtl
