#pragma once
// Framework messages: small objects naming a code, a sender, a receiver and
// an optional data object, posted through the application's queue or sent at once.
#include <string>
#include <vector>

#include "framework/Element.h"
#include "rtl/System.h"

// The window message that carries framework messages.
constexpr uint32_t kFrameworkMessage = 0x8064;  // the first application message + 100
constexpr uintptr_t kFrameworkWParam = 123;

class TNerionMessage : public TElement {
  SX_CLASS(TNerionMessage)
 public:
  TNerionMessage() { Time = rtl::Now(); }
  TNerionMessage(int32_t message, TElement* sender, TElement* receiver, TElement* data);
  ~TNerionMessage() override;

  TElement* Sender = nullptr;
  TElement* Receiver = nullptr;
  int32_t Message = 0;
  TElement* Data = nullptr;
  bool KillData = false;
  TDateTime Time = 0;

  void Post();
  void Send();
  void SetPostIt(int32_t code);
  void SetSendIt(int32_t code);

  // A message keeps no owner links, but a container that a script made hold it
  // is remembered, so that freeing the message unlinks it there first.
  void AddOwner(TElement* owner) override;
  void RemoveOwner(TElement* owner) override;

 private:
  std::vector<TElement*> holders_;
  int32_t receiverRef_ = 0;  // the receiver as it was when posted

  friend class TWorld;
};

class TNerionTextMessage : public TNerionMessage {
  SX_CLASS(TNerionTextMessage)
 public:
  using TNerionMessage::TNerionMessage;
  std::string Text;
};

