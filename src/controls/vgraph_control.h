// The control that draws itself: a frame of outer bevel, border and inner bevel, and a
// background of a plain colour, a gradient or a picture. It owns a cache surface of its own
// size on which descendants draw their text once, to be copied over the control each frame.
#pragma once

#include <memory>

#include "controls/toolkit_types.h"
#include "controls/vcontrol.h"
#include "controls/vgradient.h"
#include "controls/vimage.h"
#include "platform/gfx/canvas.h"

namespace tarvel {

class TPropertyTable;

class TAutoSurf;

class TVGraphControl : public TVControl {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVGraphControl(TComponent* owner);
  ~TVGraphControl() override;

  // Streamed properties. The frame and colour setters only store (the next frame shows
  // them); BackGround, Gradient and BkgImage also UpdateGraphics; Font copies the given
  // font's attributes and redraws the cache.
  bool Sizeable() const { return sizeable_; }
  void SetSizeable(bool value) { sizeable_ = value; }
  TColor Color() const { return color_; }
  TBorderStyle Border() const { return border_; }
  TColor BorderColor() const { return border_color_; }
  int32_t BorderWidth() const { return border_width_; }
  TBevelCut BevelInner() const { return bevel_inner_; }
  TBevelCut BevelOuter() const { return bevel_outer_; }
  int32_t BevelWidth() const { return bevel_width_; }
  TColor BevelInnerColor() const { return bevel_inner_color_; }
  TColor BevelOuterColor() const { return bevel_outer_color_; }
  TBkgType BackGround() const { return background_; }
  // The background sets every pixel of the client area (a colour, or a picture without a
  // colour key that fills it), so nothing beneath shows through there.
  bool OpaqueClient() const;
  // The frame (outer bevel, border, inner bevel) lies within the bounds and the client area
  // within the frame: no width is negative and the frame's rings do not cross.
  bool FrameWithinBounds() const;
  TRect OpaqueRect() const override;
  TVGradient* Gradient() const { return gradient_.get(); }
  TVImage* BkgImage() const { return bkg_image_.get(); }
  TFont* Font() const { return font_.get(); }
  bool ChangeFontColor() const { return change_font_color_; }
  void SetChangeFontColor(bool value) { change_font_color_ = value; Invalidate(); }
  TColor AltFontColor() const { return alt_font_color_; }
  void SetAltFontColor(TColor value) { alt_font_color_ = value; Invalidate(); }

  virtual void SetColor(TColor value);
  virtual void SetBorder(TBorderStyle value);
  virtual void SetBorderColor(TColor value);
  virtual void SetBevelInnerColor(TColor value);
  virtual void SetBevelOuterColor(TColor value);
  virtual void SetBevelInner(TBevelCut value);
  virtual void SetBevelOuter(TBevelCut value);
  virtual void SetBackGround(TBkgType value);
  virtual void SetBorderWidth(int32_t value);
  virtual void SetBevelWidth(int32_t value);
  // Both take ownership of the given object (its owner control becomes this control) and
  // free the one they replace; nullptr is ignored.
  virtual void SetGradient(TVGradient* value);
  virtual void SetBkgImage(TVImage* value);
  virtual void SetFont(const TFont* value);
  // Sizes the cache surface to the control, then RenderCache.
  virtual void ResizeCache();
  // Clears the cache surface to device value 1, which is also its colour key.
  virtual void RenderCache();
  virtual bool IsOnFrame(TPoint point) const;

  void Paint() override;
  void UpdateGraphics() override;
  void GetClientScreenRect(TRect& rect) const override;
  void GetClientRect(TRect& rect) const override;
  void GetCacheClientRect(TRect& rect) const override;
  void HandleMessage(TVMSG msg) override;

  // The cache surface's holder; none until the first Paint.
  TAutoSurf* Cache() const { return cache_.get(); }
  // The cache's surface, or nullptr.
  TDirectDrawSurface* CacheSurface() const;

  // The top-left and bottom-right colours of a bevel of kind cut on the base colour.
  static void BevelColors(TBevelCut cut, TColor base, TColor& topLeft, TColor& bottomRight);

 protected:
  // The owner window's client area in display coordinates (the whole surface without one).
  TRect WindowClientScreenRect() const;
  // Creates the cache (bound to the display, ResizeCache on restore) unless it exists.
  void EnsureCache();

 private:
  struct FreeObject {
    void operator()(TObject* object) const { Free(object); }
  };

  bool sizeable_ = false;
  TColor color_ = clBtnFace;
  TBorderStyle border_ = bsSingle;
  TColor border_color_ = clBtnFace;
  int32_t border_width_ = 3;
  TBevelCut bevel_inner_ = bvNone;
  TBevelCut bevel_outer_ = bvRaised;
  int32_t bevel_width_ = 3;
  TColor bevel_inner_color_ = clBtnFace;
  TColor bevel_outer_color_ = clBtnFace;
  TBkgType background_ = bkColor;
  std::unique_ptr<TVGradient, FreeObject> gradient_;  // owned
  std::unique_ptr<TVImage, FreeObject> bkg_image_;    // owned
  std::unique_ptr<TFont> font_;                       // owned
  bool change_font_color_ = false;
  TColor alt_font_color_ = clBlack;
  std::unique_ptr<TAutoSurf> cache_;  // owned; none until the first Paint
};

}  // namespace tarvel
