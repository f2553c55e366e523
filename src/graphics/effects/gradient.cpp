// Gradient blits: an alpha blend or a cross-fade whose opacity grows along the rectangle, in
// steps of 1/32 (one level) every `step` columns or rows after the offset `start`.
#include "graphics/effects/effect_frame.h"
#include "ku/draw/effects.h"

namespace kuDraw {

using namespace effects;

namespace {

// Counts columns (or rows) past `start`; every `step`-th one moves the blend one step on.
struct GradientCounter {
  int start, step, count = 0;
  // Called for every offset before its pixels are drawn; true when the blend moves a step.
  bool advance(int offset) {
    if (offset <= start) return false;
    if (++count != step) return false;
    count = 0;
    return true;
  }
};

// Destination weights w_c (source weight 1 - w_c), falling by 1/32 a step, not below 0.
struct BlendWeightsStep {
  float w[3];
  void fall() {
    for (float& v : w) v = std::max(0.0f, v - 1.0f / 32.0f);
  }
};

// Cross-fade index k_c (level 31 - k_c), falling by 1 a step, not below 0.
struct FadeStep {
  int k[3];
  void fall() {
    for (int& v : k) v = std::max(0, v - 1);
  }
};

// One pixel of the alpha blend on full channels with destination weights w (products in double,
// the sum truncated).
template <class P>
P blend_pixel(P s, P d, const FullChannels& fc, const float w[3]) {
  std::uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const float a = 1.0f - w[c];
    const double v =
        static_cast<double>(fc.get(s, c)) * a + static_cast<double>(fc.get(d, c)) * w[c];
    out |= static_cast<std::uint32_t>(v) << fc.shift[c];
  }
  return static_cast<P>(out);
}

// Walks the rows: the state starts afresh on every row (horizontal) or once (vertical), and the
// counter sees every column (or row) offset whether its pixels are transparent or not.
template <class State, class Rows, class Pixel>
void gradient_rows(const Rows& rows, const State& first, int vertical, int start, int step,
                   Pixel&& pixel) {
  State st = first;
  GradientCounter rows_counter{start, step};
  for (int j = 0; j < rows.h; ++j) {
    if (vertical) {
      if (rows_counter.advance(j)) st.fall();
    } else {
      st = first;
    }
    GradientCounter columns{start, step};
    const auto* s = rows.src_row(j);
    auto* d = rows.dst_row(j);
    for (int i = 0; i < rows.w; ++i) {
      if (!vertical && columns.advance(i)) st.fall();
      if (s[i] != 0) d[i] = pixel(s[i], d[i], st);
    }
  }
}

}  // namespace

int GradientBlend(int x, int y, float a_r, float a_g, float a_b, int vertical, std::uint16_t start,
                  int step, int object, int sx1, int sy1, int sx2, int sy2) {
  const BlendWeightsStep first{
      {1.0f - unit_weight(a_r), 1.0f - unit_weight(a_g), 1.0f - unit_weight(a_b)}};
  const FullChannels fc(display.pixel);
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto&) {
    gradient_rows(
        rows, first, vertical, start, step,
        [&](auto s, auto d, const BlendWeightsStep& st) { return blend_pixel(s, d, fc, st.w); });
  });
}

int GradientFade(int x, int y, int l_r, int l_g, int l_b, int vertical, std::uint16_t start,
                 int step, int object, int sx1, int sy1, int sx2, int sy2) {
  const FadeStep first{{31 - level(l_r), 31 - level(l_g), 31 - level(l_b)}};
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto& ch) {
    gradient_rows(rows, first, vertical, start, step, [&](auto s, auto d, const FadeStep& st) {
      const Components cs = ch.split(s), cd = ch.split(d);
      return static_cast<decltype(s)>(ch.cross_fade(0, st.k[0], cs.r, cd.r) |
                                      ch.cross_fade(1, st.k[1], cs.g, cd.g) |
                                      ch.cross_fade(2, st.k[2], cs.b, cd.b));
    });
  });
}

}  // namespace kuDraw
