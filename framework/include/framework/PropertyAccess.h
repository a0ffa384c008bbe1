#pragma once
// Published properties read and written by name or index, as text.
#include <cstdint>
#include <string>
#include <vector>

#include "rtl/Object.h"

int GetPropCount(TObject* instance);
std::string GetPropName(TObject* instance, int index);
int IndexOfProp(TObject* instance, const std::string& name);
const TPropInfo* FindPropInfo(TObject* instance, const std::string& name);

std::string GetPropValueText(TObject* instance, const TPropInfo* prop);
// StrToFloatLenient(GetPropValueText(instance, prop)), a whole number read
// without its text.
double GetPropValueNumber(TObject* instance, const TPropInfo* prop);
std::string GetPropValueByIndex(TObject* instance, int index);
std::string GetPropByName(TObject* instance, const std::string& name);

void SetPropFromString(TObject* instance, const TPropInfo* prop, const std::string& text);
// As SetPropFromString with the number's decimal text; a whole-number
// property takes it without the text.
void SetPropFromInteger(TObject* instance, const TPropInfo* prop, int64_t value);
void SetPropValueByIndex(TObject* instance, int index, const std::string& text);
bool SetPropByName(TObject* instance, const std::string& name, const std::string& text);

TObject* GetObjectPropByName(TObject* instance, const std::string& name);
bool SetObjectPropByName(TObject* instance, const std::string& name, TObject* object);

// Element paths, from any object with published properties.
std::string PathValue(TObject* start, const std::string& path);
std::vector<std::string> PathList(TObject* start, const std::string& path);
TObject* ObjectByPath(TObject* start, const std::string& path);
