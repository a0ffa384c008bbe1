#pragma once
// The code lists between the 1998 data module and the two code-list objects:
// - NastavTabulkyCiselniku_DB98: the code-list object reads the module's
//   open tables instead of opening its own;
// - NactiCiselnikyPHS_DB98 (also LoadHospSoubory): the code-set container's
//   sets from the management-set tables; managers and management sets only
//   into empty sets, the others appended; missing columns are added quietly
//   and optional tables are skipped when absent;
// - UlozCiselnikyPHS_DB98: the management-set tables emptied and refilled
//   from the container (the conversion program).
#include <string>

class TCiselNerion;
class TOvr98;
class tciselnik;

void NastavTabulkyCiselniku_DB98(tciselnik& ciselnik, TOvr98& ovr98);
void NactiCiselnikyPHS_DB98(TCiselNerion& ciselnik, TOvr98& ovr98);
// The name under which the forest-unit programs call the loader.
inline void LoadHospSoubory(TCiselNerion& ciselNerion, TOvr98& ovr98) { NactiCiselnikyPHS_DB98(ciselNerion, ovr98); }
void UlozCiselnikyPHS_DB98(TCiselNerion& ciselnik, TOvr98& ovr98);

// The text trimmed, runs of blanks made one, every blank replaced by Sep.
void NahradMezery(const std::string& text, const std::string& sep, std::string& result);
// Every Ch of the text replaced by Sep.
void NahradZnak(char ch, const std::string& text, const std::string& sep, std::string& result);
