// The check run of the main form end to end, over generated divisions of a
// data directory: the error table made anew, the progress lines, the break,
// the controls during and after a run, and check 116 after the loop.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

#include "ProbavaTestSupport.h"
#include "db/TableFile.h"
#include "forest/PlanHierarchy.h"
#include "print/Report.h"
#include "probava/KontrolaOddeleni.h"
#include "probava/LuvenaTabulky.h"
#include "probava/Pravidla.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SPX_Kont.h"
#include "probava/TabulkaChyb.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/TestSupport.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LuvenaNacti.h"

using namespace probava::test;

namespace {

// Puts the rule that was registered back when the test ends.
struct TestRule {
  TUrovenPravidla level;
  int number;
  TPravidlo previous;
  TestRule(TUrovenPravidla l, int n, TTeloPravidla body) : level(l), number(n) {
    if (const TPravidlo* p = NajdiPravidlo(level, number)) previous = *p;
    RegistrujPravidlo(level, number, std::move(body));
  }
  ~TestRule() { RegistrujPravidlo(level, number, previous.Telo, previous.Cisla); }
};

std::vector<std::string> WithNumber(const std::vector<std::string>& rows, const std::string& number) {
  std::vector<std::string> out;
  for (const std::string& r : rows) {
    size_t bar = 0;
    for (int i = 0; i < 5; ++i) bar = r.find('|', bar) + 1;
    if (r.compare(bar, number.size() + 1, number + "|") == 0) out.push_back(r);
  }
  return out;
}

// The rows of a number whose text holds `part`.
std::vector<std::string> WithNumberHaving(const std::vector<std::string>& rows, const std::string& number,
                                          const std::string& part) {
  std::vector<std::string> out;
  for (const std::string& r : WithNumber(rows, number))
    if (r.find(part) != std::string::npos) out.push_back(r);
  return out;
}

// The run's own GIS finder over the folder `gis`, and of all the checks only
// the one of the box `box` ticked.
void VlastniLuvenaAJedenBox(TProbava& p, const rtl::test::TempDir& gis, const char* box) {
  SetLuvenaFactory(nullptr);
  NastavLuvenu(p.data.fx, gis.Path());
  p.kont->ButOdpojVseClick();
  ControlByName<TCheckBox>(*p.kont, box).SetChecked(true);
}

// The rows of a number about whole divisions (no compartment).
std::vector<std::string> OfDivisions(const std::vector<std::string>& rows, const std::string& number) {
  std::vector<std::string> out;
  for (const std::string& r : WithNumber(rows, number))
    if (r.compare(r.find('|'), 5, "|||||") == 0) out.push_back(r);
  return out;
}

}  // namespace

TEST(Beh, ARunWithEveryBoxOffMakesAnEmptyErrorTable) {
  TProbava p(2);
  // Rows of an earlier run go.
  {
    auto t = NovaTabulkaChyb(p.data.fx.DataDir);
    ZapisRadekChyby(*t, "1", 5, "stará");
  }
  std::vector<std::string> lines;
  p.kont->Edit1->OnChange = [&](TObject*) { lines.push_back(p.kont->Edit1->Text()); };
  p.kont->ButOdpojVseClick();
  p.kont->ButVseClick();
  EXPECT_EQ(p.Chyby(), std::vector<std::string>{});
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
  const std::vector<std::string> expected = {"připravuji kontroly", "připravuji lhc", "načítám číselníky",
                                             "načítám PHS", "Nact xx " + rtl::IntToStr(p.data.Divisions[0])};
  ASSERT_GE(lines.size(), expected.size() + 1);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), expected);
  EXPECT_EQ(lines.back(), "Kontroly provedeny");
  // The lines of the divisions come at most one in 20 ms: those shown are
  // in the run's order, and the last division's empty line is shown before
  // the end.
  std::vector<std::string> order;
  for (int odd : p.data.Divisions)
    for (const std::string& line : {"Nact xx " + rtl::IntToStr(odd), "Kont xx " + rtl::IntToStr(odd), std::string()})
      order.push_back(line);
  auto next = order.begin() + 1;
  for (auto line = lines.begin() + 5; line + 1 != lines.end(); ++line) {
    next = std::find(next, order.end(), *line);
    ASSERT_NE(next, order.end()) << "out of order: " << *line;
    ++next;
  }
  EXPECT_EQ(lines[lines.size() - 2], "") << "the last line of the divisions is not shown";
}

TEST(Beh, EveryCheckOverTheUnitWithoutGisTables) {
  TProbava p(3);
  // No P0110: each division is reported under 72, and check 116 reports
  // that it could not run instead of ending the run.
  p.responder.Expect(rtl::mrOk, "Nemohu otevřít tabulku P0110ODD");
  p.kont->ButVseClick();
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
  std::vector<std::string> expected;
  for (int odd : p.data.Divisions)
    expected.push_back(rtl::IntToStr(odd) + "|||||72|Oddělení \"" + rtl::IntToStr(odd) + "\" neni v P0110.");
  expected.push_back("|||||116|Tabulku P0110 nelze otevřít, kontrola 116 neproběhla.");
  const std::vector<std::string> rows = p.Chyby();
  EXPECT_EQ(OfDivisions(rows, "72"), std::vector<std::string>(expected.begin(), expected.end() - 1));
  EXPECT_EQ(WithNumber(rows, "116"), std::vector<std::string>{expected.back()});
  EXPECT_TRUE(p.responder.AllAnswered());
}

TEST(Beh, DivisionsOfP0110ThatTheDataLack) {
  TProbava p(2);
  rtl::test::TempDir gis;
  NastavLuvenu(p.data.fx, gis.Path());
  ZapisP0110(gis.Path(), {{rtl::IntToStr(p.data.Divisions[0]) + " ", "A", "1", "1a", 1.0},
                          {"99", "A", "1", "1a", 1.0},
                          {" " + rtl::IntToStr(p.data.Divisions[1]), "A", "1", "1a", 1.0}});
  ASSERT_EQ(std::count(p.data.Divisions.begin(), p.data.Divisions.end(), 99), 0);
  p.kont->ButOdpojVseClick();
  ControlByName<TCheckBox>(*p.kont, "ChKontODD").SetChecked(true);
  p.kont->ButVseClick();
  EXPECT_EQ(WithNumber(p.Chyby(), "116"),
            std::vector<std::string>{"99|||||116|Oddeleni je v P0110 ale chybí v silvarexu"});
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
}

TEST(Beh, TheBreakFinishesTheDivisionSkipsCheck116AndRestoresTheButtons) {
  TProbava p(10);
  ASSERT_EQ(p.data.Divisions.size(), 10u);
  p.kont->ButOdpojVseClick();
  ControlByName<TCheckBox>(*p.kont, "ChKontODD").SetChecked(true);
  ControlByName<TCheckBox>(*p.kont, "ChKontOznDil").SetChecked(true);
  std::vector<int> walked;
  TestRule rule(TUrovenPravidla::Dilec, 1, [&](TOddeleni& odd, db::TDataSet&, const TNastaveniKontrol&) {
    if (!walked.empty() && walked.back() == odd.ODD) return;
    walked.push_back(odd.ODD);
    // During a run only the break, the boxes and the box buttons respond.
    EXPECT_FALSE(p.kont->ButVse->Enabled());
    EXPECT_FALSE(p.kont->ButUlNast->Enabled() || p.kont->ButNactKont->Enabled());
    EXPECT_FALSE(p.kont->ButChyb->Enabled() || p.kont->ButSest->Enabled());
    EXPECT_TRUE(p.kont->ButPrer->Enabled());
    p.kont->ButVseClick();  // starts nothing
    if (walked.size() == 3) {
      ui::test::Click(p.kont->ButPrer);
      EXPECT_EQ(p.kont->ButPrer->Caption(), "Čekejte.");
    }
  });
  p.kont->ButVseClick();
  EXPECT_EQ(walked, std::vector<int>(p.data.Divisions.begin(), p.data.Divisions.begin() + 3));
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly přerušeny");
  EXPECT_EQ(p.kont->ButPrer->Caption(), "Přerušení kontrol");
  EXPECT_FALSE(StavKontrol().PrerusitKontroly);
  EXPECT_TRUE(WithNumber(p.Chyby(), "116").empty());
  for (TButton* b : {p.kont->ButVse, p.kont->ButUlNast, p.kont->ButNactKont, p.kont->ButChyb, p.kont->ButSest})
    EXPECT_TRUE(b->Enabled()) << b->Name();
}

// A received division among the unit's: 40 stand groups of one ID over 40
// storeys of one ID (followed link by link, 1,600 storeys). The run refuses
// it, told once, and checks every other division; no check sees its rows.
// The error table, and its printed list, hold one row of the division
// (check 999, a broken hierarchy) saying that it was not checked and why.
TEST(Beh, ADivisionWhoseRowsShareAnIdIsRefusedAndTheRunChecksTheOthers) {
  TProbava p(3);
  p.Uvolni();
  store::test::Ovr98Fixture::AddSharedIdDivision(p.data.fx.DataDir, 50, 40, 900000);
  p.Vytvor();
  p.kont->ButOdpojVseClick();
  ControlByName<TCheckBox>(*p.kont, "ChKontODD").SetChecked(true);
  ControlByName<TCheckBox>(*p.kont, "ChKontOznDil").SetChecked(true);
  std::vector<int> walked;
  TestRule rule(TUrovenPravidla::Dilec, 1, [&](TOddeleni& odd, db::TDataSet&, const TNastaveniKontrol&) {
    if (walked.empty() || walked.back() != odd.ODD) walked.push_back(odd.ODD);
  });
  // The messages are checked below, in whatever order the run shows them.
  p.responder.OnUnexpected = nullptr;
  p.kont->ButVseClick();
  std::vector<std::string> shown = p.responder.Shown;
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Nemohu otevřít tabulku P0110ODD",
                       "Tabulka PS.DB obsahuje více řádků se stejným ID 900004 (oddělení 50); data nelze převzít."}));
  EXPECT_EQ(walked, p.data.Divisions);
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
  const std::string note = "Oddělení nebylo zkontrolováno. Tabulka PS.DB obsahuje více řádků se stejným ID 900004 "
                           "(oddělení 50); data nelze převzít.";
  std::vector<std::string> ofDivision;
  for (const std::string& row : p.Chyby())
    if (row.rfind("50|", 0) == 0) ofDivision.push_back(row);
  EXPECT_EQ(ofDivision, std::vector<std::string>{"50|||||999|" + note});
  TQRPreviewRecorder recorder;
  p.kont->ButSestClick();
  ASSERT_EQ(recorder.Previews.size(), 1u);
  std::vector<std::vector<std::string>> printed;
  for (const TQRPage& page : recorder.Previews[0])
    for (const TQRPrintedBand* row : page.BandsOf(rbDetail))
      if (row->Text("DBT_ODD") == "50") printed.push_back(row->Texts());
  EXPECT_EQ(printed, (std::vector<std::vector<std::string>>{{"50", "", "", "", "", "999", note}}));
}

TEST(Beh, ARuleThatFailsEndsTheRunThroughTheApplicationAndTheButtonsComeBack) {
  TProbava p(2);
  p.kont->ButOdpojVseClick();
  ControlByName<TCheckBox>(*p.kont, "ChKontOznDil").SetChecked(true);
  TestRule rule(TUrovenPravidla::Dilec, 1, [&](TOddeleni&, db::TDataSet&, const TNastaveniKontrol&) {
    throw std::runtime_error("Chybná hodnota");
  });
  p.responder.Expect(rtl::mrOk, "Chybná hodnota");
  ui::test::Click(p.kont->ButVse);
  EXPECT_TRUE(p.responder.AllAnswered());
  EXPECT_TRUE(p.kont->ButVse->Enabled());
  EXPECT_TRUE(p.kont->ButChyb->Enabled());
  EXPECT_FALSE(p.kont->BehKontrol());
}

TEST(Beh, ClosingTheFormDuringARunStopsTheRunAndClosesAfterIt) {
  TProbava p(3);
  p.kont->Show();
  p.kont->ButOdpojVseClick();
  ControlByName<TCheckBox>(*p.kont, "ChKontOznDil").SetChecked(true);
  int divisions = 0;
  TestRule rule(TUrovenPravidla::Dilec, 1, [&](TOddeleni& odd, db::TDataSet&, const TNastaveniKontrol&) {
    if (divisions == odd.ODD) return;
    divisions = odd.ODD;
    p.kont->Close();
    EXPECT_TRUE(p.kont->Visible());
  });
  p.kont->ButVseClick();
  EXPECT_EQ(divisions, p.data.Divisions[0]);
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly přerušeny");
  EXPECT_FALSE(p.kont->Visible());
}

// The run's own GIS finder: the table is asked for once, at the first
// division; a division the table lacks is asked about and, given up, reported.
TEST(Beh, TheGisFinderAsksForP0110OnceAndAboutEachDivisionItLacks) {
  TProbava p(2);
  rtl::test::TempDir gis;
  VlastniLuvenaAJedenBox(p, gis, "ChkontNeniVP0110");
  const std::string first = rtl::IntToStr(p.data.Divisions[0]), second = rtl::IntToStr(p.data.Divisions[1]);
  ZapisP0110(gis.Path(), {{first, "A", "1", "1a", 1.0, 0, 100, 5}});
  auto asked = PotvrzujHledaniTabulek();
  p.responder.Expect(rtl::mrNo, "Vyhledat jinou tabulku výměr?");
  p.kont->ButVseClick();
  EXPECT_EQ(*asked, std::vector<std::string>{"Vyhledej P0110.DBF ve které je oddělení " + first + " ."});
  EXPECT_EQ(OfDivisions(p.Chyby(), "72"),
            std::vector<std::string>{second + "|||||72|Oddělení \"" + second + "\" neni v P0110."});
  EXPECT_TRUE(p.responder.AllAnswered());
  // The question names the table the run keeps, which lacks the division.
  const std::string tabulka = rtl::IncludeTrailingPathDelimiter(gis.Path()) + "P0110.dbf";
  ASSERT_EQ(p.responder.Requests.size(), 1u);
  EXPECT_EQ(p.responder.Requests[0].Lines[0],
            "V tabulce výměr z Luveny \"" + tabulka + "\" není oddělení " + second + " .");
  EXPECT_EQ(rtl::TIniFile(LuvenaSettingsFile()).ReadString("DATABASE", "LUVENA", ""), tabulka);
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
}

namespace {

// Counts the files of one name written into a folder (made anew and put in
// place, or written and closed) while it lives, as the file system tells.
class TZapisySouboru {
 public:
  explicit TZapisySouboru(const std::string& path) : name_(rtl::ExtractFileName(rtl::LocalPath(path))) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(fd_, rtl::LocalPath(rtl::ExtractFilePath(path)).c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~TZapisySouboru() { ::close(fd_); }
  int Pocet() {
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(at);
        if (e->len && rtl::AnsiSameText(e->name, name_)) ++pocet_;
        at += sizeof(inotify_event) + e->len;
      }
    return pocet_;
  }

 private:
  std::string name_;
  int fd_ = -1;
  int pocet_ = 0;
};

}  // namespace

// Both GIS tables are found at the first division, the later divisions take
// them from the run's copies: rdz.ini, whose LUVENA names P0110 already,
// is written once, when P0135 is found.
TEST(Beh, TheGisTablesAreFoundOnceARunAndRdzIniIsWrittenOnlyWhereLuvenaChanges) {
  TProbava p(3);
  rtl::test::TempDir gis;
  VlastniLuvenaAJedenBox(p, gis, "ChkontNeniVP0110");
  ControlByName<TCheckBox>(*p.kont, "ChkontP0135_TO").SetChecked(true);
  std::vector<TRadekGis> rows;
  for (int odd : p.data.Divisions) rows.push_back({rtl::IntToStr(odd), "Q", "1", "9z", 1.0, 31002, 100, 7});
  ZapisP0110(gis.Path(), rows);
  ZapisP0135(gis.Path(), rows);
  auto p0110Asked = PotvrzujHledaniTabulek();
  auto p0135Asked = PotvrzujHledaniTabulek();
  TZapisySouboru rdz(LuvenaSettingsFile());
  p.kont->ButVseClick();
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
  const std::string first = rtl::IntToStr(p.data.Divisions[0]);
  EXPECT_EQ(*p0110Asked, std::vector<std::string>{"Vyhledej P0110.DBF ve které je oddělení " + first + " ."});
  EXPECT_EQ(*p0135Asked, std::vector<std::string>{"Vyhledej P0135.DBF ve které je oddělení " + first + " ."});
  EXPECT_EQ(rdz.Pocet(), 1);
  EXPECT_EQ(rtl::TIniFile(LuvenaSettingsFile()).ReadString("DATABASE", "LUVENA", ""),
            rtl::IncludeTrailingPathDelimiter(gis.Path()) + "P0135.dbf");
  // Every division's rows were read from both tables.
  std::vector<std::string> p0110, p0135;
  for (int odd : p.data.Divisions) {
    const std::string o = rtl::IntToStr(odd);
    p0110.push_back(o + "|||||72|Dílec \"Q\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je 7");
    p0135.push_back(o + "|||||103|Skupina \"" + o + "Q19z\" je v P0135 ale není v zápisníku. Číslo plochy v P0110 je 7");
  }
  EXPECT_EQ(WithNumberHaving(p.Chyby(), "72", "je v P0110 ale"), p0110);
  EXPECT_EQ(WithNumberHaving(p.Chyby(), "103", "je v P0135"), p0135);
}

// A received P0110 whose header claims 100,000,000 rows that are a hole of
// the file (4.9 GB, a few blocks on the disk), in a child whose allocations
// are capped: the run's finder refuses it as damaged at its first records,
// its question names the table, and the division given up is reported under
// check 72; the heap never holds 200 MB.
TEST(Beh, AP0110ClaimingRowsOverAHoleIsRefusedNamingTheTable) {
  SX_RUN_IN_CAPPED_CHILD(200);
  TProbava p(1);
  rtl::test::TempDir gis;
  VlastniLuvenaAJedenBox(p, gis, "ChkontNeniVP0110");
  const std::string first = rtl::IntToStr(p.data.Divisions[0]);
  ZapisP0110(gis.Path(), {{first, "A", "1", "1a", 1.0, 0, 100, 5}});
  const std::string tabulka = rtl::IncludeTrailingPathDelimiter(gis.Path()) + "P0110.dbf";
  {
    // The header's count set to 100,000,000 and the file grown without blocks to hold them.
    const int fd = ::open(tabulka.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    unsigned char head[12] = {};
    ASSERT_EQ(::pread(fd, head, sizeof head, 0), ssize_t(sizeof head));
    const uint32_t claimed = 100000000;
    const unsigned char count[4] = {uint8_t(claimed), uint8_t(claimed >> 8), uint8_t(claimed >> 16),
                                    uint8_t(claimed >> 24)};
    ASSERT_EQ(::pwrite(fd, count, 4, 4), 4);
    const uint64_t size =
        uint64_t(head[8] | (head[9] << 8)) + uint64_t(claimed) * uint64_t(head[10] | (head[11] << 8)) + 1;
    ASSERT_EQ(::ftruncate(fd, off_t(size)), 0);
    ::close(fd);
  }
  auto asked = PotvrzujHledaniTabulek();
  p.responder.Expect(rtl::mrNo, "Vyhledat jinou tabulku výměr?");
  p.kont->ButVseClick();
  EXPECT_TRUE(p.responder.AllAnswered());
  EXPECT_EQ(asked->size(), 1u);
  ASSERT_EQ(p.responder.Requests.size(), 1u);
  EXPECT_EQ(p.responder.Requests[0].Lines[0], "Z tabulku výměr z Luveny \"" + tabulka + "\" nelze otevřít.");
  EXPECT_EQ(OfDivisions(p.Chyby(), "72"),
            std::vector<std::string>{first + "|||||72|Oddělení \"" + first + "\" neni v P0110."});
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
  if (rtl::test::HeapPeak() >= 0) {
    EXPECT_LT(rtl::test::HeapPeak(), int64_t(200) << 20);
  }
}

// The table the run keeps gives a division the rows a filter on its number
// takes: not the rows whose ODDELENI only reads as that number, nor, without
// failing, the rows whose ODDELENI is no number (the compartment Z is not
// in the notebook: each row taken is reported, told by its area number).
TEST(Beh, TheKeptGisTableGivesADivisionOnlyTheRowsOfItsNumber) {
  TProbava p(2);
  rtl::test::TempDir gis;
  VlastniLuvenaAJedenBox(p, gis, "ChkontNeniVP0110");
  const std::string first = rtl::IntToStr(p.data.Divisions[0]), second = rtl::IntToStr(p.data.Divisions[1]);
  ZapisP0110(gis.Path(), {{"0" + first, "Z", "1", "1a", 1.0, 0, 100, 1},
                          {first, "Z", "1", "1a", 1.0, 0, 100, 2},
                          {"", "Z", "1", "1a", 1.0, 0, 100, 3},
                          {" " + first, "Z", "1", "1a", 1.0, 0, 100, 4},
                          {"x", "Z", "1", "1a", 1.0, 0, 100, 5},
                          {first + ".0", "Z", "1", "1a", 1.0, 0, 100, 6},
                          {second, "Z", "1", "1a", 1.0, 0, 100, 7}});
  auto asked = PotvrzujHledaniTabulek();
  p.kont->ButVseClick();
  EXPECT_EQ(asked->size(), 1u);
  EXPECT_EQ(WithNumberHaving(p.Chyby(), "72", "je v P0110 ale"), (std::vector<std::string>{
                      first + "|||||72|Dílec \"Z\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je 2",
                      second + "|||||72|Dílec \"Z\" je v P0110 ale není v zápisníku. Číslo plochy v P0110 je 7"}));
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
}

// P0135 through the run's own finder: asked for once; every division gets
// its own rows (the later ones from the table the run keeps in memory).
TEST(Beh, TheGisFinderGivesEachDivisionItsP0135Rows) {
  TProbava p(2);
  rtl::test::TempDir gis;
  VlastniLuvenaAJedenBox(p, gis, "ChkontP0135_TO");
  const std::string first = rtl::IntToStr(p.data.Divisions[0]), second = rtl::IntToStr(p.data.Divisions[1]);
  ZapisP0135(gis.Path(), {{second, "Q", "1", "9z", 1.0, 31002, 100, 7}, {first, "Q", "1", "8z", 1.0, 31002, 100, 5}});
  auto asked = PotvrzujHledaniTabulek();
  p.kont->ButVseClick();
  EXPECT_EQ(asked->size(), 1u);
  EXPECT_EQ(WithNumberHaving(p.Chyby(), "103", "je v P0135"), (std::vector<std::string>{
                      first + "|||||103|Skupina \"" + first + "Q18z\" je v P0135 ale není v zápisníku. Číslo plochy v P0110 je 5",
                      second + "|||||103|Skupina \"" + second + "Q19z\" je v P0135 ale není v zápisníku. Číslo plochy v P0110 je 7"}));
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
}

namespace {

// The rows of TB_CHyby.DBF as its file holds them now, read by a table
// object of its own (not the one the run writes through).
std::vector<std::string> RadkySouboru(const std::string& path) {
  auto t = db::TableFile::Open(path, db::OpenMode::ReadOnly);
  std::vector<std::string> out;
  for (int64_t i = 0; i < t->RecordCount(); ++i) {
    const db::Record r = t->Read(i);
    std::string row;
    for (size_t c = 0; c < r.size(); ++c) row += (c ? "|" : "") + (r[c].IsNull() ? std::string() : r[c].AsText());
    out.push_back(row);
  }
  return out;
}

}  // namespace

// The findings of each division are in the file once the division is done: a
// run broken off after its second division leaves those of the first two,
// and a whole run every finding the table the error list shows holds.
TEST(Beh, TheFindingsOfEachDivisionAreInTheFileWhenTheDivisionIsDone) {
  TProbava p(4);
  ASSERT_EQ(p.data.Divisions.size(), 4u);
  p.kont->ButOdpojVseClick();
  ControlByName<TCheckBox>(*p.kont, "ChKontOznDil").SetChecked(true);
  const std::string file = p.data.fx.Data(kTabulkaChyb);
  std::vector<int> walked;
  bool breakAfterSecond = true;
  TestRule rule(TUrovenPravidla::Dilec, 1, [&](TOddeleni& odd, db::TDataSet& table, const TNastaveniKontrol&) {
    if (!walked.empty() && walked.back() == odd.ODD) return;
    walked.push_back(odd.ODD);
    ZapisChybu(&odd, table, 901, "nalez oddeleni " + rtl::IntToStr(odd.ODD), uOddeleni);
    if (walked.size() == 2 && breakAfterSecond) ui::test::Click(p.kont->ButPrer);
  });
  const auto expected = [&](size_t divisions) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < divisions; ++i) {
      const std::string odd = rtl::IntToStr(p.data.Divisions[i]);
      rows.push_back(odd + "|||||901|nalez oddeleni " + odd);
    }
    return rows;
  };
  p.kont->ButVseClick();
  ASSERT_EQ(p.kont->Edit1->Text(), "Kontroly přerušeny");
  EXPECT_EQ(RadkySouboru(file), expected(2));

  walked.clear();
  breakAfterSecond = false;
  p.kont->ButVseClick();
  ASSERT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
  const std::vector<std::string> shown = Radky(p.kont->Tb_Chyb);
  EXPECT_EQ(shown, expected(4));
  EXPECT_EQ(RadkySouboru(file), shown);
}

// A received unit of 30 divisions, each repeating one of its stand-group
// rows (a second row of the group's stand and designation, an ID of its
// own): the run reads every division and tells the refused rows in one
// message at its end, the texts a screenful at most and every division
// named.
TEST(Beh, RepeatedGroupRowsOfThirtyDivisionsAreToldInOneMessageNamingThem) {
  TProbava p(34);
  ASSERT_GE(p.data.Divisions.size(), 30u);
  p.Uvolni();  // the program starts on the unit as it is received
  // The first 30 divisions repeat a row, the others are read as they are.
  const std::set<int> thirty(p.data.Divisions.begin(), p.data.Divisions.begin() + 30);
  const std::string dir = p.data.fx.DataDir + "/";
  // The division of each row, by the IDs of its parents.
  std::map<double, int> divisionOfId;
  {
    auto t = db::TableFile::Open(dir + "ODDELENI.DB", db::OpenMode::ReadOnly);
    const int id = t->FindField("ID"), odd = t->FindField("ODD");
    for (int64_t i = 0; i < t->RecordCount(); ++i) divisionOfId[t->Get(i, id).AsFloat()] = int(t->Get(i, odd).AsFloat());
  }
  for (const char* level : {"DILEC.DB", "POROST.DB"}) {
    auto t = db::TableFile::Open(dir + level, db::OpenMode::ReadOnly);
    const int id = t->FindField("ID"), vazba = t->FindField("VAZBA");
    std::map<double, int> below;
    for (int64_t i = 0; i < t->RecordCount(); ++i)
      if (auto up = divisionOfId.find(t->Get(i, vazba).AsFloat()); up != divisionOfId.end())
        below[t->Get(i, id).AsFloat()] = up->second;
    divisionOfId = std::move(below);
  }
  {
    auto groups = db::TableFile::Open(dir + "PS.DB");
    const int id = groups->FindField("ID"), vazba = groups->FindField("VAZBA");
    std::set<int> repeated;
    const int64_t count = groups->RecordCount();
    for (int64_t i = 0; i < count; ++i) {
      auto stand = divisionOfId.find(groups->Get(i, vazba).AsFloat());
      if (stand == divisionOfId.end() || !thirty.count(stand->second) || !repeated.insert(stand->second).second)
        continue;
      db::Record row = groups->Read(i);
      row[size_t(id)] = db::Value::Float(900000 + stand->second);
      groups->Insert(row);
    }
    groups->Flush();
    ASSERT_EQ(repeated.size(), 30u);
  }
  p.Vytvor();
  p.kont->ButOdpojVseClick();
  p.responder.Expect(rtl::mrOk, "vyskytuje se duplicitní označení porostní skupiny");
  p.kont->ButVseClick();
  EXPECT_EQ(p.kont->Edit1->Text(), "Kontroly provedeny");
  ASSERT_EQ(p.responder.Shown.size(), 1u) << ::testing::PrintToString(p.responder.Shown);
  const std::string& shown = p.responder.Shown[0];
  std::string divisions;
  for (size_t i = 0; i < 30; ++i) divisions += (divisions.empty() ? "" : ", ") + rtl::IntToStr(p.data.Divisions[i]);
  EXPECT_NE(shown.find("\n… a dalších 10\nOdmítnuté řádky jsou v odděleních: " + divisions), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with(divisions)) << shown;
}
