#pragma once
// Silvarex's start: what the program installs before its main tool creates
// the world and the main window. The program block calls it first, and so do
// the tests that start the program.

// The forest unit's services and classes (with the scripting languages', so
// that scripts create selectors and TCommandLine), the program's own classes
// and the OIL dialog of the main tool.
void InstallSilvarexServices();
