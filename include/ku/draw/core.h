// kuDraw core: display set-up, the sprite-object table with BMP loading, blits, clipping and fills.
#pragma once

#include <cstdint>

namespace kuDraw {

// A result code of the display-surface layer (0 = success; 0x887601C2 = surface lost, ...).
using Result = std::uint32_t;

// Object numbers of the internal sprites; loaders hand out 4 to 511.
constexpr int kObjectBuffer = 0;
constexpr int kObjectScreen = 1;
constexpr int kObjectFont = 2;
constexpr int kObjectFontBuffer = 3;
constexpr int kObjectCount = 512;

// Display set-up and release. width -1 takes the shell's screen size. Returns 1, or 0 after a
// reported error.
int Screen(int width, int height, int memory_type);
void ReleaseScreen();
// The display's size as Screen last set it up (0 x 0 before the first set-up).
void GetScreenSize(int* width, int* height);
// Depth choices for the next full-screen set-up (0 = no choice).
void SetDisplayDepth(int first, int second, int third);

// Sprite objects. Colours are COLORREF values 0x00BBGGRR; -1 names the corner key.
int LoadObject(const char* name, int mode);
int CreateObject(int width, int height, int mode);
int SwapObject(const char* name, int number, int mode);
void ReleaseObject(int number);
void RestoreObjects();
void SetColorKey(int color);
void SetCornerKey();
Result CopyColorKey(int destination, int source);
Result SetObjectKey(int number, int color);
Result SetObjectCornerKey(int number);

// Blits onto the back buffer (or into an object), bounded by the clip rectangle. The source
// rectangle (sl, st, sr, sb) is in the object's pixels, right and bottom exclusive.
void Blit(int x, int y, int object, int sl, int st, int sr, int sb);
void BlitOpaque(int x, int y, int object, int sl, int st, int sr, int sb);
void BlitToObject(int destination, int x, int y, int source, int sl, int st, int sr, int sb);
void BlitOpaqueToObject(int destination, int x, int y, int source, int sl, int st, int sr, int sb);
void GrabScreen(int object, int left, int top, int right, int bottom);
void SetClip(int left, int top, int right, int bottom);

// Fills of the back buffer (not clipped by the clip rectangle); they return the layer's result.
Result Clear();
Result ClearObject(int object);
Result ClearRect(int left, int top, int right, int bottom);
Result FrameRect(int left, int top, int right, int bottom);
Result ClearWhite();
Result WhiteRect(int left, int top, int right, int bottom);
Result FillRect(int left, int top, int right, int bottom, std::uint16_t pixel);
// Blends the rectangle halfway toward a raw pixel value, clipped; 1, or 0 when a lock fails.
int HalfRect(int left, int top, int right, int bottom, std::uint16_t pixel);

// The source rectangle scaled to width x height at (x, y).
void StretchBlit(int x, int y, int object, int sl, int st, int sr, int sb, int width, int height);
void StretchBlitOpaque(int x, int y, int object, int sl, int st, int sr, int sb, int width,
                       int height);
// Mirrored blit (mode 0 none, 1 left-right, 2 top-bottom, 3 both), pixel value 0 transparent;
// 1, or 0 when a lock fails.
int MirrorBlit(int x, int y, int mode, int object, int sl, int st, int sr, int sb);

}  // namespace kuDraw
