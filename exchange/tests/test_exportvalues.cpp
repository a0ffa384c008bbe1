/*
 * Checks the text that selected columns of a forest plan tree yield, value by value and then as a
 * finished file. A fixture builds one branch from division down to storey. Tests pick columns, set
 * properties and compare the strings the export functions append, where '@' ends a value. A second
 * fixture runs a file writer over the same tree and reads the file back as lines. The column
 * selection and the decimal separator are state shared outside the elements, so tests set them
 * before exporting and the separator is put back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "ExportTestUnit.h"
#include "exchange/ExchangeClasses.h"
#include "exchange/ExportStandardFst.h"
#include "exchange/ExportValues.h"
#include "framework/NerionClasses.h"
#include "framework/TextFileDevice.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"

namespace {

// Starts with one empty part and opens another at each '@', so n separators give n + 1 parts:
// "5@612@" becomes "5", "612" and "", and an empty line gives one empty part.
std::vector<std::string> ExportSplit(const std::string& line) {
  std::vector<std::string> parts(1);
  for (char c : line) {
    if (c == '@') parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

// A unit with division 7, compartment "1", stand "a", stand group "1a" and
// storey "1", the decimal comma in force.
struct ExportValues : ::testing::Test {
  TExportTestUnit unit;
  TOddeleni* odd = nullptr;
  TDilec* dil = nullptr;
  TPorost* por = nullptr;
  TPorostniSkupina* psk = nullptr;
  TEtaz* etaz = nullptr;
  // Read while the fixture is constructed, before SetUp switches to the comma, so TearDown can
  // restore the earlier value.
  char separator = rtl::DecimalSeparator();

  void SetUp() override {
    // The tests pass reals as text such as "12,5", so the comma has to be in force before they set
    // properties.
    rtl::SetDecimalSeparator(',');
    RegisterExchangeClasses();
    RegisterPlanClasses();
    // The branch is built from the top down because each child is added to a set reached through
    // its parent.
    odd = AddExportElement<TOddeleni>(unit.lhc->GetOddeleniMN(), "7");
    odd->ODD = 7;
    dil = AddExportElement<TDilec>(odd->GetDilecMN(), "1");
    dil->DIL = "1";
    por = AddExportElement<TPorost>(dil->GetPorostMN(), "a");
    por->POR = "a";
    psk = AddExportElement<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1a");
    psk->SetPropValue("PSK", "1a");
    etaz = AddExportElement<TEtaz>(psk->GetEtazMN(), "1");
    etaz->SetPropValue("ETAZ", "1");
  }
  void TearDown() override { rtl::SetDecimalSeparator(separator); }

  TDrevina* Species(const std::string& zkr, int zast) {
    auto* d = new TDrevina;
    etaz->GetDrevinaMN()->SetNextElement(d);
    d->SetPropValue("DR_ZKR", zkr);
    d->ZAST = zast;
    return d;
  }
};

}  // namespace

TEST_F(ExportValues, ExportedPropertiesExist) {
  for (const auto& [cls, prop] : ExportedProperties()) {
    // The lookup relies on the class registration done in SetUp. A null result ends the test here,
    // since info is dereferenced next.
    const TClassInfo* info = FindElementClass(cls);
    ASSERT_NE(info, nullptr) << cls;
    const TPropInfo* p = info->FindProp(prop);
    EXPECT_TRUE(p && p->Readable()) << cls << "." << prop;
  }
}

TEST_F(ExportValues, NothingSelectedGivesNothing) {
  auto* bzl = AddExportElement<TBezlesi>(por->GetBezlesiMN(), "1");
  auto* jp = AddExportElement<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  auto* ost = AddExportElement<TOstatni>(por->GetOstatniMN(), "1");
  // The species and the stand text give the exporters something to write, so an empty result comes
  // from the missing selection and not from missing data.
  TDrevina* d = Species("SM", 100);
  por->GetPOR_TEXT()->Add("text");
  // One string collects the output of the whole run of calls, so a stray separator from any of
  // them fails the final comparison.
  std::string out;
  ExportValuesLHC(unit.lhc, out);
  ExportValuesODD(odd, out);
  ExportValuesDIL(dil, out);
  ExportValuesPOR(por, out);
  ExportTextPOR(por, out);
  ExportValuesPSK(psk, out);
  ExportTextPSK(psk, out);
  ExportValuesETAZ(etaz, out);
  ExportValuesDREVINA(d, out);
  ExportValuesBZL(bzl, out);
  ExportValuesJPFull(jp, out);
  ExportValuesOST(ost, out);
  ExportValuesCastParcely(psk->GetCastParcely(), out);
  EXPECT_EQ(out, "");
}

TEST_F(ExportValues, EncodingsOfTheColumns) {
  // Each call below writes just the selected columns that belong to it, in its own order:
  // MVYCH_DO40 is named last here but comes out before ODD.
  unit.Select({"LHC_KOD", "LHC_NAZ", "LHP_TAX", "ODD", "LES_OBL", "PSK", "PSK_P0", "MVYCH_DO40"});
  unit.lhc->LHC_KOD = 1234;
  // '@' and '&' inside a text come out as spaces, so "Les@a&háj" cannot be split into extra
  // values.
  unit.lhc->LHC_NAZ = "Les@a&háj";
  unit.lhc->SetPropValue("LHP_TAX", "Čáp");
  unit.lhc->SetPropValue("MVYCH_DO40", "1234567,5");
  std::string out;
  ExportValuesODD(odd, out);
  // The division's export starts with the values of the plan above it. The real set as "1234567,5"
  // is written with a point and two decimals.
  EXPECT_EQ(out, "1234@Les a h" + Win1250LettersToCp852("á") + "j@" + Win1250LettersToCp852("Čáp") + "@1234567.50@7@");

  // The inner space is dropped, so "1 2" is written as "12".
  por->SetPropValue("LES_OBL", "1 2");
  out.clear();
  ExportValuesPOR(por, out);
  EXPECT_EQ(out, "12@");

  psk->SetPropValue("PSK_P0", "12,5");
  out.clear();
  ExportValuesPSK(psk, out);
  EXPECT_EQ(out, RemoveSpaces(psk->PSK) + "@12.50@");

  // Beyond six digits a real takes the exponent form (eight for MVYCH_DO40).
  psk->SetPropValue("PSK_P0", "1234567");
  out.clear();
  ExportValuesPSK(psk, out);
  EXPECT_NE(out.find('E'), std::string::npos) << out;
}

TEST_F(ExportValues, AfforestationAndDamageColumns) {
  unit.Select({"ZAL_DRUH", "ZAL_P", "ZAL_DR", "ZAL_DR_P", "POSKOZ_D", "POSKOZ_R", "PROC_SOUS"});
  std::string out;
  ExportValuesETAZ(etaz, out);
  EXPECT_EQ(out, "@@@@");  // no afforestation rows: four empty values

  std::vector<TZalesneni*> rows;
  // The shares are chosen to add up visibly: 1,2 + 0,8 gives the single value "2.00", while the
  // species codes are joined with '&' inside one value.
  for (auto [dr, p, druh] : {std::tuple<const char*, const char*, const char*>{"SM", "1,2", "1"}, {"BK", "0,8", "2"}}) {
    auto* z = new TZalesneni;
    etaz->GetZalesneniMN()->SetNextElement(z);
    z->SetPropValue("ZAL_DR", dr);
    z->SetPropValue("ZAL_P", p);
    z->ZAL_DRUH = druh;
    rows.push_back(z);
  }
  // One afforestation kind per storey: the current row's, else the first row's.
  etaz->GetZalesneniMN()->SetAktualniPrvek(rows[1]);
  out.clear();
  ExportValuesETAZ(etaz, out);
  std::vector<std::string> values = ExportSplit(out);
  // Stops the test before the indexing below could run past the end.
  ASSERT_GE(values.size(), 4u) << out;
  EXPECT_EQ(values[0], "2");
  EXPECT_EQ(values[1], "2.00");
  EXPECT_EQ(values[2], "SM&BK");
  etaz->GetZalesneniMN()->SetAktualniPrvek(nullptr);
  out.clear();
  ExportValuesETAZ(etaz, out);
  EXPECT_EQ(ExportSplit(out).at(0), "1");

  TDrevina* d = Species("SM", 100);
  d->SetPropValue("PROC_SOUS", "40");
  out.clear();
  ExportValuesDREVINA(d, out);
  EXPECT_EQ(out, "@@40@");  // no damage rows: two empty values before PROC_SOUS
}

namespace {

// A PP.FST writer over the fixture's unit, writing into a temporary file.
struct ExportPPFile : ExportValues {
  rtl::test::TempDir dir;

  // Executes twice on one device, first with the unit as input and then with the division, so the
  // header lines precede the data lines.
  std::vector<std::string> Write(TExportStandardPP_FST& writer, const std::string& name) {
    auto* device = new TTextFileDevice;
    writer.SetDevice(device);
    device->SetFileName(dir.File(name));
    writer.Celek = &unit;
    writer.SetInput(unit.Element());
    writer.Execute();
    writer.SetInput(odd);
    writer.Execute();
    // The device is closed before the file is read back, so that the read sees the complete
    // output.
    device->Close();
    std::string bytes = dir.Read(name);
    std::vector<std::string> lines;
    size_t start = 0;
    // Only text ended by CR LF becomes a line; an unterminated remainder is left out and would
    // show as a missing line.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) lines.push_back(bytes.substr(start, end - start));
    return lines;
  }
};

}  // namespace

TEST_F(ExportPPFile, HeaderCountsAndStoreyLines) {
  // The division is read afresh for the count, as from a data module.
  unit.divisions98.push_back([](TOddeleni& o) {
    o.ODD = 7;
    auto* d = AddExportElement<TDilec>(o.GetDilecMN(), "1");
    auto* p = AddExportElement<TPorost>(d->GetPorostMN(), "a");
    auto* g = AddExportElement<TPorostniSkupina>(p->GetPorostniSkupinaMN(), "1a");
    TEtaz* e1 = AddExportElement<TEtaz>(g->GetEtazMN(), "1");
    e1->GetDrevinaMN()->SetNextElement(new TDrevina);
    e1->GetDrevinaMN()->SetNextElement(new TDrevina);
    // Calling the getter is enough to create the empty species set, which sets this storey apart
    // from the next one.
    AddExportElement<TEtaz>(g->GetEtazMN(), "2")->GetDrevinaMN();
    AddExportElement<TEtaz>(g->GetEtazMN(), "3");  // its species set never made: one line as well
  });
  unit.Items(TExportFile::PP, {"ODD", "DIL", "POR", "POR_TEXT", "PSK", "ETAZ", "DR_ZKR", "ZAST", "GONE"}, true);
  // An item the export list lacks is neither in the header nor written.
  unit.exportList->GetStringListElement()->FreeElement(unit.exportList->GetStringListElement()->FindItem("GONE"));
  unit.Items(TExportFile::PP, {}, false);
  // BZL is marked "ANO" without being among the selected items; after the run it must read "NE",
  // while ZAST keeps "ANO".
  unit.exportList->GetStringListElement()->AddNameValue("BZL", "ANO");

  // Shares of zero are raised to 1 and the excess is taken from the largest: 10, 0, 0 becomes 8,
  // 1, 1, which still totals 10.
  Species("SM", 10);
  Species("BK", 0);
  Species("DB", 0);
  TEtaz* bare = AddExportElement<TEtaz>(psk->GetEtazMN(), "2");
  bare->SetPropValue("ETAZ", "2");
  bare->GetDrevinaMN();

  TExportStandardPP_FST writer;
  std::vector<std::string> lines = Write(writer, "PP.FST");
  // Twelve lines are two markers, the item count, eight item names and the line count.
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[0], "@");
  EXPECT_EQ(lines[1], "&");
  EXPECT_EQ(lines[2], "8");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 11),
            (std::vector<std::string>{"ODD", "DIL", "POR", "POR_TEXT", "PSK", "ETAZ", "DR_ZKR", "ZAST"}));
  EXPECT_EQ(lines[11], "4");  // two species, an empty set, a set never made
  EXPECT_EQ(unit.exportList->GetStringListElement()->ValueOfName("BZL"), "NE");
  EXPECT_EQ(unit.exportList->GetStringListElement()->ValueOfName("ZAST"), "ANO");

  std::vector<std::string> data(lines.begin() + 12, lines.end());
  ASSERT_EQ(data.size(), 4u);
  // The stand without text gives an empty value: every line has all its values.
  const std::string pskText = RemoveSpaces(psk->PSK);
  // The empty value after "a" is POR_TEXT. Unlike the strings of the single export functions, a
  // file line has no '@' after its last value, so eight values need seven separators.
  EXPECT_EQ(data[0], "7@1@a@@" + pskText + "@" + etaz->ETAZ + "@SM@8");
  EXPECT_EQ(data[1], "7@1@a@@" + pskText + "@" + etaz->ETAZ + "@BK@1");
  EXPECT_EQ(data[2], "7@1@a@@" + pskText + "@" + etaz->ETAZ + "@DB@1");
  for (const std::string& line : data) EXPECT_EQ(ExportSplit(line).size(), 8u) << line;
  // The storey without species: the values of a new row, and no row afterwards.
  TDrevina fresh;
  EXPECT_EQ(data[3], "7@1@a@@" + pskText + "@" + bare->ETAZ + "@" + fresh.GetDR_ZKR() + "@" + rtl::IntToStr(fresh.ZAST));
  EXPECT_EQ(bare->GetDrevinaMN()->GetPocetPrvku(), 0);
  // The shares stay as written.
  EXPECT_EQ(etaz->GetDrevinaMN()->At(0)->ZAST, 8);
}

// The columns answer for the selection in force: selections taking turns,
// the same names again in another list, and a list changed in place.
TEST_F(ExportValues, ColumnsFollowTheSelectionInForce) {
  auto* bzl = AddExportElement<TBezlesi>(por->GetBezlesiMN(), "1");
  bzl->SetPropValue("BZL", "5");
  bzl->SetPropValue("KU_KOD", "612");
  std::vector<std::string> bzlOnly = {"BZL"}, kuOnly = {"KU_KOD"}, bzlAgain = {"BZL"}, none;
  // bzlOnly and bzlAgain hold equal names in different vectors, and both a null pointer and an
  // empty list select nothing.
  const std::pair<const std::vector<std::string>*, const char*> turns[] = {
      {&bzlOnly, "5@"}, {&kuOnly, "612@"}, {&bzlOnly, "5@"}, {nullptr, ""}, {&bzlAgain, "5@"}, {&none, ""}, {&kuOnly, "612@"}};
  for (const auto& [selection, expected] : turns) {
    // The scope lasts for one turn, so the next selection takes effect after this one has ended.
    TExportSelectionScope scope(selection);
    std::string out;
    ExportValuesBZL(bzl, out);
    // The label falls back to "-" because front() must not be called on a null or empty selection.
    EXPECT_EQ(out, expected) << (selection && !selection->empty() ? selection->front() : "-");
  }
  {
    TExportSelectionScope scope(&bzlOnly);
    bzlOnly = {"BZL", "KU_KOD"};
    // The vector keeps its address when its contents are replaced, so the change has to be
    // announced before the next export.
    ExportSelectionChanged();
    std::string out;
    ExportValuesBZL(bzl, out);
    EXPECT_EQ(out, "5@612@");
  }
  // Back to one name after a two-name selection: KU_KOD must not linger in the output.
  TExportSelectionScope scope(&bzlAgain);
  std::string out;
  ExportValuesBZL(bzl, out);
  EXPECT_EQ(out, "5@");
}
