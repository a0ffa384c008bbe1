// A plug-in library for the main tool's tests: its entry point registers one
// element class with the program that loads it.
#include "framework/Element.h"
#include "framework/NerionClasses.h"

namespace {

class TPluginElementA : public TElement {
  SX_CLASS(TPluginElementA)
};

}  // namespace

const TClassInfo& TPluginElementA::StaticClass() {
  return rtl::PlainClassInfo<TPluginElementA>("TPluginElementA", TElement::StaticClass(), "PluginA");
}

extern "C" void sx_plugin_register() { RegisterElementClass(TPluginElementA::StaticClass()); }
