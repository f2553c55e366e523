// Drawn message boxes: Shift-JIS text laid out with the engine's fonts, two or one buttons, a modal loop.
#include "platform/sdl/sdl_message_box.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/fonts/font.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sjis.h"

namespace platform::sdl {

namespace {

constexpr int kMargin = 16;
constexpr int kLineGap = 4;
constexpr int kMaxTextWidth = 560;  // longer lines wrap
constexpr int kMinWidth = 240;
constexpr int kButtonWidth = 88, kButtonHeight = 28, kButtonGap = 12;

// Positions and sizes in client pixels, worked out before the window exists because the window
// takes its size from them. Drawing and hit testing both read these rectangles, so a click lands
// on what is seen.
struct Layout {
  std::vector<std::string> lines;  // Shift-JIS
  int text_width = 0;
  int width = 0, height = 0;
  int text_top = 0;
  // In the same order as Box::labels, which is indexed alongside.
  std::vector<SDL_Rect> buttons;
};

// The text's lines, each cut where it would pass the widest line allowed (never inside a
// double-byte character).
std::vector<std::string> wrap(Font& font, std::string_view text) {
  // Starting with one empty line keeps lines.back() valid and makes an empty text one line high,
  // which the height sum in lay_out relies on.
  std::vector<std::string> lines(1);
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    int length = 1;
    std::uint16_t code = sjis_char_at(text, i, &length);
    std::string_view piece = text.substr(i, static_cast<std::size_t>(length));
    // Advanced before the branches below, so that their continue statements cannot loop on the
    // same character.
    i += static_cast<std::size_t>(length);
    // Dropped, so that a CR LF pair breaks the line once, at the LF.
    if (code == '\r') continue;
    if (code == '\n') {
      lines.emplace_back();
      width = 0;
      continue;
    }
    // A tab becomes one space in both the measured code and the stored bytes; changing only one
    // would make the width disagree with what is drawn.
    if (code == '\t') {
      code = ' ';
      piece = " ";
    }
    int advance = font.glyph(code).advance;
    // Breaks fall between any two characters, not at words. With advances of 16, 35 characters
    // fill exactly 560 and the 36th starts a new line. The check for an empty line keeps a glyph
    // wider than the limit from leaving a blank line before it.
    if (width + advance > kMaxTextWidth && !lines.back().empty()) {
      lines.emplace_back();
      width = 0;
    }
    lines.back().append(piece);
    width += advance;
  }
  return lines;
}

Layout lay_out(Font& font, std::string_view text, int button_count) {
  Layout l;
  l.lines = wrap(font, text);
  for (const std::string& line : l.lines) l.text_width = std::max(l.text_width, font.text_width(line));
  // Gaps lie only between buttons: two take 2 * 88 + 12 = 188, one takes 88.
  int buttons_width = button_count * kButtonWidth + (button_count - 1) * kButtonGap;
  // A text 300 wide with two buttons gives max(240, 332, 220) = 332; a short text falls back to
  // the minimum of 240.
  l.width = std::max({kMinWidth, l.text_width + 2 * kMargin, buttons_width + 2 * kMargin});
  l.text_top = kMargin;
  // The last line has no gap after it: three lines of a font 16 high take 3 * 20 - 4 = 56. The
  // buttons then start at 16 + 56 + 16 + 4 = 92 and the box is 92 + 28 + 16 = 136 high.
  int text_height = static_cast<int>(l.lines.size()) * (font.height() + kLineGap) - kLineGap;
  int button_top = l.text_top + text_height + kMargin + 4;
  l.height = button_top + kButtonHeight + kMargin;
  // In a box 240 wide, two buttons start at (240 - 188) / 2 = 26 and at 126, leaving 26 on the
  // right as well.
  int x = (l.width - buttons_width) / 2;
  for (int b = 0; b < button_count; ++b) {
    l.buttons.push_back({x, button_top, kButtonWidth, kButtonHeight});
    x += kButtonWidth + kButtonGap;
  }
  return l;
}

void draw_text(SDL_Surface* surface, Font& font, std::string_view text, int x, int top, Uint32 colour) {
  // Glyph runs are placed relative to the baseline while callers give the top of the line, so the
  // ascent is added once here. Each run is a horizontal strip one pixel high.
  int baseline = top + font.ascent();
  for (std::size_t i = 0; i < text.size();) {
    int length = 1;
    std::uint16_t code = sjis_char_at(text, i, &length);
    i += static_cast<std::size_t>(length);
    const Glyph& g = font.glyph(code);
    for (const GlyphRun& run : g.runs) {
      SDL_Rect r{x + run.x, baseline + run.y, run.length, 1};
      SDL_FillRect(surface, &r, colour);
    }
    x += g.advance;
  }
}

void outline(SDL_Surface* surface, const SDL_Rect& r, int thickness, Uint32 colour) {
  // All four sides lie inside the rectangle, so the thicker frame of the focused button does not
  // change its size. They overlap at the corners, which does not show in a single colour.
  SDL_Rect sides[4] = {{r.x, r.y, r.w, thickness},
                       {r.x, r.y + r.h - thickness, r.w, thickness},
                       {r.x, r.y, thickness, r.h},
                       {r.x + r.w - thickness, r.y, thickness, r.h}};
  SDL_FillRects(surface, sides, 4, colour);
}

// Owns neither the window nor the font: drawn_message_box destroys the one and holds the shared
// pointer that keeps the other alive.
struct Box {
  SDL_Window* window = nullptr;
  Font* font = nullptr;
  Layout layout;
  std::vector<std::string> labels;  // Shift-JIS
  int focus = 0;

  void draw() const {
    // Fetched anew for each draw, because SDL invalidates a window's surface when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    auto rgb = [&](Uint8 r, Uint8 g, Uint8 b) { return SDL_MapRGB(surface->format, r, g, b); };
    SDL_FillRect(surface, nullptr, rgb(0xF0, 0xF0, 0xF0));
    int top = layout.text_top;
    for (const std::string& line : layout.lines) {
      draw_text(surface, *font, line, kMargin, top, rgb(0, 0, 0));
      top += font->height() + kLineGap;
    }
    for (std::size_t b = 0; b < layout.buttons.size(); ++b) {
      const SDL_Rect& r = layout.buttons[b];
      SDL_FillRect(surface, &r, rgb(0xE1, 0xE1, 0xE1));
      bool focused = static_cast<int>(b) == focus;
      outline(surface, r, focused ? 2 : 1, focused ? rgb(0x00, 0x78, 0xD7) : rgb(0xAD, 0xAD, 0xAD));
      int w = font->text_width(labels[b]);
      draw_text(surface, *font, labels[b], r.x + (r.w - w) / 2, r.y + (r.h - font->height()) / 2,
                rgb(0, 0, 0));
    }
    // The fills above go to a surface in memory; this call puts them on the screen.
    SDL_UpdateWindowSurface(window);
  }

  // The button under a point of the client area, or -1.
  int button_at(int x, int y) const {
    for (std::size_t b = 0; b < layout.buttons.size(); ++b) {
      const SDL_Rect& r = layout.buttons[b];
      // The right and bottom edges are excluded: a button at x 26 and 88 wide takes 26 to 113.
      if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return static_cast<int>(b);
    }
    return -1;
  }
};

// The window an event is addressed to; 0 for events of no window (quit, devices, ...).
Uint32 event_window(const SDL_Event& e) {
  // Each event type keeps its window id in its own union member, so the type has to be checked
  // before reading it. Types not listed give 0, which is no window's id, and so they go to keep.
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
  }
}

}  // namespace

DrawnBoxTesting& drawn_box_testing() {
  static DrawnBoxTesting testing;
  return testing;
}

void reset_drawn_box_testing() { drawn_box_testing() = DrawnBoxTesting{}; }

std::optional<MessageBoxAnswer> drawn_message_box(
    MessageBoxKind kind, std::string_view title_sjis, std::string_view text_sjis,
    SDL_Window* parent, const std::function<void(const SDL_Event&)>& keep) {
  FontRequest request;
  request.face = "標準ゴシック";
  request.height = 16;
  std::shared_ptr<Font> font = open_font(request);
  // Without a font nothing has been created yet, and the caller can fall back to another kind of
  // box.
  if (!font) return std::nullopt;

  bool question = kind == MessageBoxKind::Question;
  Box box;
  box.font = font.get();
  // The order carries meaning: index 0 is Yes, and the last index is the answer for Escape, the
  // close box and a quit request.
  box.labels = question ? std::vector<std::string>{"はい(Y)", "いいえ(N)"}
                        : std::vector<std::string>{"OK"};
  box.layout = lay_out(*font, text_sjis, static_cast<int>(box.labels.size()));
  // 1 for a question, 0 for a lone OK; the focus keys also use it as the highest index.
  const int cancel = static_cast<int>(box.labels.size()) - 1;

  // Centred over the parent, or on the screen without one.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (parent) {
    int px = 0, py = 0, pw = 0, ph = 0;
    SDL_GetWindowPosition(parent, &px, &py);
    SDL_GetWindowSize(parent, &pw, &ph);
    // A box 332 wide over a parent at 100 that is 640 wide goes to 100 + 154 = 254.
    x = px + (pw - box.layout.width) / 2;
    y = py + (ph - box.layout.height) / 2;
  }
  // Created hidden, so that it can be tied to its parent before it first appears.
  box.window = SDL_CreateWindow(sjis_to_utf8(title_sjis).c_str(), x, y, box.layout.width,
                                box.layout.height,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
  if (!box.window) return std::nullopt;
  if (parent) SDL_SetWindowModalFor(box.window, parent);
  SDL_ShowWindow(box.window);
  SDL_RaiseWindow(box.window);
  box.draw();
  const Uint32 id = SDL_GetWindowID(box.window);
  if (drawn_box_testing().opened)
    drawn_box_testing().opened({id, box.layout.width, box.layout.height, box.layout.buttons});

  int chosen = -1;
  int pressed = -1;  // the button the left button went down on
  while (chosen < 0) {
    // A SIGHUP only sets a flag; this turns it into a quit event. The 100 ms limit on the wait
    // below brings the loop back here even when no event arrives.
    pump_signals();
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 100)) continue;
    // Tested before the window id, because a quit belongs to no window and would otherwise be
    // passed on without closing the box. It goes to keep as well, so the caller still learns of
    // it.
    if (e.type == SDL_QUIT) {
      if (keep) keep(e);
      chosen = cancel;
      continue;
    }
    if (event_window(e) != id) {
      if (keep) keep(e);
      continue;
    }
    switch (e.type) {
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) chosen = cancel;
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          box.draw();
        break;
      case SDL_KEYDOWN:
        // Only a fresh press answers: the auto-repeat of a key held since an earlier box (or
        // the game) would dismiss a row of boxes unread.
        if (e.key.repeat) break;
        switch (e.key.keysym.sym) {
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
          case SDLK_SPACE: chosen = box.focus; break;
          case SDLK_ESCAPE: chosen = cancel; break;
          case SDLK_y: if (question) chosen = 0; break;
          case SDLK_n: if (question) chosen = 1; break;
          // The arrows stop at the ends while Tab wraps round: from button 1 of two, (1 + 1) % 2 =
          // 0. With OK alone, all three leave the focus at 0.
          case SDLK_LEFT: box.focus = std::max(0, box.focus - 1); box.draw(); break;
          case SDLK_RIGHT: box.focus = std::min(cancel, box.focus + 1); box.draw(); break;
          case SDLK_TAB: box.focus = (box.focus + 1) % (cancel + 1); box.draw(); break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A press outside the buttons stores -1, so dragging onto a button and releasing there
        // does not answer.
        if (e.button.button == SDL_BUTTON_LEFT) pressed = box.button_at(e.button.x, e.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          int b = box.button_at(e.button.x, e.button.y);
          // Press and release must meet on the same button. The test for b >= 0 matters because a
          // click on the background gives -1 both times, which would count as equal.
          if (b >= 0 && b == pressed) chosen = b;
          pressed = -1;
        }
        break;
      default:
        break;
    }
  }
  SDL_DestroyWindow(box.window);
  if (!question) return MessageBoxAnswer::Ok;
  // Anything but the first button is No, which covers Escape, the close box and a quit request
  // through cancel.
  return chosen == 0 ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
}

}  // namespace platform::sdl
