/*
 * Builds a small plan directory on disk for tests and points the program's home folder at it for
 * the fixture's lifetime. The constructor creates the folders, sets the home folder, writes the
 * settings and then creates the tables from compact column lists that Ovr97FieldList parses. Most
 * tables start empty; the unit header with ID 1 is the row under which AddDivisionChain hangs its
 * data. Tests add further rows by column name through InsertNamed, which works on the files
 * directly.
 */
#include "Ovr97Fixture.h"

#include <filesystem>

#include "rtl/Files.h"
#include "rtl/IniFiles.h"

namespace store::test {

std::vector<db::FieldDef> Ovr97FieldList(const std::string& list) {
  std::vector<db::FieldDef> fields;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('|', start);
    // The last item has no "|" after it, so it runs to the end of the list; start then passes the
    // size and the loop ends.
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(start, end - start);
    start = end + 1;
    size_t blank = item.find(' ');
    std::string name = item.substr(0, blank), type = item.substr(blank + 1);
    switch (type[0]) {
      case 'N': fields.push_back(F(name.c_str(), db::FieldType::Number)); break;
      case 'S': fields.push_back(F(name.c_str(), db::FieldType::Short)); break;
      case 'I': fields.push_back(F(name.c_str(), db::FieldType::Long)); break;
      default: fields.push_back(F(name.c_str(), db::FieldType::Alpha, std::stoi(type.substr(1)))); break;
    }
  }
  return fields;
}

namespace {

// The columns that both forms of JINE_POZ.DB have in common. The constructor appends two more,
// while UseOldJinePoz takes the list as it is.
const char* const kOvr97JineColumns =
    "VAZBA N|ID N|JP N|JP_PUPFL A1|MAJ_KOD N|MAJ_DRUH S|KU_KOD N|LES_URAD N|JP_P0 N|JP_P N|JP_V N|KVAL_P N|"
    "DRUH_POZ N|JP_VYUZ A30|POT_VLAST N|SKUPPARC A8";

void MakeOvr97Table(const std::string& path, const std::string& fields, int keys,
                    const std::vector<db::Record>& rows = {}) {
  Ovr98Fixture::Create(path, Ovr97FieldList(fields), keys, rows);
}

}  // namespace

Ovr97Fixture::Ovr97Fixture() {
  // The paths below are joined without a separator, so this path has to end with "/".
  Home = dir_.Path();
  DataDir = Home + "DATA/ZDROJ";
  PhsDir = Home + "DATA/PHS";
  CisDir = Home + "CISELNIK";
  // Creates missing parents as well, so DATA needs no step of its own.
  for (const std::string& d : {DataDir, PhsDir, CisDir}) std::filesystem::create_directories(d);
  // Set before the tables are written; the settings below go to rdz.ini in this same folder.
  rtl::SetHomeFolder(Home);
  SetRdz("DATA", "PATH=" + DataDir);
  SetRdz("MANAGER", "NE");

  // The only row has ID 1 and VAZBA 0. Divisions added later carry VAZBA 1 and so belong to this
  // unit.
  MakeOvr97Table(Data("LHC.DB"),
                 "ID N|VAZBA N|LHC_KOD I|LHC_NAZ A30|LHP_OD A10|LHP_DO A10|ETAT_TO N|ETAT_TV N|ETAT N|Puv_Dat A20", 0,
                 {{N(1), N(0), I(100), T("Les"), T("1997"), T("2006"), N(10), N(20), N(30), T("")}});
  MakeOvr97Table(Data("ID.DB"), "Tabulka A8|ID N", 1, {{T("ODDELENI"), N(5)}});
  MakeOvr97Table(Data("ODDELENI.DB"), "VAZBA N|ODD S|ID N", 3);
  MakeOvr97Table(Data("DILEC.DB"), "VAZBA N|DIL A1|ID N", 3);
  MakeOvr97Table(Data("POROST.DB"),
                 "VAZBA N|POR A1|ID N|KATEGORIE S|PAS_OHR A1|LES_OBL A3|KAT_SPEC N|ZVL_STATUS N|MAJ_KOD N|MAJ_DRUH N|"
                 "Ktg_str A4|ORG_UROVEN1 N|ORG_UROVEN2 N|SDR_POR A1|DRUH_POZ N|OLH A3",
                 3);
  MakeOvr97Table(Data("POR_POZN.DB"), "VAZBA N|ID N|POZNAMKA A255", 2);
  MakeOvr97Table(Data("PREKRYV.DB"), "VAZBA N|ID N|Ktg_str A4", 2);
  MakeOvr97Table(Data("BEZLESI.DB"),
                 "VAZBA N|ID N|BZL N|MAJ_KOD N|MAJ_DRUH S|KU_KOD N|LES_URAD N|BZL_P0 N|BZL_P N|BZL_V N|KVAL_P N|"
                 "BZL_VYUZ A30|POT_VLAST N|SKUPPARC A8|Vyuziti A2",
                 2);
  MakeOvr97Table(Data("PS.DB"),
                 "VAZBA N|ID N|PSK A12|MAJ_KOD N|KU_KOD I|LES_URAD I|LT A3|SLT A2|PRIB_VZD S|HOSP_TVAR A1|TER_TYP S|"
                 "Terenni_skupina A1|Uzivatel N|OLH N|HOSP_ZP N|PSK_P N|PSK_P0 N|PSK_V N|KVAL_P N|POT_VLAST N|"
                 "SKUPPARC A8|DAN A1",
                 2);
  MakeOvr97Table(Data("PS_POZN.DB"), "VAZBA N|ID N|Poznamka A255", 2);
  MakeOvr97Table(Data("ETAZ.DB"),
                 "VAZBA N|ID N|ETAZ A3|HS S|ETAZ_PP N|ETAZ_PS N|OBMYTI S|OBN_DOBA S|POC_OBNOVY S|VEK S|ZAKM S|"
                 "Metoda_zjisteni_zasoby S|Rok_zjisteni_zasoby S|HOSP_ZP S|MZD S|HOSP_TV A1",
                 2);
  MakeOvr97Table(Data("DREVINA.DB"),
                 "VAZBA N|ID N|DR_ZKR A3|ZAST S|TLOUSTKA S|VYSKA S|BON_A S|ZAS_TAB_HA S|DR_ZAS_HA S|DR_ZAS_CELK N|"
                 "POCET_KMENU I|VYCETNI_ZAKLADNA N|GEN_KLAS A1|VYB_STR A1|PUVOD_DR A1|IMISE A2|PROC_SOUS S|DR_KVAL S|"
                 "BON_R S|Vi N|METODA_ZJISTENI_PRIRUSTU S|DR_CBP S|PLOCHA_DREVINY N|ZPZADZAS A1",
                 2);
  MakeOvr97Table(Data("POSKOZ.DB"), "VAZBA N|Druh_poskozeni S|Stupen_poskozeni S", 2);
  MakeOvr97Table(Data("NAVRH.DB"),
                 "Vazba N|N_Druh_vykonu S|ID N|N_Zkratka_dreviny A3|N_Nalehavost S|N_Plocha N|N_Objem N|N_ObjemHa N|"
                 "N_Procento N|Pocet_Zasahu S|Duvod S|Druh S|ZpZadTV A1",
                 3);
  // Vyuziti and Kategorie stand last, so the shared columns keep the same positions in both forms
  // of the table.
  MakeOvr97Table(Data("JINE_POZ.DB"), std::string(kOvr97JineColumns) + "|Vyuziti A2|Kategorie A14", 2);
  MakeOvr97Table(Data("OST_POZ.DB"),
                 "VAZBA N|ID N|OST N|MAJ_KOD N|MAJ_DRUH S|KU_KOD N|LES_URAD N|OST_P0 N|OST_P N|OST_V N|KVAL_P N|"
                 "DRUH_POZ N|OST_VYUZ A30|POT_VLAST N|SKUPPARC A8|Vyuziti A2",
                 2);

  // Management-set tables.
  MakeOvr97Table(Phs("TAB_HS.DB"),
                 "CISLO_HS S|NAZEV_HS A30|OBMYTI N|OBN_DOBA N|POC_OBNOVY N|POC_PROR N|POC_MYTKLID N|POD_MEL_DR N", 1,
                 {{I(13), T("HS 13"), N(100), N(20), N(2), N(0), N(0), N(5)},
                  {I(21), T("HS 21"), N(110), N(30), N(3), N(0), N(0), N(7)}});
  MakeOvr97Table(Phs("MAJETKY.DB"), "MAJ_KOD N|MAJ_DRUH N|OLH N|MAJ_NAZ A80", 1);
  MakeOvr97Table(Phs("KATASTRY.DB"), "Kod N|POPIS A20", 1);
  MakeOvr97Table(Phs("OLH.DB"), "Kod A10|POPIS A40|ICO_RC A12|OKR_URAD A40|CIS_LIC A12", 1);
  MakeOvr97Table(Phs("KATEGPOR.DB"), "KTG A4|TEXT A50", 1);
  // This table and the next get one row of code 1 each, so that value can be looked up in both,
  // with text that has letters outside ASCII.
  MakeOvr97Table(Phs("ORGUR1.DB"), "KOD I|POPIS A20", 1, {{I(1), T("Správa 1")}});
  MakeOvr97Table(Phs("ORGUR2.DB"), "KOD I|POPIS A20", 1, {{I(1), T("Revír 1")}});
  MakeOvr97Table(Phs("MEL_DREV.DB"),
                 "Cislo_HS N|Mel_dr1 A3|Mel_dr2 A3|Mel_dr3 A3|Mel_dr4 A3|Mel_dr5 A3|Mel_dr6 A3|Mel_dr7 A3|Mel_dr8 A3|"
                 "Mel_dr9 A3|Mel_dr10 A3|MZD S|LT A80",
                 1);

  // Code tables.
  const std::pair<const char*, const char*> codes[] = {
      {"ZPUSOB.DB", "Kod N"},    {"CIS_ZJZ.DB", "Kod S"},   {"ZVL_STAT.DB", "Kod S"},  {"DRUH_VLA.DB", "Kod S"},
      {"DRUH_POZ.DB", "Kod S"},  {"POT_VLA.DB", "Kod S"},   {"CIS_TETY.DB", "Kod S"},  {"CIS_LDU.DB", "Kod S"},
      {"KVAL_P.DB", "Kod S"},    {"DUV_TEZB.DB", "Kod S"},  {"DRUH_ZAL.DB", "Kod S"},  {"CIS_NALE.DB", "KOD S"},
      {"PUVOD_DR.DB", "Kod S"},  {"CISPOSK1.DB", "KOD S"},  {"CIS_PAOH.DB", "Kod A1"}, {"SDR_POR.DB", "Kod A1"},
      {"CIS_DAN.DB", "Kod A1"},  {"TVAR.DB", "Kod A1"},     {"GEN_KLAS.DB", "Kod A1"}, {"CIS_LEOB.DB", "Kod A3"},
      {"CIS_LT.DB", "Kod A3"},   {"Cis_jine.db", "KOD A3"}, {"CIS_BEZL.DB", "KOD A3"}, {"KATEGORI.DB", "Kod A3"},
      {"Cis_SLT.DB", "KOD A2"},  {"IMISE.DB", "Kod A2"},    {"ZP_TEZBY.DB", "Kod S"},
  };
  // These tables differ only in the name and type of their code column; each gets a POPIS text
  // column and no rows. The std::string is needed because two character pointers cannot be joined
  // with "+".
  for (const auto& [file, kod] : codes) MakeOvr97Table(Cis(file), std::string(kod) + "|POPIS A40", 1);
  // Has columns of its own and therefore stays outside the list above.
  MakeOvr97Table(Cis("CIS_DREV.DB"), "CKOD A3|POPIS_CS A30|NKOD S|POPIS_INT A30|CISLO_SLHP S|POP_NEMEC A30|KOD_NEM A4",
                 1);
}

// The body runs before the members are destroyed, so the home folder is reset before dir_ goes
// away.
Ovr97Fixture::~Ovr97Fixture() { rtl::SetHomeFolder(""); }

// Writes into the DATABASE section of the home folder's rdz.ini. It is const because the file
// changes and not the fixture.
void Ovr97Fixture::SetRdz(const std::string& key, const std::string& value) const {
  rtl::TIniFile(Home + "rdz.ini").WriteString("DATABASE", key, value);
}

// The table is written without rows, so call this before inserting any into it.
void Ovr97Fixture::UseOldJinePoz() const { MakeOvr97Table(Data("JINE_POZ.DB"), kOvr97JineColumns, 2); }

// Values are matched by column name, so their order does not matter; if a name comes twice, the
// later value wins.
void Ovr97Fixture::InsertNamed(const std::string& path, const std::vector<std::pair<std::string, db::Value>>& values) {
  auto file = db::TableFile::Open(path);
  db::Record row(size_t(file->FieldCount()));
  for (const auto& [name, value] : values) {
    int c = file->FindField(name);
    // Thrown before the insert, so a misspelt column fails the test with its name and leaves the
    // table without a half-filled row.
    if (c < 0) throw std::runtime_error("no column " + name + " in " + path);
    row[size_t(c)] = value;
  }
  file->Insert(row);
  // Flushed at once, so that code under test that opens the file next can find the row.
  file->Flush();
}

// Each row's VAZBA is the ID of the row above it. With base 10 the division gets ID 11 under unit
// 1, the compartment 12 under 11, the stand 13, the stand group 14 and the storey 15 under 14.
// Bases of several chains must lie at least 5 apart, or their IDs overlap.
void Ovr97Fixture::AddDivisionChain(int odd, int base) const {
  InsertNamed(Data("ODDELENI.DB"), {{"VAZBA", N(1)}, {"ODD", I(odd)}, {"ID", N(base + 1)}});
  InsertNamed(Data("DILEC.DB"), {{"VAZBA", N(base + 1)}, {"DIL", T("a")}, {"ID", N(base + 2)}});
  InsertNamed(Data("POROST.DB"), {{"VAZBA", N(base + 2)}, {"POR", T("1")}, {"ID", N(base + 3)}});
  InsertNamed(Data("PS.DB"), {{"VAZBA", N(base + 3)}, {"ID", N(base + 4)}, {"PSK", T("1a")}});
  InsertNamed(Data("ETAZ.DB"), {{"VAZBA", N(base + 4)}, {"ID", N(base + 5)}, {"ETAZ", T("01")}, {"VEK", I(50)}});
}

}  // namespace store::test
