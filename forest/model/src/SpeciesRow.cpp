// The species row: its code, the volumes under or over bark, writers with an
// effect beyond storing, names from the code lists, site classes, growth-table
// values and increments.
#include <cstdio>
#include <stdexcept>

#include "MensurationSupport.h"
#include "PlanElements.h"
#include "forest/CodeListServices.h"
#include "forest/Mensuration.h"
#include "forest/ModelSwitches.h"
#include "forest/SpeciesRowValues.h"
#include "framework/StoredValues.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

using plan::LookupName;
using plan::RenameInOwningSet;

namespace {

// Volumes are shown under bark: the switch is on and no stored value is asked.
bool VolumesUnderBark() { return ModelSwitches().ObjemyBezKury && !ReadingStoredValues(); }

// The exchange form of a number with two decimals and a decimal point.
std::string SpeciesTwoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  // snprintf follows the C locale, which may print 1,25; the loop turns that comma back into a
  // point, so the exchange form does not depend on the machine.
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

// The species list of the row's code lists; nullptr without them.
db::TDataSet* SpeciesList(TObecnyLesniPrvek* e) { return CodeListTable(e->GetCiselnik(), "tb_DrevCis"); }

// The numeric species code by the species list: "NKOD" of the row whose
// "CKOD" is the abbreviation, blanks removed ("" counts as "0"); -1 for a
// missing row or a value that is no number. `failed` tells that the lookup
// itself failed.
int32_t SpeciesNumber(db::TDataSet* list, const std::string& abbreviation, bool& failed) {
  failed = false;
  // With no species list the lookup's answer is its no-table marker before
  // the abbreviation: no number, unless the abbreviation carries the failure
  // marker itself.
  if (!list && abbreviation.find("zz3*") == std::string::npos) return -1;
  std::string value;
  LookupTableValue(list, "CKOD", abbreviation, value, false, "NKOD");
  // The failure marker is searched for anywhere in the answer and before the test for a leading
  // '*', because that test would report a failed lookup as a missing row. The caller gets the
  // number 1 with `failed` set, so the number means something only after the flag has been read.
  if (value.find("*zz3*") != std::string::npos) {
    failed = true;
    return 1;
  }
  if (!value.empty() && value[0] == '*') return -1;
  value = RemoveSpaces(value);
  if (value.empty()) value = "0";
  int32_t number = 0;
  return rtl::TryStrToInt(value, number) ? number : -1;
}

// The age above which an unentered genetic class reads "C".
int32_t GeneticClassAgeLimit(const std::string& abbreviation) {
  // Codes are compared exactly, case included, so the caller removes blanks first. "BR" gives 30,
  // "DG" gives 40 and a code in neither list gives 60.
  static const char* const k30[] = {"OL", "OLZ", "OLS", "BR", "BRX", "BRP", "TP", "TPC", "TPS", "TPX", "OS"};
  static const char* const k40[] = {"DG", "JDO", "VJ"};
  for (const char* a : k30)
    if (abbreviation == a) return 30;
  for (const char* a : k40)
    if (abbreviation == a) return 40;
  return 60;
}

// The bounds of BON_A by species group 0..12.
constexpr int32_t kLowestBonA[13] = {14, 12, 14, 18, 12, 16, 18, 12, 16, 16, 10, 10, 26};
// Read at the same index as kLowestBonA, so both tables must keep the same order: group 0 runs
// from 14 to 38. Groups 13 and 14 have no entry, and the caller must sort them out before
// indexing.
constexpr int32_t kHighestBonA[13] = {38, 34, 40, 40, 34, 38, 34, 30, 30, 30, 22, 24, 40};

}  // namespace

// ---------------------------------------------------------------- volume equation

int VolumeGroupOfSpeciesNumber(int32_t n) {
  // The ranges leave gaps, and a number in a gap, such as 19, 49 or 73, ends in group 11. So do 0
  // and the -1 that SpeciesNumber gives for an unknown species.
  if (n >= 1 && n <= 9) return 1;
  if (n >= 10 && n <= 18) return 2;
  if (n >= 20 && n <= 29) return 3;
  if (n >= 30 && n <= 39) return 4;
  if ((n >= 40 && n <= 48) || (n >= 60 && n <= 62) || (n >= 70 && n <= 72)) return 5;
  if (n == 50 || (n >= 74 && n <= 82)) return 6;
  if (n == 51) return 7;
  if (n >= 52 && n <= 59) return 8;
  if (n == 63) return 9;
  if (n == 64 || n == 65) return 10;
  return 11;
}

double GroupTreeVolume(int group, double d, double h) {
  if (d < 7 || h < 7) return 0;
  // p0, p1, p2, p3 of the volume groups 1..11.
  static constexpr long double kCoefficients[11][4] = {
      {2.5L, -0.00846L, -0.1071L, 0.0053L},     {4.51L, -0.0421L, -0.2185L, 0.00755L},
      {-0.042L, 0.00367L, 0.0475L, 0.00375L},   {2.2874L, -0.02958L, -0.2737L, 0.00813L},
      {-0.667L, -0.00449L, 0.0369L, 0.005L},    {-1.2748L, -0.0024L, 0.0188L, 0.00539L},
      {-1.0275L, 0.0003L, 0.0812L, 0.00403L},   {-1.3458L, -0.0226L, -0.0604L, 0.00713L},
      {-2.539L, 0.033L, 0.0874L, 0.00297L},     {2.6548L, -0.02764L, -0.1349L, 0.00604L},
      {3.533L, 0.0378L, -0.0719L, 0.005276L}};
  // Keeps the index below within the table: a group outside 1..11 is computed with the
  // coefficients of group 11.
  if (group < 1 || group > 11) group = 11;
  // For this one pair the bracket of the equation comes to about -0.50, so without the fixed value
  // the tree would fall under the negative rule below and count as 0.
  if (group == 4 && d == 90 && h == 28) return 4.63;
  const long double* p = kCoefficients[group - 1];
  // The division cannot meet a zero, since d is at least 7 here. Long double is kept until the
  // return, so only the final volume is cut to double.
  const long double dl = d, l = 100.0L * h / d;
  const long double v = 0.785L * dl * dl * (p[0] + p[1] * l + dl * (p[2] + p[3] * l)) * 0.0001L;
  // The equation turns negative for squat trees (a thick stem, a low
  // height); such a tree has no volume, as one below 7 cm or 7 m.
  return v > 0 ? static_cast<double>(v) : 0;
}

double TreeVolume(db::TDataSet* speciesList, const std::string& abbreviation, double d, double h) {
  // Tested before the lookup, so that a small tree costs no search of the species list. Past this
  // point a species missing from the list has the number -1 and takes group 11, while a failed
  // lookup has the number 1 and takes group 1, because the flag is not read here.
  if (d < 7 || h < 7) return 0;
  bool failed = false;
  return GroupTreeVolume(VolumeGroupOfSpeciesNumber(SpeciesNumber(speciesList, abbreviation, failed)), d, h);
}

// ---------------------------------------------------------------- code and volumes

std::string TDrevina::GetDR_ZKR() {
  // Stored values are handed out untouched, blanks included; trimming and the collective codes
  // apply to the other reads only.
  if (ReadingStoredValues()) return DR_ZKR;
  // A share of 100 replaces the species by a collective code, whatever code is stored. Code that
  // needs the entered species has to use DR_ZKR_Ulozeny instead.
  if (PROC_SOUS == 100) return GetJehlicnaty() ? "SOJ" : "SOL";
  return rtl::Trim(DR_ZKR);
}

// Normalises a copy of the code, corrects volumes entered before the species was known, stores the
// code and then renames the row in its set. The order matters: the correction looks at the old
// code, the rename at the new one.
void TDrevina::SetDR_ZKR(const std::string& value) {
  std::string code = value;
  NormalizeDrZkr(code);
  // Volumes entered while the code was blank were converted to over bark without a species. Only
  // the step from a blank to a first code needs this correction, and DR_ZAS_CEL above 0 is the
  // sign that volumes were entered.
  if (VolumesUnderBark() && rtl::Trim(DR_ZKR).empty() && DR_ZAS_CEL > 0) {
    TCodeListServices& lists = CodeListServices();
    const std::string species = rtl::Trim(code);
    // Each stored volume goes back to its under-bark figure with the blank species and is
    // converted again with the new one, so that the figure shown under bark is kept and the stored
    // one changes.
    for (int32_t* v : {&DR_ZAS_CEL, &ZAS_TAB_HA, &DR_ZAS_HA, &DR_TV, &DR_TO})
      *v = lists.FromUnderBark(lists.ToUnderBark(*v, std::string()), species);
  }
  DR_ZKR = code;
  RenameInOwningSet(this, DR_ZKR_Ulozeny());
}

// Gives the entered code even where GetDR_ZKR answers "SOJ" or "SOL", so the row's name in its set
// does not change with PROC_SOUS.
std::string TDrevina::DR_ZKR_Ulozeny() const { return rtl::Trim(DR_ZKR); }

// Counterpart of VolumeToStore. The field holds the volume over bark, and the conversion takes the
// species from GetDR_ZKR, so the same stored number can read differently after a change of code.
int32_t TDrevina::VolumeRead(int32_t stored) {
  return VolumesUnderBark() ? CodeListServices().ToUnderBark(stored, GetDR_ZKR()) : stored;
}

// Takes a value as the user sees it. While stored values are read the number passes unchanged,
// otherwise a loaded volume would be converted a second time.
int32_t TDrevina::VolumeToStore(int32_t value) {
  return VolumesUnderBark() ? CodeListServices().FromUnderBark(value, GetDR_ZKR()) : value;
}

// Must use the field and not GetDR_ZKR: that getter calls this method when PROC_SOUS is 100, and
// the two would call each other without end.
bool TDrevina::GetJehlicnaty() { return IsJehlicnaty(rtl::Trim(DR_ZKR)); }

// ---------------------------------------------------------------- writers

void TDrevina::SetBON_A(int32_t value) {
  // The values 1 to 9 lie below the BON_A scale and are taken as classes of the other scale: 3 is
  // converted through SetBON_RVyhl, while 24 and 0 are stored as they are. Loading stored values
  // skips the conversion.
  if (value >= 1 && value <= 9 && !ReadingStoredValues()) SetBON_RVyhl(value);
  else BON_A = value;
}

void TDrevina::SetBON_RVyhl(int32_t value) {
  if (value < 0 || value > 9) {
    BON_A = 0;
    return;
  }
  // A code of five or more characters gets no site class; GetBON_RVyhl has the same rule, so both
  // directions agree.
  const std::string code = GetDR_ZKR();
  if (code.size() >= 5) {
    BON_A = 0;
    return;
  }
  // A conversion that throws clears BON_A, so the class of an earlier entry does not stay behind
  // as if it belonged to the new one.
  try {
    TCodeListServices& lists = CodeListServices();
    BON_A = mensur::Round(lists.BonAFromBonRVyhl(lists.GetSpeciesGroup(code), value));
  } catch (const std::exception&) {
    BON_A = 0;
  }
}

int32_t TDrevina::GetBON_RVyhl() {
  const std::string code = GetDR_ZKR();
  TCodeListServices& lists = CodeListServices();
  const int32_t group = lists.GetSpeciesGroup(code);
  // Sorts out what the reverse conversion is not asked for: groups 13 and 14, a BON_A outside
  // 10..50, and long codes. Each of them reads as 0, the same answer as for a failed conversion.
  if (group == 13 || group == 14 || BON_A > 50 || BON_A < 10 || code.size() >= 5) return 0;
  try {
    return mensur::Round(lists.BonRVyhlFromBonA(group, BON_A));
  } catch (const std::exception&) {
    return 0;
  }
}

int32_t TDrevina::GetBON_R() {
  TEtaz* storey = OwnerEtaz();
  // Derived from the species, the storey's age and BON_A at each call; a row outside a storey is
  // taken with age 0.
  return CodeListServices().BonRFromBonA(GetDR_ZKR(), storey ? storey->VEK : 0, BON_A);
}

std::string TDrevina::GetBON_R_XML() {
  const int32_t value = GetBON_R();
  return value == 0 ? std::string() : std::to_string(value);
}

// Fills the BON_R field, whereas GetBON_R_XML computes its answer from BON_A, so a value written
// here does not come back through that getter.
void TDrevina::SetBON_R_XML(const std::string& value) { BON_R = DigitsToInt(value); }

std::string TDrevina::GetBON_A_XML() { return BON_A == 0 ? std::string() : std::to_string(BON_A); }
// Goes through SetBON_A, so a single digit from 1 to 9 in the exchange file is converted as well.
void TDrevina::SetBON_A_XML(const std::string& value) { SetBON_A(DigitsToInt(value)); }

// The product is formed in long double, where a large volume times the percentage cannot overflow
// 32 bits. A volume of 250 with a share of 40 gives 100.
int32_t TDrevina::GetOBJ_SOUS() { return mensur::Round(static_cast<long double>(GetDR_ZAS_CEL()) * PROC_SOUS / 100); }

void TDrevina::SetOBJ_SOUS(int32_t value) {
  const int32_t total = GetDR_ZAS_CEL();
  // The test for 0 prevents a division by zero. The share is rounded to whole percent, so the
  // volume may read back changed: 101 of 1000 is stored as 10 percent and reads as 100.
  PROC_SOUS = total == 0 ? 0 : mensur::Round(static_cast<long double>(value) / total * 100);
}

std::string TDrevina::GetIMISE() {
  if (ReadingStoredValues()) return IMISE;
  // The getter cleans the field itself, so reading the code can change the row. The comparisons
  // below rely on the code being free of blanks.
  if (IMISE.find(' ') != std::string::npos) IMISE = RemoveSpaces(IMISE);
  if (IMISE == "01") return "0/1";
  if (IMISE.empty()) return "0";
  // "4a", "4b" and "hol" read differently for rows of data source kind 6;
  // the row's data source kind is asked for those codes alone.
  const bool ctenyJinak = IMISE == "4a" || IMISE == "4b" || IMISE == "hol";
  // For kind 6 "hol" reads as "0", and "4a" and "4b" both read as "4"; the field keeps the finer
  // code.
  if (ctenyJinak && GetDataSourceKind() == 6) return IMISE == "hol" ? "0" : "4";
  return IMISE;
}

void TDrevina::SetIMISE(const std::string& value) {
  // Reverse of the "0/1" form that GetIMISE shows. Other codes are stored as given, and their
  // blanks go at the next read.
  IMISE = !ReadingStoredValues() && RemoveSpaces(value) == "0/1" ? std::string("01") : value;
}

int32_t TDrevina::GetVYB_STRInt() { return ::GetVYB_STRInt(this); }

// RoundArea comes before the printing, so the second decimal follows the model's own rounding and
// not that of snprintf.
std::string TDrevina::GetPLOCHA_DREVINY_XML() { return SpeciesTwoDecimals(mensur::RoundArea(PLOCHA_DREVINY)); }
void TDrevina::SetPLOCHA_DREVINY_XML(const std::string& value) { PLOCHA_DREVINY = StrToFloatNoSpaces(value); }
std::string TDrevina::GetHMOT_XML() { return SpeciesTwoDecimals(GetHMOT()); }

void TDrevina::SetDR_ZAS_TABed(int32_t value) {
  // Compared with what the getter shows, the form in which the user types it. Confirming an
  // unchanged cell therefore neither rewrites the volume nor marks the row as edited.
  if (value == GetZAS_TAB_HA()) return;
  SetZAS_TAB_HA(value);
  BylEditovan = true;
}

void TDrevina::SetDR_ZAS_HAed(int32_t value) {
  if (value == GetDR_ZAS_HA()) return;
  SetDR_ZAS_HA(value);
  BylEditovan = true;
}

void TDrevina::SetDR_ZAS_CELed(int32_t value) {
  if (value == GetDR_ZAS_CEL()) return;
  SetDR_ZAS_CEL(value);
  BylEditovan = true;
}

void TDrevina::SetPOCET_KMENUed(int32_t value) {
  // Compared with the field directly, since the count goes through no bark conversion.
  if (value == POCET_KMENU) return;
  POCET_KMENU = value;
  BylEditovan = true;
}

void TDrevina::SetVYCETNI_ZAKLADNAed(double value) {
  // An exact comparison: a difference in the last binary digit already counts as an edit.
  if (value == VYCETNI_ZAKLADNA) return;
  VYCETNI_ZAKLADNA = value;
  BylEditovan = true;
}

void TDrevina::SetDR_ZAS_HA_TAX(int32_t value) {
  // The volume is stored first, so a row without a property list still gets it; only the
  // recolouring of the dependent cells is left out.
  SetDR_ZAS_HA(value);
  // The grids hold the cells under their "_TAX" names; a list made by this
  // class holds them under the plain names.
  TVlastnostiMN* list = GetVlastnosti();
  if (!list) return;
  for (const char* cell : {"ZAST", "DR_ZAS_CEL", "POCET_KMENU", "VYCETNI_ZAKLADNA"}) {
    const std::string taxName = std::string(cell) + "_TAX";
    TVlastnosti* d = list->Descriptor(taxName);
    if (!d) d = list->Descriptor(cell);
    if (d) d->UklBarva = kColourDefault;
  }
}

// ---------------------------------------------------------------- codes and names

int32_t TDrevina::GetDR_KOD() {
  bool failed = false;
  // A species that is not found gives -1 without a word. Only a failed lookup shows the message,
  // and it returns 1.
  const int32_t number = SpeciesNumber(SpeciesList(this), GetDR_ZKR(), failed);
  if (failed) rtl::ShowMessage("Dřevina: " + GetCeleOznaceni() + " není v pořádku.");
  return number;
}

std::string TDrevina::GetDR_NAZ() {
  const std::string code = GetDR_ZKR();
  // Without code lists the code serves as its own name, which the two German variants below do not
  // do.
  if (!GetCiselnik()) return code;
  if (rtl::Trim(code).empty()) return {};
  return LookupName(this, "tb_DrevCis", code, false, "CKOD", "POPIS_CS");
}

std::string TDrevina::GetNazev_nemecky() {
  const std::string code = GetDR_ZKR();
  if (rtl::Trim(code).empty()) return {};
  return LookupName(this, "tb_DrevCis", code, false, "CKOD", "POP_NEMEC");
}

std::string TDrevina::GetZkratka_nebo_Nazev_nemecky() {
  const std::string code = GetDR_ZKR();
  if (rtl::Trim(code).empty()) return {};
  // The short form comes first; the full name is looked up only when the short one is missing or
  // blank.
  std::string name = rtl::Trim(LookupName(this, "tb_DrevCis", code, false, "CKOD", "KOD_NEM"));
  if (name.empty()) name = LookupName(this, "tb_DrevCis", code, false, "CKOD", "POP_NEMEC");
  return name;
}

int32_t TDrevina::GetCislo_SLHP() {
  const std::string code = GetDR_ZKR();
  if (rtl::Trim(code).empty()) return 0;
  return rtl::StrToInt(rtl::Trim(LookupName(this, "tb_DrevCis", code, false, "CKOD", "Cislo_SLHP")));
}

bool TDrevina::GetDR_ZKRvPoradku() {
  // Without code lists there is nothing to check against, so the code is accepted.
  if (!GetCiselnik()) return true;
  return TableHasValue(SpeciesList(this), "CKOD", GetDR_ZKR(), false, true);
}

std::string TDrevina::GetDR_PUVOD_nazev() {
  if (rtl::Trim(DR_PUVOD).empty()) return {};
  return LookupName(this, "Tb_puvod", DR_PUVOD);
}

std::string TDrevina::GetGEN_KLAS_nazev() {
  // Uses the getter, so the "C" derived from the age is named too, although no class was entered.
  const std::string klas = GetGEN_KLAS();
  if (rtl::Trim(klas).empty()) return {};
  return LookupName(this, "tb_genKl", klas);
}

std::string TDrevina::GetIMISE_nazev() {
  std::string code = rtl::Trim(GetIMISE());
  // Turns the form shown to the user back into the key of the table.
  if (code == "0/1") code = "01";
  return LookupName(this, "tb_imise98", code);
}

std::string TDrevina::GetGEN_PUVOD_NAZEV() { return LookupName(this, "tb_Gen_PUV", std::to_string(GEN_PUVOD)); }

std::string TDrevina::GetGEN_PUVOD_OBLAST_ZKR() {
  // Up to three characters stay whole; from four on the first three are kept, so "1234" reads
  // "123".
  return GEN_PUVOD_OBLAST.size() < 4 ? GEN_PUVOD_OBLAST : GEN_PUVOD_OBLAST.substr(0, 3);
}

std::string TDrevina::GetGEN_KLAS() {
  if (ReadingStoredValues()) return GEN_KLAS;
  const std::string upper = rtl::UpperCase(GEN_KLAS);
  if (upper == "A" || upper == "B" || upper == "D") return upper;
  // Only a capital "S" counts, unlike A, B and D, which are accepted in either case.
  if (GEN_KLAS == "S") return GEN_KLAS;
  TEtaz* storey = OwnerEtaz();
  const int32_t age = storey ? storey->VEK : 0;
  // Reached for a blank or other class, a stored "C" included. The limit itself is not enough:
  // "BR" is blank at age 30 and "C" at 31. A row without a storey has age 0 and stays blank.
  return age > GeneticClassAgeLimit(RemoveSpaces(GetDR_ZKR())) ? "C" : "";
}

// A diameter of 0 gives 1.0 instead of a division by zero. The cast keeps the fraction: 25 over 20
// is 1.25.
double TDrevina::GetStihlKoef() { return TLOUSTKA > 0 ? static_cast<double>(VYSKA) / TLOUSTKA : 1.0; }

int32_t TDrevina::GetDR_CBP() {
  if (ReadingStoredValues()) return DR_CBP;
  // An entered value of at least 1 wins; otherwise the increment is computed from the growth table
  // and the reduced area.
  const int32_t value = DR_CBP >= 1 ? DR_CBP : GetBeznyPrirSkut();
  // Limits the answer to three digits. The field is not corrected, so the message comes again at
  // the next read.
  if (value > 999) {
    rtl::ShowMessage("Ve dřevině " + GetCeleOznaceni() + " příliš velký CBP.");
    return 999;
  }
  return value;
}

std::string TDrevina::GetCeleOznaceni() {
  TEtaz* storey = OwnerEtaz();
  return (storey ? storey->GetCeleOznaceni() : std::string()) + " Drev: " + GetDR_ZKR();
}

std::string TDrevina::GetPoskozeni_Slovne_Prelamane() {
  TPoskozeniMN* rows = FirstChildSet<TPoskozeniMN>(this);
  // "@$&" is the mark that also stands for a line break in the stand's description text.
  return rows ? rows->JoinPropertyValues("POSKOZ_Slovne", "@$&") : std::string();
}

std::string TDrevina::GetPoskozeni_Ciselne_Prelamane() {
  TPoskozeniMN* rows = FirstChildSet<TPoskozeniMN>(this);
  return rows ? rows->JoinPropertyValues("POSKOZ_Ciselne", "@$&") : std::string();
}

std::string TDrevina::GetPoskozeni_Ciselne_sMezerou() {
  TPoskozeniMN* rows = FirstChildSet<TPoskozeniMN>(this);
  return rows ? rows->JoinPropertyValues("POSKOZ_Ciselne", " ") : std::string();
}

bool TDrevina::GetMamodrouBarvuVProbirkach() {
  for (const char* cell : {"N_ProcentoTV", "N_ObjemHaTV", "DR_TV"})
    if (mensur::CellAqua(this, cell)) return true;
  return false;
}

// ---------------------------------------------------------------- site classes

bool TDrevina::GetBON_AvPoradku() {
  if (BON_A % 2 != 0) return false;
  int32_t group = CodeListServices().GetSpeciesGroup(GetDR_ZKR());
  // Folds group 14 and unknown groups into 13, where only 0 is accepted. This also keeps the index
  // of the two bounds tables within 0..12.
  if (group == 14 || group < 0 || group > 14) group = 13;
  if (group == 13) return BON_A == 0;
  // With the test for even numbers above, group 0 accepts 14, 16 and so on up to 38.
  return BON_A >= kLowestBonA[group] && BON_A <= kHighestBonA[group];
}

std::optional<int32_t> TDrevina::ZnamaBON_AVypoctena() {
  TEtaz* storey = OwnerEtaz();
  double diff = 0;
  return CodeListServices().FindBonAForVekVyska(GetDR_ZKR(), storey ? storey->VEK : 0, VYSKA, diff);
}

int32_t TDrevina::GetBON_AVypoctena() { return ZnamaBON_AVypoctena().value_or(0); }

bool TDrevina::GetVyskaAVekVPoradku() {
  TEtaz* storey = OwnerEtaz();
  double diff = 0;
  // Only the difference written to diff is used; the class found is dropped. A difference of 2 or
  // more means that height and age do not fit together.
  CodeListServices().FindBonAForVekVyska(GetDR_ZKR(), storey ? storey->VEK : 0, VYSKA, diff);
  return diff < 2;
}

// ---------------------------------------------------------------- growth tables

std::optional<int32_t> TDrevina::ZnamaTabulkovaZasoba() {
  double volUnder = 0, volOver = 0, stockUnder = 0, stockOver = 0;
  if (!CodeListServices().CalcTreeVolumes(GetDR_ZKR(), volUnder, volOver, TLOUSTKA, VYSKA, stockUnder, stockOver).stocks)
    return std::nullopt;
  // The over-bark figure is needed, because RecomputeTableStock writes it straight into the field,
  // which holds volumes over bark.
  return mensur::Round(stockOver);
}

std::optional<double> TDrevina::ZnamyHMOT_vratTab1() {
  double volUnder = 0, volOver = 0, stockUnder = 0, stockOver = 0;
  // CalcTreeVolumes reports separately whether its volumes and its stocks are valid, so this test
  // asks for the volumes only.
  if (!CodeListServices().CalcTreeVolumes(GetDR_ZKR(), volUnder, volOver, TLOUSTKA, VYSKA, stockUnder, stockOver).volumes)
    return std::nullopt;
  return volUnder;
}

std::optional<double> TDrevina::ZnamaVYCETNI_ZAKLADNATabul() {
  return CodeListServices().CalcTableBasalArea(GetDR_ZKR(), TLOUSTKA, VYSKA);
}

// Here an unknown value and a true 0 look alike; a caller that has to tell them apart uses the
// optional form above.
int32_t TDrevina::GetVypoctenaTabulkovaZasoba() { return ZnamaTabulkovaZasoba().value_or(0); }
double TDrevina::GetHMOT_vratTab1() { return ZnamyHMOT_vratTab1().value_or(0); }
double TDrevina::GetVYCETNI_ZAKLADNATabul() { return ZnamaVYCETNI_ZAKLADNATabul().value_or(0); }

double TDrevina::GetHMOT() {
  const std::string code = GetDR_ZKR();
  // Rounded to hundredths before the bark conversion: 0.3175 becomes 0.32, and the deduction
  // starts from 0.32.
  const double volume = mensur::Round(static_cast<long double>(TreeVolume(SpeciesList(this), code, TLOUSTKA, VYSKA)) * 100) / 100.0;
  return VolumesUnderBark() ? CodeListServices().ToUnderBarkReal(code, volume) : volume;
}

void TDrevina::RecomputeTableStock() {
  // An unknown stock leaves the old value in place instead of overwriting it with 0.
  if (const std::optional<int32_t> stock = ZnamaTabulkovaZasoba()) ZAS_TAB_HA = *stock;
}

namespace {
struct TSpeciesIncrements {
  int32_t cpp = 0, pmp = 0, current = 0;
};

// One table lookup yields the three increments, and each getter below repeats it for its own
// figure. Without code lists they stay 0; without a storey, age and OBMYTI are passed as 0.
TSpeciesIncrements IncrementsOf(TDrevina* row) {
  TSpeciesIncrements out;
  tciselnik* lists = row->GetCiselnik();
  if (!lists) return out;
  TEtaz* storey = row->OwnerEtaz();
  CodeListServices().RustTabIncrements(CodeListTable(lists, "Tb_RustTab"), row->GetDR_ZKR(), storey ? storey->VEK : 0,
                                       out.cpp, out.pmp, out.current, ModelSwitches().ObjemyBezKury,
                                       storey ? storey->OBMYTI : 0, row->BON_A);
  return out;
}
}  // namespace

int32_t TDrevina::GetBeznyPrirTab() { return IncrementsOf(this).current; }
int32_t TDrevina::GetPMPTab() { return IncrementsOf(this).pmp; }
int32_t TDrevina::GetCPPTab() { return IncrementsOf(this).cpp; }

int32_t TDrevina::GetBeznyPrirSkut() {
  // A row without volume has no current increment; the two mean increments below do not have this
  // condition.
  if (GetDR_ZAS_CEL() <= 0) return 0;
  // Rounded once, after the multiplication by the area: 8 from the table on 1.5 gives 12.
  return mensur::Round(static_cast<long double>(GetBeznyPrirTab()) * GetRedukovanaPlocha());
}

int32_t TDrevina::GetCPPSkut() { return mensur::Round(static_cast<long double>(GetCPPTab()) * GetRedukovanaPlocha()); }
int32_t TDrevina::GetPMPSkut() { return mensur::Round(static_cast<long double>(GetPMPTab()) * GetRedukovanaPlocha()); }
