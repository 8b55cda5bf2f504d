/*
 * Plays AVI videos from memory with FFmpeg. The whole file is read into a byte vector, which a
 * Demuxer presents to libavformat through read and seek callbacks. NextFrame pulls pictures from
 * the decoder, feeding it packets when it asks for more, and gives each a time in milliseconds
 * that does not go backwards. KeepFrame then holds on to the current picture, and ConvertKept
 * scales the held one to RGB565, so the calls go in that order. DecodeSound opens a second Demuxer
 * on the same bytes and leaves the picture's position alone.
 */
#include "platform/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "core/errors.h"

namespace kelvaro {
namespace {

// A later picture never claims to come more than this after the one before,
// so a damaged timestamp cannot freeze a video for hours.
constexpr std::int64_t kMaxFrameGapMs = 10'000;
// Packets that fail to decode in a row before the video counts as ended.
constexpr int kMaxBadPackets = 50;

void QuietLibraries() {
  // FFmpeg's own warnings about damaged files would flood the terminal; the
  // game says what matters in one line of its own.
  static std::once_flag once;
  // The log level is global to the process, so this silences FFmpeg for its other users here as
  // well.
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// A read position over bytes owned elsewhere. ReadBytes and SeekBytes keep `pos` between 0 and
// `size`.
struct MemoryInput {
  const std::uint8_t* data = nullptr;
  std::int64_t size = 0;
  std::int64_t pos = 0;
};

int ReadBytes(void* opaque, std::uint8_t* buf, int size) {
  auto* in = static_cast<MemoryInput*>(opaque);
  const std::int64_t left = in->size - in->pos;
  // The end must be reported as AVERROR_EOF: FFmpeg does not take a return of 0 as the end of the
  // data.
  if (left <= 0 || size <= 0) return AVERROR_EOF;
  const int n = static_cast<int>(std::min<std::int64_t>(left, size));
  std::memcpy(buf, in->data + in->pos, static_cast<std::size_t>(n));
  in->pos += n;
  return n;
}

std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence) {
  auto* in = static_cast<MemoryInput*>(opaque);
  // With this flag FFmpeg asks for the total size, and the position must not move.
  if (whence & AVSEEK_SIZE) return in->size;
  whence &= ~AVSEEK_FORCE;
  std::int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = in->pos;
  } else if (whence == SEEK_END) {
    base = in->size;
  } else if (whence != SEEK_SET) {
    return -1;
  }
  // Bounding the offset first keeps the sum below from overflowing. With size 100 and pos 40, a
  // SEEK_CUR of 70 passes here, but its target 110 is refused and pos stays 40.
  if (offset > in->size || offset < -in->size) return -1;
  const std::int64_t target = base + offset;
  if (target < 0 || target > in->size) return -1;
  in->pos = target;
  return target;
}

// One reading of the AVI bytes.
class Demuxer {
 public:
  Demuxer() = default;
  ~Demuxer() {
    // The format context goes first, as it still refers to `io_`. With custom I/O, closing it does
    // not free `io_`, so that is done by hand.
    if (fmt_) avformat_close_input(&fmt_);
    if (io_) {
      // Freed through the context, since libavformat may have replaced the buffer it was given.
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
  }
  // `io_` holds the address of `input_`, so a Demuxer must stay where it was opened.
  Demuxer(const Demuxer&) = delete;
  Demuxer& operator=(const Demuxer&) = delete;

  // `bytes` is borrowed: it must outlive the Demuxer and keep its storage. After a failure,
  // whatever was already allocated is left to the destructor.
  bool Open(const std::vector<std::uint8_t>& bytes) {
    input_ = {bytes.data(), static_cast<std::int64_t>(bytes.size()), 0};
    constexpr int kBuffer = 16384;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBuffer));
    if (!buffer) return false;
    io_ = avio_alloc_context(buffer, kBuffer, 0, &input_, ReadBytes, nullptr, SeekBytes);
    if (!io_) {
      // No context took the buffer over, so it is still ours to free.
      av_free(buffer);
      return false;
    }
    fmt_ = avformat_alloc_context();
    if (!fmt_) return false;
    fmt_->pb = io_;
    fmt_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // AVI only: the game reads no other container.
    const AVInputFormat* avi = av_find_input_format("avi");
    if (!avi || avformat_open_input(&fmt_, nullptr, avi, nullptr) < 0) {
      fmt_ = nullptr;  // freed by the failed open
      return false;
    }
    return avformat_find_stream_info(fmt_, nullptr) >= 0;
  }
  AVFormatContext* fmt() const { return fmt_; }

 private:
  MemoryInput input_;
  AVIOContext* io_ = nullptr;
  AVFormatContext* fmt_ = nullptr;
};

// The caller owns the returned context; null stands for an unknown codec as well as for one that
// fails to open.
AVCodecContext* OpenDecoder(const AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return nullptr;
  if (avcodec_parameters_to_context(c, stream->codecpar) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  c->thread_count = 1;
  // Tells the decoder the unit of the packets' timestamps.
  c->pkt_timebase = stream->time_base;
  if (avcodec_open2(c, codec, nullptr) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  return c;
}

struct PacketDeleter {
  // FFmpeg's free functions take the address of the pointer in order to null it; here they null
  // only the local copy.
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

}  // namespace

// Members are destroyed from last to first, so the decoder goes before the demuxer, and the
// demuxer before the bytes it reads from.
struct VideoFile::Impl {
  std::vector<std::uint8_t> bytes;
  Demuxer demux;
  int videoIndex = -1;
  int soundIndex = -1;
  CodecPtr video;
  PacketPtr packet{av_packet_alloc()};
  FramePtr frame{av_frame_alloc()};
  // A reference of its own to a picture, which lasts while `frame` is reused for the next ones.
  FramePtr kept{av_frame_alloc()};
  SwsContext* sws = nullptr;
  // Rows of the converted picture, padded: the scaler writes whole blocks of
  // pixels, past the end of a row whose width is not a multiple of them.
  std::vector<std::uint16_t> converted;
  // Set once the file has no more packets; the decoder may still hold pictures then.
  bool draining = false;
  bool ended = false;
  bool haveKept = false;
  std::int64_t firstTs = AV_NOPTS_VALUE;
  // Time of the last picture in milliseconds; -1 before the first.
  std::int64_t lastTime = -1;
  // Stands in when the file tells no frame rate: 40 ms is 25 pictures a second.
  std::int64_t framePeriodMs = 40;
  int badPackets = 0;

  ~Impl() { sws_freeContext(sws); }

  // Feeds the decoder one more packet of the picture track; false at the end.
  bool Feed() {
    while (true) {
      const int r = av_read_frame(demux.fmt(), packet.get());
      if (r < 0) {
        draining = true;
        // A null packet makes the decoder hand out the pictures it still holds. The return is true
        // so that NextFrame goes on to receive them; false comes only from too many damaged
        // packets.
        avcodec_send_packet(video.get(), nullptr);
        return true;
      }
      const bool ours = packet->stream_index == videoIndex;
      int sent = 0;
      if (ours) sent = avcodec_send_packet(video.get(), packet.get());
      // The packet is reused, so its data must be released on every path before the next read.
      av_packet_unref(packet.get());
      if (!ours) continue;
      if (sent < 0 && sent != AVERROR(EAGAIN)) {
        // A damaged picture is skipped; too many in a row end the video.
        if (++badPackets > kMaxBadPackets) return false;
        continue;
      }
      return true;
    }
  }
};

VideoFile::VideoFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoFile::~VideoFile() = default;

std::unique_ptr<VideoFile> VideoFile::Open(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw GameError("Cannot open the video " + file.string() + ": " + ec.message());
  // Checked before reading, so an oversized file takes up no memory.
  if (size > kMaxVideoFileBytes) throw GameError("The video " + file.string() + " is too large");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw GameError("Cannot open the video " + file.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) throw GameError("Cannot read the video " + file.string());
  return FromBytes(std::move(bytes), file.string());
}

std::unique_ptr<VideoFile> VideoFile::FromBytes(std::vector<std::uint8_t> bytes,
                                                const std::string& name) {
  QuietLibraries();
  auto impl = std::make_unique<Impl>();
  // The bytes must be in their final place before the demuxer opens, as it keeps a pointer to
  // them.
  impl->bytes = std::move(bytes);
  if (!impl->packet || !impl->frame || !impl->kept) throw GameError("Out of memory for " + name);
  if (!impl->demux.Open(impl->bytes)) throw GameError("The video " + name + " is no AVI video");
  AVFormatContext* fmt = impl->demux.fmt();
  impl->videoIndex = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (impl->videoIndex < 0) throw GameError("The video " + name + " has no pictures");
  const AVStream* stream = fmt->streams[impl->videoIndex];
  const int w = stream->codecpar->width, h = stream->codecpar->height;
  // Refused before a decoder is opened for it.
  if (w <= 0 || h <= 0 || w > kMaxVideoSide || h > kMaxVideoSide) {
    throw GameError("The video " + name + " has a picture size the game cannot show");
  }
  impl->video.reset(OpenDecoder(stream));
  if (!impl->video) throw GameError("The video " + name + " uses a picture format not known");
  impl->soundIndex = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  const AVRational rate = av_guess_frame_rate(fmt, const_cast<AVStream*>(stream), nullptr);
  if (rate.num > 0 && rate.den > 0) {
    // One picture's length, rounded to whole milliseconds: a rate of 30000/1001 gives 33. The
    // lower bound of 1 also keeps FrameRate from dividing by zero.
    impl->framePeriodMs = std::clamp<std::int64_t>(av_rescale(1000, rate.den, rate.num), 1, 1000);
  }
  // Every other stream is skipped by the demuxer itself.
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    // This drops the sound track too; DecodeSound reads it through a demuxer of its own.
    if (static_cast<int>(i) != impl->videoIndex) fmt->streams[i]->discard = AVDISCARD_ALL;
  }
  return std::unique_ptr<VideoFile>(new VideoFile(std::move(impl)));
}

int VideoFile::Width() const {
  // The size the file declares; ConvertKept goes by the size of the decoded picture itself.
  return impl_->demux.fmt()->streams[impl_->videoIndex]->codecpar->width;
}

int VideoFile::Height() const {
  return impl_->demux.fmt()->streams[impl_->videoIndex]->codecpar->height;
}

std::int64_t VideoFile::DurationMs() const {
  const AVFormatContext* fmt = impl_->demux.fmt();
  const AVStream* stream = fmt->streams[impl_->videoIndex];
  if (stream->duration > 0 && stream->time_base.num > 0 && stream->time_base.den > 0) {
    return av_rescale_q(stream->duration, stream->time_base, {1, 1000});
  }
  // The container's duration is in microseconds, so 2,500,000 gives 2500. 0 means that neither the
  // track nor the container tells a length.
  return fmt->duration > 0 ? fmt->duration / (AV_TIME_BASE / 1000) : 0;
}

double VideoFile::FrameRate() const {
  // Worked out from the rounded period, so a 29.97 video reports about 30.3.
  return 1000.0 / static_cast<double>(impl_->framePeriodMs);
}

bool VideoFile::HasSound() const {
  return impl_->soundIndex >= 0;
}

// Receives until a picture comes, calling Feed each time the decoder wants more input. Once it has
// returned false it keeps doing so.
bool VideoFile::NextFrame() {
  Impl& m = *impl_;
  if (m.ended) return false;
  while (true) {
    const int r = avcodec_receive_frame(m.video.get(), m.frame.get());
    if (r == 0) {
      m.badPackets = 0;
      const AVStream* stream = m.demux.fmt()->streams[m.videoIndex];
      const std::int64_t ts = m.frame->best_effort_timestamp;
      // Used when the picture has no usable timestamp: one period after the last picture, or 0 for
      // the first.
      std::int64_t t = m.lastTime < 0 ? 0 : m.lastTime + m.framePeriodMs;
      if (ts != AV_NOPTS_VALUE && stream->time_base.num > 0 && stream->time_base.den > 0) {
        // Times count from the first timestamp seen, so a track that does not start at 0 still
        // plays from 0.
        if (m.firstTs == AV_NOPTS_VALUE) m.firstTs = ts;
        // Checked before subtracting: a damaged timestamp must not overflow.
        if (ts >= m.firstTs && ts - m.firstTs < (std::int64_t{1} << 40)) {
          // With a time base of 1/25 and a first timestamp of 10, timestamp 13 is 3 ticks on, or
          // 120 ms.
          t = av_rescale_q(ts - m.firstTs, stream->time_base, {1, 1000});
        }
      }
      // After a picture at 200 ms, a time of 150 becomes 200 and one of 50,000 becomes 10,200.
      if (m.lastTime >= 0) t = std::clamp(t, m.lastTime, m.lastTime + kMaxFrameGapMs);
      m.lastTime = t;
      frameTime_ = t;
      return true;
    }
    if (r == AVERROR(EAGAIN) && !m.draining) {
      if (m.Feed()) continue;
    }
    // The end, or a decoder that cannot go on.
    m.ended = true;
    return false;
  }
}

void VideoFile::KeepFrame() {
  Impl& m = *impl_;
  // The old reference must be dropped before the frame can take a new one. The new one shares the
  // decoder's buffers where it can, so keeping a picture is cheap.
  av_frame_unref(m.kept.get());
  m.haveKept = av_frame_ref(m.kept.get(), m.frame.get()) == 0;
}

// `stride` counts pixels, not bytes. Every failure returns before the copy at the end, so the
// caller's pixels are then unchanged.
bool VideoFile::ConvertKept(std::uint16_t* pixels, int width, int height, int stride) {
  Impl& m = *impl_;
  const AVFrame* f = m.kept.get();
  if (!m.haveKept || width <= 0 || height <= 0 || stride < width) return false;
  if (f->width <= 0 || f->height <= 0 || f->width > kMaxVideoSide || f->height > kMaxVideoSide) {
    return false;
  }
  const auto format = static_cast<AVPixelFormat>(f->format);
  if (format == AV_PIX_FMT_NONE || !sws_isSupportedInput(format)) return false;
  // Returns the same scaler while sizes and format stay the same; otherwise it frees the old one,
  // so the result must replace `m.sws`.
  m.sws = sws_getCachedContext(m.sws, f->width, f->height, format, width, height, AV_PIX_FMT_RGB565,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!m.sws) return false;
  // Rounds up to a multiple of 16: a width of 100 becomes 112, and 800 stays 800.
  const int padded = (width + 15) & ~15;
  m.converted.resize(static_cast<std::size_t>(padded) * static_cast<std::size_t>(height));
  std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(m.converted.data()), nullptr, nullptr,
                          nullptr};
  // In bytes, two for each RGB565 pixel.
  const int dstStride[4] = {padded * 2, 0, 0, 0};
  if (sws_scale(m.sws, f->data, f->linesize, 0, f->height, dst, dstStride) != height) return false;
  // Only the picture's own pixels reach the caller's rows.
  for (int y = 0; y < height; ++y) {
    std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * stride,
                m.converted.data() + static_cast<std::size_t>(y) * padded,
                static_cast<std::size_t>(width) * sizeof(std::uint16_t));
  }
  return true;
}

// Decodes the whole track at once into interleaved 16-bit samples. A missing track or a failed
// setup gives an empty result and no exception, even where HasSound is true.
std::vector<std::int16_t> VideoFile::DecodeSound(int rate, int channels) const {
  std::vector<std::int16_t> out;
  if (impl_->soundIndex < 0 || rate <= 0 || channels <= 0 || channels > 8) return out;
  Demuxer demux;
  if (!demux.Open(impl_->bytes)) return out;
  AVFormatContext* fmt = demux.fmt();
  const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (index < 0) return out;
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    if (static_cast<int>(i) != index) fmt->streams[i]->discard = AVDISCARD_ALL;
  }
  CodecPtr dec(OpenDecoder(fmt->streams[index]));
  if (!dec || dec->sample_rate <= 0 || dec->ch_layout.nb_channels <= 0) return out;
  AVChannelLayout inLayout{}, outLayout{};
  // The file may give only a number of channels; the resampler needs a layout, so the usual one
  // for that number is taken.
  if (dec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_default(&inLayout, dec->ch_layout.nb_channels);
  } else if (av_channel_layout_copy(&inLayout, &dec->ch_layout) < 0) {
    return out;
  }
  av_channel_layout_default(&outLayout, channels);
  SwrContext* swr = nullptr;
  const int made = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &inLayout,
                                       dec->sample_fmt, dec->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&inLayout);
  av_channel_layout_uninit(&outLayout);
  if (made < 0 || !swr || swr_init(swr) < 0) {
    swr_free(&swr);
    return out;
  }
  // Counts samples over all channels: 44,100 Hz in stereo makes 88,200 for each second allowed.
  const std::size_t cap = static_cast<std::size_t>(rate) * channels * kMaxSoundSeconds;
  PacketPtr packet(av_packet_alloc());
  FramePtr frame(av_frame_alloc());
  const auto convert = [&](const AVFrame* f) {
    const int in = f ? f->nb_samples : 0;
    // An upper bound that includes samples the resampler still holds. With room 1200 and 1100
    // converted in stereo, the output grows by 2400 samples and is cut back to 2200 added.
    const int room = swr_get_out_samples(swr, in);
    if (room <= 0) return;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(room) * channels);
    auto* dst = reinterpret_cast<std::uint8_t*>(out.data() + at);
    const int got = swr_convert(
        swr, &dst, room, f ? const_cast<const std::uint8_t**>(f->extended_data) : nullptr, in);
    out.resize(at + static_cast<std::size_t>(std::max(got, 0)) * channels);
  };
  const auto drain = [&] {
    while (out.size() < cap && avcodec_receive_frame(dec.get(), frame.get()) == 0) {
      // The resampler was set up for the rate and channel count found at opening; a frame that
      // differs would be misread, so it is left out.
      if (frame->sample_rate == dec->sample_rate &&
          frame->ch_layout.nb_channels == dec->ch_layout.nb_channels) {
        convert(frame.get());
      }
      av_frame_unref(frame.get());
    }
  };
  if (packet && frame) {
    while (out.size() < cap && av_read_frame(fmt, packet.get()) >= 0) {
      if (packet->stream_index == index) avcodec_send_packet(dec.get(), packet.get());
      av_packet_unref(packet.get());
      // Emptying the decoder after each packet leaves it ready to accept the next.
      drain();
    }
    // The order matters at the end: the decoder gives up its last frames first, then the resampler
    // its remaining samples.
    avcodec_send_packet(dec.get(), nullptr);
    drain();
    convert(nullptr);
  }
  swr_free(&swr);
  // The last frame converted can run past the limit.
  if (out.size() > cap) out.resize(cap);
  return out;
}

}  // namespace kelvaro

namespace kelvaro {

// GameError from VideoFile::Open passes through to the caller.
std::unique_ptr<VideoStream> OpenVideoHere(const std::filesystem::path& file) {
  return VideoFile::Open(file);
}

}  // namespace kelvaro
