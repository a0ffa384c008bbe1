// The controls beyond the basic form: lines of memos, rich text files, speed
// buttons, splitters, gauges, status bars, the clipboard, the cursor and release.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "UiTestSupport.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"

namespace {


struct ControlsTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override { delete form; }
  template <class T>
  T* Add(int l, int t, int w, int h) {
    T* c = new T(form);
    c->SetParent(form);
    c->SetBounds(l, t, w, h);
    return c;
  }
  TForm* form = nullptr;
};

TEST_F(ControlsTest, MemoLinesCountLinesNotTheEmptyEndAfterTheLastLineEnd) {
  TMemo* m = Add<TMemo>(0, 0, 200, 100);
  EXPECT_EQ(m->Lines().Count(), 0);
  m->Lines().Add("");
  EXPECT_EQ(m->Lines().Count(), 1);
  m->Lines().Add(W("druhý"));
  m->Lines().Insert(0, "nula");
  EXPECT_EQ(m->Lines().Text(), W("nula\r\n\r\ndruhý\r\n"));
  m->Lines().Delete(1);
  m->Lines().SetStrings(1, W("třetí"));
  EXPECT_EQ(m->Lines().Text(), W("nula\r\ntřetí\r\n"));
  EXPECT_THROW(m->Lines().Strings(2), EListError);
  EXPECT_THROW(m->Lines().Delete(-1), EListError);
  m->SetText("a\r\nb");  // typed text without a last line end
  EXPECT_EQ(m->Lines().Count(), 2);
  m->Lines().Add("c");
  EXPECT_EQ(m->Text(), "a\r\nb\r\nc\r\n");
}

TEST_F(ControlsTest, RichTextKeepsColoursThroughAnRtfFileAndTxtStaysPlain) {
  rtl::test::TempDir dir;
  TRichEdit* r = Add<TRichEdit>(0, 0, 300, 100);
  r->Lines().Add(W("Černá řádka"));
  r->SetSelStart(r->GetTextLen());
  r->SetSelColor(clRed);
  r->SetSelText(W("červený {text} \\"));
  EXPECT_TRUE(r->Modified());
  r->SaveToFile(dir.File("p.rtf"));
  r->SaveToFile(dir.File("p.TXT"));
  EXPECT_EQ(dir.Read("p.TXT"), W("Černá řádka\r\nčervený {text} \\"));
  std::string rtf = dir.Read("p.rtf");
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("\\'c8ern"), std::string::npos);  // Č as its code-page byte

  TRichEdit* back = Add<TRichEdit>(0, 100, 300, 100);
  back->LoadFromFile(dir.File("p.rtf"));
  EXPECT_EQ(back->Text(), W("Černá řádka\r\nčervený {text} \\"));
  EXPECT_FALSE(back->Modified());
  back->SetSelStart(back->FindText(W("červený"), 0, -1, true));
  back->SetSelLength(1);
  EXPECT_EQ(back->SelColor(), clRed);
  EXPECT_EQ(back->CaretPos().Y, 1);
  EXPECT_EQ(back->FindText(W("ČERVENÝ"), 0, -1, false), 12);
  EXPECT_EQ(back->FindText(W("Černá"), 1, -1, true), -1);
}

TEST_F(ControlsTest, SpeedButtonsOfOneGroupStayDownOneAtATime) {
  auto* a = Add<TSpeedButton>(0, 0, 23, 22);
  auto* b = Add<TSpeedButton>(30, 0, 23, 22);
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  a->SetDown(true);
  form->Show();
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  QTest::mouseClick(b->Widget(), Qt::LeftButton);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  QTest::mouseClick(b->Widget(), Qt::LeftButton);
  EXPECT_TRUE(b->Down());  // without AllowAllUp one stays down
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, SplitterResizesTheControlBeforeIt) {
  auto* tree = Add<TPanel>(0, 0, 233, 100);
  tree->SetAlign(TAlign::alLeft);
  auto* split = new TSplitter(form);
  split->SetParent(form);
  split->SetLeft(300);
  auto* list = Add<TPanel>(0, 0, 50, 50);
  list->SetAlign(TAlign::alClient);
  EXPECT_EQ(split->Left(), 233);
  split->MinSize = 50;
  split->MoveBy(-300);
  EXPECT_EQ(tree->Width(), 50);
  EXPECT_EQ(list->Left(), 53);
  split->MoveBy(100);
  EXPECT_EQ(tree->Width(), 150);
}

TEST_F(ControlsTest, GaugeAndStatusBarShowTheirValues) {
  auto* g = Add<TGauge>(0, 0, 386, 14);
  g->SetMaxValue(200);
  g->SetProgress(50);
  g->AddProgress(500);
  EXPECT_EQ(g->Progress(), 200);
  EXPECT_EQ(static_cast<QProgressBar*>(g->Widget())->value(), 200);
  g->SetMaxValue(100);
  EXPECT_EQ(g->Progress(), 100);

  auto* sb = new TStatusBar(form);
  sb->SetParent(form);
  EXPECT_EQ(sb->Top(), form->ClientHeight() - 19);
  EXPECT_EQ(sb->Width(), form->ClientWidth());
  sb->AddPanel(60);
  sb->AddPanel(80);
  sb->SetPanelText(1, W("Změněno"));
  EXPECT_EQ(sb->PanelText(1), W("Změněno"));
  bool shown = false;
  for (auto* l : sb->Widget()->findChildren<QLabel*>()) shown |= l->text() == QString::fromUtf8("Změněno");
  EXPECT_TRUE(shown);
}

// The pixels of a widget as it paints itself now.
QImage Painted(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Where two pictures of one size differ by more than `tolerance` in a
// channel, the four corners aside (the status line's frame has square
// corners where the style rounds them); `frameOnly` looks at the three
// pixels along each edge alone.
int DifferingPixels(const QImage& a, const QImage& b, int tolerance = 0, bool frameOnly = false) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const bool nearX = x < 3 || x >= a.width() - 3, nearY = y < 3 || y >= a.height() - 3;
      if ((nearX && nearY) || (frameOnly && !nearX && !nearY)) continue;
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
          std::abs(qBlue(p) - qBlue(q)) > tolerance)
        ++differing;
    }
  return differing;
}

// A status line shows its text as the edit shows the same text: the text's
// pixels where the edit puts them (the end in view when it is wider than the
// box), the colours, the frame or none, the disabled look.
TEST_F(ControlsTest, AStatusLineShowsItsTextAsTheEditDoes) {
  auto* focused = Add<TButton>(10, 100, 75, 25);
  form->Show();
  focused->SetFocus();
  struct TCase {
    const char* what;
    std::string text;
    std::function<void(TEdit&)> set = [](TEdit&) {};
  };
  const TCase cases[] = {
      {"a progress line", W("Pred uloz porost  112Ab4")},
      {"Czech letters", W("Načteno oddělení 12: Žďár, Čeřovka")},
      {"wider than the box", W("Porost: ODD 339 DIL A POR a1 skupina 2 etáž 01 dřevina SM a zalesnění")},
      {"blank", ""},
      {"control characters", "a\tb\r\nc"},
      {"another font", W("Převod dat"), [](TEdit& e) { e.Font().SetName("Small Fonts"); }},
      {"coloured", W("Kontrola"), [](TEdit& e) { e.SetColor(clYellow); }},
      {"without a frame", W("Kontrola"), [](TEdit& e) { e.SetBorderStyle(TBorderStyle::bsNone); }},
      {"disabled", W("Kontrola"), [](TEdit& e) { e.SetEnabled(false); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto* edit = Add<TEdit>(10, 10, 190, 21);
    c.set(*edit);
    ASSERT_FALSE(edit->Widget()->hasFocus());
    edit->SetText(c.text);
    const QImage asEdit = Painted(edit->Widget());
    edit->SetStatusLine(true);
    edit->SetText("x");
    edit->SetText(c.text);
    EXPECT_EQ(edit->Text(), c.text);
    const QImage asStatusLine = Painted(edit->Widget());
    EXPECT_EQ(DifferingPixels(asEdit, asStatusLine), 0);
    delete edit;
  }
  // With the focus, the frame is the focused edit's (the edit shows a
  // cursor, the status line none).
  auto* edit = Add<TEdit>(10, 10, 190, 21);
  edit->SetFocus();
  ui::test::ProcessEvents();
  edit->SetText(W("Pred uloz porost  112Ab4"));
  const QImage asEdit = Painted(edit->Widget());
  edit->SetStatusLine(true);
  edit->SetText(W("Pred uloz porost  112Ab4"));
  ASSERT_TRUE(edit->Widget()->hasFocus());
  EXPECT_EQ(DifferingPixels(asEdit, Painted(edit->Widget()), 2, true), 0);
}

// The text set into a status line is the box's text for every reader, and
// the user who clicks into the box edits that text; a handler of changes
// hears of each one.
TEST_F(ControlsTest, AStatusLineHoldsItsTextForReadersTheUserAndHandlers) {
  auto* edit = Add<TEdit>(10, 10, 190, 21);
  auto* other = Add<TEdit>(10, 40, 190, 21);
  edit->SetStatusLine(true);
  form->Show();
  ui::test::ProcessEvents();
  edit->SetText(W("Načteno"));
  EXPECT_EQ(edit->Text(), W("Načteno"));
  EXPECT_EQ(edit->SelStart(), 7);
  edit->SetText(W("Uloženo"));
  edit->SelectAll();
  EXPECT_EQ(edit->SelText(), W("Uloženo"));
  edit->SetText(W("Uloženo oddělení"));
  ui::test::Click(edit);
  ui::test::TypeText(edit, W(" 12"));
  EXPECT_EQ(edit->Text(), W("Uloženo oddělení 12"));
  other->SetFocus();
  edit->SetText(W("Hotovo"));
  EXPECT_EQ(edit->Text(), W("Hotovo"));
  edit->SetStatusLine(false);
  EXPECT_EQ(edit->Text(), W("Hotovo"));
  EXPECT_EQ(static_cast<QLineEdit*>(edit->Widget())->text(), QString::fromUtf8("Hotovo"));

  std::vector<std::string> heard;
  edit->SetStatusLine(true);
  edit->OnChange = [&](TObject*) { heard.push_back(edit->Text()); };
  edit->SetText("1");
  edit->SetText("2");
  EXPECT_EQ(heard, (std::vector<std::string>{"1", "2"}));
}

// A repaint of a status line paints the line alone: neither the window
// behind it nor the controls beside it.
TEST_F(ControlsTest, AStatusLineRepaintsItsOwnRectangleOnly) {
  auto* edit = Add<TEdit>(10, 10, 190, 21);
  auto* beside = Add<TEdit>(200, 10, 100, 21);
  edit->SetStatusLine(true);
  form->Show();
  beside->SetFocus();  // the focus elsewhere, as on a button that started a routine
  ui::test::ProcessEvents();
  struct TPaints : QObject {
    std::map<QObject*, int> count;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++count[o];
      return false;
    }
  } paints;
  for (QWidget* w : {form->Widget(), edit->Widget(), beside->Widget()}) w->installEventFilter(&paints);
  QTest::qWait(20);  // the line last drawn a frame ago: a repaint is made at once
  edit->SetText(W("Pred uloz porost  1A1"));
  edit->Repaint();
  EXPECT_EQ(paints.count[edit->Widget()], 1);
  EXPECT_EQ(paints.count[form->Widget()], 0);
  EXPECT_EQ(paints.count[beside->Widget()], 0);
  // A box the user types in is the edit again, painted as usual, until
  // the program writes the next line; the focus alone changes nothing.
  edit->SetFocus();
  const auto repainted = [&] {
    ui::test::ProcessEvents();
    QTest::qWait(20);
    paints.count.clear();
    edit->Repaint();
    return std::pair(paints.count[edit->Widget()], paints.count[form->Widget()]);
  };
  EXPECT_EQ(repainted(), std::pair(1, 0));
  ui::test::TypeText(edit, "x");
  EXPECT_EQ(repainted(), std::pair(1, 1));
  edit->SetText(W("Pred uloz porost  1A2"));
  EXPECT_EQ(repainted(), std::pair(1, 0));
}

// Lines written faster than a display shows pictures, as a routine writes
// one per stand, each repainted and the queued messages let run after it:
// the box holds each line as it is set, is drawn at most once a frame, the
// line set last in each, and the last line is drawn when the frame ends
// though no line follows it.
TEST_F(ControlsTest, AStatusLineWrittenFasterThanFramesIsDrawnOnceAFrameWithTheLineSetLast) {
  auto* edit = Add<TEdit>(10, 10, 190, 21);
  edit->SetStatusLine(true);
  form->Show();
  ui::test::ProcessEvents();
  using Clock = std::chrono::steady_clock;
  struct TPaints : QObject {
    TEdit* edit = nullptr;
    std::vector<std::pair<Clock::time_point, std::string>> drawn;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) drawn.emplace_back(Clock::now(), edit->Text());
      return false;
    }
  } paints;
  paints.edit = edit;
  edit->Widget()->installEventFilter(&paints);
  QTest::qWait(20);
  const Clock::time_point start = Clock::now();
  int lines = 0;
  std::vector<std::string> set;
  while (Clock::now() - start < std::chrono::milliseconds(120)) {
    const std::string line = "Pred uloz porost  " + std::to_string(++lines);
    edit->SetText(line);
    set.push_back(line);
    ASSERT_EQ(edit->Text(), line);
    edit->Repaint();
    QCoreApplication::processEvents();
    if (lines == 1) {
      ASSERT_EQ(paints.drawn.size(), 1u) << "the first line is drawn at once";
      EXPECT_EQ(paints.drawn[0].second, line);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const size_t duringLines = paints.drawn.size();
  EXPECT_GT(duringLines, 1u) << "the box moved while the lines were written";
  EXPECT_LE(double(duringLines), seconds * 60 + 1) << lines << " lines";
  for (size_t i = 1; i < paints.drawn.size(); ++i)
    EXPECT_GE(paints.drawn[i].first - paints.drawn[i - 1].first, std::chrono::milliseconds(16)) << i;
  for (const auto& [when, text] : paints.drawn) EXPECT_NE(std::find(set.begin(), set.end(), text), set.end());
  QTest::qWait(40);
  ASSERT_GT(paints.drawn.size(), 0u);
  EXPECT_EQ(paints.drawn.back().second, set.back());
  EXPECT_LE(paints.drawn.size(), duringLines + 1) << "the last line is drawn once";
}

TEST_F(ControlsTest, ClipboardCursorBeepAndHints) {
  ui::SetClipboardText(W("Dřevina"));
  EXPECT_TRUE(ui::ClipboardHasText());
  EXPECT_EQ(ui::ClipboardText(), W("Dřevina"));

  Application().SetCursor(crHourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Application().SetCursor(crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  uint64_t beeps = rtl::BeepCount();
  rtl::Beep();
  EXPECT_EQ(rtl::BeepCount(), beeps + 1);

  auto* b = Add<TButton>(0, 0, 75, 25);
  b->SetHint(W("Uložit model|Uloží model do souboru"));
  b->SetShowHint(true);
  EXPECT_EQ(b->Widget()->toolTip(), QString::fromUtf8("Uložit model"));
}

TEST_F(ControlsTest, ReleasedFormIsFreedAfterTheEventsOfTheMoment) {
  TForm* dlg = new TForm(nullptr);
  bool destroyed = false;
  dlg->OnDestroy = [&](TObject*) { destroyed = true; };
  dlg->Show();
  dlg->Release();
  EXPECT_FALSE(destroyed);
  Application().ProcessMessages();
  EXPECT_TRUE(destroyed);
}

TEST_F(ControlsTest, ClosingTheMainFormEndsTheProgram) {
  TForm* main = ui::CreateForm<TForm>();
  EXPECT_EQ(ui::MainForm(), main);
  main->Show();
  main->Close();
  EXPECT_TRUE(Application().Terminated());
  Application().ResetTerminated();
  // Qt keeps the request to quit until its loop has run once: without this,
  // every later modal loop of the test program would end at once.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
  delete main;
  EXPECT_EQ(ui::MainForm(), nullptr);
}

}  // namespace
