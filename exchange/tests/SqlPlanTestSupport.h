#pragma once
// What the tests of the SQL schema share: a database of the schema on SQLite
// or on the throwaway PostgreSQL server (a schema of its own per test), the
// unit-list window connected to it through the login dialog, and a small
// forest unit to write.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/Aliases.h"
#include "exchange/FU_DTB_LES.h"
#include "rtl/TestSupport.h"

class TLHC;
class TOddeleni;

namespace sqltest {

// The offscreen Qt application the window needs.
void EnsureQtApplication();

class SqlPlanTest : public ::testing::TestWithParam<db::AliasKind> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The login dialog answered with OK for alias LHP (the test server's user
  // for PostgreSQL).
  void ExpectLogin(const std::string& alias = "LHP");
  // Runs a statement (and commits) on a connection of its own.
  void ExecOwn(const std::string& sql);
  // Runs a statement on the window's connection and commits (a second
  // connection could not write to an SQLite file the window reads).
  void ExecForm(const std::string& sql);
  // A count on the window's connection.
  int64_t Count(const std::string& table, const std::string& where = "");
  std::string LogFile() const { return dir_.File("ChybyORA.TXT"); }

  rtl::test::TempDir dir_;
  std::string schema_, user_;
  std::unique_ptr<TFU_DTB_LES> form_;
};

// The login answer of the test's server.
std::string TestUser(db::AliasKind kind);

}  // namespace sqltest
