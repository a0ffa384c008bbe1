/*
 * Builds the dialog in which the user ticks the corrections to run, and binds the main window's
 * buttons to the area loads, the cadastre conversions and the correction passes. The form makes
 * one check box per name in CorrectionSwitchNames. The lasting state is in the shared switches:
 * showing the form copies them into the boxes, and clicks and closing copy the boxes back. A
 * correction button opens the dialog first, and only a confirmed dialog starts a pass, which then
 * reads those same switches.
 */
#include "moventa/CorrectionDialog.h"

#include <memory>
#include <vector>

#include "MoventaModules.h"
#include "moventa/CadastralTools.h"
#include "moventa/CorrectionPasses.h"
#include "moventa/MainWindow.h"
#include "rtl/Dialogs.h"
#include "steps/StepTable.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

const TClassInfo& TFSpOpravy::StaticClass() {
  return rtl::PlainClassInfo<TFSpOpravy>("TFSpOpravy", TForm::StaticClass(), "FSpOpravy");
}

namespace {

// Caption for Ch_UlOdkor, the switch that CorrectionSwitchNames appends after the names from the
// step table, so it has no step to take a caption from.
const char* const kUlOdkorCaption = "Ukládat odkorněná data";

// Hint texts keyed by the exact switch name. The look-up is case-sensitive and the names mix "CH_"
// and "Ch_", so a key must be spelt just like the switch or its box gets no text. The map is built
// on the first call and shared afterwards. Some switches of the step sequence, such as
// Ch_DoplnOchrPrir, have no entry.
const std::map<std::string, std::string>& Hints() {
  static const std::map<std::string, std::string> hints = {
      {"Ch_SrDrDleZast", "Seřadí sestupně dřeviny v etáži polde procenta zastoupení"},
      {"CH_UprPocObn", "Pokud je počátek obnovy vetší než 0 a dělitelný deseti, připočte 1"},
      {"Ch_SmazXXXvv", "Smaže všechny prostní skupiny označené  XXX,VV,xxx,vv. A etáže označené XXX, XX, xx,xxx."},
      {"Ch_smazRovnaSe", "V některých formátech LHE se objevují znaky \"=\"  v textu por. skupin  a textu porostů a v označení etáží.  Po zaškrtnutí budou znaky \"=\" při převodu smazány."},
      {"Ch_PocObnObmytObn", "Doplní obmýtí, obn.dobu a počátek obnovy podle údajů u daného hosp. souboru v Ravlinu."},
      {"Ch_HospZpDleHS", "Doplní hospodářský způsob podle údaje u daného hosp. souboru v Ravlinu."},
      {"Ch_Dendrix", "Opraví zkratku dřeviny  a dřeviny k zalesnění \"BOR\" na \"BO\". Smaže prázdné dřevinné řádky a  řádky k zalesnění, které mají dřevinu  \"000\" nebo \"???\"."},
      {"Ch_SmazMZD", "Je-li vek<=80 a neexistuje těžební plocha a vek<počátek obnovy a nejedná se o holinu, pak smaže MZD. Pokud je nastaveno vyplňMZDdleBorvana, pak nesmaže  MZD v  etážích, kde je přeřazené procento těžby před počátek obnovy."},
      {"Ch_HSdleRavlin", "Určí všechny hosp. soubory znovu podle Ravlinu. Pokud jsou vyplněny speciální podmínky v RAVLINU, zahrne je také. U modře vzplněných HS. se zeptá, zda je má  přepsat."},
      {"Ch_plHolDoZal", "U holiny(věk=0 a zároveň žádný dřevinný řádek) nastaví plochu zalesnění rovnou parciální ploše etáže."},
      {"Ch_DopMZD1", "Je-li vek>80 nebo  těžební plocha>0 nebo vek>=počáteku obnovy nebo je to holina, pak doplní MZD. Je-li nastaveno vyplňMZDdleBorvana, pak doplní  MZD v  etážích, kde je procento těžby před počátekem obnovy. V ostatních etážích  nemaže MZD, pokud je vyplněno"},
      {"Ch_Zona2AB", "Sníží zásoby u SM o 40%, u JD o 90%, u BO o 60%, u BK o 80%. Provádí u všech skupin, bez ohledu na zvl. statut a kategorii."},
      {"Ch_Zona2C", "Sníží zásoby u SM o 20%, u JD o 90%, u BO o 60%, u BK o 70%. Provádí u všech skupin, bez ohledu na zvl. statut a kategorii."},
      {"Ch_DopProb", "Navrhuje u všech etáží procento probírky, kubíky probírky po hektaru a kubíky probírky celkem.  Tam kde vyjdou kubíky probírky celkem větší než 0, doplní i plochu probírky jako skutečnou plochu etáže - plochu těžby."},
      {"Ch_plTODoZal", "Když je druh zalesnění 3 nebo 4, skopíruje plochu těžby do zalesnení. Tj. zalesňuje se vždy přesně plocha těžby."},
      {"Ch_PlProbir", "Nesmyslně to dpolňuje plochu prořezávky a probírky"},
      {"Ch_UlOdkor", "Do databázových tabulek DREVINA.DB a NAVRH.DB uloží okorněné kubíky zásob a těžeb. Do kolonky stavzprac uloží zbytek po zaokrouhlení+5. "},
      {"Ch_SpravOdkor", "Složitá operace, která se používá ke spravování problémů s odkorněnými a přikorněnými daty, vtěšinou imortů z jiných programů nebo při vnějších zásazích do db tabulek. Než ji použijete, kontaktujte autora programu."},
      {"Ch_SrDrZalDleZast", "V každé etáži, kde je zalesnění, setřídí sestupně dřeviny k zalesnění  podle procenta zalesnění."},
      {"Ch_SmazKubProbVcPtObl", "V etážích,, kde je deduktivní etát maže výši probírek. Maže kubíky probírek celkem , kubíky probírek po hektaru i procento probírek. A to i ručně zadané(modré)."},
      {"Ch_SmazKubProbMimPtObl", "V etážích,, kde je deduktivní etát maže výši probírek. Maže kubíky probírek celkem , kubíky probírek po hektaru i procento probírek. A to i ručně zadané(modré)."},
      {"Ch_SmazKubProbNad40", "V etážích,, kde je deduktivní etát maže výši probírek. Maže kubíky probírek celkem , kubíky probírek po hektaru i procento probírek. A to i ručně zadané(modré)."},
      {"Ch_SmazKubProbMim7_56", "V etážích,, kde je deduktivní etát maže výši probírek. Maže kubíky probírek celkem , kubíky probírek po hektaru i procento probírek. A to i ručně zadané(modré)."},
      {"Ch_DoplnKateg", "Smaže původní kategorie porostu a doplní kategorie dle tabulky v silvarexu. (pouze kategorie, zvl.statut ponechává  )"},
      {"Ch_barDleMZjZas", "Doplní barvy podle způsobu zadání zásob. 1- modrá ceková zásoba  2- modrá hektarová zásoba. 3- modrá výčetní základna 5-modrý počet kmenů"},
      {"Ch_DoplnZvlST", "Smaže původní zvl. statuty porostu a doplní zvl. statuty dle tabulky v silvarexu. "},
      {"Ch_ImisVorna2", "Doplní poškození imisemi podle pásma ohrožení, druhu dřeviny a věku. možno upravit pro libovolnou jinou oblast."},
      {"Ch_ImisVorna3", "Doplní poškození imisemi podle pásma ohrožení, druhu dřeviny a věku. možno upravit pro libovolnou jinou oblast."},
      {"Ch_ImisVorna1", "Doplní poškození imisemi podle pásma ohrožení, druhu dřeviny a věku. možno upravit pro libovolnou jinou oblast."},
      {"Ch_ImisVorna", "Doplní poškození imisemi podle pásma ohrožení, druhu dřeviny a věku. možno upravit pro libovolnou jinou oblast."},
      {"CH_DopORPzKU", "Doplní ORP podle tabulky KATASTRY.DB. Musí v ní být ručně vyplěny ORP u každého katastru. Méně pracné je \"Doplň pouze ORP \"., které provádí to samé, ale využívá celostátního číselníku."},
      {"Ch_tezbyCele", "Je-li plocha TV čí TO jen o trochu větší než  pl. skupiny (mex o 3 ary)  nebo jen o 1 ar menší, tak nastaví plochu těžby rovnou ploše skupiny.  U těžby obnovní nastaví kubíky rovné celé zásobě skupiny."},
      {"Ch_KUaORP", "Přemění 9-ti místné katastry na 6-ti místné a doplní orp podle tabulky  9_6_WIN.db a tabulky OBCE.db. Obě jsou v adr. CISELNIK."},
      {"Ch_ORP", "Doplní ORP z 6-ti místného katastru podle tabulky  KU.db a tabulky OBCE.db. Obě jsou v adr. CISELNIK."},
      {"Ch_DanDleKat", "Když je první kategorie rovna deset, nasatví daň na ANO, jinak na NE."},
      {"Ch_zm9KUdle3q2002", "Převede 9-ti místný kód katastru na 6-ti místný. Použije tabulku 2001ku3q852.db, z adresáře  CISELNIK. tj. kódy platné k 1.1.2001"},
      {"Ch_KubikyDoTV", "Když je plocha probírky větší než 0, tak vypočte vyhláškové procento probírky , kubíky po hektaru. Kubíky celkem vzpočte jako plochu probírky vynásobenou kubíky po hektaru. "},
      {"Ch_KubikyDoTVBezModrych", "Když je plocha probírky větší než 0, tak vypočte vyhláškové procento probírky , kubíky po hektaru. Kubíky celkem vzpočte jako plochu probírky vynásobenou kubíky po hektaru. "},
      {"Ch_TskZTerTyp", "Doplní terení skupinu z terénního typu. Pracuje z klasickou klasifikací i s klasifikací pro ŠRZ Dolbeny."},
      {"Ch_VypZasob", "Je-li způsob zjištění zásob různý od 4, nedělá s nic. Je-li roven 4, vypočte znovu tabulk. zás., zás. po hektaru (jako tabulk. zás. vynásobená zatoupením a zakmeněním ) a skutečnou zásobu (jako  hektarová zasoba krát plocha skupiny).  Ignoruje barvy. "},
      {"Ch_ZvlStBezModr", "Smaže původní zvl. statuty porostu a doplní zvl. statuty dle tabulky v silvarexu. Modré zvl.st. ponechá a přihraje k nim ty z tabulky. Nesmí být u jednoho porostu v tabulce stejný zvl. st. jako modře zadaný, to pak  vznikne problém. "},
      {"Ch_TVkromeInduktivnichATezeb", "V induktivních skupinách navrhne probírku, je-li věk menší nebo roven počátku obnovy a  probírka není navržena  (suma DR_TV=0), pak navrhne probírku po skutečné ploše etáže s naléhavostí 0."},
      {"Ch_DOPMzdModr", "Provádí totéž jako \"Doplň MZD\" jen neopravuje ručně zadané MZD."},
      {"Ch_Vymldub", "Upraví zasoby výml. dubu dle dasmuně. U rel. a prům. o 8%"},
      {"Ch_ZvlSTBezVsech", "Doplní zvl. statuty dle tabulky v silvarexu. Původní zvl.st. ponechá a přihraje k nim ty z tabulky. Nesmí být u jednoho porostu v tabulce stejný zvl. st. jako původní zadaný,  to pak  vznikne problém. "},
      {"Ch_tezbyDrBile", "Vypočte znovu kubíky bílých těžeb jako zasoba na 1ha krát plocht těžby"},
      {"Ch_KubTVvDeduk", "Když je plocha probírky větší než 0, tak vypočte vyhláškové procento probírky , kubíky po hektaru. Kubíky celkem vzpočte jako plochu probírky vynásobenou kubíky po hektaru. V kategoriiích a zvl. statutech , kde je induktivní etát, nedělá nic."},
      {"Ch_KubTVvDedukmPP", "Když je plocha probírky větší než 0, tak vypočte vyhláškové procento probírky , kubíky po hektaru. Kubíky celkem vzpočte jako plochu probírky vynásobenou kubíky po hektaru. V kategoriiích a zvl. statutech , kde je induktivní etát, nedělá nic."},
      {"Ch_KubTVvDedukmPPVrtek", "Když je plocha probírky větší než 0, tak vypočte vyhláškové procento probírky , kubíky po hektaru. Kubíky celkem vzpočte jako plochu probírky vynásobenou kubíky po hektaru. V kategoriiích a zvl. statutech , kde je induktivní etát, nedělá nic."},
      {"Ch_PorDleDilce", "Změní označení porostů na shodné s ozn, dílce.  "},
  };
  return hints;
}

}  // namespace

// Gives an empty string for a switch without an entry, so a step can be added before its hint is
// written. Searching with find keeps the shared map from gaining empty entries.
std::string CorrectionHint(const std::string& name) {
  auto it = Hints().find(name);
  return it == Hints().end() ? std::string() : it->second;
}

// Builds the form in code in a fixed order: the control rows are collected, BuildControls turns
// them into controls, and only then can ControlByName find them to attach hints and handlers. The
// boxes get no state here; FormShow sets it at each showing.
TFSpOpravy::TFSpOpravy(TComponent* owner) : TForm(owner) {
  SetName("FSpOpravy");
  SetCaption("Typy úprav");
  SetBounds(0, 0, 1052, 632);
  Font().SetName("MS Sans Serif");
  SetPosition(TPosition::poScreenCenter);
  // Three columns of boxes in the order of the steps, each as wide as its
  // longest caption with room for a wider face than the window's own (the
  // desktop's substitute for MS Sans Serif), the buttons below.
  std::vector<TControlRow> rows;
  // The list is a static vector that is filled once, so the c_str pointers stored in the rows stay
  // valid while the controls are built.
  const std::vector<std::string>& names = CorrectionSwitchNames();
  // Boxes fill one column downwards before the next begins. The last of 27 rows starts at 8 + 26 *
  // 20 = 528 and ends at 545, above the buttons at 570. The third column ends at 8 + 2 * 344 + 340
  // = 1036, inside the width of 1052, so this layout has room for 81 boxes.
  const int perColumn = 27;
  for (size_t i = 0; i < names.size(); ++i) {
    // Null for a name outside the step table; the caption below then falls back to the fixed one.
    const TSwitchStep* step = FindSwitchStep(names[i]);
    // Index 30, for example, gives column 30 / 27 = 1 and row 30 % 27 = 3, which puts its box at
    // left 352 and top 68.
    const int column = static_cast<int>(i) / perColumn, row = static_cast<int>(i) % perColumn;
    TControlRow r{&TCheckBox::StaticClass, names[i].c_str(), "", 8 + column * 344, 8 + row * 20, 340, 17,
                  step ? step->Caption : kUlOdkorCaption};
    rows.push_back(std::move(r));
  }
  rows.push_back({&TButton::StaticClass, "ButOK", "", 748, 570, 130, 25, "Spustit úpravy"});
  rows.push_back({&TButton::StaticClass, "ButStorno", "", 898, 570, 130, 25, "Zrušit"});
  BuildControls(*this, rows);
  for (const std::string& name : names) {
    TCheckBox* box = &ControlByName<TCheckBox>(*this, name);
    // The map holds plain pointers for finding a box by its switch name; nothing is freed through
    // it.
    boxes_[name] = box;
    box->SetShowHint(true);
    box->SetHint(CorrectionHint(name));
    // The lambda keeps its own copy of the name, so one method can serve all boxes and still know
    // which switch was clicked.
    box->OnClick = [this, name](TObject*) { CheckBoxClick(name); };
  }
  ButOK = &ControlByName<TButton>(*this, "ButOK");
  ButStorno = &ControlByName<TButton>(*this, "ButStorno");
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
  ButOK->OnClick = [this](TObject*) { ButOKClick(); };
  ButStorno->OnClick = [this](TObject*) { ButStornoClick(); };
}

// Looks a box up by its exact switch name and gives null for an unknown one. CheckBoxClick uses
// the result without testing it, so the names it asks for have to be in CorrectionSwitchNames.
TCheckBox* TFSpOpravy::Box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

// Every box, the eight thinning and under-bark boxes included, shows the
// switch the passes will use.
void TFSpOpravy::FormShow() {
  // Cleared at each showing, so leaving the window in any way other than the OK button counts as
  // not confirmed.
  Result = false;
  // Setting a box from code can reach its click handler. The flag makes CheckBoxClick return at
  // once, since restoring a tick is not a choice by the user and must not bring up the messages
  // about the two ORP corrections.
  restoring_ = true;
  for (auto& [name, box] : boxes_) box->SetChecked(CorrectionSwitch(name));
  restoring_ = false;
}

// Copies every box into the shared switches, whichever way the form was closed. Cancelling
// therefore only withholds the run: the ticks are kept and come back at the next showing.
void TFSpOpravy::FormClose() {
  for (auto& [name, box] : boxes_) SetCorrectionSwitch(name, box->Checked());
}

// The answer is set before Close, so it is in place when ShowModal returns to AskCorrections. The
// ticks are not stored here but in FormClose.
void TFSpOpravy::ButOKClick() {
  Result = true;
  Close();
}

void TFSpOpravy::ButStornoClick() {
  Result = false;
  Close();
}

// Stores the clicked box at once and keeps Ch_ORP and Ch_KUaORP from being ticked together, since
// the latter also fills in ORP. The box ticked last wins: with Ch_ORP on, ticking Ch_KUaORP stores
// true for it, shows the message and unticks Ch_ORP.
void TFSpOpravy::CheckBoxClick(const std::string& name) {
  if (restoring_) return;
  TCheckBox* box = Box(name);
  const bool checked = box->Checked();
  SetCorrectionSwitch(name, checked);
  // Unticking cannot create a conflict, so only a newly ticked box goes on to the checks. This
  // also ends the exchange if one of the SetChecked calls below leads back into this method.
  if (!checked) return;
  if (name == "Ch_KUaORP" && Box("Ch_ORP")->Checked()) {
    rtl::ShowMessage(
        "Tato úprava provádí i doplňování ORP. Vypínám proto samostatnou úpravu \"Doplň pouze ORP\" ");
    // Clearing the box is enough, because FormClose writes the state of every box and so brings
    // the switch into line at the latest then.
    Box("Ch_ORP")->SetChecked(false);
  } else if (name == "Ch_ORP" && Box("Ch_KUaORP")->Checked()) {
    rtl::ShowMessage(
        "Předpokládám, že požadujete pouze doplňování ORP. Vypínám proto samostatnou úpravu \"Doplň 6-ti míst. KU a "
        "ORP\" ");
    Box("Ch_KUaORP")->SetChecked(false);
  }
}

// ---------------------------------------------------------------- the buttons

namespace {

// Whether the switches were confirmed; "Storno" or closing the window ends
// the routine as not carried out.
bool AskCorrections() {
  // The form gets no owner, so the unique_ptr alone frees it. Result has to be read before the
  // pointer goes out of scope.
  auto dialog = std::make_unique<TFSpOpravy>(nullptr);
  dialog->ShowModal();
  // The failure is reported here once, so the callers only need to return on false.
  if (!dialog->Result) moventa::RoutineFailed();
  return dialog->Result;
}

}  // namespace

// Ties each routine to a button by the button's control name. The two area loads and the two
// cadastre conversions start without a question, while Button15 and Button19 go through the dialog
// first because their passes depend on the switches.
void BindCorrectionRoutines() {
  BindMoventaRoutine("Button7", [](TFPrev_hl& window) { LoadAreasP0110(*window.Unit()); });
  BindMoventaRoutine("Button12", [](TFPrev_hl& window) { LoadAreasP0135(*window.Unit()); });
  // The cadastre conversions receive only the progress control of the unit, not the unit itself.
  BindMoventaRoutine("Butoprkatp0110", [](TFPrev_hl& window) { CadastresToSixDigitsP0110(window.Unit()->ProgressEdit); });
  BindMoventaRoutine("But6kuDoTab", [](TFPrev_hl& window) { CadastresToSixDigitsTable(window.Unit()->ProgressEdit); });
  BindMoventaRoutine("Button15", [](TFPrev_hl& window) {
    // Returns before the protocol is shown or the pass opens any data, so a cancelled dialog
    // changes nothing but the stored switches.
    if (!AskCorrections()) return;
    window.ShowProtocol();
    const int first = window.Memo1->Lines().Count();
    RunCorrectionPass(*window.Unit(), *window.Memo1);
    window.ShowProtocolFrom(first);
  });
  // Same course as Button15, but the pass started here first loads each division's areas from
  // P0110 and then takes the steps in the order marked for the second pass.
  BindMoventaRoutine("Button19", [](TFPrev_hl& window) {
    if (!AskCorrections()) return;
    window.ShowProtocol();
    const int first = window.Memo1->Lines().Count();
    RunCorrectionPassP0110(*window.Unit(), *window.Memo1);
    window.ShowProtocolFrom(first);
  });
}
