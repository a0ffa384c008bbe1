#include "BookTestSupport.h"

namespace {

struct StandBlocks : BookStandTest {
  TEtaz* Storey(TPorostniSkupina* group, const std::string& code) {
    auto* storey = Add<TEtaz>(group->GetEtazMN(), code);
    return storey;
  }
  TDrevina* Species(TEtaz* storey, const std::string& code) {
    auto* s = Add<TDrevina>(storey->GetDrevinaMN(), code);
    s->SetPropValue("DR_ZKR", code);
    return s;
  }
  void Damage(TDrevina* species, const std::string& code) {
    auto* d = Add<TPoskozeni>(species->GetPoskozeniMN(), code);
    d->SetPropValue("POSKOZ_D", code);
  }
  void Planting(TEtaz* storey, const std::string& code) {
    auto* z = Add<TZalesneni>(storey->GetZalesneniMN(), code);
    z->SetPropValue("ZAL_DR", code);
  }
  TPorostniSkupina* EmptyGroup(const std::string& designation) {
    return Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), designation);
  }
  int Top(const std::string& text, size_t k = 0) {
    auto found = printer.Texts(text);
    EXPECT_GT(found.size(), k) << text;
    return found.size() > k ? found[k]->R.Top : -1;
  }
};

}  // namespace

TEST_F(StandBlocks, SpeciesDamageAndPlantingShareRows) {
  TEtaz* storey = Storey(EmptyGroup("1"), "1");
  Species(storey, "SM");
  TDrevina* second = Species(storey, "BK");
  Damage(second, "31");
  Damage(second, "47");
  Species(storey, "DB");
  for (const char* code : {"JD", "MD", "BO", "LP"}) Planting(storey, code);
  PrintStand();
  const int lh = 76;
  const int first = Top("SM");
  EXPECT_EQ(Top("JD"), first);
  EXPECT_EQ(Top("BK"), first + lh);
  EXPECT_EQ(Top("31"), first + lh);
  EXPECT_EQ(Top("MD"), first + lh);
  EXPECT_EQ(Top("47"), first + 2 * lh);
  EXPECT_EQ(Top("BO"), first + 2 * lh);
  EXPECT_EQ(Top("DB"), first + 3 * lh);
  EXPECT_EQ(Top("LP"), first + 3 * lh);
  // An empty ruled row, then the total of the group's only storey.
  EXPECT_EQ(Top("Por.sk.celkem:"), first + 5 * lh);
  EXPECT_EQ(StoreyLineCount(storey), 4);

  // A fifth planting row takes a row of its own.
  Planting(storey, "OL");
  printer.canvas.Clear();
  PrintStand();
  EXPECT_EQ(Top("OL"), Top("SM") + 4 * lh);
  EXPECT_EQ(Top("Por.sk.celkem:"), Top("SM") + 6 * lh);
}

TEST_F(StandBlocks, PlantingWithoutSpeciesAndNoDensity) {
  TEtaz* storey = Storey(EmptyGroup("1"), "1");
  storey->SetPropValue("VEK", "45");
  storey->SetPropValue("ZAKM", "7");
  Planting(storey, "JD");
  Planting(storey, "BK");
  PrintStand();
  EXPECT_EQ(Top("BK"), Top("JD") + 76);
  EXPECT_FALSE(printer.Texts("45").empty());
  EXPECT_TRUE(printer.Texts("7").empty());
}

TEST_F(StandBlocks, TotalsOfOneAndOfSeveralStoreys) {
  TPorostniSkupina* single = EmptyGroup("1");
  Species(Storey(single, "1"), "SM");
  PrintStand();
  EXPECT_EQ(printer.Texts("Por.sk.celkem:").size(), 1u);
  EXPECT_TRUE(printer.Texts("Etáž celkem:").empty());
  EXPECT_TRUE(printer.Texts("Etáž:").empty());

  TPorostniSkupina* two = EmptyGroup("2");
  Species(Storey(two, "1"), "SM");
  Species(Storey(two, "2"), "BK");
  printer.canvas.Clear();
  PrintStand();
  EXPECT_EQ(printer.Texts("Etáž celkem:").size(), 2u);
  EXPECT_EQ(printer.Texts("Por.sk.celkem:").size(), 2u);  // the single group's and the two-storey group's
  EXPECT_EQ(printer.Texts("Etáž:").size(), 2u);
  // The headings stand once on the page: under the first storey strip after the header.
  EXPECT_EQ(printer.Texts("Zásoba v m3 b.k.").size(), 1u);
}

TEST_F(StandBlocks, ThinningAreaTimesItsMultiplicity) {
  TEtaz* storey = Storey(EmptyGroup("1"), "1");
  Species(storey, "SM");
  storey->SetPropValue("TV_P", "1,5");
  storey->SetPropValue("TV_POC", "2");
  storey->SetPropValue("TV_NAL", "9");
  args.MultiplyMeasureAreas = true;
  PrintStand();
  EXPECT_EQ(printer.Texts("3,00").size(), 1u);
  EXPECT_EQ(printer.Texts("9").size(), 1u);

  storey->SetPropValue("TV_P", "0,001");
  printer.canvas.Clear();
  PrintStand();
  EXPECT_TRUE(printer.Texts("0,00").empty());
  EXPECT_TRUE(printer.Texts("9").empty());
}

TEST_F(StandBlocks, HeadingsAgainAfterAPageBreak) {
  TPorostniSkupina* group = EmptyGroup("1");
  TEtaz* first = Storey(group, "1");
  for (int i = 0; i < 12; ++i) Species(first, "S" + std::to_string(i));
  TEtaz* second = Storey(group, "2");
  for (int i = 0; i < 12; ++i) Species(second, "T" + std::to_string(i));
  PrintStand();
  // The second storey does not fit below the first: a new page with a short header and the headings.
  EXPECT_EQ(printer.Texts("Strana:").size(), 2u);
  EXPECT_EQ(printer.Texts("Zásoba v m3 b.k.").size(), 2u);
  ASSERT_EQ(printer.breaks.size(), 2u);
}

TEST_F(StandBlocks, SelectionForestAndGeneticOrigin) {
  Species(Storey(EmptyGroup("1"), "1"), "BK");
  por->Vyb_Les = "A";
  PrintStand();
  EXPECT_EQ(printer.Texts("CBP decenální:").size(), 1u);
  EXPECT_TRUE(printer.Texts("Věk").empty());
  EXPECT_EQ(printer.Texts("nad 72").size(), 1u);

  por->Vyb_Les = "";
  args.PrintGeneticOrigin = true;
  printer.canvas.Clear();
  PrintStand();
  // The table starts at X3 (1.2 cm plus B on this left-hand page).
  const int x3 = LayoutToPixelsX(3793, 1.2) + LayoutToPixelsX(3793, 0.1);
  ASSERT_FALSE(printer.Texts("Hosp.").empty());
  EXPECT_EQ(printer.Texts("Hosp.")[0]->R.Left, x3 + LayoutToPixelsX(3793, 0.05));
  EXPECT_EQ(printer.Texts("Hosp.")[0]->Font.Escapement(), 900);
}

TEST_F(StandBlocks, RecordsPageAfterEveryStandPage) {
  for (const char* g : {"1", "2"}) {
    TEtaz* storey = Storey(EmptyGroup(g), "1");
    for (int i = 0; i < 10; ++i) Species(storey, std::string(g) + "S" + std::to_string(i));
  }
  args.RecordsDAZ = true;
  PrintStand();
  EXPECT_EQ(args.PageCounter, 4);
  // In drawing order: stand page, records, stand page, records.
  std::vector<char> order;
  for (const TCanvasCall& c : printer.canvas.Calls()) {
    if (c.Kind != TCanvasCall::Op::TextOut) continue;
    if (c.Text == "Strana:") order.push_back('S');
    if (c.Text == "Lesní hospodářská evidence:") order.push_back('E');
  }
  EXPECT_EQ(std::string(order.begin(), order.end()), "SESE");
  EXPECT_EQ(printer.breaks.size(), 4u);
}

TEST_F(StandBlocks, CaptionsInGermanAndEnglish) {
  TEtaz* storey = Storey(EmptyGroup("1"), "1");
  Species(storey, "SM");
  struct Case {
    int32_t language;
    std::vector<const char*> captions;
  };
  const Case cases[] = {
      {1, {"Bestan-", "desgruppe", "Baumart", "Vorrat in m3 o.R.", "Vornutzung", "Aufforstung", "Bestandesgruppe"}},
      {2, {"Part of", "Species", "Stock in m3 i.b.", "Thinning", "Reforestation", "Part of a stand total:"}},
  };
  for (const Case& c : cases) {
    printer.canvas.Clear();
    args.Language = c.language;
    PrintStand();
    for (const char* caption : c.captions) EXPECT_FALSE(printer.Texts(caption).empty()) << c.language << " " << caption;
  }
}

TEST_F(StandBlocks, RecordsFormOnEitherSide) {
  Species(Storey(EmptyGroup("1"), "1"), "SM");
  args.RecordsDAZ = true;
  struct Case {
    int32_t side;
    bool designationLeft;
  };
  for (Case c : {Case{0, true}, Case{4, false}}) {
    printer.canvas.Clear();
    args.PageSide = c.side;
    args.PageCounter = 0;
    PrintStand();
    const auto title = printer.Texts("Lesní hospodářská evidence:");
    const auto designation = printer.Texts("Oddělení");
    ASSERT_EQ(title.size(), 1u);
    ASSERT_EQ(designation.size(), 1u);
    EXPECT_EQ(designation[0]->R.Left < title[0]->R.Left, c.designationLeft) << c.side;
    EXPECT_FALSE(printer.Texts("Opakované").empty());
  }
  // A condensed book writes the repeated planting in two lines.
  printer.canvas.Clear();
  args.Condensed = true;
  PrintStand();
  EXPECT_FALSE(printer.Texts("Opako-").empty());
  EXPECT_FALSE(printer.Texts(" vané").empty());
}

TEST_F(StandBlocks, RecordsFormWithTwoGaps) {
  Species(Storey(EmptyGroup("1"), "1"), "SM");
  args.RecordsDAZ = true;
  args.TwoSpaces = true;
  PrintStand();
  // Three framed boxes, drawn with the widest pen.
  int frames = 0;
  for (const TCanvasCall& c : printer.canvas.Calls())
    if (c.Kind == TCanvasCall::Op::Polyline && c.Pen.Width() == 4) ++frames;
  EXPECT_EQ(frames, 3);
}

TEST_F(StandBlocks, RecordsPageOnASuppressedSide) {
  Species(Storey(EmptyGroup("1"), "1"), "SM");
  args.RecordsDAZ = true;
  args.PageSide = 2;  // only right-hand pages: odd numbers
  args.PageCounter = 1;
  PrintStand();
  // Page 1 printed and ended; the records page 2 counted but not drawn.
  EXPECT_EQ(args.PageCounter, 3);
  EXPECT_FALSE(printer.Texts("Strana:").empty());
  EXPECT_TRUE(printer.Texts("Lesní hospodářská evidence:").empty());
  EXPECT_EQ(printer.breaks.size(), 1u);
}

TEST_F(StandBlocks, MunicipalRecordsGrid) {
  Species(Storey(EmptyGroup("1"), "1"), "SM");
  args.RecordsMunicipal = true;
  PrintStand();
  for (const char* caption : {"Lesní hospodářská evidence:", "Ozn.", "Provedeno", "Jedn.", "Rok", "Dřevina", "BO",
                              "BK", "Celkem", "Poznámka"})
    EXPECT_FALSE(printer.Texts(caption).empty()) << caption;
  EXPECT_EQ(args.PageCounter, 2);
}
