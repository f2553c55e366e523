// kuDraw primitives, pixel access, screenshots, and text and fonts on the back buffer.
#pragma once

#include <cstdint>

namespace kuDraw {

// ---------------------------------------------------------------------------------------------
// Primitives, pixel access and screenshots. Colours are COLORREF values 0x00BBGGRR. Shapes clip
// to the back buffer only, not to the clip rectangle. Results are those of the surface layer.
// ---------------------------------------------------------------------------------------------

struct Point {
  std::int32_t x, y;
};

// Opens and closes the back buffer's drawing context for drawing of one's own.
std::uint32_t GetDC();
std::uint32_t ReleaseDC();
// The pixel's 8-bit channels (a 5-bit channel of 31 reads as 248); all 0xFF outside the buffer.
void GetPixel(int x, int y, int* red, int* green, int* blue);
std::uint32_t SetPixel(int x, int y, int color);
// The end point itself is not drawn.
std::uint32_t Line(int x1, int y1, int x2, int y2, int color, int pen_width);
std::uint32_t Rectangle(int left, int top, int right, int bottom, int fill_color, int line_color,
                        int pen_width);
// Hatch mode 0: outline only; 1: diagonal cross-hatch in `color` on `background`; 2: the
// cross-hatch with the gaps left as they were.
std::uint32_t Polygon(const Point* points, int count, int color, int background, int pen_width,
                      int hatch_mode);
// count = 3 x segments + 1.
std::uint32_t Bezier(const Point* points, int count, int color, int pen_width);
std::uint32_t InvertRect(int left, int top, int right, int bottom);
// Saves the top-left width x height of the back buffer as a 24-bit BMP, file name relative to
// the program directory. 1; 0 when the back buffer cannot be locked.
int SaveScreen(const char* file_name, int width, int height);

// ---------------------------------------------------------------------------------------------
// Text and fonts. Strings are Shift-JIS.
// ---------------------------------------------------------------------------------------------

// Face numbers of TextBegin and SmoothTextBegin; any other number keeps the previous face.
constexpr int kFaceMincho = 0;  // "標準明朝"
constexpr int kFaceGothic = 1;  // "標準ゴシック"

// Flags of the laid-out and smooth blocks: the low 8 bits add line spacing.
constexpr int kTextShadow = 0x100;
constexpr int kTextBoldX = 0x200;
constexpr int kTextBoldY = 0x400;

// Font-table entry kinds.
constexpr int kFontShiftJis = 1;
constexpr int kFontOther = 2;
constexpr int kFontSymbol = 3;
constexpr int kFontTableSize = 200;

struct FontEntry {
  char face[32];  // NUL-terminated
  int kind;       // kFontShiftJis, kFontOther, kFontSymbol; -1 for an empty entry
  std::uint8_t charset;
};

// Called by the display set-up and by the shell's shutdown.
void InitFonts();
void FreeFonts();
// The table filled by InitFonts.
const FontEntry* FontTable();

// Normal pass on the back buffer. weight: 0 normal, 1 bold, other the system's default.
void TextBegin(int face, int height, int angle, int weight, unsigned char italic, unsigned char underline);
void TextBeginFace(const char* face, int height, int angle, int weight, unsigned char italic,
                   unsigned char underline);
void TextEnd();
// transparent != 0: glyphs only; 0: the shadow colour fills behind them.
void TextColor(int text_color, int shadow_color, int transparent);
void TextOut(int x, int y, const char* text);
// Word-wrapped in the rectangle; alignment 0 left, 1 centre, 2 right (any other draws nothing).
void TextBox(int left, int top, int right, int bottom, const char* text, int alignment);
// Height of the word-wrapped text in the rectangle.
int TextBoxHeight(int left, int top, int right, int bottom, const char* text);

// Laid-out blocks (inside a normal pass), drawn at once or prepared for TextReveal.
void TextLayout(int left, int top, int right, int bottom, const char* text, int flags);
void TextPrepare(int left, int top, int right, int bottom, const char* text, int flags);

// Smooth blocks: drawn at double size and reduced onto the picture beneath.
void SmoothTextBegin(int face, int size);
void SmoothTextBeginFace(const char* face, int size);
void SmoothText(int left, int top, int right, int bottom, const char* text, int flags);
void SmoothTextPrepare(int left, int top, int right, int bottom, const char* text, int flags);
void SmoothTextEnd();

// Draws what a prepared block reveals so far; 1 once all of it shows. Interval 0 shows it all.
int TextReveal(float interval);

// The frame-rate line at (0, 0); the debug look of the overlays; printf-style debug text.
void ShowFPS();
void DebugText(int x, int y, const char* text);
void Print(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace kuDraw
