// The caches of a unit-list entry: string lists kept as model files in the
// entry's auxiliary folder. No operation of the system attaches an entry, so
// in the programs every load finds nothing and every save writes nothing.
#include "unit/LesniCelek.h"

#include <memory>

#include "codelists/Owners.h"
#include "framework/ModelStreams.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Files.h"
#include "rtl/Dialogs.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "unit/MapBlocks.h"

// Lists the files an entry's folder may hold, each with the class names its model may contain: the
// container and its item. The vector lives as long as the program, so references into it stay
// valid.
const std::vector<TDataFolderFile>& UnitEntryFolderFiles() {
  static const std::vector<TDataFolderFile> files = [] {
    const TModelFileClasses lines{TStringListElement::StaticClass().Name, TStringElement::StaticClass().Name};
    const TModelFileClasses owners{TTransforDleMajiteleMN::StaticClass().Name, TTransforDleMajitele::StaticClass().Name};
    const TModelFileClasses blocks{TOddDilPorSkABlokMapyMN::StaticClass().Name,
                                   TOddDilPorSkABlokMapy::StaticClass().Name};
    return std::vector<TDataFolderFile>{{"TransMaj.QAV", owners}, {"OddSkBlMap.QAV", blocks},
                                        {"OddSkBlMapTP.QAV", blocks}, {"OddSezn.QAV", lines},
                                        {"OddBlMap.QAV", lines}, {"PPFST.QAV", lines},
                                        {"BZLFST.QAV", lines}, {"JPFST.QAV", lines}};
  }();
  return files;
}

// Upper and lower case do not matter: "oddsezn.qav" finds "OddSezn.QAV".
const TModelFileClasses& UnitEntryFileClasses(const std::string& fileName) {
  const std::vector<TDataFolderFile>& files = UnitEntryFolderFiles();
  for (const TDataFolderFile& f : files)
    if (rtl::AnsiUpperCase(f.Name) == rtl::AnsiUpperCase(fileName)) return f.Classes;
  // Taken by position, counted from 0: index 3 is OddSezn.QAV. Inserting or moving an entry ahead
  // of it changes what an unknown file name is allowed to contain.
  return files[3].Classes;  // the string lists
}

std::string TLesniCelek::EntryFolder() {
  if (!PolozkaSeznamuCelku || !PolozkaSeznamuCelku->HasProperty("AdresarPomDat_SC")) return {};
  return PolozkaSeznamuCelku->GetPropValue("AdresarPomDat_SC");
}

void TLesniCelek::LoadStringListCache(std::unique_ptr<TStringList>& list, const std::string& fileName, bool sorted) {
  // Emptied first, so every early return leaves null, which GetSeznamOddeleni takes as the sign to
  // build the list from the data.
  list.reset();
  if (!PolozkaSeznamuCelku || !rtl::FileExists(fileName)) return;
  TLoad load(fileName);
  load.Classes = UnitEntryFileClasses(rtl::ExtractFileName(fileName));
  try {
    load.Execute();
  } catch (const EModelFileRefused& e) {
    rtl::ShowMessage(e.Message());
    return;
  }
  Application().DiscardPending();
  std::unique_ptr<TElement> loaded(load.GetOutput());
  // A file whose root is another class gives no list; the loaded tree is freed on return.
  auto* items = dynamic_cast<TStringListElement*>(loaded.get());
  if (!items) return;
  auto result = std::make_unique<TStringList>();
  result->Sorted = sorted;
  for (TElement* item : items->Items())
    if (auto* line = dynamic_cast<TStringElement*>(item)) result->Add(line->GetValue());
  list = std::move(result);
}

void TLesniCelek::LoadNameValueCache(std::unique_ptr<TStringList>& list, const std::string& fileName, bool sorted) {
  LoadStringListCache(list, fileName, sorted);
  if (!list) return;
  // Division numbers before "=" are padded as the lists hold them.
  list->Sorted = false;
  for (int i = 0; i < list->Count(); ++i) {
    std::string& line = (*list)[i];
    size_t eq = line.find('=');
    if (eq != std::string::npos) line = PadLeft(line.substr(0, eq), 3, ' ') + line.substr(eq);
  }
  list->Sorted = true;
  list->Sort();
}

void TLesniCelek::SaveStringListCache(const TStringList* list, const std::string& fileName) {
  // A null list writes nothing and leaves an existing file alone; an empty list is still saved.
  if (!PolozkaSeznamuCelku || !list) return;
  TStringListElement items;
  for (const std::string& line : list->Lines) items.SetNextValue(line);
  TSave save(fileName);
  save.SetInput(&items);
  save.Execute();
  Application().DiscardPending();
}

void TLesniCelek::LoadDivisionListCache() {
  // Without an entry the list in memory is dropped too, so the next request rebuilds it.
  if (!PolozkaSeznamuCelku) {
    seznamOddeleni_.reset();
    return;
  }
  LoadNameValueCache(seznamOddeleni_, rtl::IncludeTrailingPathDelimiter(EntryFolder()) + "OddSezn.QAV", true);
}

void TLesniCelek::SaveDivisionListCache() {
  if (!PolozkaSeznamuCelku) return;
  SaveStringListCache(seznamOddeleni_.get(), rtl::IncludeTrailingPathDelimiter(EntryFolder()) + "OddSezn.QAV");
}
