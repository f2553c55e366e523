// Display surfaces: pixel memory in the display's format, with keyed copies, fills, locks and loss.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/geometry.h"

namespace platform {

// Result codes the engine tests by value.
using Result = std::uint32_t;
constexpr Result kOk = 0;
constexpr Result kSurfaceLost = 0x887601C2u;
constexpr Result kStillDrawing = 0x8876021Cu;
constexpr Result kInvalidRect = 0x80070057u;
constexpr Result kNotLocked = 0x887600E0u;
constexpr Result kNoStretch = 0x8876024Eu;
// A frame that could not be shown: no window, or the window system refused it.
constexpr Result kPresentFailed = 0x80004005u;

// Direct-colour layout of a pixel: bit count and channel masks.
struct PixelFormat {
  int bits = 16;
  std::uint32_t red_mask = 0xF800;
  std::uint32_t green_mask = 0x07E0;
  std::uint32_t blue_mask = 0x001F;

  int bytes_per_pixel() const { return bits / 8; }
  static PixelFormat rgb565() { return {16, 0xF800, 0x07E0, 0x001F}; }
  static PixelFormat rgb555() { return {16, 0x7C00, 0x03E0, 0x001F}; }
  static PixelFormat xrgb8888() { return {32, 0x00FF0000, 0x0000FF00, 0x000000FF}; }
  bool operator==(const PixelFormat&) const = default;
};

// Where a surface's memory lives. Only display-chosen memory can be lost.
enum class Placement { Display, System };

class Surface;
namespace blit {
struct KeyRuns;
}

// A locked surface's pixels: rows are `pitch` bytes apart (possibly more than width * bytes per pixel).
struct LockedPixels {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
};

// Implemented by the text and shape layer: called when a drawing context is opened or closed on a
// surface, so that layer can map the surface's pixels for its own drawing.
class DrawingContextHook {
 public:
  virtual ~DrawingContextHook() = default;
};

class Surface {
 public:
  // A surface of w x h pixels; extra_pitch adds padding bytes at the end of every row (the pitch is
  // rounded up to a multiple of 4 bytes). Null for a size of 0 or less, a format other than 16 or
  // 32 bits, or when the memory cannot be had. New pixels are 0.
  static std::unique_ptr<Surface> create(int width, int height, const PixelFormat& format,
                                         Placement placement, int extra_pitch = 0);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return pitch_; }
  const PixelFormat& format() const { return format_; }
  Placement placement() const { return placement_; }

  // Lock the whole surface for direct access. Fails with kSurfaceLost while lost.
  Result lock(LockedPixels* out);
  Result unlock();
  bool locked() const { return lock_count_ > 0; }
  // Raw memory without the lock protocol, for the layer itself and for tests. Writable access
  // counts as a change of the pixels (see pixels_changed).
  std::uint8_t* data() {
    pixels_changed();
    return pixels_.get();
  }
  const std::uint8_t* data() const { return pixels_.get(); }

  // Exact single-value source colour key (low = high).
  void set_color_key(std::uint32_t key);
  void clear_color_key();
  bool has_color_key() const { return has_key_; }
  std::uint32_t color_key() const { return key_; }

  // Copy src_rect of src to (x, y) here, optionally skipping pixels equal to src's key. A source
  // rectangle that does not lie inside src is refused (kInvalidRect) and nothing is drawn; the
  // destination is clipped to this surface.
  Result fast_copy(int x, int y, const Surface& src, const Rect& src_rect, bool use_key);
  // Copy src_rect of src scaled onto dst_rect here (nearest pixel), optionally keyed. The source
  // rectangle must lie inside src (else kInvalidRect); the destination is clipped to this surface;
  // an empty or inverted destination draws nothing. This works whatever the stretch capability
  // says: the capability tells the engine which of its stretch paths to take.
  Result scaled_copy(const Rect& dst_rect, const Surface& src, const Rect& src_rect, bool use_key);
  // Fill a rectangle with a raw pixel value; a rectangle outside the surface is refused.
  Result fill(const Rect& rect, std::uint32_t pixel);

  // Keyed copies out of this surface use spans of non-key pixels computed from its pixels; every
  // change of the pixels must drop them. Lock, unlock, fills, copies into the surface, restore and
  // writable data() do so themselves; a layer that writes the memory any other way calls this.
  void pixels_changed() { runs_valid_ = false; }

  // Loss: only display-chosen memory can be lost; restore gives the memory back, contents undefined.
  bool is_lost() const { return lost_; }
  void mark_lost();
  Result restore();

  // Whether scaled copies are offered (the display's stretch capability); tests may switch it.
  static bool stretch_supported();
  static void set_stretch_supported(bool on);

  // Drawing-context hook slot for the text and shape layer.
  DrawingContextHook* context_hook() const { return hook_.get(); }
  void set_context_hook(std::unique_ptr<DrawingContextHook> hook);

 private:
  Surface(int width, int height, const PixelFormat& format, Placement placement, int pitch);
  // The run list for the current key and pixels, built when first needed.
  const blit::KeyRuns& key_runs() const;

  int width_, height_, pitch_;
  PixelFormat format_;
  Placement placement_;
  struct FreePixels {
    void operator()(std::uint8_t* p) const;
  };
  std::unique_ptr<std::uint8_t[], FreePixels> pixels_;
  int lock_count_ = 0;
  bool has_key_ = false;
  std::uint32_t key_ = 0;
  bool lost_ = false;
  std::unique_ptr<DrawingContextHook> hook_;
  mutable std::unique_ptr<blit::KeyRuns> runs_;
  mutable bool runs_valid_ = false;
};

}  // namespace platform
