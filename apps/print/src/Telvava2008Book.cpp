// The national park's cards in Excel: one card per stand group, the stand's
// header above the group's data. Without the park's records (template
// HK_NVT2008B) four cards go on a page, two by two, the right cards written
// into the rows the left ones copied; with them (HK_NVT2008E) two cards go
// on a page one below the other, from the template set of the page's side
// (rows 1-21, or 35-55 ten columns to the right). Both templates keep their
// template rows above row 69.
#include <string>
#include <vector>

#include "EditionSheet.h"
#include "folimark/EditionBooks.h"
#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/Utilities.h"
#include "ui/StdCtrls.h"

int32_t Telvava2008BookRow = 69;
int32_t Telvava2008BookSlot = 1;
bool Telvava2008BookCopy = true;
int32_t Telvava2008BookColumnOffset = 0;
int32_t Telvava2008BookTemplateOffset = 0;

void Telvava2008BookStart() {
  Telvava2008BookRow = 69;
  Telvava2008BookSlot = 1;
  Telvava2008BookCopy = true;
  Telvava2008BookColumnOffset = 0;
  Telvava2008BookTemplateOffset = 0;
}

void Telvava2008BookFinish() { ExcelDeleteRows(1, 68, Telvava2008BookRow); }

void Telvava2008BookClose(bool WithRecords) {
  // A last card in a left half: the right half of its rows holds the
  // template's empty card.
  if (!WithRecords && (Telvava2008BookSlot == 2 || Telvava2008BookSlot == 4))
    ExcelDeleteCells(Telvava2008BookRow, 15, Telvava2008BookRow + 20, 29);
  Telvava2008BookFinish();
}

namespace {

using edition::TPass;

void Show(TEdit* progress, const std::string& text) {
  if (progress) progress->SetText(text);
}

// The stand header of a card at row B (columns moved by the pass).
void CardHeader(TPass& p, int b, TPorost* stand) {
  TDilec* compartment = stand->OwnerDilec();
  TOddeleni* division = compartment ? compartment->OwnerOddeleni() : nullptr;
  TLHC* unit = stand->OwnerLHC();
  TPorostniSkupina* first = edition::FirstGroup(stand);
  if (unit) {
    p.Number(b, 2, unit->LHC_KOD);
    p.Text(b, 5, unit->LHP_OD + "-" + unit->LHP_DO);
  }
  p.Text(b, 10, stand->GetORG_UROVEN2());
  p.Text(b, 12, stand->GetORG_UROVEN3());
  p.Text(b, 13, stand->GetORG_UROVEN3_nazev());
  if (division) p.Number(b + 1, 3, division->ODD);
  p.Area(b + 1, 5, division ? GetPOR_P(division) : 0.0);
  p.SpanText(b + 1, 8, 10, "PLO: " + stand->GetLES_OBL_nazev());  // up to "Ochr.přír.:"
  if (first) p.Text(b + 1, 12, first->GetOCHR_PRIR_telvava());
  p.Designation(b + 2, 3, edition::CompartmentDesignation(stand), 4, 1);
  p.Area(b + 2, 5, compartment ? GetPOR_P(compartment) : 0.0);
  p.Text(b + 2, 8, stand->GetKategorie1MN()->GetKategorieVcetnePrekryvuSMezerama());
  p.Text(b + 2, 10, stand->GetZvlStMN()->GetZvlStVcetnePrekryvu());
  p.Number(b + 2, 12, stand->CISLO_ZONY);
  p.Text(b + 2, 14, stand->GetPAS_OHR());
  p.Text(b + 3, 3, stand->MAJ_KOD);
  if (first) p.Text(b + 3, 6, first->GetNazevKatastru());
  p.Text(b + 3, 14, stand->ZONACE);
  TEtaz* hsStorey = TPorostniSkupina::GetEtazForHS(first);
  const int32_t hs = hsStorey ? hsStorey->HS : 0;
  const TSiteTypeColour* colour = SiteTypeColour(hs);
  for (int c = 1; c <= 6; ++c) p.Colour(b + 4, c, colour);
  for (int c = 1; c <= 5; ++c) p.Colour(b + 5, c, colour);
  p.Text(b + 4, 6, SiteTypeName(hs));
  p.Designation(b + 5, 3, edition::StandDesignation(stand), 5, 1);
  p.Area(b + 5, 5, stand->GetPOR_P());
  p.Text(b + 6, 4, stand->GetPOR_TEXT_Vse());
}

// The group's part of a card at row A.
void CardGroup(TPass& p, int a, TPorostniSkupina* group) {
  p.Designation(a, 2, edition::GroupDesignation(group), 6, 10);
  p.Area(a, 5, group->GetPlocha());
  TEtaz* s = TPorostniSkupina::GetEtazForHS(group);
  if (s) p.Text(a, 7, StandTypeSegment2008Text(s->ETAZ));
  int c = 5;
  for (const char* name : {"TYP_STANOVISTE", "Biotop", "BIOTOP_REVIZE", "BIOTOP_REVIZE_ROK"}) {
    p.Text(a + 2, c, Prop(group, name));
    c += 2;
  }
  p.Text(a + 2, 14, Prop(group, "BIOTOP_PRIORITNI"));
  p.Text(a + 3, 5, Prop(group, "LT"));
  p.Text(a + 3, 10, group->MNG_REZIM);
  p.SpanText(a + 4, 1, 3, group->PSK_TEXT);  // up to "RSO:"
  p.Text(a + 4, 5, Prop(group, "RSO"));
  p.Text(a + 4, 8, Prop(group, "STUPEN_PRIROZENOSTI"));
  if (!s) return;
  p.Number(a + 3, 7, s->HS);
  p.Number(a + 4, 10, s->VEK);
  p.Number(a + 5, 8, s->ETAZ_PS);
  p.Number(a + 5, 10, s->ZAKM);
  edition::StructureMarks(p, a + 5, 11, s);
  std::vector<TElement*> species = s->GetDrevinaMN()->Prvky();
  for (size_t i = 0; i < species.size() && i < 6; ++i) {
    const int r = a + 7 + static_cast<int>(i);
    p.Text(r, 4, Prop(species[i], "DR_ZKR"));
    p.Number(r, 5, PropNumber(species[i], "ZAST"));
    p.Text(r, 6, Prop(species[i], "GEN_KLAS"));
    p.Number(r, 7, PropNumber(species[i], "HMOT"));
    p.Number(r, 8, PropNumber(species[i], "DR_ZAS_HA"));
  }
  if (s->PRO_P > 0.001) {
    p.Text(a + 8, 10, s->PRO_NAL);
    p.Number(a + 8, 11, s->PRO_P);
  }
  if (s->TV_P > 0.001 || s->GetEtaz_TV() > 0) {
    p.Text(a + 9, 10, s->TV_NAL);
    p.Number(a + 9, 11, s->TV_P);
    p.Number(a + 9, 12, s->GetEtaz_TV());
  }
  if (s->TO_P > 0.001 || s->GetEtaz_TO() > 0) {
    p.Text(a + 10, 10, s->TO_NAL);
    p.Number(a + 10, 11, s->TO_P);
    p.Number(a + 10, 12, s->GetEtaz_TO());
  }
  std::vector<TElement*> planting = s->GetZalesneniMN()->Prvky();
  for (size_t i = 0; i < planting.size(); ++i) {
    p.Text(a + 11, 11 + static_cast<int>(i), Prop(planting[i], "ZAL_DR"));
    p.Number(a + 12, 11 + static_cast<int>(i), PropNumber(planting[i], "ZAL_P"));
  }
  p.Text(a + 12, 9, s->GetMZD_xml() + "%");
  const std::string kind = s->GetZAL_DRUH_Telvava();
  const int kindRow = kind == "H" || kind == "HP" ? a + 8 : kind == "V" ? a + 9 : kind == "P" ? a + 10 : 0;
  if (kindRow) p.Number(kindRow, 14, s->GetZAL_P());
}

void PageBreak(TEdit* progress) {
  ++Telvava2008BookRow;
  Show(progress, " CAU pred vlozKonecStr ");
  ExcelAddPageBreak(Telvava2008BookRow, 1);
  Show(progress, " CAU ZA vlozKonecStr ");
  ++Telvava2008BookRow;
}

void NextCard(int32_t& pageNumber, int32_t onlyPage, bool withRecords, TEdit* progress, int32_t pageSide) {
  const int32_t slot = Telvava2008BookSlot;
  if (withRecords) {
    Telvava2008BookCopy = true;
    Telvava2008BookColumnOffset = 0;
    if (slot == 2 || slot == 4) PageBreak(progress);
  } else if (slot == 1 || slot == 3) {
    // The right half: into the rows the left card copied.
    Telvava2008BookCopy = false;
    Telvava2008BookRow -= 20;
    Telvava2008BookColumnOffset = 15;
  } else {
    Telvava2008BookCopy = true;
    Telvava2008BookColumnOffset = 0;
    if (slot == 4) PageBreak(progress);
  }
  Telvava2008BookSlot = slot == 4 ? 1 : slot + 1;
  ++pageNumber;
  if (withRecords) {
    const bool alternate = ExcelBookPageSide(pageNumber, onlyPage, pageSide).second;
    Telvava2008BookColumnOffset = alternate ? 10 : 0;
    Telvava2008BookTemplateOffset = alternate ? 34 : 0;
  }
}

}  // namespace

void Telvava2008BookWriteStand(TPorost* Stand, int32_t& PageNumber, int32_t OnlyPage, bool WithRecords,
                               TEdit* ProgressEdit, int32_t PageSide) {
  for (TElement* e : Stand->GetPorostniSkupinaMN()->Prvky()) {
    auto* group = static_cast<TPorostniSkupina*>(e);
    double height = 0;
    TPass pass(true, Telvava2008BookRow, height, Telvava2008BookColumnOffset);
    const int t = Telvava2008BookTemplateOffset;
    // The rows always advance; a right card writes into the copied rows.
    auto block = [&](int first, int rows, int advance) {
      const int at = Telvava2008BookRow;
      if (Telvava2008BookCopy) ExcelCopyRows(first, first + rows - 1, at, true, height);
      Telvava2008BookRow += advance;
      return at;
    };
    Show(ProgressEdit, Stand->GetCeleOznaceni());
    CardHeader(pass, block(t + 1, 7, 7), Stand);
    Show(ProgressEdit, "pred " + group->GetCeleOznaceni());
    CardGroup(pass, block(t + 8, 14, 13), group);
    Show(ProgressEdit, "za " + group->GetCeleOznaceni());
    NextCard(PageNumber, OnlyPage, WithRecords, ProgressEdit, PageSide);
  }
}
