// The extended controls in layout files: their property tables, their registration, and
// composites written and read back with their parts, including parts that are missing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controller/stream_image_io.h"
#include "controls/toolkit_classes.h"
#include "controls/vcheckbox.h"
#include "controls/vpanel.h"
#include "controls/vspin_edit.h"
#include "controls/vtextbox.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/registry/class_registry.h"

namespace tarvel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Sends toolkit controls through a memory stream and checks what comes back, along with the
// registry's class order, the property tables and the constructor defaults. A round trip goes
// through the fixture: Write stores a control's image and then its parts, and Read rewinds the
// stream and takes them back in the same order. The tests then compare the loaded object with the
// original's settings and check that its part pointers lead to its own sub-controls. OwnNames
// lists the names a class declares, in table order.
std::vector<std::string> OwnNames(const TObject& object) {
  std::vector<std::string> names;
  const TPropertyTable& table = TClassRegistry::Instance().TableFor(object);
  for (const auto& info : table.Own()) names.push_back(info->Name);
  return names;
}

// Lets a unique_ptr release a control through Free, so a failed ASSERT that leaves a test early
// still releases what was read.
struct TFreeControl {
  void operator()(TVControl* c) const { Free(c); }
};
using TControlPtr = std::unique_ptr<TVControl, TFreeControl>;

// The stream and the image reader are members, so a test starts with an empty stream and holds one
// round trip.
class ExtendedStreamTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Lookups by class name go to the single registry
  // instance, so they depend on it.
  static void SetUpTestSuite() { RegisterToolkitClasses(); }

  // The control's image and its parts, as a layout holds them.
  void Write(const TVControl& control) {
    io.WriteControlImage(stream, control);
    // The parts follow the image directly, with nothing between them. Read must keep the same
    // order, or it would take part data for the control's own image.
    control.WriteExtra(stream, io);
  }
  TControlPtr Read() {
    // After writing, the position is at the end of the data, so reading has to go back to the
    // first byte.
    stream.Seek(0, TSeekOrigin::soBeginning);
    TControlPtr control(io.ReadControlImage(stream));
    control->ReadExtra(stream, io);
    return control;
  }

  TStreamImageIO io;
  TMemoryStream stream;
};

TEST_F(ExtendedStreamTest, ExtendedClassesAreRegisteredInTheirOrder) {
  std::vector<std::string> extended;
  // Filters the registry's list but keeps its order, so classes registered in between don't
  // matter. A class without a factory drops out here and fails the comparison below.
  for (const std::string& n : TClassRegistry::Instance().ClassNames())
    if (TClassRegistry::Instance().Lookup(n)->Factory &&
        (n == "TVButton" || n == "TVCheckBox" || n == "TVEdit" || n == "TVTextBox" || n == "TVSpinEdit" ||
         n == "TVSpin" || n == "TVSurfDrawer" || n == "TVScrollBar"))
      extended.push_back(n);
  EXPECT_THAT(extended, ElementsAre("TVButton", "TVCheckBox", "TVEdit", "TVTextBox", "TVSpinEdit", "TVSpin",
                                    "TVSurfDrawer", "TVScrollBar"));
}

TEST_F(ExtendedStreamTest, TheBasesAreCreatableByNameAndStreamLikeTheirDescendants) {
  for (const char* name : {"TVContainer", "TVCustomTextBox"}) {
    // Create hands back an object without an owner, so the pointer frees it through Free.
    std::unique_ptr<TComponent, void (*)(TObject*)> made(TClassRegistry::Instance().Create(name, nullptr), &Free);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->ClassName(), name);
  }
  TVCustomTextBox box(nullptr);
  box.SetName("TB_BASE");
  box.Lines()->SetText("one\ntwo");
  box.SetLineBreak(4);
  Write(box);
  TControlPtr read = Read();
  auto* back = dynamic_cast<TVCustomTextBox*>(read.get());
  ASSERT_NE(back, nullptr);
  // The cast would also succeed for a descendant; the class name pins down the exact class that
  // was written.
  EXPECT_EQ(back->ClassName(), "TVCustomTextBox");
  EXPECT_EQ(back->Lines()->Count(), 2);
  EXPECT_EQ(back->LineBreak(), 4);
  EXPECT_NE(back->VertScrollBar(), nullptr);
}

TEST_F(ExtendedStreamTest, EachClassDeclaresItsPropertiesInOrder) {
  TVCheckBox box(nullptr);
  EXPECT_THAT(OwnNames(box), ElementsAre("Checked", "BoxOptions", "BoxImage", "BoxGrad", "CheckImage"));
  // The box options are an object with a property table of their own, checked apart from the check
  // box's.
  EXPECT_THAT(OwnNames(*box.BoxOptions()),
              ElementsAreArray({"Margin", "Size", "BevelWidth", "BorderWidth", "Border", "Bevel", "BorderColor",
                                "BevelColor", "BoxColor", "BoxBkg", "Pos", "CheckMode", "CheckColor"}));
  TVEdit edit(nullptr);
  EXPECT_THAT(OwnNames(edit),
              ElementsAre("Text", "ReadOnly", "MaxLength", "Scrolling", "CursorColor", "Alignment"));
  TVTextBox text(nullptr);
  EXPECT_THAT(TClassRegistry::Instance().Lookup("TVCustomTextBox")->Properties->Own().size(), 6u);
  EXPECT_EQ(TClassRegistry::Instance().TableFor(text).Find("LineBreak")->Name, "LineBreak");
  TVSpinEdit spinEdit(nullptr);
  EXPECT_THAT(OwnNames(spinEdit), ElementsAre("Spin", "Edit", "Value", "Increment", "MinValue", "MaxValue",
                                              "SpinWidth", "ReadOnly", "CanEdit"));
  TVSpin spin(nullptr);
  EXPECT_THAT(OwnNames(spin), ElementsAre("UpButton", "DownButton"));
  TVScrollBar bar(nullptr);
  EXPECT_THAT(OwnNames(bar), ElementsAre("UpButton", "DownButton", "Bar", "Slider", "Kind", "Position", "Min", "Max",
                                         "PageSize", "SmallChange", "LargeChange"));
}

TEST_F(ExtendedStreamTest, ConstructorDefaults) {
  TVEdit edit(nullptr);
  EXPECT_EQ(edit.Text(), "Text");
  // The rectangle is left, top, right, bottom, so the default edit is 100 wide and 30 high.
  EXPECT_EQ(edit.GetBoundsRect(), (TRect{10, 10, 110, 40}));
  EXPECT_EQ(edit.BevelOuter(), bvNone);
  EXPECT_EQ(edit.BevelInner(), bvLowered);
  EXPECT_EQ(edit.BorderWidth(), 2);
  EXPECT_EQ(edit.Color(), clWindow);
  EXPECT_EQ(edit.Font()->Color, clBlack);
  EXPECT_TRUE(edit.Scrolling());
  TVSpinEdit spinEdit(nullptr);
  EXPECT_EQ(spinEdit.Width(), 120);
  EXPECT_EQ(spinEdit.Height(), 30);
  EXPECT_EQ(spinEdit.SpinWidth(), 20);
  EXPECT_EQ(spinEdit.Increment(), 1);
  TVSpin spin(nullptr);
  EXPECT_EQ(spin.Width(), 30);
  EXPECT_EQ(spin.Height(), 60);
  TVCheckBox box(nullptr);
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(box.BoxOptions()->CheckColor(), clBlue);
  EXPECT_EQ(box.BoxOptions()->BevelColor(), clActiveBorder);
}

TEST_F(ExtendedStreamTest, ASpinEditComesBackWithItsPartsAndTheirHooks) {
  TVSpinEdit original(nullptr);
  original.SetMinValue(1);
  original.SetMaxValue(5);
  // 3 lies inside 1..5 with room above it, so the single step up at the end of the test can be
  // seen.
  original.SetValue(3);
  original.SetSpinWidth(25);
  original.Spin()->UpButton()->SetColor(clRed);
  Write(original);
  TControlPtr read = Read();
  auto* se = dynamic_cast<TVSpinEdit*>(read.get());
  ASSERT_NE(se, nullptr);
  ASSERT_EQ(se->SubControls().Count(), 2);
  // These compare addresses, not contents: the accessors must lead to the parts held in the
  // sub-control list, with the spin first and the edit second.
  EXPECT_EQ(se->Spin(), se->SubControls()[0]);
  EXPECT_EQ(se->Edit(), se->SubControls()[1]);
  EXPECT_EQ(se->Spin()->UpButton(), se->Spin()->SubControls()[0]);
  // The button is a part of a part, so its colour shows that nested parts are stored as well.
  EXPECT_EQ(se->Spin()->UpButton()->Color(), clRed);
  EXPECT_EQ(se->Value(), 3);
  EXPECT_EQ(se->SpinWidth(), 25);
  EXPECT_EQ(se->MaxValue(), 5);
  // The loaded spin's buttons step the loaded spin edit.
  ASSERT_TRUE(se->Spin()->OnUp);
  // Calls the handler directly instead of clicking. The increment is 1 by default, so 3 becomes 4;
  // a handler still bound to another spin edit would leave this value at 3.
  se->Spin()->OnUp(se->Spin()->UpButton());
  EXPECT_EQ(se->Value(), 4);
}

TEST_F(ExtendedStreamTest, ATextBoxAndItsBarsComeBack) {
  TVTextBox original(nullptr);
  original.Lines()->Add("first");
  original.Lines()->Add("second");
  original.SetLineBreak(5);
  original.VertScrollBar()->SetMax(50);
  original.VertScrollBar()->SetVisible(true);
  Write(original);
  TControlPtr read = Read();
  auto* tb = dynamic_cast<TVTextBox*>(read.get());
  ASSERT_NE(tb, nullptr);
  EXPECT_EQ(tb->Lines()->Count(), 2);
  EXPECT_EQ(tb->Lines()->Strings(1), "second");
  EXPECT_EQ(tb->LineBreak(), 5);
  EXPECT_EQ(tb->VertScrollBar(), tb->SubControls()[0]);
  EXPECT_EQ(tb->HorzScrollBar(), tb->SubControls()[1]);
  EXPECT_EQ(tb->VertScrollBar()->Max(), 50);
  EXPECT_TRUE(tb->VertScrollBar()->Visible());
  EXPECT_EQ(tb->HorzScrollBar()->Kind(), sbHorizontal);
  // The slider is the fourth part of its bar, so the accessors of a nested composite must be bound
  // to its loaded parts too.
  EXPECT_EQ(tb->VertScrollBar()->Slider(), tb->VertScrollBar()->SubControls()[3]);
}

TEST_F(ExtendedStreamTest, ACheckBoxKeepsItsBoxOptions) {
  TVCheckBox original(nullptr);
  original.SetChecked(true);
  original.BoxOptions()->SetCheckMode(cmCircle);
  original.BoxOptions()->SetPos(bpRight);
  // The constructor gives an unchecked box with a clBlue mark, so true and clRed can't be
  // leftovers of the defaults.
  original.BoxOptions()->SetCheckColor(clRed);
  Write(original);
  TControlPtr read = Read();
  auto* box = dynamic_cast<TVCheckBox*>(read.get());
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(box->BoxOptions()->CheckMode(), cmCircle);
  EXPECT_EQ(box->BoxOptions()->Pos(), bpRight);
  EXPECT_EQ(box->BoxOptions()->CheckColor(), clRed);
}

TEST_F(ExtendedStreamTest, MissingOrForeignPartsLeaveTheCompositeWithItsOwn) {
  // A spin edit whose extra data holds one part, and that of another class.
  TVSpinEdit original(nullptr);
  io.WriteControlImage(stream, original);
  // The part count, lowest byte first: 1, where a spin edit normally has two parts. It is written
  // by hand in place of the spin edit's own WriteExtra.
  const uint8_t one[4] = {1, 0, 0, 0};
  stream.WriteBuffer(one, 4);
  TVPanel stranger(nullptr);
  io.WriteControlImage(stream, stranger);
  // A part is stored like a whole control, its image followed by its own extra data, so the panel
  // needs both calls.
  stranger.WriteExtra(stream, io);
  TControlPtr read = Read();
  auto* se = dynamic_cast<TVSpinEdit*>(read.get());
  ASSERT_NE(se, nullptr);
  ASSERT_NE(se->Spin(), nullptr);
  ASSERT_NE(se->Edit(), nullptr);
  // In an ordinary spin edit the spin is sub-control 0. Here that place is taken by something
  // else, yet Spin() still has to give a usable part.
  EXPECT_NE(static_cast<TVControl*>(se->Spin()), se->SubControls()[0]);
  se->SetValue(7);
  EXPECT_EQ(se->Value(), 7);
  se->SetWidth(90);  // lays the parts out without touching the stranger
  // The edit gets what the spin leaves over: 90 less the default spin width of 20 is 70.
  EXPECT_EQ(se->Edit()->Width(), 70);
}

TEST_F(ExtendedStreamTest, PartsStartWithTheOwnersControllerButOnlyTheCompositeFreesThem) {
  auto owner = std::make_unique<TComponent>(nullptr);
  // Raw pointers, because the owner destroys both composites; a smart pointer here would free them
  // a second time.
  auto* se = new TVSpinEdit(owner.get());
  auto* tb = new TVTextBox(owner.get());
  // Only the composites are the owner's; their parts are freed by them alone.
  EXPECT_EQ(owner->ComponentCount(), 2);
  // The controller is passed down to parts of parts although the owner doesn't count them. It is
  // read before the reset, after which se and tb dangle.
  EXPECT_EQ(se->Spin()->Controller(), owner.get());
  EXPECT_EQ(se->Spin()->UpButton()->Controller(), owner.get());
  EXPECT_EQ(tb->VertScrollBar()->Slider()->Controller(), owner.get());
  owner.reset();  // destroys both composites and, through them, every part once
}

}  // namespace
}  // namespace tarvel
