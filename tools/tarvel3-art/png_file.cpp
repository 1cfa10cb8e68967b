/*
 * Packs a raster into RGB rows, encodes them with libpng into a temporary file beside the target,
 * and renames that file once everything has been written. WritePng owns the buffers and the open
 * file, while Encode creates and frees only the libpng structures, on success and failure alike.
 */
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "raster.h"

namespace tarvel {

namespace {

// libpng reports errors by longjmp, so this part keeps no objects with destructors of its
// own: the rows are prepared by the caller.
bool Encode(FILE* file, int width, int height, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 at first; a libpng error in the calls below comes back here with another
  // value and takes the clean-up branch. A picture with no width or height ends this way too.
  if (!info || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const TRaster& picture, const std::string& path, std::string& error) {
  std::vector<png_byte> pixels(static_cast<size_t>(picture.Width()) * picture.Height() * 3);
  std::vector<png_bytep> rows(static_cast<size_t>(picture.Height()));
  for (int y = 0; y < picture.Height(); ++y) {
    // Rows point into pixels, which must not be resized before Encode has finished.
    rows[y] = pixels.data() + static_cast<size_t>(y) * picture.Width() * 3;
    for (int x = 0; x < picture.Width(); ++x) {
      const TRGB c = picture.Get(x, y);
      rows[y][x * 3] = c.R;
      rows[y][x * 3 + 1] = c.G;
      rows[y][x * 3 + 2] = c.B;
    }
  }
  const std::string temp = path + ".part";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    error = "Cannot create file " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = Encode(file, picture.Width(), picture.Height(), rows.data());
  // Closing flushes buffered data and can fail by itself, for example on a full disk, so its
  // result counts. It runs after a failed Encode as well.
  if (std::fclose(file) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(temp.c_str());
    error = "Stream write error: " + path;
  }
  return ok;
}

}  // namespace tarvel
