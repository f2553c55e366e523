// Sound packs: the packer's entries and the loader's scan, on good and hostile packs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "allocation_watch.h"
#include "sound_fixture.h"

namespace {

using sound_test::pcm16;
using sound_test::put32;
using sound_test::read_file;
using sound_test::render_frames;
using sound_test::SoundTest;
using sound_test::wav_bytes;

constexpr int kRate = 48000;

// One entry as the pack layout has it: data size, name and zero, format size, format, samples.
struct Entry {
  std::uint32_t data_size;
  std::string name;
  std::uint32_t format_size;
  std::vector<std::uint8_t> format, samples;
};

std::vector<Entry> entries_of(const std::vector<std::uint8_t>& pack) {
  std::vector<Entry> entries;
  size_t at = 0;
  while (at + 4 <= pack.size()) {
    Entry e;
    e.data_size = kuSound::read_u32(&pack[at]);
    at += 4;
    while (pack[at]) e.name.push_back(static_cast<char>(pack[at++]));
    ++at;
    e.format_size = kuSound::read_u32(&pack[at]);
    at += 4;
    e.format.assign(pack.begin() + at, pack.begin() + at + e.format_size);
    at += e.format_size;
    e.samples.assign(pack.begin() + at, pack.begin() + at + e.data_size);
    at += e.data_size;
    entries.push_back(e);
  }
  return entries;
}

class PacksTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    se01 = pcm16({100, 200, 300, 400});
    boom = pcm16({-7, -8, -9});
    write("snd/se01.wav", wav_bytes(1, kRate, 16, se01));
    write("snd/Boom.WAV", wav_bytes(1, kRate, 16, boom));
    write("snd/notes.txt", {'x'});
  }
  std::vector<std::uint8_t> se01, boom;
};

TEST_F(PacksTest, PackerStoresBareUpperCaseNamesAndTheLoaderFindsThemInAnyCase) {
  EXPECT_EQ(kuSound::MakePack("sound.pak", "snd", 1), 1);
  std::vector<Entry> entries = entries_of(read_file(path("sound.pak")));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "BOOM.WAV");
  EXPECT_EQ(entries[1].name, "SE01.WAV");
  EXPECT_EQ(entries[1].samples, se01);
  EXPECT_EQ(entries[1].format_size, 18u);
  start();
  kuSound::SetPack("sound.pak");
  int n = kuSound::LoadPack("boom.wav", 1);
  ASSERT_EQ(n, 0);
  EXPECT_EQ(kuSound::sound.objects[n].from_pack, 1);
  kuSound::Play(n, 0);
  sound_test::Stereo out = render_frames(4);
  EXPECT_FLOAT_EQ(out.left[0] * 32768.0f, -7.0f);
  EXPECT_FLOAT_EQ(out.left[2] * 32768.0f, -9.0f);
  EXPECT_FLOAT_EQ(out.left[3], 0.0f);
  EXPECT_EQ(kuSound::LoadPack("SE01.wav", 2), 1);
  EXPECT_EQ(kuSound::LoadPack("se02.wav", 1), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadPack : WAVEファイルを読み込めません");
}

TEST_F(PacksTest, JapaneseNamesKeepTheirDoubleByteCharacters) {
  // In Shift-JIS 表 ends in 0x5C (a backslash) and ヂ in 0x61 (a lower-case a): neither is a
  // separator or a letter to upper-case.
  // On disk the name is UTF-8, as the desktop writes it.
  write(reinterpret_cast<const char*>(u8"jp/表ヂ.wav"), wav_bytes(1, kRate, 16, se01));
  kuSound::MakePack("jp.pak", "jp", 1);
  std::vector<Entry> entries = entries_of(read_file(path("jp.pak")));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "表ヂ.WAV");
  start();
  kuSound::SetPack("jp.pak");
  int n = kuSound::LoadPack("表ヂ.wav", 1);
  ASSERT_EQ(n, 0);
  kuSound::Play(n, 0);
  EXPECT_FLOAT_EQ(render_frames(1).left[0] * 32768.0f, 100.0f);
  // ア is what ヂ would become with its trail byte upper-cased: another name.
  EXPECT_EQ(kuSound::LoadPack("表ア.wav", 1), -1);
}

TEST_F(PacksTest, PackSizeIsTheSumOfItsEntryFields) {
  kuSound::AddToPack("one.pak", "snd\\se01.wav");
  // 4 + (name length + 1) + 4 + 18 + N
  EXPECT_EQ(read_file(path("one.pak")).size(), 4u + (8 + 1) + 4 + 18 + se01.size());
  // An unreadable file adds nothing, and the packer reports nothing.
  kuSound::AddToPack("one.pak", "snd\\notes.txt");
  kuSound::AddToPack("one.pak", "snd\\missing.wav");
  EXPECT_EQ(read_file(path("one.pak")).size(), 4u + 9 + 4 + 18 + se01.size());
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
}

TEST_F(PacksTest, AppendingTwiceStoresEverythingTwiceAndTheFirstCopyWins) {
  kuSound::MakePack("sound.pak", "snd", 1);
  write("snd/Boom.WAV", wav_bytes(1, kRate, 16, pcm16({555, 555, 555})));
  kuSound::MakePack("sound.pak", "snd", 0);
  std::vector<Entry> entries = entries_of(read_file(path("sound.pak")));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[2].name, "BOOM.WAV");
  start();
  kuSound::SetPack("sound.pak");
  int n = kuSound::LoadPack("Boom.wav", 1);
  kuSound::Play(n, 0);
  EXPECT_FLOAT_EQ(render_frames(1).left[0] * 32768.0f, -7.0f);
  // Replacing starts the pack anew.
  kuSound::MakePack("sound.pak", "snd", 1);
  EXPECT_EQ(entries_of(read_file(path("sound.pak"))).size(), 2u);
}

TEST_F(PacksTest, NonPcmEntryWithALongerFormatBlockDoesNotDisturbTheScan) {
  write("odd/a.wav", sound_test::wav_bytes_tagged(2, 1, 22050, 8, std::vector<std::uint8_t>(32, 0x5A),
                                                  std::vector<std::uint8_t>(77, 0x33)));
  kuSound::AddToPack("mixed.pak", "odd\\a.wav");
  kuSound::AddToPack("mixed.pak", "snd\\se01.wav");
  std::vector<Entry> entries = entries_of(read_file(path("mixed.pak")));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].format_size, 18u + 32);
  start();
  kuSound::SetPack("mixed.pak");
  int n = kuSound::LoadPack("se01.wav", 1);
  ASSERT_EQ(n, 0);
  kuSound::Play(n, 0);
  EXPECT_FLOAT_EQ(render_frames(1).left[0] * 32768.0f, 100.0f);
  // The non-PCM entry is found, but the device cannot play it.
  EXPECT_EQ(kuSound::LoadPack("A.WAV", 1), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadPack : サウンドバッファが生成できません");
}

TEST_F(PacksTest, LoaderFailuresReport) {
  start();
  EXPECT_EQ(kuSound::LoadPack("se01.wav", 1), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadPack : パックファイル名が指定されていません");
  kuSound::SetPack("nothing.pak");
  EXPECT_EQ(kuSound::LoadPack("se01.wav", 1), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadPack : パックファイル名が指定されていません");
  kuSound::MakePack("sound.pak", "snd", 1);
  kuSound::SetPack("sound.pak");
  EXPECT_EQ(kuSound::LoadPack("se01.wav", 11), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadPack : ミックス数が多過ぎます");
  EXPECT_EQ(kuSound::LoadPack("abcdefghijklmnopqrstuvwxyz12345.wav", 1), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadPack : ファイル名が長すぎます");
  // A pack path too long for its field names no pack.
  kuSound::SetPack(std::string(300, 'a').c_str());
  EXPECT_EQ(kuSound::LoadPack("se01.wav", 1), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadPack : パックファイル名が指定されていません");
}

TEST_F(PacksTest, HostilePacksFindNothingAndAllocateNothing) {
  kuSound::MakePack("good.pak", "snd", 1);
  const std::vector<std::uint8_t> good = read_file(path("good.pak"));
  // The first entry is BOOM.WAV: 4 + 9 + 4 + 18 + 6 = 41 bytes; SE01.WAV follows.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto with = [&](auto change) {
    std::vector<std::uint8_t> b = good;
    change(b);
    return b;
  };
  cases.push_back({"cut inside the first name", with([](auto& b) { b.resize(8); })});
  cases.push_back({"cut inside a format size", with([](auto& b) { b.resize(15); })});
  cases.push_back({"first data size past the end", with([](auto& b) { b[3] = 0x7F; })});
  cases.push_back({"first format size past the end", with([](auto& b) { b[16] = 0xFF; b[15] = 0xFF; })});
  // The entry asked for, with sizes past the end: found by name, but not there.
  cases.push_back({"wanted data size past the end", with([](auto& b) { b[41 + 3] = 0x7F; })});
  cases.push_back({"wanted format size past the end", with([](auto& b) { b[41 + 4 + 9 + 3] = 0x40; })});
  // A name of 200 bytes without a zero: the scan ends there.
  {
    std::vector<std::uint8_t> b;
    put32(b, 4);
    b.insert(b.end(), 200, 'Q');
    b.insert(b.end(), good.begin(), good.end());
    cases.push_back({"name without zero byte", b});
  }
  // 128 name bytes without a zero, then the wanted name: the name field ends the scan, nothing
  // after it is read as a name.
  {
    std::vector<std::uint8_t> b = good;
    const std::string wanted = "SE01.WAV";
    auto at = std::search(b.begin(), b.end(), wanted.begin(), wanted.end());
    EXPECT_NE(at, b.end());
    b.insert(at, 128, 'Q');
    cases.push_back({"128 name bytes before the name", b});
  }
  start();
  for (const Case& c : cases) {
    write("bad.pak", c.bytes);
    kuSound::SetPack("bad.pak");
    sound_test::AllocationWatch watch;
    EXPECT_EQ(kuSound::LoadPack("SE01.WAV", 1), -1) << c.what;
    EXPECT_LT(watch.largest(), 70000u) << c.what;
    EXPECT_EQ(last_error(), "kuSound::LoadPack : WAVEファイルを読み込めません") << c.what;
    EXPECT_EQ(kuSound::sound.objects[0].in_use, 0) << c.what;
  }
  // The entry itself past the end: found by name, but not there.
  std::vector<std::uint8_t> cut = good;
  cut.resize(cut.size() - 2);
  write("cut.pak", cut);
  kuSound::SetPack("cut.pak");
  EXPECT_EQ(kuSound::LoadPack("SE01.WAV", 1), -1);
  EXPECT_EQ(kuSound::LoadPack("boom.wav", 1), 0);
}

TEST_F(PacksTest, ReloadsComeFromTheCurrentPack) {
  kuSound::MakePack("sound.pak", "snd", 1);
  start();
  kuSound::SetPack("sound.pak");
  int n = kuSound::LoadPack("se01.wav", 2);
  kuSound::SetVolume(n, -10, 1);
  kuSound::Release();
  kuSound::Restore();
  EXPECT_EQ(kuSound::sound.objects[n].in_use, 1);
  EXPECT_EQ(kuSound::sound.objects[n].from_pack, 1);
  kuSound::Play(n, 1);
  EXPECT_NEAR(render_frames(1).left[0] * 32768.0f, 100.0 * sound_test::gain_of(-1000), 1e-3);
}

}  // namespace
