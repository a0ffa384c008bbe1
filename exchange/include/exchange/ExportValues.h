#pragma once
// The values of exchange-file records, level by level of the plan tree: each
// writer appends to `out` the values of the columns that the unit's export
// list selects for the element (IsInSeznamExportStandard), in the file's
// column order, each followed by "@". A column that is not selected adds
// nothing. The two text writers give the bare converted text instead (empty
// when not selected); the file writer adds the separator.
//
// Encodings: whole numbers in decimal; reals fixed with two decimals and a
// point ("12.50", exponent form beyond 6 digits); texts in code page 852
// with "@" and "&" made blanks; codes as held; the values of a set's rows
// joined with "&" (blank values left out).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TElement;
class TLHC;
class TOddeleni;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TEtaz;
class TDrevina;
class TBezlesi;
class TJinyPozemek;
class TOstatni;
class TCastParcely;

void ExportValuesLHC(TLHC* lhc, std::string& out);
void ExportValuesODD(TOddeleni* odd, std::string& out);
void ExportValuesDIL(TDilec* dil, std::string& out);
void ExportValuesPOR(TPorost* por, std::string& out);
void ExportTextPOR(TPorost* por, std::string& out);
// The stand's text as ExportTextPOR writes it, selected or not.
std::string ExportedStandText(TPorost* por);
void ExportValuesPSK(TPorostniSkupina* psk, std::string& out);
void ExportTextPSK(TPorostniSkupina* psk, std::string& out);
void ExportValuesETAZ(TEtaz* etaz, std::string& out);
void ExportValuesDREVINA(TDrevina* drevina, std::string& out);
void ExportValuesBZL(TBezlesi* bzl, std::string& out);
void ExportValuesJP(TJinyPozemek* jp, std::string& out);
void ExportValuesJPFull(TJinyPozemek* jp, std::string& out);
void ExportValuesOST(TOstatni* ost, std::string& out);
void ExportValuesCastParcely(TCastParcely* cp, std::string& out);

// Whether the column is selected for the element: the unit's export list
// holds it with "ANO" (IsInSeznamExportStandard). While a file writer runs,
// the selection its header marked is asked instead, without a search of the
// export list for every value.
class TObecnyLesniPrvek;
bool ExportColumnSelected(TObecnyLesniPrvek* element, const char* column);

// A column of a fixed name whose answer is kept while the writer's selection
// stays (the name must outlive it: a literal).
struct TExportNamedColumn {
  const char* column;
  mutable uint64_t selection = 0;
  mutable bool selected = false;
};
bool ExportColumnSelected(TObecnyLesniPrvek* element, const TExportNamedColumn& column);

// A writer whose selection list changed in place tells so here.
void ExportSelectionChanged();

class TExportSelectionScope {
 public:
  // The names given (upper case) are the selected columns until the scope ends.
  explicit TExportSelectionScope(const std::vector<std::string>* selected);
  ~TExportSelectionScope();
  TExportSelectionScope(const TExportSelectionScope&) = delete;
  TExportSelectionScope& operator=(const TExportSelectionScope&) = delete;

 private:
  const std::vector<std::string>* previous_;
};

// Every (class name, property) pair the writers read through the registry.
std::vector<std::pair<std::string, std::string>> ExportedProperties();

// How a column's value is written: a whole number, a real with two
// decimals, a text in code page 852, or as held (codes).
enum class TExportEncoding { Int, Real, Cp852, Held };

// The columns the value writers give an element of a class, each with the
// property it is read from (the columns of a set's rows left out).
struct TExportedColumn {
  const char* cls;
  const char* column;
  const char* property;
  bool otherLandFileOnly;  // written into JP.FST, not into its parcel file
  TExportEncoding encoding = TExportEncoding::Held;
};
std::vector<TExportedColumn> ExportedColumns();
// The text a writer gives the column of the element, selected or not.
std::string ExportedText(TElement* element, const TExportedColumn& column);
// A real as the writers write it (two decimals, a point).
std::string ExportRealText(double value);
