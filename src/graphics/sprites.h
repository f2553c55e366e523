// The sprite-object table: 512 records, each a surface with where its picture came from and its key.
#pragma once

#include <cstdint>
#include <memory>

#include "ku/draw/core.h"
#include "platform/surface/surface.h"

namespace kuDraw {

constexpr int kFirstLoadable = 4;
constexpr int kNameBytes = 32;
constexpr int kMaxNameLength = 30;
constexpr int kCornerKey = -1;
// Generic failure of an operation on a record without a surface or a number outside the table.
constexpr platform::Result kFail = 0x80004005u;

struct SpriteRecord {
  std::unique_ptr<platform::Surface> surface;  // none when free or when its load failed
  char name[kNameBytes] = {};  // "" free, "*" created empty, else the caller's file name
  int from_pack = 0;           // 1: reload through the pack file
  int reload_mode = 2;         // placement mode for a reload after loss
  int color_key = 0;           // the key applied: COLORREF, or -1 for the corner key
  std::uint16_t width = 0, height = 0;
};

struct SpriteTable {
  SpriteRecord records[kObjectCount];
  // Key rule for every operation that fills a record.
  int key_color = 0;
  bool corner_key = false;
};

extern SpriteTable sprites;

// Back to the start values (surfaces released). Tests use it between cases.
void ResetSpriteTable();

// The record's surface, or nullptr for a number outside 0..511 or a record without one.
platform::Surface* ObjectSurface(int number);

// Placement for a loader's mode: 2 lets the display choose (can be lost), anything else is system.
platform::Placement PlacementForMode(int mode);

// The pixel value a COLORREF maps to on the surface (channel truncation), or the value at (0, 0)
// for -1; 0xFFFFFFFF when the surface cannot be locked.
std::uint32_t MatchSurfaceColor(platform::Surface& surface, int color);
// Sets the surface's source key to MatchSurfaceColor(surface, color).
platform::Result ApplyColorKey(platform::Surface& surface, int color);
// Applies the module's key rule to a filled record and stores the key in it.
void ApplyKeyRule(SpriteRecord& record);
// A new surface of the picture in the BMP file at the engine path, in the display's pixel format
// with the mode's placement; null when the file cannot be read.
std::unique_ptr<platform::Surface> LoadBitmapSurface(const char* path, int mode);
// Draws the bitmap's rectangle (x, y, w, h; w or h 0 = the bitmap's own) stretched over the whole
// surface, after restoring the surface.
platform::Result CopyBitmapToSurface(platform::Surface* surface, const platform::Surface* bitmap,
                                     int x, int y, int w, int h);
// Releases the surface and empties the record (name, key, size, from-pack flag, reload mode).
void EmptyRecord(SpriteRecord& record);

}  // namespace kuDraw
