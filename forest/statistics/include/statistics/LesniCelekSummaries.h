#pragma once
// The summary computation on the forest-unit object: the unit's 49 summary
// sets with their getters, the reset, the division loop by loading kind,
// the order in which the sets receive a division, and the writing of every
// set into its table in the folder vypocty of the data directory.
//
// The references live in a holder that the unit owns (created here on first
// use); each set is a child of the unit, so freeing the unit frees them and
// freeing a set leaves its reference empty. A set class joins the
// computation by registering itself (RegisterSummarySetClass); until its
// class is registered its getter gives nil and the computation skips it.
//
// The printing program's main window drives a computation: FreeSummarySets,
// the run flags (and the fill operations of the sets with fixed rows),
// LoadAllDivisions, ComputeSummaryTables. A call made while a computation
// runs (a progress line lets queued commands run) returns at once and
// changes nothing.
#include <cstdint>
#include <string>

struct TClassInfo;
class TLesniCelek;
class TSouhrnnaMnozina;
class TVybLHPPazdurMN;
class TPlochyVychZasahMN;
class TPlochyAPocetJPRLMN;
class TPlochyZAl_DRUHMN;

// The 49 references in their declaration order.
enum class TSummarySlot : int {
  OddeleniPoOrgUrovnich, PlochyLesnichTypu, VybLHPPazdur, PlochyDR_Loupani, PlochyDR_Imise,
  PlochyORP_FenKlas, PlochyORP_KatParKod, PlochyORP_SK_BzlJpOst, PlochyVychZasah, PlochyAPocetJPRL,
  PlochyVEK_ST, PlochyObmytObnDoba, PlochyZAl_DRUH, PlochyTrofickychRad, PlochyLesnichTypuHolvek,
  PlochyCilHSzLT, PlochyCilHSzHS, PlochyPLO, PlochyLvs, PorostyPoKategoriich, PrirustyPoHS_ZvlSt_Ktg,
  UznanePorosty, ProbirkyVEtazich0, ProbirkyVEtazich1, ProbirkyVEtazich2, ProbirkyVEtazich3,
  ProbirkyVEtazich4, ProbirkyVEtazich5, UkolyTezby, UkolyTVNad40, UkolyTVDo40, UkolyProrez, UkolyTV,
  KubikyTezbyDleDrevin, ViceEtazStup1a, ViceEtazStup2a, ViceEtazStup3a, ViceEtazStup4a, SeznDrevinHmotn,
  ZpusobZjZasob, Holiny_vxyz, MytEtZakm6, VelkeTezby, DuvodyTezbyVsechny, DuvodyTezbyPod80let,
  DuvodyTezbyVetsi1Ha, EtazeDleKtgHS, PlochyOchrPrir, SkupinyOchrPrir,
  Count
};

// The set class of a slot ("TVybLHPPazdurMN", ...).
const char* SummarySlotClassName(TSummarySlot slot);

// Makes a set class known to the getters of its slots (by its name).
void RegisterSummarySetClass(const TClassInfo& cls);
bool IsSummarySetClassRegistered(const std::string& className);
// Registers the set classes of this library and their rows.
void RegisterStatisticsClasses();

// The set of a slot, created on first use (the six thinning instances get
// their Kind); nil only while the slot's class is not registered.
TSouhrnnaMnozina* GetSummarySet(TLesniCelek& unit, TSummarySlot slot);
// The set when it exists, without creating it.
TSouhrnnaMnozina* ExistingSummarySet(TLesniCelek& unit, TSummarySlot slot);

TSouhrnnaMnozina* GetOddeleniPoOrgUrovnich(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyLesnichTypu(TLesniCelek& unit);
TVybLHPPazdurMN* GetVybLHPPazdur(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyDR_Loupani(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyDR_Imise(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyORP_FenKlas(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyORP_KatParKod(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyORP_SK_BzlJpOst(TLesniCelek& unit);
TPlochyVychZasahMN* GetPlochyVychZasah(TLesniCelek& unit);
TPlochyAPocetJPRLMN* GetPlochyAPocetJPRL(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyVEK_ST(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyObmytObnDoba(TLesniCelek& unit);
TPlochyZAl_DRUHMN* GetPlochyZAl_DRUH(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyTrofickychRad(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyLesnichTypuHolvek(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyCilHSzLT(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyCilHSzHS(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyPLO(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyLvs(TLesniCelek& unit);
TSouhrnnaMnozina* GetPorostyPoKategoriich(TLesniCelek& unit);
TSouhrnnaMnozina* GetPrirustyPoHS_ZvlSt_Ktg(TLesniCelek& unit);
TSouhrnnaMnozina* GetUznanePorosty(TLesniCelek& unit);
TSouhrnnaMnozina* GetProbirkyVEtazich0(TLesniCelek& unit);
TSouhrnnaMnozina* GetProbirkyVEtazich1(TLesniCelek& unit);
TSouhrnnaMnozina* GetProbirkyVEtazich2(TLesniCelek& unit);
TSouhrnnaMnozina* GetProbirkyVEtazich3(TLesniCelek& unit);
TSouhrnnaMnozina* GetProbirkyVEtazich4(TLesniCelek& unit);
TSouhrnnaMnozina* GetProbirkyVEtazich5(TLesniCelek& unit);
TSouhrnnaMnozina* GetUkolyTezby(TLesniCelek& unit);
TSouhrnnaMnozina* GetUkolyTVNad40(TLesniCelek& unit);
TSouhrnnaMnozina* GetUkolyTVDo40(TLesniCelek& unit);
TSouhrnnaMnozina* GetUkolyProrez(TLesniCelek& unit);
TSouhrnnaMnozina* GetUkolyTV(TLesniCelek& unit);
TSouhrnnaMnozina* GetKubikyTezbyDleDrevin(TLesniCelek& unit);
TSouhrnnaMnozina* GetViceEtazStup1a(TLesniCelek& unit);
TSouhrnnaMnozina* GetViceEtazStup2a(TLesniCelek& unit);
TSouhrnnaMnozina* GetViceEtazStup3a(TLesniCelek& unit);
TSouhrnnaMnozina* GetViceEtazStup4a(TLesniCelek& unit);
TSouhrnnaMnozina* GetSeznDrevinHmotn(TLesniCelek& unit);
TSouhrnnaMnozina* GetZpusobZjZasob(TLesniCelek& unit);
TSouhrnnaMnozina* GetHoliny_vxyz(TLesniCelek& unit);
TSouhrnnaMnozina* GetMytEtZakm6(TLesniCelek& unit);
TSouhrnnaMnozina* GetVelkeTezby(TLesniCelek& unit);
TSouhrnnaMnozina* GetDuvodyTezbyVsechny(TLesniCelek& unit);
TSouhrnnaMnozina* GetDuvodyTezbyPod80let(TLesniCelek& unit);
TSouhrnnaMnozina* GetDuvodyTezbyVetsi1Ha(TLesniCelek& unit);
TSouhrnnaMnozina* GetEtazeDleKtgHS(TLesniCelek& unit);
TSouhrnnaMnozina* GetPlochyOchrPrir(TLesniCelek& unit);
TSouhrnnaMnozina* GetSkupinyOchrPrir(TLesniCelek& unit);

// One set of the computation: its slot, its accumulation line ending (nil:
// no line, the previous one stays), whether its compute gets the progress
// box, its file in vypocty, whether the 1997 layout gave it a table, its
// place in the write order and the lines shown before and after its write.
struct TSummaryComputationRow {
  TSummarySlot Slot;
  const char* LineEnding;
  bool Edit;
  const char* File;
  bool Layout97;
  int Write;
  const char* WriteLine1;
  const char* WriteLine2;
};
// The 48 sets of the computation in accumulation order.
const TSummaryComputationRow* SummaryComputationRows();
constexpr int kSummaryComputationCount = 48;

// Frees the 48 sets of the computation (never the recognised-stand set).
void FreeSummarySets(TLesniCelek& unit);
// Loads each division of the 1997 or 1998 layout in turn and accumulates it.
void LoadAllDivisions(TLesniCelek& unit);
// Hands the unit's current division to the sets in accumulation order.
void AccumulateDivision(TLesniCelek& unit);
// Writes the sets into their tables in vypocty.
void ComputeSummaryTables(TLesniCelek& unit);
// Whether a computation runs on the unit now.
bool SummaryComputationRunning(TLesniCelek& unit);
