#include "DbfTable.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define SX_DBF_VECTOR 1
#else
#define SX_DBF_VECTOR 0
#endif

#include "db/Errors.h"
#include "rtl/Text.h"

namespace db::dbase {

using detail::Le16;
using detail::Le32;
using detail::PutLe16;
using detail::PutLe32;

namespace {

uint32_t Be32(const std::string& b, size_t o) {
  return (uint32_t(uint8_t(b[o])) << 24) | (uint32_t(uint8_t(b[o + 1])) << 16) | (uint32_t(uint8_t(b[o + 2])) << 8) |
         uint32_t(uint8_t(b[o + 3]));
}
void PutBe32(std::string& b, size_t o, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[o + size_t(i)] = char((v >> (24 - 8 * i)) & 0xff);
}

bool IsVfp(uint8_t v) { return v == 0x30 || v == 0x31 || v == 0x32; }

// Blanks (spaces and zero bytes: a byte b with b & 0xDF zero) looked at
// eight at a time, never outside the field: SkipBlanks gives the first byte
// of [q, to) that is no blank (or `to`), BlanksBefore one past the last byte
// of [from, q) that is no blank (or `from`).
inline const char* SkipBlanks(const char* q, const char* to) {
  for (; to - q >= 8; q += 8) {
    uint64_t w;
    std::memcpy(&w, q, 8);
    if (uint64_t y = w & 0xDFDFDFDFDFDFDFDFull) {
      if constexpr (std::endian::native == std::endian::little) return q + std::countr_zero(y) / 8;
      else return q + std::countl_zero(y) / 8;
    }
  }
  while (q < to && (*q & 0xDF) == 0) ++q;
  return q;
}
inline const char* BlanksBefore(const char* from, const char* q) {
  for (; q - from >= 8; q -= 8) {
    uint64_t w;
    std::memcpy(&w, q - 8, 8);
    if (uint64_t y = w & 0xDFDFDFDFDFDFDFDFull) {
      if constexpr (std::endian::native == std::endian::little) return q - std::countl_zero(y) / 8;
      else return q - std::countr_zero(y) / 8;
    }
  }
  while (q > from && (q[-1] & 0xDF) == 0) --q;
  return q;
}

inline std::string_view TrimmedView(const char* p, int len) {
  const char* a = SkipBlanks(p, p + len);
  const char* b = BlanksBefore(a, p + len);
  return std::string_view(a, size_t(b - a));
}

// Whether the n bytes at p are all spaces.
// Eight bytes a step, in line: the fields tested are mostly short.
inline bool AllSpaces(const char* p, size_t n) {
  constexpr uint64_t kSpaces = 0x2020202020202020ull;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if (w != kSpaces) return false;
  }
  for (; n > 0; ++p, --n)
    if (*p != ' ') return false;
  return true;
}


constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The digits from q on (before e) added to m; the first byte that is no digit.
// Two digits a step: one test of the end for each two.
inline const char* Digits(const char* q, const char* e, uint64_t& m) {
  // Four at a time while four digits follow.
  for (; e - q >= 4; q += 4) {
    uint32_t v;
    std::memcpy(&v, q, 4);
    if (((v + 0x46464646u) | (v - 0x30303030u)) & 0x80808080u) break;
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    v = ((v & 0x0F0F0F0Fu) * 2561) >> 8;
    v = ((v & 0x00FF00FFu) * 6553601) >> 16;
    m = m * 10000 + (v & 0xFFFF);
  }
  for (; e - q >= 2; q += 2) {
    const unsigned a = unsigned(q[0] - '0'), b = unsigned(q[1] - '0');
    if (a >= 10) return q;
    if (b >= 10) {
      m = m * 10 + a;
      return q + 1;
    }
    m = m * 100 + a * 10 + b;
  }
  if (q < e && unsigned(*q - '0') < 10) m = m * 10 + unsigned(*q++ - '0');
  return q;
}

// A number field in the form dBase writes, read in one walk over the field:
// blanks, an optional minus, at most 15 digits with an optional point among
// them, blanks. The value is set as the general reading sets it (the same
// integer, the same double); false, with `out` untouched, for any other form.
inline bool PlainNumberInto(const DbfField& d, const char* p, Value& out) {
  const char* const e = p + d.length;
  const char* q = SkipBlanks(p, e);
  if (q == e) {
    out.SetNull();
    return true;
  }
  const bool negative = *q == '-';
  q += negative;
  uint64_t m = 0;
  const char* from = q;
  q = Digits(q, e, m);
  int digits = int(q - from), fraction = -1;
  if (q < e && *q == '.') {
    from = ++q;
    q = Digits(q, e, m);
    fraction = int(q - from);
    digits += fraction;
  }
  if (q < e) q = SkipBlanks(q, e);
  if (q != e || digits == 0 || digits > 15) return false;
  if (fraction < 0 && d.decimals == 0) {
    out.SetInt(negative ? -int64_t(m) : int64_t(m));
    return true;
  }
  double v = double(m);
  if (fraction > 0) v /= kTens[fraction];
  if (negative) v = -v;
  if (d.decimals == 0 && std::fabs(v) < 9e15 && v == std::floor(v)) out.SetInt(int64_t(v));
  else out.SetFloat(v);
  return true;
}

// The last `digits` (1 to 8) bytes of the word w (the bytes of eight in a
// row, the first lowest) read as a number, the bytes before them as '0':
// false when one of them is no digit.
[[gnu::always_inline]] inline bool WordDigits(uint64_t w, long digits, uint64_t& value) {
  static constexpr uint64_t kKeep[] = {0,
                                       0xFF00000000000000ull,
                                       0xFFFF000000000000ull,
                                       0xFFFFFF0000000000ull,
                                       0xFFFFFFFF00000000ull,
                                       0xFFFFFFFFFF000000ull,
                                       0xFFFFFFFFFFFF0000ull,
                                       0xFFFFFFFFFFFFFF00ull,
                                       0xFFFFFFFFFFFFFFFFull};
  const uint64_t keep = kKeep[digits];
  w = (w & keep) | (0x3030303030303030ull & ~keep);
  if (((w + 0x4646464646464646ull) | (w - 0x3030303030303030ull)) & 0x8080808080808080ull) return false;
  w -= 0x3030303030303030ull;
  w = w * 10 + (w >> 8);
  value = (((w & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
           (((w >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
  return true;
}

// A number field in the form dBase itself writes: right-aligned, an optional
// minus, the digits, and where the field has decimals a point followed by
// exactly that many digits. When those are the field's last eight bytes or
// fewer, the eight are read as one word, the point taken out and the digits
// converted together; up to sixteen bytes, the digits before the point and
// those after it a word each. The words may reach back into the record
// before the field, never before `rec`, the record's start. The value is the
// one PlainNumberInto sets; false, `out` untouched, for any other form.
// The field's checks are made once, when the table is opened: its last eight
// bytes lie within the record, and `below` and `after` are the masks for its
// decimals (any, when it has none or more than seven). kShort: the field is
// eight bytes or shorter, and `blanks` masks the word to the field's own
// bytes, blanks (space, zero byte) reading as nought; else it is longer.
// kFraction: the field has decimals (`decimals` above nought).
template <bool kShort, bool kFraction>
[[gnu::always_inline]] inline bool StepNumberInto(const char* p, const char* e, const char* rec, int decimals,
                                                  uint64_t blanks, uint64_t below, uint64_t after, Value& out) {
  static constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  uint64_t w, m;
  std::memcpy(&w, e - 8, 8);
  const char* q;
  if constexpr (kShort) {
    const uint64_t y = w & blanks;
    q = y ? e - 8 + std::countr_zero(y) / 8 : e;
  } else {
    q = SkipBlanks(p, e);
  }
  if (q == e) {
    out.SetNull();
    return true;
  }
  const bool negative = *q == '-';
  q += negative;
  const long n = e - q;
  if (kShort || n <= 8) {
    long digits = n;
    if constexpr (kFraction) {
      if (n < decimals + 1 || e[-decimals - 1] != '.') return false;
      w = ((w & below) << 8) | (w & after);
      digits = n - 1;
    }
    if (digits == 0 || !WordDigits(w, digits, m)) return false;
  } else {
    const long whole = n - 1 - decimals;
    if (!kFraction || decimals > 8 || whole < 1 || whole > 8 || n - 1 > 15) return false;
    const char* const point = e - decimals - 1;
    if (*point != '.' || point - 8 < rec) return false;
    uint64_t h, high, low;
    std::memcpy(&h, point - 8, 8);
    if (!WordDigits(h, whole, high) || !WordDigits(w, decimals, low)) return false;
    m = high * kPowers[decimals] + low;
  }
  if constexpr (!kFraction) {
    out.SetInt(negative ? -int64_t(m) : int64_t(m));
    return true;
  }
  const double v = double(m) / kTens[decimals];
  out.SetFloat(negative ? -v : v);
  return true;
}

#if SX_DBF_VECTOR
// A number field of sixteen bytes or fewer in the form dBase itself writes
// (as StepNumberInto reads it), read from the sixteen bytes that end with the
// field (they lie within the record): which bytes are blanks and which digits
// found for all at once, the point (when the field has decimals) at its fixed
// place taken out, and the digits converted together. `field` has the bits of
// the field's bytes among the sixteen (the first byte lowest), `fieldBytes`
// and `belowPoint` are 0xFF in the field's bytes and in those before the point.
// The value is the one PlainNumberInto sets; false, `out` untouched, for any
// other form.
template <bool kFraction>
[[gnu::always_inline]] inline bool VectorNumberInto(const char* e, int decimals, unsigned field, __m128i fieldBytes,
                                                    __m128i belowPoint, Value& out) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e - 16));
  const unsigned blank =
      unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xDF))), _mm_setzero_si128())));
  const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8('0'));
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(9)), t);
  const unsigned digit = unsigned(_mm_movemask_epi8(isDigit));
  const unsigned shown = field & ~blank;
  if (shown == 0) {
    out.SetNull();
    return true;
  }
  const unsigned first = unsigned(std::countr_zero(shown));
  const bool negative = e[int(first) - 16] == '-';
  // The bytes after the first one shown (and after its minus) are all digits
  // but the point.
  const unsigned rest = field & (~0u << (first + unsigned(negative)));
  if constexpr (kFraction) {
    if (e[-decimals - 1] != '.' || (rest & ~digit & ~(1u << (15 - decimals))) != 0) return false;
  } else {
    if (rest == 0 || (rest & ~digit) != 0) return false;
  }
  __m128i d = _mm_and_si128(_mm_and_si128(t, isDigit), fieldBytes);
  if constexpr (kFraction) {
    const __m128i before = _mm_and_si128(d, belowPoint);
    d = _mm_or_si128(_mm_slli_si128(before, 1), _mm_xor_si128(d, before));
  }
  // Sixteen digits, the first the highest: pairs, fours, eights.
  const __m128i zero = _mm_setzero_si128();
  const __m128i tens = _mm_set1_epi32(0x0001000A);
  __m128i x = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(d, zero), tens),
                              _mm_madd_epi16(_mm_unpackhi_epi8(d, zero), tens));
  x = _mm_madd_epi16(x, _mm_set1_epi32(0x00010064));
  x = _mm_packs_epi32(x, x);
  x = _mm_madd_epi16(x, _mm_set1_epi32(0x00012710));
  const uint64_t halves = uint64_t(_mm_cvtsi128_si64(x));
  const uint64_t m = (halves & 0xFFFFFFFFu) * 100000000u + (halves >> 32);
  if constexpr (!kFraction) {
    out.SetInt(negative ? -int64_t(m) : int64_t(m));
  } else {
    const double f = double(m) / kTens[decimals];
    out.SetFloat(negative ? -f : f);
  }
  return true;
}
#endif

#if SX_DBF_VECTOR
inline __m128i Lanes(const uint8_t (&b)[16]) { return _mm_load_si128(reinterpret_cast<const __m128i*>(b)); }
#endif

// A date field (eight bytes) of eight digits (YYYYMMDD) as one word; false,
// `out` untouched, for any other form. The value is the one DecodeInto sets.
inline bool DateInto(const char* p, Value& out) {
  if constexpr (std::endian::native != std::endian::little) return false;
  uint64_t w, v;
  std::memcpy(&w, p, 8);
  if (!WordDigits(w, 8, v)) return false;
  const int y = int(v / 10000), m = int(v / 100 % 100), dd = int(v % 100);
  if (y < 1 || m < 1 || m > 12 || dd < 1 || dd > 31) out.SetNull();
  else out.SetDate(EncodeDate(y, m, dd));
  return true;
}

}  // namespace

RecordBytes::~RecordBytes() { std::free(bytes_); }

void RecordBytes::resize(size_t size) {
  if (size > capacity_) {
    const size_t capacity = std::max({size, capacity_ * 2, size_t(64) << 10});
    void* p = std::realloc(bytes_, capacity);
    if (!p) throw std::bad_alloc();
    bytes_ = static_cast<char*>(p);
    capacity_ = capacity;
  }
  size_ = size;
}

DbfTable::DbfTable(std::string shown, std::string native, OpenMode mode)
    : TableFile(std::move(shown), mode), native_(std::move(native)) {}

DbfTable::~DbfTable() {
  try {
    if (mode_ != OpenMode::ReadOnly) Flush();
  } catch (...) {
  }
}

void DbfTable::Load() {
  auto corrupt = [&](const std::string& what) { throw ECorruptFile("Corrupt table header: " + what + ".\nTable: " + path_); };
  file_.Open(native_, path_, mode_);
  // The header first; the records after it are mapped (read-only) or read once.
  uint64_t fileSize = file_.Size();
  std::string f;
  file_.ReadAt(0, size_t(std::min<uint64_t>(fileSize, 0x10000)), f);
  if (f.size() < 33) corrupt("the file is shorter than its header");
  version_ = uint8_t(f[0]);
  uint32_t count = Le32(f, 4);
  headerCount_ = count;
  uint16_t headerLen = Le16(f, 8);
  recordLength_ = Le16(f, 10);
  codePageMark_ = uint8_t(f[29]);
  if (headerLen < 33 || headerLen > fileSize) corrupt("header size out of range");
  if (recordLength_ < 1) corrupt("zero record size");
  int offset = 1;
  size_t pos = 32;
  while (pos + 32 <= headerLen && f[pos] != 0x0D) {
    DbfField d;
    FieldDef def;
    size_t n = 0;
    while (n < 11 && f[pos + n]) ++n;
    def.name = rtl::Trim(f.substr(pos, n));
    d.type = char(std::toupper(static_cast<unsigned char>(f[pos + 11])));
    d.length = uint8_t(f[pos + 16]);
    d.decimals = uint8_t(f[pos + 17]);
    if (d.type == 'C' && !IsVfp(version_) && d.decimals) {
      // Clipper and FoxPro keep long character fields' high byte in the decimals.
      d.length += d.decimals * 256;
      d.decimals = 0;
    }
    d.offset = offset;
    offset += d.length;
    if (d.length == 0) corrupt("zero-length field " + def.name);
    // Binary and fixed-size fields are read by their type's size.
    int fixed = 0;
    switch (d.type) {
      case 'I': case '+': fixed = 4; break;
      case 'L': fixed = 1; break;
      case 'D': case 'T': case '@': case 'Y': case 'O': fixed = 8; break;
      case 'B': fixed = IsVfp(version_) ? 8 : 0; break;
      default: break;
    }
    if (fixed && d.length != fixed)
      corrupt("field " + def.name + " of type " + std::string(1, d.type) + " has length " + std::to_string(d.length));
    switch (d.type) {
      case 'C': def.type = FieldType::Alpha; def.size = d.length; break;
      case 'N': case 'F': def.type = FieldType::Number; def.size = d.length; def.decimals = d.decimals; break;
      case 'L': def.type = FieldType::Logical; break;
      case 'D': def.type = FieldType::Date; break;
      case 'M': def.type = FieldType::Memo; def.size = d.length; hasMemo_ = true; break;
      case 'I': def.type = FieldType::Long; break;
      default: def.type = FieldType::Bytes; def.size = d.length; break;
    }
    layout_.push_back(d);
    fields_.push_back(def);
    pos += 32;
  }
  if (fields_.empty()) corrupt("no fields");
  if (offset != recordLength_) corrupt("record size disagrees with the fields");
  PlanReading();
  header_ = f.substr(0, headerLen);
  uint64_t avail = (fileSize - headerLen) / uint64_t(recordLength_);
  if (count > avail) {
    // Records are written before the header that counts them: a file
    // shorter than its header says is damaged, and read short it would be
    // written back short. A table emptied is cut to its header before the
    // header is written anew: without a record it reads as empty.
    if (avail > 0 || fileSize > uint64_t(headerLen) + 1) corrupt("the file is shorter than its header declares");
    count = 0;
  }
  // The records are read through a window of the file, never held whole; a
  // table opened for changes reads them into the buffer changes are made in
  // at its first change (Materialize). Until a deleted record is met, every
  // record shows at its own number.
  base_ = headerLen;
  fileCount_ = count;
  windowed_ = true;
  allLive_ = true;
  // The memo fields, and the furthest memo block the records refer to.
  std::vector<const DbfField*> memoFields;
  for (const auto& d : layout_)
    if (d.type == 'M') memoFields.push_back(&d);
  uint32_t furthest = 0;
  uint64_t memos = 0;
  const uint32_t per = std::max<uint32_t>(1, uint32_t(detail::kReadWindow / uint32_t(recordLength_)));
  for (uint32_t first = 0; first < count;) {
    const uint32_t n = std::min(per, count - first);
    const uint64_t from = base_ + uint64_t(first) * uint64_t(recordLength_);
    const uint64_t to = from + uint64_t(n) * uint64_t(recordLength_);
    // A record begins with its flag, a blank or "*" (deleted); a hole of
    // the file, or a part never written, reads as zeros, and a zero byte
    // is neither: no record stands there, and a header that counts records
    // there claims what the file does not hold.
    if (file_.NextData(from, to) >= to) corrupt("the records it counts are not in the file");
    LoadWindow(first);
    for (uint32_t i = 0; i < n; ++i) {
      const char* rec = window_.data() + size_t(i) * size_t(recordLength_);
      if (rec[0] == '\0') corrupt("the records it counts are not in the file");
      for (const DbfField* d : memoFields)
        if (uint32_t block = MemoBlockOf(*d, rec + d->offset)) {
          ++memos;
          furthest = std::max(furthest, block);
        }
      if (rec[0] != '*') {
        if (!allLive_) live_.push_back(first + i);
      } else if (allLive_) {
        allLive_ = false;
        for (uint32_t k = 0; k < first + i; ++k) live_.push_back(k);
      }
    }
    first += n;
  }
  if (hasMemo_) LoadMemo(furthest, memos);
}

void DbfTable::Materialize() {
  if (!windowed_) return;
  const size_t bytes = base_ + size_t(fileCount_) * size_t(recordLength_);
  records_.resize(bytes);
  if (file_.ReadInto(0, records_.data(), bytes) != bytes)
    throw ECorruptFile("Table changed while it was read.\nTable: " + path_);
  recs_ = records_.data() + base_;
  if (allLive_) {
    live_.resize(fileCount_);
    for (uint32_t i = 0; i < fileCount_; ++i) live_[i] = i;
    allLive_ = false;
  }
  windowed_ = false;
  window_ = std::string();
  windowFirst_ = windowCount_ = 0;
}

uint32_t DbfTable::MemoBlockOf(const DbfField& d, const char* p) {
  if (d.length == 4)
    return uint32_t(uint8_t(p[0])) | (uint32_t(uint8_t(p[1])) << 8) | (uint32_t(uint8_t(p[2])) << 16) |
           (uint32_t(uint8_t(p[3])) << 24);
  const std::string_view digits = TrimmedView(p, d.length);
  uint32_t block = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), block);
  return block;
}

void DbfTable::LoadMemo(uint32_t furthest, uint64_t memos) {
  fpt_ = version_ == 0xF5 || IsVfp(version_);
  // The memo file of the table's kind; the other kind only when it is missing.
  memoNative_ = detail::CompanionPath(native_, fpt_ ? ".FPT" : ".DBT");
  if (!fpt_ && !detail::NativeExists(memoNative_)) {
    std::string fpt = detail::CompanionPath(native_, ".FPT");
    if (detail::NativeExists(fpt)) {
      fpt_ = true;
      memoNative_ = fpt;
    }
  }
  dbase4Memo_ = !fpt_ && version_ == 0x8B;
  memo_.clear();
  detail::PartReader file(memoNative_);
  if (!file.IsOpen()) return;
  memoOnDisk_ = file.Size();
  if (memoOnDisk_ == 0) return;
  if (memoOnDisk_ < 512) throw ECorruptFile("Corrupt memo file header.\nFile: " + memoNative_);
  std::string head;
  file.ReadAt(0, 512, head);
  if (head.size() < 512) throw ECorruptFile("Corrupt memo file header.\nFile: " + memoNative_);
  if (fpt_) {
    memoBlock_ = (uint32_t(uint8_t(head[6])) << 8) | uint8_t(head[7]);
    if (memoBlock_ == 0) memoBlock_ = 64;
  } else if (dbase4Memo_) {
    memoBlock_ = Le16(head, 20);
    if (memoBlock_ == 0) memoBlock_ = 512;
  }
  // The file is read up to the end of the memo at the furthest block a
  // record refers to: its length where the memo holds one, else its end
  // mark (holes, which hold none, are passed over).
  const uint64_t bound = detail::MemoFileBound(memos);
  const uint64_t size = memoOnDisk_;
  uint64_t end = std::min<uint64_t>(size, 512);
  if (furthest > 0) {
    const uint64_t at = uint64_t(furthest) * memoBlock_;
    std::string part;
    file.ReadAt(at, 8, part);
    const bool marked = part.size() == 8 && uint8_t(part[0]) == 0xFF && uint8_t(part[1]) == 0xFF;
    if (at >= size || at > bound) {
      end = std::max<uint64_t>(at, end);  // refused below, or read as out of range
    } else if (fpt_) {
      end = part.size() == 8 ? at + 8 + Be32(part, 4) : size;
    } else if (dbase4Memo_ && marked) {
      end = at + Le32(part, 4);
    } else {
      end = size;
      for (uint64_t from = at; from < size && from <= bound;) {
        from = file.NextData(from, size);
        if (from >= size) break;
        file.ReadAt(from, detail::kReadWindow, part);
        if (part.empty()) break;
        const size_t mark = part.find('\x1A');
        if (mark != std::string::npos) {
          end = from + mark + 1;
          break;
        }
        from += part.size();
      }
    }
    end = std::min(end, size);
  }
  if (end > bound) throw ECorruptFile("Memo file larger than its table can hold.\nFile: " + memoNative_);
  file.ReadAt(0, size_t(end), memo_);
}

const char* DbfTable::RecordAt(int64_t pos) const {
  if (pos < 0 || pos >= RecordCount()) throw EDatabaseError("Record position out of range.\nTable: " + path_);
  uint32_t index = allLive_ ? uint32_t(pos) : live_[size_t(pos)];
  if (!windowed_) return recs_ + size_t(index) * size_t(recordLength_);
  if (index < windowFirst_ || index - windowFirst_ >= windowCount_) LoadWindow(index);
  return window_.data() + size_t(index - windowFirst_) * size_t(recordLength_);
}

void DbfTable::LoadWindow(uint32_t first) const {
  uint32_t per = std::max<uint32_t>(1, uint32_t(detail::kReadWindow / uint32_t(recordLength_)));
  uint32_t count = std::min(per, fileCount_ - first);
  size_t size = size_t(count) * size_t(recordLength_);
  window_.resize(size);
  windowCount_ = 0;
  if (file_.ReadInto(base_ + uint64_t(first) * uint64_t(recordLength_), window_.data(), size) != size)
    throw ECorruptFile("Table changed while it was read.\nTable: " + path_);
  windowFirst_ = first;
  windowCount_ = count;
}

std::string DbfTable::ReadMemo(uint32_t block) const {
  auto bad = [&]() -> std::string { throw ECorruptFile("Memo block out of range.\nFile: " + memoNative_); };
  uint64_t at = uint64_t(block) * memoBlock_;
  if (block == 0 || at >= memo_.size()) return bad();
  if (fpt_) {
    if (at + 8 > memo_.size()) return bad();
    uint32_t len = Be32(memo_, size_t(at) + 4);
    if (at + 8 + len > memo_.size()) return bad();
    return memo_.substr(size_t(at) + 8, len);
  }
  if (dbase4Memo_ && at + 8 <= memo_.size() && uint8_t(memo_[size_t(at)]) == 0xFF && uint8_t(memo_[size_t(at) + 1]) == 0xFF) {
    uint32_t len = Le32(memo_, size_t(at) + 4);
    if (len < 8 || at + len > memo_.size()) return bad();
    return memo_.substr(size_t(at) + 8, len - 8);
  }
  size_t end = memo_.find('\x1A', size_t(at));
  if (end == std::string::npos) end = memo_.size();
  return memo_.substr(size_t(at), end - size_t(at));
}

uint32_t DbfTable::WriteMemo(const std::string& text) {
  if (memoNative_.empty()) {
    fpt_ = version_ == 0xF5 || IsVfp(version_);
    dbase4Memo_ = version_ == 0x8B;
    memoNative_ = detail::CompanionPath(native_, fpt_ ? ".FPT" : ".DBT");
  }
  if (memo_.empty()) {
    memo_.assign(512, '\0');
    if (fpt_) {
      memoBlock_ = 64;
      memo_[7] = 64;
    } else if (dbase4Memo_) {
      memoBlock_ = 512;
      PutLe16(memo_, 20, 512);
    } else {
      memoBlock_ = 512;
    }
  }
  // Memos are appended; the next free block is in the header.
  uint32_t next = uint32_t((memo_.size() + memoBlock_ - 1) / memoBlock_);
  memo_.resize(size_t(next) * memoBlock_, '\0');
  std::string body;
  if (fpt_) {
    body.assign(8, '\0');
    PutBe32(body, 0, 1);
    PutBe32(body, 4, uint32_t(text.size()));
    body += text;
  } else if (dbase4Memo_) {
    body.assign(8, '\0');
    body[0] = char(0xFF);
    body[1] = char(0xFF);
    body[2] = 8;
    PutLe32(body, 4, uint32_t(text.size() + 8));
    body += text;
  } else {
    body = text + "\x1A\x1A";
  }
  memo_ += body;
  uint32_t after = uint32_t((memo_.size() + memoBlock_ - 1) / memoBlock_);
  memo_.resize(size_t(after) * memoBlock_, '\0');
  if (fpt_) PutBe32(memo_, 0, after);
  else PutLe32(memo_, 0, after);
  memoDirty_ = true;
  return next;
}

Value DbfTable::Get(int64_t pos, int field) const {
  if (field < 0 || field >= FieldCount()) throw EDatabaseError("Field index out of range.\nTable: " + path_);
  const DbfField& d = layout_[size_t(field)];
  Value v;
  DecodeInto(d, RecordAt(pos) + d.offset, v);
  return v;
}

void DbfTable::ReadInto(int64_t pos, Record& row) const {
  using How = ReadStep::How;
  const char* rec = RecordAt(pos);
  row.resize(layout_.size());
  // Each value set in place: the row's texts keep their room from row to row.
  // Texts, numbers and dates in the forms dBase writes, most of a row, read
  // here by the step worked out for their field; the rest as Get reads it.
  // Fields read the same way one after another are read in one loop.
  const ReadStep* const first = steps_.data();
  Value* out = row.data();
  for (const ReadStep *s = first, *const end = first + steps_.size(); s != end;) {
    const ReadStep* const stop = s + s->run;
    // Reads each field of the run from its bytes by `read`.
    const auto each = [&](auto&& read) __attribute__((always_inline)) {
      do {
        read(*s, rec + s->offset, *out);
        ++out;
      } while (++s != stop);
    };
    // A number in the form dBase writes by `step`, any other as Get reads it.
    const auto numbers = [&](auto&& step) __attribute__((always_inline)) {
      each([&](const ReadStep& r, const char* p, Value& v) __attribute__((always_inline)) {
        if (!step(r, p, v)) OtherNumberInto(layout_[size_t(&r - first)], p, v);
      });
    };
    switch (s->how) {
      case How::Text:
        each([](const ReadStep& r, const char* p, Value& v) __attribute__((always_inline)) {
          size_t n = size_t(BlanksBefore(p, p + r.length) - p);
          if (n == 0) v.SetNull();
          else v.SetText(std::string_view(p, n));
        });
        break;
      case How::ShortWhole:
        numbers([&](const ReadStep& r, const char* p, Value& v) __attribute__((always_inline)) {
          return StepNumberInto<true, false>(p, p + r.length, rec, 0, r.blanks, 0, 0, v);
        });
        break;
      case How::ShortFraction:
        numbers([&](const ReadStep& r, const char* p, Value& v) __attribute__((always_inline)) {
          return StepNumberInto<true, true>(p, p + r.length, rec, r.decimals, r.blanks, r.below, r.after, v);
        });
        break;
      case How::LongWhole:
        numbers([&](const ReadStep& r, const char* p, Value& v) __attribute__((always_inline)) {
          return StepNumberInto<false, false>(p, p + r.length, rec, 0, 0, 0, 0, v);
        });
        break;
      case How::LongFraction:
        numbers([&](const ReadStep& r, const char* p, Value& v) __attribute__((always_inline)) {
          return StepNumberInto<false, true>(p, p + r.length, rec, r.decimals, 0, r.below, r.after, v);
        });
        break;
#if SX_DBF_VECTOR
      case How::VectorWhole:
        numbers([](const ReadStep& r, const char* p, Value& v) __attribute__((always_inline)) {
          return VectorNumberInto<false>(p + r.length, 0, r.field, Lanes(r.fieldBytes), Lanes(r.belowPoint), v);
        });
        break;
      case How::VectorFraction:
        numbers([](const ReadStep& r, const char* p, Value& v) __attribute__((always_inline)) {
          return VectorNumberInto<true>(p + r.length, r.decimals, r.field, Lanes(r.fieldBytes), Lanes(r.belowPoint), v);
        });
        break;
#endif
      case How::Number:
        each([&](const ReadStep& r, const char* p, Value& v) { OtherNumberInto(layout_[size_t(&r - first)], p, v); });
        break;
      case How::Date:
        each([&](const ReadStep& r, const char* p, Value& v) __attribute__((always_inline)) {
          if (!DateInto(p, v)) DecodeInto(layout_[size_t(&r - first)], p, v);
        });
        break;
      case How::Other:
        each([&](const ReadStep& r, const char* p, Value& v) { DecodeInto(layout_[size_t(&r - first)], p, v); });
        break;
      default:
        __builtin_unreachable();
    }
  }
}

void DbfTable::OtherNumberInto(const DbfField& d, const char* p, Value& out) const {
  if (!PlainNumberInto(d, p, out)) DecodeInto(d, p, out);
}

void DbfTable::PlanReading() {
  using How = ReadStep::How;
  // For each count of decimals (1 to 7): the bytes before the point, and those after it.
  static constexpr uint64_t kBelow[] = {0, 0x0000FFFFFFFFFFFFull, 0x000000FFFFFFFFFFull, 0x00000000FFFFFFFFull,
                                        0x0000000000FFFFFFull, 0x000000000000FFFFull, 0x00000000000000FFull, 0};
  static constexpr uint64_t kAfter[] = {0, 0xFF00000000000000ull, 0xFFFF000000000000ull, 0xFFFFFF0000000000ull,
                                        0xFFFFFFFF00000000ull, 0xFFFFFFFFFF000000ull, 0xFFFFFFFFFFFF0000ull,
                                        0xFFFFFFFFFFFFFF00ull};
  constexpr bool little = std::endian::native == std::endian::little;
  steps_.assign(layout_.size(), ReadStep{});
  for (size_t i = 0; i < layout_.size(); ++i) {
    const DbfField& d = layout_[i];
    ReadStep& s = steps_[i];
    s.offset = d.offset;
    s.length = d.length;
    s.decimals = d.decimals;
    if (d.decimals >= 1 && d.decimals <= 7) {
      s.below = kBelow[d.decimals];
      s.after = kAfter[d.decimals];
    }
    if (d.type == 'C') {
      s.how = How::Text;
    } else if (d.type == 'N' || d.type == 'F') {
#if SX_DBF_VECTOR
      // The sixteen bytes that end with the field must lie within the record;
      // a point must fit before the decimals; at most fifteen digits.
      if (d.offset + d.length >= 16 && d.length <= 16 && d.decimals < d.length && (d.decimals > 0 || d.length <= 15)) {
        s.how = d.decimals > 0 ? How::VectorFraction : How::VectorWhole;
        s.field = 0xFFFFu & (0xFFFFu << (16 - d.length));
        for (int k = 0; k < 16; ++k) {
          s.fieldBytes[k] = k >= 16 - d.length ? 0xFF : 0;
          s.belowPoint[k] = d.decimals > 0 && k < 15 - d.decimals ? 0xFF : 0;
        }
        continue;
      }
#endif
      // The word of the last eight bytes must lie within the record.
      if (little && d.length <= 8 && d.offset + d.length >= 8) {
        s.how = d.decimals > 0 ? How::ShortFraction : How::ShortWhole;
        s.blanks = 0xDFDFDFDFDFDFDFDFull & (~uint64_t(0) << (8 * (8 - d.length)));
      } else if (little && d.length > 8) {
        s.how = d.decimals > 0 ? How::LongFraction : How::LongWhole;
      } else {
        s.how = How::Number;
      }
    } else if (d.type == 'D' && d.length == 8) {
      s.how = How::Date;
    }
  }
  // How many fields from each on are read the same way.
  for (size_t i = steps_.size(); i-- > 0;)
    steps_[i].run = i + 1 < steps_.size() && steps_[i + 1].how == steps_[i].how ? uint16_t(steps_[i + 1].run + 1) : 1;
}

void DbfTable::DecodeInto(const DbfField& d, const char* p, Value& out) const {
  switch (d.type) {
    case 'C': {
      int n = int(BlanksBefore(p, p + d.length) - p);
      if (n == 0) return out.SetNull();
      return out.SetText(std::string_view(p, size_t(n)));
    }
    case 'N': case 'F': {
      if (PlainNumberInto(d, p, out)) return;
      std::string_view plain = TrimmedView(p, d.length);
      if (plain.empty()) return out.SetNull();
      // Any other form: a comma taken as the point, then the general parser.
      double v = 0;
      std::string s(plain);
      for (auto& c : s)
        if (c == ',') c = '.';
      auto [stop, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      if (ec != std::errc() || stop != s.data() + s.size()) {
        // What the general parser does not take ("+5", out of range) as the C library reads it.
        char* end = nullptr;
        v = std::strtod(s.c_str(), &end);
        if (!end || *end) return out.SetNull();  // "*****" and other text that is no number
      }
      if (d.decimals == 0 && std::fabs(v) < 9e15 && v == std::floor(v)) return out.SetInt(int64_t(v));
      return out.SetFloat(v);
    }
    case 'L': {
      char c = p[0];
      if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return out.SetBool(true);
      if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return out.SetBool(false);
      return out.SetNull();
    }
    case 'D': {
      std::string_view plain = TrimmedView(p, d.length);
      if (plain.size() != 8) return out.SetNull();
      if (std::all_of(plain.begin(), plain.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        auto num = [&](size_t at, size_t n) {
          int x = 0;
          for (size_t k = at; k < at + n; ++k) x = x * 10 + (plain[k] - '0');
          return x;
        };
        int y = num(0, 4), m = num(4, 2), dd = num(6, 2);
        if (y < 1 || m < 1 || m > 12 || dd < 1 || dd > 31) return out.SetNull();
        return out.SetDate(EncodeDate(y, m, dd));
      }
      std::string s(plain);
      int y = std::atoi(s.substr(0, 4).c_str()), m = std::atoi(s.substr(4, 2).c_str()), dd = std::atoi(s.substr(6, 2).c_str());
      if (y < 1 || m < 1 || m > 12 || dd < 1 || dd > 31) return out.SetNull();
      return out.SetDate(EncodeDate(y, m, dd));
    }
    case 'M': {
      const uint32_t block = MemoBlockOf(d, p);
      if (block == 0) return out.SetNull();
      if (memo_.empty()) throw ECorruptFile("Memo file is missing.\nTable: " + path_);
      std::string text = ReadMemo(block);
      if (text.empty()) return out.SetNull();
      out = Value::Text(std::move(text));
      return;
    }
    case 'I': {
      int32_t v;
      std::memcpy(&v, p, 4);
      return out.SetInt(v);
    }
    default:
      return out.SetBytes(std::string_view(p, size_t(d.length)));
  }
}

void DbfTable::EncodeInto(const Record& row, char* rec, const char* old) {
  std::memset(rec, ' ', size_t(recordLength_));
  static const Value kNull;
  for (int i = 0; i < FieldCount(); ++i) {
    const DbfField& d = layout_[size_t(i)];
    char* p = rec + d.offset;
    const Value& v = size_t(i) < row.size() ? row[size_t(i)] : kNull;
    const std::string& name = fields_[size_t(i)].name;
    try {
      switch (d.type) {
        case 'C': {
          // A text's own characters, without a copy; other kinds as text.
          if (const std::string* chars = v.Chars()) {
            std::memcpy(p, chars->data(), std::min(chars->size(), size_t(d.length)));
          } else if (!v.IsNull()) {
            std::string s = v.AsText();
            std::memcpy(p, s.data(), std::min(s.size(), size_t(d.length)));
          }
          break;
        }
        case 'N': case 'F': {
          if (v.IsNull() || (v.kind() == Value::Kind::Text && rtl::Trim(v.AsText()).empty())) break;
          double x = v.AsFloat();
          char buf[400];
          if (!std::isfinite(x)) throw EDatabaseError("Number does not fit the field " + name + ".\nTable: " + path_);
          int n = d.decimals > 0 ? std::snprintf(buf, sizeof buf, "%.*f", d.decimals, x)
                                 : std::snprintf(buf, sizeof buf, "%.0f", x);
          if (d.decimals == 0 && std::strcmp(buf, "-0") == 0) n = std::snprintf(buf, sizeof buf, "0");
          // Never drop digits: a number wider than the field is refused.
          if (n > d.length)
            throw EDatabaseError("Number " + std::string(buf) + " does not fit the field " + name + " (" +
                                 std::to_string(d.length) + "," + std::to_string(d.decimals) + ").\nTable: " + path_);
          std::memcpy(p + (d.length - n), buf, size_t(n));
          break;
        }
        case 'L':
          if (!v.IsNull()) p[0] = v.AsBoolean() ? 'T' : 'F';
          else p[0] = '?';
          break;
        case 'D': {
          if (v.IsNull() || (v.kind() == Value::Kind::Text && v.AsText().empty())) break;
          int y, m, dd;
          DecodeDate(v.AsDateTime(), y, m, dd);
          if (y < 1 || y > 9999) throw EDatabaseError("Invalid date in field " + name + ".\nTable: " + path_);
          char buf[16];
          std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, dd);
          std::memcpy(p, buf, 8);
          break;
        }
        case 'M': {
          std::string text = v.IsNull() ? std::string() : v.AsText();
          if (old) {
            // An unchanged memo keeps its block.
            std::string prev;
            const char* q = old + d.offset;
            const uint32_t block = MemoBlockOf(d, q);
            if (block && !memo_.empty()) prev = ReadMemo(block);
            if (prev == text && block) {
              std::memcpy(p, q, size_t(d.length));
              break;
            }
          }
          if (text.empty()) {
            if (d.length == 4) std::memset(p, 0, 4);
            break;
          }
          uint32_t block = WriteMemo(text);
          if (d.length == 4) {
            std::memcpy(p, &block, 4);
          } else {
            char buf[32];
            int n = std::snprintf(buf, sizeof buf, "%*u", d.length, block);
            std::memcpy(p, buf, size_t(std::min(n, d.length)));
          }
          break;
        }
        case 'I': {
          int32_t x = int32_t(v.AsInteger());
          std::memcpy(p, &x, 4);
          break;
        }
        default: {
          std::string s = v.AsText();
          std::memset(p, 0, size_t(d.length));
          std::memcpy(p, s.data(), std::min(s.size(), size_t(d.length)));
          break;
        }
      }
    } catch (const EConvertError& e) {
      throw EDatabaseError(e.Message() + ": " + name + ".\nTable: " + path_);
    }
  }
  rec[0] = ' ';
}

int64_t DbfTable::Insert(const Record& row) {
  CheckWritable();
  Materialize();
  // Encoded in its place after the last record; a row refused takes it back.
  const size_t at = records_.size();
  uint32_t index = uint32_t((at - base_) / size_t(recordLength_));
  records_.resize(at + size_t(recordLength_));
  recs_ = records_.data() + base_;
  try {
    EncodeInto(row, records_.data() + at, nullptr);
  } catch (...) {
    records_.resize(at);
    throw;
  }
  live_.push_back(index);
  firstDirty_ = std::min(firstDirty_, index);
  lastDirty_ = std::max(lastDirty_, index);
  headerDirty_ = true;
  ++changes_;
  writtenIndex_ = index;
  writtenAt_ = changes_;
  if (firstDirty_ >= headerCount_ && size_t(lastDirty_ - firstDirty_ + 1) * size_t(recordLength_) >= kEarlyWrite)
    WriteNewRows();
  return int64_t(live_.size()) - 1;
}

void DbfTable::WriteNewRows() {
  // Rows past the count the file's header holds: readers of the file do not
  // see them until Flush writes the header. A failed write leaves them to Flush.
  const size_t from = size_t(firstDirty_) * size_t(recordLength_);
  const size_t to = size_t(lastDirty_ + 1) * size_t(recordLength_);
  try {
    file_.WriteAt(header_.size() + from, records_.data() + base_ + from, to - from);
  } catch (const EDatabaseError&) {
    return;
  }
  firstDirty_ = UINT32_MAX;
  lastDirty_ = 0;
}

int64_t DbfTable::Update(int64_t pos, const Record& row) {
  CheckWritable();
  Materialize();
  std::string old(RecordAt(pos), size_t(recordLength_));
  std::string rec(size_t(recordLength_), ' ');
  EncodeInto(row, rec.data(), old.data());
  uint32_t index = live_[size_t(pos)];
  std::memcpy(records_.data() + base_ + size_t(index) * size_t(recordLength_), rec.data(), size_t(recordLength_));
  firstDirty_ = std::min(firstDirty_, index);
  lastDirty_ = std::max(lastDirty_, index);
  ++changes_;
  writtenIndex_ = index;
  writtenAt_ = changes_;
  return pos;
}

bool DbfTable::StoredAsGiven(int64_t pos, const Record& row, std::string& raw) const {
  if (writtenAt_ != changes_ || allLive_ || pos < 0 || size_t(pos) >= live_.size() || live_[size_t(pos)] != writtenIndex_ ||
      row.size() != layout_.size())
    return false;
  const char* rec = RecordAt(pos);
  for (size_t i = 0; i < layout_.size(); ++i) {
    const DbfField& d = layout_[i];
    const char* p = rec + d.offset;
    const Value& v = row[i];
    switch (d.type) {
      case 'C': {
        // Reading trims the blanks (spaces, zero bytes) at the end and reads
        // nothing as null: a null stored as blanks, and a text stored as its
        // own bytes and blanks after them, not itself ending in a blank,
        // read as given. An empty text, a text cut or trimmed, or a value of
        // another kind does not.
        // (Written rows are padded with spaces: only spaces are looked for.)
        if (v.IsNull()) {
          if (!AllSpaces(p, size_t(d.length))) return false;
          break;
        }
        const std::string* chars = v.kind() == Value::Kind::Text ? v.Chars() : nullptr;
        if (!chars || chars->empty() || chars->size() > size_t(d.length) || (chars->back() & 0xDF) == 0 ||
            std::memcmp(p, chars->data(), chars->size()) != 0 ||
            !AllSpaces(p + chars->size(), size_t(d.length) - chars->size()))
          return false;
        break;
      }
      case 'L': {
        // 'T' and 'F' read as true and false, anything else as null.
        const char c = p[0];
        const bool t = c == 'T' || c == 't' || c == 'Y' || c == 'y', f = c == 'F' || c == 'f' || c == 'N' || c == 'n';
        if (v.IsNull() ? (t || f) : v.kind() != Value::Kind::Boolean || (v.AsBoolean() ? !t : !f)) return false;
        break;
      }
      case 'N': case 'F': case 'D': {
        // A null is written as blanks: known to read back as null. Other
        // numbers and dates are not known to read back as given.
        if (!v.IsNull() || !AllSpaces(p, size_t(d.length))) return false;
        Value read;
        DecodeInto(d, p, read);
        if (!read.IsNull()) return false;
        break;
      }
      default:
        // Memos and other fields are not known to read back as given.
        return false;
    }
  }
  raw.clear();
  return true;
}

void DbfTable::Delete(int64_t pos) {
  CheckWritable();
  Materialize();
  RecordAt(pos);
  uint32_t index = live_[size_t(pos)];
  records_[base_ + size_t(index) * size_t(recordLength_)] = '*';
  live_.erase(live_.begin() + std::ptrdiff_t(pos));
  firstDirty_ = std::min(firstDirty_, index);
  lastDirty_ = std::max(lastDirty_, index);
  ++changes_;
}

void DbfTable::Empty() {
  CheckWritable();
  if (windowed_) {
    // Nothing of the records is kept: the header alone.
    records_.resize(base_);
    std::memcpy(records_.data(), header_.data(), base_);
    allLive_ = false;
    windowed_ = false;
    window_ = std::string();
    windowFirst_ = windowCount_ = 0;
  }
  records_.resize(base_);
  recs_ = records_.data() + base_;
  live_.clear();
  if (hasMemo_ && !memo_.empty()) {
    memo_.resize(512);
    uint32_t next = 512 / memoBlock_ + (512 % memoBlock_ ? 1 : 0);
    if (fpt_) PutBe32(memo_, 0, next);
    else PutLe32(memo_, 0, next);
    memoDirty_ = true;
  }
  firstDirty_ = 0;
  lastDirty_ = 0;
  headerDirty_ = true;
  ++changes_;
  file_.Truncate(header_.size());
}

void DbfTable::Flush() {
  // A table never changed is still read through its window: nothing to write.
  if (mode_ == OpenMode::ReadOnly || abandoned_ || windowed_) return;
  if (memoDirty_) {
    // Memos are only appended: the new blocks, then the header with the next
    // free block. A file that shrank or was never written is written whole.
    // The file past what was read of it (no record refers to it) is cut.
    uint64_t known = memoOnDisk_;
    memoOnDisk_ = 0;
    size_t head = std::min<size_t>(memo_.size(), 512);
    const size_t from = size_t(std::min<uint64_t>(known, memo_.size()));
    bool done = known >= head &&
                memoOut_.Write(memoNative_, known,
                               {{from, std::string_view(memo_).substr(from)}, {0, std::string_view(memo_).substr(0, head)}},
                               memo_.size());
    if (!done) memoOut_.Close();
    if (!done && !detail::WriteWhole(memoNative_, memo_)) throw EDatabaseError("Cannot write memo file.\nTable: " + path_);
    memoOnDisk_ = memo_.size();
    memoDirty_ = false;
  }
  uint32_t count = uint32_t((records_.size() - base_) / size_t(recordLength_));
  if (firstDirty_ != UINT32_MAX && firstDirty_ < count) {
    size_t from = size_t(firstDirty_) * size_t(recordLength_);
    size_t to = std::min(records_.size() - base_, size_t(lastDirty_ + 1) * size_t(recordLength_));
    file_.WriteAt(header_.size() + from, records_.data() + base_ + from, to - from);
  }
  if (headerDirty_ || firstDirty_ != UINT32_MAX) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    header_[1] = char(tm.tm_year % 256);
    header_[2] = char(tm.tm_mon + 1);
    header_[3] = char(tm.tm_mday);
    PutLe32(header_, 4, count);
    file_.WriteAt(0, header_.data(), header_.size());
    headerCount_ = count;
    char eof = 0x1A;
    uint64_t end = header_.size() + uint64_t(count) * uint64_t(recordLength_);
    file_.WriteAt(end, &eof, 1);
    file_.Truncate(end + 1);
  }
  firstDirty_ = UINT32_MAX;
  lastDirty_ = 0;
  headerDirty_ = false;
}

void DbfTable::AddIndex(const IndexDef& index) {
  // dBase indexes live with the table in memory; no index file is written.
  if (index.fields.empty()) throw EDatabaseError("An index needs at least one field.\nTable: " + path_);
  for (const auto& d : indexes_)
    if (rtl::AnsiSameText(d.name, index.name)) throw EDatabaseError("Index already exists: " + index.name + ".\nTable: " + path_);
  IndexDef d = index;
  d.primary = false;
  if (d.name.empty()) d.name = fields_[size_t(index.fields[0])].name;
  indexes_.push_back(d);
  ++changes_;
}

void DbfTable::DeleteIndex(std::string_view name) {
  for (size_t i = 0; i < indexes_.size(); ++i)
    if (rtl::AnsiSameText(indexes_[i].name, name)) {
      indexes_.erase(indexes_.begin() + std::ptrdiff_t(i));
      ++changes_;
      return;
    }
  throw EDatabaseError("Index does not exist: " + std::string(name) + ".\nTable: " + path_);
}

}  // namespace db::dbase
