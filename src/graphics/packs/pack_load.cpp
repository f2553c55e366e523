// Loading pictures out of the pack file: finding an entry by name and expanding its 15-bit
// pixels into a sprite object through a scratch surface.
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/packs/pack_format.h"
#include "graphics/packs/pack_state.h"
#include "graphics/sprites.h"
#include "ku/draw/packs.h"
#include "ku/system.h"
#include "platform/host_path.h"
#include "platform/sjis.h"

namespace kuDraw {

PackState packs;

namespace {

constexpr const char* kNoPack = "パックファイル名が指定されていません";
constexpr const char* kNoEntry = "BMPファイルを読み込めません";
constexpr const char* kCannotExpand = "サーフェース間で展開できません";
constexpr const char* kNameTooLong = "ファイル名またはリソース名が長すぎます";
constexpr const char* kCannotCreate = "スプライトを作成できません";
constexpr const char* kBadNumber = "オブジェクト番号が範囲外です";
constexpr int kCopyAttempts = 10;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The open pack, positioned at the pixels of the entry that was asked for.
struct FoundEntry {
  File file;
  pack::EntryHeader header;
};

// Finding an entry: the first whose stored name equals the upper-cased request. Reports and
// answers false when the pack cannot be opened or holds no such entry; a broken entry ends the
// walk as the end of the file does.
bool find_entry(const char* context, const std::string& upper_name, FoundEntry* found) {
  // 1. Open the pack.
  found->file.reset(packs.path.empty() ? nullptr : platform::open_file(packs.path, "rb"));
  std::uint64_t size = 0;
  if (!found->file || !pack::file_size(found->file.get(), &size)) {
    found->file.reset();
    kuSystem::Error(context, kNoPack, 0);
    return false;
  }
  // 2. Walk the entries, seeking over the pixels of those with other names.
  pack::EntryHeader& e = found->header;
  while (pack::read_entry_header(found->file.get(), size, &e) == pack::Read::Entry) {
    if (e.name == upper_name) return true;
    if (fseeko(found->file.get(), static_cast<off_t>(e.pixel_bytes()), SEEK_CUR) != 0) break;
  }
  // 3. No entry of that name.
  found->file.reset();
  kuSystem::Error(context, kNoEntry, 0);
  return false;
}

// Where a 5-bit value goes in a channel: the top five bits of the channel. For the 16-bit
// formats this is the placement shift of the display's pixel description (green of 5-6-5 one
// above its shift); on 32-bit surfaces it is the top of the 8-bit channel, as a BMP picture's
// channels are placed, so a pack picture looks like the BMP it came from.
int five_bit_place(std::uint32_t mask) { return std::countr_zero(mask) + std::popcount(mask) - 5; }

// Step 3 of the expansion for one pixel size: each row read from the file and converted into
// the locked scratch surface. The pixel type is fixed per loop, so each store is one move.
template <class Pixel>
bool expand_rows_as(std::FILE* file, const pack::EntryHeader& e, const platform::LockedPixels& px,
                    const platform::PixelFormat& format) {
  const int place_r = five_bit_place(format.red_mask);
  const int place_g = five_bit_place(format.green_mask);
  const int place_b = five_bit_place(format.blue_mask);
  std::vector<unsigned char> row(std::size_t{e.width} * 2);
  for (int y = 0; y < e.height; ++y) {
    if (std::fread(row.data(), 1, row.size(), file) != row.size()) return false;
    std::uint8_t* out = px.pixels + static_cast<std::ptrdiff_t>(y) * px.pitch;
    for (int x = 0; x < e.width; ++x) {
      const std::uint32_t p = row[2 * x] | (row[2 * x + 1] << 8);
      const auto screen = static_cast<Pixel>(((p >> 10) & 31) << place_r |
                                             ((p >> 5) & 31) << place_g | (p & 31) << place_b);
      std::memcpy(out + x * sizeof(Pixel), &screen, sizeof(Pixel));
    }
  }
  return true;
}

bool expand_rows(std::FILE* file, const pack::EntryHeader& e, const platform::LockedPixels& px,
                 const platform::PixelFormat& format) {
  if (format.bytes_per_pixel() == 4) return expand_rows_as<std::uint32_t>(file, e, px, format);
  return expand_rows_as<std::uint16_t>(file, e, px, format);
}

// Steps 2 to 5 of the expansion into the target record, which already holds a surface of the
// entry's size. Returns false after a failure (reported where one is called for);
// the scratch object is given back on every path.
bool expand_into(const char* context, FoundEntry& found, int target, const std::string& name) {
  const pack::EntryHeader& e = found.header;
  const int scratch = CreateObject(e.width, e.height, 2);
  if (scratch == 0) return false;
  platform::Surface& s = *ObjectSurface(scratch);
  // 2-3. Convert the pixels in the scratch surface's memory; a lock that fails is not reported.
  platform::LockedPixels px;
  if (s.lock(&px) != platform::kOk) {
    ReleaseObject(scratch);
    return false;
  }
  const bool read = expand_rows(found.file.get(), e, px, s.format());
  s.unlock();
  found.file.reset();
  if (!read) {
    ReleaseObject(scratch);
    kuSystem::Error(context, kNoEntry, 0);
    return false;
  }
  // 4. One copy onto the target, which may live in memory that can be lost: restore and retry.
  SpriteRecord& r = sprites.records[target];
  bool copied = false;
  for (int attempt = 0; attempt < kCopyAttempts && !copied; ++attempt) {
    // The target has the entry's size, so the copy of the whole picture is a plain one.
    const platform::Result result = r.surface->fast_copy(0, 0, s, {0, 0, e.width, e.height}, false);
    copied = result == platform::kOk;
    if (result == platform::kSurfaceLost) RestoreObjects();
  }
  ReleaseObject(scratch);
  if (!copied) {
    kuSystem::Error(context, kCannotExpand, 0);
    return false;
  }
  // 5. The target becomes a pack object under the upper-cased name.
  ApplyKeyRule(r);
  std::memcpy(r.name, name.c_str(), name.size() + 1);
  r.from_pack = 1;
  r.reload_mode = 2;
  r.width = e.width;
  r.height = e.height;
  return true;
}

}  // namespace

void ResetPackState() { packs = PackState{}; }

void SetPackFile(const char* name) {
  packs.path = std::string(kuSystem::GetPath(0)) + (name ? name : "");
}

void SetConvertProgress(ConvertProgress progress) { packs.progress = progress; }

int LoadPack(const char* name, int mode) {
  constexpr const char* kContext = "kuDraw::LoadPack";
  if (!name) name = "";
  if (std::strlen(name) > pack::kMaxName) return kuSystem::Error(kContext, kNameTooLong, 0);
  const std::string upper = platform::sjis_upper(name);
  FoundEntry found;
  if (!find_entry(kContext, upper, &found)) return 0;
  const int n = CreateObject(found.header.width, found.header.height, mode);
  if (n == 0) return 0;
  if (!expand_into(kContext, found, n, upper)) {
    // The caller gets no number for it, so the created object is not kept.
    ReleaseObject(n);
    return 0;
  }
  return n;
}

int SwapPack(const char* name, int number, int mode) {
  constexpr const char* kContext = "kuDraw::SwapPack";
  if (!name) name = "";
  if (std::strlen(name) > pack::kMaxName) return kuSystem::Error(kContext, kNameTooLong, 0);
  if (number < 0 || number >= kObjectCount) return kuSystem::Error(kContext, kBadNumber, 0);
  // Upper-cased before the record changes: the name may be the record's own (a reload).
  const std::string upper = platform::sjis_upper(name);
  FoundEntry found;
  if (!find_entry(kContext, upper, &found)) return 0;
  // The old picture goes; a new surface of the entry's size is created into the same record,
  // claimed as created so that the scratch object cannot take this number.
  SpriteRecord& r = sprites.records[number];
  EmptyRecord(r);
  r.name[0] = '*';
  r.name[1] = '\0';
  r.width = found.header.width;
  r.height = found.header.height;
  r.surface = platform::Surface::create(found.header.width, found.header.height, display.format,
                                        PlacementForMode(mode));
  if (!r.surface) return kuSystem::Error(kContext, kCannotCreate, 0);
  ApplyKeyRule(r);
  if (!expand_into(kContext, found, number, upper)) return 0;
  return number;
}

}  // namespace kuDraw
