/*
 * Defines two message classes and their runtime type records: one adds a shift state to the basic
 * message, and the other builds on it with a button, a position and a flag.
 */
#include "silvarex/NerionEvents.h"

const TClassInfo& TNerionShiftEvent::StaticClass() {
  // Built on the first call and shared by later ones.
  static const TClassInfo info =
      rtl::ClassBuilder<TNerionShiftEvent>("TNerionShiftEvent", &TNerionMessage::StaticClass(), "NerionEvents")
          .field("Shift", &TNerionShiftEvent::Shift);
  return info;
}

TNerionShiftEvent::TNerionShiftEvent(int32_t message, TElement* sender, TElement* receiver, uint8_t shift)
    : TNerionMessage(message, sender, receiver, nullptr), Shift(shift) {}

const TClassInfo& TNerionMouseEvent::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TNerionMouseEvent>("TNerionMouseEvent", &TNerionShiftEvent::StaticClass(), "NerionEvents")
          .field("Button", &TNerionMouseEvent::Button)
          .field("X", &TNerionMouseEvent::X)
          .field("Y", &TNerionMouseEvent::Y)
          .field("Flag", &TNerionMouseEvent::Flag);
  return info;
}

// The position need not be in pixels: TFProp::EditCell passes a grid column and row.
TNerionMouseEvent::TNerionMouseEvent(int32_t message, TElement* sender, TElement* receiver, uint8_t shift,
                                     uint8_t button, int32_t x, int32_t y, uint8_t flag)
    : TNerionShiftEvent(message, sender, receiver, shift), Button(button), X(x), Y(y), Flag(flag) {}
