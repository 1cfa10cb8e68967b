// Ownership of windows and controls, name look-up, the parts' extra data and the geometry of
// client areas and title strips.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "controls/component_image_io.h"
#include "controls/vbutton.h"
#include "controls/vdesktop.h"
#include "controls/vpanel.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "toolkit_fixture.h"

namespace tarvel {
namespace {

// Counts destructions, to see who frees what.
class TCountedPanel : public TVPanel {
 public:
  // The counter may be null when nobody counts. Otherwise it must outlive the panel, since the
  // destructor writes to it.
  explicit TCountedPanel(TComponent* owner, int* destroyed = nullptr) : TVPanel(owner), destroyed_(destroyed) {}
  ~TCountedPanel() override {
    if (destroyed_ != nullptr) ++*destroyed_;
  }

 private:
  int* destroyed_;
};

// Component images reduced to a class-free marker: one byte 'P' per part image, so the
// controls' own extra data can be read and written without the component-stream reader.
class TMarkerIO : public IComponentImageIO {
 public:
  // Takes one byte from the stream and makes a plain panel without an owner component. Any byte
  // other than 'P' raises the read error, so a reader that has lost its place in the stream is
  // noticed at once.
  TVControl* ReadControlImage(TStream& stream) override {
    uint8_t marker = 0;
    stream.ReadBuffer(&marker, 1);
    if (marker != 'P') throw EReadError("Invalid stream format");
    ++reads;
    return new TVPanel(nullptr);
  }
  void WriteControlImage(TStream& stream, const TVControl&) override {
    const uint8_t marker = 'P';
    stream.WriteBuffer(&marker, 1);
  }
  // Counts the images accepted, to compare with the number of parts read.
  int reads = 0;
};

// Both panels stand in both lists. Clearing the non-owning list destroys none; Delete(0) on the
// owning list destroys a. Extract then takes b out alive and returns its index, 0 by now because a
// is gone. Put back, b is destroyed with the list, which makes 2.
TEST(CtrlListTest, AnOwningListDestroysWhatItDeletesAndANonOwningOneNothing) {
  int destroyed = 0;
  {
    // The inner scope ends the lists before the last check, so that the owning list's destructor
    // is part of what is counted.
    TCtrlList owning(true);
    TCtrlList parts(false);
    auto* a = new TCountedPanel(nullptr, &destroyed);
    auto* b = new TCountedPanel(nullptr, &destroyed);
    owning.Add(a);
    owning.Add(b);
    parts.Add(a);
    parts.Add(b);
    parts.Clear();
    EXPECT_EQ(destroyed, 0);
    owning.Delete(0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(owning.Extract(b), 0);
    EXPECT_EQ(destroyed, 1);
    owning.Add(b);
  }
  EXPECT_EQ(destroyed, 2);
}

// The list must forget a control that is destroyed from outside; otherwise it would delete it a
// second time when it ends itself.
TEST(CtrlListTest, AControlDestroyedElsewhereLeavesItsOwningList) {
  TCtrlList owning(true);
  auto* a = new TVPanel(nullptr);
  owning.Add(a);
  Free(a);
  EXPECT_EQ(owning.Count(), 0);
}

TEST(CtrlListTest, BadIndexRaisesTheListError) {
  TCtrlList list(false);
  EXPECT_THROW(list.Items(0), EListError);
  try {
    list.Delete(3);
  } catch (const EListError& e) {
    // The index asked for appears in the message, in brackets.
    EXPECT_STREQ(e.what(), "List index out of bounds (3)");
  }
}

class StructureTest : public ToolkitTest {
 protected:
  int destroyed = 0;  // outlives the windows, which the fixture's host frees after the test
};

TEST_F(StructureTest, RemovingAWindowFromTheListDestroysItAndItsControls) {
  TVForm* win = host->AddWindow("WIN_A");
  auto* panel = new TCountedPanel(nullptr, &destroyed);
  // The panel has no owner component, so its place in the window's control list is what ties its
  // life to the window.
  win->Controls()->Add(panel);
  // One Remove has three effects: the window goes, its panel goes with it, and the name can no
  // longer be found in the host.
  host->WindowList()->Remove(win);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(host->WindowList()->Count(), 0);
  // The window also left its owner component.
  EXPECT_EQ(host->FindComponent("WIN_A"), nullptr);
}

// Moving a window to the front means changing its place in an owning list. It has to be taken out
// without being destroyed, or the panel's counter would rise. WIN_A was added first, so the call
// does have something to move.
TEST_F(StructureTest, BringToFrontKeepsTheWindowAlive) {
  TVForm* a = host->AddWindow("WIN_A");
  a->Controls()->Add(new TCountedPanel(nullptr, &destroyed));
  host->AddWindow("WIN_B");
  host->Link();
  a->BringToFront();
  EXPECT_TRUE(a->IsTopWindow());
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(host->WindowList()->Count(), 2);
}

TEST_F(StructureTest, FindControlIgnoresCaseAndReturnsTheFirstOfTwins) {
  TVForm* win = host->AddWindow("WIN_A");
  TVPanel* first = host->AddControl<TVPanel>(win, "Lab_Name");
  // A control with an empty name stands between the twins and must not disturb the search.
  host->AddControl<TVPanel>(win, "");
  TVPanel* twin = new TVPanel(nullptr);
  win->Controls()->Add(twin);
  // Controls have no owner component, so a second one of the same name is accepted.
  twin->SetName("LAB_NAME");
  EXPECT_EQ(win->FindControl("lab_name"), first);
  EXPECT_EQ(win->FindControl("Nope"), nullptr);
}

// The desktop is its own window. Its client area equals its full rectangle, so neither a frame nor
// a title strip takes room from it.
TEST_F(StructureTest, DesktopDefaults) {
  TVDesktop* desktop = host->Desktop();
  EXPECT_EQ(desktop->Name(), "Desktop");
  EXPECT_EQ(desktop->Window(), desktop);
  EXPECT_FALSE(desktop->Tile()->Visible());
  EXPECT_EQ(desktop->Color(), clBlack);
  EXPECT_EQ(desktop->ClientScreenRect(), desktop->GetScreenRect());
}

TEST_F(StructureTest, ExtraDataOfAControlWithoutPartsIsFourZeroBytes) {
  TVPanel panel(nullptr);
  TMarkerIO io;
  TMemoryStream out;
  panel.WriteExtra(out, io);
  // The four bytes are the part count, 0, with nothing after it.
  EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
  // The 0xAA stands for data that belongs to whatever follows. A position of 4 afterwards shows
  // that it was not consumed.
  const uint8_t data[] = {0, 0, 0, 0, 0xAA};
  TBorrowedStream in(data, sizeof data);
  panel.ReadExtra(in, io);
  EXPECT_EQ(in.Position(), 4);
}

// The count is a 32-bit number with its lowest byte first. The parts follow in list order, and
// since a part writes its own extra data after its image, composites can nest.
TEST_F(StructureTest, PartsReadBackInOrderAndANegativeCountReadsNothing) {
  TMarkerIO io;
  TVPanel composite(nullptr);
  TVPanel p1(nullptr), p2(nullptr);
  composite.SubControls().Add(&p1);
  composite.SubControls().Add(&p2);
  TMemoryStream out;
  composite.WriteExtra(out, io);
  // Count 2, then for each part its image and its own empty extra data.
  EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{2, 0, 0, 0, 'P', 0, 0, 0, 0, 'P', 0, 0, 0, 0}));

  TVPanel reader(nullptr);
  // Reading uses the same stream, which stands at its end after the writing.
  out.SetPosition(0);
  reader.ReadExtra(out, io);
  EXPECT_EQ(reader.SubControls().Count(), 2);
  EXPECT_EQ(io.reads, 2);

  // Four 0xFF bytes are -1 as a signed count. The reader still holds the two parts from before, so
  // a count of 0 afterwards shows that old parts are dropped even when none are read.
  const uint8_t negative[] = {0xFF, 0xFF, 0xFF, 0xFF};
  TBorrowedStream in(negative, sizeof negative);
  reader.ReadExtra(in, io);
  EXPECT_EQ(reader.SubControls().Count(), 0);
}

TEST_F(StructureTest, ExtraDataThatEndsEarlyRaisesAReadError) {
  TMarkerIO io;
  TVPanel panel(nullptr);
  // Two of the count's four bytes are there, so reading fails before any part is tried.
  const uint8_t truncatedCount[] = {1, 0};
  TBorrowedStream a(truncatedCount, sizeof truncatedCount);
  EXPECT_THROW(panel.ReadExtra(a, io), EReadError);
  // The count promises two parts but the data ends after the first, so the error comes at the
  // second part's marker.
  const uint8_t missingPart[] = {2, 0, 0, 0, 'P', 0, 0, 0, 0};
  TBorrowedStream b(missingPart, sizeof missingPart);
  EXPECT_THROW(panel.ReadExtra(b, io), EReadError);
}

struct ClientCase {
  TBorderStyle border;
  TBevelCut outer;
  TBevelCut inner;
  // Pixels lost on each side; every ring that is on takes 3 of them.
  int inset;
};

class ClientAreaTest : public ::testing::TestWithParam<ClientCase> {};

// The panel spans x 10 to 110 and y 20 to 70. A border and one bevel make an inset of 6, so the
// client area is 16 to 104 and 26 to 64. A bevel of kind bvSpace takes its 3 pixels like the
// others.
TEST_P(ClientAreaTest, InsetCountsEveryRingThatIsOn) {
  const ClientCase& c = GetParam();
  TVPanel panel(nullptr);
  panel.StoreBounds(10, 20, 100, 50);
  panel.SetBorder(c.border);
  panel.SetBevelOuter(c.outer);
  panel.SetBevelInner(c.inner);
  EXPECT_EQ(panel.ClientRect(), (TRect{10 + c.inset, 20 + c.inset, 110 - c.inset, 70 - c.inset}));
}

INSTANTIATE_TEST_SUITE_P(Frames, ClientAreaTest,
                         ::testing::Values(ClientCase{bsSingle, bvRaised, bvNone, 6},  // the default
                                           ClientCase{bsNone, bvNone, bvNone, 0},
                                           ClientCase{bsSingle, bvNone, bvNone, 3},
                                           ClientCase{bsNone, bvSpace, bvLowered, 6},
                                           ClientCase{bsSingle, bvRaised, bvRaised, 9}));

struct StripCase {
  TTileAlign align;
  TRect tile;    // in display coordinates, window at (100, 50), 200 x 150
  TRect client;  // the window's client rectangle
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class TileGeometryTest : public ToolkitTest, public ::testing::WithParamInterface<StripCase> {};

// The strip's width is its thickness on whichever side it lies. At the top it starts at 50 + 6 =
// 56 and ends at 81, and the client area begins 3 further at 84. At the right it starts at 294 -
// 25 = 269, and the client area ends at 266.
TEST_P(TileGeometryTest, StripLiesInsideTheFrameAndTheClientAreaBeyondItsSeparator) {
  const StripCase& c = GetParam();
  TVForm* win = host->AddWindow("WIN_A");
  win->StoreBounds(100, 50, 200, 150);
  host->Link();
  win->Tile()->SetAlign(c.align);
  EXPECT_EQ(win->Tile()->TileScreenRect(), c.tile);
  EXPECT_EQ(win->ClientRect(), c.client);
}

// Frame 6, strip 25, separator 3: the client area starts 34 pixels in from the strip's side.
INSTANTIATE_TEST_SUITE_P(Sides, TileGeometryTest,
                         ::testing::Values(StripCase{taTop, {106, 56, 294, 81}, {106, 84, 294, 194}},
                                           StripCase{taLeft, {106, 56, 131, 194}, {134, 56, 294, 194}},
                                           StripCase{taBottom, {106, 169, 294, 194}, {106, 56, 294, 166}},
                                           StripCase{taRight, {269, 56, 294, 194}, {106, 56, 266, 194}}));

// The separator goes together with the strip: the client area is the window less the frame of 6 on
// each side.
TEST_F(StructureTest, AHiddenStripLeavesTheWholeClientAreaAndNoTileRect) {
  TVForm* win = host->AddWindow("WIN_A");
  win->StoreBounds(100, 50, 200, 150);
  win->Tile()->SetVisible(false);
  EXPECT_EQ(win->Tile()->TileRect(), TRect{});
  EXPECT_EQ(win->ClientRect(), (TRect{106, 56, 294, 194}));
}

// With border and bevel off the frame is 0, yet the 3 pixels behind the strip remain, so the
// client area starts at 28.
TEST_F(StructureTest, TheSeparatorCountsEvenWithoutABorder) {
  TVForm* win = host->AddWindow("WIN_A");
  win->StoreBounds(0, 0, 200, 150);
  win->SetBorder(bsNone);
  win->SetBevelOuter(bvNone);
  EXPECT_EQ(win->ClientRect().Top, 25 + 3);
}

}  // namespace
}  // namespace tarvel
