#pragma once
// Fonts and painting need Qt's GUI application object. Programs make it at
// start-up; where none exists yet (batch runs, tests) the drawing layer makes
// one of its own on first use.
namespace print {
void EnsureGuiApplication();
}  // namespace print
