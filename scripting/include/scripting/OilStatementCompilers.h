#pragma once
// The compilers of OIL programs, routine declarations and statements.
//
//   TProgramCompiler compiler;
//   compiler.SetSource(lines);
//   compiler.Execute();                       // TCompilerError on the first error
//   TOilProgram* program = compiler.TakeProgram();   // the caller's now
#include "scripting/OilCompiler.h"

class TCommandCompiler;
class TOilLine;
class TOilProgram;
class TTermCompiler;
class TFuncCallerCompiler;

// A statement that holds statements.
class TLineCompiler : public TWithExprCompiler {
  SX_CLASS(TLineCompiler)
 public:
  TCommandCompiler* GetCommandCompiler();
  void SetCommandCompiler(TCommandCompiler* c);

 protected:
  TOilOperator* CompileCondition();
  // One statement (nil for an empty one).
  TOilLine* CompileStatement();

 private:
  TCommandCompiler* command_ = nullptr;
};

// FOR name := expression (TO or DOWNTO) expression DO statement
class TForCompiler : public TLineCompiler {
  SX_CLASS(TForCompiler)
 public:
  void Execute() override;
};

// IF expression THEN statement [ ELSE statement ]; without ELSE a ";" must follow.
class TIfCompiler : public TLineCompiler {
  SX_CLASS(TIfCompiler)
 public:
  void Execute() override;
};

class TWhileCompiler : public TLineCompiler {
  SX_CLASS(TWhileCompiler)
 public:
  void Execute() override;
};

// REPEAT { statement ; } UNTIL expression; no scope of its own.
class TRepeatCompiler : public TLineCompiler {
  SX_CLASS(TRepeatCompiler)
 public:
  void Execute() override;
};

// CASE expression OF { label : statement } (END or ELSE statement)
class TCaseCompiler : public TLineCompiler {
  SX_CLASS(TCaseCompiler)
 public:
  void Execute() override;
};

// TRY { statement ; } END; no scope of its own.
class TTryCompiler : public TLineCompiler {
  SX_CLASS(TTryCompiler)
 public:
  void Execute() override;
};

// BEGIN { statement ; } END, with a scope of its own.
class TBeginCompiler : public TLineCompiler {
  SX_CLASS(TBeginCompiler)
 public:
  void Execute() override;
};

// Assignments, calls and variable declarations.
class TOtherCompiler : public TWithExprCompiler {
  SX_CLASS(TOtherCompiler)
 public:
  TTermCompiler* GetTermCompiler();
  void SetTermCompiler(TTermCompiler* c);
  TFuncCallerCompiler* GetFuncCallerCompiler();
  void SetFuncCallerCompiler(TFuncCallerCompiler* c);
  void Execute() override;

 private:
  // Name { , name } : type [ := expression ]; Name (at Line, Pos) and the
  // token after it (Next) were read.
  void CompileDeclaration(const std::string& name, uint8_t next, int32_t line, int32_t pos);

  TTermCompiler* term_ = nullptr;
  TFuncCallerCompiler* caller_ = nullptr;
};

// One statement; its output is the statement node, or nil for an empty one.
class TCommandCompiler : public TCompiler {
  SX_CLASS(TCommandCompiler)
 public:
  uint8_t Debugging = 0;
  uint8_t GetDebugging() override { return Debugging; }
  void SetDebugging(uint8_t flag) override { Debugging = flag; }

  TForCompiler* GetForCompiler();
  void SetForCompiler(TForCompiler* c);
  TIfCompiler* GetIfCompiler();
  void SetIfCompiler(TIfCompiler* c);
  TWhileCompiler* GetWhileCompiler();
  void SetWhileCompiler(TWhileCompiler* c);
  TRepeatCompiler* GetRepeatCompiler();
  void SetRepeatCompiler(TRepeatCompiler* c);
  TCaseCompiler* GetCaseCompiler();
  void SetCaseCompiler(TCaseCompiler* c);
  TTryCompiler* GetTryCompiler();
  void SetTryCompiler(TTryCompiler* c);
  TBeginCompiler* GetBeginCompiler();
  void SetBeginCompiler(TBeginCompiler* c);
  TOtherCompiler* GetOtherCompiler();
  void SetOtherCompiler(TOtherCompiler* c);

  void Execute() override;

  // Statements each followed by ";" until the token End, into Block.
  void CompileStatements(TOilBlock* block, uint8_t end);

 private:
  TForCompiler* for_ = nullptr;
  TIfCompiler* if_ = nullptr;
  TWhileCompiler* while_ = nullptr;
  TRepeatCompiler* repeat_ = nullptr;
  TCaseCompiler* case_ = nullptr;
  TTryCompiler* try_ = nullptr;
  TBeginCompiler* begin_ = nullptr;
  TOtherCompiler* other_ = nullptr;
};

// (FUNCTION or PROCEDURE) name [ ( parameters ) ] [ : type ] ; { routine ; } BEGIN ... END
class TFuncDeclarationCompiler : public TWithExprCompiler {
  SX_CLASS(TFuncDeclarationCompiler)
 public:
  TFuncDeclarationCompiler* GetDeclarationCompiler();
  void SetDeclarationCompiler(TFuncDeclarationCompiler* c);
  TCommandCompiler* GetCommandCompiler();
  void SetCommandCompiler(TCommandCompiler* c);
  void Execute() override;

 protected:
  // While the next token is FUNCTION or PROCEDURE: a routine, added to
  // Parent's routines, and ";". The token after them is pushed back.
  void CompileRoutines(TOilProc* parent);

 private:
  TFuncDeclarationCompiler* declaration_ = nullptr;
  TCommandCompiler* command_ = nullptr;
};

// PROGRAM name ; { routine ; } BEGIN { statement ; } END .
class TProgramCompiler : public TFuncDeclarationCompiler {
  SX_CLASS(TProgramCompiler)
 public:
  // Hands the lines to the scanner.
  virtual void SetSource(const TStringList& lines);
  virtual TStringList& GetSource();
  // The output is the program; on failure there is none.
  void Execute() override;
  // Hands the compiled program over (nil when none).
  TOilProgram* TakeProgram();
};

// Registers the compiler classes.
void RegisterOilCompilerClasses();
