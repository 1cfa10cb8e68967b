#include "video/vstream.h"

#include <exception>

#include "draw/helpers.h"
#include "platform/core/errors.h"
#include "platform/gfx/surface.h"
#include "video/media_stream.h"
#include "video/stream_clock.h"
#include "video/video_path.h"
#include "video/vstream_thread.h"

namespace tarvel {

namespace {

constexpr int64_t kLateAfterTicks = 100;  // ms without a poll before late frames are skipped

}  // namespace

TVStream::TVStream(TComponent* owner)
    : TComponent(owner), own_clock_(std::make_unique<TApplicationClock>()), clock_(own_clock_.get()) {
  viewport_.SetWidth(400);
  viewport_.SetHeight(300);
  SetDXSound(FindDXSound(owner));
  SetDXDraw(FindDXDraw(owner));
  NewThread(false);
}

TVStream::~TVStream() {
  if (!destroyed_) TVStream::BeforeDestruction();
}

void TVStream::BeforeDestruction() {
  if (!destroyed_) {
    destroyed_ = true;
    Stop();
    FreeThread();
    ReleaseStream();
    SetDXSound(nullptr);
    SetDXDraw(nullptr);
  }
  TComponent::BeforeDestruction();
}

void TVStream::SetClock(TStreamClock* clock) {
  clock_ = clock ? clock : own_clock_.get();
}

void TVStream::SetDXDraw(TCustomDXDraw* value) {
  if (value == dxdraw_) return;
  if (dxdraw_) {
    TCustomDXDraw* old = dxdraw_;
    dxdraw_ = nullptr;
    old->UnRegisterNotifyEvent(DXDrawNotifyEvent(this, &TVStream::DXDrawNotify));
    old->RemoveFreeNotification(this);
  }
  dxdraw_ = value;
  if (dxdraw_) {
    dxdraw_->FreeNotification(this);
    dxdraw_->RegisterNotifyEvent(DXDrawNotifyEvent(this, &TVStream::DXDrawNotify));
  }
}

void TVStream::SetDXSound(TDXSound* value) {
  if (value == dxsound_) return;
  if (dxsound_) {
    TDXSound* old = dxsound_;
    dxsound_ = nullptr;
    if (media_) media_->SetSound(nullptr);
    old->UnRegisterNotifyEvent(DXSoundNotifyEvent(this, &TVStream::DXSoundNotify));
    old->RemoveFreeNotification(this);
  }
  dxsound_ = value;
  if (dxsound_) {
    dxsound_->FreeNotification(this);
    dxsound_->RegisterNotifyEvent(DXSoundNotifyEvent(this, &TVStream::DXSoundNotify));
    if (media_) media_->SetSound(dxsound_);
  }
}

void TVStream::SetFilename(const std::string& value) {
  const bool changed = value != filename_;
  filename_ = value;
  if (!auto_play_ || (ComponentState() & (csLoading | csReading | csDestroying))) return;
  if (changed) {
    OpenAndPlay(value);
  } else {
    Play();
  }
}

void TVStream::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == dxdraw_) SetDXDraw(nullptr);
  if (component == dxsound_) SetDXSound(nullptr);
}

void TVStream::DXDrawNotify(TCustomDXDraw* /*sender*/, TDXDrawNotifyType kind) {
  switch (kind) {
    case dnSurfacesMade:
      // The display was made anew: a running video is opened on it again and goes on
      // where it was.
      if (IsRunning()) {
        const int64_t position = StreamPosition();
        OpenAndPlay(filename_);
        SeekTo(position);
      }
      break;
    case dnFinalized:
      frame_surface_.reset();
      break;
    case dnDestroying:
      // The display goes away and forgets its handlers; nothing of it may be used after.
      frame_surface_.reset();
      dxdraw_ = nullptr;
      break;
    default:
      break;
  }
}

void TVStream::DXSoundNotify(TDXSound* /*sender*/, TDXSoundNotifyType kind) {
  if (kind != snDestroying) return;
  // The mixer goes away: leave it while it can still be told.
  if (media_) media_->SetSound(nullptr);
  dxsound_ = nullptr;
}

void TVStream::NewThread(bool serving) {
  thread_ = std::make_unique<TVStreamThread>(serving ? this : nullptr);
}

void TVStream::FreeThread() {
  if (!thread_) return;
  // The thread stops serving first: a poll it asked for and that is still waiting then does
  // nothing. Free ends it while the object is whole (a thread freed from within its own poll
  // has that poll cancelled, so it ends when the poll returns).
  TVStreamThread* thread = thread_.release();
  thread->Release();
  Free(thread);
}

void TVStream::ReleaseStream() {
  open_ = false;
  frame_surface_.reset();
  frame_rect_ = TRect{};
  media_.reset();
}

void TVStream::Open() {
  open_ = false;
  FreeThread();
  ReleaseStream();
  try {
    if (dxdraw_ == nullptr || dxdraw_->DDraw() == nullptr) throw EInvalidOperation("The display is not initialised");
    auto media = std::make_unique<TMediaStream>(clock_);
    media->OpenFile(VideoHostPath(filename_), dxdraw_->DDraw()->BitCount(), dxsound_);
    auto surface = std::make_unique<TDirectDrawSurface>(dxdraw_->DDraw());
    surface->WrapPixels(media->Pixels(), media->FrameRect().Width(), media->FrameRect().Height(), media->Pitch(),
                        media->BitCount());
    media_ = std::move(media);
    frame_surface_ = std::move(surface);
    frame_rect_ = media_->FrameRect();
  } catch (const std::exception&) {
    // A file that cannot be played leaves the stream closed; the player says nothing.
    ReleaseStream();
    return;
  }
  open_ = true;
  NewThread(true);
  last_update_ = clock_->Ticks();
}

void TVStream::Play() {
  if (!open_) return;
  media_->SetState(STREAMSTATE_RUN);
  thread_->Resume();
}

void TVStream::Stop() {
  if (!media_) return;
  media_->Seek(0);
  media_->SetState(STREAMSTATE_STOP);
  if (thread_) thread_->Suspend();
}

void TVStream::OpenAndPlay(const std::string& fileName) {
  filename_ = fileName;
  Open();
  Play();
}

void TVStream::UpdateFrame() {
  if (!open_) return;
  if (!media_->IsOpen()) {
    // The file went away under a running video (it could not even be read again from its
    // start): the stream closes instead of ending again on every poll.
    FreeThread();
    ReleaseStream();
    return;
  }
  const int64_t timePerFrame = media_->GetTimePerFrame();
  const int64_t now = media_->GetTime();
  int64_t start = 0;
  int64_t end = 0;
  int64_t current = 0;
  media_->GetSampleTimes(&start, &end, &current);
  // More than three frames behind the clock: seek to the clock instead of decoding every
  // late frame.
  if (clock_->Ticks() - last_update_ > kLateAfterTicks && now - 3 * timePerFrame > end) media_->Seek(now);
  media_->Update();
  last_update_ = clock_->Ticks();
  if (self_update_) DrawFrame();
  if (StreamPosition() >= StreamDuration()) StreamEnd();
}

bool TVStream::EnsureFrameSurface() {
  if (!open_) return false;
  const TRect rect = media_->FrameRect();
  if (frame_surface_ && frame_surface_->Bits() == media_->Pixels() && frame_surface_->Width() == rect.Width() &&
      frame_surface_->Height() == rect.Height()) {
    return true;
  }
  // Gone with the display it was made on, or the sample's memory moved: wrap it anew.
  auto surface = std::make_unique<TDirectDrawSurface>(dxdraw_ ? dxdraw_->DDraw() : nullptr);
  surface->WrapPixels(media_->Pixels(), rect.Width(), rect.Height(), media_->Pitch(), media_->BitCount());
  frame_surface_ = std::move(surface);
  frame_rect_ = rect;
  return true;
}

void TVStream::DrawFrame() {
  if (dxdraw_ == nullptr || !dxdraw_->CanDraw()) return;
  if (!EnsureFrameSurface()) return;
  TDirectDrawSurface* back = dxdraw_->Surface();
  frame_surface_->SetTransparentColor(frame_surface_->ColorMatch(transparent_color_));
  back->StretchDraw(viewport_.Rect(), frame_rect_, frame_surface_.get(), transparent_);
  if (flip_) dxdraw_->Flip();
}

void TVStream::StreamEnd() {
  if (loop_) {
    Stop();
    Play();
  } else {
    Stop();
  }
  // A copy is called: the handler may free this stream, and with it OnStreamEnd itself.
  if (TNotifyEvent handler = OnStreamEnd) handler(this);
}

int64_t TVStream::StreamPosition() { return media_ ? media_->GetTime() : 0; }

int64_t TVStream::StreamDuration() { return media_ ? media_->GetDuration() : 0; }

void TVStream::SeekTo(int64_t time) {
  if (!media_) return;
  const int64_t duration = StreamDuration();
  if (time > duration) time = duration;
  media_->Seek(time);
}

bool TVStream::IsRunning() const { return media_ && media_->GetState() == STREAMSTATE_RUN; }

}  // namespace tarvel
