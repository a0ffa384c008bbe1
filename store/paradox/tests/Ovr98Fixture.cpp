/*
 * Builds a whole home folder of Paradox tables on disk for a test and supplies the helpers that
 * fill it. The constructor makes the folders first, then the INI entries, then the tables, and
 * every table is made through Create. The row helpers open a table, add one row and flush, so no
 * handle stays open between calls. Rows link by number: a child's VAZBA holds its parent's ID, and
 * the division helpers derive all those IDs from the caller's `base`. The home folder is a
 * process-wide setting that the destructor resets, so two fixtures must not be alive together.
 */
#include "Ovr98Fixture.h"

#include <filesystem>
#include <stdexcept>

#include "rtl/Files.h"
#include "rtl/IniFiles.h"

namespace store::test {

using db::FieldType;

// In this file only Alpha columns get a size; the numeric ones pass 0 or take the header's default
// of 0.
db::FieldDef F(const char* name, FieldType type, int size) {
  db::FieldDef f;
  f.name = name;
  f.type = type;
  f.size = size;
  return f;
}

namespace {

const auto A = FieldType::Alpha;
const auto Sh = FieldType::Short;
const auto Lg = FieldType::Long;
const auto Nm = FieldType::Number;

// The code column comes first because Create keys a table by its leading fields, and these tables
// are keyed by the code alone.
std::vector<db::FieldDef> CodeFields(const char* kod, FieldType type, int size, int popis) {
  return {F(kod, type, size), F("POPIS", A, popis)};
}

}  // namespace

Ovr98Fixture::Ovr98Fixture() {
  // The subfolders are appended without a separator, so this path has to end with "/".
  Home = dir_.Path();
  DataDir = Home + "LHP/U1";
  PhsDir = Home + "LHP/PHS";
  CisDir = Home + "CISELNIK";
  // Also makes the shared parent LHP. The folders must exist before the first Create below writes
  // into them.
  for (const std::string& d : {DataDir, PhsDir, CisDir}) std::filesystem::create_directories(d);
  rtl::SetHomeFolder(Home);
  SetRdz("DATA", "PATH=" + DataDir);
  SetRdz("MANAGER", "NE");

  // Data tables: keyed by VAZBA, the designation and ID where the layout has them.
  Create(Data("LHC.DB"), {F("ID", Nm), F("LHC_KOD", Lg)}, 0, {{N(1), I(100)}});
  Create(Data("ID.DB"), {F("Tabulka", A, 8), F("ID", Nm)}, 1, {{T("ODDELENI"), N(5)}});
  // With three key fields the ID belongs to the key: two rows may share a parent and designation
  // if their IDs differ, or share an ID if their designations differ. AddSharedIdDivision depends
  // on the second case.
  Create(Data("ODDELENI.DB"), {F("VAZBA", Nm), F("ODD", Sh), F("ID", Nm)}, 3);
  Create(Data("DILEC.DB"), {F("VAZBA", Nm), F("DIL", A, 1), F("ID", Nm)}, 3);
  Create(Data("POROST.DB"), {F("VAZBA", Nm), F("POR", A, 1), F("ID", Nm)}, 3);
  Create(Data("PS.DB"), {F("VAZBA", Nm), F("PSK", A, 3), F("ID", Nm)}, 3);
  Create(Data("POR_POZN.DB"), {F("VAZBA", Nm), F("ID", Nm), F("POZNAMKA", A, 80)}, 2);
  Create(Data("PREKRYV.DB"), {F("VAZBA", Nm), F("ID", Nm), F("Ktg_Str", A, 4)}, 2);
  Create(Data("ZvlSt.DB"), {F("VAZBA", Nm), F("ID", Nm), F("ZVL_STATUT", A, 4)}, 2);
  Create(Data("BEZLESI.DB"), {F("VAZBA", Nm), F("BZL", A, 3), F("ID", Nm)}, 3);
  Create(Data("JINE_POZ.DB"), {F("VAZBA", Nm), F("JP", A, 3), F("ID", Nm)}, 3);
  Create(Data("OST_POZ.DB"), {F("VAZBA", Nm), F("OST", A, 3), F("ID", Nm)}, 3);
  Create(Data("PS_POZN.DB"), {F("VAZBA", Nm), F("ID", Nm), F("Poznamka", A, 80)}, 2);
  Create(Data("ETAZ.DB"), {F("VAZBA", Nm), F("ETAZ", A, 2), F("ID", Nm), F("VEK", Sh), F("EKOL_HOD", A, 3)}, 3);
  Create(Data("DREVINA.DB"), {F("VAZBA", Nm), F("ID", Nm), F("DR_ZKR", A, 3)}, 2);
  // Only VAZBA and DRUH_POSKOZENI form the key here, so a second row with the same pair is a
  // duplicate even under another ID.
  Create(Data("POSKOZ.DB"), {F("VAZBA", Nm), F("DRUH_POSKOZENI", Sh), F("ID", Nm), F("POSKOZ_D", A, 2)}, 2);
  Create(Data("NAVRH.DB"), {F("Vazba", Nm), F("N_Druh_vykonu", Sh), F("ID", Nm), F("N_Zkratka_Dreviny", A, 3)}, 3);

  // Management-set tables.
  Create(Phs("MAJETKY.DB"), {F("MAJ_KOD", Lg), F("MAJ_NAZ", A, 40)}, 1);
  Create(Phs("KATASTRY.DB"), {F("KU_KOD", Lg), F("NAZEV", A, 40), F("ORP", Lg)}, 1);
  Create(Phs("OLH.DB"), {F("KOD", Lg), F("POPIS", A, 40)}, 1);
  Create(Phs("TAB_HS.DB"), {F("CISLO_HS", Sh), F("NAZEV_HS", A, 30), F("OBMYTI", Nm), F("OBN_DOBA", Nm),
                            F("POC_OBNOVY", Nm), F("ODVOZ_TEZ", A, 1), F("SEST_DTO", A, 2)}, 1);
  Create(Phs("ORGUR1.DB"), {F("KOD", Lg), F("POPIS", A, 20)}, 1, {{I(1), T("Správa 1")}});
  Create(Phs("ORGUR2.DB"), {F("KOD", Lg), F("POPIS", A, 20)}, 1, {{I(1), T("Revír 1")}});
  Create(Phs("CisSCHU.DB"), {F("SCHU_KOD", Nm), F("SCHU_NAZEV", A, 50), F("SCHU_SML", A, 50)}, 1);
  const char* protection[] = {"PorPO", "PorPP", "PorPR", "PorNPR", "PorNPP", "PorEVL", "PorSCHU", "PorCHKO", "PorNP"};
  // The key is the four place columns plus ID. KOD lies outside it, so two codes for one place
  // need different IDs.
  for (const char* p : protection)
    Create(Phs(std::string(p) + ".DB"), {F("ODDELENI", Lg), F("DILEC", A, 1), F("POROST", A, 1), F("PSKBzlJP", A, 12),
                                         F("ID", Lg), F("KOD", Nm), F("NAZEV", A, 30), F("TEXT", A, 50)}, 5);
  // There is no PSKBzlJP column here or in PorKtg, so four key fields already reach as far as ID.
  Create(Phs("PorZvl.DB"), {F("ODDELENI", Lg), F("DILEC", A, 1), F("POROST", A, 1), F("ID", Lg), F("ZVL_KOD", Nm),
                            F("TEXT", A, 50)}, 4);
  Create(Phs("PorKtg.DB"), {F("ODDELENI", Lg), F("DILEC", A, 1), F("POROST", A, 1), F("ID", Lg), F("KTG", A, 4),
                            F("TEXT", A, 50)}, 4);
  // Cislo_HS must stay the first element because it alone is the key. The ten species columns, MZD
  // and LT follow, 13 columns in all.
  std::vector<db::FieldDef> mel = {F("Cislo_HS", Nm)};
  static const char* melNames[] = {"Mel_dr1", "Mel_dr2", "Mel_dr3", "Mel_dr4", "Mel_dr5",
                                   "Mel_dr6", "Mel_dr7", "Mel_dr8", "Mel_dr9", "Mel_dr10"};
  for (const char* m : melNames) mel.push_back(F(m, A, 3));
  mel.push_back(F("MZD", Sh));
  mel.push_back(F("LT", A, 80));
  Create(Phs("MEL_DREV.DB"), mel, 1);

  // Code tables, with the columns the module declares for them.
  struct Code { const char* file; const char* kod; FieldType type; int size; int popis; };
  // Each entry gives file, code column, its type and size, then the width of POPIS. CIS_PAOH.DB,
  // for example, gets an Alpha key of 1 character and an Alpha POPIS of 30.
  const Code codes[] = {
      {"ZPUSOB.DB", "Kod", Nm, 0, 15},      {"CIS_ZJZ.DB", "Kod", Sh, 0, 30},    {"ZVL_STAT.DB", "Kod", Sh, 0, 40},
      {"DRUH_VLA.DB", "Kod", Sh, 0, 40},    {"CIS_PAOH.DB", "Kod", A, 1, 30},    {"CIS_LEOB.DB", "Kod", A, 3, 40},
      {"CISLOB99.DB", "Kod", A, 3, 40},     {"SDR_POR.DB", "Kod", A, 1, 28},     {"DRUH_POZ.DB", "Kod", Sh, 0, 30},
      {"POT_VLA.DB", "Kod", Sh, 0, 30},     {"CIS_LT.DB", "Kod", A, 3, 30},      {"Cis_SLT.DB", "KOD", A, 2, 30},
      {"CIS_TETY.DB", "Kod", Sh, 0, 30},    {"TechnTyp.db", "Kod", Sh, 0, 30},   {"CIS_LDU.DB", "Kod", Sh, 0, 30},
      {"KVAL_P.DB", "Kod", Sh, 0, 40},      {"DUV_TEZB.DB", "Kod", Sh, 0, 40},   {"DRUH_ZAL.DB", "Kod", Sh, 0, 40},
      {"CIS_DAN.DB", "Kod", A, 1, 40},      {"TVAR.DB", "Kod", A, 1, 15},        {"CIS_NALEKomb.DB", "KOD", Sh, 0, 30},
      {"GEN_KLAS.DB", "Kod", A, 1, 40},     {"IMISE.DB", "Kod", A, 2, 40},       {"IMISE99.DB", "Kod", A, 2, 40},
      {"PUVOD_DR.DB", "Kod", Sh, 0, 40},    {"CISPOSK1.DB", "KOD", Sh, 0, 30},   {"Cis_jine.db", "KOD", A, 3, 40},
      {"CIS_BEZL.DB", "KOD", A, 3, 40},     {"ZP_TEZBY.DB", "Kod", Sh, 0, 30},   {"ODV_TEZ.DB", "Kod", Sh, 0, 30},
  };
  for (const Code& c : codes) Create(Cis(c.file), CodeFields(c.kod, c.type, c.size, c.popis), 1);
  // Made separately because CodeFields yields two columns and this table has a third, KATEGOR.
  Create(Cis("KATEGORI.DB"), {F("Kod", A, 3), F("POPIS", A, 45), F("KATEGOR", A, 19)}, 1);
  // The growth table is searched by species group, site index and ages.
  Create(Cis("RustTab.db"), {F("DRUH", A, 3), F("BON", Lg), F("VEK", Lg), F("VEK2", Lg), F("BEZNPRIR", Lg),
                             F("Z_HR_H", Lg), F("CELKPROD", Lg)}, 4);
  Create(Cis("CIS_DREV.DB"), {F("CKOD", A, 3), F("POPIS_CS", A, 30), F("NKOD", Sh), F("POPIS_INT", A, 30),
                              F("CISLO_SLHP", Sh), F("POP_NEMEC", A, 30), F("KOD_NEM", A, 4)}, 1);
}

// The body runs before the member dir_ is destroyed, so the home folder stops naming the temporary
// folder while that object still exists.
Ovr98Fixture::~Ovr98Fixture() { rtl::SetHomeFolder(""); }

void Ovr98Fixture::SetRdz(const std::string& key, const std::string& value) const {
  rtl::TIniFile(Home + "rdz.ini").WriteString("DATABASE", key, value);
}

void Ovr98Fixture::SetPhs(const std::string& key, const std::string& value) const {
  // PhsDir has no trailing "/", unlike Home, so the separator is part of the file name here.
  rtl::TIniFile(PhsDir + "/PHS.INI").WriteString("ObecneParametry", key, value);
}

// Row values are positional and must follow the order of `fields`. For a table that a test has
// given other columns, InsertByName is the sturdier choice.
void Ovr98Fixture::Create(const std::string& path, const std::vector<db::FieldDef>& fields, int keyFields,
                          const std::vector<db::Record>& rows) {
  db::CreateOptions options;
  options.keyFieldCount = keyFields;
  auto file = db::TableFile::Create(path, fields, options);
  for (const db::Record& r : rows) file->Insert(r);
  file->Flush();
}

void Ovr98Fixture::Insert(const std::string& path, const db::Record& row) {
  auto file = db::TableFile::Open(path);
  file->Insert(row);
  file->Flush();
}

void Ovr98Fixture::InsertByName(const std::string& path,
                                const std::vector<std::pair<const char*, db::Value>>& values) {
  auto file = db::TableFile::Open(path);
  // One default value for each column of the table as it is on disk; columns not named by the
  // caller keep it.
  db::Record row(size_t(file->FieldCount()));
  for (const auto& [column, value] : values) {
    const int field = file->FindField(column);
    // Thrown before the insert, so a misspelt column leaves the table as it was.
    if (field < 0) throw std::runtime_error(path + " has no column " + column);
    row[size_t(field)] = value;
  }
  file->Insert(row);
  file->Flush();
}

namespace {
// A division `odd` of the unit in `dir` with one compartment and one stand,
// of IDs base + 1 to base + 3.
void AddDivisionAndStand(const std::string& dir, int odd, int base) {
  auto path = [&](const char* table) { return dir + "/" + table; };
  db::Value unit;
  {
    auto header = db::TableFile::Open(path("LHC.DB"), db::OpenMode::ReadOnly);
    // The unit's ID is read from the first header row instead of being taken as 1, because `dir`
    // may be another data directory. That table needs at least one row.
    unit = header->Get(0, header->FindField("ID"));
  }
  // With base 100 the division gets ID 101, the compartment VAZBA 101 and ID 102, and the stand
  // VAZBA 102 and ID 103.
  Ovr98Fixture::InsertByName(path("ODDELENI.DB"), {{"VAZBA", unit}, {"ODD", I(odd)}, {"ID", N(base + 1)}});
  Ovr98Fixture::InsertByName(path("DILEC.DB"), {{"VAZBA", N(base + 1)}, {"DIL", T("x")}, {"ID", N(base + 2)}});
  Ovr98Fixture::InsertByName(path("POROST.DB"), {{"VAZBA", N(base + 2)}, {"POR", T("1")}, {"ID", N(base + 3)}});
}
}  // namespace

void Ovr98Fixture::AddSharedIdDivision(const std::string& dir, int odd, int groups, int base) {
  auto path = [&](const char* table) { return dir + "/" + table; };
  AddDivisionAndStand(dir, odd, base);
  for (int g = 1; g <= groups; ++g) {
    // Padded to two digits, 9 giving "09" and 10 giving "10". The ETAZ column is two characters
    // wide, so at most 99 groups fit.
    const std::string storey = (g < 10 ? "0" : "") + std::to_string(g);
    // With base 100 and two groups, both group rows have ID 104 and both storeys ID 105, while the
    // species get 111 and 112. The keys differ only by PSK, ETAZ and the species ID.
    InsertByName(path("PS.DB"), {{"VAZBA", N(base + 3)}, {"PSK", T(std::to_string(g) + "a")}, {"ID", N(base + 4)}});
    InsertByName(path("ETAZ.DB"), {{"VAZBA", N(base + 4)}, {"ETAZ", T(storey)}, {"ID", N(base + 5)}});
    InsertByName(path("DREVINA.DB"), {{"VAZBA", N(base + 5)}, {"ID", N(base + 10 + g)}, {"DR_ZKR", T("SM")}});
  }
}

void Ovr98Fixture::Rekey(const std::string& path, const std::vector<std::string>& keyColumns) {
  std::vector<db::FieldDef> fields, rest;
  {
    // The block closes this handle before Create replaces the file at the same path.
    auto table = db::TableFile::Open(path, db::OpenMode::ReadOnly);
    rest = table->Fields();
  }
  // The outer loop runs over the requested names, so the key takes their order and not the
  // table's. Rekeying ETAZ.DB by ID gives ID, VAZBA, ETAZ, VEK, EKOL_HOD.
  for (const std::string& column : keyColumns)
    for (auto it = rest.begin(); it != rest.end(); ++it)
      if (it->name == column) {
        fields.push_back(*it);
        // Erasing invalidates the iterator, so the loop has to be left at once.
        rest.erase(it);
        break;
      }
  fields.insert(fields.end(), rest.begin(), rest.end());
  // The key length is the number of names given, so each must match a column exactly, case
  // included: NAVRH.DB has "Vazba" where the other data tables have "VAZBA".
  Create(path, fields, int(keyColumns.size()));
}

void Ovr98Fixture::AddDivisionOfNumbers(const std::string& dir, int odd, int groups, int base,
                                        const TReceivedNumbers& numbers) {
  auto path = [&](const char* table) { return dir + "/" + table; };
  AddDivisionAndStand(dir, odd, base);
  for (int g = 1; g <= groups; ++g) {
    // The offsets keep the number ranges apart: with base 100 the first group is 111, its storey
    // 1101 and its species row 2101.
    const int group = base + 10 + g, storey = base + 1000 + g;
    InsertByName(path("PS.DB"), {{"VAZBA", N(base + 3)}, {"PSK", T(std::to_string(g) + "a")}, {"ID", N(group)}});
    // ETAZ is "01" in every row, so the key differs through VAZBA or ID. If both storeyLink and
    // storeyId are given, the keys repeat from the second group on.
    InsertByName(path("ETAZ.DB"), {{"VAZBA", N(numbers.storeyLink.value_or(group))},
                                   {"ETAZ", T("01")},
                                   {"ID", N(numbers.storeyId.value_or(storey))}});
    // The fallback is the computed storey number, not storeyId. Giving storeyId alone therefore
    // leaves the species rows pointing at a number that no storey of this division has.
    InsertByName(path("DREVINA.DB"), {{"VAZBA", N(numbers.speciesLink.value_or(storey))},
                                      {"ID", N(base + 2000 + g)},
                                      {"DR_ZKR", T("SM")}});
  }
}

void Ovr98Fixture::AddDivisionChain(int odd, int base) const {
  // The literal 1 is the ID of the LHC.DB row written by the constructor.
  Insert(Data("ODDELENI.DB"), {N(1), I(odd), N(base + 1)});
  Insert(Data("DILEC.DB"), {N(base + 1), T("a"), N(base + 2)});
  Insert(Data("POROST.DB"), {N(base + 2), T("1"), N(base + 3)});
  Insert(Data("PS.DB"), {N(base + 3), T("1a"), N(base + 4)});
  // Rows here are positional, so the last two values fill VEK and EKOL_HOD. A test that changes
  // the columns of these tables cannot use this helper unchanged.
  Insert(Data("ETAZ.DB"), {N(base + 4), T("01"), N(base + 5), I(50), T("")});
}

}  // namespace store::test
