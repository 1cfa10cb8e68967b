// The one small hierarchy of errors the system raises. Each carries the system's own text
// ("Cannot open file %s", "Invalid stream format", ...), which the top level shows as it stands.
#pragma once

#include <stdexcept>
#include <string>

namespace tarvel {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class EStreamError : public Exception {
  using Exception::Exception;
};
class EFOpenError : public EStreamError {
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};
class EClassNotFound : public EStreamError {
  using EStreamError::EStreamError;
};
class EComponentError : public Exception {
  using Exception::Exception;
};
class EListError : public Exception {
  using Exception::Exception;
};
class EInvalidOperation : public Exception {
  using Exception::Exception;
};
class EConvertError : public Exception {
  using Exception::Exception;
};
// Display, surface and other graphics failures ("Display mode cannot be changed (%dx%d %dbit)").
class EGraphicsError : public Exception {
  using Exception::Exception;
};

// printf-style formatting into a std::string, for the system's message texts.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tarvel
