#include "unit/F_gaugeForm.h"

#include "rtl/Application.h"
#include "ui/StdCtrls.h"

const TClassInfo& TF_gaugeForm::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TF_gaugeForm>("TF_gaugeForm", &TForm::StaticClass(), "F_gaugeForm")
      .prop("MaxValue", &TF_gaugeForm::GetMaxValue, &TF_gaugeForm::SetMaxValue)
      .prop("Progress", &TF_gaugeForm::GetProgress, &TF_gaugeForm::SetProgress)
      .field("DoCloseQuery", &TF_gaugeForm::DoCloseQuery);
  return info;
}

const std::vector<TControlRow>& F_gaugeFormControls() {
  static const std::vector<TControlRow> rows = {
      {&TProgressBar::StaticClass, "ProgressBar1", "", 4, 2, 453, 16, nullptr},
  };
  return rows;
}

TF_gaugeForm::TF_gaugeForm(TComponent* owner) : TForm(owner) {
  SetName("F_gaugeForm");
  SetBorderStyle(TFormBorderStyle::bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(TPosition::poScreenCenter);
  SetClientWidth(461);
  SetClientHeight(19);
  BuildControls(*this, F_gaugeFormControls());
  ProgressBar1 = &ControlByName<TProgressBar>(*this, "ProgressBar1");
  OnShow = [](TObject*) { Application().SetCursor(crHourGlass); };
  OnCloseQuery = [this](TObject*, bool& canClose) {
    DoCloseQuery = true;
    canClose = true;
  };
  // The opener frees the window itself; freeing it here as well would free
  // it twice once messages ran between the close and the opener's free.
  OnClose = [](TObject*, TCloseAction& action) {
    Application().SetCursor(crDefault);
    action = TCloseAction::caHide;
  };
}

TF_gaugeForm::~TF_gaugeForm() {
  if (Visible()) Close();
}

void TF_gaugeForm::SetMaxValue(int32_t v) {
  maxValue_ = v;
  // A bar without a range would show the busy animation: it keeps its own
  // range and stays empty while the maximum is 0 or less.
  if (v > 0) ProgressBar1->SetMax(v);
  else ProgressBar1->SetPosition(0);
}

int32_t TF_gaugeForm::GetProgress() const { return ProgressBar1->Position(); }

void TF_gaugeForm::SetProgress(int32_t v) {
  if (maxValue_ <= 0) return;
  ProgressBar1->SetPosition(v);
}
