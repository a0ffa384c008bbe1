// The owners of the forest unit: the owners set with each owner's stands,
// built by walking every division; the owners' separate data in TBSepMaj.DB;
// the divisions of one owner; the returns table Navrat.DBF attached with its
// column mappings.
#include <memory>

#include "codelists/CiselNerion.h"
#include "codelists/Owners.h"
#include "db/Table.h"
#include "exchange/OwnerSelection.h"
#include "forest/ForestRecursors.h"
#include "forest/PlanHierarchy.h"
#include "forest/TableMapping.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "store/AreaTableMerge.h"
#include "unit/DivisionSources.h"
#include "unit/F_gaugeForm.h"
#include "unit/LesniCelek.h"
#include "unit/PripojeniMajitele.h"

namespace {

// The columns of TBSepMaj.DB copied into the owner's property of the same
// name followed by "_C".
constexpr const char* kSeparateColumns[] = {
    "KU_KOD",   "MAJ_NAZ",  "LV",       "PARCIS",   "CJOU",      "PARPOD",   "PARDIL",   "PARVYM",
    "DRUH_POZ", "PUPFL",    "TEZB_VYP", "TEZB_MAX", "LesniPoz",  "JinePoz",  "RodneCis", "JmePrijm",
    "ICO",      "ObchodJm", "Zastupce", "PSC",      "AdrObec",   "AdrUlice", "AdrCDomu", "Obec",
    "OSTATNI",  "KOD",      "DOPLKOD",  "CISJEDN",  "DATVYDANI", "UZIVATEL", "ZADATEL",  "CISORG",
    "ODB_SPR",  "NAJDATE",  "NAJPLAT",  "CJ_ROZHOD", "NAHRADA",  "POZN",     "UZIV",     "DOHODA"};
static_assert(std::size(kSeparateColumns) == 40);

// The two walking tools of the owners list over one division.
struct TOwnerWalk {
  TPresunMajiteleZBezlesiDoPorostu Move;
  TVyberMajiteleOr Select;
  void Walk(TOddeleni* division) {
    if (!division) return;
    Move.SetInput(division);
    Move.Execute();
    Select.SetInput(division);
    Select.Execute();
  }
};

}  // namespace

// ---------------------------------------------------------------- the owners list

void TLesniCelek::BuildOwnersStandsList() {
  const uint8_t kind = GetDataSourceKind();
  // The 2000-standard export tables and an undetermined source give no
  // sequence of divisions to walk.
  if (kind == 6 || kind == 7) {
    rtl::ShowMessage("Seznam majitelů a jejich porostů nelze z tohoto zdroje dat vytvořit.");
    return;
  }
  // An SQL database and the enterprise schema are walked by their list of
  // divisions, each division once; the other sources in their own order.
  const bool byList = kind == 5 || kind == 9;
  TOwnerWalk tools;
  tools.Select.ByStandGroup = kind == 0;
  if (byList) RefreshDivisionList();
  else ReloadDivisions();

  TCiselNerion* sets = GetCiselNerion();
  TmajetkyMN* old = sets->GetMajetkyMN();
  auto* owners = new TmajetkyMN;
  sets->SetMajetkyMN(owners);
  if (old) {
    for (TElement* e : old->Prvky()) {
      owners->MergeOwner(static_cast<Tmajetky*>(e));
      // An owner taken over leaves the old set, which frees the rest.
      if (owners->IndexOf(e) >= 0) old->DeleteElement(old->IndexOf(e));
    }
    sets->FreeElement(old);
  }
  tools.Select.Owners = owners;

  TStringList* list = GetSeznamOddeleni();
  TF_gaugeForm gauge(nullptr);
  gauge.SetCaption("Vytvářím seznam majitelů a jejich porostů");
  gauge.SetMaxValue(list ? list->Count() : 0);
  gauge.Show();
  int32_t progress = 0;
  if (byList) {
    const std::vector<std::string> numbers = list ? list->Lines : std::vector<std::string>{};
    for (const std::string& number : numbers) {
      gauge.SetProgress(++progress);
      int32_t odd = 0;
      if (!rtl::TryStrToInt(rtl::Trim(number), odd)) continue;
      tools.Walk(LoadAndAddOddeleni(odd));
    }
  } else {
    tools.Walk(CurrentDivision());
    while (!IsSourceAtEnd()) {
      gauge.SetProgress(++progress);
      LoadNextDivision(false);
      tools.Walk(CurrentDivision());
    }
  }
  gauge.Close();

  owners->SortByProperty("MAJ_KOD_C", true);
  owners->TridenoPodle = "MAJ_KOD";
  if (!GetAdresarTabulky_TBSepMaj().empty()) LoadOwnerSeparates();
}

void TLesniCelek::LoadOwnerSeparates() {
  db::TTable table;
  table.SetTableName(GetAdresarTabulky_TBSepMaj());
  try {
    table.Open();
  } catch (const std::exception&) {
    return;  // no separates for this source
  }
  TmajetkyMN* owners = GetCiselNerion()->GetMajetkyMN();
  if (!owners) return;
  for (table.First(); !table.Eof(); table.Next()) {
    Tmajetky* owner =
        owners->FindMajetek(table.FieldByName("MAJ_DRUH").AsString(), table.FieldByName("MAJ_KOD").AsString());
    if (!owner) continue;
    for (const char* column : kSeparateColumns)
      if (db::TField* field = table.FindField(column)) owner->SetPropValue(std::string(column) + "_C", field->AsString());
  }
  table.Close();
}

// ---------------------------------------------------------------- one owner's divisions

void TLesniCelek::LoadOwnerDivisions(db::TDataSet& query) {
  query.First();
  if (query.Eof()) return;
  const int64_t key = static_cast<int64_t>(query.FieldByName("MAJ_DRUH").AsInteger()) * 100000 +
                      DigitsToInt(query.FieldByName("MAJ_KOD").AsString());
  TMajitelMN* owners = GetLHC()->GetMajitelMN();
  owners->SetNovyNeboAktualniPrvek(std::to_string(key));
  TMajitel* owner = owners->GetMajitel();
  TRefusedRows refused;  // what the divisions refuse and those that cannot be read, told once
  for (; !query.Eof(); query.Next()) {
    const int32_t odd = query.FieldByName("ODD").AsInteger();
    TOddeleni* division = nullptr;
    if (HasOvr98()) {
      const TParadox98DivisionIO& io = Paradox98DivisionIO();
      if (io.NajdiANactiOddeleni) division = io.NajdiANactiOddeleni(*GetOvr98(), odd, BezBarev);
    } else {
      division = GetOvr()->LoadDivision(odd);
    }
    if (!division) {
      TellRefused("Nemohu načíst oddělení \"" + std::to_string(odd) +
                  "\". Po dokončení výpočtu stiskni tlačítko \"Obnov seznam majitelů\" a zopakuj výpočet.");
      continue;
    }
    if (owner) owner->GetOddeleniMN()->SetNextElement(division);
    KeepStandsOfOwner(query.FieldByName("MAJ_DRUH").AsInteger(), query.FieldByName("MAJ_KOD").AsString(),
                      *division);
  }
  SetUseAreaAsMeasure(this, true);
}

// ---------------------------------------------------------------- returns

void TLesniCelek::AttachReturns() {
  auto drop = [this](TPripojeniMajitele*) { SetPripojeniMajitele(nullptr); };
  auto* attachment = new TPripojeniMajitele;
  SetPripojeniMajitele(attachment);
  attachment->TabulkaNavratu = std::make_unique<db::TTable>();
  db::TTable& table = *attachment->TabulkaNavratu;
  table.Name = "Tb_Navrat";
  for (;;) {
    const std::string file = LocateNavratTable();
    if (file.empty()) {
      drop(attachment);
      return;
    }
    try {
      table.Close();
      table.SetTableName(file);
      table.Open();
      table.Close();
      break;
    } catch (const std::exception&) {
      rtl::ShowMessage("Nelze otevřít tabulku " + file);
    }
  }
  const std::string phsIni = rtl::IncludeTrailingPathDelimiter(GetPHSNazev()) + "phs.ini";
  attachment->FreeElement(attachment->SloupceNavratu);
  LoadLesniStringListFromIni(attachment->SloupceNavratu, phsIni, "Pripojeni_Navratu");
  attachment->SetNextElement(attachment->SloupceNavratu);
  TDbMappedTable mapped(table);
  if (!OpenTableWithIndex(mapped, attachment->SloupceNavratu->GetStringListElement(), "NavVlast")) {
    drop(attachment);
    return;
  }
  attachment->FreeElement(attachment->SloupceCiselniku);
  LoadLesniStringListFromIni(attachment->SloupceCiselniku, phsIni, "Pripojeni_CiselnikuMajitele");
  attachment->SetNextElement(attachment->SloupceCiselniku);
}
