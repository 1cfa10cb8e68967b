// The text box that layout files name: all of its behaviour is the custom text box's.
#pragma once

#include "controls/vcustom_textbox.h"

namespace tarvel {

class TVTextBox : public TVCustomTextBox {
 public:
  explicit TVTextBox(TComponent* owner) : TVCustomTextBox(owner) {}
};

}  // namespace tarvel
