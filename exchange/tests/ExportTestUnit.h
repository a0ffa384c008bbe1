#pragma once
// A forest unit for the export tests: an element standing for the
// forest-unit object, holding the plan tree's header, the export list and
// the item lists of the files, and divisions made afresh on every read from
// builder functions (as a data module reads them from its tables).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exchange/ExportStandardUnit.h"
#include "forest/ForestElement.h"
#include "forest/ForestRecursors.h"
#include "forest/PlanHierarchy.h"
#include "framework/TypeElements.h"

class TExportTestUnit : public TExportStandardUnit {
 public:
  using Builder = std::function<void(TOddeleni&)>;

  TExportTestUnit() {
    root_.reset(new TObecnyLesniPrvek);
    root_->SetName("TLesniCelek");
    lhc = new TLHC;
    root_->SetNextElement(lhc);
    exportList = NewList("SeznamExportStandard");
    for (TExportFile f : {TExportFile::PP, TExportFile::LHC, TExportFile::BZL, TExportFile::JP, TExportFile::OST,
                          TExportFile::CPP, TExportFile::CPB, TExportFile::CPJ})
      items[f] = NewList("SeznamStandard" + std::to_string(static_cast<int>(f)));
  }

  // The file's item list (in order); each name also enters the export list.
  void Items(TExportFile file, const std::vector<std::string>& names, bool alsoExported = true) {
    for (const std::string& name : names) {
      items[file]->GetStringListElement()->AddNameValue(name, "ANO");
      if (alsoExported && !exportList->GetStringListElement()->FindItem(name))
        exportList->GetStringListElement()->AddNameValue(name, "NE");
    }
  }
  // Marks the named columns selected (as a file header does).
  void Select(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (TStringElement* item = exportList->GetStringListElement()->FindItem(name)) item->SetValue("ANO");
      else exportList->GetStringListElement()->AddNameValue(name, "ANO");
    }
  }

  TObecnyLesniPrvek* Element() override { return root_.get(); }
  TLHC* LHC() override { return lhc; }
  tciselnik* Ciselnik() override { return ciselnik; }
  TLesniStringListElement* SeznamExportStandard() override { return exportList; }
  TLesniStringListElement* SeznamStandard(TExportFile file) override { return items[file]; }
  std::string AdresarStandardu() override { return adresar; }
  std::string AdrStandardIniFile() override { return iniFile; }
  bool HasProgressBox() override { return true; }
  void ProgressLine(const std::string& text) override { progress.push_back(text); }
  void PrepareSource97() override { ++prepared97; }
  void PrepareSource98(bool clearCti) override {
    ++prepared98;
    clearedCti = clearCti;
  }
  bool HoldsSource98() override { return holds98; }
  void FirstDivision(TExportSource source) override {
    cursor_ = 0;
    walked.push_back(source);
  }
  bool DivisionsAtEnd(TExportSource source) override { return cursor_ >= Source(source).size(); }
  TOddeleni* ReadDivision(TExportSource source) override {
    auto division = std::make_unique<TOddeleni>();
    Source(source)[cursor_++](*division);
    return division.release();
  }

  std::vector<std::pair<std::string, int64_t>> ColouredRows(TExportSource) override { return coloured; }

  std::vector<Builder>& Source(TExportSource source) { return source == TExportSource::Paradox98 ? divisions98 : divisions97; }

  TLHC* lhc = nullptr;
  TLesniStringListElement* exportList = nullptr;
  std::map<TExportFile, TLesniStringListElement*> items;
  tciselnik* ciselnik = nullptr;
  std::string adresar, iniFile;
  std::vector<Builder> divisions98, divisions97;
  std::vector<std::string> progress;
  std::vector<TExportSource> walked;
  int prepared97 = 0, prepared98 = 0;
  bool clearedCti = false;
  bool holds98 = true;
  // The source's tables with rows holding cell colours.
  std::vector<std::pair<std::string, int64_t>> coloured;

 private:
  TLesniStringListElement* NewList(const std::string& name) {
    auto* holder = new TLesniStringListElement;
    holder->SetName(name);
    holder->SetStringListElement(new TStringListElement);
    root_->SetNextElement(holder);
    return holder;
  }
  std::unique_ptr<TObecnyLesniPrvek> root_;
  size_t cursor_ = 0;
};

// A new element of the set's class with the designation, made current.
template <class E, class S>
E* AddExportElement(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}
