#include "unit/DivisionSources.h"
#include "moventa/ImportStandard.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MoventaModules.h"
#include "codelists/CiselNerion.h"
#include "codelists/CodeSetRows.h"
#include "codelists/ManagementSets.h"
#include "codelists/Owners.h"
#include "db/Query.h"
#include "exchange/DazUnitWriter.h"
#include "exchange/ExchangeColumns.h"
#include "exchange/FOraDAZ.h"
#include "exchange/FU_DTB_LES.h"
#include "exchange/ImportStandardPP_FST.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "exchange/SqlTransferDialogs.h"
#include "exchange/SqlUnitWriter.h"
#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "moventa/MainWindow.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "steps/StepWalk.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/SaveAllOrNothing.h"
#include "exchange/StandardCodeLists.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

namespace {

enum class TEdition { E1997, E1998, E2000 };

std::string IsInFolder(const std::string& folder, const char* name) {
  return rtl::IncludeTrailingPathDelimiter(folder) + name;
}

// One record file: its reader and its importer.
struct TIsStream {
  std::unique_ptr<TPrenasecZeStandarduData> Reader;
  std::unique_ptr<TImportStandardPP_FST> Importer;

  TIsStream(TLHC* lhc, const std::string& folder, const char* name, const char* origin, bool underBark = false)
      : Reader(std::make_unique<TPrenasecZeStandarduData>(IsInFolder(folder, name))),
        Importer(std::make_unique<TImportStandardPP_FST>()) {
    Importer->SetLesniCelek(lhc);
    Importer->Oddelovac = Reader->OddelovacMeziNasobnymiHodnotami;
    Importer->JmenoTextFile = name;
    Importer->PUVOD_DAT_PP = origin;
    Importer->ObjemyPodKurou = underBark;
    Reader->ReadRecord();
  }
  bool End() { return Reader->GetKonec(); }
  int32_t N() { return Reader->GetCisloOddeleni(); }
  void Pass(bool setup) {
    Importer->Nastavuj = setup;
    Importer->SetInput(Reader.get());
    Importer->Execute();
  }
  std::string Columns(std::initializer_list<int> columns) {
    std::string out;
    for (int k : columns) {
      if (!out.empty()) out += ",";
      out += Reader->ColumnValue(k);
    }
    return out;
  }
};

// The stores of one target.
struct TIsTarget {
  int Kind = 98;
  TFU_DTB_LES* Sql = nullptr;
  TFOraDAZ* Daz = nullptr;
  TOvr98* Ovr98 = nullptr;
  TOvr* Ovr97 = nullptr;
};

// The unit's identity in the SQL database or the enterprise schema, asked
// until one is given that is not there yet; false when the dialog was
// cancelled (the routine then ends at once).
bool AskUnitIdentity(TLesniCelek& unit, const TIsTarget& target, int32_t& code, int32_t& id) {
  db::TQuery& query = target.Kind == 1 ? target.Sql->Query1 : target.Daz->Query1;
  query.SetDatabaseName(target.Kind == 1 ? "LHP_ORAC" : "DAZ_ORAC");
  TLHC* lhc = unit.GetLHC();
  TFVybLHCID dialog;
  dialog.ELHC_KOD->SetText(rtl::IntToStr(lhc->LHC_KOD));
  dialog.ELHC_KOD_ID->SetText(rtl::IntToStr(lhc->LHC_KOD_ID));
  for (;;) {
    ShowSqlDialog(dialog);
    if (!dialog.Ano) return false;
    const std::string codeText = dialog.ELHC_KOD->Text(), idText = dialog.ELHC_KOD_ID->Text();
    query.Close();
    query.SQL.Clear();
    if (target.Kind == 1) {
      query.SQL.Add("Select count(*) from LHC");
      query.SQL.Add("where (LHC_KOD=:LHC_KOD)and(LHC_KOD_ID=:LHC_KOD_ID)");
      query.ParamByName("LHC_KOD_ID").SetAsInteger(DigitsToInt(idText));
    } else {
      query.SQL.Add("Select count(*) from T_LHC");
      query.SQL.Add("where (LHC_KOD=:LHC_KOD)and(LHC_ID=:LHC_ID)");
      query.ParamByName("LHC_ID").SetAsInteger(DigitsToInt(idText));
    }
    query.ParamByName("LHC_KOD").SetAsInteger(DigitsToInt(codeText));
    query.Open();
    const int64_t count = query.Fields(0).AsInteger();
    query.Close();
    if (count <= 0) {
      code = DigitsToInt(codeText);
      id = DigitsToInt(idText);
      return true;
    }
    rtl::ShowMessage("Nelze zkopírovat. LHC_KOD \"" + codeText + "\", LHC_KOD_ID \"" + idText +
                     "\" již existuje. Zadej znovu.");
  }
}

// Every storey's share PODIL_ET from its area and its stand group's; a stand
// group of several storeys and no area keeps the shares read, with a line.
void FillStoreyShares(TLesniCelek& unit, TOddeleni& division) {
  steps::ForEachGroup(division, [&](TPorost&, TPorostniSkupina& group) {
    if (!group.DoplnPodilyEtaziDlePloch()) moventa::Progress(unit, group.PodilyEtaziBezPlochyText());
  });
}

// A folder none of whose record files (PP.FST, BZL.FST, JP.FST) holds a
// record has nothing to import: the routine ends with the message before the
// target is chosen, created or emptied, and reports no success. One or two
// of the files may be missing (such a reader is at its end at once). Every
// record file the import reads is opened here first, so that one that is a
// link or a special file refuses the folder just as early.
void RequireStandardRecords(const std::string& directory) {
  bool records = false;
  for (const char* name : {"PP.FST", "BZL.FST", "JP.FST", "OST.FST", "LHC.FST"}) {
    TPrenasecZeStandarduData reader(IsInFolder(directory, name));
    if (std::string_view(name) == "OST.FST" || std::string_view(name) == "LHC.FST") continue;
    reader.ReadRecord();
    records = records || !reader.GetKonec();
  }
  if (records) return;
  throw Exception("V adresáři ISKVR \"" + directory + "\" nejsou žádná data standardu (PP.FST, BZL.FST, JP.FST).");
}

// The numbers of the divisions the record files bring (the ODD of every
// record of PP, BZL, JP and, but for the 1997 edition, OST).
std::vector<int> StandardDivisionNumbers(const std::string& directory, TEdition edition) {
  std::vector<int> out;
  for (const char* name : {"PP.FST", "BZL.FST", "JP.FST", "OST.FST"}) {
    if (edition == TEdition::E1997 && std::string(name) == "OST.FST") continue;
    TPrenasecZeStandarduData reader(IsInFolder(directory, name));
    for (reader.ReadRecord(); !reader.GetKonec(); reader.ReadRecord()) out.push_back(reader.GetCisloOddeleni());
  }
  return out;
}

bool RunStandardImport(TEdition edition, int kind, TFU_DTB_LES* sqlForm, TFOraDAZ* enterpriseForm,
                       std::string directory, TLesniCelek& unit) {
  using moventa::Progress;
  // 1. The directory, and records in it. A folder that is not there, or
  // holds nothing to import, ends the routine with its message (an
  // exception: the window then reports no success either).
  if (directory == kChooseStandardDirectory && !ChooseStandardDirectory(directory)) {
    // The folder question cancelled: the routine ends as cancelled.
    moventa::RoutineFailed();
    return false;
  }
  if (!rtl::DirectoryExists(directory)) throw Exception("Adresář ISKVR \"" + directory + "\" neexistuje.");
  RequireStandardRecords(directory);
  // 2. The code lists and the owners.
  TCiselNerion* sets = unit.GetCiselNerion();
  LoadStandardCodeList(IsInFolder(directory, "Cis_051.FST"), *sets->GetCisHsMN());
  LoadStandardCodeList(IsInFolder(directory, "Cis_052.FST"), *sets->GetOrgUr1MN());
  LoadStandardCodeList(IsInFolder(directory, "Cis_053.FST"), *sets->GetOrgUr2MN());
  if (edition != TEdition::E1998) LoadStandardCodeList(IsInFolder(directory, "Cis_054.FST"), *sets->GetOLHMN());
  const std::string descriptions = IsInFolder(directory, "Cis_055.FST");
  if (edition != TEdition::E1998 || rtl::FileExists(descriptions))
    LoadStandardCodeList(descriptions, *sets->GetKatastryMN());
  const std::string owners = IsInFolder(directory, "Maj.FST");
  if (rtl::FileExists(owners)) LoadStandardOwners(owners, *sets->GetMajetkyMN());

  // 3. The target.
  TIsTarget target;
  target.Kind = kind;
  target.Sql = sqlForm;
  target.Daz = enterpriseForm;
  // Only the 1998 edition empties its target. A target that keeps what it
  // holds takes no division it holds already; the structure is brought up
  // to date before the import's save, which takes in the emptying, the
  // header and every division.
  TOvr98::TEmptyAnswer answer = TOvr98::TEmptyAnswer::Keep;
  std::vector<int> held;
  if (kind == 97) {
    target.Ovr97 = &moventa::Ovr97Of(unit);
    LoadHospSouboryFromOvr97(*sets, *target.Ovr97);
    held = moventa::DivisionNumbers(target.Ovr97->TB_ODD);
  } else if (kind == 98) {
    target.Ovr98 = &moventa::NewTarget98(unit);
    answer = moventa::PrepareTarget98(*target.Ovr98, edition == TEdition::E1998);
    if (answer == TOvr98::TEmptyAnswer::End) return false;
    LoadHospSoubory(*sets, *target.Ovr98);
    if (answer == TOvr98::TEmptyAnswer::Keep) held = moventa::DivisionNumbers(target.Ovr98->TB_ODD);
  }
  if ((kind == 1 && !sqlForm) || (kind == 2 && !enterpriseForm))
    throw Exception("Databáze pro import ze standardu není připojena.");
  if (!held.empty() && !moventa::NoDivisionHeldTwice(held, StandardDivisionNumbers(directory, edition))) return false;
  std::optional<TUnitSave> save;
  if (kind == 97) save.emplace(target.Ovr97->DataDirectory(), target.Ovr97->DataTables());
  if (kind == 98) save.emplace(target.Ovr98->DataDirectory(), target.Ovr98->DataTables());
  if (answer == TOvr98::TEmptyAnswer::Empty) target.Ovr98->EmptyDataTables();

  // 4. The readers and importers.
  TLHC* lhc = unit.GetLHC();
  const char* origin = edition == TEdition::E1997 ? "IS 97" : "IS 98";
  // The 2000 layout writes the stocks and volumes under bark; the tables hold
  // them over bark.
  TIsStream pp(lhc, directory, "PP.FST", origin, edition == TEdition::E2000), bzl(lhc, directory, "BZL.FST", origin),
      jp(lhc, directory, "JP.FST", origin);
  // The other areas: written by the 1999 and 2000 layouts only (a reader of a
  // missing file is at its end at once).
  std::unique_ptr<TIsStream> other;
  if (edition != TEdition::E1997) other = std::make_unique<TIsStream>(lhc, directory, "OST.FST", origin);
  auto otherEnd = [&] { return !other || other->End(); };
  std::unique_ptr<TIsStream> header;
  if (edition != TEdition::E1997) header = std::make_unique<TIsStream>(lhc, directory, "LHC.FST", origin);

  // 5. The header record and the identity in a database.
  bool identity = false;
  int32_t code = 0, id = 0;
  if (header) {
    if (!header->End()) header->Pass(true);
    if (kind == 1 || kind == 2) {
      if (!AskUnitIdentity(unit, target, code, id)) {
        moventa::RoutineFailed();
        return false;
      }
      identity = true;
      lhc->LHC_KOD = code;
      lhc->LHC_KOD_ID = id;
    }
  }
  auto setIdentity = [&] {
    if (!identity) return;
    lhc->LHC_KOD = code;
    lhc->LHC_KOD_ID = id;
  };

  // 6. The merge loop. What the records refuse is told once, when the
  // loop ends.
  TRefusedRows refused;
  auto current = [&]() -> TOddeleni* { return lhc->GetOddeleni(); };
  auto readWhile = [&](TIsStream& s, const std::string& setupText, const std::string& loadText,
                       std::initializer_list<int> columns, const std::string& tail) {
    do {
      const std::string values = s.Columns(columns);
      Progress(unit, setupText + values + tail + "\"");
      s.Pass(true);
      Progress(unit, loadText + values + tail + "\"");
      s.Pass(false);
      s.Reader->ReadRecord();
    } while (current() && current()->ODD == s.N() && !s.End());
  };
  auto gateOpen = [&](TIsStream& s) {
    TOddeleni* d = current();
    if (!d || d->Ulozeno) return true;
    return d->ODD == s.N();
  };
  bool stored = false, first = true, failed = false;
  int64_t otherAreasLeft = 0;  // the other areas the enterprise schema has no place for
  while (!(pp.End() && bzl.End() && jp.End() && otherEnd())) {
    if (!pp.End() && (bzl.N() >= pp.N() || bzl.End()) && (jp.N() >= pp.N() || jp.End())) {
      Progress(unit, "Z IS KVR načítám oddělení " + rtl::IntToStr(pp.N()));
      readWhile(pp, "Z IS KVR nastavuju PP \"", "Z IS KVR načítám PP \"",
                {kSloupecODD, kSloupecDIL, kSloupecPOR, kSloupecPSK, kSloupecETAZ, kSloupecDR_ZKR}, "");
    }
    if (!bzl.End() && (bzl.N() < pp.N() || pp.End()) && (jp.N() >= bzl.N() || jp.End()) && gateOpen(bzl)) {
      readWhile(bzl, "Z IS KVR nastavuju BZL\"", "Z IS KVR načítám BZL\"", {kSloupecODD, kSloupecDIL, kSloupecPOR},
                ",Bezlesi \"" + bzl.Reader->ColumnValue(kSloupecBZL));
    }
    if (!jp.End() && (jp.N() < pp.N() || pp.End()) && (jp.N() < bzl.N() || bzl.End()) && gateOpen(jp)) {
      readWhile(jp, "Z IS KVR nastavuju JINY POZ \"", "Z IS KVR načítám JINY POZ \"",
                {kSloupecODD, kSloupecDIL, kSloupecPOR}, ",JINY \"" + jp.Reader->ColumnValue(kSloupecJP));
    }
    if (!otherEnd()) {
      TIsStream& ost = *other;
      if ((ost.N() < pp.N() || pp.End()) && (ost.N() < bzl.N() || bzl.End()) && (ost.N() < jp.N() || jp.End()) &&
          gateOpen(ost))
        readWhile(ost, "Z IS KVR nastavuju OSTATNI \"", "Z IS KVR načítám OSTATNI \"",
                  {kSloupecODD, kSloupecDIL, kSloupecPOR},
                  ",OSTATNI \"" + ost.Reader->GetNosicHlavicka()->ValueOfName("OST"));
    }
    TOddeleni* division = current();
    if (!division || division->Ulozeno) continue;  // nothing new was read
    if (first) {
      first = false;
      setIdentity();
      switch (kind) {
        case 1: StoreLHCToDatabase(lhc, sqlForm->Query1); break;
        case 2: InsertDazLhcRow(lhc, enterpriseForm->Query1); break;
        case 97:
          target.Ovr97->Tb_LHC.Edit();
          UlozLHC_db(lhc, *target.Ovr97);
          break;
        default:
          target.Ovr98->TB_LHC.Edit();
          UlozLHC_DB98(lhc, *target.Ovr98);
          break;
      }
    }
    // The shares from the storeys' areas, where the file carries the areas
    // and not the shares.
    if (pp.Importer->NeseSloupec("ETAZ_PS") && !pp.Importer->NeseSloupec("PODIL_ET")) FillStoreyShares(unit, *division);
    Progress(unit, "Z IS KVR načítám pred vypoctenim Tab Zasob ");
    RecomputeTableStocksDeep(division);
    Progress(unit, "Z IS KVR načítám pred ulozenim typ ulozeni=" + rtl::IntToStr(kind));
    switch (kind) {
      case 1:
        setIdentity();
        StoreOddeleniToDatabase(division, *sqlForm);
        break;
      case 2:
        setIdentity();
        StoreDivisionToDaz(division, *enterpriseForm);
        steps::ForEachStand(*division,
                            [&](TPorost& stand) { otherAreasLeft += stand.GetOstatniMN()->GetPocetPrvku(); });
        break;
      case 97: failed = !UlozOddeleni_db(division, *target.Ovr97); break;
      default: failed = !UlozOddeleni_DB98(division, *target.Ovr98, unit.BezBarev); break;
    }
    if (failed) break;
    division->Ulozeno = true;
    Progress(unit, (edition == TEdition::E2000 ? "Do DAZ oddeleni " : "Ulozeno oddeleni ") + rtl::IntToStr(division->ODD));
    stored = true;
  }
  refused.Finish();
  // A division that could not be stored ends the import with the target as
  // before it (told by the save).
  if (save && (failed || !save->Commit())) {
    save->RollBack();
    moventa::RoutineFailed();
    return false;
  }
  // 7. What the target has no place for, and the columns no rule read, once
  // per file.
  if (kind == 1 && stored) TellSqlTransferProtocol();
  if (kind == 2 && otherAreasLeft > 0)
    Progress(unit, "Ostatní plochy podnikové schéma neobsahuje: nepřeneseno řádků " + rtl::IntToStr(otherAreasLeft) + ".");
  for (TIsStream* s : {&pp, &bzl, &jp, other.get(), header.get()})
    if (s)
      for (const std::string& column : s->Importer->NenactenaSloupce)
        Progress(unit, "Sloupec " + column + " souboru " + s->Importer->JmenoTextFile + " se do dat nenačítá.");
  header.reset();
  rtl::ShowMessage("hotovo");
  return stored;
}

}  // namespace

bool ImportStandard97(int kind, TFU_DTB_LES* sqlForm, std::string directory, TLesniCelek& unit) {
  return RunStandardImport(TEdition::E1997, kind, sqlForm, nullptr, std::move(directory), unit);
}

bool ImportStandard98(int kind, TFU_DTB_LES* sqlForm, std::string directory, TLesniCelek& unit) {
  return RunStandardImport(TEdition::E1998, kind, sqlForm, nullptr, std::move(directory), unit);
}

bool ImportStandard2000(int kind, TFU_DTB_LES* sqlForm, TFOraDAZ* enterpriseForm, std::string directory,
                        TLesniCelek& unit) {
  return RunStandardImport(TEdition::E2000, kind, sqlForm, enterpriseForm, std::move(directory), unit);
}

void BindImportStandardRoutines() {
  BindMoventaRoutine("ButPrenasec", [](TFPrev_hl& w) { ImportStandard97(97, nullptr, kChooseStandardDirectory, *w.Unit()); });
  BindMoventaRoutine("ButISdo98", [](TFPrev_hl& w) { ImportStandard98(98, nullptr, kChooseStandardDirectory, *w.Unit()); });
  BindMoventaRoutine("ButImp2000", [](TFPrev_hl& w) {
    ImportStandard2000(98, nullptr, nullptr, kChooseStandardDirectory, *w.Unit());
  });
  BindMoventaRoutine("ButzISdoUkvr", [](TFPrev_hl& w) {
    ImportStandard97(1, w.Unit()->GetFUDtbLes(), kChooseStandardDirectory, *w.Unit());
    w.Unit()->FreeFUDtbLes();
  });
  BindMoventaRoutine("Button9", [](TFPrev_hl& w) {
    ImportStandard98(1, w.Unit()->GetFUDtbLes(), kChooseStandardDirectory, *w.Unit());
    w.Unit()->FreeFUDtbLes();
  });
  BindMoventaRoutine("ButIsDoIIdcDaz", [](TFPrev_hl& w) {
    ImportStandard2000(2, nullptr, w.Unit()->GetOraDazForm(), kChooseStandardDirectory, *w.Unit());
    w.Unit()->FreeOraDazForm();
  });
}
