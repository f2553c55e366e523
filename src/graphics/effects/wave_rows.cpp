// Wave row effects: WaveBlit shifts rows along a cosine, WaveScrollBlit does so while the picture
// scrolls through its rectangle, WaveTile waves a screen-wide band of tiles.
#include "graphics/display.h"
#include "graphics/effects/row_blit.h"
#include "graphics/effects/transform_state.h"
#include "ku/draw/transform.h"

namespace kuDraw {

using namespace rows;

void WaveBlit(int x, int y, int amplitude, int period, float speed, int object, int sl, int st,
              int sr, int sb, int alternate) {
  RowAnimations& a = transform_state.rows;
  const Wide total = std::max<Wide>(0, Wide{sb} - st);
  // Only rows that lie in the object and land inside the clip rectangle can show; the others are
  // skipped, but the alternating sign still turns once for each of them.
  const RowSpan seen = VisibleRows();
  const Wide first = std::max<Wide>({st, 0, seen.first - y + st});
  const Wide last = std::min<Wide>({sb, ObjectRows(object), seen.last - y + st});
  const int start_sign = a.wave_sign;
  for (Wide r = first; r < last; ++r) {
    Wide offset = WaveOffset(WaveDegrees(r, period, a.wave_phase), amplitude);
    if (alternate) offset *= ((r - st) % 2 == 0) ? start_sign : -start_sign;
    DrawRow(Wide{x} + offset, Wide{y} + r - st, object, sl, r, sr);
  }
  if (alternate && total % 2 == 1) a.wave_sign = -start_sign;
  AdvancePhase(a.wave_phase, speed);
}

void WaveScrollBlit(int x, int y, int amplitude, int period, float speed, float scroll_speed,
                    int object, int sl, int st, int sr, int sb) {
  RowAnimations& a = transform_state.rows;
  const Wide height = Wide{sb} - st;
  Wide scroll = 0;
  transform::TruncWide(a.wave_scroll, &scroll);
  // Destination row y + r: only those inside the clip rectangle can show.
  const RowSpan seen = VisibleRows();
  const Wide first = std::max<Wide>(st, seen.first - y);
  const Wide last = std::min<Wide>(sb, seen.last - y);
  for (Wide r = first; r < last; ++r) {
    const Wide offset = WaveOffset(WaveDegrees(r, period, a.wave_scroll_phase), amplitude);
    Wide s = scroll + r;
    if (s >= sb) s = st + (s - sb);
    DrawRow(Wide{x} + offset, Wide{y} + r, object, sl, s, sr);
  }
  AdvancePhase(a.wave_scroll_phase, speed);
  AdvanceScroll(a.wave_scroll, scroll_speed, height);
}

void WaveTile(int top, int bottom, int amplitude, int period, float speed, float scroll_speed,
              int object, int sl, int st, int sr, int sb) {
  const Wide w = Wide{sr} - sl, h = Wide{sb} - st;
  // A picture without width or height cannot tile the band.
  if (w < 1 || h < 1) return;
  RowAnimations& a = transform_state.rows;
  Wide scroll = 0;
  transform::TruncWide(a.wave_tile_scroll, &scroll);
  const Wide tiles = display.screen_width / w + 2;
  const RowSpan seen = VisibleRows();
  const Wide first = std::max<Wide>(0, seen.first - top);
  const Wide last = std::min<Wide>(Wide{bottom} - top, seen.last - top);
  for (Wide i = first; i < last; ++i) {
    Wide s = i % h + scroll;
    if (s > h - 1) s -= h;
    const Wide offset = WaveOffset(WaveDegrees(i, period, a.wave_tile_phase), amplitude);
    for (Wide k = 0; k < tiles; ++k) {
      DrawRow(w * k + offset - amplitude, Wide{top} + i, object, sl, Wide{st} + s, sr);
    }
  }
  AdvancePhase(a.wave_tile_phase, speed);
  AdvanceScroll(a.wave_tile_scroll, scroll_speed, h);
}

}  // namespace kuDraw
