// Drives the installed engine's headless backend from a program of its own: the clock, a key,
// the loop and the recorded error box. Exits 0 when everything behaves, else prints what did not.
#include <cstdio>
#include <cstring>

#include "ku/headless.h"
#include "ku/system.h"

namespace {

int failures = 0;
int frames = 0;
int right_key = 0;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "outside: %s\n", what);
    ++failures;
  }
}

void bootstrap() {
  kuSystem::SetFrameRate(75);
  kuSystem::shell.scene = 1;
  kuSystem::shell.prev_scene = 0;
}

void frame() {
  ++frames;
  kuSystem::KeyState(kuSystem::kVkRight, right_key);
}

}  // namespace

int main(int argc, char** argv) {
  kuHeadless::select();
  kuHeadless::set_clock(0xFFFFFFF0u);
  check(kuSystem::Start(argc, argv, {bootstrap, frame}), "start-up failed");
  check(kuHeadless::window_exists(), "no window");

  kuHeadless::press_key(kuSystem::kVkRight);
  for (int i = 0; i < 5; ++i) kuSystem::RunLoopOnce();
  check(frames == 5, "five loop passes did not run five frames");
  check(right_key == kuSystem::kKeyHeld, "the held key does not read as held");
  check(kuHeadless::clock() < 0x1000u, "the virtual clock did not wrap while frames ran");

  kuSystem::SetWait(11, 100);
  const auto& boxes = kuHeadless::message_boxes();
  check(boxes.size() == 1 && std::strstr(boxes[0].text_utf8.c_str(), "kuSystem::SetWait") &&
            boxes[0].title_utf8 == reinterpret_cast<const char*>(u8"エラー発生"),
        "the error box was not recorded");

  kuHeadless::key_down_event(kuSystem::kVkEscape);
  bool running = true;
  for (int i = 0; i < 10 && running; ++i) running = kuSystem::RunLoopOnce();
  check(!running, "Escape did not end the loop");
  if (failures == 0) std::puts("outside: ok");
  return failures == 0 ? 0 : 1;
}
