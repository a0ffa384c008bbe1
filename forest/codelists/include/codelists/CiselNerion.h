#pragma once
// The code-set container of a forest unit ("CiselNerion") and its companion
// with the preset note texts ("PoznNmdDto").
//
// TCiselNerion owns sixteen sets, children in this order: the four
// management-set settings tables, the thinning rows, the park directive, the
// management sets, the MZD rows, three organisational levels, the
// contractually protected areas, the forest managers, the cadastral areas,
// the owners and the document types. Five of them live in model files of the
// management-set folder (HsPhs, LTPhs, DrKtgPhs, SpecPPhs, CisHsPhs .QAV):
// the settings tables have no other store. A member whose existing file could
// not be read is marked, and SavePhsCaches leaves its file and backups alone
// until a later load succeeds or a new set is put into the member.
#include <cstdint>
#include <string>

#include "forest/ElementSetFiles.h"
#include "forest/ForestElement.h"
#include "forest/StoreyServices.h"

class THospSoubPhsMN;
class TLesTypPhsMN;
class TDrKtgPhsMN;
class TSpecPodHSPhsMN;
class TProbirkaPhsMN;
class TVornaRSHMN;
class TCisHsMN;
class TMZDHospSoubMN;
class TOrgUrMN;
class TCisSCHUMN;
class TOLHMN;
class TKodPopisMN;
class TmajetkyMN;
class TTypRozhodnutiMN;
class TVybTextMN;

// The five members cached in model files, in the order they are read and written.
enum class TPhsCache { HospSoubPhs, LesTypPhs, DrKtgPhs, SpecPodHSPhs, CisHs };
constexpr int kPhsCacheCount = 5;

class TCiselNerion : public TObecnyLesniPrvek, public TManagementSetProposals {
  SX_CLASS(TCiselNerion)
 public:
  TCiselNerion();

  THospSoubPhsMN* GetHospSoubPhsMN();
  TLesTypPhsMN* GetLesTypPhsMN();
  TDrKtgPhsMN* GetDrKtgPhsMN();
  TSpecPodHSPhsMN* GetSpecPodHSPhsMN();
  TProbirkaPhsMN* GetProbirkaPhsMN();
  TVornaRSHMN* GetVornaRSHMN();
  TCisHsMN* GetCisHsMN();
  TMZDHospSoubMN* GetMZDHospSoubMN();
  TOrgUrMN* GetOrgUr1MN();
  TOrgUrMN* GetOrgUr2MN();
  TOrgUrMN* GetOrgUr3MN();
  TCisSCHUMN* GetCisSCHUMN();
  TOLHMN* GetOLHMN();
  TKodPopisMN* GetKatastryMN();
  TmajetkyMN* GetMajetkyMN();
  TTypRozhodnutiMN* GetTypRozhodnutiMN();

  // Puts a new set into a cached member (freeing the previous one) and
  // clears the member's load-failure mark, so the set is saved again.
  void SetPhsCache(TPhsCache member, TLesniMnozina* set);
  TLesniMnozina* PhsCache(TPhsCache member);
  // The file of a cached member ("HsPhs.QAV" ...).
  static const char* PhsCacheFile(TPhsCache member);
  // The member's existing file could not be read at the last load.
  bool PhsCacheLoadFailed(TPhsCache member) const { return loadFailed_[static_cast<int>(member)]; }

  // Replaces the five cached members by their model files in Dir (Flag:
  // a missing file is reported). A member whose file gives nothing is absent.
  void LoadSetsFromDir(const std::string& dir, bool flag);
  // Writes the five cached members into Dir, two backups each; a member
  // whose file failed to load is skipped with a message.
  void SavePhsCaches(const std::string& dir);

  // The printing program's owner list: made the owner member and added as a
  // child when it is not the current one (the previous set stays a child).
  void SetMajetkyMN(TmajetkyMN* set);
  // Makes the set the manager member (freeing a previous one), added as a child.
  void SetOLHMN(TOLHMN* set);

  // The enterprise database the unit is connected to (an element implementing
  // TEnterpriseLookups); none until set.
  TElement* GetEnterpriseDatabase();
  void SetEnterpriseDatabase(TElement* database);

  // The proposed intervention of a storey; "neni soubor" without the set.
  void GetZasahDlePHS(int32_t hs, int32_t age, std::string& zasah);
  std::string GetZasahDlePHS(int32_t hs, int32_t age) override;

 private:
  enum Member {
    mHospSoubPhs, mLesTypPhs, mDrKtgPhs, mSpecPodHSPhs, mProbirkaPhs, mVornaRSH, mCisHs, mMZDHospSoub,
    mOrgUr1, mOrgUr2, mOrgUr3, mCisSCHU, mOLH, mKatastry, mMajetky, mTypRozhodnuti, mCount
  };
  static Member CacheMember(TPhsCache member);
  TElement* MemberAt(Member m);
  int32_t members_[mCount] = {};  // reference numbers: a freed set reads as none
  bool loadFailed_[kPhsCacheCount] = {};
  int32_t enterprise_ = 0;
};

class TPoznNmdDto : public TObecnyLesniPrvek {
  SX_CLASS(TPoznNmdDto)
 public:
  TPoznNmdDto();
  TVybTextMN* GetVybPoznMN();
  TVybTextMN* GetVybNMDMN();
  TVybTextMN* GetVybDTOMN();
  // VybPozn.QAV, VybNMD.QAV and VybDTO.QAV, one backup each.
  void SaveToDir(const std::string& dir);
  // The three files when VybPozn.QAV exists, else three empty lists.
  void Load(const std::string& dir);

 private:
  int32_t lists_[3] = {};
};

// The model files of a management-set folder (the five cached sets and the
// three text selections), each with the classes it may hold: its set, its
// rows, the colour descriptors a grid may give a row and the wrapper of
// older files.
const std::vector<TDataFolderFile>& PhsFolderFiles();
// The classes of one of them ("HsPhs.QAV" ...); a name that is none of them
// admits only the wrapper.
const TModelFileClasses& PhsFolderFileClasses(const std::string& fileName);

// Fills the document types from a Paradox table (Typ_Dokum, Kod, Popis);
// a pair seen before changes nothing. A failure ends the reading with one
// message naming the table and the step reached.
void LoadDocumentCodeTable(TCiselNerion& container, const std::string& tableName);
