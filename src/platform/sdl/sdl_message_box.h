// Message boxes drawn by the engine itself in an SDL window, with the Japanese fonts it renders text with.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/os.h"

namespace platform::sdl {

// The box as shown: its window, its size and its buttons (Yes then No, or OK alone), in the box's
// client coordinates.
struct DrawnBox {
  Uint32 window_id = 0;
  int width = 0, height = 0;
  std::vector<SDL_Rect> buttons;
};

// Shows a modal box over parent (may be null) and waits for the answer: a click on a button,
// Enter or Space on the focused one (the first at the start), Escape or the close box for the
// last, Left, Right and Tab to move the focus, Y and N; key presses count only when fresh (an
// auto-repeat of a held key does nothing). Every other event taken meanwhile (for
// other windows, devices, a quit request) goes to keep, in order; a quit request also closes the
// box as Escape does. Nothing when no font can be opened or the window cannot be made.
std::optional<MessageBoxAnswer> drawn_message_box(
    MessageBoxKind kind, std::string_view title_sjis, std::string_view text_sjis,
    SDL_Window* parent, const std::function<void(const SDL_Event&)>& keep);

// Test controls: drawn boxes also on SDL's display-less drivers, and a call once a box is on
// screen (tests script the box's input from there). reset puts both back.
struct DrawnBoxTesting {
  bool without_display = false;
  std::function<void(const DrawnBox&)> opened;
};
DrawnBoxTesting& drawn_box_testing();
void reset_drawn_box_testing();

}  // namespace platform::sdl
