#pragma once
// What the tests of the set-bound grid and of the cursor rules share: a world
// that delivers element messages, a forest-unit object in its object model
// with one storey of three species rows, and a shown window with the grid
// "stGrmX" over the species rows (columns DR_ZKR 'A' 3 characters, ZAST 'I',
// VYSKA 'F' 2 decimals) and an edit box to leave the grid for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlanTestSupport.h"
#include "forest/ColumnFormat.h"
#include "framework/World.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "scripting/CommandLine.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"
#include "unit/PohybKurzoru.h"
#include "unit/StringGridMuj.h"

struct GridTest : ::testing::Test {
  std::unique_ptr<TWorld> world;
  TLesniCelek* unit = nullptr;
  TEtaz* etaz = nullptr;
  TDrevinaMN* set = nullptr;
  std::vector<TDrevina*> rows;
  std::unique_ptr<TForm> form;
  TStringGridMuj* grid = nullptr;
  TEdit* edit = nullptr;
  char separator = rtl::DecimalSeparator();

  void SetUp() override {
    ui::test::EnsureApplication();
    rtl::SetDecimalSeparator(',');
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    RegisterForestUnitClasses();
    ResetModelSwitches();
    world.reset(new TWorld);
    world->InstallApplicationHooks();
    unit = new TLesniCelek;
    world->GetObjectModel()->SetNextElement(unit);
    TLHC* lhc = unit->GetLHC();
    auto* odd = Add<TOddeleni>(lhc->GetOddeleniMN(), "7");
    odd->ODD = 7;
    auto* dil = Add<TDilec>(odd->GetDilecMN(), "A");
    dil->DIL = "A";
    auto* por = Add<TPorost>(dil->GetPorostMN(), "1");
    por->POR = "1";
    auto* psk = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1");
    etaz = Add<TEtaz>(psk->GetEtazMN(), "1");
    set = etaz->GetDrevinaMN();
    const char* species[] = {"SM", "BK", "JD"};
    for (int i = 0; i < 3; ++i) {
      auto* d = Add<TDrevina>(set, std::to_string(i + 1));
      d->DR_ZKR = species[i];
      d->ZAST = 10 * (i + 1);
      rows.push_back(d);
    }
    set->SetAktualniPrvek(rows[0]);

    form.reset(new TForm);
    form->SetBounds(0, 0, 400, 200);
    grid = new TStringGridMuj(form.get());
    grid->SetParent(form.get());
    grid->SetName("stGrmX");
    grid->SetBounds(8, 8, 300, 120);
    edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetName("Edit1");
    edit->SetBounds(8, 140, 100, 24);
    Bind();
    form->Show();
    form->SetActiveControl(grid);
    ui::test::ProcessEvents();
  }

  // Binds the grid to the species rows with three columns shown.
  void Bind() {
    grid->SetDefaultLook();
    grid->SetObLesMN(set);
    grid->CreateColumns();
    for (TElement* e : grid->Sloupce->Prvky()) {
      auto* c = static_cast<TVlastnostiSloupcu*>(e);
      c->Visible = c->PropertyName == "DR_ZKR" || c->PropertyName == "ZAST" || c->PropertyName == "VYSKA";
      if (c->PropertyName == "DR_ZKR") SetColumnMaxZnaku(c, 3), SetColumnTypPolozky(c, 'A');
      if (c->PropertyName == "ZAST") SetColumnTypPolozky(c, 'I'), SetColumnAlignment(c, naPravo);
      if (c->PropertyName == "VYSKA") SetColumnTypPolozky(c, 'F'), SetColumnPocetDesetin(c, 2);
    }
    grid->SetupColumns();
    grid->Reload();
  }

  void TearDown() override {
    form.reset();
    Application().ProcessMessages();
    world.reset();
    Application().ProcessMessages();
    rtl::test::Responder().Clear();
    ResetModelSwitches();
    rtl::SetDecimalSeparator(separator);
  }

  int ColumnOf(const std::string& prop) { return grid->FindColumnIndex(prop); }
  // Puts the cursor on a cell without running exit actions.
  void GoTo(int row, const std::string& prop) {
    grid->SetLRow(row);
    grid->StoreOnSelect = false;
    grid->SetCol(ColumnOf(prop));
    grid->StoreOnSelect = true;
    grid->CellChanged = false;
  }
  void Enter() { ui::test::KeyDown(grid, VK_RETURN); }
  // The rules "PohybKurzoru" built by a PohKurz.oil of these lines.
  void RunRules(const std::vector<std::string>& lines) {
    rtl::test::TempDir dir;
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    dir.Write("PohKurz.oil", text);
    RunCommandScript(dir.File("PohKurz.oil"));
  }
};
