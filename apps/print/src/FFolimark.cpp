/*
 * Shows the tables of a TOvr data module in a window of grids. The constructor builds the controls
 * and hooks up the events; each showing then frees the earlier module, creates a new one and
 * points the grids at its data sources. The kGridSources table pairs grid names with those sources
 * and drives both binding and unbinding. Grids must be unbound before the module goes, since they
 * point into it.
 */
#include "folimark/FFolimark.h"

#include "folimark/FCanv97.h"
#include "store/Ovr97.h"
#include "ui/DBGrids.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

const TClassInfo& TFFolimark::StaticClass() {
  return rtl::PlainClassInfo<TFFolimark>("TFFolimark", TForm::StaticClass(), "FFolimark");
}

namespace {

// The grids in the order they are bound, with the module's data source of each.
struct TGridSource {
  const char* grid;
  db::TDataSource TOvr::*source;
};
constexpr TGridSource kGridSources[] = {
    {"DBODD", &TOvr::DTZ_ODD},           {"DBDIL", &TOvr::DTZ_DL},          {"DBPorost", &TOvr::DTZ_POROST},
    {"DBPSK", &TOvr::DTZ_SK},            {"DBEtaz", &TOvr::DTZ_ETAZ},       {"DBDrev", &TOvr::DTZ_DR},
    {"DBPror", &TOvr::dtz_PROR},         {"DBNavrh", &TOvr::dtz_NAVRH},     {"DBTezOb", &TOvr::dtz_TEZOB},
    {"DBZal", &TOvr::dtz_ZAL},           {"DBPosk", &TOvr::DTZ_POSKOZ},     {"DBPrekryv", &TOvr::DTZ_PREKRYV},
    {"DBPorPozn", &TOvr::DTZ_POR_POZN},  {"DBPS_POZN", &TOvr::DTZ_PS_POZN}, {"DBOrgUr1", &TOvr::DTZ_OrgUr1},
};

}  // namespace

TFFolimark::TFFolimark(TComponent* owner) : TForm(owner) {
  SetCaption("FFolimark");
  SetWidth(1010);
  SetHeight(700);
  // Five grids to a row, 200 apart across and 210 apart down: the sixth, DBDrev, is back at left 8
  // with top 8 + 210 = 218.
  BuildControls(*this, {
      {&TDBGrid::StaticClass, "DBODD", "", 8, 8, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBDIL", "", 208, 8, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBPorost", "", 408, 8, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBPSK", "", 608, 8, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBEtaz", "", 808, 8, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBDrev", "", 8, 218, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBPror", "", 208, 218, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBNavrh", "", 408, 218, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBTezOb", "", 608, 218, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBZal", "", 808, 218, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBPosk", "", 8, 428, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBPrekryv", "", 208, 428, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBPorPozn", "", 408, 428, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBPS_POZN", "", 608, 428, 192, 200, ""},
      {&TDBGrid::StaticClass, "DBOrgUr1", "", 808, 428, 192, 200, ""},
      {&TButton::StaticClass, "Button1", "", 8, 640, 75, 25, "Button1"},
  });
  // Must list the members in the same order as kGridSources, because the loop below pairs the two
  // by index; a new grid also needs the 15 raised.
  TDBGrid** grids[] = {&DBODD, &DBDIL,  &DBPorost, &DBPSK,   &DBEtaz,    &DBDrev,    &DBPror,  &DBNavrh,
                       &DBTezOb, &DBZal, &DBPosk,  &DBPrekryv, &DBPorPozn, &DBPS_POZN, &DBOrgUr1};
  for (int i = 0; i < 15; ++i) *grids[i] = &ControlByName<TDBGrid>(*this, kGridSources[i].grid);
  Button1 = &ControlByName<TButton>(*this, "Button1");
  Button1->OnClick = [this](TObject*) { Button1Click(); };
  OnShow = [this](TObject*) { FormShow(); };
}

// module_ is destroyed before the TForm base that holds the grids, so they let go of its data
// sources here.
TFFolimark::~TFFolimark() { Unbind(); }

void TFFolimark::Unbind() {
  for (const TGridSource& g : kGridSources) ControlByName<TDBGrid>(*this, g.grid).SetDataSource(nullptr);
}

void TFFolimark::FormShow() {
  // The module of an earlier show is freed, not left behind as one more.
  Unbind();
  module_.reset();
  module_ = std::make_unique<TOvr>();
  // Runs before the binding, so the grids meet a module that is already set up.
  module_->FormCreate();
  for (const TGridSource& g : kGridSources) ControlByName<TDBGrid>(*this, g.grid).SetDataSource(&((*module_).*g.source));
}

void TFFolimark::Button1Click() { Canv97Form().ShowModal(); }
