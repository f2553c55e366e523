// Writes the seed corpora of the fuzz harnesses from the tests' fixtures: BMP files of every kind
// the reader takes, map texts, text-pass inputs, file names, WAV files, sound and picture packs,
// stream inputs and standard MIDI files.  make_seeds OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/bmp_writer.h"
#include "midi/smf_writer.h"
#include "packs/pack_writer.h"
#include "sound/wav_writer.h"

namespace {

namespace fs = std::filesystem;
using gfx_test::BmpPicture;

void write(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(dir);
  std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const fs::path& dir, const std::string& name, const std::string& text) {
  write(dir, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

BmpPicture picture(int bpp, int compression) {
  BmpPicture p;
  p.width = 5;
  p.height = 3;
  p.bpp = bpp;
  p.compression = compression;
  const std::uint32_t colors[6] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x875A2D};
  const std::vector<std::vector<std::uint32_t>> grid = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0},
                                                        {1, 1, 1, 5, 5}};
  p.rows = grid;
  if (bpp <= 8) {
    p.palette.assign(colors, colors + (bpp == 1 ? 2 : 6));
    if (bpp == 1)
      for (auto& r : p.rows)
        for (auto& v : r) v %= 2;
  } else {
    for (auto& r : p.rows)
      for (auto& v : r) v = bpp == 16 ? ((colors[v] >> 9) & 0x7C00) | ((colors[v] >> 6) & 0x3E0) |
                                            ((colors[v] >> 3) & 0x1F)
                                      : colors[v];
  }
  return p;
}

void bmp_seeds(const fs::path& dir) {
  struct Kind {
    const char* name;
    int bpp, compression;
    bool top_down = false, os2 = false;
    std::vector<std::uint32_t> masks = {};
  };
  const Kind kinds[] = {
      {"pal1", 1, 0},  {"pal4", 4, 0},   {"pal8", 8, 0},        {"rle4", 4, 2},
      {"rle8", 8, 1},  {"rgb16", 16, 0}, {"rgb24", 24, 0},      {"rgb32", 32, 0},
      {"rgb24_top_down", 24, 0, true},   {"os2_pal8", 8, 0, false, true},
      {"os2_rgb24", 24, 0, false, true},
      {"fields16_565", 16, 3, false, false, {0xF800, 0x07E0, 0x001F}},
      {"fields32_bgr", 32, 3, false, false, {0x000000FF, 0x0000FF00, 0x00FF0000}},
      {"fields32_odd", 32, 3, false, false, {0xFF000000, 0x00000FF0, 0x00FF0000}},
  };
  for (const Kind& k : kinds) {
    BmpPicture p = picture(k.bpp, k.compression);
    p.top_down = k.top_down;
    p.os2 = k.os2;
    p.masks = k.masks;
    write(dir, std::string(k.name) + ".bmp", gfx_test::make_bmp(p));
  }
}

void map_seeds(const fs::path& dir) {
  write_text(dir, "numbers", "0 1 2 3\n80 81 -5 99999\n");
  write_text(dir, "byte_order_mark", "\xEF\xBB\xBF" "12 7\r\n3\t4");
  write_text(dir, "not_a_number", "7 x 9 +3 -");
  write_text(dir, "beyond_int", "99999999999 -99999999999 2147483648");
}

// Text-pass inputs: 8 bytes of face, height, angle, rectangle and flags, then Shift-JIS text.
void text_seeds(const fs::path& dir, std::size_t header) {
  const std::string texts[] = {
      "Hello, world",
      "\x82\xA0\x82\xA2\x82\xA4 \x83\x5C\x83\x74\x83\x67 \x95\x5C",  // kana, "software", a 0x5C trail
      "line one\nline two\r\n\tthree",
      "\x82\xD0\x82\xE7\x82\xAA\x82\xC8\x81\x40\xB1\xB2\xB3 half-width kana",
      "\x81",  // a lead byte alone at the end
  };
  int n = 0;
  for (const std::string& t : texts) {
    std::string in = header == 8 ? std::string("\x01\x8C\x80\x90\x90\x40\x20\x00", 8)
                                 : std::string("\x01\x20\x90\x90\x40\x20\x00", 7);
    in += t;
    write_text(dir, "text" + std::to_string(n++), in);
  }
}

void path_seeds(const fs::path& dir) {
  write_text(dir, "plain", "BMP\\chip.bmp");
  write_text(dir, "mixed", "bmp/Sub\\..\\CHIP.BMP");
  write_text(dir, "sjis", "\x95\x5C\\\x83\x5C\x83\x74\x83\x67.txt");
  write_text(dir, "absolute", "/tmp//x\\\\y");
}


// WAV files: canonical PCM of each layout, odd lengths, other format tags with extra bytes, the
// extensible record, a chunk before the samples, a streaming writer's size placeholder, samples
// cut short by the end of the file.
std::vector<std::uint8_t> ramp(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return v;
}

void wav_seeds(const fs::path& dir) {
  using sound_test::wav_bytes;
  using sound_test::wav_bytes_tagged;
  write(dir, "mono8.wav", wav_bytes(1, 8000, 8, ramp(40)));
  write(dir, "stereo16.wav", wav_bytes(2, 22050, 16, sound_test::pcm16({0, 1000, -1000, 32767, -32768, 5, 7, 9})));
  write(dir, "odd_length.wav", wav_bytes(1, 11025, 8, ramp(7)));
  write(dir, "adpcm_extra.wav", wav_bytes_tagged(2, 2, 8000, 4, {0xF4, 0x01, 0x07, 0x00}, ramp(16)));
  // The extensible record: 22 extra bytes whose sub-format names PCM.
  std::vector<std::uint8_t> sub = {16, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  write(dir, "extensible.wav", wav_bytes_tagged(0xFFFE, 2, 8000, 16, sub, ramp(32)));
  // A "LIST" chunk between the format and the samples.
  std::vector<std::uint8_t> listed = wav_bytes(1, 8000, 16, ramp(12));
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 5, 0, 0, 0, 'I', 'N', 'F', 'O', 'x', 0};
  listed.insert(listed.begin() + 36, list.begin(), list.end());
  const std::uint32_t riff = static_cast<std::uint32_t>(listed.size() - 8);
  for (int i = 0; i < 4; ++i) listed[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  write(dir, "list_chunk.wav", listed);
  std::vector<std::uint8_t> placeholder = wav_bytes(1, 8000, 8, ramp(20));
  for (int i = 4; i < 8; ++i) placeholder[i] = 0xFF;
  write(dir, "riff_placeholder.wav", placeholder);
  std::vector<std::uint8_t> cut = wav_bytes(2, 8000, 16, ramp(64));
  cut.resize(cut.size() - 13);
  write(dir, "cut_short.wav", cut);
}

// A sound-pack entry as the packer writes it from a canonical WAV: data size, name and zero,
// format size, the 18-byte format record, the samples.
std::vector<std::uint8_t> sound_entry(const std::string& name, int channels, int rate, int bits,
                                      const std::vector<std::uint8_t>& samples) {
  const std::vector<std::uint8_t> wav = sound_test::wav_bytes(channels, rate, bits, samples);
  std::vector<std::uint8_t> e;
  sound_test::put32(e, static_cast<std::uint32_t>(samples.size()));
  e.insert(e.end(), name.begin(), name.end());
  e.push_back(0);
  sound_test::put32(e, 18);
  e.insert(e.end(), wav.begin() + 20, wav.begin() + 36);
  sound_test::put16(e, 0);
  e.insert(e.end(), samples.begin(), samples.end());
  return e;
}

std::vector<std::uint8_t> cat(std::vector<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The sound-pack harness asks for A.WAV and B.WAV.
void sound_pack_seeds(const fs::path& dir) {
  const auto a = sound_entry("A.WAV", 1, 8000, 8, ramp(24));
  const auto b = sound_entry("B.WAV", 2, 22050, 16, ramp(32));
  write(dir, "one", a);
  write(dir, "two", cat({sound_entry("OTHER.WAV", 1, 8000, 16, ramp(6)), a, b}));
  write(dir, "sjis_name", cat({sound_entry("\x83\x5C.WAV", 1, 8000, 8, ramp(3)), b}));
  // The longest name the 128-byte field holds, before the entry asked for.
  write(dir, "longest_name", cat({sound_entry(std::string(127, 'N'), 1, 8000, 8, ramp(2)), a}));
  auto cut = cat({a, b});
  cut.resize(cut.size() - 5);
  write(dir, "cut_short", cut);
}

// Stream inputs: the loop offset (4 bytes, little-endian) and a play flag byte, then the pack
// the harness streams S.WAV from. At 100 frames a second five seconds fit in a few hundred
// bytes, so the ring turns over several times in a run.
void stream_seeds(const fs::path& dir) {
  const auto input = [](std::uint32_t loop, std::uint8_t flags, std::vector<std::uint8_t> pack) {
    std::vector<std::uint8_t> in;
    sound_test::put32(in, loop);
    in.push_back(flags);
    in.insert(in.end(), pack.begin(), pack.end());
    return in;
  };
  write(dir, "mono8_six_seconds", input(0, 1, sound_entry("S.WAV", 1, 100, 8, ramp(600))));
  write(dir, "stereo16_loop_offset",
        input(1003, 1, cat({sound_entry("X.WAV", 1, 8000, 8, ramp(4)),
                            sound_entry("S.WAV", 2, 100, 16, ramp(2200))})));
  write(dir, "once_only", input(0, 0, sound_entry("S.WAV", 1, 100, 16, ramp(1234))));
  write(dir, "short_loads_whole", input(0, 1, sound_entry("S.WAV", 1, 100, 8, ramp(120))));
}

// The picture-pack harness asks for CHIP and OTHER.
void picture_pack_seeds(const fs::path& dir) {
  using pack_test::entry;
  using pack_test::operator+;
  const auto chip = entry(3, 2, "CHIP", {0x0000, 0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x1234});
  const auto other = entry(1, 1, "OTHER", {0x4210});
  write(dir, "one", chip);
  write(dir, "two", entry(2, 1, "FIRST", {1, 2}) + other + chip);
  write(dir, "sjis_name", entry(1, 2, "\x83\x5C", {7, 8}) + chip);
  // The longest name a record holds, before the entry asked for.
  write(dir, "longest_name", entry(1, 1, std::string(31, 'N'), {3}) + chip);
  auto cut = other + chip;
  cut.resize(cut.size() - 3);
  write(dir, "cut_short", cut);
}

// Standard MIDI files: each format, running status, system exclusive, tempo changes in more than
// one track, a chunk of another kind. The songs the tests make from their sources are added by
// the build when the tools are there.
void midi_seeds(const fs::path& dir) {
  using midi_test::end_of_track;
  using midi_test::join;
  using midi_test::smf;
  using midi_test::tempo;
  using midi_test::varlen;
  const std::vector<std::uint8_t> notes = join(
      {{0x00, 0x90, 60, 100}, varlen(480), {62, 100}, varlen(200), {0x80, 60, 0},
       {0x00, 0xC0, 5}, varlen(20000), {0xB0, 7, 90}, end_of_track()});
  write(dir, "format0.mid", smf(0, 480, {join({tempo(400000), notes})}));
  write(dir, "format1.mid", smf(1, 96, {join({tempo(600000), varlen(96), {0xFF, 0x51, 3, 0x07, 0xA1, 0x20}, end_of_track()}),
                                         notes, join({{0x00, 0xF0, 3, 0x7E, 0x7F, 0xF7}, {0x10, 0xFF, 0x01, 2, 'h', 'i'}, end_of_track()})}));
  write(dir, "format2.mid", smf(2, 24, {notes, notes}));
  std::vector<std::uint8_t> odd = smf(0, 120, {notes});
  const std::vector<std::uint8_t> other = {'X', 'f', 'I', 'r', 0, 0, 0, 2, 1, 2};
  odd.insert(odd.begin() + 14, other.begin(), other.end());
  write(dir, "other_chunk.mid", odd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds OUT_DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  // One corpus per harness, named after it.
  bmp_seeds(out / "bmp_memory");
  bmp_seeds(out / "load_object");
  map_seeds(out / "map_file");
  text_seeds(out / "text_layout", 8);
  text_seeds(out / "smooth_text", 7);
  path_seeds(out / "host_path");
  wav_seeds(out / "wave_file");
  sound_pack_seeds(out / "sound_pack");
  stream_seeds(out / "stream");
  picture_pack_seeds(out / "picture_pack");
  midi_seeds(out / "midi_file");
  return 0;
}
