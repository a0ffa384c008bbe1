#pragma once
// Folimark's start: what the program installs before it makes its forms. The
// program block calls it first, and so do the tests that start the program.

// The forest unit's services and classes, the statistics' classes and
// services (the workbooks' named-property view, the species of the
// recognised-stand list), the report of lands without a row of their land use,
// and the workbook templates of the program folder.
void InstallFolimarkServices();
