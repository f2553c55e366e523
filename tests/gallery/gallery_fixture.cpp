// The gallery scenario fixture: resets the engine and the gallery, starts the real shell, steps frames.
#include "gallery_fixture.h"

#include <algorithm>
#include <cmath>

#include "gallery.h"
#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/headless/sound.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "platform/os.h"

namespace {

char program_name[] = "ku-gallery";
// Writable arrays because argv takes non-const char pointers; the null entry ends the list and is
// not in the count of 1.
char* program_argv[] = {program_name, nullptr};

void reset_everything() {
  kuHeadless::reset_engine();
  gallery::reset();
  // The gallery's data lies in the build directory, beside the program.
  kuHeadless::set_program_directory(KU_BINARY_DIR "/");
}

}  // namespace

void GalleryTest::SetUp() { reset_everything(); }

void GalleryTest::TearDown() {
  // A test that never started the shell has nothing to quit. The loop gives shutdown at most ten
  // steps, so a shell that keeps running cannot hang the test.
  if (started_) {
    kuSystem::Quit();
    for (int n = 0; n < 10 && kuSystem::RunLoopOnce(); ++n) {
    }
    platform::os().stop();
  }
  reset_everything();
}

void GalleryTest::start() {
  ASSERT_TRUE(kuSystem::Start(1, program_argv, {gallery::bootstrap, gallery::frame, "ku-gallery"}));
  started_ = true;
  frames(1);
}

void GalleryTest::frames(int n) {
  // A failed ASSERT returns from this helper only; the calling test carries on with its next line.
  for (int k = 0; k < n; ++k) ASSERT_TRUE(kuSystem::RunLoopOnce()) << "loop ended at step " << k;
}

void GalleryTest::tap(int vk) {
  kuHeadless::press_key(vk);
  frames(3);
  kuHeadless::release_key(vk);
  frames(1);
}

void GalleryTest::open_scene(int index) {
  ASSERT_EQ(gallery::current_scene(), -1);
  const int count = static_cast<int>(gallery::scenes().size());
  // Only Down is pressed, so a scene above the cursor is reached by wrapping past the list's end:
  // with 13 scenes, cursor 4 and index 1, (1 - 4 + 13) % 13 = 10 presses.
  const int steps = (index - gallery::list_cursor() + count) % count;
  for (int i = 0; i < steps; ++i) tap(kuSystem::kVkDown);
  tap(kuSystem::kVkReturn);
  // The covering effect takes ten frames; the scene then opens under the uncovering one.
  for (int n = 0; n < 40 && gallery::current_scene() != index; ++n) frames(1);
  ASSERT_EQ(gallery::current_scene(), index) << "scene " << index << " did not open";
  frames(12);
}

void GalleryTest::back_to_list() {
  tap(kuSystem::kVkEscape);
  for (int n = 0; n < 40 && gallery::current_scene() != -1; ++n) frames(1);
  ASSERT_EQ(gallery::current_scene(), -1) << "Escape did not go back to the list";
  frames(12);
}

float GalleryTest::audio_peak(int ms) {
  std::vector<float> out = kuHeadless::render_audio(ms);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  return peak;
}

std::uint64_t GalleryTest::frame_digest() {
  std::uint64_t h = 1469598103934665603ull;
  // Samples 200 rows of 267 pixels; a change that falls wholly between these points leaves the
  // digest the same.
  for (int y = 0; y < 600; y += 3)
    for (int x = 0; x < 800; x += 3) h = (h ^ kuHeadless::presented_pixel(x, y)) * 1099511628211ull;
  return h;
}

std::uint32_t GalleryTest::screen(int x, int y) {
  // x and y count from the presented picture's top left corner, which need not be the screen's.
  kuHeadless::PresentRect d = kuHeadless::presented_dest();
  return kuHeadless::screen_pixel(d.left + x, d.top + y);
}
