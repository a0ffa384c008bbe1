// Rows of species (DREVINA) with their per-species thinning and final-cut
// rows in NAVRH, and of a species' damage (POSKOZ), in the 1998 layout.
#include "Ovr98RowSupport.h"
#include "db/Table.h"
#include "forest/CodeListServices.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Colors.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"
#include "store/TableRoutines.h"

using rowio::kReadOnly;
using rowio::kRound6;
using rowio::SpeciesKey;
using rowio::TValueColumn;

std::string rowio::SpeciesKey(const std::string& text) { return rtl::UpperCase(rtl::Trim(text)); }

bool rowio::GotoNthSpeciesProposal(db::TDataSet& view, const std::string& key, int n) {
  int seen = 0;
  thread_local TFieldPlace species;
  for (view.First(); !view.Eof(); view.Next())
    if (SpeciesKey(KeptField(species, view, "N_Zkratka_Dreviny").AsString()) == key && ++seen == n) return true;
  return false;
}

namespace {

const std::vector<TColourTwin> kDamageTwins = {
    {"Druh_poskozeni_br", "POSKOZ_D"},
    {"Stupen_poskozeni_br", "POSKOZ_R"},
};

// ---- species

// DREVINA from ZAST to PLOCHA_DREVINY, in table order; the volumes and
// STAV_ZPRAC are moved apart.
const std::vector<TValueColumn> kSpeciesHead = {{"ZAST", "ZAST"}, {"TLOUSTKA", "TLOUSTKA"}, {"VYSKA", "VYSKA"}};
const std::vector<TValueColumn> kSpeciesMiddle = {
    {"POCET_KMENU", "POCET_KMENU"},
    {"VYCETNI_ZAKLADNA", "VYCETNI_ZAKLADNA", kRound6},
    {"GEN_KLAS", "GEN_KLAS"},
    {"VYB_STR", "VYB_STR"},
    {"PUVOD_DR", "DR_PUVOD"},
    {"IMISE", "IMISE", kReadOnly},
    {"PROC_SOUS", "PROC_SOUS"},
    {"DR_KVAL", "DR_KVAL"},
    {"BON_R", "BON_R"},
    {"Vi", "Vi", kRound6},
    {"METODA_ZJISTENI_PRIRUSTU", "METODA_ZJISTENI_PRIRUSTU"},
    {"DR_CBP", "DR_CBP"},
    {"PLOCHA_DREVINY", "PLOCHA_DREVINY", kRound6},
    {"ZPZADZAS", "ZPZADZAS"},
};
const std::vector<TValueColumn> kSpeciesTail = {
    {"GEN_PUVOD", "GEN_PUVOD"},
    {"GEN_PUVOD_OBLAST", "GEN_PUVOD_OBLAST"},
    {"RS_KLON", "RS_KLON"},
};
// The diameter classes of the SRZ Dolbeny edition (volumes).
const std::vector<TValueColumn> kSpeciesDolbeny = {
    {"TVyb", "TVyb"},       {"TL8_16", "TL8_16"},   {"TL16_24", "TL16_24"},     {"TL24_36", "TL24_36"},
    {"TL36_52", "TL36_52"}, {"TL52_72", "TL52_72"}, {"TL72_plus", "TL72_plus"},
};

const std::vector<TColourTwin> kSpeciesTwins = {
    {"DR_ZKR_br", "DR_ZKR"},
    {"ZAST_br", "ZAST"},
    {"TLOUSTKA_br", "TLOUSTKA"},
    {"VYSKA_br", "VYSKA"},
    {"BON_A_br", "BON_A"},
    {"ZAS_TAB_HA_br", "ZAS_TAB_HA"},
    {"DR_ZAS_HA_br", "DR_ZAS_HA"},
    {"DR_ZAS_CELK_br", "DR_ZAS_CEL"},
    {"POCET_KMENU_br", "POCET_KMENU"},
    {"VYCETNI_ZAKLADNA_br", "VYCETNI_ZAKLADNA"},
    {"GEN_KLAS_br", "GEN_KLAS"},
    {"VYB_STR_br", "VYB_STR"},
    {"PUVOD_DR_br", "DR_PUVOD"},
    {"IMISE_br", "IMISE"},
    {"PROC_SOUS_br", "PROC_SOUS"},
    {"DR_KVAL_br", "DR_KVAL"},
    {"BON_R_br", "BON_R"},
    {"Vi_br", "Vi"},
    {"PLOCHA_DREVINY_br", "PLOCHA_DREVINY"},
    {"POC_JEHL_br", "POC_JEHL"},
    {"GEN_PUVOD_br", "GEN_PUVOD"},
    {"GEN_PUVOD_OBLAST_br", "GEN_PUVOD_OBLAST"},
    {"RS_KLON_br", "RS_KLON"},
};
const std::vector<TColourTwin> kThinningTwins = {
    {"N_Objem_br", "DR_TV"}, {"N_Procento_br", "N_ProcentoTV"}, {"N_ObjemHa_br", "N_ObjemHaTV"}};
// The storey's colours on its thinning and final-cut rows.
const std::vector<TColourTwin> kThinningStoreyTwins = {
    {"N_Plocha_br", "TV_P_TAX"}, {"N_Nalehavost_br", "TV_NAL"}, {"Pocet_Zasahu_br", "TV_POC"}};
const std::vector<TColourTwin> kFinalCutStoreyTwins = {
    {"N_Plocha_br", "TO_P_TAX"}, {"N_Nalehavost_br", "TO_NAL"}, {"Duvod_br", "TO_DUVOD"}};
const std::vector<TColourTwin> kFinalCutTwins = {{"N_Objem_br", "DR_TO"}};

// Which of the storey's species rows of its abbreviation the row is (1 for
// the first, in the storey's order); 0 when the storey has no other row of
// it. Rows the reader merged into one count once: the proposals of the
// abbreviation go to the rows the storey keeps.
int OccurrenceOfSpeciesRow(TDrevina& d) {
  TEtaz* storey = d.OwnerEtaz();
  if (!storey) return 0;
  const std::string key = SpeciesKey(d.DR_ZKR);
  int same = 0, own = 0;
  for (TElement* e : storey->GetDrevinaMN()->Prvky()) {
    auto* other = rowio::CastTo<TDrevina>(e);
    if (!other || SpeciesKey(other->DR_ZKR) != key) continue;
    ++same;
    if (other == &d) own = same;
  }
  return same < 2 ? 0 : own;
}

// The occurrence of the current species row, worked out once for its
// thinning and its final cut.
class TSpeciesOccurrence {
 public:
  explicit TSpeciesOccurrence(TDrevina& d) : d_(d) {}
  int Get() {
    if (n_ < 0) n_ = OccurrenceOfSpeciesRow(d_);
    return n_;
  }

 private:
  TDrevina& d_;
  int n_ = -1;
};

// The proposal row of this species in `view` (thinning or final cut of the
// current storey). A species that occurs on more DREVINA rows of the storey
// takes the row of its own order: the n-th species row of the abbreviation
// takes the n-th view row of it. The reader and the writer both find it so.
bool FindSpeciesProposal(TOvr98& m, db::TTable& view, TDrevina& d, bool thinning, TSpeciesOccurrence& occurrence) {
  const int n = occurrence.Get();
  if (n == 0) return thinning ? m.FindThinningRowOfSpecies(d) : m.FindFinalCutRowOfSpecies(d);
  return rowio::GotoNthSpeciesProposal(view, SpeciesKey(d.DR_ZKR), n);
}

// An under-bark volume stored with the remainder s + 5 of its rounding,
// back over bark.
int32_t OverBarkOfStored(int32_t stored, int32_t s, const std::string& species) {
  return CodeListServices().FromUnderBark(stored, species) - s + 5;
}

void ReadThinning(TDrevina& d, TEtaz* storey, TOvr98& m, bool BezBarev, TSpeciesOccurrence& occurrence) {
  db::TTable& view = m.TB_NAVRH;
  bool found = false;
  if (storey && view.Active() && !view.IsEmpty()) found = FindSpeciesProposal(m, view, d, true, occurrence);
  if (!found) {
    d.DR_TV = 0;
    d.N_ProcentoTV = 0;
    d.N_ObjemHaTV = 0;
    d.ZpZadTV.clear();
    d.TV_STAV_ZPRAC.clear();
    return;
  }
  d.SetDR_TV(view.FieldByName("N_Objem").AsInteger());
  d.N_ProcentoTV = view.FieldByName("N_Procento").AsInteger();
  d.SetN_ObjemHaTV(view.FieldByName("N_ObjemHa").AsInteger());
  d.ZpZadTV = view.FieldByName("ZpZadTV").AsString();
  d.TV_STAV_ZPRAC = view.FieldByName("STAV_ZPRAC").AsString();
  if (int32_t s = DigitsToInt(d.TV_STAV_ZPRAC); s != 0) {
    const std::string species = d.DR_ZKR_Ulozeny();
    d.DR_TV = OverBarkOfStored(d.DR_TV, s, species);
    d.N_ObjemHaTV = CodeListServices().FromUnderBark(d.N_ObjemHaTV, species);
  }
  d.JedinaProTV_P = view.FieldByName("N_Plocha").AsFloat() > 0.001;
  if (!BezBarev) ReadColourTwins(d, view, kThinningTwins);
}

void ReadFinalCut(TDrevina& d, TEtaz* storey, TOvr98& m, bool BezBarev, TSpeciesOccurrence& occurrence) {
  db::TTable& view = m.TB_TEZOB;
  bool found = false;
  if (storey && view.Active() && !view.IsEmpty()) {
    found = FindSpeciesProposal(m, view, d, false, occurrence);
    if (!found) TellRefused(d.GetCeleOznaceni() + " chybí v TO dřevina. Zruš TO a navrhni jej znovu.");
  }
  d.DR_TVYB = 0;
  if (!found) {
    d.DR_TO = 0;
    d.ZpZadTO.clear();
    d.TO_STAV_ZPRAC.clear();
    d.JedinaProTO_P = false;
    return;
  }
  d.SetDR_TO(view.FieldByName("N_Objem").AsInteger());
  d.ZpZadTO = view.FieldByName("ZpZadTV").AsString();
  d.TO_STAV_ZPRAC = view.FieldByName("STAV_ZPRAC").AsString();
  if (int32_t s = DigitsToInt(d.TO_STAV_ZPRAC); s != 0) d.DR_TO = OverBarkOfStored(d.DR_TO, s, d.DR_ZKR_Ulozeny());
  d.JedinaProTO_P = view.FieldByName("N_Plocha").AsFloat() > 0.001;
  if (!BezBarev) {
    ReadColourTwin(d, view, {"N_Objem_br", "DR_TO"});
    const std::string mode = rtl::Trim(d.ZpZadTO);
    if (mode == "2") d.SetUklBarva("DR_TO", clAqua);
    if (mode == "2" || mode == "3") {
      storey->EnsureColours();
      storey->SetUklBarva("TO_P_TAX", clAqua);
    }
  }
}

// A stored volume as the table keeps it: over bark, or under bark with the
// rounding remainder + 5 in `remainder` while the writer's switch is on.
int32_t VolumeForTable(int32_t overBark, const std::string& species, std::string* remainder) {
  if (!UlozitObjemyBezKury) return overBark;
  TCodeListServices& lists = CodeListServices();
  const int32_t under = lists.ToUnderBark(overBark, species);
  if (remainder) *remainder = std::to_string(lists.FromUnderBark(under, species) - overBark + 5);
  return under;
}

// N_Plocha of a species' proposal row: the storey's area on the one species
// row that carries it; the first row written carries it when none does.
double CarriedArea(double area, bool anyCarrier, bool& carrier) {
  if (anyCarrier) return carrier ? area : 0.0;
  if (area > 0.001) {
    carrier = true;
    return area;
  }
  return 0.0;
}

void DeleteProposalOf(TOvr98& m, db::TTable& view, TDrevina& d, bool thinning) {
  if (!view.Active()) return;
  PostIfEditing(view);
  if (!(thinning ? m.FindThinningRowOfSpecies(d) : m.FindFinalCutRowOfSpecies(d))) return;
  view.Delete();
  view.FlushBuffers();
}

}  // namespace


// ---- Species

void NactiRadekDreviny_DB98(TDrevina* Element, TOvr98& Ovr98, bool BezBarev) {
  TDrevina& d = *Element;
  db::TTable& t = Ovr98.TB_DR;
  TObjemyBezKuryOff storedVolumes;
  TEtaz* storey = d.OwnerEtaz();
  // The columns read one by one, each found where it stood before.
  thread_local rowio::TFieldPlace places[7];
  const auto column = [&](int i, std::string_view name) -> db::TField& { return rowio::KeptField(places[i], t, name); };
  try {
    ReadRowKeys(d, t);
    const std::string code = column(0, "DR_ZKR").AsString();
    d.SetDR_ZKR(code);
    d.Puvodni_oznaceni = d.DR_ZKR_Ulozeny();
    rowio::ReadValues(d, t, kSpeciesHead);
    d.SetBON_A(column(1, "BON_A").AsInteger());
    d.SetZAS_TAB_HA(column(2, "ZAS_TAB_HA").AsInteger());
    d.SetDR_ZAS_HA(column(3, "DR_ZAS_HA").AsInteger());
    d.SetDR_ZAS_CEL(column(4, "DR_ZAS_CELK").AsInteger());
    rowio::ReadValues(d, t, kSpeciesMiddle);
    d.DR_STAV_ZPRAC = column(5, "STAV_ZPRAC").AsString();
    rowio::ReadValues(d, t, kSpeciesTail);
    if (Ovr98.VerzeProSRZDolbeny) rowio::ReadValues(d, t, kSpeciesDolbeny);
    // Rows stored under bark by an older save keep the rounding remainder + 5.
    if (int32_t s = DigitsToInt(d.DR_STAV_ZPRAC); s != 0) {
      const std::string species = d.DR_ZKR_Ulozeny();
      d.DR_ZAS_CEL = OverBarkOfStored(d.DR_ZAS_CEL, s, species);
      d.DR_ZAS_HA = CodeListServices().FromUnderBark(d.DR_ZAS_HA, species);
    }
    d.POC_JEHL = column(6, "POC_JEHL").AsInteger();
    if (!BezBarev) ReadColourTwins(d, t, kSpeciesTwins);
  } catch (const EOvr98Terminated&) {
    throw;
  } catch (const std::exception&) {
    TellRefused("Chyba při načítání dřeviny : " + d.GetCeleOznaceni());
  }
  TSpeciesOccurrence occurrence(d);
  try {
    ReadThinning(d, storey, Ovr98, BezBarev, occurrence);
  } catch (const EOvr98Terminated&) {
    throw;
  } catch (const std::exception&) {
    TellRefused("Chyba při načítání těžby výchovné : " + d.GetCeleOznaceni());
  }
  try {
    ReadFinalCut(d, storey, Ovr98, BezBarev, occurrence);
  } catch (const EOvr98Terminated&) {
    throw;
  } catch (const std::exception&) {
    TellRefused("Chyba při načítání těžby obnovní : " + d.GetCeleOznaceni());
  }
}

void UlozRadekDreviny_DB98(TDrevina* Element, TOvr98& Ovr98, bool BezBarev) {
  TDrevina& d = *Element;
  db::TTable& t = Ovr98.TB_DR;
  const char* step = "0";
  // The columns written one by one, each found where it stood before.
  thread_local rowio::TFieldPlace rowPlaces[8], thinningPlaces[10], finalCutPlaces[8];
  const auto row = [&](int i, std::string_view name) -> db::TField& { return rowio::KeptField(rowPlaces[i], t, name); };
  try {
    TEtaz* storey = d.OwnerEtaz();
    const std::string species = d.DR_ZKR_Ulozeny();
    step = "1";
    row(0, "DR_ZKR").SetAsString(species);
    d.Puvodni_oznaceni = species;
    step = "2";
    rowio::WriteValues(d, t, kSpeciesHead);
    row(1, "BON_A").SetAsInteger(d.BON_A);
    {
      TObjemyBezKuryOff storedVolumes;
      step = "3";
      row(2, "ZAS_TAB_HA").SetAsInteger(d.GetZAS_TAB_HA());
      step = "4";
      std::string remainder;
      row(3, "DR_ZAS_HA").SetAsInteger(VolumeForTable(d.GetDR_ZAS_HA(), species, nullptr));
      step = "5";
      row(4, "DR_ZAS_CELK").SetAsInteger(VolumeForTable(d.GetDR_ZAS_CEL(), species, &remainder));
      step = "6";
      row(5, "STAV_ZPRAC").SetAsString(remainder);
    }
    step = "7";
    rowio::WriteValues(d, t, kSpeciesMiddle);
    row(6, "IMISE").SetAsString(ImiseToStore(d));
    step = "8";
    rowio::WriteValues(d, t, kSpeciesTail);
    if (Ovr98.VerzeProSRZDolbeny) {
      step = "9";
      TObjemyBezKuryOff storedVolumes;
      rowio::WriteValues(d, t, kSpeciesDolbeny);
    }
    step = "10";
    row(7, "POC_JEHL").SetAsInteger(d.POC_JEHL);
    if (!BezBarev) {
      step = "11";
      WriteColourTwins(d, t, kSpeciesTwins);
    }
    step = "12";
    PostFlushEdit(t);
    if (!storey) throw Exception("dřevina bez etáže");
    // Each species row writes its own proposal rows, found as the reader
    // finds them (the species row stays in edit mode).
    TSpeciesOccurrence occurrence(d);
    auto findOwn = [&](db::TTable& view, bool thinning) {
      const bool editing = t.State() == db::dsEdit;
      const bool found = FindSpeciesProposal(Ovr98, view, d, thinning, occurrence);
      if (editing && t.State() != db::dsEdit) t.Edit();
      return found;
    };

    // The thinning row of the species.
    db::TTable& thin = Ovr98.TB_NAVRH;
    const auto thinning = [&](int i, std::string_view name) -> db::TField& {
      return rowio::KeptField(thinningPlaces[i], thin, name);
    };
    step = "20";
    if (SameFloat(3, storey->TV_P, 0) && rtl::Trim(storey->TV_NAL).empty() && storey->TV_POC == 0 &&
        storey->GetEtaz_TV() < 1) {
      step = "21a";
      DeleteProposalOf(Ovr98, thin, d, true);
    } else {
      step = "21b";
      PostIfEditing(thin);
      if (findOwn(thin, true))
        thin.Edit();
      else
        Ovr98.AppendThinningRow();
      step = "22";
      thinning(0, "N_Zkratka_Dreviny").SetAsString(species);
      thinning(1, "N_Druh_Vykonu").SetAsInteger(11);
      thinning(2, "N_Plocha").SetAsFloat(
          CarriedArea(storey->TV_P, storey->GetExistujeJedinaProTV_P(), d.JedinaProTV_P));
      step = "23";
      thinning(3, "N_Nalehavost").SetAsString(rtl::Trim(storey->TV_NAL));
      thinning(4, "Pocet_Zasahu").SetAsInteger(storey->TV_POC);
      thinning(5, "N_Procento").SetAsInteger(d.N_ProcentoTV);
      thinning(6, "ZpZadTV").SetAsString(d.ZpZadTV);
      {
        TObjemyBezKuryOff storedVolumes;
        std::string remainder;
        step = "23a";
        thinning(7, "N_ObjemHa").SetAsInteger(VolumeForTable(d.GetN_ObjemHaTV(), species, nullptr));
        step = "23b";
        thinning(8, "N_Objem").SetAsInteger(VolumeForTable(d.GetDR_TV(), species, &remainder));
        thinning(9, "STAV_ZPRAC").SetAsString(remainder);
      }
      if (!BezBarev) {
        step = "24";
        WriteColourTwins(*storey, thin, kThinningStoreyTwins);
        WriteColourTwins(d, thin, kThinningTwins);
      }
      step = "25";
      PostFlushEdit(thin);
    }

    // The final-cut row of the species.
    db::TTable& cut = Ovr98.TB_TEZOB;
    const auto finalCut = [&](int i, std::string_view name) -> db::TField& {
      return rowio::KeptField(finalCutPlaces[i], cut, name);
    };
    step = "30";
    if (SameFloat(3, storey->TO_P, 0) && RemoveSpaces(storey->GetTO_NAL()).empty() &&
        RemoveSpaces(storey->GetTO_DUVOD()).empty() && RemoveSpaces(storey->GetTO_ZPUSOB()).empty()) {
      step = "31";
      DeleteProposalOf(Ovr98, cut, d, false);
      return;
    }
    step = "32";
    PostIfEditing(cut);
    if (findOwn(cut, false))
      cut.Edit();
    else
      Ovr98.AppendFinalCutRow();
    step = "33";
    finalCut(0, "N_Zkratka_Dreviny").SetAsString(species);
    finalCut(1, "N_Druh_Vykonu").SetAsInteger(10);
    finalCut(2, "N_Plocha").SetAsFloat(0);
    if (!BezBarev) {
      // The entry mode of the final cut from the colours.
      step = "34";
      if (storey->GetUklBarva("TO_P_TAX") == clAqua)
        d.ZpZadTO = d.GetUklBarva("DR_TO") == clAqua ? "2" : "3";
      else
        d.ZpZadTO = "1";
    }
    step = "35";
    finalCut(2, "N_Plocha").SetAsFloat(
        CarriedArea(storey->TO_P, storey->GetExistujeJedinaProTO_P(), d.JedinaProTO_P));
    step = "36";
    finalCut(3, "N_Nalehavost").SetAsString(RemoveSpaces(storey->GetTO_NAL()));
    rowio::TextToColumn(finalCut(4, "Duvod"), storey->GetTO_DUVOD());
    finalCut(5, "ZpZadTV").SetAsString(d.ZpZadTO);
    {
      TObjemyBezKuryOff storedVolumes;
      std::string remainder;
      step = "37";
      finalCut(6, "N_Objem").SetAsInteger(VolumeForTable(d.GetDR_TO(), species, &remainder));
      finalCut(7, "STAV_ZPRAC").SetAsString(remainder);
    }
    if (!BezBarev) {
      step = "38";
      WriteColourTwins(*storey, cut, kFinalCutStoreyTwins);
      WriteColourTwins(d, cut, kFinalCutTwins);
    }
    step = "39";
    PostFlushEdit(cut);
  } catch (const EOvr98Terminated&) {
    throw;
  } catch (const std::exception&) {
    ++Ovr98.RowWriteErrors;
    rtl::ShowMessage("Chyba při ukládání dřeviny : " + d.GetCeleOznaceni() + " krok " + step);
  }
}

std::string ImiseToStore(TDrevina& species) {
  const std::string imise = species.GetIMISE();
  return RemoveSpaces(imise) == "0/1" ? std::string("01") : imise;
}

// ---- Damage

void NactiRadekPoskozeni_DB98(TPoskozeni* Element, TOvr98& Ovr98, bool BezBarev) {
  TPoskozeni& d = *Element;
  db::TTable& t = Ovr98.Tb_Poskoz;
  try {
    // A damage row has no ID of its own.
    d.RId = 0;
    d.Vazba = t.FieldByName("VAZBA").AsInteger();
    d.SetPOSKOZ_D(t.FieldByName("Druh_poskozeni").AsInteger());
    d.POSKOZ_R = t.FieldByName("Stupen_poskozeni").AsInteger();
    if (!BezBarev) ReadColourTwins(d, t, kDamageTwins);
    d.Puvodni_oznaceni = std::to_string(d.POSKOZ_D);
  } catch (const EOvr98Terminated&) {
    throw;
  } catch (const std::exception&) {
    TellRefused("Chyba při načítání poškození : " + d.GetPropValue("CeleOznaceni"));
  }
}

void UlozRadekPoskozeni_DB98(TPoskozeni* Element, TOvr98& Ovr98, bool BezBarev) {
  TPoskozeni& d = *Element;
  db::TTable& t = Ovr98.Tb_Poskoz;
  t.FieldByName("Druh_poskozeni").SetAsInteger(d.POSKOZ_D);
  t.FieldByName("Stupen_poskozeni").SetAsInteger(d.POSKOZ_R);
  d.Puvodni_oznaceni = std::to_string(d.POSKOZ_D);
  if (!BezBarev) WriteColourTwins(d, t, kDamageTwins);
  PostFlushEdit(t);
}
