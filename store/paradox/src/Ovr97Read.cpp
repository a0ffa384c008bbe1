// Reading the plan out of the tables of the 1997 layout: the unit's header
// and whole divisions, with other land and other areas hung under the first
// stand of the first compartment.
#include <map>
#include <vector>

#include "Ovr97Columns.h"
#include "Ovr98RowSupport.h"
#include "forest/KSekvenFind.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/LinkedRowIds.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"
#include "store/Ovr98RowIO.h"

namespace {

std::string Ovr97Label(TObecnyLesniPrvek* e) { return e ? e->GetPropValue("CeleOznaceni") : std::string(); }

// Runs a reader; a failure shows the message with the element's designation.
template <class F>
void Ovr97Guarded(TObecnyLesniPrvek& e, const char* message, F read) {
  try {
    read();
  } catch (const std::exception&) {
    TellRefused(message + Ovr97Label(&e));
  }
}

void NactiPolozkyPorostu_db(TPorost& stand, TOvr& Ovr) {
  db::TTable& t = Ovr.TB_Porost;
  ReadRowKeys(stand, t);
  rowio::ReadValues(stand, t, ovr97::kStandColumns);
  TOrg_UrovenMN* levels = stand.GetOrg_UrovenMN();
  for (const char* column : {"ORG_UROVEN1", "ORG_UROVEN2"}) {
    int32_t code = t.FieldByName(column).AsInteger();
    if (code <= 0) continue;
    levels->SetNovyPrvek(std::to_string(code));
    if (TOrg_Uroven* level = levels->GetOrg_Uroven()) level->ORG_UROVEN = code;
  }
}

void NactiPolozkySkupiny_db(TPorostniSkupina& group, TOvr& Ovr) {
  ReadRowKeys(group, Ovr.TB_SK);
  rowio::ReadValues(group, Ovr.TB_SK, ovr97::kGroupColumns);
  group.PSK_TEXT = Ovr.TB_PS_POZN.FieldByName("Poznamka").AsString();
}

void NactiPolozkyEtaze_db(TEtaz& storey, TOvr& Ovr) {
  ReadRowKeys(storey, Ovr.TB_ETAZ);
  rowio::ReadValues(storey, Ovr.TB_ETAZ, ovr97::kStoreyColumns);
  db::TTable& pro = Ovr.TB_Pror;
  if (pro.IsEmpty()) {
    storey.PRO_P = 0;
    storey.PRO_POC = 0;
  } else {
    pro.First();
    storey.PRO_P = pro.FieldByName("N_Plocha").AsFloat();
    storey.PRO_NAL = pro.FieldByName("N_Nalehavost").AsString();
    storey.PRO_POC = pro.FieldByName("Pocet_Zasahu").AsInteger();
  }
  db::TTable& tv = Ovr.TB_NAVRH;
  if (tv.IsEmpty()) {
    storey.TV_P = 0;
    storey.TV_POC = 0;
  } else {
    tv.First();
    storey.TV_P = tv.FieldByName("N_Plocha").AsFloat();
    storey.TV_NAL = tv.FieldByName("N_Nalehavost").AsString();
    storey.TV_POC = tv.FieldByName("Pocet_Zasahu").AsInteger();
  }
  db::TTable& to = Ovr.TB_TEZOB;
  if (to.IsEmpty()) {
    storey.TO_P = 0;
  } else {
    to.First();
    storey.TO_P = to.FieldByName("N_Plocha").AsFloat();
    storey.TO_NAL = to.FieldByName("N_Nalehavost").AsString();
    storey.TO_DUVOD = to.FieldByName("Duvod").AsString();
  }
}

// Puts the view on the n-th row (from 1) of the abbreviation, in the view's
// order; false when the view has fewer rows of it.
bool Ovr97FindNthProposal(TKSekvenFind* finder, db::TTable& view, const std::string& abbr, int n) {
  if (!finder || view.IsEmpty() || !finder->FindString(abbr, true)) return false;
  const uint8_t style = finder->FindStyle;
  finder->FindStyle = 0;  // from the current row
  bool found = true;
  for (int i = 1; found && i < n; ++i) {
    view.Next();
    found = !view.Eof() && finder->FindString(abbr, true);
  }
  finder->FindStyle = style;
  return found;
}

// Species rows of one abbreviation in a storey each take their own thinning
// and final-cut rows: the n-th species row the n-th proposal row of that
// abbreviation, as the writer stores them; `occurrence` counts from 1 the
// rows the storey keeps (a table row merged into a kept row counts once).
void NactiPolozkyDreviny_db(TDrevina& species, TOvr& Ovr, int occurrence) {
  db::TTable& t = Ovr.TB_DR;
  Ovr97Guarded(species, "Chyba při načítání dřeviny : ", [&] {
    ReadRowKeys(species, t);
    // The field itself: the row keeps the name it was given ("SMs DREV").
    species.DR_ZKR = t.FieldByName("DR_ZKR").AsString();
    rowio::ReadValues(species, t, ovr97::kSpeciesColumns);
  });
  // Thinning of the species.
  bool thinning = false;
  if (Ovr97FindNthProposal(Ovr.FindNavrh.get(), Ovr.TB_NAVRH, species.DR_ZKR, occurrence)) {
    thinning = true;
    Ovr97Guarded(species, "Chyba při načítání těžby výchovné : ", [&] {
      db::TTable& v = Ovr.TB_NAVRH;
      species.DR_TV = v.FieldByName("N_Objem").AsInteger();
      species.N_ProcentoTV = v.FieldByName("N_Procento").AsInteger();
      species.N_ObjemHaTV = v.FieldByName("N_ObjemHa").AsInteger();
      species.ZpZadTV = v.FieldByName("ZpZadTV").AsString();
    });
  }
  if (!thinning) {
    species.DR_TV = 0;
    species.N_ProcentoTV = 0;
    species.N_ObjemHaTV = 0;
    species.ZpZadTV.clear();
  }
  // Final cut of the species.
  db::TTable& to = Ovr.TB_TEZOB;
  if (Ovr97FindNthProposal(Ovr.FindTezob.get(), to, species.DR_ZKR, occurrence)) {
    Ovr97Guarded(species, "Chyba při načítání těžby obnovní : ", [&] {
      species.DR_TO = to.FieldByName("N_Objem").AsInteger();
      species.ZpZadTO = to.FieldByName("ZpZadTV").AsString();
      species.DR_TVYB = 0;
    });
    return;
  }
  // A further row of an abbreviation whose final-cut rows are taken has none.
  if (!to.IsEmpty() && occurrence == 1)
    TellRefused(Ovr97Label(&species) + "chybí v TO dřevina . Zruš TO a navrhni jej znovu.");
  species.DR_TO = 0;
  species.DR_TVYB = 0;
}

// The species rule: a second row of one abbreviation becomes a row of its
// own when either of the two is a whole-storey row (PROC_SOUS 100).
TDrevina* CurrentSpeciesFor(TDrevinaMN& set, TOvr& Ovr) {
  std::string abbr = Ovr.TB_DR.FieldByName("DR_ZKR").AsString();
  set.SetNovyPrvek(abbr);
  if (set.GetDrevina()) return set.GetDrevina();
  set.SetJmenoAktualnihoPrvku(abbr);
  TDrevina* existing = set.GetDrevina();
  if (existing && existing->PROC_SOUS == 100) {
    existing->SetName(set.PredponaName + " " + abbr + "s DREV");
    set.SetNovyPrvek(abbr);
  } else if (Ovr.TB_DR.FieldByName("PROC_SOUS").AsInteger() == 100) {
    set.SetNovyPrvek(abbr + "s");
  }
  return set.GetDrevina();
}

void ReadStorey(TPorostniSkupina& group, TOvr& Ovr) {
  db::TTable& etaz = Ovr.TB_ETAZ;
  for (etaz.First(); !etaz.Eof(); etaz.Next()) {
    Ovr.SetNavrhRanges();
    TEtazMN* storeys = group.GetEtazMN();
    storeys->SetNovyPrvek(etaz.FieldByName("ETAZ").AsString());
    TEtaz* storey = storeys->GetEtaz();
    if (!storey) continue;  // a repeated storey with all below it
    NactiPolozkyEtaze_db(*storey, Ovr);

    db::TTable& zal = Ovr.TB_ZAL;
    for (zal.First(); !zal.Eof(); zal.Next()) {
      TZalesneniMN* rows = storey->GetZalesneniMN();
      rows->SetNovyPrvek(zal.FieldByName("N_Zkratka_Dreviny").AsString());
      TZalesneni* z = rows->GetZalesneni();
      if (!z) {
        TellRefused(Ovr97Label(storey) + " vyskytuje se duplicitní drevina k zalesnění.");
        continue;
      }
      Ovr97Guarded(*z, "Chyba při načítání zalesnění : ", [&] {
        ReadRowKeys(*z, zal);
        rowio::ReadValues(*z, zal, ovr97::kAfforestationColumns);
      });
    }

    db::TTable& dr = Ovr.TB_DR;
    std::map<std::string, int> speciesRowsOf;  // abbreviation -> species rows kept in this storey
    std::map<TDrevina*, int> occurrenceOf;     // the place of each kept row among those of its abbreviation
    for (dr.First(); !dr.Eof(); dr.Next()) {
      TDrevina* species = CurrentSpeciesFor(*storey->GetDrevinaMN(), Ovr);
      if (!species) {
        TellRefused(Ovr97Label(storey) + " vyskytuje se duplicitní drevina.");
        continue;
      }
      auto [place, added] = occurrenceOf.try_emplace(species, 0);
      if (added) place->second = ++speciesRowsOf[dr.FieldByName("DR_ZKR").AsString()];
      NactiPolozkyDreviny_db(*species, Ovr, place->second);
      db::TTable& posk = Ovr.Tb_Poskoz;
      for (posk.First(); !posk.Eof(); posk.Next()) {
        TPoskozeniMN* damages = species->GetPoskozeniMN();
        damages->SetNovyPrvek(posk.FieldByName("Druh_poskozeni").AsString());
        TPoskozeni* d = damages->GetPoskozeni();
        if (!d) {
          TellRefused(Ovr97Label(species) + " vyskytuje se duplicitní označení poškození.");
          continue;
        }
        Ovr97Guarded(*d, "Chyba při načítání poškození : ", [&] {
          d->RId = 0;
          d->Vazba = posk.FieldByName("VAZBA").AsInteger();
          rowio::ReadValues(*d, posk, ovr97::kDamageColumns);
        });
      }
    }
  }
}

void ReadStand(TPorost& stand, TOvr& Ovr, TStatusControl* Progress) {
  TDilec* compartment = stand.OwnerDilec();
  NactiPolozkyPorostu_db(stand, Ovr);
  ShowStatusText("Za NactiPolozkyPorostu_db " + Ovr97Label(compartment), Progress);

  db::TTable& notes = Ovr.TB_POR_POZN;
  std::vector<std::string> rows;
  for (notes.First(); !notes.Eof(); notes.Next()) rows.push_back(notes.FieldByName("POZNAMKA").AsString());
  // The writer stores a stand without text as one empty row: that is no text.
  if (rows.size() == 1 && rows[0].empty()) rows.clear();
  // One line to a row; a line longer than a row holds goes on in the next
  // rows, cut and joined as the pieces of a note.
  std::vector<std::string> line;
  for (size_t i = 0; i < rows.size(); ++i) {
    line.push_back(rows[i]);
    const bool goesOn = i + 1 < rows.size() && (rows[i].size() >= rowio::kNotePiece ||
                                                (!rows[i + 1].empty() && rows[i + 1].front() == ' '));
    if (goesOn) continue;
    stand.GetPOR_TEXT()->Add(rowio::JoinNotePieces(line));
    line.clear();
  }

  db::TTable& prekryv = Ovr.TB_PREKRYV;
  for (prekryv.First(); !prekryv.Eof(); prekryv.Next()) {
    std::string ktg = prekryv.FieldByName("Ktg_str").AsString();
    TKategorie1MN* categories = stand.GetKategorie1MN();
    categories->SetNovyPrvek(ktg);
    TKategorie1* k = categories->GetKategorie1();
    if (!k) {
      TellRefused(Ovr97Label(&stand) + " KTG:\"" + ktg + "\" vyskytuje se duplicitní označení kategorie v překryvu.");
      break;
    }
    Ovr97Guarded(*k, "Chyba při načítání kategorie : ", [&] {
      ReadRowKeys(*k, prekryv);
      k->KATEGORIE = ktg;
    });
  }

  db::TTable& bzl = Ovr.Tb_BZL;
  for (bzl.First(); !bzl.Eof(); bzl.Next()) {
    int32_t number = bzl.FieldByName("BZL").AsInteger();
    if (number == 0) {
      TellRefused(Ovr97Label(&stand) + " vyskytuje se chybné označení bezlesi.");
      continue;
    }
    TBezlesiMN* land = stand.GetBezlesiMN();
    std::string name = bzl.FieldByName("BZL").AsString();
    land->SetNovyPrvek(name);
    for (char suffix = 'a'; !land->GetAktualniPrvek() && suffix <= 'z'; ++suffix) land->SetNovyPrvek(name + suffix);
    auto* b = dynamic_cast<TBezlesi*>(land->GetAktualniPrvek());
    if (!b) continue;
    Ovr97Guarded(*b, "Chyba při načítání bezlesí : ", [&] {
      ReadRowKeys(*b, bzl);
      b->BZL = number;  // the field: "3a" keeps its name
      rowio::ReadValues(*b, bzl, ovr97::kBezlesiColumns);
    });
  }

  db::TTable& ps = Ovr.TB_SK;
  for (ps.First(); !ps.Eof(); ps.Next()) {
    TPorostniSkupinaMN* groups = stand.GetPorostniSkupinaMN();
    groups->SetNovyPrvek(ps.FieldByName("PSK").AsString());
    TPorostniSkupina* group = groups->GetPorostniSkupina();
    if (!group) {
      TellRefused(Ovr97Label(&stand) + " vyskytuje se duplicitní označení porostní skupiny.");
      continue;
    }
    NactiPolozkySkupiny_db(*group, Ovr);
    ReadStorey(*group, Ovr);
    // The layout keeps the storeys' areas, not their shares.
    if (!group->DoplnPodilyEtaziDlePloch())
      ShowStatusText(group->PodilyEtaziBezPlochyText(), Progress);
  }
}

}  // namespace

void NactiLHC_db(TLHC* LHC, TOvr& Ovr) {
  db::TTable& t = Ovr.Tb_LHC;
  LHC->LHC_KOD = t.FieldByName("LHC_KOD").AsInteger();
  LHC->LHC_NAZ = t.FieldByName("LHC_NAZ").AsString();
  LHC->LHP_OD = t.FieldByName("LHP_OD").AsString();
  LHC->LHP_DO = t.FieldByName("LHP_DO").AsString();
  try {
    LHC->ETAT_TO = t.FieldByName("ETAT_TO").AsInteger();
    LHC->ETAT_TV = t.FieldByName("ETAT_TV").AsInteger();
  } catch (const std::exception&) {
    LHC->ETAT_TO = -1;
    LHC->ETAT_TV = -1;
  }
  if (db::TField* etat = t.FindField("ETAT")) LHC->ETAT = etat->AsInteger();
  std::string source = t.FieldByName("Puv_Dat").AsString();
  LHC->PUVOD_DAT = source.empty() || source == "0" ? "Silvarex 97" : source;
}

void NactiOddeleni_db(TOddeleni*& Oddeleni, TOvr& Ovr, TStatusControl* Progress) {
  TRefusedRows refused;  // told together once the division is read
  Oddeleni = nullptr;
  if (!DivisionRowsHaveOwnIds(Ovr)) return;
  ShowStatusText("V NactiOddeleni_db ", Progress);
  auto* division = new TOddeleni();
  try {
    db::TTable& odd = Ovr.TB_ODD;
    ReadRowKeys(*division, odd);
    division->ODD = odd.FieldByName("ODD").AsInteger();
    division->SetName(odd.FieldByName("ODD").AsString());
    ShowStatusText("Za NactiPolozkyOddeleni_db " + odd.FieldByName("ODD").AsString(), Progress);

    db::TTable& dil = Ovr.TB_DL;
    for (dil.First(); !dil.Eof(); dil.Next()) {
      TDilecMN* compartments = division->GetDilecMN();
      compartments->SetNovyPrvek(dil.FieldByName("DIL").AsString());
      TDilec* compartment = compartments->GetDilec();
      if (!compartment) continue;  // a repeated compartment with all below it
      ReadRowKeys(*compartment, dil);
      compartment->SetDIL(dil.FieldByName("DIL").AsString());
      ShowStatusText("Za NactiPolozkyDilce_db " + Ovr97Label(compartment), Progress);
      db::TTable& por = Ovr.TB_Porost;
      for (por.First(); !por.Eof(); por.Next()) {
        TPorostMN* stands = compartment->GetPorostMN();
        stands->SetNovyPrvek(por.FieldByName("POR").AsString());
        TPorost* stand = stands->GetPorost();
        if (!stand) {
          TellRefused(Ovr97Label(compartment) + " vyskytuje se duplicitní označení porostu.");
          continue;
        }
        ReadStand(*stand, Ovr, Progress);
      }
    }
    dil.First();
    Ovr.TB_Porost.First();
    division->InitAktualniPrvky();

    // Other land and other areas of the division, under its first stand.
    TPorost* stand = division->GetDilecMN()->GetDilec()->GetPorostMN()->GetPorost();
    db::TTable& jine = Ovr.Tb_jine;
    for (jine.First(); !jine.Eof(); jine.Next()) {
      TJinyPozemekMN* land = stand->GetJinyPozemekMN();
      land->SetNovyPrvekVzdy(land->PredponaName + " " + jine.FieldByName("JP").AsString());
      auto* j = static_cast<TJinyPozemek*>(land->GetAktualniPrvek());
      ShowStatusText("Za jinypozemek " + Ovr97Label(j), Progress);
      Ovr97Guarded(*j, "Chyba při načítání jiného pozemku : ", [&] {
        ReadRowKeys(*j, jine);
        rowio::ReadValues(*j, jine, ovr97::kJineColumns);
      });
      j->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu(jine.FieldByName("Kategorie").AsString());
    }
    db::TTable& ost = Ovr.Tb_ost;
    for (ost.First(); !ost.Eof(); ost.Next()) {
      ShowStatusText("Pred ostatni ", Progress);
      // Every row, a number repeated within the division too, as the
      // 1998 layout's division reader keeps them.
      TOstatniMN* areas = stand->GetOstatniMN();
      areas->SetNovyPrvekVzdy(areas->PredponaName + " " + ost.FieldByName("OST").AsString());
      auto* o = dynamic_cast<TOstatni*>(areas->GetAktualniPrvek());
      if (!o) continue;
      ShowStatusText("Za Ostatni " + Ovr97Label(o), Progress);
      Ovr97Guarded(*o, "Chyba při načítání ostatní plochy : ", [&] {
        ReadRowKeys(*o, ost);
        rowio::ReadValues(*o, ost, ovr97::kOstColumns);
      });
    }
  } catch (...) {
    delete division;
    throw;
  }
  Oddeleni = division;
}

void LoadDivisionFromOvr97(const std::string& Odd, TOddeleni*& Oddeleni, TOvr& Ovr) {
  Oddeleni = nullptr;
  int32_t odd = 0;
  if (!rtl::TryStrToInt(rtl::Trim(Odd), odd)) return;
  db::Value unit = Ovr.Tb_LHC.FieldByName("ID").Value();
  Ovr.TB_ODD.FindNearest({unit, db::Value::Int(odd)});
  if (Ovr.TB_ODD.IsEmpty()) return;
  if (Ovr.TB_ODD.FieldByName("VAZBA").AsFloat() != Ovr.Tb_LHC.FieldByName("ID").AsFloat()) return;
  if (Ovr.TB_ODD.FieldByName("ODD").AsString() != Odd) return;
  NactiOddeleni_db(Oddeleni, Ovr, nullptr);
}

bool ParseDottedPair(const std::string& Text, int& First, int& Second) {
  std::string left, right;
  SplitAtStr(Text, ".", left, right);
  if (!right.empty()) right.pop_back();
  int32_t a = 0, b = 0;
  if (!rtl::TryStrToInt(left, a)) return false;
  First = a;
  if (!rtl::TryStrToInt(right, b)) return false;
  Second = b;
  return true;
}
