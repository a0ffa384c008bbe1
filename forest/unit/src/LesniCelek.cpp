/*
 * Holds a forest unit's root object: it creates child sets and data modules on first request and
 * answers where the unit's data lie. A child pointer counts only while IndexOf still finds the
 * element among the children; otherwise the creating getters build a new one. JakBylNacten is the
 * shared state: creating, handing over or loading from a Paradox module sets it, and the folder
 * getters pick their module by it. The loaders therefore set it before they ask GetZdrojNazev for
 * the folder. Children belong to the element tree, the modules to this object.
 */
#include "unit/LesniCelek.h"
#include "unit/PohybKurzoru.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"
#include "unit/Zdroje.h"

#include "codelists/CiselNerion.h"
#include "codelists/Ciselnik.h"
#include "codelists/Owners.h"
#include "db/Table.h"
#include "exchange/FOraDAZ.h"
#include "exchange/FU_DTB_LES.h"
#include "forest/ForestRecursors.h"
#include "forest/PlanHierarchy.h"
#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "unit/BookPrintOptions.h"
#include "unit/DivisionSources.h"
#include "unit/KolonkaDotazu.h"
#include "unit/MapBlocks.h"
#include "unit/LuvenaNacti.h"
#include "unit/PripojeniMajitele.h"
#include "unit/UnitList.h"
#include "unit/TabulkuDoOdd.h"

#include "SourceReaders.h"

namespace {

// What follows the first "=" of a database's first parameter line.
std::string AfterFirstEquals(const std::string& line) {
  // Only the first "=" splits, so "PATH=D:\a=b" gives "D:\a=b"; a line without one gives an empty
  // string.
  size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

// A text property of the unit-list entry; empty when it has none.
std::string EntryText(TElement* entry, const char* name) {
  // The property is checked before it is read, so a null entry and an entry of another shape both
  // end as empty text.
  if (!entry || !entry->HasProperty(name)) return {};
  return entry->GetPropValue(name);
}

}  // namespace

// Built once, at the first call. Reading a property runs its getter, and some getters create what
// they return: LHC, Ciselnik and TransforDleMajiteleMN add a child to the unit when none is there.
const TClassInfo& TLesniCelek::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TLesniCelek>("TLesniCelek", &TObecnyLesniPrvek::StaticClass(), "LesniCelek")
          .prop("LHC", &TLesniCelek::GetLHC, &TLesniCelek::SetLHC)
          .read("Ciselnik", &TLesniCelek::GetCiselnik)
          .field("JakBylNacten", &TLesniCelek::JakBylNacten)
          .field("adresarObecnychDatLHP", &TLesniCelek::adresarObecnychDatLHP)
          .field("AdresarStandardu", &TLesniCelek::AdresarStandardu)
          .read("AdresarIskvru", &TLesniCelek::GetAdresarIskvru)
          .field("AdrStandardIniFile", &TLesniCelek::AdrStandardIniFile)
          .read("AdresarTabulky_TBSepMaj", &TLesniCelek::GetAdresarTabulky_TBSepMaj)
          .read("ZdrojNazev", &TLesniCelek::GetZdrojNazev)
          .read("PHSNazev", &TLesniCelek::GetPHSNazev)
          .read("TransforDleMajiteleMN", &TLesniCelek::GetTransforDleMajiteleMN)
          .read("SeznamExportStandard", &TLesniCelek::GetSeznamExportStandard)
          .read("SeznamStandardPP_FST", &TLesniCelek::GetSeznamStandardPP_FST)
          .read("SeznamStandardCPP_FST", &TLesniCelek::GetSeznamStandardCPP_FST)
          .read("SeznamStandardCPJ_FST", &TLesniCelek::GetSeznamStandardCPJ_FST)
          .read("SeznamStandardCPB_FST", &TLesniCelek::GetSeznamStandardCPB_FST)
          .read("SeznamStandardBZL_FST", &TLesniCelek::GetSeznamStandardBZL_FST)
          .read("SeznamStandardJP_FST", &TLesniCelek::GetSeznamStandardJP_FST)
          .read("SeznamStandardOST_FST", &TLesniCelek::GetSeznamStandardOST_FST)
          .read("SeznamStandardLHC_FST", &TLesniCelek::GetSeznamStandardLHC_FST)
          .prop("AdresarMapy", &TLesniCelek::GetAdresarMapy, &TLesniCelek::SetAdresarMapy)
          .read("stareOddeleni", &TLesniCelek::GetstareOddeleni)
          .read("OddeleniABlokMapy", &TLesniCelek::GetOddeleniABlokMapy)
          .read("OddDilPorSkABlokMapy", &TLesniCelek::GetOddDilPorSkABlokMapy);
  return info;
}

TLesniCelek::TLesniCelek() {
  // Elements below find the unit in the object model by its class name.
  SetName("TLesniCelek");
  // The division loading and saving code passes this flag to the reader and the writer of the 1998
  // layout alike, so it has to be settled before the first division is read.
  BezBarev = true;
}

TLesniCelek::~TLesniCelek() {
  // Runs before the base destructor, so the modules are gone by the time the child elements are
  // freed.
  ReleaseDataModules();
  // The children (plan tree, code lists, item lists, summary sets) go with
  // the base destructor.
}

// ---------------------------------------------------------------- members

TLHC* TLesniCelek::GetLHC() {
  // A plan tree that is no longer a direct child is still kept while it has some owner; only one
  // with neither is replaced by a new, empty TLHC.
  if (lhc_ && (IndexOf(lhc_) >= 0 || lhc_->GetOwnersCount() > 0)) return lhc_;
  lhc_ = new TLHC;
  lhc_->SetName("TLHC");
  SetNextElement(lhc_);
  return lhc_;
}

tciselnik* TLesniCelek::GetCiselnik() {
  if (ciselnik_ && IndexOf(ciselnik_) >= 0) return ciselnik_;
  ciselnik_ = new TCiselnik;
  SetNextElement(ciselnik_);
  return ciselnik_;
}

TCiselNerion* TLesniCelek::GetCiselNerion() {
  if (ciselNerion_ && IndexOf(ciselNerion_) >= 0) return ciselNerion_;
  auto* sets = new TCiselNerion;
  // Elements below look for a child of this name among their owners.
  sets->SetName("CiselNerion");
  SetNextElement(sets);
  ciselNerion_ = sets;
  // The set is already a child and stored in ciselNerion_ here, so a request made while the table
  // loads gets this set and not a second one.
  LoadDocumentCodeTable(*sets, AppFolder() + "ciselnik\\CisDokum.DB");
  return sets;
}

TOwnerEntity* TLesniCelek::GetciselNerionOwnEnt() { return GetCiselNerion(); }

TPoznNmdDto* TLesniCelek::GetPoznNmdDto() {
  if (poznNmdDto_ && IndexOf(poznNmdDto_) >= 0) return poznNmdDto_;
  auto* texts = new TPoznNmdDto;
  texts->SetName("PoznNmdDto");
  SetNextElement(texts);
  return poznNmdDto_ = texts;
}

// Unlike the getters above, this one creates nothing: null means that no owners are attached, or
// that the element has left the unit.
TPripojeniMajitele* TLesniCelek::GetPripojeniMajitele() {
  return pripojeni_ && IndexOf(pripojeni_) >= 0 ? pripojeni_ : nullptr;
}

void TLesniCelek::SetPripojeniMajitele(TPripojeniMajitele* pripojeni) {
  // The previous element is freed only when it is still a child and differs from the new one, so
  // setting the same element twice is harmless and setting null just removes the old one.
  if (TPripojeniMajitele* old = GetPripojeniMajitele(); old && old != pripojeni) FreeElement(old);
  pripojeni_ = pripojeni;
  if (pripojeni && IndexOf(pripojeni) < 0) SetNextElement(pripojeni);
}

void TLesniCelek::SetSummarySets(TElement* holder) {
  // Same replacement rule as in SetPripojeniMajitele: a holder that has already left the children
  // is not freed here, because it is no longer this unit's to free.
  if (summarySets_ && summarySets_ != holder && IndexOf(summarySets_) >= 0) FreeElement(summarySets_);
  summarySets_ = holder;
  if (holder && IndexOf(holder) < 0) SetNextElement(holder);
}

TOvr97Module* TLesniCelek::GetOvr() {
  if (!ovr97_) {
    ovr97_ = CreateOvr97Module();
    // Set only when the module is created. A later call returns the module and leaves JakBylNacten
    // as it is, which is why LoadLHCFromOvr sets it itself.
    JakBylNacten = "Silvarex97-Paradox";
  }
  return ovr97_.get();
}

TOvr98* TLesniCelek::GetOvr98() {
  if (!ovr98_) {
    NeptatSeNaData = true;
    auto ovr = std::make_unique<TOvr98>();
    ovr->FormCreate();
    // The module is stored only after FormCreate has returned, so an exception there leaves ovr98_
    // null and the next call starts again.
    ovr98_ = std::move(ovr);
    JakBylNacten = "Silvarex98-Paradox";
  }
  return ovr98_.get();
}

void TLesniCelek::SetOvr98(std::unique_ptr<TOvr98> ovr) {
  ovr98_ = std::move(ovr);
  JakBylNacten = "Silvarex98-Paradox";
}
// The caller becomes the owner. JakBylNacten stays unchanged, so a later GetZdrojNazev for the
// 1998 layout would create a new module through GetOvr98.
std::unique_ptr<TOvr98> TLesniCelek::ReleaseOvr98() { return std::move(ovr98_); }
void TLesniCelek::SetOvr97(std::unique_ptr<TOvr97Module> ovr) {
  ovr97_ = std::move(ovr);
  JakBylNacten = "Silvarex97-Paradox";
}

TFU_DTB_LES* TLesniCelek::GetFUDtbLes() {
  if (!fuDtbLes_) {
    fuDtbLes_ = std::make_unique<TFU_DTB_LES>(nullptr);
    // The progress box is passed on only at creation; a ProgressEdit assigned later reaches the
    // form after FreeFUDtbLes and a new request.
    fuDtbLes_->SetProgressBox(ProgressEdit);
  }
  return fuDtbLes_.get();
}

TFOraDAZ* TLesniCelek::GetOraDazForm() {
  if (!oraDaz_) oraDaz_ = std::make_unique<TFOraDAZ>();
  return oraDaz_.get();
}

void TLesniCelek::FreeFUDtbLes() { fuDtbLes_.reset(); }

void TLesniCelek::ReleaseDataModules() {
  ovr97_.reset();
  ovr98_.reset();
  FreeFUDtbLes();
  FreeOraDazForm();
}

void TLesniCelek::FreeOraDazForm() {
  if (!oraDaz_) return;
  // The database is closed explicitly while the form that holds it still exists.
  oraDaz_->DAZ_Database.Close();
  oraDaz_.reset();
}

// ---------------------------------------------------------------- properties

std::string TLesniCelek::GetAdresarIskvru() {
  // The match is case-sensitive and needs the backslash: with AdresarStandardu "D:\std", an ini
  // path "D:\cfg\DAZ.INI" gives "D:\std\ISKVRLCR", and "D:\cfg\daz.ini" gives "D:\std\ISKVR".
  return AdresarStandardu + (AdrStandardIniFile.find("\\DAZ.INI") != std::string::npos ? "\\ISKVRLCR" : "\\ISKVR");
}

// The owners' separate table lies beside the plan data of the Paradox layouts.
std::string TLesniCelek::GetAdresarTabulky_TBSepMaj() {
  switch (GetDataSourceKind()) {
    case 1:
    case 2:
    case 6: return GetZdrojNazev() + "/TBSepMaj.DB";
    default: return {};
  }
}

std::string TLesniCelek::GetZdrojNazev() {
  // Returned unchanged when JakBylNacten names neither Paradox layout, for example after
  // MarkSourceLhp160, so a result that is not empty does not prove that there is a folder.
  std::string name = "Pěkná blbost";
  // Asking for the name may create the module, since GetOvr and GetOvr98 build one on demand.
  if (JakBylNacten == "Silvarex97-Paradox") name = AfterFirstEquals(GetOvr()->StandDataParam());
  else if (JakBylNacten == "Silvarex98-Paradox") {
    db::TDatabase& database = GetOvr98()->DB_zr98;
    name = AfterFirstEquals(database.Params.Count() > 0 ? database.Params[0] : std::string());
  }
  return name;
}

std::string TLesniCelek::GetPHSNazev() {
  std::string name;
  if (JakBylNacten == "Silvarex97-Paradox") name = AfterFirstEquals(GetOvr()->ManagementSetParam());
  else if (JakBylNacten == "Silvarex98-Paradox") {
    db::TDatabase& database = GetOvr98()->DB_ph98;
    name = AfterFirstEquals(database.Params.Count() > 0 ? database.Params[0] : std::string());
  }
  // Covers both a source that is not Paradox and a parameter line that is empty or has no "=".
  if (name.empty()) name = EntryText(PolozkaSeznamuCelku, "AdresarPomDat_SC");
  return name;
}

TTransforDleMajiteleMN* TLesniCelek::GetTransforDleMajiteleMN() {
  if (transformace_ && IndexOf(transformace_) >= 0) return transformace_;
  // Cleared first, so that after the load a null pointer can only mean that no transformation was
  // found. An empty one is then added, and callers never get null.
  transformace_ = nullptr;
  LoadOwnerTransformation();
  if (!transformace_) {
    transformace_ = new TTransforDleMajiteleMN;
    SetNextElement(transformace_);
  }
  return transformace_;
}

std::string TLesniCelek::GetAdresarMapy() {
  // The entry's folder wins over the unit's own field; SetAdresarMapy writes both, so the two
  // agree after a set.
  if (PolozkaSeznamuCelku && PolozkaSeznamuCelku->HasProperty("AdresarMapy_SC"))
    return PolozkaSeznamuCelku->GetPropValue("AdresarMapy_SC");
  return adresarMapy_;
}

void TLesniCelek::SetAdresarMapy(const std::string& folder) {
  adresarMapy_ = folder;
  if (PolozkaSeznamuCelku && PolozkaSeznamuCelku->HasProperty("AdresarMapy_SC"))
    PolozkaSeznamuCelku->SetPropValue("AdresarMapy_SC", folder);
}

int32_t TLesniCelek::GetstareOddeleni() {
  // Tests the field and not GetLHC(), which would create a plan tree just to answer a query. The
  // result is -1 without a tree or when the old division's name is not a number.
  if (!lhc_ || IndexOf(lhc_) < 0) return -1;
  int32_t number = -1;
  if (!rtl::TryStrToInt(lhc_->GetOddeleniMN()->JmenoStarehoPrvku, number)) return -1;
  return number;
}

// ---------------------------------------------------------------- unit header

void TLesniCelek::LoadLHCFromOvr() {
  // Must come before GetZdrojNazev below, which reads the folder from the module that this text
  // names.
  JakBylNacten = "Silvarex97-Paradox";
  TOvr97Module* ovr = GetOvr();
  ovr->NactiLHC(*GetLHC());
  ovr->NastavTabulkyCiselniku(*GetCiselnik());
  AdresarStandardu = GetZdrojNazev();
  TLHC* lhc = GetLHC();
  lhc->VerzeProDera1 = lhc->VerzeProSRZDolbeny = lhc->VerzeProVorna = lhc->VerzeProLomav = false;
}

void TLesniCelek::LoadLHCFromOvr98() {
  JakBylNacten = "Silvarex98-Paradox";
  TOvr98* ovr = GetOvr98();
  TLHC* lhc = GetLHC();
  const TParadox98DivisionIO& io = Paradox98DivisionIO();
  // The reader is a replaceable function: when none is set, the header stays as it was and the
  // code tables, edition flags and folder are still filled in.
  if (io.NactiLHC) io.NactiLHC(*ovr, *lhc);
  NastavTabulkyCiselniku_DB98(*GetCiselnik(), *ovr);
  // The park edition is the one the settings call "national park".
  lhc->VerzeProDera1 = ovr->VerzeProNarodniPark;
  lhc->VerzeProSRZDolbeny = ovr->VerzeProSRZDolbeny;
  lhc->VerzeProVorna = ovr->VerzeProVORNA;
  lhc->VerzeProLomav = ovr->VerzeProLomavsko;
  ApplyForestModelOptions(*ovr, *lhc);
  AdresarStandardu = GetZdrojNazev();
}

void TLesniCelek::MarkSourceLhp160() {
  // No module is opened for this source; the edition flags are cleared so that none remain from a
  // unit loaded earlier.
  JakBylNacten = "LHP160";
  TLHC* lhc = GetLHC();
  lhc->VerzeProDera1 = lhc->VerzeProSRZDolbeny = lhc->VerzeProVorna = lhc->VerzeProLomav = false;
}

void RegisterForestUnitClasses() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a nested call returns at once.
  done = true;
  RegisterForestBaseClasses();
  // The unit reads the owner transformation and the code sets from model files.
  RegisterCodeListClasses();
  RegisterElementClass(TLesniCelek::StaticClass());
  RegisterElementClass(TPripojeniMajitele::StaticClass());
  RegisterElementClass(TKolonkaDotazu::StaticClass());
  RegisterElementClass(TKolonkaDotazuMN::StaticClass());
  RegisterUnitListClasses();
  RegisterMapBlockClasses();
  RegisterCursorRuleClasses();
  RegisterStringGridMujClasses();
  RegisterZdrojeClasses();
  RegisterStringGridMujJednoPoleClasses();
  RegisterLuvenaClasses();
  RegisterTabulkuDoOddClasses();
}
