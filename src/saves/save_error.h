// The one error of saved games: a file that cannot be written, or one that is refused when
// read (damaged, of another format, of a newer version, too large). Its text names the file
// and says what is wrong, for the player.
#pragma once

#include "platform/core/errors.h"

namespace tarvel::saves {

class ESaveError : public Exception {
  using Exception::Exception;
};

}  // namespace tarvel::saves
