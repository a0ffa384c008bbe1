/*
 * Carries requests between elements, at once or through the application's queue. Messages are made
 * with new: Post leaves the object to the queue, while Send calls the application's OnMessage hook
 * directly and then deletes it unless the hook took it over. An element passes a message on to its
 * owners until one of them marks it handled.
 */
#include "framework/Message.h"

#include <algorithm>

#include "framework/World.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"

const TClassInfo& TNerionMessage::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TNerionMessage>("TNerionMessage", &TElement::StaticClass(), "E_Message")
      .field("Sender", &TNerionMessage::Sender)
      .field("Receiver", &TNerionMessage::Receiver)
      .field("Message", &TNerionMessage::Message)
      .field("Data", &TNerionMessage::Data)
      .field("KillData", &TNerionMessage::KillData)
      .field("Time", &TNerionMessage::Time)
      .write("PostIt", &TNerionMessage::SetPostIt)
      .write("SendIt", &TNerionMessage::SetSendIt);
  return info;
}

const TClassInfo& TNerionTextMessage::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TNerionTextMessage>("TNerionTextMessage", &TNerionMessage::StaticClass(), "E_Message")
      .field("Text", &TNerionTextMessage::Text);
  return info;
}

TNerionMessage::TNerionMessage(int32_t message, TElement* sender, TElement* receiver, TElement* data)
    : Sender(sender), Receiver(receiver), Message(message), Data(data) {
  Time = rtl::Now();
}

TNerionMessage::~TNerionMessage() {
  // Works on a copy, because removing the message from a holder can come back through RemoveOwner
  // and change holders_ during the loop.
  for (TElement* h : std::vector<TElement*>(holders_))
    if (auto* e = dynamic_cast<TEntity*>(h)) e->SetElementToRemove(this);
  holders_.clear();
  // With KillData set the message owns its data. Exceptions are swallowed because one leaving a
  // destructor would end the program.
  if (KillData && Data) {
    TElement* d = Data;
    Data = nullptr;
    try {
      delete d;
    } catch (...) {
    }
  }
}

void TNerionMessage::AddOwner(TElement* owner) { holders_.push_back(owner); }

void TNerionMessage::RemoveOwner(TElement* owner) {
  // Removes one entry, so a holder that was added twice must be removed twice.
  auto it = std::find(holders_.begin(), holders_.end(), owner);
  if (it != holders_.end()) holders_.erase(it);
}

void TNerionMessage::Post() {
  // The number is taken at posting time, because the receiver may be gone before the queue gets to
  // the message.
  receiverRef_ = Receiver ? Receiver->RefNumber() : 0;
  Application().PostMessage(kFrameworkMessage, kFrameworkWParam, RefNumber(), this);
}

// Needs an object made with new, and the caller must not touch it afterwards, as it may already be
// deleted.
void TNerionMessage::Send() {
  receiverRef_ = Receiver ? Receiver->RefNumber() : 0;
  TMsg msg{kFrameworkMessage, kFrameworkWParam, RefNumber(), this, false};
  bool handled = false;
  if (Application().OnMessage) {
    Application().OnMessage(msg, handled);
    if (msg.ObjectTaken) return;
  }
  delete this;
}

void TNerionMessage::SetPostIt(int32_t code) {
  // Zero keeps the code already in Message.
  if (code != 0) Message = code;
  Post();
}

void TNerionMessage::SetSendIt(int32_t code) {
  if (code != 0) Message = code;
  Send();
}

// ---------------------------------------------------------------- element messaging

void TElement::PassMessageToOwners(TNerionMessage& message, bool& handled) {
  if (IsRoot()) {
    handled = true;
    return;
  }
  // Owners are asked in order until one handles the message. If one throws, the message code is
  // shown and the next owner is tried.
  for (int i = 0; i < GetOwnersCount() && !handled; ++i) {
    TElement* owner = GetOwner(i);
    if (!owner) continue;
    try {
      owner->HandleMessage(message, handled);
    } catch (...) {
      rtl::MessageBox(std::to_string(message.Message), "", rtl::MB_OK | rtl::MB_ICONERROR);
    }
  }
  // Ends the matter even when no owner took the message.
  handled = true;
}

void TElement::SendMessageTo(int32_t message, TElement* receiver, TElement* data) {
  (new TNerionMessage(message, this, receiver, data))->Send();
}

void TElement::PostMessageTo(int32_t message, TElement* receiver, TElement* data) {
  (new TNerionMessage(message, this, receiver, data))->Post();
}

void TElement::SendToOwners(int32_t message, TElement* data) {
  // The count is read again each time, since a handler may change the owners. Each owner gets its
  // own message, but they share the same data.
  for (int i = 0; i < GetOwnersCount(); ++i)
    if (TElement* owner = GetOwner(i)) SendMessageTo(message, owner, data);
}

void TElement::PostToOwners(int32_t message, TElement* data) {
  for (int i = 0; i < GetOwnersCount(); ++i)
    if (TElement* owner = GetOwner(i)) PostMessageTo(message, owner, data);
}

void TElement::PostTextMessage(int32_t kind, const std::string& text, TElement* receiver) {
  auto* m = new TNerionTextMessage(kind, this, receiver, nullptr);
  m->Text = text;
  m->Post();
}

void TEnvelopeEntity::HandleMessage(TNerionMessage& message, bool& handled) {
  // Without a holder the message stays unhandled; otherwise the holder replaces the envelope as
  // receiver.
  if (!holder_) return;
  message.Receiver = holder_;
  holder_->HandleMessage(message, handled);
}
