/*
 * Encodes pictures and mono sound and packs them into an AVI built up in a byte vector instead of
 * on disk. The constructor joins muxer, encoders and buffers and writes the header; from then on a
 * picture or a run of samples goes to its encoder, and Drain carries the finished packets on to
 * the muxer. The muxer's own output comes back through two callbacks that stand in for a seekable
 * file. Sound waits until it fills an encoder frame, so the result is complete only once Finish
 * has pushed out the rest.
 */
#include "avi_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kelvaro::skingen {
namespace {

// FFmpeg reports failure as a negative number, so zero and positive results pass;
// avformat_write_header, for one, may return 1 on success.
void Check(int r, const char* what) {
  if (r < 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(r, text, sizeof text);
    throw std::runtime_error(std::string("video: ") + what + ": " + text);
  }
}

// The file grows in memory; the AVI muxer seeks back to fill in sizes.
struct MemoryOutput {
  std::vector<std::uint8_t> bytes;
  // Where the next write lands: before the end while the muxer patches sizes, otherwise usually at
  // the end.
  std::int64_t pos = 0;
};

// Overwrites what lies under the position and grows the vector only for the part past its end.
// With 100 bytes held and pos 90, writing 20 replaces ten, adds ten and leaves pos at 110.
int WriteBytes(void* opaque, std::uint8_t* buf, int size) {
  auto* out = static_cast<MemoryOutput*>(opaque);
  const std::size_t end = static_cast<std::size_t>(out->pos) + static_cast<std::size_t>(size);
  if (out->bytes.size() < end) out->bytes.resize(end);
  std::memcpy(out->bytes.data() + out->pos, buf, static_cast<std::size_t>(size));
  out->pos = static_cast<std::int64_t>(end);
  return size;
}

std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence) {
  auto* out = static_cast<MemoryOutput*>(opaque);
  // A size query, not a seek: the position must stay where it is.
  if (whence & AVSEEK_SIZE) return static_cast<std::int64_t>(out->bytes.size());
  whence &= ~AVSEEK_FORCE;
  std::int64_t base = 0;
  if (whence == SEEK_CUR) base = out->pos;
  if (whence == SEEK_END) base = static_cast<std::int64_t>(out->bytes.size());
  if (base + offset < 0) return -1;
  out->pos = base + offset;
  return out->pos;
}

}  // namespace

// Holds the FFmpeg objects as raw pointers that start null, so the destructor can clean up after a
// constructor that threw halfway.
struct AviWriter::Impl {
  MemoryOutput output;
  AVIOContext* io = nullptr;
  AVFormatContext* fmt = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* sound = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* soundStream = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* samples = nullptr;
  AVPacket* packet = nullptr;
  std::vector<std::int16_t> waiting;  // sound not yet a whole encoder frame
  std::int64_t frames = 0;
  std::int64_t soundPts = 0;
  bool finished = false;

  ~Impl() {
    sws_freeContext(sws);
    av_frame_free(&picture);
    av_frame_free(&samples);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&sound);
    if (fmt) avformat_free_context(fmt);
    // The buffer is freed through io, not through the pointer first passed in, because libavformat
    // may have replaced it. The context does not free it by itself.
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  // Moves the packets an encoder has ready into the file. EAGAIN means it wants more input first,
  // EOF that it has been flushed; both end the loop normally. Both encoders share the one packet,
  // which works because av_interleaved_write_frame takes over its contents and leaves it blank.
  void Drain(AVCodecContext* c, AVStream* s) {
    while (true) {
      const int r = avcodec_receive_packet(c, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
      Check(r, "encoding");
      // The muxer may choose another time base when the header is written, so the encoder's ticks
      // are converted to the stream's.
      av_packet_rescale_ts(packet, c->time_base, s->time_base);
      packet->stream_index = s->index;
      Check(av_interleaved_write_frame(fmt, packet), "writing");
    }
  }

  // Cuts the waiting samples into frames of exactly n. If n were 1000 and 2500 were waiting, two
  // frames would go out and 500 samples stay; with `last` set, those 500 go out too, followed by
  // 500 zeros. Nothing waiting means nothing is sent.
  void EncodeSound(bool last) {
    const int n = sound->frame_size;
    std::size_t at = 0;
    while (waiting.size() - at >= static_cast<std::size_t>(n) || (last && at < waiting.size())) {
      // The encoder may still hold a reference to the previous frame's data; this gives us a
      // buffer of our own before we overwrite it.
      Check(av_frame_make_writable(samples), "sound frame");
      auto* dst = reinterpret_cast<std::int16_t*>(samples->data[0]);
      const std::size_t take = std::min<std::size_t>(n, waiting.size() - at);
      std::copy_n(waiting.begin() + static_cast<std::ptrdiff_t>(at), take, dst);
      std::fill(dst + take, dst + n, std::int16_t{0});
      at += take;
      // Timestamps count samples, as the sound time base is one over the sample rate.
      samples->pts = soundPts;
      soundPts += n;
      Check(avcodec_send_frame(sound, samples), "sound");
      Drain(sound, soundStream);
    }
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(at));
  }
};

// The order matters: an encoder is opened before its parameters are copied to a stream, and both
// streams exist before the header is written. If a step throws, impl_ is already built and
// releases what was made so far.
AviWriter::AviWriter(int width, int height, int fps, int sampleRate, int quality)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  constexpr int kBuffer = 65536;
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBuffer));
  m.io = avio_alloc_context(buffer, kBuffer, 1, &m.output, nullptr, WriteBytes, SeekBytes);
  if (!m.io) throw std::runtime_error("video: out of memory");
  Check(avformat_alloc_output_context2(&m.fmt, nullptr, "avi", nullptr), "AVI muxer");
  m.fmt->pb = m.io;
  // Bit-exact mode keeps library version strings out of the file; custom IO tells libavformat that
  // the caller owns pb.
  m.fmt->flags |= AVFMT_FLAG_BITEXACT | AVFMT_FLAG_CUSTOM_IO;

  const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  const AVCodec* adpcm = avcodec_find_encoder(AV_CODEC_ID_ADPCM_IMA_WAV);
  if (!mpeg4 || !adpcm) throw std::runtime_error("video: FFmpeg lacks the MPEG-4 or ADPCM encoder");

  m.video = avcodec_alloc_context3(mpeg4);
  m.video->width = width;
  m.video->height = height;
  m.video->time_base = {1, fps};
  m.video->framerate = {fps, 1};
  m.video->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most one second between key frames. Without B-frames, packets leave in the order the
  // pictures came in.
  m.video->gop_size = fps;
  m.video->max_b_frames = 0;
  m.video->thread_count = 1;
  m.video->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
  // With the QSCALE flag set, quality is fixed and given in lambda units: quantiser 5 becomes 118
  // * 5 = 590.
  m.video->global_quality = FF_QP2LAMBDA * quality;
  if (m.fmt->oformat->flags & AVFMT_GLOBALHEADER) m.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  Check(avcodec_open2(m.video, mpeg4, nullptr), "MPEG-4 encoder");
  m.videoStream = avformat_new_stream(m.fmt, nullptr);
  Check(avcodec_parameters_from_context(m.videoStream->codecpar, m.video), "video stream");
  m.videoStream->time_base = m.video->time_base;

  m.sound = avcodec_alloc_context3(adpcm);
  m.sound->sample_rate = sampleRate;
  m.sound->sample_fmt = AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&m.sound->ch_layout, 1);
  m.sound->time_base = {1, sampleRate};
  m.sound->thread_count = 1;
  m.sound->flags |= AV_CODEC_FLAG_BITEXACT;
  Check(avcodec_open2(m.sound, adpcm, nullptr), "ADPCM encoder");
  m.soundStream = avformat_new_stream(m.fmt, nullptr);
  Check(avcodec_parameters_from_context(m.soundStream->codecpar, m.sound), "sound stream");
  m.soundStream->time_base = m.sound->time_base;

  Check(avformat_write_header(m.fmt, nullptr), "AVI header");

  m.picture = av_frame_alloc();
  m.picture->format = AV_PIX_FMT_YUV420P;
  m.picture->width = width;
  m.picture->height = height;
  Check(av_frame_get_buffer(m.picture, 0), "picture");
  m.samples = av_frame_alloc();
  m.samples->format = AV_SAMPLE_FMT_S16;
  // The encoder sets frame_size when it is opened, so this buffer cannot be made any earlier.
  m.samples->nb_samples = m.sound->frame_size;
  av_channel_layout_default(&m.samples->ch_layout, 1);
  m.samples->sample_rate = sampleRate;
  Check(av_frame_get_buffer(m.samples, 0), "sound frame");
  m.packet = av_packet_alloc();
  // Cairo's ARGB32 is a native 32-bit word, which lies in memory as B, G, R, A on little-endian
  // machines. Alpha is not carried into the YUV picture.
  m.sws = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                         SWS_BICUBIC | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
  if (!m.sws) throw std::runtime_error("video: no picture converter");
}

AviWriter::~AviWriter() = default;

void AviWriter::AddFrame(const Canvas& canvas) {
  Impl& m = *impl_;
  // The converter was set up for one size and would read past the end of a smaller canvas.
  if (canvas.width() != m.video->width || canvas.height() != m.video->height) {
    throw std::runtime_error("video: picture of the wrong size");
  }
  cairo_surface_flush(canvas.surface());
  const std::uint8_t* src[4] = {cairo_image_surface_get_data(canvas.surface()), nullptr, nullptr,
                                nullptr};
  const int srcStride[4] = {cairo_image_surface_get_stride(canvas.surface()), 0, 0, 0};
  Check(av_frame_make_writable(m.picture), "picture");
  sws_scale(m.sws, src, srcStride, 0, m.video->height, m.picture->data, m.picture->linesize);
  // The time base is one over fps, so the running picture number is the timestamp.
  m.picture->pts = m.frames++;
  Check(avcodec_send_frame(m.video, m.picture), "pictures");
  m.Drain(m.video, m.videoStream);
}

void AviWriter::AddSound(const std::vector<std::int16_t>& mono) {
  impl_->waiting.insert(impl_->waiting.end(), mono.begin(), mono.end());
  impl_->EncodeSound(false);
}

// Sends the padded last sound frame, then flushes both encoders with a null frame, and only then
// writes the trailer. Flushed encoders take no more frames, so AddFrame throws after this. A
// second call skips the work and returns the same bytes.
std::vector<std::uint8_t> AviWriter::Finish() {
  Impl& m = *impl_;
  if (!m.finished) {
    m.EncodeSound(true);
    Check(avcodec_send_frame(m.video, nullptr), "pictures");
    m.Drain(m.video, m.videoStream);
    Check(avcodec_send_frame(m.sound, nullptr), "sound");
    m.Drain(m.sound, m.soundStream);
    Check(av_write_trailer(m.fmt), "AVI index");
    // The last bytes may still sit in the IO buffer; this passes them to WriteBytes before the
    // vector is copied.
    avio_flush(m.io);
    m.finished = true;
  }
  return m.output.bytes;
}

}  // namespace kelvaro::skingen
