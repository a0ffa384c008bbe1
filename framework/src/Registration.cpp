/*
 * Registers the framework's element classes by handing their descriptors to RegisterElementClass.
 * RegisterElementClasses covers a base group and has no guard against repetition.
 * RegisterFrameworkClasses does its work once: it runs the base group first, adds a second group,
 * then calls the registration functions of further modules, such as RegisterRecursorClasses.
 */
#include "framework/Device.h"
#include "framework/Element.h"
#include "framework/FileElements.h"
#include "framework/Geometry.h"
#include "framework/Groupper.h"
#include "framework/InterpretScript.h"
#include "framework/IniFileTool.h"
#include "framework/Message.h"
#include "framework/Models.h"
#include "framework/ModelStreams.h"
#include "framework/RectEntity.h"
#include "framework/Recursor.h"
#include "framework/Tools.h"
#include "framework/NerionClasses.h"
#include "framework/Page.h"
#include "framework/Projection.h"
#include "framework/SystemRegister.h"
#include "framework/TextFileDevice.h"
#include "framework/TimeElements.h"
#include "framework/TypeElements.h"
#include "framework/World.h"

void RegisterElementClasses() {
  // The braced list is built in full before the first pass, so all these descriptors exist before
  // one of them is registered.
  for (const TClassInfo* c : {&TElement::StaticClass(), &TNameElement::StaticClass(), &TOwnerElement::StaticClass(),
                              &TEntity::StaticClass(), &TNameEntity::StaticClass(), &TOwnerEntity::StaticClass(),
                              &TEnvelopeEntity::StaticClass(), &TQuickEntity::StaticClass(),
                              &TNerionMessage::StaticClass(), &TStringEntity::StaticClass()})
    RegisterElementClass(*c);
}

void RegisterFrameworkClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work begins, so a call made from within a registration returns at once instead
  // of starting over.
  done = true;
  RegisterElementClasses();
  for (const TClassInfo* c :
       {&TSortedEntity::StaticClass(), &TNerionTextMessage::StaticClass(), &TNerionClasses::StaticClass(),
        &TNerionClass::StaticClass(), &TNerionClassProperty::StaticClass(), &TNerionInstance::StaticClass(),
        &TWorld::StaticClass(), &TObjectModel::StaticClass(), &TWCSWorld::StaticClass(),
        &TColorPalette::StaticClass(), &TMemoryElement::StaticClass(), &TRGB_Color::StaticClass()})
    RegisterElementClass(*c);
  // A further module's classes reach this function only through a call of its own in this
  // sequence.
  RegisterTypeElementClasses();
  RegisterModelClasses();
  RegisterToolClasses();
  RegisterRecursorClasses();
  RegisterModelStreamClasses();
  RegisterGroupperClasses();
  RegisterFileElementClasses();
  RegisterIniFileToolClasses();
  RegisterRectEntityClasses();
  RegisterGeometryClasses();
  RegisterPageClasses();
  RegisterProjectionClasses();
  RegisterDeviceClasses();
  RegisterTextDeviceClasses();
  RegisterTimeElementClasses();
  RegisterInterpretClasses();
  RegisterInterpretScriptClasses();
}
