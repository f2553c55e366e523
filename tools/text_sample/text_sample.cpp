// Text sample: Japanese lines in both standard faces, as a normal pass, a laid-out block and a
// smooth block, with the frame-rate line, in the 800 x 600 window until Escape.
//
// Mincho fills the left column and Gothic the right one with the same strings at the same
// places, so the two columns differ only by their face. The window test tests/window/text_faces.sh
// looks for the colours below in these regions:
//   normal pass   yellow     y 40..72
//   laid-out      cyan       y 100..260 (shadow dark grey)
//   smooth        white      y 300..460 over a dark green band
//   face name     light grey y 500..520
//   frame rate    white on dark blue at (0, 0)
#include "ku/draw.h"
#include "ku/system.h"

namespace {

constexpr int kColumns[2] = {20, 420};  // left edges of the Mincho and Gothic columns
constexpr int kColumnWidth = 360;

// COLORREF values 0x00BBGGRR.
constexpr int kYellow = 0x00FFFF;
constexpr int kCyan = 0xFFFF00;
constexpr int kWhite = 0xFFFFFF;
constexpr int kDarkGrey = 0x404040;
constexpr int kLightGrey = 0xC0C0C0;
constexpr int kDarkGreen = 0x003000;

const char* const kFaceNames[2] = {"標準明朝", "標準ゴシック"};
const char kNormalLine[] = "いろはにほへと　ちりぬるを";
const char kLayoutText[] =
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
    "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。";
const char kSmoothText[] =
    "春はあけぼの。やうやう白くなりゆく山ぎは、少しあかりて、紫だちたる雲の細くたなびきたる。";

void bootstrap() {
  kuDraw::Screen(800, 600, 1);
  kuSystem::SetFrameRate(60);
  kuSystem::shell.scene = 1;
  kuSystem::shell.prev_scene = 0;
}

void draw_column(int face, int x) {
  // The band beneath the smooth block, so its glyph edges have a picture to blend into.
  kuDraw::Rectangle(x - 10, 290, x + kColumnWidth + 10, 470, kDarkGreen, kDarkGreen, 1);

  // Normal pass: a line at a point, then a laid-out block inside the same pass.
  kuDraw::TextBegin(face, 28, 0, 0, 0, 0);
  kuDraw::TextColor(kYellow, 0, 1);
  kuDraw::TextOut(x, 40, kNormalLine);
  kuDraw::TextEnd();

  kuDraw::TextBegin(face, 20, 0, 0, 0, 0);
  kuDraw::TextColor(kCyan, kDarkGrey, 1);
  kuDraw::TextLayout(x, 100, x + kColumnWidth, 260, kLayoutText, kuDraw::kTextShadow | 4);
  kuDraw::TextEnd();

  // Smooth pass: drawn at double size and reduced onto the band.
  kuDraw::SmoothTextBegin(face, 20);
  kuDraw::TextColor(kWhite, 0, 1);
  kuDraw::SmoothText(x, 300, x + kColumnWidth, 460, kSmoothText, 4);
  kuDraw::SmoothTextEnd();

  kuDraw::TextBegin(face, 20, 0, 0, 0, 0);
  kuDraw::TextColor(kLightGrey, 0, 1);
  kuDraw::TextOut(x, 500, kFaceNames[face]);
  kuDraw::TextEnd();
}

void frame() {
  kuDraw::Clear();
  draw_column(kuDraw::kFaceMincho, kColumns[0]);
  draw_column(kuDraw::kFaceGothic, kColumns[1]);
  kuDraw::ShowFPS();
  kuDraw::Flip();
}

}  // namespace

int main(int argc, char** argv) { return kuSystem::Main(argc, argv, {bootstrap, frame}); }
