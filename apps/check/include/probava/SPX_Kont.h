#pragma once
// Probava's main form TSPX_Kont "Kontroly": one check box per numbered check,
// the buttons that run the checks, open the error views and save or load the
// choice of checks, the progress line Edit1 and the path of the check
// settings file. The form keeps the forest-unit object of the checks (made
// anew for each run), the program's 1998 data module between runs, the error
// table and the set-changed and break flags.
#include <memory>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "db/Table.h"
#include "probava/KontrolniBoxy.h"
#include "probava/NastaveniKontrol.h"
#include "ui/Forms.h"

class TButton;
class TEdit;
class TLabel;
class TLesniCelek;
class TOvr98;
class TStatusControl;
class TWorld;
class TSpx_Chyby;
class TSPXKoDAZ;
class TQuickReport1;

class TSPX_Kont : public TForm {
  SX_CLASS(TSPX_Kont)
 public:
  explicit TSPX_Kont(TComponent* owner = nullptr);
  ~TSPX_Kont() override;

  TButton *ButVse = nullptr, *ButChyb = nullptr, *ButSest = nullptr, *ButOdpojVse = nullptr,
          *ButPripojVse = nullptr, *ButDAZ = nullptr, *ButUlNast = nullptr, *ButNactKont = nullptr,
          *ButPrer = nullptr;
  TEdit* Edit1 = nullptr;      // the progress line
  TEdit* EdAdrKont = nullptr;  // the path of the check settings file
  TLabel* Label1 = nullptr;
  TLabel* LFileVersion = nullptr;
  TLabel* LPopisVerze = nullptr;
  db::TTable Tb_Chyb;          // the error table (database DB_TX98)
  db::TDataSource DTZ_Chyb;    // feeds the error grid

  // The other forms of the program, made by the program block after this one.
  void SetOvr98(std::unique_ptr<TOvr98> ovr98);
  void SetChyby(TSpx_Chyby* chyby) { chyby_ = chyby; }
  void SetKoDAZ(TSPXKoDAZ* kodaz) { kodaz_ = kodaz; }
  void SetSestava(TQuickReport1* sestava) { sestava_ = sestava; }
  TSPXKoDAZ* KoDAZ() const { return kodaz_; }

  void FormCreate();
  void FormShow();
  // The save question when the settings were changed.
  void FormClose();
  // Frees the forest-unit object and makes a new one with Edit1 as progress line.
  void NovyLesniCelek();

  // ---- the buttons
  void ButVseClick();  // the check run
  void ButChybClick();
  void ButSestClick();
  void ButOdpojVseClick();
  void ButPripojVseClick();
  void ButDAZClick();
  void ButUlNastClick();
  void ButNactKontClick();
  void ButPrerClick();

  // ---- the set of enabled checks and its file
  // The set from the ticked boxes of both forms, with 72 added when a check
  // that needs the division's P0110 rows is ticked.
  TNastaveniKontrol SestavNastaveni();
  // The same from the numbered boxes of both forms found before: a run finds
  // them once and reads their ticks for each division.
  TNastaveniKontrol SestavNastaveni(const std::vector<TCislovanyBox>& boxy);
  std::vector<TCislovanyBox> BoxyObouFormularu();
  // Every check enabled, then the file's record over it; lays out and ticks
  // the boxes of both forms.
  void NactiNastaveni(const std::string& path);
  // Saves the set into the file (after the question when `zeptat`), keeps the
  // path in rdz.ini and shows "Uloženo do souboru "...".
  void UlozNastaveni(const TNastaveniKontrol& nastaveni, const std::string& path, bool zeptat);
  void NastavSouborNastaveni(const std::string& path);
  const std::string& SouborNastaveni() const { return souborNastaveni_; }

  // Set when the user enters a check box or loads a settings file.
  bool NastaveniZmeneno = false;

  TLesniCelek* LesniCelek() const { return unit_; }
  TWorld* World() const { return world_; }
  // Whether a check run is in progress.
  bool BehKontrol() const { return running_; }

 private:
  void Progress(const std::string& text);
  void Beh();
  void PovolOvladani(bool enabled);
  void PoBehu();
  TOvr98& Modul();

  TWorld* world_ = nullptr;
  bool ownsWorld_ = false;
  TLesniCelek* unit_ = nullptr;  // held by the world's object model
  std::unique_ptr<TOvr98> ovr98_;  // the module while no unit holds it
  std::unique_ptr<TStatusControl> editBox_;
  TSpx_Chyby* chyby_ = nullptr;
  TSPXKoDAZ* kodaz_ = nullptr;
  TQuickReport1* sestava_ = nullptr;
  std::string souborNastaveni_;
  bool running_ = false;
  bool zavritPoBehu_ = false;
};

// The folder of the program's settings file rdz.ini, and the default check
// settings file there.
std::string RdzProbavy();
std::string VychoziSouborNastaveni();
