// A plug-in library: its entry point registers a class with the test program.
#include "rtl/Object.h"
#include "PluginHost.h"

namespace {

class TPluginWidget : public TObject {
  SX_CLASS(TPluginWidget)
 public:
  int32_t Size = 3;
};

}  // namespace

const TClassInfo& TPluginWidget::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPluginWidget>("TPluginWidget", &TObject::StaticClass(), "Plugin").field("Size", &TPluginWidget::Size);
  return info;
}

extern "C" void sx_plugin_register() { sx_test_register_class(&TPluginWidget::StaticClass()); }
