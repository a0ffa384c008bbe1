#pragma once
// What the reports that read the plan tree themselves share: one pass over
// every division of the 1998 layout, and the making of one workbook on its
// own.
#include <functional>
#include <string>

class TLesniCelek;
class TOddeleni;

// The unit header is read again, each division is built from the division
// table and becomes the unit's current one (the previous one is freed), and
// after the last the current division is freed.
void ForEachDivision98(TLesniCelek& unit, const std::function<void(TOddeleni&)>& visit);

// Runs `make`, which opens, fills and saves the workbook `output` (a file
// name such as "posudek.xls"). A failure is shown as
// "Sešit "<output>" nebyl vytvořen: " + its text, unless the Excel
// application could not be started (the opening has shown its own message),
// and gives false.
bool MakeReportWorkbook(const std::string& output, const std::function<void()>& make);

// The workbook `templateName` of sablony opened (the first of a command
// after every workbook is closed, the others next to it) and saved as zzz in
// vypocty of the data directory.
void OpenReportTemplate(const std::string& dataDir, const std::string& templateName, bool first);
// Saves the current workbook as `output` in vypocty of the data directory;
// false, with nothing saved, when vypocty is refused (rtl::OutputFolder).
bool SaveReportWorkbook(const std::string& dataDir, const std::string& output);
// An area in hectares as the report workbooks write it: fixed notation with
// two decimals (at most six significant digits) and the process's decimal
// separator, so that typed input stores it as a number.
std::string ReportAreaText(double hectares);
