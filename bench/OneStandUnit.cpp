/*
 * Builds one division in memory from the top down, each level adding a child with SetNovyPrvek and
 * filling it through Current(), then hands the whole tree to UlozOddeleni_DB98, which saves it
 * through a module opened on tables created beforehand.
 */
#include "OneStandUnit.h"

#include "forest/PlanHierarchy.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"

namespace bench {

std::string GroupDesignation(int i) {
  static const char kSymbols[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string d(3, '0');
  // Base 36, filled from the right: 37 leaves remainder 1, then 1, then 0, giving "011". From
  // 46,656 on the higher digits are lost and designations repeat, starting again at "000".
  for (int k = 2; k >= 0; --k, i /= 36) d[size_t(k)] = kSymbols[i % 36];
  return d;
}

void WriteOneStandOfGroups(const std::string& dataDir, int groups) {
  CreateDataTables98(dataDir);
  TOddeleni division;
  division.SetName("1");
  division.ODD = 1;
  TDilecMN* compartments = division.GetDilecMN();
  compartments->SetNovyPrvek("a");
  compartments->Current()->DIL = "a";
  TPorostMN* stands = compartments->Current()->GetPorostMN();
  stands->SetNovyPrvek("1");
  TPorost* stand = stands->Current();
  stand->POR = "1";
  TPorostniSkupinaMN* set = stand->GetPorostniSkupinaMN();
  for (int i = 0; i < groups; ++i) {
    const std::string psk = GroupDesignation(i);
    set->SetNovyPrvek(psk);
    TPorostniSkupina* group = set->Current();
    group->SetPSK(psk);
    group->Plocha = group->Plocha0 = group->Vymera = 1.5;
    group->GetEtazMN()->SetNovyPrvek("01");
    TEtaz* storey = group->GetEtazMN()->Current();
    storey->ETAZ_PS = storey->ETAZ_PP = 1.5;
    storey->GetDrevinaMN()->SetNovyPrvek("SM");
    storey->GetDrevinaMN()->Current()->ZAST = 100;
  }
  TOvr98 module;
  module.FormCreate();
  UlozOddeleni_DB98(&division, module, false);
  module.PostAndCloseDataTables();
}

}  // namespace bench
