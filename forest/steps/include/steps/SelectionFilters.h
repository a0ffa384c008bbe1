#pragma once
// The cutting of the selection routines: one filter per criterion, each
// keeping the matching stands or area elements of a division and freeing
// the others at the same index; the owners' areas that the owner-size
// criterion needs; the removal of empty stands and compartments; and the
// MZD selection of the government regulation with its two tables, which the
// statistics' subsidy workbooks share.
//
// Texts compared "normalised" are upper-cased and stripped of blanks on
// both sides. A filter whose argument says "no filtering" changes nothing.
#include <cstdint>
#include <string>

#include "forest/PlanHierarchy.h"

class TKodPlochaMN;

namespace db {
class TDataSet;
}

// The text trimmed and reduced to its digits; an empty text stays empty.
std::string DigitsOnlyTrimmed(const std::string& text);

// Adds every stand's forest-land area to its owner's element (named by MAJ_KOD).
void SectiPlochyMajitelu(TOddeleni& division, TKodPlochaMN& owners);
// Area elements whose KU_KOD is in column KOD_KU of the table with REVIR = revir.
void VyberDleKUZTabulky(TOddeleni& division, db::TDataSet* table, const std::string& revir);
void VyberDleORP(TOddeleni& division, int32_t orp);
// Stand groups whose first storey's extraction is "I" ("induktivní") or "D"
// ("deduktivní"); groups without storeys stay.
void VyberDleOdvozuTezby(TOddeleni& division, const std::string& kind);
void VyberDleKU(TOddeleni& division, int32_t ku);
// Stands of owners above 3.0001 ha ("Nad3ha") or not above ("Pod3ha"). A
// stand whose owner is not in the set is reported and kept.
void VyberDleVelikostiMajetku(TOddeleni& division, const std::string& kind, TKodPlochaMN& owners);
void VyberDleMAJ_DRUH(TOddeleni& division, const std::string& text);
void VyberDleMAJ_KOD(TOddeleni& division, const std::string& text);
void VyberDleCislaTel(TOddeleni& division, const std::string& text);
// Per level: "*" does not filter; the others compare exactly.
void VyberDleORG_UROVEN(TOddeleni& division, const std::string& level1, const std::string& level2,
                        const std::string& level3);
void VyberDleOLH(TOddeleni& division, const std::string& text);
void VyberDleKategorie(TOddeleni& division, const std::string& text);
void VyberDleZvlSt(TOddeleni& division, const std::string& text);
void VyberDleZVL_STATUT(TOddeleni& division, const std::string& text);
// KAT_PAR_KOD (POT_VLAST) equal to the text's integer; a text that is no
// integer raises the conversion error.
void VyberDlePOT_VLAST(TOddeleni& division, const std::string& text);
void VyberDleOchrany(TOddeleni& division, const std::string& kind, const std::string& value);
void VyberDleZonyOchrany(TOddeleni& division, const std::string& kind, const std::string& value);
// The regeneration storeys of the Natura 2000 stand groups; everything else
// of the stands goes.
void VyberObnovu(TOddeleni& division, int32_t years);
// Stands without area elements, then compartments without stands.
void SmazPrazdne(TOddeleni& division);

// ---------------------------------------------------------------- MZD

// The management-set group: (HS mod 1000) div 10, made odd by adding 1.
int32_t MzdSkupinaHS(int32_t hs);
// The required share of the group in percent; -1: the storey's MZDDleHS.
int32_t MZDProcentoDleSkupinyHS(int32_t group);
// Whether the species (blanks and case ignored) counts as MZD in the group.
bool JeDrevinaMZD(int32_t group, const std::string& species);
int32_t PozadovaneMZD(TEtaz& storey);
// The MZD share above the required one; the storey's largest row counts at
// most the required share + 10.
int32_t PrebytekMZD(TEtaz& storey);
// Stand groups with a storey of age 6 to 30 after `years`, stocking above 6
// and a surplus in the band of `kind` (1: 5-15, 2: 16-25, 3: 26-35, 4: > 35).
void VyberDleMZD(TOddeleni& division, int32_t kind, int32_t years);
// Stand groups with a storey whose conifers, DBC and AK make at most 9 %
// (kind 1) or above 50 % (kind 2).
void VyberDleJehlicnatych(TOddeleni& division, int32_t kind);
