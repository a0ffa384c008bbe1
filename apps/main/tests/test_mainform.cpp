// The main window: frame, window size from Rdz.ini, the fields' places, the
// guard of the first fields, code-list boxes' drop-down limits and scaling.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "forest/PropertyDescriptors.h"
#include "print/Bitmap.h"
#include "framework/TextFunctions.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/TestSupport.h"
#include "MainFormOnMemoryUnit.h"
#include "SilvarexTestSupport.h"
#include "silvarex/MainForm.h"
#include "ui/Grids.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/ComboBoxMuj.h"
#include "unit/ComboBoxMujOdd.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

namespace fs = std::filesystem;

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::EnsureApplication();
    rtl::SetHomeFolder(home.Path());
    CopySampleCodeLists(home.Path());
  }
  void TearDown() override {
    form.reset();
    Application().ProcessMessages();
    rtl::SetHomeFolder("");
  }

  void Rdz(const std::string& text) { home.Write("Rdz.ini", text); }

  TMainForm& Create() {
    form = std::make_unique<TMainForm>();
    form->OnCreate(form.get());
    return *form;
  }

  template <class T = TControl>
  T& Get(const std::string& name) {
    auto* c = dynamic_cast<T*>(form->FindControl(name));
    if (!c) throw std::runtime_error("missing " + name);
    return *c;
  }

  rtl::test::TempDir home;
  std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormTest, WindowSizeFromRdzIni) {
  struct Case {
    const char* ini;
    int width, height;
    bool wide;
  } cases[] = {
      {"", 734, 519, false},
      {"[monitor]\r\nSirkaHlavnihoFormulare=0\r\nVyskaHlavnihoFormulare=0\r\n", 734, 519, false},
      {"[monitor]\r\nSirkaHlavnihoFormulare=abc\r\n", 734, 519, false},
      {"[monitor]\r\nSirkaHlavnihoFormulare=800x\r\nVyskaHlavnihoFormulare=600\r\n", 800, 600, false},
      {"[Monitor]\r\nSirokouhly=ano\r\n", 734, 519, false},
      {"[Monitor]\r\nSirokouhly=ANO\r\nSirkaHlavnihoFormulare=800\r\nVyskaHlavnihoFormulare=600\r\n", 670, 565, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Rdz(c.ini);
    TMainForm& f = Create();
    EXPECT_EQ(f.Width(), c.width);
    EXPECT_EQ(f.Height(), c.height);
    EXPECT_EQ(f.Sirokouhly, c.wide);
    EXPECT_TRUE(f.MenitVelikostPrvku);
    EXPECT_EQ(f.Left(), 150);
    EXPECT_EQ(f.Top(), 64);
  }
}

TEST_F(MainFormTest, WidescreenTakesRatioBeforeTheChangeAndNarrowsButtons) {
  Rdz("[Monitor]\r\nSirokouhly=ANO\r\n");
  TMainForm& f = Create();
  EXPECT_DOUBLE_EQ(f.PomerStran, 519.0 / 734);
  EXPECT_EQ(f.PuvodniSirka, 734);
  EXPECT_EQ(f.Panel1->Width(), 637);
  EXPECT_EQ(f.Panel1->Height(), 485);
  EXPECT_EQ(f.ButZaloh->Left(), 96);
  EXPECT_EQ(f.ButZaloh->Width(), 34);
  EXPECT_EQ(f.ButZaloh->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(Get("stGrmDrevina").Height(), 163);
  EXPECT_EQ(Get<TStringGridMujJednoPole>("StGrm1ODD").GetMheight(), 22);
  EXPECT_EQ(Get<TStringGridMuj>("stGrmDrevina").DefaultRowHeight(), 22);
  EXPECT_EQ(Get<TStringGridMuj>("stGrmDrevina").TitleFont().Name(), "MS Sans Serif");
}

TEST_F(MainFormTest, FrameAndVersion) {
  TMainForm& f = Create();
  EXPECT_TRUE(f.KeyPreview);
  EXPECT_FALSE(f.Scaled);
  EXPECT_EQ(f.Font().Name(), "MS Sans Serif");
  EXPECT_EQ(f.Font().Size(), 8);
  EXPECT_EQ(f.LFileVersion->Caption().rfind("Verze:", 0), 0u);
  EXPECT_EQ(f.Panel1->Left(), 0);
  EXPECT_EQ(f.Panel1->Top(), 26);
  EXPECT_EQ(f.Panel1->Width(), 717);
  EXPECT_EQ(f.Panel1->Height(), 455);
  EXPECT_EQ(f.ButCisPHS->Top(), 32);
  EXPECT_EQ(f.ButCisPHS->Font().Name(), "Small Fonts");
  EXPECT_FALSE(f.LZadnaSkupina->Visible());
  EXPECT_EQ(f.LZadnaSkupina->Caption(), "Porost neobsahuje žádnou skupinu. ");
  EXPECT_EQ(f.LesniCelek, nullptr);
}

TEST_F(MainFormTest, GeometryOfEveryLevel) {
  Create();
  auto& odd = Get<TStringGridMujJednoPole>("StGrm1ODD");
  EXPECT_EQ(odd.Left(), 6);
  EXPECT_EQ(odd.Top(), 12);
  EXPECT_EQ(odd.GetMwidth(), 35);
  auto& cobOdd = Get<TComboBoxMujOdd>("CobODD");
  EXPECT_EQ(cobOdd.Width(), 51);
  EXPECT_EQ(cobOdd.Top(), 11);
  TLabel* label = form->LabelOf("StGrm1ODD");
  ASSERT_NE(label, nullptr);
  EXPECT_LE(std::abs(ControlCenterX(label) - ControlCenterX(&cobOdd)), 1);
  EXPECT_EQ(label->Top(), 1);
  EXPECT_EQ(form->ButPrOdd->Top(), cobOdd.Top() + cobOdd.Height() + 2);
  EXPECT_EQ(form->ButPrOdd->Left(), 6);
  EXPECT_EQ(form->ButPrPor->Left(), 94 - 11);
  EXPECT_EQ(form->ButKopPor->Left(), 83 + 22 + 2);

  auto& psk = Get<TComboBoxMujName>("CobMunPSK");
  EXPECT_EQ(psk.Left(), 6);
  EXPECT_EQ(psk.Width(), 120);
  EXPECT_EQ(psk.Top(), 97);
  EXPECT_EQ(form->LabelOf("StGrm1PSK")->Left(), 12);
  EXPECT_EQ(form->ButKopPSK->Left(), 6 + 22 + 7);
  EXPECT_EQ(form->ButNMD_DTO->Height(), 26);
  EXPECT_EQ(form->ButNMD_DTO->Left(), 717 - 44 - 2);
  EXPECT_EQ(form->ButNMD_DTO->Top(), Get("StGrm1PSK_TEXT").Top() - 27);

  auto& drev = Get<TStringGridMuj>("stGrmDrevina");
  EXPECT_EQ(drev.Left(), 0);
  EXPECT_EQ(drev.Width(), 604);
  EXPECT_EQ(drev.Height(), 133);
  EXPECT_TRUE(drev.AutoRowHeight);
  EXPECT_EQ(drev.Top(), Get("StGrm1ETAZ_PP").Top() + Get("StGrm1ETAZ_PP").Height() + 2);
  auto& posk = Get<TStringGridMuj>("stGrmPoskozeni");
  EXPECT_EQ(posk.Left(), 612);
  EXPECT_FALSE(posk.Visible());

  auto& porV = Get("StGrm1POR_V");
  EXPECT_EQ(Get("StGrm1POR_TEXT").Top(), porV.Top() + porV.Height() + 3);
  EXPECT_EQ(porV.Top(), 43);
  EXPECT_EQ(Get("stGrm1Cil_HS").Top(), 130);
  EXPECT_EQ(Get("stGrm1KodLokDruh").Top(), 449);
  EXPECT_EQ(Get("StGrm1HS").Top(), 255);
  EXPECT_EQ(Get("StGrm1KVAL_HS").Top(), 286);

  auto& pskV = Get<TStringGridMujJednoPole>("StGrm1PSK_V");
  EXPECT_EQ(pskV.TypPolozky, 'F');
  EXPECT_EQ(pskV.DesMista, 4);
  EXPECT_EQ(pskV.DoubleWidth, 6);
  EXPECT_EQ(pskV.DoublePrec, 2);
  EXPECT_FALSE(RefusesTypedValue("1,2345", 6, 8, 'F', 4));
  EXPECT_TRUE(RefusesTypedValue("1,23456", 7, 8, 'F', 4));

  // A code-list field: the box over the grid, 15 wider, its label centred over the box.
  auto& kval = Get<TStringGridMujJednoPole>("StGrm1KVAL_P");
  auto& cob = Get<TComboBoxCiselnik>("CobKVAL_P");
  EXPECT_EQ(cob.Pole, &kval);
  EXPECT_EQ(cob.Left(), 511);
  EXPECT_EQ(cob.Top(), kval.Top() - 1);
  EXPECT_EQ(cob.Width(), 16 + 15);
  EXPECT_EQ(cob.MaxWidth, 200);
  EXPECT_GT(cob.Items().Count(), 0);
  EXPECT_LE(std::abs(ControlCenterX(form->LabelOf("StGrm1KVAL_P")) - ControlCenterX(&cob)), 1);
  EXPECT_EQ(Get<TComboBoxCiselnik>("CobPLT").ZpPrevodu, 3);
  ASSERT_NE(Get<TComboBoxCiselnik>("CobPLT").Hodnoty(), nullptr);
  EXPECT_EQ(Get<TComboBoxCiselnik>("CobMAJ_KOD").Items().Count(), 0);  // filled at start-up
  EXPECT_EQ(Get<TComboBoxCiselnikProGrid>("CobIMISE").Grid, &drev);
  EXPECT_FALSE(Get("CobIMISE").Visible());
}

TEST_F(MainFormTest, SpeciesGridColumnsInTheirOrder) {
  Create();
  auto& drev = Get<TStringGridMuj>("stGrmDrevina");
  const char* visible[] = {"Dřev.", "Zast.", "D",  "H",  "Bon",   "Vtab",  "Vs/ha", " Vs ", " N ", "G",
                           "Gn.",   "P",     "Exh.", "%S", "Kv.", "%", "TV/Ha", "TV",    "TO",   "Pošk.",
                           "GP",    "GPO",   "RS"};
  ASSERT_EQ(drev.ColCount(), static_cast<int>(std::size(visible)));
  for (int i = 0; i < drev.ColCount(); ++i) EXPECT_EQ(drev.Cells(i, 0), visible[i]) << i;
  EXPECT_EQ(drev.ColWidths(0), 30);
  EXPECT_EQ(drev.ColumnDescriptor(drev.FindColumnIndex("IMISE"))->MaxZnaku, 3);
  auto& tel = Get<TStringGridMuj>("stGrmCISLO_TEL");
  EXPECT_EQ(tel.ColCount(), 1);
  EXPECT_EQ(tel.PrvniRadaHeigth, 0);
  EXPECT_EQ(tel.Height(), 52);
  EXPECT_EQ(Get<TStringGridMuj>("stGrmKategorie1").DefaultRowHeight(), 20);
  EXPECT_EQ(Get<TStringGridMuj>("stGrmZalesneni").ColCount(), 3);
}

TEST_F(MainFormTest, EveryFieldIsFoundByNameWithoutRegardToCase) {
  Create();
  for (const TMainField& f : MainFormFields()) {
    std::string lower = f.Name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(form->FindControl(lower), nullptr) << f.Name;
    if (f.Combo) {
      EXPECT_NE(form->FindControl(f.Combo), nullptr) << f.Combo;
    }
  }
  for (const char* name : {"ButPrDil", "ButPrPor", "ButKopPor", "ButKopPSK", "ButNMD_DTO", "PopupMenu1", "PopupCisPHS"})
    EXPECT_NE(form->FindControl(name), nullptr) << name;
  // The first eleven in creation order.
  const char* first[] = {"CobODD",    "StGrm1ODD",   "CobMunDIL",         "stGrm1DIL",         "CobMunPOR",    "StGrm1POR",
                         "StGrm1POR_P", "StGrm1ORG_UROVEN2", "StGrm1ORG_UROVEN1", "CobPAS_OHR", "StGrm1PAS_OHR"};
  int previous = -1;
  for (const char* name : first) {
    int index = -1;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (form->Components(i)->Name() == name) index = i;
    EXPECT_GT(index, previous) << name;
    previous = index;
  }
}

// A window whose construction fails at one named field.
class FailingMainForm : public TMainForm {
 public:
  explicit FailingMainForm(std::string failAt) : failAt_(std::move(failAt)) {}

 protected:
  void CreateField(const TMainField& field) override {
    if (field.Name == failAt_) throw Exception("Pole nelze vytvořit.");
    TMainForm::CreateField(field);
  }

 private:
  std::string failAt_;
};

TEST_F(MainFormTest, AFailureAmongTheFirstFieldsNamesItsStepAndGoesOn) {
  rtl::test::Responder().Expect(rtl::mrOk, "Pozor chyba toto číslo potřebuji=");
  form = std::make_unique<FailingMainForm>("StGrm1ORG_UROVEN2");
  form->OnCreate(form.get());
  ASSERT_EQ(rtl::test::Responder().Shown.size(), 1u);
  std::string step = rtl::test::Responder().Shown[0].substr(std::string("Pozor chyba toto číslo potřebuji=").size());
  EXPECT_EQ(step, std::to_string(form->KrokVytvareni));
  EXPECT_GT(form->KrokVytvareni, 0);
  EXPECT_NE(form->FindControl("StGrm1POR_P"), nullptr);
  EXPECT_EQ(form->FindControl("StGrm1ORG_UROVEN1"), nullptr);
  EXPECT_EQ(form->FindControl("StGrm1PAS_OHR"), nullptr);
  for (const char* name : {"stGrm1KAT_SPEC", "stGrmDrevina", "cobPOSKOZ_D", "ButPrOdd", "ButKopPSK"})
    EXPECT_NE(form->FindControl(name), nullptr) << name;
}

TEST_F(MainFormTest, AMissingTableOfAnOtherCodeFieldIsReportedByItsLoader) {
  // The stand's zone box reads its code column too: its loader reports the
  // missing table with its own marker and the construction goes on.
  fs::remove(fs::path(home.Path()) / "ciselnik" / "CIS_PAOH.DB");
  rtl::test::Responder().Expect(rtl::mrOk, "Cau pozor chyba NactiZTabulkyIJinySloupec toto číslo potřebuji=A");
  Create();
  EXPECT_EQ(Get<TComboBoxCiselnik>("CobPAS_OHR").Items().Count(), 0);
  EXPECT_NE(form->FindControl("stGrm1KAT_SPEC"), nullptr);
}

TEST_F(MainFormTest, AFailureAfterTheFirstFieldsSkipsTheRest) {
  rtl::test::Responder().Expect(rtl::mrOk, "Pole nelze vytvořit.");
  form = std::make_unique<FailingMainForm>("StGrm1VEK");
  form->OnCreate(form.get());
  EXPECT_NE(form->FindControl("StGrm1ZAKM"), nullptr);
  EXPECT_EQ(form->FindControl("StGrm1VEK"), nullptr);
  EXPECT_EQ(form->FindControl("stGrmDrevina"), nullptr);
  form.reset();
  // A plain code list that cannot be opened raises to the application's handler.
  fs::remove(fs::path(home.Path()) / "ciselnik" / "CIS_ZJZ.DB");
  rtl::test::Responder().Expect(rtl::mrOk, "CIS_ZJZ.DB");
  Create();
  EXPECT_NE(form->FindControl("StGrm1Rok_zjisteni_zasoby"), nullptr) << "created before the failing box";
  EXPECT_EQ(form->FindControl("StGrm1ZAKM"), nullptr);
}

TEST_F(MainFormTest, LimitComboLeft) {
  Create();
  TComboBoxCiselnik combo;
  combo.MaxWidth = 200;
  struct Case {
    int left, expected;
  } cases[] = {{524, -1111}, {525, 524}, {600, 524}, {0, -1111}};
  for (const Case& c : cases) {
    combo.SetLeft(c.left);
    TMainForm::LimitComboLeft(&combo, 734);
    EXPECT_EQ(combo.MaxLeft, c.expected) << c.left;
  }
  EXPECT_EQ(Get<TComboBoxCiselnik>("CobTV_NAL").MaxLeft, 734 - 420 - 10);
  EXPECT_EQ(Get<TComboBoxCiselnik>("CobHOSP_TV").MaxLeft, -1111);
  EXPECT_EQ(Get<TComboBoxCiselnik>("CobSDR_POR").MaxLeft, -1111);  // not limited
}

// The hook answers a size request; the user's resize of the shown window
// (the window system's, as dragging the frame gives it) goes through the
// same hook and the window takes the answer.
TEST_F(MainFormTest, ResizeKeepsTheAspectRatioAndScales) {
  struct Case {
    int width, height, acceptedWidth, acceptedHeight;
  } cases[] = {{1468, 1038, 1468, 1038}, {1468, 600, 849, 600}, {800, 700, 800, 566}, {900, 519, 900, 519}};
  for (bool byUser : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + (byUser ? " by the user" : " by the hook"));
    TMainForm& f = Create();
    auto& drev = Get<TStringGridMuj>("stGrmDrevina");
    auto& cob = Get<TComboBoxCiselnik>("CobKVAL_P");
    auto& field = Get<TStringGridMujJednoPole>("StGrm1KVAL_P");
    int w = c.width, h = c.height;
    if (byUser) {
      f.OnShow = nullptr;  // the empty window, without the start-up
      f.Show();
      ui::test::ProcessEvents();
      ui::test::ResizeByUser(&f, c.width, c.height);
      ui::test::ProcessEvents();
      w = f.Width(), h = f.Height();
      const TRect shown = ui::test::ScreenRect(&f);
      EXPECT_EQ(shown.Width(), c.acceptedWidth - f.FrameWidth());
      EXPECT_EQ(shown.Height(), c.acceptedHeight - f.FrameHeight());
      EXPECT_NEAR(Get("Panel1").Width(), rtl::RoundHalfEven(717 * static_cast<double>(h) / 519), 1);
    } else {
      bool resize = false;
      f.OnCanResize(&f, w, h, resize);
      EXPECT_TRUE(resize);
    }
    EXPECT_EQ(w, c.acceptedWidth);
    EXPECT_EQ(h, c.acceptedHeight);
    auto scaled = [&](int v) { return static_cast<int>(rtl::RoundHalfEven(v * static_cast<double>(h) / 519)); };
    if (h == 519) {
      EXPECT_EQ(drev.Height(), 133);
      EXPECT_EQ(drev.ColWidths(0), 30);
      continue;
    }
    EXPECT_NEAR(drev.Height(), scaled(133), 1);
    EXPECT_NEAR(drev.Width(), scaled(604), 1);
    EXPECT_EQ(drev.ColWidths(0), scaled(30));
    EXPECT_EQ(drev.DefaultRowHeight(), scaled(18));
    EXPECT_EQ(drev.PrvniRadaHeigth, scaled(12));
    EXPECT_EQ(cob.MaxWidth, scaled(200));
    EXPECT_EQ(cob.MinWidth, cob.Width());
    EXPECT_EQ(field.GetMwidth(), cob.Width() - 15);
    EXPECT_EQ(f.AltPozice[0], scaled(186));
    if (h == 1038) {
      EXPECT_EQ(Get("StGrm1ODD").Left(), 12);
      EXPECT_EQ(form->LabelOf("StGrm1ODD")->Font().Name(), "MS Sans Serif");  // 14 points now
    }
  }
}

// Everything the scaling sets: the geometry, font and visibility of every
// control, the lengths the code-list boxes and the grids keep, the window's
// font and the alternative positions; one line per component.
std::vector<std::string> LayoutOf(TMainForm& f) {
  auto font = [](const TFont& x) {
    return x.Name() + " " + std::to_string(x.Height()) + " " + std::to_string(static_cast<int>(x.Style()));
  };
  std::vector<std::string> lines{"form " + font(f.Font())};
  for (int32_t p : f.AltPozice) lines.back() += " " + std::to_string(p);
  for (int i = 0; i < f.ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(f.Components(i));
    if (!c) continue;
    const TRect r = c->BoundsRect();
    std::string line = c->Name() + " " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                       std::to_string(r.Width()) + "," + std::to_string(r.Height()) + " " + font(c->Font()) +
                       (c->Visible() ? "" : " hidden");
    if (auto* combo = dynamic_cast<TComboBoxCiselnik*>(c))
      line += " box " + std::to_string(combo->MinWidth) + " " + std::to_string(combo->MaxWidth) + " " +
              std::to_string(combo->MaxLeft);
    if (auto* grid = dynamic_cast<TStringGridMuj*>(c))
      line += " title " + std::to_string(grid->PrvniRadaHeigth) + " " + font(grid->TitleFont());
    if (auto* grid = dynamic_cast<TCustomGrid*>(c)) {
      line += " rows " + std::to_string(grid->DefaultRowHeight());
      for (int row = 0; row < grid->RowCount(); ++row) line += " " + std::to_string(grid->RowHeights(row));
      line += " columns";
      for (int col = 0; col < grid->ColCount(); ++col) line += " " + std::to_string(grid->ColWidths(col));
    }
    lines.push_back(line);
  }
  return lines;
}

// Equal layouts; otherwise the lines that differ.
::testing::AssertionResult SameLayout(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  if (actual.size() != expected.size()) failure << actual.size() << " lines, expected " << expected.size() << "\n";
  for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
    if (actual[i] != expected[i]) failure << actual[i] << "\n  expected " << expected[i] << "\n";
  return failure;
}

// The main window on a unit of one stand, shown, with sizes sent as the
// window system gives them: inside the frame, where 726 x 492 is the design
// size of 734 x 519.
class MainFormScaling : public MainFormOnMemoryUnit {
 protected:
  // Every grid bound: a species row with its damage row, damage shown.
  void BindEveryGrid() {
    TEtaz* etaz = AddGroupAndStorey(AddStand("1"));
    etaz->GetDrevinaMN()->SetNovyPrvekVzdy("DR");
    auto* species = static_cast<TDrevina*>(etaz->GetDrevinaMN()->GetAktualniPrvek());
    species->SetDR_ZKR("SM");
    species->GetPoskozeniMN()->SetNovyPrvekVzdy("P");
    PrezCeleSwitches().ZobrazovatPoskozeni = 1;
  }
  // A new window, shown at the design size.
  TMainForm& Shown() {
    form.reset();
    TMainForm& f = Refresh();
    f.Show();
    ui::test::ProcessEvents();
    return f;
  }
  static void Send(TMainForm& f, int width, int height) {
    ui::test::ResizeByUser(&f, width + f.FrameWidth(), height + f.FrameHeight());
    ui::test::ProcessEvents();
  }
  // The layout of a new window sized there in one step, its display refreshed.
  std::vector<std::string> OneStep(int width, int height) {
    TMainForm& f = Shown();
    Send(f, width, height);
    f.RefreshDisplay();
    return LayoutOf(f);
  }
};

// However the window comes to a size, its fields are those one step from
// the design size gives. A drag sends many small steps, some sizes more than
// once; taken up to 1100 x 760 and back, the window shows at each end the
// layout of a window sized there in one step, and at 726 x 492 the design
// layout itself; the display refreshed on the way (as a move to another
// stand does: it places the VORNA edition's fields and the damage grid)
// changes nothing of that.
TEST_F(MainFormScaling, TheLayoutDependsOnTheSizeAloneNotOnTheWayThere) {
  BindEveryGrid();
  lhc->VerzeProVorna = true;
  TMainForm& d = Shown();
  ASSERT_EQ(d.Width() - d.FrameWidth(), 726);
  ASSERT_EQ(d.Height() - d.FrameHeight(), 492);
  const std::vector<std::string> design = LayoutOf(d);
  Send(d, 1100, 760);
  d.RefreshDisplay();
  EXPECT_EQ(d.Width(), 1108);
  EXPECT_EQ(d.Height(), 783);  // 1108 x 519 / 734, rounded
  const std::vector<std::string> large = LayoutOf(d);
  ASSERT_NE(large, design);

  TMainForm& f = Shown();
  constexpr int kSteps = 40;
  auto drag = [&](int fromW, int fromH, int toW, int toH) {
    for (int k = 1; k <= kSteps; ++k) {
      const int w = fromW + (toW - fromW) * k / kSteps, h = fromH + (toH - fromH) * k / kSteps;
      // Some sizes come again, the last one more than once.
      const int times = k == kSteps ? 3 : k % 3 == 0 ? 2 : 1;
      for (int i = 0; i < times; ++i) Send(f, w, h);
      if (k == kSteps / 2) f.RefreshDisplay();
    }
    f.RefreshDisplay();
  };
  drag(726, 492, 1100, 760);
  EXPECT_TRUE(SameLayout(LayoutOf(f), large));
  drag(1100, 760, 726, 492);
  EXPECT_TRUE(SameLayout(LayoutOf(f), design));
  EXPECT_EQ(f.Width(), 734);
  EXPECT_EQ(f.Height(), 519);
}

// The labels whose caption their box does not hold, with the widths, and
// those reaching out of their panel.
std::vector<std::string> CutLabels(TMainForm& f) {
  std::vector<std::string> cut;
  for (const ui::test::TCaptionFault& fault : ui::test::CaptionFaults(f))
    if (dynamic_cast<TLabel*>(f.FindControl(fault.Control)) && fault.Problem.rfind("cut", 0) == 0)
      cut.push_back(fault.Control + " " + fault.Problem);
  for (int i = 0; i < f.ComponentCount(); ++i)
    if (auto* label = dynamic_cast<TLabel*>(f.Components(i)); label && label->Parent() == f.Panel1)
      if (label->Left() < 0 || label->Left() + label->Width() > f.Panel1->ClientWidth())
        cut.push_back(label->Name() + " out of the panel at " + std::to_string(label->Left()));
  return cut;
}

// A shrink to a small size (where the toolbar's buttons and the version
// label, which take the window's font, get fonts of their own) and to the
// least size the window allows, then larger ones: at each size every
// control's font and geometry are those of a window sized there in one step
// from the design size, and every field's label holds its caption whole.
TEST_F(MainFormScaling, ASmallSizeOnTheWayLeavesNoFontOrPlaceBehind) {
  BindEveryGrid();
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{600, 400}, {1100, 760}, {726, 492}, {1, 1}, {1100, 760}, {1300, 1000}, {726, 492}};
  std::vector<std::vector<std::string>> once;
  for (const Size& s : sizes) once.push_back(OneStep(s.width, s.height));
  TMainForm& f = Shown();
  for (size_t i = 0; i < std::size(sizes); ++i) {
    SCOPED_TRACE(std::to_string(sizes[i].width) + " x " + std::to_string(sizes[i].height));
    Send(f, sizes[i].width, sizes[i].height);
    f.RefreshDisplay();
    EXPECT_TRUE(SameLayout(LayoutOf(f), once[i]));
    if (sizes[i].width > 1) {
      EXPECT_EQ(CutLabels(f), std::vector<std::string>{});
    }
  }
}

// Maximized, the window keeps the window system's size and state and lays
// its fields out for the largest size of its ratio within it, every button
// on the screen; restored, it has the size, place and layout it had before.
TEST_F(MainFormScaling, AMaximizedWindowStaysOnTheScreenAndRestoredHasItsSizeBefore) {
  BindEveryGrid();
  TMainForm& f = Shown();
  Send(f, 800, 560);
  f.RefreshDisplay();
  const TRect before = ui::test::ScreenRect(&f);
  const std::vector<std::string> layout = LayoutOf(f);
  f.SetWindowState(TWindowState::wsMaximized);
  ui::test::ProcessEvents();
  f.RefreshDisplay();
  EXPECT_EQ(f.WindowState(), TWindowState::wsMaximized);
  const TRect window = ui::test::ScreenRect(&f);
  EXPECT_GT(window.Height(), before.Height());
  const int layoutHeight = f.LayoutHeight;
  EXPECT_LE(layoutHeight, window.Height() + f.FrameHeight());
  const std::vector<std::string> maximized = LayoutOf(f);
  int buttons = 0;
  for (int i = 0; i < f.ComponentCount(); ++i) {
    auto* button = dynamic_cast<TButton*>(f.Components(i));
    if (!button || !button->Showing()) continue;
    ++buttons;
    const TRect r = ui::test::ScreenRect(button);
    EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= ui::ScreenWidth() && r.Bottom <= ui::ScreenHeight() &&
                r.Right <= window.Right && r.Bottom <= window.Bottom)
        << button->Name() << " " << r.Left << "," << r.Top << " " << r.Right << "," << r.Bottom;
  }
  EXPECT_GT(buttons, 16);
  f.SetWindowState(TWindowState::wsNormal);
  ui::test::ProcessEvents();
  f.RefreshDisplay();
  EXPECT_EQ(f.WindowState(), TWindowState::wsNormal);
  EXPECT_EQ(ui::test::ScreenRect(&f), before);
  EXPECT_TRUE(SameLayout(LayoutOf(f), layout));
  // Maximized, the fields were those of a window of the layout's height
  // (a wider size keeps the height).
  TMainForm& g = Shown();
  Send(g, 3000, layoutHeight - g.FrameHeight());
  g.RefreshDisplay();
  ASSERT_EQ(g.LayoutHeight, layoutHeight);
  EXPECT_TRUE(SameLayout(LayoutOf(g), maximized));
}

// A size the window answered, given back by the window system (as a restore
// after a maximize gives the size before), is kept to the pixel: a tall
// request answered with its height, a wide one with its width, and the
// answer asked again (widths where the ratio rounds either way).
TEST_F(MainFormTest, AnAnsweredSizeGivenBackIsKept) {
  TMainForm& f = Create();
  auto answer = [&](int& w, int& h) {
    bool resize = false;
    f.OnCanResize(&f, w, h, resize);
    EXPECT_TRUE(resize);
  };
  for (int k = 300; k < 340; ++k)
    for (const bool tall : {true, false}) {
      int w = tall ? k : 3 * k, h = tall ? 3 * k : k;
      answer(w, h);
      const int answeredWidth = w, answeredHeight = h;
      answer(w, h);
      EXPECT_EQ(w, answeredWidth) << k << (tall ? " tall" : " wide");
      EXPECT_EQ(h, answeredHeight) << k << (tall ? " tall" : " wide");
    }
}

TEST_F(MainFormTest, ResizeWithScalingOffScalesNothing) {
  TMainForm& f = Create();
  f.MenitVelikostPrvku = false;
  int w = 1000, h = 300;
  bool resize = true;
  f.OnCanResize(&f, w, h, resize);
  EXPECT_TRUE(resize);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 300);
  EXPECT_EQ(Get("stGrmDrevina").Height(), 133);
  // Through the window's own resize as well.
  f.SetBounds(f.Left(), f.Top(), 1000, 300);
  EXPECT_EQ(f.Width(), 1000);
  EXPECT_EQ(Get("stGrmDrevina").Height(), 133);
}

TEST_F(MainFormTest, Screenshots) {
  struct Case {
    const char* ini;
    const char* name;
  } cases[] = {{"", "mainform"}, {"[Monitor]\r\nSirokouhly=ANO\r\n", "mainform_wide"}};
  for (const Case& c : cases) {
    Rdz(c.ini);
    TMainForm& f = Create();
    f.LFileVersion->SetCaption("Verze:1.0.0.0");
    f.LPopisVerze->SetCaption("");
    f.OnShow = nullptr;  // the empty window, without the start-up
    f.Show();
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(&f, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, c.name)) << c.name;
  }
}

}  // namespace
