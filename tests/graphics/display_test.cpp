// Display set-up and release: pixel-format description, window and full-screen modes with the
// depth fallback, internal sprites, memory types, effect tables.
#include "gfx_fixture.h"
#include "graphics/blit.h"
#include "graphics/effects/tables.h"
#include "platform/os.h"

namespace {

using gfx_test::Gfx;
using platform::Placement;

// DerivePixelInfo works from the format alone, so this is a plain TEST that needs no display. The
// half mask keeps half of a channel's maximum in that channel's place. For 565 that is 15 << 11,
// 31 << 5 and 15, together 0x7BEF, and half2 is two such pixels side by side. For 8888 half2 also
// fills the unused top byte.
TEST(PixelInfo, DerivedValuesForEachFormat) {
  // place differs from shift just for the green of 565. A five-bit level moved up by 6 lands in
  // the top five of the six green bits, so 31 becomes 31 << 6 = 0x7C0 inside the mask 0x7E0.
  struct Case {
    platform::PixelFormat format;
    int shift[3];
    std::uint32_t max[3];
    int place[3];
    std::uint32_t half, half2, white;
  } cases[] = {
      {platform::PixelFormat::rgb565(), {11, 5, 0}, {31, 63, 31}, {11, 6, 0}, 0x7BEF, 0x7BEF7BEF,
       0xFFFF},
      {platform::PixelFormat::rgb555(), {10, 5, 0}, {31, 31, 31}, {10, 5, 0}, 0x3DEF, 0x3DEF3DEF,
       0x7FFF},
      {platform::PixelFormat::xrgb8888(), {16, 8, 0}, {255, 255, 255}, {16, 8, 0}, 0x7F7F7F,
       0x7F7F7F7F, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    const kuDraw::PixelInfo p = kuDraw::DerivePixelInfo(c.format);
    EXPECT_EQ((std::vector<int>{p.shift_r, p.shift_g, p.shift_b}),
              (std::vector<int>{c.shift[0], c.shift[1], c.shift[2]}));
    EXPECT_EQ((std::vector<std::uint32_t>{p.max_r, p.max_g, p.max_b}),
              (std::vector<std::uint32_t>{c.max[0], c.max[1], c.max[2]}));
    EXPECT_EQ((std::vector<int>{p.place_r, p.place_g, p.place_b}),
              (std::vector<int>{c.place[0], c.place[1], c.place[2]}));
    // The masks are compared with the input format itself, since they must pass through unchanged.
    EXPECT_EQ((std::vector<std::uint32_t>{p.mask_r, p.mask_g, p.mask_b}),
              (std::vector<std::uint32_t>{c.format.red_mask, c.format.green_mask,
                                          c.format.blue_mask}));
    EXPECT_EQ(p.half_mask, c.half);
    EXPECT_EQ(p.half_mask2, c.half2);
    EXPECT_EQ(p.white, c.white);
    EXPECT_EQ(p.bits, c.format.bits);
  }
}

TEST_F(Gfx, WindowModeSetsUpTheBackBufferInternalSpritesAndState) {
  // The desktop depth is set to differ from the back buffer's 16 bits. The shell must report 24
  // while the surfaces stay rgb565.
  kuHeadless::set_color_depth(24);
  // A client area away from the origin tells the two present rectangles apart: the source starts
  // at 0, 0, and the destination runs from 10, 20 to 10 + 800, 20 + 600.
  kuSystem::shell.client_x = 10;
  kuSystem::shell.client_y = 20;
  // The error flag and the name in record 7 are stale values planted before the call. Screen has
  // to clear both.
  kuSystem::shell.error_flag = 1;
  kuDraw::sprites.records[7].name[0] = 'x';
  ASSERT_EQ(kuDraw::Screen(800, 600, 1), 1);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(kuSystem::shell.error_flag, 0);
  EXPECT_EQ(kuSystem::shell.display_depth, 24);
  EXPECT_TRUE(kuDraw::display.clipper);
  // Window mode must leave the monitor's mode alone, so not even one attempt is counted.
  EXPECT_EQ(kuHeadless::display_mode_attempts(), 0);

  ASSERT_NE(kuDraw::BackBuffer(), nullptr);
  ASSERT_NE(kuDraw::PrimarySurface(), nullptr);
  EXPECT_EQ(back().width(), 800);
  EXPECT_EQ(back().height(), 600);
  EXPECT_EQ(back().format(), platform::PixelFormat::rgb565());
  EXPECT_EQ(back().placement(), Placement::Display);
  EXPECT_EQ(kuDraw::clip.left, 0);
  EXPECT_EQ(kuDraw::clip.right, 800);
  EXPECT_EQ(kuDraw::clip.bottom, 600);
  EXPECT_EQ(kuDraw::display.present_source, (platform::Rect{0, 0, 800, 600}));
  EXPECT_EQ(kuDraw::display.present_dest, (platform::Rect{10, 20, 810, 620}));
  EXPECT_EQ(kuDraw::display.stretch, 1);

  // The digits are full-width and EXPECT_STREQ compares bytes, so this source file's encoding has
  // to match that of the names Screen writes.
  const char* names[4] = {"内部用１", "内部用２", "内部用３", "内部用４"};
  const Placement placements[4] = {Placement::Display, Placement::Display, Placement::System,
                                   Placement::System};
  for (int n = 0; n < 4; ++n) {
    const kuDraw::SpriteRecord& r = kuDraw::sprites.records[n];
    EXPECT_STREQ(r.name, names[n]);
    ASSERT_TRUE(r.surface);
    EXPECT_EQ(r.surface->placement(), placements[n]) << n;
    EXPECT_EQ(r.width, 800);
    EXPECT_EQ(r.height, 600);
    EXPECT_TRUE(r.surface->has_color_key());
    // Key 0 is held twice, by the surface and by the record, and the two must agree.
    EXPECT_EQ(r.surface->color_key(), 0u);
    EXPECT_EQ(r.color_key, 0);
    EXPECT_EQ(r.reload_mode, 2);
  }
  EXPECT_EQ(kuDraw::sprites.records[7].name[0], '\0');
  // The shell's waits and key state start afresh.
  EXPECT_EQ(kuSystem::timing.deadline[0], kuSystem::kWaitDisarmed);
  EXPECT_EQ(kuSystem::timing.deadline[kuSystem::kDelaySlot], kuSystem::kWaitDisarmed);
}

TEST_F(Gfx, MemoryTypesPlaceTheSurfaces) {
  // back covers the back buffer and the primary surface, buffer covers objects 0 and 1, and font
  // covers objects 2 and 3. Type 3 differs from type 1 just in moving the buffers to system
  // memory, and the font objects are there for all four types.
  struct Case {
    int type;
    Placement back, buffer, font;
  } cases[] = {
      {1, Placement::Display, Placement::Display, Placement::System},
      {3, Placement::Display, Placement::System, Placement::System},
      {0, Placement::System, Placement::System, Placement::System},
      {2, Placement::System, Placement::System, Placement::System},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(kuDraw::Screen(64, 48, c.type), 1);
    EXPECT_EQ(back().placement(), c.back) << c.type;
    EXPECT_EQ(kuDraw::PrimarySurface()->placement(), c.back) << c.type;
    EXPECT_EQ(object(0).placement(), c.buffer) << c.type;
    EXPECT_EQ(object(1).placement(), c.buffer) << c.type;
    EXPECT_EQ(object(2).placement(), c.font) << c.type;
    EXPECT_EQ(object(3).placement(), c.font) << c.type;
    // Releasing here makes the next memory type start from no display instead of from the surfaces
    // of this one.
    kuDraw::ReleaseScreen();
  }
}

TEST_F(Gfx, FullScreenFallsBackFrom32To16WithoutAMessage) {
  kuSystem::shell.full_screen = 1;
  // Depths are given in order of preference. With 32 refused, 16 succeeds on the second attempt,
  // and the third entry is not reached.
  kuDraw::SetDisplayDepth(32, 16, 0);
  kuHeadless::refuse_display_depth(32, true);
  ASSERT_EQ(kuDraw::Screen(800, 600, 1), 1);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(kuSystem::shell.display_depth, 16);
  EXPECT_EQ(kuHeadless::display_mode_attempts(), 2);
  EXPECT_EQ(kuHeadless::current_display_mode().bits, 16);
  EXPECT_EQ(kuHeadless::current_display_mode().width, 800);
  // Window mode sets a clipper, full screen must not.
  EXPECT_FALSE(kuDraw::display.clipper);
  kuDraw::ReleaseScreen();
  // Zero bits in the headless record mean that no display mode is in force, which shows that the
  // release gave the mode back.
  EXPECT_EQ(kuHeadless::current_display_mode().bits, 0);
}

TEST_F(Gfx, FullScreenTriesTheThirdDepthThenReportsAndShowsOnTheDesktop) {
  kuSystem::shell.full_screen = 1;
  kuDraw::SetDisplayDepth(32, 24, 16);
  kuHeadless::refuse_display_depth(32, true);
  kuHeadless::refuse_display_depth(24, true);
  ASSERT_EQ(kuDraw::Screen(800, 600, 1), 1);
  EXPECT_EQ(kuSystem::shell.display_depth, 16);
  // Attempts at 32, 24 and 16 make three. The last succeeds, so the desktop fallback is not used.
  EXPECT_EQ(kuHeadless::display_mode_attempts(), 3);
  EXPECT_FALSE(kuHeadless::current_display_mode().on_desktop);

  // No depth at all: the failure is reported, then the picture goes full screen on the desktop's
  // own mode, and the display is set up as usual.
  kuHeadless::refuse_display_depth(16, true);
  // The earlier refusals of 32 and 24 still hold, so no listed depth is left to succeed. Screen is
  // also called here without a release of the previous display.
  kuDraw::SetDisplayDepth(32, 0, 16);
  // The return value is 1 although a message was recorded and the error flag set. A caller learns
  // of the failed mode change from those two, not from the result.
  EXPECT_EQ(kuDraw::Screen(800, 600, 1), 1);
  EXPECT_EQ(errors(), std::vector<std::string>{"kuDraw::Screen : 解像度が変更できません"});
  EXPECT_EQ(kuSystem::shell.error_flag, 1);
  ASSERT_NE(kuDraw::BackBuffer(), nullptr);
  EXPECT_EQ(back().width(), 800);
  const kuHeadless::DisplayModeRecord desktop = kuHeadless::current_display_mode();
  EXPECT_TRUE(desktop.on_desktop);
  EXPECT_EQ(desktop.width, 800);
  EXPECT_EQ(desktop.height, 600);
  kuDraw::ReleaseScreen();
  EXPECT_FALSE(kuHeadless::current_display_mode().on_desktop);

  // Not even that: nothing is set up, and releasing what little exists is safe, twice.
  kuHeadless::refuse_display_depth(0, true);
  // In the headless refusals depth 0 stands for the desktop's own mode. With that refused as well
  // as the three depths, Screen returns 0 and leaves no back buffer.
  EXPECT_EQ(kuDraw::Screen(800, 600, 1), 0);
  EXPECT_EQ(kuDraw::BackBuffer(), nullptr);
  EXPECT_FALSE(kuHeadless::current_display_mode().on_desktop);
  kuDraw::ReleaseScreen();
  EXPECT_EQ(kuHeadless::current_display_mode().bits, 0);
  kuDraw::ReleaseScreen();
}

TEST_F(Gfx, SizeFromTheShellAndASizeTheLayerCannotHold) {
  kuSystem::shell.screen_width = 320;
  kuSystem::shell.screen_height = 200;
  // A width of -1 takes both dimensions from the shell, and the height passed with it is ignored:
  // 0 here still gives 200.
  ASSERT_EQ(kuDraw::Screen(-1, 0, 1), 1);
  EXPECT_EQ(back().width(), 320);
  EXPECT_EQ(back().height(), 200);
  EXPECT_EQ(kuDraw::display.screen_width, 320);
  kuDraw::ReleaseScreen();
  // A width of 0 is taken literally, unlike -1. Creating the surface then fails and Screen returns
  // 0 with a message.
  EXPECT_EQ(kuDraw::Screen(0, 0, 1), 0);
  EXPECT_EQ(errors(), std::vector<std::string>{"kuDraw::Screen : 表画面が生成できません"});
}

// The size the shell reads back (window rectangle, cursor confinement).
TEST_F(Gfx, ScreenSizeReadsBackWhatTheSetUpTook) {
  // Starting from -1 proves that GetScreenSize writes zeros when there is no display, rather than
  // leaving its outputs untouched.
  int w = -1, h = -1;
  kuDraw::GetScreenSize(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  ASSERT_EQ(kuDraw::Screen(640, 480, 1), 1);
  kuDraw::GetScreenSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  kuDraw::ReleaseScreen();
  ASSERT_EQ(kuDraw::Screen(-1, 0, 1), 1);  // the shell's 800 x 600
  kuDraw::GetScreenSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

TEST_F(Gfx, ReleaseEmptiesEveryRecordOnceAndASecondReleaseDoesNothing) {
  ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
  const int a = kuDraw::CreateObject(8, 8, 2);
  // The internal sprites hold records 0 to 3, so the first created object gets 4.
  ASSERT_EQ(a, 4);
  // Set by hand so that the release has a non-zero value to clear.
  kuDraw::sprites.records[a].from_pack = 1;
  kuDraw::ReleaseScreen();
  EXPECT_EQ(kuDraw::BackBuffer(), nullptr);
  EXPECT_EQ(kuDraw::PrimarySurface(), nullptr);
  // The first and last internal sprites and the created one stand for both kinds of record.
  for (int n : {0, 3, a}) {
    const kuDraw::SpriteRecord& r = kuDraw::sprites.records[n];
    EXPECT_FALSE(r.surface);
    EXPECT_EQ(r.name[0], '\0');
    EXPECT_EQ(r.from_pack, 0);
    EXPECT_EQ(r.width, 0);
  }
  kuDraw::ReleaseScreen();
  EXPECT_FALSE(kuDraw::display.set_up);
}

TEST_F(Gfx, ReleaseMinimisesTheWindowOnlyInFullScreenWithOrWithoutADisplay) {
  struct Case {
    const char* what;
    int full_screen, desktop_size;
    bool set_up;
    bool minimised;
  } cases[] = {
      {"window mode", 0, 0, true, false},
      {"full screen", 1, 0, true, true},
      {"full screen, no display", 1, 0, false, true},
      {"desktop-size window", 0, 1, true, true},
  };
  for (const Case& c : cases) {
    // The case before may have left the window minimised. A reset and a new visible window give
    // this case a clean start, which is checked again just before the release.
    kuHeadless::reset();
    platform::WindowDesc desc;
    desc.client_width = 64;
    desc.client_height = 48;
    desc.visible = true;
    ASSERT_TRUE(platform::os().create_window(desc));
    kuSystem::shell.full_screen = c.full_screen;
    kuSystem::shell.desktop_size = c.desktop_size;
    // One case skips Screen on purpose: the release must minimise a full-screen window even when
    // no display was set up.
    if (c.set_up) {
      ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1) << c.what;
    }
    EXPECT_FALSE(kuHeadless::window_minimized()) << c.what;
    kuDraw::ReleaseScreen();
    EXPECT_EQ(kuHeadless::window_minimized(), c.minimised) << c.what;
  }
  // The other copy's raise request brings it back.
  platform::os().raise_window();
  EXPECT_FALSE(kuHeadless::window_minimized());
  kuSystem::shell.full_screen = 0;
  kuSystem::shell.desktop_size = 0;
}

TEST_F(Gfx, PixelFormatFromTheEnvironmentAndTheTablesBuiltForIt) {
  struct Case {
    const char* setting;
    platform::PixelFormat format;
    bool tables;
  } cases[] = {{"565", platform::PixelFormat::rgb565(), true},
               {"555", platform::PixelFormat::rgb555(), true},
               {"8888", platform::PixelFormat::xrgb8888(), false}};
  for (const Case& c : cases) {
    kuDraw::ResetCore();
    // The variable has to be in place before Screen chooses the surface format. The last argument,
    // 1, lets it replace the value of the previous case.
    setenv("KU_PIXEL_FORMAT", c.setting, 1);
    ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
    EXPECT_EQ(back().format(), c.format) << c.setting;
    EXPECT_EQ(object(3).format(), c.format) << c.setting;
    EXPECT_EQ(kuDraw::display.pixel.white, kuDraw::DerivePixelInfo(c.format).white);
    // The 16-bit tables are built for 565 and 555 but not for 8888, while the sine table is there
    // for all three.
    EXPECT_EQ(kuDraw::tables.built_16bit, c.tables) << c.setting;
    EXPECT_EQ(kuDraw::tables.sine[90], 360);
    kuDraw::ReleaseScreen();
  }
}

TEST_F(Gfx, EffectTablesFor565) {
  // A fixed seed makes values drawn from rand() repeat from run to run, so the counts further down
  // do not vary.
  std::srand(1);
  ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
  const kuDraw::EffectTables& t = kuDraw::tables;
  // Pure white and a pixel with red 31, green 62 (5-bit 31), blue 1.
  EXPECT_EQ(t.component[0xFFFF].r, 31);
  EXPECT_EQ(t.component[0xFFFF].g, 31);
  EXPECT_EQ(t.component[0xFFFF].b, 31);
  // Components are five bits wide for all channels, so the six-bit green loses its lowest bit: 62
  // >> 1 = 31.
  const kuDraw::Components c = t.component[(31 << 11) | (62 << 5) | 1];
  EXPECT_EQ(c.r, 31);
  EXPECT_EQ(c.g, 31);
  EXPECT_EQ(c.b, 1);
  // Green entries go into the top five bits of the 6-bit channel.
  EXPECT_EQ(t.cross_fade[1][0][31][0], 31 << 6);
  EXPECT_EQ(t.cross_fade[0][31][5][31], 31 << 11);  // k = 31: all destination
  EXPECT_EQ(t.cross_fade[2][10][20][25], 10 + 4);
  // Sums are capped at the channel's top level: 20 + 20 = 40 is held at 31. The next entry shows
  // the second index lowering the sum, 10 + 3 - 5 = 8.
  EXPECT_EQ(t.additive[0][0][20][20], 31 << 11);
  EXPECT_EQ(t.additive[2][5][10][3], 8);
  // Differences stop at zero, so 3 - 10 gives 0 and does not wrap into other channels, while 10 -
  // 3 leaves 7 in green's place.
  EXPECT_EQ(t.subtractive[1][3][10], 0);
  EXPECT_EQ(t.subtractive[1][10][3], 7 << 6);
  // 93 is three times 31, the largest sum of three five-bit components. Division truncates, so 5
  // gives 1.
  EXPECT_EQ(t.thirds[93], 31);
  EXPECT_EQ(t.thirds[5], 1);
  int seen[3] = {};
  for (std::uint8_t v : t.random) {
    // This must be an ASSERT, because v indexes seen, which has three elements.
    ASSERT_LT(v, 3);
    ++seen[v];
  }
  EXPECT_GT(seen[0], 3000);
  EXPECT_GT(seen[2], 3000);
  EXPECT_EQ(t.sine[0], 0);
  EXPECT_EQ(t.sine[30], 179);  // 180 x (1 - tiny) truncates
  // The sine is scaled by 360. The table runs past a full turn, with index 449 being 360 + 89
  // degrees.
  EXPECT_EQ(t.sine[270], -360);
  EXPECT_EQ(t.sine[449], 359);  // sin 89 degrees
}

TEST_F(Gfx, ASecondScreenEmptiesTheLoadableRecords) {
  ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
  ASSERT_EQ(kuDraw::CreateObject(8, 8, 2), 4);
  // No release comes between the two calls, so Screen itself must empty record 4. The next
  // CreateObject proves the number is free by returning 4 again.
  ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
  EXPECT_FALSE(kuDraw::sprites.records[4].surface);
  EXPECT_EQ(kuDraw::CreateObject(8, 8, 2), 4);
}

}  // namespace
