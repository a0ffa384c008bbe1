#pragma once
// Workbook templates written as text. One statement a line, words separated
// by blanks, texts in double quotes ("" for a quote), "#" starts a comment:
//
//   sheet List1                          the sheet the next lines describe (first: renames List1)
//   style head font "Arial" size 12 bold italic underline color 1F3F7F
//              fill D9D9D9 border bottom thin border all hair
//              align center valign top wrap format "0.00"
//   width A 30  /  width B:F 12          column widths in characters
//   height 5 15  /  height 5:7 15        row heights in points
//   cell B5 "text" head                  a text (never converted), with a style
//   cell C5 12.5 num                     a number
//   cell C9 =SUM(C5:C8) num              a formula (no blanks inside)
//   format A5:F5 body                    a style over a range
//   merge A1:F1
//   name konec A8                        a defined name: a cell, a block, or
//   name radek 5:5                       template rows (whole rows)
//   break 40                             a page break before row 40
//   page landscape paper 9 fit 1 0 margins 0.5 0.5 0.75 0.75
//        header "&C&A" footer "&CStrana &P" area A1:F40 titles 4:4 center
//
// Texts of the source are UTF-8.
#include <memory>
#include <string>
#include <vector>

#include "office/Workbook.h"

namespace xltx {

// Builds the workbook the lines describe; a mistake raises office::EOfficeError
// with "line N: ...".
std::unique_ptr<office::Workbook> BuildTemplate(const std::vector<std::string>& lines);

}  // namespace xltx
