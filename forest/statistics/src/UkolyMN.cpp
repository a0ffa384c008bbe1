// The five task listings: their shared walk and key, their tasks and tables.
#include "statistics/UkolyMN.h"

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

// Turns the fellings and tending recorded on storeys into listing rows, one for each task.
// ComputeDivision walks the current division and hands each storey to AddTasks, where the concrete
// listing tests it and passes a TTask for each piece of work to AddTask, which appends the row.
// The key prefix and the two organisation numbers are shared between AddTask calls and worked out
// again only when the stand changes. The table columns and index are common to the listings; one
// of them adds a column for the kind of work.
const TClassInfo& TUkoly::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TUkoly>("TUkoly", &TSeznEtazi::StaticClass(), "Souhrny")
                                     .field("NSprava", &TUkoly::NSprava)
                                     .field("NRevir", &TUkoly::NRevir)
                                     .field("NVEK", &TUkoly::NVEK)
                                     .field("NPROC_HS", &TUkoly::NPROC_HS)
                                     .field("NZAS_CEL", &TUkoly::NZAS_CEL)
                                     .field("NPlochaTezby", &TUkoly::NPlochaTezby)
                                     .field("NObjemTezby", &TUkoly::NObjemTezby)
                                     .field("NNalehavost", &TUkoly::NNalehavost)
                                     .field("NNasobnost", &TUkoly::NNasobnost)
                                     .field("NTypZasahu", &TUkoly::NTypZasahu)
                                     .read("NSpravaRevir", &TUkoly::GetNSpravaRevir);
  return info;
}

// Fixed widths of 5, 4 and 4 keep text order equal to number order: NSprava 12, NRevir 3 and NOdd
// 45 give "0001200030045", then the text parts follow.
std::string TUkoly::GetNSpravaRevir() {
  return PadLeft(std::to_string(NSprava), 5, '0') + PadLeft(std::to_string(NRevir), 4, '0') +
         PadLeft(std::to_string(NOdd), 4, '0') + NDil + NPor + NEtaz;
}

// ---------------------------------------------------------------- the walk

TUkolyMN::TUkolyMN() { SetElementClass(TUkoly::StaticClass()); }

void TUkolyMN::ComputeDivision(TStatusControl*) {
  if (!ProvadetVypocet) return;
  // AddTask compares stands by address, so a pointer left from an earlier walk could match a
  // different stand and bring back its key. Clearing it makes the first task derive the values
  // afresh.
  stand_ = nullptr;
  ForEachStorey(GetOddeleni(), [&](const TStoreyVisit& v) { AddTasks(v); });
  stand_ = nullptr;
}

void TUkolyMN::AddTask(const TStoreyVisit& v, const TTask& task) {
  if (v.Por != stand_) {
    stand_ = v.Por;
    const std::string level1 = v.Por->GetORG_UROVEN1(), level2 = v.Por->GetORG_UROVEN2();
    // Levels "7" and "12" give "--7--12-", which goes in front of the storey key, so rows are
    // keyed by organisation before place.
    standKey_ = PadLeft(rtl::Trim(level1), 3, '-') + "-" + PadLeft(rtl::Trim(level2), 3, '-') + "-";
    sprava_ = DigitsToInt(level1);
    revir_ = DigitsToInt(level2);
  }
  auto& row = AppendListingRow<TUkoly>(*this, standKey_ + v.Key());
  row.NSprava = sprava_;
  row.NRevir = revir_;
  row.SetIdentity(v);
  row.NPSK_P = v.Psk->GetPlocha();
  TEtaz& et = *v.Et;
  row.NVEK = et.VEK;
  row.NPROC_HS = et.GetPROC_HS();
  row.NZAS_CEL = et.GetEtaz_ZAS_CELK();
  row.NPlochaTezby = task.Plocha;
  row.NObjemTezby = task.Objem;
  row.NNalehavost = DigitsToInt(std::string(task.Nalehavost));
  row.NNasobnost = task.Nasobnost;
  // The kind is null for plain fellings, and a string must not be assigned from a null pointer;
  // the member then keeps its initial value.
  if (task.TypZasahu) row.NTypZasahu = task.TypZasahu;
}

bool TUkolyMN::MaProbirku(TEtaz& et) { return et.TV_P > 0.001 || et.GetEtaz_TV() > 0; }
bool TUkolyMN::MaProrezavku(TEtaz& et) { return et.PRO_P > 0.001; }

// The area counts each repetition, the volume does not: TV_P 1.5 with TV_POC 2 gives 3.0 beside
// the unchanged GetEtaz_TV. A TV_POC of 0 gives area 0, yet the row is still added.
TUkolyMN::TTask TUkolyMN::Probirka(TEtaz& et, const char* kind) {
  return TTask{et.TV_POC * et.TV_P, et.GetEtaz_TV(), et.TV_NAL, et.TV_POC, kind};
}

TUkolyMN::TTask TUkolyMN::Prorezavka(TEtaz& et, const char* kind) {
  return TTask{et.PRO_POC * et.PRO_P, 0, et.PRO_NAL, et.PRO_POC, kind};
}

namespace {

std::vector<TSummaryField> TaskFields() {
  return ListingFields({{"SPRAVA", 'I', 0, "NSprava"}, {"REVIR", 'I', 0, "NRevir"}},
                       {PositionField(),
                        {"VEK", 'I', 0, "NVEK"},
                        {"PSK_P", 'N', 0, "NPSK_P"},
                        {"ZAS_CEL", 'I', 0, "NZAS_CEL"},
                        {"PROC_HS", 'I', 0, "NPROC_HS"},
                        {"PLOCHA_TEZ", 'N', 0, "NPlochaTezby"},
                        {"OBJEM_TEZ", 'I', 0, "NObjemTezby"},
                        {"NALEHAVOST", 'I', 0, "NNalehavost"},
                        {"NASOBNOST", 'I', 0, "NNasobnost"}});
}

// ID closes the index because one storey can give two rows in TUkolyTVMN, and these agree in all
// the fields before it.
constexpr const char* kTaskIndex = "SPRAVA;REVIR;ODD;DIL;POR;PSK;ETAZ;ID";

}  // namespace

const TSummaryTableCard& TUkolyMN::TableCard() const {
  static const TSummaryTableCard card{"ukolyTez.db", TaskFields(), "AAA", kTaskIndex};
  return card;
}

// ---------------------------------------------------------------- the listings

const TClassInfo& TUkolyTezbyMN::StaticClass() {
  return rtl::PlainClassInfo<TUkolyTezbyMN>("TUkolyTezbyMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TUkolyTezbyMN::TUkolyTezbyMN() { PredponaName = "UkolyTez"; }

void TUkolyTezbyMN::AddTasks(const TStoreyVisit& v) {
  TEtaz& et = *v.Et;
  if (et.VEK <= 0 || !et.GetMusiBytMZD()) return;
  AddTask(v, TTask{et.TO_P, et.GetEtaz_TO(), et.TO_NAL, 1, nullptr});
}

const TClassInfo& TUkolyTVMN::StaticClass() {
  return rtl::PlainClassInfo<TUkolyTVMN>("TUkolyTVMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TUkolyTVMN::TUkolyTVMN() { PredponaName = "UkolyTV"; }

void TUkolyTVMN::AddTasks(const TStoreyVisit& v) {
  if (MaProrezavku(*v.Et)) AddTask(v, Prorezavka(*v.Et, "Prořezavka"));
  if (MaProbirku(*v.Et)) AddTask(v, Probirka(*v.Et, "Těž.vych."));
}

const TSummaryTableCard& TUkolyTVMN::TableCard() const {
  static const TSummaryTableCard card = [] {
    TSummaryTableCard c{"ukolyTez.db", TaskFields(), "AAA", kTaskIndex};
    // TaskFields returns a fresh vector, so the extra column stays out of the base card. Width 12
    // holds the longer label, "Prořezavka", with its 10 characters.
    c.Fields.push_back({"ZASAH", 'A', 12, "NTypZasahu"});
    return c;
  }();
  return card;
}

const TClassInfo& TUkolyTVDo40MN::StaticClass() {
  return rtl::PlainClassInfo<TUkolyTVDo40MN>("TUkolyTVDo40MN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TUkolyTVDo40MN::TUkolyTVDo40MN() { PredponaName = "UkolyTVDo40"; }

void TUkolyTVDo40MN::AddTasks(const TStoreyVisit& v) {
  // Age 40 belongs here and 41 to TUkolyTVNad40MN, so the two listings split the thinnings without
  // overlap or gap.
  if (v.Et->VEK <= 40 && MaProbirku(*v.Et)) AddTask(v, Probirka(*v.Et));
}

const TClassInfo& TUkolyTVNad40MN::StaticClass() {
  return rtl::PlainClassInfo<TUkolyTVNad40MN>("TUkolyTVNad40MN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TUkolyTVNad40MN::TUkolyTVNad40MN() { PredponaName = "UkolyTVNad40"; }

void TUkolyTVNad40MN::AddTasks(const TStoreyVisit& v) {
  if (v.Et->VEK > 40 && MaProbirku(*v.Et)) AddTask(v, Probirka(*v.Et));
}

const TClassInfo& TUkolyProrezMN::StaticClass() {
  return rtl::PlainClassInfo<TUkolyProrezMN>("TUkolyProrezMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TUkolyProrezMN::TUkolyProrezMN() { PredponaName = "UkolyPror"; }

void TUkolyProrezMN::AddTasks(const TStoreyVisit& v) {
  if (MaProrezavku(*v.Et)) AddTask(v, Prorezavka(*v.Et));
}
