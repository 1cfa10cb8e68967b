// The enumerations of the surface toolkit's streamed properties, stored as one byte each in
// declaration order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/alignment.h"
#include "platform/gfx/canvas.h"

namespace tarvel {

// The one background choice of controls, title strips, button looks and check boxes.
enum TBkgType : uint8_t { bkNone, bkColor, bkGradient, bkImage };
enum TGradType : uint8_t { grHorizontal, grVertical };
enum TBorderStyle : uint8_t { bsNone, bsSingle };
enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
// The side of a window its title strip lies on.
enum TTileAlign : uint8_t { taTop, taLeft, taBottom, taRight };
// Which feedback looks a button draws: hover and pressed, hover only, pressed only, none.
enum TButtonAct : uint8_t { baAll, baMoveNoClick, baNoMoveClick, baNone };
// The side of its caption a check box's box stands on.
enum TCheckBoxPos : uint8_t { bpLeft, bpRight };
// The mark a checked box shows: three pictures, a filled square, a circle or a named image.
enum TCheckMode : uint8_t { cmChecker, cmCrossWin, cmRect, cmCircle, cmCrossHair, cmImage };
// The direction a scroll bar lays its parts out in.
enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
// The scroll bars a text box asks for (stored only).
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// The value names of the enumerations, as the layout files spell them.
inline const std::vector<std::string> kBkgTypeNames{"bkNone", "bkColor", "bkGradient", "bkImage"};
inline const std::vector<std::string> kBevelCutNames{"bvNone", "bvLowered", "bvRaised", "bvSpace"};
inline const std::vector<std::string> kAlignmentNames{"taLeftJustify", "taRightJustify", "taCenter"};

// The DrawText flag of an alignment: DT_LEFT, DT_RIGHT or DT_CENTER.
inline unsigned AlignmentFormat(TAlignment alignment) {
  switch (alignment) {
    case taLeftJustify: return DT_LEFT;
    case taRightJustify: return DT_RIGHT;
    default: return DT_CENTER;
  }
}

}  // namespace tarvel
