#pragma once
// Settings lists and the mapping between the published properties of a forest
// element and the fields of a table, written as a settings-file section:
//
//   [Pripojeni_Navratu]
//   index: ODD=ODD        a key property: the text after "index:" (blanks and
//   index: DIL=DIL        letter case of "index:" do not matter)
//   VLASTNIK=VLAST        property=field
//
// and a few helpers of the exchange export and the printouts.
#include <string>
#include <vector>

#include "forest/ForestRecursors.h"

class TCanvas;

// The operations of a table that the mapping needs. The data store adapts its
// tables to it; every operation that fails raises an exception.
class TMappedTable {
 public:
  virtual ~TMappedTable() = default;
  virtual std::string TableName() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  // The index of that name over the fields, given as "A;B;C", without options.
  virtual void AddIndex(const std::string& name, const std::string& fields) = 0;
  virtual void DeleteIndex(const std::string& name) = 0;
  virtual void SetIndexName(const std::string& name) = 0;
  // Key-setting state: field values set afterwards make the key of GotoKey.
  virtual void SetKey() = 0;
  // Goes to the row with the key set; false (staying put) when there is none.
  virtual bool GotoKey() = 0;
  virtual bool HasField(const std::string& field) = 0;
  virtual std::string FieldText(const std::string& field) = 0;
  virtual void SetFieldText(const std::string& field, const std::string& text) = 0;
};

// One line of a mapping section.
struct TMappingLine {
  std::string Property;  // the published property of the element
  std::string Field;     // the table field
  bool IsKey = false;    // the line names a key property ("index:")
};

// The lines of a mapping held in a string list, in order.
std::vector<TMappingLine> ReadMapping(TStringListElement* map);

// A new holder of the Key=Value lines of the section. A missing file or
// section is shown, and the holder's list is then empty.
void LoadLesniStringListFromIni(TLesniStringListElement*& holder, const std::string& fileName,
                                const std::string& section);

// Rebuilds the index IndexName over the fields of the key lines, selects it
// and opens the table; false, after a message, when that fails.
bool OpenTableWithIndex(TMappedTable& table, TStringListElement* map, const std::string& indexName);
// Finds the element's row by its key properties and copies the mapped fields
// into its properties. False when no row has that key.
bool ReadElementFromTable(TMappedTable& table, TElement* element, TStringListElement* map);
// True when every line's property is the element's and its field the table's;
// every missing one is shown.
bool CheckMappingAgainstTable(TMappedTable& table, TElement* element, TStringListElement* map);

// The number of entries of a folder that match the mask, any attribute.
int32_t CountFiles(const std::string& mask);
// The number of names of the list that the entity holds as children.
int32_t CountNamedElements(TStringListElement* names, TEntity* entity, bool debug);

// Writes the text into the box in lines cut at blanks, making the font smaller
// until the lines fit one above another. The font is left as it was.
void DrawFittedText(TCanvas& canvas, int left, int top, const std::string& text, int bottom, int right);
