#pragma once
// Reader of exchange-standard data files ("PP.FST", "BZL.FST", "JP.FST",
// "LHC.FST", "MAJ.FST" and the others with the data-file header).
//
// The header (value separator, repeated-value separator, column count, column
// names, row count) is read when the file is opened; each ReadRecord then puts
// the next data line into the value carrier, one string item per column named
// by the upper-cased column name. Bytes come from a block buffer of the file,
// one at a time; a value holds at most kMaxDelkaHodnoty characters, the rest
// of a longer value begins the next column.
//
// Calling order: Create; then ReadRecord followed by a test of Konec. Konec
// becomes true on the read after the last record, and that read leaves the
// previous record's values in the carrier.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/Element.h"

class TStringListElement;

// The refusal of an exchange file holding a line longer than a reader takes.
std::string DlouhyRadekText(const std::string& fileName, int64_t bound);

class TPrenasecZeStandarduData : public TOwnerEntity {
  SX_CLASS(TPrenasecZeStandarduData)
 public:
  static constexpr int kVelikostBloku = 40000;
  static constexpr int kMaxDelkaHodnoty = 2000;
  // A line read whole (a header line, the rest of a record) holds at most
  // this many bytes; a longer one refuses the file (DlouhyRadekText).
  static constexpr int kMaxDelkaRadku = 1 << 20;
  static constexpr int kVelikostMapy = 301;
  static constexpr int32_t kOddeleniPoKonci = 32000;

  TPrenasecZeStandarduData();
  explicit TPrenasecZeStandarduData(const std::string& fileName);
  ~TPrenasecZeStandarduData() override;

  // Opens the file and reads its header. A file that cannot be opened or read
  // gives no columns and PocetDatovychRadku -1 (Konec at once); nothing is
  // shown. A name that stands for a link or a special file (a FIFO, a device)
  // is never opened: it raises the file layer's refusal. A header line longer
  // than kMaxDelkaRadku raises Exception(DlouhyRadekText(fileName)).
  virtual void Create(const std::string& fileName);

  bool konecJenDleRadku = false;  // the end of data decided by the row count alone
  bool cistJenPoODD = false;      // each record read only up to its ODD column
  std::string OddelovacPropert;
  std::string OddelovacMeziNasobnymiHodnotami;
  int32_t PocetHodnotHlavicky = 0;
  int32_t PocetDatovychRadku = 0;
  int32_t CisloNactenehoRadku = 0;  // counts the read that found the end
  std::string CtenyStr;
  int32_t SeekRadku = 0;  // file offset of the first byte of the current record

  void ReadRecord();
  bool GetKonec();
  // The division number of the current record: the ODD column as a whole
  // number, 0 when it is not one, kOddeleniPoKonci at the end of data.
  int32_t GetCisloOddeleni();
  // The value of dictionary column k in the current record; empty when the
  // file has no such column (or k is outside the dictionary).
  void GetColumnValue(int k, std::string& value);
  std::string ColumnValue(int k);
  TStringListElement* GetNosicHlavicka();

  void FillBuffer();
  void ReadChar();
  // One line without its line end; a line longer than kMaxDelkaRadku raises
  // Exception(DlouhyRadekText(the file)).
  void ReadLine(std::string& line);
  // Positions the file at a byte offset (a remembered SeekRadku) and refills
  // the buffer; at or past the end of the file the next ReadRecord reports the end.
  void SeekTo(int32_t offset);

  char CurrentChar() const { return znak_; }

 private:
  bool NaKonciSouboru() const { return blokStart_ + index_ >= velikostSouboru_; }
  void UnreadChar() { --index_; }
  // Reads past the next line end, keeping nothing of the line.
  void SkipLine();
  // Reads to the next line end, appending the line's bytes to *line unless it is null.
  void ReadLineInto(std::string* line);

  char znak_ = ' ';
  int64_t blokStart_ = 0;
  int32_t index_ = 0;
  int32_t vBufferu_ = 0;
  std::vector<char> buffer_;
  std::array<int32_t, kVelikostMapy> mapa_;
  std::FILE* soubor_ = nullptr;
  std::string jmenoSouboru_;
  int64_t velikostSouboru_ = 0;
  int oddelovac_ = -1;  // the value separator as a byte, -1 when there is none
  std::array<bool, 256> konciHodnotu_{};  // the bytes a value ends at: the separator, CR and LF
  TStringListElement* nosic_ = nullptr;
};
