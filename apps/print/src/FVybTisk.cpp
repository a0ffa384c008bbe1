/*
 * Runs the dialog that prints a forest management book or fills it into Excel workbooks. The
 * selection behind the data source is one of three SQL lists or a chosen table file, and its
 * columns ODD, DIL and POR decide whether a row stands for a division, a compartment or one stand.
 * Commands walk the selection or the whole division table down to single stands, and
 * DispatchStandOutput sends a stand to the printer, the basic Excel writer or an edition's writer;
 * the screen preview goes its own way. PrintSelectionRow carries the page number from row to row
 * through StartPage and Edit1. Printer commands work between PrinterSetUp and EndPrinterCommand,
 * Excel commands inside RunExcelCommand, and RunCommand keeps two button commands from
 * overlapping.
 */
#include "folimark/FVybTisk.h"

#include <cmath>
#include <fstream>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/Table.h"
#include "folimark/EditionBooks.h"
#include "folimark/BookPage.h"
#include "folimark/BookPrinter.h"
#include "folimark/FCanvOR.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "print/Bitmap.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/OutputFolders.h"
#include "rtl/Text.h"
#include "statistics/ExcelHelper.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/StoreDialogs.h"
#include "ui/CommonDialogs.h"
#include "ui/DBGrids.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/BookPrintOptions.h"
#include "unit/LesniCelek.h"

namespace {

// One option check box: its control, caption, option and the page
// composer's argument it fills.
struct TVybTiskOption {
  const char* Name;
  const char* Caption;
  // Member pointers let one loop over the table load, save and pass on an option, so the box, the
  // stored option and the composer's argument cannot drift apart.
  bool TBookOptions::*Option;
  // Null for an option that has no argument in the page composer; VybTiskFillArgs skips such
  // entries.
  bool TStandPrintArgs::*Arg;
};

// The one list of option boxes. VybTiskControls builds the boxes from it, the constructor sets
// their defaults, ReadBookOptions and BookOptionsFromControls move their values, and
// VybTiskFillArgs copies them into the print arguments. An entry added here therefore takes part
// in all of these without further code. The two numbering options at the end have no argument and
// act through ApplyNumberingSwitches instead.
const std::vector<TVybTiskOption>& VybTiskOptions() {
  static const std::vector<TVybTiskOption> options = {
      {"ChMajitel", "Tisknout  majitele", &TBookOptions::Tisk_Majitele, &TStandPrintArgs::PrintOwner},
      {"ChNasobnost", "Tisknout násobnost", &TBookOptions::Tisk_Nasobnost, &TStandPrintArgs::PrintMultiplicity},
      {"ChPorost1", "Tisknout místo dílce porost", &TBookOptions::Misto_Dilce_Porost,
       &TStandPrintArgs::StandInsteadOfCompartment},
      {"ChiDiliPor", "Tisknout i dílec i porost", &TBookOptions::I_Dilec_I_Porost,
       &TStandPrintArgs::CompartmentAndStand},
      {"ChDruh_Maj", "Tisknout druh majetku:", &TBookOptions::Tisk_Druh_maj, &TStandPrintArgs::PrintOwnershipKind},
      {"Ch_olh", "Tisknout  OLH", &TBookOptions::Tisk_OLH, &TStandPrintArgs::PrintOLH},
      {"ChPlDrZal", "Tisknout plochu  k drev. zalesnění", &TBookOptions::Tisk_Plocha_dreviny_k_zalesneni,
       &TStandPrintArgs::PrintAfforestationArea},
      {"Ch_Zhustene", "Tisknout  zhuštěně", &TBookOptions::Zhusteny_Tisk, &TStandPrintArgs::Condensed},
      {"Ch_Vymeru", "Tisknout  výměru", &TBookOptions::Tisk_Vymera, &TStandPrintArgs::PrintMeasure},
      {"CH_NasobZasah", "Tisknout násobné plochy zásahů", &TBookOptions::Tisk_Nasobnost_Zasahu,
       &TStandPrintArgs::MultiplyMeasureAreas},
      {"Ch0VImisich", "Tisknout 0 v imisích", &TBookOptions::Tisk_0_v_Imisich, &TStandPrintArgs::ZeroInImission},
      {"Ch_orgUrDleVLS", "Názvy org.úr.dle VLS. Divize a LS", &TBookOptions::Organizacni_ur_Dle_VLS,
       &TStandPrintArgs::OrgLevelsByVLS},
      {"Ch_VEvidDilPor", "Netisknout v evidenci dilec,porost", &TBookOptions::Tisk_VEvidenciDAZ_DilecPorost,
       &TStandPrintArgs::HideRecordsDesignation},
      {"Ch_DveMezery", "dvě mezery v evidenci", &TBookOptions::DveMezery, &TStandPrintArgs::TwoSpaces},
      {"Ch_obmObn", "Tisknout obmytí, obnovní dobu", &TBookOptions::Tisk_Obmyti_Obnovni_Dobu,
       &TStandPrintArgs::PrintRotation},
      {"CH_KvalDr", "Tisk kvality dreviny misto souší", &TBookOptions::Tisk_Kvality_Dreviny_Misto_Sousi,
       &TStandPrintArgs::QualityInsteadOfSnags},
      {"Ch_Usek", "Tisknout úsek :", &TBookOptions::Tisk_Useku, &TStandPrintArgs::PrintSection},
      {"Ch_MistoUsekuRevir", "Místo úseku revír :", &TBookOptions::mistoUsekuRevir,
       &TStandPrintArgs::DistrictInsteadOfSection},
      {"Ch_terTyp", "Tisknout ter.typ. :", &TBookOptions::Tisk_Ter_Typu, &TStandPrintArgs::PrintTerrainType},
      {"Ch_BilePodFontem", "Bílý podklad pod fontem", &TBookOptions::BilePodFontem, &TStandPrintArgs::WhiteUnderText},
      {"Ch_PozDleKat1", "Barva pozadí dle kategorie", &TBookOptions::barvaPozDleKategorie,
       &TStandPrintArgs::ColourByCategory},
      {"Ch_plODD", "Netisknout plochu oddělení", &TBookOptions::netiskODDPl, &TStandPrintArgs::HideDivisionArea},
      {"Ch_StOzn", "Tisk staré ozn. do poznámky  skup.", &TBookOptions::StareOznDoPozn,
       &TStandPrintArgs::PrintOldDesignation},
      {"Ch_TiskLV", "Tisk LV (CISLO_TEL)", &TBookOptions::tisknoutLV, &TStandPrintArgs::PrintTitleDeed},
      {"Ch_TextMajit", "Jméno a text majitele", &TBookOptions::textMajitele, &TStandPrintArgs::PrintOwnerName},
      {"Ch_ProbirkuPoHA", "Tisknout probírku po hektaru", &TBookOptions::ProbirkuPoHA,
       &TStandPrintArgs::ThinningPerHectare},
      {"Ch_genPuvod", "Tisk genet.původ, oblast a r.s.-klon", &TBookOptions::GenPuvod,
       &TStandPrintArgs::PrintGeneticOrigin},
      {"Ch_tisknoutPOT_VLAST", "Tisk potencionálního vlastníka", &TBookOptions::tisknoutPOT_VLAST,
       &TStandPrintArgs::ShowPropertyCode},
      {"Ch_intrPozn", "Tisk interní poznámky", &TBookOptions::InterniPoznamka, &TStandPrintArgs::PrintInternalNote},
      {"Ch_tiskCilHS", "Tisk cílového hosp. souboru", &TBookOptions::CilovyHospSoub, &TStandPrintArgs::PrintTargetHS},
      {"Ch_EvidOploc", "Evidence oplocenek pro LČR", &TBookOptions::EvidOploc, &TStandPrintArgs::FenceRecords},
      {"Ch_misto_Rev_polesi", "Místo revíru polesí", &TBookOptions::misto_Rev_polesi,
       &TStandPrintArgs::ForestryInsteadOfDistrict},
      {"Ch_mistoZalesneniObnovaLesa1", "Místo zalesnění obnova lesa", &TBookOptions::mistoZalesneniObnovaLesa,
       &TStandPrintArgs::RegenerationInsteadOfAfforestation},
      {"Ch_mistoSousiRedPlDreviny", "Místo souší plocha dreviny", &TBookOptions::mistoSousiRedPlDreviny,
       &TStandPrintArgs::SpeciesAreaInsteadOfSnags},
      {"Ch_ridceAleEvidenciZhustene", "LČR zhuštěně v nezhuštěné knize", &TBookOptions::ridceAleEvidenciZhustene,
       &TStandPrintArgs::CondensedRecords},
      {"Ch_tiskPribVzd", "Tisk přibližovací vzdálenosti", &TBookOptions::tiskPribVzd,
       &TStandPrintArgs::PrintApproachDistance},
      {"Ch_ReviryOd1VKazdeSprave", "Revíry číslovány od 1 v každé správě", &TBookOptions::ReviryOd1VKazdeSprave,
       nullptr},
      {"Ch_UsekyOd1VKazdemReviru", "Úseky číslovány od 1 v každém revíru", &TBookOptions::UsekyOd1VKazdemReviru,
       nullptr},
  };
  return options;
}

// The position in this list is the value kept in PageSide and stored with the options, so the
// order must not change. ShowEditionControls appends two more entries, which get the positions 5
// and 6.
const char* const kVybTiskSides[] = {"Jednostr-jako leve", "Jen levé stránky", "Jen pravé stránky", "Oboustranně",
                                     "Jednostr-jako prave"};

std::vector<TControlRow> VybTiskControls() {
  using P = std::vector<std::pair<const char*, std::string>>;
  // A row gives class, name, parent, left, top, width, height and caption, then optional alignment
  // and properties. The constructor looks the controls up again by these names, so a renamed row
  // needs the same change there.
  std::vector<TControlRow> rows = {
      // The selection.
      {&TButton::StaticClass, "ButOdd", "", 8, 8, 90, 25, "Oddělení"},
      {&TButton::StaticClass, "ButDl", "", 102, 8, 90, 25, "Dílce"},
      {&TButton::StaticClass, "ButPor", "", 196, 8, 90, 25, "Porosty"},
      {&TButton::StaticClass, "Button1", "", 290, 8, 110, 25, "Výběr tabulky"},
      {&TDBGrid::StaticClass, "DBGrid1", "", 8, 40, 392, 300, ""},
      {&TLabel::StaticClass, "Label3", "", 8, 348, 80, 16, "Počet řádků"},
      {&TEdit::StaticClass, "Edit3", "", 96, 345, 60, 21, "0", TAlign::alNone,
       P{{"Hint", "Počet řádků, 0 až do konce"}}},
      {&TLabel::StaticClass, "Label4", "", 170, 348, 40, 16, "Info"},
      {&TEdit::StaticClass, "EditInfo", "", 210, 345, 190, 21, ""},
      // Printer commands.
      {&TButton::StaticClass, "ButRadTisk", "", 8, 376, 190, 25, "Tisk dle řádku"},
      {&TButton::StaticClass, "Button2", "", 210, 376, 190, 25, "Zobrazení porostu dle řádku"},
      {&TButton::StaticClass, "Button3", "", 8, 405, 190, 25, "Od řádku"},
      {&TButton::StaticClass, "Button7", "", 210, 405, 190, 25, "Od řádku, více porostů na stránce"},
      {&TButton::StaticClass, "ButCelTab", "", 8, 434, 190, 25, "Celou tabulku"},
      {&TButton::StaticClass, "ButVse", "", 210, 434, 190, 25, "Všechna data"},
      {&TButton::StaticClass, "ButDleTabCislov", "", 8, 463, 392, 25,
       "Tisk dle tabulky, čísla stránek jako v celé knize"},
      {&TButton::StaticClass, "ButPrazdStr", "", 8, 492, 190, 25, "Prázdná stránka"},
      {&TButton::StaticClass, "Button4", "", 210, 492, 190, 25, "pokus"},
      // Excel commands.
      {&TButton::StaticClass, "Button5", "", 8, 530, 190, 25, "Porost dle radku do XLS"},
      {&TButton::StaticClass, "Button8", "", 210, 530, 190, 25, "Od řádku do XLS"},
      {&TButton::StaticClass, "ButXLSTLV", "", 8, 559, 126, 25, "XLS pro Telvavu"},
      {&TButton::StaticClass, "ButXLSTLV2", "", 140, 559, 126, 25, "XLS pro Telvavu 2"},
      {&TButton::StaticClass, "ButXLSVendovy", "", 272, 559, 128, 25, "XLSVendovy"},
      {&TButton::StaticClass, "ButXLSDolbeny", "", 8, 588, 190, 25, "XLS Dolbeny Inv"},
      {&TButton::StaticClass, "ButXLSMarsice", "", 210, 588, 190, 25, "XLS Marsice Inv"},
      // Page numbering.
      {&TLabel::StaticClass, "Label1", "", 412, 12, 140, 16, "Číslovat od stránky :"},
      {&TEdit::StaticClass, "Edit1", "", 556, 8, 60, 21, "1"},
      {&TLabel::StaticClass, "Label2", "", 412, 38, 140, 16, "Tisknout jen stránku :"},
      {&TEdit::StaticClass, "Edit2", "", 556, 34, 60, 21, "0"},
      {&TLabel::StaticClass, "Label5", "", 412, 64, 140, 16, "Tisk od stránky :"},
      {&TEdit::StaticClass, "EdTiskOdStr", "", 556, 60, 60, 21, "0"},
      {&TLabel::StaticClass, "Label6", "", 412, 90, 140, 16, "Tisk do stránky :"},
      {&TEdit::StaticClass, "EdTiskDoStr", "", 556, 86, 60, 21, "0"},
      {&TLabel::StaticClass, "Label7", "", 412, 116, 140, 16, "Způsob tisku  :"},
      {&TComboBox::StaticClass, "ComboBox1", "", 556, 112, 150, 21, ""},
      {&TLabel::StaticClass, "Label8", "", 412, 142, 140, 16, "Tloušťka silné čáry :"},
      {&TEdit::StaticClass, "ETlSilCar", "", 556, 138, 60, 21, "0"},
      {&TLabel::StaticClass, "Label9", "", 412, 168, 140, 16, "Horní okraj v řádcích"},
      {&TEdit::StaticClass, "EdOdsazOdZhora", "", 556, 164, 60, 21, "2.0833"},
      {&TLabel::StaticClass, "Label10", "", 412, 194, 140, 16, "Výška stránky pro excel"},
      {&TEdit::StaticClass, "EdVyskaStrankyVmm", "", 556, 190, 60, 21, "400.5"},
      {&TLabel::StaticClass, "Label11", "", 412, 220, 140, 16, "Výška stránky Dolbeny"},
      {&TEdit::StaticClass, "EdVyskaStrankyDolbeny", "", 556, 216, 60, 21, "550.5"},
      // Records.
      {&TGroupBox::StaticClass, "GroupBox1", "", 412, 248, 294, 70, "Hospodářská  evidence"},
      {&TRadioButton::StaticClass, "RBlheNic", "GroupBox1", 8, 18, 60, 17, "nic", TAlign::alNone,
       P{{"Checked", "True"}}},
      {&TRadioButton::StaticClass, "RBLheDleDAZ", "GroupBox1", 76, 18, 60, 17, "LČR"},
      {&TRadioButton::StaticClass, "RBLheDleObce", "GroupBox1", 144, 18, 60, 17, "Obce"},
      {&TRadioButton::StaticClass, "RBLheTlv", "GroupBox1", 8, 42, 20, 17, ""},
      {&TLabel::StaticClass, "LabTlv", "GroupBox1", 30, 42, 80, 16, "Telvava"},
  };
  // The option boxes in two columns beside and below.
  int index = 0;
  for (const TVybTiskOption& o : VybTiskOptions()) {
    // Options fill the two columns alternately, left then right. The sixth option has index 5, so
    // it gets column 1 and row 2, which puts it at left 412 + 250 = 662 and top 326 + 36 = 362.
    int column = index % 2, row = index / 2;
    rows.push_back({&TCheckBox::StaticClass, o.Name, "", 412 + column * 250, 326 + row * 18, 246, 17, o.Caption});
    ++index;
  }
  return rows;
}

// Blanks around the number are cut off before the conversion, so " 12 " gives 12.
int32_t VybTiskWholeInt(const std::string& text) { return rtl::StrToInt(rtl::Trim(text)); }

// Reads divisions from the unit's own database, either one by its number or all of them in table
// order. It keeps only a reference to the unit, which must therefore outlive it.
class TOvr98DivisionSource : public TBookDivisionSource {
 public:
  explicit TOvr98DivisionSource(TLesniCelek& unit) : unit_(unit) {}
  TOddeleni* FindDivision(const std::string& odd) override {
    // Stays null unless the lookup sets it; PrintSelectionRow takes null to mean that the division
    // is not in the database.
    TOddeleni* division = nullptr;
    NajdiANactiOddeleni_DB98(odd, division, *unit_.GetOvr98(), true);
    return division;
  }
  void First() override {
    TOvr98& ovr = *unit_.GetOvr98();
    // The table is opened on first use and then rewound, so a second walk, such as the one in
    // ButDleTabCislovClick, starts at the first division again.
    if (!ovr.TB_ODD.Active()) ovr.TB_ODD.Open();
    ovr.TB_ODD.First();
  }
  bool Eof() override { return unit_.GetOvr98()->TB_ODD.Eof(); }
  TOddeleni* ReadNext() override {
    TOddeleni* division = nullptr;
    // The walk in PrintAllDivisions has no step of its own and relies on this read to move TB_ODD
    // on to the next row; without that it would not reach Eof.
    NactiOddeleni_DB98(division, *unit_.GetOvr98(), true);
    return division;
  }

 private:
  TLesniCelek& unit_;
};

}  // namespace

std::unique_ptr<TBookDivisionSource> MakeOvr98DivisionSource(TLesniCelek& unit) {
  return std::make_unique<TOvr98DivisionSource>(unit);
}

// The hooks of the edition layouts, created on first use and shared by the whole program. They are
// returned by reference, so a caller can replace them. Start, WriteStand and Finish are each
// tested before they are called, so any of them may be left empty.
TEditionStandWriters& EditionStandWriters() {
  static TEditionStandWriters writers = EditionBookWriters();
  return writers;
}

const TClassInfo& TFVybTisk::StaticClass() {
  return rtl::PlainClassInfo<TFVybTisk>("TFVybTisk", TForm::StaticClass(), "FVybTisk");
}

TFVybTisk::TFVybTisk(TComponent* owner)
    : TForm(owner), query_(std::make_unique<db::TQuery>()), source_(std::make_unique<db::TDataSource>()) {
  SetName("FVybTisk");
  SetCaption("Výběr tisku hospodářské  knihy  pro  LČR");
  SetWidth(920);
  SetHeight(720);
  query_->Name = "Query1";
  source_->SetDataSet(query_.get());
  BuildControls(*this, VybTiskControls());
  // Both lookups go by the names given in VybTiskControls.
  auto edit = [this](const char* n) { return &ControlByName<TEdit>(*this, n); };
  auto button = [this](const char* n) { return &ControlByName<TButton>(*this, n); };
  Edit1 = edit("Edit1");
  Edit2 = edit("Edit2");
  EdTiskOdStr = edit("EdTiskOdStr");
  EdTiskDoStr = edit("EdTiskDoStr");
  Edit3 = edit("Edit3");
  EditInfo = edit("EditInfo");
  EditInfo->SetStatusLine(true);  // the designation of each stand printed
  EdVyskaStrankyVmm = edit("EdVyskaStrankyVmm");
  EdVyskaStrankyDolbeny = edit("EdVyskaStrankyDolbeny");
  ETlSilCar = edit("ETlSilCar");
  EdOdsazOdZhora = edit("EdOdsazOdZhora");
  ComboBox1 = &ControlByName<TComboBox>(*this, "ComboBox1");
  ComboBox1->SetStyle(TComboBoxStyle::csDropDownList);
  // Added in list order, so that the item index equals the PageSide value.
  for (const char* side : kVybTiskSides) ComboBox1->Items().Add(side);
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  DBGrid1->SetDataSource(source_.get());
  GroupBox1 = &ControlByName<TGroupBox>(*this, "GroupBox1");
  RBlheNic = &ControlByName<TRadioButton>(*this, "RBlheNic");
  RBLheDleDAZ = &ControlByName<TRadioButton>(*this, "RBLheDleDAZ");
  RBLheDleObce = &ControlByName<TRadioButton>(*this, "RBLheDleObce");
  RBLheTlv = &ControlByName<TRadioButton>(*this, "RBLheTlv");
  LabTlv = &ControlByName<TLabel>(*this, "LabTlv");
  ButOdd = button("ButOdd");
  ButDl = button("ButDl");
  ButPor = button("ButPor");
  Button1 = button("Button1");
  ButRadTisk = button("ButRadTisk");
  Button2 = button("Button2");
  Button3 = button("Button3");
  Button7 = button("Button7");
  ButCelTab = button("ButCelTab");
  ButVse = button("ButVse");
  ButDleTabCislov = button("ButDleTabCislov");
  ButPrazdStr = button("ButPrazdStr");
  Button5 = button("Button5");
  Button8 = button("Button8");
  ButXLSTLV = button("ButXLSTLV");
  ButXLSTLV2 = button("ButXLSTLV2");
  ButXLSVendovy = button("ButXLSVendovy");
  ButXLSDolbeny = button("ButXLSDolbeny");
  ButXLSMarsice = button("ButXLSMarsice");
  Button4 = button("Button4");
  // The options' defaults.
  TBookOptions defaults;
  // The defaults are set before WireHandlers connects the events, so setting a box here cannot run
  // the numbering switches.
  for (const TVybTiskOption& o : VybTiskOptions()) Check(o.Name)->SetChecked(defaults.*o.Option);
  WireHandlers();
}

TFVybTisk::~TFVybTisk() {
  // The form owns the page list through a plain pointer. VybTiskDropPageList deletes it between
  // commands, and this delete takes whatever the last command left; a null pointer is fine.
  delete PageList;
  // The grid and the data source go before the controls do.
  DBGrid1->SetDataSource(nullptr);
  source_->SetDataSet(nullptr);
}

TCheckBox* TFVybTisk::Check(const char* name) { return &ControlByName<TCheckBox>(*this, name); }

db::TQuery& TFVybTisk::Query1() { return *query_; }
db::TDataSource& TFVybTisk::DataSource1() { return *source_; }
db::TDataSet* TFVybTisk::Selection() { return source_->DataSet(); }
void TFVybTisk::SetSelection(db::TDataSet* dataSet) { source_->SetDataSet(dataSet); }

// Connects the controls to the form's state. The page boxes write their number into the matching
// member as they are edited, while the command buttons all go through RunCommand, so a handler
// added with a plain OnClick would miss the protection against overlapping commands.
void TFVybTisk::WireHandlers() {
  Edit1->OnChange = [this](TObject*) { PageEditChanged(Edit1, StartPage, 1); };
  Edit2->OnChange = [this](TObject*) { PageEditChanged(Edit2, OnlyPage, 0); };
  EdTiskOdStr->OnChange = [this](TObject*) { PageEditChanged(EdTiskOdStr, FromPage, 0); };
  EdTiskDoStr->OnChange = [this](TObject*) { PageEditChanged(EdTiskDoStr, ToPage, 0); };
  // 99 stands for no chosen side, because the box's own -1 is not kept. ReadBookOptions turns a
  // value beyond the list back into an empty box.
  ComboBox1->OnChange = [this](TObject*) { PageSide = ComboBox1->ItemIndex() < 0 ? 99 : ComboBox1->ItemIndex(); };
  // The two numbering switches take effect at the click and not at the next printout, and each
  // click applies both from the current state of the controls.
  Check("Ch_ReviryOd1VKazdeSprave")->OnClick = [this](TObject*) { ApplyNumberingSwitches(BookOptionsFromControls()); };
  Check("Ch_UsekyOd1VKazdemReviru")->OnClick = [this](TObject*) { ApplyNumberingSwitches(BookOptionsFromControls()); };
  auto command = [this](TButton* b, void (TFVybTisk::*handler)()) {
    b->OnClick = [this, handler](TObject*) { RunCommand([this, handler] { (this->*handler)(); }); };
  };
  command(ButOdd, &TFVybTisk::ButOddClick);
  command(ButDl, &TFVybTisk::ButDlClick);
  command(ButPor, &TFVybTisk::ButPorClick);
  command(Button1, &TFVybTisk::Button1Click);
  command(ButRadTisk, &TFVybTisk::ButRadTiskClick);
  command(Button2, &TFVybTisk::Button2Click);
  command(Button3, &TFVybTisk::Button3Click);
  command(Button7, &TFVybTisk::Button7Click);
  command(ButCelTab, &TFVybTisk::ButCelTabClick);
  command(ButVse, &TFVybTisk::ButVseClick);
  command(ButDleTabCislov, &TFVybTisk::ButDleTabCislovClick);
  command(ButPrazdStr, &TFVybTisk::ButPrazdStrClick);
  command(Button4, &TFVybTisk::Button4Click);
  command(Button5, &TFVybTisk::Button5Click);
  command(Button8, &TFVybTisk::Button8Click);
  command(ButXLSTLV, &TFVybTisk::ButXLSTLVClick);
  command(ButXLSTLV2, &TFVybTisk::ButXLSTLV2Click);
  command(ButXLSVendovy, &TFVybTisk::ButXLSVendovyClick);
  command(ButXLSDolbeny, &TFVybTisk::ButXLSDolbenyClick);
  command(ButXLSMarsice, &TFVybTisk::ButXLSMarsiceClick);
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
  OnCloseQuery = [this](TObject*, bool& canClose) {
    // Closing is refused while a command runs, since its handler still uses the form and its
    // controls.
    if (running_) canClose = false;
  };
}

// Runs a command with the controls disabled and puts them back afterwards. The restoring sits in a
// destructor, so it also happens when the command returns early or throws. Both references kept by
// the guard belong to the caller and live until this function returns.
void RunDialogCommand(bool& running, const std::function<void(bool)>& setEnabled,
                      const std::function<void()>& command) {
  // A command started while another is running is dropped, not queued.
  if (running) return;
  running = true;
  setEnabled(false);
  struct Restore {
    bool& running;
    const std::function<void(bool)>& setEnabled;
    ~Restore() {
      running = false;
      setEnabled(true);
    }
  } restore{running, setEnabled};
  command();
}

// A command runs alone: the command buttons and closing are disabled until
// it ends, however it ends.
void TFVybTisk::RunCommand(const std::function<void()>& command) {
  RunDialogCommand(running_, [this](bool enabled) { SetCommandsEnabled(enabled); }, command);
}

void TFVybTisk::SetCommandsEnabled(bool enabled) {
  // The list is kept by hand: a new command button must be added here, or it stays enabled during
  // a run. A click on it would still be stopped by the running flag.
  for (TButton* b : {ButOdd, ButDl, ButPor, Button1, ButRadTisk, Button2, Button3, Button7, ButCelTab, ButVse,
                     ButDleTabCislov, ButPrazdStr, Button5, Button8, ButXLSTLV, ButXLSTLV2, ButXLSVendovy,
                     ButXLSDolbeny, ButXLSMarsice, Button4})
    b->SetEnabled(enabled);
}

// Turns the text of a page box into its number. Empty text, or one or two blanks, counts as not
// filled in and gives the default, so the user can clear the box without a message. Any other text
// that is no whole number brings the message, and the default is put back into the box.
void PageEditChanged(TEdit* edit, int32_t& value, int32_t empty, const char* message) {
  const std::string text = edit->Text();
  if (text.empty() || text == " " || text == "  ") {
    value = empty;
    return;
  }
  int32_t number = 0;
  if (rtl::TryStrToInt(text, number)) {
    value = number;
    return;
  }
  rtl::ShowMessage(message);
  edit->SetText(std::to_string(empty));
}

void TFVybTisk::PageEditChanged(TEdit* edit, int32_t& value, int32_t empty) {
  ::PageEditChanged(edit, value, empty, "Stranu lze zadavat pouze arabskými číslicemi.");
}

// ---------------------------------------------------------------- lifecycle

TLesniCelek& TFVybTisk::Unit() {
  if (!ForestUnit) {
    ownUnit_ = std::make_unique<TLesniCelek>();
    ownUnit_->DataSourceKind = 2;
    ForestUnit = ownUnit_.get();
    ForestUnit->LoadLHCFromOvr98();
  }
  return *ForestUnit;
}

// Created at the first call and kept. The default source is bound to the unit of that moment, so a
// ForestUnit set later would not reach it.
TBookDivisionSource& TFVybTisk::Divisions() {
  if (!DivisionSource) DivisionSource = MakeOvr98DivisionSource(Unit());
  return *DivisionSource;
}

// A file name set from outside wins; otherwise the name is derived from the unit's database, which
// makes Unit() load the unit if that has not happened yet.
std::string TFVybTisk::OptionsFile() {
  if (OptionsFileName.empty()) return BookOptionsFileName(Unit().GetOvr98()->DB_ph98);
  return OptionsFileName;
}

int32_t TFVybTisk::BookLanguage() {
  // A negative value means not read yet. After that the language comes from memory, so a change in
  // the options file is not seen while this form exists.
  if (language_ < 0) {
    TObsahPhsIni record;
    record.Read(OptionsFile());
    language_ = record.Jazyk;
  }
  return language_;
}

// A surface set from outside replaces the shared book printer. The functions for printer jobs test
// the same pointer and then leave the real printer alone.
TBookPrintSurface& TFVybTisk::Surface() { return PrintSurface ? *PrintSurface : BookPrinter(); }

// The options are read before ShowEditionControls, which needs the stored PageSide to select one
// of the two items it adds. The window is repainted before the stand list opens, so it is already
// drawn while the query runs.
void TFVybTisk::FormShow() {
  ReadBookOptions();
  Unit();
  ShowEditionControls();
  Repaint();
  ButPorClick();
}

void TFVybTisk::ShowEditionControls() {
  bool park = Unit().GetLHC()->VerzeProDera1;
  ButXLSTLV->SetVisible(park);
  RBLheTlv->SetVisible(park);
  LabTlv->SetVisible(park);
  // The form can be shown more than once, and the flag keeps the two items from being added again.
  if (park && !parkItemsAdded_) {
    ComboBox1->Items().Add("vnitřní 1,4,5,8");
    ComboBox1->Items().Add("vnější  2,3,6,7");
    parkItemsAdded_ = true;
    // ReadBookOptions ran while the list had only the positions 0 to 4, so it left the box empty
    // for a stored 5 or 6. Now that the items exist, the stored side can be selected.
    if (PageSide == 5 || PageSide == 6) ComboBox1->SetItemIndex(PageSide);
  }
}

void TFVybTisk::FormClose() { WriteBookOptions(); }

// ---------------------------------------------------------------- options

void TFVybTisk::ReadBookOptions() {
  TBookOptions o = ::ReadBookOptions(OptionsFile());
  Edit1->SetText(o.Cislovat_od_strany);
  Edit2->SetText(o.Tisknout_jen_stranu);
  ETlSilCar->SetText(o.TloustkaSilneCary);
  EdOdsazOdZhora->SetText(o.odsazeniRadkuOdHornihoOkraje);
  for (const TVybTiskOption& opt : VybTiskOptions()) Check(opt.Name)->SetChecked(o.*opt.Option);
  if (o.Evidence_DAZ)
    RBLheDleDAZ->SetChecked(true);
  else if (o.Evidence_Obce)
    RBLheDleObce->SetChecked(true);
  else {
    RBLheDleDAZ->SetChecked(false);
    RBLheDleObce->SetChecked(false);
  }
  PageSide = o.PageSide;
  // A side outside the list, such as 99 or an item not added yet, shows an empty box while
  // PageSide keeps the stored value.
  ComboBox1->SetItemIndex(PageSide < ComboBox1->Items().Count() ? PageSide : -1);
}

// Collects the present state for storing and for printing. The two page numbers come from
// StartPage and OnlyPage and not from the text of the boxes, so they are whole numbers even while
// a box is empty. FromPage and ToPage are not part of the stored options.
TBookOptions TFVybTisk::BookOptionsFromControls() {
  TBookOptions o;
  o.Cislovat_od_strany = std::to_string(StartPage);
  o.Tisknout_jen_stranu = std::to_string(OnlyPage);
  o.TloustkaSilneCary = ETlSilCar->Text();
  o.odsazeniRadkuOdHornihoOkraje = EdOdsazOdZhora->Text();
  for (const TVybTiskOption& opt : VybTiskOptions()) o.*opt.Option = Check(opt.Name)->Checked();
  o.Evidence_DAZ = RBLheDleDAZ->Checked();
  o.Evidence_Obce = RBLheDleObce->Checked();
  o.PageSide = PageSide;
  return o;
}

void TFVybTisk::WriteBookOptions() { ::WriteBookOptions(OptionsFile(), BookOptionsFromControls()); }

// ---------------------------------------------------------------- selection lists

void TFVybTisk::OpenSelectionList(const std::vector<std::string>& sql) {
  query_->Close();
  query_->SetDatabaseName("DB_tx98");
  query_->SQL.Clear();
  for (const std::string& line : sql) query_->SQL.Add(line);
  SetSelection(query_.get());
  chosenTable_.reset();
  query_->Open();
}

// The columns of a list decide what its rows print. Level 0 gives only odd, so a row prints a
// whole division; level 1 adds dil, so a row prints a compartment; any other level adds por and a
// row is one stand. The joins follow vazba, which holds the ID of the parent record.
std::vector<std::string> BookSelectionListSql(int level) {
  if (level == 0) return {"select odd from oddeleni", "order by odd "};
  if (level == 1) return {"select O.odd,D.dil from oddeleni O,dilec D ", "where O.ID=D.vazba", "order by O.odd,D.dil "};
  return {"select O.odd,D.dil,P.por from oddeleni O,dilec D,porost P ", "where (O.ID=D.vazba)and(D.ID=P.vazba)",
          "order by O.odd,D.dil,P.por "};
}

void TFVybTisk::ButOddClick() { OpenSelectionList(BookSelectionListSql(0)); }
void TFVybTisk::ButDlClick() { OpenSelectionList(BookSelectionListSql(1)); }
void TFVybTisk::ButPorClick() { OpenSelectionList(BookSelectionListSql(2)); }

void TFVybTisk::Button1Click() {
  TFileSearchRequest request;
  TFileSearchResult chosen = StoreDialogs().SearchFiles(request);
  // A cancelled search or an empty result leaves the present selection as it is.
  if (chosen.Confirmed && !chosen.Files.empty()) SelectTableFile(chosen.Files.front());
}

std::unique_ptr<db::TTable> OpenSelectionTable(const std::string& path) {
  auto table = std::make_unique<db::TTable>();
  table->Name = "Query1";
  table->SetTableName(path);
  table->Open();
  return table;
}

// Opens the new table first, so if opening throws, the old selection is still in place. Only after
// the data source has moved to the new table does the assignment to chosenTable_ destroy the
// former one.
void TFVybTisk::SelectTableFile(const std::string& path) {
  std::unique_ptr<db::TTable> table = OpenSelectionTable(path);
  SetSelection(table.get());
  query_->Close();
  chosenTable_ = std::move(table);
}

// ---------------------------------------------------------------- rows

namespace {
// Returns the given substitute when the column does not exist. A column that exists but is empty
// gives its own text, so the two cases remain distinct.
std::string VybTiskFieldText(db::TDataSet& query, const char* name, const char* missing) {
  db::TField* f = query.FindField(name);
  return f ? f->AsString() : missing;
}
}  // namespace

namespace {

// The selection's column ODD, without which none of its rows prints: the user
// is told when it is missing (a row's Result 1).
bool SelectionNamesDivisions(db::TDataSet& query) {
  if (query.FindField("ODD")) return true;
  rtl::ShowMessage("Z tabulky nelze tisknout, chybí sloupec ODD ");
  return false;
}

// The columns ODD, DIL and POR that name the stand of a row: the user is told
// of the first one missing (Result 1).
bool SelectionNamesStands(db::TDataSet& query) {
  for (const char* name : {"ODD", "DIL", "POR"}) {
    if (!query.FindField(name)) {
      rtl::ShowMessage(std::string("V tabulce \"Výběr\" chybí políčko \"") + name + "\"");
      return false;
    }
  }
  return true;
}

}  // namespace

// Prints what one row names and reports the outcome in result: 0 for done, 1 for a missing column
// ODD, 2, 3 and 4 for a division, compartment or stand that is not in the database. On failure
// StartPage stays as it was. On success it becomes the next free page, so a following row
// continues the numbering: a row that starts at page 1 and leaves the counter at 5 makes the next
// one start at 5.
void TFVybTisk::PrintSelectionRow(db::TDataSet& query, int32_t& result, int32_t& linePos, StandOutputMode mode) {
  PageEditChanged(Edit1, StartPage, 1);
  int32_t page = StartPage;
  result = 0;
  if (!SelectionNamesDivisions(query)) {
    result = 1;
    return;
  }
  std::string odd = query.FieldByName("ODD").AsString();
  // The substitutes "@" and "`" mark a missing column, and the branches below compare against
  // them. With no DIL the whole division is printed, with DIL but no POR the whole compartment.
  std::string dil = VybTiskFieldText(query, "DIL", "@");
  std::string por = VybTiskFieldText(query, "POR", "`");
  TLesniCelek& unit = Unit();
  TOddeleni* division = Divisions().FindDivision(odd);
  if (!division) {
    TellRefused("Oddělení " + odd + " není v databázi.");
    result = 2;
    return;
  }
  unit.GetLHC()->GetOddeleniMN()->SetNextElement(division);
  if (dil == "@") {
    PrintDivisionCompartments(division, page, linePos, mode);
  } else {
    TDilecMN* compartments = division->GetDilecMN();
    // The list selects its current element by name; a null Current() then means that no
    // compartment has this name. The stand below is found in the same way.
    compartments->SetJmenoAktualnihoPrvku(dil);
    TDilec* compartment = compartments->Current();
    if (!compartment) {
      TellRefused("Dílec " + odd + dil + " není v databázi.");
      result = 3;
      return;
    }
    if (por == "`") {
      PrintCompartmentStands(compartment, page, linePos, mode);
    } else {
      TPorostMN* stands = compartment->GetPorostMN();
      stands->SetJmenoAktualnihoPrvku(por);
      TPorost* stand = stands->Current();
      if (!stand) {
        TellRefused("Porost  " + odd + dil + por + " není v databázi.");
        result = 4;
        return;
      }
      // The page list is set aside for a single stand, so neither the print arguments nor
      // RecordStandPages see it during the call, and it is put back afterwards.
      TSeznamStranek* list = PageList;
      PageList = nullptr;
      DispatchStandOutput(stand, page, linePos, mode);
      PageList = list;
    }
  }
  EditInfo->SetText("cau 3");
  // Written to the member and to the box, because the next call reads the start page from the box
  // again.
  StartPage = page;
  Edit1->SetText(std::to_string(page));
}

// Finds the stand of a row that must name all three levels, unlike PrintSelectionRow, which
// accepts a row with fewer columns. Only a missing column sets result to 1; a division,
// compartment or stand that is not found returns false with result unchanged and without a
// message.
bool TFVybTisk::FindRowStand(db::TDataSet& query, TPorost*& stand, bool, int32_t& result) {
  stand = nullptr;
  if (!SelectionNamesStands(query)) {
    result = 1;
    return false;
  }
  TOddeleni* division = Divisions().FindDivision(query.FieldByName("ODD").AsString());
  if (!division) return false;
  Unit().GetLHC()->GetOddeleniMN()->SetNextElement(division);
  TDilecMN* compartments = division->GetDilecMN();
  compartments->SetJmenoAktualnihoPrvku(query.FieldByName("DIL").AsString());
  if (!compartments->Current()) return false;
  TPorostMN* stands = compartments->Current()->GetPorostMN();
  stands->SetJmenoAktualnihoPrvku(query.FieldByName("POR").AsString());
  stand = stands->Current();
  return stand != nullptr;
}

// Shows the row's stand on the screen for kind 0 and writes it to the workbook for any other kind.
// The page number is a local copy, so StartPage does not move on.
void TFVybTisk::OutputSelectionRowStand(db::TDataSet& query, int32_t& result, int32_t kind) {
  int32_t page = StartPage;
  result = 0;
  TPorost* stand = nullptr;
  if (!FindRowStand(query, stand, false, result)) return;
  if (kind == 0) {
    // Only the first stand group is previewed.
    TPorostniSkupinaMN* groups = stand->GetPorostniSkupinaMN();
    // The vector is a copy, so freeing elements does not disturb the loop. It runs from the end
    // down to index 1: of three groups, those at 2 and 1 are freed and the one at 0 stays; with
    // one group or none nothing is freed. The groups are removed from the loaded stand itself.
    std::vector<TElement*> all = groups->Prvky();
    for (size_t i = all.size(); i > 1; --i) groups->FreeElement(all[i - 1]);
    PreviewStandOnScreen(stand);
  } else {
    int32_t linePos = 0;
    DispatchStandOutput(stand, page, linePos, StandOutputMode::ExcelBasic);
  }
}

void TFVybTisk::PrintDivisionCompartments(TOddeleni* division, int32_t& page, int32_t& linePos,
                                          StandOutputMode mode) {
  for (TElement* e : division->GetDilecMN()->Prvky())
    PrintCompartmentStands(static_cast<TDilec*>(e), page, linePos, mode);
}

void TFVybTisk::PrintCompartmentStands(TDilec* compartment, int32_t& page, int32_t& linePos,
                                       StandOutputMode mode) {
  for (TElement* e : compartment->GetPorostMN()->Prvky()) {
    auto* stand = static_cast<TPorost*>(e);
    // A stand starts at the top of a page unless several share one; in that mode the line position
    // carries on from the stand before.
    if (mode != StandOutputMode::PrinterSeveralPerPage) linePos = 0;
    EditInfo->SetText(stand->GetCeleOznaceni());
    // The loop does not return to the message queue between stands, so the box is drawn at once to
    // show the progress.
    EditInfo->Repaint();
    DispatchStandOutput(stand, page, linePos, mode);
  }
}

namespace {
// Fills the arguments that the printer and the preview have in common. The stand, the canvas, the
// page size and the position are left to the caller.
void VybTiskFillArgs(TFVybTisk& form, const TBookOptions& options, TStandPrintArgs& args) {
  for (const TVybTiskOption& o : VybTiskOptions())
    if (o.Arg) args.*o.Arg = options.*o.Option;
  args.OnlyPage = form.OnlyPage;
  args.FromPage = form.FromPage;
  args.ToPage = form.ToPage;
  args.PageList = form.PageList;
  args.RecordsDAZ = form.RBLheDleDAZ->Checked();
  args.RecordsMunicipal = form.RBLheDleObce->Checked();
  args.PageSide = form.PageSide;
  std::string width;
  // Blanks are dropped anywhere in the text, not just at its ends, and an empty result counts as
  // 0.
  for (char c : form.ETlSilCar->Text())
    if (c != ' ') width += c;
  args.ThickLineWidth = rtl::StrToInt(width.empty() ? "0" : width);
  args.Language = form.BookLanguage();
  args.HeaderColour = static_cast<TColor>(0xFFFF);
  args.BookFontName = form.BookFontName;
  args.TopMarginLines = StrToFloatLenient(form.EdOdsazOdZhora->Text());
}
}  // namespace

// The single point where a stand becomes output. Page and linePos go in as the place to start and
// come back as the place where the next stand continues. The Excel writers get no line position,
// so linePos keeps its value there.
void TFVybTisk::DispatchStandOutput(TPorost* stand, int32_t& page, int32_t& linePos, StandOutputMode mode) {
  // Kept because the writers move the page counter on, and RecordStandPages needs both ends of the
  // range.
  int32_t firstPage = page;
  switch (mode) {
    case StandOutputMode::Printer:
    case StandOutputMode::PrinterSeveralPerPage: {
      TStandPrintArgs args;
      VybTiskFillArgs(*this, BookOptionsFromControls(), args);
      TBookPrintSurface& surface = Surface();
      args.Stand = stand;
      args.PageCounter = page;
      args.OnPrinter = true;
      args.Printer = &surface;
      args.Canvas = &surface.Canvas();
      // The composer is given 15 per cent more width than the surface reports: 1000 becomes 1150.
      // The height is passed unchanged.
      args.PageWidth = static_cast<int32_t>(std::lround(surface.PageWidth() * 1.15));
      args.PageHeight = surface.PageHeight();
      args.NoPageBreaks = false;
      args.LinePos = linePos;
      if (mode == StandOutputMode::Printer)
        PrintStandPages(args);
      else
        ComposeStandPages(args);
      page = args.PageCounter;
      linePos = args.LinePos;
      break;
    }
    case StandOutputMode::ExcelBasic:
      ExcelBookWriteStand(EditInfo, stand, page, PageSide, StrToFloatLenient(EdVyskaStrankyVmm->Text()),
                          BookOptionsFromControls());
      break;
    default:
      // The remaining modes belong to the edition layouts. Without a writer the stand is passed
      // over and the page number stays the same.
      if (EditionStandWriters().WriteStand) EditionStandWriters().WriteStand(mode, stand, page, *this);
      break;
  }
  RecordStandPages(stand, firstPage, page);
}

// During the collecting pass, notes the pages of a stand that the selection contains. The range is
// widened to whole pairs of an odd page and the even one after it. A stand that began on page 4
// and left the counter at 7 covers 4 to 6, and 3, 4, 5 and 6 are noted; one that covers only page
// 5 gives 5 and 6.
void TFVybTisk::RecordStandPages(TPorost* stand, int32_t firstPage, int32_t page) {
  if (!PageList || !PageList->JenVytvoritSeznam) return;
  TDilec* compartment = stand->OwnerDilec();
  TOddeleni* division = compartment ? compartment->OwnerOddeleni() : nullptr;
  if (!division || !IsStandInSelectionTable(division->ODD, compartment->DIL, stand->POR, Selection())) return;
  int32_t first = firstPage % 2 == 0 ? firstPage - 1 : firstPage;
  int32_t last = page - 1;
  if (last % 2 != 0) ++last;
  for (int32_t n = first; n <= last; ++n) PageList->PridejCislo(std::to_string(n));
}

// Tells whether any row of the selection covers the stand. A missing column widens the match: with
// ODD alone, a row with 12 covers all stands of division 12. ODD is compared as a number and rows
// where it is no number are skipped, while DIL and Por must match as exact text.
bool IsStandInSelectionTable(int32_t odd, const std::string& dil, const std::string& por, db::TDataSet* table) {
  if (!table || !table->FindField("ODD")) return false;
  bool hasDil = table->FindField("DIL") != nullptr;
  bool hasPor = table->FindField("Por") != nullptr;
  bool found = false;
  db::TBookmark mark = table->GetBookmark();
  for (table->First(); !table->Eof(); table->Next()) {
    int32_t rowOdd = 0;
    if (!rtl::TryStrToInt(rtl::Trim(table->FieldByName("ODD").AsString()), rowOdd) || rowOdd != odd) continue;
    if (!hasDil)
      found = true;
    else if (table->FieldByName("DIL").AsString() == dil &&
             (!hasPor || table->FieldByName("Por").AsString() == por))
      found = true;
  }
  // The walk has moved the selection to its end, so the user's row is restored.
  if (mark && table->BookmarkValid(mark)) table->GotoBookmark(mark);
  return found;
}

// Every division of the division table, to its end; the walk stops early
// only once the page counter has passed a set last page.
void TFVybTisk::PrintAllDivisions() {
  TLesniCelek& unit = Unit();
  TBookDivisionSource& source = Divisions();
  int32_t page = StartPage;
  int32_t linePos = 0;
  TRefusedRows refused;  // what the divisions refuse, told once after the last
  for (source.First(); !source.Eof();) {
    TOddeleni* division = source.ReadNext();
    if (!division) continue;
    unit.GetLHC()->GetOddeleniMN()->SetNextElement(division);
    // Each division begins at the top of a page, and the page counter runs on through all of them.
    linePos = 0;
    PrintDivisionCompartments(division, page, linePos, StandOutputMode::Printer);
    // The counter holds the next page to print and is tested after a whole division. With ToPage
    // 10 the walk goes on while the counter is at most 10 and ends once it reaches 11. A ToPage of
    // 0 sets no limit.
    if (ToPage > 0 && page > ToPage) break;
  }
}

void TFVybTisk::PreviewStandOnScreen(TPorost* stand) {
  // The previous preview window lives until here, since it is kept after it closes; it is
  // destroyed before the new one is made.
  preview_.reset();
  preview_ = std::make_unique<TFCanvOR>();
  preview_->SetWindowState(TWindowState::wsMaximized);
  TStandPrintArgs args;
  VybTiskFillArgs(*this, BookOptionsFromControls(), args);
  args.Stand = stand;
  // The counter is a copy that is not read back, so a preview leaves the numbering of the next
  // printout alone.
  args.PageCounter = StartPage;
  // The page is drawn half as large again as the screen: 1920 by 1080 gives 2880 by 1620.
  args.PageWidth = static_cast<int32_t>(std::lround(ui::ScreenWidth() * 1.5));
  args.PageHeight = static_cast<int32_t>(std::lround(ui::ScreenHeight() * 1.5));
  TCanvas& page = preview_->PreparePage(args.PageWidth, args.PageHeight);
  // A canvas set from outside receives the drawing in place of the window's own page.
  args.Canvas = PreviewCanvas ? PreviewCanvas : &page;
  args.OnPrinter = false;
  args.NoPageBreaks = true;
  args.LinePos = 10;
  args.Printer = nullptr;
  PrintStandPages(args);
  preview_->Image1->Repaint();
  preview_->ShowModal();
}

// False only for an open selection that has rows but already stands behind the last one, which is
// how a finished run leaves it. A missing, closed or empty selection returns true, so the callers
// carry on and simply find no rows.
bool SelectionRowsLeft(db::TDataSet* selection) {
  if (!selection || !selection->Active() || !selection->Eof() || selection->IsEmpty()) return true;
  rtl::ShowMessage("Výběr je vytištěn do konce. Zvolte v tabulce řádek, od kterého se má tisknout.");
  return false;
}

// Outputs rows from the current one on. A count of 0 means up to the end; a count of 5 with three
// rows left prints those three. The selection stays on the row after the last one taken, so the
// next command continues there. Returns false when nothing is left to print or the column ODD is
// missing.
bool TFVybTisk::ProcessRows(int32_t count, StandOutputMode mode) {
  db::TDataSet* table = Selection();
  if (!table || !table->Active()) return true;
  if (!SelectionRowsLeft(table)) return false;
  TRefusedRows refused;  // the rows the data lack, told once after the last
  int32_t linePos = 0;
  for (int32_t done = 0; !table->Eof() && (count == 0 || done < count); ++done) {
    int32_t result = 0;
    if (mode != StandOutputMode::PrinterSeveralPerPage) linePos = 0;
    PrintSelectionRow(*table, result, linePos, mode);
    // Only a missing column ends the run, since it would fail in the same way for the other rows.
    // Results 2 to 4 concern this row alone, and the walk goes on to the next.
    if (result == 1) return false;
    table->Next();
  }
  return true;
}

// ---------------------------------------------------------------- printer commands

bool TFVybTisk::PrinterSetUp(bool& began) {
  began = false;
  if (PrintSurface) return true;  // a test printer needs no set-up
  TBookPrinter& printer = BookPrinter();
  if (printer.Printing()) return true;
  if (!printer.SetUp()) return false;
  // Orientation and title belong to the whole job, so they are set before it begins.
  printer.SetOrientation(poLandscape);
  printer.Title = kBookJobTitle;
  printer.BeginDoc();
  began = true;
  return true;
}

void TFVybTisk::EndJobIfAsked() {
  if (PrintSurface) return;
  if (EndJobAfterCommand && BookPrinter().Printing()) BookPrinter().EndDoc();
}

// Closes a job that this command opened but printed nothing into, so no empty job stays open. A
// job joined from an earlier command is left alone here. After a completed command, EndJobIfAsked
// decides whether the job ends or waits for more output.
void TFVybTisk::EndPrinterCommand(bool began, bool completed) {
  if (PrintSurface) return;
  TBookPrinter& printer = BookPrinter();
  if (began && !printer.PrintedAnything()) printer.EndDoc();
  if (completed) EndJobIfAsked();
}

namespace {
void VybTiskDropPageList(TFVybTisk& form) {
  delete form.PageList;
  form.PageList = nullptr;
}
}  // namespace

void TFVybTisk::ButRadTiskClick() {
  WriteBookOptions();
  VybTiskDropPageList(*this);
  bool began = false;
  if (!PrinterSetUp(began)) return;
  if (db::TDataSet* table = Selection(); table && table->Active()) {
    int32_t result = 0, linePos = 0;
    PrintSelectionRow(*table, result, linePos, StandOutputMode::Printer);
  }
  EndPrinterCommand(began);
}

void TFVybTisk::Button3Click() {
  WriteBookOptions();
  VybTiskDropPageList(*this);
  int32_t count = VybTiskWholeInt(Edit3->Text());
  // Tested before the printer set-up, so the user is not asked for a printer when nothing is left
  // to print. A job still open from an earlier command is ended if that is wanted.
  if (!SelectionRowsLeft(Selection())) return EndJobIfAsked();
  bool began = false;
  if (!PrinterSetUp(began)) return;
  EndPrinterCommand(began, ProcessRows(count, StandOutputMode::Printer));
}

void TFVybTisk::Button7Click() {
  VybTiskDropPageList(*this);
  int32_t count = VybTiskWholeInt(Edit3->Text());
  if (!SelectionRowsLeft(Selection())) return EndJobIfAsked();
  bool began = false;
  if (!PrinterSetUp(began)) return;
  EndPrinterCommand(began, ProcessRows(count, StandOutputMode::PrinterSeveralPerPage));
}

void TFVybTisk::ButCelTabClick() {
  VybTiskDropPageList(*this);
  bool began = false;
  if (!PrinterSetUp(began)) return;
  // The selection is rewound first, so the whole table is printed whatever row the user stands on.
  if (db::TDataSet* table = Selection(); table && table->Active()) table->First();
  EndPrinterCommand(began, ProcessRows(0, StandOutputMode::Printer));
}

void TFVybTisk::ButVseClick() {
  VybTiskDropPageList(*this);
  bool began = false;
  if (!PrinterSetUp(began)) return;
  PrintAllDivisions();
  EndPrinterCommand(began);
}

// The page goes into the job; the job stays open for the next printout
// (the dialog's close ends it at the latest), so the page is written with it.
void TFVybTisk::ButPrazdStrClick() {
  bool began = false;
  if (!PrinterSetUp(began)) return;
  Surface().BlankPage();
}

void TFVybTisk::Button2Click() {
  VybTiskDropPageList(*this);
  if (db::TDataSet* table = Selection(); table && table->Active()) {
    int32_t result = 0;
    OutputSelectionRowStand(*table, result, 0);
  }
}

// Prints the stands of the selection with the page numbers they have in the whole book. To know
// these numbers, the whole division table is walked twice from the same start page: the first pass
// collects the pages of the selected stands in PageList, the second runs with that list filled.
// Both passes need the same options, or their numbers would not agree.
void TFVybTisk::ButDleTabCislovClick() {
  TBookPrinter& printer = BookPrinter();
  if (!PrintSurface && !printer.Printing() && !printer.SetUp()) return;
  int32_t start = StartPage;
  auto beginJob = [&] {
    if (!PrintSurface && !printer.Printing()) {
      printer.SetOrientation(poLandscape);
      printer.Title = kBookJobTitle;
      printer.BeginDoc();
    }
  };
  beginJob();
  VybTiskDropPageList(*this);
  PageList = new TSeznamStranek();
  // While this is set, RecordStandPages adds pages to the list; it is cleared before the second
  // pass.
  PageList->JenVytvoritSeznam = true;
  PrintAllDivisions();
  // The job of the collecting pass is closed, so the second pass gets one of its own.
  if (!PrintSurface && printer.Printing()) printer.EndDoc();
  StartPage = start;
  PageList->JenVytvoritSeznam = false;
  PageList->NaposledTistenaStrana = -1;
  beginJob();
  PrintAllDivisions();
  EndJobIfAsked();
}

// ---------------------------------------------------------------- Excel commands

double ExcelBookPageTotal = 0;

// Falls back to the database's first parameter when no folder is set and takes what follows its
// first equals sign: "PATH=D:\Data" gives "D:\Data". Without a parameter or an equals sign the
// folder passed on is empty.
std::string TFVybTisk::ExcelOutputFolder() {
  std::string folder = OutputFolder;
  if (folder.empty()) {
    const db::TDatabase& database = Unit().GetOvr98()->DB_zr98;
    std::string first = database.Params.Count() > 0 ? database.Params[0] : std::string();
    size_t eq = first.find('=');
    folder = eq == std::string::npos ? std::string() : first.substr(eq + 1);
  }
  return rtl::OutputFolder(folder, "XLS");
}

// The frame of every Excel command: the selection taken, the output folder,
// the layout's template, the working file "zzz.xls" saved at once, the rows
// and the layout's closing step; the filled book is saved into the working
// file and, when the command shows its workbook, handed to the program for
// workbooks.
void TFVybTisk::RunExcelCommand(const std::string& templateName, int32_t firstRow, bool visible, ExcelRows take,
                                const std::function<bool(int32_t count)>& rows, const std::function<void()>& closing) {
  // The count is read and the selection tested before the template opens, so a refusal leaves no
  // workbook behind.
  const int32_t count = take == ExcelRows::FromGridRow ? VybTiskWholeInt(Edit3->Text()) : 0;
  if (!SelectionTaken(take)) return;
  std::string folder = ExcelOutputFolder();
  if (folder.empty()) return;
  VybTiskDropPageList(*this);
  ExcelOpenWorkbook(ExcelTemplateName("sablonyKnih", templateName), visible);
  ExcelBookRow = firstRow;
  std::string working = folder + "\\zzz.xls";
  std::string written = rtl::LocalPath(ExcelFileName(working));
  // A file left by an earlier run is removed, so the first save does not meet one of the same
  // name.
  if (rtl::FileExists(written)) rtl::DeleteFile(written);
  try {
    // Saving before the rows are filled shows at once that the file cannot be written, and not
    // after a long run.
    ExcelSaveAs(working);
  } catch (const Exception&) {
    rtl::ShowMessage("Nepodařilo se uložení do souboru ** " + rtl::ShownPath(working));
    return;
  }
  // A false result from the rows ends the command here, without the closing step and the second
  // save.
  if (!rows(count)) return;
  if (closing) closing();
  ExcelSaveAs(working);
  ExcelShowCurrentWorkbook();
}

// Whether the selection gives the command its rows; the user is told why not.
// Without a selection table the command goes on with no rows.
bool TFVybTisk::SelectionTaken(ExcelRows take) {
  // For a single stand all three columns are required. The other commands need only ODD, and a
  // current row that is not behind the end.
  db::TDataSet* table = Selection();
  if (!table || !table->Active()) return true;
  if (take == ExcelRows::GridRowStand) return SelectionNamesStands(*table);
  return SelectionRowsLeft(table) && SelectionNamesDivisions(*table);
}

void TFVybTisk::Button5Click() {
  RunExcelCommand("vzorPok1", 28, true, ExcelRows::GridRowStand, [this](int32_t) {
    db::TDataSet* table = Selection();
    if (!table || !table->Active()) return true;
    int32_t result = 0;
    OutputSelectionRowStand(*table, result, 1);
    return result != 1;
  }, [] { ExcelBookFinish(); });
}

void TFVybTisk::Button8Click() {
  StopwatchStart();
  // The workbook is filled unseen and shown by the closing step, after the stopwatch has been
  // stopped and the layout finished.
  RunExcelCommand("vzorPok1", 28, false, ExcelRows::FromGridRow, [this](int32_t count) {
    Repaint();
    return ProcessRows(count, StandOutputMode::ExcelBasic);
  }, [] {
    StopwatchShow();
    ExcelBookFinish();
    ExcelApplication.Application().Visible = true;
  });
}

void TFVybTisk::StartEditionRun(StandOutputMode mode) {
  if (EditionStandWriters().Start) EditionStandWriters().Start(mode, *this);
}

void TFVybTisk::ButXLSTLVClick() {
  bool records = RBLheTlv->Checked();
  // The template and its starting row are chosen as a pair, 39 with records and 69 without, so a
  // change to one template must keep its own row right.
  RunExcelCommand(records ? "HK_NVT" : "HK_NVTo", records ? 39 : 69, true, ExcelRows::FromGridRow,
                  [this](int32_t count) {
    // The total is shared by the whole program, so it is reset for each run, before the edition's
    // Start hook can use it.
    ExcelBookPageTotal = 0;
    StartEditionRun(StandOutputMode::ExcelTelvava);
    return ProcessRows(count, StandOutputMode::ExcelTelvava);
  }, [] { if (EditionStandWriters().Finish) EditionStandWriters().Finish(StandOutputMode::ExcelTelvava); });
}

void TFVybTisk::ButXLSTLV2Click() {
  bool records = RBLheTlv->Checked();
  RunExcelCommand(records ? "HK_NVT2008E" : "HK_NVT2008B", records ? 39 : 69, true, ExcelRows::FromGridRow,
                  [this](int32_t count) {
    ExcelBookPageTotal = 0;
    StartEditionRun(StandOutputMode::ExcelTelvava2);
    return ProcessRows(count, StandOutputMode::ExcelTelvava2);
  }, [this] {
    EditInfo->SetText("cau pred Smazanim");
    if (EditionStandWriters().Finish) EditionStandWriters().Finish(StandOutputMode::ExcelTelvava2);
    EditInfo->SetText("za Smazanim");
  });
}

void TFVybTisk::ButXLSVendovyClick() {
  RunExcelCommand("HK_Vendovy", 55, true, ExcelRows::FromGridRow, [this](int32_t count) {
    ExcelBookPageTotal = 0;
    // Taken from the box again just before the run, so the layout uses the side that is shown
    // there.
    PageSide = ComboBox1->ItemIndex();
    StartEditionRun(StandOutputMode::ExcelVendovy);
    return ProcessRows(count, StandOutputMode::ExcelVendovy);
  }, [this] {
    EditInfo->SetText("cau pred Smazanim");
    if (EditionStandWriters().Finish) EditionStandWriters().Finish(StandOutputMode::ExcelVendovy);
    EditInfo->SetText("cau hotovo");
  });
}

void TFVybTisk::ButXLSDolbenyClick() {
  VybTiskDropPageList(*this);
  // This layout exists only with records, so the command refuses before a workbook is opened.
  if (!RBLheTlv->Checked()) {
    rtl::ShowMessage("Dolbeny bez evidence neumím.");
    return;
  }
  RunExcelCommand("HK_Dolbeny", 32, true, ExcelRows::FromGridRow, [this](int32_t count) {
    ExcelBookPageTotal = 0;
    StartEditionRun(StandOutputMode::ExcelDolbeny);
    return ProcessRows(count, StandOutputMode::ExcelDolbeny);
  }, [] { if (EditionStandWriters().Finish) EditionStandWriters().Finish(StandOutputMode::ExcelDolbeny); });
}

void TFVybTisk::ButXLSMarsiceClick() {
  VybTiskDropPageList(*this);
  // As with the Dolbeny layout, records are required and the test comes before the workbook is
  // opened.
  if (!RBLheTlv->Checked()) {
    rtl::ShowMessage("Marsice bez evidence neumím.");
    return;
  }
  RunExcelCommand("HK_Marsice", 32, true, ExcelRows::FromGridRow, [this](int32_t count) {
    ExcelBookPageTotal = 0;
    StartEditionRun(StandOutputMode::ExcelMarsice);
    return ProcessRows(count, StandOutputMode::ExcelMarsice);
  }, [] { if (EditionStandWriters().Finish) EditionStandWriters().Finish(StandOutputMode::ExcelMarsice); });
}

void TFVybTisk::Button4Click() { WriteCharacterTestFile(); }

// Writes the bytes 20 to 255 once each in rising order, 236 in all, into a file that replaces any
// earlier one. Throws when the file cannot be created.
void WriteCharacterTestFile() {
  std::string path = rtl::LocalPath("C:\\Silvarex98\\POK.txt");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw Exception("Soubor " + rtl::ShownPath(path) + " nelze vytvořit.");
  // The counter is an int because a one-byte counter could not pass 255 and the loop would not
  // end.
  for (int c = 20; c <= 255; ++c) out.put(static_cast<char>(c));
}
