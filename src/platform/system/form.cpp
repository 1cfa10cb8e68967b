/*
 * Keeps the window's settings in the form and passes changes on to the application's backend while
 * this is the main form. The setters store a value before they look for a backend, so one set too
 * early is not lost: ApplyToBackend sends the caption, border, size and position later. Closing
 * the main form ends the application.
 */
#include "platform/system/form.h"

#include "platform/system/application.h"

namespace tarvel {

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() = default;

void TForm::BeforeDestruction() {
  if (OnDestroy) OnDestroy(this);
  TComponent::BeforeDestruction();
}

bool TForm::IsMainForm() const {
  // The first form drives the window already while it is being made, before the
  // application names it the main form.
  return Application.MainForm() == this || Application.MainForm() == nullptr;
}

void TForm::SetCaption(const std::string& value) {
  caption_ = value;
  IBackend* backend = Application.Backend();
  if (backend != nullptr && IsMainForm()) backend->SetCaption(value);
}

int TForm::ClientWidth() const { return client_width_; }
int TForm::ClientHeight() const { return client_height_; }

void TForm::SetClientWidth(int value) { SetClientSize(value, client_height_); }
void TForm::SetClientHeight(int value) { SetClientSize(client_width_, value); }

// Negative sides are stored as 0, so (-5, 300) becomes 0 x 300.
void TForm::SetClientSize(int width, int height) {
  client_width_ = width < 0 ? 0 : width;
  client_height_ = height < 0 ? 0 : height;
  IBackend* backend = Application.Backend();
  if (backend != nullptr && IsMainForm()) backend->SetClientSize(client_width_, client_height_);
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  border_style_ = value;
  IBackend* backend = Application.Backend();
  if (backend != nullptr && IsMainForm()) backend->SetBorderless(value == TFormBorderStyle::bsNone);
}

void TForm::SetPosition(TPosition value) {
  position_ = value;
  Recenter();
}

void TForm::Recenter() {
  IBackend* backend = Application.Backend();
  if (backend != nullptr && IsMainForm() && position_ == TPosition::poScreenCenter) backend->CenterOnScreen();
}

void TForm::ApplyToBackend() {
  IBackend* backend = Application.Backend();
  if (backend == nullptr || !IsMainForm()) return;
  backend->SetCaption(caption_);
  backend->SetBorderless(border_style_ == TFormBorderStyle::bsNone);
  // A form whose size was never set holds 0 x 0 and leaves the window's size as it is. Centring
  // follows last, since it depends on the size and border.
  if (client_width_ > 0 && client_height_ > 0) backend->SetClientSize(client_width_, client_height_);
  Recenter();
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TForm::WndProc(MSG& msg) {
  if (msg.message == WM_CLOSE) Close();
}

void TForm::Close() {
  // IsMainForm would not do here: it is also true while no main form is named, and closing a form
  // then would end the program.
  if (Application.MainForm() == this) Application.Terminate();
}

}  // namespace tarvel
