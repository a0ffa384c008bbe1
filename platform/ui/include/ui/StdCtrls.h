#pragma once
// The basic controls: labels, panels, group boxes, radio groups, buttons,
// speed buttons, edits, memos and rich-text panes, check boxes, radio
// buttons, splitters, gauges and progress bars, status bars.
#include <memory>
#include <string>
#include <vector>

#include "ui/Controls.h"

class QWidget;
class TBitmap;


class TLabel : public TGraphicControl {
  SX_CLASS(TLabel)
 public:
  explicit TLabel(TComponent* owner = nullptr);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  // "&" marks an accelerator and is not shown ("&&" shows one "&").
  bool ShowAccelChar = true;
  TWinControl* FocusControl = nullptr;
  // Laid out anew, a label that sizes itself takes the size of its text.
  void ScaleFromDesign(int m, int d) override;
  // The width of its caption (of its widest line) in its font.
  int TextWidth() const;

 protected:
  void ApplyText(const std::string& text) override;
  void ApplyFont() override;
  void ApplyColor() override;

 private:
  void AdjustSize();
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = false;
  TAlignment alignment_ = TAlignment::taLeftJustify;
};

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
  SX_CLASS(TPanel)
 public:
  explicit TPanel(TComponent* owner = nullptr);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut b);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);

 protected:
  void ApplyText(const std::string& text) override;
  void ApplyColor() override;
  TRect AlignRect() const override;

 private:
  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
  TAlignment alignment_ = TAlignment::taCenter;
};

class TGroupBox : public TWinControl {
  SX_CLASS(TGroupBox)
 public:
  explicit TGroupBox(TComponent* owner = nullptr);

 protected:
  void ApplyText(const std::string& text) override;
  TRect AlignRect() const override;
};

// A group box of radio buttons made from a list of captions.
class TRadioGroup : public TGroupBox {
  SX_CLASS(TRadioGroup)
 public:
  explicit TRadioGroup(TComponent* owner = nullptr);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  void AddItem(const std::string& caption);
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  // The radio button of one item (for hiding it or changing its caption).
  class TRadioButton* Buttons(int index) const;
  void SetBounds(int left, int top, int width, int height) override;
  void SetParent(TWinControl* parent) override;

 private:
  void Rebuild();
  void ArrangeButtons();
  std::vector<std::string> items_;
  std::vector<class TRadioButton*> buttons_;
  int itemIndex_ = -1;
  int columns_ = 1;
};

enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TButton : public TWinControl {
  SX_CLASS(TButton)
 public:
  explicit TButton(TComponent* owner = nullptr);
  // The form's ModalResult becomes this when the button is clicked.
  int ModalResult = 0;
  // Enter anywhere on the form clicks the default button; Escape the cancel one.
  bool Default = false;
  bool Cancel = false;
  void Click() override;
  bool WantsReturn() const override { return true; }

 protected:
  void ApplyText(const std::string& text) override;
  bool ClickOnMouseUp() const override { return false; }
  bool WidgetEvent(QEvent* event) override;
};

// A button with a kind that sets its caption and modal result, and a glyph
// beside the caption: the one given, else the standard picture of its kind.
class TBitBtn : public TButton {
  SX_CLASS(TBitBtn)
 public:
  explicit TBitBtn(TComponent* owner = nullptr);
  ~TBitBtn() override;
  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind kind);
  // The given glyph (empty when none); setting an empty bitmap returns to the kind's.
  const TBitmap& Glyph() const;
  void SetGlyph(const TBitmap& glyph);
  // Whether a picture shows beside the caption.
  bool HasGlyphShown() const;

 private:
  void ApplyGlyph();
  TBitBtnKind kind_ = TBitBtnKind::bkCustom;
  std::unique_ptr<TBitmap> glyph_;
};

// A flat button that does not take the focus; buttons of one GroupIndex stay
// down one at a time.
class TSpeedButton : public TGraphicControl {
  SX_CLASS(TSpeedButton)
 public:
  explicit TSpeedButton(TComponent* owner = nullptr);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int index);
  bool Down() const;
  void SetDown(bool down);
  bool AllowAllUp = false;
  bool Flat = false;
  void Click() override;

 protected:
  void ApplyText(const std::string& text) override;
  bool ClickOnMouseUp() const override { return false; }

 private:
  int groupIndex_ = 0;
};

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum class TBorderStyle { bsNone, bsSingle };

class TEdit : public TWinControl {
  SX_CLASS(TEdit)
 public:
  explicit TEdit(TComponent* owner = nullptr);
  ~TEdit() override;
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle b);
  // A character shown in place of each typed one; 0 shows the text.
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char c);
  int SelStart() const;
  void SetSelStart(int pos);
  int SelLength() const;
  void SetSelLength(int len);
  std::string SelText() const;
  void SelectAll();
  void Clear() { SetText(""); }
  bool Modified = false;

  // A status line: the box a long routine writes its progress into, one
  // line after another, each shown at once. The line the program set is
  // drawn as a one-line text in a plain frame (not the style's rounded
  // frame and gradient), without a cursor, its text laid out when it is
  // first drawn after a change, and a repaint paints the box's own
  // rectangle only; once the user types or clicks in the box, it is the
  // usual edit holding that text, until the program sets the next line.
  // A repaint of the line is made at once when the line was last drawn a
  // display frame ago or earlier; one asked within the frame is made when
  // the frame ends (as the queued messages run next), showing the line set
  // last. A routine writing a line per element then draws the box at the
  // display's pace, and a line costs no trip to the window system.
  void SetStatusLine(bool on);
  bool StatusLine() const { return statusLine_ != nullptr; }
  void Repaint() override;

 protected:
  std::string GetText() const override;
  void ApplyText(const std::string& text) override;
  void ApplyColor() override;
  bool WidgetEvent(QEvent* event) override;

 private:
  struct TStatusLine;
  // The text set while the status line was drawn, handed to the edit widget.
  void TakeStatusText() const;
  // The edit widget, holding the text last set; the edited one also draws
  // itself (its selection and cursor are shown).
  class QLineEdit* LineEdit() const;
  class QLineEdit* EditedLineEdit();
  void DrawStatusLine(bool drawn);
  // The status line drawn anew (at once, or as the queued messages run
  // next) when it was last drawn a frame ago or earlier, else when the
  // frame ends.
  void RedrawStatusLine(bool now);
  bool PaintStatusLine();

  bool readOnly_ = false;
  int maxLength_ = 0;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  char passwordChar_ = 0;
  bool settingText_ = false;
  std::unique_ptr<TStatusLine> statusLine_;
};

// An edit box in which Enter moves on like Tab.
class TKEdit : public TEdit {
  SX_CLASS(TKEdit)
 public:
  using TEdit::TEdit;
  void KeyDown(uint16_t& key, TShiftState shift) override;
};

// A masked edit; the mask itself is not enforced on screen.
class TMaskEdit : public TEdit {
  SX_CLASS(TMaskEdit)
 public:
  using TEdit::TEdit;
  std::string EditMask;
};

class TKMaskEdit : public TMaskEdit {
  SX_CLASS(TKMaskEdit)
 public:
  using TMaskEdit::TMaskEdit;
  void KeyDown(uint16_t& key, TShiftState shift) override;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Lines of a memo or a rich-text pane.
class TMemoLines {
 public:
  explicit TMemoLines(class TCustomMemo& memo) : memo_(memo) {}
  int Count() const;
  std::string Strings(int index) const;
  void SetStrings(int index, const std::string& line);
  void Add(const std::string& line);
  void Insert(int index, const std::string& line);
  void Delete(int index);
  void Clear();
  // All lines joined by CR LF, each ended by one.
  std::string Text() const;
  void SetText(const std::string& text);
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

 private:
  TCustomMemo& memo_;
};

class TCustomMemo : public TWinControl {
  SX_CLASS(TCustomMemo)
 public:
  TMemoLines& Lines() { return lines_; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle s);
  bool WantTabs = false;
  bool WantReturns = true;
  bool Modified() const;
  void SetModified(bool v);
  // Caret and selection, counted in characters from the start of the text.
  int SelStart() const;
  void SetSelStart(int pos);
  int SelLength() const;
  void SetSelLength(int len);
  std::string SelText() const;
  void SetSelText(const std::string& text);
  // The caret's line and column, both from 0.
  TPoint CaretPos() const;
  int GetTextLen() const;
  void ScrollToCaret();
  void SelectAll();
  void Clear() { SetText(""); }
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();

  bool WantsReturn() const override { return WantReturns; }
  bool WantsTab() const override { return WantTabs; }

 protected:
  explicit TCustomMemo(TComponent* owner, bool rich);
  std::string GetText() const override;
  void ApplyText(const std::string& text) override;
  void ApplyColor() override;
  // A line was added or inserted at `index` by Lines().
  virtual void LineAdded(int index) {}
  friend class TMemoLines;

 private:
  TMemoLines lines_{*this};
  bool readOnly_ = false;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
};

class TMemo : public TCustomMemo {
  SX_CLASS(TMemo)
 public:
  explicit TMemo(TComponent* owner = nullptr) : TCustomMemo(owner, false) {}
};

class TRichEdit;
namespace ui::rtf {
struct Document;
}

// Character attributes of the text a rich-text pane adds next: a face and
// its character set, the size in points and the style (fsBold ...). Until
// set, each is the control's font's.
class TTextAttributes {
 public:
  std::string Name() const;
  void SetName(const std::string& name);
  uint8_t Charset() const;
  void SetCharset(uint8_t charset);
  int Size() const;
  void SetSize(int points);
  TFontStyles Style() const;
  void SetStyle(TFontStyles style);

 private:
  friend class TRichEdit;
  explicit TTextAttributes(TRichEdit& owner) : owner_(owner) {}
  TRichEdit& owner_;
  std::string name_;
  int charset_ = -1;
  int size_ = 0;
  int style_ = -1;
};

// Paragraph format of the paragraph a rich-text pane adds next, in points:
// the first line starts FirstIndent from the margin, the further lines
// LeftIndent right of the first; up to 32 tab stops from the margin.
class TParaAttributes {
 public:
  static constexpr int MaxTabStops = 32;
  int FirstIndent() const { return firstIndent_; }
  void SetFirstIndent(int points) { firstIndent_ = points; }
  int LeftIndent() const { return leftIndent_; }
  void SetLeftIndent(int points) { leftIndent_ = points; }
  int TabCount() const { return static_cast<int>(tabs_.size()); }
  // New stops stand at 0 until set.
  void SetTabCount(int count);
  // Raises EListError for an index outside 0 .. TabCount - 1.
  int Tab(int index) const;
  void SetTab(int index, int points);
  const std::vector<int>& Tabs() const { return tabs_; }

 private:
  int firstIndent_ = 0;
  int leftIndent_ = 0;
  std::vector<int> tabs_;
};

// A rich-text pane: paragraphs with indents and tab stops, text in runs of
// faces, sizes, styles and colours. Paragraph() and SelAttributes() apply
// to the lines added next; the selection colour to what is typed or
// inserted next.
class TRichEdit : public TCustomMemo {
  SX_CLASS(TRichEdit)
 public:
  explicit TRichEdit(TComponent* owner = nullptr);
  ~TRichEdit() override;
  TParaAttributes& Paragraph() { return paragraph_; }
  TTextAttributes& SelAttributes() { return selAttributes_; }
  // The whole document: paragraphs with their formats and runs.
  ui::rtf::Document RichDocument() const;
  // Colour of the selection, and of the text inserted after it.
  void SetSelColor(TColor color);
  TColor SelColor() const;
  // Loads .txt as plain text and other files as rich text; saves likewise.
  bool PlainText = false;
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;
  // Finds text from a position (to the end, or up to `endPos`); -1 when absent.
  int FindText(const std::string& text, int startPos, int length, bool matchCase) const;

 protected:
  void LineAdded(int index) override;

 private:
  friend class TTextAttributes;
  void ApplySelAttributes();
  TParaAttributes paragraph_;
  TTextAttributes selAttributes_{*this};
};

class TCheckBox : public TWinControl {
  SX_CLASS(TCheckBox)
 public:
  explicit TCheckBox(TComponent* owner = nullptr);
  bool Checked() const;
  // Setting the state from code runs OnClick when it changes, as a click would.
  void SetChecked(bool v);
  TAlignment Alignment = TAlignment::taRightJustify;

 protected:
  void ApplyText(const std::string& text) override;
  bool ClickOnMouseUp() const override { return false; }
};

class TRadioButton : public TWinControl {
  SX_CLASS(TRadioButton)
 public:
  explicit TRadioButton(TComponent* owner = nullptr);
  bool Checked() const;
  // Checking unchecks the other radio buttons of the same parent; OnClick runs
  // only when the button has become checked.
  void SetChecked(bool v);

 protected:
  void ApplyText(const std::string& text) override;
  bool ClickOnMouseUp() const override { return false; }
};

// A bar that resizes the control aligned before it.
class TSplitter : public TGraphicControl {
  SX_CLASS(TSplitter)
 public:
  explicit TSplitter(TComponent* owner = nullptr);
  int MinSize = 30;
  TNotifyEvent OnMoved;
  // Moves the splitter by `delta` pixels, resizing the neighbour it splits off.
  void MoveBy(int delta);

 private:
  TControl* FindNeighbour() const;
};

class TProgressBar : public TWinControl {
  SX_CLASS(TProgressBar)
 public:
  explicit TProgressBar(TComponent* owner = nullptr);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMin(int v);
  void SetMax(int v);
  void SetPosition(int v);
  void StepBy(int delta) { SetPosition(position_ + delta); }

 private:
  void ApplyRange();
  int min_ = 0, max_ = 100, position_ = 0;
};

// The gauge of the older forms: MinValue, MaxValue and Progress.
class TGauge : public TProgressBar {
  SX_CLASS(TGauge)
 public:
  explicit TGauge(TComponent* owner = nullptr);
  int MinValue() const { return Min(); }
  int MaxValue() const { return Max(); }
  int Progress() const { return Position(); }
  void SetMinValue(int v) { SetMin(v); }
  void SetMaxValue(int v) { SetMax(v); }
  void SetProgress(int v) { SetPosition(v); }
  void AddProgress(int v) { StepBy(v); }
  TColor ForeColor = clBlack;
};

class TStatusBar : public TWinControl {
  SX_CLASS(TStatusBar)
 public:
  explicit TStatusBar(TComponent* owner = nullptr);
  // Panels with their widths (the last one takes the rest); none: one simple text.
  void AddPanel(int width);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  std::string PanelText(int index) const;
  void SetPanelText(int index, const std::string& text);
  bool SimplePanel = false;
  std::string SimpleText() const { return GetText(); }
  void SetSimpleText(const std::string& text) { SetText(text); }

 protected:
  void ApplyText(const std::string& text) override;

 private:
  struct Panel { int width; QWidget* label; std::string text; };
  std::vector<Panel> panels_;
};

// ---------------------------------------------------------------------------
// Combo boxes.

enum class TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox;

// The entries of a combo box.
class TComboItems {
 public:
  explicit TComboItems(TComboBox& combo) : combo_(combo) {}
  int Count() const;
  std::string Strings(int index) const;
  void SetStrings(int index, const std::string& text);
  // Adds at the end, or at the sorted place of a sorted box; returns the index.
  int Add(const std::string& text);
  // Each text as Add adds it, in one insertion where the box is not sorted.
  void AddStrings(const std::vector<std::string>& texts);
  void Insert(int index, const std::string& text);
  void Delete(int index);
  void Clear();
  // The first entry equal to the text without regard to case; -1 when none.
  int IndexOf(const std::string& text) const;

 private:
  // The n texts at `index` in one insertion, the box's entry kept as it was.
  void InsertAll(int index, const std::string* texts, size_t n);
  TComboBox& combo_;
};

class TComboBox : public TWinControl {
  SX_CLASS(TComboBox)
 public:
  explicit TComboBox(TComponent* owner = nullptr);

  TComboItems& Items() { return items_; }
  // Setting the entry from code does not run OnChange; Change() does.
  int ItemIndex() const;
  void SetItemIndex(int index);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style);
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int count);
  // Kept for the owners that place boxes by it; Qt sizes the entries by the font.
  int ItemHeight = 16;
  // Kept sorted without regard to case as entries are added.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v);
  bool DroppedDown() const;
  // Dropping the list runs DropDown first.
  void SetDroppedDown(bool v);
  // The entry that equals the text without regard to case, searching after
  // `startAfter` and round to the start; -1 when none.
  int FindStringExact(const std::string& text, int startAfter = -1) const;
  int SelStart() const;
  // Puts the caret there, selecting nothing.
  void SetSelStart(int pos);
  int SelLength() const;
  void SelectAll();

  // Runs before the list shows: the place to choose the entry and change the
  // box's width and left edge. The default runs OnDropDown.
  virtual void DropDown();
  // Runs OnChange: after a user's pick or typing, or when the owner decides
  // that its own selection counts as one.
  virtual void Change();

  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  std::string GetText() const override;
  void ApplyText(const std::string& text) override;
  void ApplyColor() override;
  bool ClickOnMouseUp() const override { return false; }
  friend class TComboItems;

 private:
  TComboItems items_{*this};
  TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
  int dropDownCount_ = 8;
  bool sorted_ = false;
  int maxLength_ = 0;
  bool settingText_ = false;
};

// A combo box in which Enter moves on like Tab.
class TKComboBox : public TComboBox {
  SX_CLASS(TKComboBox)
 public:
  using TComboBox::TComboBox;
  void KeyDown(uint16_t& key, TShiftState shift) override;
};
