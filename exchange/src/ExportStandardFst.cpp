// The writers of exchange-standard files: one interpreter per record file
// and one for code lists. A line is assembled whole and written at once.
#include "exchange/ExportStandardFst.h"

#include <algorithm>
#include <unordered_map>

#include "codelists/DatabaseClass.h"
#include "db/DataSet.h"
#include "exchange/ExportValues.h"
#include "forest/CodeListLookupScope.h"
#include "forest/ForestRecursors.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "forest/TableMapping.h"
#include "framework/Device.h"
#include "framework/NerionClasses.h"
#include "framework/TextFileDevice.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace {

// A test of an element's class, answered once per class: the writers ask
// it of every element they pass.
using TClassAnswers = std::unordered_map<const TClassInfo*, bool>;
// The first element of a class decides for all later ones, so the test may depend on nothing but
// the class. The map does not record which test it answers, so each test needs a map of its own;
// that is why the callers keep a local static one.
template <class Test>
bool ByClass(TClassAnswers& answers, TElement* e, Test test) {
  const TClassInfo* cls = &e->ClassType();
  if (auto it = answers.find(cls); it != answers.end()) return it->second;
  const bool answer = test(e);
  answers.emplace(cls, answer);
  return answer;
}

// The plan level an element holds a record part of, told once per class.
enum class TRecordLevel : uint8_t { Other, Oddeleni, Dilec, Porost, Skupina, Etaz, Drevina };
TRecordLevel LevelOf(TElement* e) {
  static std::unordered_map<const TClassInfo*, TRecordLevel> levels;
  const TClassInfo* cls = &e->ClassType();
  // Other is remembered too, so a class that matches no level is not tested again.
  if (auto it = levels.find(cls); it != levels.end()) return it->second;
  TRecordLevel level = TRecordLevel::Other;
  if (e->Is<TOddeleni>()) level = TRecordLevel::Oddeleni;
  else if (e->Is<TDilec>()) level = TRecordLevel::Dilec;
  else if (e->Is<TPorost>()) level = TRecordLevel::Porost;
  else if (e->Is<TPorostniSkupina>()) level = TRecordLevel::Skupina;
  else if (e->Is<TEtaz>()) level = TRecordLevel::Etaz;
  else if (e->Is<TDrevina>()) level = TRecordLevel::Drevina;
  levels.emplace(cls, level);
  return level;
}

// The levels whose values StorePending keeps for the records below them. The writers that list
// what they walk must let these through, or their records would lack the leading columns.
bool IsLevelAbove(TElement* e) { return e->Is<TOddeleni>() || e->Is<TDilec>() || e->Is<TPorost>(); }

bool IsCollectionAbove(TElement* e) { return e->Is<TDilecMN>() || e->Is<TPorostMN>(); }

// The property descriptors of an element hold no record: a writer that walks
// everything else does not walk them (every species row has dozens).
bool HoldsDescriptors(TElement* e) { return e->Is<TVlastnostiMN>(); }

// A file device's lines of one writer run are flushed once, at its end.
class TWriterBatch {
 public:
  // The cast gives null for a device that is not a text file, and the batch then does nothing.
  explicit TWriterBatch(TDevice* device) : device_(dynamic_cast<TTextFileDevice*>(device)) {
    if (device_) device_->BeginBatch();
  }
  // Ends the batch when an exception leaves the run before End was called. An error from the flush
  // must not escape here, because an exception thrown out of a destructor ends the program.
  ~TWriterBatch() {
    try {
      End();
    } catch (const EInOutError&) {  // only while another error leaves the run
    }
  }
  // The pointer is cleared before EndBatch is called, so the destructor does not end the batch a
  // second time, even if EndBatch throws.
  void End() {
    TTextFileDevice* device = device_;
    device_ = nullptr;
    if (device) device->EndBatch();
  }

 private:
  TTextFileDevice* device_;
};

// The element the parcel part belongs to: the owner of its parcel-part set.
TElement* ParcelPartHolder(TElement* part) {
  for (int i = 0; i < part->GetOwnersCount(); ++i) {
    TElement* owner = part->GetOwner(i);
    if (!owner) continue;
    // A part may hang directly under its holder, which is then returned at once, or inside a set,
    // whose first non-null owner is the holder. With neither, the result is null. Callers still
    // check the holder's class, because parts occur under stand groups, unstocked land and other
    // land alike.
    if (!owner->Is<TCastParcelyMN>()) return owner;
    for (int j = 0; j < owner->GetOwnersCount(); ++j)
      if (TElement* holder = owner->GetOwner(j)) return holder;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- TExportStandardPP_FST

const TClassInfo& TExportStandardPP_FST::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TExportStandardPP_FST>("TExportStandardPP_FST", &TInterpret::StaticClass(), "ExportStandard");
  return info;
}

// Until WriteHeader has run on this object, hasSelection_ is false and the scope gets null. A
// later run of the same object gets the columns chosen by the header, so the header run has to
// come first. End is called openly, not left to the destructor, so that a flush error reaches the
// caller.
void TExportStandardPP_FST::Execute() {
  TExportSelectionScope scope(hasSelection_ ? &selection_ : nullptr);
  // The writer changes no code list: each owner is asked for it once.
  TCodeListLookupScope codeLists;
  TWriterBatch batch(GetDevice());
  TInterpret::Execute();
  batch.End();
}

// False for every element while Celek is not set, so no header is written then.
bool TExportStandardPP_FST::IsUnit(TElement* element) const { return Celek && element == Celek->Element(); }

// The header run writes the header alone: the walk does not go below the
// forest-unit object (the caller runs it while the unit holds no division).
bool TExportStandardPP_FST::GoInside(TElement* element) {
  static TClassAnswers answers;
  // The unit test depends on the single element and not on its class, so it stays outside the
  // cached answer.
  return !IsUnit(element) && !ByClass(answers, element, HoldsDescriptors);
}

// Turns away the land classes that have writers of their own, and the category, damage and
// planting sets, for which ProcessElement writes nothing.
bool TExportStandardPP_FST::VisitBefore(TElement* element) {
  static TClassAnswers answers;
  return ByClass(answers, element, [](TElement* e) {
    return !(e->Is<TBezlesi>() || e->Is<TJinyPozemek>() || e->Is<TOstatni>() || e->Is<TKategorie1MN>() || e->Is<TPoskozeniMN>() ||
             e->Is<TZalesneniMN>());
  });
}

// The header states this number before any row is written, so the count must follow the same rules
// as the walk that writes the rows. Derived writers replace it together with GoInside and
// VisitBefore.
int32_t TExportStandardPP_FST::RowCount() { return Celek ? CountPPRows(*Celek) : 0; }

// Writes the two opening marks, the number of columns, their names and, if HeaderRowCount is set,
// the number of rows. It then stores the choice of columns for the value writers.
void TExportStandardPP_FST::WriteHeader() {
  TDevice* device = GetDevice();
  if (!device || !Celek) return;
  device->WriteLine("@");
  device->WriteLine("&");
  TLesniStringListElement* itemHolder = Celek->SeznamStandard(File());
  TLesniStringListElement* exportHolder = Celek->SeznamExportStandard();
  TStringListElement* items = itemHolder ? itemHolder->GetStringListElement() : nullptr;
  TStringListElement* exported = exportHolder ? exportHolder->GetStringListElement() : nullptr;
  device->WriteLine(rtl::IntToStr(CountNamedElements(items, exported, false)));
  // The names come out in the order of the file's own list, and only those also found in the
  // export list. With ODD, DIL in the first and DIL, ODD, HS in the second, the lines are ODD and
  // DIL.
  if (items && exported)
    for (int i = 0; i < items->GetCount(); ++i) {
      std::string name = items->GetNames(i);
      if (exported->FindByName(name)) device->WriteLine(name);
    }
  // From now on the value writers select exactly the file's columns.
  selection_.clear();
  if (exported)
    for (TElement* e : exported->Items())
      if (auto* item = dynamic_cast<TStringElement*>(e)) {
        // Each exported item is marked, the rejected ones too, so no mark from a file written
        // earlier remains. In the example above HS gets NE, and selection_ holds DIL and ODD once
        // sorted.
        const bool selected = items && items->FindByName(item->GetName());
        item->SetValue(selected ? "ANO" : "NE");
        if (selected) selection_.push_back(item->GetName());
      }
  std::sort(selection_.begin(), selection_.end());
  hasSelection_ = true;
  // Comes after selection_ is filled and sorted, because the notice concerns the finished list.
  ExportSelectionChanged();
  if (HeaderRowCount) device->WriteLine(rtl::IntToStr(RowCount()));
}

// Keeps the values of a level for the records below it and writes no line. Each part stays until
// the next element of the same level replaces it, so parents must be visited before their
// children. True means the element is dealt with; storeys and species return false and are left to
// the caller.
bool TExportStandardPP_FST::StorePending(TElement* element) {
  switch (LevelOf(element)) {
    case TRecordLevel::Oddeleni:
      HodnotyODD.clear();
      ExportValuesODD(static_cast<TOddeleni*>(element), HodnotyODD);
      return true;
    case TRecordLevel::Dilec:
      HodnotyDIL.clear();
      ExportValuesDIL(static_cast<TDilec*>(element), HodnotyDIL);
      return true;
    case TRecordLevel::Porost: {
      auto* por = static_cast<TPorost*>(element);
      HodnotyPOR.clear();
      ExportValuesPOR(por, HodnotyPOR);
      TextPOR.clear();
      ExportTextPOR(por, TextPOR);
      return true;
    }
    case TRecordLevel::Skupina: {
      auto* psk = static_cast<TPorostniSkupina*>(element);
      HodnotyPSK.clear();
      ExportValuesPSK(psk, HodnotyPSK);
      TextPSK.clear();
      ExportTextPSK(psk, TextPSK);
      return true;
    }
    default:
      return false;
  }
}

// Joins the stored parts from division downwards with the caller's two parts into one line. The
// parts are not cleared, so many records can share the same leading values.
void TExportStandardPP_FST::WriteRecord(const std::string& own, const std::string& last) {
  TDevice* device = GetDevice();
  if (!device || !Celek) return;
  std::string line;
  line.reserve(HodnotyODD.size() + HodnotyDIL.size() + HodnotyPOR.size() + TextPOR.size() + HodnotyPSK.size() +
               TextPSK.size() + own.size() + last.size() + 4);
  line += HodnotyODD;
  line += HodnotyDIL;
  line += HodnotyPOR;
  static const TExportNamedColumn kPorText{"POR_TEXT"}, kPskText{"PSK_TEXT"};
  // The text carries no separator of its own, so one is added here. A selected but empty text
  // still gives its "@", which keeps the later columns in place.
  if (ExportColumnSelected(Celek->Element(), kPorText)) {
    line += TextPOR;
    line += '@';
  }
  // Only these two files have stand group columns.
  if (File() == TExportFile::PP || File() == TExportFile::CPP) {
    line += HodnotyPSK;
    if (ExportColumnSelected(Celek->Element(), kPskText)) {
      line += TextPSK;
      line += '@';
    }
  }
  line += own;
  // The last part ends in a separator that must not close the line: "5@12@" is added as "5@12". An
  // empty part adds nothing.
  line.append(last, 0, last.empty() ? 0 : last.size() - 1);
  device->WriteLine(line);
}

void TExportStandardPP_FST::ProcessStorey(TElement* element) {
  auto* etaz = static_cast<TEtaz*>(element);
  TDrevinaMN* species = etaz->GetDrevinaMN();
  // Both sets are treated before the storey's values are taken and before the species are counted,
  // so the values and the count reflect the result.
  species->NoZeroShares();
  etaz->GetZalesneniMN()->NoZeroShares();
  HodnotyETAZ.clear();
  ExportValuesETAZ(etaz, HodnotyETAZ);
  // With species present nothing is written yet: each species element comes later and writes its
  // own line with the HodnotyETAZ filled here.
  if (species->GetPocetPrvku() > 0) return;
  // A storey without species is written with the values of a new species
  // row, which is freed again.
  auto* fresh = static_cast<TDrevina*>(species->GetAktualniPrvekVzdy());
  HodnotyDREVINA.clear();
  ExportValuesDREVINA(fresh, HodnotyDREVINA);
  // The set was empty before, so only the new row is removed. Its values are already in
  // HodnotyDREVINA, so the record can be written afterwards.
  species->FreeChildrenOfClass(TDrevina::StaticClass());  // its answers in the lookup scope go with it
  WriteRecord(HodnotyETAZ, HodnotyDREVINA);
}

// The unit gives the header, the upper levels are stored, and lines arise at species or at storeys
// without any. Elements of other classes pass without effect.
void TExportStandardPP_FST::ProcessElement(TElement* element) {
  if (IsUnit(element)) {
    WriteHeader();
    return;
  }
  if (StorePending(element)) return;
  const TRecordLevel level = LevelOf(element);
  if (level == TRecordLevel::Etaz) {
    ProcessStorey(element);
  } else if (level == TRecordLevel::Drevina) {
    HodnotyDREVINA.clear();
    ExportValuesDREVINA(static_cast<TDrevina*>(element), HodnotyDREVINA);
    WriteRecord(HodnotyETAZ, HodnotyDREVINA);
  }
}

// ---------------------------------------------------------------- LHC.FST

const TClassInfo& TExportStandardLHC_FST::StaticClass() {
  return rtl::PlainClassInfo<TExportStandardLHC_FST>("TExportStandardLHC_FST", TExportStandardPP_FST::StaticClass(), "ExportStandard");
}

// The whole file comes from the unit element: the header and one line of values. WriteHeader goes
// first because it sets the columns that the values are chosen by.
void TExportStandardLHC_FST::ProcessElement(TElement* element) {
  if (!IsUnit(element)) return;
  WriteHeader();
  std::string values;
  ExportValuesLHC(Celek->LHC(), values);
  if (!values.empty()) values.pop_back();
  if (TDevice* device = GetDevice()) device->WriteLine(values);
}

// ---------------------------------------------------------------- BZL.FST

const TClassInfo& TExportStandardBZL_FST::StaticClass() {
  return rtl::PlainClassInfo<TExportStandardBZL_FST>("TExportStandardBZL_FST", TExportStandardPP_FST::StaticClass(), "ExportStandard");
}

// Names the classes to enter, so anything not listed, the unit included, is not entered.
bool TExportStandardBZL_FST::GoInside(TElement* element) {
  static TClassAnswers answers;
  return ByClass(answers, element, [](TElement* e) {
    return e->Is<TOddeleni>() || IsCollectionAbove(e) || e->Is<TDilec>() || e->Is<TPorost>() || e->Is<TBezlesiMN>() || e->Is<TBezlesi>();
  });
}

bool TExportStandardBZL_FST::VisitBefore(TElement* element) {
  static TClassAnswers answers;
  // The unit must be let through for the header, and it is tested outside the cache because it is
  // one particular element.
  return IsUnit(element) || ByClass(answers, element, [](TElement* e) { return IsLevelAbove(e) || e->Is<TBezlesi>(); });
}

int32_t TExportStandardBZL_FST::RowCount() { return Celek ? CountBZLRows(*Celek) : 0; }

// Stores the levels above and writes one line for each piece of unstocked land.
void TExportStandardBZL_FST::ProcessElement(TElement* element) {
  if (IsUnit(element)) return WriteHeader();
  if (StorePending(element)) return;
  if (auto* bzl = element->As<TBezlesi>()) {
    HodnotyBZL.clear();
    ExportValuesBZL(bzl, HodnotyBZL);
    WriteRecord("", HodnotyBZL);
  }
}

// ---------------------------------------------------------------- JP.FST

const TClassInfo& TExportStandardJP_FST::StaticClass() {
  return rtl::PlainClassInfo<TExportStandardJP_FST>("TExportStandardJP_FST", TExportStandardPP_FST::StaticClass(), "ExportStandard");
}

bool TExportStandardJP_FST::GoInside(TElement* element) {
  static TClassAnswers answers;
  // Works the other way round from the unstocked land writer: everything is entered except the
  // stand group sets and the descriptors, so a new kind of element is walked by default.
  return !IsUnit(element) && ByClass(answers, element, [](TElement* e) { return !e->Is<TPorostniSkupinaMN>() && !HoldsDescriptors(e); });
}

bool TExportStandardJP_FST::VisitBefore(TElement* element) {
  static TClassAnswers answers;
  return ByClass(answers, element, [](TElement* e) {
    return !(e->Is<TPorostniSkupina>() || e->Is<TOstatni>() || e->Is<TBezlesi>() || e->Is<TKategorie1MN>() || e->Is<TZvlStMN>());
  });
}

int32_t TExportStandardJP_FST::RowCount() { return Celek ? CountJPRows(*Celek) : 0; }

void TExportStandardJP_FST::ProcessElement(TElement* element) {
  if (IsUnit(element)) return WriteHeader();
  // Stand groups are stopped before StorePending, which would otherwise take over their values.
  if (element->Is<TPorostniSkupina>() || StorePending(element)) return;
  if (auto* jp = element->As<TJinyPozemek>()) {
    HodnotyJP.clear();
    // This file takes the full set of values, while the parcel file for the same land uses
    // ExportValuesJP.
    ExportValuesJPFull(jp, HodnotyJP);
    WriteRecord("", HodnotyJP);
  }
}

// ---------------------------------------------------------------- OST.FST

const TClassInfo& TExportStandardOST_FST::StaticClass() {
  return rtl::PlainClassInfo<TExportStandardOST_FST>("TExportStandardOST_FST", TExportStandardPP_FST::StaticClass(), "ExportStandard");
}

// The same walk as for other land; the difference lies in VisitBefore, which here refuses
// TJinyPozemek and lets TOstatni through.
bool TExportStandardOST_FST::GoInside(TElement* element) {
  static TClassAnswers answers;
  return !IsUnit(element) && ByClass(answers, element, [](TElement* e) { return !e->Is<TPorostniSkupinaMN>() && !HoldsDescriptors(e); });
}

bool TExportStandardOST_FST::VisitBefore(TElement* element) {
  static TClassAnswers answers;
  return ByClass(answers, element, [](TElement* e) {
    return !(e->Is<TPorostniSkupina>() || e->Is<TJinyPozemek>() || e->Is<TBezlesi>() || e->Is<TKategorie1MN>() || e->Is<TZvlStMN>());
  });
}

int32_t TExportStandardOST_FST::RowCount() { return Celek ? CountOSTRows(*Celek) : 0; }

void TExportStandardOST_FST::ProcessElement(TElement* element) {
  if (IsUnit(element)) return WriteHeader();
  if (element->Is<TPorostniSkupina>() || StorePending(element)) return;
  if (auto* ost = element->As<TOstatni>()) {
    HodnotyOST.clear();
    ExportValuesOST(ost, HodnotyOST);
    WriteRecord("", HodnotyOST);
  }
}

// ---------------------------------------------------------------- CPP.FST, CPB.FST, CPJ.FST

const TClassInfo& TExportStandardCPP_FST::StaticClass() {
  return rtl::PlainClassInfo<TExportStandardCPP_FST>("TExportStandardCPP_FST", TExportStandardPP_FST::StaticClass(), "ExportStandard");
}

// Leads to parcel parts through stand groups only; the sets of land are not entered.
bool TExportStandardCPP_FST::GoInside(TElement* element) {
  return IsLevelAbove(element) || IsCollectionAbove(element) || element->Is<TPorostniSkupinaMN>() ||
         element->Is<TPorostniSkupina>() || element->Is<TCastParcelyMN>() || element->Is<TCastParcely>();
}

bool TExportStandardCPP_FST::VisitBefore(TElement* element) {
  return IsUnit(element) || IsLevelAbove(element) || element->Is<TPorostniSkupina>() || element->Is<TCastParcely>();
}

int32_t TExportStandardCPP_FST::RowCount() { return Celek ? CountCPPRows(*Celek) : 0; }

void TExportStandardCPP_FST::ProcessElement(TElement* element) {
  if (IsUnit(element)) return WriteHeader();
  if (StorePending(element)) return;
  if (auto* cp = element->As<TCastParcely>()) {
    TElement* holder = ParcelPartHolder(cp);
    // A part held by anything but a stand group belongs to another parcel file and is skipped.
    if (!holder || !holder->Is<TPorostniSkupina>()) return;
    HodnotyCP.clear();
    ExportValuesCastParcely(cp, HodnotyCP);
    // The first argument is empty because WriteRecord itself adds the stand group values for this
    // file.
    WriteRecord("", HodnotyCP);
  }
}

const TClassInfo& TExportStandardCPB_FST::StaticClass() {
  return rtl::PlainClassInfo<TExportStandardCPB_FST>("TExportStandardCPB_FST", TExportStandardPP_FST::StaticClass(), "ExportStandard");
}

bool TExportStandardCPB_FST::GoInside(TElement* element) {
  return IsLevelAbove(element) || IsCollectionAbove(element) || element->Is<TBezlesiMN>() || element->Is<TBezlesi>() ||
         element->Is<TCastParcelyMN>() || element->Is<TCastParcely>();
}

bool TExportStandardCPB_FST::VisitBefore(TElement* element) {
  return IsUnit(element) || IsLevelAbove(element) || element->Is<TBezlesi>() || element->Is<TCastParcely>();
}

int32_t TExportStandardCPB_FST::RowCount() { return Celek ? CountCPBRows(*Celek) : 0; }

void TExportStandardCPB_FST::ProcessElement(TElement* element) {
  if (IsUnit(element)) return WriteHeader();
  if (StorePending(element)) return;
  // The land element only stores its values; the lines are written by its parcel parts. Land with
  // three parts gives three lines with the same HodnotyBZL, and land without parts gives none.
  if (auto* bzl = element->As<TBezlesi>()) {
    HodnotyBZL.clear();
    ExportValuesBZL(bzl, HodnotyBZL);
  } else if (auto* cp = element->As<TCastParcely>()) {
    TElement* holder = ParcelPartHolder(cp);
    if (!holder || !holder->Is<TBezlesi>()) return;
    HodnotyCP.clear();
    ExportValuesCastParcely(cp, HodnotyCP);
    WriteRecord(HodnotyBZL, HodnotyCP);
  }
}

const TClassInfo& TExportStandardCPJ_FST::StaticClass() {
  return rtl::PlainClassInfo<TExportStandardCPJ_FST>("TExportStandardCPJ_FST", TExportStandardPP_FST::StaticClass(), "ExportStandard");
}

bool TExportStandardCPJ_FST::GoInside(TElement* element) {
  return IsLevelAbove(element) || IsCollectionAbove(element) || element->Is<TJinyPozemekMN>() || element->Is<TJinyPozemek>() ||
         element->Is<TCastParcelyMN>() || element->Is<TCastParcely>();
}

bool TExportStandardCPJ_FST::VisitBefore(TElement* element) {
  return IsUnit(element) || IsLevelAbove(element) || element->Is<TJinyPozemek>() || element->Is<TCastParcely>();
}

int32_t TExportStandardCPJ_FST::RowCount() { return Celek ? CountCPJRows(*Celek) : 0; }

// Follows the pattern of the unstocked land parcels: HodnotyJP is filled at the land element and
// used for each parcel part that follows, so the land must be visited before its parts.
void TExportStandardCPJ_FST::ProcessElement(TElement* element) {
  if (IsUnit(element)) return WriteHeader();
  if (StorePending(element)) return;
  if (auto* jp = element->As<TJinyPozemek>()) {
    HodnotyJP.clear();
    ExportValuesJP(jp, HodnotyJP);
  } else if (auto* cp = element->As<TCastParcely>()) {
    TElement* holder = ParcelPartHolder(cp);
    if (!holder || !holder->Is<TJinyPozemek>()) return;
    HodnotyCP.clear();
    ExportValuesCastParcely(cp, HodnotyCP);
    WriteRecord(HodnotyJP, HodnotyCP);
  }
}

// ---------------------------------------------------------------- code lists

const TClassInfo& TExportStandardCis_FST::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TExportStandardCis_FST>("TExportStandardCis_FST", &TInterpret::StaticClass(), "ExportStandard")
      .field("KodLHC", &TExportStandardCis_FST::KodLHC)
      .field("NazevCiselniku", &TExportStandardCis_FST::NazevCiselniku)
      .read("SloupceCiselniku", &TExportStandardCis_FST::GetSloupceCiselniku);
  return info;
}

// The list is remembered by reference number and accepted only if it is still among this object's
// elements. Otherwise a new one is created, attached and remembered, so the result is never null.
TStringListElement* TExportStandardCis_FST::GetSloupceCiselniku() {
  if (auto* list = dynamic_cast<TStringListElement*>(TObject::FromRefNumber(sloupce_)); list && IndexOf(list) >= 0) return list;
  auto* list = new TStringListElement;
  list->SetName("SloupceCiselniku");
  SetNextElement(list);
  sloupce_ = list->RefNumber();
  return list;
}

namespace {

// Guards the GetPropValue call below: the name must be a property of the class, and a readable
// one.
bool CisHasProperty(TElement* cls, const std::string& name) {
  const TPropInfo* info = cls->ClassType().FindProp(name);
  return info && info->Readable();
}

}  // namespace

// A class element produces the header of its code list and a row element produces one line, so the
// class has to come before its rows.
void TExportStandardCis_FST::ProcessElement(TElement* element) {
  TDevice* device = GetDevice();
  if (!device) return;
  TStringListElement* columns = GetSloupceCiselniku();
  if (auto* cls = element->As<TDatabaseClass>()) {
    // The list named Majetky opens with the two marks in place of the list's name, and has no "@"
    // line between the column names and the row count.
    const bool owners = cls->GetName() == "Majetky";
    if (owners) {
      device->WriteLine("@");
      device->WriteLine("&");
    } else {
      device->WriteLine(NazevCiselniku);
    }
    // The extra one stands for the LHC_KOD column, which is written only when KodLHC is set and is
    // not part of the column list.
    device->WriteLine(rtl::IntToStr(columns->GetCount() + (KodLHC.empty() ? 0 : 1)));
    if (!KodLHC.empty()) device->WriteLine("LHC_KOD");
    for (TElement* e : columns->Items()) {
      auto* item = dynamic_cast<TStringElement*>(e);
      if (item && (CisHasProperty(cls, item->GetName()) || cls->FieldIndex(item->GetName()) != -1))
        device->WriteLine(Win1250ToCp852(item->GetValue()));
    }
    if (!owners) device->WriteLine("@");
    device->WriteLine(rtl::IntToStr(cls->GetCount()));
    return;
  }
  auto* row = element->As<TVirtualElement>();
  TDatabaseClass* cls = row ? row->Class() : nullptr;
  if (!cls) return;
  const bool lesObl = RemoveSpaces(NazevCiselniku) == "LES_OBL";
  // Puts the unit code first, matching the LHC_KOD heading. With KodLHC 123 and the values A and B
  // the line grows to "123@A@B@" and is written as "123@A@B".
  Radek = KodLHC.empty() ? std::string() : KodLHC + "@";
  for (TElement* e : columns->Items()) {
    auto* item = dynamic_cast<TStringElement*>(e);
    if (!item) continue;
    const std::string name = item->GetName();
    if (CisHasProperty(cls, name)) Radek += Win1250LettersToCp852(cls->GetPropValue(name)) + "@";
    // The value is read from the class's data set and not from the row element, so the data set
    // must stand on the row being written.
    if (cls->FieldIndex(name) != -1 && cls->DataSet()) {
      std::string value = Win1250ToCp852(cls->DataSet()->FieldByName(name).AsString());
      // Only the KOD column of the LES_OBL list has its spaces removed; other values keep theirs.
      if (lesObl && RemoveSpaces(name) == "KOD") value = RemoveSpaces(value);
      Radek += value + "@";
    }
  }
  if (!Radek.empty()) Radek.pop_back();
  device->WriteLine(Radek);
}

// A new writer class has to be added to this list to be registered with the others.
void RegisterExportStandardClasses() {
  for (const TClassInfo* c :
       {&TExportStandardPP_FST::StaticClass(), &TExportStandardLHC_FST::StaticClass(), &TExportStandardBZL_FST::StaticClass(),
        &TExportStandardJP_FST::StaticClass(), &TExportStandardOST_FST::StaticClass(), &TExportStandardCPP_FST::StaticClass(),
        &TExportStandardCPB_FST::StaticClass(), &TExportStandardCPJ_FST::StaticClass(), &TExportStandardCis_FST::StaticClass()})
    RegisterElementClass(*c);
}
