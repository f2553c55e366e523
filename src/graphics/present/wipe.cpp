// Wipes: the clip rectangle opened from, or closed to, a line, a point or a band, frame by frame.
#include <cmath>
#include <cstdlib>

#include "graphics/blit.h"
#include "ku/draw/present.h"
#include "ku/system.h"

namespace kuDraw {
namespace {

WipeRect from_clip() { return {clip.left, clip.top, clip.right, clip.bottom}; }
void to_clip(const WipeRect& r) { clip = {r.left, r.top, r.right, r.bottom}; }

// The saved rectangle with its centre and the half band of kinds 8 and 9.
struct Frame {
  int l, t, r, b, cx, cy, s;
};

Frame frame_of(const Wipe& w) {
  const WipeRect& o = w.saved;
  return {o.left, o.top, o.right, o.bottom, o.left + (o.right - o.left) / 2,
          o.top + (o.bottom - o.top) / 2, w.size / 2};
}

// Pixels to move this frame: trunc(frame time x speed) + 1, so even speed 0 moves one pixel.
// The product is a float product, as both values are floats: in double precision 15 ms at
// 200 pixels per second comes out just below 3 and would move one pixel less.
// A negative speed (or frame time) would move the edges backwards without end, and a huge one
// would overflow the edges: the step stays between 1 pixel and far more than any screen.
int step_pixels(float speed) {
  constexpr double kMost = 1 << 20;
  const float product = kuSystem::shell.frame_time * speed;
  double d = std::trunc(double(product)) + 1;
  if (!(d >= 1)) d = 1;  // also catches NaN
  if (d > kMost) d = kMost;
  return static_cast<int>(d);
}

bool at_saved(const Frame& f) {
  return clip.left == f.l && clip.top == f.t && clip.right == f.r && clip.bottom == f.b;
}

// Opening, one edge pair at a time; true when the pair reached the saved rectangle.
bool grow_vertical(const Frame& f, int d) {
  clip.top -= d;
  clip.bottom += d;
  if (clip.top <= f.t || clip.bottom >= f.b) {
    clip.top = f.t;
    clip.bottom = f.b;
    return true;
  }
  return false;
}

bool grow_horizontal(const Frame& f, int d) {
  clip.left -= d;
  clip.right += d;
  if (clip.left <= f.l || clip.right >= f.r) {
    clip.left = f.l;
    clip.right = f.r;
    return true;
  }
  return false;
}

bool step_opening(int kind, const Frame& f, int d) {
  switch (kind) {
    case 1:
      clip.top -= d;
      if (clip.top <= f.t) return clip.top = f.t, true;
      return false;
    case 2:
      clip.bottom += d;
      if (clip.bottom >= f.b) return clip.bottom = f.b, true;
      return false;
    case 3:
      clip.left -= d;
      if (clip.left <= f.l) return clip.left = f.l, true;
      return false;
    case 4:
      clip.right += d;
      if (clip.right >= f.r) return clip.right = f.r, true;
      return false;
    case 5: return grow_vertical(f, d);
    case 6: return grow_horizontal(f, d);
    case 7:
      grow_horizontal(f, d);
      grow_vertical(f, d);
      return at_saved(f);
    case 8:
      if (clip.top != f.t || clip.bottom != f.b) {
        grow_vertical(f, d);
      } else {
        grow_horizontal(f, d);
      }
      return at_saved(f);
    case 9:
      if (clip.left != f.l || clip.right != f.r) {
        grow_horizontal(f, d);
      } else {
        grow_vertical(f, d);
      }
      return at_saved(f);
    default:
      // A kind outside 1..9 has no movement: it completes at once instead of running forever.
      to_clip({f.l, f.t, f.r, f.b});
      return true;
  }
}

bool step_closing(int kind, const Frame& f, int d) {
  switch (kind) {
    case 1: clip.top += d; return clip.top >= f.b;
    case 2: clip.bottom -= d; return clip.bottom <= f.t;
    case 3: clip.left += d; return clip.left >= f.r;
    case 4: clip.right -= d; return clip.right <= f.l;
    case 5:
      clip.top += d;
      clip.bottom -= d;
      return clip.top >= clip.bottom;
    case 6:
      clip.left += d;
      clip.right -= d;
      return clip.left >= clip.right;
    case 7:
      clip.left += d;
      clip.right -= d;
      clip.top += d;
      clip.bottom -= d;
      if (clip.left >= clip.right) clip.left = clip.right = f.cx;
      if (clip.top >= clip.bottom) clip.top = clip.bottom = f.cy;
      return clip.left == clip.right && clip.top == clip.bottom;
    case 8:
      if (clip.left != f.cx - f.s && clip.right != f.cx + f.s) {
        clip.left += d;
        clip.right -= d;
        if (clip.left >= f.cx - f.s || clip.right <= f.cx + f.s) {
          clip.left = f.cx - f.s;
          clip.right = f.cx + f.s;
        }
      } else {
        clip.top += d;
        clip.bottom -= d;
      }
      return clip.top >= clip.bottom;
    case 9:
      if (clip.top != f.cy - f.s && clip.bottom != f.cy + f.s) {
        clip.top += d;
        clip.bottom -= d;
        if (clip.top >= f.cy - f.s || clip.bottom <= f.cy + f.s) {
          clip.top = f.cy - f.s;
          clip.bottom = f.cy + f.s;
        }
      } else {
        clip.left += d;
        clip.right -= d;
      }
      return clip.left >= clip.right;
    default:
      // A kind outside 1..9: closed at once, as CloseWipe leaves it.
      clip.right = clip.left;
      clip.bottom = clip.top;
      return true;
  }
}

// The start shape of an opening wipe, collapsed inside the saved rectangle.
void collapse_for_opening(int kind, const Frame& f) {
  switch (kind) {
    case 1: clip.top = f.b; break;
    case 2: clip.bottom = f.t; break;
    case 3: clip.left = f.r; break;
    case 4: clip.right = f.l; break;
    case 5: clip.top = clip.bottom = f.cy; break;
    case 6: clip.left = clip.right = f.cx; break;
    case 7:
      clip.left = clip.right = f.cx;
      clip.top = clip.bottom = f.cy;
      break;
    case 8:
      clip.top = clip.bottom = f.cy;
      clip.left = f.cx - f.s;
      clip.right = f.cx + f.s;
      break;
    case 9:
      clip.left = clip.right = f.cx;
      clip.top = f.cy - f.s;
      clip.bottom = f.cy + f.s;
      break;
    default: break;
  }
}

}  // namespace

int StartWipe(int closing, int kind, float speed, int size) {
  Wipe& w = presentation.wipe;
  if (w.state > 0) return 0;
  if (w.state == kWipeClosed) to_clip(w.saved);
  w.saved = from_clip();
  if (kind == 0) kind = std::rand() % 9 + 1;
  w.opened = 0;
  w.closed = 0;
  w.closing = closing;
  w.kind = kind;
  w.speed = speed;
  w.size = size;
  if (closing) {
    w.state = kWipeClosing;
    return 1;
  }
  w.state = kWipeOpening;
  collapse_for_opening(kind, frame_of(w));
  return 1;
}

// From idle the clip rectangle is saved first. While a wipe runs or the area is already closed,
// the saved rectangle is the full one and is kept: saving the half-open or empty clip rectangle
// instead would lose the drawable area for good.
void CloseWipe() {
  Wipe& w = presentation.wipe;
  if (w.state == kWipeIdle) w.saved = from_clip();
  clip.right = clip.left;
  clip.bottom = clip.top;
  w.state = kWipeClosed;
}

int StepWipe() {
  Wipe& w = presentation.wipe;
  if (w.state <= 0) return 0;
  const Frame f = frame_of(w);
  const int d = step_pixels(w.speed);
  if (w.state == kWipeOpening) {
    if (step_opening(w.kind, f, d)) {
      w.state = kWipeIdle;
      w.opened = 1;
    }
  } else if (step_closing(w.kind, f, d)) {
    w.state = kWipeClosed;
    w.closed = 1;
  }
  return 1;
}

void EndWipeOnSceneChange() {
  Wipe& w = presentation.wipe;
  if (w.state > 0) {
    to_clip(w.saved);
    w.state = kWipeIdle;
  }
}

}  // namespace kuDraw
