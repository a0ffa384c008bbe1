// The felling listings: low stocking, large fellings and the three listings
// of fellings with a reason.
#include "statistics/TezbyMN.h"

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"

// ---------------------------------------------------------------- rows

const TClassInfo& TMytEtZakm6::StaticClass() {
  // Built on the first call and kept, so the returned reference stays valid. The names given here,
  // such as NHS, appear again in the column entries of TableCard; a rename must be made in both
  // places. HSODDDILPOR is published through its getter, with no member behind it.
  static const TClassInfo info = rtl::ClassBuilder<TMytEtZakm6>("TMytEtZakm6", &TSeznEtazi::StaticClass(), "Souhrny")
                                     .field("NHS", &TMytEtZakm6::NHS)
                                     .field("NZAKM", &TMytEtZakm6::NZAKM)
                                     .field("NZas_Celk", &TMytEtZakm6::NZas_Celk)
                                     .field("NPlochaTezby", &TMytEtZakm6::NPlochaTezby)
                                     .field("NObjemTezby", &TMytEtZakm6::NObjemTezby)
                                     .read("HSODDDILPOR", &TMytEtZakm6::GetHSODDDILPOR);
  return info;
}

// Builds a key that puts HS before the place of the storey. Padding to four digits keeps text
// order equal to number order up to 9999: NHS 45 and NOdd 7 give "00450007". The remaining parts
// follow as they are, with no separator.
std::string TMytEtZakm6::GetHSODDDILPOR() {
  return PadLeft(std::to_string(NHS), 4, '0') + PadLeft(std::to_string(NOdd), 4, '0') + NDil + NPor + NPSK + NEtaz;
}

const TClassInfo& TVelkeTezby::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TVelkeTezby>("TVelkeTezby", &TSeznEtazi::StaticClass(), "Souhrny")
                                     .field("NVEK", &TVelkeTezby::NVEK)
                                     .field("NPlochaTezby", &TVelkeTezby::NPlochaTezby)
                                     .field("NObjemTezby", &TVelkeTezby::NObjemTezby)
                                     .field("NProcentoTezby", &TVelkeTezby::NProcentoTezby)
                                     .field("NPlochaDleProcenta", &TVelkeTezby::NPlochaDleProcenta);
  return info;
}

namespace {

// The published fields of a reason row, the same in all three classes.
template <class R>
TClassInfo ReasonRowClass(const char* name) {
  // R must offer all seven members named here, or the template does not compile. The result is a
  // value, so each of the three callers keeps it in its own static before returning a reference.
  return rtl::ClassBuilder<R>(name, &TSeznEtazi::StaticClass(), "Souhrny")
      .field("NVEK", &R::NVEK)
      .field("NHS", &R::NHS)
      .field("NPlochaTezby", &R::NPlochaTezby)
      .field("NObjemTezby", &R::NObjemTezby)
      .field("NDUVOD", &R::NDUVOD)
      .field("NDuvTxt", &R::NDuvTxt)
      .field("NKraj", &R::NKraj);
}

}  // namespace

const TClassInfo& TDuvodyTezbyVsechny::StaticClass() {
  static const TClassInfo info = ReasonRowClass<TDuvodyTezbyVsechny>("TDuvodyTezbyVsechny");
  return info;
}
const TClassInfo& TDuvodyTezbyPod80let::StaticClass() {
  static const TClassInfo info = ReasonRowClass<TDuvodyTezbyPod80let>("TDuvodyTezbyPod80let");
  return info;
}
const TClassInfo& TDuvodyTezbyVetsi1Ha::StaticClass() {
  static const TClassInfo info = ReasonRowClass<TDuvodyTezbyVetsi1Ha>("TDuvodyTezbyVetsi1Ha");
  return info;
}

// ---------------------------------------------------------------- low stocking

const TClassInfo& TMytEtZakm6MN::StaticClass() {
  return rtl::PlainClassInfo<TMytEtZakm6MN>("TMytEtZakm6MN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TMytEtZakm6MN::TMytEtZakm6MN() {
  SetElementClass(TMytEtZakm6::StaticClass());
  PredponaName = "MytZakm6";
}

void TMytEtZakm6MN::ComputeDivision(TStatusControl*) {
  if (!ProvadetVypocet) return;
  ForEachStorey(GetOddeleni(), [&](const TStoreyVisit& v) {
    TEtaz& et = *v.Et;
    // A storey needs ZAKM of 6 or less and an age above 20: ZAKM 6 at age 21 can be listed, ZAKM 7
    // or age 20 cannot. The return ends only the visit of this storey.
    if (et.ZAKM > 6 || !et.GetMusiBytMZD() || et.VEK <= 20) return;
    auto& row = AppendListingRow<TMytEtZakm6>(*this, v.Key());
    row.NHS = et.HS;
    row.SetIdentity(v);
    row.NZAKM = et.ZAKM;
    row.NPSK_P = v.Psk->GetPlocha();
    row.NPlochaTezby = et.TO_P;
    row.NZas_Celk = et.GetEtaz_ZAS_CELK();
    row.NObjemTezby = et.GetEtaz_TO();
  });
}

const TSummaryTableCard& TMytEtZakm6MN::TableCard() const {
  // HS leads the index, as it leads the key from GetHSODDDILPOR, so records are ordered by HS
  // before the place. The index names no ID, and no PositionField is added.
  static const TSummaryTableCard card{"MytZakm6.db",
                                      ListingFields({{"HS", 'I', 0, "NHS"}}, {{"ZAKM", 'I', 0, "NZAKM"},
                                                                              {"PSK_P", 'N', 0, "NPSK_P"},
                                                                              {"PL_TEZBY", 'N', 0, "NPlochaTezby"},
                                                                              {"OBJ_TEZBY", 'I', 0, "NObjemTezby"}}),
                                      "AAA", "HS;ODD;DIL;POR;PSK;ETAZ"};
  return card;
}

// ---------------------------------------------------------------- large fellings

const TClassInfo& TVelkeTezbyMN::StaticClass() {
  return rtl::PlainClassInfo<TVelkeTezbyMN>("TVelkeTezbyMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

TVelkeTezbyMN::TVelkeTezbyMN() {
  SetElementClass(TVelkeTezby::StaticClass());
  PredponaName = "VEL_TEZB";
}

void TVelkeTezbyMN::ComputeDivision(TStatusControl*) {
  if (!ProvadetVypocet) return;
  ForEachStorey(GetOddeleni(), [&](const TStoreyVisit& v) {
    TEtaz& et = *v.Et;
    const double plocha = v.Psk->GetPlocha();
    // Guards the division by plocha below, where a zero area would give infinity or NaN. The check
    // runs for each storey, so a group with two storeys shows the message twice, and neither gets
    // a row.
    if (plocha < 0.004) {
      rtl::ShowMessage("Pozor plocha PSK rovna nule.   " + et.GetCeleOznaceni());
      return;
    }
    const int32_t procento = et.GetPROC_HS();
    // Left out only when both measures are under 50. With procento 30 and a group area of 5, TO_P
    // 2.6 makes a share of 52 and passes; TO_P 2.4 makes 48 and drops out.
    if (procento < 50 && et.TO_P / plocha * 100 < 50) return;
    // The limit sits just under 4, so an area held as 3.9995 still counts as 4, while 3.99 does
    // not.
    if (plocha <= 3.999) return;
    auto& row = AppendListingRow<TVelkeTezby>(*this, v.Key());
    row.SetIdentity(v);
    row.NVEK = et.VEK;
    row.NPSK_P = plocha;
    row.NPlochaTezby = et.TO_P;
    row.NObjemTezby = et.GetEtaz_TO();
    row.NProcentoTezby = procento;
    // Kept beside the actual TO_P: area 5 and procento 30 give 1.5 even if TO_P is 2.6. The
    // product with plocha is floating point, so dividing by 100 cuts nothing off.
    row.NPlochaDleProcenta = plocha * procento / 100;
  });
}

const TSummaryTableCard& TVelkeTezbyMN::TableCard() const {
  static const TSummaryTableCard card{"VEL_TEZB.db",
                                      ListingFields({}, {PositionField('N'),
                                                         {"VEK", 'I', 0, "NVEK"},
                                                         {"PROC_TEZ", 'I', 0, "NProcentoTezby"},
                                                         {"PL_PROC", 'N', 0, "NPlochaDleProcenta"},
                                                         {"PL_TEZBY", 'N', 0, "NPlochaTezby"},
                                                         {"OBJ_TEZBY", 'I', 0, "NObjemTezby"}}),
                                      "AAA", "ODD;DIL;POR;PSK;ETAZ;ID"};
  return card;
}

// ---------------------------------------------------------------- fellings with a reason

void TDuvodyTezbyMN::ComputeDivision(TStatusControl*) {
  // The three reason listings share this walk; they differ in the Listed test, the element class
  // and the table card.
  if (!ProvadetVypocet) return;
  ForEachStorey(GetOddeleni(), [&](const TStoreyVisit& v) {
    TEtaz& et = *v.Et;
    if (!Listed(et)) return;
    // Rows are filled through the common type TDuvodyTezby, although each listing sets its own row
    // class in its constructor. A member used here must therefore belong to the common type.
    auto& row = AppendListingRow<TDuvodyTezby>(*this, v.Key());
    row.NKraj = v.Psk->GetKRAJ();
    row.SetIdentity(v);
    row.NVEK = et.VEK;
    row.NHS = et.HS;
    row.NPlochaTezby = et.TO_P;
    row.NObjemTezby = et.GetEtaz_TO();
    row.NDUVOD = et.GetTO_DUVOD();
    row.NDuvTxt = v.Psk->GetDTO_Text();
  });
}

// Returns the card by value, and the callers keep it in a static. withId and index go together: an
// index that names ID needs withId true, because only that flag adds the position column here.
TSummaryTableCard TDuvodyTezbyMN::Card(const char* label, bool withId, const char* index) {
  TSummaryTableCard card{label,
                         ListingFields({{"KRAJ", 'A', 15, "NKraj"}}, {{"VEK", 'I', 0, "NVEK"},
                                                                      {"HS", 'I', 0, "NHS"},
                                                                      {"PL_TEZBY", 'N', 0, "NPlochaTezby"},
                                                                      {"OBJ_TEZBY", 'I', 0, "NObjemTezby"},
                                                                      {"DUVOD", 'A', 2, "NDUVOD"},
                                                                      {"DUVTXT", 'A', 255, "NDuvTxt"}}),
                         "AAA", index};
  // Offset 6 matches the six names that precede ID in the index, from KRAJ to ETAZ, and puts the
  // position column before VEK. If the leading columns change in number, the offset must change
  // with them.
  if (withId) card.Fields.insert(card.Fields.begin() + 6, PositionField('N'));
  return card;
}

const TClassInfo& TDuvodyTezbyVsechnyMN::StaticClass() {
  return rtl::PlainClassInfo<TDuvodyTezbyVsechnyMN>("TDuvodyTezbyVsechnyMN", TSouhrnnaMnozina::StaticClass(),
                                                    "Souhrny");
}

TDuvodyTezbyVsechnyMN::TDuvodyTezbyVsechnyMN() {
  SetElementClass(TDuvodyTezbyVsechny::StaticClass());
  PredponaName = "DUV_TEZBvse";
}

bool TDuvodyTezbyVsechnyMN::Listed(TEtaz& et) { return et.GetMusiBytDTO() && et.GetHS_JdeDoSestavDTO(); }

const TSummaryTableCard& TDuvodyTezbyVsechnyMN::TableCard() const {
  // The index names its last field in lower case; field names compare
  // without regard to case.
  static const TSummaryTableCard card = Card("DUV_TEZBVse.db", true, "KRAJ;ODD;DIL;POR;PSK;ETAZ;id");
  return card;
}

const TClassInfo& TDuvodyTezbyPod80letMN::StaticClass() {
  return rtl::PlainClassInfo<TDuvodyTezbyPod80letMN>("TDuvodyTezbyPod80letMN", TSouhrnnaMnozina::StaticClass(),
                                                     "Souhrny");
}

TDuvodyTezbyPod80letMN::TDuvodyTezbyPod80letMN() {
  SetElementClass(TDuvodyTezbyPod80let::StaticClass());
  PredponaName = "DUV_TEZBpod80";
}

bool TDuvodyTezbyPod80letMN::Listed(TEtaz& et) {
  // Volume or area alone is enough, so a felling with volume 5 and TO_P 0 still qualifies at age
  // 79. At age 80 the storey is out, whatever is felled.
  return et.VEK < 80 && (et.GetEtaz_TO() > 0 || et.TO_P > 0.001) && et.GetHS_JdeDoSestavDTO();
}

const TSummaryTableCard& TDuvodyTezbyPod80letMN::TableCard() const {
  static const TSummaryTableCard card = Card("DUV_TEZBpod80.db", false, "KRAJ;ODD;DIL;POR;PSK;ETAZ");
  return card;
}

const TClassInfo& TDuvodyTezbyVetsi1HaMN::StaticClass() {
  return rtl::PlainClassInfo<TDuvodyTezbyVetsi1HaMN>("TDuvodyTezbyVetsi1HaMN", TSouhrnnaMnozina::StaticClass(),
                                                     "Souhrny");
}

TDuvodyTezbyVetsi1HaMN::TDuvodyTezbyVetsi1HaMN() {
  SetElementClass(TDuvodyTezbyVetsi1Ha::StaticClass());
  PredponaName = "DUV_TEZB1ha";
}

// The margin keeps out an area of 1 that carries a small rounding error, while 1.01 passes. Age is
// not tested, so a storey aged 70 with TO_P 2 can also appear in the listing under 80 years.
bool TDuvodyTezbyVetsi1HaMN::Listed(TEtaz& et) { return et.TO_P > 1.001 && et.GetHS_JdeDoSestavDTO(); }

const TSummaryTableCard& TDuvodyTezbyVetsi1HaMN::TableCard() const {
  static const TSummaryTableCard card = Card("DUV_TEZB1ha.db", true, "KRAJ;ODD;DIL;POR;PSK;ETAZ;ID");
  return card;
}
