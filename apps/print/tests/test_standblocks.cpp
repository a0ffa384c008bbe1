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
  // The texts drawn on page k (0 the first), in drawing order.
  std::vector<std::string> PageTexts(size_t k) {
    const auto& calls = printer.canvas.Calls();
    const size_t from = k == 0 ? 0 : printer.breaks.at(k - 1);
    const size_t to = k < printer.breaks.size() ? printer.breaks[k] : calls.size();
    std::vector<std::string> out;
    for (size_t i = from; i < to; ++i)
      if (calls[i].Kind == TCanvasCall::Op::TextOut) out.push_back(calls[i].Text);
    return out;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  int Left(const std::string& text) {
    auto found = printer.Texts(text);
    EXPECT_FALSE(found.empty()) << text;
    return found.empty() ? -1 : found[0]->R.Left;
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
  // The first page has the full header with the description; the second the short one.
  const std::vector<std::string> one = PageTexts(0), two = PageTexts(1);
  EXPECT_TRUE(Has(one, "Popis dílce:"));
  EXPECT_TRUE(Has(one, "S0"));
  EXPECT_FALSE(Has(one, "T0"));
  for (const char* text : {"Strana:", "Oddělení:", "Zásoba v m3 b.k.", "Etáž:", "T0", "T11", "Por.sk.celkem:"})
    EXPECT_TRUE(Has(two, text)) << text;
  EXPECT_FALSE(Has(two, "Popis dílce:"));
  EXPECT_FALSE(Has(two, "S0"));
  // The storey strip follows the two rows of the short header and half a row of space.
  const int lh = 76, y0 = 158;
  EXPECT_EQ(Top("Etáž:", 1), y0 + 2 * lh + lh / 2 + lh / 5);
}

TEST_F(StandBlocks, SelectionForestAndGeneticOrigin) {
  TEtaz* storey = Storey(EmptyGroup("1"), "1");
  Species(storey, "BK");
  storey->SetPropValue("VEK", "123");
  storey->SetPropValue("ZAKM", "8");
  por->BezPrir = 987;
  por->Vyb_Les = "A";
  PrintStand();
  EXPECT_EQ(printer.Texts("CBP decenální:").size(), 1u);
  ASSERT_EQ(printer.Texts("987").size(), 1u);
  EXPECT_EQ(Top("987"), Top("CBP decenální:"));
  EXPECT_GT(Left("987"), Left("CBP decenální:"));
  EXPECT_TRUE(printer.Texts("Věk").empty());
  EXPECT_TRUE(printer.Texts("Zakmenění").empty());
  EXPECT_TRUE(printer.Texts("123").empty());
  EXPECT_TRUE(printer.Texts("8").empty());
  EXPECT_EQ(printer.Texts("nad 72").size(), 1u);
  // Outside the selection forest the same storey shows its age and density.
  por->Vyb_Les = "";
  printer.canvas.Clear();
  PrintStand();
  EXPECT_EQ(printer.Texts("123").size(), 1u);
  EXPECT_EQ(printer.Texts("8").size(), 1u);
  EXPECT_TRUE(printer.Texts("CBP decenální:").empty());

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
  args.HideRecordsDesignation = true;
  struct Lines {
    std::vector<std::pair<int, int>> frames;  // top and bottom of the widest frames
    std::vector<int> dotted;                  // rows of the dotted rules
    std::vector<std::pair<int, int>> verticals;
  };
  auto recordsPage = [&](bool twoGaps) {
    args.TwoSpaces = twoGaps;
    args.PageCounter = 0;
    printer.canvas.Clear();
    printer.breaks.clear();
    PrintStand();
    Lines out;
    const auto& calls = printer.canvas.Calls();
    for (size_t i = printer.breaks.at(0); i < calls.size(); ++i) {
      const TCanvasCall& c = calls[i];
      if (c.Kind == TCanvasCall::Op::Polyline && c.Pen.Width() == 4)
        out.frames.push_back({c.Points[0].Y, c.Points[2].Y});
      if (c.Kind == TCanvasCall::Op::LineTo && i > 0) {
        const TCanvasCall& from = calls[i - 1];
        if (c.Pen.Style() == psDot && from.R.Top == c.R.Top) out.dotted.push_back(c.R.Top);
        if (c.Pen.Style() == psSolid && from.R.Left == c.R.Left) out.verticals.push_back({from.R.Top, c.R.Top});
      }
    }
    return out;
  };
  // Condensed records (rows of round(0.66 lh)) reach past row 32; row k of the form starts at Y0 + k r.
  args.CondensedRecords = true;
  const int r = 50;
  const Lines whole = recordsPage(false);
  ASSERT_EQ(whole.frames.size(), 1u);
  const int y0 = whole.frames[0].first - 3 * r, bottom = whole.frames[0].second;
  auto row = [&](int k) { return y0 + k * r; };
  ASSERT_GT(bottom, row(33));
  ASSERT_FALSE(whole.dotted.empty());
  EXPECT_EQ(whole.dotted.front(), row(10));
  EXPECT_LT(whole.dotted.back() + r, bottom);
  EXPECT_GE(whole.dotted.back() + 2 * r, bottom);
  for (int k : {20, 21, 31, 32}) EXPECT_NE(std::count(whole.dotted.begin(), whole.dotted.end(), row(k)), 0) << k;

  // Three boxes, rows 3 to 20, 21 to 31 and 32 to the bottom; nothing crosses the two gaps.
  const Lines gaps = recordsPage(true);
  const std::vector<std::pair<int, int>> boxes = {{row(3), row(20)}, {row(21), row(31)}, {row(32), bottom}};
  EXPECT_EQ(gaps.frames, boxes);
  for (int k : {20, 21, 31, 32}) EXPECT_EQ(std::count(gaps.dotted.begin(), gaps.dotted.end(), row(k)), 0) << k;
  EXPECT_EQ(gaps.dotted.size(), whole.dotted.size() - 4);
  for (auto [from, to] : gaps.verticals) {
    for (int gap : {20, 31}) {
      EXPECT_FALSE(std::min(from, to) < row(gap + 1) && std::max(from, to) > row(gap))
          << "a vertical from " << from << " to " << to << " crosses the gap after row " << gap;
    }
  }
  EXPECT_FALSE(gaps.verticals.empty());

  // Rows of a whole line end before row 31: the boxes stop at the page bottom.
  args.CondensedRecords = false;
  const Lines normal = recordsPage(true);
  ASSERT_EQ(normal.frames.size(), 2u);
  EXPECT_EQ(normal.frames[0].second - normal.frames[0].first, 17 * 76);
  EXPECT_LT(normal.frames[1].first, normal.frames[1].second);
  EXPECT_EQ(normal.frames[1].first, normal.frames[0].second + 76);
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

namespace {

// A position of the book page in pixels: layout centimetres plus the base
// offset of the left-hand page the stand starts on.
int PageX(double cm) { return LayoutToPixelsX(3793, cm) + LayoutToPixelsX(3793, 0.1); }

}  // namespace

TEST_F(StandBlocks, EditionCaptionsOfVornaAndLomav) {
  const int lh = 76, pad = lh / 4;
  struct Case {
    bool vorna, lomav, twoStoreys;
    std::vector<const char*> captions;
  };
  const Case cases[] = {
      {false, true, false, {"Typ managementu:"}},
      {true, false, false, {"Botan.lok.:", "Face:", "Segm. vývoje:"}},
      {true, false, true, {"Botan.lok.:", "Face:", "Segm. vývoje:"}},
      {false, true, true, {"Typ managementu:"}},
      {false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Vorna " << c.vorna << " Lomav " << c.lomav << " storeys " << 1 + c.twoStoreys);
    por->GetPorostniSkupinaMN()->Clear();
    TPorostniSkupina* group = EmptyGroup("1");
    group->SetPropValue("BotanLok", "B7");
    group->SetPropValue("Face", "F3");
    group->SetPropValue("TypManag", "M2");
    Species(Storey(group, "1"), "SM");
    if (c.twoStoreys) Species(Storey(group, "2"), "BK");
    lhc->VerzeProVorna = c.vorna;
    lhc->VerzeProLomav = c.lomav;
    printer.canvas.Clear();
    PrintStand();
    const std::vector<const char*> all = {"Typ managementu:", "Botan.lok.:", "Face:", "Segm. vývoje:"};
    for (const char* caption : all) {
      const bool expected = std::find(c.captions.begin(), c.captions.end(), std::string(caption)) != c.captions.end();
      EXPECT_EQ(printer.Texts(caption).size(), expected ? 1u : 0u) << caption;
    }
    if (c.captions.empty()) continue;
    // The edition row of a group of several storeys stands above the first
    // storey's strip; a single storey has the captions on its own strip.
    const int strip = c.twoStoreys ? Top("Etáž:") - lh : Top("Model.těž.procento:");
    EXPECT_EQ(Top(c.captions[0]), strip);
    EXPECT_EQ(Left(c.captions[0]), PageX(1.8) + pad);
    if (c.vorna) {
      EXPECT_EQ(Left("Face:"), PageX(5.65) + pad);
      EXPECT_EQ(Top("B7"), strip);
      EXPECT_LT(Left("B7"), PageX(5.65));
      EXPECT_EQ(Top("F3"), strip);
      EXPECT_LT(Left("F3"), Left("Segm. vývoje:"));
    } else {
      const std::string name = group->GetPropValue("TypManag_Nazev");
      ASSERT_FALSE(name.empty());
      EXPECT_EQ(Top(name), strip);
      EXPECT_LT(Left(name), PageX(10.4));
    }
  }
}

TEST_F(StandBlocks, ParkEditionStoreyStrip) {
  lhc->VerzeProDera1 = true;
  TPorostniSkupina* group = EmptyGroup("1");
  group->SetPropValue("POT_VLAST", "7");
  TEtaz* storey = Storey(group, "1");
  storey->SetPropValue("STR_VRS", "S4");
  Species(storey, "SM");
  const int pad = 76 / 4;
  const int half = (PageX(11.9) + PageX(12.65)) / 2;
  struct Case {
    bool rotation, propertyCode;
    int32_t language;
    std::vector<std::pair<const char*, int>> captions;  // caption and its left edge
    int strataEnd;
  };
  const Case cases[] = {
      {false, false, 0,
       {{"Stromová vrstva:", half + pad},
        {"Model.těž.procento:", PageX(15.2) + pad},
        {"Podíl mel. a zpevň. dřevin:", PageX(18.55) + pad}},
       PageX(15.2)},
      {true, true, 2,
       {{"Kód majetku:", PageX(10.4) + pad},
        {"Str.vrst.:", half + pad},
        {"Model.těž.%:", PageX(13.55) + LayoutToPixelsX(3793, 0.6) + pad},
        {"Obmýtí / Obn.doba:", PageX(15.55) + LayoutToPixelsX(3793, 0.6) + pad},
        {"% mel. a zpevň.dřev:", PageX(18.55) + LayoutToPixelsX(3793, 0.6) + pad}},
       PageX(13.55) + LayoutToPixelsX(3793, 0.6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    args.PrintRotation = c.rotation;
    args.ShowPropertyCode = c.propertyCode;
    args.Language = c.language;
    printer.canvas.Clear();
    PrintStand();
    for (auto [caption, left] : c.captions) {
      ASSERT_EQ(printer.Texts(caption).size(), 1u) << caption;
      EXPECT_EQ(Left(caption), left) << caption;
    }
    // The group's property code before the tree layer, the layer before the next caption.
    EXPECT_EQ(printer.Texts("7").size(), 1u);
    EXPECT_LT(Left("7"), half);
    EXPECT_GT(Left("S4"), half);
    EXPECT_LT(Left("S4"), c.strataEnd);
    // An English book gets the same Czech captions instead of its own.
    for (const char* other : {"Model cutting %:", "Property code:", "% soil improv.spec.:", "Model.těž.procento:"}) {
      if (c.language == 2) {
        EXPECT_TRUE(printer.Texts(other).empty()) << other;
      }
    }
  }
  // With the rotation printed and no property code, the property code is left out.
  args.ShowPropertyCode = false;
  printer.canvas.Clear();
  PrintStand();
  EXPECT_TRUE(printer.Texts("7").empty());
  EXPECT_TRUE(printer.Texts("Kód majetku:").empty());
}

// Every value of the group strip is printed whole, inside its own cell and
// clear of every other text of the strip: a value too wide to stand beside
// its caption goes below it, whatever the language, the options and the
// values' lengths.
TEST_F(StandBlocks, GroupStripValuesWholeInsideTheirCells) {
  TPorostniSkupina* group = EmptyGroup("1");
  group->PSK = "1";
  Species(Storey(group, "1"), "SM");
  lhc->SetNextElement(new tciselnik);
  lists.AddKodPopis("tb_ORP", {{"200123", "Městský úřad Frýdlant nad Ostravicí"}});
  lists.AddKodPopis("tb_KU6a", {{"612345", "Horní Bukovina u Dolní Bukoviny"}});
  group->SetORP(123);
  group->SetPropValue("KU_KOD", "612345");
  group->SetPropValue("LVS", "5");
  group->SetPropValue("CIL_HS", "45");
  group->SetPropValue("TER_TYP", "12345");
  group->SetPropValue("Terenni_skupina", "B3");
  struct Case {
    const char* forestType;
    int32_t language;
    bool targetHS, terrainType, condensed;
  };
  const Case cases[] = {
      {"5S1", 0, false, false, false}, {"5S1", 0, true, true, false},   {"4B1", 0, true, false, true},
      {"5S1", 1, true, true, false},   {"3S1", 2, false, true, true},   {"5SX9Y", 0, true, true, true},
  };
  TRecordingCanvas measure(3300, 2550, 300);
  struct Box {
    int l, t, r, b;
    std::string text;
  };
  const auto boxOf = [&](const TCanvasCall& c) {
    measure.Font() = c.Font;
    return Box{c.R.Left, c.R.Top, c.R.Left + measure.TextWidth(c.Text), c.R.Top + measure.TextHeight(c.Text), c.Text};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.forestType) + " language " + std::to_string(c.language) + (c.targetHS ? " CHS" : "") +
                 (c.terrainType ? " terrain" : "") + (c.condensed ? " condensed" : ""));
    group->SetPropValue("LT", c.forestType);
    args.Language = c.language;
    args.PrintTargetHS = c.targetHS;
    args.PrintTerrainType = c.terrainType;
    args.Condensed = c.condensed;
    printer.canvas.Clear();
    printer.breaks.clear();
    PrintStand();

    // The strip's texts: from its first caption to the group's designation.
    std::vector<Box> strip;
    bool inStrip = false;
    for (const TCanvasCall& call : printer.canvas.Calls()) {
      if (call.Kind != TCanvasCall::Op::TextOut) continue;
      if (call.Text == "Por.skupina:" || call.Text == "Bestan-" || call.Text == "Part of") inStrip = true;
      if (inStrip) strip.push_back(boxOf(call));
      if (inStrip && call.Text == group->PSK) break;
    }
    const auto find = [&](const std::string& text) -> const Box* {
      for (const Box& b : strip)
        if (b.text == text) return &b;
      return nullptr;
    };
    std::vector<std::string> values = {c.forestType, "5", "Městský úřad Frýdlant nad Ostravicí"};
    if (c.targetHS) values.push_back("45");
    if (c.terrainType) {
      values.push_back("12345");
      values.push_back("B3");
    } else {
      values.push_back("612345");
    }
    values.push_back("Horní Bukovina u Dolní Bukoviny");
    for (const std::string& value : values) EXPECT_NE(find(value), nullptr) << value;
    for (size_t i = 0; i < strip.size(); ++i)
      for (size_t j = i + 1; j < strip.size(); ++j) {
        const Box &a = strip[i], &b = strip[j];
        // Text boxes hold the font's leading: two lines of a cell may share a few pixels of it.
        const int leading = std::min(a.b - a.t, b.b - b.t) / 4;
        const bool overlap = a.l < b.r && b.l < a.r && a.t + leading < b.b && b.t + leading < a.b;
        EXPECT_FALSE(overlap) << "\"" << a.text << "\" and \"" << b.text << "\" " << a.l << "," << a.t << "," << a.r << "," << a.b << " " << b.l << "," << b.t << "," << b.r << "," << b.b;
      }
    // The Czech cells: a value lies between its caption and the next cell's caption.
    if (c.language == 0) {
      const std::vector<std::pair<std::string, std::string>> cells = {
          {"Les.typ:", "LVS:"}, {"LVS:", c.targetHS ? "CHS: " : "  ORP  : "}, {"  ORP  : ", c.terrainType ? "Ter.typ:" : "Kód KÚ:"}};
      for (size_t k = 0; k < cells.size(); ++k) {
        const Box* caption = find(cells[k].first);
        const Box* next = find(cells[k].second);
        const Box* value = find(values[k]);
        ASSERT_TRUE(caption && next && value) << cells[k].first;
        EXPECT_GE(value->l, caption->l) << values[k];
        EXPECT_LE(value->r, next->l) << values[k];
      }
    }
  }
}
