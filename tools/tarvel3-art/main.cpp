// tarvel3-art: draws the game's pictures as PNG files.
//
//   tarvel3-art --font FACE.ttf OUTDIR   writes every picture into OUTDIR
//
// The same program and face always give the same pixels.
#include <iostream>
#include <string>

#include "art.h"
#include "text_renderer.h"

namespace {

int Run(int argc, char** argv) {
  if (argc != 4 || std::string(argv[1]) != "--font") {
    std::cerr << "usage: tarvel3-art --font FACE.ttf OUTDIR\n";
    return 1;
  }
  const tarvel::TTextRenderer text(argv[2]);
  if (!text.Ok()) {
    std::cerr << "Cannot open font " << argv[2] << "\n";
    return 1;
  }
  const std::string dir = argv[3];
  std::vector<tarvel::TArtPiece> all;
  for (auto* family : {&tarvel::TerrainArt, &tarvel::CharacterArt, &tarvel::ObjectArt, &tarvel::SpellArt, &tarvel::OverlayArt, &tarvel::IconArt}) {
    for (auto& piece : family()) all.push_back(std::move(piece));
  }
  for (auto& piece : tarvel::InterfaceArt(text)) all.push_back(std::move(piece));
  for (const auto& piece : all) {
    std::string error;
    if (!tarvel::WritePng(piece.Picture, dir + "/" + piece.File, error)) {
      std::cerr << error << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
