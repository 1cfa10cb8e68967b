// PNG reading and writing through libpng's simplified interface, which reports failures as
// return values (no longjmp through this code).
#include "platform/gfx/png.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/errors.h"
#include "platform/gfx/pixel_format.h"
#include "platform/gfx/surface.h"

namespace tarvel {

namespace {

// Pictures larger than this are refused before any memory is taken.
constexpr uint64_t kMaxPngPixels = uint64_t{1} << 26;

// Closes a stdio file on every way out of a scope.
struct FileCloser {
  FILE* file;
  ~FileCloser() {
    if (file) std::fclose(file);
  }
};

// The surface's pixels as 8-bit R, G, B bytes, row by row; the image described.
std::vector<uint8_t> RgbRows(const TDirectDrawSurface& surface, png_image& image) {
  const int width = surface.Width();
  const int height = surface.Height();
  if (surface.IsEmpty()) throw EWriteError("Stream write error");
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    uint8_t* out = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
    for (int x = 0; x < width; ++x) {
      const uint32_t c = static_cast<uint32_t>(surface.DeviceToColor(surface.GetPixel(x, y)));  // $00BBGGRR
      out[3 * x] = static_cast<uint8_t>(c);
      out[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      out[3 * x + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return rgb;
}

}  // namespace

std::string EncodePNG(const TDirectDrawSurface& surface) {
  png_image image;
  const std::vector<uint8_t> rgb = RgbRows(surface, image);
  const int stride = surface.Width() * 3;
  png_alloc_size_t size = 0;
  std::string bytes;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), stride, nullptr) != 0) {
    bytes.resize(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), stride, nullptr) == 0) size = 0;
  }
  png_image_free(&image);
  if (size == 0) throw EWriteError("Stream write error");
  bytes.resize(size);
  return bytes;
}

void SavePNG(const TDirectDrawSurface& surface, const std::string& path) {
  png_image image;
  const std::vector<uint8_t> rgb = RgbRows(surface, image);
  const int width = surface.Width();

  // Written beside the target and renamed over it only when complete.
  const std::string temp = path + ".part";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) throw EFCreateError(Format("Cannot create file %s", path.c_str()));
  const bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), width * 3, nullptr) != 0;
  png_image_free(&image);
  const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw EWriteError("Stream write error");
  }
}

std::unique_ptr<TDirectDrawSurface> LoadPNG(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw EFOpenError(Format("Cannot open file %s", path.c_str()));
  FileCloser closer{file};
  const std::string invalid = Format("Invalid PNG file %s", path.c_str());

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&image, file)) {
    png_image_free(&image);
    throw EReadError(invalid);
  }
  if (image.width == 0 || image.height == 0 ||
      static_cast<uint64_t>(image.width) * image.height > kMaxPngPixels) {
    png_image_free(&image);
    throw EReadError(invalid);
  }
  // Bytes B, G, R, A: the XRGB8888 layout with alpha in the byte that is then cleared.
  image.format = PNG_FORMAT_BGRA;
  auto surface = std::make_unique<TDirectDrawSurface>();
  surface->SetSize(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, surface->Bits(), surface->Pitch(), nullptr)) {
    png_image_free(&image);
    throw EReadError(invalid);
  }
  png_image_free(&image);
  for (int y = 0; y < surface->Height(); ++y) {
    uint8_t* row = surface->ScanLine(y);
    for (int x = 0; x < surface->Width(); ++x) pixfmt::Px32::Store(row, x, pixfmt::Px32::Load(row, x) & 0xFFFFFF);
  }
  return surface;
}

}  // namespace tarvel
