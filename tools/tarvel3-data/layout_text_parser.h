// Reads the text form of a layout (UTF-8):
//
//   layout 'TARVEL3'
//     images 'MENU' in 'GFX'
//     sounds 'MENU' in 'SFX'
//   object WIN_MAINMENU: TVForm
//     Left = 250
//     Tile.Caption = 'Main menu'
//     Font.Style = [fsBold]
//     object Btn_EXIT: TVButton
//       Caption = 'Exit'
//     end
//   end
//
// Values: integers (decimal, or hexadecimal after '$'), strings ('...' with '' for a quote,
// #233 character codes, pieces joined when adjacent or by '+'), identifiers, True/False,
// sets [a, b], lists ( 'one' 'two' ), binary data { 0A1B }. "object CLASS" without a name
// makes an unnamed object. "//" starts a comment that runs to the end of the line. Keywords
// are not case-sensitive.
#pragma once

#include <string>

#include "layout_source.h"

namespace tarvel {

// Raises Exception "<fileLabel> line N: ..." for a syntax error, a string the code page
// cannot hold, or a number out of the 32-bit range.
TLayoutSource ParseLayoutText(const std::string& utf8Text, const std::string& fileLabel);

}  // namespace tarvel
