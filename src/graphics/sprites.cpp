// The sprite-object table: loading BMP pictures into records, keys, swaps, release and restore.
#include "graphics/sprites.h"

#include <cstring>
#include <string>

#include "graphics/display.h"
#include "ku/draw/packs.h"
#include "ku/system.h"
#include "platform/host_path.h"
#include "platform/surface/bmp_reader.h"
#include "platform/surface/pixel_convert.h"

namespace kuDraw {

// Keeps pictures in a fixed table of numbered records that callers address by index. Loading
// claims a free record by writing its name, decodes the file into a new surface, then keys that
// surface by the module-wide rule held beside the records. The rule is read at load time, so it
// has to be set before the load it is meant for. After a display loss, the restore pass goes
// through the table and reloads named pictures through the same swap functions callers use,
// setting the rule from each record's stored key first.
SpriteTable sprites;

namespace {

constexpr const char* kCannotRead = "BMPファイルを読み込めません";
constexpr const char* kNameTooLong = "ファイル名またはリソース名が長すぎます";
constexpr const char* kTooMany = "オブジェクト数が多過ぎます";
constexpr const char* kBadNumber = "オブジェクト番号が範囲外です";

bool valid_number(int n) { return n >= 0 && n < kObjectCount; }

// The name alone decides whether a record is free; the surface is not looked at. The search starts
// at kFirstLoadable, so records 0 to 3 are never handed out. A full table gives -1.
int free_record() {
  for (int n = kFirstLoadable; n < kObjectCount; ++n) {
    if (sprites.records[n].name[0] == '\0') return n;
  }
  return -1;
}

// Cuts at 31 bytes to leave room for the terminator. The copy is a memcpy, so name must not point
// into r.name itself.
void set_name(SpriteRecord& r, const char* name) {
  const std::size_t n = strnlen(name, kNameBytes - 1);
  std::memcpy(r.name, name, n);
  r.name[n] = '\0';
}

// Steps shared by LoadObject and SwapObject once the record is claimed: the file beside the
// program, then a bitmap resource of the program (there are none on this platform).
bool load_into(SpriteRecord& r, const char* name, int mode) {
  const std::string path = std::string(kuSystem::GetPath(0)) + name;
  std::unique_ptr<platform::Surface> surface = LoadBitmapSurface(path.c_str(), mode);
  if (!surface) return false;
  r.width = static_cast<std::uint16_t>(surface->width());
  r.height = static_cast<std::uint16_t>(surface->height());
  // The surface has to be in the record before ApplyKeyRule, which returns without doing anything
  // when there is none.
  r.surface = std::move(surface);
  ApplyKeyRule(r);
  return true;
}

}  // namespace

void ResetSpriteTable() {
  for (SpriteRecord& r : sprites.records) r = SpriteRecord{};
  sprites.key_color = 0;
  sprites.corner_key = false;
}

platform::Surface* ObjectSurface(int number) {
  return valid_number(number) ? sprites.records[number].surface.get() : nullptr;
}

platform::Placement PlacementForMode(int mode) {
  return mode == 2 ? platform::Placement::Display : platform::Placement::System;
}

std::uint32_t MatchSurfaceColor(platform::Surface& surface, int color) {
  platform::LockedPixels px;
  if (surface.lock(&px) != platform::kOk) return 0xFFFFFFFFu;
  std::uint32_t value;
  if (color == kCornerKey) {
    // Fewer than four bytes may be copied: a 16-bit surface fills only two, and the rest must
    // already be zero for the value to be a clean pixel.
    value = 0;
    std::memcpy(&value, px.pixels, surface.format().bytes_per_pixel());
  } else {
    value = platform::pack_colorref(surface.format(), static_cast<std::uint32_t>(color));
  }
  surface.unlock();
  return value;
}

platform::Result ApplyColorKey(platform::Surface& surface, int color) {
  surface.set_color_key(MatchSurfaceColor(surface, color));
  return platform::kOk;
}

// The corner flag wins over key_color. The record stores the COLORREF or -1, not the converted
// pixel value, so the key can be matched afresh against a reloaded surface.
void ApplyKeyRule(SpriteRecord& r) {
  if (!r.surface) return;
  if (sprites.corner_key) {
    ApplyColorKey(*r.surface, kCornerKey);
    r.color_key = kCornerKey;
  } else {
    ApplyColorKey(*r.surface, sprites.key_color);
    r.color_key = sprites.key_color;
  }
}

void EmptyRecord(SpriteRecord& r) { r = SpriteRecord{}; }

std::unique_ptr<platform::Surface> LoadBitmapSurface(const char* path, int mode) {
  // Decoded straight into the object's surface: the picture's own size, the display's format.
  return platform::read_bmp_file(platform::host_path(path), display.format,
                                 PlacementForMode(mode));
}

platform::Result CopyBitmapToSurface(platform::Surface* surface, const platform::Surface* bitmap,
                                     int x, int y, int w, int h) {
  if (!surface || !bitmap) return kFail;
  surface->restore();
  if (w == 0) w = bitmap->width();
  if (h == 0) h = bitmap->height();
  // Both rectangles are given as edges, not sizes: x = 10 with w = 32 reads columns from 10 up to
  // 42.
  return surface->scaled_copy({0, 0, surface->width(), surface->height()}, *bitmap,
                              {x, y, x + w, y + h}, false);
}

int LoadObject(const char* name, int mode) {
  constexpr const char* kContext = "kuDraw::LoadObject";
  if (!name) name = "";
  // Checked before a record is claimed, so a refused name leaves the table unchanged. 30 bytes
  // pass and 31 do not, which means set_name never has to cut a name here.
  if (std::strlen(name) > kMaxNameLength) return kuSystem::Error(kContext, kNameTooLong, 0);
  const int n = free_record();
  if (n < 0) return kuSystem::Error(kContext, kTooMany, 0);
  SpriteRecord& r = sprites.records[n];
  set_name(r, name);
  r.from_pack = 0;
  r.reload_mode = 2;
  if (!load_into(r, name, mode)) return kuSystem::Error(kContext, kCannotRead, 0);
  return n;
}

int CreateObject(int width, int height, int mode) {
  constexpr const char* kContext = "kuDraw::CreateObject";
  const int n = free_record();
  if (n < 0) return kuSystem::Error(kContext, kTooMany, 0);
  SpriteRecord& r = sprites.records[n];
  // The asterisk marks the record as taken and tells RestoreObjects that there is no file to
  // reload.
  set_name(r, "*");
  r.from_pack = 0;
  r.reload_mode = 2;
  r.surface = platform::Surface::create(width, height, display.format, PlacementForMode(mode));
  r.width = static_cast<std::uint16_t>(width);
  r.height = static_cast<std::uint16_t>(height);
  if (!r.surface) return kuSystem::Error(kContext, "スプライトを作成できません", 0);
  ApplyKeyRule(r);
  return n;
}

int SwapObject(const char* name, int number, int mode) {
  constexpr const char* kContext = "kuDraw::SwapObject";
  if (!name) name = "";
  if (std::strlen(name) > kMaxNameLength) return kuSystem::Error(kContext, kNameTooLong, 0);
  if (!valid_number(number)) return kuSystem::Error(kContext, kBadNumber, 0);
  SpriteRecord& r = sprites.records[number];
  // The name may be the record's own (a reload): keep a copy before the record changes.
  char own[kNameBytes];
  const std::size_t length = strnlen(name, kNameBytes - 1);
  std::memcpy(own, name, length);
  own[length] = '\0';
  // The old picture goes before the new one is read, so after a failed load the record has the new
  // name and no surface.
  r.surface.reset();
  set_name(r, own);
  r.from_pack = 0;
  r.reload_mode = 2;
  if (!load_into(r, own, mode)) return kuSystem::Error(kContext, kCannotRead, 0);
  return 1;
}

void ReleaseObject(int number) {
  if (!valid_number(number)) return;
  SpriteRecord& r = sprites.records[number];
  if (!r.surface) return;
  r.surface.reset();
  // Clearing the name is what lets free_record hand the record out again. from_pack and
  // reload_mode can stay, as loading, creating and swapping set both.
  r.name[0] = '\0';
  r.color_key = 0;
  r.width = 0;
  r.height = 0;
}

void RestoreObjects() {
  if (platform::Surface* primary = PrimarySurface()) primary->restore();
  if (platform::Surface* back = BackBuffer(); back && back->is_lost()) back->restore();
  // The first four records only get their surfaces restored; no picture is reloaded into them.
  for (int n = 0; n < kFirstLoadable; ++n) {
    platform::Surface* s = sprites.records[n].surface.get();
    if (s && s->is_lost()) s->restore();
  }
  for (int n = kFirstLoadable; n < kObjectCount; ++n) {
    SpriteRecord& r = sprites.records[n];
    if (r.name[0] == '\0' || !r.surface) continue;
    if (r.surface->is_lost()) r.surface->restore();
    if (r.name[0] == '*') continue;
    // The reload keys the new surface by the module rule, so the record's own key is made the rule
    // first. A stored -1 works too: SetColorKey clears the corner flag, but key_color becomes -1,
    // which MatchSurfaceColor reads as the corner key.
    SetColorKey(r.color_key);
    if (r.from_pack) {
      SwapPack(r.name, n, r.reload_mode);
    } else {
      SwapObject(r.name, n, r.reload_mode);
    }
  }
}

void SetColorKey(int color) {
  sprites.key_color = color;
  // Without this, ApplyKeyRule would go on using the corner and ignore the new colour.
  sprites.corner_key = false;
}

void SetCornerKey() { sprites.corner_key = true; }

Result CopyColorKey(int destination, int source) {
  platform::Surface* d = ObjectSurface(destination);
  platform::Surface* s = ObjectSurface(source);
  if (!d || !s || !s->has_color_key()) return kFail;
  // Copies the raw pixel value without matching it to the destination's format.
  d->set_color_key(s->color_key());
  return platform::kOk;
}

Result SetObjectKey(int number, int color) {
  if (!valid_number(number)) return kFail;
  SpriteRecord& r = sprites.records[number];
  // Stored before the surface check, so a record without a surface still remembers the key
  // although the call returns kFail.
  r.color_key = color;
  if (!r.surface) return kFail;
  return ApplyColorKey(*r.surface, color);
}

Result SetObjectCornerKey(int number) { return SetObjectKey(number, kCornerKey); }

}  // namespace kuDraw
