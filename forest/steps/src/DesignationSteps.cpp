// Owner-code, designation and text steps, and the conversion of one
// customer's data.
#include <string>

#include "db/DataSet.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "steps/DivisionSteps.h"
#include "steps/StepWalk.h"

using steps::Items;

void MajitelNa9Mist(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) {
    // Nine characters or fewer stay as they are. A longer code loses its tail, so codes that share
    // their first nine characters become equal.
    if (stand.MAJ_KOD.size() > 9) stand.MAJ_KOD = stand.MAJ_KOD.substr(0, 9);
  });
}

void UpravORG_UROVEN3NaJednoMisto(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) {
    // The remainder by 10 keeps the last decimal digit of the number: 123 gives "3" and 40 gives
    // "0".
    stand.SetORG_UROVEN3(std::to_string(DigitsToInt(stand.GetORG_UROVEN3()) % 10));
  });
}

// Only the compartment at index 0 is split; the others keep their stands. A division without
// compartments is left alone.
void DilceDlePorostu(TOddeleni& division) {
  TDilecMN* compartments = division.GetDilecMN();
  TDilec* first = division.GetDilecAt(0);
  if (!first) return;
  // The loop runs over a snapshot, because each stand leaves the first compartment's set on the
  // way.
  for (TPorost* stand : Items<TPorost>(first->GetPorostMN())) {
    const std::string dil = rtl::AnsiUpperCase(stand->POR);
    compartments->SetNovyPrvekVzdy(compartments->PredponaName + " " + dil);
    auto* compartment = static_cast<TDilec*>(compartments->GetAktualniPrvek());
    compartment->SetDIL(dil);
    // The stand is taken out of its old set before it joins the new one, so that freeing the first
    // compartment below does not take it along.
    first->GetPorostMN()->SetElementToRemove(stand);
    compartment->GetPorostMN()->SetNextElement(stand);
  }
  compartments->FreeElement(first);
  // The current element is set anew, since the loop moved it to the compartment added last.
  compartments->SetAktualniPrvek(division.GetDilecAt(0));
}

// The counterpart of DilceDlePorostu: DIL in lower case becomes POR, and all stands of one
// compartment get the same designation.
void PorostyDleDilcu(TOddeleni& division) {
  for (TDilec* compartment : Items<TDilec>(division.GetDilecMN()))
    for (TPorost* stand : Items<TPorost>(compartment->GetPorostMN())) stand->SetPOR(rtl::AnsiLowerCase(compartment->DIL));
}

void UberNulyVOznaceniPSK(TOddeleni& division) {
  steps::ForEachGroup(division, [](TPorost&, TPorostniSkupina& group) {
    std::string psk = group.PSK;
    // Just one leading zero turns into a blank, before the normalising: "012" is passed on as "
    // 12", "00" as " 0".
    if (!psk.empty() && psk[0] == '0') psk[0] = ' ';
    group.SetPSK(NormalizePsk(psk));
    for (TEtaz* storey : Items<TEtaz>(group.GetEtazMN())) storey->SetETAZ(NormalizeEtazNoZero(storey->ETAZ));
  });
}

void OznaceniPSKzEtazi(TOddeleni& division) {
  steps::ForEachGroup(division, [](TPorost&, TPorostniSkupina& group) {
    // The storeys get their new designations first, so GetPSKzEtazi3 works on the normalised ones.
    for (TEtaz* storey : Items<TEtaz>(group.GetEtazMN())) storey->SetETAZ(NormalizeEtazNoZero(storey->ETAZ));
    group.SetPSK(group.GetPSKzEtazi3());
  });
}

void SmazXXXvv(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) {
    TPorostniSkupinaMN* groups = stand.GetPorostniSkupinaMN();
    for (TPorostniSkupina* group : Items<TPorostniSkupina>(groups)) {
      // Designations are held normalised, with blanks around short ones.
      const std::string psk = rtl::AnsiUpperCase(group->PSK);
      if (rtl::Trim(psk) == "XXX" || RemoveSpaces(psk) == "VV") {
        groups->FreeElement(group);
        // The group is gone, so its storeys must not be touched any more.
        continue;
      }
      TEtazMN* storeys = group->GetEtazMN();
      for (TEtaz* storey : Items<TEtaz>(storeys)) {
        const std::string etaz = rtl::Trim(rtl::AnsiUpperCase(storey->ETAZ));
        // A group that loses all its storeys here stays in the stand.
        if (etaz == "XXX" || etaz == "XX") storeys->FreeElement(storey);
      }
    }
  });
}

// POR is only put in lower case; the equals sign goes from the stand text and from the
// designations and texts below the stand.
void SmazRovnaSe(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) {
    stand.SetPOR(rtl::AnsiLowerCase(stand.POR));
    stand.SetPOR_TEXT_Vse(RemoveChar(stand.GetPOR_TEXT_Vse(), '='));
    for (TPorostniSkupina* group : Items<TPorostniSkupina>(stand.GetPorostniSkupinaMN())) {
      group->SetPSK(RemoveChar(group->PSK, '='));
      group->PSK_TEXT = RemoveChar(group->PSK_TEXT, '=');
      for (TEtaz* storey : Items<TEtaz>(group->GetEtazMN())) storey->SetETAZ(RemoveChar(storey->ETAZ, '='));
    }
  });
}

void DoplnStareOznDoPSK_TEXT(TOddeleni& division) {
  static const std::string kMarker = "Pův.ozn:";
  steps::ForEachGroup(division, [](TPorost&, TPorostniSkupina& group) {
    // The old entry runs from the marker to the next semicolon: "abc Pův.ozn:12a; def" becomes
    // "abc  def". Removing it first keeps a repeated run from piling up entries.
    if (group.PSK_TEXT.find(kMarker) != std::string::npos) {
      std::string before, after, oldEntry, rest;
      SplitAtStr(group.PSK_TEXT, kMarker, before, after);
      SplitAtStr(after, ";", oldEntry, rest);
      group.PSK_TEXT = before + rest;
    }
    // With a blank StareOzn nothing is appended, yet an earlier entry has already been removed.
    if (!RemoveSpaces(group.StareOzn).empty())
      group.PSK_TEXT = rtl::Trim(group.PSK_TEXT) + " " + kMarker + group.StareOzn + ";";
  });
}

void NahradTextVPopisech(TOddeleni& division, const std::string& from, const std::string& to) {
  // An empty search text has nothing to replace, so the step ends before touching the texts.
  if (from.empty()) return;
  steps::ForEachStand(division, [&](TPorost& stand) {
    stand.SetPOR_TEXT_Vse(ReplaceText(stand.GetPOR_TEXT_Vse(), from, to));
    for (TPorostniSkupina* group : Items<TPorostniSkupina>(stand.GetPorostniSkupinaMN()))
      group->PSK_TEXT = ReplaceText(group->PSK_TEXT, from, to);
  });
}

void NactiTextyPorostuZTabulky(TOddeleni& division, db::TDataSet& table) {
  const std::string odd = std::to_string(division.ODD);
  for (TDilec* compartment : Items<TDilec>(division.GetDilecMN()))
    for (TPorost* stand : Items<TPorost>(compartment->GetPorostMN())) {
      // After SetKey the assignments fill the search key and do not edit a record. The table's
      // active index has to cover these three fields.
      table.SetKey();
      table.FieldByName("ODD").SetAsString(odd);
      table.FieldByName("DIL").SetAsString(compartment->DIL);
      table.FieldByName("POR").SetAsString(stand->POR);
      table.GotoNearest();
      const std::string rowOdd = rtl::Trim(table.FieldByName("ODD").AsString());
      const std::string rowDil = table.FieldByName("DIL").AsString();
      const std::string rowPor = table.FieldByName("POR").AsString();
      // GotoNearest also stops at a neighbouring row when the key is absent, so the row found is
      // compared again. Blanks in DIL and POR do not count, but case does; an unmatched stand
      // keeps its text.
      if (rowOdd == odd && RemoveSpaces(rowDil) == RemoveSpaces(compartment->DIL) &&
          RemoveSpaces(rowPor) == RemoveSpaces(stand->POR))
        stand->SetPOR_TEXT_Vse(table.FieldByName("POR_TEXT_string").AsString());
      else
        rtl::ShowMessage("nenašel jsem skupinu " + stand->GetCeleOznaceni() + "\"" + rowOdd + "\"" + rowDil + "\"" +
                         rowPor + "\"");
    }
}

void UpravDendrix(TOddeleni& division) {
  for (TDilec* compartment : Items<TDilec>(division.GetDilecMN())) compartment->SetDIL("A");
  steps::ForEachStand(division, [](TPorost& stand) { stand.SetPOR(rtl::AnsiLowerCase(stand.POR)); });
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    TDrevinaMN* rows = storey.GetDrevinaMN();
    for (TDrevina* row : Items<TDrevina>(rows))
      if (rtl::Trim(row->DR_ZKR) == "BOR") row->SetDR_ZKR("BO ");
    // A fresh snapshot allows rows to be freed during the walk. For a missing set it is empty, so
    // FreeElement is not reached through a null pointer.
    for (TDrevina* row : Items<TDrevina>(rows)) {
      const std::string code = rtl::Trim(row->DR_ZKR);
      if (code == "000" || code == "???") rows->FreeElement(row);
    }
    TZalesneniMN* planting = storey.GetZalesneniMN();
    for (TZalesneni* row : Items<TZalesneni>(planting))
      if (rtl::Trim(row->ZAL_DR) == "BOR") row->SetZAL_DR("BO ");
    // The limit catches shares that are zero but for a rounding remainder, and negative ones too:
    // 0.0005 is freed, 0.001 stays.
    for (TZalesneni* row : Items<TZalesneni>(planting))
      if (row->ZAL_DR_P < 0.001) planting->FreeElement(row);
  });
}
