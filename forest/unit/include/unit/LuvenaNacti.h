#pragma once
// The GIS area tables of a forest unit: P0110.DBF with one row per map area
// (stand group, unstocked land, other land, other area) and its area, and
// P0135.DBF with the areas of planned interventions. tLuvenaNacti finds the
// table for one division, asking for its folder when the remembered one
// (Rdz.ini [DATABASE] LUVENA) does not fit, and opens it through local SQL,
// filtered to the division or to one compartment, stand or stand group of it.
// The queries stay open for the callers (the area import, the conversion and
// the checking programs).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/Element.h"

namespace db {
class TDataSet;
class TQuery;
}  // namespace db

class tLuvenaNacti : public TOwnerEntity {
  SX_CLASS(tLuvenaNacti)
 public:
  tLuvenaNacti();
  ~tLuvenaNacti() override;

  // Each query is made on its first read and lives as long as this object.
  db::TQuery* GetQ_P0110();
  db::TQuery* GetQ_P0110BzlJineOst();
  db::TQuery* GetQ_P0110BzlJineOstPoKatastrech();
  db::TQuery* GetQ_P0135();
  db::TQuery* GetQ_P0110ODD();
  // Full path (folder and file) of the area table last accepted.
  std::string AdresarLuveny;
  // Set by a caller that keeps the rows of the tables it reads: the rows of
  // division `odd` of the table at `path` as the query of a whole division
  // gives them (an empty data set when it has none), or null when the
  // caller cannot read that table. A search of a whole division takes such
  // rows in place of opening its query, which is left closed.
  std::function<db::TDataSet*(const std::string& path, int32_t odd)> RadkyOddeleni;

  // Finds P0110.DBF holding division Odd and opens Q_P0110 on its rows, by
  // Scope: 0 the division, 1 the compartment Dil, 2 the stand Dil/Por, 3 the
  // stand group Dil/Por/Skupina. False when the user gave up.
  bool VyhledejP0110(int32_t Odd, const std::string& Dil, const std::string& Por, const std::string& Skupina,
                     bool ShowDialog, uint8_t Scope);
  // The same for P0135.DBF and Q_P0135, filtered by the division alone.
  bool VyhledejP0135(int32_t Odd, bool ShowDialog);
  // Q_P0110ODD on the distinct division numbers of the table at AdresarLuveny.
  void vyhledejQ_P0110ODD();
  // Q_P0110BzlJineOstPoKatastrech on the rows of one stand group of the table
  // at AdresarLuveny, every key compared as text.
  void VyhledejQ_P0110BzlJineOstPoKatastrech(const std::string& Odd, const std::string& Dil, const std::string& Por,
                                              const std::string& Skupina);

  // The error code of the last attempt: 0 accepted, 1 cannot be opened,
  // 2 no area column, 3 no row for the filter, 4 no column CISLO.
  int32_t ErrorCode() const { return errorCode_; }
  const std::string& TriedPath() const { return triedPath_; }

 private:
  struct TSearch;
  bool Search(const TSearch& search, bool showDialog);
  void Attempt(const TSearch& search, bool showDialog);
  db::TQuery* Lazy(std::unique_ptr<db::TQuery>& query);

  std::unique_ptr<db::TQuery> qP0110_, qBzlJineOst_, qPoKatastrech_, qP0135_, qP0110ODD_;
  bool cancelled_ = false;
  int32_t errorCode_ = 0;
  std::string triedPath_;
};

// Rdz.ini beside the program, which holds [DATABASE] LUVENA.
std::string LuvenaSettingsFile();

// The table file a search of `table` ("P0110" or "P0135") tries without its
// file dialog: the table in the folder LUVENA remembers, or in "C:\" when
// that folder is not there.
std::string LuvenaTableTried(const std::string& table);

void RegisterLuvenaClasses();
