#pragma once
// The lower number limits that tell unstocked land, other land and other
// areas apart by their designation number (TERLUVENA.INI [Global]).
#include <cstdint>
#include <string>

// Program-wide limits; 0 until first read.
extern int32_t SpodniMezBezlesi;
extern int32_t SpodniMezJine;
extern int32_t SpodniMezOstatni;

// The settings file of the limits, in the Windows folder.
std::string SpodniMezeFileName();
// Reads the three limits (defaults 100, 500, 900; an unreadable file gives them).
void ReadSpodniMeze();
// Writes the three limits; raises Exception when the file cannot be written.
void WriteSpodniMeze();

// Whether the text (digits, leading blanks allowed) designates unstocked land,
// other land or an other area by the limits in memory.
bool IsBezlesiNumber(const std::string& text);
bool IsJinyPozemekNumber(const std::string& text);
bool IsOstatniNumber(const std::string& text);

// The Windows folder (at most 100 characters).
std::string GetWindowsFolder();
