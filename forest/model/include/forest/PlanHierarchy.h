#pragma once
// The plan of one forest management unit: the unit, divisions, compartments,
// stands, stand groups, land without stand, storeys, species, planting and
// damage rows, the small rows under a stand, and their forest sets.
//
// Every level keeps each kind of child in a set created on first use; a
// persisted level keeps the children removed from it in a second set of the
// same class until the data store has deleted their rows.
//
// The published properties are declared in the classes' tables (PlanClasses.cpp).
// Values that are views of other values (names from code lists, exchange
// texts, joined lists) are plain members until their rules are built.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forest/ForestElement.h"
#include "forest/PropertyDescriptors.h"

namespace db {
class TDataSet;
}

class TStringList;
class TLHC;
class TOddeleni;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TLesniPlosnyPrvek;
class TCastParcely;
class TBezlesi;
class TJinyPozemek;
class TOstatni;
class TEtaz;
class TDrevina;
class TZalesneni;
class TPoskozeni;
class TKategorie1;
class TZvlSt;
class TOrg_Uroven;
class TNasobny_LongInt;
class TNasobny_Vlastnik;
class TOwPopisText;
class TRadekLHEvidence;
class TRadekLHEvidenceMN;

// Entry mode of a species row's stock.
enum TZpZadZas : uint8_t { dleZast, dleVsHA, dleVsCel, DleKmenu, DleKrZak, dleZastVolne, dleVyb_LesDolbeny, dleNevim };
// Entry mode of a species row's thinning.
enum TZpZadTV : uint8_t { TVDleProc, TVDleHA, TVDleCEL };

template <>
struct rtl::EnumNames<TZpZadZas> {
  static const std::vector<std::string>& Names();
};
template <>
struct rtl::EnumNames<TZpZadTV> {
  static const std::vector<std::string>& Names();
};

// ---------------------------------------------------------------- sets

// A forest set of one element class, with typed access to its elements.
template <class E>
class TPlanMnozina : public TLesniMnozina {
 public:
  E* Current() { return ExactOrDynamicCast<E>(GetAktualniPrvek()); }
  E* At(int index) { return static_cast<E*>(PrvekAt(index)); }

 protected:
  void Init(const TClassInfo& elementClass, const char* prefix) {
    SetElementClass(elementClass);
    PredponaName = prefix;
  }
};

#define SX_PLAN_SET(Set, Elem)   \
  SX_CLASS(Set)                  \
 public:                         \
  Set();                         \
  Elem* CurrentElement() { return Current(); }

class TOddeleniMN : public TPlanMnozina<TOddeleni> {
  SX_PLAN_SET(TOddeleniMN, TOddeleni)
  TOddeleni* GetOddeleni() { return Current(); }
};
class TDilecMN : public TPlanMnozina<TDilec> {
  SX_PLAN_SET(TDilecMN, TDilec)
  TDilec* GetDilec() { return Current(); }
};
class TPorostMN : public TPlanMnozina<TPorost> {
  SX_PLAN_SET(TPorostMN, TPorost)
  TPorost* GetPorost() { return Current(); }
};
class TPorostniSkupinaMN : public TPlanMnozina<TPorostniSkupina> {
  SX_PLAN_SET(TPorostniSkupinaMN, TPorostniSkupina)
  TPorostniSkupina* GetPorostniSkupina() { return Current(); }
  // The designation is normalised as a stand-group designation first.
  void SetNovyPrvek(const std::string& designation) override;
  void SetJmenoAktualnihoPrvku(const std::string& designation) override;

 protected:
  // A group is found by its PSK through the set's index (the group's
  // designation check asks for every group read).
  const char* IndexedProperty() const override { return "PSK"; }
  bool IndexedValueKey(TElement* element, std::string& key) override;
};
class TBezlesiMN : public TPlanMnozina<TBezlesi> {
  SX_PLAN_SET(TBezlesiMN, TBezlesi)
};
class TJinyPozemekMN : public TPlanMnozina<TJinyPozemek> {
  SX_PLAN_SET(TJinyPozemekMN, TJinyPozemek)
};
class TOstatniMN : public TPlanMnozina<TOstatni> {
  SX_PLAN_SET(TOstatniMN, TOstatni)
};
class TEtazMN : public TPlanMnozina<TEtaz> {
  SX_PLAN_SET(TEtazMN, TEtaz)
  TEtaz* GetEtaz() { return Current(); }
  // The designation is normalised as a storey code first.
  void SetNovyPrvek(const std::string& designation) override;
  void SetJmenoAktualnihoPrvku(const std::string& designation) override;
};
class TDrevinaMN : public TPlanMnozina<TDrevina> {
  SX_PLAN_SET(TDrevinaMN, TDrevina)
  TDrevina* GetDrevina() { return Current(); }
  // Thinning and final felling over the coniferous and the broadleaved rows.
  int32_t GetTV_jehlicnata();
  int32_t GetTO_jehlicnata();
  int32_t GetTV_listnata();
  int32_t GetTO_listnata();
  // Every row's PLOCHA_DREVINY from the storey's ETAZ_PP and its share; the
  // row of the largest area takes what rounding left.
  void ComputePLOCHA_DREVINY();
  // The row of the largest ZAST gives 1 to every row whose ZAST is 0.
  void NoZeroShares();
};
class TZalesneniMN : public TPlanMnozina<TZalesneni> {
  SX_PLAN_SET(TZalesneniMN, TZalesneni)
  TZalesneni* GetZalesneni() { return Current(); }
  // The sum of the rows' areas.
  double GetPlochaZalesneni();
  // Spreads the area over the rows by their shares (see the .cpp).
  void SetPlochaZalesneni(double area);
  // The areas SetPlochaZalesneni would give the rows, in the set's order,
  // for these shares (one a row); nothing is changed.
  static std::vector<double> RozdeleniPlochy(double area, const std::vector<int32_t>& shares);
  int32_t GetProcentoZalesneni();
  double GetPl_Listnata();
  double GetPl_Jehlicnata();
  void NoZeroShares();
  // Every row's share from its part of the summed area.
  void SharesFromAreas();
};
class TPoskozeniMN : public TPlanMnozina<TPoskozeni> {
  SX_PLAN_SET(TPoskozeniMN, TPoskozeni)
  TPoskozeni* GetPoskozeni() { return Current(); }
  // Of several rows with the same POSKOZ_D only the first stays.
  void RemoveDuplicatePOSKOZ_D();
};
class TKategorie1MN : public TPlanMnozina<TKategorie1> {
  SX_PLAN_SET(TKategorie1MN, TKategorie1)
  TKategorie1* GetKategorie1() { return Current(); }
  int32_t GetKATEGORIEint();
  std::string GetKategorieVcetnePrekryvu();
  std::string GetKategorieVcetnePrekryvuSMezerama();
  // Frees every category and creates one per "/" (",") separated piece.
  void SetNovaKategorieVcetnePrekryvu(const std::string& text);
  void SetNovaKategorieVcetnePrekryvuSCarkama(const std::string& text);

 private:
  void Rebuild(const std::string& text, const std::string& separator);
};
class TZvlStMN : public TPlanMnozina<TZvlSt> {
  SX_PLAN_SET(TZvlStMN, TZvlSt)
  TZvlSt* GetZvlSt() { return Current(); }
  std::string GetZvlStVcetnePrekryvu();
  void SetNovaZvlStVcetnePrekryvu(const std::string& text);
  void SetNovaZvlStVcetnePrekryvuSCarkama(const std::string& text);
  // The new statuses first, the existing ones behind them in their order.
  void SetZvlStVcetnePrekryvuBezMazani(const std::string& text);
  // Frees every status whose "ZVL_STATUT" cell is not blue.
  void KeepEnteredOnly();
  // A status row has this ZVL_STATUT (trimmed, case ignored).
  bool HasZVL_STATUT(const std::string& text);

 private:
  void Rebuild(const std::string& text, const std::string& separator);
};
class TOrg_UrovenMN : public TPlanMnozina<TOrg_Uroven> {
  SX_PLAN_SET(TOrg_UrovenMN, TOrg_Uroven)
  TOrg_Uroven* GetOrg_Uroven() { return Current(); }
  // Always a new element named by the prefix and the value, made current.
  void SetNovyPrvek(const std::string& value) override;
};
class TCastParcelyMN : public TPlanMnozina<TCastParcely> {
  SX_PLAN_SET(TCastParcelyMN, TCastParcely)
};
class TNasobny_LongIntMN : public TPlanMnozina<TNasobny_LongInt> {
  SX_PLAN_SET(TNasobny_LongIntMN, TNasobny_LongInt)
  // "VymazVse" frees all; otherwise the number of the text joins the set once.
  void PridejCislo(const std::string& text);
  std::string GetJoined(const std::string& separator);
  // Rebuilds from the pieces only when the text without blanks differs.
  void SetJoined(const std::string& text, const std::string& separator);
  // An element's CISLO_LongInt equals the text.
  bool HasCISLO(const std::string& text);
};
class TNasobny_VlastnikMN : public TPlanMnozina<TNasobny_Vlastnik> {
  SX_PLAN_SET(TNasobny_VlastnikMN, TNasobny_Vlastnik)
  // "VymazVse" frees all; a text with a non-blank character adds its number once.
  void PridejCislo(const std::string& text);
  std::string GetJoined(const std::string& separator);
  void SetJoined(const std::string& text, const std::string& separator);
};
// The page numbers printed for a division, and how the list was made.
class TSeznamStranek : public TNasobny_LongIntMN {
  SX_CLASS(TSeznamStranek)
 public:
  int32_t NaposledTistenaStrana = -1;  // none printed yet
  bool JenVytvoritSeznam = false;
};
class TOwPopisTextMN : public TPlanMnozina<TOwPopisText> {
  SX_PLAN_SET(TOwPopisTextMN, TOwPopisText)
};
class TMajitel;
class TMajitelMN : public TPlanMnozina<TMajitel> {
  SX_PLAN_SET(TMajitelMN, TMajitel)
  TMajitel* GetMajitel() { return Current(); }
};

// ---------------------------------------------------------------- area table

class TRadekPole : public TElement {
  SX_CLASS(TRadekPole)
 public:
  std::string Klasifikator;  // at most 30 characters
  double ProPlocha = 0;
  int32_t Soucet = 0;
  void SetKlasifikator(const std::string& value);
};

// A table of rows addressed from 1: 40 made at once, more added when a row
// beyond them is asked for.
class TFPole : public TOwnerEntity {
  SX_CLASS(TFPole)
 public:
  static constexpr int kRows = 40;
  TFPole();
  TRadekPole* GetRow(int index);
};

// A descriptive text record of a stand: nine lines of at most 88 characters.
class TOwPopisText : public TOwnerEntity {
  SX_CLASS(TOwPopisText)
 public:
  std::array<std::string, 9> Lines;
  int32_t GetODD();
  std::string GetPORDIL();
};

// ---------------------------------------------------------------- repeated values

class TNasobny_LongInt : public TObecnyLesniPrvek {
  SX_CLASS(TNasobny_LongInt)
 public:
  int32_t CISLO_LongInt = 0;
  void SetCISLO_LongInt(int32_t value);
};

class TNasobny_Vlastnik : public TObecnyLesniPrvek {
  SX_CLASS(TNasobny_Vlastnik)
 public:
  int32_t CISLO_TEL = 0;
  void SetCISLO_TEL(int32_t value);
};

// ---------------------------------------------------------------- TLesniPrvek

// Forest element with data: base of every plan level.
class TLesniPrvek : public TObecnyLesniPrvek {
  SX_CLASS(TLesniPrvek)
 public:
  TLesniPrvek();

  int32_t KontrolaP0110 = 0;
  bool JeNactenCely = true;

  TKategorie1MN* GetKategorie1MN();
  // The set of categories when the element has one (none is made).
  TKategorie1MN* ExistingKategorie1MN();
  TZvlStMN* GetZvlStMN();
  // The set of special statuses when the element has one (none is made).
  TZvlStMN* ExistingZvlStMN();
  TOrg_UrovenMN* GetOrg_UrovenMN();
  // The set of organisational levels when the element has one (none is made).
  TOrg_UrovenMN* ExistingOrg_UrovenMN();
  TKategorie1MN* GetSmazanyKategorie1MN();
  TZvlStMN* GetSmazanyZvlStMN();
  // The category or special status at `index`; nullptr when there is none
  // (reading makes no set).
  TKategorie1* GetKategorie1At(int index);
  TZvlSt* GetZvlStAt(int index);
  void DeleteKategorie1(TKategorie1* child);
  void DeleteZvlSt(TZvlSt* child);
  // The categories (special statuses) made those of `text` ("10/32a"): the
  // rows there go as DeleteKategorie1 (DeleteZvlSt) removes them, the last
  // first, so that the save deletes those stored; the new ones follow.
  void ReplaceKategorie1(const std::string& text);
  void ReplaceZvlSt(const std::string& text);
  // The element's special statuses hold this one.
  bool HasZVL_STATUT(const std::string& text);
  // The element's category rows hold one of this KATEGORIE.
  bool HasKATEGORIE(const std::string& text);

  // The management set of a storey (ManagementSetLookup.cpp). The number of
  // one species by matching the stand against the species-and-category rows,
  // categories and statuses together or separately, and the one the table's
  // flag chooses; 0 (9999 out of range) with an error text.
  static int32_t HSForSpeciesTogether(TEtaz* storey, std::string& errorText, const std::string& species,
                                      bool podpurna);
  static int32_t HSForSpeciesSeparate(TEtaz* storey, std::string& errorText, const std::string& species,
                                      bool podpurna);
  static int32_t HSProDrevinu(TEtaz* storey, std::string& errorText, const std::string& species, bool podpurna);
  // The species vote over HSProDrevinu (0 without the code-list container),
  // and over the management-set tables for a category text.
  static int32_t UrciHSDleRavlinNas(TEtaz* storey, std::string& errorText);
  static int32_t HSDleKategorii(TEtaz* storey, const std::string& category, std::string& errorText);

  // True when a set of removed children holds an element.
  bool GetMaSmazany() override;
  // The sets of removed children that exist (for MaSmazany and the data store).
  virtual std::vector<TLesniMnozina*> SmazaneMnoziny();

  TLHC* OwnerLHC();

  // A copy counting as new with copies of the special statuses and then of
  // the categories (PlanLookups.cpp).
  static TLesniPrvek* CopyWithKategorieAndZvlSt(TLesniPrvek* element);

  // Totals over the storeys of the subtree.
  int32_t GetTezbyCelkem();
  int32_t GetTezbyVychovne();
  int32_t GetZasobaCelkem();
  int32_t GetHektarovaZasobaCelkem();
  int32_t GetSouseCelkem();
  std::string GetCisla_Tel();
  int32_t GetPOCET_KMENUCelkem();
  int32_t GetVYCETNI_ZAKLADNACelkem();
  int32_t GetTVybCelkem();
  int32_t GetTL8_16Celkem();
  int32_t GetTL16_24Celkem();
  int32_t GetTL24_36Celkem();
  int32_t GetTL36_52Celkem();
  int32_t GetTL52_72Celkem();
  int32_t GetTL72_plusCelkem();

 protected:
  // The set a field holds; when it holds none, the child set of that class
  // (the `which`-th, for an element read from a model stream), else a new
  // set added as a child. `create` false: nullptr instead of a new set.
  template <class S>
  S* ChildSet(S*& field, int which = 0, bool create = true);
  // Removes a child: freed at once from a new owner, else moved into the set
  // of removed children. True when it was moved.
  bool DeleteChild(TLesniMnozina* live, TElement* child, const std::function<TLesniMnozina*()>& removed);

  // The sets that few elements hold (the sets of removed children, the
  // category, status and organisation sets, the protection code lists) are
  // kept in a side table of the element, made when the first of them is
  // found or made: places from kFirstLevelSet are each level's own (the
  // levels are distinct classes and share them).
  enum : int {
    kKategorie,
    kZvlSt,
    kOrgUroven,
    kSmazaneKategorie,
    kSmazaneZvlSt,
    kSmazaneRadky,  // the third set of removed rows
    kFirstLevelSet
  };
  static constexpr int kSideSets = kFirstLevelSet + 5;
  // The set kept at `place`, as ChildSet finds or makes it.
  template <class S>
  S* SideChildSet(int place, int which = 0, bool create = true) {
    S* set = FindChildSet<S>(SideSet(place), which, create);
    KeepSideSet(place, set);
    return set;
  }
  // The set of removed children kept at `place` when there is one (none is made).
  template <class S>
  TLesniMnozina* ExistingRemovedSideSet(int place) { return SideChildSet<S>(place, 1, false); }
  // The set kept at `place` (nullptr: none), and keeping one there.
  TLesniMnozina* SideSet(int place) const { return sideSets_ ? (*sideSets_)[place] : nullptr; }
  void KeepSideSet(int place, TLesniMnozina* set);

 private:
  // ChildSet's search: `held` when it is still a child, else the `which`-th
  // child set of class S, else a new one when `create`.
  template <class S>
  S* FindChildSet(TLesniMnozina* held, int which, bool create);
  std::unique_ptr<std::array<TLesniMnozina*, kSideSets>> sideSets_;
};

// The category set of an element; nullptr for a missing element.
TKategorie1MN* GetKategorie1MN(TLesniPrvek* element);

// The removal of a row of a detail set (species, afforestation, damage,
// status, category, land): a row never stored is freed; a stored one goes
// through its parent's removal (`parentRemoval`), so that the next save
// deletes its row.
void RemoveDetailRow(TObecnyLesniPrvek& row, const std::function<void(TObecnyLesniPrvek&)>& parentRemoval);

// Composite element: unit, division, compartment, stand.
class TLesniSlozenyPrvek : public TLesniPrvek {
  SX_CLASS(TLesniSlozenyPrvek)
 public:
  int32_t PocetKatastruVTabulce = 0;              // rows in use of the area table
  int32_t PoradiAktualnihoKatastruZeSkupin = 0;   // current row of the area table
  TFPole* GetFPole();

  // Areas of the stand groups, unstocked land and other land below the element.
  double GetPlochaPUPFL();
  double GetVymeraPUPFL();

  // Area helpers of the printing program, over the children and the
  // elements of the child sets (composite ones with their own sums).
  double GetPlochaOstatnich();
  double GetPlochaPorostuABezlesi();
  double GetPlochaJinychPozemku();
  // The area table by land use: 17 rows RP ... DJ with the areas of the
  // unstocked and other land below the element.
  void NaplnPlochyDleVyuziti();

 private:
  TFPole* fPole_ = nullptr;
};

// ---------------------------------------------------------------- unit, division, compartment

class TMajitelMN;
class TMajitel;
struct TManagementSetRuleCache;

class TLHC : public TLesniSlozenyPrvek {
  SX_CLASS(TLHC)
 public:
  TLHC();

  int32_t LHC_KOD = 0;
  int32_t LHC_KOD_ID = 0;
  std::string LHC_NAZ, LHP_OD, LHP_DO, UKVR_KOD, PUVOD_DAT;
  int32_t ETAT_TO = 0, ETAT_TV = 0, ETAT = 0, ETAT_TVYB = 0;
  std::string LHP_Z_OD, LHP_Z_DO, LHP_Z_TAX, LHP_TAX, LHP_LIC, LHP_Z_LIC;
  double MVYCH_DO40 = 0, VYCH_DO40 = 0;
  int32_t TEZ_PROC = 0, NOR_PAS = 0, LHC_PN_PRO = 0;
  int32_t LHC_IND = 0, LHC_IND_TV = 0, LHC_IND_TO = 0, LHC_MAX = 0, LHP_NEZDAR = 0;
  std::string KU_DATUM;
  bool VerzeProDera1 = false, VerzeProSRZDolbeny = false, VerzeProVorna = false;
  bool ExportProDAZ = false;
  bool VerzeProLomav = false;
  std::string LHO;
  // How a compulsory MZD share is decided (0, 1 or 2; unpublished).
  uint8_t ZpusobVyplneniPovinnehoMZD = 2;
  TElement* Odkaz = nullptr;   // unpublished reference

  // The code for the XML export, translated through the tables of the
  // enterprise codes (see the .cpp); LHC_KOD when that fails.
  int32_t GetLHC_KOD_XML();
  void SetLHC_KOD_XML(int32_t value) { LHC_KOD = value; }
  std::string GetUKVR_KOD() { return UKVR_KOD.empty() ? "0" : UKVR_KOD; }
  void SetUKVR_KOD(const std::string& value) { UKVR_KOD = value; }
  std::string GetLHO() { return LHO; }
  // "A" stays "A" (blanks removed, upper-cased), anything else is "N".
  void SetLHO(const std::string& value);
  std::string GetMVYCH_DO40_XML();
  std::string GetVYCH_DO40_XML();
  void SetMVYCH_DO40_XML(const std::string& value);
  void SetVYCH_DO40_XML(const std::string& value);
  int32_t GetETAT_TO_XML() { return ETAT_TO; }
  void SetETAT_TO_XML(int32_t value) { ETAT_TO = value; }
  int32_t GetETAT_TV_XML() { return ETAT_TV; }
  void SetETAT_TV_XML(int32_t value) { ETAT_TV = value; }

  TOddeleniMN* GetOddeleniMN();
  TOddeleni* GetOddeleni();
  // The last stand of the current division; nullptr without one.
  TPorost* LastPorost();
  // The stand group to move to at the end of the division (see the .cpp).
  TPorostniSkupina* LastPorostniSkupina();
  // The owners of the printing program: one at a time, created on first use.
  TMajitelMN* GetMajitelMN();
  TMajitel* GetMajitel();

  // The chains of current elements from the unit down.
  TOddeleni* GetAktualniOddeleniVzdy();
  TDilec* AktualniDilecVzdy();
  TPorost* GetAktualniPorostVzdy();
  TPorostniSkupina* GetAktualniPorostniSkupinaVzdy();
  TEtaz* GetAktualniEtazVzdy();
  TDrevina* GetAktualniDrevinaVzdy();
  TDrevina* AktualniDrevinaVzdyN();
  TPoskozeni* AktualniPoskozeniVzdy();
  TZalesneni* AktualniZalesneniVzdy();
  TZalesneni* GetAktualniZalesneniVzdyN();
  TZvlSt* GetAktualniZvlStVzdy();
  TJinyPozemek* GetAktualniJinyPozemekVzdy();
  TOstatni* AktualniOstatniVzdy();
  TBezlesi* GetAktualniBezlesiVzdy();
  // The current register row of the current storey ("Vzdy" when it has none).
  TRadekLHEvidence* AktualniRadekLHEvidenceVzdy();

  TOddeleni* AktualniOddeleniKdyzJe();
  TDilec* AktualniDilecKdyzJe();
  TPorost* AktualniPorostKdyzJe();
  TPorostniSkupina* AktualniPorostniSkupinaKdyzJe();
  TEtaz* AktualniEtazKdyzJe();
  TDrevina* AktualniDrevinaKdyzJe();
  TPoskozeni* AktualniPoskozeniKdyzJe();
  TZalesneni* AktualniZalesneniKdyzJe();
  TJinyPozemek* AktualniJinyPozemekKdyzJe();
  TOstatni* AktualniOstatniKdyzJe();
  TBezlesi* AktualniBezlesiKdyzJe();

  // What the management-set rules keep for the unit while it lives: its
  // named-property view and their compiled conditions.
  TManagementSetRuleCache& ManagementSetRuleCache();

 private:
  TOddeleniMN* oddeleni_ = nullptr;
  TMajitelMN* majitele_ = nullptr;
  std::unique_ptr<TManagementSetRuleCache, void (*)(TManagementSetRuleCache*)> ruleCache_{nullptr, nullptr};
};

class TOddeleni : public TLesniSlozenyPrvek {
  SX_CLASS(TOddeleni)
 public:
  TOddeleni();

  uint8_t ChybaTransformace = 0;  // error flag of the owner transformation
  bool Ulozeno = false;
  int32_t ODD = 0;

  void SetODD(int32_t value);
  int32_t GetOwnerLHC_KOD();
  std::string GetOwnerLHC_NAZ();

  TDilecMN* GetDilecMN();
  TDilecMN* GetSmazanyDilecMN();
  TDilec* GetDilec();
  TDilec* GetDilecAt(int index);
  void DeleteDilec(TDilec* child);
  std::vector<TLesniMnozina*> SmazaneMnoziny() override;
  void MarkAllEdited();

  // Cell colours and entry modes around saving and loading.
  void SetZpZadFromColours();
  void SetColoursFromZpZad(bool& conflict);
  void SetStoreyFlagsFromColours();

  // The storeys of the division, compartment by compartment.
  std::vector<TEtaz*> Etaze();

  // Follow flags and intervention records of the conversion program (Mensuration.cpp).
  void SpoctiPodil_TO_P();
  void NastavMenitPlochy();
  void ClearTO_P_P0135();
  void ClearPlannedInterventions();
  void ApplyP0135();
  void ClearNasobnyVlastnik();

  // The compartment of that designation, or nullptr; the current one stays.
  TDilec* DilecJmenem(const std::string& designation);
  // With the owner-transformation switch on, every row of Rows (elements
  // with ODD and DIL) that names this division goes to the list of its
  // compartment; a row naming a missing compartment is reported and ends
  // the run. OwnerTransformation.cpp.
  static void ApplyOwnerTransformation(TOddeleni* division, TLesniMnozina* rows);
  // Printing of stands with new designations: the parts of the division
  // found in the table (FindRenumberedStand) get their new designation, the
  // others are freed.
  static void KeepPartsListedInTable(TOddeleni* division, db::TDataSet* table);
  // A division identifier from the organisation levels of the first stand.
  int32_t Id_z_Orgur();
  // After loading: the first elements become current; an empty division or
  // compartment gets the placeholder "-".
  void InitAktualniPrvky();
  // Frees the zero codes from the protection lists of every area element of
  // every stand (DivisionAreaElements.cpp).
  void SmazNulovaCislaOchrany();
  // Every stand group, unstocked land and other land of every stand gets its
  // cadastral-parcel set with at least one part (other areas are left alone).
  void DoplnCastiParcel();
  // The same two operations under the names the data store and the exchange
  // export use.
  void RemoveZeroProtectionCodes() { SmazNulovaCislaOchrany(); }
  void EnsureParcelParts() { DoplnCastiParcel(); }
  // The vegetation zone (first digit of SLT) and the SLT of the largest area.
  int32_t PredominantLVS();
  std::string PredominantSLT();

 private:
  TDilecMN* dilce_ = nullptr;
  static constexpr int kSmazaneDilce = kFirstLevelSet;
};

class TDilec : public TLesniSlozenyPrvek {
  SX_CLASS(TDilec)
 public:
  rtl::TShortText DIL;
  // "ODD 12" + DIL, and "12" + DIL; DIL alone without a division.
  std::string GetCeleOznaceni();
  std::string GetCeleOznaceniKratce();
  // The stand of that designation, or nullptr; the current one stays.
  TPorost* PorostJmenem(const std::string& designation);
  // The same for the table readers (PlanLookups.cpp).
  static TPorost* NajdiPorostBezZmenyAktualniho(TDilec* compartment, const std::string& designation);
  TPorost* GetPorost();
  // "1/2": the storeys of group 2 move into group 1 in every stand (see the .cpp).
  void MergeStandGroups(const std::string& text, bool recomputeAreas);

  void SetDIL(const std::string& value);
  TDescriptorNames VlastnostiNames() override;

  TPorostMN* GetPorostMN();
  // The set of stands when the compartment has one (none is made).
  TPorostMN* ExistingPorostMN();
  TPorostMN* GetSmazanyPorostMN();
  TPorost* GetPorostAt(int index);
  void DeletePorost(TPorost* child);
  std::vector<TLesniMnozina*> SmazaneMnoziny() override;
  void MarkAllEdited();
  TOddeleni* OwnerOddeleni();

  // The owner-transformation rows handed to the compartment, in the order
  // given; rows freed since then are left out. Not owned.
  std::vector<TElement*> TransformaceDleMajitele();
  void AddTransformaceDleMajitele(TElement* row);

 private:
  TPorostMN* porosty_ = nullptr;
  static constexpr int kSmazanePorosty = kFirstLevelSet;
  std::vector<int32_t> transformace_;  // reference numbers of the rows
};

// ---------------------------------------------------------------- stand

class TPorost : public TLesniSlozenyPrvek {
  SX_CLASS(TPorost)
 public:
  ~TPorost() override;

  // The texts first, the numbers behind them in pairs: no room is lost.
  rtl::TShortText POR, PAS_OHR, LES_OBL, LES_PODOBL;
  rtl::TShortText MAJ_KOD;
  rtl::TShortText SDR_POR, DRUH_POZ, OLH_98n;
  rtl::TShortText HIST_ROZD;
  rtl::TShortText HIST_LHPOD, KATEG_ST;
  rtl::TShortText TER_SK_POR_ST;
  rtl::TShortText ZONACE;
  rtl::TShortText Vyb_Les;
  int32_t KAT_SPEC = 0;
  int32_t MAJ_DRUH = 0;
  int32_t HIST_LHC = 0;
  int32_t DRUH_UZIV_ST = 0;
  int32_t CISLO_ZONY = 0;
  int32_t BezPrir = 0;

  // Designation: a blank value is ignored; the stand's name follows POR.
  void SetPOR(const std::string& value);
  // "Porost: " + the compartment's designation + POR; the short form without the label.
  std::string GetCeleOznaceni();
  std::string GetCeleOznaceniKratce();
  TDilec* OwnerDilec();

  // The protection-belt code upper-cased without blanks; "D" for none or "-".
  std::string GetPAS_OHR();
  std::string GetPAS_OHR_XML();
  void SetLES_OBL(const std::string& value);
  void SetLES_PODOBL(const std::string& value);

  // Special statuses as rows: the first three levels, all of them joined.
  std::string GetZVL_STATUT();
  void SetZVL_STATUT(const std::string& value);
  std::string GetZVL_STATUT2();
  void SetZVL_STATUT2(const std::string& value);
  std::string GetZVL_STATUT3();
  void SetZVL_STATUT3(const std::string& value);
  std::string GetZVL_STATUT_XML();
  void SetZVL_STATUT_XML(const std::string& value);
  std::string GetZVL_STATUTLom();
  std::string GetZVL_STATUT_nazev();
  std::string GetHlavniZVL_STATUT();
  // Adds a status once.
  void SetZVL_ST_Pridej(const std::string& value);
  // The first category ("31c" for "31a"/"31b" in the edition for Lomav when
  // a "31c" row exists) and its number ("" for a code not of 2 or 3 characters).
  std::string GetHlavniKATEGORIE();
  std::string GetCisHlKATEG();

  // Owner: name from the enterprise database, the unit's owner list or
  // tb_Majetky; writing the exchange name registers the owner.
  std::string GetMAJ_NAZ();
  void SetMAJ_NAZ_xml(const std::string& value);
  std::string GetMAJ_DR_NAZ();
  // MAJ_DRUH and MAJ_KOD as six characters.
  std::string GetVLASTNIK();
  void SetVLASTNIK(const std::string& value);
  std::string GetOlH_DleTb_Majetky();

  // Professional forest manager.
  std::string GetOLH_XML() { return OLH_98n; }
  void SetOLH_XML(const std::string& value);
  std::string GetOLH_nazev();
  std::string GetOLH_LIC();
  std::string GetOLH_PRAV_TIT();
  std::string GetOLH_ID();

  // Organisation units as rows of levels 1 to 3.
  std::string GetORG_UROVEN1();
  std::string GetORG_UROVEN2();
  std::string GetORG_UROVEN3();
  void SetORG_UROVEN1(const std::string& value);
  void SetORG_UROVEN2(const std::string& value);
  void SetORG_UROVEN3(const std::string& value);
  std::string GetORG_UROVEN();
  void SetORG_UROVEN(const std::string& value);
  std::string GetORG_UROVEN1_nazev();
  std::string GetORG_UROVEN2_nazev();
  std::string GetORG_UROVEN3_nazev();

  // Names from code lists.
  std::string GetSDR_POR_nazev();
  std::string GetPAS_OHR_nazev();
  std::string GetDRUH_POZ_nazev();
  std::string GetLES_OBL_nazev();
  std::string GetLES_PODOBL_nazev();

  // The description text: lines joined with "@$&" after the 4th, 5th and 7th
  // line and a blank elsewhere; writing splits at "@$&".
  std::string GetPOR_TEXT_1Radek();
  std::string GetPOR_TEXT_Vse();
  void SetPOR_TEXT_Vse(const std::string& value);
  std::string GetPOR_TEXT_Vse_BezZavin();
  // Appends a note that the text does not hold yet.
  void SetPRIDPOZN(const std::string& value);

  // Areas of the stand groups (area rule) and their measured areas.
  double GetPOR_P();
  double GetPOR_V();
  int32_t GetPocetSkupinBezlaJPaOst();
  int32_t GetNejvyssiPocetzBzlJPOst();
  // Rebuilds the area table by cadastral area and gives its rows in use.
  int32_t GetPocetKatastruZeSkupin();
  std::string GetKategorieVcetnePrekryvu_zTabulkyPorostu();
  std::string GetZvlStVcetnePrekryvu_zTabulkyPorostu();
  std::string GetTexty_Z_KategPor();
  // Writes CHKO_Z_KOD of all land of the stand; reads 0.
  int32_t GetCHKO_Z_POR() { return 0; }
  void SetCHKO_Z_POR(int32_t value);

  // PLT, merged PLT and CIL_HS computed into the stand's land.
  void SpoctiPLT_DoPorostu();
  void SpoctiPLTSlouceny_DoPorostu();
  void SpoctiCIL_HS_DoPorostu();
  // The last stand group whose PSK without blanks equals the text without blanks.
  TPorostniSkupina* FindPorostniSkupina(const std::string& text);
  // The areas of the unstocked land below the stand.
  double SumBezlesiArea();

  // ---- stand tables and nature protection (StandTables.cpp, NatureProtection.cpp)
  // The categories (joined by "/", "10" without rows) and special statuses
  // of the stand in the per-stand tables.
  std::string GetKategorieZTb_PorKtg();
  std::string GetZvlStZTb_PorZvl();
  void UpdateKategorieVcetnePrekryvu();
  void UpdateZvlStVcetnePrekryvu();
  // The tables' texts merged into POR_TEXT_Vse.
  void LoadKategorieFromPorKtg();
  void LoadZvlStFromPorZvl();
  void DoplnTextyZKategPor();
  // The operations of the land over all land of the stand.
  void DoplnOchrPrirDleKategPor_DoPorostu();
  void DoplnPoznamkyDleKategPor_DoPorostu();
  void VynulujNuloveKody_DoPorostu();
  // The stand groups, unstocked land, other land and other areas in this order.
  std::vector<TLesniPlosnyPrvek*> AreaElements();
  // Empties the owner-number lists of the stand's area elements (Mensuration.cpp).
  void ClearNasobnyVlastnik();

  // ---- storey designations over all stand groups (StoreyRules.cpp)
  // Storeys of the number of the code (CisloEtaze) without an index (a
  // blank third character), with one, and of the same code without blanks.
  int32_t PocetEtaziBezIndexu(const std::string& code);
  bool ExistujeEtazBezIndexu(const std::string& code) { return PocetEtaziBezIndexu(code) > 0; }
  int32_t PocetEtaziSIndexem(const std::string& code);
  bool ExistujeEtazSIndexem(const std::string& code) { return PocetEtaziSIndexem(code) > 0; }
  int32_t PocetEtaziStejnychBezMezer(const std::string& code);
  // A younger storey of the same number with a higher index than the code's.
  bool ExistujeMladsiEtazSVyssimIndexem(const std::string& code, int32_t age, std::string& designation);
  // More than one storey of the code, or none at all (reported).
  bool EtazNeniJedinecna(const std::string& code);
  std::vector<TEtaz*> Etaze();

  TStringList* GetPOR_TEXT();
  // The region codes as read: a stand of data-source kind 6 gives the first
  // two characters of the region followed by a blank.
  std::string GetLES_OBL();
  std::string GetLES_OBL_XML();
  std::string GetLES_PODOBL_XML();
  TDescriptorNames VlastnostiNames() override;

  // Takes out (without freeing) the special statuses that the book does not print.
  void RemoveUnprintedZvlSt();
  // The area table by cadastral area: one row per KU_KOD of the stand
  // groups with their summed area; PocetKatastruVTabulce rows in use.
  void BuildKatastrTable();
  // The row PoradiAktualnihoKatastruZeSkupin of the area table: its code,
  // the code's name and its area.
  std::string GetKatastrZeSkupin();
  std::string CadastralAreaName();
  double GetPlochaKatastruZeSkupin();
  // The row of a code among the rows in use; 0 when none.
  int32_t FindKatastrRow(const std::string& code);
  // True when every part of the stand has the same text of the property;
  // value is that text, "prvni hodnPole" without parts, else the last one read.
  static bool SameValueInParts(TPorost* stand, const std::string& propName, std::string& value);

  TPorostniSkupinaMN* GetPorostniSkupinaMN();
  TBezlesiMN* GetBezlesiMN();
  TJinyPozemekMN* GetJinyPozemekMN();
  TOstatniMN* GetOstatniMN();
  // The sets of the stand when it has them (none is made).
  TPorostniSkupinaMN* ExistingPorostniSkupinaMN();
  TBezlesiMN* ExistingBezlesiMN();
  TJinyPozemekMN* ExistingJinyPozemekMN();
  TOstatniMN* ExistingOstatniMN();
  TPorostniSkupina* GetPorostniSkupina();
  TBezlesi* GetBezlesi();
  // A copy counting as new, with its statuses, categories, stand groups
  // (deep), unstocked, other land and other areas (PlanLookups.cpp).
  static TPorost* CopyDeep(TPorost* stand);
  TPorostniSkupinaMN* GetSmazanyPorostniSkupinaMN();
  TBezlesiMN* GetSmazanyBezlesiMN();
  TJinyPozemekMN* GetSmazanyJinyPozemekMN();
  TOstatniMN* GetSmazanyOstatniMN();
  TPorostniSkupina* GetPorostniSkupinaAt(int index);
  TBezlesi* GetBezlesiAt(int index);
  TJinyPozemek* GetJinyPozemekAt(int index);
  TOstatni* GetOstatniAt(int index);
  TJinyPozemek* GetJinyPozemek();
  TOstatni* GetOstatni();
  void DeletePorostniSkupina(TPorostniSkupina* child);
  void DeleteBezlesi(TBezlesi* child);
  void DeleteJinyPozemek(TJinyPozemek* child);
  void DeleteOstatni(TOstatni* child);
  std::vector<TLesniMnozina*> SmazaneMnoziny() override;
  void MarkAllEdited();

 private:
  friend class TLHC;
  TStringList* text_ = nullptr;
  TPorostniSkupinaMN* skupiny_ = nullptr;
  TBezlesiMN* bezlesi_ = nullptr;
  TJinyPozemekMN* jine_ = nullptr;
  TOstatniMN* ostatni_ = nullptr;
  enum : int { kSmazaneSkupiny = kFirstLevelSet, kSmazaneBezlesi, kSmazaneJine, kSmazaneOstatni };
  static_assert(kSmazaneOstatni < kSideSets);
};

// ---------------------------------------------------------------- area elements

class TLesniPlosnyPrvek : public TLesniPrvek {
  SX_CLASS(TLesniPlosnyPrvek)
 public:
  double StaraPlocha = 0, Plocha0 = 0, Vymera = 0, Plocha = 0;
  double PlochaDleP0110 = 0, VymeraDleP0110 = 0;
  int32_t KVAL_P = 0, KAT_PAR_KOD = 0;
  rtl::TShortText SKUPPARC;
  int32_t LLES_URAD = 0, KU_KOD = 0;
  rtl::TShortText Zona1, PLT, LT, SLT;
  int32_t PO_KOD = 0, CHKO_KOD = 0, CHKO_Z_KOD = 0, NP_KOD = 0, NP_Z_KOD = 0, PP_KOD = 0, PR_KOD = 0, SCHU_KOD = 0;
  rtl::TShortText MNG_REZIM;
  int32_t LVS = 0;
  bool PouzivatPlochuJakoVymeru = false;  // beside LVS: no room lost

  // The area: the measured area when the element says so, else the area
  // field, rounded to hundredths (halves away from zero). Every area sum of
  // the plan reads areas this way. Writing stores the value as given.
  double GetPlocha();
  void SetPlocha(double value) { Plocha = value; }
  // The area with the stand group's check: values of 0.001 or less are ignored.
  void SetPSK_P(double value) {
    if (value > 0.001) Plocha = value;
  }
  // The area again from KVAL_P: StaraPlocha := Plocha, then Plocha := Plocha0
  // when KVAL_P taken without sign is above 1, else Vymera, rounded to
  // hundredths (halves away from zero).
  void PrepocitejPlochu();
  // Exchange texts of Vymera, of the area and of Plocha0 (decimal point);
  // writing removes blanks and reads either separator.
  std::string GetPSK_V_XML();
  std::string GetPSK_P_XML();
  std::string GetPSK_P0_XML();
  void SetPSK_V_XML(const std::string& value);
  void SetPSK_P_XML(const std::string& value);
  void SetPSK_P0_XML(const std::string& value);

  // LLES_URAD holds an ORP code plus 200000, or a forest-office code below it.
  // LES_URAD and ORP read the code without the offset.
  int32_t GetLES_URAD();
  // Stored by the switch Katastr6mist9Mist (see the .cpp).
  void SetLES_URAD(int32_t value);
  int32_t GetORP() { return GetLES_URAD(); }
  void SetORP(int32_t value) { LLES_URAD = value < 200000 ? value + 200000 : value; }
  // LLES_URAD from a nine-digit territory code.
  void SetLES_URAD_Z_KU_KOD(int32_t kuKod) { LLES_URAD = kuKod / 100000; }
  // LES_URAD from the ORP of a territory in tb_Katastry, or of a six-digit
  // territory through the code lists.
  void SetNactiORPzKU(int32_t kuKod);
  void SetNactiORPzKU6(int32_t kuKod);
  // The ORP of the element's own KU_KOD in tb_Katastry; 0 when unknown.
  int32_t OrpOfKu();
  // The territory code as text ("" for 0); writing registers it in the
  // unit's cadastre list.
  std::string GetKU_KOD_xml();
  void SetKU_KOD_xml(const std::string& value);
  // The territory's name: the enterprise database, the unit's cadastre list,
  // tb_Katastry for codes above 10000000, tb_KU6a for the others; "xx"
  // without a source.
  std::string GetNazevKatastru();
  std::string GetLES_URAD_Nazev();
  std::string GetLES_URAD_NazevBezCisla();
  // The region (NUTS) of a stored ORP code; "*++" for an office code or a failure.
  std::string GetKRAJ();
  std::string GetKVAL_P_nazev();

  // The owner numbers joined by "$" ("0" for none) and by "/".
  std::string GetCISLO_TEL_XML();
  void SetCISLO_TEL_XML(const std::string& value);
  std::string GetCISLO_TEL_Lom();
  void SetCISLO_TEL_Lom(const std::string& value);
  void SetPridejCislo_TEL(const std::string& value);

  void SetLT(const std::string& value);
  // The stored SLT, else the first two characters of LT, else LT.
  std::string GetSLT();
  std::string GetPLT_XML();
  std::string GetPLT_nazev();
  // PLT, merged PLT and target management set from LT and the stand's
  // forest region and subregion ("není čísel" and -11 without code lists).
  std::string SpoctiPLT();
  std::string SpoctiPLTSlouceny();
  int32_t SpoctiCIL_HS();
  // LVS, else the stand's dominant zone, else the division's.
  int32_t GetLVS_XML();
  std::string GetLVS_Nazev();

  TNasobny_VlastnikMN* GetNasobny_VlastnikMN();
  // The set of owner numbers when the element has one (none is made).
  TNasobny_VlastnikMN* ExistingNasobny_VlastnikMN();
  TNasobny_LongIntMN* GetEVL_KODmn();
  TNasobny_LongIntMN* GetNPP_KODmn();
  TNasobny_LongIntMN* GetNPR_KODmn();
  TPorost* OwnerPorost();

  // ---- nature protection (NatureProtection.cpp, StandTables.cpp)
  // A list of codes read from a model stream replaces the one the stored
  // texts of the same record made, so that the element keeps one list.
  void SetNextElement(TElement* element) override;
  // The lists of EVL, NPP and NPR codes: joined by "$" (writing rebuilds
  // the list only when the text without blanks differs), by "/", and the
  // exchange text ("0" for an empty list; "0" written empties it).
  std::string GetEVL_KOD();
  void SetEVL_KOD(const std::string& value);
  std::string GetEVL_KODLom();
  void SetEVL_KODLom(const std::string& value);
  std::string GetEVL_KOD_XML();
  void SetEVL_KOD_XML(const std::string& value);
  std::string GetNPP_KOD();
  void SetNPP_KOD(const std::string& value);
  std::string GetNPP_KODLom();
  void SetNPP_KODLom(const std::string& value);
  std::string GetNPP_KOD_XML();
  void SetNPP_KOD_XML(const std::string& value);
  std::string GetNPR_KOD();
  void SetNPR_KOD(const std::string& value);
  std::string GetNPR_KODLom();
  void SetNPR_KODLom(const std::string& value);
  std::string GetNPR_KOD_XML();
  void SetNPR_KOD_XML(const std::string& value);
  std::string GetSCHU_KOD_XML() { return std::to_string(SCHU_KOD); }
  void SetSCHU_KOD_XML(const std::string& value);
  // Every kind in one text: "EVL:12/34; PO:5; CHKO:3; CHKO-Z:2; ..." (only
  // kinds with a value). Writing sets every kind; missing kinds are cleared.
  std::string GetOCHR_PRIR();
  void SetOCHR_PRIR(const std::string& value);
  std::string GetOCHR_PRIR_telvava();
  int32_t GetOCHR_PRIR_pocet_RadkuProTisk();
  // The names, each line ended by "@$&".
  std::string GetOCHR_PRIR_Nazvy();
  std::string GetPO_Nazev();
  std::string GetCHKO_Nazev();
  std::string GetCHKO_Z_Nazev();
  std::string GetNP_Nazev();
  std::string GetNP_Z_Nazev();
  std::string GetPP_Nazev();
  std::string GetPR_Nazev();
  // Empty for 0; "*" when the unit's list of contractually protected areas is empty.
  std::string GetSCHU_Nazev();
  // The name of the index-th code of a list (from 0).
  std::string EvlName(int index);
  std::string NppName(int index);
  std::string NprName(int index);
  // Help views: the name (the zone) when the code is not 0, else empty; the
  // names of a list joined by "@$&".
  std::string GetPO_Nazev_HEL();
  std::string GetCHKO_Nazev_HEL();
  std::string GetNP_Nazev_HEL();
  std::string GetPP_Nazev_HEL();
  std::string GetPR_Nazev_HEL();
  std::string GetSCHU_Nazev_HEL();
  std::string GetCHKO_Z_KOD_HEL();
  std::string GetNP_Z_KOD_HEL();
  std::string GetEVL_NazevMN_HEL();
  std::string GetNPP_NazevMN_HEL();
  std::string GetNPR_NazevMN_HEL();
  // "  PO=5 ,kod není v poradku." for every code without a name.
  std::string GetChybaVOchrPrir();

  // Kind "EVL", "PO" ... (blanks and case ignored) holds the code; "*": any.
  bool HasProtection(const std::string& kind, const std::string& code);
  // The zone of CHKO or NP is the given one; "*" and "" match any.
  bool ZoneMatches(const std::string& kind, const std::string& zone);
  // In a Natura 2000 site: special status 55 or 56 of the stand, an EVL
  // code or a bird area.
  bool JeNatura();
  void VymazOchrPrir();
  // Drops the codes 0 from the lists.
  void VynulujNuloveKody();

  // The codes from the per-stand tables (or from the stand-category table
  // when the separate-tables switch is off; `ask`: a changed text is
  // confirmed by the user). `keep` is accepted for the callers and not used.
  void DoplnOchrPrirDleKategPor(bool ask, bool keep = false);
  // The texts of the per-stand protection tables into the stand text or the
  // group note.
  void DoplnTextyOchrPrir();
  // Notes of the per-stand tables, or of the stand-category table.
  void DoplnPoznamkuDleKategPor();

  // Lines of the management book for the kinds not shared by all land of
  // the stand, and how many printed lines they take.
  std::string ChkoText();
  std::string SmallReservesText();
  std::string NaturaText();
  int32_t ProtectionLineCount();

 private:
  TNasobny_VlastnikMN* vlastnici_ = nullptr;
  // The protection code list kept at `place`, found by its name or made.
  TNasobny_LongIntMN* CodeList(int place, const char* name);

 protected:
  enum : int { kEvl = kFirstLevelSet, kNpp, kNpr, kFirstAreaSet };
};

class TPorostniSkupina : public TLesniPlosnyPrvek {
  SX_CLASS(TPorostniSkupina)
 public:
  TPorostniSkupina();

  rtl::TShortText PSK_Nactene;
  // The designation; the sets holding the group find it by it.
  TDesignationText PSK{*this};
  int32_t PRIB_VZD = 0, CIL_HS = 0;
  rtl::TShortText HOSP_TVAR, TER_TYP, Terenni_skupina;
  int32_t Uzivatel = 0, HOSP_ZP = 0;
  rtl::TShortText DAN, PSK_TEXT;
  int32_t SRAFA = 0;
  int32_t ZPUSOB_P0135 = 0;
  std::array<double, 5> PlochyZasahu{};  // the first is TO_P_P0135
  double Proc_P0135 = 0, ProcTO_P0135 = 0;
  rtl::TShortText StareOzn;
  rtl::TShortText Face, BotanLok, ZoolLok, StupPrir, TypManag, TxtNepis;
  rtl::TShortText KodPrirStan, Biotop, RSO, Revize, Prioritni;
  rtl::TShortText StupPriroz, KodLokDruh;
  int32_t Rok_Sum = 0;
  int32_t PocetCasti = 0;

  // Designation: normalised as a stand-group designation; a designation
  // that another group of the set has already is refused with a message.
  void SetPSK(const std::string& value);
  std::string GetPSK_XML();
  std::string GetOzn() { return PSK; }
  // The stand's designation + " Skup: " + PSK; the short form joins the
  // stand's short designation and PSK without blanks.
  std::string GetCeleOznaceni();
  std::string GetCeleOznaceniKratce();

  // The area from the data-entry grid: the storeys follow it.
  void SetPSK_P_TAX(double value);
  // KVAL_P and the area computed from it as for land without stand; the
  // storeys follow the new area (with or without their stocks).
  void SetPSK_KVAL_Vypocet(int32_t value);
  void SetPSK_KVAL_BezVypoctu(int32_t value);
  double GetPSK_PzEtaz_PP();
  int32_t GetCelZakmZEtazi();

  // The storeys' follow flags from the hand-entry colour of their cells.
  void SetMenitFlags();
  // Storeys fitted to a changed area, their stocks and shares recomputed,
  // then their ETAZ_PP; the second form leaves the stocks alone.
  void RecalcStoreys();
  void RecalcStoreysWithoutStocks();
  // Fits the storeys to a changed area (Mensuration.cpp).
  virtual void PrepocitejPlochyEtazi();
  // Each storey's PODIL_ET from its ETAZ_PS and the group's area, in whole
  // percent, halves to even; a single storey holds 100. For layouts that
  // carry the storeys' areas but not their shares. False, the shares left
  // as they are, when the group has several storeys and an area of 0.
  bool DoplnPodilyEtaziDlePloch();
  // The shares DoplnPodilyEtaziDlePloch gives storeys of these areas in a
  // group of this area, storey by storey; nothing when it leaves them.
  static std::optional<std::vector<int32_t>> PodilyEtaziDlePloch(double area, const std::vector<double>& storeyAreas);
  // The protocol line for a group whose shares that left as they were.
  std::string PodilyEtaziBezPlochyText();
  // Every storey's ETAZ_PP from the group's area (see the .cpp).
  void ComputeETAZ_PP();
  // What ComputeETAZ_PP would set, storey by storey in the set's order;
  // nothing is changed.
  std::vector<double> ComputedETAZ_PP();

  // The distinct storey codes between "   " and "ZZZ", largest first, joined by "/".
  std::string GetPSKzEtazi3();
  // The storey codes, last storey first, joined by "/".
  std::string GetPSKzEtaziProKont1();
  // The last storey whose code without blanks equals the text without blanks.
  TEtaz* FindEtaz(const std::string& text);
  int32_t GetPocetRadkuProPlanPece();

  // The note with its sections "NMD:" and "DTO:".
  bool GetJePritomenNMD_DTO();
  std::string GetNMD_Text();
  std::string GetDTO_Text();
  std::string GetPoznamka_Text();
  // Adds a text the note does not hold yet, before its sections.
  void SetPRIDPOZN(const std::string& value);

  void SetDAN(const std::string& value);
  std::string GetSTAN_RADA();
  std::string GetMAJ_KOD();
  int32_t GetMAJ_DRUH();
  std::string GetTER_TYP_Nazev();
  std::string GetHOSP_ZP_Nazev();
  std::string GetDAN_Nazev();
  std::string GetPOT_VLAST_Nazev();
  std::string GetTypManag_Nazev();
  std::string GetTYP_STANOVISTE_Nazev();
  std::string GetPocetCastiSlovne();

  // Interventions summed over the storeys; writing loads an intervention
  // of the GIS felling table into the storeys.
  double GetSkup_TO_P();
  double GetSkup_TV_P();
  double GetSkup_PRO_P();
  double GetSkup_TV_PRO_P();
  double GetSkup_PomRek_DomVyst() { return 0; }
  void SetSkup_TO_P(double value);
  void SetSkup_TV_P(double value);
  void SetSkup_PRO_P(double value);
  void SetSkup_TV_PRO_P(double value);
  void SetSkup_PomRek_DomVyst(double value);
  // The intervention area in the slot that SRAFA selects (0 for none).
  double GetPl_Zasahu_P0135();
  void SetPl_Zasahu_P0135(double value);

  // The mark of the group by the national park's directive: "1" to "4",
  // "0" without a directive row.
  std::string ZnakPSKDleVORNA();
  // Writes the mark as "ZnakPSKDleVORNA=<mark>;" at the head of TxtNepis.
  void UpdateZnakPSKDleVORNAInNote();

  TDescriptorNames VlastnostiNames() override;

  // The group's area from its storeys' ETAZ_PP; the storeys' stocking and
  // ETAZ_PS follow it.
  void AreaFromStoreys();
  // The storey whose management set the old stand layouts show.
  static TEtaz* GetEtazForHS(TPorostniSkupina* group);

  TEtazMN* GetEtazMN();
  // The set of storeys when the group has one (none is made).
  TEtazMN* ExistingEtazMN();
  TEtazMN* GetSmazanyEtazMN();
  TCastParcelyMN* GetCastParcelyMN();
  TEtaz* GetEtaz();
  TCastParcely* GetCastParcely();
  // The group names the designation in its "take::" list (PlanLookups.cpp).
  static bool JeVSeznamuTake(TPorostniSkupina* group, const std::string& designation, bool& error);
  static TPorostniSkupina* CopyDeep(TPorostniSkupina* group);
  TEtaz* GetEtazAt(int index);
  void DeleteEtaz(TEtaz* child);
  std::vector<TLesniMnozina*> SmazaneMnoziny() override;
  void MarkAllEdited();

 private:
  // The intervention of a kind in the one storey that has it (nullptr with a
  // message when none or several have it).
  TEtaz* SingleStoreyWith(double TEtaz::*area, const char* noneMessage, const char* severalMessage);
  TEtazMN* etaze_ = nullptr;
  enum : int { kSmazaneEtaze = kFirstAreaSet, kParcely };
  static_assert(kParcely < kSideSets);
};

class TCastParcely : public TLesniPlosnyPrvek {
  SX_CLASS(TCastParcely)
 public:
  rtl::TShortText PAR_SKU_KN, PAR_CIS, PAR_POD, PAR_DIL;
  double CP_P0r = 0;
  rtl::TShortText CP_CAST, DRUH_POZ;
  int32_t GetCP_P0();
  int32_t GetPAR_P0();
  int32_t GetPAR_V();
};

// Area element without stand: unstocked land, other land and other areas.
class TLesniPlosnyNeporostniPrvek : public TLesniPlosnyPrvek {
  SX_CLASS(TLesniPlosnyNeporostniPrvek)
 public:
  rtl::TShortText VYUZITI, INV_CIS;

  // The list of the kind's descriptors (NamesOfKind).
  void CreateVlastnosti() override;

  // The owner of the stand the element belongs to, and the owner's name
  // (enterprise database, the unit's owner list, tb_Majetky).
  std::string GetMAJ_KOD();
  int32_t GetMAJ_DRUH();
  std::string GetMAJ_NAZ();

  // Plocha and Vymera as fixed-width text (6 characters, 2 decimals);
  // writing uses the stand group's area rules.
  std::string GetP_st();
  void SetP_st(const std::string& value);
  std::string GetV_st();
  void SetV_st(const std::string& value);
  // KVAL_P, then the area computed again from it.
  void SetKVAL_Vypocet(int32_t value);

  // The number within the stand as text; the stand's short designation,
  // the kind's label and the number; the short form without the label.
  std::string GetOzn() { return std::to_string(Number()); }
  std::string GetCeleOznaceni();
  std::string GetCeleOznaceniKratce();
  // The name of the kind code (VYUZITI, trimmed) in the kind's code list;
  // true when that name is empty or found.
  std::string GetDRUH_nazev();
  bool GetDRUHVPoradku();
  // The own SLT, else the stand's prevailing SLT, else the division's.
  std::string GetSLT_Prevazujici();

  TCastParcelyMN* GetCastParcelyMN();
  TCastParcely* GetCastParcely();

 protected:
  // The kind's number, label (" Bezlesí: " ...) and code list of kinds.
  virtual int32_t Number() { return 0; }
  virtual const char* KindLabel() { return ""; }
  virtual const char* KindTable() { return ""; }
  // The descriptors of the kind (names kept for the program's life), then
  // those of the nature-protection codes.
  static TDescriptorNames NamesOfKind(const std::vector<std::string>& kindNames);

 private:
  static constexpr int kParcely = kFirstAreaSet;
};

class TBezlesi : public TLesniPlosnyNeporostniPrvek {
  SX_CLASS(TBezlesi)
 public:
  int32_t BZL = 0;
  rtl::TShortText BZL_VYUZ;
  void SetBZL(int32_t value);
  TDescriptorNames VlastnostiNames() override;

 protected:
  int32_t Number() override { return BZL; }
  const char* KindLabel() override;
  const char* KindTable() override { return "TB_Cis_Bezl"; }
};

class TJinyPozemek : public TLesniPlosnyNeporostniPrvek {
  SX_CLASS(TJinyPozemek)
 public:
  int32_t JP = 0;
  rtl::TShortText JP_PUPFL, DRUH_POZ, JP_VYUZ;
  void SetJP(int32_t value);
  // The name of DRUH_POZ in the code list of plot kinds.
  std::string GetDRUH_POZ_JP_nazev();
  TDescriptorNames VlastnostiNames() override;

 protected:
  int32_t Number() override { return JP; }
  const char* KindLabel() override;
  const char* KindTable() override { return "TB_Cis_Jine"; }
};

class TOstatni : public TLesniPlosnyNeporostniPrvek {
  SX_CLASS(TOstatni)
 public:
  int32_t OP = 0;
  rtl::TShortText DRUH_POZ, OP_VYUZ;
  void SetOP(int32_t value);
  TDescriptorNames VlastnostiNames() override;

 protected:
  int32_t Number() override { return OP; }
  const char* KindLabel() override;
  const char* KindTable() override { return "TB_Cis_Ost"; }
};

// ---------------------------------------------------------------- storey and its rows

class TEtaz : public TLesniPrvek {
  SX_CLASS(TEtaz)
 public:
  ~TEtaz() override;
  // The members go by size (eight-byte ones, four-byte ones, the flags
  // last), so that no room is lost between them.
  rtl::TShortText ETAZ, ETAZ_nactene;
  double ETAZ_PP = 0, ETAZ_PS = 0;
  rtl::TShortText ODVOZ_TEZ;    // the written extraction code; reading computes it
  rtl::TShortText HOSP_TV, EtVedle, EKOL_HOD, STR_VRS;
  double PRO_P = 0;
  rtl::TShortText PRO_NAL;
  double TV_P = 0;
  rtl::TShortText TV_NAL;
  double TO_P = 0;
  rtl::TShortText TO_NAL, TO_DUVOD, TO_ZPUSOB;
  double TBH_P = 0;
  double TVYB_P = 0;
  rtl::TShortText TVYB_NAL;
  rtl::TShortText ChybaHSDlePhs;
  double Podil_TO_P = 0;
  rtl::TShortText DruhZalesneni{"-"};  // the storey's own planting kind
  double PlochaZalesneniEtaze = 0;  // the storey's own planting area
  int32_t HS = 0;
  int32_t PODIL_ET = 100, OBMYTI = 0, OBN_DOBA = 0, POC_OBNOVY = 0, VEK = 0, ZAKM = 0, KVAL_HS = 0, M_Z_ZASOBY = 0;
  int32_t M_TEZ_PROC = -1;  // -1: not entered
  int32_t Rok_zjisteni_zasoby = 0;
  int32_t MZD = 0;
  int32_t PRO_POC = 0;
  int32_t TV_POC = 0;
  int32_t ProcentoTBH = 0;
  int32_t ZP_TEZ_ST = 0, TER_TYP_ST = 0, NALEH_ST = 0;
  bool ETAZ_PSMenit = false;
  bool PRO_PMenit = false;
  bool TV_PMenit = false;
  bool TO_PMenit = false;
  bool PlochaZalesneniMenit = false;


  // ---- codes (Storey.cpp)
  // Normalised as a storey code; the storey in a set is renamed "ETAZ" + code.
  void SetETAZ(const std::string& value);
  std::string GetETAZ_XML();
  void SetETAZ_XML(const std::string& value);
  // "A" or empty; any other value leaves the field as it is.
  void SetEtVedle(const std::string& value);
  // MZD: -1 means not given.
  std::string GetMZDs() { return MZD == -1 ? std::string() : std::to_string(MZD); }
  void SetMZDs(const std::string& value);
  int32_t GetMZDi() { return MZD == -1 ? 0 : MZD; }
  void SetMZDi(int32_t value) { MZD = value; }
  // The compulsory MZD share as the exchange files write it.
  std::string GetMZD_xml();
  int32_t GetIEtaze();

  // ---- intervention areas and planting
  double GetTV_P_TAX() { return TV_P; }
  double GetTO_P_TAX() { return TO_P; }
  // The thinning and final-felling updates of the mensuration calculations.
  virtual void SetTV_P_TAX(double value);
  virtual void SetTO_P_TAX(double value);
  // Final-felling area; a planting area equal to the old one follows it.
  void SetTO_P_ZAL(double value);
  std::string GetZAL_DRUH();
  void SetZAL_DRUH(const std::string& value);
  double GetZAL_P();
  void SetZAL_P(double value);
  double GetZAL_P_TAX();
  void SetZAL_P_TAX(double value);
  std::string GetZAL_DRUH_Telvava();
  // Reading gives the storey totals; writing spreads a total over the
  // species rows (the mensuration calculations).
  int32_t GetEtaz_ZAS_CELKRozpocit() { return GetEtaz_ZAS_CELK(); }
  int32_t GetEtaz_ZAS_HARozpocit() { return GetEtaz_ZAS_HA(); }
  virtual void SetEtaz_ZAS_CELKRozpocit(int32_t value);
  virtual void SetEtaz_ZAS_HARozpocit(int32_t value);

  // ---- exchange texts
  std::string GetETAZ_PP_XML();
  void SetETAZ_PP_XML(const std::string& value);
  std::string GetETAZ_PS_XML();
  void SetETAZ_PS_XML(const std::string& value);
  std::string GetTVYB_P_XML();
  void SetTVYB_P_XML(const std::string& value);
  std::string GetPRO_P_XML();
  void SetPRO_P_XML(const std::string& value);
  std::string GetTV_P_XML();
  void SetTV_P_XML(const std::string& value);
  std::string GetTO_P_XML();
  void SetTO_P_XML(const std::string& value);
  std::string GetZAL_P_xml();
  void SetZAL_P_xml(const std::string& value);
  std::string GetZAL_DRUH_xml();
  void SetZAL_DRUH_xml(const std::string& value);
  int32_t GetZAKM_XML();
  void SetZAKM_XML(int32_t value) { ZAKM = value; }
  // Intervention records of the P0135 kind: the more urgent code, the larger method.
  void SetTO_NAL_P0135(const std::string& value);
  void SetTO_ZPUSOB_P0135(const std::string& value);
  std::string GetPRO_NAL_XML();
  std::string GetTV_NAL_XML();
  std::string GetTO_NAL_XML();
  std::string GetTVYB_NAL_XML();
  std::string GetPRO_NAL_HOSP();
  std::string GetTV_NAL_HOSP();
  std::string GetTO_NAL_HOSP();
  std::string GetTVYB_NAL_HOSP();

  // ---- sums over the rows
  int32_t GetEtaz_ZAS_CELK();
  int32_t GetEtaz_ZAS_HA();
  int32_t GetZastoupeniDrevin();
  int32_t GetEtaz_POCET_KMENU();
  int32_t GetEtaz_VYCETNI_ZAKLADNA();
  int32_t GetEtaz_TVyb();
  int32_t GetEtaz_TL8_16();
  int32_t GetEtaz_TL16_24();
  int32_t GetEtaz_TL24_36();
  int32_t GetEtaz_TL36_52();
  int32_t GetEtaz_TL52_72();
  int32_t GetEtaz_TL72_plus();
  int32_t GetEtaz_OBJ_SOUS();
  int32_t GetEtazN_ObjemHaTV();
  int32_t GetEtaz_TV();
  int32_t GetEtaz_TO();
  int32_t GetEtazZAS_CELzeZASTaZAKM();
  double GetRedukovanaPlochaT0();
  double GetRedukovanaPlochaEtDleZasoby();
  int32_t GetZastoupeniDrevinZal();
  int32_t GetNejmensiTabulkovaZasoba();
  std::string GetDrevinaSMaxZast();
  int32_t GetPocetRadkuDrevVcetnePoskozeni();
  int32_t GetPocetPoskozeniVEtazi();
  int32_t GetPrumernaVyskaProPlanPece();
  bool GetExistujeJedinaProTO_P();
  bool GetExistujeJedinaProTV_P();

  // ---- names
  std::string GetHOSP_TV_nazev();
  std::string GetM_Z_ZASOBY_nazev();
  std::string GetPRO_NAL_nazev();
  std::string GetTV_NAL_nazev();
  std::string GetTO_NAL_nazev();
  std::string GetTVYB_NAL_nazev();
  std::string GetTO_DUVOD_nazev();
  std::string GetTO_ZPUSOB_nazev();
  std::string GetZAL_DRUH_nazev();
  std::string GetTO_ZPUSOB_JenomNazev();
  std::string GetZAL_DRUH_JenomNazev();
  std::string GetHS_nazev();
  bool GetHS_JdeDoSestavDTO();
  std::string GetzasahDlePHS();
  int32_t GetCIL_HSzHS();
  std::string GetTO_NAL();
  std::string GetTO_DUVOD();
  std::string GetTO_ZPUSOB();
  int32_t GetPRO_NALi();
  int32_t GetTV_NALi();

  // ---- flags and small codes
  int32_t GetVekovyStupen();
  int32_t GetDruhVykonu();
  bool GetJeHolina();
  bool GetJeIndex_vxyz();
  int32_t GetPROC_HS();
  int32_t GetM_TEZ_PROC();
  bool IsM_TEZ_PROCStored() { return M_TEZ_PROC != -1; }
  std::string GetODVOZ_TEZ();
  bool GetMusiBytDTO();
  // The conversion program's operations (installed hooks, StoreyHooks.h).
  std::string GetODVOZ_TEZzHS();
  bool CheckHSInCiselnik();

  // ---- storey rules (StoreyRules.cpp)
  // The storey needs an MZD share, by the unit's compulsory-MZD rule.
  bool GetMusiBytMZD();
  // The MZD share and all soil-improving species the MZD rule table
  // prescribes for the management set and the forest type.
  int32_t GetMZDDleHS();
  std::string GetVsechnyMZDr();
  // The share of soil-improving species among the planting rows (100 without rows).
  int32_t GetMZDzeZales();
  // The management set from the categories, by the method the switches
  // choose, and by the older method; a failure is stored or shown.
  int32_t GetHSdleRavlinNas();
  int32_t GetHSdleRavlinNasStary();
  // The older method: the category texts tried in their order, the first
  // answer of 1 or more of the species vote.
  int32_t UrciHSPostaru(std::string& errorText);
  std::vector<std::string> KategoriePostaru();

  // ---- searches by code (ManagementSetLookup.cpp)
  // The last species (planting) row of the code, blanks removed and upper-cased.
  TDrevina* FindDrevina(const std::string& code);
  TZalesneni* FindZalesneni(const std::string& code);
  // A species row of the blank code, unless one exists.
  void AddBlankSpeciesRow();

  // ---- texts
  std::string GetPopisZast();
  std::string GetPopisBonVekZakmZast();
  std::string GetETAZzkrPopis();
  std::string GetPlanovanyZasah();
  std::string GetZalesneniDoPece();
  std::string GetNalehavostProPlanPece();
  std::string GetCeleOznaceni();

  TDescriptorNames VlastnostiNames() override;
  TDrevinaMN* GetDrevinaMN();
  TZalesneniMN* GetZalesneniMN();
  // The species set and the afforestation set when the storey has one
  // (none is made).
  TDrevinaMN* ExistingDrevinaMN();
  TZalesneniMN* ExistingZalesneniMN();
  TDrevinaMN* GetSmazanyDrevinaMN();
  TZalesneniMN* GetSmazanyZalesneniMN();
  TDrevina* GetDrevina();
  TZalesneni* GetZalesneni();
  TDrevina* GetDrevinaAt(int index);
  TZalesneni* GetZalesneniAt(int index);
  void DeleteDrevina(TDrevina* child);
  void DeleteZalesneni(TZalesneni* child);
  std::vector<TLesniMnozina*> SmazaneMnoziny() override;
  TPorostniSkupina* OwnerPorostniSkupina();

  // The register rows of the storey, taken from the unit's register on
  // first use and kept (not a child: never streamed or copied). The key is
  // ODD padded with "-" to 4, DIL, POR, PSK and ETAZ (RegisterRows.cpp).
  TRadekLHEvidenceMN* GetRadekLHEvidenceMN();
  std::string GetRegisterKey();
  static TEtaz* CopyDeep(TEtaz* storey);

  // The stock entry mode of all species rows from M_Z_ZASOBY.
  void ApplyMZZasobyToSpecies();

  // Share and area corrections of the planting rows (see the .cpp).
  void RoundZalesneniShares();
  void BalanceZalesneniAreas();

  // Operations of the stand group on its storeys (StandGroup.cpp). The
  // cleared cells get the default colour where the storey or the row has
  // descriptors.
  // DR_TO of the rows whose DR_TO cell may be recomputed, from the stock,
  // the final felling and the clear felling of the storey.
  void DopoctiDR_TODrevin();
  // Thinning over what the final felling leaves of ETAZ_PS.
  void NastavTVNaZbytek();
  void ZrusPRO();
  void ZrusTV();
  // The species part of ZrusTV.
  void VynulujTVDrevin();
  // A thinning over what the final felling leaves of ETAZ_PS (never below
  // 0), urgency "1", one thinning.
  void NavrhniProbirku();
  void ZrusTO();
  void ZrusZalesneni();

  // ---- mensuration (Mensuration.cpp)
  // The stocking computed from the reduced areas of the rows.
  double GetPocitaneZakmeneniFlo();
  int32_t GetPocitaneZakmeneniInt();
  // The entry modes of the rows from M_Z_ZASOBY.
  void SetZpZadZasFromMethod() { ApplyMZZasobyToSpecies(); }
  // The row that absorbs a rounding difference of the shares; nullptr without rows.
  TDrevina* RowToAdjust();
  // The storey's stocks and species shares, then thinning and final-felling volumes.
  virtual void RecalcStocksAndShares();
  // The shares from the stocks (the action VypoctiZastoupeni).
  void PrepocitejZastoupeni();
  // The final-felling volumes of the rows.
  virtual void DopoctiKubikyTezby();

 private:
  TDrevinaMN* dreviny_ = nullptr;
  TZalesneniMN* zalesneni_ = nullptr;
  enum : int { kSmazaneDreviny = kFirstLevelSet, kSmazaneZalesneni };
  TRadekLHEvidenceMN* radkyLHEvidence_ = nullptr;
};

class TDrevina : public TLesniPrvek {
  SX_CLASS(TDrevina)
 public:
  // The members go by size (texts and numbers of eight bytes, then those of
  // four, the flags last), so that no room is lost between them.
  rtl::TShortText DR_ZKR;
  double VYCETNI_ZAKLADNA = 0;
  rtl::TShortText GEN_KLAS, VYB_STR, DR_PUVOD, IMISE;
  rtl::TShortText DR_KVAL;
  double Vi = 0;
  double PLOCHA_DREVINY = 0;
  rtl::TShortText ZPZADZAS, DR_STAV_ZPRAC;
  rtl::TShortText ZpZadTV, TV_STAV_ZPRAC;
  rtl::TShortText ZpZadTO, TO_STAV_ZPRAC;
  rtl::TShortText ZDR_REP;
  rtl::TShortText GEN_PUVOD_OBLAST;
  int32_t ZAST = 0, TLOUSTKA = 0, VYSKA = 0, BON_A = 0, ZAS_TAB_HA = 0, DR_ZAS_HA = 0, DR_ZAS_CEL = 0, POCET_KMENU = 0;
  int32_t PROC_SOUS = 0;
  int32_t BON_R = 0;
  int32_t METODA_ZJISTENI_PRIRUSTU = 0, DR_CBP = 0;
  int32_t POC_JEHL = 0;
  int32_t N_ProcentoTV = 0, N_ObjemHaTV = 0, DR_TV = 0;
  int32_t DR_TO = 0;
  int32_t DR_TVYB = 0;
  int32_t TVyb = 0, TL8_16 = 0, TL16_24 = 0, TL24_36 = 0, TL36_52 = 0, TL52_72 = 0, TL72_plus = 0;
  int32_t GEN_PUVOD = 0;
  int32_t RS_KLON = 0, HK = 0, Volny = 0;
  bool JedinaProTO_P = false, JedinaProTV_P = false;

  // ---- the species code (SpeciesRow.cpp)
  // The published read: trimmed; "SOJ"/"SOL" (conifer/broadleaf) for a row
  // whose stock is all dead standing trees. Model streams and copies carry
  // the stored abbreviation.
  std::string GetDR_ZKR();
  // The stored abbreviation without the blanks that pad it: what the
  // writers of the data store, exchange and SQL layers write.
  std::string DR_ZKR_Ulozeny() const;
  // Normalised; stored volumes converted again when the old code was empty
  // while volumes are shown under bark; the row is renamed by the code
  // without its padding blanks, so that it is found by the code.
  void SetDR_ZKR(const std::string& value);

  // ---- volumes: the stored fields are over bark; under bark while
  // ObjemyBezKury is on.
  int32_t GetZAS_TAB_HA() { return VolumeRead(ZAS_TAB_HA); }
  void SetZAS_TAB_HA(int32_t v) { ZAS_TAB_HA = VolumeToStore(v); }
  int32_t GetDR_ZAS_HA() { return VolumeRead(DR_ZAS_HA); }
  void SetDR_ZAS_HA(int32_t v) { DR_ZAS_HA = VolumeToStore(v); }
  int32_t GetDR_ZAS_CEL() { return VolumeRead(DR_ZAS_CEL); }
  void SetDR_ZAS_CEL(int32_t v) { DR_ZAS_CEL = VolumeToStore(v); }
  int32_t GetDR_TO() { return VolumeRead(DR_TO); }
  void SetDR_TO(int32_t v) { DR_TO = VolumeToStore(v); }
  int32_t GetDR_TV() { return VolumeRead(DR_TV); }
  void SetDR_TV(int32_t v) { DR_TV = VolumeToStore(v); }
  int32_t GetN_ObjemHaTV() { return VolumeRead(N_ObjemHaTV); }
  void SetN_ObjemHaTV(int32_t v) { N_ObjemHaTV = VolumeToStore(v); }
  int32_t GetTVyb() { return VolumeRead(TVyb); }
  void SetTVyb(int32_t v) { TVyb = VolumeToStore(v); }
  int32_t GetTL8_16() { return VolumeRead(TL8_16); }
  void SetTL8_16(int32_t v) { TL8_16 = VolumeToStore(v); }
  int32_t GetTL16_24() { return VolumeRead(TL16_24); }
  void SetTL16_24(int32_t v) { TL16_24 = VolumeToStore(v); }
  int32_t GetTL24_36() { return VolumeRead(TL24_36); }
  void SetTL24_36(int32_t v) { TL24_36 = VolumeToStore(v); }
  int32_t GetTL36_52() { return VolumeRead(TL36_52); }
  void SetTL36_52(int32_t v) { TL36_52 = VolumeToStore(v); }
  int32_t GetTL52_72() { return VolumeRead(TL52_72); }
  void SetTL52_72(int32_t v) { TL52_72 = VolumeToStore(v); }
  int32_t GetTL72_plus() { return VolumeRead(TL72_plus); }
  void SetTL72_plus(int32_t v) { TL72_plus = VolumeToStore(v); }

  // ---- writers with an effect beyond storing
  // 1 to 9 is a relative site class (through BON_RVyhl); any other value is stored.
  void SetBON_A(int32_t value);
  int32_t GetBON_RVyhl();
  void SetBON_RVyhl(int32_t value);
  int32_t GetBON_R();
  std::string GetBON_R_XML();
  void SetBON_R_XML(const std::string& value);
  std::string GetBON_A_XML();
  void SetBON_A_XML(const std::string& value);
  int32_t GetOBJ_SOUS();
  void SetOBJ_SOUS(int32_t value);
  std::string GetIMISE();
  void SetIMISE(const std::string& value);
  int32_t GetVYB_STRInt();
  void SetVYB_STRInt(int32_t value) { VYB_STR = std::to_string(value); }
  std::string GetPLOCHA_DREVINY_XML();
  void SetPLOCHA_DREVINY_XML(const std::string& value);
  std::string GetHMOT_XML();
  // Written only when the value differs from the read; the row is then marked edited.
  void SetDR_ZAS_TABed(int32_t value);
  void SetDR_ZAS_HAed(int32_t value);
  void SetDR_ZAS_CELed(int32_t value);
  void SetPOCET_KMENUed(int32_t value);
  void SetVYCETNI_ZAKLADNAed(double value);
  // The entry grids' writer: the other stock cells go back to the default colour.
  void SetDR_ZAS_HA_TAX(int32_t value);

  // ---- codes and names from the code lists
  int32_t GetDR_KOD();
  std::string GetDR_NAZ();
  std::string GetNazev_nemecky();
  std::string GetZkratka_nebo_Nazev_nemecky();
  // A species missing from the species list raises the conversion error.
  int32_t GetCislo_SLHP();
  bool GetDR_ZKRvPoradku();
  std::string GetDR_PUVOD_nazev();
  std::string GetGEN_KLAS_nazev();
  std::string GetIMISE_nazev();
  std::string GetGEN_PUVOD_NAZEV();
  std::string GetGEN_PUVOD_OBLAST_ZKR();
  // The entered class, else "C" or empty by species and storey age.
  std::string GetGEN_KLAS();
  double GetStihlKoef();
  // The entered increment, else the actual one; above 999 reported and capped.
  int32_t GetDR_CBP();
  std::string GetCeleOznaceni();
  std::string GetPoskozeni_Slovne_Prelamane();
  std::string GetPoskozeni_Ciselne_Prelamane();
  std::string GetPoskozeni_Ciselne_sMezerou();
  // True when a thinning cell (N_ProcentoTV, N_ObjemHaTV, DR_TV) has the hand-entry colour.
  bool GetMamodrouBarvuVProbirkach();
  // BON_A even and within the bounds of the species group.
  bool GetBON_AvPoradku();
  int32_t GetBON_AVypoctena();
  bool GetVyskaAVekVPoradku();

  // ---- values computed from the code lists' coefficient sets
  // Each is nullopt when its computation needs a coefficient set that is not
  // known: the value is unknown, and whoever writes or checks computed values
  // leaves the value the row holds as it is. The published properties above
  // and below show an unknown value as 0.
  std::optional<int32_t> ZnamaBON_AVypoctena();
  std::optional<int32_t> ZnamaTabulkovaZasoba();
  std::optional<double> ZnamyHMOT_vratTab1();
  std::optional<double> ZnamaVYCETNI_ZAKLADNATabul();
  std::optional<int32_t> ZnamaDR_ZAS_HAzTabulek();
  std::optional<int32_t> ZnamaDR_ZAS_CELzTabulekDleETAZ_PS();
  std::optional<int32_t> ZnamyPOCET_KMENUVypocteny();
  std::optional<int32_t> ZnamaKontrolniDR_ZAS_HADleETAZ_PS();
  std::optional<int32_t> ZnamaKontrolniDR_ZAS_CEL();

  // ---- growth tables and the volume equation
  int32_t GetVypoctenaTabulkovaZasoba();
  double GetHMOT_vratTab1();
  double GetVYCETNI_ZAKLADNATabul();
  double GetHMOT();
  int32_t GetBeznyPrirTab();
  int32_t GetPMPTab();
  int32_t GetCPPTab();
  int32_t GetBeznyPrirSkut();
  int32_t GetCPPSkut();
  int32_t GetPMPSkut();

  // ---- mensuration of the row (Mensuration.cpp)
  int32_t GetVypoctenaDR_ZAS_HAzTabulek();
  int32_t GetVypoctenaDR_ZAS_CELzTabulekDleETAZ_PS();
  int32_t GetKontrolniDR_ZAS_HADleETAZ_PS();
  int32_t GetKontrolniDR_ZAS_CEL();
  int32_t GetPOCET_KMENUVypocteny();
  int32_t GetDR_ZAS_CELzeZASTaZAKM();
  double GetRedukovanaPlocha();
  double GetRedukovanaPlochaDrDleZasoby();
  double GetRedukovanaPlochaDrevT0();
  int32_t GetZastoupenizRedukPl();
  int32_t GetSpocteneDR_TO();
  int32_t GetSpocteneN_ProcentoTV();
  int32_t GetSpocteneN_ObjemHaTV();
  int32_t GetSpocteneDR_TV();
  int32_t GetKontrolniN_ObjemHaTV();
  int32_t GetPrumerTloustTV();
  int32_t GetPrumerTloustTVzeSpoctenehoProcentaTV();
  // The stocks of the row by its entry mode (the action VypoctiZasoby).
  void VypoctiZasoby();
  // DR_ZAS_CEL := the sum of the diameter classes (the action Zasoba_z_TL_ST).
  void SumStockClasses();
  // DR_TO from the storey's final-felling area.
  void DopoctiDR_TO();

  // The species is a conifer (the code lists decide by DR_ZKR).
  bool GetJehlicnaty();
  // No row of another species of the storey has a share as large.
  bool MaNejvetsiZastoupeni();

  // Entry modes: the colours of the stock cells, else the stored code.
  TZpZadZas GetZpZadZasT();
  void SetZpZadZasT(TZpZadZas value) { ZPZADZAS = std::to_string(static_cast<int>(value)); }
  // The stored stock entry code alone.
  TZpZadZas StoredZpZadZas();
  TZpZadTV GetZpZadTVT();
  void SetZpZadTVT(TZpZadTV value) { ZpZadTV = std::to_string(static_cast<int>(value) + 1); }
  // True when a stock cell has the hand-entry colour.
  bool GetMamodrouBarvuVZasobach();
  // The thinning quantities of the row by its thinning entry mode.
  virtual void DopoctiTV();
  // ZAS_TAB_HA := the computed table stock, when it is known.
  void RecomputeTableStock() override;

  TDescriptorNames VlastnostiNames() override;
  TPoskozeniMN* GetPoskozeniMN();
  // The damage set when the species has one (none is made).
  TPoskozeniMN* ExistingPoskozeniMN();
  TPoskozeniMN* GetSmazanyPoskozeniMN();
  TPoskozeni* GetPoskozeni();
  TPoskozeni* GetPoskozeniAt(int index);
  void DeletePoskozeni(TPoskozeni* child);
  std::vector<TLesniMnozina*> SmazaneMnoziny() override;
  TEtaz* OwnerEtaz();
  static TDrevina* CopyDeep(TDrevina* row);

 private:
  int32_t VolumeRead(int32_t stored);
  int32_t VolumeToStore(int32_t value);
  TPoskozeniMN* poskozeni_ = nullptr;
  static constexpr int kSmazanePoskozeni = kFirstLevelSet;
};

class TZalesneni : public TLesniPrvek {
  SX_CLASS(TZalesneni)
 public:
  rtl::TShortText ZAL_DRUH;
  double ZAL_P = 0;
  rtl::TShortText ZAL_DR;
  int32_t ZAL_DR_P = 0, ZpZadZal = 0;
  // The species the element's table row held when it was read or last
  // written: with the kind (Puvodni_oznaceni) and the ID it finds the row.
  rtl::TShortText ZAL_DR_Puvodni;
  // The planted species is a conifer (the code lists decide by ZAL_DR).
  bool GetJehlicnaty();
  // (PlantingDamageRows.cpp)
  std::string GetZAL_DR();
  // Normalised as a species abbreviation; the row in a set is renamed "ZAL" + abbreviation.
  void SetZAL_DR(const std::string& value);
  void SetZAL_P(double value) { ZAL_P = value; }
  std::string GetZAL_P_st();
  void SetZAL_P_st(const std::string& value);
  bool GetZAL_DRvPoradku();
  std::string GetZAL_DR_zkratka_nebo_nazev_nemecky();
  std::string GetCeleOznaceni();
  // The planted species is a soil-improving and stabilising species of the
  // storey's management set and forest type (the MZD rule table).
  bool GetZAL_DRjeMelioracni();
  TDescriptorNames VlastnostiNames() override;
  TEtaz* OwnerEtaz();
};

class TPoskozeni : public TLesniPrvek {
  SX_CLASS(TPoskozeni)
 public:
  int32_t POSKOZ_D = 0, POSKOZ_R = 0, POSKOZ_ST = 0;
  // (PlantingDamageRows.cpp) The row in a set is renamed "POSK" + code.
  void SetPOSKOZ_D(int32_t value);
  std::string GetPOSKOZ_D_nazev();
  std::string GetPOSKOZ_Slovne();
  std::string GetPOSKOZ_ciselne();
  // The degree in tens (at least 1); writing stores value x 10.
  int32_t GetPOSKOZ_R10();
  void SetPOSKOZ_R10(int32_t value) { POSKOZ_R = value * 10; }
  std::string GetPOSKOZ_D_xml();
  void SetPOSKOZ_D_xml(const std::string& value);
  std::string GetPOSKOZ_R_xml();
  void SetPOSKOZ_R_xml(const std::string& value);
  std::string GetCeleOznaceni();
  TDescriptorNames VlastnostiNames() override;
  TDrevina* OwnerDrevina();
};

// ---------------------------------------------------------------- rows of a stand

class TKategorie1 : public TLesniPrvek {
  SX_CLASS(TKategorie1)
 public:
  rtl::TShortText KATEGORIE;
  // The owning stand's KAT_SPEC (0 without one).
  int32_t GetKAT_SPEC();
  std::string GetCeleOznaceni();
  TDescriptorNames VlastnostiNames() override;
  TPorost* OwnerPorost();
};

class TZvlSt : public TLesniPrvek {
  SX_CLASS(TZvlSt)
 public:
  rtl::TShortText ZVL_STATUT;
  bool Z_Porostu = false;
  void SetZVL_STATUT(const std::string& value);
  // Names from the code tables of special statuses ("tb_ZVL_Stat",
  // "tb_ZVL_StatZkr"); empty without a code-list object.
  std::string GetZVL_STATUT_nazev();
  std::string GetZVL_STATUT_nazevZkr();
  // "29" reads "53" unless the unit exports for the enterprise schema.
  std::string GetZVL_STATUT_P();
  // Empty when an earlier status of the stand has the same ZVL_STATUT_P.
  std::string GetZVL_STATUT_XML();
  int32_t GetCisloZvlStInduktDopredu();
  std::string GetCeleOznaceni();
  TDescriptorNames VlastnostiNames() override;
  TPorost* OwnerPorost();
};

class TOrg_Uroven : public TLesniPrvek {
  SX_CLASS(TOrg_Uroven)
 public:
  int32_t ORG_UROVEN = 0;
  std::string GetCeleOznaceni();
  TPorost* OwnerPorost();
};

// ---------------------------------------------------------------- owners of the printing program

// An owner with the divisions of its stands.
class TMajitel : public TLesniSlozenyPrvek {
  SX_CLASS(TMajitel)
 public:
  int32_t MAJ_DRUH = 0;
  std::string MAJ_KOD;
  std::string bLV;
  int32_t bTEZB_MAX = 0;
  std::string bRodneCis, bJmePrijm, bICO, bObchodJm, bZastupce;
  int32_t bAdrPSC = 0;
  std::string bAdrObec, bAdrUlice, bAdrCDomu, bObec, bOstatni;
  int32_t bbKOD = 0, bDOPLKOD = 0;
  std::string bCISJEDN, bDATVYDANI, bUZIVATEL, bZADATEL, bCISORG, bODB_SPR, bNAJDATE, bNAJPLAT, bCJ_ROZHOD,
      bNAHRADA, bPOZN, bUZIV, bDOHODA;

  TOddeleniMN* GetOddeleniMN();

 private:
  TOddeleniMN* oddeleni_ = nullptr;
};

// ---------------------------------------------------------------- stream classes

class TLHCMoje : public TLHC {
  SX_CLASS(TLHCMoje)
 public:
  int32_t Rezerva = 0;  // unpublished
};
class TOddeleniMoje : public TOddeleni {
  SX_CLASS(TOddeleniMoje)
};
class TDilecMoje : public TDilec {
  SX_CLASS(TDilecMoje)
};
class TPorostMoje : public TPorost {
  SX_CLASS(TPorostMoje)
};
class TPorostniSkupinaMoje : public TPorostniSkupina {
  SX_CLASS(TPorostniSkupinaMoje)
};

// The first child set of class S of an element, without creating one.
// The storey number of a code: its first two characters, blanks removed, as
// an integer (0 when empty); -2 when they are no number.
int32_t CisloEtaze(const std::string& code);

template <class S>
S* FirstChildSet(TEntity* owner) {
  if (!owner) return nullptr;
  for (TElement* child : owner->Items())
    if (child && &child->ClassType() == &S::StaticClass()) return static_cast<S*>(child);
  return nullptr;
}

// Registers the plan classes that model streams create by name.
void RegisterPlanClasses();

// ---------------------------------------------------------------- template bodies

// The renumbering table's row of a stand group or plot: the rows whose
// DILEC, POROST and SKUPINA equal the given ones (blanks removed on both
// sides). NODDELENI, NDILEC and NPOROST of the last such row go to the
// outputs (cleared first); false when no row matches. Every row is read.
bool FindRenumberedStand(db::TDataSet& table, const std::string& dilec, const std::string& porost,
                         const std::string& skupina, std::string& nPorost, std::string& nDilec,
                         std::string& nOddeleni);

template <class S>
S* TLesniPrvek::ChildSet(S*& field, int which, bool create) {
  return field = FindChildSet<S>(field, which, create);
}

template <class S>
S* TLesniPrvek::FindChildSet(TLesniMnozina* held, int which, bool create) {
  if (held && IndexOf(held) >= 0) return static_cast<S*>(held);
  int seen = 0;
  for (TElement* child : Items())
    if (child && &child->ClassType() == &S::StaticClass() && seen++ == which) return static_cast<S*>(child);
  if (!create) return nullptr;
  // A removed-children set comes after the live one.
  if (which > 0 && seen == 0) return nullptr;
  S* set = new S;
  SetNextElement(set);
  return set;
}
