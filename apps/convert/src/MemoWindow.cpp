/*
 * Shows text in a memo and, at the press of a button, writes it to a file in the program's folder
 * and opens that file.
 */
#include "moventa/MemoWindow.h"

#include <vector>

#include "framework/TextFunctions.h"
#include "rtl/Files.h"
#include "rtl/Process.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

const TClassInfo& TFSPZobrMemo::StaticClass() {
  return rtl::PlainClassInfo<TFSPZobrMemo>("TFSPZobrMemo", TForm::StaticClass(), "FSPZobrMemo");
}

TFSPZobrMemo::TFSPZobrMemo(TComponent* owner) : TForm(owner) {
  SetName("FSPZobrMemo");
  SetCaption("FSPZobrMemo");
  SetBounds(0, 0, 600, 420);
  BuildControls(*this, {
      {&TPanel::StaticClass, "Panel1", "", 0, 0, 592, 32, "", TAlign::alTop},
      {&TPanel::StaticClass, "Panel2", "", 0, 346, 592, 40, "", TAlign::alBottom},
      {&TButton::StaticClass, "Button1", "Panel2", 8, 8, 120, 25, "Uložení textu"},
      {&TMemo::StaticClass, "Memo1", "", 0, 32, 592, 314, nullptr, TAlign::alClient},
  });
  // The members can be filled once BuildControls has created the controls, and the handler below
  // needs Button1 set.
  Panel1 = &ControlByName<TPanel>(*this, "Panel1");
  Panel2 = &ControlByName<TPanel>(*this, "Panel2");
  Button1 = &ControlByName<TButton>(*this, "Button1");
  Memo1 = &ControlByName<TMemo>(*this, "Memo1");
  Memo1->Lines().Clear();
  Button1->OnClick = [this](TObject*) { Button1Click(); };
}

void TFSPZobrMemo::Button1Click() {
  std::vector<std::string> lines;
  for (int i = 1; i < Memo1->Lines().Count(); ++i) lines.push_back(Memo1->Lines().Strings(i));
  // The name is fixed, so every save goes to the same file.
  const std::string path = AppFolder() + "obsahMema.txt";
  // A failed write throws, so a file that was not written is not opened.
  if (!rtl::WriteTextLines(path, lines)) throw Exception("Soubor " + path + " nelze zapsat.");
  rtl::OpenDocument(path);
}
