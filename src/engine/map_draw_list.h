// The pictures one drawing of the map puts on the map view, in order. The list is drawn onto
// the view only when it or the view's surface differs from what the last drawing left there,
// so a map on which nothing moved costs the listing, not its pixels: the view already shows it.
// StillShows lets the engine skip the listing too when nothing it lists from changed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/types.h"

namespace tarvel {

class TDirectDrawSurface;
class TPictureCollectionItem;

class TMapDrawList {
 public:
  // Starts a new list; until Finish the objects' pictures are listed rather than drawn.
  void Begin();
  bool Listing() const { return listing_; }
  // A pattern of picture (0 unless told) with its top-left at (x, y) of the view.
  void Add(const TPictureCollectionItem& picture, int x, int y, int pattern = 0);
  // Ends the list and draws it onto target, unless target shows exactly this list already:
  // the same pictures, with the same pixels, at the same places, and target not written
  // since. Returns true when it drew. When target shows the last list and only a small part of
  // the list differs from it (a path or a unit that moved), only the places of what differs
  // are drawn again, with everything of the list that lies on them.
  bool Finish(TDirectDrawSurface* target);
  // The caller drew on target right after the last Finish, at these places (target's revision
  // was listedRevision before it did): the next Finish puts the list on them again, and only
  // there when little else changed. Ignored when target is not what the list was drawn on or
  // was written by anyone else since.
  void WrittenOver(const TDirectDrawSurface& target, const std::vector<TRect>& parts, uint64_t listedRevision);
  // The parts of target the last Finish drew; empty when it drew all of it (or nothing).
  const std::vector<TRect>& DrawnParts() const { return drawn_parts_; }
  // Ends a list without drawing it (nothing when none is being made); the next Finish draws.
  void Abandon();
  // Target shows the last list finished on it, and every picture of that list still looks as
  // it did then (its pixels, its layout, its transparency): listing the same places again
  // would change nothing. Only while those pictures all still exist (the caller knows: their
  // library has not changed since).
  bool StillShows(const TDirectDrawSurface* target) const;

 private:
  // Everything pattern 0 of a picture is drawn from, read without working out the pattern:
  // the pixels (the surface's identity and change count), the layout it is cut by, the
  // transparency.
  struct Look {
    const TPictureCollectionItem* picture;  // not owned; used only while the list is drawn
    uint64_t surface_identity;
    uint64_t surface_revision;
    int width;
    int height;
    int pattern_width;
    int pattern_height;
    int skip_width;
    int skip_height;
    bool transparent;
    friend bool operator==(const Look&, const Look&) = default;
  };
  struct Item {
    Look look;
    int cell_width;   // the size the pattern is drawn at
    int cell_height;
    int x;
    int y;
    int pattern;
    friend bool operator==(const Item&, const Item&) = default;
  };
  static Look LookOf(const TPictureCollectionItem& picture);

  // The places of the items between the common start and end of the two lists, when they
  // cover little enough of target to be drawn alone; false when the whole list is to be drawn.
  bool DifferingParts(const TDirectDrawSurface& target);

  std::vector<Item> items_;
  std::vector<Item> drawn_;  // what target shows
  std::vector<Look> looks_;  // the looks of the pictures in drawn_, each picture once
  std::vector<TRect> drawn_parts_;
  std::vector<TRect> written_over_;  // places of target drawn on since the last Finish
  uint64_t target_identity_ = 0;
  uint64_t target_revision_ = 0;
  bool listing_ = false;
};

}  // namespace tarvel
