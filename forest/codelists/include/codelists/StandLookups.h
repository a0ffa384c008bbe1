#pragma once
// Searches over the tables a data module assigns to the code-list object:
// - the forest-type table (tb_PLT_LT, indexed on LT and PLO) gives a stand
//   group's PLT code and its target management set (CIHO);
// - the stand-category table (Tb_PorKtg1, indexed on ODD, DIL, POR, ID) gives
//   a stand's categories, their texts and its special statuses, the rows of
//   its compartment, division and unit included.
// Each search leaves the range it applied on the table; the next one replaces it.
#include <cstdint>
#include <string>

namespace db {
class TDataSet;
}

// The PLT of the best row for LT and the natural forest region PLO (and its
// sub-region PLO2); empty when LT or PLO is empty or the table cannot be opened.
void FindPLT(const std::string& lt, const std::string& plo, const std::string& plo2, std::string& plt,
             db::TDataSet* table);
// FindPLT, the first two characters of LT + "-" when nothing was found,
// reduced to the group code.
void FindPLTReduced(const std::string& lt, const std::string& plo, const std::string& plo2, std::string& plt,
                    db::TDataSet* table);
// The code cut to three characters; a code of the fixed list of group members
// becomes its first two characters + "-" ("0Kd" -> "0K-").
void ReducePLTCode(const std::string& code, std::string& result);
// The CIHO of the best row as a number; 0 when none.
int32_t FindCIHO(const std::string& lt, const std::string& plo, const std::string& plo2, db::TDataSet* table);

// Category codes joined by "/" ("10" when none).
void FindKategorieVcetnePrekryvu(const std::string& odd, const std::string& dil, const std::string& por,
                                 std::string& result, db::TDataSet* table);
// Texts (column Poznamka) each followed by ";".
void FindTextyZKategPor(const std::string& odd, const std::string& dil, const std::string& por,
                        std::string& result, db::TDataSet* table);
// Special-status codes (column Org_Uroven2) joined by "/".
void FindZvlStVcetnePrekryvu(const std::string& odd, const std::string& dil, const std::string& por,
                             std::string& result, db::TDataSet* table);
