#pragma once
// Query-column definitions: one column of a query (its name, the object it
// belongs to, a condition, whether it is exported, its value type and a text
// length) and their collection. Plain data elements, created and read by
// class and property name from model files and scripts.
#include <cstdint>
#include <string>

#include "forest/ForestElement.h"

class TKolonkaDotazu : public TObecnyLesniPrvek {
  SX_CLASS(TKolonkaDotazu)
 public:
  std::string Kolonka;
  std::string Objekt;
  std::string Podminka;
  std::string Exportovat;  // "ANO" or "NE"; empty after creation
  uint8_t TypeKind = 0;    // 0 .. 17
  int32_t DelkaFtString = 0;

  // "ANO" when the trimmed, upper-cased value begins with "A", else "NE".
  void SetExportovat(const std::string& value);
  // The kind's name; empty above 17.
  std::string GetTypeKind_nazev() const;
  // The kind of the exactly matching name; any other value changes nothing.
  void SetTypeKind_nazev(const std::string& value);
};

class TKolonkaDotazuMN : public TLesniMnozina {
  SX_CLASS(TKolonkaDotazuMN)
 public:
  TKolonkaDotazuMN();
  std::string Nazev;
  std::string OdkudPochazi;
};
