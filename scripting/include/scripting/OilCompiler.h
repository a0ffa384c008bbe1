#pragma once
// The base of the OIL compilers and their compile-time records.
//
// A program is compiled in one pass by a family of small compilers, one per
// construct. Each creates its sub-compilers on first use (they are its tools)
// and hands them the shared parts of the compilation: the scanner, the list of
// declared routines (Headers) and the stack of scopes (Scopes). A compiler's
// product is its output; the caller takes it over with TakeOutput. A failure
// leaves the compiler with no output and frees what it was building.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Tools.h"
#include "scripting/OilPreCompiler.h"

class TOilBlock;
class TOilOperator;
class TOilProc;
class TVariable;

// One scope: the block being compiled and the names of its variables,
// upper-cased and whole, indexed like the block's variables (at most 50).
class TBlockInfo : public TOwnerEntity {
  SX_CLASS(TBlockInfo)
 public:
  static constexpr int32_t kMaxNames = 50;

  TOilBlock* Block = nullptr;  // not owned
  std::vector<std::string> Names;

  // The index of the name (compared upper-cased), the last declared first; -1 when none.
  int32_t IndexOfName(const std::string& name) const;
};

// The scope of a routine.
class TProcInfo : public TBlockInfo {
  SX_CLASS(TProcInfo)
 public:
  int32_t Calls = 0;  // the number of reference parameters
};

// A parameter of a declared routine.
class TVarCompileInfo : public TElement {
  SX_CLASS(TVarCompileInfo)
 public:
  std::string VarName;     // as written
  uint8_t ByReference = 0;
  int32_t Slot = 0;        // the index of the parameter's variable in the routine
  int32_t Kind = 0;        // value kind 0..6
  std::string TypeName;
};

// A declared routine: its node, its upper-cased name and its parameters (the
// elements, in declaration order).
class TProcHeaderInfo : public TEntity {
  SX_CLASS(TProcHeaderInfo)
 public:
  TOilProc* Routine = nullptr;  // not owned: the node belongs to the block declaring it
  std::string RoutineName;
  int32_t ParamCount() { return GetCount(); }
  TVarCompileInfo* Param(int32_t i) { return static_cast<TVarCompileInfo*>(GetElement(i)); }
};

class TFuncHeaderInfo : public TProcHeaderInfo {
  SX_CLASS(TFuncHeaderInfo)
 public:
  int32_t ResultKind = 0;
  std::string ResultTypeName;
};

class TCompiler : public TTechnology {
  SX_CLASS(TCompiler)
 public:
  ~TCompiler() override;

  virtual void SetHeaders(TOwnerEntity* headers);
  // The declared routines (TProcHeaderInfo), created on first use.
  virtual TOwnerEntity* GetHeaders();
  virtual void SetScopes(TOwnerEntity* scopes);
  // The scope records (TBlockInfo), the outermost first, created on first use.
  virtual TOwnerEntity* GetScopes();
  // The innermost scope, or nil.
  virtual TBlockInfo* CurrentScope();
  virtual void PushScope(TBlockInfo* scope);
  // 0 is the outermost.
  virtual TBlockInfo* ScopeAt(int32_t i);
  virtual void PutScope(int32_t i, TBlockInfo* scope);
  // Created on first use.
  virtual TPreCompiler* GetPreCompiler();
  virtual void SetPreCompiler(TPreCompiler* scanner);
  virtual uint8_t NextToken(std::string& text);
  virtual char PeekChar();
  virtual bool IsRoutineName(const std::string& name);
  virtual bool IsProcedureName(const std::string& name);
  // A new variable operator for the innermost variable of that name: a
  // reference parameter of a routine, or a plain variable; false when none.
  virtual bool FindVariable(const std::string& name, TVariable*& variable);
  // Frees the innermost scope.
  virtual void PopScope();

  TElement* GetOutput() override { return output_; }
  void SetOutput(TElement* element) override { output_ = element; }
  // Hands the product over to the caller; the output is cleared.
  TElement* TakeOutput();

  // The debugging flag of the compilers that have one.
  virtual uint8_t GetDebugging() { return 0; }
  virtual void SetDebugging(uint8_t) {}

  // The declared routine of that name (upper-cased), the last declared first; nil when none.
  TProcHeaderInfo* FindHeader(const std::string& name);

 protected:
  // Gives a sub-compiler the shared parts and the debugging flag.
  void Share(TCompiler* sub);
  template <class C>
  C* Sub(C*& slot) {
    if (!slot) {
      slot = new C;
      AddTool(slot);
      Share(slot);
    }
    return slot;
  }
  template <class C>
  void ReplaceSub(C*& slot, C* sub) {
    if (slot == sub) return;
    if (C* old = slot) {
      slot = nullptr;
      FreeTool(old);
    }
    slot = sub;
    if (sub) {
      AddTool(sub);
      Share(sub);
    }
  }
  // Runs a sub-compiler and takes its product.
  TElement* Run(TCompiler* sub);

  // Compile errors at the start of the last token, or at a given place.
  [[noreturn]] void Fail(int32_t code, const std::string& text = {});
  [[noreturn]] void FailAt(int32_t code, int32_t line, int32_t pos, const std::string& text = {});
  // Error 1 with What at the scanner's position (where a character must follow directly).
  [[noreturn]] void FailHere(const std::string& what);
  // The next token must be Code, else error 1 with What.
  void Expect(uint8_t code, const std::string& what);
  // Reads again from a remembered place.
  void GoBack(int32_t line, int32_t pos);
  // A type: INTEGER, FLOAT, CHAR, BOOLEAN, STRING or a registered class name
  // (error 10 when not registered); false for any other token.
  bool ReadType(uint8_t code, const std::string& text, int32_t& kind, std::string& typeName);
  // Counts one level of nesting for as long as it lives; nesting beyond what
  // the machine's stack allows is refused as a syntax error.
  class Nesting {
   public:
    explicit Nesting(TCompiler* compiler);
    ~Nesting();
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    TPreCompiler* scanner_;
  };

  TElement* output_ = nullptr;  // the product, not owned once handed over

 private:
  TOwnerEntity* headers_ = nullptr;
  TOwnerEntity* scopes_ = nullptr;
  TPreCompiler* scanner_ = nullptr;
  bool ownsHeaders_ = false, ownsScopes_ = false, ownsScanner_ = false;
};

class TExpressionCompiler;

class TWithExprCompiler : public TCompiler {
  SX_CLASS(TWithExprCompiler)
 public:
  uint8_t Debugging = 0;
  uint8_t GetDebugging() override { return Debugging; }
  void SetDebugging(uint8_t flag) override { Debugging = flag; }

  TExpressionCompiler* GetExpressionCompiler();
  void SetExpressionCompiler(TExpressionCompiler* compiler);

 protected:
  TOilOperator* CompileExpression();

 private:
  TExpressionCompiler* expression_ = nullptr;
};

// What the compilers ask of the kinds a node can give (kind 7: any kind).
bool OilCanGive(TOilOperator* node, int32_t kind);
// The value of an integer literal; not ok outside the signed 32-bit range.
int32_t OilIntegerLiteral(const std::string& text, bool& ok);
// The assignment check: can the source's value go into the target?
bool OilAssignable(TOilOperator* target, TOilOperator* source);
