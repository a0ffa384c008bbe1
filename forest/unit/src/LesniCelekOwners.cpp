// The owner transformation of the forest unit: the rows kept in TransMaj.QAV
// of the unit-list entry's common auxiliary folder, one per stand, handed to
// every division the unit loads.
#include "unit/LesniCelek.h"

#include <memory>

#include "codelists/Owners.h"
#include "forest/PlanHierarchy.h"
#include "framework/ModelStreams.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"

void TLesniCelek::LoadOwnerTransformation() {
  if (transformace_ && IndexOf(transformace_) >= 0) {
    try {
      FreeElement(transformace_);
    } catch (const std::exception&) {
      // A set that cannot be freed cleanly is dropped all the same.
    }
  }
  transformace_ = nullptr;
  if (!PolozkaSeznamuCelku || !PolozkaSeznamuCelku->HasProperty("AdresarSpolecnychPomDat_SC")) return;
  const std::string file =
      rtl::IncludeTrailingPathDelimiter(PolozkaSeznamuCelku->GetPropValue("AdresarSpolecnychPomDat_SC")) +
      "TransMaj.QAV";
  if (!rtl::FileExists(file)) return;
  TLoad load(file);
  load.Classes = UnitEntryFileClasses("TransMaj.QAV");
  try {
    load.Execute();
  } catch (const EModelFileRefused& e) {
    rtl::ShowMessage(e.Message());
    return;
  }
  Application().DiscardPending();
  std::unique_ptr<TElement> loaded(load.GetOutput());
  // A file holding anything else leaves the unit with an empty set.
  auto* rows = dynamic_cast<TTransforDleMajiteleMN*>(loaded.get());
  if (!rows) return;
  loaded.release();
  SetNextElement(rows);
  transformace_ = rows;
  RemoveDuplicateTransformations();
}

void TLesniCelek::RemoveDuplicateTransformations() {
  if (!transformace_) return;
  TTransforDleMajiteleMN& set = *transformace_;
  set.SortByProperty("OddDilPor", true);
  std::vector<TElement*> rows = set.Prvky();
  TmajetkyMN* owners = GetCiselNerion()->GetMajetkyMN();
  size_t i = 0;
  while (i + 1 < rows.size()) {
    auto* a = static_cast<TTransforDleMajitele*>(rows[i]);
    auto* b = static_cast<TTransforDleMajitele*>(rows[i + 1]);
    if (a->ODD != b->ODD || a->DIL != b->DIL || a->POR != b->POR) {
      ++i;
      continue;
    }
    // Of two rows for one stand, the one naming the stand's recorded owner
    // stays; without a recorded owner the later one does.
    Tmajetky* owner = nullptr;
    FindOwnerStandRow(owners, a->ODD, a->DIL, a->POR, "", owner);
    size_t dropped = i;
    if (owner) {
      int32_t ownerKind = -1;
      bool sameKind = rtl::TryStrToInt(DigitsOnly(owner->MAJ_DRUH_C), ownerKind) && ownerKind == a->MAJ_DRUH;
      if (sameKind && a->MAJ_KOD == owner->MAJ_KOD_C) dropped = i + 1;
    }
    set.FreeElement(rows[dropped]);
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(dropped));
  }
}
