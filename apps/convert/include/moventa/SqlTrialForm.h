#pragma once
// TFSQL "FSQL": the trial form of the SQL database. It connects through the
// alias "pokus" of the alias settings, lists the units of the table lhc, inserts
// one fixed division row and creates the unstocked-land table Bezlesi.
#include <string>
#include <vector>

#include "ui/Forms.h"

class TButton;
namespace db {
class TDatabase;
class TQuery;
}  // namespace db

// The CREATE TABLE statement of Bezlesi (63 columns), one item a line, with
// types both SQLite and PostgreSQL accept.
const std::vector<std::string>& BezlesiCreateLines();

// The program-wide connection of the form: the one the last ButPripojit made
// (nullptr before the first). Earlier ones stay alive until the program ends.
db::TDatabase* SqlTrialConnection();
// Closes and frees every connection the form made (the program's end, tests).
void FreeSqlTrialConnections();

class TFSQL : public TForm {
  SX_CLASS(TFSQL)
 public:
  explicit TFSQL(TComponent* owner = nullptr);
  ~TFSQL() override;
  TButton* ButPripojit = nullptr;
  TButton* Button1 = nullptr;
  TButton* ButInsert = nullptr;
  TButton* ButCreateTable = nullptr;

  // A new connection through the alias "pokus"; "pripojeni probehlo v poradku"
  // or "pripojeni se nezdařilo".
  void ButPripojitClick();
  // Each LHC_KOD of the table lhc in a message box; "napřed se připoj"
  // without an open connection.
  void Button1Click();
  // Inserts the fixed division row and commits: "Provedeno.".
  void ButInsertClick();
  // Creates Bezlesi and commits: "Provedeno.".
  void ButCreateTableClick();

 private:
  // Runs one statement on the connection and commits; the engine's error
  // (or a missing connection) raises and nothing is committed.
  void Execute(const std::vector<std::string>& lines);
};
