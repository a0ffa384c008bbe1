#pragma once
// A small plan tree for the main window's dialogs and commands: division 7,
// compartment A, stand 1 with group 1a and its storey, in a private home
// folder holding the sample code lists and a management-set folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SilvarexTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "rtl/TestSupport.h"
#include "ui/TestDriver.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"

// The user's acts that give an empty grid of a dialog its first row: a
// click into the grid, and a key typed into it.
inline std::vector<std::function<void()>> FirstRowActs(TStringGridMuj* grid) {
  return {[grid] { grid->OnMouseDown(grid, TMouseButton::mbLeft, 0, 5, 5); },
          [grid] {
            char key = '7';
            grid->OnKeyPress(grid, key);
          }};
}

class PlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::EnsureApplication();
    rtl::SetHomeFolder(home.Path());
    CopySampleCodeLists(home.Path());
    std::filesystem::create_directories(home.Path() + "PHS");
    unit = std::make_unique<TLesniCelek>();
    unit->adresarObecnychDatLHP = home.Path();
    lhc = unit->GetLHC();
    lhc->GetOddeleniMN()->SetNovyPrvekVzdy("ODD 7");
    odd = static_cast<TOddeleni*>(lhc->GetOddeleniMN()->GetAktualniPrvek());
    odd->ODD = 7;
    odd->GetDilecMN()->SetNovyPrvekVzdy("DIL a");
    dil = static_cast<TDilec*>(odd->GetDilecMN()->GetAktualniPrvek());
    dil->DIL = "A";
    dil->GetPorostMN()->SetNovyPrvekVzdy("POR 1");
    por = static_cast<TPorost*>(dil->GetPorostMN()->GetAktualniPrvek());
    por->POR = "1";
    por->RId = 41;
    por->Puvodni_oznaceni.clear();  // read from the data files
    por->GetPorostniSkupinaMN()->SetNovyPrvekVzdy("PSK 1a");
    psk = static_cast<TPorostniSkupina*>(por->GetPorostniSkupinaMN()->GetAktualniPrvek());
    psk->PSK = "1a";
    psk->GetEtazMN()->SetNovyPrvekVzdy("ETAZ 1a");
    etaz = static_cast<TEtaz*>(psk->GetEtazMN()->GetAktualniPrvek());
    PrezCeleSwitches() = TPrezCeleSwitches{};
    PrezCeleSwitches().NezobrazovatNMD_DTO = false;
  }
  void TearDown() override {
    unit.reset();
    PrezCeleSwitches() = TPrezCeleSwitches{};
    Application().ProcessMessages();
    rtl::SetHomeFolder("");
  }

  rtl::test::TempDir home;
  std::unique_ptr<TLesniCelek> unit;
  TLHC* lhc = nullptr;
  TOddeleni* odd = nullptr;
  TDilec* dil = nullptr;
  TPorost* por = nullptr;
  TPorostniSkupina* psk = nullptr;
  TEtaz* etaz = nullptr;
};
