#pragma once
// The scripting languages: the expression and condition language, selectors.
#include "scripting/CondCreator.h"
#include "scripting/Operators.h"
#include "scripting/Selectors.h"
#include "scripting/Syntax.h"

// Registers the classes of the scripting languages that scripts create by
// name (the framework's classes first), once.
void RegisterScriptingClasses();
