// Construction, properties, opening and the files that cannot be played.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/path.h"
#include "platform/gfx/surface.h"
#include "video/vstream_thread.h"
#include "video_fixture.h"

namespace tarvel {
namespace {

using VideoStreamOpen = VideoTest;

TEST_F(VideoStreamOpen, ConstructorDefaults) {
  TVStream* stream = NewStream();
  EXPECT_EQ(stream->DXDraw(), draw_);
  EXPECT_EQ(stream->DXSound(), sound_);
  EXPECT_TRUE(stream->AutoPlay());
  EXPECT_TRUE(stream->Loop());
  EXPECT_TRUE(stream->Flip());
  EXPECT_TRUE(stream->SelfUpdate());
  EXPECT_FALSE(stream->Transparent());
  EXPECT_EQ(stream->TransparentColor(), clBlack);
  EXPECT_EQ(stream->Viewport()->Rect(), Rect(0, 0, 400, 300));
  EXPECT_EQ(stream->Filename(), "");
  EXPECT_FALSE(stream->OnStreamEnd);
  EXPECT_FALSE(stream->IsOpen());
  EXPECT_FALSE(stream->IsRunning());
  EXPECT_EQ(stream->StreamPosition(), 0);
  EXPECT_EQ(stream->StreamDuration(), 0);
  ASSERT_NE(stream->StreamThread(), nullptr);
  EXPECT_TRUE(stream->StreamThread()->Suspended());
  EXPECT_EQ(stream->StreamThread()->Stream(), nullptr);
}

TEST_F(VideoStreamOpen, TakesTheLastDisplayAndSoundOfItsOwner) {
  auto* secondDraw = new TDXDraw(owner_);
  auto* secondSound = new TDXSound(owner_);
  TVStream* stream = NewStream();
  EXPECT_EQ(stream->DXDraw(), secondDraw);
  EXPECT_EQ(stream->DXSound(), secondSound);
  auto* lonely = new TVStream(nullptr);
  EXPECT_EQ(lonely->DXDraw(), nullptr);
  EXPECT_EQ(lonely->DXSound(), nullptr);
  Free(lonely);
}

TEST_F(VideoStreamOpen, SettingTheDisplayMovesTheNotificationHandler) {
  auto* other = new TDXDraw(owner_);
  TVStream* stream = NewStream();  // registers with other, the last display
  const int drawHandlers = draw_->NotifyEventCount();
  const int otherHandlers = other->NotifyEventCount();
  stream->SetDXDraw(draw_);
  EXPECT_EQ(draw_->NotifyEventCount(), drawHandlers + 1);
  EXPECT_EQ(other->NotifyEventCount(), otherHandlers - 1);
  Free(stream);
  EXPECT_EQ(draw_->NotifyEventCount(), drawHandlers);
}

TEST_F(VideoStreamOpen, OpenGivesAStoppedStreamAtItsBeginning) {
  TVStream* stream = NewStream();
  stream->SetFilename(VideoFiles().Colors);  // AutoPlay: opens and plays
  EXPECT_TRUE(stream->IsRunning());
  stream->Stop();
  stream->Open();
  ASSERT_TRUE(stream->IsOpen());
  EXPECT_FALSE(stream->IsRunning());
  EXPECT_EQ(stream->StreamPosition(), 0);
  EXPECT_NEAR(static_cast<double>(stream->StreamDuration()), 3.0 * kSecond, 0.05 * kSecond);
  EXPECT_EQ(stream->FrameRect(), Rect(0, 0, 64, 48));
  ASSERT_NE(stream->FrameSurface(), nullptr);
  EXPECT_EQ(stream->FrameSurface()->BitCount(), 32);
  EXPECT_EQ(stream->StreamThread()->Stream(), stream);
  EXPECT_TRUE(stream->StreamThread()->Suspended());
}

TEST_F(VideoStreamOpen, FrameSurfaceFollowsTheDisplayDepth) {
  for (int bits : {16, 32}) {
    InitDisplay(bits);
    TVStream* stream = NewStream();
    stream->SetAutoPlay(false);
    stream->SetFilename(VideoFiles().Colors);
    stream->Open();
    ASSERT_NE(stream->FrameSurface(), nullptr) << bits;
    EXPECT_EQ(stream->FrameSurface()->BitCount(), bits);
    Free(stream);
  }
}

TEST_F(VideoStreamOpen, FilesThatCannotBePlayedLeaveTheStreamClosed) {
  const std::string cases[] = {VideoFiles().Missing, VideoFiles().Corrupt, VideoFiles().Truncated, "",
                               VideoFiles().Folder};
  for (const std::string& name : cases) {
    TVStream* stream = NewStream();
    EXPECT_NO_THROW(stream->OpenAndPlay(name)) << name;
    EXPECT_FALSE(stream->IsOpen()) << name;
    EXPECT_FALSE(stream->IsRunning()) << name;
    EXPECT_EQ(stream->StreamPosition(), 0) << name;
    EXPECT_EQ(stream->StreamDuration(), 0) << name;
    EXPECT_EQ(stream->FrameSurface(), nullptr) << name;
    ClearBack();
    const int presents = Backend().PresentCount();
    EXPECT_NO_THROW(stream->UpdateFrame());
    EXPECT_NO_THROW(stream->DrawFrame());
    EXPECT_NO_THROW(stream->Stop());
    EXPECT_NO_THROW(stream->SeekTo(kSecond));
    EXPECT_EQ(Backend().PresentCount(), presents) << name;
    EXPECT_EQ(BackPixel(10, 10), kBackground) << name;
    Free(stream);
  }
}

TEST_F(VideoStreamOpen, AFailedOpenClosesTheStreamThatWasOpen) {
  TVStream* stream = NewStream();
  stream->OpenAndPlay(VideoFiles().Colors);
  ASSERT_TRUE(stream->IsRunning());
  stream->OpenAndPlay(VideoFiles().Corrupt);
  EXPECT_FALSE(stream->IsOpen());
  EXPECT_FALSE(stream->IsRunning());
  EXPECT_EQ(stream->StreamThread(), nullptr);
}

TEST_F(VideoStreamOpen, WithoutAnInitialisedDisplayNothingOpens) {
  draw_->Finalize();
  TVStream* stream = NewStream();
  stream->OpenAndPlay(VideoFiles().Colors);
  EXPECT_FALSE(stream->IsOpen());
  stream->SetDXDraw(nullptr);
  stream->OpenAndPlay(VideoFiles().Colors);
  EXPECT_FALSE(stream->IsOpen());
}

TEST_F(VideoStreamOpen, NamesOfAnyLengthOpen) {
  // A folder path far beyond the 260 characters of the old limit.
  std::filesystem::path folder = VideoFiles().Folder;
  for (int i = 0; i < 12; ++i) folder /= std::string(30, static_cast<char>('a' + i));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "long.nut";
  std::filesystem::copy_file(VideoFiles().Colors, file, std::filesystem::copy_options::overwrite_existing);
  ASSERT_GT(file.string().size(), 300u);
  TVStream* stream = NewStream();
  stream->OpenAndPlay(file.string());
  EXPECT_TRUE(stream->IsOpen());
  EXPECT_TRUE(stream->IsRunning());
}

TEST_F(VideoStreamOpen, SystemNamesUseBackslashesAndTheProgramFolder) {
  std::filesystem::path data = VideoFiles().Folder + "/prog/DATA";
  std::filesystem::create_directories(data);
  std::filesystem::copy_file(VideoFiles().Colors, data / "intro.nut", std::filesystem::copy_options::overwrite_existing);
  const std::string folder = ProgramFolder();
  SetProgramFolder(VideoFiles().Folder + "/prog");
  TVStream* stream = NewStream();
  stream->OpenAndPlay("DATA\\INTRO.NUT");
  SetProgramFolder(folder);
  EXPECT_TRUE(stream->IsOpen());
}

TEST_F(VideoStreamOpen, FilenameWithAutoPlayOpensANewFile) {
  TVStream* stream = NewStream();
  stream->SetFilename(VideoFiles().Colors);
  EXPECT_TRUE(stream->IsRunning());
  stream->Stop();
  stream->SetFilename(VideoFiles().Colors);  // the same name: the open stream plays again
  EXPECT_TRUE(stream->IsRunning());
  stream->SetFilename(VideoFiles().Keyed);
  EXPECT_TRUE(stream->IsRunning());
  EXPECT_NEAR(static_cast<double>(stream->StreamDuration()), 1.0 * kSecond, 0.05 * kSecond);

  stream->SetAutoPlay(false);
  stream->SetFilename(VideoFiles().Colors);  // only stored
  EXPECT_EQ(stream->Filename(), VideoFiles().Colors);
  EXPECT_NEAR(static_cast<double>(stream->StreamDuration()), 1.0 * kSecond, 0.05 * kSecond);
}

TEST_F(VideoStreamOpen, LosingTheDisplayOrTheSoundClearsTheReference) {
  TVStream* stream = NewStream();
  stream->OpenAndPlay(VideoFiles().Colors);
  Free(sound_);
  sound_ = nullptr;
  EXPECT_EQ(stream->DXSound(), nullptr);
  EXPECT_NO_THROW(stream->UpdateFrame());
  Free(draw_);
  draw_ = nullptr;
  EXPECT_EQ(stream->DXDraw(), nullptr);
  EXPECT_EQ(stream->FrameSurface(), nullptr);
  EXPECT_NO_THROW(stream->UpdateFrame());
  EXPECT_NO_THROW(stream->DrawFrame());
}

}  // namespace
}  // namespace tarvel
