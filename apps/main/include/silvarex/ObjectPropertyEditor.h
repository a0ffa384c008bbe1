#pragma once
// The property editor: a tool that shows the published properties of its
// input on three tabs (the element's framework base, the other properties,
// the event handlers), writes edited values back and opens further editors
// for object-valued properties.
#include <cstdint>
#include <string>

#include "framework/Tools.h"
#include "ui/Forms.h"

class TInstanceProperties;
class TLabel;
class TButton;
class TPageControl;
class TTabSheet;
class TStringGrid;
class TObjectPropertyEditor;

class TFProp : public TForm {
  SX_CLASS(TFProp)
 public:
  explicit TFProp(TComponent* owner = nullptr);
  ~TFProp() override;

  TObjectPropertyEditor* Editor = nullptr;
  TLabel* lbClassName = nullptr;
  TButton* btZobraz = nullptr;
  TButton* btExplore = nullptr;
  TButton* btOwners = nullptr;
  TPageControl* PageControl = nullptr;
  TTabSheet* tsAscProperties = nullptr;
  TTabSheet* tsElementProperties = nullptr;
  TTabSheet* tsMethods = nullptr;
  TStringGrid* sgAscProperties = nullptr;
  TStringGrid* sgElementProperties = nullptr;
  TStringGrid* sgMethods = nullptr;

  int32_t SelRow = 0;
  std::string GetPropName();
  std::string GetPropString();
  TStringGrid* ActiveGrid();
  // Posts the edit request for the cell under the last mouse position.
  void EditCell(TStringGrid* grid);
  void FitValueColumn();

 private:
  void BindGrid(TStringGrid* grid);
  void PostRequest(int32_t code);
  int mouseX_ = 0, mouseY_ = 0;
};

class TObjectPropertyEditor : public TTool {
  SX_CLASS(TObjectPropertyEditor)
 public:
  ~TObjectPropertyEditor() override;

  TFProp* GetForm();
  TInstanceProperties* Properties() const { return properties_; }
  // The object to show when it is no element (an element comes as the input).
  void SetInputObject(TObject* object);
  TObject* InputObject();

  virtual int32_t GetLeft();
  virtual int32_t GetTop();
  virtual int32_t GetWidth();
  virtual int32_t GetHeight();
  virtual void SetLeft(int32_t v);
  virtual void SetTop(int32_t v);
  virtual void SetWidth(int32_t v);
  virtual void SetHeight(int32_t v);
  virtual std::string GetCaption();
  virtual void SetCaption(const std::string& text);

  void Execute() override;
  void HandleMessage(TNerionMessage& message, bool& handled) override;
  void HandleToolDone(TNerionMessage& message, bool& handled) override;

  void FillGrids();
  // The window is going: the editor goes with it.
  void FormClosed();

 private:
  void EditProperty(int32_t row);
  TFProp* form_ = nullptr;
  TInstanceProperties* properties_ = nullptr;
  int32_t object_ = 0;  // reference number of a non-element input
  bool filled_ = false;
  int elementPropCount_ = 0;  // properties shown on the element tab
  bool isElement_ = false;
};

// The framework base class shown on the element tab: the first of
// TOwnerEntity, TNameEntity, TEntity, TOwnerElement, TNameElement, TElement
// that the object is; nullptr for an object that is no element.
const TClassInfo* FrameworkBaseClass(TObject* object);
