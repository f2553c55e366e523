// Scenarios of the world: the map file, the room pictures, room changes, slots and the scroll.
#include <sys/stat.h>

#include <array>
#include <climits>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <string>

#include "game/bootstrap.h"
#include "game/companions.h"
#include "game/player.h"
#include "game/world.h"
#include "game_fixture.h"
#include "graphics/sprites.h"
#include "ku/headless.h"

namespace {

using World = GameTest;

// Puts the world at room (col, row) with the scroll at that room.
void go_to_room(int col, int row) {
  world.room_col = col;
  world.room_row = row;
  world.scroll_x = 768.0f * col;
  world.scroll_y = 576.0f * row;
}

bool all_companions_in(int state) {
  for (int i = 0; i < 3; ++i) {
    if (companions.companion_state[i] != state) return false;
  }
  return true;
}

TEST_F(World, ARoomChangeToTheRightGathersRidesScrollsForOneSecondAndSnaps) {
  start_and_first_frame();
  player.player_x = 740.0f;
  frames(1);
  EXPECT_EQ(world.room_col, 1);
  EXPECT_EQ(world.room_dir, kRoomRight);
  EXPECT_EQ(world.room_scroll, 1);
  EXPECT_EQ(world.shift_speed, -740.0f);
  EXPECT_TRUE(all_companions_in(kGathering));

  // The companions gather on the player in about half a second; nothing scrolls meanwhile.
  const int gathering = frames_until([] { return all_companions_in(kRiding); }, 120);
  ASSERT_GT(gathering, 0) << "the companions never all rode";
  EXPECT_LE(gathering, 60);
  EXPECT_EQ(world.scroll_x, 0.0f);
  EXPECT_EQ(player.player_x, 740.0f);

  // One second of scroll, the player carried at 740 px/s to the left.
  int scrolling = 0;
  while (world.room_dir != kRoomNone && scrolling < 200) {
    frames(1);
    ++scrolling;
    if (world.room_dir != kRoomNone) {
      EXPECT_EQ(world.player_shift_vx, -740.0f);
      EXPECT_EQ(world.scroll_speed_x, 768.0f);
    }
  }
  EXPECT_GE(scrolling, 59);
  EXPECT_LE(scrolling, 63);
  EXPECT_EQ(world.room_scroll, 0);
  EXPECT_EQ(world.scroll_x, 768.0f);
  EXPECT_EQ(world.scroll_y, 0.0f);
  EXPECT_NEAR(player.player_x, 0.0f, 15.0f);
  EXPECT_EQ(player.player_y, 430.0f);
  // Back in a room, the companions spread to their slots and come to rest.
  EXPECT_TRUE(all_companions_in(kSpreading));
  const int spread = frames_until([] { return all_companions_in(kResting); }, 300);
  EXPECT_GT(spread, 0);
}

// Gathering and riding companions pass through enemies: a companion held up between the archer
// and the shield enemy still reaches the player for the scroll.
TEST_F(World, DuringARoomChangeNoEnemyBlocksTheCompanions) {
  start_and_first_frame();
  Companion& c = companions.companion[1];
  // Centre (364, 296): within 39 pixels of the archer's centre (364, 264).
  c.x = 336;
  c.y = 268;
  companions.companion_state[1] = kFollowing;
  companions.companion_slot[1] = 0;
  frames(10);
  ASSERT_EQ(c.blocked, 1);
  ASSERT_EQ(c.y, 268.0f);
  player.player_x = 740.0f;
  frames(1);
  ASSERT_EQ(companions.companion_state[1], kGathering);
  for (const Companion& other : companions.companion) EXPECT_EQ(other.blocked, 0);
  EXPECT_GT(frames_until([] { return all_companions_in(kRiding); }, 120), 0);
}

// The scroll waits for every companion: with one of them not riding, the world and the player
// stay where they are.
TEST_F(World, WithACompanionThatNeverRidesTheWorldStaysStill) {
  start_and_first_frame();
  player.player_x = 740.0f;
  frames(1);
  ASSERT_EQ(world.room_scroll, 1);
  companions.companion_state[2] = kWaiting;
  companions.companion[2].x = 20;
  companions.companion[2].y = 20;
  frames(180);
  EXPECT_EQ(companions.companion_state[0], kRiding);
  EXPECT_EQ(companions.companion_state[1], kRiding);
  EXPECT_EQ(companions.companion_state[2], kWaiting);
  EXPECT_EQ(world.room_scroll, 1);
  EXPECT_EQ(world.room_dir, kRoomRight);
  EXPECT_EQ(world.scroll_x, 0.0f);
  EXPECT_EQ(world.scroll_done_x, 0.0f);
  EXPECT_EQ(player.player_x, 740.0f);
}

struct EdgeCase {
  const char* name;
  int col, row;
  float x, y;
  int dir;               // expected room_dir after one frame
  int new_col, new_row;  // expected room
};

class RoomEdges : public GameTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(RoomEdges, ChangeRoomOnlyPastTheThresholdsAndInsideTheWorld) {
  const EdgeCase& c = GetParam();
  start_and_first_frame();
  go_to_room(c.col, c.row);
  player.player_x = c.x;
  player.player_y = c.y;
  frames(1);
  EXPECT_EQ(world.room_dir, c.dir);
  EXPECT_EQ(world.room_col, c.new_col);
  EXPECT_EQ(world.room_row, c.new_row);
  EXPECT_EQ(world.room_scroll, c.dir != kRoomNone ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoomEdges,
    ::testing::Values(
        EdgeCase{"left_edge_of_the_world", 0, 2, -40, 200, kRoomNone, 0, 2},
        EdgeCase{"top_edge_of_the_world", 2, 0, 300, -40, kRoomNone, 2, 0},
        EdgeCase{"right_edge_of_the_world", 5, 2, 740, 200, kRoomNone, 5, 2},
        EdgeCase{"bottom_edge_of_the_world", 2, 5, 300, 545, kRoomNone, 2, 5},
        EdgeCase{"exactly_right", 2, 2, 736, 200, kRoomNone, 2, 2},
        EdgeCase{"exactly_left", 2, 2, -32, 200, kRoomNone, 2, 2},
        EdgeCase{"exactly_top", 2, 2, 300, -36, kRoomNone, 2, 2},
        EdgeCase{"exactly_bottom", 2, 2, 300, 540, kRoomNone, 2, 2},
        EdgeCase{"past_right", 2, 2, 736.5f, 200, kRoomRight, 3, 2},
        EdgeCase{"past_left", 2, 2, -32.5f, 200, kRoomLeft, 1, 2},
        EdgeCase{"past_top", 2, 2, 300, -36.5f, kRoomUp, 2, 1},
        EdgeCase{"past_bottom", 2, 2, 300, 540.5f, kRoomDown, 2, 3},
        EdgeCase{"top_and_right_together", 1, 1, 740, -40, kRoomUp, 1, 0},
        EdgeCase{"bottom_and_left_together", 1, 1, -40, 545, kRoomDown, 1, 2},
        EdgeCase{"right_at_the_top_edge", 1, 0, 740, -40, kRoomRight, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Companions far behind the player when she crosses an edge: hundreds of pixels back along the
// direction of travel and some pixels off her line, on either side. Each gathering step ends on
// her centre at the most, so they all ride within a second and the change ends a second later.
struct FarGathering {
  const char* name;
  float player_x, player_y;
  int dir;
  float along, off;  // companions' centres: `along` behind her centre, `off` across her line
};

void PrintTo(const FarGathering& g, std::ostream* os) { *os << g.name; }

class FarCompanions : public GameTest, public ::testing::WithParamInterface<FarGathering> {};

TEST_P(FarCompanions, RideWithinOneSecondAndTheChangeEndsASecondLater) {
  const FarGathering& g = GetParam();
  start_and_first_frame();
  go_to_room(2, 2);
  player.player_x = g.player_x;
  player.player_y = g.player_y;
  // Behind her: against the direction of travel.
  const float back_x = g.dir == kRoomRight ? -1.0f : g.dir == kRoomLeft ? 1.0f : 0.0f;
  const float back_y = g.dir == kRoomDown ? -1.0f : g.dir == kRoomUp ? 1.0f : 0.0f;
  const bool horizontal = back_x != 0.0f;
  const float spread[3] = {0.0f, 60.0f, -45.0f};  // three different distances along the line
  for (int i = 0; i < 3; ++i) {
    const float along = g.along + spread[i];
    const float off = g.off + (i == 2 ? -2.0f : static_cast<float>(i));
    place_companion_near_player(i, horizontal ? back_x * along : off,
                                horizontal ? off : back_y * along);
  }
  frames(1);
  ASSERT_EQ(world.room_dir, g.dir);
  const int riding = frames_until([] { return all_companions_in(kRiding); }, 240);
  ASSERT_GT(riding, 0) << "the companions never all rode";
  EXPECT_LE(riding, 60);
  // The scroll then takes its second, as in every change.
  const int scrolled = frames_until([] { return world.room_dir == kRoomNone; }, 240);
  EXPECT_GE(scrolled, 59);
  EXPECT_LE(scrolled, 63);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FarCompanions,
    ::testing::Values(FarGathering{"right_below", 740, 200, kRoomRight, 737, 12},
                      FarGathering{"right_above", 740, 200, kRoomRight, 737, -12},
                      FarGathering{"left_below", -40, 200, kRoomLeft, 737, 12},
                      FarGathering{"left_above", -40, 200, kRoomLeft, 737, -12},
                      FarGathering{"up_right", 300, -40, kRoomUp, 737, 12},
                      FarGathering{"up_left", 300, -40, kRoomUp, 737, -12},
                      FarGathering{"down_right", 300, 545, kRoomDown, 737, 12},
                      FarGathering{"down_left", 300, 545, kRoomDown, 737, -12},
                      FarGathering{"right_far_and_wide", 740, 200, kRoomRight, 780, 30},
                      FarGathering{"down_nine_off", 300, 545, kRoomDown, 700, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(World, AnUpwardChangeGivesCompanionsAtX300_400_500TheSlots3_0_1) {
  start_and_first_frame();
  go_to_room(2, 2);
  const float xs[3] = {300, 400, 500};
  for (int i = 0; i < 3; ++i) {
    companions.companion[i].x = xs[i];
    companions.companion[i].y = 250;
  }
  player.player_y = -40.0f;
  frames(1);
  ASSERT_EQ(world.room_dir, kRoomUp);
  EXPECT_EQ(companions.companion_slot[0], 3);
  EXPECT_EQ(companions.companion_slot[1], 0);
  EXPECT_EQ(companions.companion_slot[2], 1);
  EXPECT_TRUE(all_companions_in(kGathering));
}

TEST(Slots, EachCompanionGetsADifferentSlotByItsPlaceAcrossTheMove) {
  struct Case {
    int code;
    float coord[3];  // x for codes 0 and 1, y for 2 and 3
    int slots[3];
  } cases[] = {
      {0, {300, 400, 500}, {3, 0, 1}},
      {1, {300, 400, 500}, {3, 2, 1}},
      {2, {100, 200, 300}, {0, 1, 2}},
      {3, {300, 200, 100}, {2, 3, 0}},
      {0, {500, 400, 300}, {1, 0, 3}},
      // Ties: the lower index counts as the larger one, and as the smaller of the other two.
      {0, {400, 400, 400}, {1, 3, 0}},
      {2, {100, 300, 300}, {0, 2, 1}},
  };
  for (const Case& c : cases) {
    companions_reset();
    for (int i = 0; i < 3; ++i) {
      companions.companion[i].x = c.code <= 1 ? c.coord[i] : 0.0f;
      companions.companion[i].y = c.code <= 1 ? 0.0f : c.coord[i];
    }
    companion_slots_assign(c.code);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(companions.companion_slot[i], c.slots[i]) << c.code << " " << i;
  }
  companions_reset();
}

// Reads `text` as a map file into a fresh world.
int read_map_text(const std::string& text) {
  world_reset();
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  const int n = map_read(f);
  std::fclose(f);
  return n;
}

TEST(MapFile, ShortFilesRepeatTheirLastNumberAndTextThatIsNotANumberEndsTheMap) {
  struct Case {
    const char* name;
    std::string text;
    int read;
    std::int32_t first3[3];
    std::int32_t last;
  } cases[] = {
      {"empty", "", 0, {0, 0, 0}, 0},
      {"three", "1 2 3", 3, {1, 2, 3}, 3},
      {"line_breaks_mean_nothing", "  -5\n\n12\t7\r\n", 3, {-5, 12, 7}, 7},
      {"not_a_number", "7 x 9", 1, {7, 7, 7}, 7},
      {"sign_alone", "4 - 9", 1, {4, 4, 4}, 4},
      {"beyond_int", "99999999999 -99999999999", 2, {INT_MAX, INT_MIN, INT_MIN}, INT_MIN},
      // Saved by an editor with a UTF-8 byte-order mark: the mark is not part of the numbers.
      {"byte_order_mark", "\xEF\xBB\xBF" "8 -2 6", 3, {8, -2, 6}, 6},
      {"byte_order_mark_alone", "\xEF\xBB\xBF", 0, {0, 0, 0}, 0},
      {"mark_not_at_the_start", "5 \xEF\xBB\xBF 6", 1, {5, 5, 5}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_map_text(c.text), c.read);
    EXPECT_EQ(world.map_data[0][0], c.first3[0]);
    EXPECT_EQ(world.map_data[0][1], c.first3[1]);
    EXPECT_EQ(world.map_data[0][2], c.first3[2]);
    EXPECT_EQ(world.map_data[kMapRows - 1][kMapColumns - 1], c.last);
  }
  world_reset();
}

TEST(MapFile, NumbersBeyondTheTableAreNotRead) {
  std::string text;
  const int total = kMapRows * kMapColumns;
  text.reserve(static_cast<std::size_t>(total + 10) * 4);
  for (int k = 0; k < total + 10; ++k) text += std::to_string(k % 1000) + ' ';
  EXPECT_EQ(read_map_text(text), total);
  EXPECT_EQ(world.map_data[1][0], kMapColumns % 1000);
  EXPECT_EQ(world.map_data[kMapRows - 1][kMapColumns - 1], (total - 1) % 1000);

  // The file is taken in only as far as the numbers go: a long tail stays unread.
  const std::size_t numbers = text.size();
  text.append(std::size_t{8} << 20, '7');
  world_reset();
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
  std::rewind(f);
  EXPECT_EQ(map_read(f), total);
  EXPECT_LT(std::ftell(f), static_cast<long>(numbers + (std::size_t{1} << 20)));
  std::fclose(f);
  world_reset();
}

// The colour of a room picture's pixel, raw.
std::uint32_t room_pixel(int col, int row, int x, int y) {
  platform::Surface* s = kuDraw::ObjectSurface(pictures.obj_room[col][row]);
  if (s == nullptr) return 0xFFFFFFFFu;
  const std::uint8_t* p = s->data() + static_cast<std::size_t>(y) * s->pitch();
  if (s->format().bits == 32) {
    std::uint32_t v;
    std::memcpy(&v, p + 4 * x, 4);
    return v;
  }
  std::uint16_t v;
  std::memcpy(&v, p + 2 * x, 2);
  return v;
}

struct MapScenario {
  const char* name;
  const char* file_text;  // nullptr: no map file
};

class MapLoad : public GameTest, public ::testing::WithParamInterface<MapScenario> {};

// Fixture sheet: chip 0 in the chip colour, every other chip in another colour.
TEST_P(MapLoad, TheRoomsAreDrawnOnTheFirstFrameFromWhatTheFileHolds) {
  const MapScenario& sc = GetParam();
  TempDir pictures_dir, work_dir;
  write_fixture_pictures(pictures_dir.path());
  kuHeadless::set_program_directory(pictures_dir.path().string() + "/");
  if (sc.file_text) {
    std::ofstream(work_dir.path() / "map_data.txt") << sc.file_text;
  }
  WorkingDir in(work_dir.path());
  start_and_first_frame();
  ASSERT_TRUE(world.map_loaded);

  const std::uint32_t chip0 = pixel_of_rgb(0x6a, 0xbe, 0x30);
  const std::uint32_t other = pixel_of_rgb(0x30, 0x60, 0x82);
  if (sc.file_text == nullptr) {
    // Every cell stays 0: every room is chip 0 throughout.
    EXPECT_EQ(world.map_data[200][300], 0);
    for (auto [col, row, x, y] : {std::array{0, 0, 0, 0}, {2, 3, 400, 300}, {5, 5, 767, 575}}) {
      EXPECT_EQ(room_pixel(col, row, x, y), chip0) << col << "," << row;
    }
  } else {
    // "0 1 -5 99999": cell 0 is chip 0, cell 1 chip 1, cell 2 a negative chip, and the rest
    // repeat a chip beyond the sheet; chips outside the sheet draw nothing (the cleared 0 stays).
    EXPECT_EQ(world.map_data[0][1], 1);
    EXPECT_EQ(world.map_data[0][2], -5);
    EXPECT_EQ(world.map_data[431][575], 99999);
    EXPECT_EQ(room_pixel(0, 0, 3, 3), chip0);
    EXPECT_EQ(room_pixel(0, 0, 11, 3), other);
    EXPECT_EQ(room_pixel(0, 0, 19, 3), 0u);
    EXPECT_EQ(room_pixel(0, 0, 27, 3), 0u);
    EXPECT_EQ(room_pixel(5, 5, 700, 500), 0u);
  }
  // The current room shows inside the frame, its top-left corner at (16, 12).
  EXPECT_EQ(pixel(16 + 200, 12 + 300), sc.file_text == nullptr ? chip0 : 0u);
}

// A FIFO named map_data.txt would block the first frame (opening it waits for a writer, and
// Escape is never read): it is refused with an error and the rooms are drawn from chip 0.
TEST_F(GameTest, AMapThatIsNotARegularFileIsRefused) {
  TempDir pictures_dir, work_dir;
  write_fixture_pictures(pictures_dir.path());
  kuHeadless::set_program_directory(pictures_dir.path().string() + "/");
  const std::string fifo = (work_dir.path() / "map_data.txt").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  WorkingDir in(work_dir.path());
  kuHeadless::clear_message_boxes();
  start_and_first_frame();
  ASSERT_TRUE(world.map_loaded);
  ASSERT_EQ(kuHeadless::message_boxes().size(), 1u);
  EXPECT_EQ(kuHeadless::message_boxes()[0].text_sjis,
            "map_load : map_data.txt が通常のファイルではありません");
  EXPECT_EQ(world.map_data[200][300], 0);
  EXPECT_EQ(room_pixel(2, 3, 400, 300), pixel_of_rgb(0x6a, 0xbe, 0x30));
}

INSTANTIATE_TEST_SUITE_P(Files, MapLoad,
                         ::testing::Values(MapScenario{"missing", nullptr},
                                           MapScenario{"short", "0 1 -5 99999"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
