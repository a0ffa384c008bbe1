#pragma once
// Database aliases: the names that data sets and databases use (DB_TX98,
// LHP, DAZ ...) and what stands behind each, read from a settings file of
// the program (INI):
//
//   [LHP]
//   Kind=SQLite            ; Paradox, SQLite or PostgreSQL
//   File=lhp.sqlite        ; SQLite: the database file (relative: to the settings file)
//   [DAZ]
//   Kind=PostgreSQL
//   Host=/run/postgresql   ; a host name or a socket folder
//   Port=5432
//   Database=daz
//   User=daz               ; the database's USER NAME / PASSWORD lines win
//   Password=
//   Schema=daz             ; optional: the schema searched for unqualified tables
//   [DB_TX98]
//   Kind=Paradox
//   Path=/home/user/data   ; the folder (a database's PATH= line wins)
//
// Without the file, or for a name the file lacks, LHP and DAZ are SQLite
// files of those names in the home folder, and the Paradox aliases of the
// programs (DB_TX98, DB_PHS98, DB_CIS98, DB_TX, DB_PHS, DB_CIS) are Paradox
// folders given by their databases' PATH= lines.
#include <string>
#include <string_view>

namespace db {

enum class AliasKind { Paradox, SQLite, PostgreSQL };

struct AliasInfo {
  std::string name;
  AliasKind kind = AliasKind::Paradox;
  std::string path;  // Paradox folder or SQLite file (native path)
  std::string host, port, database, user, password, schema;
  bool IsSql() const { return kind != AliasKind::Paradox; }
};

// The settings file: the home folder's "ALIASES.INI" unless set.
std::string AliasFile();
void SetAliasFile(std::string path);

// The alias of that name (without regard to case); false when unknown.
// EDatabaseError for an entry of an unknown kind.
bool FindAlias(std::string_view name, AliasInfo& alias);

}  // namespace db
