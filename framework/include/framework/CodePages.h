#pragma once
// Which code page a text uses, judged by its Czech letters alone, and the
// conversion of code page 852 into 1250, for texts shown in the text output
// window that may come from DOS files.
#include <string>

// Results of DetectCodePage.
enum : int {
  cpWin1250 = 1250,
  cpLatin2 = 852,
  cpKamenicky = 1,
  cpPlainAscii = 2,  // no byte above 128
  cpUndecided = 3    // several code pages remain possible, or none
};

int DetectCodePage(const std::string& text);
bool IsCp852Text(const std::string& text);
std::string StdTxtCp852ToWin1250(const std::string& text);
