// The exchange directory choice and the code lists and owners of exchange files.
#include "exchange/StandardCodeLists.h"

#include <memory>

#include "exchange/PrenasecZeStandarduCiselnik.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "forest/ForestElement.h"
#include "framework/TextFunctions.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/IniFiles.h"
#include "store/StoreDialogs.h"

namespace {

// Sets the columns of the reader's current row on the set's new element.
void PutRowIntoNewElement(TLesniMnozina& set, int32_t rowNumber, TStringListElement& row, const char* suffix) {
  // The row number is the new element's designation. The element is then fetched back as the set's
  // current one, so nothing may move the current element between these two calls.
  set.SetNovyPrvekVzdy(std::to_string(rowNumber));
  TElement* element = set.GetAktualniPrvek();
  if (!element) return;
  for (int i = 0; i < row.GetCount(); ++i) {
    // With the suffix "_C" a column KOD fills the property KOD_C; with an empty suffix it fills
    // KOD. A column without a matching property is passed over, so the file may hold more columns
    // than the class knows.
    const std::string property = row.GetNames(i) + suffix;
    if (element->HasProperty(property)) element->SetPropValue(property, Cp852ToWin1250(row.GetStrings(i)));
  }
}

}  // namespace

bool ChooseStandardDirectory(std::string& directory) {
  rtl::TIniFile settings(AppFolder() + "rdz.ini");
  std::string start = settings.ReadString("DATABASE", "IS_KVR", "C:\\");
  // The default above stands in for a missing entry; an entry that is present but empty needs this
  // second check.
  if (start.empty()) start = "C:\\";
  TFileSearchRequest request;
  request.Caption = "Vyhledej adresář IS KVR .";
  request.Mask = "*.FST";
  request.Directory = start;
  const TFileSearchResult result = StoreDialogs().SearchFiles(request);
  if (!result.Confirmed) {
    // Cancelling overwrites the caller's directory too, while the remembered one in the settings
    // stays.
    directory = NothingChosen;
    return false;
  }
  directory = result.Directory;
  rtl::TToldIniWrites(settings.FileName()).WriteString("DATABASE", "IS_KVR", directory);
  return true;
}

void LoadStandardCodeList(const std::string& fileName, TLesniMnozina& set) {
  auto reader = std::make_unique<TPrenasecZeStandarduCiselnik>(fileName);
  for (;;) {
    // The end shows only after a read, so the row is used after the test, not before it.
    reader->ReadRecord();
    if (reader->GetKonec()) break;
    PutRowIntoNewElement(set, reader->CisloNactenehoRadku, *reader->GetNosicHlavicka(), "");
  }
}

void LoadStandardOwners(const std::string& fileName, TLesniMnozina& owners) {
  auto reader = std::make_unique<TPrenasecZeStandarduData>(fileName);
  for (;;) {
    reader->ReadRecord();
    if (reader->GetKonec()) break;
    PutRowIntoNewElement(owners, reader->CisloNactenehoRadku, *reader->GetNosicHlavicka(), "_C");
  }
}
