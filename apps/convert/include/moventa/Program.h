#pragma once
// Moventa's start: what the program installs before it makes its windows.
// The program block calls it first, and so do the tests that start the
// program.

// The forest unit's services and classes, and the routines of the main
// window's buttons.
void InstallMoventaServices();
