// The mensuration calculations: reduced areas and computed stocking, table
// and control stocks, the stocks and shares of a storey, thinning and
// final-felling volumes, the storeys following a changed stand-group area,
// storey totals spread over the species rows, and the intervention records of
// the P0135 kind.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "MensurationSupport.h"
#include "PlanElements.h"
#include "forest/CodeListServices.h"
#include "forest/Mensuration.h"
#include "forest/ModelSwitches.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"

using plan::Elements;
using mensur::CellAqua;
using mensur::CellRecomputable;

namespace {

// Null until SetThinningModel is called, and GetSpocteneN_ProcentoTV answers 0 while it is. Only
// the pointer is kept here and nothing in these functions deletes it, so the caller must keep the
// model alive for as long as it is installed.
TThinningModel* installedThinningModel = nullptr;

// The values of the owning storey a species row reads (0 without one).
struct TRowStorey {
  double ETAZ_PP = 0, ETAZ_PS = 0, TV_P = 0, TO_P = 0, TBH_P = 0;
  int32_t ZAKM = 0, VEK = 0, ProcentoTBH = 0;
};

// Returns a copy taken at the moment of the call. A storey field changed afterwards, such as ZAKM
// or TV_P, is not seen through an earlier copy, so take a new one after such a change.
TRowStorey StoreyOfRow(TDrevina* row) {
  TRowStorey out;
  if (TEtaz* e = row->OwnerEtaz()) {
    out.ETAZ_PP = e->ETAZ_PP;
    out.ETAZ_PS = e->ETAZ_PS;
    out.TV_P = e->TV_P;
    out.TO_P = e->TO_P;
    out.TBH_P = e->TBH_P;
    out.ZAKM = e->ZAKM;
    out.VEK = e->VEK;
    out.ProcentoTBH = e->ProcentoTBH;
  }
  return out;
}

// The area of the stand group that holds the storey (0 without one).
double GroupAreaOfStorey(TEtaz* storey) {
  TPorostniSkupina* group = storey ? storey->OwnerPorostniSkupina() : nullptr;
  return group ? group->GetPlocha() : 0.0;
}

// The stock table value per hectare at full stocking (not rounded); nullopt
// when it is unknown.
std::optional<double> TableStockOfRow(TDrevina* row) {
  // The call fills four outputs, but only stockOver is returned. The stocks flag of the result
  // decides whether that number means anything; without the check an unknown stock would pass for
  // a real 0.
  double volUnder = 0, volOver = 0, stockUnder = 0, stockOver = 0;
  if (!CodeListServices()
           .CalcTreeVolumes(row->GetDR_ZKR(), volUnder, volOver, row->TLOUSTKA, row->VYSKA, stockUnder, stockOver)
           .stocks)
    return std::nullopt;
  return stockOver;
}

// Writes a computed value when it is known; an unknown one leaves the value
// the row holds.
template <class T, class V>
void SetKnown(T& field, const std::optional<V>& value) {
  // The test is for presence, not for a nonzero value: a known 0 overwrites the field, and only
  // nullopt leaves it alone.
  if (value) field = *value;
}

bool BySharesMode(TZpZadZas mode) { return mode == dleZast || mode == dleZastVolne; }

// The planting area of a storey's rows (0 without a planting set).
double PlantingAreaOfStorey(TEtaz* storey) {
  TZalesneniMN* rows = FirstChildSet<TZalesneniMN>(storey);
  return rows ? rows->GetPlochaZalesneni() : 0.0;
}

// The stocks of a row whose stock is given by its share (switch off).
void StocksFromShares(TDrevina* row, const TRowStorey& s) {
  SetKnown(row->DR_ZAS_HA, row->ZnamaDR_ZAS_HAzTabulek());
  SetKnown(row->DR_ZAS_CEL, row->ZnamaDR_ZAS_CELzTabulekDleETAZ_PS());
  // The stem count divides DR_ZAS_CEL by the tree volume, so it has to come after the total has
  // been written.
  SetKnown(row->POCET_KMENU, row->ZnamyPOCET_KMENUVypocteny());
  // The table basal area is reduced by ZAKM in tenths and by the share in percent: 30 at ZAKM 8
  // and share 50 gives 30 * 8 / 10 * 50 / 100 = 12.
  if (const std::optional<double> basal = row->ZnamaVYCETNI_ZAKLADNATabul())
    row->VYCETNI_ZAKLADNA = mensur::Round(static_cast<long double>(*basal) * s.ZAKM / 10 * row->ZAST / 100);
}

// The basal area from the stock per hectare (switch off); nullopt when the
// table basal area it needs is unknown.
std::optional<double> BasalAreaFromStock(TDrevina* row) {
  // No table stock counts as a known result of 0, which callers write into the row, unlike the
  // nullopt below. It also guards the division: a basal area of 40, a stock of 150 and a table
  // stock of 300 give 40 * 150 / 300 = 20.
  if (row->ZAS_TAB_HA <= 0) return 0.0;
  const std::optional<double> basal = row->ZnamaVYCETNI_ZAKLADNATabul();
  if (!basal) return std::nullopt;
  return mensur::Round(static_cast<long double>(*basal) * row->DR_ZAS_HA / row->ZAS_TAB_HA);
}

// States 0 (yes) and 1 (no) hold for one storey, and DopoctiKubikyTezby asks again on meeting
// them; 2 (yes to all) and 3 (no to all) silence the question. An answer other than the three
// listed counts as a plain no.
int FellingQuestionState(int answer) {
  switch (answer) {
    case rtl::mrYes: return 0;
    case rtl::mrYesToAll: return 2;
    case rtl::mrNoToAll: return 3;
    default: return 1;
  }
}

}  // namespace

void SetThinningModel(TThinningModel* model) { installedThinningModel = model; }
TThinningModel* ThinningModel() { return installedThinningModel; }

// ---------------------------------------------------------------- reduced areas

double TDrevina::GetRedukovanaPlochaDrDleZasoby() {
  // A named local lives until the method returns. As an unnamed temporary it would be destroyed at
  // the semicolon, before the values below are read.
  TObjemyBezKuryOff overBark;
  // Without a table stock the area comes from the share alone: ETAZ_PP 2.0 at share 30 gives 0.6.
  // The result then depends on ZAST, so callers that rewrite shares must take their sum first.
  // With a table stock it is stock over table stock, for example 600 / 300 = 2.0.
  if (ZAS_TAB_HA <= 0) return static_cast<double>(static_cast<long double>(StoreyOfRow(this).ETAZ_PP) * ZAST / 100);
  return static_cast<double>(static_cast<long double>(DR_ZAS_CEL) / ZAS_TAB_HA);
}

double TDrevina::GetRedukovanaPlochaDrevT0() {
  TObjemyBezKuryOff overBark;
  // There is no fallback to the share here: a felling volume without a table stock yields no
  // reduced area.
  if (ZAS_TAB_HA <= 0) return 0;
  return static_cast<double>(static_cast<long double>(DR_TO) / ZAS_TAB_HA);
}

double TDrevina::GetRedukovanaPlocha() {
  const TRowStorey s = StoreyOfRow(this);
  // ZAKM is in tenths and ZAST in percent: ZAKM 8, ETAZ_PP 2.0 and share 50 give 0.8 * 2.0 * 0.5 =
  // 0.8.
  return static_cast<double>(static_cast<long double>(s.ZAKM) / 10 * s.ETAZ_PP * ZAST / 100);
}

int32_t TDrevina::GetZastoupenizRedukPl() {
  const TRowStorey s = StoreyOfRow(this);
  // The area the whole storey would have at its ZAKM, against which the row is measured: ZAKM 8
  // and ETAZ_PS 2.0 give 1.6, so a row with a reduced area of 0.8 gets 50 percent. The next test
  // keeps a zero ZAKM or area out of the divisor.
  const long double area = static_cast<long double>(s.ZAKM) * s.ETAZ_PS / 10;
  if (area <= 0.0001L) return 0;
  return mensur::Round(static_cast<long double>(GetRedukovanaPlochaDrDleZasoby()) * 100 / area);
}

int32_t TDrevina::GetDR_ZAS_CELzeZASTaZAKM() {
  const TRowStorey s = StoreyOfRow(this);
  return mensur::Round(static_cast<long double>(GetZAS_TAB_HA()) * ZAST / 100 * s.ZAKM / 10 * s.ETAZ_PS);
}

double TEtaz::GetPocitaneZakmeneniFlo() {
  // Keeps a storey with practically no area from dividing by zero. Otherwise the ratio is put in
  // tenths: a reduced area of 1.6 on 2.0 gives 8.
  if (ETAZ_PS < 0.005) return 0;
  return static_cast<double>(static_cast<long double>(GetRedukovanaPlochaEtDleZasoby()) / ETAZ_PS * 10);
}

int32_t TEtaz::GetPocitaneZakmeneniInt() { return mensur::Round(GetPocitaneZakmeneniFlo()); }

// ---------------------------------------------------------------- table and control stocks

std::optional<int32_t> TDrevina::ZnamaDR_ZAS_HAzTabulek() {
  const std::optional<double> table = TableStockOfRow(this);
  if (!table) return std::nullopt;
  const TRowStorey s = StoreyOfRow(this);
  return mensur::Round(static_cast<long double>(s.ZAKM) / 10 * (static_cast<long double>(ZAST) / 100 * *table));
}

// Rounds once, from the unrounded table value, so the total need not equal the rounded stock per
// hectare times the area. With table 333, share 35, ZAKM 7 and ETAZ_PS 2.5 it is 203.96, so 204,
// while the value per hectare is 81.585, so 82, and 82 * 2.5 would be 205.
std::optional<int32_t> TDrevina::ZnamaDR_ZAS_CELzTabulekDleETAZ_PS() {
  const std::optional<double> table = TableStockOfRow(this);
  if (!table) return std::nullopt;
  const TRowStorey s = StoreyOfRow(this);
  return mensur::Round(static_cast<long double>(s.ETAZ_PS) * s.ZAKM / 10 *
                       (static_cast<long double>(ZAST) / 100 * *table));
}

// Reads the current DR_ZAS_CEL, so callers must settle the total stock first. An unknown tree
// volume gives nullopt, but a known volume of practically nothing gives a known 0. A stock of 240
// at 0.5 a tree makes 480 stems.
std::optional<int32_t> TDrevina::ZnamyPOCET_KMENUVypocteny() {
  TObjemyBezKuryOff overBark;
  const std::optional<double> volume = ZnamyHMOT_vratTab1();
  if (!volume) return std::nullopt;
  if (*volume <= 0.0001) return 0;
  return mensur::Round(static_cast<long double>(DR_ZAS_CEL) / *volume);
}

// These plain getters fold "unknown" into 0. Code that writes into a row uses the optional forms
// instead, so that an unknown table value does not wipe a stored one.
int32_t TDrevina::GetVypoctenaDR_ZAS_HAzTabulek() { return ZnamaDR_ZAS_HAzTabulek().value_or(0); }
int32_t TDrevina::GetVypoctenaDR_ZAS_CELzTabulekDleETAZ_PS() { return ZnamaDR_ZAS_CELzTabulekDleETAZ_PS().value_or(0); }
int32_t TDrevina::GetPOCET_KMENUVypocteny() { return ZnamyPOCET_KMENUVypocteny().value_or(0); }

namespace {
// A code of the entry mode without the blanks and control characters around
// it, as rtl::Trim leaves it, read in place.
std::string_view TrimmedCode(std::string_view code) {
  // The view points into the caller's string and must not outlive or survive a change to it. The
  // casts to unsigned char matter for accented letters: where char is signed, bytes above 127 are
  // negative and would be cut off as blanks.
  std::string_view v = code;
  while (!v.empty() && static_cast<unsigned char>(v.front()) <= ' ') v.remove_prefix(1);
  while (!v.empty() && static_cast<unsigned char>(v.back()) <= ' ') v.remove_suffix(1);
  return v;
}

// A stock divided by the storey's area; false when the result is no number.
bool StockPerArea(long double stock, double area, int32_t& result) {
  // There is no test for a zero area beforehand: the division then gives infinity or NaN, which
  // the next line catches. The range test has to precede the rounding because the result must fit
  // an int32_t. On false, result is left untouched.
  const long double v = stock / area;
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0L) return false;
  result = mensur::Round(v);
  return true;
}
}  // namespace

std::optional<int32_t> TDrevina::ZnamaKontrolniDR_ZAS_HADleETAZ_PS() {
  const std::string_view mode = TrimmedCode(ZPZADZAS);
  // The code says which quantity was entered. An empty code or 0 means neither stock was, so the
  // value comes from the tables; 1, 4 and 6 return the row's own stock per hectare.
  if (mode.empty() || mode == "0") return ZnamaDR_ZAS_HAzTabulek();
  if (mode == "1" || mode == "4" || mode == "6") return GetDR_ZAS_HA();
  int32_t value = 0;
  // The total is divided by the area only when the code matches. If that division fails, control
  // falls through to the message and the table value, just as for an unknown code.
  if ((mode == "2" || mode == "3") && StockPerArea(GetDR_ZAS_CEL(), StoreyOfRow(this).ETAZ_PS, value)) return value;
  TellRefused(GetCeleOznaceni() + "Chybný zp.zad.zas.-Počítám DR_ZAS_HA z tabulek.");
  return ZnamaDR_ZAS_HAzTabulek();
}

std::optional<int32_t> TDrevina::ZnamaKontrolniDR_ZAS_CEL() {
  const std::string_view mode = TrimmedCode(ZPZADZAS);
  if (mode.empty() || mode == "0") return ZnamaDR_ZAS_CELzTabulekDleETAZ_PS();
  // The entered stock per hectare is spread over the area, for example 120 * 2.5 = 300. Codes 2
  // and 3 return the entered total itself, and codes not listed are reported and answered from the
  // tables.
  if (mode == "1" || mode == "4")
    return mensur::Round(static_cast<long double>(StoreyOfRow(this).ETAZ_PS) * GetDR_ZAS_HA());
  if (mode == "2" || mode == "3") return GetDR_ZAS_CEL();
  TellRefused(GetCeleOznaceni() + "Chybný zp.zad.zas.-Počítám DR_ZAS_CEL z tabulek.");
  return ZnamaDR_ZAS_CELzTabulekDleETAZ_PS();
}

int32_t TDrevina::GetKontrolniDR_ZAS_HADleETAZ_PS() { return ZnamaKontrolniDR_ZAS_HADleETAZ_PS().value_or(0); }
int32_t TDrevina::GetKontrolniDR_ZAS_CEL() { return ZnamaKontrolniDR_ZAS_CEL().value_or(0); }

int32_t TDrevina::GetSpocteneDR_TO() {
  TEtaz* storey = OwnerEtaz();
  // A row without a storey counts as 0 percent and so gets a volume of 0. At 25 percent a stock of
  // 240 gives 60.
  const int32_t percent = storey ? storey->GetPROC_HS() : 0;
  return mensur::Round(static_cast<long double>(percent) * GetDR_ZAS_CEL() / 100);
}

// ---------------------------------------------------------------- thinning values

int32_t TDrevina::GetSpocteneN_ProcentoTV() {
  TThinningModel* model = ThinningModel();
  if (!model) return 0;
  const TRowStorey s = StoreyOfRow(this);
  TEtaz* storey = OwnerEtaz();
  TPorostniSkupina* group = storey ? storey->OwnerPorostniSkupina() : nullptr;
  // The second character of LT is the one passed on. The length test keeps a short or empty code
  // from being read past its end, and a blank stands in for it.
  const char site = group && group->LT.size() > 1 ? group->LT[1] : ' ';
  // The last two arguments are the share of the other species and the row's own share, so they add
  // up to 100.
  return model->ComputeN_ProcentoTV(GetDR_ZKR(), s.ZAKM, s.VEK, ModelSwitches().ZasetrovatHodnotnePrimesy, site, BON_A,
                                    100 - ZAST, ZAST);
}

int32_t TDrevina::GetSpocteneN_ObjemHaTV() {
  return mensur::Round(static_cast<long double>(GetSpocteneN_ProcentoTV()) * GetDR_ZAS_HA() / 100);
}

int32_t TDrevina::GetSpocteneDR_TV() {
  return mensur::Round(static_cast<long double>(GetSpocteneN_ProcentoTV()) * GetDR_ZAS_CEL() / 100);
}

int32_t TDrevina::GetKontrolniN_ObjemHaTV() {
  // Recomputes the volume per hectare from whichever value the code names. Code 1 uses the
  // percentage: 120 / 100 * 15 = 18. Code 3 uses the total over the thinning area: 45 / 2.5 = 18,
  // or 0 when there is no such area. Other codes return the stored value.
  const std::string_view mode = TrimmedCode(ZpZadTV);
  if (mode == "1") return mensur::Round(static_cast<long double>(GetDR_ZAS_HA()) / 100 * N_ProcentoTV);
  if (mode == "3") {
    const double area = StoreyOfRow(this).TV_P;
    return area < 0.001 ? 0 : mensur::Round(static_cast<long double>(GetDR_TV()) / area);
  }
  return GetN_ObjemHaTV();
}

int32_t TDrevina::GetPrumerTloustTV() {
  const int32_t total = GetDR_ZAS_CEL(), thinning = GetDR_TV();
  if (total == 0 || thinning == 0) return 0;
  // The thinned stems are taken to be thinner than the average. The factor runs from 0.7 for a
  // very light thinning to 1.0 when the whole stock goes: with a fifth of the stock taken, 0.2 *
  // 0.3 + 0.7 = 0.76, so a TLOUSTKA of 25 gives 19.
  return mensur::Round((static_cast<long double>(thinning) / total * 0.3L + 0.7L) * TLOUSTKA);
}

// Uses the same formula as GetPrumerTloustTV, but with the percentage from the thinning model in
// place of the stored volume, so it works before any thinning has been written to the row.
int32_t TDrevina::GetPrumerTloustTVzeSpoctenehoProcentaTV() {
  if (GetDR_ZAS_CEL() == 0) return 0;
  const int32_t percent = GetSpocteneN_ProcentoTV();
  if (percent == 0) return 0;
  return mensur::Round((static_cast<long double>(percent) / 100 * 0.3L + 0.7L) * TLOUSTKA);
}

// ---------------------------------------------------------------- stocks of a row

void TDrevina::VypoctiZasoby() {
  TObjemyBezKuryOff overBark;
  // A value whose computation needs an unknown coefficient set is not
  // written: the row keeps its value, colour and edited flag.
  if (const std::optional<int32_t> table = ZnamaTabulkovaZasoba()) SetDR_ZAS_TABed(*table);
  const TRowStorey s = StoreyOfRow(this);
  const long double area = s.ETAZ_PS;
  const std::optional<double> basal = ZnamaVYCETNI_ZAKLADNATabul();
  auto stemCount = [&] {
    // Divides the total stock, so each case calls it only after DR_ZAS_CEL has its final value.
    if (const std::optional<int32_t> count = ZnamyPOCET_KMENUVypocteny()) SetPOCET_KMENUed(*count);
  };
  auto basalFromStock = [&] {
    if (ZAS_TAB_HA <= 0) SetVYCETNI_ZAKLADNAed(0.0);
    else if (basal) SetVYCETNI_ZAKLADNAed(mensur::Round(static_cast<long double>(DR_ZAS_HA) / ZAS_TAB_HA * *basal));
  };
  // Each case leaves the quantity that was entered and derives the others from it. The order
  // inside a case matters because later steps read what earlier ones wrote.
  switch (GetZpZadZasT()) {
    case dleVsHA:
      SetDR_ZAS_CELed(mensur::Round(DR_ZAS_HA * area));
      stemCount();
      basalFromStock();
      break;
    case dleVsCel:
      // Without an area the stock per hectare and the basal area that depends on it stay as they
      // are. The stem count needs only the total, so it is still computed.
      if (area > 0.00001L) {
        SetDR_ZAS_HAed(mensur::Round(DR_ZAS_CEL / area));
        basalFromStock();
      }
      stemCount();
      break;
    case DleKmenu:
      // The stem count is the input here: 480 stems of 0.5 each give a total of 240. That is why
      // this case does not call stemCount.
      SetDR_ZAS_CELed(mensur::Round(static_cast<long double>(GetHMOT()) * POCET_KMENU));
      if (area > 0.00001L) {
        SetDR_ZAS_HAed(mensur::Round(DR_ZAS_CEL / area));
        basalFromStock();
      }
      break;
    case DleKrZak:
      // The entered basal area is compared with the table one: 20 against 40 with a table stock of
      // 300 gives 150 per hectare. If the table value is unknown or about zero the stock per
      // hectare stays, and the total is still derived from it.
      if (basal && *basal > 0.0001)
        SetDR_ZAS_HAed(mensur::Round(static_cast<long double>(VYCETNI_ZAKLADNA) / *basal * ZAS_TAB_HA));
      SetDR_ZAS_CELed(mensur::Round(DR_ZAS_HA * area));
      stemCount();
      break;
    case dleVyb_LesDolbeny:
      // With no usable area the total itself is taken as the stock per hectare instead of
      // dividing.
      SetDR_ZAS_HAed(area <= 0.00001L ? DR_ZAS_CEL : mensur::Round(DR_ZAS_CEL / area));
      break;
    case dleZast:
    case dleZastVolne:
      if (const std::optional<int32_t> perHa = ZnamaDR_ZAS_HAzTabulek()) SetDR_ZAS_HAed(*perHa);
      if (const std::optional<int32_t> total = ZnamaDR_ZAS_CELzTabulekDleETAZ_PS()) SetDR_ZAS_CELed(*total);
      stemCount();
      if (basal) SetVYCETNI_ZAKLADNAed(mensur::Round(static_cast<long double>(s.ZAKM) / 10 * *basal * ZAST / 100));
      break;
    case dleNevim:
      break;
  }
}

void TDrevina::SumStockClasses() {
  SetDR_ZAS_CEL(GetTL8_16() + GetTL16_24() + GetTL24_36() + GetTL36_52() + GetTL52_72() + GetTL72_plus());
}

// ---------------------------------------------------------------- stocks and shares of a storey

TDrevina* TEtaz::RowToAdjust() {
  std::vector<TDrevina*> rows = Elements<TDrevina>(FirstChildSet<TDrevinaMN>(this));
  std::vector<TZpZadZas> modes;
  modes.reserve(rows.size());
  for (TDrevina* row : rows) modes.push_back(row->GetZpZadZasT());
  auto largest = [&](auto accept) -> TDrevina* {
    TDrevina* best = nullptr;
    // The start value lies far below a real share, so rows with a zero or negative share can still
    // be picked.
    int32_t max = -9999999;
    for (size_t i = 0; i < rows.size(); ++i)
      if (accept(modes[i]) && rows[i]->ZAST > max) {
        max = rows[i]->ZAST;
        best = rows[i];
      }
    return best;
  };
  if (TDrevina* row = largest([](TZpZadZas m) { return m == dleZastVolne; })) return row;
  if (TDrevina* row = largest([](TZpZadZas m) { return m == dleZast; })) return row;
  return largest([](TZpZadZas) { return true; });
}

void TEtaz::RecalcStocksAndShares() {
  TObjemyBezKuryOff overBark;
  // The loop below divides by the area without testing it again in the dleVsCel and DleKmenu
  // cases, so this early return protects them.
  if (ETAZ_PS < 0.001) return;
  std::vector<TDrevina*> rows = Elements<TDrevina>(GetDrevinaMN());
  bool byShares = false, byStocks = false;
  for (TDrevina* row : rows) (BySharesMode(row->GetZpZadZasT()) ? byShares : byStocks) = true;
  // 0 means all rows go by shares (or there are none), 1 all by stocks, 2 a mixture. A mixture is
  // kept only when M_Z_ZASOBY is 4; otherwise the storey is handled as stocks only.
  int mix = byShares && byStocks ? 2 : byStocks ? 1 : 0;
  if (mix == 2 && M_Z_ZASOBY != 4) {
    // Has to come before the row loop, which asks each row for its mode again.
    SetZpZadZasFromMethod();
    mix = 1;
  }

  auto* stand = static_cast<TPorost*>(FindNearestOwnerOfClass(TPorost::StaticClass()));
  const bool vybLes = stand && stand->Vyb_Les == "A";
  const long double area = ETAZ_PS;
  for (TDrevina* row : rows) {
    const TRowStorey s = StoreyOfRow(row);
    row->BylEditovan = true;
    // Done before the switch, so the cases that start from DR_ZAS_HA build on the value just
    // derived from the total.
    if (vybLes) row->DR_ZAS_HA = area <= 0.00001L ? row->DR_ZAS_CEL : mensur::Round(row->DR_ZAS_CEL / area);
    const std::optional<double> basal = row->ZnamaVYCETNI_ZAKLADNATabul();
    switch (row->GetZpZadZasT()) {
      case dleZast:
      case dleZastVolne:
        StocksFromShares(row, s);
        break;
      case dleVsHA:
      // A row with an unknown mode is treated here as if its stock per hectare had been entered,
      // whereas VypoctiZasoby leaves such a row's stocks alone.
      case dleNevim:
        row->DR_ZAS_CEL = mensur::Round(row->DR_ZAS_HA * area);
        SetKnown(row->POCET_KMENU, row->ZnamyPOCET_KMENUVypocteny());
        SetKnown(row->VYCETNI_ZAKLADNA, BasalAreaFromStock(row));
        break;
      case dleVsCel:
        row->DR_ZAS_HA = mensur::Round(row->DR_ZAS_CEL / area);
        SetKnown(row->POCET_KMENU, row->ZnamyPOCET_KMENUVypocteny());
        SetKnown(row->VYCETNI_ZAKLADNA, BasalAreaFromStock(row));
        break;
      case DleKmenu:
        row->DR_ZAS_CEL = mensur::Round(static_cast<long double>(row->GetHMOT()) * row->POCET_KMENU);
        row->DR_ZAS_HA = mensur::Round(row->DR_ZAS_CEL / area);
        SetKnown(row->VYCETNI_ZAKLADNA, BasalAreaFromStock(row));
        break;
      case DleKrZak:
        // An unknown table basal area keeps the stock per hectare, while a known one of 0 sets it
        // to 0, which also avoids the division.
        if (basal)
          row->DR_ZAS_HA = *basal > 0 ? mensur::Round(static_cast<long double>(row->VYCETNI_ZAKLADNA) / *basal *
                                                      row->ZAS_TAB_HA)
                                      : 0;
        row->DR_ZAS_CEL = mensur::Round(row->DR_ZAS_HA * area);
        SetKnown(row->POCET_KMENU, row->ZnamyPOCET_KMENUVypocteny());
        break;
      case dleVyb_LesDolbeny:
        break;
    }
  }

  if (mix == 1) {
    // Taken once before any share changes, because a row without a table stock derives its reduced
    // area from ZAST. With ETAZ_PS 2.0 and reduced areas 0.9 and 0.5 the sum is 1.4, so ZAKM
    // becomes 7 and the shares 64 and 36.
    const double sum = GetRedukovanaPlochaEtDleZasoby();
    if (sum >= 0.003) {
      ZAKM = mensur::Round(static_cast<long double>(sum) / ETAZ_PS * 10);
      for (TDrevina* row : rows)
        row->ZAST = mensur::Round(static_cast<long double>(row->GetRedukovanaPlochaDrDleZasoby()) / sum * 100);
    }
    // Rounding can leave the shares short of or over 100: three equal rows get 33 each, and the
    // largest one takes the missing 1. Here the stocks are the input, so they are not recomputed.
    if (auto* largest = dynamic_cast<TDrevina*>(GetDrevinaMN()->PrvekSMaxHodnotouProperty("ZAST")))
      largest->ZAST += 100 - GetZastoupeniDrevin();
  } else if (mix == 2) {
    const double sum = GetRedukovanaPlochaEtDleZasoby();
    for (TDrevina* row : rows) {
      // Rows by shares keep what was entered; only the rows by stocks get a share computed from
      // their reduced area.
      if (BySharesMode(row->GetZpZadZasT())) continue;
      if (sum <= 0.001)
        TellRefused("V etáži " + row->GetCeleOznaceni() + " je zpusob zjištění zasob různý od 0, ale SumaZasoby =0");
      else
        row->ZAST = mensur::Round(static_cast<long double>(row->GetRedukovanaPlochaDrDleZasoby()) / sum * 100);
    }
    const int32_t shares = GetZastoupeniDrevin();
    if (shares != 100)
      if (TDrevina* row = RowToAdjust()) {
        // A mixture holds at least one row by shares, and RowToAdjust prefers those, so the
        // correction lands on a row whose stocks follow from its share. They must be recomputed:
        // with shares 40 (entered), 35 and 20 the sum is 95, and the first row goes to 45 with
        // stocks to match.
        row->ZAST += 100 - shares;
        StocksFromShares(row, StoreyOfRow(row));
      }
  }

  // Runs last because thinning volumes are derived from the stock per hectare and felling volumes
  // from the total, both of which were settled above.
  for (TDrevina* row : rows) row->DopoctiTV();
  DopoctiKubikyTezby();
}

void TEtaz::PrepocitejZastoupeni() {
  std::vector<TDrevina*> rows = Elements<TDrevina>(FirstChildSet<TDrevinaMN>(this));
  // An empty storey, or one holding a single row with no species, has nothing to share out. This
  // also ensures that RowToAdjust finds a row further down.
  if (rows.empty() || (rows.size() == 1 && rtl::Trim(rows[0]->GetDR_ZKR()).empty())) return;
  const double sum = GetRedukovanaPlochaEtDleZasoby();
  for (TDrevina* row : rows) {
    // Volny keeps the old share for the rest of the method: it restores the rows if the user
    // refuses, and shows at the end which shares changed.
    row->Volny = row->ZAST;
    // An aqua cell holds a share entered by hand, so it is kept. When the reduced areas add up to
    // nothing, the computed shares stay as well.
    if (!CellAqua(row, "ZAST") && sum > 0.00001)
      row->ZAST = mensur::Round(static_cast<long double>(row->GetRedukovanaPlochaDrDleZasoby()) / sum * 100);
  }
  const int32_t shares = GetZastoupeniDrevin();
  if (shares != 100) {
    TDrevina* adjust = RowToAdjust();
    const bool entered = CellAqua(adjust, "ZAST");
    const bool farOff = std::abs(shares - 100) > 50;
    // The chosen row may be too small to absorb the surplus: shares adding up to 130 would take a
    // row of 20 to -10.
    const bool negative = adjust->ZAST + 100 - shares < 0;
    if (entered || farOff || negative) {
      std::string line1;
      // One reason is shown, and a later test overwrites an earlier one, so a negative share takes
      // precedence over a sum far from 100, and that over a hand-entered share.
      if (entered)
        line1 = "U dřeviny " + adjust->GetDR_ZKR() + " se bude měnit zastoupení, přestože byla zadána ručně.";
      if (farOff)
        line1 = "Součet zastoupení jednotlivých dřevin je roven " + std::to_string(shares) + ", a měl by být 100";
      if (negative) line1 = "Po přepočtu bude zastoupení dřeviny " + adjust->GetDR_ZKR() + " záporné.";
      const int answer = rtl::AskQuestion3("Dotaz na změnu zastoupení.", line1, "Má se zastoupení přesto změnit?", "",
                                           false);
      if (answer != rtl::mrYes && answer != rtl::mrYesToAll) {
        // On refusal all shares go back to their old values, and the method leaves before any row
        // is marked as edited or recoloured.
        for (TDrevina* row : rows) row->ZAST = row->Volny;
        return;
      }
    }
    adjust->ZAST += 100 - shares;
    adjust->BylEditovan = true;
    // The share is now computed, so it loses the colour of an entered one. Left aqua, it would be
    // held fixed by the next recalculation.
    if (CellAqua(adjust, "ZAST")) adjust->SetUklBarva("ZAST", clYellow);
  }
  for (TDrevina* row : rows)
    if (row->ZAST != row->Volny) {
      row->BylEditovan = true;
      if (CellAqua(row, "ZAST")) row->SetUklBarva("ZAST", clYellow);
    }
}

// ---------------------------------------------------------------- thinning

void TDrevina::DopoctiTV() {
  TObjemyBezKuryOff overBark;
  TZpZadTV mode = TVDleProc;
  // The tests run in rising priority, and the last match wins: an entered total beats an entered
  // volume per hectare, which beats a percentage. With nothing entered, the percentage is the
  // starting point.
  if (CellAqua(this, "N_ProcentoTV")) mode = TVDleProc;
  if (CellAqua(this, "N_ObjemHaTV")) mode = TVDleHA;
  if (CellAqua(this, "DR_TV")) mode = TVDleCEL;
  SetZpZadTVT(mode);
  const long double area = StoreyOfRow(this).TV_P;
  bool changed = false;
  auto assign = [&changed](int32_t& field, int32_t value) {
    // Notes a real difference, so that a recalculation giving the same numbers does not mark the
    // row as edited.
    if (field != value) changed = true;
    field = value;
  };
  auto percentFromVolume = [&] {
    assign(N_ProcentoTV,
           DR_ZAS_HA <= 0 ? 0 : mensur::Round(static_cast<long double>(N_ObjemHaTV) / DR_ZAS_HA * 100));
  };
  switch (mode) {
    case TVDleProc:
      // Each case goes from the entered value to the other two. With a stock of 120 per hectare,
      // 15 percent gives 18 per hectare, and a thinning area of 2.5 gives a total of 45. The total
      // uses the already rounded volume per hectare.
      assign(N_ObjemHaTV, mensur::Round(static_cast<long double>(DR_ZAS_HA) * N_ProcentoTV / 100));
      assign(DR_TV, mensur::Round(N_ObjemHaTV * area));
      break;
    case TVDleHA:
      percentFromVolume();
      assign(DR_TV, mensur::Round(N_ObjemHaTV * area));
      break;
    case TVDleCEL:
      // Must precede percentFromVolume, which reads the new volume per hectare: 45 / 2.5 = 18,
      // then 18 / 120 * 100 = 15. Without a thinning area both become 0.
      assign(N_ObjemHaTV, area <= 0.001L ? 0 : mensur::Round(DR_TV / area));
      percentFromVolume();
      break;
  }
  if (changed) BylEditovan = true;
}

void TEtaz::SetTV_P_TAX(double value) {
  if (value == TV_P) return;
  // Set before the loop because DopoctiTV reads the thinning area back from the storey.
  TV_P = value;
  for (TDrevina* row : Elements<TDrevina>(FirstChildSet<TDrevinaMN>(this))) {
    row->DopoctiTV();
    row->BylEditovan = true;
  }
}

// ---------------------------------------------------------------- final felling

void TEtaz::SetTO_P_TAX(double value) {
  const double before = TO_P;
  if (value == before) return;
  const double groupArea = GroupAreaOfStorey(this);
  if (rtl::Trim(GetZAL_DRUH()) == "3" && CellRecomputable(this, "ZAL_P_TAX")) {
    double planting = PlantingAreaOfStorey(this);
    if (planting > 0.004)
      planting = before <= 0.004 ? value
                                 : mensur::RoundArea(static_cast<long double>(value) * planting / before);
    SetZAL_P_TAX(planting);
  }
  for (TDrevina* row : Elements<TDrevina>(FirstChildSet<TDrevinaMN>(this))) {
    if (!CellRecomputable(row, "DR_TO")) continue;
    const long double perHa = row->GetDR_ZAS_HA();
    // The part of the volume that comes from TBH_P, of which ProcentoTBH percent is felled: 120 *
    // 0.5 * 40 / 100 = 24. In the general case below, the new area's own volume is added: 24 + 1.5
    // * 120 = 204.
    const long double clearFelling = perHa * TBH_P * ProcentoTBH / 100;
    if (before <= 0.001) row->SetDR_TO(mensur::Round(clearFelling));
    else if (SameFloat(3, value, groupArea)) row->SetDR_TO(row->GetDR_ZAS_CEL());
    else row->SetDR_TO(mensur::Round(clearFelling + value * perHa));
    // A felling cannot take more than the row's stock as long as the area stays within the
    // group's; the cap is lifted once the area exceeds it by 0.01 or more.
    if (row->GetDR_TO() > row->GetDR_ZAS_CEL() && value < groupArea + 0.01) row->SetDR_TO(row->GetDR_ZAS_CEL());
    row->BylEditovan = true;
  }
  // Written last: the steps above work from the old area in before and the new one in value, while
  // TO_P itself still holds the old one.
  TO_P = value;
}

void TEtaz::DopoctiKubikyTezby() {
  TObjemyBezKuryOff overBark;
  const std::string method = rtl::Trim(GetTO_ZPUSOB());
  static const char* const kMethods[3] = {"4", "5", "6"};
  // A reference into the shared switches, so "to all" answers carry over to the storeys handled
  // later. Each of the three methods has its own slot.
  auto& states = ModelSwitches().KubikyTezbyOdpoved;
  for (size_t i = 0; i < 3; ++i) {
    if (method != kMethods[i]) continue;
    if (states[i] == 0 || states[i] == 1)
      states[i] = static_cast<uint8_t>(FellingQuestionState(rtl::AskQuestion3(
          "Dotaz na výpočet kubíků těžby .", "Etaž :" + GetCeleOznaceni(),
          std::string("Mají se vypočítat kubíky těžby je-li způsob těžby ") + kMethods[i] + "?", "", true)));
    // A no leaves the whole method, so every felling volume of the storey stays as it is.
    if (states[i] == 1 || states[i] == 3) return;
  }
  std::vector<TDrevina*> rows = Elements<TDrevina>(FirstChildSet<TDrevinaMN>(this));
  if (SameFloat(2, TO_P, GroupAreaOfStorey(this)))
    for (TDrevina* row : rows)
      if (!CellAqua(row, "DR_TO")) row->DR_TO = row->DR_ZAS_CEL;
  if (TO_P > 0.004)
    for (TDrevina* row : rows) row->DopoctiDR_TO();
}

void TDrevina::DopoctiDR_TO() {
  TObjemyBezKuryOff overBark;
  const std::string mode = rtl::Trim(ZpZadTO);
  // Codes 1 and 3 ask for a computed volume and pass even if the cell is not marked recomputable.
  // A hand-entered DR_TO is still protected by the aqua test before the write.
  if (mode != "3" && mode != "1" && !CellRecomputable(this, "DR_TO")) return;
  TEtaz* storey = OwnerEtaz();
  const double groupArea = GroupAreaOfStorey(storey);
  if (!storey || groupArea <= 0) return;
  // The felling area is taken as a fraction of the whole group, not of the storey: 1.5 of 3.0 with
  // a stock of 240 gives 120.
  const int32_t volume = mensur::Round(storey->TO_P * (static_cast<long double>(DR_ZAS_CEL) / groupArea));
  if (volume != DR_TO && !CellAqua(this, "DR_TO")) {
    DR_TO = volume;
    BylEditovan = true;
  }
}

// ---------------------------------------------------------------- a changed stand-group area

std::optional<std::vector<int32_t>> TPorostniSkupina::PodilyEtaziDlePloch(double area,
                                                                          const std::vector<double>& storeyAreas) {
  // A single storey gets 100 whatever the areas are, even in a group without area, so nothing is
  // divided.
  if (storeyAreas.size() == 1) return std::vector<int32_t>{100};
  // With several storeys and no group area the shares cannot be told, which nullopt reports; an
  // empty list gives empty shares. Otherwise each share is rounded on its own (1.2 and 0.8 in 2.0
  // give 60 and 40), and the sum is not forced to 100.
  if (!storeyAreas.empty() && area < 0.001) return std::nullopt;
  std::vector<int32_t> shares;
  for (double storeyArea : storeyAreas) shares.push_back(mensur::Round(static_cast<long double>(storeyArea) / area * 100));
  return shares;
}

bool TPorostniSkupina::DoplnPodilyEtaziDlePloch() {
  std::vector<TEtaz*> storeys = Elements<TEtaz>(GetEtazMN());
  std::vector<double> areas;
  for (TEtaz* storey : storeys) areas.push_back(storey->ETAZ_PS);
  const std::optional<std::vector<int32_t>> shares = PodilyEtaziDlePloch(GetPlocha(), areas);
  // On failure no storey has been touched, as the writing starts only when all shares are known.
  if (!shares) return false;
  for (size_t i = 0; i < storeys.size(); ++i) storeys[i]->PODIL_ET = (*shares)[i];
  return true;
}

std::string TPorostniSkupina::PodilyEtaziBezPlochyText() {
  return GetCeleOznaceni() + " má plochu 0: podíly etáží nelze určit z ploch etáží, zůstávají 100 %.";
}

void TPorostniSkupina::PrepocitejPlochyEtazi() {
  TModelSwitches& switches = ModelSwitches();
  // StaraPlocha is the divisor for the proportional changes below, so without it the group's
  // storeys stay as they are. The answer to the question only decides whether later groups are
  // announced too.
  if (StaraPlocha < 0.001) {
    if (switches.OznamovatNulovouPlochu) {
      const int answer = rtl::AskQuestion3(
          "Oznámení nulové plochy.",
          "U skupiny " + GetCeleOznaceni() + " je plocha skupiny rovna 0. Pravděpodobně chyba v P0110.",
          "Má se tento fakt oznamovat i u dalších porostních skupin ?", "", false);
      switches.OznamovatNulovouPlochu = answer == rtl::mrYes || answer == rtl::mrYesToAll;
    }
    return;
  }
  const double area = GetPlocha();
  const long double old = StaraPlocha;
  std::vector<TEtaz*> storeys = Elements<TEtaz>(GetEtazMN());
  for (TEtaz* storey : storeys) {
    if (storeys.size() > 1) {
      // An entered area stands, and the share is derived from it, losing its own entered colour.
      // Otherwise the share stands, and the area is derived.
      if (CellAqua(storey, "ETAZ_PS")) {
        if (CellAqua(storey, "PODIL_ET")) storey->SetUklBarva("PODIL_ET", clYellow);
        storey->PODIL_ET = mensur::Round(static_cast<long double>(storey->ETAZ_PS) / area * 100);
      } else {
        // Area times percent is already in hundredths, so rounding before the division leaves two
        // decimals: 2.37 * 35 = 82.95, rounded to 83, gives 0.83.
        storey->ETAZ_PS = mensur::Round(static_cast<long double>(area) * storey->PODIL_ET) / 100.0;
      }
    } else if (!CellAqua(storey, "ETAZ_PS")) {
      storey->ETAZ_PS = area;
    }
    if (storey->PRO_PMenit) storey->PRO_P = mensur::RoundArea(area * storey->PRO_P / old);
    if (storey->TV_PMenit) storey->TV_P = mensur::RoundArea(area * storey->TV_P / old);

    std::vector<TDrevina*> rows = Elements<TDrevina>(FirstChildSet<TDrevinaMN>(storey));
    bool method3 = false;
    for (TDrevina* row : rows) {
      // Done before the code is read, so a row with an entered volume does not count towards
      // method3.
      if (CellAqua(row, "DR_TO")) row->ZpZadTO = "2";
      if (rtl::Trim(row->ZpZadTO) == "3") method3 = true;
    }
    if (CellAqua(storey, "TO_P_TAX") && method3) {
      if (!switches.PlochaTezbyProVsechny) {
        const int answer = rtl::AskQuestion3(
            "Dotaz na změnu těž.plochy.", "V etáži " + storey->GetCeleOznaceni() + " je plocha TO modrá, ale zpZadTO je 3.",
            "Má se plocha to změnit?", "", true);
        // Both switches are shared by all groups: once a "to all" answer is given, PlochaTezbyAno
        // is reused without asking. Yes lets the area follow the group again; no fixes the rows'
        // volumes by colouring them as entered.
        switches.PlochaTezbyAno = answer == rtl::mrYes || answer == rtl::mrYesToAll;
        switches.PlochaTezbyProVsechny = answer == rtl::mrYesToAll || answer == rtl::mrNoToAll;
      }
      if (switches.PlochaTezbyAno) {
        storey->SetUklBarva("TO_P_TAX", clYellow);
        for (TDrevina* row : rows) row->ZpZadTO = "3";
        storey->TO_PMenit = true;
      } else {
        for (TDrevina* row : rows) {
          row->ZpZadTO = "2";
          row->SetUklBarva("DR_TO", clAqua);
        }
        storey->TO_PMenit = false;
      }
    }

    // The old felling area is kept because SetTO_P_TAX overwrites it, and both the share and the
    // planting area below still need it.
    const double before = storey->TO_P;
    if (storey->TO_PMenit) {
      // A fraction not prepared by SpoctiPodil_TO_P is made up here from the old areas: 1.0 of 2.0
      // is 0.5, so a new group area of 3.0 gives a felling area of 1.5.
      if (storey->Podil_TO_P < 0.0001) storey->Podil_TO_P = static_cast<double>(before / old);
      storey->SetTO_P_TAX(mensur::RoundArea(static_cast<long double>(area) * storey->Podil_TO_P));
    }
    if (storey->PlochaZalesneniMenit) {
      double planting = storey->GetZAL_P_TAX();
      // A planting area that differs from the old felling area changes only if it covered the
      // whole old group, and then it takes the new group area. One that matched the felling area
      // is scaled along with it.
      if (!SameFloat(4, planting, before) || planting <= 0.004) {
        if (SameFloat(4, planting, StaraPlocha)) planting = area;
      } else if (before > 0.004) {
        planting = mensur::RoundArea(static_cast<long double>(planting) / before * storey->TO_P);
      }
      storey->SetZAL_P_TAX(planting);
    }
    if (!CellAqua(storey, "TBH_P_TAX")) storey->TBH_P = mensur::RoundArea(area * storey->TBH_P / old);
  }
}

// ---------------------------------------------------------------- storey totals spread over the rows

namespace {
// Spreads a total over the rows by share; `given` is the value entered,
// `derived` follows from it through the storey area.
template <class GetGiven, class SetGiven, class Derive>
void SpreadOverRows(TEtaz* storey, int32_t total, const char* givenCell, const char* derivedCell, GetGiven get,
                    SetGiven set, Derive derive, int32_t (TEtaz::*sum)()) {
  // Each row's part is rounded, and the largest row takes the difference. A total of 107 over
  // shares 45, 35 and 20 gives 48, 37 and 21, together 106, so the first row ends at 49.
  std::vector<TDrevina*> rows = Elements<TDrevina>(FirstChildSet<TDrevinaMN>(storey));
  if (rows.empty()) return;
  for (TDrevina* row : rows) {
    set(row, mensur::Round(static_cast<long double>(total) * row->ZAST / 100));
    // The spread value is marked as entered so that later recalculations start from it; the other
    // cell goes back to the default colour because it is derived.
    row->SetUklBarva(givenCell, clAqua);
    row->SetUklBarva(derivedCell, kColourDefault);
    derive(row);
  }
  auto* largest = dynamic_cast<TDrevina*>(storey->GetDrevinaMN()->PrvekSMaxHodnotouProperty("ZAST"));
  if (!largest) return;
  int32_t value = get(largest) + total - (storey->*sum)();
  // If the shares add up to far more than 100, the correction can exceed the largest row: three
  // rows of 60 with a total of 100 would leave it at -20. It is then held at 0, and the rows no
  // longer add up to the total.
  if (value < 0) value = 0;
  set(largest, value);
  // The largest row changed after its first derivation, so its second value has to follow again.
  derive(largest);
}
}  // namespace

void TEtaz::SetEtaz_ZAS_CELKRozpocit(int32_t value) {
  const long double area = ETAZ_PS;
  SpreadOverRows(
      this, value, "DR_ZAS_CEL", "DR_ZAS_HA", [](TDrevina* r) { return r->GetDR_ZAS_CEL(); },
      [](TDrevina* r, int32_t v) { r->SetDR_ZAS_CEL(v); },
      [area](TDrevina* r) { r->SetDR_ZAS_HA(area <= 0.00001L ? 0 : mensur::Round(r->GetDR_ZAS_CEL() / area)); },
      &TEtaz::GetEtaz_ZAS_CELK);
}

void TEtaz::SetEtaz_ZAS_HARozpocit(int32_t value) {
  const long double area = ETAZ_PS;
  SpreadOverRows(
      this, value, "DR_ZAS_HA", "DR_ZAS_CEL", [](TDrevina* r) { return r->GetDR_ZAS_HA(); },
      [](TDrevina* r, int32_t v) { r->SetDR_ZAS_HA(v); },
      [area](TDrevina* r) { r->SetDR_ZAS_CEL(mensur::Round(r->GetDR_ZAS_HA() * area)); }, &TEtaz::GetEtaz_ZAS_HA);
}

// ---------------------------------------------------------------- division operations

void TOddeleni::SpoctiPodil_TO_P() {
  for (TEtaz* storey : Etaze()) {
    const double area = GroupAreaOfStorey(storey);
    storey->Podil_TO_P = area <= 0.0001 ? 0 : storey->TO_P / area;
  }
}

// Decides which areas will follow the group: those that now cover all of it. It has to run before
// the group area changes, since afterwards an area that matched would no longer be equal and would
// stay behind.
void TOddeleni::NastavMenitPlochy() {
  for (TEtaz* storey : Etaze()) {
    const double area = GroupAreaOfStorey(storey);
    storey->ETAZ_PSMenit = SameFloat(2, storey->ETAZ_PS, area);
    storey->PRO_PMenit = SameFloat(2, storey->PRO_P, area);
    storey->TV_PMenit = SameFloat(2, storey->TV_P, area);
    TDrevinaMN* rows = FirstChildSet<TDrevinaMN>(storey);
    // The first species row alone decides for the storey; a storey without rows gets an empty
    // code, and its felling area does not follow.
    TDrevina* first = rows && rows->GetPocetPrvku() > 0 ? rows->At(0) : nullptr;
    const std::string mode = first ? rtl::Trim(first->ZpZadTO) : std::string();
    storey->TO_PMenit = mode == "1" || mode == "3";
    storey->PlochaZalesneniMenit = SameFloat(4, PlantingAreaOfStorey(storey), area);
  }
}

void TOddeleni::ClearTO_P_P0135() {
  // ApplyP0135 takes a slot at 0 as not given, so clearing the slots keeps old records from being
  // applied again.
  plan::ForEachStandGroup(this, [](TPorostniSkupina* group) { group->PlochyZasahu.fill(0); });
}

void TOddeleni::ClearPlannedInterventions() {
  for (TEtaz* storey : Etaze()) {
    storey->ZrusPRO();
    storey->ZrusTV();
    storey->ZrusTO();
    storey->ZrusZalesneni();
  }
}

void TOddeleni::ApplyP0135() {
  plan::ForEachStandGroup(this, [](TPorostniSkupina* group) {
    // A missing percentage means the whole area, and the 100 is stored in the group, not just used
    // here.
    if (group->Proc_P0135 < 0.001) group->Proc_P0135 = 100;
    auto scaled = [group](size_t slot) {
      // As the percentage is not yet divided by 100, the product is in hundredths and the result
      // has two decimals: 2.5 at 80 percent gives 200 / 100 = 2.0.
      return mensur::Round(static_cast<long double>(group->PlochyZasahu[slot]) * group->Proc_P0135) / 100.0;
    };
    auto given = [group](size_t slot) { return group->PlochyZasahu[slot] > 0.001; };
    if (given(0)) group->SetSkup_TO_P(scaled(0));
    // Slots 1 to 3 are set only when the scaled area differs from the current one, so their
    // setters do not run for an unchanged value; slots 0 and 4 are set whenever they are given.
    if (given(1) && !SameFloat(3, scaled(1), group->GetSkup_TV_P())) group->SetSkup_TV_P(scaled(1));
    if (given(2) && !SameFloat(3, scaled(2), group->GetSkup_PRO_P())) group->SetSkup_PRO_P(scaled(2));
    if (given(3) && !SameFloat(3, scaled(3), group->GetSkup_TV_PRO_P())) group->SetSkup_TV_PRO_P(scaled(3));
    if (given(4)) group->SetSkup_PomRek_DomVyst(scaled(4));

    if (group->ProcTO_P0135 < 0.001) group->ProcTO_P0135 = 100;
    TObjemyBezKuryOff overBark;
    // Comes after the area setters, so it scales the volumes they leave behind. It multiplies what
    // the row holds: at 80 percent 200 becomes 160, and a second pass over the same value would
    // give 128.
    for (TEtaz* storey : Elements<TEtaz>(group->GetEtazMN()))
      for (TDrevina* row : Elements<TDrevina>(FirstChildSet<TDrevinaMN>(storey)))
        row->DR_TO = mensur::Round(static_cast<long double>(row->DR_TO) * group->ProcTO_P0135 / 100);
  });
}

void TOddeleni::ClearNasobnyVlastnik() {
  for (TDilec* compartment : Elements<TDilec>(GetDilecMN()))
    for (TPorost* stand : Elements<TPorost>(compartment->GetPorostMN())) stand->ClearNasobnyVlastnik();
}

void TPorost::ClearNasobnyVlastnik() {
  // An element without an owner set is passed over, and no set is created for it.
  for (TLesniPlosnyPrvek* element : AreaElements())
    if (auto* owners = FirstChildSet<TNasobny_VlastnikMN>(element)) owners->VymazVse();
}
