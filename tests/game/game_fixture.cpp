// The scenario fixture: resets the engine and the game, starts the real shell, steps frames.
#include "game_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "game/bootstrap.h"
#include "graphics/display.h"
#include "graphics/sprites.h"
#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/headless/display.h"
#include "ku/system.h"
#include "platform/os.h"

namespace {

// Drives the real game loop for scenarios without a player: the engine and game are reset, the
// shell is started with the game's bootstrap and frame callbacks, and frames are then stepped one
// at a time. Between steps a scenario scripts keys and reads the back buffer or the game's global
// state. Since that state is shared by the whole process, it is reset both before and after each
// scenario.
char program_name[] = "picopoko";
char* program_argv[] = {program_name, nullptr};

void reset_everything() {
  kuHeadless::reset_engine();
  game_reset();
  // Wandering is random: every scenario draws the same directions.
  std::srand(1);
}

}  // namespace

void GameTest::SetUp() { reset_everything(); }

void GameTest::TearDown() {
  if (started_) {
    // Quitting needs further loop steps to take effect, so the loop runs until it reports its end,
    // with ten steps as the cap so that teardown cannot hang.
    kuSystem::Quit();
    for (int n = 0; n < 10 && kuSystem::RunLoopOnce(); ++n) {
    }
    platform::os().stop();
  }
  reset_everything();
}

void GameTest::start() {
  ASSERT_TRUE(kuSystem::Start(1, program_argv, {game_bootstrap, game_frame}));
  started_ = true;
  // Seeded again so that frames start from the same random sequence, whatever start-up drew from
  // it.
  std::srand(1);
}

void GameTest::start_and_first_frame() {
  start();
  frames(1);
}

void GameTest::frames(int n) {
  // A failed assertion leaves only this function; the calling scenario carries on.
  for (int k = 0; k < n; ++k) ASSERT_TRUE(kuSystem::RunLoopOnce()) << "loop ended at step " << k;
}

void GameTest::hold(int vk) { kuHeadless::set_key(vk, true); }
void GameTest::release(int vk) { kuHeadless::set_key(vk, false); }

std::uint32_t GameTest::pixel(int x, int y) {
  platform::Surface* back = kuDraw::BackBuffer();
  // In a 16-bit buffer this marker cannot equal a real pixel, which is at most 0xFFFF.
  if (back == nullptr || x < 0 || y < 0 || x >= back->width() || y >= back->height()) return 0xFFFFFFFFu;
  // Rows are pitch bytes apart, which may exceed the width times the pixel size.
  const std::uint8_t* row = back->data() + static_cast<std::size_t>(y) * back->pitch();
  if (back->format().bits == 32) {
    std::uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v;
  }
  std::uint16_t v;
  std::memcpy(&v, row + 2 * x, 2);
  return v;
}

std::uint32_t GameTest::pixel_of_rgb(int r, int g, int b) {
  const platform::PixelFormat f = kuDraw::BackBuffer()->format();
  // Scales an 8-bit channel to its mask by dropping low bits. With mask 0xF800, shift is 11 and
  // bits is 5, so 172 becomes 21 and lands as 0xA800. The mask must be one unbroken run of one to
  // eight set bits; a zero mask would never end the first loop.
  auto place = [](std::uint32_t mask, int value) {
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    std::uint32_t max = mask >> shift;
    int bits = 0;
    while ((max >> bits) & 1u) ++bits;
    return (static_cast<std::uint32_t>(value) >> (8 - bits)) << shift;
  };
  return place(f.red_mask, r) | place(f.green_mask, g) | place(f.blue_mask, b);
}

void GameTest::write_fixture_pictures(const std::filesystem::path& dir, const std::string& skip) {
  namespace fs = std::filesystem;
  fs::create_directories(dir / "BMP");
  struct Picture {
    const char* name;
    int w, h;
    std::uint32_t colour;
    bool corner;  // magenta top-left pixel
  };
  // Rings and arrows are black (transparent); the frame is black inside its window.
  const Picture pictures[] = {
      {"en.BMP", 152, 152, 0x000000, false},
      {"en1.BMP", 300, 300, 0x000000, false},
      {"m_cp.bmp", 640, 80, kChipColour, false},
      {"waku.BMP", 800, 600, kFramePictureColour, false},
      {"biribiri.bmp", 250, 250, kFieldColour, false},
      {"g_a1.bmp", 48, 32, 0xac3232, false},
      {"g_a2.bmp", 32, 48, 0xac3232, false},
      {"Ya.bmp", 48, 12, 0xcbdbfc, false},
      {"atya.bmp", 240, 240, 0x37946e, false},
      {"tate1.bmp", 96, 240, kShieldColour, false},
      {"enemy00_00.bmp", 336, 240, 0xd95763, true},
      {"enemy00_01.bmp", 336, 240, 0x639bff, true},
      {"princess.bmp", 864, 768, kPrincessColour, true},
      {"damenzu1_00.bmp", 504, 336, 0x5fcde4, true},
      {"damenzu1_01.bmp", 504, 336, 0x99e550, true},
      {"damenzu1_02.bmp", 504, 336, 0xdf7126, true},
      {"damenzu_ef00.bmp", 448, 112, 0xeec39a, true},
  };
  for (const Picture& p : pictures) {
    // The match is exact, including case.
    if (skip == p.name) continue;
    const bool frame = std::strcmp(p.name, "waku.BMP") == 0;
    const bool chips = std::strcmp(p.name, "m_cp.bmp") == 0;
    write_bmp(dir / "BMP" / p.name, p.w, p.h, [&](int x, int y) -> std::uint32_t {
      if (p.corner && x == 0 && y == 0) return 0xff00ff;
      // Leaves a border 16 pixels wide at the sides and 12 at top and bottom around a 768 x 576
      // window.
      if (frame && x >= 16 && x < 784 && y >= 12 && y < 588) return 0x000000;
      // Chip 0 has a colour of its own; every other chip shares another.
      if (chips && (x >= 8 || y >= 8)) return kOtherChipColour;
      return p.colour;
    });
  }
}

// The old directory is saved before the change, so nested scopes unwind correctly.
WorkingDir::WorkingDir(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

WorkingDir::~WorkingDir() { std::filesystem::current_path(old_); }

#include "game/companions.h"
#include "game/player.h"

// Positions are top-left corners: 48 is half the player's 96-pixel box and 28 half the companion's
// 56. With player_x 300 and dx -36, x becomes 284, putting the centre at 312, 36 left of 348. The
// companion's state is left as it was.
void place_companion_near_player(int i, float dx, float dy) {
  companions.companion[i].x = player.player_x + 48.0f + dx - 28.0f;
  companions.companion[i].y = player.player_y + 48.0f + dy - 28.0f;
}
