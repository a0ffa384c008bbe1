#pragma once
// The compilers of OIL expressions: the precedence levels (relation, adding,
// multiplying, factor), literals, paths from an element to its children,
// owners and properties, tool calls and routine calls. Each leaves the node it
// built as its output.
#include "scripting/OilCompiler.h"

class TSimpleExpCompiler;
class TTermCompiler;
class TFactorCompiler;
class TPathCompiler;
class TToolCompiler;
class TFuncCallerCompiler;

// simple [ relation simple ]: at most one relation.
class TExpressionCompiler : public TCompiler {
  SX_CLASS(TExpressionCompiler)
 public:
  TSimpleExpCompiler* GetSimpleExpCompiler();
  void SetSimpleExpCompiler(TSimpleExpCompiler* c);
  void Execute() override;

 private:
  TSimpleExpCompiler* simple_ = nullptr;
};

// [ + or - ] term { OR, + or - term }; a leading minus negates the first term.
class TSimpleExpCompiler : public TCompiler {
  SX_CLASS(TSimpleExpCompiler)
 public:
  TTermCompiler* GetTermCompiler();
  void SetTermCompiler(TTermCompiler* c);
  void Execute() override;

 private:
  TTermCompiler* term_ = nullptr;
};

// factor { AND, MOD, DIV, * or / factor }
class TTermCompiler : public TCompiler {
  SX_CLASS(TTermCompiler)
 public:
  TFactorCompiler* GetFactorCompiler();
  void SetFactorCompiler(TFactorCompiler* c);
  void Execute() override;

 private:
  TFactorCompiler* factor_ = nullptr;
};

// NOT factor, a literal, TRUE, FALSE, ( expression ) or a path.
class TFactorCompiler : public TCompiler {
  SX_CLASS(TFactorCompiler)
 public:
  TExpressionCompiler* GetExpressionCompiler();
  void SetExpressionCompiler(TExpressionCompiler* c);
  TPathCompiler* GetPathCompiler();
  void SetPathCompiler(TPathCompiler* c);
  void Execute() override;

 private:
  TExpressionCompiler* expression_ = nullptr;
  TPathCompiler* path_ = nullptr;
};

// A variable, NIL, a routine call or the active element, followed by steps:
// ".Name" (a property or a tool call), element divider + name, owner
// divider + name, "[n]" and owner divider + "[n]".
class TPathCompiler : public TCompiler {
  SX_CLASS(TPathCompiler)
 public:
  TToolCompiler* GetToolCompiler();
  void SetToolCompiler(TToolCompiler* c);
  TFuncCallerCompiler* GetFuncCallerCompiler();
  void SetFuncCallerCompiler(TFuncCallerCompiler* c);
  TTermCompiler* GetTermCompiler();
  void SetTermCompiler(TTermCompiler* c);
  void Execute() override;

 private:
  TOilOperator* ActiveElement();
  // One step on Path (taken over); returns the new path.
  TOilOperator* Step(uint8_t code, TOilOperator* path);
  TOilOperator* ToolCall(TOilOperator* input);

  TToolCompiler* tool_ = nullptr;
  TFuncCallerCompiler* caller_ = nullptr;
  TTermCompiler* term_ = nullptr;
};

// Name ( [ [property :] expression { , ... } ] ): a tool of a registered tool
// class; positional arguments go to the tool's parameters by number. The
// input operand is set by the path that holds the call.
class TToolCompiler : public TWithExprCompiler {
  SX_CLASS(TToolCompiler)
 public:
  void Execute() override;
};

// Name ( arguments ): a declared function or procedure; a reference
// parameter takes a variable of a suitable kind.
class TFuncCallerCompiler : public TWithExprCompiler {
  SX_CLASS(TFuncCallerCompiler)
 public:
  void Execute() override;
};
