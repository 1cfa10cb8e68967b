/*
 * Works on a stream through its property table instead of its own methods. The registry makes the
 * stream by class name and supplies the table; values are then set through the table and read back
 * from the stream, which shows that both reach the same state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/class_registry.h"
#include "video/video_classes.h"
#include "video_fixture.h"

namespace tarvel {
namespace {

using VideoClasses = VideoTest;

TEST_F(VideoClasses, TheStreamsPropertiesAreStreamed) {
  RegisterVideoClasses();
  RegisterVideoClasses();  // harmless twice
  // owner_ owns the new stream, so the fixture's TearDown frees it.
  TComponent* made = TClassRegistry::Instance().Create("TVStream", owner_);
  auto* stream = dynamic_cast<TVStream*>(made);
  ASSERT_NE(stream, nullptr);
  const TPropertyTable& table = TClassRegistry::Instance().TableFor(*stream);
  std::vector<std::string> names;
  for (const TPropInfo* info : table.All()) names.push_back(info->Name);
  const std::vector<std::string> expected = {"DXDraw", "Filename", "AutoPlay", "DXSound", "Loop", "Viewport",
                                             "Flip", "SelfUpdate", "Transparent", "TransparentColor"};
  // Comparing whole vectors also checks the order and that no other property is listed.
  EXPECT_EQ(names, expected);

  // Booleans and colours both travel as ordinals, so 0 means false here.
  table.Find("Loop")->SetOrdinal(*stream, 0);
  EXPECT_FALSE(stream->Loop());
  table.Find("TransparentColor")->SetOrdinal(*stream, clFuchsia);
  EXPECT_EQ(stream->TransparentColor(), clFuchsia);
  TPersistent* viewport = table.Find("Viewport")->GetObject(*stream);
  ASSERT_EQ(viewport, stream->Viewport());
  const TPropertyTable& rectTable = TClassRegistry::Instance().TableFor(*viewport);
  // The viewport has a table of its own. Setting Width leaves the other values alone, so the
  // height is still 300.
  rectTable.Find("Width")->SetOrdinal(*viewport, 640);
  EXPECT_EQ(stream->Viewport()->Rect(), Rect(0, 0, 640, 300));
  // Nothing here assigned DXDraw; the stream already had the owner's display.
  EXPECT_EQ(table.Find("DXDraw")->GetComponent(*stream), draw_);
  table.Find("DXSound")->SetComponent(*stream, nullptr);
  EXPECT_EQ(stream->DXSound(), nullptr);
}

}  // namespace
}  // namespace tarvel
