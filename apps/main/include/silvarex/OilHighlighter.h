#pragma once
// The colouring of OIL program text in the script editor: one line at a time,
// table-driven, with a small range state carried from line to line for
// comments over several lines, assembler blocks and property declarations.
#include <array>
#include <cstdint>
#include <string>

#include "ui/SyntaxEdit.h"

class TOILHighlighter : public TSyntaxHighlighter {
  SX_CLASS(TOILHighlighter)
 public:
  // Token kinds as reported to the editor.
  enum : int {
    tkAsm = 257, tkComment, tkIdentifier, tkKey, tkNull, tkNumber, tkSpace, tkString, tkSymbol, tkUnknown
  };
  // Range states kept by the editor per line.
  enum : int {
    rsBor = 1, rsAsmBor, rsAsm, rsStar, rsAsmStar, rsProperty, rsUnknown
  };
  // Attribute indexes.
  enum : int {
    aiAsm, aiComment, aiIdentifier, aiNumber, aiKey, aiSpace, aiString, aiSymbol, aiCount
  };

  explicit TOILHighlighter(TComponent* owner = nullptr);

  std::string GetWordChars() const override;
  std::string GetLanguageName() const override { return "NERION"; }
  int GetAttributeCount() const override { return aiCount; }
  THighlightAttribute* GetAttribute(int index) override;
  uint32_t GetCapabilities() const override { return TSyntaxHighlighter::GetCapabilities() | hcUserSettings; }
  bool AtLineEnd() const override { return kind_ == tkNull; }
  int GetRange() const override { return range_; }
  std::string GetTokenText() const override;
  void GetTokenDetails(TTokenDetails& details) override;
  int GetTokenStart() const override { return static_cast<int>(start_); }
  void NextToken() override;
  void StartLine(const std::string& line) override;
  void SetRange(int range) override { range_ = range; }
  void ResetRange() override { range_ = rsUnknown; }

  // Colour schemes of other editors are not kept anywhere on this system:
  // both do nothing.
  void ImportUserColours(int index);
  void ListUserColourSchemes(std::string& list);

  // The kind GetTokenDetails reports (assembler inside an assembler block).
  int ReportedKind() const;

  // Writing an attribute copies its settings (not its name) and colours
  // every editor using the highlighter again.
  const THighlightAttribute& Attributes(int index) const { return attrs_[static_cast<size_t>(index)]; }
  void SetAttributes(int index, const THighlightAttribute& value);

  const THighlightAttribute& GetAsmAttributes() const { return Attributes(aiAsm); }
  void SetAsmAttributes(const THighlightAttribute& v) { SetAttributes(aiAsm, v); }
  const THighlightAttribute& GetCommentAttributes() const { return Attributes(aiComment); }
  void SetCommentAttributes(const THighlightAttribute& v) { SetAttributes(aiComment, v); }
  const THighlightAttribute& GetIdentifierAttributes() const { return Attributes(aiIdentifier); }
  void SetIdentifierAttributes(const THighlightAttribute& v) { SetAttributes(aiIdentifier, v); }
  const THighlightAttribute& GetNumberAttributes() const { return Attributes(aiNumber); }
  void SetNumberAttributes(const THighlightAttribute& v) { SetAttributes(aiNumber, v); }
  const THighlightAttribute& GetKeyAttributes() const { return Attributes(aiKey); }
  void SetKeyAttributes(const THighlightAttribute& v) { SetAttributes(aiKey, v); }
  const THighlightAttribute& GetSpaceAttributes() const { return Attributes(aiSpace); }
  void SetSpaceAttributes(const THighlightAttribute& v) { SetAttributes(aiSpace, v); }
  const THighlightAttribute& GetStringAttributes() const { return Attributes(aiString); }
  void SetStringAttributes(const THighlightAttribute& v) { SetAttributes(aiString, v); }
  const THighlightAttribute& GetSymbolAttributes() const { return Attributes(aiSymbol); }
  void SetSymbolAttributes(const THighlightAttribute& v) { SetAttributes(aiSymbol, v); }

 private:
  static constexpr int kHashSize = 192;
  static constexpr int kPerEntry = 8;

  unsigned char At(size_t p) const { return p < line_.size() ? static_cast<unsigned char>(line_[p]) : 0; }
  void ScanWord();
  void ScanBorComment();
  void ScanStarComment();

  std::array<THighlightAttribute, aiCount> attrs_;
  // From a character to its scanning step.
  std::array<uint8_t, 256> dispatch_{};
  // From a word's hash to the keywords with that hash (-1 ends the entry).
  std::array<std::array<int8_t, kPerEntry>, kHashSize> keys_{};

  std::string line_;
  size_t pos_ = 0;
  size_t start_ = 0;
  size_t wordLen_ = 0;
  int kind_ = tkNull;
  int range_ = rsUnknown;
  bool lineStart_ = true;
  bool asmStart_ = false;
};
