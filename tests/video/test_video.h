// Writes small video files for the video tests, the benchmark and the fuzz seeds: frames
// painted by a callback (by default one solid colour per second), encoded with a codec that
// FFmpeg ships built in, and optionally a sine-tone sound track. Header only, so that the
// benchmark can use it without linking the tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace tarvel {

// Paints frame `index` (shown from index / fps seconds) as XRGB8888 pixels, `pitch` words a row.
using TTestFramePainter = std::function<void(int index, uint32_t* pixels, int width, int height, int pitch)>;

struct TTestVideo {
  std::string Codec = "ffv1";  // "ffv1" (lossless RGB), "mpeg4", "rawvideo" (in .nut only)
  int Width = 64;
  int Height = 48;
  int Fps = 10;
  int Frames = 30;
  int GopSize = 5;            // frames from one key frame to the next (mpeg4)
  int AudioRate = 0;          // 0: no sound track; else a sine of AudioHz at this rate
  int AudioHz = 440;
  std::vector<uint32_t> Colors{0xFF0000, 0x00FF00, 0x0000FF};  // one a second, XRGB
  TTestFramePainter Painter;  // overrides Colors when set

  // The solid colour of frame index under the default painter.
  uint32_t ColorOf(int index) const { return Colors[static_cast<size_t>(index / Fps) % Colors.size()]; }
};

namespace testvideo_detail {

inline void Check(int result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("test video: ") + what + " failed");
}

inline void WritePackets(AVFormatContext* format, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  Check(avcodec_send_frame(codec, frame), "send frame");
  AVPacket* packet = av_packet_alloc();
  while (avcodec_receive_packet(codec, packet) == 0) {
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    Check(av_interleaved_write_frame(format, packet), "write packet");
  }
  av_packet_free(&packet);
}

}  // namespace testvideo_detail

// Writes the video to path; the container follows the extension (.nut, .avi, .mkv).
inline void WriteTestVideo(const std::string& path, const TTestVideo& video) {
  using namespace testvideo_detail;
  AVFormatContext* format = nullptr;
  Check(avformat_alloc_output_context2(&format, nullptr, nullptr, path.c_str()), "output context");

  const AVCodec* vcodec = avcodec_find_encoder_by_name(video.Codec.c_str());
  if (!vcodec) throw std::runtime_error("test video: no encoder " + video.Codec);
  AVStream* vstream = avformat_new_stream(format, nullptr);
  AVCodecContext* venc = avcodec_alloc_context3(vcodec);
  venc->width = video.Width;
  venc->height = video.Height;
  venc->time_base = AVRational{1, video.Fps};
  venc->framerate = AVRational{video.Fps, 1};
  venc->gop_size = video.GopSize;
  venc->max_b_frames = 0;
  venc->pix_fmt = video.Codec == "mpeg4" ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_0RGB32;
  if (video.Codec == "mpeg4") venc->bit_rate = 2000000;
  if (format->oformat->flags & AVFMT_GLOBALHEADER) venc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  Check(avcodec_open2(venc, vcodec, nullptr), "open video encoder");
  Check(avcodec_parameters_from_context(vstream->codecpar, venc), "video parameters");
  vstream->time_base = venc->time_base;
  vstream->avg_frame_rate = venc->framerate;

  AVCodecContext* aenc = nullptr;
  AVStream* astream = nullptr;
  if (video.AudioRate > 0) {
    const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    astream = avformat_new_stream(format, nullptr);
    aenc = avcodec_alloc_context3(acodec);
    aenc->sample_fmt = AV_SAMPLE_FMT_S16;
    aenc->sample_rate = video.AudioRate;
    av_channel_layout_default(&aenc->ch_layout, 1);
    aenc->time_base = AVRational{1, video.AudioRate};
    Check(avcodec_open2(aenc, acodec, nullptr), "open audio encoder");
    Check(avcodec_parameters_from_context(astream->codecpar, aenc), "audio parameters");
    astream->time_base = aenc->time_base;
  }

  if (!(format->oformat->flags & AVFMT_NOFILE)) Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "open file");
  Check(avformat_write_header(format, nullptr), "write header");

  std::vector<uint32_t> rgb(static_cast<size_t>(video.Width) * video.Height);
  AVFrame* frame = av_frame_alloc();
  frame->format = venc->pix_fmt;
  frame->width = video.Width;
  frame->height = video.Height;
  Check(av_frame_get_buffer(frame, 0), "frame buffer");
  SwsContext* sws = sws_getContext(video.Width, video.Height, AV_PIX_FMT_0RGB32, video.Width, video.Height,
                                   venc->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);

  AVFrame* sound = nullptr;
  const int kChunk = 1024;
  int64_t samplesWritten = 0;
  if (aenc) {
    sound = av_frame_alloc();
    sound->format = AV_SAMPLE_FMT_S16;
    sound->sample_rate = video.AudioRate;
    av_channel_layout_default(&sound->ch_layout, 1);
    sound->nb_samples = kChunk;
    Check(av_frame_get_buffer(sound, 0), "sound buffer");
  }

  for (int i = 0; i < video.Frames; ++i) {
    if (video.Painter) {
      video.Painter(i, rgb.data(), video.Width, video.Height, video.Width);
    } else {
      std::fill(rgb.begin(), rgb.end(), video.ColorOf(i));
    }
    Check(av_frame_make_writable(frame), "writable frame");
    const uint8_t* src[4] = {reinterpret_cast<const uint8_t*>(rgb.data()), nullptr, nullptr, nullptr};
    const int srcStride[4] = {video.Width * 4, 0, 0, 0};
    sws_scale(sws, src, srcStride, 0, video.Height, frame->data, frame->linesize);
    frame->pts = i;
    WritePackets(format, venc, vstream, frame);

    // Sound up to the end of this frame.
    const int64_t until = static_cast<int64_t>(i + 1) * video.AudioRate / video.Fps;
    while (aenc && samplesWritten < until) {
      Check(av_frame_make_writable(sound), "writable sound");
      auto* samples = reinterpret_cast<int16_t*>(sound->data[0]);
      for (int s = 0; s < kChunk; ++s) {
        const double t = static_cast<double>(samplesWritten + s) / video.AudioRate;
        samples[s] = static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * video.AudioHz * t));
      }
      sound->pts = samplesWritten;
      WritePackets(format, aenc, astream, sound);
      samplesWritten += kChunk;
    }
  }
  WritePackets(format, venc, vstream, nullptr);
  if (aenc) WritePackets(format, aenc, astream, nullptr);
  Check(av_write_trailer(format), "write trailer");

  sws_freeContext(sws);
  av_frame_free(&frame);
  av_frame_free(&sound);
  avcodec_free_context(&venc);
  avcodec_free_context(&aenc);
  if (!(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
  avformat_free_context(format);
}

}  // namespace tarvel
