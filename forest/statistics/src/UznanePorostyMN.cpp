// The species rows of recognised seed stands.
#include "statistics/UznanePorostyMN.h"

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"

// Collects the species of recognised seed stands, one row for each species that qualifies.
// ComputeDivision goes down from the division to the species of every storey, and TiskAB, which
// must be set beforehand, chooses between the two selections made by Taken. Each row gathers
// values from the stand, group, storey and species, while two free functions work out its evidence
// number and the proposed felling limit. The finished rows are read again by GetZkrUznanychDrevin,
// which draws the list of distinct species from them.
const TClassInfo& TUznanePorosty::StaticClass() {
  using R = TUznanePorosty;
  static const TClassInfo info = rtl::ClassBuilder<R>("TUznanePorosty", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("Drevina", &R::Drevina)
                                     .field("oblastProvenience", &R::oblastProvenience)
                                     .field("vyskovePasmo", &R::vyskovePasmo)
                                     .field("vek", &R::vek)
                                     .field("bonita", &R::bonita)
                                     .field("Zakm", &R::Zakm)
                                     .field("Zast", &R::Zast)
                                     .field("poradoveCisloPorostu", &R::poradoveCisloPorostu)
                                     .field("NoveOznaceniPorSkupiny", &R::NoveOznaceniPorSkupiny)
                                     .field("Oddeleni", &R::Oddeleni)
                                     .field("Dilec", &R::Dilec)
                                     .field("Porost", &R::Porost)
                                     .field("PorostniSkupina", &R::PorostniSkupina)
                                     .field("StareOznaceniPorSkupiny", &R::StareOznaceniPorSkupiny)
                                     .field("PlochaSkupiny", &R::PlochaSkupiny)
                                     .field("PlochaDreviny", &R::PlochaDreviny)
                                     .field("FenotypTrida", &R::FenotypTrida)
                                     .field("EvidCisloUznaneJednotky", &R::EvidCisloUznaneJednotky)
                                     .field("PopisBonVekZakmZast", &R::PopisBonVekZakmZast)
                                     .field("PopisZast", &R::PopisZast)
                                     .field("PuvodPorostu", &R::PuvodPorostu)
                                     .field("OchranLhuta", &R::OchranLhuta)
                                     .field("NavrhOmezMytTez", &R::NavrhOmezMytTez)
                                     .field("Poznamka", &R::Poznamka)
                                     .field("Kraj", &R::Kraj);
  return info;
}

const TClassInfo& TUznanePorostyMN::StaticClass() {
  using S = TUznanePorostyMN;
  static const TClassInfo info = rtl::ClassBuilder<S>("TUznanePorostyMN", &TSouhrnnaMnozina::StaticClass(), "Souhrny")
                                     .field("TiskAB", &S::TiskAB)
                                     .field("Kraj", &S::Kraj)
                                     .read("ZkrUznanychDrevin", &S::GetZkrUznanychDrevin);
  return info;
}

TUznanePorostyMN::TUznanePorostyMN() {
  SetElementClass(TUznanePorosty::StaticClass());
  PredponaName = "UznPor";
}

std::string EvidCisloUznaneJednotky(int32_t vybStr, const std::string& genKlas, const std::string& species,
                                    const std::string& vyskovePasmo, const std::string& kraj) {
  // With vybStr 0, class "B", species "SM", zone "4" and kraj "7" the result is "CZ-2-2B-
  // SM....-..-47". The dots are literal, and an empty zone simply shortens the text.
  return std::string(vybStr > 0 ? "CZ-2-1" : "CZ-2-2") + genKlas + "-" + PadLeft(species, 3, ' ') + "....-..-" +
         vyskovePasmo + kraj;
}

int32_t NavrhOmezMytTez(int32_t procHs, int32_t stock, int32_t drTo) {
  // Widened before multiplying, since 100 times a stock of 30000000 already exceeds 32 bits.
  const int64_t product = int64_t{procHs} * stock;
  // Halves go to the even number: 25 percent of 50 is 12.5 and gives 12, 35 percent of 50 is 17.5
  // and gives 18. The larger of this share and drTo is returned, so drTo 15 wins over 12.
  const auto share = static_cast<int32_t>(rtl::RoundHalfEven(static_cast<double>(product) / 100.0));
  return drTo > share ? drTo : share;
}

namespace {

bool Taken(TDrevina& row, bool tiskAB) {
  const std::string kind = row.GetGEN_KLAS();
  // A positive VYB_STR admits any class, so a species of class C with such a number is taken under
  // both settings of TiskAB.
  if (tiskAB) return kind == "A" || kind == "B" || row.GetVYB_STRInt() > 0;
  return kind == "C";
}

// LVS when given, else the first character of the forest type.
std::string VyskovePasmo(TPorostniSkupina& group) {
  if (group.LVS != 0) return std::to_string(group.LVS);
  if (!group.LT.empty()) return group.LT.substr(0, 1);
  return {};
}

}  // namespace

void TUznanePorostyMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
          TDrevinaMN* species = et->GetDrevinaMN();
          // Must run before the species loop, which copies PLOCHA_DREVINY into the rows.
          species->ComputePLOCHA_DREVINY();
          for (TDrevina* dr : ElementsOf<TDrevina>(species)) {
            if (!Taken(*dr, TiskAB)) continue;
            auto* row = new TUznanePorosty;
            SetNextElement(row);
            const std::string kraj = psk->GetKRAJ();
            row->Drevina = dr->GetDR_ZKR();
            row->oblastProvenience = por->GetLES_OBL();
            row->vyskovePasmo = VyskovePasmo(*psk);
            row->vek = et->VEK;
            row->bonita = dr->BON_A;
            row->Zakm = et->ZAKM;
            row->Zast = dr->ZAST;
            // Read after the row has joined the set, so the count includes it and numbering starts
            // from 1 in an empty set.
            row->poradoveCisloPorostu = GetCount();
            row->NoveOznaceniPorSkupiny = psk->GetCeleOznaceniKratce();
            row->Oddeleni = odd->ODD;
            row->Dilec = dil->DIL;
            row->Porost = por->POR;
            row->PorostniSkupina = psk->PSK;
            row->StareOznaceniPorSkupiny = psk->StareOzn;
            row->PlochaSkupiny = psk->GetPlocha();
            row->PlochaDreviny = dr->PLOCHA_DREVINY;
            row->FenotypTrida = dr->GetGEN_KLAS();
            // Reads FenotypTrida, Drevina and vyskovePasmo back from the row, so they have to be
            // filled first.
            row->EvidCisloUznaneJednotky =
                EvidCisloUznaneJednotky(dr->GetVYB_STRInt(), row->FenotypTrida, row->Drevina, row->vyskovePasmo, kraj);
            // The two descriptions below are asked of the storey, with no species passed, so the
            // current species is set beforehand.
            species->SetAktualniPrvek(dr);
            row->PopisBonVekZakmZast = et->GetPopisBonVekZakmZast();
            row->PopisZast = et->GetPopisZast();
            row->PuvodPorostu = 3;
            row->NavrhOmezMytTez = NavrhOmezMytTez(et->GetPROC_HS(), dr->GetDR_ZAS_CEL(), dr->GetDR_TO());
            row->Kraj = DigitsToInt(kraj);
          }
        }
}

std::string TUznanePorostyMN::GetZkrUznanychDrevin() {
  // The commas on both sides make the search match whole codes, so "B" is not found inside "BO".
  // Rows SM, BO, SM build ",SM,BO," and return "SM,BO", in order of first appearance.
  std::string text = ",";
  for (TElement* e : Prvky()) {
    const std::string item = static_cast<TUznanePorosty*>(e)->Drevina + ",";
    if (text.find("," + item) == std::string::npos) text += item;
  }
  text.erase(0, 1);
  // With no rows the text is empty by now, and pop_back on an empty string is undefined.
  if (!text.empty()) text.pop_back();
  return text;
}
