// Inner loops of the surface layer: opaque, keyed and run-list copies, scaled copies and fills,
// each handed an already clipped description and chosen once per call by pixel size.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::blit {

// Clipped copy: width x height pixels from src to dst, rows pitch bytes apart.
struct Copy {
  const std::uint8_t* src;
  int src_pitch;
  std::uint8_t* dst;
  int dst_pitch;
  int width, height;
};

// Opaque spans of a keyed surface: for row y, spans[row_start[y] .. row_start[y + 1]) in
// ascending x, each [begin, end) of pixels not equal to the key.
struct Span {
  std::uint16_t begin, end;
};
struct KeyRuns {
  std::vector<std::uint32_t> row_start;
  std::vector<Span> spans;
  std::uint64_t opaque_pixels = 0;
  int full_width = 0;      // width of the surface the runs describe
  bool scattered = false;  // spans too dense for the area to be worth copying span by span
};

void copy_opaque(const Copy& c, int bytes_per_pixel);
// Rows are copied in the order that is safe when source and destination overlap.
void move_opaque(const Copy& c, int bytes_per_pixel);
// Every pixel not equal to key is stored.
void copy_keyed(const Copy& c, int bytes_per_pixel, std::uint32_t key);
// Keyed copy through the source's run list; src_x, src_y is the source rectangle's corner in the
// surface the runs describe (c.src points at that corner).
void copy_runs(const Copy& c, int bytes_per_pixel, const KeyRuns& runs, int src_x, int src_y);
// Span copies use 32-byte moves where the processor has them; false keeps to the x86-64
// baseline (tests run both). Returns the previous setting.
bool use_wide_moves(bool on);
// Builds the run list of a width x height surface for key.
void build_runs(const std::uint8_t* pixels, int pitch, int width, int height, int bytes_per_pixel,
                std::uint32_t key, KeyRuns* out);

void fill(std::uint8_t* dst, int pitch, int width, int height, int bytes_per_pixel,
          std::uint32_t pixel);

// Nearest-pixel scaled copy. Destination pixel (dx, dy) of the dw x dh destination takes source
// pixel (sx0 + ((2 dx + 1) sw) / (2 dw), ...); only destination columns [cx0, cx1) and rows
// [cy0, cy1) (offsets within the destination rectangle) are written.
struct Scale {
  const std::uint8_t* src;  // source rectangle's top-left pixel
  int src_pitch;
  int sw, sh;               // source rectangle size
  std::uint8_t* dst;        // the first written pixel: offset (cx0, cy0) of the destination
  int dst_pitch;
  int dw, dh;
  int cx0, cx1, cy0, cy1;
};
void scale(const Scale& s, int bytes_per_pixel, bool use_key, std::uint32_t key);

}  // namespace platform::blit
