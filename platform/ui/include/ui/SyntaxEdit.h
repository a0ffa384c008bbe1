#pragma once
// The script editor: plain text in lines, a gutter with line numbers, a
// highlighter that colours one line at a time, search and replace (plain text
// or regular expressions), undo and redo with the kind of each change, and the
// editor options.
//
// Texts are code-page-1250 bytes at this interface; the editor itself holds
// Unicode. Files are read as UTF-16 when they start with a byte-order mark and
// as code page 1250 otherwise, and written as code page 1250 with CR LF.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Controls.h"

namespace ui::detail {
class SyntaxEditWidget;
class HighlighterBridge;
}  // namespace ui::detail

class TSyntaxEdit;

// ---------------------------------------------------------------------------
// Highlighters

// Colours and style of one kind of token; clNone takes the editor's colour.
struct THighlightAttribute {
  std::string Name;
  TColor Background = clNone;
  TColor Foreground = clNone;
  TFontStyles Style = 0;
};

// One token of the line being scanned.
struct TTokenDetails {
  int Start = 0;   // in the line, from 0
  int Length = 0;
  int Kind = 0;    // the highlighter's own number
  TColor Background = clNone;
  TColor Foreground = clNone;
  TFontStyles Style = 0;
};

enum : uint32_t { hcUserSettings = 1, hcRegistry = 2 };

// A highlighter cuts one line at a time into tokens. The editor hands it the
// range state that the previous line ended in (ResetRange for the first
// line), calls StartLine with the line's text, then reads each token's
// details and calls NextToken until AtLineEnd; the range it then reports is
// kept with the line for the next one. Ranges are numbers from 0 up; a change
// of a line's range colours the following lines again.
class TSyntaxHighlighter : public TComponent {
  SX_CLASS(TSyntaxHighlighter)
 public:
  explicit TSyntaxHighlighter(TComponent* owner = nullptr);
  ~TSyntaxHighlighter() override;

  // The characters words are made of (whole-word search, the word at the caret).
  virtual std::string GetWordChars() const;
  virtual std::string GetLanguageName() const = 0;
  virtual int GetAttributeCount() const = 0;
  // nullptr for an index out of range.
  virtual THighlightAttribute* GetAttribute(int index) = 0;
  virtual uint32_t GetCapabilities() const { return hcRegistry; }

  virtual void StartLine(const std::string& line) = 0;
  virtual void NextToken() = 0;
  virtual bool AtLineEnd() const = 0;
  virtual int GetTokenStart() const = 0;
  virtual std::string GetTokenText() const = 0;
  virtual void GetTokenDetails(TTokenDetails& details) = 0;
  virtual int GetRange() const = 0;
  virtual void SetRange(int range) = 0;
  virtual void ResetRange() = 0;

  // The filter of the file dialogs for the language.
  std::string DefaultFilter;

  // Colours every editor that uses the highlighter again (after a change of
  // its attributes).
  void AttributesChanged();

 private:
  friend class TSyntaxEdit;
  std::vector<TSyntaxEdit*> editors_;
};

// ---------------------------------------------------------------------------
// The editor

enum TSyntaxEditOption : uint32_t {
  eoAutoIndent = 1u << 0,             // Enter repeats the blanks that start the line
  eoBackspaceUnindents = 1u << 1,     // Backspace in the leading blanks goes back one indent level
  eoCursorBeyondEOL = 1u << 2,        // kept only: the caret stops at the line end
  eoCursorThroughTabs = 1u << 3,      // kept only: the caret steps over a tab at once
  eoTripleClicks = 1u << 4,           // kept only: a triple click always selects the line
  eoGroupUndo = 1u << 5,              // kept only: typing is always undone in runs
  eoHideSelection = 1u << 6,          // the selection is not shown while the editor has no focus
  eoInsertMode = 1u << 7,             // insert (else overwrite); the Insert key toggles it
  eoKeepTrailingBlanks = 1u << 8,     // kept only: blanks at line ends are always kept
  eoOptimalFill = 1u << 9,            // kept only
  eoSmartTab = 1u << 10,              // Tab goes to the next word start of the line above
  eoShowControlChars = 1u << 11,      // tabs, blanks and line ends are shown
  eoShowCursorWhileReadOnly = 1u << 12,
  eoLineNumbers = 1u << 13,           // the gutter shows line numbers
  eoScrollHint = 1u << 14,            // kept only
  eoUndoAfterSave = 1u << 15,         // saving keeps the undo history
  eoSyntaxHighlight = 1u << 16,       // the highlighter colours the text
  eoTabCharacters = 1u << 17,         // Tab inserts a tab character (else blanks)
  eoWantTabs = 1u << 18,              // Tab stays in the editor (else it moves the focus)
};
using TSyntaxEditOptions = uint32_t;

// Options the editor keeps without acting on them (see each option above).
constexpr TSyntaxEditOptions eoKeptOnly =
    eoCursorBeyondEOL | eoCursorThroughTabs | eoTripleClicks | eoGroupUndo | eoKeepTrailingBlanks | eoOptimalFill | eoScrollHint;

enum TSearchOption : uint32_t {
  ssoBackwards = 1u << 0,
  ssoEntireScope = 1u << 1,       // from the start (the end backwards) of the scope, not from the caret
  ssoIgnoreNonSpacing = 1u << 2,  // accents and other non-spacing marks do not count: "cesky" finds "česky"
  ssoMatchCase = 1u << 3,
  ssoPrompt = 1u << 4,            // OnReplaceText decides on each occurrence
  ssoRegExpr = 1u << 5,
  ssoReplace = 1u << 6,
  ssoReplaceAll = 1u << 7,
  ssoSelectedOnly = 1u << 8,
  ssoSpaceCompress = 1u << 9,     // a run of blanks in the text found matches one blank searched for
  ssoWholeWord = 1u << 10,
};
using TSearchOptions = uint32_t;

enum class TReplaceAction { raCancel, raSkip, raReplace, raReplaceAll };
using TReplaceTextEvent = std::function<void(TObject* sender, const std::string& found, const std::string& replacement,
                                             int line, int column, TReplaceAction& action)>;

// The kinds of change that undo and redo name.
enum class TUndoKind { ukNone, ukTyping, ukDelete, ukInsert, ukPaste, ukCut, ukReplace, ukIndent };
// "Typing", "Delete", ...; empty for ukNone.
std::string UndoKindName(TUndoKind kind);

// The lines of the editor.
class TSyntaxEditLines {
 public:
  explicit TSyntaxEditLines(TSyntaxEdit& edit) : edit_(edit) {}
  int Count() const;
  std::string Strings(int index) const;
  void SetStrings(int index, const std::string& line);
  void Add(const std::string& line) { Insert(Count(), line); }
  void Insert(int index, const std::string& line);
  void Delete(int index);
  void Clear();
  // Every line followed by CR LF.
  std::string Text() const;
  // CR LF, LF or CR end a line; a line end at the very end adds no empty line.
  void SetText(const std::string& text);
  // Replaces the text; the modified mark and the undo history are cleared.
  // Raises when the file cannot be read (the text then stays).
  void LoadFromFile(const std::string& fileName);
  // Writes the text; raises when the file cannot be written.
  void SaveToFile(const std::string& fileName) const;

 private:
  TSyntaxEdit& edit_;
};

class TSyntaxEdit : public TWinControl {
  SX_CLASS(TSyntaxEdit)
 public:
  explicit TSyntaxEdit(TComponent* owner = nullptr);
  ~TSyntaxEdit() override;

  TSyntaxEditLines& Lines() { return lines_; }
  std::string FileName;
  // Loads the file (see TSyntaxEditLines) and takes its name.
  void LoadFromFile(const std::string& fileName);
  // Saves, clears the modified mark and, unless eoUndoAfterSave, the undo history.
  void SaveToFile(const std::string& fileName);

  bool Modified() const;
  void SetModified(bool v);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  TSyntaxEditOptions Options() const { return options_; }
  void SetOptions(TSyntaxEditOptions options);
  bool InsertMode() const { return options_ & eoInsertMode; }
  void SetInsertMode(bool v) { SetOptions(v ? options_ | eoInsertMode : options_ & ~eoInsertMode); }

  TSyntaxHighlighter* Highlighter() const { return highlighter_; }
  void SetHighlighter(TSyntaxHighlighter* highlighter);

  // Geometry of the text: the width of every character in pixels (the font's
  // own advance is stretched or narrowed to it), the right margin line, the
  // gutter and its font, the tab width in characters.
  int CharWidth() const { return charWidth_; }
  void SetCharWidth(int pixels);
  int RightEdge() const { return rightEdge_; }
  void SetRightEdge(int column);
  int GutterWidth() const { return gutterWidth_; }
  void SetGutterWidth(int pixels);
  TFont& GutterFont() { return gutterFont_; }
  int TabWidth() const { return tabWidth_; }
  void SetTabWidth(int chars);
  // Kept only: lines are not cut, the undo history is not limited.
  int MaxLeftChar = 1024;
  int MaxUndo = 32767;
  // Kept only: indentation follows the line above.
  int IndentStep = 1;

  // Caret: line and column, both from 1 (X the column, Y the line).
  TPoint CaretXY() const;
  void SetCaretXY(TPoint p);
  // Selection in characters from the start of the text, a line end counting one.
  int SelStart() const;
  int SelLength() const;
  void SetSelection(int start, int length);
  bool SelAvail() const { return SelLength() > 0; }
  std::string SelText() const;
  void SetSelText(const std::string& text);
  void SelectAll();
  void ClearAll();
  // The word the caret stands in or just after; empty when none.
  std::string WordAtCursor() const;

  // The clipboard holds Unicode text.
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  bool CanPaste() const;

  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  void ClearUndo();
  // The kind of the change that Undo (Redo) would take back (bring back).
  TUndoKind UndoKind() const;
  TUndoKind RedoKind() const;

  // Searches for `search` with the options and, with ssoReplace, replaces it
  // by `replacement` (with ssoRegExpr "\1" or "$1" stand for a group, "\n" and
  // "\t" for a line end and a tab). The occurrence found is selected. Returns
  // the number of occurrences found (those skipped at the prompt included);
  // 0 when there is none. A bad regular expression raises.
  int SearchReplace(const std::string& search, const std::string& replacement, TSearchOptions options);

  // The caret moved.
  TNotifyEvent OnCaretMove;
  // Insert mode, read-only state or the options changed.
  TNotifyEvent OnSettingChange;
  // Asked for each occurrence with ssoPrompt; without a handler every one is replaced.
  TReplaceTextEvent OnReplaceText;

  bool WantsReturn() const override { return true; }
  bool WantsTab() const override { return options_ & eoWantTabs; }

 protected:
  std::string GetText() const override;
  void ApplyText(const std::string& text) override;
  void ApplyFont() override;
  void ApplyColor() override;

 private:
  friend class TSyntaxEditLines;
  friend class TSyntaxHighlighter;
  friend class ui::detail::SyntaxEditWidget;
  void ApplyOptions(TSyntaxEditOptions changed);
  void ApplyGeometry();
  void SettingChanged();
  void HighlighterGone();
  std::string WordChars() const;

  TSyntaxEditLines lines_{*this};
  ui::detail::HighlighterBridge* bridge_ = nullptr;
  TSyntaxHighlighter* highlighter_ = nullptr;
  TSyntaxEditOptions options_ = 0;
  bool readOnly_ = false;
  int charWidth_ = 8;
  int rightEdge_ = 120;
  int gutterWidth_ = 50;
  int tabWidth_ = 8;
  TFont gutterFont_;
  // The kind of each change, with the document's count of undo steps after it.
  std::vector<std::pair<int, TUndoKind>> kinds_;
  TUndoKind pendingKind_ = TUndoKind::ukTyping;
};
