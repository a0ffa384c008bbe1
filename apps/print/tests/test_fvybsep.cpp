// The owners' separates: the handover protocol on a recording canvas, the
// owner tables of a 1998 directory (division reader doubles), the maximum
// felling and the printing of all separates as print jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "BookTestSupport.h"
#include "Ovr98Fixture.h"
#include "codelists/Owners.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Table.h"
#include "folimark/FVybSep.h"
#include "folimark/FVybHkPt.h"
#include "folimark/FolimarkForms.h"
#include "folimark/HandoverProtocol.h"
#include "forest/PlanHierarchy.h"
#include "db/TableFile.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

using namespace store::test;

namespace {

// Tests the owners' separates from the drawing routine up to the dialog. The first tests call
// DrawHandoverProtocol directly with an owner, a record and a plan built in memory. The dialog
// tests run over a 1998 directory whose division reader is replaced: the fixture takes the
// division number from the table row, looks up its owner in a map and builds the division with the
// same helper the protocol tests use. Changing that map between two calls plays a change in the
// plan. Print jobs go to a double that logs what each job drew.
template <class E, class S>
E* Part(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// A division of stands of one owner; each stand has one group in the
// cadastral area given, of the area given, and a storey felling Fellings.
TOddeleni* OwnerDivision(int32_t odd, int32_t kind, const std::string& code, const std::vector<int32_t>& cadastres,
                         double area, int32_t fellings) {
  auto* division = new TOddeleni;
  division->ODD = odd;
  division->Puvodni_oznaceni = std::to_string(odd);
  auto* dil = Part<TDilec>(division->GetDilecMN(), "1");
  dil->DIL = "1";
  char por = 'a';
  // Stands are lettered a, b, c in the order of the cadastral areas. The area is split equally, so
  // 6.0 over {100, 200, 300} gives three groups of 2.0.
  for (int32_t ku : cadastres) {
    auto* stand = Part<TPorost>(dil->GetPorostMN(), std::string(1, por));
    stand->POR = std::string(1, por++);
    stand->MAJ_DRUH = kind;
    stand->MAJ_KOD = code;
    auto* group = Part<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), "1");
    group->KU_KOD = ku;
    group->Plocha = area / double(cadastres.size());
    auto* storey = Part<TEtaz>(group->GetEtazMN(), "1");
    storey->HS = 41;
    auto* species = Part<TDrevina>(storey->GetDrevinaMN(), "SM");
    species->DR_TO = fellings;
    // The whole felling sits on the first stand's species and later stands get 0, so the
    // division's sum equals the argument however many cadastral areas there are.
    fellings = 0;
  }
  return division;
}

struct Drawn {
  TRecordingCanvas canvas{2550, 3300, 300};
  bool Has(const std::string& text) const {
    // The whole text must match, not a part of it. That is why a test can demand that "3)" is
    // absent while "3)Pro hospodářské soubory:41" is present.
    for (const TCanvasCall& c : canvas.Calls())
      if (c.Kind == TCanvasCall::Op::TextOut && c.Text == text) return true;
    return false;
  }
  std::vector<int> YOf(const std::string& text) const {
    // Tops are returned in drawing order, so at(0) is the first place where the text was drawn.
    std::vector<int> ys;
    for (const TCanvasCall& c : canvas.Calls())
      if (c.Kind == TCanvasCall::Op::TextOut && c.Text == text) ys.push_back(c.R.Top);
    return ys;
  }
};

}  // namespace

TEST(HandoverProtocol, OwnerRecordAndPlanDecideWhatIsDrawn) {
  ui::test::EnsureApplication();
  struct Case {
    const char* name;
    std::string jmePrijm, majNaz;
    int32_t kind;
    double area;
    int32_t tezbMax;
    bool tending, framework;
    std::vector<std::string> present, absent;
  };
  // The cases set the owner's own name against the code list's name, and a maximum felling from
  // the record against one computed from the plan. A record value of 100 is drawn as 100 under the
  // label ending in "m"; a value of 0 falls back to the plan's 1234 under the label ending in "v".
  // For the municipal owner with tending, that label is split over two lines to make room for the
  // tending column.
  const std::vector<Case> cases = {
      {"name from the code list", "", "Obec Lhota", 5, 5.0, 100, false, true,
       {"Obec Lhota", "Adresa trvalého bydliště fyzické osoby nebo sídla právnické osoby",
        "Celková výše těžeb v m3 b.k. m", "100",
        "Minimální podíl melioračních a zpevňujících dřevin při obnově porostu ", "Část rámcových směrnic hospodaření",
        "3)"},
       {}},
      {"own name, small forest, computed felling", "Jan Novák", "Obec Lhota", 5, 2.5, 0, false, false,
       {"Jan Novák", "Celková výše těžeb v m3 b.k. v", "1234", "2,50"},
       {"Obec Lhota", "Adresa trvalého bydliště fyzické osoby nebo sídla právnické osoby",
        "Minimální podíl melioračních a zpevňujících dřevin při obnově porostu ", "Část rámcových směrnic hospodaření",
        "3)"}},
      {"municipal owner with binding tending", "Obec", "", 4, 5.0, 0, true, true,
       {"Celková výše", "těžeb v m3 b.k.", "Plocha výchovy", "do 40 let v ha", "1234"},
       {"Celková výše těžeb v m3 b.k. v"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMajitel owner;
    owner.MAJ_DRUH = c.kind;
    // A single cadastral area keeps the whole area in one group, so the case with 2.5 ha can look
    // for "2,50".
    owner.GetOddeleniMN()->SetNextElement(OwnerDivision(3, c.kind, "17", {100}, c.area, 1234));
    Tmajetky record;
    record.JmePrijm_C = c.jmePrijm;
    record.MAJ_NAZ_C = c.majNaz;
    record.TEZB_MAX_C = c.tezbMax;
    TLHC lhc;
    Drawn d;
    // Mind the order of the last two arguments: the framework flag comes before the tending flag,
    // while the case table lists tending first.
    DrawHandoverProtocol({&owner, &record, &lhc}, d.canvas, 3300, 2550, TColor(0x00FFFF), "ARIAL", c.framework,
                         c.tending);
    EXPECT_TRUE(d.Has("Protokol o předání a převzetí vlastnického separátu lesní hospodářské osnovy"));
    // The 41 comes from the storey built by OwnerDivision. This line is expected in every case,
    // including the one with the framework directives switched off.
    EXPECT_TRUE(d.Has("3)Pro hospodářské soubory:41"));
    for (const std::string& t : c.present) EXPECT_TRUE(d.Has(t)) << t;
    for (const std::string& t : c.absent) EXPECT_FALSE(d.Has(t)) << t;
  }
}

TEST(HandoverProtocol, CadastralAreasShareTheSectionEquallyAndNoRecordDrawsEmpty) {
  ui::test::EnsureApplication();
  TMajitel owner;
  owner.MAJ_DRUH = 5;
  owner.GetOddeleniMN()->SetNextElement(OwnerDivision(3, 5, "17", {100, 200, 300}, 6.0, 10));
  Drawn d;
  // Both the owner's record and the plan are null here, which the drawing has to accept.
  DrawHandoverProtocol({&owner, nullptr, nullptr}, d.canvas, 3300, 2550, clYellow, "ARIAL", true, true);
  const int y1 = d.YOf("100").at(0), y2 = d.YOf("200").at(0), y3 = d.YOf("300").at(0);
  EXPECT_GT(y2, y1);
  // Positions are whole pixels, so dividing the section's height by three may leave neighbouring
  // steps one pixel apart.
  EXPECT_NEAR(y2 - y1, y3 - y2, 1);
  // Tending is switched on, yet the label stays on one line because this owner is of kind 5; the
  // municipal case above, of kind 4, gets it split.
  EXPECT_TRUE(d.Has("Celková výše těžeb v m3 b.k. v"));
  EXPECT_TRUE(d.Has("10"));  // the plan's fellings without a record
}

namespace {

struct SeparatesDialog : ::testing::Test {
  Ovr98Fixture fx;
  std::unique_ptr<TLesniCelek> programUnit;
  // The owners of each division: (kind, code).
  std::map<int32_t, std::pair<int32_t, std::string>> owners{{3, {4, "17"}}, {5, {5, "8"}}};

  // Stands in for the printer's job control. BeginDoc remembers how many calls were recorded so
  // far, and EndDoc looks at the calls added since then and logs one word for the job. The canvas
  // must therefore not be cleared while a job is open.
  struct Jobs : TSeparatePrintJobs {
    TRecordingBookPrinter printer;
    bool printing = false;
    size_t from = 0;
    // Per job what it drew: "protocol" or "tables".
    std::vector<std::string> log;
    bool Printing() override { return printing; }
    void BeginDoc() override {
      printing = true;
      from = printer.canvas.Calls().size();
    }
    void EndDoc() override {
      // Ending without an open job adds nothing to the log, so the entries count real jobs.
      if (!printing) return;
      printing = false;
      std::string what = "nothing";
      const auto& calls = printer.canvas.Calls();
      for (size_t i = from; i < calls.size(); ++i) {
        // The protocol's title decides the job's kind even if other text was drawn before it; the
        // search goes on past "tables" and stops at the title.
        if (calls[i].Text == "Protokol o předání a převzetí vlastnického separátu lesní hospodářské osnovy") {
          what = "protocol";
          break;
        }
        if (calls[i].Kind == TCanvasCall::Op::TextOut) what = "tables";
      }
      log.push_back(what);
    }
    void SetLandscape(bool) override {}
    TBookPrintSurface& Surface() override { return printer; }
  } jobs;

  // Takes just the division number from the current row; stands, area 4.0 and felling 1234 are
  // made up. A division without an entry in the owner map makes at() throw.
  TOddeleni* Read(db::TTable& t) {
    const int32_t odd = t.FieldByName("ODD").AsInteger();
    auto [kind, code] = owners.at(odd);
    return OwnerDivision(odd, kind, code, {100}, 4.0, 1234);
  }

  void SetUp() override {
    ui::test::EnsureApplication();
    RegisterForestUnitClasses();
    fx.AddDivisionChain(3, 10);
    fx.AddDivisionChain(5, 20);
    TParadox98DivisionIO io;
    // The sequential reader has to step to the next row itself, so that repeated calls walk
    // through the divisions instead of returning the same one again.
    io.NactiOddeleni = [this](TOvr98& ovr, bool, TStatusControl*) {
      TOddeleni* d = Read(ovr.TB_ODD);
      ovr.TB_ODD.Next();
      return d;
    };
    // The reader by number searches from the first row and leaves the table on the row it found; a
    // number that is not there gives null.
    io.NajdiANactiOddeleni = [this](TOvr98& ovr, int32_t odd, bool) -> TOddeleni* {
      for (ovr.TB_ODD.First(); !ovr.TB_ODD.Eof(); ovr.TB_ODD.Next())
        if (ovr.TB_ODD.FieldByName("ODD").AsInteger() == odd) return Read(ovr.TB_ODD);
      return nullptr;
    };
    SetParadox98DivisionIO(io);
    programUnit = std::make_unique<TLesniCelek>();
    programUnit->DataSourceKind = 2;
    // Asking for the data module creates it, so the unit already has one that the dialog can
    // borrow.
    programUnit->GetOvr98();
  }
  void TearDown() override {
    programUnit.reset();
    // The installed readers capture this fixture, so they must be replaced before it is destroyed.
    SetParadox98DivisionIO({});
  }
  // Lists the rows as kind/code with an optional field after a blank; an empty field still leaves
  // the blank, as in "5/8 ;". It runs the table to its end, so a test that needs a row must
  // position the table again.
  static std::string Rows(db::TTable& t, const char* extra = nullptr) {
    std::string out;
    for (t.First(); !t.Eof(); t.Next()) {
      out += t.FieldByName("MAJ_DRUH").AsString() + "/" + t.FieldByName("MAJ_KOD").AsString();
      if (extra) out += " " + t.FieldByName(extra).AsString();
      out += ";";
    }
    return out;
  }
};

}  // namespace

TEST_F(SeparatesDialog, ShowingCreatesTheTablesAndARefreshKeepsTheOfficesRecords) {
  ASSERT_FALSE(std::filesystem::exists(fx.Data("TBSepMaj.DB")));
  TFVybSep dialog;
  dialog.ProgramUnit = programUnit.get();
  dialog.Prepare();
  EXPECT_FALSE(programUnit->HasOvr98());  // borrowed while shown
  EXPECT_EQ(Rows(*dialog.TbSepMaj), "4/17;5/8;");
  // Each of the two divisions has a single stand, hence two rows.
  EXPECT_EQ(dialog.TbMajPor->RecordCount(), 2);

  dialog.TbSepMaj->First();
  dialog.TbSepMaj->Edit();
  dialog.TbSepMaj->FieldByName("JmePrijm").SetAsString("Obec Lhota");
  dialog.TbSepMaj->Post();
  owners[5] = {5, "9"};  // another owner appeared in division 5
  dialog.RefreshOwnerTables();
  // The refresh adds the new owner 5/9 and keeps the typed name. Owner 5/8 also stays, although no
  // division names it any more.
  EXPECT_EQ(Rows(*dialog.TbSepMaj, "JmePrijm"), "4/17 Obec Lhota;5/8 ;5/9 ;");

  dialog.Release();
  EXPECT_TRUE(programUnit->HasOvr98());
}

TEST_F(SeparatesDialog, MaximumFellingIsKeptInTheOwnersRecord) {
  TFVybSep dialog;
  dialog.ProgramUnit = programUnit.get();
  dialog.Prepare();
  // Text that is not a whole number must stop the computation before it writes: both records keep
  // an empty maximum.
  dialog.EditProcMax->SetText("1x");
  rtl::test::Responder().Expect(rtl::mrOk, "V kolonce \"% zvýšení maximální těžby\" není celé číslo.");
  dialog.ComputeMaxFellings();
  EXPECT_EQ(Rows(*dialog.TbSepMaj, "TEZB_MAX"), "4/17 ;5/8 ;");

  dialog.EditProcMax->SetText("10");
  // This program folder has no document table for the code-list sets.
  rtl::test::Responder().Expect(rtl::mrOk, "Problémy v tabulce");
  dialog.ComputeMaxFellings();
  // Ten per cent on top of the plan's 1234 is 1357.4, stored as the whole number 1357.
  EXPECT_EQ(Rows(*dialog.TbSepMaj, "TEZB_MAX"), "4/17 1357;5/8 1357;");
  // Another owner and back: the value comes from the record again.
  dialog.TbSepMaj->Last();
  dialog.SelectOwner();
  dialog.TbSepMaj->First();
  // Going to the last owner and back makes the dialog build the first owner anew, so the 1357
  // checked below cannot be left over from the computation.
  dialog.SelectOwner();
  ASSERT_NE(dialog.CurrentOwner(), nullptr);
  EXPECT_EQ(dialog.CurrentOwner()->bTEZB_MAX, 1357);
  EXPECT_EQ(dialog.OwnerRecord()->TEZB_MAX_C, 1357);
  dialog.PrintJobs = &jobs;
  dialog.ChZavazVychov->SetChecked(false);  // the municipal owner 4/17 without the tending column
  dialog.PrintProtocol();
  // The label ending in "m" shows that the protocol used the stored maximum and did not compute
  // the felling from the plan.
  EXPECT_FALSE(jobs.printer.Texts("Celková výše těžeb v m3 b.k. m").empty());
  EXPECT_FALSE(jobs.printer.Texts("1357").empty());
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(SeparatesDialog, AllSeparatesPrintProtocolThenAreaTablesPerOwnerAsOwnJobs) {
  TFVybSep dialog;
  dialog.ProgramUnit = programUnit.get();
  dialog.Prepare();
  dialog.PrintJobs = &jobs;
  rtl::test::Responder().Expect(rtl::mrOk, "Problémy v tabulce");
  dialog.PrintAllSeparates();
  // Two owners with two jobs each; a job shared by both parts would show as a single entry.
  EXPECT_EQ(jobs.log, (std::vector<std::string>{"protocol", "tables", "protocol", "tables"}));
  // In TBSepMaj order: the owner numbers of the protocols.
  std::vector<const TCanvasCall*> numbers = jobs.printer.Texts("Čís.maj.: 17");
  std::vector<const TCanvasCall*> second = jobs.printer.Texts("Čís.maj.: 8");
  ASSERT_EQ(numbers.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  // Both pointers lead into the same list of recorded calls, so the lower address was drawn first:
  // owner 17 before owner 8.
  EXPECT_LT(numbers[0], second[0]);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());

  // The cadastral table and the owner's summary: one job.
  jobs.log.clear();
  dialog.PrintCadastresAndSummary();
  EXPECT_EQ(jobs.log, (std::vector<std::string>{"tables"}));
}

TEST_F(SeparatesDialog, AnOwnerTableHeldElsewhereStopsTheRefreshAndKeepsBothTables) {
  TFVybSep dialog;
  dialog.ProgramUnit = programUnit.get();
  dialog.Prepare();
  dialog.TbSepMaj->First();
  dialog.TbSepMaj->Edit();
  dialog.TbSepMaj->FieldByName("JmePrijm").SetAsString("Obec Lhota");
  dialog.TbSepMaj->Post();
  // Writes the posted name out before a second table object opens the same file.
  dialog.TbSepMaj->FlushBuffers();
  const int64_t stands = dialog.TbMajPor->RecordCount();
  // A refresh that went through in spite of the open table would add a 5/9 row, which the
  // comparison at the end would reveal.
  owners[5] = {5, "9"};
  db::TTable other;  // another user of the table
  other.SetTableName(fx.Data("TBSepMaj.DB"));
  other.Open();
  rtl::test::Responder().Expect(rtl::mrOk, "Tabulku TBSepMaj.DB nelze otevřít výhradně: ");
  dialog.RefreshOwnerTables();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  other.Close();
  // After the refusal the dialog must be usable as before: tables and query open, the grid still
  // joined to its data source, and the contents unchanged.
  EXPECT_TRUE(dialog.TbSepMaj->Active());
  EXPECT_TRUE(dialog.TbMajPor->Active());
  EXPECT_TRUE(dialog.Q_SepMajOdd->Active());
  EXPECT_EQ(dialog.DB_SEPMAj->DataSource(), dialog.DTZ_SepMaj);
  EXPECT_EQ(Rows(*dialog.TbSepMaj, "JmePrijm"), "4/17 Obec Lhota;5/8 ;");
  EXPECT_EQ(dialog.TbMajPor->RecordCount(), stands);
}


TEST(HandoverProtocol, LooksAsDesigned) {
  ui::test::EnsureApplication();
  TMajitel owner;
  owner.MAJ_DRUH = 4;
  owner.GetOddeleniMN()->SetNextElement(OwnerDivision(3, 4, "17", {100, 200}, 4.25, 1234));
  Tmajetky record;
  record.MAJ_KOD_C = "17";
  record.MAJ_NAZ_C = "Obec Lhota";
  record.LES_URAD_nazev_C1 = "Jilemnice";
  record.AdrObec_C = "Lhota";
  record.SetPSC_txt_C("51401");
  record.OSTATNI_C = "Hranice majetku vyznačena v mapě barvou, lesní cesty se udržují společně s obcí.";
  // Differs from the plan's 1234, so the picture shows which of the two figures the protocol
  // takes.
  record.TEZB_MAX_C = 1400;
  TLHC lhc;
  lhc.LHP_OD = "2020";
  lhc.LHP_DO = "2029";
  TBitmap picture;
  picture.SetSize(1100, 1550);
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().SetColor(clWhite);
  // The background is painted first, because the protocol is drawn onto whatever the bitmap
  // already holds.
  canvas.FillRect(TRect{0, 0, 1100, 1550});
  // The height comes before the width: 1500 by 1050 leaves 50 pixels free in each direction of the
  // 1100 wide, 1550 high bitmap.
  DrawHandoverProtocol({&owner, &record, &lhc}, canvas, 1500, 1050, TColor(0x00FFFF), "ARIAL", true, true);
  EXPECT_TRUE(ui::test::CheckImage(picture, "handover_protocol"));
}

TEST_F(SeparatesDialog, LooksAsDesigned) {
  TFVybSep dialog;
  dialog.ProgramUnit = programUnit.get();
  dialog.Show();
  // Lets the window paint itself before its picture is taken.
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(&dialog, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "fvybsep", {40, 2000}));
  dialog.Close();
}

TEST_F(SeparatesDialog, ValuesFromTheReturnsTableGoIntoTheOwnersRecords) {
  rtl::ForceDirectories(fx.Home + "vracene");
  db::TableFile::Create(fx.Home + "vracene/navrat.DBF",
                        {F("VLAST", db::FieldType::Alpha, 10), F("JMENO", db::FieldType::Alpha, 30)})
      ->Insert({T("17"), T("Obec Lhota")});
  db::TableFile::Open(fx.Home + "vracene/navrat.DBF", db::OpenMode::Shared)->Insert({T("8"), T("Jan Novák")});
  rtl::TIniFile ini(fx.Phs("PHS.INI"));
  // The index entry names the column that holds the owner's code, and the next entry maps a column
  // to the owner's name. Code 17 thus finds owner 4/17 and code 8 finds 5/8; the returns table has
  // no column for the owner's kind.
  ini.WriteString("Pripojeni_Navratu", "index:MAJ_KOD", "VLAST");
  ini.WriteString("Pripojeni_Navratu", "bJmePrijm", "JMENO");
  ini.WriteString("Pripojeni_CiselnikuMajitele", "MAJ_KOD", "KOD");
  TFVybSep dialog;
  dialog.ProgramUnit = programUnit.get();
  dialog.Prepare();
  auto& r = rtl::test::Responder();
  rtl::DialogAnswer navrat;
  navrat.Files = {fx.Home + "vracene/navrat.DBF"};
  // Answers are queued in the order the dialogs come: the file choice first, then the message
  // about the code lists.
  r.Expect(rtl::mrOk, "návraty", navrat);
  r.Expect(rtl::mrOk, "Problémy v tabulce");
  dialog.LoadFromReturns();
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(Rows(*dialog.TbSepMaj, "JmePrijm"), "4/17 Obec Lhota;5/8 Jan Novák;");
  // The record keeps it for the protocol of a later selection.
  dialog.TbSepMaj->Last();
  dialog.SelectOwner();
  EXPECT_EQ(dialog.OwnerRecord()->JmePrijm_C, "Jan Novák");
  EXPECT_EQ(dialog.CurrentOwner()->bJmePrijm, "Jan Novák");

  // A mapped column the table lacks: reported, asked, and a No loads nothing.
  ini.WriteString("Pripojeni_Navratu", "bICO", "ICO");
  r.Expect(rtl::mrOk, "návraty", navrat);
  r.Expect(rtl::mrOk, "ICO");
  r.Expect(rtl::mrNo, "V PHS.INI není přesně definováno připojení Navratu.");
  dialog.LoadFromReturns();
  EXPECT_TRUE(r.AllAnswered());
  // The names could be loaded, but the No answer ends the whole load, and the new field stays
  // empty for both owners.
  EXPECT_EQ(Rows(*dialog.TbSepMaj, "ICO"), "4/17 ;5/8 ;");
}

TEST_F(SeparatesDialog, TheProtocolAndTheCadastralTableAreShownOnTheProtocolPicture) {
  TFVybSep dialog;
  dialog.ProgramUnit = programUnit.get();
  dialog.Prepare();
  // Expected once for the two commands together; a repeat of the message at the second one would
  // find no answer waiting.
  rtl::test::Responder().Expect(rtl::mrOk, "Problémy v tabulce");
  for (void (TFVybSep::*command)() : {&TFVybSep::ShowProtocol, &TFVybSep::ShowByCadastre}) {
    std::string caption;
    int dark = 0;
    // Must be armed before the command, which returns only after the handler has closed the
    // window.
    ui::RunWhenModal([&](TForm* form) {
      caption = form->Caption();
      if (auto* canvas = dynamic_cast<TFSeCanvas*>(form)) {
        TCanvas& c = canvas->Image1->Picture()->Bitmap()->Canvas();
        // Samples every fifth pixel both ways in the upper 1500 by 1500, 90,000 points at most.
        // More than 100 black ones show that something was drawn; a window of another type leaves
        // the count at 0 and fails.
        for (int y = 0; y < 1500; y += 5)
          for (int x = 0; x < 1500; x += 5) dark += c.Pixel(x, y) == clBlack;
      }
      form->Close();
    });
    (dialog.*command)();
    EXPECT_EQ(caption, "Protokol o předání");
    EXPECT_GT(dark, 100);
  }
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}
