// Fontconfig keeps a few caches to the end of the process, which the leak
// checker of sanitized test runs would otherwise report as leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
