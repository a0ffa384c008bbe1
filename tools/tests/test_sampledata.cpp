// The sample data of the build: the code lists, the management sets and the
// sample unit open as the programs open them, and the generated large units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
extern "C" {
#include <paradox.h>
}

#include "Ovr98StructureSupport.h"
#include "Ovr98TreeCompare.h"
#include "UnitGenerator.h"
#include "codelists/CiselNerion.h"
#include "codelists/Ciselnik.h"
#include "codelists/CodeSetRows.h"
#include "codelists/DatabaseClass.h"
#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "codelists/Owners.h"
#include "codelists/ParkDirective.h"
#include "db/Errors.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "exchange/ImportStandardPP_FST.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "forest/CodeListServices.h"
#include "framework/TextFunctions.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanDates.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/Ovr98Sample.h"
#include "unit/LesniCelek.h"

namespace fs = std::filesystem;

namespace {

// A private copy of the built home folder, made the home folder, with rdz.ini
// naming the sample unit: the tests change nothing in the build.
struct TSampleHome {
  rtl::test::TempDir dir;
  std::string Home = dir.Path();
  std::string Unit = Home + "LHP/U1";
  TSampleHome() {
    fs::copy(SX_SAMPLE_DATA_DIR "/ciselnik", Home + "ciselnik", fs::copy_options::recursive);
    fs::copy(SX_SAMPLE_DATA_DIR "/LHP", Home + "LHP", fs::copy_options::recursive);
    fs::copy(SX_SAMPLE_DATA_DIR "/silvarex.ini", Home + "silvarex.ini");
    rtl::SetHomeFolder(Home);
    SetData(Unit);
    rtl::TIniFile(Home + "rdz.ini").WriteString("DATABASE", "MANAGER", "NE");
    RegisterCodeListClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
  }
  ~TSampleHome() {
    rtl::SetHomeFolder("");
    ResetModelSwitches();
  }
  TSampleHome(const TSampleHome&) = delete;
  TSampleHome& operator=(const TSampleHome&) = delete;
  void SetData(const std::string& folder) const {
    rtl::TIniFile(Home + "rdz.ini").WriteString("DATABASE", "DATA", "PATH=" + folder);
  }
};

std::vector<std::unique_ptr<TOddeleni>> SampleDivisions(TOvr98& m) {
  std::vector<std::unique_ptr<TOddeleni>> out;
  m.TB_ODD.First();
  while (!m.TB_ODD.Eof()) {
    TOddeleni* d = nullptr;
    NactiOddeleni_DB98(d, m, false);
    out.emplace_back(d);
  }
  return out;
}

// Elements of a tree by kind: the words of the unit source.
void CountElements(TElement& e, std::map<std::string, int>& counts) {
  const char* kind = dynamic_cast<TOddeleni*>(&e)           ? "ODDELENI"
                     : dynamic_cast<TDilec*>(&e)            ? "DILEC"
                     : dynamic_cast<TPorost*>(&e)           ? "POROST"
                     : dynamic_cast<TPorostniSkupina*>(&e)  ? "PS"
                     : dynamic_cast<TEtaz*>(&e)             ? "ETAZ"
                     : dynamic_cast<TDrevina*>(&e)          ? "DREVINA"
                     : dynamic_cast<TPoskozeni*>(&e)        ? "POSKOZ"
                     : dynamic_cast<TZalesneni*>(&e)        ? "NAVRH"  // the afforestation rows
                     : dynamic_cast<TBezlesi*>(&e)          ? "BEZLESI"
                     : dynamic_cast<TJinyPozemek*>(&e)      ? "JINE_POZ"
                     : dynamic_cast<TOstatni*>(&e)          ? "OST_POZ"
                     : dynamic_cast<TKategorie1*>(&e)       ? "PREKRYV"
                     : dynamic_cast<TZvlSt*>(&e)            ? "ZvlSt"
                                                            : nullptr;
  if (kind) ++counts[kind];
  for (TLesniMnozina* set : store::test::TreeChildSets(e))
    for (TElement* child : set->Prvky()) CountElements(*child, counts);
}

// The stocking of every storey as read, "ODD DIL POR PSK ETAZ=ZAKM".
void StoreyStockings(TElement& e, std::vector<std::string>& out) {
  if (auto* storey = dynamic_cast<TEtaz*>(&e)) {
    TPorostniSkupina* g = storey->OwnerPorostniSkupina();
    out.push_back(g->GetCeleOznaceni() + " " + storey->ETAZ + "=" + std::to_string(storey->ZAKM));
  }
  for (TLesniMnozina* set : store::test::TreeChildSets(e))
    for (TElement* child : set->Prvky()) StoreyStockings(*child, out);
}

// The same counts from the unit source: one element per line, the notes
// excepted and of the proposal rows only the afforestation ones (kinds 0-7).
std::map<std::string, int> SourceCounts() {
  std::vector<std::string> lines;
  EXPECT_TRUE(rtl::ReadTextLines(SX_SAMPLE_UNIT_SOURCE, lines));
  std::map<std::string, int> counts;
  for (const std::string& line : lines) {
    const size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos || line[b] == '#') continue;
    const std::string word = line.substr(b, line.find(' ', b) - b);
    if (word == "LHC" || word == "POR_POZN" || word == "PS_POZN") continue;
    if (word == "NAVRH") {
      const size_t k = line.find("N_Druh_vykonu=");
      if (k == std::string::npos || std::atoi(line.c_str() + k + 14) > 7) continue;
    }
    ++counts[word];
  }
  return counts;
}

// Reads an exchange file into the plan tree as the import callers do; with a
// division number only that division's records (the unit holds one division
// at a time).
void ImportExchangeFile(TLHC* lhc, const std::string& path, const std::string& name, int32_t odd = -1) {
  TPrenasecZeStandarduData reader(path);
  TImportStandardPP_FST importer;
  importer.SetLesniCelek(lhc);
  importer.Oddelovac = reader.OddelovacMeziNasobnymiHodnotami;
  importer.JmenoTextFile = name;
  importer.PUVOD_DAT_PP = "IS 98";
  reader.ReadRecord();
  while (!reader.GetKonec()) {
    if (odd < 0 || reader.GetCisloOddeleni() == odd)
      for (bool setup : {true, false}) {
        importer.Nastavuj = setup;
        importer.SetInput(&reader);
        importer.Execute();
      }
    reader.ReadRecord();
  }
}

// The values the files of the 1999 standard carry, by class: the published
// properties the record writers read and the import sets.
const std::map<std::string, std::vector<std::string>>& CarriedValues() {
  static const std::map<std::string, std::vector<std::string>> values = {
      {"TOddeleni", {"ODD"}},
      {"TDilec", {"DIL"}},
      {"TPorost", {"POR", "SDR_POR", "MAJ_KOD", "MAJ_DRUH", "KAT_SPEC", "PAS_OHR", "LES_OBL", "ZVL_STATUT"}},
      {"TKategorie1", {"KATEGORIE"}},
      {"TPorostniSkupina", {"PSK", "PSK_P0", "PSK_V", "KVAL_P", "KU_KOD", "LES_URAD", "SLT", "LT", "TER_TYP",
                            "PRIB_VZD", "HOSP_ZP", "DAN", "PSK_TEXT"}},
      {"TEtaz", {"ETAZ", "ETAZ_PS", "ETAZ_PP", "HS", "OBMYTI", "OBN_DOBA", "POC_OBNOVY", "MZDs", "VEK", "ZAKM",
                 "M_Z_ZASOBY", "HOSP_TV", "PRO_P", "PRO_NAL", "PRO_POC", "TV_P", "TV_NAL", "TV_POC", "TO_P", "TO_NAL",
                 "TO_DUVOD", "TO_ZPUSOB", "TVYB_P", "TVYB_NAL"}},
      {"TZalesneni", {"ZAL_DRUH", "ZAL_DR", "ZAL_DR_P"}},
      {"TDrevina", {"DR_ZKR", "DR_PUVOD", "ZAST", "VYSKA", "TLOUSTKA", "BON_A", "BON_R", "GEN_KLAS", "VYB_STR",
                    "ZAS_TAB_HA", "DR_ZAS_HA", "DR_ZAS_CEL", "DR_KVAL", "IMISE", "DR_TV", "DR_TO", "DR_TVYB",
                    "PROC_SOUS"}},
      {"TPoskozeni", {"POSKOZ_D", "POSKOZ_R10"}},
      {"TBezlesi", {"BZL", "KU_KOD", "LES_URAD", "BZL_P0", "BZL_V", "KVAL_P", "BZL_VYUZ", "BZL_DRUH"}},
      {"TJinyPozemek", {"JP", "JP_PUPFL", "KU_KOD", "LES_URAD", "JP_P0", "JP_V", "KVAL_P", "DRUH_POZ", "JP_VYUZ",
                        "JP_DRUH"}},
      {"TOstatni", {"OST", "KU_KOD", "LES_URAD", "Plocha0", "Vymera", "KVAL_P", "DRUH_POZ", "OST_VYUZ"}},
  };
  return values;
}

// A value as the file carries it and the import gives it back: "@" and "&"
// blanked, no blanks in the stand's forest region (the stand group's
// designation loses its blanks in the file and the import sets them again);
// the afforestation kind is one per storey, that of its current row.
std::string AsCarried(TElement& e, const std::string& property) {
  if (auto* row = dynamic_cast<TZalesneni*>(&e); row && property == "ZAL_DRUH")
    if (auto* rows = dynamic_cast<TZalesneniMN*>(row->FindNearestOwnerOfClass(TZalesneniMN::StaticClass()))) {
      TElement* current = rows->GetAktualniPrvek();
      return (current ? current : rows->Prvky().front())->GetPropValue("ZAL_DRUH");
    }
  std::string value = e.GetPropValue(property);
  for (char& c : value)
    if (c == '@' || c == '&') c = ' ';
  if (property == "LES_OBL") value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
  return value;
}

// The other areas: OST.FST carries them, but no import reads that file
// (checked against the file in OtherAreasOfTheFile).
const std::set<std::string> kNotImported = {"TOstatniMN"};

// The differences of the carried values between a tree and its import, the
// sets of carried classes matched by class, their elements in order. A zero
// share that came back non-zero is no difference.
void CompareCarried(TElement& a, TElement& b, const std::string& path, std::vector<std::string>& out) {
  auto carried = CarriedValues().find(a.ClassName());
  if (carried != CarriedValues().end())
    for (const std::string& p : carried->second) {
      if (!a.HasProperty(p)) continue;
      const std::string va = AsCarried(a, p);
      const std::string vb = b.HasProperty(p) ? b.GetPropValue(p) : "(none)";
      const bool shareMadeNonZero = (p == "ZAST" || p == "ZAL_DR_P") && va == "0" && vb != "0" && !vb.empty();
      if (va != vb && !shareMadeNonZero) out.push_back(path + "." + p + ": " + va + " / " + vb);
    }
  auto sets = [](TElement& e) {
    std::map<std::string, TLesniMnozina*> bySet;
    for (TLesniMnozina* set : store::test::TreeChildSets(e))
      if (CarriedValues().count(set->Prvky().front()->ClassName())) bySet[set->ClassName()] = set;
    return bySet;
  };
  const auto sa = sets(a), sb = sets(b);
  for (const auto& [name, set] : sa) {
    if (kNotImported.count(name)) continue;
    auto other = sb.find(name);
    const std::vector<TElement*> ea = set->Prvky();
    const std::vector<TElement*> eb = other == sb.end() ? std::vector<TElement*>() : other->second->Prvky();
    if (ea.size() != eb.size()) {
      out.push_back(path + "/" + name + ": " + std::to_string(ea.size()) + " / " + std::to_string(eb.size()));
      continue;
    }
    for (size_t i = 0; i < ea.size(); ++i) CompareCarried(*ea[i], *eb[i], path + "/" + ea[i]->GetName(), out);
  }
  for (const auto& [name, set] : sb)
    if (!sa.count(name)) out.push_back(path + "/" + name + ": only in the import");
}

// The other areas of a division as OST.FST carries them, one line each,
// sorted: from the tree, and from the file's records of that division.
std::vector<std::string> OtherAreasOfTheTree(TElement& e) {
  std::vector<std::string> lines;
  auto real = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return std::string(text);
  };
  std::function<void(TElement&)> walk = [&](TElement& x) {
    if (auto* area = dynamic_cast<TOstatni*>(&x)) {
      auto* stand = dynamic_cast<TPorost*>(area->FindNearestOwnerOfClass(TPorost::StaticClass()));
      auto* compartment = dynamic_cast<TDilec*>(area->FindNearestOwnerOfClass(TDilec::StaticClass()));
      lines.push_back(compartment->DIL + "|" + stand->POR + "|" + area->GetPropValue("OST") + "|" +
                      area->GetPropValue("KU_KOD") + "|" + area->GetPropValue("LES_URAD") + "|" +
                      real(area->Plocha0) + "|" + real(area->Vymera) + "|" +
                      area->GetPropValue("KVAL_P") + "|" + area->GetPropValue("DRUH_POZ") + "|" +
                      area->GetPropValue("OST_VYUZ"));
    }
    for (TLesniMnozina* set : store::test::TreeChildSets(x))
      for (TElement* child : set->Prvky()) walk(*child);
  };
  walk(e);
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> OtherAreasOfTheFile(const std::string& path, int32_t odd) {
  std::vector<std::string> lines;
  TPrenasecZeStandarduData reader(path);
  for (reader.ReadRecord(); !reader.GetKonec(); reader.ReadRecord()) {
    if (reader.GetCisloOddeleni() != odd) continue;
    TStringListElement* r = reader.GetNosicHlavicka();
    lines.push_back(r->ValueOfName("DIL") + "|" + r->ValueOfName("POR") + "|" + r->ValueOfName("OST") + "|" +
                    r->ValueOfName("KU_KOD") + "|" + r->ValueOfName("LES_URAD") + "|" + r->ValueOfName("OST_P0") +
                    "|" + r->ValueOfName("OST_V") + "|" + r->ValueOfName("KVAL_P") + "|" +
                    r->ValueOfName("DRUH_POZ") + "|" + Cp852ToWin1250(r->ValueOfName("OST_VYUZ")));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size() && i < 30; ++i) s += lines[i] + "\n";
  return s;
}

}  // namespace

TEST(SampleData, TheBuiltFoldersHoldEveryTableAndPxlibReadsThem) {
  const std::string cis = SX_SAMPLE_DATA_DIR "/ciselnik/";
  // The code-list object's tables (ZVL_St_Zkr.DB is left out: ZVL_STAT.DB serves).
  std::vector<std::string> names;
  for (int i = 0; i < TCiselnik::LazyTableCount; ++i)
    if (i != TCiselnik::tb_ZVL_StatZkr) names.push_back(TCiselnik::FileOf(TCiselnik::TLazyTable(i)));
  // The 1998 data module's code tables, with the names where the two differ.
  for (const char* n : {"ZPUSOB.DB", "CIS_ZJZ.DB", "ZVL_STAT.DB", "ZVL_STBzOchr.DB", "DRUH_VLA.DB", "CIS_PAOH.DB",
                        "CIS_LEOB.DB", "CISLOB99.DB", "SDR_POR.DB", "DRUH_POZ.DB", "POT_VLA.DB", "CIS_LT.DB",
                        "Cis_SLT.DB", "CIS_TETY.DB", "TechnTyp.db", "CIS_LDU.DB", "KVAL_P.DB", "DUV_TEZB.DB",
                        "DRUH_ZAL.DB", "CIS_DAN.DB", "TVAR.DB", "CIS_NALEKomb.DB", "GEN_KLAS.DB", "IMISE.DB",
                        "IMISE99.DB", "PUVOD_DR.DB", "CISPOSK1.DB", "KATEGORI.DB", "CIS_DREV.DB", "Cis_jine.db",
                        "CIS_BEZL.DB", "ZP_TEZBY.DB", "ODV_TEZ.DB", "RustTab.db", "PLT_LT.DB", "9_6_WIN.db", "KU.db",
                        "Obce.db", "Orp.db", "KU6.DB", "2001ku3q852.DB", "CisDokum.DB", "SEZLHC00.DB", "LHC_DAZ.DB",
                        "LHC_SSL_DAZ.DB"})
    names.push_back(n);
  for (const std::string& n : names) EXPECT_TRUE(rtl::FileExists(cis + n)) << n;
  const std::string phs = SX_SAMPLE_DATA_DIR "/LHP/PHS/";
  for (const char* n : {"PHS.INI", "TAB_HS.DB", "MAJETKY.DB", "KATASTRY.DB", "OLH.DB", "ORGUR1.DB", "ORGUR2.DB",
                        "ORGUR3.DB", "KATEGPOR.DB", "MEL_DREV.DB", "CisSCHU.DB", "Probir.DB", "VornaRSH.DB",
                        "ZvlStPOR.DB", "PorPO.DB", "PorPP.DB", "PorPR.DB", "PorNPR.DB", "PorNPP.DB", "PorEVL.DB",
                        "PorSCHU.DB", "PorCHKO.DB", "PorNP.DB", "PorZvl.DB", "PorKtg.DB"})
    EXPECT_TRUE(rtl::FileExists(phs + n)) << n;
  EXPECT_FALSE(rtl::FileExists(phs + "MelDRVyhl.DB"));  // the built-in MZD table serves
  const std::string unit = SX_SAMPLE_DATA_DIR "/LHP/U1/";
  for (const char* n : {"LHC.DB", "ID.DB", "ODDELENI.DB", "DILEC.DB", "POROST.DB", "POR_POZN.DB", "PREKRYV.DB",
                        "ZvlSt.DB", "BEZLESI.DB", "JINE_POZ.DB", "OST_POZ.DB", "PS.DB", "PS_POZN.DB", "ETAZ.DB",
                        "DREVINA.DB", "POSKOZ.DB", "NAVRH.DB"})
    EXPECT_TRUE(rtl::FileExists(unit + n)) << n;

  // Every table, read by pxlib, has our fields and rows.
  PX_boot();
  int tables = 0;
  for (const auto& e : fs::recursive_directory_iterator(SX_SAMPLE_DATA_DIR)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".DB" && ext != ".db") continue;
    ++tables;
    const std::string path = e.path().string();
    auto ours = db::TableFile::Open(path, db::OpenMode::ReadOnly);
    pxdoc_t* px = PX_new();
    ASSERT_EQ(PX_open_file(px, path.c_str()), 0) << path;
    EXPECT_EQ(PX_get_num_fields(px), ours->FieldCount()) << path;
    const int count = PX_get_num_records(px);
    EXPECT_EQ(count, ours->RecordCount()) << path;
    for (int i = 0; i < count; ++i) {
      pxval_t** rec = PX_retrieve_record(px, i);
      ASSERT_NE(rec, nullptr) << path << " " << i;
      for (int f = 0; f < ours->FieldCount(); ++f) {
        if (rec[f]->type == pxfAlpha && !rec[f]->isnull) {
          EXPECT_EQ(std::string(rec[f]->value.str.val, size_t(rec[f]->value.str.len)), ours->Get(i, f).AsText())
              << path << " " << i << " " << f;
        }
        if (rec[f]->type == pxfAlpha && rec[f]->value.str.val) px->free(px, rec[f]->value.str.val);
        px->free(px, rec[f]);
      }
      px->free(px, rec);
    }
    PX_close(px);
    PX_delete(px);
  }
  EXPECT_GT(tables, 100);
  PX_shutdown();
}

TEST(SampleData, TheEmptyTemplatesOfNewDataHoldTheTablesWithoutRows) {
  const std::string zdroj = SX_SAMPLE_DATA_DIR "/PRAZDDATA/ZDROJ/";
  for (const char* n : {"ODDELENI.DB", "DILEC.DB", "POROST.DB", "PS.DB", "ETAZ.DB", "DREVINA.DB", "NAVRH.DB"}) {
    auto table = db::TableFile::Open(zdroj + n, db::OpenMode::ReadOnly);
    EXPECT_EQ(table->RecordCount(), 0) << n;
  }
  EXPECT_EQ(db::TableFile::Open(zdroj + "LHC.DB", db::OpenMode::ReadOnly)->RecordCount(), 1);  // the header row
  // Every table of the sample's management set, with its fields and no rows.
  const std::string phs = SX_SAMPLE_DATA_DIR "/PRAZDDATA/PHS/";
  int tables = 0;
  for (const auto& e : fs::directory_iterator(SX_SAMPLE_DATA_DIR "/LHP/PHS")) {
    if (e.path().extension() != ".DB") continue;
    ++tables;
    const std::string name = e.path().filename().string();
    ASSERT_TRUE(rtl::FileExists(phs + name)) << name;
    auto sample = db::TableFile::Open(e.path().string(), db::OpenMode::ReadOnly);
    auto empty = db::TableFile::Open(phs + name, db::OpenMode::ReadOnly);
    EXPECT_EQ(empty->FieldCount(), sample->FieldCount()) << name;
    EXPECT_EQ(empty->RecordCount(), 0) << name;
  }
  EXPECT_GT(tables, 20);
  EXPECT_TRUE(rtl::FileExists(phs + "PHS.INI"));
  EXPECT_TRUE(rtl::FileExists(phs + "HsPhs.QAV"));
}

TEST(SampleData, TheCodeListObjectOpensEveryTableAndItsClassesCountTheRows) {
  TSampleHome home;
  TOvr98 module;
  module.FormCreate();
  TCiselnik c;
  for (int i = 0; i < TCiselnik::LazyTableCount; ++i)
    EXPECT_NE(c.Table(TCiselnik::TLazyTable(i)), nullptr) << TCiselnik::FileOf(TCiselnik::TLazyTable(i));
  NastavTabulkyCiselniku_DB98(c, module);
  for (int i = 0; i < TCiselnik::AssignedTableCount; ++i)
    EXPECT_NE(c.Table(TCiselnik::TAssignedTable(i)), nullptr) << i;
  for (int k = 0; k < TCiselnik::TableClassCount; ++k) {
    TDatabaseClass* cls = c.Class(TCiselnik::TTableClass(k));
    ASSERT_NE(cls, nullptr) << k;
    EXPECT_GT(cls->GetCount(), 0) << k << " " << cls->GetName();
  }

  // Every abbreviation of the species tables, collective ones included, has a name.
  const char* const species[] = {
      "SM",  "SMP", "SMC", "SMS", "SMO", "SME", "SMX", "JD",  "JDO", "JDJ", "JDK", "JDV", "JDX", "DG",  "BO",
      "BOC", "BKS", "VJ",  "LMB", "BOP", "BOX", "KOS", "BL",  "MD",  "MDX", "TS",  "JAL", "JX",  "DB",  "DBS",
      "DBZ", "DBC", "DBP", "DBB", "DBX", "CER", "BK",  "HB",  "JV",  "KL",  "BB",  "JVJ", "JVX", "JS",  "JSA",
      "JSU", "JL",  "JLH", "JLV", "AK",  "BR",  "BRP", "JR",  "BRK", "MK",  "OR",  "ORC", "PL",  "TR",  "STR",
      "HR",  "JB",  "LTX", "LP",  "LPV", "LPS", "OL",  "OLS", "OLZ", "OS",  "TP",  "TPC", "TPX", "TPS", "JIV",
      "VR",  "KS",  "KJ",  "PJ",  "LMX", "KR",  "SOU", "SOL", "SOJ", "BOB", "BOH", "BOK", "BON", "BOM", "PIN",
      "BOS", "BRC", "JRD", "OSK", "CDA", "CDL", "CES", "DBJ", "DBK", "DBM", "DBT", "JDR", "JDS", "MDJ", "MDE",
      "MDS", "SMI", "STO", "TPK", "VRC", "VRD", "VRK", "VRH", "VRL", "VRN", "VRP", "VRO", "VRS", "VRE", "VRT",
      "VRU"};
  db::TTable* trees = c.Table(TCiselnik::tb_DrevCis);
  for (const char* code : species) {
    std::string name;
    LookupTableValue(trees, "CKOD", code, name, false, "POPIS_CS");
    EXPECT_TRUE(!name.empty() && name.find("*zz") == std::string::npos) << code << ": " << name;
  }
  std::string name;
  LookupTableValue(trees, "CKOD", "SM", name, false, "POPIS_CS");
  EXPECT_EQ(name, "smrk ztepilý");
  EXPECT_TRUE(rtl::test::Responder().Shown.empty()) << rtl::test::Responder().Shown.front();
}

TEST(SampleData, TheDataModuleOpensTheSampleAsItIsAndLoadsItsManagementSets) {
  TSampleHome home;
  auto folders = [&] {
    std::map<std::string, std::string> all;
    for (const char* f : {"LHP/U1", "LHP/PHS", "ciselnik"})
      for (auto& [name, bytes] : store::test::FolderBytes(home.Home + f)) all[std::string(f) + "/" + name] = bytes;
    return all;
  };
  const auto before = folders();
  for (int round = 0; round < 2; ++round) {
    TOvr98 module;
    module.FormCreate();
    EXPECT_EQ(module.DataDirectory(), home.Unit);
    if (round == 0) {
      // The plan's validity as day.month.year texts, as the programs print it.
      TLHC lhc;
      NactiLHC_DB98(&lhc, module);
      EXPECT_EQ(lhc.LHP_OD, "1.1.2021");
      EXPECT_EQ(lhc.LHP_DO, "31.12.2030");
    }
    if (round == 1) {
      TCiselNerion c;
      NactiCiselnikyPHS_DB98(c, module);
      EXPECT_EQ(c.GetCisHsMN()->GetPocetPrvku(), module.TB_HS.RecordCount());
      EXPECT_EQ(c.GetOLHMN()->GetPocetPrvku(), 3);
      EXPECT_EQ(c.GetOrgUr1MN()->GetPocetPrvku(), 2);
      EXPECT_EQ(c.GetOrgUr2MN()->GetPocetPrvku(), 3);
      EXPECT_EQ(c.GetOrgUr3MN()->GetPocetPrvku(), 2);
      EXPECT_GT(c.GetMZDHospSoubMN()->GetPocetPrvku(), 6);
      EXPECT_EQ(c.GetProbirkaPhsMN()->GetPocetPrvku(), 3);
      EXPECT_EQ(c.GetVornaRSHMN()->GetPocetPrvku(), 2);
    }
  }
  // No dialog, no message, no table created or altered: every file as it was.
  EXPECT_TRUE(rtl::test::Responder().Shown.empty()) << rtl::test::Responder().Shown.front();
  const auto after = folders();
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after) {
    auto it = before.find(name);
    if (it == before.end() || it->second != bytes) changed.push_back(name);
  }
  EXPECT_EQ(changed, std::vector<std::string>()) << "changed or new files";
  EXPECT_EQ(after.size(), before.size());
}

// The sample's stand-group table with one impossible header field (its block
// size byte set to 9 KB, or its first block past the file) is refused when
// the unit is opened, with the damaged-table error naming PS.DB and told to
// the user in Czech; nothing is written to it, and with the field put back
// every row is there.
TEST(SampleData, ADamagedStandGroupTableIsRefusedAndNeverWritten) {
  TSampleHome home;
  const std::string ps = home.Unit + "/PS.DB";
  std::string good;
  ASSERT_TRUE(rtl::ReadFileBytes(ps, good));
  const int64_t rows = db::TableFile::Open(ps, db::OpenMode::ReadOnly)->RecordCount();
  ASSERT_EQ(rows, 41);
  const unsigned blocks = unsigned(uint8_t(good[0x0C])) | (unsigned(uint8_t(good[0x0D])) << 8);
  struct Case {
    const char* what;
    size_t at;
    std::string bytes;
  };
  const Case cases[] = {{"block size 9 KB", 0x05, "\x09"},
                        {"first block past the file", 0x0E, std::string{char((blocks + 3) & 0xff), char((blocks + 3) >> 8)}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = good;
    damaged.replace(c.at, c.bytes.size(), c.bytes);
    {
      std::ofstream(ps, std::ios::binary | std::ios::trunc) << damaged;
    }
    std::string shown;
    try {
      TOvr98 module;
      module.FormCreate();
      SampleDivisions(module);
      ADD_FAILURE() << "the unit opened and read its divisions";
    } catch (const db::EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), db::DbError::CorruptFile) << e.Message();
      EXPECT_NE(e.Message().find("PS.DB"), std::string::npos) << e.Message();
      shown = rtl::ErrorMessage(e);
    }
    EXPECT_EQ(shown.rfind("Tabulka " + ps + " je poškozena (", 0), 0u) << shown;
    std::string after;
    ASSERT_TRUE(rtl::ReadFileBytes(ps, after));
    EXPECT_TRUE(after == damaged) << "PS.DB was written";
    {
      std::ofstream(ps, std::ios::binary | std::ios::trunc) << good;
    }
    TOvr98 module;
    module.FormCreate();
    EXPECT_FALSE(SampleDivisions(module).empty());
    EXPECT_EQ(db::TableFile::Open(ps, db::OpenMode::ReadOnly)->RecordCount(), rows);
  }
}

TEST(SampleData, EveryDivisionReadsAndComesBackTheSameFromAFreshCopy) {
  TSampleHome home;
  std::vector<std::unique_ptr<TOddeleni>> read;
  std::map<std::string, int> counts;
  {
    TOvr98 module;
    module.FormCreate();
    read = SampleDivisions(module);
  }
  EXPECT_TRUE(rtl::test::Responder().Shown.empty()) << rtl::test::Responder().Shown.front();
  ASSERT_EQ(read.size(), 3u);
  for (auto& d : read) CountElements(*d, counts);
  EXPECT_EQ(counts, SourceCounts());
  // Every storey has the stocking the source gives it (3 to 10): the reader
  // takes it from the column the source fills.
  std::vector<std::string> stockings;
  for (auto& d : read) StoreyStockings(*d, stockings);
  ASSERT_EQ(stockings.size(), size_t(counts["ETAZ"]));
  for (const std::string& s : stockings) {
    const int zakm = std::stoi(s.substr(s.rfind('=') + 1));
    EXPECT_TRUE(zakm >= 3 && zakm <= 10) << s;
  }

  // Written whole into fresh tables and read again: the same tree.
  const std::string copy = home.Home + "LHP/U2";
  fs::create_directories(copy);
  CreateDataTables98(copy);
  home.SetData(copy);
  {
    TOvr98 module;
    module.FormCreate();
    for (auto& d : read) UlozOddeleni_DB98(d.get(), module, false);
    module.PostAndCloseDataTables();
  }
  TOvr98 module;
  module.FormCreate();
  std::vector<std::unique_ptr<TOddeleni>> again = SampleDivisions(module);
  ASSERT_EQ(again.size(), read.size());
  for (size_t i = 0; i < read.size(); ++i) {
    std::vector<std::string> differences;
    store::test::CompareTrees(*read[i], *again[i], "ODD " + std::to_string(read[i]->ODD), differences);
    EXPECT_EQ(JoinLines(differences), "");
  }
  EXPECT_TRUE(rtl::test::Responder().Shown.empty()) << rtl::test::Responder().Shown.front();
  // The designations are stored as the sample holds them: a save writes
  // none of them in another form.
  auto column = [](const std::string& table, const char* name) {
    auto t = db::TableFile::Open(table, db::OpenMode::ReadOnly);
    const int f = t->FindField(name);
    std::vector<std::string> values;
    for (int64_t r = 0; r < t->RecordCount(); ++r) values.push_back(t->Get(r, f).AsText());
    std::sort(values.begin(), values.end());
    return values;
  };
  for (const auto& [table, name] : {std::pair{"DILEC.DB", "DIL"}, std::pair{"POROST.DB", "POR"},
                                    std::pair{"PS.DB", "PSK"}, std::pair{"ETAZ.DB", "ETAZ"}})
    EXPECT_EQ(column(copy + "/" + table, name), column(home.Unit + "/" + table, name)) << table;
}

TEST(SampleData, TheExchangeExportOfTheSampleImportsBackAsTheSameTree) {
  TSampleHome home;
  unitgen::WriteExchangeFiles(home.Home, home.Unit);
  EXPECT_TRUE(rtl::test::Responder().Shown.empty()) << rtl::test::Responder().Shown.front();
  const std::string exchange = home.Unit + "/ISKVR/";
  for (const char* file : {"KATALOG.FST", "LHC.FST", "PP.FST", "BZL.FST", "JP.FST", "OST.FST", "MAJ.FST", "cis_003.FST",
                           "cis_018.FST", "cis_051.FST"})
    EXPECT_TRUE(rtl::FileExists(exchange + file)) << file;
  std::vector<std::string> katalog;
  rtl::ReadTextLines(exchange + "KATALOG.FST", katalog);
  ASSERT_FALSE(katalog.empty());
  EXPECT_EQ(katalog.front(), "1999");

  std::vector<std::unique_ptr<TOddeleni>> read;
  {
    TOvr98 module;
    module.FormCreate();
    read = SampleDivisions(module);
  }
  TLesniCelek back;
  TLHC* lhc = back.GetLHC();
  ImportExchangeFile(lhc, exchange + "LHC.FST", "LHC.FST");
  EXPECT_EQ(lhc->LHC_KOD, 990101);
  EXPECT_EQ(lhc->LHC_NAZ, "Lesy Horní Bukovina");
  EXPECT_EQ(lhc->LHP_OD, "1.1.2021");
  EXPECT_EQ(lhc->LHP_DO, "31.12.2030");
  // The planners' names are written in code page 852 and read back.
  EXPECT_EQ(lhc->GetPropValue("LHP_TAX"), "Ing. Karel Vrba");
  EXPECT_EQ(lhc->GetPropValue("LHP_Z_TAX"), "Ing. Karel Vrba");

  // Division by division, as the unit holds them.
  ASSERT_EQ(read.size(), 3u);
  size_t otherAreas = 0;
  for (auto& division : read) {
    for (const char* file : {"PP.FST", "BZL.FST", "JP.FST", "OST.FST"})
      ImportExchangeFile(lhc, exchange + file, file, division->ODD);
    TOddeleni* imported = lhc->GetOddeleni();
    ASSERT_NE(imported, nullptr);
    std::vector<std::string> differences;
    CompareCarried(*division, *imported, "ODD " + std::to_string(division->ODD), differences);
    EXPECT_EQ(JoinLines(differences), "");
    EXPECT_EQ(OtherAreasOfTheFile(exchange + "OST.FST", division->ODD), OtherAreasOfTheTree(*division));
    otherAreas += OtherAreasOfTheTree(*division).size();
  }
  EXPECT_EQ(otherAreas, 2u);
  EXPECT_TRUE(rtl::test::Responder().Shown.empty()) << rtl::test::Responder().Shown.front();
}

TEST(SampleData, TheGeneratorWritesTheSameTablesForASeedAndTheModuleWalksThem) {
  TSampleHome home;
  // The whole 10,000 stand groups on request (SX_SAMPLE_STAND_GROUPS): the
  // writer posts row by row and takes minutes for them under the sanitizers.
  const char* env = std::getenv("SX_SAMPLE_STAND_GROUPS");
  const int groups = env ? std::max(1, std::atoi(env)) : 120;
  // The tables and, asked, the exchange files (the catalogue, which dates
  // the files, left out).
  auto generate = [&](uint32_t seed, const char* folder, bool exchange) {
    unitgen::TGeneratorRequest r;
    r.Seed = seed;
    r.StandGroups = groups;
    r.DataHome = SX_SAMPLE_DATA_DIR;
    r.Target = home.Home + "LHP/" + folder;
    r.Exchange = exchange;
    unitgen::WriteGeneratedUnit(r);
    auto files = store::test::FolderBytes(r.Target);
    if (exchange) {
      auto fst = store::test::FolderBytes(r.Target + "/ISKVR");
      EXPECT_GT(fst.size(), 10u);
      fst.erase("KATALOG.FST");
      for (auto& [name, bytes] : fst) files["ISKVR/" + name] = bytes;
    }
    return files;
  };
  const auto first = generate(1, "G1", true);
  // The GIS tables of its areas and final fellings beside its tables.
  EXPECT_EQ(first.count("P0110.dbf") + first.count("P0135.dbf"), 2u);
  EXPECT_EQ(generate(1, "G1b", true), first);
  EXPECT_NE(generate(2, "G2", false), first);
  EXPECT_TRUE(rtl::test::Responder().Shown.empty()) << rtl::test::Responder().Shown.front();
  EXPECT_EQ(rtl::HomeFolder(), home.Home);  // the generator gives the home folder back

  home.SetData(home.Home + "LHP/G1");
  TOvr98 module;
  module.FormCreate();
  {
    TLHC lhc;
    NactiLHC_DB98(&lhc, module);
    EXPECT_EQ(lhc.LHP_OD, "1.1.2021");
    EXPECT_EQ(lhc.LHP_DO, "31.12.2030");
  }
  // The generated unit is one a planner could have: every unstocked and
  // other land of a kind of its code list, no species row of a negative
  // mean-tree volume.
  auto codes = [](const char* table) {
    std::set<std::string> out;
    db::TTable t;
    t.SetTableName(SX_SAMPLE_DATA_DIR "/ciselnik/" + std::string(table));
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) out.insert(rtl::Trim(t.FieldByName("KOD").AsString()));
    return out;
  };
  const std::set<std::string> unstocked = codes("Cis_Bezl.db"), other = codes("Cis_Jine.db");
  int standGroups = 0, lands = 0, species = 0;
  std::function<void(TElement&)> walk = [&](TElement& e) {
    if (auto* b = dynamic_cast<TBezlesi*>(&e)) {
      ++lands;
      EXPECT_TRUE(unstocked.count(rtl::Trim(b->VYUZITI))) << "\"" << b->VYUZITI << "\"";
    } else if (auto* j = dynamic_cast<TJinyPozemek*>(&e)) {
      ++lands;
      EXPECT_TRUE(other.count(rtl::Trim(j->VYUZITI))) << "\"" << j->VYUZITI << "\"";
    } else if (auto* d = dynamic_cast<TDrevina*>(&e)) {
      ++species;
      EXPECT_GE(d->GetHMOT(), 0) << d->DR_ZKR << " " << d->TLOUSTKA << "/" << d->VYSKA;
      // Only species the management sets' rules take.
      EXPECT_NE(rtl::Trim(d->DR_ZKR), "JS");
    }
    for (TLesniMnozina* set : store::test::TreeChildSets(e))
      for (TElement* child : set->Prvky()) walk(*child);
  };
  for (auto& d : SampleDivisions(module)) {
    std::map<std::string, int> counts;
    CountElements(*d, counts);
    standGroups += counts["PS"];
    walk(*d);
  }
  EXPECT_EQ(standGroups, groups);
  EXPECT_GT(lands, 0);
  EXPECT_GT(species, groups);
}

// Asked for every species, the generator puts each species of the code list
// on some species row of the unit it writes, and no storey holds a species twice.
TEST(SampleData, TheGeneratorAskedForEverySpeciesWritesEachOfTheCodeList) {
  TSampleHome home;
  unitgen::TGeneratorRequest r;
  r.StandGroups = 50;
  r.DataHome = SX_SAMPLE_DATA_DIR;
  r.Target = home.Home + "LHP/G1";
  r.AllSpecies = true;
  unitgen::WriteGeneratedUnit(r);
  std::set<std::string> codeList;
  {
    db::TTable t;
    t.SetTableName(SX_SAMPLE_DATA_DIR "/ciselnik/CIS_DREV.DB");
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) codeList.insert(rtl::Trim(t.FieldByName("CKOD").AsString()));
  }
  ASSERT_GT(codeList.size(), 100u);

  home.SetData(r.Target);
  TOvr98 module;
  module.FormCreate();
  std::set<std::string> written;
  std::function<void(TElement&)> walk = [&](TElement& e) {
    if (auto* storey = dynamic_cast<TEtaz*>(&e)) {
      std::set<std::string> ofStorey;
      for (TElement* x : storey->GetDrevinaMN()->Prvky()) {
        const std::string code = rtl::Trim(static_cast<TDrevina*>(x)->DR_ZKR);
        EXPECT_TRUE(ofStorey.insert(code).second) << code << " twice in a storey";
        written.insert(code);
      }
    }
    for (TLesniMnozina* set : store::test::TreeChildSets(e))
      for (TElement* child : set->Prvky()) walk(*child);
  };
  for (auto& d : SampleDivisions(module)) walk(*d);
  EXPECT_EQ(written, codeList);
}

TEST(SampleData, RunPreparesTheHomeFolderForTheSampleOrAGivenDirectory) {
  rtl::test::TempDir dir;
  const std::string build = dir.Path() + "build";
  fs::create_directories(build + "/data/LHP");
  fs::copy(SX_SAMPLE_DATA_DIR "/ciselnik", build + "/data/ciselnik", fs::copy_options::recursive);
  fs::copy(SX_SAMPLE_DATA_DIR "/LHP/PHS", build + "/data/LHP/PHS", fs::copy_options::recursive);
  const std::string script = "bash " SX_SOURCE_DIR "/scripts/prepare-home.sh ";
  auto rdz = [&] { return dir.Read("build/data/rdz.ini"); };
  std::string login = rtl::test::RunCapture("id -un");
  while (!login.empty() && login.back() == '\n') login.pop_back();
  ASSERT_FALSE(login.empty());
  // The main data program checks the shared login, under the login name.
  const std::string shared = "kontrolovatSdileni=ANO\r\nJmenoProSdileni=" + login + "\r\n";

  EXPECT_EQ(rtl::test::RunCapture(script + build), build + "/data\n");
  // The data directory is also the one the two-directory routines read
  // from, and the folder of the unit's GIS tables.
  auto opened = [](const std::string& d) {
    return "[DATABASE]\r\nDATA=PATH=" + d + "\r\nDATA_OBECNE=" + d + "\r\nDataNacist=PATH=" + d + "\r\nLUVENA=" + d +
           "/P0110.DBF\r\nMANAGER=ANO\r\n";
  };
  EXPECT_EQ(rdz(), opened(build + "/data/LHP/U1") + shared);
  fs::create_directories(dir.Path() + "jinde/LHP/X");
  EXPECT_EQ(rtl::test::RunCapture(script + build + " --data " + dir.Path() + "jinde/LHP/X"), build + "/data\n");
  EXPECT_EQ(rdz(), opened(dir.Path() + "jinde/LHP/X") + shared);
  // A path with Czech letters and blanks is written in code page 1250, as
  // the programs read rdz.ini; one with a character outside it is refused.
  fs::create_directories(dir.Path() + "Lesn\xC3\xAD data/\xC3\x9Asek 1");
  EXPECT_EQ(rtl::test::RunCapture(script + build + " --data '" + dir.Path() + "Lesn\xC3\xAD data/\xC3\x9Asek 1'"),
            build + "/data\n");
  EXPECT_EQ(rdz(), opened(dir.Path() + "Lesn\xED data/\xDAsek 1") + shared);
  fs::create_directories(dir.Path() + "\xE6\x97\xA5");
  EXPECT_NE(rtl::test::RunCapture(script + build + " --data " + dir.Path() + "\xE6\x97\xA5").find("code page 1250"),
            std::string::npos);
  EXPECT_EQ(rdz(), opened(dir.Path() + "Lesn\xED data/\xDAsek 1") + shared);
  // The transfer program reads the data directory and writes into the target.
  fs::create_directories(build + "/data/LHP/U2");
  EXPECT_EQ(rtl::test::RunCapture(script + build + " --target " + build + "/data/LHP/U2"), build + "/data\n");
  EXPECT_EQ(rdz(), "[DATABASE]\r\nDATA=PATH=" + build + "/data/LHP/U2\r\nDataNacist=PATH=" + build +
                       "/data/LHP/U1\r\nLUVENA=" + build + "/data/LHP/U1/P0110.DBF\r\nMANAGER=ANO\r\n" + shared);
  EXPECT_NE(rtl::test::RunCapture(script + build + " --target " + dir.Path() + "nic").find("does not exist"),
            std::string::npos);

  // What the programs wrote back and the keys set by hand stay, in any letter
  // case and section; only the script's own keys are rewritten, each once.
  dir.Write("build/data/rdz.ini", "; nastaveno ru\xE8n\xEC\r\n[Tisk]\r\nDATA=jinde\r\n[database]\r\nPtatSeNaUkladani=NE\r\n"
                                  "data = C:\\LHP\\STARE\r\nkontrolovatSdileni=NE\r\nJmenoProSdileni=Jan\r\nMANAGER=NE\r\n"
                                  "Data=PATH=C:\\znovu\r\n\r\n[Okno]\r\nLeft=10\r\n");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(rtl::test::RunCapture(script + build), build + "/data\n");
    const std::string u1 = build + "/data/LHP/U1";
    EXPECT_EQ(rdz(), "; nastaveno ru\xE8n\xEC\r\n[Tisk]\r\nDATA=jinde\r\n[database]\r\nPtatSeNaUkladani=NE\r\n"
                     "DATA=PATH=" + u1 + "\r\nkontrolovatSdileni=NE\r\nJmenoProSdileni=Jan\r\nMANAGER=ANO\r\n"
                     "DATA_OBECNE=" + u1 + "\r\nDataNacist=PATH=" + u1 + "\r\nLUVENA=" + u1 + "/P0110.DBF\r\n"
                     "\r\n[Okno]\r\nLeft=10\r\n");
  }
  // An rdz.ini that cannot be read as a file is left as it is.
  fs::remove(build + "/data/rdz.ini");
  fs::create_directories(build + "/data/rdz.ini");
  EXPECT_NE(rtl::test::RunCapture(script + build).find("left as it is"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(build + "/data/rdz.ini"));

  // The program reads that folder through SX_HOME.
  ::setenv("SX_HOME", (build + "/data").c_str(), 1);
  EXPECT_EQ(AppFolder(), build + "/data/");
  ::unsetenv("SX_HOME");
  EXPECT_NE(rtl::test::RunCapture(script + build + " --data " + dir.Path() + "nic").find("does not exist"),
            std::string::npos);
  const std::string run = rtl::test::RunCapture("bash " SX_SOURCE_DIR "/scripts/run.sh lesnik");
  EXPECT_NE(run.find("unknown program \"lesnik\""), std::string::npos) << run;
}

// The run script searches the build's target list whole, however long it is:
// a search that stopped at the program's line used to end the listing early
// and fail the check. cmake, the package set-up, the home folder's
// preparation and the program are stand-ins that say what they were asked.
TEST(SampleData, RunFindsTheProgramInALongTargetListAndGoesOnToBuildIt) {
  rtl::test::TempDir dir;
  fs::create_directories(dir.Path() + "scripts");
  fs::create_directories(dir.Path() + "bin");
  fs::create_directories(dir.Path() + "build/release/apps/bin");
  fs::copy(SX_SOURCE_DIR "/scripts/run.sh", dir.Path() + "scripts/run.sh");
  dir.Write("scripts/setup.sh", "exit 0\n");
  dir.Write("scripts/prepare-home.sh", "echo \"$1/data\"\n");
  dir.Write("bin/cmake",
            "#!/usr/bin/env bash\n"
            "case \"$*\" in\n"
            "  *'--target help') echo 'silvarex: phony'\n"
            "    for ((i = 0; i < 20000; i++)); do echo \"sx_target_$i: phony\"; done ;;\n"
            "  *--target*) echo \"built: ${*: -3}\" ;;\n"
            "esac\n");
  dir.Write("build/release/apps/bin/silvarex", "#!/usr/bin/env bash\necho \"started in $SX_HOME\"\n");
  fs::permissions(dir.Path() + "bin/cmake", fs::perms::owner_all);
  fs::permissions(dir.Path() + "build/release/apps/bin/silvarex", fs::perms::owner_all);
  const std::string out = rtl::test::RunCapture("PATH='" + dir.Path() + "bin':\"$PATH\" bash '" + dir.Path() +
                                                "scripts/run.sh' silvarex; echo rc=$?");
  EXPECT_EQ(out, "built: silvarex sx_sample_data sx_templates\nstarted in " + dir.Path() + "build/release/data\nrc=0\n");
}
