// ku-pack: builds, lists and unpacks the picture packs and sound packs of games on the engine.
// Every failure is one line on stderr and a non-zero exit, with nothing written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine_session.h"
#include "graphics/sprites.h"
#include "ku/draw.h"
#include "layouts.h"
#include "output_files.h"
#include "pack_build.h"
#include "platform/sjis.h"

namespace {

using namespace ku_pack;

// Matches the command line against the forms below and turns the outcome into an exit code: 0 for
// success, 1 for a failure and 2 for arguments that fit no form. Listing and extracting both start
// with read_pack, whose layout decides what follows. A sound is copied out by the offsets from
// that reading, while a picture is loaded by name through the engine and converted from its
// display surface. Building is handed to build_pack with the description of the wanted kind.
constexpr const char* kUsage =
    "usage: ku-pack pictures build PACK FOLDER [--append]\n"
    "       ku-pack sounds build PACK FOLDER [--append]\n"
    "       ku-pack list PACK\n"
    "       ku-pack extract PACK NAME OUT\n"
    "A picture pack holds the .bmp files of FOLDER and a sound pack its .wav files, by their\n"
    "upper-case names; extract writes a picture entry as a 24-bit BMP file and a sound entry as\n"
    "a WAV file.\n";

// Returns the exit code, so a caller can report and leave in one statement.
int fail(const std::string& why) {
  std::fprintf(stderr, "ku-pack: %s\n", why.c_str());
  return 1;
}

// The code 2 lets a script tell a wrong command line from a command that failed with 1.
int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// A tag without a name here is shown in hexadecimal: 6 gives "format 0x0006". Tags come from two
// bytes, so the longest such text is 13 characters and fits the buffer with its terminator.
std::string format_name(unsigned tag) {
  switch (tag) {
    case 1: return "PCM";
    case 2: return "ADPCM";
    case 3: return "float";
    case 0x11: return "IMA ADPCM";
    case 0x55: return "MP3";
    case 0xFFFE: return "extensible";
    default: {
      char text[16];
      std::snprintf(text, sizeof text, "format 0x%04X", tag);
      return text;
    }
  }
}

int list(const std::string& path) {
  PackContents pack;
  std::string error;
  if (!read_pack(path, &pack, &error)) return fail(error);
  if (pack.layout == Layout::Pictures) {
    std::printf("%s: picture pack, %zu entries\n", path.c_str(), pack.pictures.size());
    // The byte count is for the pixels alone, at two bytes each: 640 x 480 gives 614400. The width
    // is widened first so that the product is not cut to 32 bits.
    for (const PictureEntry& e : pack.pictures)
      std::printf("%-32s %5u x %-5u %10llu bytes\n", terminal_text(e.name).c_str(), e.width,
                  e.height, static_cast<unsigned long long>(e.width) * e.height * 2);
  } else {
    std::printf("%s: sound pack, %zu entries\n", path.c_str(), pack.sounds.size());
    for (const SoundEntry& e : pack.sounds)
      std::printf("%-32s %10u bytes  %s, %u channel%s, %u Hz, %u bits\n",
                  terminal_text(e.name).c_str(), e.data_size, format_name(e.tag()).c_str(),
                  e.channels(), e.channels() == 1 ? "" : "s", e.rate(), e.bits());
  }
  return 0;
}

// A picture entry through the engine's own loader, as a game would see it on a 32-bit display.
int extract_picture(const std::string& pack, const std::string& name, const std::string& out) {
  // The engine names the pack relative to its program directory: the root here.
  char* resolved = realpath(pack.c_str(), nullptr);
  // realpath allocates its result, hence the copy into a string and the free on the path where it
  // succeeds.
  if (!resolved) return fail(pack + ": cannot be read");
  const std::string absolute = resolved;
  std::free(resolved);
  std::string error;
  // With "/" as the program directory, an engine name is the absolute path without its first
  // slash: /home/a/X.PAK becomes home/a/X.PAK.
  if (!start_engine("/", &error)) return fail(error);
  kuDraw::SetPackFile(engine_name(absolute.substr(1)).c_str());
  const int n = kuDraw::LoadPack(engine_name(name).c_str(), 1);
  if (n == 0) {
    // start_engine emptied the message boxes, so a report found here comes from choosing the pack
    // or loading the entry.
    const std::string report = take_engine_report();
    return fail(pack + ": " + name + ": " + (report.empty() ? "cannot be expanded" : report));
  }
  const kuDraw::SpriteRecord& r = kuDraw::sprites.records[n];
  platform::Surface& s = *r.surface;
  platform::LockedPixels px;
  if (s.lock(&px) != platform::kOk) return fail(pack + ": " + name + ": cannot be read");
  // Each channel holds a 5-bit value at its top; the file gets it widened to 8 bits by
  // repeating its top bits, so 31 becomes 255.
  std::vector<std::uint32_t> rgb;
  rgb.reserve(static_cast<std::size_t>(s.width()) * s.height());
  // Rows are stepped by the surface's pitch in bytes, which may be more than width * 4.
  for (int y = 0; y < s.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(px.pixels + y * px.pitch);
    for (int x = 0; x < s.width(); ++x) {
      std::uint32_t c = 0;
      for (int shift : {16, 8, 0}) {
        // For shift 16 this takes bits 19 to 23. A channel byte of 0x80 gives 16, which widens to
        // 128 + 4 = 132.
        const std::uint32_t v = (row[x] >> (shift + 3)) & 31;
        c |= ((v << 3) | (v >> 2)) << shift;
      }
      // Colours go in top row first with the highest byte zero, the form bmp_file takes.
      rgb.push_back(c);
    }
  }
  s.unlock();
  if (!write_whole_file(out, bmp_file(s.width(), s.height(), rgb), &error)) return fail(error);
  return 0;
}

int extract_sound(const std::string& pack, const PackContents& contents, const std::string& name,
                  const std::string& out) {
  // The name is put through the same conversion and upper-casing that build_pack uses for entry
  // names. Upper-casing has to know Shift-JIS, where the second byte of a character can have the
  // value of an ASCII letter.
  const std::string wanted = platform::sjis_upper(engine_name(name));
  // The comparison is byte for byte, and the first of several equal names wins.
  for (const SoundEntry& e : contents.sounds) {
    if (e.name != wanted) continue;
    std::vector<std::uint8_t> samples;
    std::string error;
    if (!read_range(pack, e.samples_at, e.data_size, &samples))
      return fail(pack + ": " + name + ": cannot be read");
    if (!write_whole_file(out, wav_file(e.format, samples), &error)) return fail(error);
    return 0;
  }
  return fail(pack + ": no entry named " + name);
}

// Reading the whole pack first means that a damaged pack or an unknown name is reported before the
// engine is started.
int extract(const std::string& pack, const std::string& name, const std::string& out) {
  PackContents contents;
  std::string error;
  if (!read_pack(pack, &contents, &error)) return fail(error);
  if (contents.layout == Layout::Sounds) return extract_sound(pack, contents, name, out);
  const std::string wanted = platform::sjis_upper(engine_name(name));
  for (const PictureEntry& e : contents.pictures)
    if (e.name == wanted) return extract_picture(pack, name, out);
  return fail(pack + ": no entry named " + name);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 4 && args.size() <= 5 && (args[0] == "pictures" || args[0] == "sounds") &&
      args[1] == "build") {
    const bool append = args.size() == 5;
    // A fifth argument is accepted only when it is exactly --append, so a mistyped option cannot
    // start a fresh build over an existing pack.
    if (append && args[4] != "--append") return usage();
    // kPictures is an object but kSounds is itself a pointer, null in a build without the sound
    // engine, so it must be tested before build_pack gets the reference.
    const PackKind* kind = args[0] == "pictures" ? &kPictures : kSounds;
    if (!kind) return fail("this ku-pack was built without the sound engine: no sound packs");
    std::string error;
    return build_pack(*kind, args[2], args[3], append, &error) ? 0 : fail(error);
  }
  if (args.size() == 2 && args[0] == "list") return list(args[1]);
  if (args.size() == 4 && args[0] == "extract") return extract(args[1], args[2], args[3]);
  return usage();
}
