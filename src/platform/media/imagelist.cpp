/*
 * Keeps a list of named pictures, cut into equal cells for drawing, and moves them between a
 * binary stream, memory and display surfaces. The pixels in memory are the lasting copy: loading
 * fills them, Restore builds surfaces from them, and drawing reads the surfaces, so nothing
 * appears until Restore has run with an initialised display. The image list component ties this to
 * the display's notifications, dropping and rebuilding surfaces as the display does. Adding,
 * removing, loading or renaming pictures gives the collection a new revision, by which a kept
 * lookup knows to search again.
 */
#include "platform/media/imagelist.h"

#include <atomic>

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"
#include "platform/media/libfile.h"

namespace tarvel {

namespace {

constexpr char kMagic[4] = {'T', 'V', 'T', 'L'};
constexpr uint32_t kVersion = 1;
constexpr uint8_t kFormatRGB = 1;
constexpr uint8_t kFlagTransparent = 1;
constexpr uint32_t kMaxSide = 32768;
// Name length, size, pattern layout, flags, colour and pixel format of an empty picture.
constexpr int64_t kMinRecord = 2 + 8 + 16 + 1 + 4 + 1;

}  // namespace

// ---- item -------------------------------------------------------------------------------

TPictureCollectionItem::TPictureCollectionItem(TPictureCollection* collection) : collection_(collection) {}
TPictureCollectionItem::~TPictureCollectionItem() = default;

int TPictureCollectionItem::Index() const { return collection_ ? collection_->IndexOf(this) : -1; }

// A gap lies between cells but not after the last, so one gap is added to the width before
// dividing. Width 70 with cells of 16 and gaps of 2 gives 72 / 18 = 4 columns, which fill 4 * 16 +
// 3 * 2 = 70 exactly.
int TPictureCollectionItem::Columns() const {
  int cell = CellWidth();
  if (cell <= 0 || picture_.Width() <= 0) return 0;
  return (picture_.Width() + skip_width_) / (cell + skip_width_);
}

int TPictureCollectionItem::Rows() const {
  int cell = CellHeight();
  if (cell <= 0 || picture_.Height() <= 0) return 0;
  return (picture_.Height() + skip_height_) / (cell + skip_height_);
}

// The product is taken in 64 bits and capped at the largest int, so a huge picture with tiny cells
// cannot turn the count negative.
int TPictureCollectionItem::PatternCount() const {
  int64_t count = static_cast<int64_t>(Columns()) * Rows();
  return count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(count);
}

// The range check also guards the division: with zero columns the count is 0 and every pattern is
// turned away. With 4 columns, cells of 16 x 16 and gaps of 2, pattern 5 is column 1, row 1, at
// (18, 18).
TRect TPictureCollectionItem::PatternRect(int pattern) const {
  if (pattern < 0 || pattern >= PatternCount()) return TRect{};
  int columns = Columns();
  int x = (pattern % columns) * (CellWidth() + skip_width_);
  int y = (pattern / columns) * (CellHeight() + skip_height_);
  return Bounds(x, y, CellWidth(), CellHeight());
}

void TPictureCollectionItem::SetTransparentColor(TColor color) {
  transparent_color_ = color;
  ApplyColorKey();
}

// The key is matched by the surface itself, so it must be set anew on each new surface. Without
// one, the colour waits in transparent_color_ until Restore calls this.
void TPictureCollectionItem::ApplyColorKey() {
  if (surface_) surface_->SetTransparentColor(surface_->ColorMatch(transparent_color_));
}

void TPictureCollectionItem::Restore(TDirectDraw* directDraw) {
  surface_.reset();
  if (directDraw == nullptr || picture_.Empty()) return;
  // Loaded through a local pointer: if loading throws, the item is left with no surface instead of
  // a partly filled one.
  auto surface = std::make_unique<TDirectDrawSurface>(directDraw);
  surface->LoadFromDIB(picture_);
  surface_ = std::move(surface);
  ApplyColorKey();
}

// transparent_ is handed over with each draw, so switching it takes effect without a Restore.
void TPictureCollectionItem::Draw(TDirectDrawSurface* dest, int x, int y, int pattern) const {
  if (dest == nullptr || !surface_ || pattern < 0 || pattern >= PatternCount()) return;
  dest->Draw(x, y, PatternRect(pattern), surface_.get(), transparent_);
}

void TPictureCollectionItem::StretchDraw(TDirectDrawSurface* dest, const TRect& rect, int pattern) const {
  if (dest == nullptr || !surface_ || pattern < 0 || pattern >= PatternCount()) return;
  dest->StretchDraw(rect, PatternRect(pattern), surface_.get(), transparent_);
}

// A new name can change what a search finds, so the collection's revision moves on and a
// TPictureLookup searches again.
void TPictureCollectionItem::SetName(const std::string& name) {
  name_ = name;
  if (collection_ != nullptr) collection_->Changed();
}

void TPictureCollectionItem::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TPictureCollectionItem*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (other == this) return;
  SetName(other->name_);
  picture_.Assign(other->picture_);
  pattern_width_ = other->pattern_width_;
  pattern_height_ = other->pattern_height_;
  skip_width_ = other->skip_width_;
  skip_height_ = other->skip_height_;
  transparent_ = other->transparent_;
  transparent_color_ = other->transparent_color_;
  // The surface belongs to the old picture; Restore makes the new one.
  surface_.reset();
}

// ---- collection -------------------------------------------------------------------------

TPictureCollection::~TPictureCollection() = default;

TPictureCollectionItem* TPictureCollection::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return items_[static_cast<size_t>(index)].get();
}

void TPictureCollection::Changed() {
  // One sequence for every collection, so that no two share a revision.
  static std::atomic<uint64_t> next{0};
  // The increment comes first, so revisions start at 1 and 0 stays free as the "nothing looked up
  // yet" value of TPictureLookup.
  revision_ = ++next;
}

// The returned pointer survives later growth of the list, because the vector moves the owning
// pointers and not the items. It ends with Delete, Clear, Assign to this collection or a
// successful load.
TPictureCollectionItem* TPictureCollection::Add() {
  Changed();
  items_.push_back(std::make_unique<TPictureCollectionItem>(this));
  return items_.back().get();
}

void TPictureCollection::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  items_.erase(items_.begin() + index);
  Changed();
}

void TPictureCollection::Clear() {
  items_.clear();
  Changed();
}

int TPictureCollection::IndexOf(const TPictureCollectionItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == item) return static_cast<int>(i);
  }
  return -1;
}

// With duplicate names the lowest index wins, so adding, deleting or renaming an earlier picture
// can change the result.
int TPictureCollection::IndexOfName(const std::string& name) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (SameText(items_[i]->Name(), name)) return static_cast<int>(i);
  }
  return -1;
}

TPictureCollectionItem* TPictureCollection::Find(const std::string& name) const {
  int index = IndexOfName(name);
  return index < 0 ? nullptr : items_[static_cast<size_t>(index)].get();
}

// Without an owner, or with no initialised display, ddraw stays null, and each item then drops its
// surface and makes no new one.
void TPictureCollection::Restore() {
  TDirectDraw* ddraw = nullptr;
  if (owner_ != nullptr && owner_->DXDraw() != nullptr && owner_->DXDraw()->Initialized()) {
    ddraw = owner_->DXDraw()->DDraw();
  }
  for (auto& item : items_) item->Restore(ddraw);
}

void TPictureCollection::Finalize() {
  for (auto& item : items_) item->Finalize();
}

void TPictureCollection::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TPictureCollection*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Without this return, assigning a collection to itself would clear the very items it is about
  // to copy.
  if (other == this) return;
  Clear();
  for (const auto& item : other->items_) Add()->Assign(item.get());
}

void TPictureCollection::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead);
  LoadFromStream(stream);
}

void TPictureCollection::LoadFromStream(TStream& stream) {
  TLibReader in(stream);
  in.Header(kMagic, kVersion);
  uint32_t count = in.U32();
  // Each picture takes at least kMinRecord bytes: a count the data cannot hold is cut short.
  in.Need(static_cast<int64_t>(count) * kMinRecord);

  // Items are gathered here and swapped in at the end, so a failure halfway leaves items_
  // untouched. They already point to this collection, but IndexOf does not find them until then.
  std::vector<std::unique_ptr<TPictureCollectionItem>> loaded;
  for (uint32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<TPictureCollectionItem>(this);
    item->SetName(in.Name());
    uint32_t width = in.U32();
    uint32_t height = in.U32();
    uint32_t patternWidth = in.U32();
    uint32_t patternHeight = in.U32();
    uint32_t skipWidth = in.U32();
    uint32_t skipHeight = in.U32();
    uint8_t flags = in.U8();
    uint32_t color = in.U32();
    uint8_t format = in.U8();
    TLibReader::Check(width <= kMaxSide && height <= kMaxSide && patternWidth <= kMaxSide &&
                      patternHeight <= kMaxSide && skipWidth <= kMaxSide && skipHeight <= kMaxSide);
    // An empty picture has both sides zero; a single zero side is refused.
    TLibReader::Check((width == 0) == (height == 0));
    TLibReader::Check((flags & ~kFlagTransparent) == 0 && (color & 0xFF000000u) == 0);
    TLibReader::Check(format == kFormatRGB);
    // The limits allow 32768 * 3 * 32768 = 3221225472 bytes, more than an int holds, hence the
    // 64-bit arithmetic. Need comes before SetSize, so a size the data cannot back fails before
    // memory is taken for it.
    int64_t rowBytes = static_cast<int64_t>(width) * 3;
    in.Need(rowBytes * height);

    item->SetPatternWidth(static_cast<int>(patternWidth));
    item->SetPatternHeight(static_cast<int>(patternHeight));
    item->SetSkipWidth(static_cast<int>(skipWidth));
    item->SetSkipHeight(static_cast<int>(skipHeight));
    item->SetTransparent((flags & kFlagTransparent) != 0);
    item->SetTransparentColor(static_cast<TColor>(color));
    if (width > 0) {
      TDIB& dib = item->Picture();
      dib.SetSize(static_cast<int>(width), static_cast<int>(height), 24);
      std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
      for (uint32_t y = 0; y < height; ++y) {
        in.Bytes(row.data(), rowBytes);
        uint8_t* line = dib.ScanLine(static_cast<int>(y));
        // The file holds R, G, B; the DIB keeps B, G, R.
        for (uint32_t x = 0; x < width; ++x) {
          line[x * 3 + 0] = row[x * 3 + 2];
          line[x * 3 + 1] = row[x * 3 + 1];
          line[x * 3 + 2] = row[x * 3 + 0];
        }
      }
    }
    loaded.push_back(std::move(item));
  }
  items_ = std::move(loaded);
  // SetName has already moved the revision during reading, but items_ still held the old pictures
  // then. A file with no pictures calls no SetName at all, so this call is needed after the swap.
  Changed();
}

void TPictureCollection::SaveToFile(const std::string& fileName) const {
  // Written in memory first, so a failure never leaves half a file behind.
  TMemoryStream memory;
  SaveToStream(memory);
  memory.SaveToFile(fileName);
}

// The order and widths of the fields must match LoadFromStream step for step; a change to one
// needs the same change in the other.
void TPictureCollection::SaveToStream(TStream& stream) const {
  TLibWriter out(stream);
  out.Header(kMagic, kVersion);
  out.U32(static_cast<uint32_t>(items_.size()));
  for (const auto& item : items_) {
    const TDIB& dib = item->Picture();
    int width = dib.Empty() ? 0 : dib.Width();
    int height = dib.Empty() ? 0 : dib.Height();
    out.Name(item->Name());
    out.U32(static_cast<uint32_t>(width));
    out.U32(static_cast<uint32_t>(height));
    // Zero and negative sizes both mean the whole picture, so negatives are written as 0. Cast
    // directly, -1 would become 4294967295 and fail the kMaxSide check on loading.
    out.U32(static_cast<uint32_t>(std::max(item->PatternWidth(), 0)));
    out.U32(static_cast<uint32_t>(std::max(item->PatternHeight(), 0)));
    out.U32(static_cast<uint32_t>(item->SkipWidth()));
    out.U32(static_cast<uint32_t>(item->SkipHeight()));
    out.U8(item->Transparent() ? kFlagTransparent : 0);
    // The loader refuses a colour with its top byte set, so system colours are resolved to plain
    // RGB and that byte is cleared.
    out.U32(static_cast<uint32_t>(ColorToRGB(item->TransparentColor())) & 0x00FFFFFFu);
    out.U8(kFormatRGB);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        TColor c = dib.PixelColor(x, y);  // $00BBGGRR, whatever the DIB's depth
        // Red is the low byte: 0x00112233 is written as 33, 22, 11 in hex, and loading swaps these
        // back into the DIB's order.
        row[static_cast<size_t>(x) * 3 + 0] = static_cast<uint8_t>(c & 0xFF);
        row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
        row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>((c >> 16) & 0xFF);
      }
      out.Bytes(row.data(), static_cast<int64_t>(row.size()));
    }
  }
}

// ---- library component --------------------------------------------------------------------

TCustomDXImageList::TCustomDXImageList(TComponent* owner) : TComponent(owner) {}

// After BeforeDestruction has run, dxdraw_ is already null and this returns at once; otherwise it
// takes the callback off the display before the object goes.
TCustomDXImageList::~TCustomDXImageList() { SetDXDraw(nullptr); }

void TCustomDXImageList::BeforeDestruction() {
  SetDXDraw(nullptr);
  TComponent::BeforeDestruction();
}

void TCustomDXImageList::SetDXDraw(TCustomDXDraw* display) {
  if (display == dxdraw_) return;
  if (dxdraw_ != nullptr) {
    TCustomDXDraw* old = dxdraw_;
    // Cleared before unregistering, so a notification arriving from the old display meanwhile
    // fails the sender check in DXDrawNotify.
    dxdraw_ = nullptr;
    old->UnRegisterNotifyEvent(DXDrawNotifyEvent(this, &TCustomDXImageList::DXDrawNotify));
    items_.Finalize();
  }
  // Set before registering, so that a notification sent during registration passes the sender
  // check.
  dxdraw_ = display;
  if (dxdraw_ != nullptr) dxdraw_->RegisterNotifyEvent(DXDrawNotifyEvent(this, &TCustomDXImageList::DXDrawNotify));
}

void TCustomDXImageList::DXDrawNotify(TCustomDXDraw* sender, TDXDrawNotifyType kind) {
  if (sender != dxdraw_) return;
  switch (kind) {
    case dnDestroying:
      items_.Finalize();
      // The display is going away, so the pointer is simply dropped, without the unregistering
      // that SetDXDraw would do.
      dxdraw_ = nullptr;
      break;
    case dnFinalized:
      items_.Finalize();
      break;
    case dnSurfacesRestored:
      items_.Restore();
      break;
    default:
      break;
  }
}

// A second way to learn that the display is gone. Whichever of this and dnDestroying comes first
// clears dxdraw_, and the other then finds no match.
void TCustomDXImageList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::opRemove && component == dxdraw_) {
    items_.Finalize();
    dxdraw_ = nullptr;
  }
}

}  // namespace tarvel
