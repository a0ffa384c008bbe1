#pragma once
// The subsidy workbooks of the printing program: the storeys that qualify
// for the preservation of management sets in protected areas (Zachov_HS) and
// for soil-improving and stabilising species by surplus class
// (MZD_Silvenka1..4 and MZD_SilvenkaVse), each with the cadastral parcels of
// its stand group from a parcel table (dBase, P0333.dbf) the user picks.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class TLesniCelek;

// The parcels of a parcel table by stand group (division, compartment,
// stand, group), each list ordered by PARCIS, PARPOD and written as
// PARCIS + "/" + PARPOD with a repeated parcel given once.
class TSubsidyParcels {
 public:
  using TKey = std::tuple<int32_t, std::string, std::string, std::string>;
  // Reads the table's ODDELENI, DILEC, POROST, SKUPINA, PARCIS and PARPOD.
  void Load(const std::string& path);
  // The group's parcels; `groupCode` is matched without blanks.
  const std::vector<std::string>* Find(int32_t division, const std::string& compartment, const std::string& stand,
                                       const std::string& groupCode) const;

 private:
  std::map<TKey, std::vector<std::string>> byGroup_;
};

// Asks for the parcel table ("Vyber tabulku P0333.dbf pro doplnění parcel")
// and writes the six workbooks; see the overload.
bool WriteSubsidyWorkbooks(TLesniCelek& unit, int32_t Years);
// Writes Zachov_HS, MZD_Silvenka1..4 and MZD_SilvenkaVse into vypocty of the
// data directory, reading every division of the 1998 layout. A parcel table
// that does not exist is reported ("Tabulka "…" neexistuje.  Čísla parcel
// nebudou doplněna") and the workbooks are made without parcels. A failure
// of Zachov_HS is reported and the others are still made; a failure in the
// MZD workbooks is passed to the caller. True when every workbook was saved.
bool WriteSubsidyWorkbooks(TLesniCelek& unit, int32_t Years, const std::string& parcelTable);
