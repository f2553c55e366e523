// Row loops of the colour-effect blits: a plain loop for every pixel layout, SSE2 and AVX2 loops
// for the ones a frame spends its time in. Each vector loop gives back how many pixels of the row
// it did; the plain loop finishes the rest, so every loop computes exactly the same pixels.
#include "platform/effect_rows.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace platform::effect_rows {
namespace {

// Blends a row of source pixels into a destination row, where a source pixel of 0 is transparent
// and leaves the destination as it was. While vectors_on is set, the public functions start a
// vector loop at the left, may follow it with a narrower one, and let the plain loop go on from
// the index reached. Weighted blends need prepare_weights first, with the same channel layout,
// because its range check is what permits 32-bit integer multiplies. vectors_on is shared by all
// callers without a lock, so switch it only while no row is being blended.
bool vectors_on = true;

#if defined(__SSE2__)
// The processor is asked once and the answer kept, so calling this for each row is cheap. The
// functions marked target("avx2") may run only after it has answered true, since other processors
// cannot execute their instructions.
bool has_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
#endif

// Halves both pixels before adding, so no channel carries into its neighbour. The mask must clear
// the bit that each channel's lowest bit moves into when shifted. Both halves round down: 31 and
// 31 in a five-bit channel give 15 + 15 = 30.
template <class P>
void half_blend_plain(const P* s, P* d, int from, int width, P half) {
  for (int i = from; i < width; ++i) {
    if (s[i] != 0) d[i] = static_cast<P>(((s[i] >> 1) & half) + ((d[i] >> 1) & half));
  }
}

// Computes each channel as source x a + destination x b in double and drops the fraction: 20 and
// 11 at weights 0.5 and 0.5 give 15.5, stored as 15. The sum is not clamped, so the weights must
// keep it within ch.max or it spills into other bits. Bits outside the three channels come out 0.
template <class P>
void weighted_plain(const P* s, P* d, int from, int width, const Channels& ch, const Weights& w) {
  const float* a = w.a;
  const float* b = w.b;
  for (int i = from; i < width; ++i) {
    if (s[i] == 0) continue;
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      const double sc = (s[i] >> ch.shift[c]) & ch.max[c];
      const double dc = (d[i] >> ch.shift[c]) & ch.max[c];
      out |= static_cast<std::uint32_t>(sc * a[c] + dc * b[c]) << ch.shift[c];
    }
    d[i] = static_cast<P>(out);
  }
}

// Works on one five-bit channel, with k expected in 0 to 31. Each comparison comes before its
// subtraction because the operands are unsigned and would wrap below zero.
unsigned component_plain(ComponentOp op, unsigned sc, unsigned dc, unsigned sr, int k) {
  const unsigned ku = static_cast<unsigned>(k);
  switch (op) {
    case ComponentOp::CrossFade:
      // The two parts can reach at most (31 - k) + k = 31, so no clamp is needed. With k = 10,
      // source 25 and destination 28 give 15 + 7 = 22.
      return (sc > ku ? sc - ku : 0) + (dc > 31 - ku ? dc - (31 - ku) : 0);
    case ComponentOp::AddLevel:
      // Here the destination keeps its full value, so the sum can pass 31 and is capped: k = 10,
      // source 25 and destination 20 give 15 + 20 = 35, stored as 31.
      return std::min(31u, (sc > ku ? sc - ku : 0) + dc);
    case ComponentOp::Darken:
      return sc > ku ? sc - ku : 0;
    case ComponentOp::Shadow:
      // sr is the source's channel 0 whichever channel is being computed, so one source value
      // darkens all three destination channels equally; k plays no part.
      return dc > sr ? dc - sr : 0;
    // Grey needs all three source channels at once, so components_plain computes it and does not
    // call this function for it.
    case ComponentOp::Grey:
      break;
  }
  return 0;
}

// Reads five bits per channel at the top5 positions and rebuilds the pixel from those alone, so
// destination bits outside the three fields become 0 wherever a pixel is written.
void components_plain(const std::uint16_t* s, std::uint16_t* d, int from, int width,
                      const Channels& ch, ComponentOp op, const int k[3]) {
  for (int i = from; i < width; ++i) {
    if (s[i] == 0) continue;
    unsigned sc[3], dc[3];
    for (int c = 0; c < 3; ++c) {
      sc[c] = (s[i] >> ch.top5[c]) & 31u;
      dc[c] = (d[i] >> ch.top5[c]) & 31u;
    }
    unsigned out = 0;
    for (int c = 0; c < 3; ++c) {
      // The grey level is the rounded-down mean, given to all three channels: 31, 20 and 10 sum to
      // 61 and give 20.
      const unsigned v = op == ComponentOp::Grey ? (sc[0] + sc[1] + sc[2]) / 3
                                                 : component_plain(op, sc[c], dc[c], sc[0], k[c]);
      out |= v << ch.top5[c];
    }
    d[i] = static_cast<std::uint16_t>(out);
  }
}

#if defined(__SSE2__)

// Where the source is 0 the destination stays: (new & ~zero) | (old & zero).
inline __m128i keep_where_zero(__m128i zero, __m128i fresh, __m128i old) {
  // andnot inverts its first operand, so the mask has to come first. The mask must be all ones or
  // all zeros in each lane, as the cmpeq instructions produce it.
  return _mm_or_si128(_mm_andnot_si128(zero, fresh), _mm_and_si128(zero, old));
}

int half_blend_sse2(const std::uint16_t* s, std::uint16_t* d, int width, std::uint16_t half) {
  const __m128i h = _mm_set1_epi16(static_cast<short>(half));
  int i = 0;
  // Only whole groups of eight are taken, so nothing is read or written past the row; a width
  // below 8 returns 0. The unaligned loads and stores let a row start at any pixel.
  for (; i + 8 <= width; i += 8) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    // The same sum as half_blend_plain. Masked halves cannot overflow their 16-bit lane.
    const __m128i r = _mm_add_epi16(_mm_and_si128(_mm_srli_epi16(sv, 1), h),
                                    _mm_and_si128(_mm_srli_epi16(dv, 1), h));
    const __m128i zero = _mm_cmpeq_epi16(sv, _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), keep_where_zero(zero, r, dv));
  }
  return i;
}

int half_blend_sse2(const std::uint32_t* s, std::uint32_t* d, int width, std::uint32_t half) {
  const __m128i h = _mm_set1_epi32(static_cast<int>(half));
  int i = 0;
  // Four 32-bit pixels fill a register, so up to three are left for the plain loop.
  for (; i + 4 <= width; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i r = _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(sv, 1), h),
                                    _mm_and_si128(_mm_srli_epi32(dv, 1), h));
    const __m128i zero = _mm_cmpeq_epi32(sv, _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), keep_where_zero(zero, r, dv));
  }
  return i;
}

__attribute__((target("avx2"))) int half_blend_avx2(const std::uint16_t* s, std::uint16_t* d,
                                                    int width, std::uint16_t half) {
  const __m256i h = _mm256_set1_epi16(static_cast<short>(half));
  int i = 0;
  for (; i + 16 <= width; i += 16) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i r = _mm256_add_epi16(_mm256_and_si256(_mm256_srli_epi16(sv, 1), h),
                                       _mm256_and_si256(_mm256_srli_epi16(dv, 1), h));
    const __m256i zero = _mm256_cmpeq_epi16(sv, _mm256_setzero_si256());
    // blendv takes its second operand where the mask is set, so transparent pixels are written
    // back with their old value.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(r, dv, zero));
  }
  return i;
}

__attribute__((target("avx2"))) int half_blend_avx2(const std::uint32_t* s, std::uint32_t* d,
                                                    int width, std::uint32_t half) {
  const __m256i h = _mm256_set1_epi32(static_cast<int>(half));
  int i = 0;
  // Eight pixels a step; what remains goes to the four-pixel loop and then to the plain one.
  for (; i + 8 <= width; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i r = _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(sv, 1), h),
                                       _mm256_and_si256(_mm256_srli_epi32(dv, 1), h));
    const __m256i zero = _mm256_cmpeq_epi32(sv, _mm256_setzero_si256());
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(r, dv, zero));
  }
  return i;
}

// Eight pixels widened to 32-bit lanes: the weighted sum per channel in double (two halves of
// four), truncated like the plain loop; gives the eight results in 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i weighted8(__m256i sv, __m256i dv, const Channels& ch,
                                                         const __m256d a[3], const __m256d b[3]) {
  __m256i out = _mm256_setzero_si256();
  for (int c = 0; c < 3; ++c) {
    const __m128i sh = _mm_cvtsi32_si128(ch.shift[c]);
    const __m256i m = _mm256_set1_epi32(static_cast<int>(ch.max[c]));
    const __m256i sc = _mm256_and_si256(_mm256_srl_epi32(sv, sh), m);
    const __m256i dc = _mm256_and_si256(_mm256_srl_epi32(dv, sh), m);
    // A 256-bit register holds only four doubles, so the eight lanes are converted as a low and a
    // high half. The signed conversion is exact for these small masked values.
    const __m256d s_lo = _mm256_cvtepi32_pd(_mm256_castsi256_si128(sc));
    const __m256d s_hi = _mm256_cvtepi32_pd(_mm256_extracti128_si256(sc, 1));
    const __m256d d_lo = _mm256_cvtepi32_pd(_mm256_castsi256_si128(dc));
    const __m256d d_hi = _mm256_cvtepi32_pd(_mm256_extracti128_si256(dc, 1));
    // cvttpd truncates toward zero as the plain loop's cast does; the rounding conversion would
    // turn 15.5 into 16.
    const __m128i r_lo =
        _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(s_lo, a[c]), _mm256_mul_pd(d_lo, b[c])));
    const __m128i r_hi =
        _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(s_hi, a[c]), _mm256_mul_pd(d_hi, b[c])));
    // set_m128i takes the high half first. This order puts each result back in its own pixel's
    // lane, so the three channels can be combined with OR.
    out = _mm256_or_si256(out, _mm256_sll_epi32(_mm256_set_m128i(r_hi, r_lo), sh));
  }
  return out;
}

// The same eight pixels with the integer weights: two 32-bit multiplies a channel.
__attribute__((target("avx2"))) inline __m256i weighted8_int(__m256i sv, __m256i dv,
                                                             const Channels& ch, const __m256i a[3],
                                                             const __m256i b[3], __m128i k) {
  __m256i out = _mm256_setzero_si256();
  for (int c = 0; c < 3; ++c) {
    const __m128i sh = _mm_cvtsi32_si128(ch.shift[c]);
    const __m256i m = _mm256_set1_epi32(static_cast<int>(ch.max[c]));
    const __m256i sc = _mm256_and_si256(_mm256_srl_epi32(sv, sh), m);
    const __m256i dc = _mm256_and_si256(_mm256_srl_epi32(dv, sh), m);
    // mullo keeps only the low 32 bits of a product. prepare_weights accepts integer weights only
    // if the whole sum stays below 2^32, so nothing is lost here, and the shift below must be the
    // logical one because the top bit may be set.
    const __m256i sum =
        _mm256_add_epi32(_mm256_mullo_epi32(sc, a[c]), _mm256_mullo_epi32(dc, b[c]));
    out = _mm256_or_si256(out, _mm256_sll_epi32(_mm256_srl_epi32(sum, k), sh));
  }
  return out;
}

// Serves 16-bit rows whose weights have w.integer set; without it ia, ib and k are not filled in
// for use.
__attribute__((target("avx2"))) int weighted_int_avx2(const std::uint16_t* s, std::uint16_t* d,
                                                      int width, const Channels& ch,
                                                      const Weights& w) {
  __m256i va[3], vb[3];
  for (int c = 0; c < 3; ++c) {
    va[c] = _mm256_set1_epi32(static_cast<int>(w.ia[c]));
    vb[c] = _mm256_set1_epi32(static_cast<int>(w.ib[c]));
  }
  const __m128i k = _mm_cvtsi32_si128(w.k);
  int i = 0;
  for (; i + 8 <= width; i += 8) {
    const __m128i s16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i d16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i zero = _mm_cmpeq_epi16(s16, _mm_setzero_si128());
    // Eight transparent pixels need no store, yet the loop still advances, so they count as done
    // in the returned index.
    if (_mm_movemask_epi8(zero) == 0xFFFF) continue;
    const __m256i r =
        weighted8_int(_mm256_cvtepu16_epi32(s16), _mm256_cvtepu16_epi32(d16), ch, va, vb, k);
    // Packing the two 128-bit halves keeps the pixels in order. The 256-bit pack works within each
    // half and would leave them interleaved.
    const __m128i r16 = _mm_packus_epi32(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_blendv_epi8(r16, d16, zero));
  }
  return i;
}

// Takes the weights as floats, for sets that prepare_weights could not turn into integers.
__attribute__((target("avx2"))) int weighted_avx2(const std::uint16_t* s, std::uint16_t* d,
                                                  int width, const Channels& ch, const float a[3],
                                                  const float b[3]) {
  __m256d va[3], vb[3];
  for (int c = 0; c < 3; ++c) {
    // Widening a float to double is exact, so these are the same weights the plain loop multiplies
    // by.
    va[c] = _mm256_set1_pd(a[c]);
    vb[c] = _mm256_set1_pd(b[c]);
  }
  int i = 0;
  for (; i + 8 <= width; i += 8) {
    const __m128i s16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i d16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i zero = _mm_cmpeq_epi16(s16, _mm_setzero_si128());
    // All eight transparent: nothing to compute.
    if (_mm_movemask_epi8(zero) == 0xFFFF) continue;
    const __m256i r = weighted8(_mm256_cvtepu16_epi32(s16), _mm256_cvtepu16_epi32(d16), ch, va, vb);
    const __m128i r16 = _mm_packus_epi32(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_blendv_epi8(r16, d16, zero));
  }
  return i;
}

// The pixels already fill 32-bit lanes, so neither widening nor packing is needed around
// weighted8.
__attribute__((target("avx2"))) int weighted_avx2(const std::uint32_t* s, std::uint32_t* d,
                                                  int width, const Channels& ch, const float a[3],
                                                  const float b[3]) {
  __m256d va[3], vb[3];
  for (int c = 0; c < 3; ++c) {
    va[c] = _mm256_set1_pd(a[c]);
    vb[c] = _mm256_set1_pd(b[c]);
  }
  int i = 0;
  for (; i + 8 <= width; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i zero = _mm256_cmpeq_epi32(sv, _mm256_setzero_si256());
    // The mask has one bit for each of 32 bytes; all of them set reads as -1 in an int.
    if (_mm256_movemask_epi8(zero) == -1) continue;
    const __m256i r = weighted8(sv, dv, ch, va, vb);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(r, dv, zero));
  }
  return i;
}

// The component operations on sixteen 16-bit lanes (eight for the SSE2 form below). The
// saturating subtraction gives max(0, a - b) in one step; a third of a sum up to 93 is
// (n x 171) >> 9.
__attribute__((target("avx2"))) int components_avx2(const std::uint16_t* s, std::uint16_t* d,
                                                    int width, const Channels& ch, ComponentOp op,
                                                    const int k[3]) {
  const __m256i m31 = _mm256_set1_epi16(31), third = _mm256_set1_epi16(171);
  // The shift instructions used here take one count for all lanes from a 128-bit register, hence
  // the narrower type.
  __m128i at[3];
  __m256i kv[3], kd[3];
  for (int c = 0; c < 3; ++c) {
    at[c] = _mm_cvtsi32_si128(ch.top5[c]);
    kv[c] = _mm256_set1_epi16(static_cast<short>(k[c]));
    // The amount CrossFade takes from the destination, prepared once for the row.
    kd[c] = _mm256_set1_epi16(static_cast<short>(31 - k[c]));
  }
  int i = 0;
  for (; i + 16 <= width; i += 16) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    __m256i sc[3], dc[3];
    for (int c = 0; c < 3; ++c) {
      sc[c] = _mm256_and_si256(_mm256_srl_epi16(sv, at[c]), m31);
      dc[c] = _mm256_and_si256(_mm256_srl_epi16(dv, at[c]), m31);
    }
    // The largest product, 93 x 171 = 15903, fits a 16-bit lane. A sum of 61 gives 10431 >> 9 =
    // 20, the same as 61 / 3.
    const __m256i grey = _mm256_srli_epi16(
        _mm256_mullo_epi16(_mm256_add_epi16(_mm256_add_epi16(sc[0], sc[1]), sc[2]), third), 9);
    __m256i out = _mm256_setzero_si256();
    for (int c = 0; c < 3; ++c) {
      __m256i v;
      switch (op) {
        case ComponentOp::CrossFade:
          v = _mm256_add_epi16(_mm256_subs_epu16(sc[c], kv[c]), _mm256_subs_epu16(dc[c], kd[c]));
          break;
        case ComponentOp::AddLevel:
          // The sum is at most 62, so the signed minimum gives the same answer as an unsigned one.
          v = _mm256_min_epi16(_mm256_add_epi16(_mm256_subs_epu16(sc[c], kv[c]), dc[c]), m31);
          break;
        case ComponentOp::Darken:
          v = _mm256_subs_epu16(sc[c], kv[c]);
          break;
        case ComponentOp::Shadow:
          v = _mm256_subs_epu16(dc[c], sc[0]);
          break;
        // Grey is the one operation without a case of its own; a new ComponentOp would land here
        // too, so it needs a case in both vector loops and in component_plain.
        default:
          v = grey;
          break;
      }
      out = _mm256_or_si256(out, _mm256_sll_epi16(v, at[c]));
    }
    const __m256i zero = _mm256_cmpeq_epi16(sv, _mm256_setzero_si256());
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_blendv_epi8(out, dv, zero));
  }
  return i;
}

// Must give the same result per operation as components_avx2 and the plain loop, because one row
// can pass through all three.
int components_sse2(const std::uint16_t* s, std::uint16_t* d, int width, const Channels& ch,
                    ComponentOp op, const int k[3]) {
  const __m128i m31 = _mm_set1_epi16(31), third = _mm_set1_epi16(171);
  __m128i at[3], kv[3], kd[3];
  for (int c = 0; c < 3; ++c) {
    at[c] = _mm_cvtsi32_si128(ch.top5[c]);
    kv[c] = _mm_set1_epi16(static_cast<short>(k[c]));
    kd[c] = _mm_set1_epi16(static_cast<short>(31 - k[c]));
  }
  int i = 0;
  for (; i + 8 <= width; i += 8) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i sc[3], dc[3];
    for (int c = 0; c < 3; ++c) {
      sc[c] = _mm_and_si128(_mm_srl_epi16(sv, at[c]), m31);
      dc[c] = _mm_and_si128(_mm_srl_epi16(dv, at[c]), m31);
    }
    const __m128i grey = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_add_epi16(_mm_add_epi16(sc[0], sc[1]), sc[2]), third), 9);
    __m128i out = _mm_setzero_si128();
    for (int c = 0; c < 3; ++c) {
      __m128i v;
      switch (op) {
        case ComponentOp::CrossFade:
          v = _mm_add_epi16(_mm_subs_epu16(sc[c], kv[c]), _mm_subs_epu16(dc[c], kd[c]));
          break;
        case ComponentOp::AddLevel:
          v = _mm_min_epi16(_mm_add_epi16(_mm_subs_epu16(sc[c], kv[c]), dc[c]), m31);
          break;
        case ComponentOp::Darken:
          v = _mm_subs_epu16(sc[c], kv[c]);
          break;
        case ComponentOp::Shadow:
          v = _mm_subs_epu16(dc[c], sc[0]);
          break;
        default:
          v = grey;
          break;
      }
      out = _mm_or_si128(out, _mm_sll_epi16(v, at[c]));
    }
    const __m128i zero = _mm_cmpeq_epi16(sv, _mm_setzero_si128());
    // Plain SSE2 has no byte blend instruction, so the choice is made with masks.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), keep_where_zero(zero, out, dv));
  }
  return i;
}

#endif  // __SSE2__

}  // namespace

void half_blend(const std::uint16_t* s, std::uint16_t* d, int width, std::uint16_t half) {
  int i = 0;
#if defined(__SSE2__)
  // Each loop takes what the one before left: on a processor with AVX2, a width of 29 splits into
  // 16 here, 8 in the SSE2 loop and 5 in the plain one.
  if (vectors_on) i = has_avx2() ? half_blend_avx2(s, d, width, half) : 0;
  // The pointers are moved on by i, so the loop counts from its own start and its result is added
  // rather than assigned.
  if (vectors_on) i += half_blend_sse2(s + i, d + i, width - i, half);
#endif
  half_blend_plain(s, d, i, width, half);
}

void half_blend(const std::uint32_t* s, std::uint32_t* d, int width, std::uint32_t half) {
  int i = 0;
#if defined(__SSE2__)
  // As in the 16-bit form with half as many pixels a step: with AVX2, a width of 15 splits into 8,
  // 4 and 3.
  if (vectors_on) i = has_avx2() ? half_blend_avx2(s, d, width, half) : 0;
  if (vectors_on) i += half_blend_sse2(s + i, d + i, width - i, half);
#endif
  half_blend_plain(s, d, i, width, half);
}

// Tries to express the six weights as whole numbers over one power of two, so that a blend becomes
// two multiplies and a shift. The float weights are always filled in; every early return leaves
// the integer form unselected by this function. The range check uses ch, so the result belongs to
// that layout.
Weights prepare_weights(const Channels& ch, const float a[3], const float b[3]) {
  Weights w;
  for (int c = 0; c < 3; ++c) {
    w.a[c] = a[c];
    w.b[c] = b[c];
  }
  // Each non-zero weight is M x 2^(e - 24) with a 24-bit M: the common power is the largest
  // 24 - e.
  int k = 0;
  for (const float* set : {a, b}) {
    for (int c = 0; c < 3; ++c) {
      // Zero is whole at any scale and would put no demand on the common power.
      if (set[c] == 0.0f) continue;
      // Written as a negated comparison so that NaN is turned away along with negative weights.
      if (!(set[c] > 0.0f) || !std::isfinite(set[c])) return w;
      int e = 0;
      std::frexp(set[c], &e);
      // frexp returns a fraction in [0.5, 1), so e is the exponent of the note above. A weight of
      // 0.5 has e = 0 and asks for k = 24, which makes it 8388608.
      k = std::max(k, 24 - e);
    }
  }
  // A shift of 32 or more would clear a 32-bit lane. This turns away sets with a non-zero weight
  // below 2^-8.
  if (k > 31) return w;
  const double scale = std::ldexp(1.0, k);
  for (int c = 0; c < 3; ++c) {
    const double wa = static_cast<double>(a[c]) * scale, wb = static_cast<double>(b[c]) * scale;
    if (wa != std::floor(wa) || wb != std::floor(wb)) return w;
    // Bounds the sum for the largest source and destination values together. Weights 1.0 and 0.01
    // need k = 30, and 31 x 2^30 alone is already too large; 0.5 and 0.5 with a maximum of 255
    // give 255 x 2^24, which fits.
    if (static_cast<double>(ch.max[c]) * (wa + wb) >= 4294967296.0) return w;
    w.ia[c] = static_cast<std::uint32_t>(wa);
    w.ib[c] = static_cast<std::uint32_t>(wb);
  }
  // A sum below 2^32 is also exact in double, so shifting right by k drops the same fraction as
  // the floating-point loops and the results agree.
  w.k = k;
  w.integer = true;
  return w;
}

void weighted_blend(const std::uint16_t* s, std::uint16_t* d, int width, const Channels& ch,
                    const Weights& w) {
  int i = 0;
#if defined(__SSE2__)
  if (vectors_on && has_avx2()) {
    // There is no SSE2 form of this blend: without AVX2, i stays 0 and the plain loop does the
    // whole row.
    i = w.integer ? weighted_int_avx2(s, d, width, ch, w)
                  : weighted_avx2(s, d, width, ch, w.a, w.b);
  }
#endif
  weighted_plain(s, d, i, width, ch, w);
}

void weighted_blend(const std::uint32_t* s, std::uint32_t* d, int width, const Channels& ch,
                    const Weights& w) {
  int i = 0;
#if defined(__SSE2__)
  // 32-bit rows use the float weights whether or not w.integer is set.
  if (vectors_on && has_avx2()) i = weighted_avx2(s, d, width, ch, w.a, w.b);
#endif
  weighted_plain(s, d, i, width, ch, w);
}

void component_blend(const std::uint16_t* s, std::uint16_t* d, int width, const Channels& ch,
                     ComponentOp op, const int k[3]) {
  int i = 0;
#if defined(__SSE2__)
  // k must hold values from 0 to 31 for all three channels, whichever loop ends up running.
  if (vectors_on) i = has_avx2() ? components_avx2(s, d, width, ch, op, k) : 0;
  if (vectors_on) i += components_sse2(s + i, d + i, width - i, ch, op, k);
#endif
  components_plain(s, d, i, width, ch, op, k);
}

// Reports the switch and not the processor: true says nothing about AVX2, and a build without SSE2
// answers false whatever was set.
bool vector_rows() {
#if defined(__SSE2__)
  return vectors_on;
#else
  return false;
#endif
}

// Returns the previous setting so that a caller can put it back, for instance after comparing the
// vector loops with the plain ones.
bool use_vector_rows(bool on) {
  const bool was = vectors_on;
  vectors_on = on;
  return was;
}

}  // namespace platform::effect_rows
