// A shared library that is no plug-in: it has no entry point.
extern "C" int sx_not_a_plugin() { return 1; }
