// Image libraries: named pictures, each cut into patterns (cells of PatternWidth x
// PatternHeight, in rows), held as device-independent pixels and put on surfaces of the
// display's drawing object by Restore. Read from and written to .vtl files
// (docs/formats.md).
#pragma once

#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/surface.h"
#include "platform/system/display.h"

namespace tarvel {

class TStream;
class TPictureCollection;

class TPictureCollectionItem : public TPersistent {
 public:
  explicit TPictureCollectionItem(TPictureCollection* collection);
  ~TPictureCollectionItem() override;

  TPictureCollection* Collection() const { return collection_; }
  int Index() const;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);

  // The picture: 24 bits, top-down. Change it, then Restore to see it on the surface.
  TDIB& Picture() { return picture_; }
  const TDIB& Picture() const { return picture_; }
  int Width() const { return picture_.Width(); }
  int Height() const { return picture_.Height(); }

  // A pattern size of 0 (or less) takes the whole picture's width / height.
  int PatternWidth() const { return pattern_width_; }
  int PatternHeight() const { return pattern_height_; }
  void SetPatternWidth(int value) { pattern_width_ = value; }
  void SetPatternHeight(int value) { pattern_height_ = value; }
  // Gaps between the patterns.
  int SkipWidth() const { return skip_width_; }
  int SkipHeight() const { return skip_height_; }
  void SetSkipWidth(int value) { skip_width_ = value < 0 ? 0 : value; }
  void SetSkipHeight(int value) { skip_height_ = value < 0 ? 0 : value; }
  // Whole patterns that fit in the picture, in rows, left to right, top to bottom.
  int PatternCount() const;
  // The cell of a pattern in the picture (empty for a pattern out of range).
  TRect PatternRect(int pattern) const;

  // Drawing skips the pixels of TransparentColor when Transparent. Both act at once on the
  // surface's colour key.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; }
  TColor TransparentColor() const { return transparent_color_; }
  void SetTransparentColor(TColor color);

  // The picture on a surface of the display's drawing object; none before Restore or while
  // the display is not initialised. Owned.
  TDirectDrawSurface* PatternSurface() const { return surface_.get(); }
  // Remakes the surface on directDraw (drops it when directDraw is none or the picture empty).
  void Restore(TDirectDraw* directDraw);
  void Finalize() { surface_.reset(); }

  // Pattern `pattern` with its top-left at (x, y); nothing without a surface or for a
  // pattern out of range.
  void Draw(TDirectDrawSurface* dest, int x, int y, int pattern) const;
  // Pattern `pattern` stretched into rect; the same skips.
  void StretchDraw(TDirectDrawSurface* dest, const TRect& rect, int pattern) const;

  // Copies name, picture, pattern layout and transparency (not the surface).
  void Assign(const TPersistent* source) override;

 private:
  int Columns() const;
  int Rows() const;
  int CellWidth() const { return pattern_width_ > 0 ? pattern_width_ : picture_.Width(); }
  int CellHeight() const { return pattern_height_ > 0 ? pattern_height_ : picture_.Height(); }
  void ApplyColorKey();

  TPictureCollection* collection_;  // not owned: the collection owns this item
  std::string name_;
  TDIB picture_;
  int pattern_width_ = 0;
  int pattern_height_ = 0;
  int skip_width_ = 0;
  int skip_height_ = 0;
  bool transparent_ = true;
  TColor transparent_color_ = clBlack;
  std::unique_ptr<TDirectDrawSurface> surface_;
};

class TCustomDXImageList;

// The pictures of an image library, in order; it owns them.
class TPictureCollection : public TPersistent {
 public:
  explicit TPictureCollection(TCustomDXImageList* owner = nullptr) : owner_(owner) { Changed(); }
  ~TPictureCollection() override;

  TCustomDXImageList* Owner() const { return owner_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError "List index out of bounds (%d)" for a bad index.
  TPictureCollectionItem* Items(int index) const;
  TPictureCollectionItem* operator[](int index) const { return Items(index); }
  TPictureCollectionItem* Add();
  void Delete(int index);
  void Clear();
  int IndexOf(const TPictureCollectionItem* item) const;

  // The first item whose name equals name ignoring case, or nullptr.
  TPictureCollectionItem* Find(const std::string& name) const;
  int IndexOfName(const std::string& name) const;
  // Changes whenever what Find gives may change (pictures added, removed, replaced or
  // renamed), and is never the same for two collections: a Find kept with it stays right
  // while it is unchanged.
  uint64_t Revision() const { return revision_; }
  void Changed();

  // Remakes every item's surface on the owner's display (drops them when it is not
  // initialised).
  void Restore();
  void Finalize();

  // .vtl. Loading replaces the pictures only when the whole file is good; a bad file
  // raises EReadError "Invalid stream format" (or "Stream read error" when it ends early)
  // and leaves the pictures as they were.
  void LoadFromFile(const std::string& fileName);
  void LoadFromStream(TStream& stream);
  void SaveToFile(const std::string& fileName) const;
  void SaveToStream(TStream& stream) const;

  void Assign(const TPersistent* source) override;

 private:
  TCustomDXImageList* owner_;  // not owned
  std::vector<std::unique_ptr<TPictureCollectionItem>> items_;
  uint64_t revision_ = 0;
};

// A Find that is kept: the picture is looked up by name again only when the name or the
// collection's pictures changed since (see TPictureCollection::Revision), so that what is
// drawn every frame does not compare names every frame.
class TPictureLookup {
 public:
  TPictureCollectionItem* Find(const TPictureCollection& pictures, const std::string& name) {
    if (pictures.Revision() != revision_ || name != name_) {
      found_ = pictures.Find(name);
      revision_ = pictures.Revision();
      name_ = name;
    }
    return found_;
  }

 private:
  TPictureCollectionItem* found_ = nullptr;  // not owned: the collection's
  uint64_t revision_ = 0;                    // no collection has revision 0
  std::string name_;
};

class TCustomDXImageList : public TComponent {
 public:
  explicit TCustomDXImageList(TComponent* owner);
  ~TCustomDXImageList() override;
  void BeforeDestruction() override;

  // The display whose drawing object the pictures go on. The library follows it: its
  // surfaces are remade whenever the display restores its surfaces and dropped when it is
  // finalised, so a change of display mode keeps the pictures in the new depth.
  TCustomDXDraw* DXDraw() const { return dxdraw_; }
  void SetDXDraw(TCustomDXDraw* display);

  TPictureCollection& Items() { return items_; }
  const TPictureCollection& Items() const { return items_; }
  TPictureCollectionItem* Find(const std::string& name) const { return items_.Find(name); }
  int Count() const { return items_.Count(); }

  void LoadFromFile(const std::string& fileName) { items_.LoadFromFile(fileName); }
  void LoadFromStream(TStream& stream) { items_.LoadFromStream(stream); }
  void SaveToFile(const std::string& fileName) const { items_.SaveToFile(fileName); }
  void SaveToStream(TStream& stream) const { items_.SaveToStream(stream); }
  void Restore() { items_.Restore(); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void DXDrawNotify(TCustomDXDraw* sender, TDXDrawNotifyType kind);

  TCustomDXDraw* dxdraw_ = nullptr;  // not owned
  TPictureCollection items_{this};
};

class TDXImageList : public TCustomDXImageList {
 public:
  explicit TDXImageList(TComponent* owner) : TCustomDXImageList(owner) {}
};

}  // namespace tarvel
