// The sprite-object table: names, the 508 loadable slots, the key rule, swaps, loss and restore,
// missing pictures, loading in every pixel format.
#include "gfx_fixture.h"

namespace {

using test_support::get_pixel;
using gfx_test::Gfx;
using test_support::pixels_are;

// Drives the sprite table from outside: each test loads, creates, swaps or releases objects by
// number, then checks the returned number, the record in kuDraw::sprites, the surface behind it
// and the texts of the error boxes. Records, surfaces and errors are shared state that builds up
// within a test, so most expected numbers depend on the calls before them. Numbers handed out
// start at 4. Pixel and key values are in the surface's own format, while keys passed to kuDraw
// and kept in records are 0xRRGGBB.
constexpr std::uint32_t kMagenta = 0xFF00FF;

class Sprites : public Gfx {
 protected:
  void SetUp() override {
    // The base set-up must come first: it resets the engine and creates the program directory that
    // the pictures below are written to. If Screen fails, the fatal assertion keeps the test body
    // from running.
    Gfx::SetUp();
    ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
    // 3 x 2: magenta corner, black, and colours.
    write_bmp("BMP/Corner.bmp",
              picture({{kMagenta, 0x000000, 0xFF0000}, {0x00FF00, kMagenta, 0x0000FF}}));
    write_bmp("BMP/wide.bmp", picture({{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000}}));
  }
};

TEST_F(Sprites, NamesOf30CharactersLoadAnd31AreRefusedWithoutClaimingARecord) {
  // "BMP\" and ".bmp" take 8 characters, so stems of 22 and 23 give names of 30 and 31. Both files
  // exist, so a refusal can only come from the length.
  const std::string stem30(22, 'a'), stem31(23, 'a');
  write_bmp("BMP/" + stem30 + ".bmp", picture({{0xFFFFFF}}));
  write_bmp("BMP/" + stem31 + ".bmp", picture({{0xFFFFFF}}));
  const std::string name30 = "BMP\\" + stem30 + ".bmp", name31 = "BMP\\" + stem31 + ".bmp";
  ASSERT_EQ(name30.size(), 30u);
  EXPECT_EQ(kuDraw::LoadObject(name31.c_str(), 2), 0);
  EXPECT_EQ(errors(),
            std::vector<std::string>{"kuDraw::LoadObject : ファイル名またはリソース名が長すぎます"});
  EXPECT_EQ(kuDraw::sprites.records[4].name[0], '\0');
  EXPECT_EQ(kuDraw::SwapObject(name31.c_str(), 4, 2), 0);
  EXPECT_EQ(errors().size(), 2u);
  EXPECT_EQ(kuDraw::LoadObject(name30.c_str(), 2), 4);
  EXPECT_STREQ(kuDraw::sprites.records[4].name, name30.c_str());
  EXPECT_EQ(errors().size(), 2u);
}

TEST_F(Sprites, After508ObjectsTheNextIsRefusedAndTheLowestFreedNumberIsReused) {
  // Numbers 4 to 511 make 508 objects; every one must be taken before the refusals below can
  // happen.
  for (int n = 4; n < 512; ++n) ASSERT_EQ(kuDraw::CreateObject(4, 4, 2), n);
  EXPECT_EQ(kuDraw::LoadObject("BMP\\wide.bmp", 2), 0);
  EXPECT_EQ(kuDraw::CreateObject(4, 4, 2), 0);
  EXPECT_EQ(errors(), (std::vector<std::string>{"kuDraw::LoadObject : オブジェクト数が多過ぎます",
                                                "kuDraw::CreateObject : オブジェクト数が多過ぎます"}));
  // Released in descending order, so getting 200 back first shows that the search takes the lowest
  // free number, not the one freed first.
  kuDraw::ReleaseObject(300);
  kuDraw::ReleaseObject(200);
  EXPECT_EQ(kuDraw::LoadObject("BMP\\wide.bmp", 2), 200);
  EXPECT_EQ(kuDraw::sprites.records[200].width, 5);
  EXPECT_EQ(kuDraw::CreateObject(4, 4, 2), 300);
}

TEST_F(Sprites, LoadingTheSameFileTwiceGivesTwoObjects) {
  // The two spellings differ in case and separator but reach the same file. The record keeps the
  // name exactly as the caller wrote it, and the last argument picks the placement: 2 for Display,
  // 0 for System.
  const int a = kuDraw::LoadObject("bmp\\WIDE.BMP", 2);
  const int b = kuDraw::LoadObject("BMP/wide.bmp", 0);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 5);
  EXPECT_NE(kuDraw::ObjectSurface(a), kuDraw::ObjectSurface(b));
  EXPECT_EQ(object(a).placement(), platform::Placement::Display);
  EXPECT_EQ(object(b).placement(), platform::Placement::System);
  EXPECT_STREQ(kuDraw::sprites.records[a].name, "bmp\\WIDE.BMP");
  EXPECT_TRUE(errors().empty());
}

TEST_F(Sprites, CornerKeyOnAMagentaCornerThenBackToBlack) {
  kuDraw::SetCornerKey();
  const int a = kuDraw::LoadObject("BMP\\Corner.bmp", 2);
  ASSERT_EQ(a, 4);
  // The record holds -1 to say "take the key from the corner", while the surface holds the colour
  // found there: 0xFF00FF in 565 is 0xF800 | 0x001F = 0xF81F.
  EXPECT_EQ(kuDraw::sprites.records[a].color_key, -1);
  EXPECT_EQ(object(a).color_key(), 0xF81Fu);
  kuDraw::SetColorKey(0);
  const int b = kuDraw::LoadObject("BMP\\Corner.bmp", 2);
  EXPECT_EQ(kuDraw::sprites.records[b].color_key, 0);
  EXPECT_EQ(object(b).color_key(), 0u);
  // Drawn: the first skips magenta, the second black.
  kuDraw::Clear();
  // A background that is neither key tells a skipped pixel from a drawn black one. Object a then
  // leaves it at (0,0) and (1,1), its magenta pixels; object b leaves it at (1,10), its black one.
  back().fill({0, 0, 64, 48}, 0x1234);
  kuDraw::Blit(0, 0, a, 0, 0, 3, 2);
  kuDraw::Blit(0, 10, b, 0, 0, 3, 2);
  EXPECT_EQ(get_pixel(back(), 0, 0), 0x1234u);
  EXPECT_EQ(get_pixel(back(), 1, 0), 0x0000u);
  EXPECT_EQ(get_pixel(back(), 1, 1), 0x1234u);
  EXPECT_EQ(get_pixel(back(), 0, 10), 0xF81Fu);
  EXPECT_EQ(get_pixel(back(), 1, 10), 0x1234u);
  EXPECT_EQ(get_pixel(back(), 2, 11), 0x001Fu);
}

TEST_F(Sprites, ObjectKeysCanBeSetCopiedAndPutOnTheCorner) {
  const int a = kuDraw::LoadObject("BMP\\Corner.bmp", 2);
  const int b = kuDraw::LoadObject("BMP\\wide.bmp", 2);
  EXPECT_EQ(kuDraw::SetObjectKey(b, 0xFFFFFF), platform::kOk);
  EXPECT_EQ(object(b).color_key(), 0xFFFFu);
  EXPECT_EQ(kuDraw::sprites.records[b].color_key, 0xFFFFFF);
  EXPECT_EQ(kuDraw::SetObjectCornerKey(a), platform::kOk);
  EXPECT_EQ(object(a).color_key(), 0xF81Fu);
  EXPECT_EQ(kuDraw::sprites.records[a].color_key, -1);
  // The first argument receives the key and the second supplies it: b's surface goes from 0xFFFF
  // to a's 0xF81F.
  EXPECT_EQ(kuDraw::CopyColorKey(b, a), platform::kOk);
  EXPECT_EQ(object(b).color_key(), 0xF81Fu);
  EXPECT_EQ(kuDraw::sprites.records[b].color_key, 0xFFFFFF);  // the record keeps its own
  // Record 100 is in the table but has no object, and 600 lies beyond it; both give a failure
  // code.
  EXPECT_NE(kuDraw::CopyColorKey(b, 100), platform::kOk);
  EXPECT_NE(kuDraw::SetObjectKey(600, 0), platform::kOk);
}

TEST_F(Sprites, SwapObjectKeepsTheNumberAndTakesTheNewSize) {
  const int a = kuDraw::LoadObject("BMP\\Corner.bmp", 2);
  ASSERT_EQ(kuDraw::SwapObject("BMP\\wide.bmp", a, 2), 1);
  EXPECT_EQ(kuDraw::sprites.records[a].width, 5);
  EXPECT_EQ(kuDraw::sprites.records[a].height, 1);
  EXPECT_EQ(object(a).width(), 5);
  EXPECT_STREQ(kuDraw::sprites.records[a].name, "BMP\\wide.bmp");
  // The swap neither freed a nor claimed a second record, so the next load gets the number right
  // after it.
  EXPECT_EQ(kuDraw::LoadObject("BMP\\Corner.bmp", 2), a + 1);
  // A free record or an internal one can be swapped too; a number outside the table cannot.
  EXPECT_EQ(kuDraw::SwapObject("BMP\\wide.bmp", 100, 2), 1);
  EXPECT_EQ(object(100).width(), 5);
  EXPECT_EQ(kuDraw::SwapObject("BMP\\wide.bmp", 512, 2), 0);
  EXPECT_EQ(kuDraw::SwapObject("BMP\\wide.bmp", -1, 2), 0);
  EXPECT_EQ(errors().size(), 2u);
}

TEST_F(Sprites, AMissingPictureIsReportedAndItsRecordStaysClaimedWithoutASurface) {
  EXPECT_EQ(kuDraw::LoadObject("BMP\\nothing.bmp", 2), 0);
  EXPECT_EQ(errors(), std::vector<std::string>{"kuDraw::LoadObject : BMPファイルを読み込めません"});
  // A reference into the table, so the later checks of r.name see whatever the calls in between
  // did to the record.
  const kuDraw::SpriteRecord& r = kuDraw::sprites.records[4];
  EXPECT_STREQ(r.name, "BMP\\nothing.bmp");
  EXPECT_FALSE(r.surface);
  // Restore and release pass over it; the blits draw nothing from it.
  kuDraw::RestoreObjects();
  kuDraw::ReleaseObject(4);
  kuDraw::Blit(0, 0, 4, 0, 0, 4, 4);
  EXPECT_STREQ(r.name, "BMP\\nothing.bmp");
  EXPECT_EQ(errors().size(), 1u);
  // Record 4 still has its name after the release, so it does not count as free and the load moves
  // on to 5.
  EXPECT_EQ(kuDraw::LoadObject("BMP\\wide.bmp", 2), 5);
  EXPECT_EQ(kuDraw::SwapObject("BMP\\nothing.bmp", 5, 2), 0);
  EXPECT_EQ(errors().back(), "kuDraw::SwapObject : BMPファイルを読み込めません");
  EXPECT_EQ(kuDraw::CreateObject(0, 10, 2), 0);
  EXPECT_EQ(errors().back(), "kuDraw::CreateObject : スプライトを作成できません");
  // The failed CreateObject has claimed record 6 as well; "*" is the name given to objects made
  // without a picture.
  EXPECT_STREQ(kuDraw::sprites.records[6].name, "*");
}

TEST_F(Sprites, ALostSurfaceIsRestoredByTheNextBlitWithPicturesAndKeys) {
  kuDraw::SetCornerKey();
  const int corner = kuDraw::LoadObject("BMP\\Corner.bmp", 2);
  kuDraw::SetColorKey(0xFFFFFF);
  const int wide = kuDraw::LoadObject("BMP\\wide.bmp", 2);
  const int made = kuDraw::CreateObject(6, 7, 2);
  const int system = kuDraw::LoadObject("BMP\\wide.bmp", 0);
  // The current key is changed after the loads, so the restore passes only if it uses the key in
  // each record and not the one in force now.
  kuDraw::SetColorKey(0);
  std::vector<std::uint32_t> before;
  for (int x = 0; x < 3; ++x) before.push_back(get_pixel(object(corner), x, 1));

  // Everything the display placed is lost at once, as on a mode change.
  back().mark_lost();
  kuDraw::PrimarySurface()->mark_lost();
  for (int n = 0; n < 512; ++n) {
    if (kuDraw::ObjectSurface(n)) kuDraw::ObjectSurface(n)->mark_lost();
  }
  EXPECT_TRUE(object(corner).is_lost());
  EXPECT_FALSE(object(system).is_lost());

  // The blit that meets the loss restores and draws nothing; the next one draws.
  kuDraw::Blit(0, 0, corner, 0, 0, 3, 2);
  EXPECT_FALSE(back().is_lost());
  // Red at (2,0) would mean that the blit had drawn after restoring.
  EXPECT_NE(get_pixel(back(), 2, 0), 0xF800u);
  for (int n = 0; n < 512; ++n) {
    if (kuDraw::ObjectSurface(n)) {
      EXPECT_FALSE(kuDraw::ObjectSurface(n)->is_lost()) << n;
    }
  }
  EXPECT_EQ(kuDraw::sprites.records[corner].color_key, -1);
  EXPECT_EQ(object(corner).color_key(), 0xF81Fu);
  EXPECT_EQ(kuDraw::sprites.records[wide].color_key, 0xFFFFFF);
  EXPECT_EQ(object(wide).color_key(), 0xFFFFu);
  // Equal pixels show that the picture itself came back, not just an empty surface of the right
  // size.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(get_pixel(object(corner), x, 1), before[x]);
  EXPECT_EQ(get_pixel(object(wide), 4, 0), 0u);
  EXPECT_EQ(get_pixel(object(wide), 0, 0), 0xFFFFu);
  EXPECT_STREQ(kuDraw::sprites.records[made].name, "*");
  EXPECT_EQ(object(made).width(), 6);
  EXPECT_EQ(kuDraw::sprites.records[made].height, 7);
  EXPECT_TRUE(errors().empty());

  kuDraw::Clear();
  kuDraw::Blit(0, 0, corner, 0, 0, 3, 2);
  EXPECT_EQ(get_pixel(back(), 2, 0), 0xF800u);
  EXPECT_EQ(get_pixel(back(), 1, 1), 0u);  // magenta stays transparent
}

TEST_F(Sprites, PicturesLoadInEveryPixelFormat) {
  struct Case {
    const char* setting;
    std::uint32_t red, magenta;
  } cases[] = {{"565", 0xF800, 0xF81F}, {"555", 0x7C00, 0x7C1F}, {"8888", 0xFF0000, 0xFF00FF}};
  for (const Case& c : cases) {
    // The set-up has already opened a screen, and the setting must be in place before Screen runs,
    // so each round closes the old screen first. Numbering starts again at 4 each time.
    kuDraw::ReleaseScreen();
    setenv("KU_PIXEL_FORMAT", c.setting, 1);
    ASSERT_EQ(kuDraw::Screen(64, 48, 1), 1);
    kuDraw::SetCornerKey();
    const int a = kuDraw::LoadObject("BMP\\Corner.bmp", 2);
    ASSERT_EQ(a, 4);
    EXPECT_EQ(get_pixel(object(a), 2, 0), c.red) << c.setting;
    EXPECT_EQ(object(a).color_key(), c.magenta) << c.setting;
    kuDraw::SetColorKey(0);
    // An explicit 0xFF00FF must convert to the same value that was read from the corner, for
    // example 0x7C1F in 555.
    EXPECT_EQ(kuDraw::SetObjectKey(a, 0xFF00FF), platform::kOk);
    EXPECT_EQ(object(a).color_key(), c.magenta) << c.setting;
  }
}

}  // namespace
