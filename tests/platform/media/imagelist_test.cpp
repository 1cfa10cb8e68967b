// Image libraries: finding pictures, drawing patterns with and without transparency on the
// display's surfaces, following the display through re-initialisation, and the .vtl file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/media/imagelist.h"
#include "support/headless_fixture.h"

namespace tarvel {
namespace {

constexpr uint32_t kKey = 0xFF00FF;  // $00RRGGBB of clFuchsia, the pictures' transparent colour
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

// A 7 x 2 strip of three 2 x 2 patterns with one-pixel gaps (red, green, blue), the top-left
// pixel of each in the transparent colour; the gap column is grey.
void MakeStrip(TPictureCollectionItem* item, const std::string& name) {
  item->SetName(name);
  TDIB& dib = item->Picture();
  dib.SetSize(8, 2, 24);
  const uint32_t colours[] = {kRed, kGreen, kBlue};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 8; ++x) dib.SetPixel(x, y, 0x808080);
  }
  for (int p = 0; p < 3; ++p) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) dib.SetPixel(p * 3 + x, y, colours[p]);
    }
    dib.SetPixel(p * 3, 0, kKey);
  }
  item->SetPatternWidth(2);
  item->SetPatternHeight(2);
  item->SetSkipWidth(1);
  item->SetTransparent(true);
  item->SetTransparentColor(clFuchsia);
}

class ImageListTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Backend().SetClientSize(16, 8);
    MakeStrip(library.Items().Add(), "Red Mage");
    TPictureCollectionItem* plain = library.Items().Add();
    plain->SetName("GRASS");
    plain->Picture().SetSize(3, 3, 24);
    plain->Picture().Fill(kGreen);
    plain->SetTransparent(false);
  }
  // The back surface's pixel as $00RRGGBB, whatever its depth.
  uint32_t BackPixel(int x, int y) {
    TDirectDrawSurface* back = display.Surface();
    TColor c = back->DeviceToColor(back->GetPixel(x, y));
    return static_cast<uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
  }
  void ClearBack() { display.Surface()->Fill(display.Surface()->ColorMatch(clWhite)); }

  TDXDraw display{nullptr};
  TDXImageList library{nullptr};
};

TEST_F(ImageListTest, FindsPicturesIgnoringCase) {
  EXPECT_EQ(library.Find("red mage"), library.Items().Items(0));
  EXPECT_EQ(library.Find("RED MAGE"), library.Items().Items(0));
  EXPECT_EQ(library.Find("grass"), library.Items().Items(1));
  EXPECT_EQ(library.Find("Blue Mage"), nullptr);
  EXPECT_EQ(library.Find(""), nullptr);
  // Windows-1250 letters fold too: "ČÁRKA" and "čárka".
  library.Items().Add()->SetName("\xC8\xC1RKA");
  EXPECT_EQ(library.Find("\xE8\xE1rka"), library.Items().Items(2));
  EXPECT_THROW(library.Items().Items(3), EListError);
}

TEST_F(ImageListTest, PatternsAreCellsInRows) {
  TPictureCollectionItem* strip = library.Items().Items(0);
  EXPECT_EQ(strip->PatternCount(), 3);
  EXPECT_EQ(strip->PatternRect(0), Rect(0, 0, 2, 2));
  EXPECT_EQ(strip->PatternRect(2), Rect(6, 0, 8, 2));
  EXPECT_TRUE(strip->PatternRect(3).IsEmpty());
  EXPECT_TRUE(strip->PatternRect(-1).IsEmpty());
  // Pattern size 0: the whole picture is the one pattern.
  EXPECT_EQ(library.Items().Items(1)->PatternCount(), 1);
  EXPECT_EQ(library.Items().Items(1)->PatternRect(0), Rect(0, 0, 3, 3));
  // Two rows of cells that fit wholly; a half cell is not a pattern.
  TPictureCollectionItem grid(nullptr);
  grid.Picture().SetSize(5, 5, 24);
  grid.SetPatternWidth(2);
  grid.SetPatternHeight(2);
  EXPECT_EQ(grid.PatternCount(), 4);
  EXPECT_EQ(grid.PatternRect(3), Rect(2, 2, 4, 4));
}

TEST_F(ImageListTest, SurfacesExistWhileTheDisplayIsInitialised) {
  library.SetDXDraw(&display);
  library.Restore();
  EXPECT_EQ(library.Items().Items(0)->PatternSurface(), nullptr);  // no display yet

  display.Initialize();
  ASSERT_NE(library.Items().Items(0)->PatternSurface(), nullptr);
  EXPECT_EQ(library.Items().Items(0)->PatternSurface()->BitCount(), 32);

  // A new depth remakes the surfaces in it.
  Backend().SetDesktopBitCount(16);
  display.Initialize();
  ASSERT_NE(library.Items().Items(0)->PatternSurface(), nullptr);
  EXPECT_EQ(library.Items().Items(0)->PatternSurface()->BitCount(), 16);

  display.Finalize();
  EXPECT_EQ(library.Items().Items(0)->PatternSurface(), nullptr);
  EXPECT_EQ(library.Items().Items(1)->PatternSurface(), nullptr);
}

TEST_F(ImageListTest, DrawsPatternsThroughTheTransparentColour) {
  library.SetDXDraw(&display);
  for (int bits : {32, 16}) {
    SCOPED_TRACE(bits);
    Backend().SetDesktopBitCount(bits);
    display.Initialize();
    TPictureCollectionItem* strip = library.Find("Red Mage");
    TDirectDrawSurface* back = display.Surface();

    ClearBack();
    strip->Draw(back, 5, 5, 1);
    EXPECT_EQ(BackPixel(5, 5), kWhite);  // the key pixel is left out
    EXPECT_EQ(BackPixel(6, 5), kGreen);
    EXPECT_EQ(BackPixel(5, 6), kGreen);
    EXPECT_EQ(BackPixel(7, 5), kWhite);  // only the cell, not the gap beside it

    strip->SetTransparent(false);
    strip->Draw(back, 5, 5, 1);
    EXPECT_EQ(BackPixel(5, 5), kKey);
    strip->SetTransparent(true);

    // Stretched twice: the key pixel becomes a 2 x 2 block that is left out.
    ClearBack();
    strip->StretchDraw(back, Rect(0, 0, 4, 4), 2);
    EXPECT_EQ(BackPixel(0, 0), kWhite);
    EXPECT_EQ(BackPixel(1, 1), kWhite);
    EXPECT_EQ(BackPixel(2, 0), kBlue);
    EXPECT_EQ(BackPixel(3, 3), kBlue);

    // Patterns out of range draw nothing.
    ClearBack();
    strip->Draw(back, 0, 0, 3);
    strip->Draw(back, 0, 0, -1);
    strip->StretchDraw(back, Rect(0, 0, 4, 4), 3);
    EXPECT_EQ(BackPixel(1, 1), kWhite);

    // A changed transparent colour takes effect at once on the surface's key.
    strip->SetTransparentColor(clRed);
    strip->Draw(back, 0, 0, 0);
    EXPECT_EQ(BackPixel(0, 0), kKey);
    EXPECT_EQ(BackPixel(1, 1), kWhite);
    strip->SetTransparentColor(clFuchsia);
  }
}

TEST_F(ImageListTest, PicturesWithoutSurfacesAreSkipped) {
  // No display: drawing does nothing and does not crash.
  TDirectDrawSurface target;
  target.SetSize(4, 4);
  target.Fill(0x123456);
  library.Items().Items(1)->Draw(&target, 0, 0, 0);
  library.Items().Items(1)->StretchDraw(&target, Rect(0, 0, 4, 4), 0);
  library.Items().Items(1)->Draw(nullptr, 0, 0, 0);
  EXPECT_EQ(target.GetPixel(0, 0), 0x123456u);
}

TEST_F(ImageListTest, RoundTripsThroughAFile) {
  TMemoryStream stream;
  library.SaveToStream(stream);
  stream.SetPosition(0);
  TDXImageList copy(nullptr);
  copy.LoadFromStream(stream);
  ASSERT_EQ(copy.Count(), 2);
  const TPictureCollectionItem* a = library.Items().Items(0);
  const TPictureCollectionItem* b = copy.Items().Items(0);
  EXPECT_EQ(b->Name(), "Red Mage");
  EXPECT_EQ(b->Width(), 8);
  EXPECT_EQ(b->Height(), 2);
  EXPECT_EQ(b->PatternWidth(), 2);
  EXPECT_EQ(b->PatternHeight(), 2);
  EXPECT_EQ(b->SkipWidth(), 1);
  EXPECT_EQ(b->PatternCount(), 3);
  EXPECT_TRUE(b->Transparent());
  EXPECT_EQ(b->TransparentColor(), clFuchsia);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(b->Picture().PixelColor(x, y), a->Picture().PixelColor(x, y));
  }
  EXPECT_FALSE(copy.Items().Items(1)->Transparent());

  // Loading replaces what the library held.
  stream.SetPosition(0);
  copy.Items().Add()->SetName("extra");
  copy.LoadFromStream(stream);
  EXPECT_EQ(copy.Count(), 2);
}

TEST_F(ImageListTest, CopiedItemsGetTheirOwnSurfacesOnRestore) {
  library.SetDXDraw(&display);
  display.Initialize();
  TDXImageList dest(nullptr);
  dest.SetDXDraw(&display);
  for (int i = 0; i < library.Count(); ++i) dest.Items().Add()->Assign(library.Items().Items(i));
  EXPECT_EQ(dest.Items().Items(0)->PatternSurface(), nullptr);
  dest.Restore();
  ASSERT_NE(dest.Items().Items(0)->PatternSurface(), nullptr);
  EXPECT_NE(dest.Items().Items(0)->PatternSurface(), library.Items().Items(0)->PatternSurface());
  EXPECT_EQ(dest.Find("red mage")->PatternCount(), 3);
}

TEST_F(ImageListTest, DestroyedDisplayIsForgotten) {
  auto* owned = new TDXDraw(nullptr);
  library.SetDXDraw(owned);
  owned->Initialize();
  EXPECT_NE(library.Items().Items(0)->PatternSurface(), nullptr);
  Free(owned);
  EXPECT_EQ(library.DXDraw(), nullptr);
  EXPECT_EQ(library.Items().Items(0)->PatternSurface(), nullptr);
}

// ---- malformed files ------------------------------------------------------------------------

std::vector<uint8_t> GoodFile() {
  TDXImageList lib(nullptr);
  TPictureCollectionItem* item = lib.Items().Add();
  item->SetName("AB");
  item->Picture().SetSize(2, 1, 24);
  item->Picture().Fill(kRed);
  TMemoryStream stream;
  lib.SaveToStream(stream);
  return stream.Bytes();
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(ImageListFileTest, MalformedFilesRaiseTheReadErrors) {
  // Layout of GoodFile: header 12 bytes; name length at 12, "AB" at 14; width 16, height 20,
  // pattern width 24, height 28, skips 32, 36; flags 40; colour 41; format 45; pixels 46.
  const std::vector<uint8_t> good = GoodFile();
  ASSERT_EQ(good.size(), 46u + 6u);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* message;
  };
  const char* kFormat = "Invalid stream format";
  const char* kRead = "Stream read error";
  const Case cases[] = {
      {"empty file", [](auto& b) { b.clear(); }, kFormat},
      {"bad signature", [](auto& b) { b[0] = 'X'; }, kFormat},
      {"other version", [](auto& b) { Put32(b, 4, 2); }, kFormat},
      {"no count", [](auto& b) { b.resize(10); }, kRead},
      {"count beyond the data", [](auto& b) { Put32(b, 8, 1000000); }, kRead},
      {"huge count", [](auto& b) { Put32(b, 8, 0xFFFFFFFFu); }, kRead},
      {"name beyond the data", [](auto& b) { b[12] = 0xFF; b[13] = 0xFF; }, kRead},
      {"width too large", [](auto& b) { Put32(b, 16, 0x7FFFFFFF); }, kFormat},
      {"pixels beyond the data", [](auto& b) { Put32(b, 16, 30000); Put32(b, 20, 30000); }, kRead},
      {"width without height", [](auto& b) { Put32(b, 20, 0); }, kFormat},
      {"unknown flags", [](auto& b) { b[40] = 0x80; }, kFormat},
      {"colour with high byte", [](auto& b) { b[44] = 0x80; }, kFormat},
      {"unknown pixel format", [](auto& b) { b[45] = 2; }, kFormat},
      {"pixels cut short", [](auto& b) { b.pop_back(); }, kRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    c.spoil(bytes);
    TDXImageList lib(nullptr);
    lib.Items().Add()->SetName("kept");
    TBorrowedStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    try {
      lib.LoadFromStream(stream);
      ADD_FAILURE() << "loaded";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // The library keeps what it held.
    ASSERT_EQ(lib.Count(), 1);
    EXPECT_EQ(lib.Items().Items(0)->Name(), "kept");
  }
  // The good file itself loads.
  TDXImageList lib(nullptr);
  TBorrowedStream stream(good.data(), static_cast<int64_t>(good.size()));
  lib.LoadFromStream(stream);
  EXPECT_EQ(lib.Find("ab")->Picture().PixelColor(1, 0), clRed);
}

TEST(ImageListFileTest, AMissingFileRaisesTheOpenError) {
  TDXImageList lib(nullptr);
  EXPECT_THROW(lib.LoadFromFile("/nonexistent/folder/NOPE.vtl"), EFOpenError);
}

}  // namespace
}  // namespace tarvel
