// Headless display modes: every size is offered, depths can be refused by a test.
#include <set>

#include "ku/headless/display.h"
#include "platform/headless/headless_backend.h"

namespace {

struct HeadlessDisplay {
  std::set<int> refused;
  kuHeadless::DisplayModeRecord mode;
  int attempts = 0;
};

HeadlessDisplay state;

}  // namespace

namespace platform::headless {

bool set_display_mode(int width, int height, int bits) {
  // Counted before the checks, so refused attempts show in the total too; show_on_desktop does not
  // count.
  ++state.attempts;
  if (width <= 0 || height <= 0 || state.refused.count(bits)) return false;
  state.mode = {width, height, bits};
  return true;
}

bool show_on_desktop(int width, int height) {
  // Depth 0 stands for the desktop here: refuse_display_depth(0, true) makes this call fail while
  // real depths go on working.
  if (width <= 0 || height <= 0 || state.refused.count(0)) return false;
  state.mode = {width, height, 0, true};
  return true;
}

// Clears only the recorded mode. Refusals and the attempt count last until reset_display.
void restore_display_mode() { state.mode = {}; }

}  // namespace platform::headless

namespace kuHeadless {

void refuse_display_depth(int bits, bool refuse) {
  if (refuse) {
    state.refused.insert(bits);
  } else {
    state.refused.erase(bits);
  }
}

DisplayModeRecord current_display_mode() { return state.mode; }
int display_mode_attempts() { return state.attempts; }
void reset_display() { state = HeadlessDisplay{}; }

}  // namespace kuHeadless
