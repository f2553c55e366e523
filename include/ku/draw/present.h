// kuDraw presentation: Flip, screen effects, wipes of the clip rectangle and the page viewer.
#pragma once

namespace kuDraw {

// The ten-level overlay Flip draws before presenting.
struct ScreenEffect {
  int level = 0;      // 0 = no effect, else 1..10
  int direction = 0;  // -1 uncovering (EffectIn), +1 covering (EffectOut), 0 none
  int type = 0;       // 0 pattern, 1..12 drawn from the Screen sprite (object 1); games set it
  int steps = 0;      // step count N of types 2..12; games set it (10 matches the ten levels)
  int pattern = 0;    // pattern object of type 0 (LoadEffectPattern)
};

// A tall picture over a scrolling tiled background, scrolled with the arrow keys. The page and
// background object numbers live with the display state, which the display set-up resets.
struct PageViewer {
  int on = 0;
  int page_height = 0;  // pixels; TogglePage switches the viewer on only once it is set
  float scroll = 0;     // pixels from the page top
  float bg_x = 0, bg_y = 0;
};

// Wipe states.
constexpr int kWipeIdle = 0;
constexpr int kWipeOpening = 1;
constexpr int kWipeClosing = 2;
constexpr int kWipeClosed = -1;  // the clip rectangle is empty; the full one is saved

struct WipeRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// An animation of the clip rectangle that opens or closes the drawable area.
struct Wipe {
  int state = kWipeIdle;
  int closing = 0;
  int kind = 0;      // 1..9
  float speed = 0;   // pixels per second
  int size = 0;      // width of the middle band kinds 8 and 9 keep
  WipeRect saved;    // the clip rectangle as it was when the wipe started
  int opened = 0;    // 1 once an opening wipe completed; cleared when a wipe starts
  int closed = 0;    // 1 once a closing wipe completed; cleared when a wipe starts
};

struct Presentation {
  int wait_vblank = 1;  // Flip waits for the vertical blank while set
  ScreenEffect effect;
  PageViewer page;
  Wipe wipe;
};
extern Presentation presentation;

// Back to the start values (tests use it between cases).
void ResetPresentation();

// Ends the frame: the running effect, the page viewer, the optional vertical-blank wait, then
// the back buffer onto the window's client area.
void Flip();
void SetWaitVBlank(int flag);

// Screen effects: EffectIn uncovers over ten Flips (level 10 down to 1), EffectOut covers
// (level 1 up to 10). Calling either while one runs restarts it.
void EffectIn();
void EffectOut();
// Loads the pattern picture of effect type 0 (ten 64 x 48 frames side by side, keyed on
// black) and returns its object number (0 after a reported error).
int LoadEffectPattern(const char* file_name);

// Page viewer: loads (or reloads into the same objects) the page and its 64 x 48 background
// tile, scroll position 0.
void LoadPage(const char* page_file, const char* background_file, int page_height);
void TogglePage();

// Wipes. StartWipe gives 1 when started, 0 while another wipe opens or closes; kind 0 picks
// one of 1..9 at random. StepWipe advances a running wipe by one frame (1), or gives 0.
int StartWipe(int closing, int kind, float speed, int size);
void CloseWipe();
int StepWipe();

// ---- What the main loop and the key dispatcher honour ----

// A covering effect runs (EffectOut, direction +1): the main loop calls only Flip and, once
// this turns false after that call, switches to the pending scene.
inline bool EffectCovering() { return presentation.effect.direction == 1; }
// Key states read up while an effect runs or the page viewer is on.
inline bool PresentationHoldsKeys() {
  return presentation.effect.level != 0 || presentation.page.on != 0;
}
// The page viewer takes key-down codes while it is on (they scroll it instead of reaching the
// game).
inline bool PageViewerOn() { return presentation.page.on != 0; }
// On a scene change during an opening or closing wipe: the saved rectangle goes back into the
// clip rectangle and the wipe becomes idle. Nothing happens otherwise.
void EndWipeOnSceneChange();

}  // namespace kuDraw
