// Element sets as model files: load with the replacement file, save with
// rotated backups, and the sharing record of a set open for writing.
#include "forest/ElementSetFiles.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "forest/ForestElement.h"
#include "framework/ModelStreams.h"
#include "framework/StoredValues.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/System.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNobody = "nikdo";
constexpr const char* kSharingSection = "Sdileni";
constexpr const char* kSharingKey = "Prave_uziva";

// Where base(path) ends: the last "." of the file name, npos without one.
// A "." in a folder name is not an extension.
size_t QavExtensionDot(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos) return dot;
  size_t sep = path.find_last_of("\\/");
  return sep != std::string::npos && sep > dot ? std::string::npos : dot;
}

void PumpMessages() { Application().ProcessMessages(); }

bool QavFileTime(const std::string& path, fs::file_time_type& time) {
  std::error_code ec;
  time = fs::last_write_time(rtl::LocalPath(path), ec);
  return !ec;
}

// Puts `from` in the place of `to` in one step (an existing `to` is replaced).
bool ReplaceQavFile(const std::string& from, const std::string& to) {
  return rtl::ReplaceFileSynced(rtl::LocalPath(from), rtl::LocalPath(to));
}

// The file a save writes first, beside the model file.
std::string QavPendingName(const std::string& path) { return path + ".~uklada"; }

// Moves the numbered backups one place up: k -> k+1 for k = N-1 .. 1, the
// former N deleted, then backup 1 becomes a copy of the current file, written
// as a new file (a link at its name replaced, never followed). The current
// file stays in place until the new one replaces it.
bool RotateQavBackups(const std::string& path, int32_t backups) {
  for (int32_t k = backups - 1; k >= 1; --k) {
    const std::string source = QavSiblingName(path, std::to_string(k));
    const std::string target = QavSiblingName(path, std::to_string(k + 1));
    if (!rtl::FileExists(source)) continue;
    if (rtl::FileExists(target) && !rtl::DeleteFile(target)) return false;
    if (!rtl::RenameFile(source, target)) return false;
  }
  if (backups >= 1 && rtl::FileExists(path)) {
    const std::string first = QavSiblingName(path, "1");
    if (!rtl::CopyFile(path, first, false)) return false;
  }
  return true;
}

std::string SharingHolder(const std::string& path) {
  return rtl::DataFolderIniFile(QavSharingRecordName(path)).ReadString(kSharingSection, kSharingKey, kNobody);
}

// The record is a plain settings file, rewritten whole by every write.
void WriteSharingHolder(const std::string& path, const std::string& holder) {
  rtl::DataFolderIniFile(QavSharingRecordName(path)).WriteString(kSharingSection, kSharingKey, holder);
}

// The question whether to write into a set another computer holds.
bool AskTakeOverSharing(const std::string& path, const std::string& holder) {
  rtl::DialogRequest r;
  r.kind = rtl::DialogRequest::Kind::Question3;
  r.Lines[0] = "Soubor \"" + path + "\"";
  r.Lines[1] = "je uživatelem \"" + holder + "\" již otevřen pro zápis.";
  r.Lines[2] = "Pokud jej přepišete, nemusí se zapsat některé změny. Chcete přesto zapsat?";
  r.Text = r.Lines[0] + "\r\n" + r.Lines[1] + "\r\n" + r.Lines[2];
  r.Icon = rtl::DialogIcon::Question;
  r.Buttons = {rtl::mrYes, rtl::mrNo};
  r.ButtonCaptions = {"Ano", "Ne"};
  r.DefaultResult = rtl::mrYes;
  r.Left = 10;
  r.Width = 620;
  // Closing the dialog counts as "Ne".
  return rtl::UserInteraction().Ask(r) == rtl::mrYes;
}

}  // namespace

std::string QavSiblingName(const std::string& path, const std::string& k) {
  size_t dot = QavExtensionDot(path);
  if (dot == std::string::npos) return path + k;
  return path.substr(0, dot) + k + path.substr(dot);
}

std::string QavSharingRecordName(const std::string& path) {
  size_t dot = QavExtensionDot(path);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ".UZI";
}

namespace {

// Sets read from a data folder: what they stored of their sharing record is
// the sender's, not where this program keeps it.
void ForgetStoredSharing(TElement* root, const std::string& path) {
  std::vector<TElement*> todo{root};
  std::unordered_set<TElement*> seen;
  while (!todo.empty()) {
    TElement* e = todo.back();
    todo.pop_back();
    if (!e || !seen.insert(e).second) continue;
    if (auto* set = dynamic_cast<TLesniMnozina*>(e)) {
      set->SetAdresaQavu(path);
      set->KontrolovatSdileni = false;
    }
    if (auto* entity = dynamic_cast<TEntity*>(e))
      todo.insert(todo.end(), entity->Items().begin(), entity->Items().end());
  }
}

}  // namespace

TOwnerEntity* LoadQavFile(const std::string& path, bool showMissing, const TModelFileClasses& classes) {
  std::string file = path;
  const std::string replacement = QavSiblingName(path, "nn");
  if (rtl::FileExists(replacement)) {
    fs::file_time_type mine, theirs;
    const bool newer = !rtl::FileExists(path) || !QavFileTime(path, mine) ||
                       (QavFileTime(replacement, theirs) && mine < theirs);
    if (newer) file = replacement;
    else rtl::DeleteFile(replacement);
  }
  if (!rtl::FileExists(file)) {
    if (showMissing) rtl::ShowMessage("Soubor \"" + rtl::ShownPath(file) + "\" neexistuje.");
    return nullptr;
  }
  TElement* output = nullptr;
  {
    TLoad loader(file);
    loader.Classes = classes;
    try {
      loader.Execute();
    } catch (const EModelFileRefused& e) {
      rtl::ShowMessage(e.Message());
      return nullptr;
    } catch (const std::exception&) {
      rtl::ShowMessage("Soubor \"" + file + "\" nejde načíst jako Qav.");
      return nullptr;
    }
    output = loader.GetOutput();
  }
  if (output && !classes.empty()) ForgetStoredSharing(output, path);
  auto* root = dynamic_cast<TOwnerEntity*>(output);
  if (!root) {
    rtl::ShowMessage("Soubor \"" + file + "\" neobsahuje TOwnerEntity.");
    delete output;
    return nullptr;
  }
  if (root->GetName() != "BaUKL") return root;
  // The wrapper hands its first element over and goes.
  std::unique_ptr<TOwnerEntity> wrapper(root);
  TElement* first = wrapper->Items().empty() ? nullptr : wrapper->Items().front();
  auto* result = dynamic_cast<TOwnerEntity*>(first);
  if (!result) {
    rtl::ShowMessage("Soubor \"" + file + "\" neobsahuje TOwnerEntity.");
    return nullptr;
  }
  wrapper->SetElementToRemove(result);
  return result;
}

bool SaveQavFile(TElement* set, const std::string& path, int32_t backups) {
  PumpMessages();
  std::string step = "0";
  const std::string pending = QavPendingName(path);
  bool written = false;
  try {
    step = "1";
    const std::string folder = rtl::ExtractFilePath(path);
    if (!folder.empty() && !rtl::ForceDirectories(folder))
      throw Exception("Nelze vytvořit složku \"" + folder + "\"");
    step = "2";
    // The file is written anew under the name: whatever stands there (a
    // link among them) is removed, never written through.
    if (!rtl::ClearEntry(rtl::LocalPath(pending))) throw Exception("Nelze odstranit \"" + pending + "\"");
    {
      TSave writer(pending);
      step = "3";
      writer.SetInput(set);
      step = "4";
      PumpMessages();
      step = "5";
      writer.Execute();
      step = "6";
      PumpMessages();
      step = "7";
    }
    step = "8";
    // Only a complete file replaces the current one.
    if (!RotateQavBackups(path, backups)) throw Exception("Nelze posunout zálohy \"" + path + "\"");
    if (!ReplaceQavFile(pending, path)) throw Exception("Nelze přejmenovat \"" + pending + "\"");
    written = true;
  } catch (const std::exception&) {
    rtl::DeleteFile(pending);
    PumpMessages();
    rtl::ShowMessage("Chyba při ukládání do bloku \"" + path + "\"  č." + step);
  }
  PumpMessages();
  return written;
}

// ---------------------------------------------------------------- sharing lock

void TLesniMnozina::ReleaseSharingLock() {
  if (pouzeCteni_ || !KontrolovatSdileni) return;
  if (SharingHolder(AdresaQavu()) == rtl::ComputerName()) WriteSharingHolder(AdresaQavu(), kNobody);
}

void TLesniMnozina::SetPouzeCteni(bool value) {
  // A load, a save or a copy leaves the sharing record alone.
  if (ReadingStoredValues()) return;
  std::string step = "0";
  try {
    if (value) {
      step = "1";
      ReleaseSharingLock();
      step = "2";
      pouzeCteni_ = true;
      return;
    }
    step = "10";
    if (!KontrolovatSdileni) {
      pouzeCteni_ = false;
      return;
    }
    step = "11";
    const std::string holder = SharingHolder(AdresaQavu());
    step = "12";
    PumpMessages();
    const std::string me = rtl::ComputerName();
    step = "13";
    if (holder == kNobody || holder == me) {
      step = "14";
      WriteSharingHolder(AdresaQavu(), me);
      step = "15";
      PumpMessages();
      pouzeCteni_ = false;
      return;
    }
    step = "20";
    const bool takeOver = AskTakeOverSharing(AdresaQavu(), holder);
    step = "21";
    if (takeOver) {
      step = "22";
      WriteSharingHolder(AdresaQavu(), me);
      step = "23";
      pouzeCteni_ = false;
    } else {
      pouzeCteni_ = true;
    }
    step = "28";
  } catch (const std::exception&) {
    rtl::ShowMessage(" chyba v TLesniMnozina.SetPouzeCteni chy=" + step);
    rtl::ShowMessage("AO=" + AdresaQavu());
    rtl::ShowMessage("historie=" + HistoryText());
  }
}
