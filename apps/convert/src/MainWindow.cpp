/*
 * Shows a window of conversion buttons built from one table and runs the routine behind the button
 * pressed. A click enters RunButton, which takes one of the five built-in exports or a routine
 * registered through BindMoventaRoutine, and runs it with the routine buttons disabled and the
 * forest unit's data modules released afterwards. A routine reports failure by an exception or
 * through the flag behind moventa::RoutineFailed, and Edit1 then ends on the negated closing text.
 * Routines work on the unit, so RunButton creates it first when it does not exist yet. Transfer
 * reports arrive separately, through a sink, and collect in Memo1.
 */
#include "moventa/MainWindow.h"

#include "MoventaModules.h"

#include <map>
#include <utility>

#include "exchange/EditStatusBox.h"
#include "exchange/FOraDAZ.h"
#include "exchange/FU_DTB_LES.h"
#include "exchange/LHPDatabase.h"
#include "forest/ModelSwitches.h"
#include "framework/RefusedRows.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "framework/World.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "store/Ovr98.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

const TClassInfo& TFPrev_hl::StaticClass() {
  return rtl::PlainClassInfo<TFPrev_hl>("TFPrev_hl", TForm::StaticClass(), "FPrev_hl");
}

namespace {

// The map is built on first use, so a binding made while another source file initialises its
// statics still finds it ready.
std::map<std::string, TMoventaRoutine>& PrevRoutines() {
  static std::map<std::string, TMoventaRoutine> routines;
  return routines;
}

// Puts the under-bark switch back to what it was on every way out.
class TPrevUnderBarkScope {
 public:
  TPrevUnderBarkScope() : saved_(ModelSwitches().ObjemyBezKury) { ModelSwitches().ObjemyBezKury = true; }
  ~TPrevUnderBarkScope() { ModelSwitches().ObjemyBezKury = saved_; }
  TPrevUnderBarkScope(const TPrevUnderBarkScope&) = delete;
  TPrevUnderBarkScope& operator=(const TPrevUnderBarkScope&) = delete;

 private:
  bool saved_;
};

// Marks a routine as running and disables the routine buttons until it ends,
// however it ends.
class TPrevRunningScope {
 public:
  TPrevRunningScope(bool& running, std::function<void(bool)> enable) : running_(running), enable_(std::move(enable)) {
    running_ = true;
    enable_(false);
  }
  ~TPrevRunningScope() {
    running_ = false;
    enable_(true);
  }
  TPrevRunningScope(const TPrevRunningScope&) = delete;
  TPrevRunningScope& operator=(const TPrevRunningScope&) = delete;

 private:
  bool& running_;
  std::function<void(bool)> enable_;
};

// While a routine runs, a data question the user gives up ends the routine,
// not the program; whatever the routine left in the forest-unit object (its
// data modules and database forms, with the database names and tables they
// registered) is released however it ends, so that the next routine finds
// none of them held.
class TPrevRoutineScope {
 public:
  // The pointer is held by reference because an export replaces the unit through RecreateUnit
  // while this scope is alive; a copied pointer would lead to the freed unit when the destructor
  // runs.
  explicit TPrevRoutineScope(TLesniCelek*& unit) : unit_(unit), saved_(KonecProgramuPriZruseni) {
    KonecProgramuPriZruseni = false;
  }
  // The modules are released while KonecProgramuPriZruseni is still false, so a question given up
  // during closing cannot end the program either.
  ~TPrevRoutineScope() {
    Release();
    KonecProgramuPriZruseni = saved_;
  }
  TPrevRoutineScope(const TPrevRoutineScope&) = delete;
  TPrevRoutineScope& operator=(const TPrevRoutineScope&) = delete;

 private:
  // Runs inside a destructor, where an escaping exception would terminate the program. The null
  // test covers a routine that failed after RecreateUnit had freed the old unit and before the new
  // one was there.
  void Release() {
    try {
      if (unit_) unit_->ReleaseDataModules();
    } catch (...) {
      // A module that cannot close cleanly is gone all the same.
    }
  }
  TLesniCelek*& unit_;
  bool saved_;
};

// Runs an export; false when it was refused, and the routine then fails.
bool PrevRequire(const TMoventaExport& fn, TLesniCelek& unit) {
  if (!fn) throw Exception("Export do standardu není k dispozici.");
  if (fn(unit)) return true;
  // A refused export returns normally, so this flag is how RunButton learns that the closing text
  // has to be negated.
  moventa::RoutineFailed();
  return false;
}

}  // namespace

// The order of the rows gives the order on the screen. The first text of a row is the control's
// name, which RunButton and BindMoventaRoutine compare literally, so a renamed button loses its
// routine. A null FinalText leaves Edit1 with whatever the routine wrote last; the trailing false
// of Button17 and ButNactext switches off the repaint after the closing text.
const std::vector<TMoventaButton>& MoventaButtons() {
  static const std::vector<TMoventaButton> buttons = {
      {"ButExport", "Z silvarexu 97 do IS KVR 97", true, nullptr},
      {"ButExp98", "Z silvarexu 98 do IS KVR 98 dle LČR i státní správy", true, nullptr},
      {"ButExp9798", "Z silvarexu 97 do iskvr 98", true, nullptr},
      {"ButExp2000", "Z silvarexu 99 do IS KVR 2000 dle LČR i státní správy", true, nullptr},
      {"Button8", "Z silvarexu do RIS KVR 98 LČR", false, nullptr},
      {"ButPrenasec", "Z IS KVR 97 do silvarexu97", true, "Operace provedena"},
      {"ButISdo98", "Z IS KVR 98 do SILVAREXU 98", true, "Operace provedena"},
      {"ButImp2000", "Z IS KVR 2000 do Silvarexu 99", true, "Import ze standardu 2000 proveden."},
      {"ButzISdoUkvr", "Z IS KVR 98 do IDC", true, "Operace provedena"},
      {"Button9", "Z IS KVR 99 do IDC", true, "Operace provedena"},
      {"ButIsDoIIdcDaz", "ButIsDoIIdcDaz", false, "Operace provedena"},
      {"Button3", "Z IDC do silvarexu98", true, "Operace provedena "},
      {"Button1", "Z SILVAREXU 97 do IDC", true, "Operace provedena"},
      {"ButZobrUKVR", "Zobraz data IDC", false, nullptr},
      {"ButSmazVse", "Smazat vše v IDC", false, "Operace provedena"},
      {"ButKont", "Kontroluj IS KVR", false, "Operace provedena"},
      {"Button5", "Kontroluj LHP 160", false, "Kontrola provedena"},
      {"ButStaraSILVAREX", "Z věty LHP 160 do SILVAREXU 97", true, "Operace z věty LHP 160 do silvarexu 97 provedena"},
      {"ButLHP160SILVAREX98", "Z věty LHP 160 do SILVAREXU 98", true,
       "Operace z věty LHP 160 do silvarexu 98 provedena"},
      {"ButzLHP160aEtaze", "Z věty LHP 160 do SILVAREXU 98 (etáže z P0110)", true,
       "Operace z věty LHP 160 do silvarexu 98 provedena"},
      {"ButStaraUKVR", "Z věty LHP 160 do IDC", true, "Operace provedena"},
      {"Button17", "Načtení  textu popisu porostů ze souborů TLH", true, "Načtení popisů porostů z TLH textů provedeno",
       false},
      {"ButZ97do98", "Z SILVAREXU 97 do SILVAREXU 98", true, "Operace provedena"},
      {"ButZ98do97", "Z SILVAREXU 98 do SILVAREXU 97", true, "Operace provedena"},
      {"Button7", "Z silvarex2000 do silvarex2000 - načtení ploch", true,
       "Z silvarexu98 do silvarexu98 nacteni P0110 ukončeno."},
      {"Button12", "Z silvarex2000 do silvarex2000 - načtení těžeb", true,
       "Z silvarexu98 do silvarexu98 nacteni P0135 ukončeno."},
      {"Butoprkatp0110", "6-timíst.katastr do P0110", true, nullptr},
      {"But6kuDoTab", "6-timíst.katastr do tabulky db, dbf", true, nullptr},
      {"ButSrovDat", "Zjištění odlišností údajů ve dvou téměř stejných zdrojích.", true, nullptr},
      {"ButNactext", "Načti texty z jiných dat", true, "Texty doplněny", false},
      {"Button15", "Z silvarexu2000 do Silvarexu2000  (vyčištění a provedení úprav)", true,
       "Z silvarexu 2000 do silvarexu 2000 ukončeno."},
      {"Button19", "Načtení ploch a provedení úprav", true, "Z silvarexu 2000 do silvarexu 2000 ukončeno."},
      {"Button18", "Z silvarexu2000 do Silvarexu2000 (úpravy podle podmínky)", true, nullptr},
      {"Button13", "Výběry", true, "Z silvarexu98 do silvarexu98 nacteni P0110 ukončeno."},
      {"Button6", "Výběry dle vlád.naříz. MZD", true, "Z silvarexu98 do silvarexu98 výběr pro vládní nařízení ukončen."},
      {"Button20", "Výběry dle dřevin", true, "Z silvarexu98 do silvarexu98 výběr pro vládní nařízení ukončen."},
      {"ButDopMZD", "Doplň % MZD ", false, "Doplnění MZD ukončeno."},
      {"ButDoplnProbir", "Doplň modelové probírky", false, "Z silvarexu do silvarexu Doplň probírky ukončeno."},
      {"Button23", "Button23", true, "Z silvarexu do silvarexu postaršení ukončeno."},
      {"ButDalsiLT", "Načti další LT", true, "Z silvarexu do silvarexu načti další LT ukončeno."},
      {"Button16", "TV dle Stibory", true, "Z silvarexu do silvarexu TV dle Stibory ukončeno."},
      {"Button11", "Z silvarexu do Silvarexu - Změna rozdělení", true, "Z silvarexu do silvarexu Změna rozdělení ukončeno."},
      {"Button10", "Z silvarexu do Silvarexu - Změna rozdělení 2.", true,
       "Z silvarexu do silvarexu Změna rozdělení ukončeno."},
      {"ButNactTab", "Načtení hodnot z tabulky", true, "Z silvarexu do silvarexu načtení hodnot ukončeno."},
      {"Button21", "Z silvarexu 2010 do silvarexu 2011(zakm_et)", true, "Z silvarexu do silvarexu načtení hodnot ukončeno."},
      {"Button22", "Z silvarexu 2010 do silvarexu 2011. Pokud se do silvarexu 2010 ukládalo podle metodiky  2011", true,
       "Z silvarexu do silvarexu načtení hodnot ukončeno."},
      {"ButNacEvid", "Nacti Evidenci LČR", true, "Z silvarexu do silvarexu načtení hodnot ukončeno."},
      {"Button14", "Z silvarexu2000 do Silvarexu2000  ( načtení HS )", false, "Z silvarexu98 do silvarexu98 ukončeno."},
      {"ButSQL", "ButSQL", true, "Export do SQL ukončen."},
      {"BuNovRozd", "Přesunutí starých skupin do nového rozdělení ", true, nullptr},
  };
  return buttons;
}

// Derives the failure message from the success message, so a new FinalText should end in one of
// the wordings below. "Operace provedena" contains " provedena" and becomes "Operace nebyla
// provedena". A button without a closing text uses its caption instead.
std::string MoventaFailureText(const TMoventaButton& button) {
  if (!button.FinalText) return std::string(button.Caption) + " nebylo provedeno.";
  // The closing word of each closing text and its negation.
  static const std::pair<const char*, const char*> kNegations[] = {
      {" ukončeno.", " nebylo provedeno."}, {" ukončen.", " nebyl proveden."},  {" provedena", " nebyla provedena"},
      {" proveden.", " nebyl proveden."},   {" provedeno", " nebylo provedeno"}, {" doplněny", " nebyly doplněny"},
  };
  std::string text = button.FinalText;
  for (const auto& [done, notDone] : kNegations) {
    // The leading space keeps a match at the start of a word, and the full stop in " ukončen."
    // keeps it apart from " ukončeno.". Text after the match survives, such as the final space of
    // "Operace provedena ".
    const size_t at = text.rfind(done);
    if (at != std::string::npos) return text.replace(at, std::string(done).size(), notDone);
  }
  return text + " nebylo provedeno.";
}

// Binding a name again replaces its routine, and binding an empty one removes it, after which a
// click on that button does nothing.
void BindMoventaRoutine(const std::string& button, TMoventaRoutine routine) {
  if (routine)
    PrevRoutines()[button] = std::move(routine);
  else
    PrevRoutines().erase(button);
}

// Returned by reference so that an export can be replaced. RunButton's lambdas read the entry at
// the moment of the click, so a replacement also works after the window has been built.
TMoventaExports& MoventaExports() {
  static TMoventaExports exports{[](TLesniCelek& unit) { return unit.ExportFstFrom97(); },
                                 [](TLesniCelek& unit) { return unit.ExportFst98(); },
                                 [](TLesniCelek& unit) { return unit.ExportFst98From97(); },
                                 [](TLesniCelek& unit) { return unit.ExportFst2000(); }};
  return exports;
}

namespace {

// The window as a table: the version labels, the shown buttons in two
// columns (a hidden button lies under the next shown one), the progress box
// and the hidden memo.
constexpr int kPrevColumnWidth = 560;
// The protocol of the correction passes: room for about ten lines.
constexpr int kPrevMemoHeight = 170;

// Rounds up, so the first column takes the odd button: 41 shown buttons give 21 rows, with 21 in
// the first column and 20 in the second. PrevControls divides by this number, so at least one
// button must be shown.
int PrevRowsPerColumn() {
  int shown = 0;
  for (const TMoventaButton& b : MoventaButtons()) shown += b.Visible ? 1 : 0;
  return (shown + 1) / 2;
}

std::vector<TControlRow> PrevControls() {
  std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "LFileVersion", "", 8, 6, 200, 16, "Verze:"},
      {&TLabel::StaticClass, "LPopisVerze", "", 220, 6, 300, 16, ""},
  };
  const int perColumn = PrevRowsPerColumn();
  int place = 0;
  for (const TMoventaButton& b : MoventaButtons()) {
    // Fills the first column from top to bottom, then the second. With 21 rows, place 20 is the
    // last of column 0 and place 21 is column 1, row 0, at x = 8 + 568 = 576 and y = 28.
    const int column = place / perColumn, row = place % perColumn;
    TControlRow r{&TButton::StaticClass, b.Name, "", 8 + column * (kPrevColumnWidth + 8), 28 + row * 26,
                  kPrevColumnWidth, 25, b.Caption};
    if (b.Visible)
      ++place;
    else
      r.Props.push_back({"Visible", "False"});
    rows.push_back(r);
  }
  // The progress box starts under the longer column: 21 rows give 28 + 546 + 6 = 580. The
  // constructor repeats this sum for the window height, so the two must change together.
  const int bottom = 28 + perColumn * 26 + 6;
  rows.push_back({&TEdit::StaticClass, "Edit1", "", 8, bottom, 2 * kPrevColumnWidth + 8, 21, nullptr});
  rows.push_back({&TMemo::StaticClass, "Memo1", "", 8, bottom + 28, 2 * kPrevColumnWidth + 8, kPrevMemoHeight, nullptr,
                  TAlign::alNone, {{"Visible", "False"}}});
  return rows;
}

}  // namespace

TFPrev_hl::TFPrev_hl(TComponent* owner) : TForm(owner), editBox_(std::make_unique<TEditStatusBox>(Edit1)) {
  SetName("FPrev_hl");
  SetCaption("Převod 2011");
  BuildControls(*this, PrevControls());
  // The height leaves out the hidden memo; ShowProtocol adds its room when the first report comes.
  // With 21 rows it is 580 + 28 + 8 + 40 = 656.
  SetBounds(0, 0, 2 * kPrevColumnWidth + 24, 28 + PrevRowsPerColumn() * 26 + 6 + 28 + 8 + 40);
  SetPosition(TPosition::poScreenCenter);
  // The members point at controls made by BuildControls, so they can be looked up no earlier than
  // here.
  LFileVersion = &ControlByName<TLabel>(*this, "LFileVersion");
  LPopisVerze = &ControlByName<TLabel>(*this, "LPopisVerze");
  Edit1 = &ControlByName<TEdit>(*this, "Edit1");
  Edit1->Font().SetName("Small Fonts");
  Memo1 = &ControlByName<TMemo>(*this, "Memo1");
  // The protocol keeps every report of the session: older ones a scroll away.
  Memo1->SetScrollBars(TScrollStyle::ssVertical);
  for (const TMoventaButton& b : MoventaButtons()) {
    // The closure keeps its own copy of the name, which RunButton uses both to find the table row
    // and to choose the routine.
    std::string name = b.Name;
    Button(name).OnClick = [this, name](TObject*) { RunButton(name); };
  }
  OnCreate = [this](TObject*) { FormCreate(); };
  OnShow = [this](TObject*) { FormShow(); };
  // The sink captures this window, so the earlier one is kept and the destructor puts it back
  // before the window is gone.
  previousReportSink_ = SetTransferReportSink([this](const TTransferReport& r) { ShowTransferReport(r); });
}

TFPrev_hl::~TFPrev_hl() {
  SetTransferReportSink(std::move(previousReportSink_));
  // The world is deleted when this window created it and it is still the current one; once another
  // has taken its place, the stored pointer is not touched.
  if (ownsWorld_ && TWorld::Current() == world_) delete world_;
}

TButton& TFPrev_hl::Button(const std::string& name) { return ControlByName<TButton>(*this, name); }

void TFPrev_hl::FormCreate() {
  if (!world_) {
    world_ = new TWorld;
    ownsWorld_ = true;
  }
  LFileVersion->SetCaption("Verze:" + GetExeVersion());
  LPopisVerze->SetCaption(GetReleaseName());
  // The major version is padded to two digits to form a year: "7" becomes "07" and the caption
  // "Převod 2007", while "11" gives "Převod 2011".
  std::string major = GetMajorVersion();
  while (major.size() < 2) major = "0" + major;
  SetCaption("Převod 20" + major);
}

// Creates the unit once; showing the window again keeps the one it has. RunButton and RecreateUnit
// call this too, so it also makes the world if FormCreate has not run yet, because the unit is
// entered in the world's object model.
void TFPrev_hl::FormShow() {
  if (unit_) return;
  if (!world_) FormCreate();
  unit_ = new TLesniCelek;
  unit_->ProgressEdit = editBox_.get();
  world_->GetObjectModel()->SetNextElement(unit_);
}

// Gives the next routine a fresh unit, without the ini path and other settings of the last one.
// The pointer must be null before FormShow, which otherwise returns at once and leaves it on the
// freed unit. Pointers into the old unit are invalid after this call.
void TFPrev_hl::RecreateUnit() {
  if (unit_) world_->GetObjectModel()->FreeElement(unit_);
  unit_ = nullptr;
  FormShow();
}

// The window grows by 170 + 8 = 178 once, with the first report; the early return keeps later
// reports from enlarging it again.
void TFPrev_hl::ShowProtocol() {
  if (Memo1->Visible()) return;
  Memo1->SetVisible(true);
  SetBounds(Left(), Top(), Width(), Height() + kPrevMemoHeight + 8);
}

void TFPrev_hl::ShowTransferReport(const TTransferReport& report) {
  ShowProtocol();
  // Counted before anything is added, so it is the index of the new heading.
  const int first = Memo1->Lines().Count();
  Memo1->Lines().Add(report.Heading);
  for (const std::string& line : report.Lines) Memo1->Lines().Add("  " + line);
  ShowProtocolFrom(first);
}

void TFPrev_hl::ShowProtocolFrom(int first) {
  // To the end first, then back to the first new line: a report longer than
  // the memo shows from its heading, a shorter one whole.
  Memo1->SetSelStart(Memo1->GetTextLen());
  Memo1->ScrollToCaret();
  // Adds up the characters before the wanted line, counting one for each line break: after lines
  // of 3 and 2 characters, the third starts at 4 + 3 = 7.
  int position = 0;
  for (int i = 0; i < first && i < Memo1->Lines().Count(); ++i)
    position += static_cast<int>(Memo1->Lines().Strings(i).size()) + 1;
  Memo1->SetSelStart(position);
  Memo1->ScrollToCaret();
}

void TFPrev_hl::Progress(const std::string& text) { ShowStatusText(text, editBox_.get()); }

void TFPrev_hl::SetRoutineButtonsEnabled(bool enabled) {
  for (const TMoventaButton& b : MoventaButtons()) Button(b.Name).SetEnabled(enabled);
}

void TFPrev_hl::RunButton(const std::string& name) {
  // A click that arrives while a routine runs (progress lines let queued
  // clicks through) starts nothing.
  if (running_) return;
  // The unit must exist before the scope below and the routines use it.
  if (!unit_) FormShow();
  // Stays null for a name outside the table; its routine may still run, but no closing text is
  // written.
  const TMoventaButton* spec = nullptr;
  for (const TMoventaButton& b : MoventaButtons())
    if (name == b.Name) spec = &b;
  // The scopes end in reverse order: the modules are released first, while running_ is still set
  // and the buttons are disabled, so no click can start a routine in the middle of the clean-up.
  TPrevRunningScope running(running_, [this](bool enabled) { SetRoutineButtonsEnabled(enabled); });
  TPrevRoutineScope routineScope(unit_);
  // A routine that was cancelled, refused or stopped (the user told why)
  // ends on its text told as not carried out, never on the previous one.
  auto notDone = [this, spec] {
    if (!spec) return;
    Edit1->SetText(MoventaFailureText(*spec));
    Edit1->Repaint();
  };
  TMoventaRoutine routine;
  // These five names are settled here before the bound routines are searched, so binding a routine
  // to one of them has no effect.
  if (name == "ButExport") {
    routine = [](TFPrev_hl& w) { w.RunExport("silvarex.ini", MoventaExports().ExportFstFrom97, "Standard exportován"); };
  } else if (name == "ButExp98") {
    routine = [](TFPrev_hl& w) { w.RunExport("silvarex.ini", MoventaExports().ExportFst98, "Standard 98 exportován"); };
  } else if (name == "ButExp9798") {
    routine = [](TFPrev_hl& w) {
      w.RunExport("silvarex.ini", MoventaExports().ExportFst98From97, "Silvarexu 97 exportován standard 99 ");
    };
  } else if (name == "ButExp2000") {
    routine = [](TFPrev_hl& w) { w.ExportFor2000(); };
  } else if (name == "Button8") {
    routine = [](TFPrev_hl& w) { w.ExportForDaz(); };
  } else {
    auto found = PrevRoutines().find(name);
    if (found == PrevRoutines().end()) return;
    // Copied out of the map, so a routine that rebinds or unbinds its own button does not destroy
    // the function being run.
    routine = found->second;
    // These routines start with the database already connected; when the connection fails, the
    // routine is not called at all. ButStaraUKVR connects without the "Databáze otevřena" line.
    if (name == "ButzISdoUkvr" || name == "Button9" || name == "ButStaraUKVR") {
      if (!ConnectSqlDatabase(name != "ButStaraUKVR")) return notDone();
    } else if (name == "ButIsDoIIdcDaz") {
      if (!ConnectEnterpriseSql()) return notDone();
    }
  }
  // Drops a failure flag left from earlier, which would otherwise turn a successful run into a
  // failed one.
  moventa::TakeRoutineFailed();
  // What the routine's reads of divisions and rows refuse is told in one
  // message when it ends, naming the divisions.
  TRefusedRows refused;
  try {
    routine(*this);
  } catch (const EOvr98Terminated&) {
    // A data question given up: the user has been told, the routine ends.
    moventa::TakeRoutineFailed();
    return notDone();
  } catch (...) {
    moventa::TakeRoutineFailed();
    notDone();
    // Rethrown after the text is set, so the caller still receives the error and the scopes clean
    // up on the way out.
    throw;
  }
  // Covers a routine that returned normally after a refusal, such as an export that gave false.
  if (moventa::TakeRoutineFailed()) return notDone();
  if (spec && spec->FinalText) {
    Edit1->SetText(spec->FinalText);
    if (spec->Repaint) Edit1->Repaint();
  }
}

// The path is set on the current unit, which is then replaced whether the export succeeded or was
// refused. If PrevRequire throws, RecreateUnit is skipped and the unit stays, with its modules
// released by RunButton's scope.
void TFPrev_hl::RunExport(const std::string& iniName, const TMoventaExport& exportFn,
                          const std::string& doneText) {
  unit_->AdrStandardIniFile = AppFolder() + iniName;
  if (PrevRequire(exportFn, *unit_)) Progress(doneText);
  RecreateUnit();
}

void TFPrev_hl::ExportFor2000() {
  // Lives to the end of the method, so the switch is on for the whole export and is restored even
  // when it throws.
  TPrevUnderBarkScope underBark;
  unit_->AdrStandardIniFile = AppFolder() + "silvarex.ini";
  unit_->DataSourceKind = 6;
  if (PrevRequire(MoventaExports().ExportFst2000, *unit_)) Progress("Standard 2000 exportován");
  RecreateUnit();
}

// Runs the same export as ButExp98, with DAZ.INI in place of silvarex.ini. When that file is
// missing the failure flag is not set, and as Button8 has no closing text, the message about the
// missing file stays in Edit1.
void TFPrev_hl::ExportForDaz() {
  unit_->AdrStandardIniFile = AppFolder() + "DAZ.INI";
  if (rtl::FileExists(unit_->AdrStandardIniFile)) {
    if (PrevRequire(MoventaExports().ExportFst98, *unit_)) Progress("Standard 98 pro LČR exportován");
  } else {
    const std::string message =
        "Standard 98 pro LČR nelze exportovat. Chybí soubor \"" + unit_->AdrStandardIniFile + "\"";
    rtl::ShowMessage(message);
    Progress(message);
  }
  RecreateUnit();
}

// A false result makes RunButton stop and write the negated closing text over the login line set
// here.
bool TFPrev_hl::ConnectSqlDatabase(bool reportOpened) {
  Edit1->SetText("Přihašení do databáze IDC ");
  TFU_DTB_LES* form = unit_->GetFUDtbLes();
  if (!ConnectLHPDatabase(&form->LHP_DATABASE, "LHP", "LHP", unit_->ProgressEdit)) {
    rtl::ShowMessage("V datbázi LHC nebudou tabulky otevřeny.");
    return false;
  }
  if (reportOpened) Edit1->SetText("Databáze otevřena ");
  return true;
}

bool TFPrev_hl::ConnectEnterpriseSql() {
  Edit1->SetText("Přihašení do databáze IDC ");
  TFOraDAZ* form = unit_->GetOraDazForm();
  if (!ConnectEnterpriseDatabase(*form, form->DAZ_Database, "DAZ", "DAZ")) {
    rtl::ShowMessage("V datbázi DAZ nebudou tabulky otevřeny.");
    return false;
  }
  Edit1->SetText("Databáze otevřena ");
  return true;
}
