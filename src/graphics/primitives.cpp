// Shapes, single pixels and the back buffer's drawing context, and screenshots as 24-bit BMP.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/primitives_state.h"
#include "ku/draw/core.h"
#include "ku/draw/text.h"
#include "ku/system.h"
#include "platform/dc/device_context.h"
#include "platform/host_path.h"
#include "platform/os.h"

namespace kuDraw {

// Draws shapes and single pixels on the back buffer and writes its contents to a BMP file. Each
// shape call builds a ShapeContext, which opens the drawing context and remembers its settings,
// then draws and returns the result of close(), which restores the settings first. GetDC and
// ReleaseDC instead hold a context across calls in this shared state, and GetPixel leaves the
// colour it read there. SaveScreen bypasses drawing contexts: it locks the surface and reads its
// memory directly.
PrimitiveState primitives;

// The held surface is compared with the current back buffer before it is used, because the display
// may have dropped it since GetDC. If the two differ, only the stored pointers are forgotten.
void ResetPrimitiveState() {
  if (primitives.dc && primitives.surface && primitives.surface == BackBuffer())
    platform::close_drawing_context(*primitives.surface);
  primitives = PrimitiveState{};
}

namespace {

// The layer's generic failure, for a context asked of a display that is not set up.
constexpr platform::Result kNoBackBuffer = 0x80004005u;

// Keeps the low 24 bits, so a colour of -1 becomes 0xFFFFFF.
platform::ColorRef colorref(int color) { return static_cast<platform::ColorRef>(color) & 0xFFFFFF; }

// One shape's use of the back buffer's context: open it, choose the shape's pen and brush,
// and on the way out put back what the context had and close it.
class ShapeContext {
 public:
  ShapeContext() : surface_(BackBuffer()) {
    if (surface_ && platform::open_drawing_context(*surface_, &dc_) == platform::kOk) {
      saved_pen_ = dc_->pen();
      saved_brush_ = dc_->brush();
      saved_mode_ = dc_->background_mode();
      saved_background_ = dc_->background_color();
    } else {
      // The operators and close() judge the context by this pointer alone, so a failed open must
      // leave it null whatever the call wrote there.
      dc_ = nullptr;
    }
  }
  platform::DrawingContext* operator->() { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }
  // Restores the settings while the context is still open, then closes it. Clearing dc_ first
  // makes a second call return kNoBackBuffer without touching the surface, so the destructor can
  // follow an explicit close() without closing twice.
  platform::Result close() {
    if (!dc_) return kNoBackBuffer;
    dc_->set_pen(saved_pen_);
    dc_->set_brush(saved_brush_);
    dc_->set_background_mode(saved_mode_);
    dc_->set_background_color(saved_background_);
    dc_ = nullptr;
    return platform::close_drawing_context(*surface_);
  }
  ~ShapeContext() { close(); }

 private:
  platform::Surface* surface_;
  platform::DrawingContext* dc_ = nullptr;
  // The saved values mean something only while dc_ is set; close() does not read them otherwise.
  platform::Pen saved_pen_;
  platform::Brush saved_brush_;
  platform::BackgroundMode saved_mode_ = platform::BackgroundMode::Opaque;
  platform::ColorRef saved_background_ = 0;
};

// Appends the low 16 bits, low byte first as BMP requires: 0x1234 is stored as 34 12.
void put16(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

// The new context replaces the held one only when the open succeeds; after a failure the earlier
// one stays held. The context itself goes to primitives.dc, and the caller gets just the result
// code.
std::uint32_t GetDC() {
  platform::Surface* back = BackBuffer();
  if (!back) return kNoBackBuffer;
  platform::DrawingContext* dc = nullptr;
  platform::Result r = platform::open_drawing_context(*back, &dc);
  if (r == platform::kOk) {
    // A second GetDC without a release keeps the one context open once.
    if (primitives.dc && primitives.surface == back) platform::close_drawing_context(*back);
    primitives.dc = dc;
    primitives.surface = back;
  }
  return r;
}

std::uint32_t ReleaseDC() {
  if (!primitives.dc || !primitives.surface) return platform::kNotLocked;
  // The back buffer the context was opened on may have gone with a released display.
  platform::Result r = primitives.surface == BackBuffer() ? platform::close_drawing_context(*primitives.surface)
                                                          : platform::kNotLocked;
  // Both fields are cleared even when the surface was already gone, so a repeated release returns
  // kNotLocked.
  primitives.dc = nullptr;
  primitives.surface = nullptr;
  return r;
}

// The outputs are optional. Red is the lowest byte of the colour: 0xFF8000 gives red 0, green 128
// and blue 255. Without a context, kInvalidColor is split and stored in the same way.
void GetPixel(int x, int y, int* red, int* green, int* blue) {
  platform::ColorRef c = platform::kInvalidColor;
  {
    // The inner scope ends the context's use right after the read, before the colour is handed
    // out.
    ShapeContext dc;
    if (dc) c = dc->get_pixel(x, y);
  }
  primitives.last_color = c;
  if (red) *red = static_cast<int>(c & 0xFF);
  if (green) *green = static_cast<int>((c >> 8) & 0xFF);
  if (blue) *blue = static_cast<int>((c >> 16) & 0xFF);
}

std::uint32_t SetPixel(int x, int y, int color) {
  ShapeContext dc;
  if (dc) dc->set_pixel(x, y, colorref(color));
  // With no context nothing was drawn, and close() supplies the kNoBackBuffer result.
  return dc.close();
}

std::uint32_t Line(int x1, int y1, int x2, int y2, int color, int pen_width) {
  ShapeContext dc;
  if (!dc) return dc.close();
  dc->set_pen({colorref(color), pen_width});
  dc->move_to(x1, y1);
  dc->line_to(x2, y2);
  return dc.close();
}

std::uint32_t Rectangle(int left, int top, int right, int bottom, int fill_color, int line_color, int pen_width) {
  ShapeContext dc;
  if (!dc) return dc.close();
  dc->set_pen({colorref(line_color), pen_width});
  dc->set_brush({platform::BrushStyle::Solid, colorref(fill_color)});
  dc->rectangle(left, top, right, bottom);
  return dc.close();
}

std::uint32_t Polygon(const Point* points, int count, int color, int background, int pen_width, int hatch_mode) {
  ShapeContext dc;
  // Missing points or a count of zero or less draw nothing, but the context still closes normally,
  // so the result is that of the close. The check also keeps a negative count from becoming a huge
  // vector size below.
  if (!dc || !points || count <= 0) return dc.close();
  dc->set_pen({colorref(color), pen_width});
  // Mode 0 leaves the inside unfilled, and any other mode hatches it in the outline's colour. Mode
  // 2 additionally makes the background transparent, while mode 1 uses the given background
  // colour.
  dc->set_brush({hatch_mode == 0 ? platform::BrushStyle::Hollow : platform::BrushStyle::DiagonalCross, colorref(color)});
  if (hatch_mode == 2) dc->set_background_mode(platform::BackgroundMode::Transparent);
  else dc->set_background_color(colorref(background));
  std::vector<platform::Vertex> pts(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) pts[i] = {points[i].x, points[i].y};
  dc->polygon(pts.data(), count);
  return dc.close();
}

std::uint32_t Bezier(const Point* points, int count, int color, int pen_width) {
  ShapeContext dc;
  if (!dc || !points || count <= 0) return dc.close();
  dc->set_pen({colorref(color), pen_width});
  std::vector<platform::Vertex> pts(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) pts[i] = {points[i].x, points[i].y};
  dc->bezier(pts.data(), count);
  return dc.close();
}

std::uint32_t InvertRect(int left, int top, int right, int bottom) {
  ShapeContext dc;
  if (dc) dc->invert_rect({left, top, right, bottom});
  return dc.close();
}

namespace {

// Captures go beside the program; an installed game's own folder is read-only, so there they go
// to its mirror under the user's data directory, where its log and integer files are.
std::string capture_directory() {
  if (platform::directory_writable(platform::os().program_directory())) return kuSystem::GetPath(0);
  std::string mirror = kuSystem::GetPath(1);
  platform::make_parent_directories(platform::host_path(mirror + "."));
  return mirror;
}

}  // namespace

int SaveScreen(const char* file_name, int width, int height) {
  platform::Surface* back = BackBuffer();
  if (!back) return 0;
  int w = std::max(width, 0), h = std::max(height, 0);
  long long row_size = (static_cast<long long>(w) * 3 + 3) / 4 * 4;
  // A file above 2 GiB is not written: its size, 58 + S x H, is checked without being
  // multiplied out, so that huge sizes cannot overflow the check itself.
  constexpr long long kLargestFile = 1LL << 31;
  if (h > 0 && row_size > (kLargestFile - 58) / h) {
    return kuSystem::Error("kuDraw::SaveScreen", "保存する画面の大きさが大きすぎます", 0);
  }
  long long image_size = row_size * h;

  platform::LockedPixels px;
  platform::Result r = platform::kStillDrawing;
  for (int attempt = 0; attempt < 1000 && r == platform::kStillDrawing; ++attempt) r = back->lock(&px);
  if (r != platform::kOk) return 0;

  const platform::PixelFormat& f = back->format();
  // The surface's own format decides how its memory is read.
  const PixelInfo info = DerivePixelInfo(f);
  if (f.bits == 16 || f.bits == 32) {
    std::string path = std::string(capture_directory()) + (file_name ? file_name : "");
    if (std::FILE* file = platform::open_file(path, "wb")) {
      std::vector<unsigned char> head;
      head.push_back('B');
      head.push_back('M');
      put32(head, static_cast<std::uint32_t>(58 + image_size));
      put16(head, 0);
      put16(head, 0);
      put32(head, 58);
      put32(head, 40);
      put32(head, static_cast<std::uint32_t>(w));
      put32(head, static_cast<std::uint32_t>(h));
      put16(head, 1);
      put16(head, 24);
      put32(head, 0);
      put32(head, static_cast<std::uint32_t>(image_size));
      put32(head, 2834);
      put32(head, 2834);
      put32(head, 0);
      put32(head, 0);
      put32(head, 0);
      std::fwrite(head.data(), 1, head.size(), file);
      std::vector<unsigned char> row(static_cast<std::size_t>(row_size), 0);
      // Only pixels inside the back buffer are read; a larger capture is black beyond it.
      int inside_w = std::min(w, back->width());
      for (int y = h - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), 0);
        if (y < back->height()) {
          const std::uint8_t* src = px.pixels + static_cast<std::ptrdiff_t>(y) * px.pitch;
          for (int x = 0; x < inside_w; ++x) {
            std::uint32_t p;
            unsigned char red, green, blue;
            if (f.bits == 16) {
              p = reinterpret_cast<const std::uint16_t*>(src)[x];
              // Each channel as its top 5 bits, widened by a shift: 31 becomes 248.
              red = static_cast<unsigned char>(((p >> info.place_r) & 31) << 3);
              green = static_cast<unsigned char>(((p >> info.place_g) & 31) << 3);
              blue = static_cast<unsigned char>(((p >> info.place_b) & 31) << 3);
            } else {
              p = reinterpret_cast<const std::uint32_t*>(src)[x];
              red = static_cast<unsigned char>((p >> info.shift_r) & 0xFF);
              green = static_cast<unsigned char>((p >> info.shift_g) & 0xFF);
              blue = static_cast<unsigned char>((p >> info.shift_b) & 0xFF);
            }
            row[3 * x] = blue;
            row[3 * x + 1] = green;
            row[3 * x + 2] = red;
          }
        }
        if (!row.empty()) std::fwrite(row.data(), 1, row.size(), file);
      }
      std::fclose(file);
    }
  }
  back->unlock();
  return 1;
}

}  // namespace kuDraw
