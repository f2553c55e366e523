// Inner loops of the colour-effect blits that run over whole rows: half blend, weighted blend of
// full channels and the blends of 5-bit components, vectorised where the processor allows.
#pragma once

#include <cstdint>

namespace platform::effect_rows {

// Channel layout of a pixel: full channel c = (p >> shift[c]) & max[c]; its top five bits start
// at bit top5[c].
struct Channels {
  int shift[3];
  std::uint32_t max[3];
  int top5[3];
};

// Every row function skips source pixels of value 0 (transparent) and leaves their destination.

// d = ((s >> 1) & half) + ((d >> 1) & half).
void half_blend(const std::uint16_t* s, std::uint16_t* d, int width, std::uint16_t half);
void half_blend(const std::uint32_t* s, std::uint32_t* d, int width, std::uint32_t half);

// Full channels: d_c = trunc(s_c x a[c] + d_c x b[c]), products and sum in double. The weights
// are prepared once a call: where the weights are fractions over a power of two small enough for
// the channels' largest sums to fit 32 bits (every float is such a fraction), the vector loop
// works on those integers, which gives exactly the same truncated sums.
struct Weights {
  float a[3], b[3];
  bool integer = false;  // the integer form below is exact
  int k = 0;             // a[c] = ia[c] / 2^k, b[c] = ib[c] / 2^k
  std::uint32_t ia[3] = {}, ib[3] = {};
};
Weights prepare_weights(const Channels& ch, const float a[3], const float b[3]);
void weighted_blend(const std::uint16_t* s, std::uint16_t* d, int width, const Channels& ch,
                    const Weights& w);
void weighted_blend(const std::uint32_t* s, std::uint32_t* d, int width, const Channels& ch,
                    const Weights& w);

// 16-bit pixels, 5-bit components s_c, d_c of each pixel (put back at top5[c]), with k[c] per
// channel (0..31):
enum class ComponentOp {
  CrossFade,  // max(0, s_c - k_c) + max(0, d_c - (31 - k_c))
  AddLevel,   // min(31, max(0, s_c - k_c) + d_c)
  Darken,     // max(0, s_c - k_c)
  Shadow,     // max(0, d_c - s_R)
  Grey,       // (s_R + s_G + s_B) / 3 in every channel
};
void component_blend(const std::uint16_t* s, std::uint16_t* d, int width, const Channels& ch,
                     ComponentOp op, const int k[3]);

// Vector loops on (true, the default where the processor has them) or plain loops only; tests
// run both. Returns the previous setting.
bool use_vector_rows(bool on);
// Whether the vector loops are on and the processor has them (SSE2 at least).
bool vector_rows();

}  // namespace platform::effect_rows
