#pragma once
// The members of a unit's code-list container for the tests: sets of code
// rows with the published properties the forest model reads (cadastres,
// owners, managers, organisation units), and an enterprise module that
// answers from a map. A container named "CiselNerion" under the unit
// stands for the code-list container itself.
#include <map>
#include <string>

#include "forest/CodeListServices.h"
#include "forest/ForestElement.h"

class TCodeRow : public TObecnyLesniPrvek {
  SX_CLASS(TCodeRow)
 public:
  std::string Kod, Popis, MAJ_KOD_C, MAJ_DRUH_C, MAJ_NAZ_C, JMENO, CIS_LIC;
};

inline const TClassInfo& TCodeRow::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TCodeRow>("TCodeRow", &TObecnyLesniPrvek::StaticClass(), "Tests")
      .field("Kod", &TCodeRow::Kod)
      .field("Popis", &TCodeRow::Popis)
      .field("MAJ_KOD_C", &TCodeRow::MAJ_KOD_C)
      .field("MAJ_DRUH_C", &TCodeRow::MAJ_DRUH_C)
      .field("MAJ_NAZ_C", &TCodeRow::MAJ_NAZ_C)
      .field("JMENO", &TCodeRow::JMENO)
      .field("CIS_LIC", &TCodeRow::CIS_LIC);
  return info;
}

class TCodeRowMN : public TLesniMnozina {
  SX_CLASS(TCodeRowMN)
 public:
  TCodeRowMN() {
    SetElementClass(TCodeRow::StaticClass());
    PredponaName = "K";
  }
  // A row with the key property `keyProp` = key and `prop` = value.
  void Add(const std::string& keyProp, const std::string& key, const std::string& prop, const std::string& value) {
    SetNovyPrvek(key);
    GetAktualniPrvek()->SetPropValue(keyProp, key);
    GetAktualniPrvek()->SetPropValue(prop, value);
  }
};

inline const TClassInfo& TCodeRowMN::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TCodeRowMN>("TCodeRowMN", &TLesniMnozina::StaticClass(), "Tests");
  return info;
}

class TEnterpriseDouble : public TElement, public TEnterpriseLookups {
 public:
  std::string FindNazevKatastru(const std::string& key) override { return Answer("KU " + key, key); }
  std::string FindMAJ_NAZ(const std::string& majKod, const std::string& majDruh) override {
    return Answer("MAJ " + majKod + "/" + majDruh, majKod);
  }
  std::string FindOLH_nazev(const std::string& code) override { return Answer("OLH " + code, code); }
  std::string FindORG_UROVEN_nazev(const std::string& level, const std::string& code) override {
    return Answer("ORG" + level + " " + code, code);
  }
  // Answers by "KU 700000001", "MAJ 23/1", "OLH 7", "ORG1 5"; "-" + key + "-" otherwise.
  std::map<std::string, std::string> names;
  std::string asked;

 private:
  std::string Answer(const std::string& question, const std::string& key) {
    asked = question;
    auto it = names.find(question);
    return it == names.end() ? "-" + key + "-" : it->second;
  }
};
