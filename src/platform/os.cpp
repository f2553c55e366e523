// Backend selection: KU_BACKEND is read once, at the first use of the OS layer.
#include "platform/os.h"

#include "platform/replay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

struct Selection {
  bool chosen = false;
  Backend backend = Backend::Sdl;
  replay::Mode replay = replay::Mode::Off;
  const char* replay_path = nullptr;  // from the environment
};
Selection selection;

void choose_from_environment() {
  selection.chosen = true;
  selection.backend = Backend::Sdl;
  if (const char* file = std::getenv("KU_REPLAY"); file && *file) {
    selection.replay = replay::Mode::Replay;
    selection.replay_path = file;
    selection.backend = Backend::Headless;
    return;
  }
  if (const char* file = std::getenv("KU_RECORD"); file && *file) {
    selection.replay = replay::Mode::Record;
    selection.replay_path = file;
  }
  const char* name = std::getenv("KU_BACKEND");
  if (!name || !*name || std::strcmp(name, "sdl") == 0) return;
  if (std::strcmp(name, "headless") == 0) {
    selection.backend = Backend::Headless;
    return;
  }
  std::fprintf(stderr, "KU_BACKEND=%s is not a backend (sdl, headless); using sdl\n", name);
}

}  // namespace

const Os& os() {
  if (!selection.chosen) choose_from_environment();
  const Os& chosen =
      selection.backend == Backend::Headless ? headless::operations() : sdl::operations();
  if (selection.replay != replay::Mode::Off)
    return replay::wrap(selection.replay, chosen, selection.replay_path);
  return chosen;
}

Backend backend() {
  if (!selection.chosen) choose_from_environment();
  return selection.backend;
}

void select_backend(Backend backend) {
  // The backend left behind gives its OS resources back (a no-op when it never started).
  if (selection.chosen && selection.backend != backend) os().stop();
  selection.chosen = true;
  selection.backend = backend;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build: LeakSanitizer's report ignores what third-party libraries keep for the
// life of the process (libdbus, reached through SDL's session-bus use, frees nothing at exit).
// Everything of our own is still reported. Here because every program links this file.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
