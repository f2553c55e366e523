// Text: both standard faces, word-wrapped boxes, the laid-out block with the line-start rule,
// shadow and bold, the character-by-character reveal, smooth text and the frame-rate line.
#include "ku/draw.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

// A paragraph whose commas and full stops fall at line ends for some widths: they hang at the
// end of the line instead of starting the next one.
const char* const kParagraph =
    "ピコポコダッシュ！のエンジンは、文字を一文字ずつ並べて行を折り返します。句読点「、」や「。」は行頭に来ない"
    "ので、前の行の終わりにぶら下がります。Left/Right で幅を変えて確かめてください。";

int page = 0;        // 0 faces and blocks, 1 the reveal
int flags = kuDraw::kTextShadow;
int right_limit = 520;
float interval = 0.05f;
bool prepared = false;

// Each opening starts from the same settings.
void scene_open() {
  page = 0;
  flags = kuDraw::kTextShadow;
  right_limit = 520;
  interval = 0.05f;
  prepared = false;
}

void faces_page() {
  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  panel(10, 62, 790, 566);
  // The two standard faces at several heights, an angle, bold, italic and underline.
  kuDraw::TextBegin(kuDraw::kFaceMincho, 24, 0, 0, 0, 0);
  kuDraw::TextColor(kWhite, 0, 1);
  kuDraw::TextOut(20, 70, "標準明朝 24: 明朝体の見本 ABC 123");
  kuDraw::TextEnd();
  kuDraw::TextBegin(kuDraw::kFaceGothic, 24, 0, 1, 0, 1);
  kuDraw::TextColor(kYellow, 0x3F3F74, 0);
  kuDraw::TextOut(20, 100, "標準ゴシック 24 太字 下線 (opaque)");
  kuDraw::TextEnd();
  kuDraw::TextBegin(kuDraw::kFaceGothic, 18, 10, 0, 1, 0);
  kuDraw::TextColor(kCyan, 0, 1);
  kuDraw::TextOut(470, 92, "角度 10° 斜体");
  kuDraw::TextEnd();
  // A word-wrapped box, centred, and its measured height.
  const char* box = "kuDraw::TextBox は矩形の中で単語ごとに折り返します (DrawText, centred).";
  kuDraw::TextBegin(kuDraw::kFaceGothic, 16, 0, 0, 0, 0);
  kuDraw::TextColor(kWhite, 0, 1);
  int h = kuDraw::TextBoxHeight(500, 130, 780, 300, box);
  kuDraw::FrameRect(500, 130, 780, 130 + h);
  kuDraw::TextBox(500, 130, 780, 300, box, 1);
  kuDraw::TextEnd();
  text_begin(12, kGrey);
  text(20, 128, "TextBegin(face 0/1, height, angle, weight, italic, underline)");
  text(500, 136 + h, "kuDraw::TextBoxHeight = %d", h);
  text(20, 146, "TextLayout(20, 170, %d, 330, text, 0x%03X): shadow %s, bold x %s, y %s", right_limit,
       flags, flags & kuDraw::kTextShadow ? "on" : "off", flags & kuDraw::kTextBoldX ? "on" : "off",
       flags & kuDraw::kTextBoldY ? "on" : "off");
  text_end();
  // The laid-out block: the right limit on Left/Right, the flags on 1, 2, 3.
  kuDraw::TextBegin(kuDraw::kFaceGothic, 20, 0, 0, 0, 0);
  kuDraw::TextColor(kWhite, 0x401010, 1);
  kuDraw::TextLayout(20, 170, right_limit, 330, kParagraph, flags | 4);
  kuDraw::TextEnd();
  kuDraw::Line(right_limit, 166, right_limit, 334, kRed, 1);
  // Ten full-width characters fill the line to its limit; the comma that comes eleventh may not
  // start a line, so it hangs past the limit and the next line starts with "さ".
  if (right_limit <= 520) {
    text_begin(12, kGrey);
    text(560, 196, "line-start rule: 10 x 20 px, then 、");
    text_end();
    kuDraw::TextBegin(kuDraw::kFaceGothic, 20, 0, 0, 0, 0);
    kuDraw::TextColor(kCyan, 0x401010, 1);
    kuDraw::TextLayout(560, 214, 560 + 10 * 20, 320, "あいうえおかきくけこ、さしすせそたちつてと。", 0);
    kuDraw::TextEnd();
    kuDraw::Line(760, 210, 760, 270, kRed, 1);
  }
  // Smooth text: drawn at double size and reduced onto the picture beneath.
  text_begin(12, kGrey);
  text(20, 340, "kuDraw::SmoothTextBegin(1, 22); SmoothText(20, 360, 780, 460, text, 0x%03X) over the picture", flags);
  text_end();
  kuDraw::SmoothTextBegin(kuDraw::kFaceGothic, 22);
  kuDraw::TextColor(kYellow, 0x202060, 1);
  kuDraw::SmoothText(20, 360, 780, 460, "なめらかな文字：縁が下の絵に溶け込みます。Smooth text blends its edges.", flags);
  kuDraw::SmoothTextEnd();
  kuDraw::SmoothTextBegin(kuDraw::kFaceMincho, 16);
  kuDraw::TextColor(kWhite, 0, 1);
  kuDraw::SmoothText(20, 420, 780, 470, "明朝体のなめらかな文字 (標準明朝)", 0);
  kuDraw::SmoothTextEnd();
  text_begin(12, kGrey);
  text(20, 480, "kuDraw::ShowFPS(): the frame-rate line at (0, 0), over the caption;  kuDraw::Print:");
  text_end();
  kuDraw::Print(20, 500, "kuDraw::Print(x, y, \"frame %%d\", n) -> frame %d", scene_frames());
  kuDraw::DebugText(20, 520, "kuDraw::DebugText: the debug look of the overlays");
}

void reveal_page() {
  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  panel(10, 62, 790, 566);
  text_begin(12, kGrey);
  text(20, 70, "kuDraw::TextPrepare(40, 120, 760, 400, text, 0x%03X) once, then kuDraw::TextReveal(%.2f) every frame",
       flags, interval);
  text(20, 88, "R restarts, Left/Right the interval");
  text_end();
  kuDraw::TextBegin(kuDraw::kFaceGothic, 24, 0, 0, 0, 0);
  kuDraw::TextColor(kWhite, 0x401010, 1);
  if (!prepared) {
    kuDraw::TextPrepare(40, 120, 760, 400, kParagraph, flags | 8);
    prepared = true;
  }
  kuDraw::TextEnd();
  int done = kuDraw::TextReveal(interval);
  text_begin(14, done ? kGreen : kYellow);
  text(40, 420, "kuDraw::TextReveal = %d %s", done, done ? "(all of it shows)" : "(revealing)");
  text_end();
}

void scene_frame() {
  if (pressed(kuSystem::kVkSpace)) {
    page = 1 - page;
    prepared = false;
  }
  if (pressed('1')) flags ^= kuDraw::kTextShadow;
  if (pressed('2')) flags ^= kuDraw::kTextBoldX;
  if (pressed('3')) flags ^= kuDraw::kTextBoldY;
  if (page == 0) {
    if (pressed(kuSystem::kVkRight) && right_limit < 780) right_limit += 4;
    if (pressed(kuSystem::kVkLeft) && right_limit > 120) right_limit -= 4;
    faces_page();
  } else {
    if (pressed('R')) prepared = false;
    if (pressed(kuSystem::kVkRight) && interval < 0.5f) interval += 0.01f;
    if (pressed(kuSystem::kVkLeft) && interval > 0.0f) interval -= 0.01f;
    if (interval < 0.005f) interval = 0;
    reveal_page();
  }
  // The frame-rate line takes the top-left corner: the caption starts right of it.
  caption_at(230, "文字  TextBegin / TextLayout / TextReveal / SmoothText / ShowFPS",
          page == 0 ? "Space: the reveal page, 1 shadow, 2 bold x, 3 bold y, Left/Right right limit"
                    : "Space: the faces page, R again, Left/Right interval, 1/2/3 flags");
  kuDraw::ShowFPS();
}

}  // namespace

const Scene kTextScene = {"文字", "both faces, TextLayout line-start rule, shadow, bold, reveal, smooth, FPS",
                          scene_open, scene_frame, nullptr};

}  // namespace gallery
