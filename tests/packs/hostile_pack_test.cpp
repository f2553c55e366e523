// Packs that break the layout (cut short, huge sizes, names without their zero, names of 200
// bytes, sizes of 0): the loaders report the entry as missing, read nothing outside the file and
// create or allocate nothing for sizes the file does not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocation_watch.h"
#include "pack_fixture.h"

namespace {

using pack_test::Bytes;
using pack_test::entry;
using pack_test::operator+;

class HostilePack : public pack_test::Packs {};

// More than the loaders need for the few pixels these packs hold, far less than their claims.
constexpr std::size_t kSmallAllocation = 64 * 1024;

const Bytes kGood = entry(2, 1, "GOOD.BMP", {0x7FFF, 0x0001});

Bytes raw(std::initializer_list<int> bytes) {
  Bytes b;
  for (int v : bytes) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct HostileCase {
  const char* what;
  Bytes pack;
  const char* request;
  bool found;  // whether the request is found all the same
};

std::vector<HostileCase> cases() {
  return {
      {"cut inside the first size", raw({0x02}), "GOOD.BMP", false},
      {"cut inside the name", raw({1, 0, 1, 0}) + text("GO"), "GOOD.BMP", false},
      {"name without its zero up to the end", raw({1, 0, 1, 0}) + text("GOOD.BMP"), "GOOD.BMP",
       false},
      {"found entry cut inside its pixels",
       raw({2, 0, 1, 0}) + text("GOOD.BMP") + raw({0, 0xFF, 0x7F}), "GOOD.BMP", false},
      {"huge sizes announced over a few bytes",
       raw({0xFF, 0xFF, 0xFF, 0xFF}) + text("GOOD.BMP") + raw({0, 1, 2, 3, 4}), "GOOD.BMP", false},
      {"huge entry before a good one", raw({0xFF, 0xFF, 0xFF, 0xFF, 'A', 0, 1, 2}) + kGood,
       "GOOD.BMP", false},
      {"width of 0", raw({0, 0, 5, 0}) + text("GOOD.BMP") + raw({0}), "GOOD.BMP", false},
      {"height of 0 before a good one", raw({3, 0, 0, 0, 'Z', 0}) + kGood, "GOOD.BMP", false},
      {"name of 200 bytes before a good one",
       raw({1, 0, 1, 0}) + text(std::string(200, 'N')) + raw({0, 1, 0}) + kGood, "GOOD.BMP",
       false},
      {"name of 32 bytes: no zero within the record's 32", raw({1, 0, 1, 0}) +
       text(std::string(32, 'N')) + raw({0, 1, 0}) + kGood, "GOOD.BMP", false},
      // Within the layout: a stored name of 31 bytes ends at the record's 32nd byte; it matches
      // no request but the walk goes on past it.
      {"stored name of 31 bytes before a good one",
       entry(1, 1, std::string(31, 'N'), {1}) + kGood, "GOOD.BMP", true},
      {"pixels that end exactly at the end", kGood, "good.bmp", true},
      {"good entry after a good one", entry(1, 1, "A.BMP", {1}) + kGood, "GOOD.BMP", true},
      {"empty file", {}, "GOOD.BMP", false},
  };
}

TEST_F(HostilePack, BrokenEntriesEndTheWalkAsNotFound) {
  screen("565");
  kuDraw::SetPackFile("hostile.pak");
  for (const HostileCase& c : cases()) {
    SCOPED_TRACE(c.what);
    kuHeadless::clear_message_boxes();
    write_pack("hostile.pak", c.pack);
    pack_test::AllocationWatch watch;
    const int n = kuDraw::LoadPack(c.request, 1);
    if (c.found) {
      ASSERT_NE(n, 0);
      EXPECT_EQ(gfx_test::get_pixel(object(n), 0, 0), 0xFFDFu);
      EXPECT_TRUE(errors().empty());
      kuDraw::ReleaseObject(n);
    } else {
      EXPECT_EQ(n, 0);
      EXPECT_EQ(kuDraw::SwapPack(c.request, 9, 1), 0);
      EXPECT_EQ(errors(),
                (std::vector<std::string>{"kuDraw::LoadPack : BMPファイルを読み込めません",
                                          "kuDraw::SwapPack : BMPファイルを読み込めません"}));
    }
    // Nothing was created or allocated for sizes that the file does not hold.
    EXPECT_LT(watch.largest(), kSmallAllocation);
    EXPECT_EQ(claimed_records(), 0);
  }
}

TEST_F(HostilePack, NameOfTwoHundredBytesAskedForIsRefusedAsTooLong) {
  screen("565");
  write_pack("hostile.pak", entry(1, 1, std::string(200, 'N'), {1}));
  kuDraw::SetPackFile("hostile.pak");
  EXPECT_EQ(kuDraw::LoadPack(std::string(200, 'n').c_str(), 1), 0);
  EXPECT_EQ(errors(), std::vector<std::string>{
                          "kuDraw::LoadPack : ファイル名またはリソース名が長すぎます"});
  EXPECT_EQ(claimed_records(), 0);
}

// A good pack of two entries cut at every length: the second entry is found only when whole.
TEST_F(HostilePack, PackCutAtEveryLength) {
  screen("8888");
  const Bytes whole = entry(3, 2, "FIRST.BMP", {1, 2, 3, 4, 5, 6}) + kGood;
  kuDraw::SetPackFile("cut.pak");
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(length);
    write_pack("cut.pak", Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
    pack_test::AllocationWatch watch;
    const int n = kuDraw::LoadPack("good.bmp", 1);
    EXPECT_EQ(n != 0, length == whole.size());
    EXPECT_LT(watch.largest(), kSmallAllocation);
    if (n != 0) kuDraw::ReleaseObject(n);
  }
  EXPECT_EQ(claimed_records(), 0);
}

}  // namespace
