// A video file opened through FFmpeg: its first video stream decoded frame by frame into a
// pixel buffer in the display's format, its first audio stream (when there is one and a sink
// wants it) decoded to interleaved signed 16-bit stereo at the sink's rate. Times are in
// 100-nanosecond units counted from the start of the file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace tarvel {

// Receives decoded sound: frames frames of interleaved stereo. Runs on the decoding thread.
using TAudioSink = std::function<void(const int16_t* samples, int frames)>;

class TMediaFile {
 public:
  // Frames larger than this on either side are refused: no video the game could show needs
  // them, and a corrupt header must not make the program reserve gigabytes.
  static constexpr int kMaxFrameSide = 4096;

  TMediaFile();
  ~TMediaFile();
  TMediaFile(const TMediaFile&) = delete;
  TMediaFile& operator=(const TMediaFile&) = delete;

  // Opens hostPath (a path of the host, UTF-8) with its first video stream and, when
  // audioRate > 0 and sink is set, its first audio stream; frames will be converted to
  // bitCount bits (16: RGB565, otherwise XRGB8888). The first frame is decoded at once, so a
  // file whose video cannot be decoded is refused. Raises Exception on any failure; the
  // object is then closed.
  void Open(const std::string& hostPath, int bitCount, int audioRate, TAudioSink sink);
  void Close();
  bool IsOpen() const { return format_ != nullptr; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bit_count_; }
  bool HasAudio() const { return audio_ != nullptr; }
  // The length of the file; 0 when the file does not say and its end has not been reached.
  int64_t Duration() const { return duration_; }
  // The average time from one frame to the next (never 0).
  int64_t TimePerFrame() const { return time_per_frame_; }

  // Puts the next frame (in presentation order) into Pixels(); false, with the pixels
  // unchanged, at the end of the video.
  bool NextFrame();
  // Times of the frame in Pixels() (both 0 before the first NextFrame).
  int64_t FrameStart() const { return frame_start_; }
  int64_t FrameEnd() const { return frame_end_; }
  // Every frame's pixels: Height() rows of Pitch() bytes.
  uint8_t* Pixels() { return pixels_.data(); }
  const uint8_t* Pixels() const { return pixels_.data(); }
  int Pitch() const { return pitch_; }
  // True once the video has no more frames (until the next Seek).
  bool AtEnd() const { return at_end_; }

  // Moves to time: back to the nearest key frame at or before it, then decodes forward to
  // the frame that shows it, which the next NextFrame delivers. Sound before time is
  // dropped. A time past the last frame leaves the file at its end.
  void Seek(int64_t time);

 private:
  void OpenStreams(int audioRate);
  void OpenAudio(int streamIndex, int audioRate);
  // The next decoded video frame into decoded_; false at the end.
  bool DecodeVideo();
  bool Reopen();
  void TakeDecodedTimes();
  // Reads one packet and feeds it to its decoder; false at the end of the file.
  bool FeedPacket();
  void DecodeAudio(const AVPacket* packet);
  void DrainAudio();
  void ConvertFrame(const AVFrame* frame);
  int64_t FrameTime(int64_t pts, int streamIndex) const;
  bool PrepareResampler(const AVFrame* frame);
  void FreeResampler();

  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVFrame* decoded_ = nullptr;     // the frame NextFrame hands on next, when pending_
  AVFrame* audio_frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  SwrContext* swr_ = nullptr;
  int swr_format_ = -1;            // the sound format swr_ was made for
  int swr_rate_ = 0;
  int swr_channels_ = 0;
  uint64_t swr_mask_ = 0;
  int video_index_ = -1;
  int audio_index_ = -1;
  int audio_rate_ = 0;
  TAudioSink sink_;
  std::vector<int16_t> audio_buffer_;
  int64_t audio_skip_until_ = 0;   // sound that ends before this time is dropped (after a seek)

  int width_ = 0;
  int height_ = 0;
  int bit_count_ = 32;
  int pitch_ = 0;
  std::vector<uint8_t> pixels_;
  int64_t start_offset_ = 0;       // the file's start time in 100 ns, subtracted from every time
  int64_t duration_ = 0;
  int64_t time_per_frame_ = 400000;
  int64_t frame_start_ = 0;
  int64_t frame_end_ = 0;
  int64_t next_start_ = 0;         // where a frame without a time stamp begins
  int64_t decoded_start_ = 0;      // times of decoded_
  int64_t decoded_end_ = 0;
  std::string path_;               // for reopening when the file cannot seek
  int requested_rate_ = 0;
  bool pending_ = false;           // decoded_ holds a frame not yet delivered
  bool demux_end_ = false;         // every packet has been read; the decoders are drained
  bool at_end_ = false;
};

}  // namespace tarvel
