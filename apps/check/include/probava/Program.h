#pragma once
// Probava's start: what the program installs before it makes its forms. The
// program block calls it first, and so do the tests that start the program.

// The forest unit's services and classes.
void InstallProbavaServices();
