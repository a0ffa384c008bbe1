/*
 * Holds the size, resolution, colour and clipping of a device page, and copies and streams them.
 * Saving and loading mirror each other field by field after the base class part, so a change to
 * one order must be made in the other. UseClip and CenterOnClip are copied by Assign but are not
 * part of the stream.
 */
#include "framework/Page.h"

#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"

const TClassInfo& T_Page::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<T_Page>("T_Page", &TOwnerElement::StaticClass(), "Page")
      .read("Width", &T_Page::GetWidth)
      .read("Height", &T_Page::GetHeight)
      .read("HRes", &T_Page::GetHRes)
      .read("VRes", &T_Page::GetVRes);
  return info;
}

// A projection derives its pixel sizes from these in Setup, so one already using this page keeps
// the old sizes until Setup runs again.
void T_Page::SetResolution(double hRes, double vRes) {
  HRes = hRes;
  VRes = vRes;
}

void T_Page::Assign(TElement* source) {
  auto* other = source ? source->As<T_Page>() : nullptr;
  // A null source or one of another type leaves the page unchanged.
  if (!other) return;
  Color = other->Color;
  ClipRect = other->ClipRect;
  UseClip = other->UseClip;
  CenterOnClip = other->CenterOnClip;
  PageRect = other->PageRect;
  HRes = other->HRes;
  VRes = other->VRes;
}

namespace {

void WriteRect(TWriter& writer, const TRect& r) {
  writer.WriteRawInt32(r.Left);
  writer.WriteRawInt32(r.Top);
  writer.WriteRawInt32(r.Right);
  writer.WriteRawInt32(r.Bottom);
}

TRect ReadRect(TReader& reader) {
  TRect r;
  r.Left = reader.ReadRawInt32();
  r.Top = reader.ReadRawInt32();
  r.Right = reader.ReadRawInt32();
  r.Bottom = reader.ReadRawInt32();
  return r;
}

}  // namespace

void T_Page::SaveToWriter(TWriter& writer) {
  TOwnerElement::SaveToWriter(writer);
  writer.WriteRawInt32(Reserved);
  writer.WriteRawInt32(Color);
  writer.WriteRawDouble(HRes);
  writer.WriteRawDouble(VRes);
  WriteRect(writer, PageRect);
  WriteRect(writer, ClipRect);
}

void T_Page::LoadFromReader(TReader& reader, TEntity* loaded) {
  TOwnerElement::LoadFromReader(reader, loaded);
  Reserved = reader.ReadRawInt32();
  Color = reader.ReadRawInt32();
  HRes = reader.ReadRawDouble();
  VRes = reader.ReadRawDouble();
  PageRect = ReadRect(reader);
  ClipRect = ReadRect(reader);
}

void RegisterPageClasses() { RegisterElementClass(T_Page::StaticClass()); }
