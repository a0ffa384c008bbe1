#pragma once
// The question window TdotazF1: three lines, "Ano" and "Ne", and two further
// buttons whose captions and visibility the caller may set. The data store
// and the SQL transfer both ask through it; the forest-unit library installs
// its form, and the default puts the question through the user-interaction
// service.
#include <string>

struct TQuestionRequest {
  std::string Caption;
  std::string Lines[3];
  std::string YesCaption = "Ano", NoCaption = "Ne";
  std::string YesToAllCaption = "Ano všem", NoToAllCaption = "Ne všem";
  bool YesToAllVisible = false, NoToAllVisible = false;
  bool YesFocused = false;
};
enum class TQuestionAnswer { Yes, No, YesToAll, NoToAll };

class TQuestionWindow {
 public:
  virtual ~TQuestionWindow() = default;
  // Closing the window counts as No.
  virtual TQuestionAnswer Ask(const TQuestionRequest& request);
};

// The installed window (not owned); nullptr restores the default.
void SetQuestionWindow(TQuestionWindow* window);
TQuestionWindow& QuestionWindow();
inline TQuestionAnswer AskQuestionWindow(const TQuestionRequest& request) { return QuestionWindow().Ask(request); }
