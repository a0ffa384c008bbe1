/*
 * Reads and writes an object's properties by name, index or descriptor, converting values to text
 * or numbers and back, and follows dotted paths from object to object. Text reads meet in
 * GetPropValueText and most writes in SetPropFromString, where the property kind picks the
 * conversion. GetPropValueNumber takes shorter ways to the number that the text would give. For
 * paths, RunWalk and PathWalker share one position and one current object, while the three path
 * functions differ in walk mode and in what they do with the end of the walk.
 */
#include "framework/PropertyAccess.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <system_error>

#include "framework/Element.h"
#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

int GetPropCount(TObject* instance) {
  return instance ? static_cast<int>(instance->ClassType().Props.size()) : 0;
}

std::string GetPropName(TObject* instance, int index) {
  if (!instance || index < 0 || index >= GetPropCount(instance)) return {};
  return instance->ClassType().Props[index].Name;
}

int IndexOfProp(TObject* instance, const std::string& name) {
  return instance ? instance->ClassType().IndexOfProp(name) : -1;
}

const TPropInfo* FindPropInfo(TObject* instance, const std::string& name) {
  return instance ? instance->ClassType().FindProp(name) : nullptr;
}

// A missing instance, a missing descriptor or an unreadable property gives an empty text; a getter
// or conversion that throws gives an error text chosen by kind. Enumeration names, reference
// numbers and "code;data" pairs are in the form SetPropFromString reads back.
std::string GetPropValueText(TObject* instance, const TPropInfo* prop) {
  if (!instance || !prop || !prop->Readable()) return {};
  bool ordinal = prop->Kind == rtl::tkInteger || prop->Kind == rtl::tkChar || prop->Kind == rtl::tkEnumeration ||
                 prop->Kind == rtl::tkSet;
  try {
    rtl::PropValue v = prop->Get(*instance);
    switch (prop->Kind) {
      case rtl::tkInteger:
      case rtl::tkSet:
        return std::to_string(rtl::AsOrdinal(v));
      case rtl::tkChar:
        return std::string(1, static_cast<char>(rtl::AsOrdinal(v)));
      case rtl::tkEnumeration: {
        int64_t ord = rtl::AsOrdinal(v);
        // The range test keeps the index inside the list of names; an ordinal outside it is
        // written as its number, which the setter accepts too.
        if (prop->EnumValues && ord >= 0 && ord < static_cast<int64_t>(prop->EnumValues->size()))
          return (*prop->EnumValues)[ord];
        return std::to_string(ord);
      }
      case rtl::tkFloat:
        return rtl::FloatToStrGeneral(rtl::AsFloat(v), 15);
      case rtl::tkString:
      case rtl::tkLString:
        return rtl::AsString(std::move(v));
      case rtl::tkClass: {
        // Objects travel in texts as reference numbers.
        TObject* o = rtl::AsObject(v);
        return o ? std::to_string(o->RefNumber()) : "0";
      }
      case rtl::tkMethod: {
        rtl::MethodRef m = std::holds_alternative<rtl::MethodRef>(v) ? std::get<rtl::MethodRef>(v) : rtl::MethodRef{};
        return std::to_string(m.Code) + ";" + std::to_string(m.Data);
      }
      default:
        return {};
    }
  } catch (...) {
    return ordinal ? "Err Ord Value" : "Err Value";
  }
}

namespace {
// Whole numbers below 10^15 are written with all their digits and read
// back as they were; anything else is read from its text.
constexpr double kExactBelow = 1e15;
}  // namespace

// Below 10^15 a double holds the integer exactly, since 2^53 is about 9.007 * 10^15. So
// 999999999999999 is converted directly, while 10^15 itself goes through its text.
double PropNumberOfWhole(int64_t value) {
  if (value > -kExactBelow && value < kExactBelow) return static_cast<double>(value);
  return StrToFloatLenient(std::to_string(value));
}

namespace {
// 10^k for k = 0..22, as integers and as (exact) doubles.
constexpr int kMaxScale = 22;
// 10^22 is the last power of ten that a double holds exactly: its odd factor 5^22 is below 2^53,
// while 5^23 is above. The integers need 128 bits because m (below 2^53) times 10^22 comes close
// to 2^127.
constexpr auto kPowersOfTen = [] {
  std::array<unsigned __int128, kMaxScale + 1> p{};
  p[0] = 1;
  for (int k = 1; k <= kMaxScale; ++k) p[size_t(k)] = p[size_t(k - 1)] * 10;
  return p;
}();
constexpr double kPowersOfTenReal[kMaxScale + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kDigits15Low = 100000000000000ull, kDigits15High = 1000000000000000ull;

// The value's 15 significant digits, exactly rounded (half to even), read
// back as the nearest double, worked out with integers: |x| = m * 2^-s is
// scaled by 10^k to hold 15 digits before the point, and the rounded
// digits over 10^k (both exact doubles) give the nearest double in one
// division. False outside the range where the scale is an exact double.
bool FifteenDigitsExactly(double x, double& result) {
  if (!std::isfinite(x)) return false;
  const double size = std::fabs(x);
  int exp2 = 0;
  const double fraction = std::frexp(size, &exp2);  // size = fraction * 2^exp2
  // The fraction lies in [0.5, 1), so m is a whole number in [2^52, 2^53) and no bit is lost.
  const auto m = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int s = 53 - exp2;  // size = m / 2^s
  // The shift by s - 1 below needs s to be at least 1, and the upper limit keeps the shifts inside
  // 128 bits.
  if (s <= 0 || s >= 127) return false;
  // The decimal exponent from the binary one, corrected below.
  int k = 14 - static_cast<int>(std::floor((exp2 - 1) * 0.30102999566398120));
  for (int tries = 0; tries < 3; ++tries) {
    if (k < 0 || k > kMaxScale) return false;
    const unsigned __int128 n = static_cast<unsigned __int128>(m) * kPowersOfTen[size_t(k)];
    uint64_t digits = static_cast<uint64_t>(n >> s);
    if (digits >= kDigits15High) {
      --k;
      continue;
    }
    if (digits < kDigits15Low) {
      ++k;
      continue;
    }
    const unsigned __int128 rest = n - (static_cast<unsigned __int128>(digits) << s);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (s - 1);
    // The part cut off decides the rounding, and an exact half goes to the even neighbour.
    // Rounding 999999999999999 up gives 10^15, still an exact double, so k needs no further
    // correction.
    if (rest > half || (rest == half && (digits & 1))) ++digits;
    const double back = static_cast<double>(digits) / kPowersOfTenReal[size_t(k)];
    result = x < 0 ? -back : back;
    return true;
  }
  return false;
}
}  // namespace

// Tries the cheap ways first: zero (which also drops the sign of -0.0), whole numbers of up to 15
// digits, integer arithmetic, a character buffer, and last the general text. NaN and infinity fail
// the earlier tests and end at the text.
double PropNumberOfReal(double x) {
  if (x == 0) return 0;
  if (x > -kExactBelow && x < kExactBelow && x == std::trunc(x)) return x;
  if (double exact = 0; FifteenDigitsExactly(x, exact)) return exact;
  // The text holds the value's 15 significant digits, exactly rounded,
  // and is read back as the double nearest to them: the same digits
  // read without the text, away from the ends of the range.
  if (const double size = std::fabs(x); size > 1e-290 && size < 1e290) {
    char digits[40];
    const auto written = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::scientific, 14);
    double back = 0;
    if (written.ec == std::errc() && std::from_chars(digits, written.ptr, back, std::chars_format::scientific).ec == std::errc())
      return back;
  }
  return StrToFloatLenient(rtl::FloatToStrGeneral(x, 15));
}

// Reads the same error texts that GetPropValueText returns, so a failing getter looks alike to
// callers who want text and callers who want a number.
double PropNumberOfError(bool ordinal) { return StrToFloatLenient(ordinal ? "Err Ord Value" : "Err Value"); }

double GetPropValueNumber(TObject* instance, const TPropInfo* prop) {
  if (!instance || !prop || !prop->Readable()) return 0;
  switch (prop->Kind) {
    case rtl::tkInteger:
    case rtl::tkSet:
    case rtl::tkFloat:
    case rtl::tkString:
    case rtl::tkLString:
      break;
    default:
      return StrToFloatLenient(GetPropValueText(instance, prop));
  }
  const bool ordinal = prop->Kind == rtl::tkInteger || prop->Kind == rtl::tkSet;
  std::string text;
  try {
    rtl::PropValue v = prop->Get(*instance);
    switch (prop->Kind) {
      case rtl::tkInteger:
      case rtl::tkSet:
        return PropNumberOfWhole(rtl::AsOrdinal(v));
      case rtl::tkFloat:
        return PropNumberOfReal(rtl::AsFloat(v));
      default:
        if (auto* held = std::get_if<std::string>(&v)) text = std::move(*held);
        else text = rtl::AsString(v);
    }
  } catch (...) {
    return PropNumberOfError(ordinal);
  }
  // Stands outside the try, so an exception raised while reading the text is not taken for a
  // failing getter.
  return StrToFloatLenient(text);
}

std::string GetPropValueByIndex(TObject* instance, int index) {
  if (!instance || index < 0 || index >= GetPropCount(instance)) return {};
  return GetPropValueText(instance, &instance->ClassType().Props[index]);
}

std::string GetPropByName(TObject* instance, const std::string& name) {
  if (name.empty()) return {};
  return GetPropValueText(instance, FindPropInfo(instance, name));
}

namespace {

int64_t IntegerOrZero(const std::string& text) {
  int64_t v = 0;
  return ReadInteger(text, v) ? v : 0;
}

}  // namespace

// A missing or read-only property is skipped silently. An exception from the conversion or the
// setter is shown to the user as a message and goes no further, so the caller gets no sign of it.
void SetPropFromString(TObject* instance, const TPropInfo* prop, const std::string& text) {
  if (!instance || !prop || !prop->Writable()) return;
  try {
    switch (prop->Kind) {
      case rtl::tkInteger:
      case rtl::tkSet:
        prop->Set(*instance, IntegerOrZero(text));
        break;
      case rtl::tkChar:
        prop->Set(*instance, static_cast<int64_t>(text.empty() ? 0 : static_cast<unsigned char>(text[0])));
        break;
      // A number is taken as the ordinal without a range check. Otherwise the first matching name
      // gives its index: with the names Left and Right, the text Right sets 1. An unknown name
      // leaves the property as it was.
      case rtl::tkEnumeration: {
        int64_t v = 0;
        if (ReadInteger(text, v)) {
          prop->Set(*instance, v);
        } else if (prop->EnumValues) {
          for (size_t i = 0; i < prop->EnumValues->size(); ++i)
            if (rtl::SameText((*prop->EnumValues)[i], text)) {
              prop->Set(*instance, static_cast<int64_t>(i));
              break;
            }
        }
        break;
      }
      case rtl::tkFloat:
        prop->Set(*instance, text.empty() ? 0.0 : StrToFloatLenient(text));
        break;
      case rtl::tkString:
      case rtl::tkLString:
        prop->Set(*instance, text);
        break;
      case rtl::tkClass: {
        // A number names a living object or nothing: never an address.
        int64_t n = 0;
        TObject* o = ReadInteger(text, n) ? TObject::FromRefNumber(n) : nullptr;
        prop->Set(*instance, o);
        break;
      }
      case rtl::tkMethod: {
        std::string a, b;
        // For "12;34" p is 2, giving code 12 and data 34. Without a semicolon the whole text is
        // the code part and the data part stays empty.
        auto p = text.find(';');
        a = text.substr(0, p);
        b = p == std::string::npos ? std::string() : text.substr(p + 1);
        prop->Set(*instance, rtl::MethodRef{IntegerOrZero(a), IntegerOrZero(b)});
        break;
      }
      default:
        break;
    }
  } catch (...) {
    rtl::ShowMessage("Error filling property " + prop->Name + " by string " + text);
  }
}

void SetPropFromBoolean(TObject* instance, const TPropInfo* prop, bool value) {
  SetPropFromString(instance, prop, BoolToText(value));
}

// Integer and set properties take the value directly. Other kinds go through its decimal text, so
// an object property takes it as a reference number and an enumeration as an ordinal.
void SetPropFromInteger(TObject* instance, const TPropInfo* prop, int64_t value) {
  if (!instance || !prop || !prop->Writable()) return;
  if (prop->Kind != rtl::tkInteger && prop->Kind != rtl::tkSet) return SetPropFromString(instance, prop, std::to_string(value));
  try {
    prop->Set(*instance, value);
  } catch (...) {
    rtl::ShowMessage("Error filling property " + prop->Name + " by string " + std::to_string(value));
  }
}

void SetPropValueByIndex(TObject* instance, int index, const std::string& text) {
  if (!instance || index < 0 || index >= GetPropCount(instance)) return;
  SetPropFromString(instance, &instance->ClassType().Props[index], text);
}

// True means only that the name exists; a read-only property or a throwing setter still returns
// true.
bool SetPropByName(TObject* instance, const std::string& name, const std::string& text) {
  const TPropInfo* p = FindPropInfo(instance, name);
  if (!p) return false;
  SetPropFromString(instance, p, text);
  return true;
}

// Null covers an unknown name, an unreadable or non-object property, a throwing getter and a
// property that holds null; callers cannot tell them apart.
TObject* GetObjectPropByName(TObject* instance, const std::string& name) {
  const TPropInfo* p = FindPropInfo(instance, name);
  if (!p || !p->Readable() || p->Kind != rtl::tkClass) return nullptr;
  try {
    return rtl::AsObject(p->Get(*instance));
  } catch (...) {
    return nullptr;
  }
}

bool SetObjectPropByName(TObject* instance, const std::string& name, TObject* object) {
  const TPropInfo* p = FindPropInfo(instance, name);
  if (!p || !p->Writable() || p->Kind != rtl::tkClass) return false;
  p->Set(*instance, object);
  return true;
}

// ---------------------------------------------------------------- element paths

namespace {

const TCharSet& PathDelimiters() {
  static const TCharSet d("().");
  return d;
}

std::string PropText(TObject* obj, const std::string& name) {
  if (auto* e = dynamic_cast<TElement*>(obj)) return e->GetPropValue(name);
  return GetPropByName(obj, name);
}

enum class Walk { Value, List, Find };

// State of one walk, changed by both RunWalk and FunctionStep. The path is held by reference and
// must outlive the walker. Positions count from 1, and pos stands at the next unread character.
struct PathWalker {
  const std::string& path;
  Walk mode;
  TObject* current;
  int pos = 1;
  std::string lastArg;

  [[noreturn]] void Syntax(int position, char expected) {
    throw Exception("Chyba syntaxe. .. na pozici " + std::to_string(position) + " očekávám \"" +
                    std::string(1, expected) + "\"");
  }

  // Runs a function step whose word is `word` and whose "(" stands before `pos`.
  // Returns true when the path ended right after its ")".
  bool FunctionStep(const std::string& word) {
    // In "FindElementByName(Box).Width" the "(" is character 18 and pos is 19. The ")" is at 22
    // and the "." at 23, so the step leaves pos at 24, the start of Width.
    int openPos = pos - 1;
    auto* entity = dynamic_cast<TEntity*>(current);
    if (!entity)
      throw Exception("Objekt na pozici " + std::to_string(openPos - 1) + " není Entita ... nelze prohledávat");
    std::string arg;
    int next = 0;
    char delim = 0;
    NextToken(path, PathDelimiters(), pos, arg, next, delim);
    lastArg = arg;
    std::string w = rtl::UpperCase(word);
    TObject* result = nullptr;
    if (w == "FINDELEMENTBYNAME") result = entity->FindByName(arg);
    else if (w == "FINDELEMENTBYCLASS") result = entity->FindByClass(RequireElementClass(arg));
    if (delim != ')') Syntax(next - 1, ')');
    int closePos = next - 1;
    std::string discarded;
    int after = 0;
    char d2 = 0;
    NextToken(path, PathDelimiters(), next, discarded, after, d2);
    current = result;
    // Only Find mode may end the text here, and a null result is then handed to the caller. In the
    // other modes a "." must follow, and RunWalk throws on null in its next round.
    if (mode == Walk::Find) {
      pos = after;
      return d2 == '\0';
    }
    if (d2 != '.') Syntax(closePos, '.');
    pos = after;
    return false;
  }
};

// Where a walk ended: at the last token of the text (a property of `holder`),
// right after a function step that ended the text, or at "ELEMENT.".
struct WalkEnd {
  enum Kind { Property, FunctionResult, ElementList } kind;
  TObject* holder;
  std::string token;
};

// Takes one token per round and lets the delimiter after it decide: none ends the walk, "(" runs a
// function step and "." follows an object property. A step that leads to null is caught at the top
// of the next round.
WalkEnd RunWalk(PathWalker& w) {
  for (;;) {
    if (!w.current) throw Exception("Chyba ... nenalezl jsem objekt " + w.lastArg);
    std::string token;
    int next = 0;
    char delim = 0;
    NextToken(w.path, PathDelimiters(), w.pos, token, next, delim);
    if (delim == '\0') return {WalkEnd::Property, w.current, token};
    // Must happen before the ELEMENT return below, because PathList reads the property name from
    // w.pos.
    w.pos = next;
    if (w.mode == Walk::List && delim == '.' && rtl::SameText(token, "ELEMENT"))
      return {WalkEnd::ElementList, w.current, {}};
    if (delim == '(') {
      if (w.FunctionStep(token)) return {WalkEnd::FunctionResult, w.current, {}};
    } else if (delim == '.') {
      w.current = GetObjectPropByName(w.current, token);
    }
  }
}

}  // namespace

std::string PathValue(TObject* start, const std::string& path) {
  PathWalker w{path, Walk::Value, start, 1, {}};
  WalkEnd end = RunWalk(w);
  return PropText(end.holder, end.token);
}

// "Layer.ELEMENT.Name" gives one line for each child of Layer. A path without ELEMENT gives a list
// of one, holding what PathValue would return.
std::vector<std::string> PathList(TObject* start, const std::string& path) {
  PathWalker w{path, Walk::List, start, 1, {}};
  WalkEnd end = RunWalk(w);
  if (end.kind != WalkEnd::ElementList) return {PropText(end.holder, end.token)};
  auto* entity = dynamic_cast<TEntity*>(end.holder);
  if (!entity) {
    if (dynamic_cast<TElement*>(end.holder)) throw Exception("Poslední objekt není Entita - nelze vytvořit seznam !");
    throw Exception("Poslední objekt není ani Element, natož Entita !");
  }
  std::string name;
  int after = 0;
  char d2 = 0;
  NextToken(path, PathDelimiters(), w.pos, name, after, d2);
  if (d2 != '\0') throw Exception("Chybné zakončení příkazu: " + std::string(1, d2));
  std::vector<std::string> lines;
  // Loops over a copy, so a getter that changes the children does not disturb the loop. A null
  // child keeps its place as an empty line, so line i belongs to child i.
  for (TElement* child : std::vector<TElement*>(entity->Items()))
    lines.push_back(child ? child->GetPropValue(name) : std::string());
  return lines;
}

// The last name is read as an object property, unless the text ends in a function step; then that
// step's result is returned, null included.
TObject* ObjectByPath(TObject* start, const std::string& path) {
  PathWalker w{path, Walk::Find, start, 1, {}};
  WalkEnd end = RunWalk(w);
  if (end.kind == WalkEnd::FunctionResult) return end.holder;
  return GetObjectPropByName(end.holder, end.token);
}

// ---------------------------------------------------------------- TElement property operations

std::string TElement::GetPathValue(const std::string& path) { return PathValue(this, path); }
std::vector<std::string> TElement::GetPathList(const std::string& path) { return PathList(this, path); }
TObject* TElement::FindElementByPath(const std::string& path) { return ObjectByPath(this, path); }
bool TElement::HasProperty(const std::string& name) { return IndexOfProp(this, name) >= 0; }
std::string TElement::GetPropValue(const std::string& name) { return GetPropByName(this, name); }
void TElement::SetPropValue(const std::string& name, const std::string& value) { SetPropByName(this, name, value); }

// Goes through the property's text, and an exception gives 0. A value beyond 32 bits keeps its low
// 32 bits, so 4294967301 gives 5.
int32_t TElement::GetPropInteger(const std::string& name) {
  try {
    int64_t v = 0;
    ReadInteger(GetPropValue(name), v);
    return static_cast<int32_t>(v);
  } catch (...) {
    return 0;
  }
}

void TElement::SetPropInteger(const std::string& name, int32_t value) { SetPropValue(name, std::to_string(value)); }
bool TElement::GetPropBoolean(const std::string& name) { return TextToBool(GetPropValue(name)); }
void TElement::SetPropBoolean(const std::string& name, bool value) { SetPropValue(name, BoolToText(value)); }
