#pragma once
// The main window over a plan tree in memory: division 7 with compartment A,
// both as if read from the tables; the window is made and bound on the first
// Refresh().
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SilvarexTestSupport.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "rtl/TestSupport.h"
#include "silvarex/MainForm.h"
#include "ui/TestDriver.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"

class MainFormOnMemoryUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::EnsureApplication();
    rtl::SetHomeFolder(home.Path());
    CopySampleCodeLists(home.Path());
    unit = std::make_unique<TLesniCelek>();
    unit->adresarObecnychDatLHP = "/data/U1";
    lhc = unit->GetLHC();
    lhc->GetOddeleniMN()->SetNovyPrvekVzdy("ODD 7");
    odd = static_cast<TOddeleni*>(lhc->GetOddeleniMN()->GetAktualniPrvek());
    odd->ODD = 7;
    odd->RId = 70;
    odd->Puvodni_oznaceni = "7";  // as read from the tables
    odd->GetDilecMN()->SetNovyPrvekVzdy("DIL a");
    dil = odd->GetDilecMN()->At(0);
    dil->DIL = "A";
    dil->RId = 71;
    dil->Puvodni_oznaceni = "A";
  }
  void TearDown() override {
    form.reset();
    unit.reset();
    ModelSwitches().ObjemyBezKury = false;
    PrezCeleSwitches().ZobrazovatPoskozeni = 0;
    Application().ProcessMessages();
    rtl::SetHomeFolder("");
  }

  TPorost* AddStand(const char* designation) {
    dil->GetPorostMN()->SetNovyPrvekVzdy(std::string("POR ") + designation);
    auto* por = static_cast<TPorost*>(dil->GetPorostMN()->GetAktualniPrvek());
    por->POR = designation;
    return por;
  }
  TEtaz* AddGroupAndStorey(TPorost* por) {
    por->GetPorostniSkupinaMN()->SetNovyPrvekVzdy("PSK 1a");
    auto* psk = static_cast<TPorostniSkupina*>(por->GetPorostniSkupinaMN()->GetAktualniPrvek());
    psk->PSK = "1a";
    psk->GetEtazMN()->SetNovyPrvekVzdy("ETAZ 1a");
    return static_cast<TEtaz*>(psk->GetEtazMN()->GetAktualniPrvek());
  }

  TMainForm& Refresh() {
    if (!form) {
      form = std::make_unique<TMainForm>();
      form->OnCreate(form.get());
      form->LesniCelek = unit.get();
      // The division box reads the division list of the data directory, which this unit has not.
      rtl::test::Responder().Expect(rtl::mrOk, "Neumím načíst seznam oddělení.");
    }
    form->RefreshDisplay();
    return *form;
  }

  rtl::test::TempDir home;
  std::unique_ptr<TLesniCelek> unit;
  TLHC* lhc = nullptr;
  TOddeleni* odd = nullptr;
  TDilec* dil = nullptr;
  std::unique_ptr<TMainForm> form;
};

