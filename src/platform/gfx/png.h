// PNG files for pictures and screenshots, through libpng.
#pragma once

#include <memory>
#include <string>

namespace tarvel {

class TDirectDrawSurface;

// Writes the surface (any depth) as an 8-bit RGB PNG. path is a host path. Raises
// EFCreateError "Cannot create file %s" when the file cannot be made and EWriteError
// "Stream write error" when writing fails; a failed write leaves no partial file behind.
void SavePNG(const TDirectDrawSurface& surface, const std::string& path);
// The bytes of the PNG file SavePNG would write; EWriteError "Stream write error" when the
// surface is empty or cannot be encoded.
std::string EncodePNG(const TDirectDrawSurface& surface);

// Reads a PNG of any colour type and depth into a new 32-bit surface of its size (alpha
// dropped, palette and grey expanded). Raises EFOpenError "Cannot open file %s" when the file
// cannot be opened and EReadError "Invalid PNG file %s" when it is not a readable PNG.
std::unique_ptr<TDirectDrawSurface> LoadPNG(const std::string& path);

}  // namespace tarvel
