// The mixer core: voices read their buffers through a windowed-sinc filter and add into stereo.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::audio {

// A filter kernel for one range of steps (source frames per output frame). Taps run from
// -half + 1 to half around the read position; each of `phases` rows holds the taps for one
// fraction of a frame between two source frames, so a voice takes the row nearest its fraction.
struct Kernel {
  int half = 0;
  int taps = 0;
  int phase_bits = 0;
  std::vector<float> rows;  // (phases + 1) rows of `taps` coefficients, each summing to 1
};

// One playback buffer and its playing state. The bytes the engine wrote are kept as written
// (locks hand them out again); unlock decodes them into float planes, which are what plays.
struct Voice {
  PcmFormat format;
  std::uint32_t bytes = 0;
  std::uint32_t frames = 0;
  std::vector<std::uint8_t> raw;
  std::vector<float> planes[2];
  bool playing = false;
  bool looping = false;
  std::uint64_t pos = 0;   // frames, 32.32 fixed point
  std::uint64_t step = 0;  // frames per output frame, 32.32
  const Kernel* kernel = nullptr;
  std::uint32_t frequency = 0;
  int volume = 0;
  int pan = 0;
  float gain_left = 1.0f, gain_right = 1.0f;
  // The mix stage only: frames rendered into its ring beyond the read position.
  std::uint32_t ahead = 0;
};

namespace {

constexpr std::uint64_t kOne = 1ull << 32;
// Half the kernel's length at a step of 1 or less; longer kernels for faster steps keep the
// same shape stretched over more source frames.
constexpr int kBaseHalf = 8;
// Cut-off as a share of the lower of the two Nyquist frequencies, and the Kaiser window's beta:
// images and aliases of everything below about 0.36 of the source rate stay under -60 dB.
constexpr double kCutoff = 0.94;
constexpr double kBeta = 6.0;
// Fraction rows at a step of 1: enough that rounding the fraction to a row costs less than
// -60 dB even for a tone near Nyquist.
constexpr int kBasePhaseBits = 11;
// Steps are quantised in sixteenths: kernels exist for 16 x step = 16 ... 256 (a step of 16 and
// above uses the last one and may alias).
constexpr int kMaxKey = 256;
// The mix stage's ring and the longest stretch of output it renders at a time.
constexpr std::uint32_t kStageFrames = 32768;
constexpr int kStageBlock = 1024;

double bessel_i0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 50; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

std::unique_ptr<Kernel> build_kernel(int key) {
  auto kernel = std::make_unique<Kernel>();
  const double scale = 16.0 / key;  // 1 / step: the lower Nyquist as a share of the source's
  const double cutoff = kCutoff * scale;
  int half = static_cast<int>(std::ceil(kBaseHalf / scale));
  half = (half + 3) / 4 * 4;  // taps a multiple of 8, for the four-wide sums
  int phase_bits = kBasePhaseBits;
  for (int k = key; k >= 32; k /= 2) --phase_bits;
  kernel->half = half;
  kernel->taps = 2 * half;
  kernel->phase_bits = phase_bits;
  const int phases = 1 << phase_bits;
  kernel->rows.resize(static_cast<size_t>(phases + 1) * kernel->taps);
  const double norm = bessel_i0(kBeta);
  for (int p = 0; p <= phases; ++p) {
    float* row = &kernel->rows[static_cast<size_t>(p) * kernel->taps];
    double sum = 0.0;
    for (int j = 0; j < kernel->taps; ++j) {
      double t = (j - half + 1) - static_cast<double>(p) / phases;
      double r = t / half;
      double window = r * r < 1.0 ? bessel_i0(kBeta * std::sqrt(1.0 - r * r)) / norm : 0.0;
      double x = M_PI * cutoff * t;
      double sinc = x == 0.0 ? 1.0 : std::sin(x) / x;
      row[j] = static_cast<float>(cutoff * sinc * window);
      sum += row[j];
    }
    // Every fraction passes a constant unchanged: no ripple from one frame to the next.
    for (int j = 0; j < kernel->taps; ++j) row[j] = static_cast<float>(row[j] / sum);
  }
  return kernel;
}

typedef float Float4 __attribute__((vector_size(16)));

inline Float4 load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Sum of x[j] * c[j] for j < taps (a multiple of 8), in two four-wide accumulators. With a tap
// count known when compiling (kTaps > 0) the loop unrolls whole.
template <int kTaps>
inline float dot(const float* x, const float* c, int runtime_taps) {
  const int taps = kTaps > 0 ? kTaps : runtime_taps;
  Float4 a = {0, 0, 0, 0}, b = {0, 0, 0, 0};
  for (int j = 0; j < taps; j += 8) {
    a += load4(x + j) * load4(c + j);
    b += load4(x + j + 4) * load4(c + j + 4);
  }
  a += b;
  return (a[0] + a[1]) + (a[2] + a[3]);
}

float decibel_gain(int hundredths) {
  if (hundredths <= kVolumeSilent) return 0.0f;
  if (hundredths >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

void update_gains(Voice& v) {
  float gain = decibel_gain(v.volume);
  v.gain_left = gain * (v.pan > 0 ? decibel_gain(-v.pan) : 1.0f);
  v.gain_right = gain * (v.pan < 0 ? decibel_gain(v.pan) : 1.0f);
}

// Decodes bytes [offset, offset + count) of the voice's raw store into its planes (whole frames
// only; a partial frame at the end of the buffer never plays).
void decode(Voice& v, std::uint32_t offset, std::uint32_t count) {
  const int align = v.format.block_align();
  std::uint32_t first = offset / align;
  std::uint32_t last = std::min<std::uint32_t>(v.frames, (offset + count + align - 1) / align);
  for (std::uint32_t f = first; f < last; ++f) {
    const std::uint8_t* src = &v.raw[static_cast<size_t>(f) * align];
    for (int ch = 0; ch < v.format.channels; ++ch) {
      float s;
      if (v.format.bits == 8) {
        s = (static_cast<int>(src[ch]) - 128) / 128.0f;
      } else {
        std::int16_t w = static_cast<std::int16_t>(src[2 * ch] | (src[2 * ch + 1] << 8));
        s = w / 32768.0f;
      }
      v.planes[ch][f] = s;
    }
  }
}

// The source frames a kernel reads around frame `first` (which may lie outside the buffer),
// gathered into `out`: wrapped for a looping voice, zero outside a voice that plays once.
void gather(const Voice& v, const float* plane, std::int64_t first, int taps, float* out) {
  const std::int64_t frames = v.frames;
  for (int j = 0; j < taps; ++j) {
    std::int64_t i = first + j;
    if (i >= 0 && i < frames) {
      out[j] = plane[i];
    } else if (v.looping) {
      i %= frames;
      if (i < 0) i += frames;
      out[j] = plane[i];
    } else {
      out[j] = 0.0f;
    }
  }
}

// The filtered path of mix_voice: every output frame is the kernel row nearest the voice's
// fraction applied to the source frames around it.
template <int kTaps>
void filter_voice(Voice& v, float* stereo, int frames, int out_channels) {
  const int channels = v.format.channels;
  const float* plane0 = v.planes[0].data();
  const float* plane1 = channels == 2 ? v.planes[1].data() : plane0;
  const std::uint64_t end = static_cast<std::uint64_t>(v.frames) << 32;
  const float gl = v.gain_left, gr = v.gain_right;
  const Kernel& k = *v.kernel;
  const int taps = kTaps > 0 ? kTaps : k.taps;
  const int shift = 32 - k.phase_bits;
  const std::uint64_t round = 1ull << (shift - 1);
  const std::uint64_t phase_mask = (1u << k.phase_bits) - 1;
  float window[2][kMaxKey + 8];
  for (int i = 0; i < frames; ++i) {
    if (v.pos >= end) {
      if (!v.looping) {
        v.playing = false;
        v.pos = 0;
        return;
      }
      v.pos %= end;
    }
    // The row nearest the fraction; rounding up past the last row is the next frame's row 0.
    std::uint64_t at = v.pos + round;
    std::int64_t frame = static_cast<std::int64_t>(at >> 32);
    const float* row = &k.rows[((at >> shift) & phase_mask) * taps];
    std::int64_t first = frame - k.half + 1;
    float left, right;
    if (first >= 0 && first + taps <= v.frames) {
      left = dot<kTaps>(plane0 + first, row, taps);
      right = channels == 2 ? dot<kTaps>(plane1 + first, row, taps) : left;
    } else {
      gather(v, plane0, first, taps, window[0]);
      left = dot<kTaps>(window[0], row, taps);
      if (channels == 2) {
        gather(v, plane1, first, taps, window[1]);
        right = dot<kTaps>(window[1], row, taps);
      } else {
        right = left;
      }
    }
    if (out_channels == 2) {
      stereo[2 * i] += left * gl;
      stereo[2 * i + 1] += right * gr;
    } else {
      stereo[i] += 0.5f * (left * gl + right * gr);
    }
    v.pos += v.step;
  }
  if (v.pos >= end) {
    if (v.looping) {
      v.pos %= end;
    } else {
      v.playing = false;
      v.pos = 0;
    }
  }
}

// Adds `frames` output frames of a playing voice into `stereo` (interleaved, `out_channels`
// 1 or 2) and advances it; a voice that plays once stops at its end and goes back to 0.
void mix_voice(Voice& v, float* stereo, int frames, int out_channels) {
  const int channels = v.format.channels;
  const float* plane0 = v.planes[0].data();
  const float* plane1 = channels == 2 ? v.planes[1].data() : plane0;
  const float gl = v.gain_left, gr = v.gain_right;
  auto emit = [&](int i, float left, float right) {
    if (out_channels == 2) {
      stereo[2 * i] += left * gl;
      stereo[2 * i + 1] += right * gr;
    } else {
      stereo[i] += 0.5f * (left * gl + right * gr);
    }
  };
  // At the mix rate and on a whole frame the samples are taken as they are.
  if (v.step == kOne && (v.pos & 0xffffffffu) == 0) {
    std::uint32_t f = static_cast<std::uint32_t>(v.pos >> 32);
    for (int i = 0; i < frames; ++i) {
      if (f >= v.frames) {
        f = 0;
        if (!v.looping) {
          v.playing = false;
          break;
        }
      }
      emit(i, plane0[f], plane1[f]);
      ++f;
    }
    if (f >= v.frames) {
      f = 0;
      if (!v.looping) v.playing = false;
    }
    v.pos = static_cast<std::uint64_t>(f) << 32;
    return;
  }
  if (v.kernel->taps == 16) {
    filter_voice<16>(v, stereo, frames, out_channels);
  } else {
    filter_voice<0>(v, stereo, frames, out_channels);
  }
}

// Rounds the mix to the depth of the mix format, as a buffer of that depth would hold it.
void quantise(float* samples, int count, int bits) {
  const float steps = bits == 8 ? 128.0f : 32768.0f;
  for (int i = 0; i < count; ++i) {
    float s = std::nearbyint(samples[i] * steps);
    s = std::clamp(s, -steps, steps - 1.0f);
    samples[i] = s / steps;
  }
}

int mix_rate_of(bool set, const PcmFormat& format, int output_rate) {
  return set ? format.rate : output_rate;
}

}  // namespace

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

Voice* Mixer::find(BufferId id) const {
  if (id < 0 || id >= static_cast<int>(voices_.size())) return nullptr;
  return voices_[id].get();
}

const Kernel* Mixer::kernel_for(std::uint64_t step) {
  // Steps of 1 and below share the kernel cut at the source's Nyquist; faster ones are cut at the
  // mix's, rounded up to the next sixteenth so the cut never lets an alias through.
  std::uint64_t key = (step * 16 + kOne - 1) >> 32;
  key = std::clamp<std::uint64_t>(key, 16, kMaxKey);
  std::lock_guard<std::mutex> guard(kernels_mutex_);
  std::unique_ptr<Kernel>& slot = kernels_[key];
  if (!slot) slot = build_kernel(static_cast<int>(key));
  return slot.get();
}

void Mixer::retune(Voice& v) {
  const int rate = mix_rate_of(mix_format_set_, mix_format_, output_rate_);
  v.step = (static_cast<std::uint64_t>(v.frequency) << 32) / static_cast<std::uint64_t>(rate);
  if (v.step == 0) v.step = 1;
  v.kernel = kernel_for(v.step);
  // At exactly the mix rate a voice lands on whole frames and plays its samples as they are.
  if (v.step == kOne) v.pos &= ~0xffffffffull;
}

void Mixer::set_output_rate(int rate) {
  if (rate <= 0) return;
  std::lock_guard<std::mutex> guard(mutex_);
  output_rate_ = rate;
  for (auto& v : voices_)
    if (v) retune(*v);
  if (mix_stage_) {
    mix_stage_->frequency = static_cast<std::uint32_t>(mix_format_.rate);
    mix_stage_->step = (static_cast<std::uint64_t>(mix_format_.rate) << 32) / rate;
    mix_stage_->kernel = kernel_for(mix_stage_->step);
  }
}

int Mixer::output_rate() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return output_rate_;
}

bool Mixer::set_mix_format(const PcmFormat& format) {
  if (format.channels < 1 || format.channels > 2) return false;
  if (format.bits != 8 && format.bits != 16) return false;
  if (format.rate < static_cast<int>(kMinFrequency) || format.rate > static_cast<int>(kMaxFrequency))
    return false;
  std::lock_guard<std::mutex> guard(mutex_);
  mix_format_ = format;
  mix_format_set_ = true;
  mix_stage_ = std::make_unique<Voice>();
  Voice& stage = *mix_stage_;
  stage.format = PcmFormat{2, format.rate, 16};
  stage.frames = kStageFrames;
  stage.planes[0].assign(kStageFrames, 0.0f);
  stage.planes[1].assign(kStageFrames, 0.0f);
  stage.looping = true;
  stage.playing = true;
  stage.frequency = static_cast<std::uint32_t>(format.rate);
  stage.step = (static_cast<std::uint64_t>(format.rate) << 32) / output_rate_;
  stage.kernel = kernel_for(stage.step);
  for (auto& v : voices_)
    if (v) retune(*v);
  return true;
}

void Mixer::reset_mix_format() {
  std::lock_guard<std::mutex> guard(mutex_);
  mix_format_set_ = false;
  mix_format_ = PcmFormat{};
  mix_stage_.reset();
  for (auto& v : voices_)
    if (v) retune(*v);
}

PcmFormat Mixer::mix_format() const {
  std::lock_guard<std::mutex> guard(mutex_);
  if (mix_format_set_) return mix_format_;
  return PcmFormat{2, output_rate_, 0};
}

Mixer::BufferId Mixer::create_buffer(const PcmFormat& format, std::uint32_t bytes) {
  if (format.channels < 1 || format.channels > 2) return -1;
  if (format.bits != 8 && format.bits != 16) return -1;
  if (format.rate < static_cast<int>(kMinFrequency) || format.rate > static_cast<int>(kMaxFrequency))
    return -1;
  const std::uint32_t align = static_cast<std::uint32_t>(format.block_align());
  if (bytes < align || bytes > kMaxBufferBytes) return -1;
  auto v = std::make_unique<Voice>();
  v->format = format;
  v->bytes = bytes;
  v->frames = bytes / align;
  // A new buffer holds silence: 0x80 for unsigned 8-bit samples, 0 for 16-bit ones.
  v->raw.assign(bytes, format.bits == 8 ? 0x80 : 0x00);
  for (int ch = 0; ch < format.channels; ++ch) v->planes[ch].assign(v->frames, 0.0f);
  v->frequency = static_cast<std::uint32_t>(format.rate);
  update_gains(*v);
  kernel_for((static_cast<std::uint64_t>(v->frequency) << 32) /
             static_cast<std::uint64_t>(mix_rate_of(mix_format_set_, mix_format_, output_rate_)));
  std::lock_guard<std::mutex> guard(mutex_);
  retune(*v);
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (!voices_[i]) {
      voices_[i] = std::move(v);
      return static_cast<BufferId>(i);
    }
  }
  voices_.push_back(std::move(v));
  return static_cast<BufferId>(voices_.size() - 1);
}

void Mixer::release_buffer(BufferId id) {
  std::unique_ptr<Voice> gone;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!find(id)) return;
    gone = std::move(voices_[id]);
  }
  // The memory is given back outside the lock, so the render thread never waits for it.
}

std::uint32_t Mixer::buffer_bytes(BufferId id) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Voice* v = find(id);
  return v ? v->bytes : 0;
}

bool Mixer::lock(BufferId id, std::uint32_t offset, std::uint32_t bytes, LockedRegions* out) {
  *out = LockedRegions{};
  std::lock_guard<std::mutex> guard(mutex_);
  Voice* v = find(id);
  if (!v) return false;
  if (bytes == 0 || bytes > v->bytes) bytes = v->bytes;
  offset %= v->bytes;
  // The raw store is only ever touched by the engine's thread: the caller writes it unlocked.
  out->first = v->raw.data() + offset;
  out->first_bytes = std::min(bytes, v->bytes - offset);
  if (out->first_bytes < bytes) {
    out->second = v->raw.data();
    out->second_bytes = bytes - out->first_bytes;
  }
  return true;
}

void Mixer::unlock(BufferId id, const LockedRegions& regions) {
  std::unique_lock<std::mutex> guard(mutex_);
  Voice* v = find(id);
  if (!v) return;
  // A buffer that is not playing is decoded outside the render lock, so a large load never holds
  // up a period: only the engine's thread creates, starts, releases and writes buffers, so it
  // cannot start meanwhile. A playing one (a stream's ring being refilled) is decoded under the
  // lock: its filter reads a few frames on either side of the play position, which may reach
  // into the region just written.
  if (!v->playing) guard.unlock();
  const std::uint8_t* base = v->raw.data();
  auto inside = [&](const std::uint8_t* p, std::uint32_t n) {
    return p && n && p >= base && n <= v->bytes && static_cast<std::uint32_t>(p - base) <= v->bytes - n;
  };
  if (inside(regions.first, regions.first_bytes))
    decode(*v, static_cast<std::uint32_t>(regions.first - base), regions.first_bytes);
  if (inside(regions.second, regions.second_bytes))
    decode(*v, static_cast<std::uint32_t>(regions.second - base), regions.second_bytes);
}

void Mixer::play(BufferId id, bool looping) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (Voice* v = find(id)) {
    v->playing = true;
    v->looping = looping;
  }
}

void Mixer::stop(BufferId id) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (Voice* v = find(id)) v->playing = false;
}

bool Mixer::playing(BufferId id) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Voice* v = find(id);
  return v && v->playing;
}

std::uint32_t Mixer::position(BufferId id) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Voice* v = find(id);
  if (!v) return 0;
  return static_cast<std::uint32_t>(v->pos >> 32) * static_cast<std::uint32_t>(v->format.block_align());
}

void Mixer::set_position(BufferId id, std::uint32_t bytes) {
  std::lock_guard<std::mutex> guard(mutex_);
  Voice* v = find(id);
  if (!v) return;
  std::uint32_t frame = bytes / static_cast<std::uint32_t>(v->format.block_align());
  if (frame >= v->frames) frame = 0;
  v->pos = static_cast<std::uint64_t>(frame) << 32;
}

void Mixer::set_frequency(BufferId id, std::uint32_t hz) {
  hz = std::clamp(hz, kMinFrequency, kMaxFrequency);
  // The kernel for the new step is built before the render lock is taken.
  const int rate = mix_rate_of(mix_format_set_, mix_format_, output_rate_);
  kernel_for((static_cast<std::uint64_t>(hz) << 32) / static_cast<std::uint64_t>(rate));
  std::lock_guard<std::mutex> guard(mutex_);
  Voice* v = find(id);
  if (!v) return;
  v->frequency = hz;
  retune(*v);
}

std::uint32_t Mixer::frequency(BufferId id) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Voice* v = find(id);
  return v ? v->frequency : 0;
}

void Mixer::set_volume(BufferId id, int hundredths_db) {
  std::lock_guard<std::mutex> guard(mutex_);
  Voice* v = find(id);
  if (!v) return;
  v->volume = std::clamp(hundredths_db, kVolumeSilent, 0);
  update_gains(*v);
}

int Mixer::volume(BufferId id) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Voice* v = find(id);
  return v ? v->volume : 0;
}

void Mixer::set_pan(BufferId id, int hundredths_db) {
  std::lock_guard<std::mutex> guard(mutex_);
  Voice* v = find(id);
  if (!v) return;
  v->pan = std::clamp(hundredths_db, kPanLeft, kPanRight);
  update_gains(*v);
}

int Mixer::pan(BufferId id) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Voice* v = find(id);
  return v ? v->pan : 0;
}

void Mixer::attach_music(MusicSource* source) {
  if (!source) return;
  std::lock_guard<std::mutex> guard(mutex_);
  if (std::find(music_.begin(), music_.end(), source) == music_.end()) music_.push_back(source);
}

void Mixer::detach_music(MusicSource* source) {
  std::lock_guard<std::mutex> guard(mutex_);
  music_.erase(std::remove(music_.begin(), music_.end(), source), music_.end());
}

// Every playing buffer into `frames` frames at the mix rate, in the mix's channel count.
void Mixer::render_mix(float* out, int frames) {
  const int channels = mix_format_set_ ? mix_format_.channels : 2;
  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
  for (auto& v : voices_)
    if (v && v->playing) mix_voice(*v, out, frames, channels);
  if (mix_format_set_) quantise(out, frames * channels, mix_format_.bits);
}

// The mix at the mix format's rate goes through a ring that a stage voice reads at the output
// rate with the same filter as every buffer; the ring is kept filled ahead of the stage's reads.
void Mixer::convert_mix_rate(float* stereo, int frames) {
  Voice& stage = *mix_stage_;
  const int channels = mix_format_.channels;
  for (int done = 0; done < frames;) {
    const int n = std::min(kStageBlock, frames - done);
    const std::uint64_t frac = stage.pos & 0xffffffffu;
    const std::uint32_t need = static_cast<std::uint32_t>((frac + n * stage.step) >> 32) +
                               static_cast<std::uint32_t>(stage.kernel->half) + 2;
    while (stage.ahead < need) {
      std::uint32_t write = static_cast<std::uint32_t>((stage.pos >> 32) + stage.ahead) % kStageFrames;
      std::uint32_t count = std::min<std::uint32_t>({need - stage.ahead, kStageFrames - write, 4096});
      scratch_.resize(static_cast<size_t>(count) * channels);
      render_mix(scratch_.data(), static_cast<int>(count));
      for (std::uint32_t i = 0; i < count; ++i) {
        stage.planes[0][write + i] = scratch_[i * channels];
        stage.planes[1][write + i] = scratch_[i * channels + channels - 1];
      }
      stage.ahead += count;
    }
    const std::uint32_t before = static_cast<std::uint32_t>(stage.pos >> 32);
    std::fill(stereo + 2 * done, stereo + 2 * (done + n), 0.0f);
    mix_voice(stage, stereo + 2 * done, n, 2);
    const std::uint32_t after = static_cast<std::uint32_t>(stage.pos >> 32);
    stage.ahead -= (after + kStageFrames - before) % kStageFrames;
    done += n;
  }
}

void Mixer::render(float* stereo, int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> guard(mutex_);
  if (mix_format_set_) {
    convert_mix_rate(stereo, frames);
  } else {
    render_mix(stereo, frames);
  }
  for (MusicSource* source : music_) source->render_add(stereo, frames, output_rate_);
}

}  // namespace platform::audio
