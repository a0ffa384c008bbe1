// Row counts, the owner/cadastre grouping and the export drivers.
#include "exchange/ExportStandardUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "codelists/Ciselnik.h"
#include "codelists/DatabaseClass.h"
#include "codelists/SpeciesGroups.h"
#include "db/Table.h"
#include "db/Value.h"
#include "exchange/ExportStandardFst.h"
#include "exchange/ExportValues.h"
#include "exchange/TransferReport.h"
#include "forest/CodeListServices.h"
#include "forest/ForestRecursors.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/FileElements.h"
#include "framework/RefusedRows.h"
#include "framework/TextFunctions.h"
#include "framework/Groupper.h"
#include "framework/TextFileDevice.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/OutputFolders.h"
#include "rtl/Text.h"

TExportSource TExportStandardUnit::CountSource() {
  if (ExportSource) return *ExportSource;
  return HoldsSource98() ? TExportSource::Paradox98 : TExportSource::Paradox97;
}

namespace {

// Every division of the source, read, attached to the unit header while the
// visit runs, then freed.
void ForEachSourceDivision(TExportStandardUnit& unit, const std::function<void(TOddeleni*)>& visit) {
  const TExportSource source = unit.CountSource();
  TLHC* lhc = unit.LHC();
  unit.FirstDivision(source);
  while (!unit.DivisionsAtEnd(source)) {
    TOddeleni* division = unit.ReadDivision(source);
    if (!division) continue;
    lhc->SetNextElement(division);
    visit(division);
    lhc->FreeElement(division);
  }
}

int32_t ClassCount(TOddeleni* division, const TClassInfo& cls) {
  TPocetPrvku count;
  count.Trida = &cls;
  count.SetInput(division);
  count.Execute();
  return count.pocetElement;
}

// Every storey gets its species set, so that a storey whose set was never
// made counts as the one line the PP writer gives it.
void EnsureSpeciesSets(TOddeleni* division) {
  for (TElement* d : division->GetDilecMN()->Prvky())
    for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
      for (TElement* g : static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->Prvky())
        for (TElement* e : static_cast<TPorostniSkupina*>(g)->GetEtazMN()->Prvky()) static_cast<TEtaz*>(e)->GetDrevinaMN();
}

int32_t PPRowCount(TOddeleni* division) {
  EnsureSpeciesSets(division);
  TPocetHolin empty;
  empty.Trida = &TDrevinaMN::StaticClass();
  empty.SetInput(division);
  empty.Execute();
  return ClassCount(division, TDrevina::StaticClass()) + empty.pocetElement;
}

// Parcel parts below holders of the class (the division's parts filled).
int32_t ParcelPartCount(TOddeleni* division, const TClassInfo& holder) {
  TPocetPrvkuVEntite count;
  count.Trida = &TCastParcely::StaticClass();
  count.TridaVlastnika = &holder;
  count.SetInput(division);
  count.Execute();
  return count.pocetElement;
}

bool IsParcelFile(TExportFile file) {
  return file == TExportFile::CPP || file == TExportFile::CPB || file == TExportFile::CPJ;
}

// The rows a record file gets of one division (a parcel file's parts filled).
int32_t RowCountOf(TOddeleni* division, TExportFile file) {
  switch (file) {
    case TExportFile::PP: return PPRowCount(division);
    case TExportFile::BZL: return ClassCount(division, TBezlesi::StaticClass());
    case TExportFile::JP: return ClassCount(division, TJinyPozemek::StaticClass());
    case TExportFile::OST: return ClassCount(division, TOstatni::StaticClass());
    case TExportFile::CPP: return ParcelPartCount(division, TPorostniSkupina::StaticClass());
    case TExportFile::CPB: return ParcelPartCount(division, TBezlesi::StaticClass());
    case TExportFile::CPJ: return ParcelPartCount(division, TJinyPozemek::StaticClass());
    case TExportFile::LHC: break;
  }
  return 0;
}

int32_t CountRows(TExportStandardUnit& unit, TExportFile file) {
  if (auto held = unit.HeldRowCounts.find(file); held != unit.HeldRowCounts.end()) return held->second;
  int32_t total = 0;
  ForEachSourceDivision(unit, [&](TOddeleni* division) {
    if (IsParcelFile(file)) division->DoplnCastiParcel();
    total += RowCountOf(division, file);
  });
  return total;
}

}  // namespace

int32_t CountPPRows(TExportStandardUnit& unit) { return CountRows(unit, TExportFile::PP); }
int32_t CountBZLRows(TExportStandardUnit& unit) { return CountRows(unit, TExportFile::BZL); }
int32_t CountJPRows(TExportStandardUnit& unit) { return CountRows(unit, TExportFile::JP); }
int32_t CountOSTRows(TExportStandardUnit& unit) { return CountRows(unit, TExportFile::OST); }
int32_t CountCPPRows(TExportStandardUnit& unit) { return CountRows(unit, TExportFile::CPP); }
int32_t CountCPBRows(TExportStandardUnit& unit) { return CountRows(unit, TExportFile::CPB); }
int32_t CountCPJRows(TExportStandardUnit& unit) { return CountRows(unit, TExportFile::CPJ); }

namespace {

TEntity* HeldKatDleMaj(TExportStandardUnit& unit) {
  TElement* held = unit.Element()->FindByName("KatDleMaj");
  return held ? held->As<TEntity>() : nullptr;
}

// The groupper of "KatDleMaj", which files no element: the groups it made
// are indexed by owner and name (a unit's owners run to thousands, and every
// element of every division asks for its own), and the window's events are
// taken once per division, not for every element.
class TOwnerGroupper : public TGroupper {
 public:
  void Execute() override {
    TEntity* criterion = GetCriterion();
    // The output group and the levels stay the same for the whole walk: they
    // are looked up once; the input once per element.
    if (!prepared_) {
      prepared_ = true;
      output_ = GetOutput() ? GetOutput()->As<TEntity>() : nullptr;
      if (criterion)
        for (TElement* child : criterion->Items())
          if (auto* level = child ? child->As<TPropertyList>() : nullptr) levels_.push_back(level);
    }
    input_ = GetInput();
    TElement* group = output_;
    if (!input_ || !criterion || !group) return;
    for (TPropertyList* level : levels_) {
      auto* parent = group->As<TEntity>();
      if (!parent) break;
      group = FindOrAddGroup(parent, level);
    }
  }

 protected:
  TElement* FindOrAddGroup(TEntity* parent, TPropertyList* level) override {
    level->SetElement(input_);
    std::string key = level->GetCatenation();
    if (key.empty()) key = "___";
    TElement*& group = groups_[{parent, rtl::AnsiUpperCase(key)}];
    if (!group) {
      auto* added = new TNameEntity;
      added->SetName(key);
      parent->SetNextElement(added);
      group = added;
    }
    return group;
  }

 private:
  std::map<std::pair<TEntity*, std::string>, TElement*> groups_;
  bool prepared_ = false;
  TEntity* output_ = nullptr;
  std::vector<TPropertyList*> levels_;
  TElement* input_ = nullptr;
};

// The grouping "KatDleMaj", made empty under the unit in place of one held,
// then filled division by division.
class TOwnerGrouping {
 public:
  explicit TOwnerGrouping(TExportStandardUnit& unit) : unit_(unit) {
    TObecnyLesniPrvek* owner = unit.Element();
    if (TEntity* old = HeldKatDleMaj(unit)) owner->FreeElement(old);
    auto* groups = new TOwnerEntity;
    groups->SetName("KatDleMaj");
    owner->SetNextElement(groups);

    auto* criterion = new TOwnerEntity;
    for (const char* name : {"MAJ_KOD", "MAJ_DRUH", "KU_KOD"}) {
      auto* level = new TPropertyList;
      level->SetNextName(name);
      criterion->SetNextElement(level);
    }
    // Only the names and the nesting of the groups are read: the elements are
    // not filed into them, so nothing refers to a division once it is freed.
    auto* groupper = new TOwnerGroupper;
    groupper->SetCriterion(criterion);
    groupper->SetOutput(groups);
    groupper->DoItEmpty = true;
    walker_.SetGroupper(groupper);
  }
  void Add(TOddeleni* division) {
    Application().ProcessMessages();
    if (unit_.HasProgressBox()) unit_.ProgressLine(" Načítám majitele a katastry z oddělení " + rtl::IntToStr(division->ODD));
    walker_.SetInput(division);
    walker_.Execute();
  }

 private:
  TExportStandardUnit& unit_;
  TRecurursivniGroupper walker_;
};

}  // namespace

void BuildKatDleMaj(TExportStandardUnit& unit) {
  TOwnerGrouping grouping(unit);
  ForEachSourceDivision(unit, [&](TOddeleni* division) {
    grouping.Add(division);
    FreeChildrenDeep(division);
  });
}

TEntity* GetKatDleMaj(TExportStandardUnit& unit) {
  if (TEntity* held = HeldKatDleMaj(unit)) return held;
  BuildKatDleMaj(unit);
  return HeldKatDleMaj(unit);
}

namespace {

// The named third-level groups below named second-level groups, in order.
template <class F>
void ForEachOwnerGroup(TEntity* groups, F&& visit) {
  for (TElement* owner : groups->Items()) {
    auto* kinds = owner ? owner->As<TEntity>() : nullptr;
    if (!kinds) continue;
    for (TElement* kind : kinds->Items()) {
      auto* areas = kind ? kind->As<TEntity>() : nullptr;
      if (!areas || kind->GetName() == "___") continue;
      for (TElement* area : areas->Items())
        if (area && area->GetName() != "___") visit(owner->GetName(), kind->GetName(), area->GetName());
    }
  }
}

}  // namespace

int32_t CountMajRows(TExportStandardUnit& unit) {
  int32_t count = 0;
  ForEachOwnerGroup(GetKatDleMaj(unit), [&count](const std::string&, const std::string&, const std::string&) { ++count; });
  return count;
}

// ---------------------------------------------------------------- the drivers

namespace {

enum class TLayout { L1997, L1999, L2000 };

struct TCisColumn {
  const char* column;
  const char* header;
};

// One code-list file: its table (per layout; LazyNone: not written in that
// layout), list name, unit code, and columns for 1999/2000 and for 1997.
constexpr int kNone = -1;
struct TCisFile {
  const char* file;
  int class1997, class1999, class2000;
  const char* list;
  bool withLhc;
  std::vector<TCisColumn> columns;
  std::vector<TCisColumn> columns2000;  // empty: as columns
  std::vector<TCisColumn> columns1997;
};

using C = TCiselnik;

std::vector<TCisFile> CodeListFiles() {
  const std::vector<TCisColumn> kodPopis = {{"KOD", "KOD"}, {"POPIS", "POPIS"}};
  auto old = [](const char* popis) { return std::vector<TCisColumn>{{"KOD", "Kód"}, {"POPIS", popis}}; };
  const std::vector<TCisColumn> olh = {{"ICO_RC", "KOD"}, {"POPIS", "JMENO"}, {"OKR_URAD", "OKR_URAD"}, {"CIS_LIC", "CIS_LIC"}};
  const std::vector<TCisColumn> hs = {
      {"CISLO_HS", "CISLO_HS"}, {"NAZEV_HS", "NAZEV_HS"}, {"OBMYTI", "OBMYTI"}, {"OBN_DOBA", "OBN_DOBA"}, {"POD_MEL_DR", "MZD"}};
  std::vector<TCisColumn> hs2000 = hs;
  hs2000.push_back({"ODVOZ_TEZ", "ODVOZ_TEZ"});
  return {
      {"cis_003.FST", C::Tb_DrevCisClass, C::Tb_DrevCisClass, C::Tb_DrevCisClass, "DREVINY", false,
       {{"NKOD", "KOD"}, {"CKOD", "ZKRATKA"}, {"POPIS_CS", "CESKY_NAZEV"}, {"POPIS_INT", "VEDECKY_NAZEV"}}, {},
       {{"NKOD", "Kód"}, {"CKOD", "Zkratka"}, {"POPIS_CS", "Český název"}, {"POPIS_INT", "Vědecký název"}}},
      {"cis_004.FST", C::Tb_Druh_pozClass, C::Tb_Druh_pozClass, C::Tb_Druh_pozClass, "DRUH_POZ", false, kodPopis, {}, old("Druh pozemku dle KN")},
      {"cis_006.FST", C::Tb_Druh_vlaClass, C::Tb_Druh_vlaClass, C::Tb_Druh_vlaClass, "DRUH_VLAST", false, kodPopis, {}, old("Druh vlastnictví")},
      {"cis_007.FST", C::Tb_Druh_zalClass, C::Tb_Druh_zalClass, C::Tb_Druh_zalClass, "DRUH_ZAL", false, kodPopis, {}, old("Druh zalesnění")},
      {"cis_008.FST", C::Tb_Duv_tezbClass, C::Tb_Duv_tezbClass, C::Tb_Duv_tezbClass, "DUV_TEZBY", false, kodPopis, {}, kodPopis},
      {"cis_009.FST", C::Tb_GenKLClass, C::Tb_GenKLClass, C::Tb_GenKLClass, "GEN_KLAS", false, kodPopis, {}, old("Genetická klasifikace")},
      {"cis_010.FST", C::Tb_TvarClass, C::Tb_TvarClass, C::Tb_TvarClass, "HOSP_TV", false, kodPopis, {}, old("Hospodářský tvar")},
      {"cis_011.FST", C::Tb_HZClass, C::Tb_HZClass, C::Tb_HZClass, "HOSP_ZP", false, kodPopis, {}, old("Hospodářský způsob")},
      {"cis_013.FST", C::Tb_Imise98Class, C::Tb_Imise98Class, C::Tb_Imise99Class, "IMISE", false, {{"KOD_ST", "KOD"}, {"POPIS", "POPIS"}}, {},
       old("Stupeň poškození dřeviny imisemi")},
      {"cis_014.FST", C::Tb_KTGClass, C::Tb_KTGClass, C::Tb_KTGClass, "KATEGORIE", false,
       {{"KOD", "KOD"}, {"POPIS", "SUBKATEGORIE"}, {"KATEGOR", "KATEGORIE"}}, {}, old("SubKategorie")},
      {"cis_015.FST", C::Tb_Kval_PClass, C::Tb_Kval_PClass, C::Tb_Kval_PClass, "KVAL_P", false, kodPopis, {}, old("Způsob zjištění plochy")},
      {"cis_016.FST", C::Tb_LeOb98Class, C::Tb_LeOb98Class, C::Tb_LeOb99Class, "LES_OBL", false, kodPopis, {}, old("Název lesní oblasti")},
      {"cis_017.FST", C::Tb_LDUClass, C::Tb_LDUClass, C::Tb_LDUClass, "LES_URADY", false, kodPopis, {}, old("Orgán státní správy lesů - OkÚ")},
      {"cis_018.FST", kNone, kNone, kNone, "LHC", false, {}, {}, {}},
      {"cis_019.FST", C::Tb_NalClass, C::Tb_NalClass, C::Tb_NalClass, "NALEHAVOST", false, kodPopis, {}, old("Naléhavost hospodářského zásahu")},
      {"cis_020.FST", C::Tb_PaOhClass, C::Tb_PaOhClass, C::Tb_PaOhClass, "PASMA_OHR", false, kodPopis, {}, old("Charakteristika")},
      {"cis_022.FST", C::Tb_PuvodClass, C::Tb_PuvodClass, C::Tb_PuvodClass, "PUVOD_DR", false, kodPopis, {}, old("")},
      {"cis_023.FST", C::Tb_PoskClass, C::Tb_PoskClass, C::Tb_PoskClass, "SKODY", false, kodPopis, {}, old("Druh poškození dřeviny")},
      {"cis_024.FST", C::Tb_SLTClass, C::Tb_SLTClass, C::Tb_SLTClass, "SLT", false, kodPopis, {}, old("Název soboru lesních typů")},
      {"cis_025.FST", C::Tb_TetyClass, C::Tb_TetyClass, C::Tb_TetyClass, "TER_TYPY", false,
       {{"KOD", "KOD"}, {"SKLON", "SKLON"}, {"CHARAKTER", "POPIS"}}, {}, old("Charakter,sklon v %")},
      {"cis_026.FST", C::Tb_ZVL_StatClass, C::Tb_ZVL_StatClass, C::Tb_ZVL_StatClass, "ZVL_STATUT", false, kodPopis, {},
       old("Území vyžadující zvláštní zřetel")},
      {"cis_028.FST", kNone, C::TB_Cis_BezlClass, C::TB_Cis_BezlClass, "DRUH_BZL", false, kodPopis, {}, {}},
      {"cis_029.FST", kNone, C::TB_Cis_JineClass, C::TB_Cis_JineClass, "DRUH_JP", false, kodPopis, {}, {}},
      {"cis_030.FST", kNone, C::TB_Zp_TEZBYClass, C::TB_Zp_TEZBYClass, "ZPUS_TEZBY", false, kodPopis, {}, {}},
      {"cis_031.FST", kNone, kNone, C::Tb_ZJZClass, "M_Z_ZASOBY", false, kodPopis, {}, {}},
      {"cis_032.FST", kNone, kNone, C::TB_ODVOZ_TEZClass, "ODVOZ_TEZ", false, kodPopis, {}, {}},
      {"MAJ.FST", kNone, kNone, kNone, "", false, {}, {}, {}},
      {"cis_051.FST", C::Tb_HSClass, C::Tb_HSClass, C::Tb_HSClass, "HS", true, hs, hs2000, hs},
      {"cis_052.FST", C::Tb_OrgUr1Class, C::Tb_OrgUr1Class, C::Tb_OrgUr1Class, "ORG_UR1", true, kodPopis, {}, kodPopis},
      {"cis_053.FST", C::Tb_OrgUr2Class, C::Tb_OrgUr2Class, C::Tb_OrgUr2Class, "ORG_UR2", true, kodPopis, {}, kodPopis},
      {"cis_054.FST", C::Tb_OLHClass, C::Tb_OLHClass, kNone, "OLH", true, olh, {}, {{"KOD", "KOD"}, {"POPIS", "JMENO"}}},
      {"cis_054.FST", kNone, kNone, C::Tb_Mel_DrevClass, "MZD", true,
       {{"CISLO_HS", "CISLO_HS"}, {"MZD", "MZD"}, {"DR_ZKR", "DR_ZKR"}, {"LT_SLT", "LT_SLT"}}, {}, {}},
      {"cis_055.FST", C::Tb_KatastryClass, C::Tb_KatastryClass, C::Tb_KatastryClass, "KATASTRY", false, kodPopis, {},
       old("Název katastrálního území")},
      {"cis_056.FST", kNone, kNone, C::Tb_OLHClass, "OLH", true, olh, {}, {}},
  };
}

// A text file the driver writes itself; raises EInOutError when it fails.
class TExportTextFile {
 public:
  explicit TExportTextFile(const std::string& path) { device_.SetFileName(path); }
  void Line(const std::string& text) { device_.WriteLine(text); }
  void Close() { device_.Close(); }

 private:
  TTextFileDevice device_;
};

// The table property each table-backed class is built over.
const char* const kTableOfClass[] = {
#define SX_TABLE_NAME(name, table, key, nameField, elementName, cls) #table,
    SX_CISELNIK_CLASSES(SX_TABLE_NAME)
#undef SX_TABLE_NAME
};

// The code list's class over its table, the table opened first when it is
// one the code-list object opens on first use.
TDatabaseClass* CodeListClass(tciselnik* codeLists, int cls) {
  auto* ciselnik = dynamic_cast<TCiselnik*>(codeLists);
  if (!ciselnik || cls == kNone) return nullptr;
  ciselnik->TableByName(kTableOfClass[cls]);
  return ciselnik->Class(static_cast<TCiselnik::TTableClass>(cls));
}

std::string ExportPath(const std::string& dir, const char* file) { return dir + "\\" + file; }

void WriteCodeListFile(TExportStandardUnit& unit, const std::string& dir, const TCisFile& file, TLayout layout) {
  const int cls = layout == TLayout::L1997 ? file.class1997 : layout == TLayout::L1999 ? file.class1999 : file.class2000;
  const std::vector<TCisColumn>& columns = layout == TLayout::L1997                           ? file.columns1997
                                           : layout == TLayout::L2000 && !file.columns2000.empty() ? file.columns2000
                                                                                                 : file.columns;
  auto* device = new TTextFileDevice;
  TExportStandardCis_FST writer;
  writer.SetDevice(device);
  device->SetFileName(ExportPath(dir, file.file));
  // In the 1997 layout only the species list has a name.
  writer.NazevCiselniku = layout != TLayout::L1997 || std::string(file.file) == "cis_003.FST" ? file.list : "";
  if (file.withLhc) writer.KodLHC = rtl::IntToStr(unit.LHC()->LHC_KOD);
  for (const TCisColumn& c : columns) writer.GetSloupceCiselniku()->AddNameValue(c.column, c.header);
  writer.SetInput(CodeListClass(unit.Ciselnik(), cls));
  writer.Execute();
  device->Close();  // freed with the writer
}

void WriteCis018(TExportStandardUnit& unit, const std::string& dir) {
  TExportTextFile out(ExportPath(dir, "cis_018.FST"));
  for (const char* line : {"LHC", "2", "KOD", "POPIS", "@", "1"}) out.Line(line);
  TLHC* lhc = unit.LHC();
  out.Line(rtl::IntToStr(lhc->LHC_KOD) + "@" + Win1250ToCp852(lhc->LHC_NAZ));
  out.Close();
}

void WriteMajFst(TExportStandardUnit& unit, const std::string& dir) {
  TExportTextFile out(ExportPath(dir, "MAJ.FST"));
  out.Line("@");
  out.Line("&");
  out.Line("12");
  for (const char* name : {"LHC_KOD", "MAJ_KOD", "KU_KOD", "MAJ_NAZ", "MAJ_DRUH", "LV", "PARCIS", "PARPOD", "PARDIL", "PARVYM",
                           "DRUH_POZ", "PUPFL"})
    out.Line(name);
  out.Line(rtl::IntToStr(CountMajRows(unit)));
  const std::string lhcKod = rtl::IntToStr(unit.LHC()->LHC_KOD);
  auto* ciselnik = dynamic_cast<TCiselnik*>(unit.Ciselnik());
  db::TTable* owners = ciselnik ? ciselnik->Table(TCiselnik::tb_Majetky) : nullptr;
  ForEachOwnerGroup(GetKatDleMaj(unit), [&](const std::string& owner, const std::string& kind, const std::string& area) {
    std::string name;
    LookupTableValue(owners, "MAJ_KOD", owner, name, false, "MAJ_NAZ");
    out.Line(lhcKod + "@" + owner + "@" + area + "@" + Win1250LettersToCp852(name) + "@" + kind + "@0@@@@@@");
  });
  out.Close();
}

std::string CatalogueDate(TDateTime time) {
  int year = 0, month = 0, day = 0;
  db::DecodeDate(time, year, month, day);
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
  return text;
}

void WriteKatalog(const std::string& dir, TLayout layout) {
  std::vector<TSearchRec> files;
  for (const TSearchRec& rec : FindFiles(ExportPath(dir, "*.FST")))
    if (!(rec.Attr & faDirectory) && rtl::AnsiUpperCase(rec.Name) != "KATALOG.FST") files.push_back(rec);
  TExportTextFile out(ExportPath(dir, "KATALOG.FST"));
  if (layout == TLayout::L1999) out.Line("1999");
  if (layout == TLayout::L2000) out.Line("2000");
  out.Line(",");
  out.Line(rtl::IntToStr(static_cast<int64_t>(files.size())));
  for (const TSearchRec& rec : files) out.Line(rec.Name + "," + rtl::IntToStr(rec.Size) + "," + CatalogueDate(rec.Time));
  out.Close();
}

struct TRecordFile {
  TExportFile kind;
  const char* file;
  const char* progress;
};

TExportStandardPP_FST* NewRecordWriter(TExportFile kind) {
  switch (kind) {
    case TExportFile::BZL: return new TExportStandardBZL_FST;
    case TExportFile::JP: return new TExportStandardJP_FST;
    case TExportFile::OST: return new TExportStandardOST_FST;
    case TExportFile::CPP: return new TExportStandardCPP_FST;
    case TExportFile::CPB: return new TExportStandardCPB_FST;
    case TExportFile::CPJ: return new TExportStandardCPJ_FST;
    case TExportFile::LHC: return new TExportStandardLHC_FST;
    case TExportFile::PP: break;
  }
  return new TExportStandardPP_FST;
}

// Clears the export's source when the driver ends, in every case.
class TExportSourceScope {
 public:
  TExportSourceScope(TExportStandardUnit& unit, TExportSource source) : unit_(unit) { unit_.ExportSource = source; }
  ~TExportSourceScope() {
    unit_.ExportSource.reset();
    unit_.HeldRowCounts.clear();
  }
  TExportSourceScope(const TExportSourceScope&) = delete;
  TExportSourceScope& operator=(const TExportSourceScope&) = delete;

 private:
  TExportStandardUnit& unit_;
};

// A device that keeps what a writer writes in memory, so that a record
// file's header can be completed by its row count before anything is stored.
class TTextBufferDevice : public TDevice {
 public:
  std::string& Text() { return text_; }
  int64_t GetHandle() override { return 0; }
  void SetVisible(bool) override {}
  void Clear() override {}
  void WriteText(const std::string& text) override { text_ += text; }
  void WriteLine(const std::string& text) override {
    text_ += text;
    text_ += "\r\n";
  }
  void Open() override {}
  void Close() override {}
  void ReservedOperation() override {}
  void UpdatePage() override {}

 private:
  std::string text_;
};

// Creates (or empties) the file and writes the text; EInOutError when it cannot.
void WriteWhole(const std::string& path, const std::string& text) {
  TTextFileDevice file;
  file.SetFileName(path);
  file.WriteText(text);
  file.Close();
}

// The division the walk attached to the unit header is freed on every way out.
class TLoadedDivision {
 public:
  explicit TLoadedDivision(TLHC* lhc) : lhc_(lhc) {}
  ~TLoadedDivision() {
    if (TElement* last = lhc_->GetOddeleniMN()->GetAktualniPrvek()) lhc_->GetOddeleniMN()->FreeElement(last);
  }
  TLoadedDivision(const TLoadedDivision&) = delete;
  TLoadedDivision& operator=(const TLoadedDivision&) = delete;

 private:
  TLHC* lhc_;
};

// ---------------------------------------------------------------- what a trip through the files changes

// A plan level, the files that write its columns and the level's name in words.
struct TOmissionLevel {
  const TClassInfo& (*cls)();
  const char* words;
  std::vector<TExportFile> files;
};

const std::vector<TOmissionLevel>& OmissionLevels() {
  using F = TExportFile;
  static const std::vector<TOmissionLevel> levels = {
      {&TLHC::StaticClass, "celek", {F::LHC, F::PP, F::BZL, F::JP, F::OST, F::CPP, F::CPB, F::CPJ}},
      {&TDilec::StaticClass, "dílec", {F::PP, F::BZL, F::JP, F::OST, F::CPP, F::CPB, F::CPJ}},
      {&TPorost::StaticClass, "porost", {F::PP, F::BZL, F::JP, F::OST, F::CPP, F::CPB, F::CPJ}},
      {&TPorostniSkupina::StaticClass, "porostní skupina", {F::PP, F::CPP}},
      {&TEtaz::StaticClass, "etáž", {F::PP}},
      {&TDrevina::StaticClass, "dřevina", {F::PP}},
      {&TBezlesi::StaticClass, "bezlesí", {F::BZL, F::CPB}},
      {&TJinyPozemek::StaticClass, "jiný pozemek", {F::JP, F::CPJ}},
      {&TOstatni::StaticClass, "ostatní plocha", {F::OST}},
      {&TCastParcely::StaticClass, "část parcely", {F::CPP, F::CPB, F::CPJ}},
  };
  return levels;
}

// The plan's stored columns that no exchange file has a column for: the
// class, the column as the vocabulary names it there, its property when
// that is named otherwise (the site columns of land without stand; the
// nature protection, told as its joined text OCHR_PRIR), and what a row
// that did not get the value holds (DR_CBP: the increment its other values
// give).
struct TNoExchangeColumn {
  const char* cls;
  const char* column;
  const char* property = nullptr;
  TColumnsLeftCounter::TWithout without = TColumnsLeftCounter::TWithout::NewRow;
};
const TNoExchangeColumn kNoExchangeColumn[] = {
    {"TLHC", "KU_DATUM"},
    {"TLHC", "LHO"},
    {"TLHC", "PUVOD_DAT"},
    {"TLHC", "LHP_NEZDAR"},
    {"TLHC", "LHC_IND_TO"},
    {"TLHC", "LHC_IND_TV"},
    {"TLHC", "LHC_KOD_ID"},
    {"TPorost", "DRUH_POZ"},
    {"TPorost", "LES_PODOBL"},
    {"TPorost", "Vyb_Les"},
    {"TPorost", "BezPrir"},
    {"TPorost", "ZONACE"},
    {"TPorost", "CISLO_ZONY"},
    {"TPorostniSkupina", "LVS"},
    {"TPorostniSkupina", "PLT"},
    {"TPorostniSkupina", "CIL_HS"},
    {"TPorostniSkupina", "HOSP_TVAR"},
    {"TPorostniSkupina", "Terenni_skupina"},
    {"TPorostniSkupina", "Uzivatel"},
    {"TPorostniSkupina", "SKUPPARC"},
    {"TPorostniSkupina", "TXTNEPIS", "TxtNepis"},
    {"TPorostniSkupina", "PocCasti", "PocetCasti"},
    {"TPorostniSkupina", "StareOzn"},
    {"TPorostniSkupina", "CISLO_TEL", "CISLO_TEL_XML"},
    {"TPorostniSkupina", "Face"},
    {"TPorostniSkupina", "BotanLok"},
    {"TPorostniSkupina", "ZoolLok"},
    {"TPorostniSkupina", "StupPrir"},
    {"TPorostniSkupina", "TypManag"},
    {"TPorostniSkupina", "PrirStan", "KodPrirStan"},
    {"TPorostniSkupina", "Biotop"},
    {"TPorostniSkupina", "RSO"},
    {"TPorostniSkupina", "Revize"},
    {"TPorostniSkupina", "Prioritni"},
    {"TPorostniSkupina", "StupPriroz"},
    {"TPorostniSkupina", "KodLokDruh"},
    {"TPorostniSkupina", "Rok_Sum"},
    {"TEtaz", "Rok_zjisteni_zasoby"},
    {"TEtaz", "KVAL_HS"},
    {"TEtaz", "TBH_P"},
    {"TEtaz", "ProcentoTBH"},
    {"TEtaz", "EtVedle"},
    {"TDrevina", "RS_KLON"},
    {"TDrevina", "POC_JEHL"},
    {"TDrevina", "TVyb"},
    {"TDrevina", "TL8_16"},
    {"TDrevina", "TL16_24"},
    {"TDrevina", "TL24_36"},
    {"TDrevina", "TL36_52"},
    {"TDrevina", "TL52_72"},
    {"TDrevina", "TL72_plus"},
    {"TDrevina", "DR_CBP", nullptr, TColumnsLeftCounter::TWithout::Computed},
    {"TDrevina", "GEN_PUVOD"},
    {"TDrevina", "GEN_PUVOD_OBLAST"},
    {"TDrevina", "METODA_ZJISTENI_PRIRUSTU"},
    {"TDrevina", "POCET_KMENU"},
    {"TDrevina", "VYCETNI_ZAKLADNA"},
    {"TDrevina", "Vi"},
    {"TDrevina", "ZPZADZAS"},
    {"TDrevina", "N_ProcentoTV"},
    {"TDrevina", "N_ObjemHaTV"},
    {"TDrevina", "ZpZadTV"},
    {"TDrevina", "ZpZadTO"},
    {"TOstatni", "VYUZITI"},
    {"TBezlesi", "SKUPPARC"},
    {"TBezlesi", "INV_CIS"},
    {"TBezlesi", "CISLO_TEL", "CISLO_TEL_Lom"},
    {"TJinyPozemek", "SKUPPARC"},
    {"TJinyPozemek", "INV_CIS"},
    {"TJinyPozemek", "CISLO_TEL", "CISLO_TEL_Lom"},
    {"TOstatni", "SKUPPARC"},
    {"TOstatni", "INV_CIS"},
    {"TOstatni", "CISLO_TEL", "CISLO_TEL_Lom"},
    {"TBezlesi", "LVS_BZL", "LVS"},
    {"TBezlesi", "LT_BZL", "LT"},
    {"TBezlesi", "SLT_BZL", "SLT"},
    {"TBezlesi", "PLT_BZL", "PLT"},
    {"TJinyPozemek", "LVS_JP", "LVS"},
    {"TJinyPozemek", "LT"},
    {"TJinyPozemek", "SLT"},
    {"TJinyPozemek", "PLT"},
    {"TPorostniSkupina", "OCHR_PRIR"},
    {"TBezlesi", "OCHR_PRIR"},
    {"TJinyPozemek", "OCHR_PRIR"},
    {"TOstatni", "OCHR_PRIR"},
};

// A number as it comes back from its text: the same at 15 significant
// digits (what a number of the tables holds; the last bits of a sum are no
// value of their own).
bool SameNumber(double a, double b) { return std::abs(a - b) <= 1e-15 * std::max(std::abs(a), std::abs(b)); }

// A real as the import reads it from its text (blanks removed, none as 0).
double RealFromText(const std::string& text) {
  const std::string value = RemoveSpaces(text);
  return value.empty() ? 0.0 : StrToFloatLenient(value);
}

// A whole number as the import reads it from its text; 0 for one it would refuse.
int32_t WholeFromText(const std::string& text) {
  int32_t value = 0;
  return rtl::TryStrToInt(RemoveSpaces(text), value) ? value : 0;
}

// The stored value of a species row's volume, over bark.
int32_t StoredVolume(TDrevina* row, const char* property) {
  TObjemyBezKuryOff overBark;
  return static_cast<int32_t>(rtl::AsOrdinal(row->ClassType().FindProp(property)->Get(*row)));
}

// The volumes the 2000 layout writes under bark and the import converts back
// over bark with the species of their row: the file's column, the property
// the row holds it in, and the column and level it is known by in the tables.
struct TUnderBarkColumn {
  const char* file;
  const char* property;
  const char* column;
  const char* level;
};
const TUnderBarkColumn kUnderBark[] = {
    {"DR_ZAS_HA", "DR_ZAS_HA", "DR_ZAS_HA", "dřevina"},
    {"DR_ZAS_CEL", "DR_ZAS_CEL", "DR_ZAS_CELK", "dřevina"},
    {"DR_ZAS_TAB", "ZAS_TAB_HA", "ZAS_TAB_HA", "dřevina"},
    {"DR_TV", "DR_TV", "N_Objem", "návrh výchovné těžby"},
    {"DR_TO", "DR_TO", "N_Objem", "návrh obnovní těžby"},
};

// What a trip through the files of one export changes, counted over the
// unit header and the divisions the export writes: each entry a column of a
// level, the kind of change and the rows it changes.
class TTripChanges {
 public:
  // The files written, each with the columns its header selects.
  TTripChanges(const std::map<TExportFile, std::set<std::string>>& selections, bool underBark)
      : selections_(selections), underBark_(underBark) {
    left_.CountsChanges = true;
    const std::vector<TExportedColumn> exported = ExportedColumns();
    for (const TOmissionLevel& level : OmissionLevels()) {
      const TClassInfo& cls = level.cls();
      auto selected = [&](const TExportedColumn& c) {
        for (TExportFile file : level.files) {
          if (c.otherLandFileOnly && file == TExportFile::CPJ) continue;
          if (Selected(file, c.column)) return true;
        }
        return false;
      };
      for (const TExportedColumn& c : exported) {
        if (cls.Name != c.cls) continue;
        if (!selected(c)) {
          left_.Add(cls, level.words, c.column, c.property);
        } else if ((c.encoding == TExportEncoding::Real || c.encoding == TExportEncoding::Cp852) &&
                   StoredColumn(cls, c.property)) {
          converted_.push_back({&cls, c, level.words, 0});
        }
      }
      for (const TNoExchangeColumn& c : kNoExchangeColumn)
        if (cls.Name == c.cls) left_.Add(cls, level.words, c.column, c.property ? c.property : c.column, c.without);
    }
    standText_ = Selected(TExportFile::PP, "POR_TEXT") || Selected(TExportFile::BZL, "POR_TEXT") ||
                 Selected(TExportFile::JP, "POR_TEXT") || Selected(TExportFile::OST, "POR_TEXT");
  }

  void Count(TLHC* lhc) {
    {
      TObjemyBezKuryOff overBark;
      left_.Count(lhc);
    }
    CountConverted(lhc);
  }

  // The shares the PP writer is about to make non-zero, as they were.
  void BeforeWriting(TOddeleni* division) {
    sharesBefore_.clear();
    ForEachStorey(division, [&](TEtaz* storey) {
      for (TElement* e : storey->GetDrevinaMN()->Prvky()) sharesBefore_.push_back({e, static_cast<TDrevina*>(e)->ZAST});
      for (TElement* e : storey->GetZalesneniMN()->Prvky())
        sharesBefore_.push_back({e, static_cast<TZalesneni*>(e)->ZAL_DR_P});
    });
  }

  // Every element of the division once its files are written.
  void Count(TOddeleni* division) {
    for (const auto& [row, share] : sharesBefore_) {
      if (auto* species = dynamic_cast<TDrevina*>(row)) speciesShares_ += species->ZAST != share;
      if (auto* planting = dynamic_cast<TZalesneni*>(row)) plantingShares_ += planting->ZAL_DR_P != share;
    }
    sharesBefore_.clear();
    {
      // The values as the tables hold them: the volumes over bark.
      TObjemyBezKuryOff overBark;
      left_.CountDivision(division);
    }
    ForEachStorey(division, [this](TEtaz* storey) {
      CountStorey(storey);
      for (TElement* e : storey->GetDrevinaMN()->Prvky()) CountSpecies(static_cast<TDrevina*>(e));
    });
    ForEachRow(division, [this](TElement* row) {
      CountConverted(row);
      if (auto* stand = dynamic_cast<TPorost*>(row)) CountStandText(stand);
      if (auto* group = dynamic_cast<TPorostniSkupina*>(row)) CountShares(group);
    });
  }

  // The changes, level by level; the tables' colours last.
  std::vector<TExportOmission> Changes(const std::vector<std::pair<std::string, int64_t>>& colours) const {
    std::vector<TExportOmission> out;
    for (const TColumnLeft& c : left_.Left()) out.push_back({c, TTripChange::NotCarried, ""});
    auto add = [&out](const char* level, const std::string& column, int32_t rows, TTripChange change,
                      const std::string& how, const std::string& property) {
      if (rows > 0) out.push_back({{level, column, rows, property}, change, how});
    };
    for (const TConverted& c : converted_)
      add(c.level, c.column.column, c.rows, TTripChange::Converted,
          c.column.encoding == TExportEncoding::Real ? "na dvě desetinná místa" : "v kódové stránce 852", c.column.property);
    add("porost", "POR_TEXT", standTexts_, TTripChange::Converted, "jako jeden řádek v kódové stránce 852", "POR_TEXT");
    add("etáž", "PODIL_ET", storeyShares_, TTripChange::Derived, "z ploch etáží", "PODIL_ET");
    add("dřevina", "ZAS_TAB_HA", tableStocks_, TTripChange::Derived, "z růstových tabulek", "ZAS_TAB_HA");
    for (size_t i = 0; i < std::size(kUnderBark); ++i)
      add(kUnderBark[i].level, kUnderBark[i].column, underBarkRows_[i], TTripChange::Converted, "pod kůrou v celých m3",
          kUnderBark[i].property);
    add("poškození", "POSKOZ_R", damageDegrees_, TTripChange::Converted, "v desítkách procent", "POSKOZ_R");
    add("dřevina", "ZAST", speciesShares_, TTripChange::Adjusted, "nulový podíl na 1", "ZAST");
    add("zalesnění", "ZAL_DR_P", plantingShares_, TTripChange::Adjusted, "nulový podíl na 1", "ZAL_DR_P");
    add("zalesnění", "ZAL_DRUH", plantingKinds_, TTripChange::NotCarried, "", "ZAL_DRUH");
    add("zalesnění", "ZAL_P", plantingAreas_, TTripChange::Derived, "ze součtu za etáž podle podílů", "ZAL_P");
    for (const auto& [table, rows] : colours)
      if (rows > 0) out.push_back({{"", table, static_cast<int32_t>(rows), ""}, TTripChange::Colours, ""});
    return out;
  }

 private:
  struct TConverted {
    const TClassInfo* cls;
    TExportedColumn column;
    const char* level;
    int32_t rows;
  };

  bool Selected(TExportFile file, const std::string& column) const {
    auto it = selections_.find(file);
    return it != selections_.end() && it->second.count(rtl::AnsiUpperCase(column)) > 0;
  }

  static bool StoredColumn(const TClassInfo& cls, const char* property) {
    const TPropInfo* info = cls.FindProp(property);
    return info && info->Readable() && info->Writable() && info->StoredFlag == rtl::Stored::Always &&
           info->Kind != rtl::tkClass;
  }

  template <class F>
  static void ForEachStorey(TOddeleni* division, F&& visit) {
    for (TElement* d : division->GetDilecMN()->Prvky())
      for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
        for (TElement* g : static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->Prvky())
          for (TElement* e : static_cast<TPorostniSkupina*>(g)->GetEtazMN()->Prvky()) visit(static_cast<TEtaz*>(e));
  }

  // Stands, land without stand, stand groups, storeys and species rows.
  template <class F>
  static void ForEachRow(TOddeleni* division, F&& visit) {
    for (TElement* d : division->GetDilecMN()->Prvky())
      for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky()) {
        auto* stand = static_cast<TPorost*>(p);
        visit(stand);
        for (TElement* e : stand->GetBezlesiMN()->Prvky()) visit(e);
        for (TElement* e : stand->GetJinyPozemekMN()->Prvky()) visit(e);
        for (TElement* e : stand->GetOstatniMN()->Prvky()) visit(e);
        for (TElement* g : stand->GetPorostniSkupinaMN()->Prvky()) {
          visit(g);
          for (TElement* e : static_cast<TPorostniSkupina*>(g)->GetEtazMN()->Prvky()) {
            visit(e);
            for (TElement* r : static_cast<TEtaz*>(e)->GetDrevinaMN()->Prvky()) visit(r);
          }
        }
      }
  }

  // The reals and texts of the row as they come back from the text written.
  void CountConverted(TElement* row) {
    const TClassInfo& cls = row->ClassType();
    for (TConverted& c : converted_) {
      if (&cls != c.cls) continue;
      const std::string text = ExportedText(row, c.column);
      const rtl::PropValue held = cls.FindProp(c.column.property)->Get(*row);
      const bool same = c.column.encoding == TExportEncoding::Real ? SameNumber(RealFromText(text), rtl::AsFloat(held))
                                                                   : Cp852ToWin1250(text) == rtl::AsString(held);
      if (!same) ++c.rows;
    }
  }

  // A stand's text comes back as the one line the file carries.
  void CountStandText(TPorost* stand) {
    if (!standText_) return;
    if (rtl::Trim(Cp852ToWin1250(ExportedStandText(stand))) != stand->GetPOR_TEXT_Vse()) ++standTexts_;
  }

  // The storeys' shares as the import computes them from the areas written.
  void CountShares(TPorostniSkupina* group) {
    if (!Selected(TExportFile::PP, "ETAZ_PS")) return;
    std::vector<TEtaz*> storeys;
    std::vector<double> areas;
    for (TElement* e : group->GetEtazMN()->Prvky()) {
      storeys.push_back(static_cast<TEtaz*>(e));
      areas.push_back(RealFromText(ExportedText(e, {"TEtaz", "ETAZ_PS", "ETAZ_PS", false, TExportEncoding::Real})));
    }
    const double area =
        Selected(TExportFile::PP, "PSK_P")
            ? RealFromText(ExportedText(group, {"TPorostniSkupina", "PSK_P", "Plocha", false, TExportEncoding::Real}))
            : 0.0;
    const std::optional<std::vector<int32_t>> shares = TPorostniSkupina::PodilyEtaziDlePloch(area, areas);
    // Shares that cannot be computed stay those of a new storey.
    const int32_t fresh = TEtaz().PODIL_ET;
    for (size_t i = 0; i < storeys.size(); ++i)
      if ((shares ? (*shares)[i] : fresh) != storeys[i]->PODIL_ET) ++storeyShares_;
  }

  // The afforestation rows of a storey: one kind, and the summed area spread
  // again by the rows' shares.
  void CountStorey(TEtaz* storey) {
    TZalesneniMN* set = storey->GetZalesneniMN();
    std::vector<TZalesneni*> rows;
    for (TElement* e : set->Prvky()) rows.push_back(static_cast<TZalesneni*>(e));
    if (rows.empty()) return;
    if (Selected(TExportFile::PP, "ZAL_DRUH")) {
      TElement* current = set->GetAktualniPrvek();
      const std::string kind = (current ? current : rows.front())->GetPropValue("ZAL_DRUH");
      for (TZalesneni* row : rows) plantingKinds_ += row->GetPropValue("ZAL_DRUH") != kind;
    }
    if (!Selected(TExportFile::PP, "ZAL_P")) return;
    std::vector<int32_t> shares;
    for (TZalesneni* row : rows) shares.push_back(row->ZAL_DR_P);
    const std::vector<double> areas =
        TZalesneniMN::RozdeleniPlochy(RealFromText(ExportRealText(set->SumProperty("ZAL_P"))), shares);
    for (size_t i = 0; i < rows.size(); ++i) plantingAreas_ += !SameNumber(areas[i], rows[i]->ZAL_P);
  }

  // A species row's table stock computed again, its volumes back over bark,
  // its damage degrees in tens.
  void CountSpecies(TDrevina* row) {
    std::optional<int32_t> known;
    {
      TObjemyBezKuryOff overBark;
      known = row->ZnamaTabulkovaZasoba();
    }
    // (A table stock the files do not carry is told with the columns left behind.)
    if (known && Selected(TExportFile::PP, "DR_ZAS_TAB") && *known != StoredVolume(row, "ZAS_TAB_HA")) ++tableStocks_;
    if (underBark_)
      for (size_t i = 0; i < std::size(kUnderBark); ++i) {
        const TUnderBarkColumn& c = kUnderBark[i];
        if (!Selected(TExportFile::PP, c.file) || (known && std::string(c.property) == "ZAS_TAB_HA")) continue;
        const std::string text = ExportedText(row, {"TDrevina", c.file, c.property, false, TExportEncoding::Int});
        if (FromUnderBark(WholeFromText(text), row->GetDR_ZKR()) != StoredVolume(row, c.property)) ++underBarkRows_[i];
      }
    if (Selected(TExportFile::PP, "POSKOZ_R"))
      for (TElement* e : row->GetPoskozeniMN()->Prvky()) {
        TPoskozeni back;
        back.SetPropValue("POSKOZ_R10", e->GetPropValue("POSKOZ_R10"));
        damageDegrees_ += back.POSKOZ_R != static_cast<TPoskozeni*>(e)->POSKOZ_R;
      }
  }

  std::map<TExportFile, std::set<std::string>> selections_;
  bool underBark_;
  TColumnsLeftCounter left_;
  std::vector<TConverted> converted_;
  bool standText_ = false;
  std::vector<std::pair<TElement*, int32_t>> sharesBefore_;
  int32_t standTexts_ = 0, storeyShares_ = 0, tableStocks_ = 0, damageDegrees_ = 0;
  int32_t speciesShares_ = 0, plantingShares_ = 0, plantingKinds_ = 0, plantingAreas_ = 0;
  int32_t underBarkRows_[std::size(kUnderBark)] = {};
};

// The columns each record file's header selects: the file's items that the
// export list holds, as the header writes them.
std::set<std::string> SelectedColumns(TExportStandardUnit& unit, TExportFile file) {
  std::set<std::string> out;
  TLesniStringListElement* itemHolder = unit.SeznamStandard(file);
  TLesniStringListElement* exportHolder = unit.SeznamExportStandard();
  TStringListElement* items = itemHolder ? itemHolder->GetStringListElement() : nullptr;
  TStringListElement* exported = exportHolder ? exportHolder->GetStringListElement() : nullptr;
  if (items && exported)
    for (int i = 0; i < items->GetCount(); ++i)
      if (exported->FindByName(items->GetNames(i))) out.insert(rtl::AnsiUpperCase(items->GetNames(i)));
  return out;
}

bool RunExport(TExportStandardUnit& unit, TExportSource source, TLayout layout) {
  // What the walk tells besides its report (the table stocks left as the
  // rows hold them), in one message after the last division.
  TRefusedRows told;
  unit.Omissions.clear();
  if (source == TExportSource::Paradox97) unit.PrepareSource97();
  else unit.PrepareSource98(layout != TLayout::L2000);
  TExportSourceScope scope(unit, source);

  const bool daz = unit.AdrStandardIniFile().find("\\DAZ.INI") != std::string::npos;
  const std::string dir = rtl::OutputFolder(unit.AdresarStandardu(), daz ? "ISKVRLCR" : "ISKVR");
  if (dir.empty()) return false;
  if (unit.LHC()->ETAT_TO == -1) {
    rtl::ShowMessage("Na datech \"" + unit.AdresarStandardu() + "\" není zadana maximální těžba. Použij program VOKA.");
    return false;
  }

  std::vector<TRecordFile> records = {{TExportFile::BZL, "BZL.FST", "exportuji do BZL.FST "},
                                      {TExportFile::JP, "JP.FST", " Exportuji do JP.FST "}};
  if (source == TExportSource::Paradox98) records.push_back({TExportFile::OST, "OST.FST", " Exportuji do OST.FST "});
  records.push_back({TExportFile::PP, "PP.FST", "exportuji do PP.FST "});
  if (layout == TLayout::L2000) {
    records.push_back({TExportFile::CPB, "CPB.FST", "exportuji do CPB.FST "});
    records.push_back({TExportFile::CPJ, "CPJ.FST", "exportuji do CPJ.FST "});
    records.push_back({TExportFile::CPP, "CPP.FST", "exportuji do CPP.FST "});
  }

  // LHC.FST and the record files' headers are made first: a writer's header
  // run selects the columns its rows are written with. One walk over the
  // divisions then gives every record file its rows and its row count (the
  // header's last line) and MAJ.FST its owner grouping. Every file is held
  // in memory until the walk has ended: a walk that fails leaves no file
  // half-written.
  std::optional<TOwnerGrouping> grouping;
  if (!daz && !HeldKatDleMaj(unit)) grouping.emplace(unit);

  std::unique_ptr<TExportStandardLHC_FST> lhcWriter;
  if (layout != TLayout::L1997) {
    lhcWriter = std::make_unique<TExportStandardLHC_FST>();
    lhcWriter->SetDevice(new TTextBufferDevice);
    lhcWriter->Celek = &unit;
    lhcWriter->SetInput(unit.Element());
    lhcWriter->Execute();
  }

  std::vector<std::unique_ptr<TExportStandardPP_FST>> writers;
  std::vector<size_t> headerLength;
  for (const TRecordFile& record : records) {
    writers.emplace_back(NewRecordWriter(record.kind));
    TExportStandardPP_FST* writer = writers.back().get();
    auto* text = new TTextBufferDevice;
    writer->SetDevice(text);
    writer->Celek = &unit;
    writer->HeaderRowCount = false;
    writer->SetInput(unit.Element());
    writer->Execute();
    headerLength.push_back(text->Text().size());
  }

  std::map<TExportFile, std::set<std::string>> selections;
  if (lhcWriter) selections[TExportFile::LHC] = SelectedColumns(unit, TExportFile::LHC);
  for (const TRecordFile& record : records) selections[record.kind] = SelectedColumns(unit, record.kind);
  TTripChanges changes(selections, layout == TLayout::L2000);
  changes.Count(unit.LHC());

  std::map<TExportFile, int32_t> counts;
  for (const TRecordFile& record : records) counts[record.kind] = 0;
  {
    TLHC* lhc = unit.LHC();
    TLoadedDivision loaded(lhc);
    unit.FirstDivision(source);
    while (!unit.DivisionsAtEnd(source)) {
      TOddeleni* division = unit.ReadDivision(source);
      if (!division) continue;
      lhc->GetOddeleniMN()->SetNextElement(division);  // frees the previous one
      if (grouping) grouping->Add(division);
      changes.BeforeWriting(division);
      bool partsFilled = false;
      for (size_t i = 0; i < records.size(); ++i) {
        unit.ProgressLine(records[i].progress + rtl::IntToStr(division->ODD));
        const TExportFile kind = records[i].kind;
        if (!partsFilled && IsParcelFile(kind)) {
          division->DoplnCastiParcel();
          partsFilled = true;
        }
        writers[i]->SetInput(division);
        writers[i]->Execute();
      }
      for (const TRecordFile& record : records) counts[record.kind] += RowCountOf(division, record.kind);
      changes.Count(division);
    }
  }
  unit.HeldRowCounts = counts;

  for (const TCisFile& file : CodeListFiles()) {
    const std::string name = file.file;
    if (name == "MAJ.FST") {
      if (!daz) WriteMajFst(unit, dir);
    } else if (name == "cis_018.FST") {
      if (layout != TLayout::L1997) WriteCis018(unit, dir);
    } else {
      const int cls = layout == TLayout::L1997 ? file.class1997 : layout == TLayout::L1999 ? file.class1999 : file.class2000;
      if (cls != kNone) WriteCodeListFile(unit, dir, file, layout);
    }
  }

  if (lhcWriter) WriteWhole(ExportPath(dir, "LHC.FST"), static_cast<TTextBufferDevice*>(lhcWriter->GetDevice())->Text());
  for (size_t i = 0; i < records.size(); ++i) {
    auto* text = static_cast<TTextBufferDevice*>(writers[i]->GetDevice());
    text->Text().insert(headerLength[i], rtl::IntToStr(counts[records[i].kind]) + "\r\n");
    WriteWhole(ExportPath(dir, records[i].file), text->Text());
    writers[i].reset();  // frees its text
  }

  WriteKatalog(dir, layout);
  unit.Omissions = changes.Changes(unit.ColouredRows(source));
  TTransferReport report{"Výměnné soubory v \"" + rtl::ShownPath(dir) + "\" nepřenesou beze změny:", {}};
  for (const TExportOmission& o : unit.Omissions) report.Lines.push_back(ExportOmissionText(o));
  TellTransferReport(report);
  return true;
}

}  // namespace

std::string ExportOmissionText(const TExportOmission& omission) {
  const std::string column = omission.Column + " (" + omission.Level + ")";
  const std::string rows = std::to_string(omission.Values);
  switch (omission.Change) {
    case TTripChange::NotCarried: break;
    case TTripChange::Converted:
      return "Výměnné soubory nesou sloupec " + column + " " + omission.How + ", beze změny se nevrátí řádků: " + rows;
    case TTripChange::Derived:
      return "Sloupec " + column + " se při importu dopočítá " + omission.How + ", jinak vyjde řádků: " + rows;
    case TTripChange::Adjusted:
      return "Sloupec " + column + " upraví export (" + omission.How + "), změní se řádků: " + rows;
    case TTripChange::Colours:
      return "Výměnné soubory nenesou barvy políček tabulky " + omission.Column + ", řádků s barvou: " + rows;
  }
  return "Výměnné soubory nenesou sloupec " + ColumnLeftText(omission);
}

bool ExportFstFrom97(TExportStandardUnit& unit) { return RunExport(unit, TExportSource::Paradox97, TLayout::L1997); }
bool ExportFst98(TExportStandardUnit& unit) { return RunExport(unit, TExportSource::Paradox98, TLayout::L1999); }
bool ExportFst2000(TExportStandardUnit& unit) { return RunExport(unit, TExportSource::Paradox98, TLayout::L2000); }
bool ExportFst98From97(TExportStandardUnit& unit) { return RunExport(unit, TExportSource::Paradox97, TLayout::L1999); }
