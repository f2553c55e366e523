// The engine's smallest program: its window and message loop, ending on Escape or the close box.
// With --log it notes its start, its first frame, its frame count and how it ended in DEBUG.TXT.
#include <cstring>

#include "ku/system.h"

namespace {

bool log_on = false;
int frames = 0;

// Opens no display: the window, the loop and the limiter are all there is.
void bootstrap() {
  kuSystem::SetFrameRate(75);
  kuSystem::shell.scene = 1;
  kuSystem::shell.prev_scene = 0;
  if (log_on) kuSystem::Log("empty_game: bootstrap");
}

void frame() {
  ++frames;
  if (log_on && kuSystem::shell.first_frame) kuSystem::Log("empty_game: first frame");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--log") == 0) log_on = true;
  }
  int status = kuSystem::Main(argc, argv, {bootstrap, frame});
  if (log_on) {
    kuSystem::Log("empty_game: frames %d", frames);
    kuSystem::Log("empty_game: end status=%d releases=%d close_state=%d", status,
                  kuSystem::shell.releases, kuSystem::shell.close_state);
  }
  return status;
}
