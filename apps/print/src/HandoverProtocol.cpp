// The protocol of handover and acceptance of an owner's separate.
#include "folimark/HandoverProtocol.h"

#include <cmath>
#include <vector>

#include "codelists/Owners.h"
#include "folimark/BookPrinter.h"
#include "forest/CodeListServices.h"
#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "framework/CanvasText.h"
#include "framework/TypeElements.h"
#include "print/Bitmap.h"
#include "rtl/Numbers.h"
#include "ui/ExtCtrls.h"
#include "ui/FormTable.h"
#include "unit/TextLayout.h"

const TClassInfo& TFSeCanvas::StaticClass() {
  return rtl::PlainClassInfo<TFSeCanvas>("TFSeCanvas", TForm::StaticClass(), "FSeCanvas");
}

// The bitmap gets the same size as the image, 1500 by 1500, because the protocol is drawn straight
// into the bitmap and needs its surface before the first call.
TFSeCanvas::TFSeCanvas(TComponent* owner) : TForm(owner) {
  SetName("FSeCanvas");
  SetCaption("Protokol o předání");
  SetWidth(640);
  SetHeight(444);
  SetColor(clWindow);
  BuildControls(*this, {{&TImage::StaticClass, "Image1", "", 0, 0, 1500, 1500, nullptr}});
  Image1 = &ControlByName<TImage>(*this, "Image1");
  Image1->Picture()->Bitmap()->SetSize(Image1->Width(), Image1->Height());
}

namespace {

// Layout units, which TProtocolPage turns into pixels. kR is the height of one form row, and
// nearly all vertical steps are multiples of it, so changing it stretches the whole page. kL and
// kInner lie 0.4 inside the outer edges.
constexpr double kTop = 0.8, kBottom = 30.1, kR = 0.76;
constexpr double kOuter = 0.1, kL = 0.1 + 0.4, kPage = 19.5, kInner = 19.5 - 0.4;
constexpr uint8_t kCharset = 238;

const char* const kInstruction =
    "Poučení:(§25 odst.3 zák.č.289/1995 Sb.) Pro vlastníka lesa o výměře větší než 3 ha, který má zájem využít "
    "osnovu pro hospodaření v lese a protokolem o převzetí ji převezme,stává se závaznou celková výše těžeb, která "
    "je nepřekročitelná a podíl melioračních a zpevňujících dřevin při obnově porostů. Pro vlastníka lesa o výměře "
    "do 3 ha, který osnovu protokolem převezme, se stává závaznou celková výše těžeb, která je "
    "nepřekročitelná.Údaje LHO byly poskytnuty za podmínky vyloučení jejich komerčního využití, a to bezúplatně.";

// The values the page shows, read once.
struct TProtocolValues {
  // Used when the owner has no record, so r is never null once ReadValues has run. As r may point
  // to this very member, a copy of the struct would still refer to the original.
  Tmajetky empty;
  const Tmajetky* r = nullptr;
  std::vector<int32_t> cadastres;
  std::string sets;  // the management sets joined by ","
  double forestLand = 0, standsAndBare = 0, tending = 0;
  int32_t computedFellings = 0;
  int32_t majDruh = 0;
  std::string from, to;
};

// Record, plan and owner may each be missing. Without a plan the validity dates stay blank;
// without an owner the function returns early with zero areas and empty lists, and the page is
// still drawn.
void ReadValues(const THandoverOwner& o, TProtocolValues& v) {
  v.r = o.Record ? o.Record : &v.empty;
  if (!o.Record) {
    v.empty.MAJ_KOD_C = "";
    v.empty.MAJ_DRUH_C.clear();
  }
  if (o.Lhc) {
    v.from = o.Lhc->LHP_OD;
    v.to = o.Lhc->LHP_DO;
  }
  TMajitel* owner = o.Owner;
  if (!owner) return;
  v.majDruh = owner->MAJ_DRUH;
  // One helper yields both lists, read differently: cadastres by their integer value, with zero
  // dropped, and sets by their trimmed name, with blanks dropped. Names "21", " " and "45" become
  // "21,45".
  for (const char* property : {"KU_KOD", "HS"}) {
    TIntegerListElement* list = VytvorSeznamPodleProperty(owner, property);
    for (TElement* item : list->Items()) {
      if (std::string(property) == "KU_KOD") {
        if (auto* value = dynamic_cast<TIntegerElement*>(item); value && value->GetValue() != 0)
          v.cadastres.push_back(value->GetValue());
      } else if (!rtl::Trim(item->GetName()).empty()) {
        v.sets += (v.sets.empty() ? "" : ",") + rtl::Trim(item->GetName());
      }
    }
    // The list is released through the owner that built it. By now the codes and names have been
    // copied out, so nothing kept in v refers to its items.
    owner->FreeElement(list);
  }
  v.forestLand = owner->GetPlochaPUPFL();
  v.standsAndBare = owner->GetPlochaPorostuABezlesi();
  v.tending = SumTendingTo40Years(owner);
  v.computedFellings = owner->GetTezbyCelkem();
}

// The size of the code picks the code list: 10000000 and below goes to tb_KU6a, anything larger to
// tb_Katastry. A missing table, a lookup that throws and a name beginning with "*" all give an
// empty text, so the page shows the bare code.
std::string CadastreName(int32_t code) {
  const char* table = code <= 10000000 ? "tb_KU6a" : "tb_Katastry";
  db::TDataSet* data = CodeListTable(ProgramCiselnik(), table);
  if (!data) return "";
  std::string name;
  try {
    LookupTableValue(data, "Kod", std::to_string(code), name, false, "POPIS");
  } catch (const std::exception&) {
    return "";
  }
  return name.rfind("*", 0) == 0 ? "" : name;
}

// Draws in layout units on a canvas it does not own, which must outlive it. Font, pen and brush
// are canvas state that carries over from one call to the next, so callers set the font before
// Text, TextRight or Centred, while Field and Heading choose their own.
class TProtocolPage {
 public:
  TProtocolPage(TCanvas& c, int32_t h, int32_t v, const std::string& font) : c_(c), h_(h), v_(v), font_(font) {}

  int32_t X(double u) const { return LayoutToPixelsX(h_, u); }
  // Heights are shrunk to 96 %: a converted 1000 pixels becomes 960. Vertical positions must go
  // through this function, also those handed to WrapTextOutFit, or they drift away from the
  // frames.
  int32_t Y(double u) const { return static_cast<int32_t>(std::lround(LayoutToPixelsY(v_, u) * 0.96)); }

  // Sets all the attributes at once, so a bold heading or a smaller size does not leak into the
  // next text.
  void Font(int size, bool bold) {
    c_.Font().SetName(font_);
    c_.Font().SetCharset(kCharset);
    c_.Font().SetSize(size);
    c_.Font().SetStyle(bold ? fsBold : TFontStyles(0));
    c_.Font().SetColor(clBlack);
  }
  // The clear brush keeps the text from painting a background box over the coloured band or a
  // frame. It has to be set here again because Frame leaves a solid brush behind.
  void Text(double x, double y, const std::string& text) {
    c_.Brush().SetStyle(bsClear);
    c_.TextOut(X(x), Y(y), text);
  }
  int32_t TextRight(double right, double y, const std::string& text) {
    c_.Brush().SetStyle(bsClear);
    TextOutRight(&c_, X(right), Y(y), text);
    return 0;
  }
  void Centred(double left, double right, double y, const std::string& text) {
    c_.Brush().SetStyle(bsClear);
    TextOutCentered(&c_, X(left), X(right), Y(y), text);
  }
  void Frame(double left, double top, double right, double bottom, TColor fill = clWhite) {
    c_.Pen().SetWidth(3);
    c_.Pen().SetColor(clBlack);
    c_.Brush().SetStyle(bsSolid);
    c_.Brush().SetColor(fill);
    c_.Rectangle(X(left), Y(top), X(right), Y(bottom));
  }
  // A label and, in a white framed box up to Right, its value shrunk to fit.
  void Field(double x, double y, double right, const std::string& label, const std::string& value,
             bool alignRight = false) {
    // The font comes first, because the box starts where the label ends plus one space, measured
    // in this font. A longer label therefore leaves less room for the value. The pen colour is not
    // set here and stays the black of the last Frame.
    Font(10, false);
    Text(x, y + 0.25 * kR, label);
    const int32_t boxLeft = X(x) + c_.TextWidth(label) + c_.TextWidth(" ");
    c_.Pen().SetWidth(3);
    c_.Brush().SetStyle(bsSolid);
    c_.Brush().SetColor(clWhite);
    // The box covers 0.1 to 0.95 of the row, which leaves a narrow gap between the boxes of two
    // rows.
    c_.Rectangle(boxLeft, Y(y + 0.1 * kR), X(right), Y(y + 0.95 * kR));
    FitText(boxLeft, X(right), Y(y + 0.25 * kR), value, alignRight);
  }
  // The text in the column, the font made smaller (down to 5 points) until it fits.
  void FitText(int32_t left, int32_t right, int32_t y, const std::string& text, bool alignRight) {
    const int size = c_.Font().Size();
    const int32_t pad = c_.TextWidth(" ") / 2;
    // Tries one point less at a time: from 10 it goes to 9, 8 and so on while the text is wider
    // than the column without its padding. At 5 it stops and draws the text even if it is still
    // too wide.
    for (int s = size; s > 5 && c_.TextWidth(text) > right - left - 2 * pad; --s) c_.Font().SetSize(s - 1);
    c_.Brush().SetStyle(bsClear);
    if (alignRight) TextOutRight(&c_, right - pad, y, text);
    else c_.TextOut(left + pad, y, text);
    // The size is put back, so the caller's next text is not drawn in the shrunken font.
    c_.Font().SetSize(size);
  }
  // A text in the current font, with its mark after it when given.
  void Marked(double x, double y, const std::string& text, const std::string& mark) {
    // The mark starts 0.2 units after the end of the text, so the width must be measured in the
    // font the text was drawn with.
    Text(x, y, text);
    if (!mark.empty()) c_.TextOut(X(x + 0.2) + c_.TextWidth(text), Y(y), mark);
  }
  // A bold section heading.
  void Heading(double x, double y, const std::string& text, const std::string& mark = {}) {
    Font(10, true);
    Marked(x, y, text, mark);
  }
  TCanvas& Canvas() { return c_; }

 private:
  TCanvas& c_;
  int32_t h_, v_;
  std::string font_;
};

std::string ProtocolArea(double value) { return rtl::FloatToStrFixed(value, 2); }

}  // namespace

// Draws the whole page from top to bottom for both screen and printer; h and v set the scale. The
// running y is the top of the next section, and a section must add exactly what it used, as all
// that follows hangs on it.
void DrawHandoverProtocol(const THandoverOwner& owner, TCanvas& canvas, int32_t h, int32_t v, TColor fill,
                          const std::string& fontName, bool frameworkDirectives, bool bindingTending) {
  TProtocolValues val;
  ReadValues(owner, val);
  const Tmajetky& r = *val.r;
  TProtocolPage p(canvas, h, v, fontName);
  const double L = kL;
  double y = kTop;

  // 1. The title band.
  p.Frame(kOuter, y, kPage, y + 1.5 * kR, fill);
  p.Font(14, true);
  p.Centred(kOuter, kPage, y + 0.3 * kR,
            "Protokol o předání a převzetí vlastnického separátu lesní hospodářské osnovy");
  y += 0.6 + 1.5 * kR;

  // 2 and 4. The owner.
  p.Heading(L, y, "Údaje o vlastníkovi lesa");
  y += kR;
  // The owner's name falls back to MAJ_NAZ_C when JmePrijm_C is empty. The same flag also switches
  // the layout and adds the address box.
  const bool nameFromCodeList = r.JmePrijm_C.empty() && !r.MAJ_NAZ_C.empty();
  // Both layouts take the same height: four rows of 7/4 make 7 kR, and four rows of 1 plus the
  // address box of 3 also make 7 kR. Changing one without the other would shift the sections
  // below.
  const double ownerRow = nameFromCodeList ? kR : 7 * kR / 4;
  p.Field(L, y, L + 11.3, "Obec pověřená správou :", r.LES_URAD_nazev_C1);
  p.Field(L + 12.0, y, kInner, "Čj.ORP ", r.CjOU_C);
  y += ownerRow;
  p.Field(L, y, L + 11.3, "Vlastník", nameFromCodeList ? r.MAJ_NAZ_C : r.JmePrijm_C);
  p.Field(L + 12.0, y, kInner, "Rodné číslo fyzické osoby", r.RodneCis_C);
  y += ownerRow;
  p.Field(L, y, L + 11.3, "Obchodní jméno právnické osoby", r.ObchodJm_C);
  p.Field(L + 12.0, y, kInner, "IČO právnické osoby", r.ICO_C);
  y += ownerRow;
  p.Field(L, y, kInner, "Příjmení, jméno, titul zástupce právnické osoby", r.Zastupce_C);
  y += ownerRow;
  if (nameFromCodeList) {
    p.Frame(L, y, kInner, y + 3 * kR, clWhite);
    p.Font(10, false);
    p.Text(L + 0.1, y + 0.1 * kR, "Adresa trvalého bydliště fyzické osoby nebo sídla právnické osoby");
    p.Field(L + 0.1, y + kR, L + 4.65, "PSČ", r.GetPSC_txt_C());
    p.Field(L + 5.35, y + kR, L + 13.35, "Obec", r.AdrObec_C);
    p.Field(L + 0.1, y + 2 * kR, L + 13.35, "Ulice", r.AdrUlice_C);
    p.Field(L + 14.05, y + 2 * kR, kInner - 0.1, "Č.domu", r.AdrCDomu_C);
    y += 3 * kR;
  }

  // 5. The authorised person.
  y += 0.2;
  p.Heading(L, y, "Jméno a adresa osoby zplnomocněné k převzetí vlastnického separátu", "1),2)");
  y += kR;
  p.Field(L, y, L + 10, "Příjmení, jméno, titul", r.JmePrijmZpln_C);
  // A postcode of "0" means none was entered and is printed as an empty box.
  p.Field(L + 10.7, y, kInner, "PSČ", rtl::Trim(r.PSCZpln_C) == "0" ? "" : r.PSCZpln_C);
  y += kR;
  p.Field(L, y, L + 10, "Obec", r.ObecZpln_C);
  p.Field(L + 10.7, y, kInner, "Ulice", r.UliceZpln_C);
  y += kR;
  p.Field(L, y, L + 5.3, "Č.domu", r.CDomuZpln_C);
  p.Field(L + 5.3, y, L + 11.3, "E_mail", r.EMailZpln_C);
  p.Field(L + 11.3, y, L + 16.6, "Telefon", r.TelefonZpln_C);
  p.Field(L + 16.6, y, kInner, "Fax", r.FaxZpln_C);
  y += kR;

  // 6. The forest.
  y += 0.2;
  p.Heading(L, y, "Údaje o lese");
  y += kR;
  p.Field(L, y, L + 4, "Č.LV", r.LV_C);
  p.Field(L + 5.5, y, kInner, "Obec", r.Obec_C);
  y += kR;
  {
    const double section = 3 * kR;
    p.Font(10, false);
    p.Text(L, y + 0.25 * kR, "Katastrální území");
    p.Frame(L + 3, y, kInner, y + section, clWhite);
    const size_t n = val.cadastres.size();
    // The cadastres share a box of fixed height: two get 1.5 kR each, four get 0.75 kR. With none
    // the division is skipped and the box stays empty, so the sections below do not move.
    const double line = n ? section / double(n) : section;
    for (size_t i = 0; i < n; ++i) {
      const double ly = y + line * double(i);
      p.Font(10, false);
      p.Text(L + 3.1, ly + 0.1 * kR, std::to_string(val.cadastres[i]));
      // The name is set against the right edge, opposite its code; when CadastreName finds none,
      // the code stands alone.
      p.TextRight(kInner - 0.1, ly + 0.1 * kR, CadastreName(val.cadastres[i]));
    }
    y += section;
  }
  p.Field(L, y, L + 7.4, "Platnost od ", val.from);
  p.Field(L + 8, y, L + 13.3, "do", val.to);
  y += kR;
  p.Font(10, false);
  p.Text(L, y + 0.25 * kR, "Výměra pozemků určených k plnění funkcí lesa v ha ");
  p.Frame(L + 14.0, y + 0.1 * kR, kInner, y + 0.95 * kR);
  p.Font(10, false);
  p.TextRight(kInner - 0.1, y + 0.25 * kR, ProtocolArea(val.forestLand));
  y += kR;
  p.Text(L, y + 0.25 * kR, "  z toho lesní pozemky v ha ");
  p.Frame(L + 14.0, y + 0.1 * kR, kInner, y + 0.95 * kR);
  p.TextRight(kInner - 0.1, y + 0.25 * kR, ProtocolArea(val.standsAndBare));
  y += kR;

  // 7. The binding provisions.
  y += 0.2;
  p.Heading(L, y, "Závazná ustanovení lesní hospodářské osnovy", "2)");
  y += kR;
  // The felling figure has an order of precedence: TEZB_MAX_C when above 0.5, then a nonzero
  // TEZB_VYP_C from an existing record, then the total computed from the owner. The label must
  // follow the same flag, as its last letter differs.
  const bool useMax = r.TEZB_MAX_C > 0.5;
  const int32_t tezbVyp = owner.Record && r.TEZB_VYP_C != 0 ? r.TEZB_VYP_C : val.computedFellings;
  const std::string fellings = std::to_string(useMax ? r.TEZB_MAX_C : tezbVyp);
  // The tending area appears only for majDruh 4 with bindingTending set. Other owners get the
  // one-row form.
  if (val.majDruh != 4 || !bindingTending) {
    p.Font(10, false);
    const std::string label = useMax ? "Celková výše těžeb v m3 b.k. m" : "Celková výše těžeb v m3 b.k. v";
    p.Text(L, y + 0.25 * kR, label);
    p.Frame(L + 5.35, y + 0.1 * kR, L + 8.0, y + 0.95 * kR);
    p.TextRight(L + 7.9, y + 0.25 * kR, fellings);
    // The limit is 3 ha; 2.999 lets through an area whose floating-point sum ends a hair below 3.
    if (val.forestLand > 2.999) {
      p.Font(10, false);
      p.Text(L + 8.7, y + 0.25 * kR, "Minimální podíl melioračních a zpevňujících dřevin při obnově porostu ");
    }
    y += kR;
  } else {
    p.Font(10, false);
    p.Text(L, y + 0.1 * kR, "Celková výše");
    p.Text(L, y + 0.1 * kR + 0.5 * kR, "těžeb v m3 b.k.");
    p.Frame(L + 3, y + 0.1 * kR, L + 5.5, y + 0.95 * kR);
    p.TextRight(L + 5.4, y + 0.25 * kR, fellings);
    p.Text(L + 6.5, y + 0.1 * kR, "Minimální podíl melioračních a ");
    p.Text(L + 6.5, y + 0.6 * kR, "zpevňujících dřevin při obnově porostu ");
    p.Text(L + 13.3, y + 0.1 * kR, "Plocha výchovy");
    p.Text(L + 13.3, y + 0.6 * kR, "do 40 let v ha");
    p.Frame(L + 16.6, y + 0.1 * kR, kInner, y + 0.95 * kR);
    p.TextRight(kInner - 0.1, y + 0.25 * kR, ProtocolArea(val.tending));
    // The captions here run over two half-height lines, so this variant takes 1.4 rows instead of
    // 1 and pushes the rest down by 0.4 kR.
    y += 1.4 * kR;
  }

  // 8. The parts handed over.
  y += 0.2;
  p.Heading(L, y, "Seznam předaných a převzatých částí vlastnického separátu", "2)");
  y += kR;
  std::vector<std::string> parts = {"Výpis podrobných údajů pro porosty,porostní skupiny a etáže",
                                    "Část plochové tabulky", "Část lesnické mapy"};
  // The directives have to stay fourth in the list, because the loop below gives the footnote mark
  // "3)" to index 3.
  if (frameworkDirectives) parts.push_back("Část rámcových směrnic hospodaření");
  const double partsTop = y;
  p.Font(10, false);
  for (size_t i = 0; i < parts.size(); ++i) {
    p.Marked(L, y + 0.25 * kR, parts[i], i == 3 ? "3)" : "");
    y += kR;
  }
  p.Font(10, false);
  p.Text(L + 12.0, partsTop + 0.25 * kR, "Čís.maj.: " + r.MAJ_KOD_C);
  p.Font(10, true);
  p.Centred(L + 12.0, kInner, partsTop + kR + 0.05 * kR, "Ostatní");
  // The box on the right is at least 4 kR deep measured from partsTop. Three parts bring y to 3 kR
  // and four to 4 kR, so both end at the same height; a fifth part would stretch the box along
  // with the list.
  p.Frame(L + 12.0, partsTop + 1.7 * kR, kInner, std::max(y, partsTop + 4 * kR));
  p.Font(10, false);
  // The lower limit is passed before the upper one. It repeats the bottom of the frame above, so
  // the two expressions must change together.
  WrapTextOutFit(&canvas, p.X(L + 12.1), p.X(kInner - 0.1), r.OSTATNI_C, 0, true,
                 p.Y(std::max(y, partsTop + 4 * kR)), p.Y(partsTop + 1.8 * kR));
  y = std::max(y, partsTop + 4 * kR) + 0.3 * kR;

  // 9. The instruction.
  p.Font(9, false);
  // The instruction gets a fixed depth of 2.3 kR, and y moves on by that depth whatever room the
  // text really takes.
  const double instructionBottom = y + 2.3 * kR;
  WrapTextOutFit(&canvas, p.X(L), p.X(kInner), kInstruction, 0, false, p.Y(instructionBottom), p.Y(y));
  y = instructionBottom;

  // 10. The closing row and the signature boxes.
  p.Field(L, y, L + 7.4, "V", r.VPred_C);
  p.Field(L + 8, y, L + 13.3, "Dne", r.DnePred_C);
  p.Field(L + 14.0, y, kInner, "Počet příloh", r.PrilohyPred_C);
  y += 1.2 * kR;
  const double boxHeight = 1.5 * kR;
  const double mid = L + 9.3;
  p.Frame(L, y, mid, y + boxHeight);
  p.Frame(mid, y, kInner, y + boxHeight);
  p.Font(8, false);
  p.Text(L + 0.1, y + 0.1 * kR, "Podpis vlastníka lesa nebo zplnomocněné osoby");
  p.Text(mid + 0.1, y + 0.1 * kR, "Příjmení,jméno,titul a podpis zástupce ORP");
  p.Font(10, false);
  // The representative's name goes under the caption in the right-hand box. FitText shrinks it
  // from 10 points, so the font has to be set back from 8 first.
  p.FitText(p.X(mid + 0.1), p.X(kInner - 0.1), p.Y(y + 0.8 * kR), r.ZastOU_C, false);
  y += boxHeight;
  p.Frame(L, y, mid, y + boxHeight);
  p.Frame(mid, y, kInner, y + boxHeight);
  p.Font(8, false);
  p.Text(L + 0.1, y + 0.1 * kR, "Razítko vlastníka lesa(u právnické osoby vždy)");
  p.Text(mid + 0.1, y + 0.1 * kR, "Razítko obecního úřadu");
  y += boxHeight;

  // 3. The footnotes below the boxes.
  p.Font(8, false);
  // With the one-row felling variant the sections add up to y of about 29.03, so the notes start
  // near 29.18 and not at 28.9. They take 0.4 units a line.
  const double foot = std::max(y + 0.15, kBottom - 1.2);  // at the foot when there is room
  p.Text(L, foot, "1)K tomuto protokolu je třeba přiložit plnou moc");
  p.Text(L, foot + 0.4, "2)Nehodící se škrtněte nebo odstraňte text");
  p.Text(L, foot + 0.8, "3)Pro hospodářské soubory:" + val.sets);
}

// Returns an already existing form when there is one, otherwise creates it in own. The caller must
// keep own alive as long as it uses the reference; own stays untouched when a form was found.
TFSeCanvas& ClearedSeCanvas(std::unique_ptr<TFSeCanvas>& own) {
  TFSeCanvas* form = nullptr;
  // If no form matches, the last cast has left the pointer null, which the test below relies on.
  for (TForm* f : ui::Forms())
    if ((form = dynamic_cast<TFSeCanvas*>(f))) break;
  if (!form) {
    own = std::make_unique<TFSeCanvas>();
    form = own.get();
  }
  TBitmap& bitmap = *form->Image1->Picture()->Bitmap();
  // A reused form still holds its previous drawing, so the bitmap is sized again and painted white
  // all over before it is handed out.
  bitmap.SetSize(form->Image1->Width(), form->Image1->Height());
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
  return *form;
}

// The page is laid out for one and a half times the screen size. ShowModal returns only when the
// form closes, so a form held by own lives long enough and is destroyed on return.
void ShowHandoverProtocol(const THandoverOwner& owner, bool bindingTending, bool frameworkDirectives) {
  std::unique_ptr<TFSeCanvas> own;
  TFSeCanvas* form = &ClearedSeCanvas(own);
  TCanvas& canvas = form->Image1->Picture()->Bitmap()->Canvas();
  DrawHandoverProtocol(owner, canvas, static_cast<int32_t>(std::lround(ui::ScreenWidth() * 1.5)),
                       static_cast<int32_t>(std::lround(ui::ScreenHeight() * 1.5)), TColor(0x00FFFF), "ARIAL",
                       frameworkDirectives, bindingTending);
  // The drawing went into the bitmap behind the control's back, so the image is told to repaint.
  form->Image1->Invalidate();
  form->ShowModal();
}

// A document already begun by the caller is continued, otherwise one is started here. EndDoc is
// called in both cases, so the job is closed on return and a further protocol starts a new one.
void PrintHandoverProtocol(const THandoverOwner& owner, bool bindingTending, bool frameworkDirectives, TColor fill,
                           TSeparatePrintJobs& jobs) {
  if (!jobs.Printing()) jobs.BeginDoc();
  TBookPrintSurface& surface = jobs.Surface();
  DrawHandoverProtocol(owner, surface.Canvas(), surface.PageHeight(), surface.PageWidth(), fill, "ARIAL",
                       frameworkDirectives, bindingTending);
  jobs.EndDoc();
}

namespace {

// Passes the print job calls on to the one BookPrinter and keeps no state itself. EndDoc does
// nothing when no document is being printed, so a second call is harmless.
struct TBookPrintJobs : TSeparatePrintJobs {
  bool Printing() override { return BookPrinter().Printing(); }
  void BeginDoc() override { BookPrinter().BeginDoc(); }
  void EndDoc() override {
    if (BookPrinter().Printing()) BookPrinter().EndDoc();
  }
  void SetLandscape(bool landscape) override { BookPrinter().SetOrientation(landscape ? poLandscape : poPortrait); }
  TBookPrintSurface& Surface() override { return BookPrinter(); }
};

}  // namespace

// One shared object, created at the first call and valid until the program ends, so callers may
// keep the reference.
TSeparatePrintJobs& BookPrintJobs() {
  static TBookPrintJobs jobs;
  return jobs;
}
