// The code-set container of a forest unit and the preset note texts.
#include "codelists/CiselNerion.h"

#include "codelists/CodeSetRows.h"
#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "codelists/Owners.h"
#include "codelists/ParkDirective.h"
#include "db/Table.h"
#include "forest/ElementSetFiles.h"
#include "forest/PropertyDescriptors.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace {

constexpr const char* kContainerUnit = "CiselNerion";
constexpr int32_t kPhsBackups = 2;
constexpr int32_t kVybBackups = 1;

// Null when the reference leads to an object of another class, so callers test the result instead
// of the number.
template <class C>
C* SetByRef(int32_t ref) {
  return dynamic_cast<C*>(TObject::FromRefNumber(ref));
}

// A file that exists, by itself or as its newer replacement: only then does
// an empty load count as a failure.
bool QavFilePresent(const std::string& path) {
  return rtl::FileExists(path) || rtl::FileExists(QavSiblingName(path, "nn"));
}

}  // namespace

// ---------------------------------------------------------------- TCiselNerion

const TClassInfo& TCiselNerion::StaticClass() {
  return rtl::PlainClassInfo<TCiselNerion>("TCiselNerion", TObecnyLesniPrvek::StaticClass(), kContainerUnit);
}

// Each set is made a child of the container and remembered by its reference number in the slot of
// its Member value. The three TOrgUrMN sets share one class and are told apart by the names given
// here.
TCiselNerion::TCiselNerion() {
  auto add = [this](Member m, TLesniMnozina* set, const char* name) {
    if (name) set->SetName(name);
    SetNextElement(set);
    members_[m] = set->RefNumber();
  };
  add(mHospSoubPhs, new THospSoubPhsMN(), nullptr);
  add(mLesTypPhs, new TLesTypPhsMN(), nullptr);
  add(mDrKtgPhs, new TDrKtgPhsMN(), nullptr);
  add(mSpecPodHSPhs, new TSpecPodHSPhsMN(), nullptr);
  add(mProbirkaPhs, new TProbirkaPhsMN(), nullptr);
  add(mVornaRSH, new TVornaRSHMN(), nullptr);
  add(mCisHs, new TCisHsMN(), nullptr);
  add(mMZDHospSoub, new TMZDHospSoubMN(), nullptr);
  add(mOrgUr1, new TOrgUrMN(), "OrgUr1MN");
  add(mOrgUr2, new TOrgUrMN(), "OrgUr2MN");
  add(mOrgUr3, new TOrgUrMN(), "OrgUr3MN");
  add(mCisSCHU, new TCisSCHUMN(), "CisSCHUMN");
  add(mOLH, new TOLHMN(), nullptr);
  add(mKatastry, new TKodPopisMN(), "katastryMN");
  add(mMajetky, new TmajetkyMN(), nullptr);
  add(mTypRozhodnuti, new TTypRozhodnutiMN(), nullptr);
}

// A slot counts only while its object is still a child of this container. A set that was taken out
// therefore reads as absent, although its number is still in members_. The typed getters below add
// a class check and give null in both cases.
TElement* TCiselNerion::MemberAt(Member m) {
  // Elements say so by their class; anything else is asked at run time.
  TObject* o = TObject::FromRefNumber(members_[m]);
  auto* e = o && o->InheritsFrom(TElement::StaticClass()) ? static_cast<TElement*>(o) : dynamic_cast<TElement*>(o);
  return e && IndexOf(e) >= 0 ? e : nullptr;
}

THospSoubPhsMN* TCiselNerion::GetHospSoubPhsMN() { return dynamic_cast<THospSoubPhsMN*>(MemberAt(mHospSoubPhs)); }
TLesTypPhsMN* TCiselNerion::GetLesTypPhsMN() { return dynamic_cast<TLesTypPhsMN*>(MemberAt(mLesTypPhs)); }
TDrKtgPhsMN* TCiselNerion::GetDrKtgPhsMN() { return dynamic_cast<TDrKtgPhsMN*>(MemberAt(mDrKtgPhs)); }
TSpecPodHSPhsMN* TCiselNerion::GetSpecPodHSPhsMN() {
  return dynamic_cast<TSpecPodHSPhsMN*>(MemberAt(mSpecPodHSPhs));
}
TProbirkaPhsMN* TCiselNerion::GetProbirkaPhsMN() { return dynamic_cast<TProbirkaPhsMN*>(MemberAt(mProbirkaPhs)); }
TVornaRSHMN* TCiselNerion::GetVornaRSHMN() { return dynamic_cast<TVornaRSHMN*>(MemberAt(mVornaRSH)); }
TCisHsMN* TCiselNerion::GetCisHsMN() { return dynamic_cast<TCisHsMN*>(MemberAt(mCisHs)); }
TMZDHospSoubMN* TCiselNerion::GetMZDHospSoubMN() { return dynamic_cast<TMZDHospSoubMN*>(MemberAt(mMZDHospSoub)); }
TOrgUrMN* TCiselNerion::GetOrgUr1MN() { return dynamic_cast<TOrgUrMN*>(MemberAt(mOrgUr1)); }
TOrgUrMN* TCiselNerion::GetOrgUr2MN() { return dynamic_cast<TOrgUrMN*>(MemberAt(mOrgUr2)); }
TOrgUrMN* TCiselNerion::GetOrgUr3MN() { return dynamic_cast<TOrgUrMN*>(MemberAt(mOrgUr3)); }
TCisSCHUMN* TCiselNerion::GetCisSCHUMN() { return dynamic_cast<TCisSCHUMN*>(MemberAt(mCisSCHU)); }
TOLHMN* TCiselNerion::GetOLHMN() { return dynamic_cast<TOLHMN*>(MemberAt(mOLH)); }
TKodPopisMN* TCiselNerion::GetKatastryMN() { return dynamic_cast<TKodPopisMN*>(MemberAt(mKatastry)); }
TmajetkyMN* TCiselNerion::GetMajetkyMN() { return dynamic_cast<TmajetkyMN*>(MemberAt(mMajetky)); }
TTypRozhodnutiMN* TCiselNerion::GetTypRozhodnutiMN() {
  return dynamic_cast<TTypRozhodnutiMN*>(MemberAt(mTypRozhodnuti));
}

// Links the five file-backed sets to their slots; the other slots have no cache file and are never
// touched by the load and save of the caches.
TCiselNerion::Member TCiselNerion::CacheMember(TPhsCache member) {
  switch (member) {
    case TPhsCache::HospSoubPhs: return mHospSoubPhs;
    case TPhsCache::LesTypPhs: return mLesTypPhs;
    case TPhsCache::DrKtgPhs: return mDrKtgPhs;
    case TPhsCache::SpecPodHSPhs: return mSpecPodHSPhs;
    case TPhsCache::CisHs: return mCisHs;
  }
  return mCisHs;
}

// The same names must stand in PhsFolderFiles: LoadSetsFromDir looks up the permitted classes by
// this name, and a name not listed there would permit the wrapper class alone.
const char* TCiselNerion::PhsCacheFile(TPhsCache member) {
  switch (member) {
    case TPhsCache::HospSoubPhs: return "HsPhs.QAV";
    case TPhsCache::LesTypPhs: return "LTPhs.QAV";
    case TPhsCache::DrKtgPhs: return "DrKtgPhs.QAV";
    case TPhsCache::SpecPodHSPhs: return "SpecPPhs.QAV";
    case TPhsCache::CisHs: return "CisHsPhs.QAV";
  }
  return "";
}

namespace {
// The class a cached member's file must hold.
const TClassInfo& PhsCacheClass(TPhsCache member) {
  switch (member) {
    case TPhsCache::HospSoubPhs: return THospSoubPhsMN::StaticClass();
    case TPhsCache::LesTypPhs: return TLesTypPhsMN::StaticClass();
    case TPhsCache::DrKtgPhs: return TDrKtgPhsMN::StaticClass();
    case TPhsCache::SpecPodHSPhs: return TSpecPodHSPhsMN::StaticClass();
    case TPhsCache::CisHs: return TCisHsMN::StaticClass();
  }
  return TCisHsMN::StaticClass();
}

// The position here must equal the numeric value of the enumerator. LoadSetsFromDir and
// SavePhsCaches index loadFailed_ by position, while SetPhsCache indexes it by the enumerator's
// value.
constexpr TPhsCache kPhsCaches[kPhsCacheCount] = {TPhsCache::HospSoubPhs, TPhsCache::LesTypPhs,
                                                  TPhsCache::DrKtgPhs, TPhsCache::SpecPodHSPhs, TPhsCache::CisHs};
}  // namespace

TLesniMnozina* TCiselNerion::PhsCache(TPhsCache member) {
  return dynamic_cast<TLesniMnozina*>(MemberAt(CacheMember(member)));
}

// Frees the former set unless it is the one being set again, then stores the new one. Null leaves
// the member absent, and SavePhsCaches then writes no file for it. The failure mark is cleared in
// either case, because the member no longer stands for a file that could not be read.
void TCiselNerion::SetPhsCache(TPhsCache member, TLesniMnozina* set) {
  const Member m = CacheMember(member);
  if (TElement* old = MemberAt(m); old && old != set) FreeElement(old);
  members_[m] = 0;
  loadFailed_[static_cast<int>(member)] = false;
  if (!set) return;
  // A set that is already a child keeps its place; adding it again would enter it twice.
  if (IndexOf(set) < 0) SetNextElement(set);
  members_[m] = set->RefNumber();
}

// The classes each data file may contain: its set, its rows, the property set with its properties,
// and the wrapper. A class newly stored in one of these files has to be added here as well, since
// the loaders pass this list to LoadQavFile. The table is built on the first call and lives until
// the program ends, so references into it stay valid.
const std::vector<TDataFolderFile>& PhsFolderFiles() {
  static const std::vector<TDataFolderFile> files = [] {
    auto file = [](const char* name, const TClassInfo& set, const TClassInfo& row) {
      return TDataFolderFile{name,
                             {set.Name, row.Name, TVlastnostiMN::StaticClass().Name,
                              TVlastnosti::StaticClass().Name, TOwnerEntity::StaticClass().Name}};
    };
    return std::vector<TDataFolderFile>{
        file("HsPhs.QAV", THospSoubPhsMN::StaticClass(), THospSoubPhs::StaticClass()),
        file("LTPhs.QAV", TLesTypPhsMN::StaticClass(), TLesTypPhs::StaticClass()),
        file("DrKtgPhs.QAV", TDrKtgPhsMN::StaticClass(), TDrKtgPhs::StaticClass()),
        file("SpecPPhs.QAV", TSpecPodHSPhsMN::StaticClass(), TSpecPodHSPhs::StaticClass()),
        file("CisHsPhs.QAV", TCisHsMN::StaticClass(), TCisHs::StaticClass()),
        file("VybPozn.QAV", TVybTextMN::StaticClass(), TVybText::StaticClass()),
        file("VybNMD.QAV", TVybTextMN::StaticClass(), TVybText::StaticClass()),
        file("VybDTO.QAV", TVybTextMN::StaticClass(), TVybText::StaticClass())};
  }();
  return files;
}

// Names are compared without regard to case. An unlisted name gets the wrapper class only, so a
// new file needs an entry in PhsFolderFiles before its contents are permitted.
const TModelFileClasses& PhsFolderFileClasses(const std::string& fileName) {
  static const TModelFileClasses wrapperOnly{TOwnerEntity::StaticClass().Name};
  for (const TDataFolderFile& f : PhsFolderFiles())
    if (rtl::AnsiUpperCase(f.Name) == rtl::AnsiUpperCase(fileName)) return f.Classes;
  return wrapperOnly;
}

// Works in three passes: free the old cached sets, read all the files, then add what was read. The
// old sets go first, so a file that is missing or unreadable leaves its member absent and not
// filled with rows of the previous directory.
void TCiselNerion::LoadSetsFromDir(const std::string& dir, bool flag) {
  for (TPhsCache member : kPhsCaches)
    if (TElement* old = MemberAt(CacheMember(member))) FreeElement(old);
  TOwnerEntity* loaded[kPhsCacheCount] = {};
  for (int i = 0; i < kPhsCacheCount; ++i) {
    const TPhsCache member = kPhsCaches[i];
    const std::string path = dir + "\\" + PhsCacheFile(member);
    // Noted before the load, because a null root alone does not tell a missing file from an
    // unreadable one.
    const bool present = QavFilePresent(path);
    TOwnerEntity* root = LoadQavFile(path, flag, PhsFolderFileClasses(PhsCacheFile(member)));
    // A readable file with the wrong root class is dropped here and from then on treated like one
    // that could not be read.
    if (root && !root->InheritsFrom(PhsCacheClass(member))) {
      rtl::ShowMessage("Soubor \"" + path + "\" neobsahuje " + PhsCacheClass(member).Name + ".");
      delete root;
      root = nullptr;
    }
    loaded[i] = root;
    // With the file there and no root the member is marked, and SavePhsCaches reports it; with no
    // file the mark stays off and saving passes over the member silently.
    loadFailed_[i] = present && !root;
  }
  for (int i = 0; i < kPhsCacheCount; ++i) {
    const Member m = CacheMember(kPhsCaches[i]);
    // Cleared first, so that a member without a loaded set does not keep the number of the set
    // freed above.
    members_[m] = 0;
    if (!loaded[i]) continue;
    SetNextElement(loaded[i]);
    members_[m] = loaded[i]->RefNumber();
  }
}

// Writes the present sets one by one; a member marked as failed is reported and skipped, and the
// remaining ones are still saved. The mark lasts until SetPhsCache or the next LoadSetsFromDir.
void TCiselNerion::SavePhsCaches(const std::string& dir) {
  for (int i = 0; i < kPhsCacheCount; ++i) {
    const TPhsCache member = kPhsCaches[i];
    if (loadFailed_[i]) {
      // The file on disk is the only store of these tables: keep it until it reads.
      rtl::ShowMessage(std::string("Soubor ") + PhsCacheFile(member) +
                       " nebyl uložen, protože se při načtení nepodařilo jej přečíst.");
      continue;
    }
    // An absent member (its file was missing) has nothing to write.
    if (TLesniMnozina* set = PhsCache(member)) SaveQavFile(set, dir + "\\" + PhsCacheFile(member), kPhsBackups);
  }
}

// Only redirects the slot: null is ignored and the former owner set is not freed, so it remains a
// child of the container. SetOLHMN differs on both points.
void TCiselNerion::SetMajetkyMN(TmajetkyMN* set) {
  if (!set || set == GetMajetkyMN()) return;
  if (IndexOf(set) < 0) SetNextElement(set);
  members_[mMajetky] = set->RefNumber();
}

// Takes the place of the former set, which is freed unless it is the same object; null empties the
// slot.
void TCiselNerion::SetOLHMN(TOLHMN* set) {
  if (TElement* old = MemberAt(mOLH); old && old != set) FreeElement(old);
  members_[mOLH] = 0;
  if (!set) return;
  if (IndexOf(set) < 0) SetNextElement(set);
  members_[mOLH] = set->RefNumber();
}

// Held by reference number only, with 0 for none; the database is not made a child of the
// container.
TElement* TCiselNerion::GetEnterpriseDatabase() { return SetByRef<TElement>(enterprise_); }
void TCiselNerion::SetEnterpriseDatabase(TElement* database) { enterprise_ = database ? database->RefNumber() : 0; }

// The row is found by the decimal text of the number, so hs 451 is looked up as "451" in CISLO_HS.
// Without the set or the row the caller receives the text "neni soubor" and no error.
void TCiselNerion::GetZasahDlePHS(int32_t hs, int32_t age, std::string& zasah) {
  TCisHsMN* sets = GetCisHsMN();
  auto* row = sets ? dynamic_cast<TCisHs*>(sets->PrvekPodleHodnotyProperty("CISLO_HS", std::to_string(hs))) : nullptr;
  if (!row) {
    zasah = "neni soubor";
    return;
  }
  row->ZasahDlePHS(age, zasah);
}

std::string TCiselNerion::GetZasahDlePHS(int32_t hs, int32_t age) {
  std::string zasah;
  GetZasahDlePHS(hs, age, zasah);
  return zasah;
}

// ---------------------------------------------------------------- TPoznNmdDto

namespace {
// The index is shared with lists_: 0 notes, 1 NMD, 2 DTO. The getters, SaveToDir and Load all rely
// on this order.
const char* const kVybFiles[3] = {"VybPozn.QAV", "VybNMD.QAV", "VybDTO.QAV"};
}  // namespace

const TClassInfo& TPoznNmdDto::StaticClass() {
  return rtl::PlainClassInfo<TPoznNmdDto>("TPoznNmdDto", TObecnyLesniPrvek::StaticClass(), kContainerUnit);
}

TPoznNmdDto::TPoznNmdDto() {
  for (int32_t& ref : lists_) {
    auto* list = new TVybTextMN();
    SetNextElement(list);
    ref = list->RefNumber();
  }
}

TVybTextMN* TPoznNmdDto::GetVybPoznMN() { return SetByRef<TVybTextMN>(lists_[0]); }
TVybTextMN* TPoznNmdDto::GetVybNMDMN() { return SetByRef<TVybTextMN>(lists_[1]); }
TVybTextMN* TPoznNmdDto::GetVybDTOMN() { return SetByRef<TVybTextMN>(lists_[2]); }

// A list that no longer resolves is skipped and its file left as it is; an empty list is still
// written.
void TPoznNmdDto::SaveToDir(const std::string& dir) {
  for (int i = 0; i < 3; ++i)
    if (auto* list = SetByRef<TVybTextMN>(lists_[i])) SaveQavFile(list, dir + "\\" + kVybFiles[i], kVybBackups);
}

// Replaces all three lists, and each slot holds a list again afterwards, empty if need be. Rows
// not saved before the call are lost with the old lists.
void TPoznNmdDto::Load(const std::string& dir) {
  for (int32_t& ref : lists_) {
    // Only a list that is still a child is freed; one that was taken out is merely forgotten.
    if (auto* list = SetByRef<TVybTextMN>(ref); list && IndexOf(list) >= 0) FreeElement(list);
    ref = 0;
  }
  // The first file decides for all three: without VybPozn.QAV the other two are not read either,
  // and all lists start empty.
  const bool fromFiles = rtl::FileExists(dir + "\\" + kVybFiles[0]);
  for (int i = 0; i < 3; ++i) {
    TVybTextMN* list = nullptr;
    if (fromFiles) {
      TOwnerEntity* root = LoadQavFile(dir + "\\" + kVybFiles[i], true, PhsFolderFileClasses(kVybFiles[i]));
      list = dynamic_cast<TVybTextMN*>(root);
      // The root belongs to this function until it is added as a child, so one of another class
      // has to be deleted here.
      if (!list) delete root;
    }
    // A list whose file is missing or holds something else starts empty.
    if (!list) list = new TVybTextMN();
    SetNextElement(list);
    lists_[i] = list->RefNumber();
  }
}

// ---------------------------------------------------------------- document types

void LoadDocumentCodeTable(TCiselNerion& container, const std::string& tableName) {
  db::TTable table;
  table.SetTableName(tableName);
  table.TableType = db::ttParadox;
  table.ReadOnly = true;
  table.Exclusive = false;
  // The last point reached, shown in the error message: 1 means the table did not open, 3 that
  // naming or adding a row failed, 14 that moving to the next record failed.
  std::string step = "1";
  TTypRozhodnutiMN* types = container.GetTypRozhodnutiMN();
  try {
    table.Open();
    step = "2";
    while (!table.Eof()) {
      step = "3";
      // The row is named by type and code, so Typ_Dokum "A" with Kod "12" gives "A-12". The fields
      // are then filled through the set's current element, which has to be the row just added.
      types->SetNovyPrvek(table.FieldByName("Typ_Dokum").AsString() + "-" + table.FieldByName("Kod").AsString());
      if (auto* row = dynamic_cast<TTypRozhodnuti*>(types->GetAktualniPrvek())) {
        step = "4";
        step = "5";
        if (db::TField* f = table.FindField("Typ_Dokum")) {
          step = "6";
          row->Typ_Dokum = f->AsString();
          step = "7";
        }
        if (db::TField* f = table.FindField("Kod")) {
          step = "8";
          row->Kod = f->AsString();
          step = "9";
        }
        // Looked up by FindField and tested, so a table without this column still loads and the
        // rows keep their initial Popis.
        if (db::TField* f = table.FindField("Popis")) {
          step = "10";
          row->Popis = f->AsString();
          step = "11";
        }
        step = "12";
        step = "13";
      }
      step = "14";
      table.Next();
      step = "15";
    }
  } catch (const std::exception&) {
    rtl::ShowMessage("Problémy v tabulce \"" + tableName + "\". Volejte horkou linku. Pkod= Krok=" + step);
  }
  // Reached after a caught error too, so the table is closed on both paths.
  table.Close();
}
