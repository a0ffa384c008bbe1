#pragma once
// The one-page protocol of handover and acceptance of an owner's separate of
// a forest management outline: drawn on any canvas, shown on the picture of
// TFSeCanvas or printed on the program's printer object.
#include <cstdint>
#include <memory>
#include <string>

#include "print/Canvas.h"
#include "ui/Forms.h"

class TImage;
class TMajitel;
class Tmajetky;
class TLHC;
class TBookPrintSurface;

// The preview of the protocol: one picture of 1500 x 1500 pixels.
class TFSeCanvas : public TForm {
  SX_CLASS(TFSeCanvas)
 public:
  explicit TFSeCanvas(TComponent* owner = nullptr);
  TImage* Image1 = nullptr;
};

// The program's TFSeCanvas (or, when it has none, one made into Own) with
// its picture sized to the image and filled with white.
TFSeCanvas& ClearedSeCanvas(std::unique_ptr<TFSeCanvas>& own);

// Who the protocol is for: the owner element with its divisions loaded, its
// owner record (nullptr: the record's fields are drawn empty) and the unit
// header with the plan period.
struct THandoverOwner {
  TMajitel* Owner = nullptr;
  const Tmajetky* Record = nullptr;
  TLHC* Lhc = nullptr;
};

// Draws the page: H and V are the horizontal and vertical bases of the layout.
void DrawHandoverProtocol(const THandoverOwner& owner, TCanvas& canvas, int32_t h, int32_t v, TColor fill,
                          const std::string& fontName, bool frameworkDirectives, bool bindingTending);
// On the picture of the program's TFSeCanvas (one is made when the program
// has none), shown modally.
void ShowHandoverProtocol(const THandoverOwner& owner, bool bindingTending, bool frameworkDirectives);
// On the printer: a job is started when none runs and ended afterwards.
struct TSeparatePrintJobs;
void PrintHandoverProtocol(const THandoverOwner& owner, bool bindingTending, bool frameworkDirectives, TColor fill,
                           TSeparatePrintJobs& jobs);

// The print jobs of the owners' separates: the program's printer object, or
// a test double.
struct TSeparatePrintJobs {
  virtual ~TSeparatePrintJobs() = default;
  virtual bool Printing() = 0;
  virtual void BeginDoc() = 0;
  virtual void EndDoc() = 0;
  virtual void SetLandscape(bool landscape) = 0;
  virtual TBookPrintSurface& Surface() = 0;
};
// Over BookPrinter().
TSeparatePrintJobs& BookPrintJobs();
