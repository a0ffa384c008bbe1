#pragma once
// The run of the management-set editors' tests: a home folder with the
// sample code lists, a management-set folder whose path holds an apostrophe
// with its table of contract-protected areas (1 "Soustava Buk", 3 "Soustava
// Jedle"), the code-list object, and a responder that fails the test on any
// dialog it does not expect.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SilvarexTestSupport.h"
#include "codelists/Ciselnik.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98.h"

class ManagementSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::EnsureApplication();
    RegisterCodeListClasses();
    rtl::SetHomeFolder(home.Path());
    CopySampleCodeLists(home.Path());
    phs = home.Path() + "Les'PHS";
    std::filesystem::create_directories(phs);
    TOvr98 module;
    module.Tb_cisSchu.SetDatabaseName(phs);
    module.CreateCisSchuTable();
    for (auto [kod, nazev] : {std::pair{1, "Soustava Buk"}, std::pair{3, "Soustava Jedle"}}) {
      module.Tb_cisSchu.Append();
      module.Tb_cisSchu.FieldByName("SCHU_KOD").SetAsInteger(kod);
      module.Tb_cisSchu.FieldByName("SCHU_NAZEV").SetAsString(nazev);
      module.Tb_cisSchu.Post();
    }
    ciselnik = std::make_unique<TCiselnik>();
    responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    rtl::SetUserInteraction(&responder);
  }
  void TearDown() override {
    ciselnik.reset();
    rtl::SetUserInteraction(&rtl::test::Responder());
    FreeCodeListTables();
    rtl::SetHomeFolder("");
  }

  std::string CisSchu() const { return phs + "/CisSchu.DB"; }

  rtl::test::TempDir home;
  std::string phs;
  rtl::TScriptedResponder responder;
  std::unique_ptr<TCiselnik> ciselnik;
};
