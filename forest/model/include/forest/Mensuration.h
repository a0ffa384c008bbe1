#pragma once
// The mensuration of the forest model that needs no plan element: the volume
// equation of a mean tree, and the thinning-percentage model that the
// forest-unit library provides.
#include <cstdint>
#include <string>

namespace db {
class TDataSet;
}

// The mean-tree volume (m3, not rounded) of a species of diameter d (cm) and
// height h (m) by the volume equation of its volume group; the group comes
// from the species' numeric code in the species list (columns "CKOD",
// "NKOD"). 0 below 7 cm or 7 m. A species missing from the list, or no
// list, takes the last group.
double TreeVolume(db::TDataSet* speciesList, const std::string& abbreviation, double d, double h);
// The same for a volume group 1..11 (another number takes the last group);
// 0 below 7 cm or 7 m and where the equation gives less than nothing.
double GroupTreeVolume(int group, double d, double h);

// The volume group 1..11 of a numeric species code.
int VolumeGroupOfSpeciesNumber(int32_t number);

// The thinning-percentage model (the forest-unit library implements it).
class TThinningModel {
 public:
  virtual ~TThinningModel() = default;
  // The thinning percentage of a species' stock; 99 when the species has no
  // group. siteLetter is the second character of the forest type, or a blank.
  virtual int32_t ComputeN_ProcentoTV(const std::string& abbreviation, int32_t zakm, int32_t vek,
                                      bool sparePreciousAdmixtures, char siteLetter, int32_t bonA,
                                      int32_t restShare, int32_t zast) = 0;
};

// Installs the model (not owned); nullptr: no model, every percentage 0.
void SetThinningModel(TThinningModel* model);
TThinningModel* ThinningModel();
