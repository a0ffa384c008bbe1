#pragma once
// Ordimar's run between the start of the application and its end: the main
// window over the source and the target directory of rdz.ini, made the
// application's main window so that closing it ends the run, and the clash
// dialog of the copies.

// What the program installs at its start, before the run: the forest unit's
// services and classes. The program block calls it first, and so do the
// tests that start the program.
void InstallOrdimarServices();

// Runs the program on the dialogs, the application and the services
// installed by the caller; the exit status: 0, or 1 when no directory could
// be opened.
int RunOrdimar();
