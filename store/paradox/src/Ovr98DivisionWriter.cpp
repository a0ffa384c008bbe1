// The division writer of the 1998 layout: a new division appended whole, and
// the changes of a loaded division (edited rows rewritten, new rows
// appended). The columns of each row are written by the row writers.
#include "Ovr98RowSupport.h"

#include <array>
#include <functional>

#include "db/DeferredFlush.h"
#include "db/SaveJournal.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Hooks.h"
#include "store/Ovr98RowIO.h"
#include "store/SaveAllOrNothing.h"
#include "store/TableRoutines.h"

namespace {

// The handlers of DREVINA and the thinning and final-cut views that give
// new rows defaults and proposal rows; detached while the writer works and
// attached again on every way out.
class TDetachedRowEvents {
 public:
  // The four handlers of each table go into slots 0 to 3 in the order AfterInsert, AfterOpen,
  // AfterPost, BeforeInsert. Restore puts them back by the same numbers, so the two lists must
  // change together. The table addresses are kept, so `m` must outlive this object.
  explicit TDetachedRowEvents(TOvr98& m) : tables_{&m.TB_DR, &m.TB_NAVRH, &m.TB_TEZOB} {
    for (size_t i = 0; i < tables_.size(); ++i) {
      db::TTable& t = *tables_[i];
      saved_[i] = {std::move(t.AfterInsert), std::move(t.AfterOpen), std::move(t.AfterPost), std::move(t.BeforeInsert)};
      // Set to empty explicitly: a moved-from handler is not bound to be empty, and one left
      // behind could still fire.
      t.AfterInsert = t.AfterOpen = t.AfterPost = t.BeforeInsert = nullptr;
    }
  }
  ~TDetachedRowEvents() { Restore(); }
  TDetachedRowEvents(const TDetachedRowEvents&) = delete;
  TDetachedRowEvents& operator=(const TDetachedRowEvents&) = delete;

  void Restore() {
    // Restore may be called early and runs again from the destructor. Without this flag the second
    // pass would move the already emptied slots over the live handlers.
    if (restored_) return;
    restored_ = true;
    for (size_t i = 0; i < tables_.size(); ++i) {
      db::TTable& t = *tables_[i];
      t.AfterInsert = std::move(saved_[i][0]);
      t.AfterOpen = std::move(saved_[i][1]);
      t.AfterPost = std::move(saved_[i][2]);
      t.BeforeInsert = std::move(saved_[i][3]);
    }
  }

 private:
  std::array<db::TTable*, 3> tables_;
  std::array<std::array<db::TDataSet::TDataSetNotifyEvent, 4>, 3> saved_;
  bool restored_ = false;
};

// The storey hook for a storey row just appended: a row posted already has
// its views ranged on it now; one that waits for its values has them ranged
// when UlozRadekEtaze_DB98 posts it (or fails to), before they are used.
void RangeViewsOfPostedStorey(TOvr98& m) {
  // An empty hook is skipped, and so is a row still in dsInsert, which is not posted yet.
  if (m.StoreyHook && m.TB_ETAZ.State() != db::dsInsert) m.StoreyHook();
}

// Collects the children into a list of its own, so a loop over it does not walk the set itself. A
// null set gives an empty list, which lets callers pass the Existing... getters without a check,
// and an element that is not an E is left out. The pointers still belong to the set.
template <class E, class S>
std::vector<E*> ChildrenOf(S* set) {
  std::vector<E*> out;
  if (!set) return out;
  for (TElement* e : set->Prvky())
    if (auto* x = rowio::CastTo<E>(e)) out.push_back(x);
  return out;
}

std::string DesignationOf(TObecnyLesniPrvek& e) { return e.GetPropValue("CeleOznaceni"); }

TStatusControl* ProgressBoxOf(TDilec* compartment) {
  // A compartment with no owning division has no box, and nullptr is handed on to ShowStatusText.
  TOddeleni* division = compartment->OwnerOddeleni();
  return division ? DivisionProgressBox(*division) : nullptr;
}

// The changes of a loaded division; every element that cannot be stored is
// reported and makes the result false.
class TChangesWriter {
 public:
  // The writer goes down from Compartment through Stand, Group and Storey to Species. Each level
  // places its table on the element's own row before it turns to the children. It returns early
  // when that row cannot be written or found, so nothing is stored below a parent that has no
  // place in the tables.
  TChangesWriter(TOvr98& m, bool bezBarev) : m_(m), bezBarev_(bezBarev) {}
  bool Ok() const { return ok_; }

  // Runs one write step and tells whether it finished. An ordinary exception is reported and stops
  // here, so the siblings of the failed element are still tried. The failure is remembered in ok_,
  // which is never set back to true.
  bool Guarded(TObecnyLesniPrvek& e, const std::function<void()>& write) {
    try {
      write();
      return true;
    } catch (const EOvr98Terminated&) {
      throw;
    } catch (const std::exception& ex) {
      ok_ = false;
      ReportSaveError("Chyba při ukládání : " + DesignationOf(e), ex);
      return false;
    }
  }
  // `what` brings its own trailing space, as the designation is joined straight to it: "porost "
  // gives "Nemužu nastavit porost " and then the name.
  void NotFound(const char* what, TObecnyLesniPrvek& e) {
    ok_ = false;
    rtl::ShowMessage(std::string("Nemužu nastavit ") + what + DesignationOf(e));
  }

  void Compartment(TDilec& c) {
    const bool isNew = c.GetBylNoveVytvoren();
    // The ids are read between the append and the column write, so the element already carries
    // those of its new row when its columns are written and when it is looked up below.
    if (isNew && !Guarded(c, [&] {
          m_.AppendCompartmentRow();
          m_.ReadRowIds(c, m_.TB_DL);
          UlozRadekDilce_DB98(&c, m_, bezBarev_);
        }))
      return;
    // The row is looked up for new, edited and unchanged compartments alike, because the stands
    // below need TB_DL standing on it.
    if (!m_.GotoCompartmentRow(c)) return NotFound("dilec ", c);
    // A new compartment is left out here, as its columns were written by the branch above.
    if (c.BylEditovan && !isNew && !Guarded(c, [&] {
          m_.TB_DL.Edit();
          UlozRadekDilce_DB98(&c, m_, bezBarev_);
        }))
      return;
    // The recursive test lets in a stand that is unchanged itself but has a change below. If only
    // one species was edited, its compartment, stand and storey are located but not rewritten, its
    // group is rewritten, and then the species row is.
    for (TPorost* s : ChildrenOf<TPorost>(c.ExistingPorostMN()))
      if (s->GetBylEditovanNeboNoveVytvorenRekurz()) Stand(*s);
  }

 private:
  void Stand(TPorost& s) {
    const bool isNew = s.GetBylNoveVytvoren();
    if (isNew && !Guarded(s, [&] {
          m_.AppendStandRow();
          m_.ReadRowIds(s, m_.TB_Porost);
          UlozRadekPorostu_DB98(&s, m_, bezBarev_);
        }))
      return;
    if (!m_.GotoStandRow(s)) return NotFound("porost ", s);
    if (s.BylEditovan && !isNew && !Guarded(s, [&] {
          m_.TB_Porost.Edit();
          UlozRadekPorostu_DB98(&s, m_, bezBarev_);
        }))
      return;

    // The three land loops differ only in table, label and row routines, so these are passed to
    // Land as callbacks. The callbacks capture by reference, which holds because Land runs them
    // before it returns.
    for (TBezlesi* b : ChildrenOf<TBezlesi>(s.ExistingBezlesiMN()))
      Land(*b, m_.Tb_BZL, "bezlesí ", [&] { m_.AppendUnstockedRow(); }, [&] { return m_.GotoUnstockedRow(*b); },
           [&] { UlozRadekBezlesi_DB98(b, m_, bezBarev_); });
    for (TJinyPozemek* j : ChildrenOf<TJinyPozemek>(s.ExistingJinyPozemekMN()))
      Land(*j, m_.Tb_jine, "jiný pozemek ", [&] { m_.AppendOtherLandRow(); },
           [&] { return m_.GotoOtherLandRow(*j); }, [&] { UlozRadekJinehoPozemku_DB98(j, m_, bezBarev_); });
    for (TOstatni* o : ChildrenOf<TOstatni>(s.ExistingOstatniMN()))
      Land(*o, m_.Tb_OST, "ostatní plochu ", [&] { m_.AppendOtherAreaRow(); },
           [&] { return m_.GotoOtherAreaRow(*o); }, [&] { UlozRadekOstatni_DB98(o, m_, bezBarev_); });

    // Categories are judged by their own flags alone. One that fails or is not found does not stop
    // the next.
    for (TKategorie1* k : ChildrenOf<TKategorie1>(s.ExistingKategorie1MN())) {
      if (k->GetBylNoveVytvoren()) {
        Guarded(*k, [&] {
          m_.AppendCategoryRow();
          m_.ReadRowIds(*k, m_.TB_PREKRYV1);
          UlozRadekKategorie_DB98(k, m_, bezBarev_);
        });
      } else if (k->BylEditovan) {
        if (!m_.GotoCategoryRow(*k)) {
          NotFound("kategorii ", *k);
          continue;
        }
        Guarded(*k, [&] {
          m_.TB_PREKRYV1.Edit();
          UlozRadekKategorie_DB98(k, m_, bezBarev_);
        });
      }
    }

    // A status of the stand is also kept in the stand's own row.
    for (TZvlSt* z : ChildrenOf<TZvlSt>(s.ExistingZvlStMN())) {
      if (z->GetBylNoveVytvoren()) {
        Guarded(*z, [&] {
          // The stand's row is written in the same guarded step and before the status row is
          // appended, so a failure there leaves the status unappended.
          m_.TB_Porost.Edit();
          UlozRadekPorostu_DB98(&s, m_, bezBarev_);
          m_.AppendSpecialStatusRow();
          m_.ReadRowIds(*z, m_.Tb_ZvlSt);
          UlozRadekZvlSt_DB98(z, m_, bezBarev_);
        });
      } else if (z->BylEditovan) {
        // The lookup comes before the stand's row is edited, so a status that is not found causes
        // no rewrite of the stand.
        if (!m_.GotoSpecialStatusRow(*z)) {
          NotFound("zvláštní statut ", *z);
          continue;
        }
        Guarded(*z, [&] {
          m_.TB_Porost.Edit();
          UlozRadekPorostu_DB98(&s, m_, bezBarev_);
          m_.Tb_ZvlSt.Edit();
          UlozRadekZvlSt_DB98(z, m_, bezBarev_);
        });
      }
    }

    for (TPorostniSkupina* g : ChildrenOf<TPorostniSkupina>(s.ExistingPorostniSkupinaMN()))
      if (g->GetBylEditovanNeboNoveVytvorenRekurz()) Group(*g);
  }

  void Land(TLesniPlosnyNeporostniPrvek& e, db::TTable& table, const char* what, const std::function<void()>& append,
            const std::function<bool()>& locate, const std::function<void()>& write) {
    // `append` and `table` must belong together, since the ids of the new row are read from
    // `table`. A failure touches only this element, and the caller's loop goes on.
    if (e.GetBylNoveVytvoren()) {
      Guarded(e, [&] {
        append();
        m_.ReadRowIds(e, table);
        write();
      });
    } else if (e.GetBylEditovanNeboNoveVytvorenRekurz()) {
      if (!locate()) return NotFound(what, e);
      Guarded(e, [&] {
        table.Edit();
        write();
      });
    }
  }

  // The stand group's row and notes are rewritten whenever anything below it changed.
  void Group(TPorostniSkupina& g) {
    const bool isNew = g.GetBylNoveVytvoren();
    if (isNew && !Guarded(g, [&] {
          m_.AppendStandGroupRow();
          m_.AppendStandGroupNoteRow();
          m_.ReadRowIds(g, m_.TB_SK);
          UlozRadekSkupiny_DB98(&g, m_, bezBarev_);
        }))
      return;
    if (!m_.GotoStandGroupRow(g)) return NotFound("porostní skupinu ", g);
    // BylEditovan is not asked here, unlike for a stand or a storey: Group is entered only when
    // the group or something below it is new or edited, and either is reason enough to rewrite.
    if (!isNew && !Guarded(g, [&] {
          m_.TB_SK.Edit();
          UlozRadekSkupiny_DB98(&g, m_, bezBarev_);
        }))
      return;
    for (TEtaz* e : ChildrenOf<TEtaz>(g.ExistingEtazMN()))
      if (e->GetBylEditovanNeboNoveVytvorenRekurz()) Storey(*e);
  }

  void Storey(TEtaz& e) {
    const bool isNew = e.GetBylNoveVytvoren();
    if (isNew && !Guarded(e, [&] {
          m_.AppendStoreyRow();
          m_.ReadRowIds(e, m_.TB_ETAZ);
          RangeViewsOfPostedStorey(m_);
          UlozRadekEtaze_DB98(&e, m_, bezBarev_);
        }))
      return;
    if (!m_.GotoStoreyRow(e)) return NotFound("etáž ", e);
    // Run for an unchanged storey as well, since the rows below are looked up and appended in
    // views ranged on the storey that is current now.
    if (m_.StoreyHook) m_.StoreyHook();
    if (e.BylEditovan && !isNew) {
      if (!Guarded(e, [&] { UlozRadekEtaze_DB98(&e, m_, bezBarev_); })) return;
      // The storey's values are kept on its species' proposal rows too.
      for (TDrevina* d : ChildrenOf<TDrevina>(e.ExistingDrevinaMN())) d->BylEditovan = true;
    }
    for (TZalesneni* z : ChildrenOf<TZalesneni>(e.ExistingZalesneniMN())) {
      if (z->GetBylNoveVytvoren()) {
        Guarded(*z, [&] {
          m_.AppendNavrhRow();
          m_.ReadRowIds(*z, m_.Tb_navrh1);
          UlozRadekZalesneni_DB98(z, m_, bezBarev_);
        });
      } else if (z->BylEditovan) {
        if (!m_.GotoAfforestationRow(*z)) {
          NotFound("zalesnění ", *z);
          continue;
        }
        // TB_ETAZ and the afforestation rows are handed to their row writers without an Edit call
        // here, unlike the other edited rows.
        Guarded(*z, [&] { UlozRadekZalesneni_DB98(z, m_, bezBarev_); });
      }
    }
    for (TDrevina* d : ChildrenOf<TDrevina>(e.ExistingDrevinaMN()))
      if (d->GetBylEditovanNeboNoveVytvorenRekurz()) Species(*d);
  }

  void Species(TDrevina& d) {
    // The trace collects step numbers and is shown if an exception ends the work, so the last
    // number tells how far it got. A new species whose append throws shows "1 2 3"; an existing
    // one whose lookup throws shows "1 2 6". Steps 9 to 19 repeat for each damage row.
    std::string trace = "caj" + d.GetCeleOznaceni() + "**";
    try {
      trace += " 1";
      const bool isNew = d.GetBylNoveVytvoren();
      trace += " 2";
      if (isNew) {
        trace += " 3";
        m_.AppendSpeciesRow();
        trace += " 4";
        m_.ReadRowIds(d, m_.TB_DR);
        UlozRadekDreviny_DB98(&d, m_, bezBarev_);
        trace += " 5";
      }
      trace += " 6";
      if (!m_.GotoSpeciesRow(d)) return NotFound("dřevinu ", d);
      trace += " 7";
      if (d.BylEditovan && !isNew) {
        m_.TB_DR.Edit();
        UlozRadekDreviny_DB98(&d, m_, bezBarev_);
        trace += " 8";
      }
      for (TPoskozeni* p : ChildrenOf<TPoskozeni>(d.ExistingPoskozeniMN())) {
        trace += " 9";
        if (p->GetBylNoveVytvoren()) {
          trace += " 10";
          m_.AppendDamageRow();
          trace += " 11";
          // A damage row is tied to its species through Vazba and gets no id of its own, so
          // ReadRowIds is not called and RId is zero.
          p->Vazba = d.RId;
          p->RId = 0;
          trace += " 12";
          UlozRadekPoskozeni_DB98(p, m_, bezBarev_);
          trace += " 13";
        } else if (p->BylEditovan) {
          trace += " 14";
          if (!m_.GotoDamageRow(*p)) {
            NotFound("poškození ", *p);
            // A damage row that is not found is skipped alone, while an exception in one ends the
            // whole species with its remaining damage rows.
            continue;
          }
          trace += " 15";
          m_.Tb_Poskoz.Edit();
          trace += " 16";
          UlozRadekPoskozeni_DB98(p, m_, bezBarev_);
          trace += " 17";
          trace += " 18";
        }
        trace += " 19";
      }
      trace += " 20";
    } catch (const EOvr98Terminated&) {
      throw;
    } catch (const std::exception&) {
      ok_ = false;
      rtl::ShowMessage(trace);
    }
  }

  TOvr98& m_;
  bool bezBarev_;
  bool ok_ = true;
};

}  // namespace

// ---- Appending whole elements

void PridejDilec_DB98(TDilec* Element, TOvr98& Ovr98, bool BezBarev) {
  // The Pridej functions append parent before child and catch nothing, so an exception ends the
  // whole append. They look up no row again, unlike the changes writer.
  Ovr98.AppendCompartmentRow();
  Ovr98.ReadRowIds(*Element, Ovr98.TB_DL);
  UlozRadekDilce_DB98(Element, Ovr98, BezBarev);
  TStatusControl* box = ProgressBoxOf(Element);
  for (TPorost* s : ChildrenOf<TPorost>(Element->ExistingPorostMN())) {
    ShowStatusText("Pred uloz porost  " + s->GetCeleOznaceni(), box);
    PridejPorost_DB98(s, Ovr98, BezBarev);
  }
}

void PridejPorost_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev) {
  Ovr98.AppendStandRow();
  Ovr98.ReadRowIds(*Element, Ovr98.TB_Porost);
  UlozRadekPorostu_DB98(Element, Ovr98, BezBarev);
  for (TKategorie1* k : ChildrenOf<TKategorie1>(Element->ExistingKategorie1MN())) PridejKategorie_DB98(k, Ovr98, BezBarev);
  // The stand's row was written just above with its statuses in memory, so it needs no rewrite for
  // each status as in the changes writer.
  for (TZvlSt* z : ChildrenOf<TZvlSt>(Element->ExistingZvlStMN())) PridejZvlSt_DB98(z, Ovr98, BezBarev);
  for (TBezlesi* b : ChildrenOf<TBezlesi>(Element->ExistingBezlesiMN())) PridejBezlesi_DB98(b, Ovr98, BezBarev);
  for (TPorostniSkupina* g : ChildrenOf<TPorostniSkupina>(Element->ExistingPorostniSkupinaMN()))
    PridejSkupinu_DB98(g, Ovr98, BezBarev);
  for (TJinyPozemek* j : ChildrenOf<TJinyPozemek>(Element->ExistingJinyPozemekMN()))
    PridejJinyPozemek_DB98(j, Ovr98, BezBarev);
  for (TOstatni* o : ChildrenOf<TOstatni>(Element->ExistingOstatniMN())) PridejOstatni_DB98(o, Ovr98, BezBarev);
}

void PridejKategorie_DB98(TKategorie1* Element, TOvr98& Ovr98, bool BezBarev) {
  Ovr98.AppendCategoryRow();
  Ovr98.ReadRowIds(*Element, Ovr98.TB_PREKRYV1);
  UlozRadekKategorie_DB98(Element, Ovr98, BezBarev);
}

void PridejZvlSt_DB98(TZvlSt* Element, TOvr98& Ovr98, bool BezBarev) {
  Ovr98.AppendSpecialStatusRow();
  Ovr98.ReadRowIds(*Element, Ovr98.Tb_ZvlSt);
  UlozRadekZvlSt_DB98(Element, Ovr98, BezBarev);
}

void PridejBezlesi_DB98(TBezlesi* Element, TOvr98& Ovr98, bool BezBarev) {
  Ovr98.AppendUnstockedRow();
  Ovr98.ReadRowIds(*Element, Ovr98.Tb_BZL);
  UlozRadekBezlesi_DB98(Element, Ovr98, BezBarev);
}

void PridejJinyPozemek_DB98(TJinyPozemek* Element, TOvr98& Ovr98, bool BezBarev) {
  Ovr98.AppendOtherLandRow();
  Ovr98.ReadRowIds(*Element, Ovr98.Tb_jine);
  UlozRadekJinehoPozemku_DB98(Element, Ovr98, BezBarev);
}

void PridejOstatni_DB98(TOstatni* Element, TOvr98& Ovr98, bool BezBarev) {
  Ovr98.AppendOtherAreaRow();
  Ovr98.ReadRowIds(*Element, Ovr98.Tb_OST);
  UlozRadekOstatni_DB98(Element, Ovr98, BezBarev);
}

void PridejSkupinu_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool BezBarev) {
  Ovr98.AppendStandGroupRow();
  Ovr98.ReadRowIds(*Element, Ovr98.TB_SK);
  UlozRadekSkupiny_DB98(Element, Ovr98, BezBarev);
  for (TEtaz* e : ChildrenOf<TEtaz>(Element->ExistingEtazMN())) PridejEtaz_DB98(e, Ovr98, BezBarev);
}

void PridejEtaz_DB98(TEtaz* Element, TOvr98& Ovr98, bool BezBarev) {
  Ovr98.AppendStoreyRow();
  Ovr98.ReadRowIds(*Element, Ovr98.TB_ETAZ);
  RangeViewsOfPostedStorey(Ovr98);
  UlozRadekEtaze_DB98(Element, Ovr98, BezBarev);
  TDrevinaMN* species = Element->ExistingDrevinaMN();
  // Computed once over the whole set before the first species row is written, so that the rows are
  // stored with the results.
  if (species) species->ComputePLOCHA_DREVINY();
  for (TDrevina* d : ChildrenOf<TDrevina>(species)) PridejDrevinu_DB98(d, Ovr98, BezBarev);
  for (TZalesneni* z : ChildrenOf<TZalesneni>(Element->ExistingZalesneniMN())) PridejZalesneni_DB98(z, Ovr98, BezBarev);
}

void PridejDrevinu_DB98(TDrevina* Element, TOvr98& Ovr98, bool BezBarev) {
  Ovr98.AppendSpeciesRow();
  Ovr98.ReadRowIds(*Element, Ovr98.TB_DR);
  UlozRadekDreviny_DB98(Element, Ovr98, BezBarev);
  for (TPoskozeni* p : ChildrenOf<TPoskozeni>(Element->ExistingPoskozeniMN())) PridejPoskozeni_DB98(p, Ovr98, BezBarev);
}

void PridejPoskozeni_DB98(TPoskozeni* Element, TOvr98& Ovr98, bool BezBarev) {
  Ovr98.AppendDamageRow();
  // The link is read from the species table itself, so TB_DR must still stand on the row of the
  // species that owns this damage.
  Element->Vazba = Ovr98.TB_DR.FieldByName("ID").AsInteger();
  Element->RId = 0;
  UlozRadekPoskozeni_DB98(Element, Ovr98, BezBarev);
}

void PridejZalesneni_DB98(TZalesneni* Element, TOvr98& Ovr98, bool BezBarev) {
  Ovr98.AppendNavrhRow();
  Ovr98.ReadRowIds(*Element, Ovr98.Tb_navrh1);
  UlozRadekZalesneni_DB98(Element, Ovr98, BezBarev);
}

// ---- Divisions

namespace {

std::string DivisionUnit(const TOddeleni& odd) { return "oddělení " + std::to_string(odd.ODD); }

// Appends a division never stored; false when a row could not be written
// (reported).
bool PridejOddeleni_DB98(TOddeleni& odd, TOvr98& Ovr98, bool BezBarev) {
  // RowWriteErrors keeps counting across saves, so only its growth matters: 2 before and 2 after
  // is success, 2 before and 3 after is failure.
  const int errorsBefore = Ovr98.RowWriteErrors;
  TStatusControl* box = DivisionProgressBox(odd);
  const std::string number = std::to_string(odd.ODD);
  ShowStatusText("V UlozOddeleni_DB98 " + number, box);
  TDetachedRowEvents detached(Ovr98);
  // Each table the division touches is written once, at the end; so are
  // the ID counters.
  db::TDeferredFlushes flushes;
  // Declared after `flushes` and so destroyed before it when an exception leaves the function.
  THeldIds ids(Ovr98.TB_ID);
  ShowStatusText("Pred uloz polozky " + number, box);
  Ovr98.AppendDivisionRow();
  Ovr98.ReadRowIds(odd, Ovr98.TB_ODD);
  UlozRadekOddeleni_DB98(&odd, Ovr98, BezBarev);
  ShowStatusText("Za uloz polozky " + number, box);
  for (TDilec* c : ChildrenOf<TDilec>(odd.GetDilecMN())) {
    ShowStatusText("Pred uloz dilec  " + number + c->DIL, box);
    PridejDilec_DB98(c, Ovr98, BezBarev);
    ShowStatusText("Za uloz dilec  " + number + c->DIL, box);
  }
  try {
    // The held ids are finished first, so that the counters they write are still covered by the
    // flush that follows.
    ids.Finish();
    flushes.Finish();
  } catch (const std::exception& e) {
    // The failure goes into the same counter the result is taken from, so the function returns
    // false without throwing.
    ++Ovr98.RowWriteErrors;
    ReportSaveError("Chyba při ukládání : " + DesignationOf(odd), e);
  }
  ShowStatusText("Pred afterInsert " + number, box);
  // The handlers return before the closing status text; the destructor then finds nothing to do
  // and serves only the exits by exception.
  detached.Restore();
  ShowStatusText("Koncim UlozOddeleni_DB98 " + number, box);
  return Ovr98.RowWriteErrors == errorsBefore;
}

bool UlozZmenyOddeleniVUlozeni(TOddeleni& odd, TOvr98& Ovr98, bool BezBarev) {
  const int errorsBefore = Ovr98.RowWriteErrors;
  // An RId of -1 marks a division that was never stored. It has no row to look up, so it is
  // appended whole.
  if (odd.RId == -1) return PridejOddeleni_DB98(odd, Ovr98, BezBarev);
  const std::string notFound = " Nepodařilo se mi nastavit oddělení " + std::to_string(odd.ODD) +
                               " pravděpodobně není vyplněna vazba v tabulce ODDELENI.DB. Změny nebudou uloženy.";
  // Checked before any handler is detached or any flush is held, so this exit has nothing to undo.
  if (!Ovr98.GotoDivisionRow(odd)) {
    rtl::ShowMessage(notFound);
    return false;
  }
  TDetachedRowEvents detached(Ovr98);
  db::TDeferredFlushes flushes;
  THeldIds ids(Ovr98.TB_ID);
  TChangesWriter writer(Ovr98, BezBarev);
  // The result of this step is not asked: the compartments are still gone through, so their errors
  // are reported in the same run, and Ok() keeps the failure.
  if (odd.BylEditovan)
    writer.Guarded(odd, [&] {
      Ovr98.TB_ODD.Edit();
      UlozRadekOddeleni_DB98(&odd, Ovr98, BezBarev);
    });
  for (TDilec* c : ChildrenOf<TDilec>(odd.GetDilecMN()))
    if (c->GetBylEditovanNeboNoveVytvorenRekurz()) writer.Compartment(*c);
  // Finished even after earlier failures. An exception here is reported under the division's name
  // and makes Ok() false.
  writer.Guarded(odd, [&] {
    ids.Finish();
    flushes.Finish();
  });
  // Both are needed: Ok() covers exceptions and rows not found, the counter covers the errors
  // counted in RowWriteErrors during this save.
  return writer.Ok() && Ovr98.RowWriteErrors == errorsBefore;
}

// The columns the save writes are added before the save starts: a save
// taken into one already under way finds them added by its starter.
void UpgradeOutsideSave(TOvr98& Ovr98) {
  if (!db::TSaveJournal::Active()) Ovr98.UpgradeBeforeSave();
}

}  // namespace

// Each division is saved all or nothing: a failed save leaves the tables as
// before it (reported), never a division half written.
bool UlozOddeleni_DB98(TOddeleni* Oddeleni, TOvr98& Ovr98, bool BezBarev) {
  UpgradeOutsideSave(Ovr98);
  // The callback's result decides the outcome: false from it counts as a failed save, just as the
  // reported row errors mean it to.
  return Ovr98.SaveAllOrNothing(DivisionUnit(*Oddeleni),
                                [&] { return PridejOddeleni_DB98(*Oddeleni, Ovr98, BezBarev); });
}

bool UlozZmenyOddeleni_DB98(TOddeleni* Oddeleni, TOvr98& Ovr98, bool BezBarev) {
  UpgradeOutsideSave(Ovr98);
  // This entry also accepts a division never stored, which is then appended inside the same
  // all-or-nothing step.
  return Ovr98.SaveAllOrNothing(DivisionUnit(*Oddeleni),
                                [&] { return UlozZmenyOddeleniVUlozeni(*Oddeleni, Ovr98, BezBarev); });
}
