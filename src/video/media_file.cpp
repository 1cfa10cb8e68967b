#include "video/media_file.h"

#include <algorithm>
#include <cerrno>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/core/errors.h"
#include "video/time_math.h"

namespace tarvel {

namespace {

constexpr AVRational kHundredNs{1, 10000000};
constexpr int64_t kMinTimePerFrame = 10000;        // 1 ms
constexpr int64_t kMaxTimePerFrame = 100000000;    // 10 s
// A file that yields no video frame in this many packets has no more frames to give.
constexpr int kMaxPacketsPerFrame = 1 << 16;
// Decoding errors in a row after which the video is taken as ended.
constexpr int kMaxDecodeErrors = 64;

// The video player reports nothing: errors of its set-up are swallowed and the stream stays
// closed, so FFmpeg's own messages about damaged files are not wanted either.
void QuietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

// AV_TIME_BASE (1 us) to 100 ns.
int64_t FromAvTime(int64_t value) { return SaturatingMul(value, 10); }

int64_t RateToTimePerFrame(AVRational rate) {
  if (rate.num <= 0 || rate.den <= 0) return 0;
  return av_rescale(10000000, rate.den, rate.num);
}

int64_t FrameDuration(const AVFrame* frame) {
#if LIBAVUTIL_VERSION_MAJOR >= 58
  return frame->duration;
#else
  return frame->pkt_duration;
#endif
}

int64_t FrameTimestamp(const AVFrame* frame) {
  return frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
}

}  // namespace

TMediaFile::TMediaFile() { QuietLibraries(); }

TMediaFile::~TMediaFile() { Close(); }

void TMediaFile::Close() {
  FreeResampler();
  sws_freeContext(sws_);
  sws_ = nullptr;
  avcodec_free_context(&video_);
  avcodec_free_context(&audio_);
  av_frame_free(&decoded_);
  av_frame_free(&audio_frame_);
  av_packet_free(&packet_);
  avformat_close_input(&format_);
  video_index_ = -1;
  audio_index_ = -1;
  audio_rate_ = 0;
  sink_ = nullptr;
  width_ = height_ = pitch_ = 0;
  pixels_.clear();
  start_offset_ = duration_ = 0;
  time_per_frame_ = 400000;
  frame_start_ = frame_end_ = next_start_ = decoded_start_ = decoded_end_ = 0;
  audio_skip_until_ = 0;
  pending_ = demux_end_ = at_end_ = false;
}

void TMediaFile::Open(const std::string& hostPath, int bitCount, int audioRate, TAudioSink sink) {
  Close();
  path_ = hostPath;
  requested_rate_ = audioRate;
  bit_count_ = bitCount == 16 ? 16 : 32;
  sink_ = std::move(sink);
  try {
    if (avformat_open_input(&format_, hostPath.c_str(), nullptr, nullptr) < 0) {
      format_ = nullptr;
      throw EFOpenError(Format("Cannot open file %s", hostPath.c_str()));
    }
    if (avformat_find_stream_info(format_, nullptr) < 0) throw EReadError("Invalid stream format");
    decoded_ = av_frame_alloc();
    audio_frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!decoded_ || !audio_frame_ || !packet_) throw Exception("Out of memory");
    OpenStreams(audioRate);
    // The first frame proves that the video can be decoded; it is delivered by NextFrame.
    if (!DecodeVideo()) throw EReadError("Invalid stream format");
    pending_ = true;
  } catch (...) {
    Close();
    throw;
  }
}

void TMediaFile::OpenStreams(int audioRate) {
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    const AVStream* stream = format_->streams[i];
    const AVMediaType type = stream->codecpar->codec_type;
    if (type == AVMEDIA_TYPE_VIDEO && video_index_ < 0 && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
      video_index_ = static_cast<int>(i);
    } else if (type == AVMEDIA_TYPE_AUDIO && audio_index_ < 0) {
      audio_index_ = static_cast<int>(i);
    }
  }
  if (video_index_ < 0) throw EReadError("Invalid stream format");

  AVStream* stream = format_->streams[video_index_];
  const AVCodecParameters* par = stream->codecpar;
  if (par->width <= 0 || par->height <= 0 || par->width > kMaxFrameSide || par->height > kMaxFrameSide) {
    throw EReadError("Invalid stream format");
  }
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (!codec) throw EReadError("Invalid stream format");
  video_ = avcodec_alloc_context3(codec);
  if (!video_ || avcodec_parameters_to_context(video_, par) < 0) throw EReadError("Invalid stream format");
  video_->pkt_timebase = stream->time_base;
  video_->thread_count = 1;  // decoding runs on the main thread, paced by the stream
  if (avcodec_open2(video_, codec, nullptr) < 0) throw EReadError("Invalid stream format");

  width_ = par->width;
  height_ = par->height;
  const int bytes = bit_count_ / 8;
  pitch_ = (width_ * bytes + 31) & ~31;
  pixels_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height_) + 64, 0);

  start_offset_ = format_->start_time != AV_NOPTS_VALUE ? FromAvTime(format_->start_time) : 0;

  int64_t tpf = RateToTimePerFrame(stream->avg_frame_rate);
  if (tpf <= 0) tpf = RateToTimePerFrame(stream->r_frame_rate);
  if (tpf <= 0) tpf = 400000;
  time_per_frame_ = std::clamp(tpf, kMinTimePerFrame, kMaxTimePerFrame);

  if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) {
    duration_ = FromAvTime(format_->duration);
  } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    duration_ = av_rescale_q(stream->duration, stream->time_base, kHundredNs);
  } else if (stream->nb_frames > 0) {
    duration_ = SaturatingMul(stream->nb_frames, time_per_frame_);
  }

  if (audio_index_ >= 0 && audioRate > 0 && sink_) OpenAudio(audio_index_, audioRate);
  else audio_index_ = -1;
}

void TMediaFile::OpenAudio(int streamIndex, int audioRate) {
  // A sound track that cannot be decoded leaves the video silent, not unplayable.
  const AVStream* stream = format_->streams[streamIndex];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
  if (context && avcodec_parameters_to_context(context, stream->codecpar) >= 0) {
    context->pkt_timebase = stream->time_base;
    context->thread_count = 1;
    if (avcodec_open2(context, codec, nullptr) >= 0) {
      audio_ = context;
      audio_rate_ = audioRate;
      return;
    }
  }
  avcodec_free_context(&context);
  audio_index_ = -1;
}

int64_t TMediaFile::FrameTime(int64_t pts, int streamIndex) const {
  return SaturatingSub(av_rescale_q(pts, format_->streams[streamIndex]->time_base, kHundredNs), start_offset_);
}

bool TMediaFile::FeedPacket() {
  if (av_read_frame(format_, packet_) < 0) return false;
  if (packet_->stream_index == video_index_) {
    avcodec_send_packet(video_, packet_);  // a damaged packet is skipped
  } else if (audio_ && packet_->stream_index == audio_index_) {
    DecodeAudio(packet_);
  }
  av_packet_unref(packet_);
  return true;
}

bool TMediaFile::DecodeVideo() {
  int packets = 0;
  int errors = 0;
  while (true) {
    const int result = avcodec_receive_frame(video_, decoded_);
    if (result == 0) {
      TakeDecodedTimes();
      return true;
    }
    if (result == AVERROR_EOF) return false;
    if (result != AVERROR(EAGAIN) && ++errors > kMaxDecodeErrors) return false;
    if (demux_end_) {
      if (result == AVERROR(EAGAIN)) return false;  // drained and nothing more will come
      continue;
    }
    if (++packets > kMaxPacketsPerFrame || !FeedPacket()) {
      demux_end_ = true;
      avcodec_send_packet(video_, nullptr);  // drain the frames the decoder still holds
      if (audio_) DrainAudio();
    }
  }
}

void TMediaFile::TakeDecodedTimes() {
  const int64_t pts = FrameTimestamp(decoded_);
  int64_t start = pts != AV_NOPTS_VALUE ? FrameTime(pts, video_index_) : next_start_;
  if (start < 0) start = 0;
  const int64_t length = FrameDuration(decoded_);
  int64_t span = length > 0 ? av_rescale_q(length, format_->streams[video_index_]->time_base, kHundredNs) : 0;
  if (span <= 0) span = time_per_frame_;
  decoded_start_ = start;
  decoded_end_ = SaturatingAdd(start, span);
  next_start_ = decoded_end_;
}

bool TMediaFile::NextFrame() {
  if (!IsOpen()) return false;
  if (!pending_) {
    if (at_end_ || !DecodeVideo()) {
      at_end_ = true;
      if (duration_ <= 0) duration_ = frame_end_;  // the file did not say; now the end is known
      return false;
    }
  }
  pending_ = false;
  frame_start_ = decoded_start_;
  frame_end_ = decoded_end_;
  ConvertFrame(decoded_);
  av_frame_unref(decoded_);
  // Decoding the next frame now reads the packets up to it, and with them the sound that
  // belongs to the frame just delivered, so the sound does not trail the picture.
  pending_ = DecodeVideo();
  return true;
}

void TMediaFile::ConvertFrame(const AVFrame* frame) {
  if (frame->width <= 0 || frame->height <= 0 || frame->format < 0) return;
  const AVPixelFormat target = bit_count_ == 16 ? AV_PIX_FMT_RGB565 : AV_PIX_FMT_0RGB32;
  // A frame of another size than the stream announced is scaled to the frame rectangle.
  sws_ = sws_getCachedContext(sws_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), width_,
                              height_, target, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws_) return;
  uint8_t* planes[4] = {pixels_.data(), nullptr, nullptr, nullptr};
  int strides[4] = {pitch_, 0, 0, 0};
  sws_scale(sws_, frame->data, frame->linesize, 0, frame->height, planes, strides);
}

void TMediaFile::Seek(int64_t time) {
  if (!IsOpen()) return;
  if (time < 0) time = 0;
  const AVStream* stream = format_->streams[video_index_];
  const int64_t target = av_rescale_q(SaturatingAdd(time, start_offset_), kHundredNs, stream->time_base);
  const int64_t fileStart = format_->start_time != AV_NOPTS_VALUE ? format_->start_time : 0;
  if (av_seek_frame(format_, video_index_, target, AVSEEK_FLAG_BACKWARD) >= 0 ||
      avformat_seek_file(format_, -1, INT64_MIN, fileStart, fileStart, 0) >= 0) {
    avcodec_flush_buffers(video_);
    if (audio_) avcodec_flush_buffers(audio_);
    FreeResampler();
    pending_ = false;
    demux_end_ = false;
    next_start_ = time;
  } else if (!Reopen()) {
    return;
  }
  at_end_ = false;
  audio_skip_until_ = time;
  // Decode forward to the frame that shows time; a frame already decoded counts as well.
  while (pending_ || DecodeVideo()) {
    pending_ = false;
    if (decoded_end_ > time) {
      pending_ = true;
      return;
    }
  }
  at_end_ = true;
}

bool TMediaFile::Reopen() {
  // A file that cannot seek at all is read again from its start; the frame on show stays.
  std::vector<uint8_t> shown = std::move(pixels_);
  const int64_t shownStart = frame_start_;
  const int64_t shownEnd = frame_end_;
  const std::string path = path_;
  try {
    Open(path, bit_count_, requested_rate_, sink_);
  } catch (const std::exception&) {
    return false;  // closed: no more frames
  }
  if (shown.size() == pixels_.size()) pixels_ = std::move(shown);
  frame_start_ = shownStart;
  frame_end_ = shownEnd;
  return true;
}

bool TMediaFile::PrepareResampler(const AVFrame* frame) {
  const int channels = frame->ch_layout.nb_channels;
  if (channels <= 0 || frame->sample_rate <= 0 || frame->format < 0) return false;
  const uint64_t mask = frame->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame->ch_layout.u.mask : 0;
  if (swr_ && swr_format_ == frame->format && swr_rate_ == frame->sample_rate && swr_channels_ == channels &&
      swr_mask_ == mask) {
    return true;
  }
  FreeResampler();
  AVChannelLayout in{};
  if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_copy(&in, &frame->ch_layout) < 0) {
    av_channel_layout_default(&in, channels);
  }
  // A mono track is kept mono here and put on both sides afterwards at its full level (as a
  // centre channel the resampler would mix it 3 dB lower).
  AVChannelLayout out{};
  av_channel_layout_default(&out, channels == 1 ? 1 : 2);
  const int made = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, audio_rate_, &in,
                                       static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&in);
  if (made < 0 || !swr_ || swr_init(swr_) < 0) {
    FreeResampler();
    return false;
  }
  swr_format_ = frame->format;
  swr_rate_ = frame->sample_rate;
  swr_channels_ = channels;
  swr_mask_ = mask;
  return true;
}

void TMediaFile::FreeResampler() {
  swr_free(&swr_);
  swr_format_ = -1;
  swr_rate_ = 0;
  swr_channels_ = 0;
  swr_mask_ = 0;
}

void TMediaFile::DecodeAudio(const AVPacket* packet) {
  if (avcodec_send_packet(audio_, packet) < 0) return;
  while (avcodec_receive_frame(audio_, audio_frame_) == 0) {
    const AVFrame* frame = audio_frame_;
    if (frame->nb_samples <= 0 || !PrepareResampler(frame)) continue;
    int64_t drop = 0;  // output frames that lie before a seek target
    const int64_t pts = FrameTimestamp(frame);
    if (pts != AV_NOPTS_VALUE) {
      const int64_t start = FrameTime(pts, audio_index_);
      const int64_t end = start + av_rescale(frame->nb_samples, 10000000, frame->sample_rate);
      if (end <= audio_skip_until_) continue;
      if (start < audio_skip_until_) drop = av_rescale(audio_skip_until_ - start, audio_rate_, 10000000);
    }
    const int capacity = swr_get_out_samples(swr_, frame->nb_samples);
    if (capacity <= 0) continue;
    audio_buffer_.resize(static_cast<size_t>(capacity) * 2);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(audio_buffer_.data())};
    const int produced = swr_convert(swr_, out, capacity, const_cast<const uint8_t**>(frame->extended_data),
                                     frame->nb_samples);
    if (produced <= drop) continue;
    if (swr_channels_ == 1) {
      for (int i = produced - 1; i >= 0; --i) audio_buffer_[2 * i] = audio_buffer_[2 * i + 1] = audio_buffer_[i];
    }
    sink_(audio_buffer_.data() + 2 * drop, produced - static_cast<int>(drop));
  }
}

void TMediaFile::DrainAudio() { DecodeAudio(nullptr); }

}  // namespace tarvel
