// kuSound::ReadWave on files written by sox and espeak-ng, and on hostile files.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "allocation_watch.h"
#include "sound_fixture.h"

namespace sound_test {
std::atomic<std::size_t> largest_allocation{0};
std::atomic<bool> watching_allocations{false};
}  // namespace sound_test

// The replacements pair malloc with free throughout; GCC cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (sound_test::watching_allocations.load(std::memory_order_relaxed) &&
      size > sound_test::largest_allocation.load())
    sound_test::largest_allocation.store(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The forms that return null instead of throwing (the surfaces allocate their pixels so) go
// through the same malloc, so every delete below frees what its own new made.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using sound_test::put16;
using sound_test::put32;
using sound_test::put_id;
using sound_test::read_file;
using sound_test::SoundTest;
using sound_test::Stereo;

struct RiffChunk {
  std::string id;
  std::vector<std::uint8_t> body;
};

// The chunks inside a well-formed RIFF WAVE file.
std::vector<RiffChunk> chunks_of(const std::vector<std::uint8_t>& file) {
  std::vector<RiffChunk> chunks;
  size_t at = 12;
  while (at + 8 <= file.size()) {
    std::uint32_t size = kuSound::read_u32(&file[at + 4]);
    RiffChunk c{std::string(reinterpret_cast<const char*>(&file[at]), 4), {}};
    c.body.assign(file.begin() + at + 8, file.begin() + std::min(file.size(), at + 8 + size));
    chunks.push_back(c);
    at += 8 + size + (size & 1);
  }
  return chunks;
}

// A RIFF WAVE file of these chunks, each padded to even length.
std::vector<std::uint8_t> riff_of(const std::vector<RiffChunk>& chunks) {
  std::vector<std::uint8_t> body;
  put_id(body, "WAVE");
  for (const RiffChunk& c : chunks) {
    put_id(body, c.id.c_str());
    put32(body, static_cast<std::uint32_t>(c.body.size()));
    body.insert(body.end(), c.body.begin(), c.body.end());
    if (c.body.size() & 1) body.push_back(0);
  }
  std::vector<std::uint8_t> out;
  put_id(out, "RIFF");
  put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

class WaveTest : public SoundTest {
 protected:
  void run(const std::string& command) {
    ASSERT_EQ(std::system((command + " 2>/dev/null").c_str()), 0) << command;
  }
  // The file as sox decodes it: interleaved floats, full scale +-1.
  std::vector<float> sox_floats(const std::string& name) {
    std::string raw = path(name + ".f32").string();
    run("sox '" + path(name).string() + "' -t f32 '" + raw + "'");
    std::vector<std::uint8_t> bytes = read_file(raw);
    std::vector<float> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
  }
  // Loads `name` with the device at `rate`, plays it once and checks every rendered frame
  // against sox's decoding.
  void expect_plays_as_sox_decodes(const std::string& name, int rate, int channels) {
    std::vector<float> decoded = sox_floats(name);
    ASSERT_FALSE(decoded.empty());
    kuSound::Reset();
    start(rate);
    int n = kuSound::LoadObject(name.c_str(), 1);
    ASSERT_EQ(n, 0) << name;
    const int frames = static_cast<int>(decoded.size()) / channels;
    kuSound::Play(n, 0);
    Stereo out = sound_test::render_frames(frames + 10);
    for (int i = 0; i < frames; ++i) {
      float left = decoded[static_cast<size_t>(i) * channels];
      float right = decoded[static_cast<size_t>(i) * channels + channels - 1];
      ASSERT_EQ(out.left[i], left) << name << " frame " << i;
      ASSERT_EQ(out.right[i], right) << name << " frame " << i;
    }
    EXPECT_EQ(sound_test::peak(out.left, frames), 0.0f) << name << ": nothing after the end";
  }
};

TEST_F(WaveTest, FilesWrittenBySoxPlayAsSoxDecodesThem) {
  struct Case {
    int rate, channels, bits;
    const char* synth;
  } cases[] = {
      {11025, 1, 8, "synth 0.1 sine 440"},
      {22050, 2, 8, "synth 0.1 sine 440 sine 1250"},
      {44100, 1, 16, "synth 0.1 sine 3000"},
      {48000, 2, 16, "synth 0.1 sine 440 square 50"},
      {22050, 1, 16, "synth 0.05 pinknoise"},
  };
  for (const Case& c : cases) {
    std::string name = "sox" + std::to_string(c.rate) + "_" + std::to_string(c.channels) + "_" +
                       std::to_string(c.bits) + ".wav";
    run("sox -n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " -b " +
        std::to_string(c.bits) + (c.bits == 8 ? " -e unsigned-integer" : " -e signed-integer") + " '" +
        path(name).string() + "' " + c.synth + " vol 0.7");
    // The samples are the bytes of the "data" chunk, as sox copies them out.
    kuSound::Wave wave;
    ASSERT_EQ(kuSound::ReadWave(path(name).c_str(), &wave), 0) << name;
    run("sox '" + path(name).string() + "' -t raw '" + path(name + ".raw").string() + "'");
    EXPECT_EQ(wave.samples, read_file(path(name + ".raw"))) << name;
    ASSERT_EQ(wave.format.size(), 18u);
    EXPECT_EQ(kuSound::read_u16(&wave.format[2]), c.channels);
    EXPECT_EQ(kuSound::read_u32(&wave.format[4]), static_cast<std::uint32_t>(c.rate));
    EXPECT_EQ(kuSound::read_u16(&wave.format[14]), c.bits);
    expect_plays_as_sox_decodes(name, c.rate, c.channels);
  }
}

TEST_F(WaveTest, ListChunksAndOddSizedChunksWithPadBytesAreSteppedOver) {
  // An odd number of 8-bit mono samples, a LIST chunk of odd size before "data" and an odd
  // chunk after it, every odd chunk followed by its pad byte.
  run("sox -n -r 11025 -c 1 -b 8 -e unsigned-integer '" + path("base.wav").string() +
      "' synth 0.1 sine 700 trim 0 1103s");
  std::vector<RiffChunk> chunks = chunks_of(read_file(path("base.wav")));
  ASSERT_EQ(chunks.back().id, "data");
  const size_t samples = chunks.back().body.size();
  ASSERT_EQ(samples % 2, 1u);
  std::vector<std::uint8_t> info = {'I', 'N', 'F', 'O', 'I', 'C', 'M', 'T', 5, 0, 0, 0, 'o', 'd', 'd', '!', 0};
  chunks.insert(chunks.end() - 1, RiffChunk{"LIST", info});
  chunks.insert(chunks.begin(), RiffChunk{"junk", {1, 2, 3}});
  chunks.push_back(RiffChunk{"cue ", {9, 9, 9, 9, 9}});
  write("odd.wav", riff_of(chunks));
  kuSound::Wave wave;
  ASSERT_EQ(kuSound::ReadWave(path("odd.wav").c_str(), &wave), 0);
  EXPECT_EQ(wave.samples.size(), samples);
  expect_plays_as_sox_decodes("odd.wav", 11025, 1);
  // "data" before "fmt ": the search for it starts again at the first chunk.
  std::vector<RiffChunk> data_first = chunks;
  auto data = std::find_if(data_first.begin(), data_first.end(), [](const RiffChunk& c) { return c.id == "data"; });
  RiffChunk moved = *data;
  data_first.erase(data);
  data_first.insert(data_first.begin(), moved);
  write("data_first.wav", riff_of(data_first));
  kuSound::Wave first;
  ASSERT_EQ(kuSound::ReadWave(path("data_first.wav").c_str(), &first), 0);
  EXPECT_EQ(first.samples, wave.samples);
  EXPECT_EQ(first.format, wave.format);
}

TEST_F(WaveTest, SpeechFromEspeakLoadsWrittenToAFileAndToAPipe) {
  run("espeak-ng -w '" + path("file.wav").string() + "' 'sound check'");
  expect_plays_as_sox_decodes("file.wav", 22050, 1);
  // Written to a pipe, the sizes are placeholders (0x7ffff000 bytes of data): the samples that
  // are there load, and no more is allocated than the file holds.
  run("espeak-ng --stdout 'sound check' > '" + path("pipe.wav").string() + "'");
  std::vector<std::uint8_t> file = read_file(path("pipe.wav"));
  ASSERT_GT(kuSound::read_u32(&file[40]), file.size());
  kuSound::Wave wave;
  {
    sound_test::AllocationWatch watch;
    ASSERT_EQ(kuSound::ReadWave(path("pipe.wav").c_str(), &wave), 0);
    EXPECT_LE(watch.largest(), file.size());
  }
  EXPECT_EQ(wave.samples.size(), (file.size() - 44) / 2 * 2);
  expect_plays_as_sox_decodes("pipe.wav", 22050, 1);
}

// A valid file to break: 16-bit mono, 100 samples.
std::vector<std::uint8_t> good_file() {
  std::vector<int> samples(100, 1234);
  return sound_test::wav_bytes(1, 22050, 16, sound_test::pcm16(samples));
}

TEST_F(WaveTest, HostileFilesGiveTheErrorAndAllocateNothingLarge) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto with = [](auto change) {
    std::vector<std::uint8_t> b = good_file();
    change(b);
    return b;
  };
  cases.push_back({"empty", {}});
  cases.push_back({"not RIFF", with([](auto& b) { b[0] = 'X'; })});
  cases.push_back({"not WAVE", with([](auto& b) { b[8] = 'A'; })});
  cases.push_back({"cut inside the header", with([](auto& b) { b.resize(30); })});
  cases.push_back({"cut before data", with([](auto& b) { b.resize(40); })});
  // A "fmt " chunk of 14 bytes (no bits field), then "data".
  {
    std::vector<std::uint8_t> b;
    put_id(b, "RIFF");
    put32(b, 4 + 8 + 14 + 8 + 4);
    put_id(b, "WAVE");
    put_id(b, "fmt ");
    put32(b, 14);
    put16(b, 1);
    put16(b, 1);
    put32(b, 22050);
    put32(b, 44100);
    put16(b, 2);
    put_id(b, "data");
    put32(b, 4);
    put32(b, 0x01000100);
    cases.push_back({"fmt shorter than 16", b});
  }
  cases.push_back({"fmt past the end", with([](auto& b) { b[16] = 0xF0; b[17] = 0xFF; b[18] = 0xFF; b[19] = 0x7F; })});
  cases.push_back({"block align 0", with([](auto& b) { b[32] = 0; b[33] = 0; })});
  cases.push_back({"no data chunk", with([](auto& b) { b[36] = 'x'; })});
  // A chunk before "fmt " whose size runs past the end.
  {
    std::vector<std::uint8_t> b;
    put_id(b, "RIFF");
    put32(b, 0xFFFFFFF0u);
    put_id(b, "WAVE");
    put_id(b, "LIST");
    put32(b, 0x7FFFFFF0u);
    std::vector<std::uint8_t> rest = good_file();
    b.insert(b.end(), rest.begin() + 12, rest.end());
    cases.push_back({"chunk past the end before fmt", b});
  }
  // A non-PCM format whose extra size is larger than its chunk.
  {
    std::vector<std::uint8_t> b =
        sound_test::wav_bytes_tagged(2, 1, 22050, 8, std::vector<std::uint8_t>(4, 0), {1, 2, 3, 4});
    b[36] = 0xFF;
    b[37] = 0xFF;  // extra size 65535 in a 22-byte chunk
    cases.push_back({"huge extra size", b});
    // Larger than its chunk by a little, with the file going on after it.
    b[36] = 12;
    b[37] = 0;
    cases.push_back({"extra size past its chunk", b});
  }
  // A non-PCM format too short to hold an extra size.
  cases.push_back({"non-PCM without extra size", with([](auto& b) { b[20] = 2; })});
  for (const Case& c : cases) {
    write("bad.wav", c.bytes);
    kuSound::Wave wave;
    wave.samples.assign(10, 1);
    {
      sound_test::AllocationWatch watch;
      EXPECT_EQ(kuSound::ReadWave(path("bad.wav").c_str(), &wave), 1) << c.what;
      EXPECT_LT(watch.largest(), 70000u) << c.what;
    }
    EXPECT_TRUE(wave.samples.empty() && wave.format.empty()) << c.what;
  }
  // Through the loader: the message, and the object stays free.
  start();
  write("bad.wav", cases[6].bytes);
  EXPECT_EQ(kuSound::LoadObject("bad.wav", 2), -1);
  EXPECT_EQ(last_error(), "kuSound::LoadObject : WAVEリソースが見つかりません");
  EXPECT_EQ(kuSound::sound.objects[0].in_use, 0);
}

TEST_F(WaveTest, DataRunningPastTheEndTakesTheWholeFramesThatAreThere) {
  // 16-bit stereo (4 bytes a frame), "data" saying 0xFFFFFFFF, 10 whole frames and 3 bytes.
  std::vector<std::uint8_t> b;
  std::vector<int> samples;
  for (int i = 0; i < 22; ++i) samples.push_back(i * 100);
  std::vector<std::uint8_t> data = sound_test::pcm16(samples);
  data.resize(43);
  b = sound_test::wav_bytes(2, 22050, 16, data);
  b.resize(44 + 43);
  b[40] = b[41] = b[42] = b[43] = 0xFF;
  write("long.wav", b);
  kuSound::Wave wave;
  ASSERT_EQ(kuSound::ReadWave(path("long.wav").c_str(), &wave), 0);
  ASSERT_EQ(wave.samples.size(), 40u);
  EXPECT_TRUE(std::equal(wave.samples.begin(), wave.samples.end(), data.begin()));
}

}  // namespace
