// The main form: the one window of the program. It owns its components and keeps the
// window's settings, handing them to the application's backend whenever one is there.
#pragma once

#include <string>

#include "platform/backend/messages.h"
#include "platform/core/component.h"
#include "platform/core/types.h"

namespace tarvel {

enum class TFormBorderStyle { bsNone, bsSingle };
enum class TPosition { poDesigned, poScreenCenter };

class TForm : public TComponent {
 public:
  explicit TForm(TComponent* owner = nullptr);
  ~TForm() override;

  // The display window's handle.
  HWND Handle() const { return 1; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  void SetClientSize(int width, int height);
  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle value);
  TPosition Position() const { return position_; }
  // poScreenCenter centres the window on the screen now and whenever the settings are
  // given to a backend.
  void SetPosition(TPosition value);
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  // Runs OnCreate (a form's constructor calls it when it has set itself up).
  void DoCreate();

  // Receives the messages the application's hook did not handle. WM_CLOSE closes the form.
  virtual void WndProc(MSG& msg);
  // Closing the main form terminates the application.
  void Close();

  // Gives every setting to the application's backend (the application calls it when the
  // form becomes the main form or the backend changes).
  void ApplyToBackend();

 protected:
  void BeforeDestruction() override;

 private:
  bool IsMainForm() const;
  void Recenter();

  std::string caption_;
  int client_width_ = 0;
  int client_height_ = 0;
  TFormBorderStyle border_style_ = TFormBorderStyle::bsSingle;
  TPosition position_ = TPosition::poDesigned;
  TColor color_ = clBtnFace;
};

}  // namespace tarvel
