#pragma once
// The checks against the GIS area table P0110: the pass over the division's
// P0110 rows (which element each row describes, its owner, cadastre, quality
// and use against the plan, the areas added to the element; checks 72 to 81,
// 115, 119, 132, 134) and the element checks of the walk (70, 71, 72).
namespace db {
class TDataSet;
}
class TOddeleni;
class TNastaveniKontrol;

// The rows of the division's P0110 query `p0110` in order, compared with the
// division; findings go into `tabulka`.
void KontrolaRadkuP0110(TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni,
                        db::TDataSet& p0110);

// Registers the element checks with the walk and the row pass as the run's
// P0110 driver.
void RegistrujKontrolyP0110();
