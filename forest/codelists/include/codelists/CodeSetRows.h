#pragma once
// The plain rows of a unit's code sets and their sets: cadastral areas
// (TKodPopis), organisational units (TOrgUr), contractually protected areas
// (TCisSCHU), forest managers (TOLH), document types (TTypRozhodnuti) and
// preset texts (TVybText). LHC_KOD of a row is that of the nearest owning
// forest management unit, -1 without one; it is never stored.
#include <cstdint>
#include <string>

#include "forest/ForestElement.h"

class TKodPopis : public TObecnyLesniPrvek {
  SX_CLASS(TKodPopis)
 public:
  TDesignationText Kod{*this};
  std::string Popis;
};

class TKodPopisMN : public TLesniMnozina {
  SX_CLASS(TKodPopisMN)
 public:
  TKodPopisMN();

 protected:
  // Found by the value of Kod through the set's index.
  const char* IndexedProperty() const override { return "Kod"; }
};

class TOrgUr : public TKodPopis {
  SX_CLASS(TOrgUr)
};

class TOrgUrMN : public TLesniMnozina {
  SX_CLASS(TOrgUrMN)
 public:
  TOrgUrMN();

 protected:
  // Found by the value of Kod through the set's index.
  const char* IndexedProperty() const override { return "Kod"; }
};

class TCisSCHU : public TObecnyLesniPrvek {
  SX_CLASS(TCisSCHU)
 public:
  TDesignationNumber SCHU_KOD{*this};
  std::string SCHU_NAZEV;
  std::string SCHU_SML;
  std::string SCHU_POPIS;
};

class TCisSCHUMN : public TLesniMnozina {
  SX_CLASS(TCisSCHUMN)
 public:
  TCisSCHUMN();

 protected:
  // Found by the value of SCHU_KOD through the set's index.
  const char* IndexedProperty() const override { return "SCHU_KOD"; }
};

class TOLH : public TObecnyLesniPrvek {
  SX_CLASS(TOLH)
 public:
  TDesignationText KOD{*this};
  std::string JMENO;
  std::string OKR_URAD;
  std::string CIS_LIC;
};

class TOLHMN : public TLesniMnozina {
  SX_CLASS(TOLHMN)
 public:
  TOLHMN();

 protected:
  // Found by the value of KOD through the set's index.
  const char* IndexedProperty() const override { return "KOD"; }
};

class TTypRozhodnuti : public TObecnyLesniPrvek {
  SX_CLASS(TTypRozhodnuti)
 public:
  std::string Typ_Dokum;
  std::string Kod;
  std::string Popis;
  // Typ_Dokum followed by Kod, every blank removed.
  std::string GetJedinecnyTyp() const;
};

class TTypRozhodnutiMN : public TLesniMnozina {
  SX_CLASS(TTypRozhodnutiMN)
 public:
  TTypRozhodnutiMN();
};

class TVybText : public TObecnyLesniPrvek {
  SX_CLASS(TVybText)
 public:
  std::string VybTxt;
};

class TVybTextMN : public TLesniMnozina {
  SX_CLASS(TVybTextMN)
 public:
  TVybTextMN();
};
