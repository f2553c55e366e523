// Presenting into the SDL window through X shared-memory images on a private X connection.
#pragma once

#include <SDL2/SDL.h>

#include "platform/surface/surface.h"

namespace platform::x11_shm {

// Gets the path ready for this window at its current client size: on X11 with MIT-SHM on a
// local connection and a TrueColor visual the converters handle from `from`. Rebuilds the
// images when the window or its size changed since the last call. False when the path cannot
// serve this window; the caller then presents another way. On success *width and *height get
// the client size the images cover.
bool prepare(SDL_Window* window, const PixelFormat& from, int* width, int* height);

// Converts the width x height block of `back` at (sx, sy) into the current image at (left, top)
// of the client area and sends that block to the window, without waiting for the server to
// copy it. Before writing into an image still being read by the server, waits for its copy
// to finish. Call only after prepare answered true; the block must lie inside both. False when
// the frame could not be sent (the server failed a request or never finished a copy): the path
// is then given up for this window and the caller presents the frame another way.
// Each source pixel becomes a scale x scale block. The first frame into new images sends the
// whole client area, so whatever the block does not cover shows black.
bool present(const Surface& back, int sx, int sy, int left, int top, int width, int height,
             int scale);

// Releases the images, the drawing context and the private connection.
void release();

// Lets or forbids the path (allowed by default); forbidding releases it. For comparisons.
void set_allowed(bool allowed);

// Whether the last prepare answered true.
bool in_use();

}  // namespace platform::x11_shm
