#pragma once
// A list of texts, as the platform's string list: lines, name=value pairs and
// the comma text (items separated by commas or blanks, quoted with '"').
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Object.h"

class TStringList : public TObject {
  SX_CLASS(TStringList)
 public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string> lines) : Lines(lines) {}

  std::vector<std::string> Lines;
  bool Sorted = false;  // Add keeps the list sorted (Czech collation, without regard to case)

  int Count() const { return static_cast<int>(Lines.size()); }
  std::string& operator[](int i) { return Lines.at(i); }
  const std::string& operator[](int i) const { return Lines.at(i); }
  int Add(const std::string& line);
  void Insert(int index, const std::string& line);
  void Delete(int index);
  void Clear() { Lines.clear(); }
  int IndexOf(std::string_view line) const;  // without regard to case
  void Sort();

  // Lines joined by CR LF (each line followed by one); setting splits at CR LF or LF.
  std::string GetText() const;
  void SetText(std::string_view text);
  // Items joined by ","; an item with a blank, comma or quote is quoted.
  std::string GetCommaText() const;
  // Splits at unquoted commas and blanks; '"' quotes, a doubled '"' inside stands for one.
  void SetCommaText(std::string_view text);

  // name=value lines.
  std::string Name(int index) const;
  std::string Value(int index) const;
  std::string Values(std::string_view name) const;
  void SetValues(std::string_view name, std::string_view value);
  int IndexOfName(std::string_view name) const;

  bool LoadFromFile(std::string_view path);
  bool SaveToFile(std::string_view path) const;
};
