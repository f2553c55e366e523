// kuDraw geometric and row effects: rotations, floor, ripple, smear, tunnel, and the row-by-row
// distortions (waves, tiles, mosaic, scan lines, jitter, roll).
#pragma once

#include <cstdint>

namespace kuDraw {

// ---------------------------------------------------------------------------------------------
// Geometric effects. They work on the locked pixels of the object and the back buffer: 1 when
// drawn or nothing was visible, 0 when a surface cannot be locked. Source pixels of value 0 are
// transparent except in Ripple and Tunnel; source pixels outside the object's surface are never
// read and draw nothing. Angles are whole degrees (any value; taken modulo 360).

// The source rectangle (sx1, sy1, sx2, sy2) turned by `angle` about the centre of the destination
// rectangle (x1, y1, x2, y2), right and bottom exclusive, drawn inside that rectangle.
int Rotate(int x1, int y1, int x2, int y2, int angle, int object, int sx1, int sy1, int sx2,
           int sy2);
// The same with the source repeated (mirrored about its origin) over the whole rectangle.
int RotateTile(int x1, int y1, int x2, int y2, int angle, int object, int sx1, int sy1, int sx2,
               int sy2);
// Rotate and RotateTile with the picture scaled by `scale` (0 draws nothing).
int RotateZoom(int x1, int y1, int x2, int y2, int angle, float scale, int object, int sx1,
               int sy1, int sx2, int sy2);
int RotateZoomTile(int x1, int y1, int x2, int y2, int angle, float scale, int object, int sx1,
                   int sy1, int sx2, int sy2);
// A rotating tiled floor: the scales start at scale_x and scale_y and grow by their steps from
// one destination row to the next; every pixel's 5-bit components are weighted per channel
// (weights 0.0 .. 1.0).
int RotateFloor(int x1, int y1, int x2, int y2, int angle, float scale_x, float scale_x_step,
                float scale_y, float scale_y_step, float weight_r, float weight_g,
                float weight_b, int object, int sx1, int sy1, int sx2, int sy2);
// The sprite plotted as a height field: amplitude, frequency, sampling step (1 = every pixel,
// below 1 draws nothing), scale and slant. Every sampled pixel is plotted, 0 included.
int Ripple(int x, int y, int amplitude, int frequency, int step, float scale, float slant,
           int object, int sx1, int sy1, int sx2, int sy2);
// Column or row n of the sprite stretched to a screen edge: type 0 right, 1 left, 2 down, 3 up.
int Smear(int x, int y, int type, std::uint16_t n, int object, int sx1, int sy1, int sx2,
          int sy2);
// Builds the tunnel table for a width x height area (at most 640 x 480 entries) and a texture of
// texture_w x texture_h (1 .. 32767). -1 gives the defaults: the area's centre, lens 8. Motion
// 0..4 moves the centre along the rows; distance kind 0..6 and depth kind 0..5 shape the tunnel.
// 1 when built; 0 when refused (the previous table stays).
int MakeTunnel(int texture_w, int texture_h, int width, int height, int center_x, int center_y,
               int lens, int motion, int distance_kind, int depth_kind);
// Draws the texture object through the last tunnel table at (x, y), its columns turned by
// u_offset and its rows moved by v_offset (any values; they wrap). Only the part on the back
// buffer is drawn; the clip rectangle plays no part.
int Tunnel(int x, int y, int u_offset, int v_offset, int texture);

// ---------------------------------------------------------------------------------------------
// Row effects: each draws the source rectangle one row at a time through Blit (or BlitOpaque),
// so the clip rectangle and the object's colour key apply, in every pixel format. Each keeps its
// own animation and advances it by kuSystem's frame time at every call.

// Rows shifted sideways along a cosine of (row / period + phase) degrees; with `alternate` set
// every other row swings to the other side (the sign carries over to the next call).
void WaveBlit(int x, int y, int amplitude, int period, float speed, int object, int sl, int st,
              int sr, int sb, int alternate);
// The same while the picture scrolls vertically through its rectangle; y is where source row 0
// would land.
void WaveScrollBlit(int x, int y, int amplitude, int period, float speed, float scroll_speed,
                    int object, int sl, int st, int sr, int sb);
// The rows top .. bottom - 1 of the screen tiled with the picture, waving and scrolling.
void WaveTile(int top, int bottom, int amplitude, int period, float speed, float scroll_speed,
              int object, int sl, int st, int sr, int sb);
// The whole screen tiled with the picture, scrolling by the speeds (pixels per second).
void TileScroll(float speed_x, float speed_y, int object, int sl, int st, int sr, int sb);
// Every step-th row repeated step times (step below 1 draws nothing).
void MosaicBlit(int x, int y, int step, int object, int sl, int st, int sr, int sb);
// Only every step-th row; a negative step draws rows at random gaps of 1 .. -step.
void ScanlineBlit(int x, int y, int step, int object, int sl, int st, int sr, int sb);
// Every row shifted sideways by a random amount in -amount .. amount - 1.
void JitterBlit(int x, int y, int amount, int object, int sl, int st, int sr, int sb);
// The rows redistributed along a rolling cosine, opaque; height sb - st of at least 2.
void RollBlit(int x, int y, int forward, float speed, int object, int sl, int st, int sr, int sb);

}  // namespace kuDraw
