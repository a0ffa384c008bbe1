#pragma once
// What the test program offers the plug-ins it loads.
struct TClassInfo;
extern "C" void sx_test_register_class(const TClassInfo* cls);
