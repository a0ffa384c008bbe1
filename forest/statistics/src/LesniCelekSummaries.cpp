// The summary computation on the forest-unit object: the holder of the
// unit's summary sets, the getters, the reset, the division loop, the
// accumulation order and the writing of the tables.
#include "statistics/LesniCelekSummaries.h"

#include "framework/RefusedRows.h"
#include "statistics/ReportWorkbooks.h"

#include <map>
#include <memory>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/NerionClasses.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/OutputFolders.h"
#include "statistics/PlochyAPocetJPRLMN.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/PlochyZAl_DRUHMN.h"
#include "statistics/SummarySet.h"
#include "statistics/VybLHPPazdurMN.h"
#include "store/Ovr98.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

namespace {

// Keeps the summary sets of a forest unit, fills them one division at a time and writes each to
// its own Paradox table. GetSummarySet creates a set on first request from the class registered
// under its slot's name, and a holder object on the unit remembers it by reference number.
// LoadAllDivisions and AccumulateDivision run the sets in the order of kRows, while
// ComputeSummaryTables walks the same rows by their Write number. These three share one running
// mark in the holder, so a nested call does nothing, and FreeSummarySets also stands back while it
// is set. Set classes must be registered before the first request, otherwise their slots are
// skipped.
constexpr int kSlotCount = static_cast<int>(TSummarySlot::Count);

// Tells GetSummarySet what to create for a slot. kSlots is indexed by the enum value, so a new
// slot needs its line at the same position in both. The six ProbirkyVEtazich slots share one class
// and differ only in Kind, 0 to 5.
struct TSlotInfo {
  const char* ClassName;
  int Kind;  // the Kind the getter gives; -1 none
};

// In the declaration order of TSummarySlot.
constexpr TSlotInfo kSlots[kSlotCount] = {
    {"TOddeleniPoOrgUrovnichMN", -1}, {"TPlochyLesnichTypuMN", -1}, {"TVybLHPPazdurMN", -1},
    {"TPlochyDR_LoupaniMN", -1}, {"TPlochyDR_ImiseMN", -1}, {"TPlochyORP_FenKlasMN", -1},
    {"TPlochyORP_KatParKodMN", -1}, {"TPlochyORP_SK_BzlJpOstMN", -1}, {"TPlochyVychZasahMN", -1},
    {"TPlochyAPocetJPRLMN", -1}, {"TPlochyVEK_STMN", -1}, {"TPlochyObmytObnDobaMN", -1},
    {"TPlochyZAl_DRUHMN", -1}, {"TPlochyTrofickychRadMN", -1}, {"TPlochyLesnichTypuHolvekMN", -1},
    {"TPlochyCilHSzLTMN", -1}, {"TPlochyCilHSzHSMN", -1}, {"TPlochyPLOMN", -1}, {"TPlochyLvsMN", -1},
    {"TPorostyPoKategoriichMN", -1}, {"TPrirustyPoHS_ZvlSt_KtgMN", -1}, {"TUznanePorostyMN", -1},
    {"TProbirkyVEtazichMN", 0}, {"TProbirkyVEtazichMN", 1}, {"TProbirkyVEtazichMN", 2},
    {"TProbirkyVEtazichMN", 3}, {"TProbirkyVEtazichMN", 4}, {"TProbirkyVEtazichMN", 5},
    {"TUkolyTezbyMN", -1}, {"TUkolyTVNad40MN", -1}, {"TUkolyTVDo40MN", -1}, {"TUkolyProrezMN", -1},
    {"TUkolyTVMN", -1}, {"TKubikyTezbyDleDrevinMN", -1}, {"TViceEtazStup1aMN", -1},
    {"TViceEtazStup2aMN", -1}, {"TViceEtazStup3aMN", -1}, {"TViceEtazStup4aMN", -1},
    {"TSeznDrevinHmotnMN", -1}, {"TZpusobZjZasobMN", -1}, {"THoliny_vxyzMN", -1}, {"TMytEtZakm6MN", -1},
    {"TVelkeTezbyMN", -1}, {"TDuvodyTezbyVsechnyMN", -1}, {"TDuvodyTezbyPod80letMN", -1},
    {"TDuvodyTezbyVetsi1HaMN", -1}, {"TEtazeDleKtgHSMN", -1}, {"TPlochyOchrPrirMN", -1},
    {"TSkupinyOchrPrirMN", -1},
};

using S = TSummarySlot;

// The sets of the computation, in accumulation order.
const TSummaryComputationRow kRows[kSummaryComputationCount] = {
    {S::OddeleniPoOrgUrovnich, " do tabulky OddOrgUr.db", false, "OddOrgUr.db", true, 44, "Ukládám OddOrgUr.db ", "Ruším TbOddeleniPoOrgUrovnich "},
    {S::PlochyLesnichTypu, " do tabulky CHS_LT.db", false, "CHS_LT.db", false, 26, "Ukládám CHS_LT.db ", "Ruším TbPlochyLesnichTypu "},
    {S::VybLHPPazdur, " do tabulky VybLHPPazdur.db", false, "VybLHPPazdur.db", false, 28, "Ukládám VybLHPPazdur.db ", "Ruším TbVybLHPPazdur "},
    {S::PlochyDR_Loupani, " do tabulky ttt1.db", false, "Loupani.db", false, 27, "Ukládám 101010.db ", "Ruším TbPlochyDR_Loupani "},
    {S::PlochyDR_Imise, " do tabulky ttt2.db", false, "PlDrImise.db", false, 29, "Ukládám 9999.db ", "Ruším TbPlochyDR_Imise "},
    {S::PlochyORP_FenKlas, " do tabulky ttt3.db", false, "ORPFenKl.db", false, 30, "Ukládám 8888.db ", "Ruším TbPlochyORP_FenKlas "},
    {S::PlochyORP_KatParKod, " do tabulky ttt4.db", false, "KatParKod.db", false, 31, "Ukládám 7777.db ", "Ruším TbPlochyORP_KatParKod "},
    {S::PlochyORP_SK_BzlJpOst, " do tabulky ttt5.db", false, "SkBzlJpOst.db", false, 32, "Ukládám 6666.db ", "Ruším TbPlochyORP_SK_BzlJpOst "},
    {S::PlochyVychZasah, " do tabulky ttt6.db", true, "PlVychZas.db", false, 33, "Ukládám 5555.db ", "Ruším TbPlochyVychZasah "},
    {S::PlochyAPocetJPRL, " do tabulky ttt7.db", false, "PocJPRL.db", false, 34, "Ukládám 4444.db ", "Ruším TbPlochyAPocetJPRL "},
    {S::PlochyVEK_ST, " do tabulky ttt8.db", true, "plVek.db", false, 35, "Ukládám 3333.db ", "Ruším TbPlochyVEK_ST "},
    {S::PlochyObmytObnDoba, " do tabulky ttt8.db", true, "ObmObnD.db", false, 36, "Ukládám 3333.db ", "Ruším TbPlochyObmObnD "},
    {S::PlochyZAl_DRUH, " do tabulky ttt9.db", true, "plZAl_DR.db", false, 37, "Ukládám 2222.db ", "Ruším TbPlochyZAl_DRUH "},
    {S::PlochyTrofickychRad, " do tabulky TROF.db", true, "TROF.db", false, 39, "Ukládám TROF.db ", "Ruším TbPlochyTrofickychRad "},
    {S::PlochyLesnichTypuHolvek, " do tabulky LT.db", true, "LT_LT.db", false, 38, "Ukládám LT_LT.db ", "Ruším TbPlochyLesnichTypuHolvek "},
    {S::PlochyCilHSzLT, " do tabulky CilHS.db", true, "CilHSzLT.db", false, 40, "Ukládám CilHSzLT.db ", "Ruším TbPlochyCilHSzLT "},
    {S::PlochyCilHSzHS, nullptr, true, "CilHSzHS.db", false, 41, "Ukládám CilHSzHS.db ", "Ruším TbPlochyCilHSzHS "},
    {S::PlochyLvs, " do tabulky LVS.db", true, "Lvs.db", false, 42, "Ukládám Lvs.db ", "Ruším TbPlochyLVS "},
    {S::PlochyPLO, " do tabulky PLO.db", true, "PLO.db", false, 43, "Ukládám PLO.db ", "Ruším TbPlochyPLO "},
    {S::ViceEtazStup1a, " do tabulky LViceEtazStup1.db", false, "VicEtSt1a.db", true, 1, "Ukládám TbViceEtazStup1a ", "Ruším TbViceEtazStup1a "},
    {S::ViceEtazStup2a, nullptr, false, "VicEtSt2a.db", true, 2, "Ukládám TbViceEtazStup2a ", "Ruším TbViceEtazStup2a "},
    {S::ViceEtazStup3a, nullptr, false, "VicEtSt3a.db", true, 3, "Ukládám TbViceEtazStup3a ", "Ruším TbViceEtazStup3a "},
    {S::ViceEtazStup4a, nullptr, false, "VicEtSt4a.db", true, 4, "Ukládám TbViceEtazStup4a ", "Ruším TbViceEtazStup4a "},
    {S::SeznDrevinHmotn, " do tabulky LSeznDrevinHmotn.db", false, "DrevHmot.db", true, 5, "Ukládám TbSeznDrevinHmotn ", "Ruším TbSeznDrevinHmotn "},
    {S::ZpusobZjZasob, " do tabulky LZpusobZjZasob.db", false, "ZpZZasob.db", true, 6, "Ukládám TbZpusobZjZasob ", "Ruším TbZpusobZjZasob "},
    {S::Holiny_vxyz, " do tabulky LHoliny_vxyz.db", false, "Hol_vxyz.db", true, 7, "Ukládám TbHoliny_vxyz ", "Ruším TbHoliny_vxyz "},
    {S::MytEtZakm6, " do tabulky LMytEtZakm6.db", false, "MytZakm6.db", true, 8, "Ukládám TbMytEtZakm6 ", "Ruším TbMytEtZakm6 "},
    {S::VelkeTezby, " do tabulky LVelkeTezby.db", false, "VEL_TEZB.db", true, 9, "Ukládám TbVelkeTezby ", "Ruším TbVelkeTezby "},
    {S::DuvodyTezbyVsechny, " do tabulky LDuvTezVse.db", false, "DUV_TEZBVse.db", true, 10, "Ukládám TbDuvodyTezbyVse ", "Ruším TbDuvodyTezbyVse "},
    {S::DuvodyTezbyPod80let, " do tabulky LDuvTezPod80.db", false, "DUV_TEZBPod80.db", true, 11, "Ukládám TbDuvodyTezbyPod80 ", "Ruším TbDuvodyTezbyPod80 "},
    {S::DuvodyTezbyVetsi1Ha, " do tabulky LDuvTez1Ha.db", false, "DUV_TEZB1ha.db", true, 12, "Ukládám TbDuvodyTezby1ha ", "Ruším TbDuvodyTezby1ha "},
    {S::EtazeDleKtgHS, " do tabulky LEtazeDleKtgHS.db", false, "EtKtgHS.db", true, 13, "Ukládám TbEtazeDleKtgHS ", "Ruším TbEtazeDleKtgHS "},
    {S::ProbirkyVEtazich0, " do tabulky PlanovaneProrezavky", false, "Pror.db", true, 14, "Ukládám TbPlanovaneProrezavky ", "Ruším TbPlanovaneProrezavky "},
    {S::ProbirkyVEtazich1, " do tabulky PlanovaneProrezavkyNal1 ", false, "ProrNal.db", true, 15, "Ukládám TbPlanovaneProrezavkyNal1 ", "Ruším TbPlanovaneProrezavkyNal1 "},
    {S::ProbirkyVEtazich2, " do tabulky ProbirkaDo40", false, "Do40.db", true, 16, "Ukládám TbProbirkaDo40 ", "Ruším TbProbirkaDo40 "},
    {S::ProbirkyVEtazich3, " do tabulky ProbirkaDo40Nal1", false, "Do40Nal.db", true, 17, "Ukládám TbProbirkaDo40Nal1 ", "Ruším TbProbirkaDo40Nal1 "},
    {S::ProbirkyVEtazich4, " do tabulky ProbirkaNad40", false, "Nad40.db", true, 18, "Ukládám TbProbirkaNad40 ", "Ruším TbProbirkaNad40 "},
    {S::ProbirkyVEtazich5, " do tabulky ProbirkaNad40Nal1", false, "Nad40Nal.db", true, 19, "Ukládám TbProbirkaNad40Nal1 ", "Ruším TbProbirkaNad40Nal1 "},
    {S::UkolyTezby, " do tabulky UkolyTezby", false, "UkolyTez.db", true, 20, "Ukládám TbUkolyTezby ", "Ruším TbUkolyTezby "},
    {S::UkolyTV, " do tabulky UkolyTV ", false, "UkTV.db", true, 21, "Ukládám TbUkolyTV ", "Ruším TbUkolyTV "},
    {S::UkolyTVDo40, " do tabulky UkolyTVDo40", false, "UkDo40.db", true, 22, "Ukládám TbUkolyTVDo40 ", "Ruším TbUkolyTVDo40 "},
    {S::UkolyTVNad40, " do tabulky UkolyTVNad40", false, "UkNad40.db", true, 23, "Ukládám TbUkolyTVNad40 ", "Ruším TbUkolyTVNad40 "},
    {S::UkolyProrez, " do tabulky UkolyProrez", false, "UkPror.db", true, 24, "Ukládám TbUkolyProrez ", "Ruším TbUkolyProrez "},
    {S::KubikyTezbyDleDrevin, " do tabulky KubTezDr", false, "KubTezDr.db", true, 25, "Ukládám TBKubikyTezbyDleDrevin ", "Ruším TBKubikyTezbyDleDrevin "},
    {S::PorostyPoKategoriich, " do tabulky PorPoKtg.db", false, "PorPoKtg.db", true, 45, "Ukládám PorPoKtg.db ", "Ruším TbPorostyPoKategoriich "},
    {S::PrirustyPoHS_ZvlSt_Ktg, " do tabulky Prirusty.db", false, "Prirusty.db", true, 46, "Ukládám PorPoKtg.db ", "Ruším TbPrirustyPoHS_ZvlSt_Ktg "},
    {S::PlochyOchrPrir, " do tabulky PlOchrPrir.db", false, "PlOchrPrir.db", true, 47, "Ukládám PlOchrPrir.db ", "Ruším TbPlOchrPrir "},
    {S::SkupinyOchrPrir, " do tabulky SkOchrPrir.db", false, "SkOchrPrir.db", true, 48, "Ukládám SkOchrPrir.db ", "Ruším TbSkOchrPrir "},
};

// The write positions after and before which the normal areas are computed.
constexpr int kNormalAreasAfterWrite = 34;

// The map lives inside a function so that it is built on first use, even when a registration comes
// from the start-up code of another source file.
std::map<std::string, const TClassInfo*>& SetClasses() {
  static std::map<std::string, const TClassInfo*> classes;
  return classes;
}

// The unit's references to its summary sets (reference numbers: a freed
// set is no set) and the mark of a running computation.
class TSouhrnneMnoziny : public TOwnerEntity {
  SX_CLASS(TSouhrnneMnoziny)
 public:
  // Indexed by the slot's enum value and zero until GetSummarySet stores a number. Freeing a set
  // does not reset its entry; ExistingSummarySet sorts out numbers that lead nowhere.
  int32_t Refs[kSlotCount] = {};
  // Set and cleared by TComputationGuard alone.
  bool Running = false;
};

const TClassInfo& TSouhrnneMnoziny::StaticClass() {
  return rtl::PlainClassInfo<TSouhrnneMnoziny>("TSouhrnneMnoziny", TOwnerEntity::StaticClass(), "Souhrny");
}

// Gives the unit's holder and makes one if there is none, if the object found is of another class,
// or if it is no longer an element of the unit. A new holder starts with no references and no
// running mark, so sets known to a former holder are not found again. Code that only asks a
// question reads GetSummarySets itself, so as not to create a holder.
TSouhrnneMnoziny& Holder(TLesniCelek& unit) {
  auto* holder = dynamic_cast<TSouhrnneMnoziny*>(unit.GetSummarySets());
  if (!holder || unit.IndexOf(holder) < 0) {
    holder = new TSouhrnneMnoziny;
    holder->SetName("SouhrnneMnoziny");
    unit.SetSummarySets(holder);
  }
  return *holder;
}

// Marks the unit's computation as running for the life of the guard; a
// second guard while one lives is refused.
class TComputationGuard {
 public:
  // Keeps the holder's reference number instead of a pointer, because the holder may be gone when
  // the guard ends. The constructor cannot refuse by itself: the caller has to test Entered and
  // leave.
  explicit TComputationGuard(TLesniCelek& unit) : ref_(Holder(unit).RefNumber()) {
    auto& holder = Holder(unit);
    // The old mark is read before it is set. For a nested guard it is already true, so entered_
    // becomes false and setting it again changes nothing.
    entered_ = !holder.Running;
    holder.Running = true;
  }
  // A refused guard must leave the mark alone, or the end of a nested call would clear it while
  // the outer computation still runs.
  ~TComputationGuard() {
    // The unit (and its holder) may have gone meanwhile.
    if (!entered_) return;
    if (auto* holder = dynamic_cast<TSouhrnneMnoziny*>(TObject::FromRefNumber(ref_))) holder->Running = false;
  }
  // A copy would clear the mark at its own end, before the original guard is done.
  TComputationGuard(const TComputationGuard&) = delete;
  TComputationGuard& operator=(const TComputationGuard&) = delete;
  bool Entered() const { return entered_; }

 private:
  int32_t ref_;
  bool entered_ = false;
};

void Line(TLesniCelek& unit, const std::string& text) { ShowStatusText(text, unit.ProgressEdit); }

TOddeleni* CurrentDivisionOf(TLesniCelek& unit) { return unit.GetLHC()->GetOddeleni(); }

// Frees the current division only while it is still an element of the list. The current pointer is
// cleared in either case, so that it cannot keep pointing at a freed division.
void FreeCurrentDivision(TLesniCelek& unit) {
  TOddeleniMN* divisions = unit.GetLHC()->GetOddeleniMN();
  if (TOddeleni* division = divisions->GetOddeleni(); division && divisions->IndexOf(division) >= 0)
    divisions->FreeElement(division);
  divisions->SetAktualniPrvek(nullptr);
}

}  // namespace

// The slot goes straight into the array as an index, so it must be a real slot and not Count.
const char* SummarySlotClassName(TSummarySlot slot) { return kSlots[static_cast<int>(slot)].ClassName; }

// Enters a set class under its name, both for GetSummarySet and in the general element registry.
// The map keeps the address, so the class info has to live as long as the program, as the static
// ones from StaticClass do. A second class of the same name replaces the first in the map.
void RegisterSummarySetClass(const TClassInfo& cls) {
  RegisterSummarySetBaseClasses();
  SetClasses()[cls.Name] = &cls;
  RegisterElementClass(cls);
}

// count does not add an entry, so asking for an unknown name leaves the map as it was.
bool IsSummarySetClassRegistered(const std::string& className) { return SetClasses().count(className) > 0; }

// Points to the first of kSummaryComputationCount rows, in accumulation order. For the order of
// writing go by the Write field.
const TSummaryComputationRow* SummaryComputationRows() { return kRows; }

// Finds a set without ever creating one. Null comes back when the unit has no holder, when the
// stored number no longer leads to a summary set, or when the set found does not have this unit as
// owner.
TSouhrnnaMnozina* ExistingSummarySet(TLesniCelek& unit, TSummarySlot slot) {
  auto* holder = dynamic_cast<TSouhrnneMnoziny*>(unit.GetSummarySets());
  if (!holder) return nullptr;
  auto* set = dynamic_cast<TSouhrnnaMnozina*>(TObject::FromRefNumber(holder->Refs[static_cast<int>(slot)]));
  return set && set->HasOwner(&unit) ? set : nullptr;
}

// Gives the slot's set and creates it when there is none. Null means that the class is not
// registered or that it does not produce a summary set; the loops in this file pass over such a
// slot.
TSouhrnnaMnozina* GetSummarySet(TLesniCelek& unit, TSummarySlot slot) {
  if (TSouhrnnaMnozina* set = ExistingSummarySet(unit, slot)) return set;
  const TSlotInfo& info = kSlots[static_cast<int>(slot)];
  auto found = SetClasses().find(info.ClassName);
  if (found == SetClasses().end()) return nullptr;
  auto* set = dynamic_cast<TSouhrnnaMnozina*>(found->second->Create());
  if (!set) return nullptr;
  // Kind is set before the set is handed to the unit, so it is in place by the time anyone else
  // can reach the set. It is what tells the six ProbirkyVEtazich sets apart.
  if (info.Kind >= 0 && set->HasProperty("Kind")) set->SetPropInteger("Kind", info.Kind);
  Holder(unit).Refs[static_cast<int>(slot)] = set->RefNumber();
  // Makes the set an element of the unit. ExistingSummarySet checks the owner and FreeSummarySets
  // frees through the unit, so both build on this step.
  unit.SetNextElement(set);
  return set;
}

// clang-format off
TSouhrnnaMnozina* GetOddeleniPoOrgUrovnich(TLesniCelek& u) { return GetSummarySet(u, S::OddeleniPoOrgUrovnich); }
// The named getters only fix the slot. Like GetSummarySet they may create the set and may return
// null.
TSouhrnnaMnozina* GetPlochyLesnichTypu(TLesniCelek& u) { return GetSummarySet(u, S::PlochyLesnichTypu); }
// The cast is unchecked and rests on the class name in kSlots: whatever is registered under that
// name must really be this type. A null passes through the cast unchanged. The same holds for the
// other getters that return a type of their own.
TVybLHPPazdurMN* GetVybLHPPazdur(TLesniCelek& u) { return static_cast<TVybLHPPazdurMN*>(GetSummarySet(u, S::VybLHPPazdur)); }
TSouhrnnaMnozina* GetPlochyDR_Loupani(TLesniCelek& u) { return GetSummarySet(u, S::PlochyDR_Loupani); }
TSouhrnnaMnozina* GetPlochyDR_Imise(TLesniCelek& u) { return GetSummarySet(u, S::PlochyDR_Imise); }
TSouhrnnaMnozina* GetPlochyORP_FenKlas(TLesniCelek& u) { return GetSummarySet(u, S::PlochyORP_FenKlas); }
TSouhrnnaMnozina* GetPlochyORP_KatParKod(TLesniCelek& u) { return GetSummarySet(u, S::PlochyORP_KatParKod); }
TSouhrnnaMnozina* GetPlochyORP_SK_BzlJpOst(TLesniCelek& u) { return GetSummarySet(u, S::PlochyORP_SK_BzlJpOst); }
TPlochyVychZasahMN* GetPlochyVychZasah(TLesniCelek& u) { return static_cast<TPlochyVychZasahMN*>(GetSummarySet(u, S::PlochyVychZasah)); }
TPlochyAPocetJPRLMN* GetPlochyAPocetJPRL(TLesniCelek& u) { return static_cast<TPlochyAPocetJPRLMN*>(GetSummarySet(u, S::PlochyAPocetJPRL)); }
TSouhrnnaMnozina* GetPlochyVEK_ST(TLesniCelek& u) { return GetSummarySet(u, S::PlochyVEK_ST); }
TSouhrnnaMnozina* GetPlochyObmytObnDoba(TLesniCelek& u) { return GetSummarySet(u, S::PlochyObmytObnDoba); }
TPlochyZAl_DRUHMN* GetPlochyZAl_DRUH(TLesniCelek& u) { return static_cast<TPlochyZAl_DRUHMN*>(GetSummarySet(u, S::PlochyZAl_DRUH)); }
TSouhrnnaMnozina* GetPlochyTrofickychRad(TLesniCelek& u) { return GetSummarySet(u, S::PlochyTrofickychRad); }
TSouhrnnaMnozina* GetPlochyLesnichTypuHolvek(TLesniCelek& u) { return GetSummarySet(u, S::PlochyLesnichTypuHolvek); }
TSouhrnnaMnozina* GetPlochyCilHSzLT(TLesniCelek& u) { return GetSummarySet(u, S::PlochyCilHSzLT); }
TSouhrnnaMnozina* GetPlochyCilHSzHS(TLesniCelek& u) { return GetSummarySet(u, S::PlochyCilHSzHS); }
TSouhrnnaMnozina* GetPlochyPLO(TLesniCelek& u) { return GetSummarySet(u, S::PlochyPLO); }
TSouhrnnaMnozina* GetPlochyLvs(TLesniCelek& u) { return GetSummarySet(u, S::PlochyLvs); }
TSouhrnnaMnozina* GetPorostyPoKategoriich(TLesniCelek& u) { return GetSummarySet(u, S::PorostyPoKategoriich); }
TSouhrnnaMnozina* GetPrirustyPoHS_ZvlSt_Ktg(TLesniCelek& u) { return GetSummarySet(u, S::PrirustyPoHS_ZvlSt_Ktg); }
// This slot has no row in kRows, so the computation neither fills this set nor writes a table for
// it.
TSouhrnnaMnozina* GetUznanePorosty(TLesniCelek& u) { return GetSummarySet(u, S::UznanePorosty); }
// The digit in the name matches the Kind given in kSlots, from 0 here to 5 in the last of the six.
TSouhrnnaMnozina* GetProbirkyVEtazich0(TLesniCelek& u) { return GetSummarySet(u, S::ProbirkyVEtazich0); }
TSouhrnnaMnozina* GetProbirkyVEtazich1(TLesniCelek& u) { return GetSummarySet(u, S::ProbirkyVEtazich1); }
TSouhrnnaMnozina* GetProbirkyVEtazich2(TLesniCelek& u) { return GetSummarySet(u, S::ProbirkyVEtazich2); }
TSouhrnnaMnozina* GetProbirkyVEtazich3(TLesniCelek& u) { return GetSummarySet(u, S::ProbirkyVEtazich3); }
TSouhrnnaMnozina* GetProbirkyVEtazich4(TLesniCelek& u) { return GetSummarySet(u, S::ProbirkyVEtazich4); }
TSouhrnnaMnozina* GetProbirkyVEtazich5(TLesniCelek& u) { return GetSummarySet(u, S::ProbirkyVEtazich5); }
TSouhrnnaMnozina* GetUkolyTezby(TLesniCelek& u) { return GetSummarySet(u, S::UkolyTezby); }
TSouhrnnaMnozina* GetUkolyTVNad40(TLesniCelek& u) { return GetSummarySet(u, S::UkolyTVNad40); }
TSouhrnnaMnozina* GetUkolyTVDo40(TLesniCelek& u) { return GetSummarySet(u, S::UkolyTVDo40); }
TSouhrnnaMnozina* GetUkolyProrez(TLesniCelek& u) { return GetSummarySet(u, S::UkolyProrez); }
TSouhrnnaMnozina* GetUkolyTV(TLesniCelek& u) { return GetSummarySet(u, S::UkolyTV); }
TSouhrnnaMnozina* GetKubikyTezbyDleDrevin(TLesniCelek& u) { return GetSummarySet(u, S::KubikyTezbyDleDrevin); }
TSouhrnnaMnozina* GetViceEtazStup1a(TLesniCelek& u) { return GetSummarySet(u, S::ViceEtazStup1a); }
TSouhrnnaMnozina* GetViceEtazStup2a(TLesniCelek& u) { return GetSummarySet(u, S::ViceEtazStup2a); }
TSouhrnnaMnozina* GetViceEtazStup3a(TLesniCelek& u) { return GetSummarySet(u, S::ViceEtazStup3a); }
TSouhrnnaMnozina* GetViceEtazStup4a(TLesniCelek& u) { return GetSummarySet(u, S::ViceEtazStup4a); }
TSouhrnnaMnozina* GetSeznDrevinHmotn(TLesniCelek& u) { return GetSummarySet(u, S::SeznDrevinHmotn); }
TSouhrnnaMnozina* GetZpusobZjZasob(TLesniCelek& u) { return GetSummarySet(u, S::ZpusobZjZasob); }
TSouhrnnaMnozina* GetHoliny_vxyz(TLesniCelek& u) { return GetSummarySet(u, S::Holiny_vxyz); }
TSouhrnnaMnozina* GetMytEtZakm6(TLesniCelek& u) { return GetSummarySet(u, S::MytEtZakm6); }
TSouhrnnaMnozina* GetVelkeTezby(TLesniCelek& u) { return GetSummarySet(u, S::VelkeTezby); }
TSouhrnnaMnozina* GetDuvodyTezbyVsechny(TLesniCelek& u) { return GetSummarySet(u, S::DuvodyTezbyVsechny); }
TSouhrnnaMnozina* GetDuvodyTezbyPod80let(TLesniCelek& u) { return GetSummarySet(u, S::DuvodyTezbyPod80let); }
TSouhrnnaMnozina* GetDuvodyTezbyVetsi1Ha(TLesniCelek& u) { return GetSummarySet(u, S::DuvodyTezbyVetsi1Ha); }
TSouhrnnaMnozina* GetEtazeDleKtgHS(TLesniCelek& u) { return GetSummarySet(u, S::EtazeDleKtgHS); }
TSouhrnnaMnozina* GetPlochyOchrPrir(TLesniCelek& u) { return GetSummarySet(u, S::PlochyOchrPrir); }
TSouhrnnaMnozina* GetSkupinyOchrPrir(TLesniCelek& u) { return GetSummarySet(u, S::SkupinyOchrPrir); }
// clang-format on

bool SummaryComputationRunning(TLesniCelek& unit) {
  // Reads the holder directly instead of through Holder, so the question does not create one. A
  // unit without a holder counts as not running.
  auto* holder = dynamic_cast<TSouhrnneMnoziny*>(unit.GetSummarySets());
  return holder && holder->Running;
}

// Empties the summaries by freeing the sets; the next request creates fresh ones. It returns
// silently while a computation runs, because the running loop may be working in one of these sets.
// Call it before a repeated load, since sets such as TKubikyTezbyDleDrevinMN add to the rows they
// already have.
void FreeSummarySets(TLesniCelek& unit) {
  if (SummaryComputationRunning(unit)) return;
  for (int i = 0; i < kSummaryComputationCount; ++i)
    if (TSouhrnnaMnozina* set = ExistingSummarySet(unit, kRows[i].Slot)) unit.FreeElement(set);
}

namespace {

// Passes the unit's current division through the sets in the order of kRows. It does not take the
// running mark itself: the caller must hold an entered guard.
void AccumulateCurrentDivision(TLesniCelek& unit) {
  TOddeleni* division = CurrentDivisionOf(unit);
  for (const TSummaryComputationRow& row : kRows) {
    // The first division creates the sets; later divisions find them again and add to them.
    TSouhrnnaMnozina* set = GetSummarySet(unit, row.Slot);
    if (!set) continue;
    // Some rows have no line ending and so show no progress line. The line also needs a division,
    // for its number.
    if (row.LineEnding && division)
      Line(unit, "Zpracovávám oddělení " + std::to_string(division->ODD) + row.LineEnding);
    // The division has to be set first, because ComputeDivision takes it from the set and not as
    // an argument.
    set->SetOddeleni(division);
    set->ComputeDivision(row.Edit ? unit.ProgressEdit : nullptr);
  }
}

}  // namespace

// Adds just the current division to the sets. LoadAllDivisions cannot use this method in its loop:
// its own guard is already in force, so the call would be refused here.
void AccumulateDivision(TLesniCelek& unit) {
  TComputationGuard guard(unit);
  if (guard.Entered()) AccumulateCurrentDivision(unit);
}

// Reads the divisions one after another and adds each to the sets, so the whole plan need not be
// read before the computation starts. Only the two Paradox layouts are handled; with another value
// of JakBylNacten it ends without a message. The sets are not emptied at the start.
void LoadAllDivisions(TLesniCelek& unit) {
  TComputationGuard guard(unit);
  if (!guard.Entered()) return;
  TRefusedRows refused;  // what the divisions refuse, told once after the last
  TOddeleniMN* divisions = unit.GetLHC()->GetOddeleniMN();
  if (unit.JakBylNacten == "Silvarex97-Paradox") {
    unit.LoadLHCFromOvr();
    TOvr97Module* ovr = unit.GetOvr();
    db::TTable& table = ovr->OddeleniTable();
    // The table may already be open, in which case it is used as it is. The walk starts from
    // First, wherever it stood before.
    if (!table.Active()) table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      TOddeleni* division = ovr->NactiOddeleni(unit.ProgressEdit);
      // A row that gives no division is passed over and the walk goes on with the next.
      if (!division) continue;
      // The division must be in the list before the accumulation, which asks the unit for its
      // current division.
      divisions->SetNextElement(division);
      AccumulateCurrentDivision(unit);
    }
    // After the last row a division may still be current; nothing follows in this loop to take its
    // place, so it is released here.
    FreeCurrentDivision(unit);
  }
  if (unit.JakBylNacten == "Silvarex98-Paradox")
    ForEachDivision98(unit, [&](TOddeleni&) { AccumulateCurrentDivision(unit); });
}

// Writes what the sets hold and reads no divisions, so LoadAllDivisions has to come first for the
// tables to have content. A set that does not exist yet is created here and written without any
// accumulated rows. When the layout is another one, the user is told and nothing is written.
void ComputeSummaryTables(TLesniCelek& unit) {
  TComputationGuard guard(unit);
  if (!guard.Entered()) return;
  Line(unit, "Vytvářím TbOddeleniPoOrgUrovnich ");
  // Both Paradox layouts give every set its table: the tables do not
  // depend on where the plan came from.
  const bool layout97 = unit.JakBylNacten == "Silvarex97-Paradox";
  const bool layout98 = unit.JakBylNacten == "Silvarex98-Paradox";
  if (!layout97 && !layout98) {
    rtl::ShowMessage("Souhrny lze spočítat jen z dat Silvarex98-Paradox a Silvarex97-Paradox.");
    return;
  }
  const std::string folder = rtl::OutputFolder(unit.GetZdrojNazev(), "vypocty");
  // Without an output folder the method ends here with no message and no table.
  if (folder.empty()) return;

  // Sorts the rows by Write number, which starts at 1, hence the extra element; position 0 stays
  // unused. The numbers must run from 1 to the count without gaps or repeats: a gap would leave a
  // null that is dereferenced below, and a repeat would drop a row. OddOrgUr.db, first in kRows,
  // has number 44, while VicEtSt1a.db has number 1 and is written first.
  const TSummaryComputationRow* byWrite[kSummaryComputationCount + 1] = {};
  for (const TSummaryComputationRow& row : kRows) byWrite[row.Write] = &row;
  for (int w = 1; w <= kSummaryComputationCount; ++w) {
    // This falls just before position 35, where the PlochyVEK_ST set is written. By then all
    // divisions must be accumulated, and the result has to be in the set before its table is made.
    // The PlochyObmytObnDoba set, handed over as the source, is written right after it as number
    // 36.
    if (w == kNormalAreasAfterWrite + 1) {
      TSouhrnnaMnozina* ages = GetSummarySet(unit, S::PlochyVEK_ST);
      // The argument is passed on unchecked, so ComputeNormalAreas may receive null when that
      // set's class is not registered.
      if (ages) ages->ComputeNormalAreas(GetSummarySet(unit, S::PlochyObmytObnDoba));
    }
    const TSummaryComputationRow& row = *byWrite[w];
    TSouhrnnaMnozina* set = GetSummarySet(unit, row.Slot);
    // Without a set no table is written and no status line is shown; the other positions keep
    // their numbers.
    if (!set) continue;
    // Each set gets a table object of its own, so no name or field definitions carry over from the
    // one before.
    db::TTable table;
    table.SetTableName(folder + "\\" + row.File);
    table.TableType = db::ttParadox;
    Line(unit, row.WriteLine1);
    set->WriteTable(table, unit.ProgressEdit);
    Line(unit, row.WriteLine2);
  }
  Line(unit, "Výsledky uloženy ");
}
