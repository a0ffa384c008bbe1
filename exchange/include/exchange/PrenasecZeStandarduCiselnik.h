#pragma once
// Reader of exchange-standard code-list files (cis_0xx.FST): the code-list
// name, the column count and names, a separator line, the row count, then the
// rows, each with exactly one value per column.
//
// Calling order as for the data reader: Create; then ReadRecord followed by a
// test of Konec; the value carrier holds the row just read while Konec is false.
#include <cstdint>
#include <string>

#include "framework/Element.h"

class TStringListElement;

class TPrenasecZeStandarduCiselnik : public TOwnerEntity {
  SX_CLASS(TPrenasecZeStandarduCiselnik)
 public:
  TPrenasecZeStandarduCiselnik() = default;
  explicit TPrenasecZeStandarduCiselnik(const std::string& fileName);

  // Opens the file and reads its header. A file that cannot be opened gives no
  // columns and PocetDatovychRadku -1; a count line that is not a whole number
  // raises EConvertError.
  virtual void Create(const std::string& fileName);

  std::string JmenoCiselniku;
  std::string OddelovacPropert;
  int32_t PocetHodnotHlavicky = 0;
  int32_t PocetDatovychRadku = 0;
  int32_t CisloNactenehoRadku = 0;
  std::string CtenyStr;
  char CtenyChar = ' ';

  // Reads the next row. A row that does not end after its last value shows
  // "Chybná délka řádku" with the last value read, and reading goes on; the
  // end of the file ends the row and the reading (reported the same way when
  // rows are missing).
  void ReadRecord();
  bool GetKonec();
  TStringListElement* GetNosicHlavicka();

 private:
  bool ReadLine(std::string& line);
  bool ReadChar();  // false at the end of the file

  std::string text_;  // the file's bytes
  size_t pozice_ = 0;
  int oddelovac_ = -1;
  bool konecSouboru_ = false;  // the end of the file was met inside a row
  TStringListElement* nosic_ = nullptr;
};
