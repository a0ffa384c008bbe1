// Round trips through the exchange files as a user makes them: a unit
// exported in the 1999 or the 2000 layout, imported into a new data
// directory, exported again, imported and exported once more. The tables of
// every trip are compared with the unit passed through the 1998 reader and
// writer alone (the conversion frame's copy), so that only what the exchange
// files change counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "MoventaTestSupport.h"
#include "Ovr98TreeCompare.h"
#include "UnitGenerator.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "moventa/ConversionFrame.h"
#include "moventa/ImportStandard.h"
#include "moventa/MainWindow.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/Ovr98Sample.h"
#include "store/StoreDialogs.h"
#include "ui/FileCtrl.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/FdotazZad.h"
#include "unit/LesniCelek.h"
#include "unit/S_VyhlSoub1.h"

using namespace moventa::test;
namespace fs = std::filesystem;

namespace {

using unitgen::TExchangeLayout;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t p = text.find(separator, start);
    if (p == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, p - start));
    start = p + separator.size();
  }
}

// The exchange files of a directory, by name.
std::map<std::string, std::string> ExchangeFiles(const std::string& dataDirectory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dataDirectory + "/ISKVR"))
    files[entry.path().filename().string()] = ReadBytes(entry.path().string());
  return files;
}

// KATALOG.FST without the files' sizes and dates.
std::string CatalogueNames(const std::string& text) {
  std::string out;
  for (const std::string& line : SplitText(text, "\r\n")) out += line.substr(0, line.find(',', 1)) + "\n";
  return out;
}

// The first lines in which two texts differ, for a failure message.
std::string FirstDifferences(const std::string& a, const std::string& b) {
  std::vector<std::string> la = SplitText(a, "\r\n"), lb = SplitText(b, "\r\n");
  std::string out;
  int shown = 0;
  for (size_t i = 0; i < std::max(la.size(), lb.size()) && shown < 5; ++i) {
    const std::string x = i < la.size() ? la[i] : "<none>", y = i < lb.size() ? lb[i] : "<none>";
    if (x == y) continue;
    out += "line " + std::to_string(i) + ":\n  " + x + "\n  " + y + "\n";
    ++shown;
  }
  return out;
}

// The columns each level of the plan takes from the exchange files and
// gives back to them (as the item lists of silvarex.ini select them), by
// the plan's property names. ZAS_TAB_HA (DR_ZAS_TAB) is computed again on
// import and left out.
const std::map<std::string, std::vector<std::string>>& CarriedColumns() {
  static const std::map<std::string, std::vector<std::string>> columns = {
      {"TDilec", {"DIL"}},
      {"TPorost", {"POR", "SDR_POR", "MAJ_KOD", "MAJ_DRUH", "KAT_SPEC", "PAS_OHR", "LES_OBL", "ZVL_STATUT"}},
      {"TPorostniSkupina",
       {"PSK", "PSK_P0", "PSK_V", "Plocha", "KVAL_P", "KU_KOD", "LES_URAD", "SLT", "LT", "TER_TYP", "PRIB_VZD", "HOSP_ZP",
        "DAN"}},
      {"TEtaz", {"ETAZ",      "ETAZ_PS",  "ETAZ_PP", "HS",     "OBMYTI",   "OBN_DOBA", "POC_OBNOVY", "VEK",
                 "ZAKM",      "HOSP_TV",  "PRO_P",   "PRO_NAL", "PRO_POC", "TV_P",     "TV_NAL",     "TV_POC",
                 "TO_P",      "TO_NAL",   "TO_DUVOD", "TO_ZPUSOB", "TVYB_P", "TVYB_NAL", "PODIL_ET"}},
      {"TDrevina", {"DR_ZKR", "DR_PUVOD", "ZAST", "VYSKA", "TLOUSTKA", "BON_A", "BON_R", "GEN_KLAS", "VYB_STR", "DR_ZAS_HA",
                    "DR_ZAS_CEL", "DR_KVAL", "IMISE", "DR_TV", "DR_TO", "DR_TVYB", "PROC_SOUS"}},
      {"TPoskozeni", {"POSKOZ_D", "POSKOZ_R10"}},
      {"TKategorie1", {"KATEGORIE"}},
      {"TOrg_Uroven", {"ORG_UROVEN"}},
      {"TBezlesi", {"BZL", "KU_KOD", "LES_URAD", "BZL_P0", "BZL_V", "Plocha", "KVAL_P", "BZL_VYUZ", "BZL_DRUH"}},
      {"TJinyPozemek",
       {"JP", "JP_PUPFL", "KU_KOD", "LES_URAD", "JP_P0", "JP_V", "Plocha", "KVAL_P", "DRUH_POZ", "JP_VYUZ", "JP_DRUH"}},
      {"TOstatni", {"OST", "KU_KOD", "LES_URAD", "OST_P0", "OST_V", "OST_P", "KVAL_P", "DRUH_POZ", "OST_VYUZ"}},
  };
  return columns;
}

// The stocks and volumes the 2000 layout writes under bark: after a trip
// within the last written digit.
bool IsVolume(const std::string& property) {
  return property == "DR_ZAS_HA" || property == "DR_ZAS_CEL" || property == "DR_TV" || property == "DR_TO";
}

// The rows compared, by class.
using TCompared = std::map<std::string, int>;

void CompareCarried(TElement& a, TElement& b, const std::string& path, bool volumesWithinDigit,
                    std::vector<std::string>& out, TCompared& compared) {
  const auto& carried = CarriedColumns();
  if (auto it = carried.find(a.ClassName()); it != carried.end()) {
    ++compared[a.ClassName()];
    for (const std::string& property : it->second) {
      const std::string va = a.GetPropValue(property), vb = b.GetPropValue(property);
      if (va == vb) continue;
      if (volumesWithinDigit && IsVolume(property) && std::abs(std::stoi(va) - std::stoi(vb)) <= 1) continue;
      out.push_back(path + "." + property + ": " + va + " / " + vb);
    }
  }
  auto* ea = dynamic_cast<TEntity*>(&a);
  auto* eb = dynamic_cast<TEntity*>(&b);
  if (!ea || !eb) return;
  // The child sets of carried rows, their elements matched by name.
  auto sets = [&](TEntity* e) {
    std::map<std::string, TLesniMnozina*> m;
    for (TElement* child : e->Items())
      if (auto* set = dynamic_cast<TLesniMnozina*>(child)) {
        const std::string cls = set->ElementClass().Name;
        if (carried.count(cls)) m[cls] = set;
      }
    return m;
  };
  auto elements = [](TLesniMnozina* set) {
    std::map<std::string, TElement*> m;
    if (set)
      for (TElement* e : set->Prvky()) m[e->GetName()] = e;
    return m;
  };
  std::map<std::string, TLesniMnozina*> sa = sets(ea), sb = sets(eb);
  std::set<std::string> classes;
  for (const auto& [cls, set] : sa) classes.insert(cls);
  for (const auto& [cls, set] : sb) classes.insert(cls);
  for (const std::string& cls : classes) {
    std::map<std::string, TElement*> xa = elements(sa[cls]), xb = elements(sb[cls]);
    for (const auto& [name, e] : xa) {
      if (!xb.count(name)) {
        out.push_back(path + "/" + cls + " " + name + ": only in the frame copy");
        continue;
      }
      CompareCarried(*e, *xb[name], path + "/" + name, volumesWithinDigit, out, compared);
    }
    for (const auto& [name, e] : xb)
      if (!xa.count(name)) out.push_back(path + "/" + cls + " " + name + ": only after the trip");
  }
}

// Every carried value of two data directories compared division by division.
using TDivisions = std::vector<std::unique_ptr<TOddeleni>>;

std::vector<std::string> CompareCarriedDivisions(const TDivisions& a, const TDivisions& b, bool volumesWithinDigit,
                                                 TCompared& compared) {
  std::vector<std::string> out;
  std::map<int, TOddeleni*> byNumber;
  for (auto& d : b) byNumber[d->ODD] = d.get();
  if (a.size() != b.size()) out.push_back("divisions " + std::to_string(a.size()) + " / " + std::to_string(b.size()));
  for (auto& d : a) {
    if (!byNumber.count(d->ODD)) {
      out.push_back("ODD " + std::to_string(d->ODD) + " missing");
      continue;
    }
    CompareCarried(*d, *byNumber[d->ODD], "ODD " + std::to_string(d->ODD), volumesWithinDigit, out, compared);
  }
  return out;
}

std::string Join(const std::vector<std::string>& lines, size_t most = 30) {
  std::string out;
  for (size_t i = 0; i < lines.size() && i < most; ++i) out += lines[i] + "\n";
  if (lines.size() > most) out += "... " + std::to_string(lines.size()) + " in all\n";
  return out;
}

// A note holding every byte from 0x80 to 0xFF, between plain words.
std::string NoteOfEveryUpperByte() {
  std::string note = "Pozn.";
  for (int b = 0x80; b < 0x100; ++b) note += static_cast<char>(b);
  return note + " konec";
}

// The first stand of a division.
TPorost* FirstStand(TOddeleni& division) {
  auto* dil = static_cast<TDilec*>(division.GetDilecMN()->Prvky().at(0));
  return static_cast<TPorost*>(dil->GetPorostMN()->Prvky().at(0));
}

// A stand group's storeys as real data hold them: each storey's area the
// group's area by its share (the generated units give every storey the
// group's whole area), the shares then by the rule that fills them from the
// areas, so that the two agree to the digits the tables keep.
void StoreyAreasByShares(TOddeleni& division) {
  for (TElement* d : division.GetDilecMN()->Prvky())
    for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
      for (TElement* g : static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->Prvky()) {
        auto* group = static_cast<TPorostniSkupina*>(g);
        std::vector<TElement*> storeys = group->GetEtazMN()->Prvky();
        if (storeys.size() < 2) continue;
        for (TElement* e : storeys) {
          auto* storey = static_cast<TEtaz*>(e);
          storey->ETAZ_PS = std::round(group->GetPlocha() * storey->PODIL_ET) / 100;
        }
        ASSERT_TRUE(group->DoplnPodilyEtaziDlePloch());
      }
}

// The note of the first stand of the first division, its lines joined.
std::string ReadNote(const std::string& directory) {
  std::vector<std::unique_ptr<TOddeleni>> divisions = ReadDivisions(directory);
  if (divisions.empty()) return "<no division>";
  return FirstStand(*divisions[0])->GetPOR_TEXT_Vse_BezZavin();
}

// The unit header of a data directory.
std::unique_ptr<TLHC> ReadHeader(const std::string& directory) {
  std::unique_ptr<TOvr98> m = OpenModule98(directory);
  auto lhc = std::make_unique<TLHC>();
  NactiLHC_DB98(lhc.get(), *m);
  return lhc;
}

struct StandardRoundTrip : TRoutineTest {
  std::string home;
  std::unique_ptr<TFPrev_hl> window;
  struct THome {
    std::string saved = rtl::HomeFolder();
    void Set(const std::string& h) { rtl::SetHomeFolder(h); }
    ~THome() { rtl::SetHomeFolder(saved); }
  } programFolder;

  void SetUp() override {
    TRoutineTest::SetUp();
    home = data.fx.Home + "rt";
    rtl::ForceDirectories(home + "/LHP");
    fs::copy(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/PHS", home + "/LHP/PHS", fs::copy_options::recursive);
    fs::create_directory_symlink(std::string(SX_SAMPLE_DATA_DIR) + "/ciselnik", home + "/CISELNIK");
    {
      rtl::TIniFile rdz(home + "/rdz.ini");
      rdz.WriteString("DATABASE", "MANAGER", "ANO");
    }
    programFolder.Set(home + "/");
    BindImportStandardRoutines();
    window = std::make_unique<TFPrev_hl>(nullptr);
    window->FormCreate();
    window->FormShow();
  }
  void TearDown() override {
    window.reset();
    for (const char* b : {"ButPrenasec", "ButISdo98", "ButImp2000", "ButzISdoUkvr", "Button9", "ButIsDoIIdcDaz"})
      BindMoventaRoutine(b, {});
    TRoutineTest::TearDown();
  }

  // The unit of `from` passed through the 1998 reader and writer into `to`,
  // each division first given to `change`.
  void FrameCopy(const std::string& from, const std::string& to, const std::function<void(TOddeleni&)>& change) {
    rtl::ForceDirectories(to);
    CreateDataTables98(to);
    data.chooser.Directories = {from, to};
    {
      TConversionFrame frame(*window->Unit());
      frame.ProcessDivision = change;
      ASSERT_TRUE(frame.Run());
    }
    window->RecreateUnit();
  }

  // The exchange files of `from` (written in `layout` into from/ISKVR)
  // imported by Moventa's button into the new directory `to`.
  void Import(TExchangeLayout layout, const std::string& from, const std::string& to) {
    rtl::ForceDirectories(to);
    CreateDataTables98(to);
    data.chooser.Searches.push_back({true, from + "/ISKVR", {}});
    data.chooser.Directories = {to};
    responder.Expect(1, "hotovo");
    window->RunButton(layout == TExchangeLayout::L1999 ? "ButISdo98" : "ButImp2000");
    EXPECT_EQ(window->Edit1->Text(),
              layout == TExchangeLayout::L1999 ? "Operace provedena" : "Import ze standardu 2000 proveden.");
    EXPECT_TRUE(responder.AllAnswered());
    window->RecreateUnit();  // frees the target module
  }

  // The exchange files of `directory` in `layout`, in place of any before;
  // the columns the export's protocol tells it left behind.
  std::set<std::string> Export(TExchangeLayout layout, const std::string& directory) {
    fs::remove_all(directory + "/ISKVR");
    const std::string told = "Výměnné soubory nenesou sloupec ";
    std::set<std::string> left, lines;
    for (const std::string& line : unitgen::WriteExchangeFiles(SX_SAMPLE_DATA_DIR, directory, layout))
      if (line.rfind(told, 0) == 0) {
        left.insert(line.substr(told.size(), line.find(' ', told.size()) - told.size()));
        // Once for each column of a level.
        EXPECT_TRUE(lines.insert(line.substr(0, line.find(')'))).second) << "told twice: " << line;
      }
    return left;
  }

  // The road from the frame copy in `frame`: three exports and two imports,
  // and the checks of the exchange files and of the tables. The tables of
  // the first import are compared with the frame copy's; in the 2000 layout
  // those of the second as well (the volumes after two trips).
  void RoundTrip(TExchangeLayout layout, const std::string& frame, const std::string& name,
                 const std::set<std::string>& levels) {
    const std::string lhp = home + "/LHP/", first = lhp + name + "1", second = lhp + name + "2";
    const std::set<std::string> told = Export(layout, frame);
    Import(layout, frame, first);
    Export(layout, first);
    Import(layout, first, second);
    Export(layout, second);
    const auto e1 = ExchangeFiles(frame), e2 = ExchangeFiles(first), e3 = ExchangeFiles(second);
    ASSERT_EQ(e1.size(), e2.size());
    ASSERT_EQ(e2.size(), e3.size());
    for (const auto& [file, text] : e2) {
      SCOPED_TRACE(file);
      ASSERT_TRUE(e1.count(file) && e3.count(file));
      if (file == "KATALOG.FST") {
        EXPECT_EQ(CatalogueNames(text), CatalogueNames(e3.at(file)));
        EXPECT_EQ(CatalogueNames(text), CatalogueNames(e1.at(file)));
        continue;
      }
      EXPECT_TRUE(text == e3.at(file)) << FirstDifferences(text, e3.at(file));
      // The table stocks are computed again on import, and one that cannot
      // be computed stays as the file carries it: DR_ZAS_TAB comes back too.
      EXPECT_TRUE(e1.at(file) == text) << FirstDifferences(e1.at(file), text);
    }
    const bool underBark = layout == TExchangeLayout::L2000;
    TCompared compared;
    const TDivisions a = ReadDivisions(frame), b = ReadDivisions(first);
    EXPECT_EQ(Join(CompareCarriedDivisions(a, b, underBark, compared)), "");
    if (underBark) {
      EXPECT_EQ(Join(CompareCarriedDivisions(a, ReadDivisions(second), underBark, compared)), "");
    }
    for (const std::string& level : levels) EXPECT_GT(compared[level], 0) << level;
    // Nothing is left behind without a line: every stored column in which
    // the first import differs from the frame copy is one the export's
    // protocol told, or one whose value the exchange rules give again
    // (the damage degree in tens, the stocks and volumes under bark within
    // the last digit, a note's characters in their exchange forms).
    // A told column is left out with its views and aliases (the comparison's
    // rules: unstocked land's "_BZL" columns, OCHR_PRIR with its codes).
    ASSERT_EQ(a.size(), b.size());
    std::set<std::string> skipped = {"POSKOZ_R", "POR_TEXT_Vse", "Vazba"};
    if (underBark) skipped.insert({"ZAS_TAB_HA", "DR_ZAS_TAB", "DR_ZAS_HA", "DR_ZAS_CEL", "DR_TV", "DR_TO"});
    skipped.insert(told.begin(), told.end());
    if (told.count("VYUZITI")) skipped.insert("OP_DRUH");
    std::vector<std::string> untold;
    for (size_t i = 0; i < a.size(); ++i) store::test::CompareTrees(*a[i], *b[i], "", untold, skipped);
    EXPECT_EQ(Join(untold), "");
    std::unique_ptr<TLHC> h0 = ReadHeader(frame), h2 = ReadHeader(second);
    for (const char* column : {"LHC_KOD", "LHC_NAZ", "LHP_OD", "LHP_DO", "ETAT_TV", "ETAT_TO", "ETAT", "ETAT_TVYB",
                               "LHP_Z_OD", "LHP_Z_DO", "LHP_Z_TAX", "LHP_TAX", "TEZ_PROC", "NOR_PAS", "LHC_PN_PRO",
                               "LHC_IND", "LHC_MAX", "LHP_LIC", "LHP_Z_LIC", "MVYCH_DO40"})
      EXPECT_EQ(h2->GetPropValue(column), h0->GetPropValue(column)) << column;
  }

  // The sample unit through both layouts, a stand's note holding every byte
  // above 0x7F: the letters come back exactly, every other character as its
  // form in the exchange files, none as a letter.
  void SampleRoundTrip(TExchangeLayout layout, const std::string& name) {
    const std::string frame = home + "/LHP/" + name + "F", note = NoteOfEveryUpperByte();
    bool noted = false;
    FrameCopy(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/U1", frame, [&](TOddeleni& division) {
      if (noted) return;
      noted = true;
      FirstStand(division)->GetPOR_TEXT()->Clear();
      FirstStand(division)->GetPOR_TEXT()->Add(note);
    });
    ASSERT_EQ(ReadNote(frame), note);
    std::set<std::string> levels;
    for (const auto& [cls, columns] : CarriedColumns()) levels.insert(cls);
    RoundTrip(layout, frame, name, levels);
    const std::string letters = "ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěľňöřšťůž";
    const std::string back = ReadNote(home + "/LHP/" + name + "1");
    EXPECT_EQ(back, Cp852ToWin1250(Win1250ToCp852(note)));
    EXPECT_EQ(ReadNote(home + "/LHP/" + name + "2"), back);
    std::string lettersBack, lettersSent;
    for (char c : back)
      if (letters.find(c) != std::string::npos) lettersBack += c;
    for (char c : note)
      if (letters.find(c) != std::string::npos) lettersSent += c;
    EXPECT_EQ(lettersBack, lettersSent);
    for (const char* kept : {"§", "ü", "ß", "«", "°", "...", "-", "\"", "'"})
      EXPECT_NE(back.find(kept), std::string::npos) << kept;
  }
};

}  // namespace

// One Moventa session runs imports and exports in any order: each routine
// releases the data modules it opened (the database names they registered),
// so an export after an import, and an import after a refused one, work as
// in a fresh session. In both layouts: import, export, an import refused
// (its target folder given up), import, export; every export writes its
// files, every routine ends on its own closing text.
TEST_F(StandardRoundTrip, ImportsAndExportsFollowEachOtherInOneSession) {
  fs::copy_file(std::string(SX_SAMPLE_DATA_DIR) + "/silvarex.ini", home + "/silvarex.ini");
  const std::string frame = home + "/LHP/SF";
  FrameCopy(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/U1", frame, [](TOddeleni&) {});
  struct TLayoutCase {
    TExchangeLayout layout;
    const char* import;
    const char* imported;
    const char* exportButton;
    const char* exported;
    const char* name;
  };
  const TLayoutCase cases[] = {
      {TExchangeLayout::L1999, "ButISdo98", "Operace provedena", "ButExp98", "Standard 98 exportován", "A99"},
      {TExchangeLayout::L2000, "ButImp2000", "Import ze standardu 2000 proveden.", "ButExp2000",
       "Standard 2000 exportován", "A20"},
  };
  auto importInto = [&](const TLayoutCase& c, const std::string& from, const std::string& to) {
    rtl::ForceDirectories(to);
    CreateDataTables98(to);
    data.chooser.Searches.push_back({true, from + "/ISKVR", {}});
    data.chooser.Directories = {to};
    responder.Expect(1, "hotovo");
    window->RunButton(c.import);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(window->Edit1->Text(), c.imported);
  };
  auto exportFrom = [&](const TLayoutCase& c, const std::string& directory) {
    fs::remove_all(directory + "/ISKVR");
    data.chooser.Directories = {directory};
    window->RunButton(c.exportButton);
    EXPECT_EQ(window->Edit1->Text(), c.exported);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_TRUE(fs::exists(directory + "/ISKVR/PP.FST")) << directory;
    EXPECT_TRUE(fs::exists(directory + "/ISKVR/LHC.FST")) << directory;
  };
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string lhp = home + "/LHP/" + c.name;
    Export(c.layout, frame);
    importInto(c, frame, lhp + "1");
    exportFrom(c, lhp + "1");
    // The target question given up: told, the routine not carried out, the
    // window stays.
    data.chooser.Searches.push_back({true, frame + "/ISKVR", {}});
    data.chooser.Directories.clear();
    responder.Expect(rtl::mrOk, "Neúspěšné otevření souboru s údaji.");
    window->RunButton(c.import);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(window->Edit1->Text(), MoventaFailureText(*std::find_if(
                                         MoventaButtons().begin(), MoventaButtons().end(),
                                         [&](const TMoventaButton& b) { return std::string(b.Name) == c.import; })));
    EXPECT_FALSE(Application().Terminated());
    importInto(c, lhp + "1", lhp + "2");
    exportFrom(c, lhp + "2");
    // What came back is what went out.
    EXPECT_EQ(ExchangeFiles(lhp + "1").at("PP.FST"), ExchangeFiles(lhp + "2").at("PP.FST"));
    EXPECT_EQ(ExchangeFiles(lhp + "1").at("LHC.FST"), ExchangeFiles(lhp + "2").at("LHC.FST"));
  }
  // The exports' reports of what the files leave behind stand in the
  // window's protocol: the imported unit's origin, which the files do not
  // carry, among them.
  EXPECT_TRUE(window->Memo1->Visible());
  bool told = false;
  for (int i = 0; i < window->Memo1->Lines().Count(); ++i)
    told = told || window->Memo1->Lines().Strings(i).find(
                       "Výměnné soubory nenesou sloupec PUVOD_DAT (celek), řádků s hodnotou: 1") != std::string::npos;
  std::string memo;
  for (int i = 0; i < window->Memo1->Lines().Count(); ++i) memo += window->Memo1->Lines().Strings(i) + "\n";
  EXPECT_TRUE(told) << memo;
}

// "Vytvoř nový adresář" in the question for an import's target makes the
// new folder in the folder the user points at: another folder than the one
// the chooser proposes, chosen in the folder list with a click, and a
// folder typed into the path box without Enter. The new data directory is
// filled from the empty templates, its management sets beside it; the
// import goes into it; the proposed folder gains nothing.
TEST_F(StandardRoundTrip, ANewFolderIsMadeWhereTheUserPoints) {
  const std::string frame = home + "/LHP/NF";
  FrameCopy(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/U1", frame, [](TOddeleni&) {});
  Export(TExchangeLayout::L1999, frame);
  rtl::ForceDirectories(home + "/PRAZDDATA/ZDROJ");
  CreateDataTables98(home + "/PRAZDDATA/ZDROJ");
  fs::copy(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/PHS", home + "/PRAZDDATA/PHS", fs::copy_options::recursive);
  // The chooser of the target is the real one.
  struct TRealTargetChooser : TChooserDouble {
    std::string SelectDbTable(bool newFolderButton, const std::string& initialFolder,
                              const std::string& title) override {
      if (!newFolderButton) return TChooserDouble::SelectDbTable(newFolderButton, initialFolder, title);
      std::string result;
      ::SelectDbTable(true, initialFolder, title, result, false);
      return result;
    }
  } chooser;
  SetStoreDialogs(&chooser);
  struct TPoint {
    const char* how;
    std::function<void(TS_VyhlSoub1&, const std::string&)> point;
  };
  const TPoint points[] = {
      // The list opened on the folder of the units, another unit's folder
      // clicked there (not opened).
      {"an entry of the folder list clicked",
       [this](TS_VyhlSoub1& d, const std::string& there) {
         d.DirectoryListBox1->SetDirectory(home + "/LHP");
         int clicked = -1;
         for (int i = 0; i < d.DirectoryListBox1->Count(); ++i)
           if (d.DirectoryListBox1->Items(i) == rtl::ExtractFileName(there)) clicked = i;
         ASSERT_GE(clicked, 0);
         d.DirectoryListBox1->SetItemIndex(clicked);
       }},
      {"a folder typed", [](TS_VyhlSoub1& d, const std::string& there) { d.Edit1->SetText(there); }},
  };
  int n = 0;
  for (const TPoint& p : points) {
    SCOPED_TRACE(p.how);
    const std::string there = home + "/LHP/jinde" + std::to_string(++n);
    rtl::ForceDirectories(there);
    const auto proposedBefore = TreeBytes(frame);
    chooser.Searches.push_back({true, frame + "/ISKVR", {}});
    ui::test::WhenModal([&](TForm* form) {
      auto* d = dynamic_cast<TS_VyhlSoub1*>(form);
      ASSERT_NE(d, nullptr);
      // The chooser proposes the unit's own folder.
      d->DirectoryListBox1->SetDirectory(frame);
      p.point(*d, there);
      ui::test::WhenModal([](TForm* asked) {
        auto* ask = dynamic_cast<TFdotazZad*>(asked);
        ASSERT_NE(ask, nullptr);
        ask->Edit1->SetText("Novy U");
        ui::test::Click(ask->OKBtn);
      });
      ui::test::Click(d->ButNovAdr);
      ui::test::Click(d->OKBtn);
    });
    rtl::DialogAnswer phs;
    phs.Files = {home + "/PRAZDDATA/PHS"};
    responder.Expect(rtl::mrOk, "chybí adresář PHS", phs);
    responder.Expect(1, "hotovo");
    window->RunButton("ButISdo98");
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(window->Edit1->Text(), "Operace provedena");
    const std::string made = there + "/Novy U";
    EXPECT_TRUE(fs::exists(made + "/PS.DB"));
    ASSERT_TRUE(fs::exists(there + "/PHS/PHS.INI"));
    EXPECT_FALSE(ReadDivisions(made).empty());
    EXPECT_TRUE(TreeBytes(frame) == proposedBefore);
    EXPECT_FALSE(fs::exists(frame + "/Novy U"));
    EXPECT_FALSE(fs::exists(home + "/LHP/Novy U"));
  }
  SetStoreDialogs(&data.chooser);
}

TEST_F(StandardRoundTrip, TheSampleUnitIn1999Layout) { SampleRoundTrip(TExchangeLayout::L1999, "S99"); }

TEST_F(StandardRoundTrip, TheSampleUnitIn2000Layout) { SampleRoundTrip(TExchangeLayout::L2000, "S20"); }

// A generated unit of 1,000 stand groups in both layouts.
TEST_F(StandardRoundTrip, AGeneratedUnitInBothLayouts) {
  unitgen::TGeneratorRequest request;
  request.Seed = 11;
  request.StandGroups = 1000;
  request.DataHome = SX_SAMPLE_DATA_DIR;
  request.Target = home + "/LHP/G0";
  ASSERT_GT(unitgen::WriteGeneratedUnit(request), 3);
  const std::string frame = home + "/LHP/GF";
  // The generator draws the table stocks; the frame holds those the import
  // computes, where they can be computed. The item lists of JP.FST carry no
  // forest type of other land, which the generator gives it: the frame holds
  // none.
  FrameCopy(request.Target, frame, [](TOddeleni& division) {
    StoreyAreasByShares(division);
    RecomputeTableStocksDeep(&division);
    for (TElement* d : division.GetDilecMN()->Prvky())
      for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
        for (TElement* j : static_cast<TPorost*>(p)->GetJinyPozemekMN()->Prvky()) {
          auto* land = static_cast<TJinyPozemek*>(j);
          land->LT = land->SLT = land->PLT = "";
        }
  });
  const std::set<std::string> levels = {"TPorost", "TPorostniSkupina", "TEtaz", "TDrevina", "TBezlesi", "TOstatni"};
  RoundTrip(TExchangeLayout::L1999, frame, "G99", levels);
  RoundTrip(TExchangeLayout::L2000, frame, "G20", levels);
}
