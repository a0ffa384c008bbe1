#pragma once
// The body of the expressions' fuzz target: any text is parsed as a condition
// (with the whole language and with view names only) and as a value, and
// what parses is evaluated on a fixed view. A syntax or evaluation error is
// the expected way to fail; a crash, a leak or a hang is a fault. The
// ordinary tests run it on the seeds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "scripting/Scripting.h"

namespace fuzz {

// The view the expressions read: a few properties of each kind and a link.
class TFuzzView : public TOwnerEntity {
  SX_CLASS(TFuzzView)
 public:
  int32_t Vek = 45;
  double Zakm = 0.7;
  std::string Druh = "SM";
  bool Pust = false;
  TFuzzView* Link = nullptr;
};

inline const TClassInfo& TFuzzView::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TFuzzView>("TFuzzView", &TOwnerEntity::StaticClass(), "Fuzz")
      .field("VEK", &TFuzzView::Vek)
      .field("ZAKM", &TFuzzView::Zakm)
      .field("DRUH", &TFuzzView::Druh)
      .field("PUST", &TFuzzView::Pust)
      .field("LINK", &TFuzzView::Link);
  return info;
}

inline void FuzzExpressionOnce(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterScriptingClasses(), true);
  (void)registered;
  static TFuzzView view;
  view.Link = &view;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (TExpressionNames names : {TExpressionNames::Any, TExpressionNames::ViewOnly}) {
    try {
      std::unique_ptr<TCondition> condition(CreateCondition(text, names));
      (void)TestCondition(&view, condition.get());
    } catch (const std::exception&) {
    }
  }
  try {
    TExpressionCreator creator;
    creator.Command = text;
    creator.Execute();
    std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
    if (!root) return;
    root->SetContext(0, &view);
    try {
      root->Execute();
    } catch (const std::exception&) {
    }
    root->ReleaseOutput();
  } catch (const std::exception&) {
  }
}

}  // namespace fuzz
