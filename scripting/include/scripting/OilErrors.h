#pragma once
// The errors of OIL programs and their two message tables.
//
// Run-time failures carry a code of the run-time table, compile failures a
// code of the compile-time table followed directly by an argument text.
// Operators raise TLangError itself; statements, variables, paths, tool calls
// and the program run raise TRunTimeError. Protected blocks and the program
// run catch TRunTimeError only, so an operator's error passes through them.
#include <cstdint>
#include <string>

#include "rtl/Exception.h"

class TLangError : public Exception {
 public:
  // The message is the run-time table's text of Code; a code outside 1..25 is
  // a programming fault (std::out_of_range).
  explicit TLangError(int32_t code);

  int32_t Code = 0;
  int32_t LineNum = -1;  // no source line is known at run time

 protected:
  TLangError(std::string message, int32_t code);
};

class TRunTimeError : public TLangError {
 public:
  using TLangError::TLangError;
};

class TCompilerError : public TLangError {
 public:
  // The message is the compile-time table's text of Code followed by Text.
  TCompilerError(int32_t code, int32_t line, int32_t pos, const std::string& text = {});

  int32_t Line = 0;  // source line, from 0
  int32_t Pos = 0;   // column, from 1
};

// The texts of the two tables, indexed 1..25 (entries without a text are
// empty); std::out_of_range for another index.
const std::string& OilRunTimeErrorText(int32_t code);
const std::string& OilCompilerErrorText(int32_t code);
