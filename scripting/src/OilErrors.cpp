/*
 * Texts of the OIL errors and the exceptions that carry them. Run-time and compiler errors have
 * separate tables, so the same number means different things in each; the exceptions look their
 * text up by code and keep the code.
 */
#include "scripting/OilErrors.h"

#include <array>
#include <stdexcept>

namespace {

using Table = std::array<std::string, 26>;  // entry 0 unused

// The position in the list is the code, so inserting a text would renumber those after it. Entries
// 16 to 25 stay empty.
const Table& RunTimeTable() {
  static const Table t{
      "",
      "Nevyčíslitelný výraz",
      "Nevyjádřitelná proměnná",
      "Typová neshoda",
      "Objekt není TElement",
      "Špatné jméno property",
      "Prvek neexistuje",
      "Přiřazení nelze provést",
      "Input musí být prvek nikoliv hodnota",
      "Není zadaný žádný nástroj",
      "Není boolean",
      "Není ordinární typ",
      "Vnitřní chyba",
      "Špatný typ pro case",
      "Objekt není TEntity",
      "Nepoužitelný typ property",
  };
  return t;
}

// A text ending in a blank is completed by the caller's detail: code 1 with ")" gives "Očekávám
// )".
const Table& CompilerTable() {
  static const Table t{
      "",
      "Očekávám ",
      "Zde nesmí být ",
      "Chyba v syntaxi",
      "Není povoleno použití proměnné volané odkazem",
      "Příliš mnoho proměnných",
      "Není ordinální typ",
      "Nepovolený typ",
      "Typová neshoda",
      "Nedává ukazatel na prvek",
      "Neznámý typ",
      "Proměnná již existuje",
      "Properta již byla zadána",
      "Neznámý nástroj",
      "Properta neexistuje",
      "Neznámý identifikátor",
      "Neuzavřený řetězec",
      "Neočekávaný konec souboru",
      "Příliš mnoho parametrů",
      "Kolize mezi NameDivider a OwnerDivider",
      "Tento znak není povolen: ",
      "Identifikátor byl již použit",
  };
  return t;
}

// Codes outside 1 to 25 throw std::out_of_range; a code inside the range without a text gives an
// empty string.
const std::string& Entry(const Table& table, int32_t code) {
  if (code < 1 || code > 25) throw std::out_of_range("OIL error code " + std::to_string(code));
  return table[static_cast<size_t>(code)];
}

}  // namespace

const std::string& OilRunTimeErrorText(int32_t code) { return Entry(RunTimeTable(), code); }
const std::string& OilCompilerErrorText(int32_t code) { return Entry(CompilerTable(), code); }

TLangError::TLangError(int32_t code) : TLangError(OilRunTimeErrorText(code), code) {}

TLangError::TLangError(std::string message, int32_t code) : Exception(std::move(message)), Code(code) {}

// The place is kept in Line and Pos only and is not part of the message.
TCompilerError::TCompilerError(int32_t code, int32_t line, int32_t pos, const std::string& text)
    : TLangError(OilCompilerErrorText(code) + text, code), Line(line), Pos(pos) {}
