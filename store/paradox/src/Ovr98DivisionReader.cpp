// The division reader of the 1998 layout: the order in which the tables of
// one division are read, how the child elements are made and named, and
// what is reported. Each row's columns are mapped by the row readers.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Ovr98RowSupport.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Colors.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "store/LinkedRowIds.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"

namespace {

std::string RowText(db::TDataSet& t, const char* column) { return t.FieldByName(column).AsString(); }

// "vazba=" + VAZBA + "  id=" + ID of the current row (`idLabel` replaces "  id=").
std::string RowRef(db::TDataSet& t, const char* idLabel = "  id=") {
  return "vazba=" + RowText(t, "VAZBA") + idLabel + RowText(t, "ID");
}

std::string WholeName(TObecnyLesniPrvek& e) { return e.GetPropValue("CeleOznaceni"); }

void OpenIfClosed(db::TTable& t) {
  if (!t.Active()) t.Open();
}

// The texts of the duplicate messages below a storey differ between the
// whole-division reader and the level reader of a stand group.
struct TReaderStyle {
  const char* LowerRef;       // before "vazba=" below a storey
  bool DamageWithId = true;   // the damage duplicate message ends with the ID
  bool LevelReader = false;
};
const TReaderStyle kWholeDivision = {" ", true, false};
const TReaderStyle kLevelReader = {"", false, true};

// ---- stand parts

void ReadNotes(TPorost& stand, TOvr98& m, bool BezBarev) {
  db::TTable& notes = m.TB_POR_POZN;
  OpenIfClosed(notes);
  notes.First();
  if (!BezBarev && !notes.Eof()) ReadColourTwin(stand, notes, {"Poznamka_br", "POR_TEXT_Vse"});
  // The pieces joined back into the text as it was stored, held as one line:
  // the whole text reads back the same however often it is saved.
  std::vector<std::string> pieces;
  for (; !notes.Eof(); notes.Next()) pieces.push_back(RowText(notes, "POZNAMKA"));
  if (!pieces.empty()) stand.GetPOR_TEXT()->Add(rowio::JoinNotePieces(pieces));
}

void ReadCategories(TPorost& stand, TOvr98& m, bool BezBarev) {
  db::TTable& t = m.TB_PREKRYV1;
  OpenIfClosed(t);
  TKategorie1MN* set = nullptr;  // made with its first row, as the sets below
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string code = RowText(t, "KTG_Str");
    if (!set) set = stand.GetKategorie1MN();
    set->SetNovyPrvek(code);
    if (TKategorie1* k = set->Current())
      NactiRadekKategorie_DB98(k, m, BezBarev);
    else
      TellRefused(WholeName(stand) + code + " vyskytuje se duplicitní označení kategorie v překryvu." + RowRef(t));
  }
}

// Special statuses; the stand's own status (from its ZVL_STATUS column)
// merges with the first table row of another code.
void ReadSpecialStatuses(TPorost& stand, TOvr98& m, bool BezBarev, bool levelReader) {
  db::TTable& t = m.Tb_ZvlSt;
  if (!t.Active()) return;
  try {
    // The stand's own status is in its set already, when it has one.
    TZvlStMN* set = stand.ExistingZvlStMN();
    for (t.First(); !t.Eof(); t.Next()) {
      const std::string code = RowText(t, "ZVL_STATUT");
      if (!set) set = stand.GetZvlStMN();
      set->SetNovyPrvek(code);
      if (!set->Current()) {
        set->SetJmenoAktualnihoPrvku(code);
        TZvlSt* existing = set->Current();
        if (existing && !existing->GetBylNoveVytvoren()) {
          TellRefused(WholeName(stand) + " vyskytuje se duplicitní označení násobného zvl. statutu \"" + code + "\" " +
                      RowRef(t));
          continue;
        }
      }
      if (TZvlSt* s = set->Current()) NactiRadekZvlSt_DB98(s, m, BezBarev);
    }
    if (set && set->GetPocetPrvku() > 1 && set->At(0)->GetBylNoveVytvoren()) {
      if (levelReader) {
        set->FreeElementAt(set->IndexOf(set->At(1)));
      } else {
        TZvlSt* first = set->At(0);
        TZvlSt* second = set->At(1);
        second->ZVL_STATUT = first->ZVL_STATUT;
        second->BylEditovan = true;
        stand.BylEditovan = true;
        set->FreeElementAt(set->IndexOf(first));
      }
      set->SetAktualniPrvek(set->At(0));
    }
  } catch (const std::exception&) {
    // The statuses read so far stay.
  }
}

// The land rows of one table read under a stand, by number and ID. A save
// finds a land row by its VAZBA, number and ID: a row holding the number and
// the ID of one read before would be that row to it, so it is told and left
// as it is in the table (the first is read).
class TLandRowsRead {
 public:
  TLandRowsRead(TPorost& stand, const char* number, const char* what) : stand_(stand), number_(number), what_(what) {}
  bool Repeated(db::TTable& t) {
    std::pair<std::string, std::string> key{RowText(t, number_), RowText(t, "ID")};
    if (std::find(read_.begin(), read_.end(), key) == read_.end()) {
      read_.push_back(std::move(key));
      return false;
    }
    TellRefused(WholeName(stand_) + key.first + " vyskytuje se duplicitní řádek " + what_ + " se stejným ID." +
                RowRef(t));
    return true;
  }

 private:
  TPorost& stand_;
  const char* number_;
  const char* what_;
  std::vector<std::pair<std::string, std::string>> read_;
};

void ReadUnstocked(TPorost& stand, TOvr98& m, bool BezBarev) {
  db::TTable& t = m.Tb_BZL;
  OpenIfClosed(t);
  TBezlesiMN* set = nullptr;
  TLandRowsRead read(stand, "BZL", "bezlesí");
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string number = RowText(t, "BZL");
    if (DigitsToInt(number) == 0) {
      TellRefused(WholeName(stand) + " vyskytuje se chybné označení bezlesi.");
      continue;
    }
    if (read.Repeated(t)) continue;
    if (!set) set = stand.GetBezlesiMN();
    // Repeated numbers become 3, 3a, 3b, ...
    set->SetNovyPrvek(number);
    for (char letter = 'a'; !set->Current() && letter <= 'z'; ++letter) set->SetNovyPrvek(number + letter);
    if (TBezlesi* b = set->Current()) {
      const std::string name = b->GetName();
      NactiRadekBezlesi_DB98(b, m, BezBarev);
      b->SetName(name);
    }
  }
}

void ReadOtherLand(TPorost& stand, TOvr98& m, bool BezBarev, bool skipRepeatedAreas) {
  db::TTable& jp = m.Tb_jine;
  OpenIfClosed(jp);
  TJinyPozemekMN* land = nullptr;
  TLandRowsRead landRead(stand, "JP", "jiného pozemku");
  for (jp.First(); !jp.Eof(); jp.Next()) {
    if (landRead.Repeated(jp)) continue;
    if (!land) land = stand.GetJinyPozemekMN();
    land->SetNovyPrvekVzdy(land->PredponaName + " " + RowText(jp, "JP"));
    if (TJinyPozemek* e = land->Current()) NactiRadekJinehoPozemku_DB98(e, m, BezBarev);
  }
  db::TTable& ost = m.Tb_OST;
  OpenIfClosed(ost);
  TOstatniMN* areas = nullptr;
  TLandRowsRead areasRead(stand, "OST", "ostatní plochy");
  for (ost.First(); !ost.Eof(); ost.Next()) {
    if (areasRead.Repeated(ost)) continue;
    if (!areas) areas = stand.GetOstatniMN();
    if (skipRepeatedAreas)
      areas->SetNovyPrvek(RowText(ost, "OST"));
    else
      areas->SetNovyPrvekVzdy(areas->PredponaName + " " + RowText(ost, "OST"));
    if (TOstatni* e = areas->Current()) NactiRadekOstatni_DB98(e, m, BezBarev);
  }
}

// ---- below a storey

// The species-naming rule: a storey may hold a species once as living trees
// and once as dead standing trees (PROC_SOUS 100); two living rows of one
// species give one row holding the later row's values.
void ReadSpeciesRows(TEtaz& storey, TOvr98& m, bool BezBarev, const TReaderStyle& style) {
  db::TTable& t = m.TB_DR;
  OpenIfClosed(t);
  TDrevinaMN* set = storey.GetDrevinaMN();
  db::TTable& damage = m.Tb_Poskoz;
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string code = rtl::Trim(RowText(t, "DR_ZKR"));
    set->SetNovyPrvek(code);
    if (!set->Current()) {
      set->SetJmenoAktualnihoPrvku(code);
      if (TDrevina* existing = set->Current(); existing && existing->PROC_SOUS == 100) {
        existing->SetName(set->PredponaName + " " + code + "s DREV");
        set->SetNovyPrvek(code);
      }
      if (t.FieldByName("PROC_SOUS").AsInteger() == 100) set->SetNovyPrvek(code + "s");
    }
    TDrevina* d = set->Current();
    if (!d) {
      TellRefused(WholeName(storey) + code + " vyskytuje se duplicitní drevina." + style.LowerRef + RowRef(t));
      continue;
    }
    // The name the rule gave stays: the row's abbreviation would rename it.
    const std::string name = d->GetName();
    NactiRadekDreviny_DB98(d, m, BezBarev);
    d->SetName(name);

    OpenIfClosed(damage);
    // The damage set is made with its first row: a species row without
    // damage holds none (as one made in memory).
    TPoskozeniMN* damages = nullptr;
    for (damage.First(); !damage.Eof(); damage.Next()) {
      const int32_t kind = damage.FieldByName("Druh_poskozeni").AsInteger();
      if (kind == 0 && damage.FieldByName("Stupen_poskozeni").AsInteger() == 0) continue;
      if (!damages) damages = d->GetPoskozeniMN();
      damages->SetNovyPrvek(std::to_string(kind));
      if (TPoskozeni* p = damages->Current()) {
        NactiRadekPoskozeni_DB98(p, m, BezBarev);
      } else {
        std::string text = WholeName(*d) + std::to_string(kind) + " vyskytuje se duplicitní označení poškození." +
                           style.LowerRef + "vazba=" + RowText(damage, "VAZBA");
        if (style.DamageWithId) text += "  id=" + RowText(damage, "ID");
        TellRefused(text);
      }
    }
  }
  if (TDrevina* first = set->At(0)) set->SetAktualniPrvek(first);
}

void ReadStoreys(TPorostniSkupina& group, TOvr98& m, bool BezBarev, const TReaderStyle& style) {
  db::TTable& t = m.TB_ETAZ;
  OpenIfClosed(t);
  TEtazMN* set = group.GetEtazMN();
  for (t.First(); !t.Eof(); t.Next()) {
    if (m.StoreyHook) m.StoreyHook();
    const std::string code = RowText(t, "ETAZ");
    set->SetNovyPrvek(code);
    TEtaz* storey = set->Current();
    if (!storey) {
      TellRefused(WholeName(group) + code + " vyskytuje se duplicitní označení etáže." + RowRef(t));
      continue;
    }
    NactiRadekEtaze_DB98(storey, m, BezBarev);

    db::TTable& aff = m.TB_ZAL;
    if (aff.Active()) {
      // The afforestation set is made with its first row, as the damage set.
      TZalesneniMN* rows = nullptr;
      for (aff.First(); !aff.Eof(); aff.Next()) {
        const std::string species = RowText(aff, "N_Zkratka_Dreviny");
        if (!rows) rows = storey->GetZalesneniMN();
        rows->SetNovyPrvek(species);
        if (TZalesneni* z = rows->Current())
          NactiRadekZalesneni_DB98(z, m, BezBarev);
        else
          TellRefused(WholeName(*storey) + species + " vyskytuje se duplicitní drevina k zalesnění." + style.LowerRef +
                      RowRef(aff));
      }
    }
    ReadSpeciesRows(*storey, m, BezBarev, style);
  }
}

// A stand-group row; a failure is reported with the group's context. The
// row reader moves no table and edits no row, so the context is the row's
// as it was before the reading.
void ReadStandGroupRow(TPorost& stand, TPorostniSkupina& group, TOvr98& m, bool BezBarev) {
  db::TTable& t = m.TB_SK;
  try {
    NactiRadekSkupiny_DB98(&group, m, BezBarev);
  } catch (const EOvr98Terminated&) {
    throw;
  } catch (const std::exception&) {
    const std::string context =
        "\"" + RowText(t, "PSK") + "\" VAZBA=" + RowText(t, "VAZBA") + " id=" + RowText(t, "ID");
    TellRefused("Nemohu nacist polozky skupiny " + WholeName(stand) + " " + context);
  }
}

void ReadStandGroups(TPorost& stand, TOvr98& m, bool BezBarev) {
  db::TTable& t = m.TB_SK;
  OpenIfClosed(t);
  TPorostniSkupinaMN* set = stand.GetPorostniSkupinaMN();
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string psk = RowText(t, "PSK");
    set->SetNovyPrvek(psk);
    TPorostniSkupina* group = set->Current();
    if (!group) {
      TellRefused(WholeName(stand) + psk + " vyskytuje se duplicitní označení porostní skupiny." + RowRef(t));
      continue;
    }
    ReadStandGroupRow(stand, *group, m, BezBarev);
    ReadStoreys(*group, m, BezBarev, kWholeDivision);
  }
}

// A stand of the compartment from the current POROST row; nullptr (reported)
// when the compartment has a stand of that POR already.
TPorost* NewStand(TDilec& compartment, TOvr98& m, bool BezBarev) {
  db::TTable& t = m.TB_Porost;
  const std::string por = RowText(t, "POR");
  TPorostMN* stands = compartment.GetPorostMN();
  stands->SetNovyPrvek(por);
  TPorost* stand = stands->Current();
  if (!stand) {
    TellRefused(WholeName(compartment) + por + " vyskytuje se duplicitní označení porostu." + RowRef(t));
    return nullptr;
  }
  NactiRadekPorostu_DB98(stand, m, BezBarev);
  return stand;
}

void ReadStandWhole(TPorost& stand, TOvr98& m, bool BezBarev) {
  ReadNotes(stand, m, BezBarev);
  ReadCategories(stand, m, BezBarev);
  ReadSpecialStatuses(stand, m, BezBarev, false);
  ReadUnstocked(stand, m, BezBarev);
  ReadOtherLand(stand, m, BezBarev, false);
  ReadStandGroups(stand, m, BezBarev);
}

void FinishDivision(TOddeleni& division, TOvr98& m) {
  m.TB_DL.First();
  m.TB_Porost.First();
  division.InitAktualniPrvky();
  division.SmazNulovaCislaOchrany();
}

TOddeleni* NewDivision(TOvr98& m, bool BezBarev) {
  auto* division = new TOddeleni;
  try {
    NactiRadekOddeleni_DB98(division, m, BezBarev);
  } catch (...) {
    delete division;
    throw;
  }
  return division;
}

bool SameDesignation(const std::string& a, const std::string& b) { return RemoveSpaces(a) == RemoveSpaces(b); }

// The number of the division row the division table stands on, as the
// user reads it; empty off a row.
std::string DivisionOfRow(TOvr98& ovr) {
  db::TTable& odd = ovr.TB_ODD;
  db::TField* number = odd.Active() && !odd.Eof() ? odd.FindField("ODD") : nullptr;
  return number ? number->AsString() : std::string();
}

}  // namespace

// ---- Whole division

void NajdiANactiOddeleni_DB98(const std::string& Designation, TOddeleni*& Oddeleni, TOvr98& Ovr98, bool BezBarev) {
  Oddeleni = nullptr;
  if (!Ovr98.LocateDivisionRow(Designation)) return;
  NactiOddeleni_DB98(Oddeleni, Ovr98, BezBarev);
}

void NactiOddeleni_DB98(TOddeleni*& Oddeleni, TOvr98& Ovr98, bool BezBarev) {
  TRefusedRows refused(DivisionOfRow(Ovr98));  // told together once the division is read
  Oddeleni = nullptr;
  if (!DivisionRowsHaveOwnIds(Ovr98)) {
    Ovr98.TB_ODD.Next();
    return;
  }
  std::unique_ptr<TOddeleni> division(NewDivision(Ovr98, BezBarev));
  db::TTable& dl = Ovr98.TB_DL;
  db::TTable& por = Ovr98.TB_Porost;
  OpenIfClosed(dl);
  OpenIfClosed(por);
  TDilecMN* compartments = division->GetDilecMN();
  for (dl.First(); !dl.Eof(); dl.Next()) {
    compartments->SetNovyPrvekVzdy(compartments->PredponaName + " " + RowText(dl, "DIL"));
    TDilec* compartment = compartments->Current();
    if (!compartment) continue;
    NactiRadekDilce_DB98(compartment, Ovr98, BezBarev);
    for (por.First(); !por.Eof(); por.Next())
      if (TPorost* stand = NewStand(*compartment, Ovr98, BezBarev)) ReadStandWhole(*stand, Ovr98, BezBarev);
  }
  FinishDivision(*division, Ovr98);
  Ovr98.TB_ODD.Next();
  Oddeleni = division.release();
}

void NactiOddeleniPostupne_DB98(TOddeleni*& Oddeleni, TOvr98& Ovr98, bool BezBarev) {
  TRefusedRows refused(DivisionOfRow(Ovr98));
  Oddeleni = nullptr;
  if (!DivisionRowsHaveOwnIds(Ovr98)) return;
  std::unique_ptr<TOddeleni> division(NewDivision(Ovr98, BezBarev));
  db::TTable& dl = Ovr98.TB_DL;
  OpenIfClosed(dl);
  TDilecMN* compartments = division->GetDilecMN();
  bool first = true;
  for (dl.First(); !dl.Eof(); dl.Next()) {
    const std::string dil = RowText(dl, "DIL");
    compartments->SetNovyPrvek(dil);
    TDilec* compartment = compartments->Current();
    if (!compartment) {
      TellRefused(RowText(Ovr98.TB_ODD, "ODD") + dil + " vyskytuje se duplicitní označení dílce." + RowRef(dl));
      continue;
    }
    NactiRadekDilce_DB98(compartment, Ovr98, BezBarev);
    if (first)
      NactiPolozkyDilce_DB98(compartment, Ovr98, BezBarev);
    else
      compartment->JeNactenCely = false;
    first = false;
  }
  dl.First();
  Ovr98.TB_Porost.First();
  if (TDilec* c = compartments->At(0)) compartments->SetAktualniPrvek(c);
  division->SmazNulovaCislaOchrany();
  Oddeleni = division.release();
}

// ---- Level readers

void NactiPolozkyDilce_DB98(TDilec* Element, TOvr98& Ovr98, bool BezBarev) {
  TRefusedRows refused;
  TDilec& compartment = *Element;
  TPorostMN* stands = compartment.GetPorostMN();
  if (stands->GetPocetPrvku() > 0) stands->VymazVse();
  db::TTable& por = Ovr98.TB_Porost;
  OpenIfClosed(por);
  bool first = true;
  for (por.First(); !por.Eof(); por.Next()) {
    TPorost* stand = NewStand(compartment, Ovr98, BezBarev);
    if (!stand) continue;
    if (first)
      NactiPolozkyPorostu_DB98(stand, Ovr98, BezBarev);
    else
      stand->JeNactenCely = false;
    first = false;
  }
  compartment.JeNactenCely = true;
  if (TPorost* s = stands->At(0)) stands->SetAktualniPrvek(s);
}

void NactiPolozkyPorostu_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev) {
  TRefusedRows refused;
  TPorost& stand = *Element;
  ReadNotes(stand, Ovr98, BezBarev);
  ReadCategories(stand, Ovr98, BezBarev);
  ReadSpecialStatuses(stand, Ovr98, BezBarev, true);
  db::TTable& t = Ovr98.TB_SK;
  OpenIfClosed(t);
  TPorostniSkupinaMN* groups = stand.GetPorostniSkupinaMN();
  bool first = true;
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string psk = RowText(t, "PSK");
    groups->SetNovyPrvek(psk);
    TPorostniSkupina* group = groups->Current();
    if (!group) {
      TellRefused(WholeName(stand) + psk + " vyskytuje se duplicitní označení porostní skupiny." + RowRef(t, "  rid="));
      continue;
    }
    ReadStandGroupRow(stand, *group, Ovr98, BezBarev);
    if (first)
      NactiEtazeSkupiny_DB98(group, Ovr98, BezBarev);
    else
      group->JeNactenCely = false;
    first = false;
  }
  NactiPozemkyPorostu_DB98(&stand, Ovr98, BezBarev);
  stand.JeNactenCely = true;
  if (TPorostniSkupina* g = groups->At(0)) groups->SetAktualniPrvek(g);
}

void NactiPozemkyPorostu_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev) {
  TRefusedRows refused;
  ReadUnstocked(*Element, Ovr98, BezBarev);
  ReadOtherLand(*Element, Ovr98, BezBarev, true);
}

void NactiEtazeSkupiny_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool BezBarev) {
  TRefusedRows refused;
  ReadStoreys(*Element, Ovr98, BezBarev, kLevelReader);
  Element->JeNactenCely = true;
}

// ---- Completion

void NajdiDilec_DB98(TDilec* Element, TOvr98& Ovr98, bool& Found) {
  db::TTable& dl = Ovr98.TB_DL;
  OpenIfClosed(dl);
  Found = false;
  for (dl.First(); !Found && !dl.Eof();) {
    Found = SameDesignation(RowText(dl, "DIL"), Element->DIL);
    if (!Found) dl.Next();
  }
  if (!Found) rtl::ShowMessage("Dílec " + Element->GetCeleOznaceni() + " nelze nalézt.");
}

void NajdiPorost_DB98(TPorost* Element, TOvr98& Ovr98, bool& Found) {
  Found = false;
  // The owner's row is looked up every time: the compartment's row cannot be
  // told from the element itself.
  TDilec* compartment = Element->OwnerDilec();
  if (!compartment) return;
  NajdiDilec_DB98(compartment, Ovr98, Found);
  if (!Found) return;
  db::TTable& por = Ovr98.TB_Porost;
  OpenIfClosed(por);
  Found = false;
  for (por.First(); !Found && !por.Eof();) {
    Found = SameDesignation(RowText(por, "POR"), Element->POR);
    if (!Found) por.Next();
  }
  if (!Found) rtl::ShowMessage("Porost " + WholeName(*Element) + " nelze nalézt.");
}

void NajdiPorostniSkupinu_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool& Found) {
  Found = false;
  TPorost* stand = Element->OwnerPorost();
  if (!stand) return;
  NajdiPorost_DB98(stand, Ovr98, Found);
  if (!Found) return;
  db::TTable& ps = Ovr98.TB_SK;
  OpenIfClosed(ps);
  Found = false;
  for (ps.First(); !Found && !ps.Eof();) {
    Found = SameDesignation(RowText(ps, "PSK"), Element->PSK);
    if (!Found) ps.Next();
  }
  if (!Found) rtl::ShowMessage("Porostní skupinu " + WholeName(*Element) + " nelze nalézt.");
}

void DoplnDilec_DB98(TDilec* Element, TOvr98& Ovr98, bool BezBarev) {
  bool found = false;
  NajdiDilec_DB98(Element, Ovr98, found);
  if (found) NactiPolozkyDilce_DB98(Element, Ovr98, BezBarev);
}

void DoplnPorost_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev) {
  bool found = false;
  NajdiPorost_DB98(Element, Ovr98, found);
  if (found) NactiPolozkyPorostu_DB98(Element, Ovr98, BezBarev);
}

void DoplnPorostniSkupinu_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool BezBarev) {
  bool found = false;
  NajdiPorostniSkupinu_DB98(Element, Ovr98, found);
  if (found) NactiEtazeSkupiny_DB98(Element, Ovr98, BezBarev);
}
