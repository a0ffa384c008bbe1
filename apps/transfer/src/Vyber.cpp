/*
 * Shows source and target data side by side and copies or deletes rows between them. FormShow must
 * succeed first, since it creates the two modules and the searcher that the buttons rely on. The
 * view buttons run one SQL text against both databases, and moving in the source grid makes
 * SrovnejCil look for the matching target row. Copying goes through NahrajRadek and KopirujVse,
 * whereas deleting finds the row again in the target module's own tables.
 */
#include "ordimar/Vyber.h"

#include "db/SqlNames.h"
#include "db/Table.h"
#include "forest/KSekvenFind.h"
#include "framework/QuestionWindow.h"
#include "framework/RefusedRows.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "framework/World.h"
#include "ordimar/Moduly.h"
#include "ordimar/Nahraj.h"
#include "rtl/Application.h"
#include "rtl/Colors.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/Ovr98.h"
#include "store/SaveAllOrNothing.h"
#include "store/StoreDialogs.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"

const TClassInfo& TFVyber::StaticClass() {
  return rtl::PlainClassInfo<TFVyber>("TFVyber", TForm::StaticClass(), "FVyber");
}

const std::vector<TControlRow>& FVyberControls() {
  static const std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "Label4", "", 8, 8, 380, 16, "Odkud :"},
      {&TLabel::StaticClass, "Label3", "", 400, 8, 380, 16, "Kam :"},
      {&TDBGrid::StaticClass, "DBGrid1", "", 8, 28, 380, 360},
      {&TDBGrid::StaticClass, "DBGrid2", "", 400, 28, 380, 360},
      {&TLabel::StaticClass, "Label1", "", 8, 396, 180, 16, "Z o b r a z i t "},
      {&TButton::StaticClass, "ButOdd", "", 8, 416, 90, 25, "Oddělení"},
      {&TButton::StaticClass, "ButDl", "", 104, 416, 90, 25, "Dílce"},
      {&TButton::StaticClass, "ButPor", "", 200, 416, 90, 25, "Porosty"},
      {&TButton::StaticClass, "ButSkup", "", 296, 416, 90, 25, "Skupiny"},
      {&TButton::StaticClass, "Button1", "", 8, 446, 120, 25, "Výběr tabulky"},
      {&TLabel::StaticClass, "Label2", "", 400, 396, 180, 16, "N a č í t a t"},
      {&TButton::StaticClass, "ButRadek", "", 400, 416, 90, 25, "Řádek"},
      {&TButton::StaticClass, "ButCelTab", "", 496, 416, 90, 25, "Celou tabulku"},
      {&TButton::StaticClass, "ButVse", "", 592, 416, 90, 25, "Všechna data"},
      {&TButton::StaticClass, "ButObnov", "", 400, 446, 90, 25, "Obnov"},
      {&TButton::StaticClass, "ButSmaz", "", 496, 446, 90, 25, "Smaž řádek"},
      {&TLabel::StaticClass, "LFileVersion", "", 8, 480, 200, 16, ""},
      {&TLabel::StaticClass, "LPopisVerze", "", 216, 480, 300, 16, ""},
  };
  return rows;
}

TFVyber::TFVyber(TComponent* owner) : TForm(owner) {
  SetName("FVyber");
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(788);
  SetClientHeight(500);
  BuildControls(*this, FVyberControls());
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Label2 = &ControlByName<TLabel>(*this, "Label2");
  Label3 = &ControlByName<TLabel>(*this, "Label3");
  Label4 = &ControlByName<TLabel>(*this, "Label4");
  LFileVersion = &ControlByName<TLabel>(*this, "LFileVersion");
  LPopisVerze = &ControlByName<TLabel>(*this, "LPopisVerze");
  DBGrid1 = &ControlByName<TDBGrid>(*this, "DBGrid1");
  DBGrid2 = &ControlByName<TDBGrid>(*this, "DBGrid2");
  struct Button { TButton* TFVyber::*member; const char* name; void (TFVyber::*click)(); };
  // Ties a button's member, control name and handler together; a new button needs a row here as
  // well as one in FVyberControls.
  const Button buttons[] = {
      {&TFVyber::ButOdd, "ButOdd", &TFVyber::ButOddClick},       {&TFVyber::ButDl, "ButDl", &TFVyber::ButDlClick},
      {&TFVyber::ButPor, "ButPor", &TFVyber::ButPorClick},       {&TFVyber::ButSkup, "ButSkup", &TFVyber::ButSkupClick},
      {&TFVyber::Button1, "Button1", &TFVyber::Button1Click},    {&TFVyber::ButRadek, "ButRadek", &TFVyber::ButRadekClick},
      {&TFVyber::ButCelTab, "ButCelTab", &TFVyber::ButCelTabClick}, {&TFVyber::ButVse, "ButVse", &TFVyber::ButVseClick},
      {&TFVyber::ButObnov, "ButObnov", &TFVyber::ButObnovClick}, {&TFVyber::ButSmaz, "ButSmaz", &TFVyber::ButSmazClick},
  };
  for (const Button& b : buttons) {
    this->*b.member = &ControlByName<TButton>(*this, b.name);
    // Copied because the lambda outlives both the loop variable and this local array.
    auto click = b.click;
    (this->*b.member)->OnClick = [this, click](TObject*) { Guarded([&] { (this->*click)(); }); };
  }
  for (TLabel* l : {Label2, Label3}) l->Font().SetColor(clGreen);
  Query1.Name = "Query1";
  Query2.Name = "Query2";
  DataSource1.SetDataSet(&Query1);
  DataSource2.SetDataSet(&Query2);
  DBGrid1->SetDataSource(&DataSource1);
  DBGrid2->SetDataSource(&DataSource2);
  DBGrid1->ReadOnly = DBGrid2->ReadOnly = true;
  // Following starts before the modules exist; SrovnejCil returns early as long as FindCil is
  // null.
  FollowSource(true);
  // FormCreate
  LFileVersion->SetCaption("Verze:" + GetExeVersion());
  LPopisVerze->SetCaption(GetReleaseName());
  SetCaption("Silvarex - Manager 20" + GetMajorVersion());
}

TFVyber::~TFVyber() {
  // The handler goes first so that closing the queries cannot start a search. The modules are
  // released before the world, which is deleted only if this form created it.
  FollowSource(false);
  DBGrid1->SetDataSource(nullptr);
  DBGrid2->SetDataSource(nullptr);
  Query1.Close();
  Query2.Close();
  FindCil.reset();
  Cil.reset();
  Zdroj.reset();
  if (ownWorld_) delete world_;
}

// Wraps the button handlers so that a standard exception ends in a message and the form stays
// usable. Exceptions of other types pass through.
template <class Body>
void TFVyber::Guarded(Body body) {
  try {
    body();
  } catch (const EOvr98Terminated&) {
    // The user was told; the program ends.
  } catch (const std::exception& e) {
    Application().ShowException(e);
  }
}

void TFVyber::FollowSource(bool on) {
  if (on) DataSource1.OnDataChange = [this](db::TDataSource&, db::TField*) { SrovnejCil(); };
  else DataSource1.OnDataChange = nullptr;
}

// Returns false when no usable target was obtained; RunOrdimar then neither shows the window nor
// enters the loop.
bool TFVyber::FormShow() {
  if (!TWorld::Current()) {
    world_ = new TWorld;
    ownWorld_ = true;
  }
  Zdroj = CreateSourceModule();
  Cil = CreateTargetModule();
  // Source and target must differ, so the user is asked for another target until they do. If
  // MANAGER in rdz.ini is "NE" the program ends instead; a missing entry counts as "ANO".
  while (SameDirectory(ModulePath(*Zdroj), ModulePath(*Cil))) {
    rtl::ShowMessage("Zdrojový adresář musí být různý od adresáře do kterého se bude ukládat.");
    rtl::TIniFile rdz(AppFolder() + "rdz.ini");
    // Released before the next one is created, so two target modules, which would use the same
    // database names, never exist together.
    Cil.reset();
    if (rdz.ReadString("DATABASE", "MANAGER", "ANO") == "NE") {
      Application().Terminate();
      return false;
    }
    Cil = CreateTargetModule(true);
  }
  Label3->SetCaption("Kam : " + ModulePath(*Cil));
  Label4->SetCaption("Odkud : " + ModulePath(*Zdroj));
  FindCil = std::make_unique<TKSekvenFind>();
  FindCil->DataSource = &DataSource2;
  FindCil->FindStyle = 1;
  return true;
}

// Runs the same statement on both sides; the two names are those CreateModule bound to the source
// and target databases.
void TFVyber::ShowViews(const std::vector<std::string>& sql) {
  Query1.Close();
  Query2.Close();
  Query1.SetDatabaseName("Bp_txV");
  Query2.SetDatabaseName("Bp_txP");
  Query1.SQL.Clear();
  Query2.SQL.Clear();
  for (const std::string& line : sql) {
    Query1.SQL.Add(line);
    Query2.SQL.Add(line);
  }
  // The target opens first: opening the source can fire OnDataChange, and SrovnejCil does nothing
  // unless both queries are active.
  Query2.Open();
  Query1.Open();
}

void TFVyber::ButOddClick() { ShowViews({"select odd from oddeleni"}); }

void TFVyber::ButDlClick() {
  // Following is off while the views are rebuilt, so opening them starts no search; it resumes
  // with the next move in the source.
  FollowSource(false);
  ShowViews({"select O.odd,D.dil from oddeleni O,dilec D ", "where O.ID=D.vazba", "order by O.odd,D.dil "});
  FollowSource(true);
}

void TFVyber::ButPorClick() {
  ShowViews({"select O.odd,D.dil,P.por from oddeleni O,dilec D,porost P ", "where (O.ID=D.vazba)and(D.ID=P.vazba)",
             "order BY Odd,dil,por"});
}

void TFVyber::ButSkupClick() {
  // The button stays hidden while the four-table join runs and comes back on failure too, before
  // the exception goes on to Guarded.
  ButSkup->SetVisible(false);
  try {
    ShowViews({"select O.odd,D.dil,P.por,s.psk from oddeleni O,dilec D,porost P,ps S ",
               "where (O.ID=D.vazba)and(D.ID=P.vazba)and(P.ID=S.vazba)", "order by O.odd,D.dil,P.por,s.psk "});
  } catch (...) {
    ButSkup->SetVisible(true);
    throw;
  }
  ButSkup->SetVisible(true);
}

void TFVyber::Button1Click() {
  TFileSearchRequest request;
  TFileSearchResult chosen = StoreDialogs().SearchFiles(request);
  // Cancelling leaves the current view untouched. Otherwise only the first chosen file is used,
  // and only the source side changes; the target keeps its last view.
  if (!chosen.Confirmed || chosen.Files.empty()) return;
  FollowSource(false);
  // The chosen table is opened by its path: a name with several points
  // stays whole.
  std::string path = chosen.Files.front();
  Query1.Close();
  Query1.SetDatabaseName("");
  Query1.SQL.Clear();
  Query1.SQL.Add("select * from " + db::SqlLiteral(path));
  Query1.Open();
}

void TFVyber::ButRadekClick() {
  int result = 0;
  NahrajRadek(*Zdroj, *Cil, Query1, result, true);
}

void TFVyber::ButCelTabClick() {
  int result = 0;
  // The rows are one routine, each row saved all or nothing in its journal;
  // the tables reach the disk once, at its end.
  TRoutineSave routine(Cil->DataDirectory(), "kopie tabulky", CastiSeznamu(*Zdroj, Query1));
  if (!routine.Started()) return;
  // The rows the source lacks and what the copies refuse, told once after the last.
  TRefusedRows refused;
  for (Query1.First(); !Query1.Eof(); Query1.Next()) {
    NahrajRadek(*Zdroj, *Cil, Query1, result, true);
    // A result of 1 stops the remaining rows, but the routine is still ended below.
    if (result == 1) break;
  }
  routine.End();
}

void TFVyber::ButVseClick() {
  // A large unit takes a while: the label over the load buttons tells which
  // division is being copied (drawn at once; no click runs meanwhile), and
  // gets its caption back however the copy ends.
  struct TPopisek {
    // Must stay declared before caption, whose initializer reads the label; members are
    // initialized in the order of declaration.
    TLabel* label;
    std::string caption = label->Caption();
    ~TPopisek() { label->SetCaption(caption); }
  } popisek{Label2};
  KopirujVse(*Zdroj, *Cil, [this](const std::string& odd) {
    Label2->SetCaption("Kopíruji oddělení " + odd);
    Label2->Repaint();
  });
}

void TFVyber::ButObnovClick() {
  // Closing and reopening runs the query again and loses the cursor position, so SrovnejCil then
  // looks up the source's current row anew.
  Query2.Close();
  Query2.Open();
  SrovnejCil();
}

void TFVyber::ButSmazClick() { SmazRadek(Query2); }

// Moves the target cursor to the row that matches the source row as deeply as possible. The levels
// are ODD, DIL, POR and PSK, cut off at the first column that either view lacks. For source
// 12/1/a, a target that has 12/1 but no stand "a" ends on a row of 12/1.
void TFVyber::SrovnejCil() {
  if (!FindCil || !Query1.Active() || !Query2.Active()) return;
  db::TField* odd = Query1.FindField("ODD");
  if (!odd || !Query2.FindField("ODD")) return;
  std::vector<std::pair<std::string, std::string>> levels = {{"ODD", odd->AsString()}};
  for (const char* f : {"DIL", "POR", "PSK"}) {
    db::TField* field = Query1.FindField(f);
    if (!field || !Query2.FindField(f)) break;
    levels.emplace_back(f, field->AsString());
  }
  // The deepest level whose row the target has, each searched from the row
  // of its parent on.
  auto matches = [&](size_t depth) {
    for (size_t i = 0; i < depth; ++i)
      if (Query2.FieldByName(levels[i].first).AsString() != levels[i].second) return false;
    return true;
  };
  // Starts again from the division for each depth, so the result does not depend on where an
  // earlier attempt left the cursor.
  auto seek = [&](size_t depth) {
    for (size_t i = 0; i <= depth; ++i) {
      FindCil->DataField = levels[i].first;
      FindCil->FindStyle = i == 0 ? 1 : 3;
      if (!FindCil->FindString(levels[i].second, true) || !matches(i + 1)) return false;
    }
    return true;
  };
  size_t found = 0;
  for (size_t depth = 0; depth < levels.size(); ++depth) {
    if (!seek(depth)) break;
    found = depth + 1;
  }
  // The failed deeper search may have moved the cursor, so the last good level is sought again.
  // When all levels matched, the cursor already stands right.
  if (found > 0 && found < levels.size()) seek(found - 1);
}

// Row only supplies the key values; the deletion works on the tables of Cil. The searches run from
// division downwards, and a level that is not found ends the method before anything is asked or
// deleted. The deepest column present sets the level: ODD and DIL without POR give 2, a
// compartment.
void TFVyber::SmazRadek(db::TDataSet& Row) {
  db::TField* odd = Row.FindField("ODD");
  if (!odd) return;
  TOvr98& t = *Cil;
  if (!t.FindOdd->FindNumber(odd->AsFloat())) return;
  std::string o = odd->AsString(), d, p, s;
  int level = 1;
  if (db::TField* dil = Row.FindField("DIL")) {
    d = dil->AsString();
    if (!t.FindDil->FindString(d, true)) return;
    level = 2;
    if (db::TField* por = Row.FindField("POR")) {
      p = por->AsString();
      if (!t.FindPorost->FindString(p, true)) return;
      level = 3;
      if (db::TField* psk = Row.FindField("PSK")) {
        s = psk->AsString();
        if (!t.FindPsk->FindString(s, true)) return;
        level = 4;
      }
    }
  }
  TQuestionRequest q;
  switch (level) {
    case 1: q.Lines[0] = "Mám opravdu smazat oddělení " + o; break;
    case 2: q.Lines[0] = "Mám opravdu smazat dílec " + o + d; break;
    case 3: q.Lines[0] = "Mám opravdu smazat porost " + o + d + p; break;
    default: q.Lines[0] = "Mám opravdu smazat skupinu " + o + " " + d + " " + p + " " + s; break;
  }
  // The focus does not start on Yes, so a stray Enter does not confirm the deletion.
  q.YesFocused = false;
  if (StoreDialogs().AskQuestion(q) != TQuestionAnswer::Yes) return;
  // A closed table is opened first, because its emptiness can only be read while it is active.
  auto empty = [](db::TTable& table) {
    if (!table.Active()) table.Open();
    return table.IsEmpty();
  };
  // The checks run from the deepest level up, so one deletion can lead to the next. If deleting a
  // group leaves TB_SK empty, level becomes 3 and the stand goes too; if TB_Porost still has rows,
  // level stays 3 and the steps below are skipped. Reordering these blocks would break the chain.
  if (level == 4) {
    t.DeleteStandGroupRow();
    if (empty(t.TB_SK)) level = 3;
  }
  if (level == 3) {
    t.DeleteStandRow();
    if (empty(t.TB_Porost)) level = 2;
  }
  if (level == 2) {
    t.DeleteCompartmentRow();
    if (empty(t.TB_DL)) level = 1;
  }
  if (level == 1) t.DeleteDivisionRow();
  // The view is a query result that still shows the deleted row, so it is run again and lined up
  // with the source.
  Query2.Close();
  Query2.Open();
  SrovnejCil();
}
