#pragma once
// Small recursors over the forest model, walking into every entity and
// visiting every element before its children, and the holder of one
// settings-file section with its ANO test.
#include <string>

#include "framework/Groupper.h"
#include "framework/Recursor.h"
#include "framework/TypeElements.h"

class TForestRecursor : public TRecursor {
 public:
  bool GoInside(TElement*) override { return true; }
  bool VisitBefore(TElement*) override { return true; }
};

class TSumaPodleProperty : public TForestRecursor {
  SX_CLASS(TSumaPodleProperty)
 public:
  std::string PropertaStr;
  double Suma = 0;
  void ProcessElement(TElement* element) override;
};

// Thinning areas of storeys up to 40 years.
class TSumVychovaDo40LET : public TSumaPodleProperty {
  SX_CLASS(TSumVychovaDo40LET)
 public:
  void ProcessElement(TElement* element) override;
};

class TSumRetezecPodleProperty : public TForestRecursor {
  SX_CLASS(TSumRetezecPodleProperty)
 public:
  std::string PropertaStr;
  std::string Retezec;
  std::string Oddelovac;
  void ProcessElement(TElement* element) override;

 private:
  bool first_ = true;
};

class TVytvorSeznamPodleProperty : public TForestRecursor {
  SX_CLASS(TVytvorSeznamPodleProperty)
 public:
  std::string PropertaStr;
  void ProcessElement(TElement* element) override;
};

class TNastavHodnotuProperty : public TForestRecursor {
  SX_CLASS(TNastavHodnotuProperty)
 public:
  std::string PropertaStr;
  std::string HodnotaStr;
  void ProcessElement(TElement* element) override;
};

class TMazacTridy : public TForestRecursor {
  SX_CLASS(TMazacTridy)
 public:
  const TClassInfo* Trida = nullptr;
  void ProcessElement(TElement* element) override;
};

class TPocetPrvku : public TForestRecursor {
  SX_CLASS(TPocetPrvku)
 public:
  int32_t pocetElement = 0;
  const TClassInfo* Trida = nullptr;
  void ProcessElement(TElement* element) override;
};

// Counts the visited elements of the class that hold no elements.
class TPocetHolin : public TPocetPrvku {
  SX_CLASS(TPocetHolin)
 public:
  void ProcessElement(TElement* element) override;
};

// For every visited element of the first class, counts each of its owners
// that is of the second class, and for an owner that is not, each of that
// owner's owners that is.
class TPocetPrvkuVEntite : public TForestRecursor {
  SX_CLASS(TPocetPrvkuVEntite)
 public:
  int32_t pocetElement = 0;
  const TClassInfo* Trida = nullptr;
  const TClassInfo* TridaVlastnika = nullptr;
  void ProcessElement(TElement* element) override;
};

// Runs its groupper with every entity that it visits as the Input.
class TRecurursivniGroupper : public TForestRecursor {
  SX_CLASS(TRecurursivniGroupper)
 public:
  TGroupper* GetGroupper();
  // The recursor holds the groupper as its child and frees it with itself.
  void SetGroupper(TGroupper* groupper);
  void ProcessElement(TElement* element) override;

 private:
  int32_t groupper_ = 0;
};

// One section of a settings file as name=value items, with the test whether
// the item asked about is listed with the value ANO.
class TLesniStringListElement : public TOwnerEntity {
  SX_CLASS(TLesniStringListElement)
 public:
  std::string AktualniPolozka;
  TStringListElement* GetStringListElement();
  void SetStringListElement(TStringListElement* list);
  bool GetAktualniJeVSeznamu();
  bool GetAktualniJeVSeznamuAMaAno();

 private:
  int32_t list_ = 0;
};

void RegisterForestRecursorClasses();
