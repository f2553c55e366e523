// Colour-effect blits that mix each source pixel with the destination pixel under it: half and
// alpha blends, cross-fades, additive light, shadow, channel masks, brightness, darkening, grey.
#include "graphics/effects/effect_frame.h"
#include "ku/draw/effects.h"
#include "platform/effect_rows.h"

namespace kuDraw {

using namespace effects;

namespace {

using platform::effect_rows::ComponentOp;

// 16-bit rows go through the vector loops when they are on (the same arithmetic as the tables);
// false leaves the rows to the table loop.
template <class Rows>
bool vector_component_rows(const Rows& rows, ComponentOp op, const int k[3]) {
  // Settled at compile time: rows of 32-bit pixels skip this block, so their callers always carry
  // on into the scalar loop.
  if constexpr (sizeof(typename Rows::Pixel) == 2) {
    if (platform::effect_rows::vector_rows()) {
      const auto ch = row_channels(display.pixel);
      for (int j = 0; j < rows.h; ++j) {
        platform::effect_rows::component_blend(rows.src_row(j), rows.dst_row(j), rows.w, ch, op, k);
      }
      // True means every row of the area is already written, so the caller must leave its kernel
      // at once. Running the scalar loop as well would blend the cross-fade, add and shadow
      // results into the destination a second time.
      return true;
    }
  }
  return false;
}

// Alpha blend of full channels with one weight per channel: the destination weight is 1 - a held
// as a float, the products are formed in double and the sum truncated.
int alpha_blend(int x, int y, float ar, float ag, float ab, int object, int sx1, int sy1, int sx2,
                int sy2) {
  // Limiting the weights keeps each pair at about 1 in total, so a blended channel cannot outgrow
  // its bits. With a = 0.25, a source channel of 200 over a destination of 100 gives 50 + 75 =
  // 125.
  const float a[3] = {unit_weight(ar), unit_weight(ag), unit_weight(ab)};
  const float b[3] = {1.0f - a[0], 1.0f - a[1], 1.0f - a[2]};
  const auto ch = row_channels(display.pixel);
  // The weights depend only on the display's format and the arguments, so they are prepared once,
  // before the surfaces are locked, and shared by every row.
  const auto w = platform::effect_rows::prepare_weights(ch, a, b);
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto&) {
    for (int j = 0; j < rows.h; ++j) {
      platform::effect_rows::weighted_blend(rows.src_row(j), rows.dst_row(j), rows.w, ch, w);
    }
  });
}

// Each channel becomes max(0, s - k) + max(0, d - (31 - k)) on 5-bit components. The two terms can
// reach at most 31 - k and k, so the sum stays within 31 and needs no clamp.
int cross_fade(int x, int y, int lr, int lg, int lb, int object, int sx1, int sy1, int sx2,
               int sy2) {
  // A higher level favours the source: level 31 gives k = 0 and shows only the source, level 0
  // gives k = 31 and leaves only the destination. At level 10, k = 21, so s = 25 over d = 20 gives
  // 4 + 10 = 14. The limit to 0..31 also keeps k a valid table index.
  const int k[3] = {31 - level(lr), 31 - level(lg), 31 - level(lb)};
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto& ch) {
    using P = PixelOf<decltype(rows)>;
    // This return leaves only the kernel; SpriteEffect still releases both surfaces and answers 1.
    if (vector_component_rows(rows, ComponentOp::CrossFade, k)) return;
    for (int j = 0; j < rows.h; ++j) {
      const P* s = rows.src_row(j);
      P* d = rows.dst_row(j);
      for (int i = 0; i < rows.w; ++i) {
        // A source pixel of 0 is transparent and leaves the destination as it was.
        if (s[i] == 0) continue;
        const Components cs = ch.split(s[i]), cd = ch.split(d[i]);
        d[i] =
            static_cast<P>(ch.cross_fade(0, k[0], cs.r, cd.r) | ch.cross_fade(1, k[1], cs.g, cd.g) |
                           ch.cross_fade(2, k[2], cs.b, cd.b));
      }
    }
  });
}

// d_c = min(31, max(0, s_c - k) + d_c) on 5-bit components.
int add_blend(int x, int y, int k, int object, int sx1, int sy1, int sx2, int sy2) {
  // k indexes the additive table, so it must lie in 0..31; both callers ensure this. With k = 15,
  // s = 20 over d = 28 gives 5 + 28 = 33, held at 31 so that it cannot carry into the next
  // channel.
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto& ch) {
    using P = PixelOf<decltype(rows)>;
    const int ks[3] = {k, k, k};
    if (vector_component_rows(rows, ComponentOp::AddLevel, ks)) return;
    for (int j = 0; j < rows.h; ++j) {
      const P* s = rows.src_row(j);
      P* d = rows.dst_row(j);
      for (int i = 0; i < rows.w; ++i) {
        if (s[i] == 0) continue;
        const Components cs = ch.split(s[i]), cd = ch.split(d[i]);
        d[i] = static_cast<P>(ch.additive(0, k, cs.r, cd.r) | ch.additive(1, k, cs.g, cd.g) |
                              ch.additive(2, k, cs.b, cd.b));
      }
    }
  });
}

int brightness(int x, int y, float fr, float fg, float fb, int object, int sx1, int sy1, int sx2,
               int sy2) {
  // The weighted blend with no destination weight: trunc(s_c x f + d_c x 0) = trunc(s_c x f).
  const float f[3] = {unit_weight(fr), unit_weight(fg), unit_weight(fb)};
  const float none[3] = {0.0f, 0.0f, 0.0f};
  const auto ch = row_channels(display.pixel);
  const auto w = platform::effect_rows::prepare_weights(ch, f, none);
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto&) {
    for (int j = 0; j < rows.h; ++j) {
      platform::effect_rows::weighted_blend(rows.src_row(j), rows.dst_row(j), rows.w, ch, w);
    }
  });
}

// d_c = max(0, s_c - (31 - l_c)) on the source's 5-bit components.
int darken(int x, int y, int lr, int lg, int lb, int object, int sx1, int sy1, int sx2, int sy2) {
  // Level 31 gives k = 0 and copies the source components unchanged. At level 20, k = 11, so a
  // component of 25 becomes 14 and one of 8 stops at 0. The destination is overwritten, not mixed
  // in.
  const int k[3] = {31 - level(lr), 31 - level(lg), 31 - level(lb)};
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto& ch) {
    using P = PixelOf<decltype(rows)>;
    if (vector_component_rows(rows, ComponentOp::Darken, k)) return;
    for (int j = 0; j < rows.h; ++j) {
      const P* s = rows.src_row(j);
      P* d = rows.dst_row(j);
      for (int i = 0; i < rows.w; ++i) {
        if (s[i] == 0) continue;
        const Components cs = ch.split(s[i]);
        d[i] = static_cast<P>(ch.subtractive(0, cs.r, k[0]) | ch.subtractive(1, cs.g, k[1]) |
                              ch.subtractive(2, cs.b, k[2]));
      }
    }
  });
}

}  // namespace

int HalfBlend(int x, int y, int object, int sx1, int sy1, int sx2, int sy2) {
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto&) {
    using P = PixelOf<decltype(rows)>;
    // The kernel is built for both pixel widths, so the mask is narrowed to the width of the rows
    // it is used on.
    const auto half = static_cast<P>(display.pixel.half_mask);
    for (int j = 0; j < rows.h; ++j) {
      platform::effect_rows::half_blend(rows.src_row(j), rows.dst_row(j), rows.w, half);
    }
  });
}

int AlphaBlend(int x, int y, float a, int object, int sx1, int sy1, int sx2, int sy2) {
  return alpha_blend(x, y, a, a, a, object, sx1, sy1, sx2, sy2);
}

int AlphaBlendRGB(int x, int y, float a_r, float a_g, float a_b, int object, int sx1, int sy1,
                  int sx2, int sy2) {
  return alpha_blend(x, y, a_r, a_g, a_b, object, sx1, sy1, sx2, sy2);
}

int CrossFade(int x, int y, int l, int object, int sx1, int sy1, int sx2, int sy2) {
  return cross_fade(x, y, l, l, l, object, sx1, sy1, sx2, sy2);
}

int CrossFadeRGB(int x, int y, int l_r, int l_g, int l_b, int object, int sx1, int sy1, int sx2,
                 int sy2) {
  return cross_fade(x, y, l_r, l_g, l_b, object, sx1, sy1, sx2, sy2);
}

int AddBlend(int x, int y, int object, int sx1, int sy1, int sx2, int sy2) {
  // With k = 0 nothing is taken off the source before it is added.
  return add_blend(x, y, 0, object, sx1, sy1, sx2, sy2);
}

int AddBlendLevel(int x, int y, float a, int object, int sx1, int sy1, int sx2, int sy2) {
  // The weight turns into an amount to subtract, so it runs the other way: 1.0 gives k = 0 and
  // adds the full source, 0.5 gives trunc(15.5) = 15, and 0.0 gives 31, which adds nothing.
  return add_blend(x, y, level_from_weight(a), object, sx1, sy1, sx2, sy2);
}

int Shadow(int x, int y, int object, int sx1, int sy1, int sx2, int sy2) {
  // The source's red component is the darkness taken off every channel.
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto& ch) {
    using P = PixelOf<decltype(rows)>;
    const int none[3] = {0, 0, 0};
    if (vector_component_rows(rows, ComponentOp::Shadow, none)) return;
    for (int j = 0; j < rows.h; ++j) {
      const P* s = rows.src_row(j);
      P* d = rows.dst_row(j);
      for (int i = 0; i < rows.w; ++i) {
        if (s[i] == 0) continue;
        // A non-transparent pixel without red takes nothing off, yet the destination is still
        // rewritten from its 5-bit components. In DirectChannels an 8-bit channel of 200 splits to
        // 25 and goes back as 206.
        const int dark = ch.split(s[i]).r;
        const Components cd = ch.split(d[i]);
        d[i] = static_cast<P>(ch.subtractive(0, cd.r, dark) | ch.subtractive(1, cd.g, dark) |
                              ch.subtractive(2, cd.b, dark));
      }
    }
  });
}

int MaskChannels(int x, int y, int keep_r, int keep_g, int keep_b, int object, int sx1, int sy1,
                 int sx2, int sy2) {
  // Any non-zero keep value counts as set. The mask covers whole channels, so kept ones retain
  // their full depth instead of being reduced to 5 bits.
  const std::uint32_t mask = (keep_r ? display.pixel.mask_r : 0) |
                             (keep_g ? display.pixel.mask_g : 0) |
                             (keep_b ? display.pixel.mask_b : 0);
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto&) {
    using P = PixelOf<decltype(rows)>;
    for (int j = 0; j < rows.h; ++j) {
      const P* s = rows.src_row(j);
      P* d = rows.dst_row(j);
      for (int i = 0; i < rows.w; ++i) {
        // Transparency is tested before masking: a visible pixel whose kept channels are all zero
        // still writes 0 over the destination.
        if (s[i] != 0) d[i] = static_cast<P>(s[i] & mask);
      }
    }
  });
}

int Brightness(int x, int y, float f, int object, int sx1, int sy1, int sx2, int sy2) {
  // Because the factor is limited to 1.0, it can dim the source but not raise it above its own
  // brightness.
  return brightness(x, y, f, f, f, object, sx1, sy1, sx2, sy2);
}

int BrightnessRGB(int x, int y, float f_r, float f_g, float f_b, int object, int sx1, int sy1,
                  int sx2, int sy2) {
  return brightness(x, y, f_r, f_g, f_b, object, sx1, sy1, sx2, sy2);
}

int Darken(int x, int y, int l, int object, int sx1, int sy1, int sx2, int sy2) {
  return darken(x, y, l, l, l, object, sx1, sy1, sx2, sy2);
}

int DarkenRGB(int x, int y, int l_r, int l_g, int l_b, int object, int sx1, int sy1, int sx2,
              int sy2) {
  return darken(x, y, l_r, l_g, l_b, object, sx1, sy1, sx2, sy2);
}

int Grey(int x, int y, int object, int sx1, int sy1, int sx2, int sy2) {
  // The grey level is a third of the three 5-bit components' sum.
  return SpriteEffect(x, y, object, sx1, sy1, sx2, sy2, [&](const auto& rows, const auto& ch) {
    using P = PixelOf<decltype(rows)>;
    const int none[3] = {0, 0, 0};
    if (vector_component_rows(rows, ComponentOp::Grey, none)) return;
    for (int j = 0; j < rows.h; ++j) {
      const P* s = rows.src_row(j);
      P* d = rows.dst_row(j);
      for (int i = 0; i < rows.w; ++i) {
        if (s[i] == 0) continue;
        const Components c = ch.split(s[i]);
        // The sum is at most 93, which bounds the index into the thirds table. Components 31, 10
        // and 4 add up to 45 and give a level of 15 in all three channels.
        d[i] = ch.grey(ch.third(static_cast<unsigned>(c.r + c.g + c.b)));
      }
    }
  });
}

}  // namespace kuDraw
