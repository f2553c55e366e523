// Every scene of ku-gallery opens from the list, runs 300 frames of scripted keys and closes
// again, with no error box; each shows a frame of its own.
#include <set>
#include <string>

#include "gallery.h"
#include "gallery_fixture.h"
#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/system.h"

namespace {

// Keys the scenes take (Escape and Enter apart), pressed in turn through the 300 frames.
const int kScriptKeys[] = {
    kuSystem::kVkRight, kuSystem::kVkDown, 'P', 'L', kuSystem::kVkLeft, 'Z', 'X', 'Q', 'W',
    'E', 'H', 'A', kuSystem::kVkUp, 'S', 'R', 'K', 'J', '1', '2', '3', 'M', 'O', 'C',
    kuSystem::kVkSpace, kuSystem::kVkSpace, kuSystem::kVkSpace, 'B', 'W', 'E',
};

class GalleryScenes : public GalleryTest, public ::testing::WithParamInterface<int> {};

TEST_P(GalleryScenes, OpensRunsThreeHundredFramesAndCloses) {
  const int index = GetParam();
  start();
  const std::uint64_t list = frame_digest();
  open_scene(index);
  const std::uint64_t opened = frame_digest();
  EXPECT_NE(opened, list) << "scene " << index << " shows the list's frame";
  // 300 frames: a key every 10 frames, held for 4 (the page viewer's arrows while it is on).
  const int key_count = static_cast<int>(sizeof kScriptKeys / sizeof kScriptKeys[0]);
  for (int f = 0; f < 300; f += 10) {
    int vk = kScriptKeys[(f / 10) % key_count];
    kuHeadless::press_key(vk);
    frames(4);
    kuHeadless::release_key(vk);
    frames(6);
    // Sound plays as it would in real time between the frames.
    kuHeadless::render_audio(160);
  }
  EXPECT_EQ(gallery::current_scene(), index) << "the scripted keys left the scene";
  back_to_list();
  EXPECT_TRUE(kuHeadless::message_boxes().empty())
      << "error box: " << kuHeadless::message_boxes().front().text_utf8;
  EXPECT_EQ(kuSystem::shell.error_flag, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, GalleryScenes,
                         ::testing::Range(0, static_cast<int>(gallery::scenes().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Scene" + std::to_string(info.param + 1);
                         });

using GalleryList = GalleryTest;

// Every scene's first frame differs from every other's.
TEST_F(GalleryList, EachSceneShowsAFrameOfItsOwn) {
  start();
  std::set<std::uint64_t> seen = {frame_digest()};
  for (int i = 0; i < static_cast<int>(gallery::scenes().size()); ++i) {
    open_scene(i);
    EXPECT_TRUE(seen.insert(frame_digest()).second) << "scene " << i << " looks like another";
    back_to_list();
  }
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

// The page viewer scrolls 100 pixels a second with Down held, under key capture, and Escape
// turns it off on the way back to the list.
TEST_F(GalleryList, PageViewerScrollsWithTheArrowsAndEscapeLeavesIt) {
  start();
  open_scene(1);
  ASSERT_TRUE(kuDraw::PageViewerOn());
  const float before = kuDraw::presentation.page.scroll;
  kuHeadless::press_key(kuSystem::kVkDown);
  frames(60);
  kuHeadless::release_key(kuSystem::kVkDown);
  frames(2);
  const float moved = kuDraw::presentation.page.scroll - before;
  EXPECT_GT(moved, 80.0f);
  EXPECT_LT(moved, 120.0f);
  back_to_list();
  EXPECT_FALSE(kuDraw::PageViewerOn());
}

// Escape goes back from a scene; on the list it ends the program.
TEST_F(GalleryList, EscapeOnTheListEndsTheProgram) {
  start();
  open_scene(4);
  back_to_list();
  kuHeadless::press_key(kuSystem::kVkEscape);
  bool ended = false;
  for (int n = 0; n < 10 && !ended; ++n) ended = !kuSystem::RunLoopOnce();
  EXPECT_TRUE(ended);
  EXPECT_EQ(kuSystem::shell.close_state, kuSystem::kShutDown);
}

}  // namespace
