#pragma once
// The area of the forest unit by nature-protection category: sites of
// European importance, bird areas, protected landscape areas and national
// parks with their zones, national and other reserves and monuments, and
// contractually protected areas. One area element counts in full in every
// category it carries. PlOchrPrir.db holds a row per area and zone for the
// whole unit, SkOchrPrir.db a row per area, zone, organisation levels and
// division with an abbreviated list of the parts it covers.
//
// Rows are found by comparing their key fields (the last match wins), not
// by name: every row of a set is named by its prefix and its class name.
#include <cstdint>
#include <memory>
#include <string>

#include "statistics/SummarySet.h"

class TLesniPlosnyPrvek;

// The kind, code, name and zone of a protected area and the four area
// columns by kind of element.
class TPlochyOchrPrir : public TSouhrnnyRadek {
  SX_CLASS(TPlochyOchrPrir)
 public:
  std::string OchrPrir;
  int32_t SpecOchr = 0;
  std::string OchrJmeno;
  int32_t Zona = 0;
  double porPuda = 0, Bzl_Pl = 0, Jine_Pl = 0, Ost_PL = 0;
  // The kind padded with '-' to 5, the code to 10, the zone.
  std::string GetOchrPrir_SpecOchr_Zona() const;
};

// One counted element of a group row: compartment, stand and stand group
// (or the number of the unstocked land, other land or other area).
class TDilPorPSK : public TOwnerEntity {
  SX_CLASS(TDilPorPSK)
 public:
  std::string Dil, Por;
  std::string GetDilPor() const { return Dil + Por; }
  std::string Psk;
};

class TDilPorPskMN : public TLesniMnozina {
  SX_CLASS(TDilPorPskMN)
 public:
  TDilPorPskMN();
};

class TSkupinyOchrPrir : public TSouhrnnyRadek {
  SX_CLASS(TSkupinyOchrPrir)
 public:
  TSkupinyOchrPrir();
  std::string OchrPrir;
  int32_t SpecOchr = 0;
  std::string OchrJmeno;
  int32_t Zona = 0;
  std::string OrgUR1Och, OrgUR2Och, OrgUR3Och;
  std::string OrgUR1OchNazev, OrgUR2OchNazev, OrgUR3OchNazev;
  int32_t OddOch = 0;
  std::string ZkrDilPorPSK;
  double porPuda = 0, Bzl_Pl = 0, Jine_Pl = 0, Ost_PL = 0;
  // The level names that are given (not empty, not starting with "*"), joined by ",".
  std::string GetOrgUROchNazvy() const;
  // As TPlochyOchrPrir's key, then the three levels padded with '-' to 5
  // and the division to 4.
  std::string GetOchrPrir_SpecOchr_Zona_Orgur_ODD() const;
  // The row's parts, one per counted element; a child of the row.
  TDilPorPskMN* DilPorPskMN() const { return dilPorPskMN_; }

 private:
  TDilPorPskMN* dilPorPskMN_;
};

class TPlochyOchrPrirMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyOchrPrirMN)
 public:
  TPlochyOchrPrirMN();
  // The area of every computed division.
  double plochaLHC = 0;
  void ComputeDivision(TStatusControl* progressEdit) override;
  // Counts the element in the row of each of its protection codes.
  void AddElement(TLesniPlosnyPrvek& element);
  // The last row of that kind, code and zone, created when none; nil only
  // when the search failed before it had a row (after the message).
  TPlochyOchrPrir* najdiNeboVytvorPrvekOchr(const std::string& kind, int32_t code, const std::string& name,
                                            int32_t zone);
  // The rows of one kind (blanks and case ignored), ascending by key. The
  // rows stay the full set's: freeing the selection frees none of them.
  std::unique_ptr<TPlochyOchrPrirMN> SelectKind(const std::string& kind);

 protected:
  const TSummaryTableCard& TableCard() const override;
  // Descending by key.
  void BeforeRecords() override;
};

class TSkupinyOchrPrirMN : public TSouhrnnaMnozina {
  SX_CLASS(TSkupinyOchrPrirMN)
 public:
  TSkupinyOchrPrirMN();
  // The number of rows when the current division's computation began; the
  // search looks only from there, so each row belongs to one division.
  int32_t DivisionFirstRow = 0;
  void ComputeDivision(TStatusControl* progressEdit) override;
  void AddElement(TLesniPlosnyPrvek& element);
  TSkupinyOchrPrir* najdiNeboVytvorPrvekOchr(const std::string& kind, int32_t code, const std::string& name,
                                             int32_t zone, const std::string& level1, const std::string& level2,
                                             const std::string& level3, int32_t division, const std::string& name1,
                                             const std::string& name2, const std::string& name3);
  std::unique_ptr<TSkupinyOchrPrirMN> SelectKind(const std::string& kind);
  // Group changes at row `index` against the row before it: another area,
  // another zone, other organisation levels (the division plays no part).
  // The first row and an index past the last row change every group.
  bool NewArea(int index);
  bool NewZone(int index);
  bool NewOrgGroup(int index);

 protected:
  const TSummaryTableCard& TableCard() const override;
  void BeforeRecords() override;

 private:
  // ZkrDilPorPSK of the rows made in this division.
  void AbbreviateParts(TOddeleni& division);
  TSkupinyOchrPrir* RowAt(int index);
};
