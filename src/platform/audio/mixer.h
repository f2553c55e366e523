// The mixer core: playback buffers in any PCM layout, resampled, panned and summed into stereo.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/music_source.h"

namespace platform::audio {

// Layout of a buffer's bytes: 8-bit unsigned or 16-bit signed little-endian samples, one or two
// interleaved channels, `rate` frames per second.
struct PcmFormat {
  int channels = 2;
  int rate = 44100;
  int bits = 16;
  int block_align() const { return channels * (bits / 8); }
};

// The one or two pieces of a buffer that a lock hands out: a range that runs past the end of
// the buffer continues at its start.
struct LockedRegions {
  std::uint8_t* first = nullptr;
  std::uint32_t first_bytes = 0;
  std::uint8_t* second = nullptr;
  std::uint32_t second_bytes = 0;
};

constexpr std::uint32_t kMinFrequency = 100;
constexpr std::uint32_t kMaxFrequency = 100000;
constexpr int kVolumeSilent = -10000;  // hundredths of a decibel
constexpr int kPanLeft = -10000, kPanRight = 10000;
constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFF;

struct Kernel;
struct Voice;

// Buffers are numbered; a number that names no buffer makes every call do nothing (reads give
// 0 / false). Every call is short and takes the mixer's own lock, so the engine may call from its
// thread while the device's thread renders. A buffer plays from its current position, once (it
// stops at its end and its position goes back to 0) or looping (it wraps at its end). Its
// frequency is the rate its frames are taken at, 100 ... 100000 Hz, resampled to the output
// rate with a windowed-sinc filter; volume and pan are hundredths of a decibel: volume v gives
// the gain 10^(v/2000) (-10000 and below: silence), a pan p attenuates the far side by |p| (the
// left side for p > 0) in the same way.
class Mixer {
 public:
  using BufferId = int;

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // The device's rate (frames per second of render's output), set by the backend at open.
  void set_output_rate(int rate);
  int output_rate() const;

  // The mix's own format (a device's primary format): the buffers are mixed at its rate, in its
  // channel count (1: both sides carry the mono sum), at its sample depth (8 or 16 bits), and the
  // mix is then brought to the output rate. false for a format outside 1-2 channels, 8 or 16
  // bits, 100 ... 100000 Hz (the old format stays). reset_mix_format goes back to the output's
  // own float stereo at the output rate.
  bool set_mix_format(const PcmFormat& format);
  void reset_mix_format();
  // The format set, or none (channels 2, the output rate, 0 bits: the float mix).
  PcmFormat mix_format() const;

  // A silent buffer of `bytes` bytes in `format`, stopped at position 0, at the format's rate,
  // volume 0 and pan 0; -1 when the format is not one the mixer plays (see PcmFormat), or the
  // size is 0, less than one frame or above kMaxBufferBytes.
  BufferId create_buffer(const PcmFormat& format, std::uint32_t bytes);
  void release_buffer(BufferId id);
  std::uint32_t buffer_bytes(BufferId id) const;

  // Writing: lock hands out the bytes from `offset` (taken modulo the size) for `bytes` bytes
  // (at most the whole buffer; 0 means the whole buffer), in one or two regions. The caller
  // writes them, then passes the same regions to unlock, which makes them playable. A buffer
  // may play meanwhile: what it plays is what was unlocked before.
  bool lock(BufferId id, std::uint32_t offset, std::uint32_t bytes, LockedRegions* out);
  void unlock(BufferId id, const LockedRegions& regions);

  void play(BufferId id, bool looping);
  void stop(BufferId id);
  bool playing(BufferId id) const;
  // Play position in bytes: the first frame not yet mixed, a multiple of the block size.
  std::uint32_t position(BufferId id) const;
  void set_position(BufferId id, std::uint32_t bytes);

  void set_frequency(BufferId id, std::uint32_t hz);  // clamped to 100 ... 100000
  std::uint32_t frequency(BufferId id) const;
  void set_volume(BufferId id, int hundredths_db);  // clamped to -10000 ... 0
  int volume(BufferId id) const;
  void set_pan(BufferId id, int hundredths_db);  // clamped to -10000 ... 10000
  int pan(BufferId id) const;

  // Music sources are rendered into the same output after the buffers, at the output rate.
  void attach_music(MusicSource* source);
  void detach_music(MusicSource* source);

  // Mixes `frames` interleaved stereo frames at the output rate into `stereo` (overwritten),
  // advancing every playing buffer. Full scale is +-1.0; nothing is clipped here.
  void render(float* stereo, int frames);

 private:
  Voice* find(BufferId id) const;
  const Kernel* kernel_for(std::uint64_t step);
  void retune(Voice& voice);
  void render_mix(float* stereo, int frames);
  void convert_mix_rate(float* stereo, int frames);

  mutable std::mutex mutex_;
  int output_rate_ = 48000;
  PcmFormat mix_format_;
  bool mix_format_set_ = false;
  std::vector<std::unique_ptr<Voice>> voices_;
  std::vector<MusicSource*> music_;
  // Filter kernels by quantised step (see kernel_for); built once, kept for the mixer's life.
  std::array<std::unique_ptr<Kernel>, 257> kernels_;
  std::mutex kernels_mutex_;
  // Mix-rate conversion: the mix at the mix format's rate, taken to the output rate.
  std::unique_ptr<Voice> mix_stage_;
  std::vector<float> scratch_;
};

}  // namespace platform::audio
