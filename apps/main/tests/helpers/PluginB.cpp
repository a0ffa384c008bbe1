// A plug-in library for the main tool's tests: its entry point registers one
// element class with the program that loads it.
#include "framework/Element.h"
#include "framework/NerionClasses.h"

namespace {

class TPluginElementB : public TElement {
  SX_CLASS(TPluginElementB)
};

}  // namespace

const TClassInfo& TPluginElementB::StaticClass() {
  return rtl::PlainClassInfo<TPluginElementB>("TPluginElementB", TElement::StaticClass(), "PluginB");
}

extern "C" void sx_plugin_register() { RegisterElementClass(TPluginElementB::StaticClass()); }
