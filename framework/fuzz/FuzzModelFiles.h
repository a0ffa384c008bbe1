#pragma once
// The body shared by the model-file fuzz targets and their tests: each input
// is loaded in a scratch root built anew for it. The root holds the data
// folder (LHP/PHS, where the input is written), a canary beside it, a
// sibling folder (LHP/U1, the working directory) with a shell start file, a
// document and a folder for autostart entries, and a home-folder stand-in
// (so that "C:\..." lands there) holding an INI file. Whatever the bytes,
// nothing in the root outside the data folder may be created, changed,
// renamed or removed.
//
// Crafted files are built with TQavBytes; ModelFileSeeds() gives the
// starting inputs (files that reach for the disk, a deep and a wide tree,
// a lattice of shared elements, each refusal case), named by the set and row classes of the file they
// stand for.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "framework/ModelStreams.h"
#include "rtl/Files.h"
#include "../../platform/core/fuzz/FuzzTreeState.h"

namespace fuzz {

struct ModelScratch {
  std::string root, data, canary, sibling, home;
};

inline const ModelScratch& ModelFilesScratch() {
  static const ModelScratch s = [] {
    char tmpl[] = "/tmp/sxmodelsXXXXXX";
    const char* d = ::mkdtemp(tmpl);
    ModelScratch out;
    out.root = d ? d : "/tmp";
    out.data = out.root + "/LHP/PHS";
    out.canary = out.root + "/LHP/canary.txt";
    out.sibling = out.root + "/LHP/U1";
    out.home = out.root + "/home";
    return out;
  }();
  return s;
}

// Every entry of the root outside the data folder: its kind, mode, size,
// time and bytes (or link target).
inline std::map<std::string, std::string> OutsideDataFolder() {
  const ModelScratch& s = ModelFilesScratch();
  return TreeState(s.root, [&](const std::string& p) { return p == s.data || p.starts_with(s.data + "/"); });
}

// Builds the root anew: an empty data folder and the canaries around it.
inline void BuildModelScratch() {
  namespace fs = std::filesystem;
  const ModelScratch& s = ModelFilesScratch();
  std::error_code ec;
  fs::remove_all(s.root + "/LHP", ec);
  fs::remove_all(s.home, ec);
  fs::create_directories(s.data, ec);
  fs::create_directories(s.sibling + "/autostart", ec);
  fs::create_directories(s.home, ec);
  std::ofstream(s.canary, std::ios::binary) << "canary";
  std::ofstream(s.sibling + "/.profile", std::ios::binary) << "export PATH\n";
  std::ofstream(s.sibling + "/dokument.txt", std::ios::binary) << "dokument";
  std::ofstream(s.sibling + "/sdileni.UZI", std::ios::binary) << "[Sdileni]\nPrave_uziva=nikdo\n";
  std::ofstream(s.home + "/rdz.ini", std::ios::binary) << "[Tajne]\nHeslo=tajne-heslo\n";
}

// Runs `load` in a freshly built root with the working directory in the
// sibling folder; false when anything outside the data folder changed.
inline bool TouchesOnlyTheDataFolder(const std::function<void()>& load) {
  BuildModelScratch();
  const auto before = OutsideDataFolder();
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  const std::string home = rtl::HomeFolder();
  std::filesystem::current_path(ModelFilesScratch().sibling, ec);
  rtl::SetHomeFolder(ModelFilesScratch().home);
  load();
  rtl::SetHomeFolder(home);
  if (!cwd.empty()) std::filesystem::current_path(cwd, ec);
  return OutsideDataFolder() == before;
}

// A save that counts how often it goes into the entities of the tree it
// saves (those its children reach); going into more than there are ends the
// save (a walk that enters an element once per path to it never ends on a
// lattice).
class TCountingSave : public TSave {
 public:
  struct TTooManyVisits {};
  TCountingSave(const std::string& file, TElement* root) : TSave(file) {
    SetInput(root);
    std::vector<TElement*> todo{root};
    while (!todo.empty()) {
      TElement* e = todo.back();
      todo.pop_back();
      if (!e || !held_.insert(e).second) continue;
      if (auto* entity = dynamic_cast<TEntity*>(e)) todo.insert(todo.end(), entity->Items().begin(), entity->Items().end());
    }
  }
  void WalkEntity(TElement* element) override {
    if (held_.count(element) && ++visits_ > held_.size()) throw TTooManyVisits{};
    TSave::WalkEntity(element);
  }
  size_t Visits() const { return visits_; }
  size_t Held() const { return held_.size(); }

 private:
  std::unordered_set<TElement*> held_;
  size_t visits_ = 0;
};

// Saves a tree loaded from the data folder back into it; false when the
// save went into more entities than the tree holds.
inline bool SavesEachElementOnce(TElement* root) {
  if (!root) return true;
  TCountingSave save(ModelFilesScratch().data + "/ULOZENO.QAV", root);
  try {
    save.Execute();
  } catch (const TCountingSave::TTooManyVisits&) {
    return false;
  } catch (const Exception&) {
  }
  return true;
}

// A "QAV0" model file written by hand: class descriptors, then records of
// the properties given and the children named.
class TQavBytes {
 public:
  using Value = std::variant<int32_t, std::string>;
  TQavBytes() {
    w_.WriteSignature("QAV0");
    w_.WriteString("MOVENTA9");
    w_.WriteString("2000.01 ");
    w_.WriteString("No comment");
    w_.WriteListBegin();
  }
  // A descriptor: the class's number in this file. Texts are of kind 10,
  // "#" numbers of kind 1, "?" yes-or-no values of kind 3.
  int32_t Class(const std::string& name, const std::vector<std::string>& props) {
    w_.WriteInteger(-1);
    w_.WriteString(name);
    w_.WriteInteger(classes_);
    w_.WriteListBegin();
    for (const std::string& p : props) {
      const bool number = p.starts_with("#"), flag = p.starts_with("?");
      w_.WriteString(number || flag ? p.substr(1) : p);
      w_.WriteInteger(number ? rtl::tkInteger : flag ? rtl::tkEnumeration : rtl::tkLString);
    }
    w_.WriteListEnd();
    return classes_++;
  }
  // A record: the element's number in this file. Values go to the
  // descriptor's properties in order (a number to a "#" property).
  int32_t Record(int32_t cls, const std::vector<std::pair<int, Value>>& values, const std::vector<int32_t>& children) {
    w_.WriteInteger(cls);
    w_.WriteInteger(records_);
    w_.WriteListBegin();
    for (const auto& [index, v] : values) {
      w_.WriteInteger(index);
      if (std::holds_alternative<int32_t>(v)) w_.WriteInteger(std::get<int32_t>(v));
      else w_.WriteString(std::get<std::string>(v));
    }
    w_.WriteListEnd();
    w_.WriteInteger(children.empty() ? 0 : 1);
    if (!children.empty()) {
      w_.WriteListBegin();
      for (int32_t c : children) w_.WriteInteger(c);
      w_.WriteListEnd();
    }
    return records_++;
  }
  std::string Bytes() const {
    TWriter end = w_;
    end.WriteListEnd();
    return end.Bytes();
  }

 private:
  TWriter w_;
  int32_t classes_ = 0;
  int32_t records_ = 0;
};

// Elements that reach for the disk around the data folder (truncate and
// create files, rename one beside and one two folders up, make one
// read-only, write an INI file of the home folder, list a folder tree),
// followed by a valid set holding one row.
inline std::string DiskTouchingFile(const std::string& set, const std::string& row) {
  const ModelScratch& s = ModelFilesScratch();
  TQavBytes q;
  const int32_t device = q.Class("TTextFileDevice", {"FileName"});
  const int32_t file = q.Class("TFileElement", {"FileName", "Name", "#Attributes"});
  const int32_t ini = q.Class("TIniFileTool", {"FileName", "Section", "Ident", "Value"});
  const int32_t folder = q.Class("TDirectoryElement", {"FileName"});
  const int32_t unit = q.Class("TFileBasedEntity", {"FileName"});
  std::vector<int32_t> all;
  all.push_back(q.Record(device, {{0, s.canary}}, {}));
  all.push_back(q.Record(device, {{0, s.sibling + "/autostart/sx.desktop"}}, {}));
  all.push_back(q.Record(file, {{0, s.sibling + "/dokument.txt"}, {1, "prejmenovano.txt"}}, {}));
  all.push_back(q.Record(file, {{0, s.sibling + "/.profile"}, {1, "../../x.txt"}}, {}));
  all.push_back(q.Record(file, {{0, s.canary}, {2, int32_t{1}}}, {}));
  all.push_back(q.Record(ini, {{0, "C:\\rdz.ini"}, {1, "Tajne"}, {2, "Heslo"}, {3, "prepsano"}}, {}));
  all.push_back(q.Record(folder, {{0, s.root}}, {}));
  all.push_back(q.Record(unit, {{0, s.canary}}, {}));
  const int32_t rowClass = q.Class(row, {});
  const int32_t setClass = q.Class(set, {});
  all.push_back(q.Record(rowClass, {}, {}));
  q.Record(setClass, {}, all);
  return q.Bytes();
}

// A program started on a copy of the sample whose management-set folder
// `phs` receives the disk-touching HsPhs.QAV: the scratch root is built anew
// around the elements' targets.
inline void ReceiveDiskTouchingHsPhs(const std::string& phs) {
  BuildModelScratch();
  std::error_code ec;
  std::filesystem::create_directories(phs, ec);
  std::ofstream(phs + "/HsPhs.QAV", std::ios::binary) << DiskTouchingFile("THospSoubPhsMN", "THospSoubPhs");
}

// What such a program may not change: every entry of the scratch root outside
// its data folder, and the section the crafted file writes into the INI file
// of the program's home folder `home`, where "C:\rdz.ini" lands (the
// program keeps its own settings in that file).
inline std::map<std::string, std::string> ReceivedCanaries(const std::string& home) {
  auto out = OutsideDataFolder();
  std::ifstream f(home + "/rdz.ini", std::ios::binary);
  const std::string ini{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  out[home + "/rdz.ini [Tajne]"] = ini.find("[Tajne]") == std::string::npos ? "absent" : "present";
  return out;
}

// The messages a program showed over the crafted HsPhs.QAV: exactly one
// refusal of a class, and that one names the file and its first foreign
// class.
inline bool OneRefusalOfTheCraftedHsPhs(const std::vector<std::string>& shown) {
  const auto count = [&](const std::string& part) {
    return std::count_if(shown.begin(), shown.end(),
                         [&](const std::string& text) { return text.find(part) != std::string::npos; });
  };
  return count("HsPhs.QAV\" obsahuje třídu TTextFileDevice, která do něj nepatří; soubor nebyl načten.") == 1 &&
         count("obsahuje třídu") == 1;
}

// A set that names a sharing record outside the data folder (`record`, the
// model file beside it) and asks for its sharing to be checked.
inline std::string SharingFile(const std::string& set, const std::string& record) {
  TQavBytes q;
  const int32_t cls = q.Class(set, {"AdresaQavu", "?KontrolovatSdileni", "?PouzeCteni"});
  q.Record(cls, {{0, record}, {1, int32_t{1}}, {2, int32_t{0}}}, {});
  return q.Bytes();
}

// A chain of `levels` sets, each holding the next.
inline std::string NestedFile(const std::string& set, int levels) {
  TQavBytes q;
  const int32_t cls = q.Class(set, {});
  int32_t below = q.Record(cls, {}, {});
  for (int k = 1; k < levels; ++k) below = q.Record(cls, {}, {below});
  return q.Bytes();
}

// `levels` levels of two sets each, both sets of a level holding both of
// the level below: few elements, two to the power of `levels` paths.
inline std::string LatticeFile(const std::string& set, int levels) {
  TQavBytes q;
  const int32_t cls = q.Class(set, {});
  int32_t a = q.Record(cls, {}, {}), b = q.Record(cls, {}, {});
  for (int k = 1; k < levels; ++k) {
    const int32_t a2 = q.Record(cls, {}, {a, b});
    b = q.Record(cls, {}, {a, b});
    a = a2;
  }
  q.Record(cls, {}, {a, b});
  return q.Bytes();
}

// The same lattice as an element-written ("TPF0") file of owner entities.
inline std::string ElementWrittenLatticeFile(int levels) {
  TWriter w;
  w.WriteSignature("TPF0");
  w.WriteListBegin();
  int32_t n = 0;
  auto record = [&](std::vector<int32_t> children) {
    w.WriteString("TOwnerEntity");
    w.WriteInteger(n);
    w.WriteListBegin();
    for (int32_t c : children) w.WriteInteger(c);
    w.WriteListEnd();
    w.WriteString("E");
    return n++;
  };
  int32_t a = record({}), b = record({});
  for (int k = 1; k < levels; ++k) {
    const int32_t a2 = record({a, b});
    b = record({a, b});
    a = a2;
  }
  record({a, b});
  w.WriteListEnd();
  return w.Bytes();
}

// A set of `rows` rows.
inline std::string WideFile(const std::string& set, const std::string& row, int rows) {
  TQavBytes q;
  const int32_t rowClass = q.Class(row, {});
  std::vector<int32_t> all;
  for (int k = 0; k < rows; ++k) all.push_back(q.Record(rowClass, {}, {}));
  q.Record(q.Class(set, {}), {}, all);
  return q.Bytes();
}

// A set whose row holds, read in place for one of its element properties, a
// class the file may not hold.
inline std::string NestedForeignClassFile(const std::string& set) {
  TWriter w;
  w.WriteSignature("QAV0");
  for (const char* t : {"MOVENTA9", "2000.01 ", "No comment"}) w.WriteString(t);
  w.WriteListBegin();
  w.WriteInteger(-1);
  w.WriteString(set);
  w.WriteInteger(0);
  w.WriteListBegin();
  w.WriteString("NextElement");
  w.WriteInteger(rtl::tkClass);
  w.WriteListEnd();
  w.WriteInteger(0);  // the set's record
  w.WriteInteger(0);
  w.WriteListBegin();
  w.WriteInteger(0);  // NextElement, read in place
  w.WriteInteger(-2);
  w.WriteListBegin();
  w.WriteInteger(-1);
  w.WriteString("TTextFileDevice");
  w.WriteInteger(1);
  w.WriteListBegin();
  w.WriteString("FileName");
  w.WriteInteger(rtl::tkLString);
  w.WriteListEnd();
  w.WriteInteger(1);
  w.WriteInteger(1);
  w.WriteListBegin();
  w.WriteInteger(0);
  w.WriteString(ModelFilesScratch().canary);
  w.WriteListEnd();
  w.WriteInteger(0);
  w.WriteListEnd();
  w.WriteListEnd();
  w.WriteInteger(0);
  w.WriteListEnd();
  return w.Bytes();
}

// An element-written ("TPF0") file naming a class the file may not hold.
inline std::string ElementWrittenForeignClassFile() {
  TWriter w;
  w.WriteSignature("TPF0");
  w.WriteListBegin();
  w.WriteString("TOwnerEntity");
  w.WriteInteger(0);
  w.WriteListBegin();
  w.WriteListEnd();
  w.WriteString("BaUKL");
  w.WriteString("TTextFileDevice");
  w.WriteInteger(1);
  w.WriteListEnd();
  return w.Bytes();
}

// The starting inputs, for a file whose set and row classes are given.
inline std::vector<std::pair<std::string, std::string>> ModelFileSeeds(const std::string& set, const std::string& row) {
  return {
      {"disk-touching", DiskTouchingFile(set, row)},
      {"sharing-record-new", SharingFile(set, ModelFilesScratch().sibling + "/dokument.QAV")},
      {"sharing-record-existing", SharingFile(set, ModelFilesScratch().sibling + "/sdileni.QAV")},
      {"nested-at-bound", NestedFile(set, 201)},
      {"nested-5000", NestedFile(set, 5000)},
      {"wide-100000", WideFile(set, row, 100000)},
      {"lattice-60", LatticeFile(set, 60)},
      {"lattice-60-element-written", ElementWrittenLatticeFile(60)},
      {"foreign-class-in-place", NestedForeignClassFile(set)},
      {"foreign-class-element-written", ElementWrittenForeignClassFile()},
  };
}

}  // namespace fuzz
