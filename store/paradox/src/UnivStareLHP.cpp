/*
 * Reads an old plan one record at a time, from a dBase table or a text file of fixed-width lines,
 * and hands out its fields D1 to D65 as strings. Open picks the source by the file name and, for
 * text, moves to the first record; after that Next advances, GetEof tells when to stop and D cuts
 * fields from the current record. Text records may have a second stream of descriptions, read in
 * step with them: a new block is taken whenever the compartment key changes, so both files must
 * list compartments in the same order. The functions at the end load whole description files into
 * a text list.
 */
#include "store/UnivStareLHP.h"

#include <algorithm>
#include <cstring>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/NerionClasses.h"
#include "framework/RefusedRows.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Text.h"
#include "store/StoreDialogs.h"

namespace {

// Lengths of the fields D1 ... D65; they follow one another from position 1.
constexpr std::array<int, TUnivStareLHP::kFieldCount> kDelkyPoli = {
    5, 1, 2, 2, 1, 2, 3, 1, 2, 3, 2, 2, 1, 1, 5, 3, 4, 3, 3, 5, 3, 2, 3, 3, 4, 2, 2, 2, 1, 4, 3, 5, 2,
    2, 2, 2, 1, 2, 4, 5, 3, 4, 2, 4, 2, 1, 4, 2, 1, 4, 2, 1, 4, 2, 1, 4, 2, 2, 1, 2, 1, 1, 2, 2, 1};

// Turns the field lengths into 1-based start positions by a running sum: the lengths 5, 1, 2 give
// positions 1, 6, 7.
constexpr std::array<int, TUnivStareLHP::kFieldCount> PozicePoli() {
  std::array<int, TUnivStareLHP::kFieldCount> p{};
  int pos = 1;
  for (int i = 0; i < TUnivStareLHP::kFieldCount; ++i) {
    p[i] = pos;
    pos += kDelkyPoli[i];
  }
  return p;
}
constexpr std::array<int, TUnivStareLHP::kFieldCount> kPozicePoli = PozicePoli();
// These checks stop the build if an edit of the length table shifts a field. The last field must
// end exactly at the record length, and D16 and D64 must keep positions 34 and 158.
static_assert(kPozicePoli[64] + kDelkyPoli[64] - 1 == TUnivStareLHP::kRecordLength);
static_assert(kPozicePoli[15] == 34 && kPozicePoli[63] == 158);

// The names are built once and kept for the program's life, so the c_str() pointers taken from
// them in StaticClass stay valid.
const std::array<std::string, TUnivStareLHP::kFieldCount>& JmenaPoli() {
  static const auto names = [] {
    std::array<std::string, TUnivStareLHP::kFieldCount> n;
    for (int i = 0; i < TUnivStareLHP::kFieldCount; ++i) n[i] = "D" + std::to_string(i + 1);
    return n;
  }();
  return names;
}

constexpr char kCtrlZ = 0x1A;

}  // namespace

// Each of the nine lines is a length byte followed by text in a slot of fixed size. The caller
// must supply a whole record, as nothing here checks the size of the buffer.
TTlhRecord DecodeTlhRecord(const char* bytes) {
  TTlhRecord r;
  for (int i = 0; i < 9; ++i) {
    const char* line = bytes + i * kTlhLineBytes;
    // Reading the length as unsigned keeps values above 127 from turning negative, and the cap
    // keeps a large length from running into the next line's slot.
    int n = std::min<int>(static_cast<unsigned char>(line[0]), kTlhLineBytes - 1);
    r[i].assign(line + 1, static_cast<size_t>(n));
  }
  return r;
}

// Keeps the name up to its first dot and adds at most two characters of the extension: "OLD.TXT"
// gives "OLDTX.tlh", and "OLD" gives "OLD.tlh".
std::string TlhFileNameOf(const std::string& recordFile) {
  std::string folder = rtl::ExtractFilePath(recordFile);
  std::string name = rtl::ExtractFileName(recordFile);
  std::string ext = rtl::ExtractFileExt(name);
  size_t dot = name.find('.');
  std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  return folder + base + (ext.size() > 1 ? ext.substr(1, 2) : std::string()) + ".tlh";
}

const TClassInfo& TUnivStareLHP::StaticClass() {
  using T = TUnivStareLHP;
  static const TClassInfo info = [] {
    rtl::ClassBuilder<T> b("TUnivStareLHP", &TOwnerEntity::StaticClass());
    // Each property captures its own index by value and reads through D. The setter is empty, so
    // assigning to a field through the class information changes nothing.
    for (int i = 0; i < kFieldCount; ++i)
      b.propT<std::string>(JmenaPoli()[i].c_str(), [i](T& r) { return r.D(i + 1); }, [](T&, const std::string&) {});
    return b.build();
  }();
  return info;
}

TUnivStareLHP::TUnivStareLHP() = default;

TUnivStareLHP::~TUnivStareLHP() { CloseFiles(); }

// Field numbers start at 1; a number outside the table gives 0, which is no valid position.
int TUnivStareLHP::FieldPosition(int n) { return n >= 1 && n <= kFieldCount ? kPozicePoli[n - 1] : 0; }
int TUnivStareLHP::FieldLength(int n) { return n >= 1 && n <= kFieldCount ? kDelkyPoli[n - 1] : 0; }

// Clearing the pointers makes a repeated call harmless, which matters because both Open and the
// destructor call this.
void TUnivStareLHP::CloseFiles() {
  if (zaznamy_) std::fclose(zaznamy_);
  if (popisy_) std::fclose(popisy_);
  zaznamy_ = popisy_ = nullptr;
  table_.reset();
}

// Failures of any kind give an empty string: a bad number, a closed or empty table, a missing
// column or a line too short.
std::string TUnivStareLHP::D(int n) {
  if (n < 1 || n > kFieldCount) return {};
  if (table_) {
    try {
      if (!table_->Active() || table_->IsEmpty()) return {};
      db::TField* f = table_->FindField(JmenaPoli()[n - 1]);
      return f ? f->AsString() : std::string();
    } catch (const std::exception&) {
      return {};
    }
  }
  size_t pos = static_cast<size_t>(kPozicePoli[n - 1] - 1);
  // substr throws when the start lies beyond the end, so short lines are caught here. A field cut
  // off by the line's end comes back partial: with 35 characters, D16 at position 34 gives two of
  // its three.
  if (pos >= veta_.size()) return {};
  return veta_.substr(pos, static_cast<size_t>(kDelkyPoli[n - 1]));
}

bool TUnivStareLHP::OpenRecordFile() {
  bool refused = false;
  zaznamy_ = rtl::OpenRegularStream(rtl::LocalPath(FileName), &refused);
  if (!zaznamy_)
    rtl::ShowMessage(refused ? rtl::NotRegularFileText(FileName) : "Nemohu otevřít soubor LHP160 \"" + FileName + "\"");
  return zaznamy_ != nullptr;
}

// On every failure popisy_ stays null, which NextStep takes as "no descriptions", so the records
// can still be read.
void TUnivStareLHP::OpenDescriptionFile() {
  const std::string tlh = TlhFileNameOf(FileName);
  // Nothing at that name: the plan has no descriptions.
  if (rtl::EntryKindAt(rtl::LocalPath(tlh)) == rtl::EntryKind::None) return;
  bool refused = false;
  popisy_ = rtl::OpenRegularStream(rtl::LocalPath(tlh), &refused);
  if (popisy_) {
    popisyJmeno_ = tlh;
  } else if (!refused) {
    rtl::ShowMessage("Nemohu otevřít textový soubor \"" + tlh + "\"");
  } else if (std::find(toldRefused_.begin(), toldRefused_.end(), tlh) == toldRefused_.end()) {
    // A link or a special file is never read; the records are read without descriptions.
    toldRefused_.push_back(tlh);
    rtl::ShowMessage(rtl::NotRegularFileText(tlh) + " Starý LHP se načte bez popisů porostů.");
  }
}

void TUnivStareLHP::Open() {
  CloseFiles();
  veta_.clear();
  popis_ = {};
  maPopis_ = false;
  // Set before anything is opened, so that each early return for a text file, or a table that
  // failed to open, leaves the reader at its end.
  konec_ = true;
  zastaveno_ = false;
  pocet_ = 0;
  popisyJmeno_.clear();
  if (rtl::AnsiUpperCase(FileName).find(".DBF") != std::string::npos) {
    table_ = std::make_unique<db::TTable>();
    try {
      table_->TableType = db::ttDBase;
      table_->ReadOnly = true;
      table_->SetTableName(FileName);
      table_->Open();
      ++pocet_;
    } catch (const std::exception&) {
      table_.reset();
      rtl::ShowMessage("Nemohu otevřít soubor LHP160 \"" + FileName + "\"");
    }
    return;
  }
  // The descriptions must be open before the Next below, because the first record already fetches
  // the first block.
  if (ReadDescriptions) OpenDescriptionFile();
  posledniKlic_ = -1;
  if (!OpenRecordFile()) return;
  konec_ = false;
  Next();
}

void TUnivStareLHP::First() {
  if (table_) {
    try {
      table_->First();
      ++pocet_;
    } catch (const std::exception&) {
      rtl::ShowMessage("chyba TUnivStareLHP.Next 1");
    }
    return;
  }
  if (!zaznamy_) return;
  // Forgetting the last key makes the first record fetch its description again; both streams must
  // go back together or they fall out of step.
  posledniKlic_ = -1;
  popis_ = {};
  maPopis_ = false;
  std::rewind(zaznamy_);
  if (popisy_) std::rewind(popisy_);
  konec_ = false;
  Next();
}

// Accepts LF, CR LF or a lone CR as line end. An empty line still returns true; false means that
// no character was left before the end of file or Ctrl-Z.
bool TUnivStareLHP::ReadLine(std::string& line) {
  line.clear();
  int c = std::fgetc(zaznamy_);
  if (c == EOF || c == kCtrlZ) return false;
  for (; c != EOF && c != kCtrlZ; c = std::fgetc(zaznamy_)) {
    if (c == '\n') break;
    if (c == '\r') {
      int d = std::fgetc(zaznamy_);
      // The character after a lone CR belongs to the next line, so it is put back.
      if (d != '\n' && d != EOF) std::ungetc(d, zaznamy_);
      break;
    }
    if (line.size() >= kMaxOldPlanLine)
      throw ELineTooLong("Soubor \"" + rtl::ShownPath(FileName) + "\" nelze načíst jako starý LHP: řádek je delší než " +
                         std::to_string(kMaxOldPlanLine) + " bajtů.");
    line.push_back(static_cast<char>(c));
  }
  // Put back so that the next call meets it first and reports the end: "ab" before Ctrl-Z gives
  // "ab" now and false afterwards.
  if (c == kCtrlZ) std::ungetc(c, zaznamy_);
  return true;
}

void TUnivStareLHP::Next() {
  try {
    NextStep();
  } catch (const ELineTooLong& e) {
    // Not a record file: told with its name, read no further.
    rtl::ShowMessage(e.Message());
    konec_ = true;
    zastaveno_ = true;
  } catch (const std::exception&) {
    // A data set that fails to move is read no further.
    rtl::ShowMessage("chyba TUnivStareLHP.Next 1");
    konec_ = true;
    zastaveno_ = true;
  }
}

void TUnivStareLHP::NextStep() {
  if (table_) {
    if (!table_->Active()) return;
    table_->Next();
    if (!table_->Eof()) ++pocet_;
    return;
  }
  if (!zaznamy_) {
    konec_ = true;
    return;
  }
  int krok = 2;
  std::string line;
  // At the end veta_ and popis_ are left alone, so D still answers from the last record.
  if (!ReadLine(line)) {
    konec_ = true;
    return;
  }
  konec_ = false;
  veta_ = std::move(line);
  ++pocet_;
  if (!popisy_) return;
  krok = 3;
  std::string d8 = D(8);
  if (d8.empty()) {
    // A record without a compartment letter gives no compartment key.
    TellRefused("chyba TUnivStareLHP.Next " + std::to_string(krok));
    return;
  }
  // Division and letter form one number: "012" and "A" (65) give 12 * 100 + 65 = 1265.
  int32_t klic = DigitsToInt(D(7)) * 100 + static_cast<unsigned char>(d8[0]);
  // Further records of the same compartment share the description already loaded. Reading a block
  // for each of them would run ahead of the records.
  if (klic == posledniKlic_) return;
  posledniKlic_ = klic;
  char bytes[kTlhRecordBytes];
  if (std::fread(bytes, 1, kTlhRecordBytes, popisy_) != static_cast<size_t>(kTlhRecordBytes)) {
    // No description is better than the previous compartment's.
    popis_ = {};
    maPopis_ = false;
    TellRefused("Nešel načíst popis file");
    return;
  }
  popis_ = DecodeTlhRecord(bytes);
  maPopis_ = true;
}

// A stop after an error overrides both sources and lasts until the next Open. A table that throws
// when asked counts as ended, so reading loops finish.
bool TUnivStareLHP::GetEof() {
  if (zastaveno_) return true;
  if (table_) {
    try {
      return !table_->Active() || table_->Eof();
    } catch (const std::exception&) {
      return true;
    }
  }
  return konec_;
}

// ---------------------------------------------------------------- description files

std::vector<std::string> VyberPopisyTLH() {
  rtl::TIniFile rdz(AppFolder() + "rdz.ini");
  std::string folder = rdz.ReadString("DATABASE", "Popisy_TLH", "C:\\");
  TFileSearchRequest request;
  request.Caption = "Vyhledej a označ(vymodři) soubory textů v popisu porostů - TLH .";
  request.Mask = "*.tlh";
  request.Directory = !folder.empty() && rtl::DirectoryExists(folder) ? folder : "C:\\";
  request.MultiSelect = true;
  TFileSearchResult result = StoreDialogs().SearchFiles(request);
  std::vector<std::string> files;
  if (!result.Confirmed) return files;
  // The folder is remembered only after a confirmed choice, and the next search starts there.
  rtl::TToldIniWrites(rdz.FileName()).WriteString("DATABASE", "Popisy_TLH", result.Directory);
  for (const std::string& f : result.Files)
    files.push_back(rtl::IncludeTrailingPathDelimiter(result.Directory) + rtl::ExtractFileName(f));
  return files;
}

bool AppendTlhFile(const std::string& file, TOwPopisTextMN* texts, TStatusControl* progress) {
  std::string bytes, refusal;
  if (!texts) return false;
  // A link, a special file or one too large to be a description file is
  // refused with its reason; a file that cannot be read with the reader's own.
  if (!rtl::ReadFileBytes(file, bytes, rtl::kWholeFileBound, &refusal)) {
    rtl::ShowMessage(!refusal.empty() ? refusal : "Nemohu otevřít textový soubor \"" + file + "\"");
    return false;
  }
  // Only whole records are taken; a shorter remainder at the end of the file is ignored, and a
  // file without one whole record still returns true.
  for (size_t at = 0; at + kTlhRecordBytes <= bytes.size(); at += kTlhRecordBytes) {
    auto* text = new TOwPopisText;
    text->Lines = DecodeTlhRecord(bytes.data() + at);
    ShowStatusText(text->Lines[0], progress);
    texts->SetNextElement(text);
  }
  return true;
}

TOwPopisTextMN* NactiPopisyTLH(TStatusControl* progress) {
  auto texts = std::make_unique<TOwPopisTextMN>();
  bool read = false;
  // The call stands before the "||" so that each file is read even after an earlier one succeeded.
  for (const std::string& file : VyberPopisyTLH()) read = AppendTlhFile(file, texts.get(), progress) || read;
  // The caller takes ownership of the list. Null means that no file was chosen or none could be
  // read.
  return read ? texts.release() : nullptr;
}

void RegisterOldPlanFileClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterElementClass(TUnivStareLHP::StaticClass());
}
