// World map and rooms: reading the tile map, drawing the rooms, room changes and the scroll.
#include "game/world.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "game/bootstrap.h"
#include "game/companions.h"
#include "game/player.h"
#include "ku/draw.h"
#include "ku/system.h"

World world;

void world_reset() { std::memset(&world, 0, sizeof world); }

namespace {

constexpr int kChipSize = 8;
constexpr int kChipsPerSheetRow = 80;
constexpr int kChipsAcross = kRoomWidth / kChipSize;  // 96
constexpr int kChipsDown = kRoomHeight / kChipSize;   // 72

// The map file read through a small buffer: only as much of the file is taken in as the
// numbers need, however long the file is.
class MapText {
 public:
  explicit MapText(std::FILE* file) : file_(file) {}
  // Steps over a UTF-8 byte-order mark at the start, which some editors write.
  void skip_byte_order_mark() {
    if (peek() < 0 || len_ - pos_ < 3) return;
    if (std::memcmp(buf_ + pos_, "\xEF\xBB\xBF", 3) == 0) pos_ += 3;
  }
  // The next character, or -1 at the end of the file.
  int peek() {
    if (pos_ == len_) {
      len_ = std::fread(buf_, 1, sizeof buf_, file_);
      pos_ = 0;
      if (len_ == 0) return -1;
    }
    return static_cast<unsigned char>(buf_[pos_]);
  }
  void advance() { ++pos_; }

 private:
  std::FILE* file_;
  char buf_[1 << 14];
  std::size_t len_ = 0, pos_ = 0;
};

// Reads the next decimal integer the way "%d" does: white space skipped, an optional sign, then
// digits. False when the text there is not a number (or the file ended). A number beyond the
// range of int is held at INT_MIN or INT_MAX instead of overflowing.
bool read_number(MapText& text, std::int32_t* out) {
  while (text.peek() >= 0 && std::isspace(text.peek())) text.advance();
  bool negative = false;
  if (text.peek() == '+' || text.peek() == '-') {
    negative = text.peek() == '-';
    text.advance();
  }
  if (text.peek() < 0 || !std::isdigit(text.peek())) return false;
  long long value = 0;
  for (; text.peek() >= 0 && std::isdigit(text.peek()); text.advance()) {
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text.peek() - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  *out = static_cast<std::int32_t>(value);
  return true;
}

// The scroll's carry and speeds start only once every companion rides on the player.
bool all_companions_riding() {
  for (int n = 0; n < 3; ++n) {
    if (companions.companion_state[n] != kRiding) return false;
  }
  return true;
}

// A room change was detected: the companions gather on the player and get new slots.
void start_room_change(int dir, float shift_speed, int slot_code) {
  world.room_dir = dir;
  world.shift_speed = shift_speed;
  world.room_scroll = 1;
  const float px = player.player_x + 48.0f;
  const float py = player.player_y + 48.0f;
  for (int n = 0; n < 3; ++n) {
    Companion& c = companions.companion[n];
    companions.companion_state[n] = kGathering;
    c.return_speed_x = 2.0f * std::fabs(px - (c.x + 28.0f));
    c.return_speed_y = 2.0f * std::fabs(py - (c.y + 28.0f));
  }
  companion_slots_assign(slot_code);
}

// Room-change detection: the first test that holds wins (vertical before horizontal).
void detect_room_change() {
  const float x = player.player_x;
  const float y = player.player_y;
  if (y < -36.0f && world.room_row != 0) {
    world.room_row -= 1;
    start_room_change(kRoomUp, 508.0f - y, 0);
  } else if (y > 540.0f && world.room_row != kRooms - 1) {
    world.room_row += 1;
    start_room_change(kRoomDown, -y, 1);
  } else if (x < -32.0f && world.room_col != 0) {
    world.room_col -= 1;
    start_room_change(kRoomLeft, 704.0f - x, 3);
  } else if (x > 736.0f && world.room_col != kRooms - 1) {
    world.room_col += 1;
    start_room_change(kRoomRight, -x, 2);
  }
}

void scroll_step(float dt) {
  const bool inside = world.scroll_done_x > -768.0f && world.scroll_done_x < 768.0f &&
                      world.scroll_done_y > -576.0f && world.scroll_done_y < 576.0f;
  if (inside) {
    if (all_companions_riding()) {
      switch (world.room_dir) {
        case kRoomRight:
          world.scroll_speed_x = 768.0f;
          world.player_shift_vx = world.shift_speed;
          break;
        case kRoomLeft:
          world.scroll_speed_x = -768.0f;
          world.player_shift_vx = world.shift_speed;
          break;
        case kRoomUp:
          world.scroll_speed_y = -576.0f;
          world.player_shift_vy = world.shift_speed;
          break;
        case kRoomDown:
          world.scroll_speed_y = 576.0f;
          world.player_shift_vy = world.shift_speed;
          break;
        default:
          break;
      }
    }
    world.scroll_done_x += dt * world.scroll_speed_x;
    world.scroll_done_y += dt * world.scroll_speed_y;
    player.player_x += dt * world.player_shift_vx;
    player.player_y += dt * world.player_shift_vy;
    return;
  }
  // A whole room has been scrolled: snap to the exact room and end the change.
  world.room_scroll = 0;
  world.scroll_done_x = world.scroll_done_y = 0.0f;
  world.room_dir = kRoomNone;
  world.scroll_speed_x = world.scroll_speed_y = 0.0f;
  world.player_shift_vx = world.player_shift_vy = 0.0f;
  world.scroll_x = 768.0f * static_cast<float>(world.room_col);
  world.scroll_y = 576.0f * static_cast<float>(world.room_row);
}

}  // namespace

int map_read(std::FILE* file) {
  MapText text(file);
  text.skip_byte_order_mark();

  // Cells are filled in row-major order. Once the numbers run out (end of file, or text that is
  // not a number), every remaining cell repeats the last number read; with none read at all the
  // cells keep 0, their start value.
  std::int32_t* cells = &world.map_data[0][0];
  const int total = kMapRows * kMapColumns;
  std::int32_t last = 0;
  bool any = false;
  int read = 0;
  for (; read < total; ++read) {
    std::int32_t value;
    if (!read_number(text, &value)) break;
    cells[read] = last = value;
    any = true;
  }
  if (any) {
    std::fill(cells + read, cells + total, last);
  }
  return read;
}

void rooms_prerender() {
  for (int i = 0; i < kRooms; ++i) {
    for (int j = 0; j < kRooms; ++j) {
      kuDraw::Clear();
      for (int k = 0; k < kChipsAcross; ++k) {
        for (int l = 0; l < kChipsDown; ++l) {
          const std::int32_t c = world.map_data[kChipsDown * j + l][kChipsAcross * i + k];
          // Indices are used as they stand: a chip outside the sheet draws nothing.
          const int sx = kChipSize * (c % kChipsPerSheetRow);
          const int sy = kChipSize * (c / kChipsPerSheetRow);
          kuDraw::Blit(kChipSize * k, kChipSize * l, pictures.obj_m_cp, sx, sy, sx + kChipSize,
                       sy + kChipSize);
        }
      }
      kuDraw::GrabScreen(pictures.obj_room[i][j], 0, 0, kRoomWidth, kRoomHeight);
    }
  }
}

void map_load() {
  if (world.map_loaded) return;
  world.map_loaded = true;
  // The map lies in the working directory, not beside the program. Only a regular file is read:
  // a FIFO or a device there would block the first frame, or never end.
  std::error_code error;
  const auto status = std::filesystem::status("map_data.txt", error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    kuSystem::Error("map_load", "map_data.txt が通常のファイルではありません", 0);
  } else if (std::FILE* file = std::fopen("map_data.txt", "r")) {
    map_read(file);
    std::fclose(file);
  }
  rooms_prerender();
}

void companion_slots_assign(int slot_code) {
  // Slots for the companion with the largest, the middle and the smallest coordinate.
  static constexpr int kSlots[4][3] = {{1, 0, 3}, {1, 2, 3}, {2, 1, 0}, {2, 3, 0}};
  if (slot_code < 0 || slot_code > 3) return;
  const bool by_x = slot_code <= 1;
  float coord[3];
  for (int n = 0; n < 3; ++n) coord[n] = by_x ? companions.companion[n].x : companions.companion[n].y;

  // Ties: the lower index counts as the larger for the largest, and as the smaller between the
  // other two.
  int largest = 0;
  for (int n = 1; n < 3; ++n) {
    if (coord[n] > coord[largest]) largest = n;
  }
  const int a = largest == 0 ? 1 : 0;
  const int b = largest == 2 ? 1 : 2;
  const int smallest = coord[b] < coord[a] ? b : a;
  const int middle = smallest == a ? b : a;
  companions.companion_slot[largest] = kSlots[slot_code][0];
  companions.companion_slot[middle] = kSlots[slot_code][1];
  companions.companion_slot[smallest] = kSlots[slot_code][2];
}

void rooms_draw() {
  const float dt = kuSystem::shell.frame_time;
  world.scroll_x += dt * world.scroll_speed_x;
  world.scroll_y += dt * world.scroll_speed_y;
  const int ox = static_cast<int>(0.0f - world.scroll_x);
  const int oy = static_cast<int>(0.0f - world.scroll_y);
  for (int i = 0; i < kRooms; ++i) {
    for (int j = 0; j < kRooms; ++j) {
      kuDraw::Blit(ox + kRoomWidth * i + 16, oy + kRoomHeight * j + 12, pictures.obj_room[i][j], 0,
                   0, kRoomWidth, kRoomHeight);
    }
  }
}

void world_update() {
  map_load();
  if (world.room_dir == kRoomNone) detect_room_change();
  scroll_step(kuSystem::shell.frame_time);
  rooms_draw();
}
