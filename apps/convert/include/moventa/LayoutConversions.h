#pragma once
// Conversions of a whole forest unit between the 1997 and the 1998 layouts,
// and the copy of a 1998 directory into another that fills in the stand
// texts of the old plan's TLH files. Each loads one division at a time
// through the forest-unit object and stores it into the other module.
class TLesniCelek;
class TOwPopisTextMN;

// Appends the unit of the object's 1998 module to its 1997 module (the 1997
// tables are not emptied); both modules are freed afterwards.
void Convert98To97(TLesniCelek& unit);
// A new 1998 directory (emptied after the question) from the object's 1997
// module; the bark question decides whether the species stocks are read as
// under-bark values. The under-bark switch keeps its value afterwards.
void Convert97To98(TLesniCelek& unit);
// The 1998 copy of the conversion frame with the stand texts of `texts`
// (nothing: the copy equals the source).
void CopyWithTlhTexts(TLesniCelek& unit, TOwPopisTextMN* texts);

// Binds ButZ98do97, ButZ97do98 and Button17 of the main window.
void BindLayoutConversionRoutines();
