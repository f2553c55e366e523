// The ku-pack tool as its users run it: a folder of BMP files of every kind to a pack and back to
// BMP files ImageMagick reads as the same pictures, a folder of WAV files to a sound pack the sound
// engine loads, listing both pack layouts, sound entries to WAV files, and one line with a
// non-zero exit and nothing written for every bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pack_fixture.h"
#include "support/bmp_corpus.h"

// Sound packs are built through the sound engine, a module of its own.
#if __has_include("ku/sound/packs.h")
#include "ku/headless.h"
#include "ku/sound.h"
#define KU_PACK_SOUNDS 1
#endif

namespace {

using pack_test::Bytes;
using pack_test::entry;
using pack_test::operator+;
using pack_test::read_bytes;

// What one run of the tool left behind. The status stays -1 when the command did not end by a
// normal exit, so such a run can match neither 0 nor the 2 of a usage error.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

class KuPack : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder. The closing slash matters: the tests build paths by appending a bare name to
    // dir_.
    dir_ = std::string(KU_BINARY_DIR) + "/test_packs_tool_" + std::to_string(getpid()) + "/";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ + "pics");
  }
  void TearDown() override {
    // The overload taking an error code does not throw for a file system error, so a folder that
    // cannot be removed does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // ku-pack with the arguments (each quoted), run in the test's folder.
  ToolRun ku_pack(const std::vector<std::string>& args) {
    // The cd lets the tests pass relative names, which the expected messages then repeat as given.
    // Arguments stand between single quotes for the shell, so spaces survive but an argument must
    // not itself contain a single quote.
    std::string command = "cd '" + dir_ + "' && '" KU_PACK_PROGRAM "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >'" + dir_ + "out.txt' 2>'" + dir_ + "err.txt'";
    ToolRun r;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 comes back as
    // 512, and WEXITSTATUS turns it into 2 again.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const Bytes out = read_bytes(dir_ + "out.txt"), err = read_bytes(dir_ + "err.txt");
    r.out.assign(out.begin(), out.end());
    r.err.assign(err.begin(), err.end());
    // The two capture files lie in the folder under test. They have to go before returning, or a
    // snapshot() taken after the run would always differ from the one taken before it.
    std::filesystem::remove(dir_ + "out.txt");
    std::filesystem::remove(dir_ + "err.txt");
    return r;
  }

  void write(const std::string& name, const Bytes& bytes) {
    gfx_test::write_file(dir_ + name, bytes);
  }
  // Writes a picture given as rows of 0xRRGGBB values. There must be at least one row, and all
  // rows need the length of the first, which sets the width. Both sizes are read before the rows
  // are moved into the picture.
  void write_bmp(const std::string& name, std::vector<std::vector<std::uint32_t>> rows) {
    gfx_test::BmpPicture p;
    p.width = static_cast<int>(rows[0].size());
    p.height = static_cast<int>(rows.size());
    p.rows = std::move(rows);
    write(name, gfx_test::make_bmp(p));
  }

  // Every file under the test's folder with its bytes, to show that nothing was written.
  std::vector<std::pair<std::string, Bytes>> snapshot() const {
    std::vector<std::pair<std::string, Bytes>> files;
    // Folders are recorded too, with empty bytes, so a folder the tool created shows up as a
    // change just as a file does.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_))
      files.emplace_back(e.path().string(), e.is_regular_file() ? read_bytes(e.path()) : Bytes{});
    // Directory iteration has no fixed order. Sorting by path makes two snapshots of an unchanged
    // folder compare equal.
    std::sort(files.begin(), files.end());
    return files;
  }

  std::string dir_;
};

// One line on stderr, naming the trouble.
testing::AssertionResult one_line_failure(const ToolRun& r, const std::string& fragment) {
  if (r.status == 0) return testing::AssertionFailure() << "exit 0; stdout: " << r.out;
  // The first newline must also be the last character, which rules out a second line and a missing
  // line end at once. Empty output already fails on the prefix, so the size is never zero when 1
  // is subtracted.
  if (r.err.rfind("ku-pack: ", 0) != 0 || r.err.find('\n') != r.err.size() - 1)
    return testing::AssertionFailure() << "stderr is not one ku-pack line: " << r.err;
  if (r.err.find(fragment) == std::string::npos)
    return testing::AssertionFailure() << "stderr lacks \"" << fragment << "\": " << r.err;
  return testing::AssertionSuccess();
}

// ImageMagick's reading of a picture as 8-bit red, green, blue triples, top row first.
Bytes magick_rgb(const std::string& path) {
  // The raw pixels go to a file beside the picture with .rgb added to its name. A failed
  // conversion gives empty bytes, which the caller notices as a wrong size.
  if (bmp_corpus::run("convert '" + path + "' -depth 8 rgb:'" + path + ".rgb'") != 0) return {};
  return read_bytes(path + ".rgb");
}

TEST_F(KuPack, CorpusGoesIntoAPackAndComesBackAsTheSamePictures) {
  if (!bmp_corpus::have_convert()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  bmp_corpus::write_source(dir_);
  std::vector<std::string> names;
  for (const bmp_corpus::Variant& v : bmp_corpus::kVariants) {
    // The number is taken before the name is added, so the first file is v0.bmp and names[i]
    // belongs to kVariants[i]. The second loop relies on this to name the variant in its trace.
    names.push_back("v" + std::to_string(names.size()) + ".bmp");
    std::string failure;
    ASSERT_TRUE(bmp_corpus::write_variant(v, dir_, dir_ + "pics/" + names.back(), &failure))
        << failure;
  }
  const ToolRun build = ku_pack({"pictures", "build", "corpus.pak", "pics"});
  ASSERT_EQ(build.status, 0) << build.err;
  const ToolRun list = ku_pack({"list", "corpus.pak"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("picture pack, " + std::to_string(names.size()) + " entries"),
            std::string::npos)
      << list.out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    SCOPED_TRACE(bmp_corpus::kVariants[i].name);
    std::string upper = name;
    // std::toupper is undefined for negative values other than EOF, hence the step through
    // unsigned char. The list shows upper-case names although the files are lower case.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(list.out.find(upper + " "), std::string::npos) << list.out;
    const ToolRun x = ku_pack({"extract", "corpus.pak", name, "x_" + name});
    ASSERT_EQ(x.status, 0) << x.err;
    const Bytes file = read_bytes(dir_ + "x_" + name);
    // 54 bytes are the 14-byte file header and the 40-byte info header of a BMP. Stopping here on
    // a shorter file also keeps the read of byte 28, the low byte of the bits per pixel, inside
    // the buffer.
    ASSERT_GT(file.size(), 54u);
    EXPECT_EQ(file[28], 24) << "not a 24-bit BMP";
    const Bytes original = magick_rgb(dir_ + "pics/" + name);
    const Bytes back = magick_rgb(dir_ + "x_" + name);
    // Three bytes for each pixel of the corpus picture. Both sizes must hold before the loop,
    // which indexes the two buffers in step.
    ASSERT_EQ(original.size(), std::size_t{bmp_corpus::kWidth * bmp_corpus::kHeight * 3});
    ASSERT_EQ(back.size(), original.size());
    int bad = 0;
    for (std::size_t p = 0; p < original.size(); p += 3) {
      // The writer's five bits of each channel, widened again by repeating their top bits.
      unsigned v[3] = {original[p] / 8u, original[p + 1] / 8u, original[p + 2] / 8u};
      const bool black = original[p] == 0 && original[p + 1] == 0 && original[p + 2] == 0;
      // A colour that is not black but loses all its bits becomes the darkest blue, so it stays
      // distinct from true black. For example (3, 5, 7) gives 0, 0, 0 after the division, then
      // v[2] = 1, and the blue expected back is 8.
      if (!black && v[0] == 0 && v[1] == 0 && v[2] == 0) v[2] = 1;
      for (int c = 0; c < 3; ++c) {
        // Worked through for a channel of 200: 200 / 8 = 25, 25 << 3 = 200, 25 >> 2 = 6, so 206 is
        // expected. With 255 the result is 31, then 248 | 7 = 255, so full brightness survives.
        const unsigned want = (v[c] << 3) | (v[c] >> 2);
        // The count goes up for each wrong channel but only the first one is described, so a
        // wholly wrong picture does not flood the log.
        if (back[p + c] != want && bad++ == 0)
          ADD_FAILURE() << "pixel " << p / 3 << " channel " << c << ": " << int{back[p + c]}
                        << ", expected " << want << " (from " << int{original[p + c]} << ")";
      }
    }
    EXPECT_EQ(bad, 0);
  }
}

TEST_F(KuPack, AppendingAddsThePicturesAfterTheOldOnes) {
  write_bmp("pics/a.bmp", {{0xFF0000}});
  ASSERT_EQ(ku_pack({"pictures", "build", "p.pak", "pics"}).status, 0);
  // The same file name now holds a wider picture. Appending must not replace the entry of that
  // name: the old one stays first and the new one follows it.
  write_bmp("pics/a.bmp", {{0x0000FF, 0x0000FF}});
  const ToolRun again = ku_pack({"pictures", "build", "p.pak", "pics", "--append"});
  ASSERT_EQ(again.status, 0) << again.err;
  // Entries hold 15-bit pixels with red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. Full
  // red is 31 << 10 = 0x7C00 and full blue is 31 = 0x001F.
  EXPECT_EQ(read_bytes(dir_ + "p.pak"),
            entry(1, 1, "A.BMP", {0x7C00}) + entry(2, 1, "A.BMP", {0x001F, 0x001F}));
  // Without --append the pack starts again.
  ASSERT_EQ(ku_pack({"pictures", "build", "p.pak", "pics"}).status, 0);
  EXPECT_EQ(read_bytes(dir_ + "p.pak"), entry(2, 1, "A.BMP", {0x001F, 0x001F}));
}

TEST_F(KuPack, ManyFilesShowProgress) {
  for (int i = 0; i < 25; ++i) write_bmp("pics/p" + std::to_string(i) + ".bmp", {{0x00FF00}});
  const ToolRun r = ku_pack({"pictures", "build", "p.pak", "pics"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Progress goes to stderr even when the build succeeds, so success has to be judged by the exit
  // status and not by an empty stderr. The summary goes to stdout.
  EXPECT_NE(r.err.find("ku-pack: 25/25 files\n"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("25 pictures added"), std::string::npos) << r.out;
}

// A sound pack of the sound engine's layout: data size, name, format size, format, samples.
Bytes sound_entry(const std::string& name, const Bytes& format, const Bytes& samples) {
  // The buffer gets its full size at once and `at` walks through it, so this sum must match the
  // puts below exactly. SE01.WAV with the PCM format and samples takes 4 + 8 + 1 + 4 + 18 + 5 = 40
  // bytes.
  Bytes b(4 + name.size() + 1 + 4 + format.size() + samples.size());
  std::size_t at = 0;
  const auto put32 = [&](std::size_t v) {
    // Low byte first: a format size of 18 becomes 12 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) b[at++] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  const auto put_bytes = [&](const auto& bytes) {
    for (auto c : bytes) b[at++] = static_cast<std::uint8_t>(c);
  };
  put32(samples.size());
  put_bytes(name);
  // The zero that ends the name, the 1 in the size above. No length is stored for the name, so a
  // reader finds the format only through this byte.
  b[at++] = 0;
  put32(format.size());
  put_bytes(format);
  put_bytes(samples);
  return b;
}
// PCM, 1 channel, 22050 Hz (22050 bytes a second), block 1, 8 bits, no extra bytes.
const Bytes kPcmFormat = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0, 0, 0};
// IMA ADPCM, 2 channels, 44100 Hz, block 2048, 4 bits, 2 extra bytes (samples per block 2041).
const Bytes kAdpcmFormat = {0x11, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x80, 0x57, 0, 0, 0, 8, 4, 0,
                            2, 0, 0xF9, 0x07};
// Five bytes, an odd count on purpose for the WAV tests: the extracted data chunk then needs a pad
// byte. The eight ADPCM bytes below cover the even case without one.
const Bytes kPcmSamples = {0x80, 0x90, 0x70, 0x80, 0xFF};
const Bytes kAdpcmSamples = {1, 2, 3, 4, 5, 6, 7, 8};

#ifdef KU_PACK_SOUNDS
// A WAV file of the PCM format above holding `samples`.
Bytes small_wav(const Bytes& samples) {
  // The RIFF size leaves out its own 8 header bytes and counts WAVE, the two chunk headers, the
  // format, the samples and the pad byte. Two samples give 4 + 8 + 16 + 8 + 2 = 38. Only the low
  // byte is written below, so `samples` may hold at most 218 bytes.
  const std::size_t riff = 4 + 8 + 16 + 8 + samples.size() + (samples.size() & 1);
  Bytes b = {'R', 'I', 'F', 'F', static_cast<std::uint8_t>(riff), 0, 0, 0, 'W', 'A', 'V', 'E',
             'f', 'm', 't', ' ', 16, 0, 0, 0};
  // Only the first 16 bytes of the 18-byte record: a plain PCM format chunk has no field for the
  // size of extra bytes.
  b.insert(b.end(), kPcmFormat.begin(), kPcmFormat.begin() + 16);
  b = b + Bytes{'d', 'a', 't', 'a', static_cast<std::uint8_t>(samples.size()), 0, 0, 0} + samples;
  // Chunks start at even offsets, so an odd body is followed by a zero. The chunk's own size does
  // not count it, the RIFF size does.
  if (samples.size() & 1) b.push_back(0);
  return b;
}

// The body of the first chunk `id` of a RIFF WAVE file; empty when there is none.
Bytes riff_chunk(const Bytes& file, const std::string& id) {
  // The first chunk begins at byte 12, after RIFF, the size and WAVE. The condition asks for a
  // whole 8-byte chunk header, so a few stray bytes at the end stop the search instead of being
  // read as a chunk.
  for (std::size_t at = 12; at + 8 <= file.size();) {
    // The size is stored low byte first. The top byte is widened before its shift, because a value
    // of 0x80 or more would reach the sign bit of an int.
    const std::size_t size = file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 |
                             std::size_t{file[at + 7]} << 24;
    // A size that runs past the end of the file is cut to what is there, so the copied range stays
    // inside the buffer.
    const std::size_t end = std::min(file.size(), at + 8 + size);
    if (std::string(file.begin() + static_cast<long>(at),
                    file.begin() + static_cast<long>(at + 4)) == id)
      return Bytes(file.begin() + static_cast<long>(at + 8), file.begin() + static_cast<long>(end));
    // Steps over the header, the body and the pad byte of an odd body: a 5-byte chunk moves on by
    // 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return {};
}
#endif

TEST_F(KuPack, SoundPackIsListedAndItsEntriesBecomeWavFiles) {
  write("sounds.pak", sound_entry("SE01.WAV", kPcmFormat, kPcmSamples) +
                          sound_entry("BOOM.WAV", kAdpcmFormat, kAdpcmSamples));
  const ToolRun list = ku_pack({"list", "sounds.pak"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("sound pack, 2 entries"), std::string::npos) << list.out;
  // The figures come from the format record: 0x5622 is 22050 and 0xAC44, for the second entry, is
  // 44100. The byte count is that of the samples alone.
  EXPECT_NE(list.out.find("5 bytes  PCM, 1 channel, 22050 Hz, 8 bits"), std::string::npos)
      << list.out;
  EXPECT_NE(list.out.find("8 bytes  IMA ADPCM, 2 channels, 44100 Hz, 4 bits"), std::string::npos)
      << list.out;

  // The entry is stored as SE01.WAV and asked for in lower case here, and as Boom.wav below, so
  // both extractions also show that letter case does not matter.
  ASSERT_EQ(ku_pack({"extract", "sounds.pak", "se01.wav", "se01.wav"}).status, 0);
  // RIFF size 4 + (8 + 16) + (8 + 5 + 1 pad byte) = 42; PCM's record as the plain 16 bytes.
  Bytes pcm = {'R', 'I', 'F', 'F', 42, 0, 0, 0, 'W', 'A', 'V', 'E',
               'f', 'm', 't', ' ', 16, 0, 0, 0};
  pcm.insert(pcm.end(), kPcmFormat.begin(), kPcmFormat.begin() + 16);
  pcm = pcm + Bytes{'d', 'a', 't', 'a', 5, 0, 0, 0} + kPcmSamples + Bytes{0};
  EXPECT_EQ(read_bytes(dir_ + "se01.wav"), pcm);

  ASSERT_EQ(ku_pack({"extract", "sounds.pak", "Boom.wav", "boom.wav"}).status, 0);
  // 4 + (8 + 20) + (8 + 8) = 48; the whole record with its extra bytes.
  const Bytes adpcm = Bytes{'R', 'I', 'F', 'F', 48, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                            20, 0, 0, 0} +
                      kAdpcmFormat + Bytes{'d', 'a', 't', 'a', 8, 0, 0, 0} + kAdpcmSamples;
  EXPECT_EQ(read_bytes(dir_ + "boom.wav"), adpcm);
}

// Bad input of every kind: one line, a non-zero exit, and not a byte written anywhere.
void put(const std::string& dir, const std::string& name, const Bytes& bytes) {
  gfx_test::write_file(dir + name, bytes);
}
void put_bmp(const std::string& dir, const std::string& name, int width) {
  gfx_test::BmpPicture p;
  p.width = width;
  p.height = 1;
  p.rows = {std::vector<std::uint32_t>(static_cast<std::size_t>(width), 0x123456)};
  put(dir, name, gfx_test::make_bmp(p));
}
// The characters without a terminating zero. The tests use it for files that begin with the right
// letters, BM or RIFF, and hold nonsense after them.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A pack of one entry, 14 bytes long: 4 for the two sizes, 8 for the name with its zero, 2 for the
// pixel. Cases below count on that length, such as the one expecting trouble with entry 2 at byte
// 14.
const Bytes kOldPack = entry(1, 1, "OLD.BMP", {0x7FFF});

// One bad call: prepare fills a folder that holds only an empty pics, args go to the tool, and
// fragment must appear on stderr. The text "usage: ku-pack" as fragment also selects the checks
// for a usage error.
struct BadInput {
  const char* what;
  void (*prepare)(const std::string& dir);
  std::vector<std::string> args;
  const char* fragment;
};

// Each row stands alone and may be moved or added freely. Limits are tried just past their edge:
// the letters a to z, a 1 and the extension make a 31-byte name against 30 allowed, and a width of
// 65536 is one more than 16 bits hold.
const BadInput kBadInputs[] = {
    {"folder missing", [](const std::string&) {}, {"pictures", "build", "p.pak", "absent"},
     "absent: not a folder"},
    {"folder without BMP files", [](const std::string& d) { put(d, "pics/a.txt", {1}); },
     {"pictures", "build", "p.pak", "pics"}, "pics: holds no .bmp files"},
    {"pack's folder missing", [](const std::string& d) { put_bmp(d, "pics/a.bmp", 1); },
     {"pictures", "build", "absent/p.pak", "pics"}, "absent/p.pak: its folder does not exist"},
    {"picture the engine cannot read, appending",
     [](const std::string& d) {
       // The existing pack must keep its bytes when the append fails, and the readable a.bmp shows
       // that one bad file stops the whole build, not just its own entry.
       put(d, "p.pak", kOldPack);
       put_bmp(d, "pics/a.bmp", 2);
       put(d, "pics/b.bmp", text("BM not a picture"));
     },
     {"pictures", "build", "p.pak", "pics", "--append"}, "pics/b.bmp: not a BMP picture"},
    {"picture the engine cannot read, fresh",
     [](const std::string& d) {
       // A build without --append would replace this pack. When it fails, the old one must still
       // be there unchanged.
       put(d, "p.pak", kOldPack);
       put(d, "pics/b.bmp", text("BM not a picture"));
     },
     {"pictures", "build", "p.pak", "pics"}, "pics/b.bmp: not a BMP picture"},
    {"name longer than an entry holds",
     [](const std::string& d) { put_bmp(d, "pics/abcdefghijklmnopqrstuvwxyz1.bmp", 1); },
     {"pictures", "build", "p.pak", "pics"}, "longer than the 30 bytes"},
    {"two names that differ only in case",
     [](const std::string& d) {
       // Two separate files only on a file system that tells letter case apart. Both would be
       // stored as A.BMP, and a lookup by name could not tell them apart.
       put_bmp(d, "pics/a.bmp", 1);
       put_bmp(d, "pics/A.BMP", 1);
     },
     {"pictures", "build", "p.pak", "pics"}, "has the same name in a pack (A.BMP)"},
    {"picture wider than an entry holds",
     [](const std::string& d) { put_bmp(d, "pics/wide.bmp", 65536); },
     {"pictures", "build", "p.pak", "pics"}, "pics/wide.bmp: 65536 x 1"},
    {"appending to a sound pack",
     [](const std::string& d) {
       put(d, "p.pak", sound_entry("SE01.WAV", kPcmFormat, kPcmSamples));
       put_bmp(d, "pics/a.bmp", 1);
     },
     {"pictures", "build", "p.pak", "pics", "--append"}, "p.pak: is a sound pack"},
    {"extracting a missing entry", [](const std::string& d) { put(d, "p.pak", kOldPack); },
     {"extract", "p.pak", "new.bmp", "out.bmp"}, "p.pak: no entry named new.bmp"},
    {"extracting a missing sound",
     [](const std::string& d) {
       put(d, "s.pak", sound_entry("SE01.WAV", kPcmFormat, kPcmSamples));
     },
     {"extract", "s.pak", "se02.wav", "out.wav"}, "s.pak: no entry named se02.wav"},
    {"missing pack", [](const std::string&) {}, {"list", "p.pak"}, "p.pak: cannot be read"},
    {"empty pack", [](const std::string& d) { put(d, "p.pak", {}); }, {"list", "p.pak"},
     "cannot tell a picture pack from a sound pack"},
    {"pack cut short",
     [](const std::string& d) { put(d, "p.pak", Bytes(kOldPack.begin(), kOldPack.end() - 1)); },
     {"extract", "p.pak", "old.bmp", "out.bmp"},
     "as pictures, entry 1 at byte 0: an entry's pixels run past the end of the file"},
    {"huge sizes",
     [](const std::string& d) { put(d, "p.pak", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'A', 0, 1, 2}); },
     {"list", "p.pak"}, "entry 1 at byte 0: an entry's pixels run past the end of the file"},
    {"name without its zero",
     [](const std::string& d) { put(d, "p.pak", kOldPack + Bytes{1, 0, 1, 0, 'N', 'N'}); },
     {"list", "p.pak"}, "entry 2 at byte 14: the file ends inside an entry's name"},
    {"name of 200 bytes",
     [](const std::string& d) { put(d, "p.pak", entry(1, 1, std::string(200, 'N'), {1})); },
     {"extract", "p.pak", std::string(200, 'N'), "out.bmp"},
     "an entry's name has no end within 32 bytes"},
    {"pixel with its top bit set",
     [](const std::string& d) { put(d, "p.pak", entry(1, 1, "A.BMP", {0x8000})); },
     {"list", "p.pak"}, "a pixel has its top bit set"},
#ifdef KU_PACK_SOUNDS
    {"folder without WAV files", [](const std::string& d) { put_bmp(d, "pics/a.bmp", 1); },
     {"sounds", "build", "s.pak", "pics"}, "pics: holds no .wav files"},
    {"sound the engine cannot read",
     [](const std::string& d) {
       // The first sound is good, so the failure must come from b.wav and must still leave no
       // s.pak behind.
       put(d, "pics/a.wav", small_wav({1, 2}));
       put(d, "pics/b.wav", text("RIFF not a sound"));
     },
     {"sounds", "build", "s.pak", "pics"}, "pics/b.wav: not a WAV sound the engine can read"},
    {"sound name longer than a load may ask for",
     [](const std::string& d) { put(d, "pics/abcdefghijklmnopqrstuvwxyz1.wav", small_wav({1})); },
     {"sounds", "build", "s.pak", "pics"}, "longer than the 30 bytes"},
    {"appending sounds to a picture pack",
     [](const std::string& d) {
       put(d, "p.pak", kOldPack);
       put(d, "pics/a.wav", small_wav({1}));
     },
     {"sounds", "build", "p.pak", "pics", "--append"}, "p.pak: is a picture pack"},
#else
    {"sound pack without the sound engine", [](const std::string& d) { put(d, "pics/a.wav", {1}); },
     {"sounds", "build", "s.pak", "pics"}, "built without the sound engine"},
#endif
    {"unknown command", [](const std::string&) {}, {"pictures", "make", "p.pak", "pics"},
     "usage: ku-pack"},
    {"stray option", [](const std::string& d) { put_bmp(d, "pics/a.bmp", 1); },
     {"pictures", "build", "p.pak", "pics", "--apend"}, "usage: ku-pack"},
};

TEST_F(KuPack, BadInputGivesOneLineAndWritesNothing) {
  for (const BadInput& c : kBadInputs) {
    SCOPED_TRACE(c.what);
    // Starting each case from an empty folder keeps files of the last one, above all p.pak, from
    // changing what the next one meets.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ + "pics");
    c.prepare(dir_);
    // Taken after the preparation and before the run, so any difference later is the tool's doing.
    const auto before = snapshot();
    const ToolRun r = ku_pack(c.args);
    // A usage error has its own form: exit 2 and a text that starts with "usage: " instead of the
    // "ku-pack: " prefix, with no demand for a single line. Other failures need only some non-zero
    // status.
    if (std::string(c.fragment) == "usage: ku-pack") {
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err.rfind("usage: ku-pack", 0), 0u) << r.err;
    } else {
      EXPECT_TRUE(one_line_failure(r, c.fragment));
    }
    EXPECT_EQ(r.out, "");
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the contents of the files on a
    // mismatch.
    EXPECT_TRUE(snapshot() == before) << "files changed";
  }
}

#ifdef KU_PACK_SOUNDS
TEST_F(KuPack, SoxSoundsGoIntoAPackTheSoundEngineLoads) {
  if (bmp_corpus::run("sox --version") != 0) GTEST_SKIP() << "sox is not installed";
  std::filesystem::create_directories(dir_ + "snd");
  // The folder mixes letter cases in the extension and adds a text file. The build must take both
  // sounds and pass over notes.txt, which the count of 2 below confirms.
  ASSERT_EQ(bmp_corpus::run("cd '" + dir_ + "snd' && sox -n -r 22050 -c 1 -b 8 se01.wav synth "
                            "0.05 sine 440 && sox -n -r 44100 -c 2 -b 16 Boom.WAV synth 0.03 "
                            "square 220 && echo text > notes.txt"),
            0);
  const ToolRun build = ku_pack({"sounds", "build", "s.pak", "snd"});
  ASSERT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(build.out, "s.pak: 2 sounds added, 2 in all\n");

  // Each entry: the file's "data" chunk and its format as an 18-byte record (extra size 0),
  // under the bare upper-case name, in the order the folder lists them.
  Bytes want;
  // Boom.WAV comes first because a capital B sorts before a small s by byte value. The expected
  // pack depends on this order.
  for (const char* file : {"Boom.WAV", "se01.wav"}) {
    const Bytes wav = read_bytes(dir_ + "snd/" + file);
    Bytes format = riff_chunk(wav, "fmt ");
    ASSERT_EQ(format.size(), 16u) << file;
    format = format + Bytes{0, 0};
    const Bytes samples = riff_chunk(wav, "data");
    ASSERT_FALSE(samples.empty()) << file;
    std::string name = file;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    want = want + sound_entry(name, format, samples);
  }
  const Bytes pack = read_bytes(dir_ + "s.pak");
  EXPECT_TRUE(pack == want) << pack.size() << " bytes, expected " << want.size();

  const ToolRun list = ku_pack({"list", "s.pak"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("sound pack, 2 entries"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("PCM, 2 channels, 44100 Hz, 16 bits"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("PCM, 1 channel, 22050 Hz, 8 bits"), std::string::npos) << list.out;

  // The sound engine finds both entries by any letter case.
  kuHeadless::reset_engine();
  // The pack is named without a folder below, so the engine's program directory has to be the
  // test's folder before SetPack and LoadPack run.
  kuHeadless::set_program_directory(dir_);
  ASSERT_EQ(kuSound::Init(), 1);
  kuSound::ClearTable();
  kuSound::SetPack("s.pak");
  const int boom = kuSound::LoadPack("boom.wav", 1);
  const int se = kuSound::LoadPack("Se01.Wav", 2);
  EXPECT_GE(boom, 0);
  EXPECT_GE(se, 0);
  // Different numbers show that the two names led to two sounds and not twice to the same one.
  EXPECT_NE(boom, se);
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
  // The engine keeps its state outside the fixture, so it is reset again to leave nothing for
  // later tests in the same process.
  kuHeadless::reset_engine();

  // An entry comes back as a WAV file sox reads as the same sound.
  ASSERT_EQ(ku_pack({"extract", "s.pak", "boom.wav", "back.wav"}).status, 0);
  // Raw output has no header, so this compares just the samples sox decodes. The check on the data
  // chunks after it then compares the stored bytes themselves.
  ASSERT_EQ(bmp_corpus::run("cd '" + dir_ + "' && sox snd/Boom.WAV -t raw a.raw && sox back.wav "
                            "-t raw b.raw"),
            0);
  EXPECT_EQ(read_bytes(dir_ + "b.raw"), read_bytes(dir_ + "a.raw"));
  EXPECT_EQ(riff_chunk(read_bytes(dir_ + "back.wav"), "data"),
            riff_chunk(read_bytes(dir_ + "snd/Boom.WAV"), "data"));

  // Appending stores every sound again after the old ones.
  const ToolRun again = ku_pack({"sounds", "build", "s.pak", "snd", "--append"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "s.pak: 2 sounds added, 4 in all\n");
  // The old entries come first, byte for byte, and the same two follow: repeated names are neither
  // merged nor refused when appending.
  EXPECT_TRUE(read_bytes(dir_ + "s.pak") == want + want);
}
#endif

}  // namespace
