// The plan selection listing by storey: the walk down to every storey and
// its table.
#include "statistics/VybLHPPazdurMN.h"

#include <unordered_map>

#include "forest/PlanHierarchy.h"

// The class record is built once, on the first call, and shared by later calls. The quoted names
// are the link to the table: the last entry of each column in TVybLHPPazdurMN::TableCard repeats
// one of them, so a field renamed or added here has to be changed there too.
const TClassInfo& TVybLHPPazdur::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TVybLHPPazdur>("TVybLHPPazdur", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("nOddeleni", &TVybLHPPazdur::nOddeleni)
          .field("nDilec", &TVybLHPPazdur::nDilec)
          .field("nPorost", &TVybLHPPazdur::nPorost)
          .field("nPsk", &TVybLHPPazdur::nPsk)
          .field("nEtaz", &TVybLHPPazdur::nEtaz)
          .field("nPSK_P", &TVybLHPPazdur::nPSK_P)
          .field("nEtaz_PP", &TVybLHPPazdur::nEtaz_PP)
          .field("nEtaz_PS", &TVybLHPPazdur::nEtaz_PS)
          .field("nKateg", &TVybLHPPazdur::nKateg)
          .field("nZvl_St", &TVybLHPPazdur::nZvl_St)
          .field("nLT", &TVybLHPPazdur::nLT)
          .field("nKU_KOD", &TVybLHPPazdur::nKU_KOD)
          .field("nKU_NAZ", &TVybLHPPazdur::nKU_NAZ)
          .field("nHS", &TVybLHPPazdur::nHS)
          .field("nVek", &TVybLHPPazdur::nVek)
          .field("nZakm", &TVybLHPPazdur::nZakm)
          .field("nZAS_HA", &TVybLHPPazdur::nZAS_HA)
          .field("nZAS_CEL", &TVybLHPPazdur::nZAS_CEL)
          .field("nTV_NAL", &TVybLHPPazdur::nTV_NAL)
          .field("nTV_POC", &TVybLHPPazdur::nTV_POC)
          .field("nTV_ZAS", &TVybLHPPazdur::nTV_ZAS)
          .field("nTV_P", &TVybLHPPazdur::nTV_P)
          .field("nTEZ_PROC", &TVybLHPPazdur::nTEZ_PROC)
          .field("nOBMYTI", &TVybLHPPazdur::nOBMYTI)
          .field("nOBN_DOBA", &TVybLHPPazdur::nOBN_DOBA)
          .field("nTO_ZAS", &TVybLHPPazdur::nTO_ZAS)
          .field("nTO_P", &TVybLHPPazdur::nTO_P)
          .field("nMZD", &TVybLHPPazdur::nMZD)
          .field("nPRO_NAL", &TVybLHPPazdur::nPRO_NAL)
          .field("nPRO_POC", &TVybLHPPazdur::nPRO_POC)
          .field("nPRO_P", &TVybLHPPazdur::nPRO_P)
          .field("nZAL_DRUH", &TVybLHPPazdur::nZAL_DRUH)
          .field("nZAL_P", &TVybLHPPazdur::nZAL_P);
  return info;
}

const TClassInfo& TVybLHPPazdurMN::StaticClass() {
  return rtl::PlainClassInfo<TVybLHPPazdurMN>("TVybLHPPazdurMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

// The element class makes the rows of this set TVybLHPPazdur, the type ComputeDivision asks Row
// for. The prefix repeats the stem of the table file named in TableCard.
TVybLHPPazdurMN::TVybLHPPazdurMN() {
  SetElementClass(TVybLHPPazdur::StaticClass());
  PredponaName = "VybLHPPazdur";
}

// Adds the rows of the division currently set by walking its compartments, stands, groups and
// storeys. A row arises only in the innermost loop, so a group without storeys leaves no row. The
// status control is not used, and callers may pass null.
void TVybLHPPazdurMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  // Without the run flag or without a division nothing is touched, so the flag has to be set
  // before the divisions are passed through.
  if (!ProvadetVypocet || !odd) return;
  // The cadastral names of one division come from the same code lists: each
  // code is looked up once.
  std::unordered_map<int32_t, std::string> cadastres;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
      // Category and statute texts belong to the stand. They are fetched once here and repeated on
      // each storey row below it.
      const std::string kategorie = por->GetKategorie1MN()->GetKategorieVcetnePrekryvu();
      const std::string statuty = por->GetZvlStMN()->GetZvlStVcetnePrekryvu();
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
        // The short designation of the group is the front part of the row key, so it is built once
        // per group and not once per storey.
        const std::string designation = psk->GetCeleOznaceniKratce();
        const double area = psk->GetPlocha();
        // The name is asked for only when the code is not yet in the map; further groups with the
        // same KU_KOD reuse it. The map lives for one call, so the next division starts with an
        // empty one.
        auto cadastre = cadastres.find(psk->KU_KOD);
        if (cadastre == cadastres.end()) cadastre = cadastres.emplace(psk->KU_KOD, psk->GetNazevKatastru()).first;
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
          // The key is the group designation followed by the storey: storeys "1" and "2" of one
          // group get keys that differ only in that ending. The fields are assigned, not added up,
          // and all the registered ones are set here.
          auto& row = Row<TVybLHPPazdur>(designation + et->ETAZ);
          row.nOddeleni = odd->ODD;
          row.nDilec = dil->DIL;
          row.nPorost = por->POR;
          row.nPsk = psk->PSK;
          row.nEtaz = et->ETAZ;
          // This is the area of the whole group, repeated on each of its storeys. A 2 ha group
          // with three storeys shows 2 three times, so adding up the column would give 6; the
          // storey's own areas are in the next two fields.
          row.nPSK_P = area;
          row.nEtaz_PP = et->ETAZ_PP;
          row.nEtaz_PS = et->ETAZ_PS;
          row.nKateg = kategorie;
          row.nZvl_St = statuty;
          row.nLT = psk->LT;
          row.nKU_KOD = psk->KU_KOD;
          row.nKU_NAZ = cadastre->second;
          row.nHS = et->HS;
          row.nVek = et->VEK;
          row.nZakm = et->ZAKM;
          // The Get calls on the storey supply derived values, while the plain members beside them
          // are copied as stored.
          row.nZAS_HA = et->GetEtaz_ZAS_HA();
          row.nZAS_CEL = et->GetEtaz_ZAS_CELK();
          row.nTV_NAL = et->TV_NAL;
          row.nTV_POC = et->TV_POC;
          row.nTV_ZAS = et->GetEtaz_TV();
          row.nTV_P = et->TV_P;
          row.nTEZ_PROC = et->GetM_TEZ_PROC();
          row.nOBMYTI = et->OBMYTI;
          row.nOBN_DOBA = et->OBN_DOBA;
          row.nTO_ZAS = et->GetEtaz_TO();
          row.nTO_P = et->TO_P;
          row.nMZD = et->GetMZD_xml();
          row.nPRO_NAL = et->PRO_NAL;
          row.nPRO_POC = et->PRO_POC;
          row.nPRO_P = et->PRO_P;
          row.nZAL_DRUH = et->GetZAL_DRUH();
          row.nZAL_P = et->GetZAL_P();
        }
      }
    }
}

// Each column gives its name, type letter, width and the registered field it is filled from. Only
// the 'A' columns carry a width; the others have 0. The list has its own order: the PRO columns
// stand before the TV columns, although ComputeDivision fills them later. A category list such as
// "32a/10a/21c/31b/32e" has 19 characters, more than the 15 of Kateg.
const TSummaryTableCard& TVybLHPPazdurMN::TableCard() const {
  static const TSummaryTableCard card{
      "VybLHPPazdur.db",
      {{"Oddeleni", 'I', 0, "nOddeleni"}, {"Dilec", 'A', 2, "nDilec"},      {"Porost", 'A', 2, "nPorost"},
       {"Psk", 'A', 15, "nPsk"},          {"Etaz", 'A', 4, "nEtaz"},        {"PSK_P", 'N', 0, "nPSK_P"},
       {"Etaz_PP", 'N', 0, "nEtaz_PP"},   {"Etaz_PS", 'N', 0, "nEtaz_PS"},  {"Kateg", 'A', 15, "nKateg"},
       {"Zvl_St", 'A', 15, "nZvl_St"},    {"LT", 'A', 4, "nLT"},            {"KU_KOD", 'N', 0, "nKU_KOD"},
       {"KU_NAZ", 'A', 15, "nKU_NAZ"},    {"HS", 'I', 0, "nHS"},            {"Vek", 'I', 0, "nVek"},
       {"Zakm", 'I', 0, "nZakm"},         {"ZAS_HA", 'I', 0, "nZAS_HA"},    {"ZAS_CEL", 'I', 0, "nZAS_CEL"},
       {"PRO_NAL", 'A', 2, "nPRO_NAL"},   {"PRO_POC", 'I', 0, "nPRO_POC"},  {"PRO_P", 'N', 0, "nPRO_P"},
       {"TV_NAL", 'A', 2, "nTV_NAL"},     {"TV_POC", 'I', 0, "nTV_POC"},    {"TV_ZAS", 'I', 0, "nTV_ZAS"},
       {"TV_P", 'N', 0, "nTV_P"},         {"TEZ_PROC", 'I', 0, "nTEZ_PROC"}, {"OBMYTI", 'I', 0, "nOBMYTI"},
       {"OBN_DOBA", 'I', 0, "nOBN_DOBA"}, {"TO_ZAS", 'I', 0, "nTO_ZAS"},    {"TO_P", 'N', 0, "nTO_P"},
       {"MZD", 'A', 4, "nMZD"},           {"ZAL_DRUH", 'A', 2, "nZAL_DRUH"}, {"ZAL_P", 'N', 0, "nZAL_P"}},
      "", "", TIndexLine::WithIndex};
  return card;
}
