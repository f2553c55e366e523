// Headless display modes: every size is offered, depths can be refused by a test.
#include <set>

#include "ku/headless_display.h"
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
  ++state.attempts;
  if (width <= 0 || height <= 0 || state.refused.count(bits)) return false;
  state.mode = {width, height, bits};
  return true;
}

void restore_display_mode() { state.mode = {}; }

}  // namespace platform::headless

namespace kuHeadless {

void RefuseDisplayDepth(int bits, bool refuse) {
  if (refuse) {
    state.refused.insert(bits);
  } else {
    state.refused.erase(bits);
  }
}

DisplayModeRecord CurrentDisplayMode() { return state.mode; }
int DisplayModeAttempts() { return state.attempts; }
void ResetDisplay() { state = HeadlessDisplay{}; }

}  // namespace kuHeadless
