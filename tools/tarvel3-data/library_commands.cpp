// build-images and build-sounds: image and sound libraries, written by the libraries' own
// writers.
#include "commands.h"
#include "image_manifest.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"
#include "platform/gfx/png.h"
#include "platform/gfx/surface.h"
#include "platform/media/imagelist.h"
#include "platform/media/wavelist.h"
#include "source_text.h"
#include "tool_files.h"
#include "wav_file.h"

namespace tarvel {

namespace {

// The largest picture side the image library format holds.
constexpr int kMaxSide = 32768;

// Copies colour only: the target has 24 bits per pixel, and the mask drops the top byte of each
// source pixel, so no alpha reaches the library.
void CopyPicture(const TDirectDrawSurface& source, TDIB& picture) {
  picture.SetSize(source.Width(), source.Height(), 24);
  for (int y = 0; y < source.Height(); ++y) {
    for (int x = 0; x < source.Width(); ++x) picture.SetPixel(x, y, source.GetPixel(x, y) & 0xFFFFFF);
  }
}

}  // namespace

// Builds the whole library in memory and writes it last, so an error in any manifest entry leaves
// an existing output file as it was.
void RunBuildImages(const TArguments& args) {
  RequireFiles(args, 1);
  RequireOutput(args);
  const std::string& manifest = args.Files[0];
  const std::vector<uint8_t> text = ReadWholeFile(manifest);
  const std::vector<TManifestPicture> entries = ParseImageManifest(std::string(text.begin(), text.end()), manifest);
  // Relative picture paths count from the manifest's folder, not from the current directory, so
  // the result does not depend on where the tool is started.
  const std::string folder = FolderOf(AbsolutePath(manifest));

  TPictureCollection pictures;
  for (const TManifestPicture& entry : entries) {
    const std::string where = manifest + " line " + std::to_string(entry.Line);
    // An empty path is passed on unchanged; joined to the folder, it would name the folder itself.
    // The empty test also has to come before the look at the first character.
    const std::string file = entry.File.empty() || entry.File[0] == '/' ? entry.File : folder + "/" + entry.File;
    RequireReadableFile(file);
    const std::unique_ptr<TDirectDrawSurface> png = LoadPNG(file);
    if (png->Width() > kMaxSide || png->Height() > kMaxSide)
      throw Exception(where + ": the picture is larger than 32768 pixels across");
    TPictureCollectionItem* item = pictures.Add();
    item->SetName(entry.Name);
    CopyPicture(*png, item->Picture());
    item->SetPatternWidth(entry.PatternWidth);
    item->SetPatternHeight(entry.PatternHeight);
    item->SetTransparent(entry.Transparent);
    item->SetTransparentColor(entry.TransparentColor);
    // Asked only after the picture and both pattern sizes are set, as the count depends on them. A
    // 64x64 pattern on a 32x32 picture is refused here; a picture of zero width is let through.
    if (item->Width() > 0 && item->PatternCount() == 0)
      throw Exception(where + Format(": a %dx%d pattern does not fit in the %dx%d picture", entry.PatternWidth,
                                     entry.PatternHeight, item->Width(), item->Height()));
  }
  TMemoryStream output;
  pictures.SaveToStream(output);
  WriteFileAtomic(AbsolutePath(args.Output), output);
}

// Adds one wave per file in argument order, named after the file, and writes the output once all
// files have passed.
void RunBuildSounds(const TArguments& args) {
  RequireOutput(args);
  if (args.Files.empty()) throw Exception("The command build-sounds needs at least one FILE.wav (see --help)");
  TWaveCollection waves;
  for (const std::string& path : args.Files) {
    TWavFile wav = ParseWavFile(ReadWholeFile(path), path);
    const std::string name = Utf8ToSystemText(BaseNameWithoutExtension(path), path);
    if (name.empty()) throw Exception(path + ": the file name gives no wave name");
    // Names ignore the folder, so a/click.wav and b/click.wav collide. The test must precede Add,
    // or the new item could be found itself.
    if (waves.Find(name) != nullptr) throw Exception(path + ": a wave named " + BaseNameWithoutExtension(path) + " is given twice");
    TWaveCollectionItem* item = waves.Add();
    item->SetName(name);
    item->SetWave(wav.Format, std::move(wav.Data));
  }
  TMemoryStream output;
  waves.SaveToStream(output);
  WriteFileAtomic(AbsolutePath(args.Output), output);
}

}  // namespace tarvel
