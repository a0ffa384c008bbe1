// Plan-tree lookups for the table readers, the "take::" lists of stand
// groups, the current-element getters of the stand levels, and deep copies.
#include "forest/PlanLookups.h"

#include "PlanElements.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"

using plan::Elements;

namespace {

// A copy counting as new, without the parts a copy never takes over:
// cadastral-parcel parts and owner numbers that the copied values made.
template <class E>
E* PlainCopyOf(E* element) {
  // A null source gives null, and so does a copy whose class is not E, so callers test the result
  // before hanging anything on it.
  if (!element) return nullptr;
  auto* copy = dynamic_cast<E*>(element->CreateCopy());
  if (!copy) return nullptr;
  copy->FreeChildrenOfClass(TCastParcelyMN::StaticClass());
  copy->FreeChildrenOfClass(TNasobny_VlastnikMN::StaticClass());
  return copy;
}

// The rows of one kind of the source, copied into the copy's set; rows the
// copied values made already are replaced.
template <class Set, class Row>
void CopyRowsInto(Set* from, Set* into) {
  // The copy's set is emptied before the rows go in; otherwise rows that CreateCopy had already
  // made would stand beside their duplicates.
  for (TElement* e : into->Prvky()) into->FreeElement(e);
  for (Row* row : Elements<Row>(from))
    if (TObecnyLesniPrvek* c = row->CreateCopy()) into->SetNextElement(c);
}

}  // namespace

// ---------------------------------------------------------------- levels

bool LevelContains(int32_t level, int32_t tableLevel) {
  // Only the low byte counts: -1 becomes 255, which levels 0 to 2 accept and the upper bounds of 3
  // to 6 reject, while 256 becomes 0 and lies in no level.
  const auto t = static_cast<uint8_t>(tableLevel);
  // Containment is not a plain "greater than". Levels 4 and 5 both hold 6 to 9, so 5 is not inside
  // 4; level 6 holds only 8; levels from 7 up hold nothing.
  switch (level) {
    case 0: return t != 0;
    case 1: return t >= 2;
    case 2: return t >= 3;
    case 3: return t >= 4 && t <= 9;
    case 4:
    case 5: return t >= 6 && t <= 9;
    case 6: return t == 8;
    default: return false;
  }
}

// Adds the level itself to what it contains, so 7 is included in 7 although LevelContains(7, 7) is
// false. The equality compares the full numbers, not just the low byte.
bool LevelIncludedIn(int32_t level, int32_t tableLevel) {
  return level == tableLevel || LevelContains(level, tableLevel);
}

// ---------------------------------------------------------------- "take::" lists

bool TPorostniSkupina::JeVSeznamuTake(TPorostniSkupina* group, const std::string& designation, bool& error) {
  // Tests whole items of the group's list, ignoring case and spaces. The error flag is only ever
  // raised here, never cleared, so the caller must set it to false before the first call.
  if (!group) return false;
  const std::string lowered = rtl::AnsiLowerCase(group->PSK_TEXT);
  const std::string t = RemoveSpaces(lowered);
  // The accented spelling is tried first and the plain one only when it is missing. The variable
  // keeps the spelling that was found, because the space check, the message and the skipped length
  // all depend on it.
  std::string keyword = "také::";
  size_t at = t.find(keyword);
  if (at == std::string::npos) {
    keyword = "take::";
    at = t.find(keyword);
  }
  if (at == std::string::npos) return false;
  // The keyword was found with spaces removed; if the text with its spaces lacks it, it was
  // written like "take ::". That raises the error but does not stop the reading, so a match can
  // still return true with the error set.
  if (lowered.find(keyword) == std::string::npos) {
    error = true;
    rtl::ShowMessage("V porostní skupině " + group->GetCeleOznaceni() + " ,nesmí být ve slově \"" + keyword +
                     "\" mezery.");
  }
  const std::string rest = t.substr(at + keyword.size());
  // The first semicolon closes the list and anything after it is ignored. Without one, the end of
  // the list is unknown and nothing is matched.
  const size_t end = rest.find(';');
  if (end == std::string::npos) {
    rtl::ShowMessage("Chyba u " + group->GetCeleOznaceni() + ". Seznam porostních skupin za \"Take::\" musí být ukončen středníkem.");
    error = true;
    return false;
  }
  const std::string wanted = RemoveSpaces(rtl::AnsiLowerCase(designation));
  const std::string list = rest.substr(0, end);
  // Compares item by item, so "2a" does not match "12a". For the list "12a,12b" and wanted "12b",
  // the first item is "12a" with the comma at 3, start moves to 4, and the last item "12b"
  // matches. An empty list has one empty item, which matches only an empty designation.
  for (size_t start = 0;;) {
    const size_t comma = list.find(',', start);
    if (list.substr(start, comma == std::string::npos ? std::string::npos : comma - start) == wanted) return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

// Goes through every group even after a hit, so the last match is returned and a second one clears
// the unique flag. The error flag may come from a group other than the one returned, and it is not
// reset here as unique is.
TPorostniSkupina* NajdiSkupinuDleTake(TPorostMN* stands, const std::string& designation, bool& unique, bool& error) {
  unique = true;
  TPorostniSkupina* found = nullptr;
  const std::string wanted = RemoveSpaces(designation);
  for (TPorost* stand : Elements<TPorost>(stands))
    for (TPorostniSkupina* group : Elements<TPorostniSkupina>(stand->GetPorostniSkupinaMN()))
      if (TPorostniSkupina::JeVSeznamuTake(group, wanted, error)) {
        if (found) unique = false;
        found = group;
      }
  return found;
}

// ---------------------------------------------------------------- lookups

TLesniPlosnyPrvek* PrvniPlosnyPrvekPorostu(TPorost* stand) {
  // The order of the kinds decides the result: a stand group wins over the other areas, and each
  // later kind is asked only when the earlier ones have nothing at index 0.
  if (!stand) return nullptr;
  if (TPorostniSkupina* g = stand->GetPorostniSkupinaAt(0)) return g;
  if (TBezlesi* b = stand->GetBezlesiAt(0)) return b;
  if (TJinyPozemek* j = stand->GetJinyPozemekAt(0)) return j;
  return stand->GetOstatniAt(0);
}

TPorost* TDilec::NajdiPorostBezZmenyAktualniho(TDilec* compartment, const std::string& designation) {
  return compartment ? compartment->PorostJmenem(designation) : nullptr;
}

// Case is ignored but spaces are not trimmed. Every other text, the empty one included, counts as
// 2, which is also how "podle dat" gets its code.
int32_t StrToTiskVolba(const std::string& text) {
  const std::string t = rtl::AnsiLowerCase(text);
  if (t == "tisknout") return 0;
  if (t == "netisknout") return 1;
  return 2;
}

void TiskVolbaToStr(int32_t code, std::string& text) {
  switch (code) {
    case 0: text = "tisknout"; break;
    case 1: text = "netisknout"; break;
    case 2: text = "podle dat"; break;
    // An unknown code leaves the caller's text as it was.
    default: break;
  }
}

// ---------------------------------------------------------------- current elements

TPorost* TDilec::GetPorost() { return GetPorostMN()->Current(); }
TPorostniSkupina* TPorost::GetPorostniSkupina() { return GetPorostniSkupinaMN()->Current(); }
TBezlesi* TPorost::GetBezlesi() { return GetBezlesiMN()->CurrentElement(); }
TEtaz* TPorostniSkupina::GetEtaz() { return GetEtazMN()->Current(); }
TCastParcely* TPorostniSkupina::GetCastParcely() {
  // The set returns a more general type; the cast gives null when there is no current element or
  // it is of another class.
  return dynamic_cast<TCastParcely*>(GetCastParcelyMN()->GetAktualniPrvekVzdyN());
}

// ---------------------------------------------------------------- deep copies

TLesniPrvek* TLesniPrvek::CopyWithKategorieAndZvlSt(TLesniPrvek* element) {
  // The shared first step for copying a stand. Only a source set that has rows replaces the copy's
  // rows; with a missing or empty one, the copy keeps what CreateCopy gave it.
  TLesniPrvek* copy = PlainCopyOf(element);
  if (!copy) return nullptr;
  if (TZvlStMN* statuses = FirstChildSet<TZvlStMN>(element); statuses && !statuses->Prvky().empty())
    CopyRowsInto<TZvlStMN, TZvlSt>(statuses, copy->GetZvlStMN());
  if (TKategorie1MN* categories = FirstChildSet<TKategorie1MN>(element); categories && !categories->Prvky().empty())
    CopyRowsInto<TKategorie1MN, TKategorie1>(categories, copy->GetKategorie1MN());
  return copy;
}

// The stand level alone goes through the category and status step. Groups are copied with their
// whole subtree before they join the new stand, while the other three kinds of area get just a
// plain copy. An element that cannot be copied is left out and the rest still go on.
TPorost* TPorost::CopyDeep(TPorost* stand) {
  auto* copy = dynamic_cast<TPorost*>(CopyWithKategorieAndZvlSt(stand));
  if (!copy) return nullptr;
  for (TPorostniSkupina* group : Elements<TPorostniSkupina>(FirstChildSet<TPorostniSkupinaMN>(stand)))
    if (TPorostniSkupina* c = TPorostniSkupina::CopyDeep(group)) copy->GetPorostniSkupinaMN()->SetNextElement(c);
  for (TBezlesi* land : Elements<TBezlesi>(FirstChildSet<TBezlesiMN>(stand)))
    if (TBezlesi* c = PlainCopyOf(land)) copy->GetBezlesiMN()->SetNextElement(c);
  for (TJinyPozemek* land : Elements<TJinyPozemek>(FirstChildSet<TJinyPozemekMN>(stand)))
    if (TJinyPozemek* c = PlainCopyOf(land)) copy->GetJinyPozemekMN()->SetNextElement(c);
  for (TOstatni* land : Elements<TOstatni>(FirstChildSet<TOstatniMN>(stand)))
    if (TOstatni* c = PlainCopyOf(land)) copy->GetOstatniMN()->SetNextElement(c);
  return copy;
}

// Carries the copying one level down, from group to storeys; each storey brings its own rows with
// it.
TPorostniSkupina* TPorostniSkupina::CopyDeep(TPorostniSkupina* group) {
  TPorostniSkupina* copy = PlainCopyOf(group);
  if (!copy) return nullptr;
  for (TEtaz* storey : Elements<TEtaz>(FirstChildSet<TEtazMN>(group)))
    if (TEtaz* c = TEtaz::CopyDeep(storey)) copy->GetEtazMN()->SetNextElement(c);
  return copy;
}

// Species rows have children of their own and need CopyDeep; planting rows are taken over with
// CreateCopy alone, without the removal of parts that PlainCopyOf does.
TEtaz* TEtaz::CopyDeep(TEtaz* storey) {
  TEtaz* copy = PlainCopyOf(storey);
  if (!copy) return nullptr;
  for (TDrevina* row : Elements<TDrevina>(FirstChildSet<TDrevinaMN>(storey)))
    if (TDrevina* c = TDrevina::CopyDeep(row)) copy->GetDrevinaMN()->SetNextElement(c);
  for (TZalesneni* row : Elements<TZalesneni>(FirstChildSet<TZalesneniMN>(storey)))
    if (TObecnyLesniPrvek* c = row->CreateCopy()) copy->GetZalesneniMN()->SetNextElement(c);
  return copy;
}

// The lowest level of the deep copy: the damage rows are added and the descent ends here.
TDrevina* TDrevina::CopyDeep(TDrevina* row) {
  TDrevina* copy = PlainCopyOf(row);
  if (!copy) return nullptr;
  for (TPoskozeni* damage : Elements<TPoskozeni>(FirstChildSet<TPoskozeniMN>(row)))
    if (TObecnyLesniPrvek* c = damage->CreateCopy()) copy->GetPoskozeniMN()->SetNextElement(c);
  return copy;
}
