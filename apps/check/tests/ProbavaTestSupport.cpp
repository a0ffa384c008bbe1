/*
 * Sets up complete check runs for tests and turns their results into text rows that can be
 * compared. A run takes a data directory, optional GIS tables and the forms, with dialogs answered
 * by handlers registered beforehand. Smaller tests skip the forms: they walk a division built in
 * memory and write into an error table of their own. Application-wide state such as switches,
 * check state, dialog responder and GIS reader is set on construction and reset on destruction, so
 * one test does not affect the next.
 */
#include "ProbavaTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "codelists/CiselNerion.h"
#include "db/Query.h"
#include "db/Table.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "unit/LuvenaNacti.h"
#include "db/TableFile.h"
#include "forest/ModelSwitches.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/LuvenaTabulky.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SPX_Kont.h"
#include "probava/SesKont.h"
#include "probava/Spx_Chyby.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/S_VyhlSoub1.h"
#include "probava/Program.h"
#include "unit/UnitServices.h"

namespace probava::test {

// Registers the answer, so it has to be called before the step that opens the dialog. The caption
// is stored before the answer is given, so cancelled dialogs are listed in Titulky too.
void TProbava::Soubor(const std::string& path) {
  ui::test::WhenModal([this, path](TForm* form) {
    auto* dialog = dynamic_cast<TS_VyhlSoub1*>(form);
    // A failed assertion leaves only this handler, so a form of another class fails the test and
    // gets no click from here.
    ASSERT_NE(dialog, nullptr);
    Titulky.push_back(dialog->Caption());
    if (path.empty()) {
      ui::test::Click(dialog->CancelBtn);
      return;
    }
    dialog->Edit1->SetText(path);
    ui::test::Click(dialog->OKBtn);
  });
}

TProbavaData::TProbavaData(int divisions) {
  ui::test::EnsureApplication();
  InstallProbavaServices();
  ResetModelSwitches();
  CtiZdrojovaData = NeptatSeNaData = VolbaNovehoAdresare = false;
  PripravAdresar(fx);
  // Zero or a negative count stops here and leaves the empty layout, with Divisions empty.
  if (divisions <= 0) return;
  TGeneratedUnit unit = GenerateUnit(11, divisions * 30);
  Divisions = UlozJednotku(unit, divisions);
  // The unit may hold fewer divisions than asked for, hence the minimum. Since UlozJednotku
  // returns only the saved ones, this also fails when a save is refused.
  EXPECT_EQ(Divisions.size(), std::min<size_t>(divisions, unit.Divisions.size()));
}

TProbavaData::~TProbavaData() { ResetModelSwitches(); }

// The data directory and the GIS reader are members, so they are ready before the body runs. The
// responder and a fresh check state must be in place before Vytvor, because it already shows the
// main form.
TProbava::TProbava(int divisions) : data(divisions) {
  rtl::SetUserInteraction(&responder);
  responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
  StavKontrol() = TStavKontrol{};
  Vytvor();
}

TProbava::~TProbava() {
  // The forms belong to the base, which is destroyed after the members. Freeing them here lets
  // them go while the data directory, the reader and the responder still exist.
  Uvolni();
  rtl::SetUserInteraction(nullptr);
  StavKontrol() = TStavKontrol{};
}

// Walks the data set from its first row and leaves it at the end, so a caller that needs the
// former position must restore it.
std::vector<std::string> Radky(db::TDataSet& tabulka) {
  std::vector<std::string> out;
  for (tabulka.First(); !tabulka.Eof(); tabulka.Next()) {
    std::string row;
    // The bar is left out only before Odd. An empty Odd still keeps its place: a row with just
    // check 5 and a text becomes "|||||5|text".
    for (const char* c : {"Odd", "Dil", "Por", "Skup", "Etaz", "CisKont", "Poznamka"})
      row += (row.empty() && c[0] == 'O' ? "" : "|") + tabulka.FieldByName(c).AsString();
    out.push_back(row);
  }
  return out;
}

std::vector<std::string> RadkyTabulky(const std::string& path) {
  db::TTable t;
  t.SetTableName(path);
  t.TableType = db::ttDBase;
  t.Open();
  return Radky(t);
}

std::vector<std::string> TProbava::Chyby() const { return RadkyTabulky(data.fx.Data(kTabulkaChyb)); }

namespace {

// The values of a record go in by position, so they must follow the order of the fields, and the
// optional columns are added under the same conditions in both places. Without p0135 the flag
// sProcentem has no effect.
void ZapisGis(const std::string& path, const std::vector<TRadekGis>& rows, bool p0135, bool sProcentem) {
  using db::FieldType;
  auto f = [](const char* name, FieldType type, int size, int decimals = 0) {
    db::FieldDef d = store::test::F(name, type, size);
    d.decimals = decimals;
    return d;
  };
  std::vector<db::FieldDef> fields = {f("ODDELENI", FieldType::Alpha, 4), f("DILEC", FieldType::Alpha, 1),
                                      f("POROST", FieldType::Alpha, 1),   f("SKUPINA", FieldType::Alpha, 4),
                                      f("PLOCHA", FieldType::Number, 10, 4), f("VYMERA", FieldType::Number, 10, 4),
                                      f("CISLO", FieldType::Number, 8)};
  if (p0135) fields.push_back(f("KOD_SRF", FieldType::Number, 6));
  if (p0135 && sProcentem) fields.push_back(f("PROCENTO", FieldType::Number, 6, 2));
  auto file = db::TableFile::Create(path, fields, db::CreateOptions{});
  for (const TRadekGis& r : rows) {
    // Plocha is written twice, to PLOCHA and to VYMERA, so the two areas of a row made here are
    // always equal.
    db::Record rec = {db::Value::Text(r.Oddeleni), db::Value::Text(r.Dilec), db::Value::Text(r.Porost),
                      db::Value::Text(r.Skupina), db::Value::Float(r.Plocha), db::Value::Float(r.Plocha),
                      db::Value::Float(r.Cislo)};
    if (p0135) rec.push_back(db::Value::Float(r.KodSrf));
    if (p0135 && sProcentem) rec.push_back(db::Value::Float(r.Procento));
    file->Insert(rec);
  }
  file->Flush();
}

}  // namespace

void ZapisP0110(const std::string& folder, const std::vector<TRadekGis>& rows) {
  rtl::ForceDirectories(folder);
  ZapisGis(rtl::IncludeTrailingPathDelimiter(folder) + "P0110.dbf", rows, false, false);
}

void ZapisP0135(const std::string& folder, const std::vector<TRadekGis>& rows, bool sProcentem) {
  rtl::ForceDirectories(folder);
  ZapisGis(rtl::IncludeTrailingPathDelimiter(folder) + "P0135.dbf", rows, true, sProcentem);
}

void NastavLuvenu(const store::test::Ovr98Fixture& fx, const std::string& folder) {
  // The readers take only the folder from this path and add the table name themselves, so the
  // entry naming P0110.dbf serves P0135.dbf as well.
  fx.SetRdz("LUVENA", rtl::IncludeTrailingPathDelimiter(folder) + "P0110.dbf");
}

// Registration precedes the first Novy, which has a set create an element of its class. Each level
// is then made in the set of the element above it, so the order runs from the division down to the
// storey.
TMalyCelek::TMalyCelek() : lhc(new TLHC) {
  RegisterForestBaseClasses();
  RegisterPlanClasses();
  odd = Novy<TOddeleni>(lhc->GetOddeleniMN(), "12");
  odd->ODD = 12;
  dil = Novy<TDilec>(odd->GetDilecMN(), "A");
  dil->DIL = "A";
  por = Novy<TPorost>(dil->GetPorostMN(), "1");
  por->POR = "1";
  psk = Novy<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1a");
  psk->SetPSK("1a");
  etaz = Novy<TEtaz>(psk->GetEtazMN(), "1");
  etaz->ETAZ = "1";
}

// S needs at least eleven different group rows, and the area columns of S[0] and S[1] must hold
// numbers, since std::stod throws on other text. The expected texts quote the values before
// planting, so they are all composed first; then the faults are written, and the row is removed at
// the very end.
std::vector<std::string> VysadChybyP0110(TP0110Jednotky& t, const std::vector<size_t>& S, size_t b) {
  // Gives a reference, so the same helper reads the old value and plants the new one. The column
  // must exist, as the index is not checked.
  auto col = [&](size_t row, const char* name) -> std::string& { return t.Radky[row][t.Sloupec(name)]; };
  auto konec = [&](size_t row) { return ". Čís.pl. v P0110 je " + col(row, "CISLO"); };
  auto num = [](const std::string& v, int decimals) {
    return rtl::FloatToStrFixed(std::stod(v), decimals, rtl::DecimalSeparator());
  };
  // The row's stand: "Odd|Dil|Por|||".
  auto porost = [&](size_t row) {
    const std::string& m = t.Prvky[row];
    // Cuts after the third bar and adds two more: "12|A|1|1a||" becomes "12|A|1|" and then
    // "12|A|1|||".
    return m.substr(0, m.find('|', m.find('|', m.find('|') + 1) + 1) + 1) + "||";
  };
  struct TVysadba {
    size_t row;
    const char* column;
    std::string value;
    int check;
    std::string text;
  };
  // The texts are built here, while the table still has its original values. For S[9] the planted
  // column is KATUZE_KOD, but the text quotes KU_KOD as the value it is compared with.
  const std::vector<TVysadba> plan = {
      {S[2], "SK_PARC", "zz", 78, "Skupina parcel v P0110 \"zz\" je různý od skupiny parcel v zápisníku \"" + col(S[2], "SK_PARC") + "\"" + konec(S[2])},
      {S[3], "LVS", "99", 132, "LVS v P0110 \"99\" různý od Silvarexu \"" + col(S[3], "LVS") + "\".Čís.pl. v P0110 je " + col(S[3], "CISLO")},
      {S[4], "KVAL_P", "7", 80, "Kvalita plochy v P0110 \"7\" je různá od kvality plochy v zápisníku \"" + col(S[4], "KVAL_P") + "\"" + konec(S[4])},
      {S[5], "POT_VLAST", "77", 79, "POT_VLAST v P0110 \"77\" je různý od SILVAREXU \"" + col(S[5], "POT_VLAST") + "\"" + konec(S[5])},
      {S[6], "MAJ_DRUH", "9", 73, "Pole MAJ_DRUH v P0110 \"9\" je různá od druhu majetku v zápisníku \"" + col(S[6], "MAJ_DRUH") + "\"" + konec(S[6])},
      {S[7], "MAJ_KOD", "99999", 74, "Pole MAJ_KOD v P0110 \"99999\" je různá od kódu majetku v zápisníku \"" + col(S[7], "MAJ_KOD") + "\"" + konec(S[7])},
      {S[8], "KU_KOD", "1x", 76, "Katastr \"1x\" není celé číslo" + konec(S[8])},
      {S[9], "KATUZE_KOD", "5", 115, "KATUZE_KOD v P0110 \"5\" různý od Silvarexu \"" + col(S[9], "KU_KOD") + "\".Čís.pl. v P0110 je " + col(S[9], "CISLO")},
      {S[10], "LV", "42", 134, "LV v P0110 \"42\" různý od CISLO_TEL v Silvarexu \"" + col(S[10], "LV") + "\".Čís.pl. v P0110 je " + col(S[10], "CISLO")},
      {b, "POZNAMKA", "jinak", 81, "Bezlesi " + col(b, "SKUPINA") + ". Poznámka v P0110 \"jinak\" je různý od způsobu využití v zápisníku \"" + col(b, "POZNAMKA") + "\"" + konec(b)},
      {b, "DRUH_BZL", "ZZ", 119, "Bezlesi " + col(b, "SKUPINA") + ". DRUH_BZL v P0110 \"ZZ\" je různý od  BZL_DRUH v zápisníku \"" + col(b, "DRUH_BZL") + "\"" + konec(b)},
  };
  std::vector<std::string> expected;
  for (const TVysadba& v : plan) {
    // Checks 73 and 74 are expected against the stand even though the fault sits in a group row,
    // so the group is blanked for them, as it is for rows of other kinds.
    const bool stand = v.check == 73 || v.check == 74 || t.Druhy[v.row] != 'S';
    expected.push_back((stand ? porost(v.row) : t.Prvky[v.row]) + std::to_string(v.check) + "|" + v.text);
  }
  // 70 and 71: the first group's areas; 72: the second group left out.
  const std::string p0 = col(S[0], "PLOCHA"), v0 = col(S[0], "VYMERA");
  // The first number is the original area and the second the raised one: 1.25 gives 1.2500 and
  // 1.2600, written with the decimal separator in force.
  expected.push_back(t.Prvky[S[0]] + "70|Není chyba, pouze námět k zamyšlení. Načtená plocha P0 skup. " + num(p0, 4) +
                     " neodpovídá ploše v P0110  " + num(std::to_string(std::stod(p0) + 0.01), 4) + ".");
  expected.push_back(t.Prvky[S[0]] + "71|Výměra skupiny " + num(v0, 3) + " neodpovídá výměře v P0110  " +
                     num(std::to_string(std::stod(v0) + 0.01), 3) + ".");
  expected.push_back(t.Prvky[S[1]] + "72|Skupina není v P0110.");
  // A group without a row is compared with area 0, so check 70 is expected too once its area
  // exceeds 51 ten-thousandths: 0.0051 gives 51 and no row, 0.0052 gives 52 and a row.
  if (std::llabs(std::llround(std::stod(col(S[1], "PLOCHA")) * 10000)) > 51)
    expected.push_back(t.Prvky[S[1]] + "70|Není chyba, pouze námět k zamyšlení. Načtená plocha P0 skup. " +
                       num(col(S[1], "PLOCHA"), 4) + " neodpovídá ploše v P0110  " + num("0", 4) + ".");
  // Here the area is rounded to hundredths: 0.004 becomes 0 and gives no row, 0.006 becomes 1 and
  // gives one.
  if (std::llround(std::stod(col(S[1], "VYMERA")) * 100) != 0)
    expected.push_back(t.Prvky[S[1]] + "71|Výměra skupiny " + num(col(S[1], "VYMERA"), 3) + " neodpovídá výměře v P0110  " +
                       num("0", 3) + ".");
  for (const TVysadba& v : plan) col(v.row, v.column) = v.value;
  col(S[0], "PLOCHA") = std::to_string(std::stod(p0) + 0.01);
  col(S[0], "VYMERA") = std::to_string(std::stod(v0) + 0.01);
  // Only Radky shrinks. Prvky and Druhy keep their entries, so from S[1] on the indices of the
  // three no longer agree.
  t.Radky.erase(t.Radky.begin() + static_cast<std::ptrdiff_t>(S[1]));
  return expected;
}

// The table is emptied before the walk, so the result holds the rows of this call alone, and a
// caller can use one table for several calls.
std::vector<std::string> Zkontroluj(TOddeleni& odd, db::TTable& tabulka, std::initializer_list<int> cisla) {
  TNastaveniKontrol set;
  for (int n : cisla) set.Pridej(n);
  tabulka.EmptyTable();
  StavKontrol().ZapomenKody();  // each walk is a run of its own
  KontrolujOddeleni(odd, tabulka, set);
  return Radky(tabulka);
}

std::unique_ptr<db::TTable> NovaTabulkaChyb(const std::string& folder) {
  auto t = std::make_unique<db::TTable>();
  // The folder must be set first, because ZalozTabulkuChyb creates the table at once under its
  // fixed name.
  t->SetDatabaseName(folder);
  ZalozTabulkuChyb(*t);
  return t;
}

TLuvenaBezDialogu::TLuvenaBezDialogu()
    : p0110_(std::make_unique<db::TQuery>()),
      p0135_(std::make_unique<db::TQuery>()),
      p0110odd_(std::make_unique<db::TQuery>()) {}

TLuvenaBezDialogu::~TLuvenaBezDialogu() = default;

// True means the query is open and has at least one row. On every other way out it is closed, so
// rows of a division searched earlier cannot be taken for this one's.
bool TLuvenaBezDialogu::Vyhledej(db::TQuery& query, const char* soubor, int32_t odd) {
  query.Close();
  const std::string path = rtl::ExtractFilePath(CestaLuveny()) + soubor;
  if (!rtl::FileExists(path)) return false;
  query.SQL.Clear();
  query.SQL.Add("Select * from '" + path + "' where (ODDELENI=" + rtl::IntToStr(odd) + ")");
  query.SQL.Add("ORDER BY DILEC,POROST,SKUPINA ;");
  // A table that exists but cannot be queried counts as not found, so the exception does not reach
  // the caller.
  try {
    query.Open();
  } catch (const std::exception&) {
    query.Close();
    return false;
  }
  if (query.IsEmpty()) {
    query.Close();
    return false;
  }
  // Keeps the full path of the table last found, which may be either of the two. Both lie in the
  // same folder, and the search uses only the folder part.
  rtl::TIniFile(LuvenaSettingsFile()).WriteString("DATABASE", "LUVENA", path);
  return true;
}

// The flag that asks for a dialog is ignored here and in VyhledejP0135; the search never shows
// one.
bool TLuvenaBezDialogu::VyhledejP0110(int32_t odd, bool) { return Vyhledej(*p0110_, "P0110.dbf", odd); }
db::TDataSet* TLuvenaBezDialogu::GetQ_P0110() { return p0110_.get(); }
bool TLuvenaBezDialogu::VyhledejP0135(int32_t odd, bool) { return Vyhledej(*p0135_, "P0135.dbf", odd); }
db::TDataSet* TLuvenaBezDialogu::GetQ_P0135() { return p0135_.get(); }
void TLuvenaBezDialogu::UvolniP0110() { p0110_->Close(); }
void TLuvenaBezDialogu::UvolniP0135() { p0135_->Close(); }

// Succeeds as soon as the table opens, even when it has no rows, unlike Vyhledej. A failure is
// reported by a message, which a test's responder has to expect.
bool TLuvenaBezDialogu::vyhledejQ_P0110ODD() {
  p0110odd_->Close();
  p0110odd_->SQL.Clear();
  p0110odd_->SQL.Add("select distinct ODDELENI  from '" + CestaP0110ODD + "'");
  try {
    p0110odd_->Open();
    return true;
  } catch (const std::exception&) {
    p0110odd_->Close();
    rtl::ShowMessage("Nemohu otevřít tabulku P0110ODD");
    return false;
  }
}

db::TDataSet* TLuvenaBezDialogu::GetQ_P0110ODD() { return p0110odd_.get(); }

std::shared_ptr<std::vector<std::string>> PotvrzujHledaniTabulek() {
  // The handler shares ownership of the list, so it can still add captions after the caller has
  // dropped its copy.
  auto asked = std::make_shared<std::vector<std::string>>();
  ui::test::WhenModal([asked](TForm* form) {
    asked->push_back(form->Caption());
    auto* dialog = dynamic_cast<TS_VyhlSoub1*>(form);
    ASSERT_NE(dialog, nullptr);
    ui::test::Click(dialog->OKBtn);
  });
  return asked;
}

TLuvenaProTesty::TLuvenaProTesty() {
  // The factory makes a new reader on each call. The destructor sets no factory rather than the
  // previous one, so the lifetimes of two such objects must not overlap.
  SetLuvenaFactory([] { return std::make_unique<TLuvenaBezDialogu>(); });
}
TLuvenaProTesty::~TLuvenaProTesty() { SetLuvenaFactory(nullptr); }

}  // namespace probava::test
