#pragma once
// Interaction messages: an edit in a developer window reaches its tool as a
// mouse event carrying the cell it happened in.
#include <cstdint>

#include "framework/Message.h"

class TNerionShiftEvent : public TNerionMessage {
  SX_CLASS(TNerionShiftEvent)
 public:
  TNerionShiftEvent() = default;
  TNerionShiftEvent(int32_t message, TElement* sender, TElement* receiver, uint8_t shift);
  uint8_t Shift = 0;  // shift-key and mouse-button states
};

class TNerionMouseEvent : public TNerionShiftEvent {
  SX_CLASS(TNerionMouseEvent)
 public:
  TNerionMouseEvent() = default;
  TNerionMouseEvent(int32_t message, TElement* sender, TElement* receiver, uint8_t shift, uint8_t button,
                    int32_t x, int32_t y, uint8_t flag);
  uint8_t Button = 0;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Flag = 0;
};
