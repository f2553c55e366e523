// Backend selection: KU_BACKEND is read once, at the first use of the OS layer.
#include "platform/os.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

struct Selection {
  bool chosen = false;
  Backend backend = Backend::Sdl;
};
Selection selection;

void choose_from_environment() {
  selection.chosen = true;
  selection.backend = Backend::Sdl;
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
  return selection.backend == Backend::Headless ? headless::operations() : sdl::operations();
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
