// The frame-rate line, the debug look of the overlays, and formatted debug text.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "graphics/text/text_state.h"
#include "ku/system.h"
#include "platform/os.h"
#include "platform/sjis.h"

namespace kuDraw {
namespace {

// White on dark blue, 12-pixel Gothic.
void debug_pass_text(int x, int y, const char* s) {
  TextBegin(kFaceGothic, 12, 0, 0, 0, 0);
  TextColor(0xFFFFFF, 0x800000, 0);
  TextOut(x, y, s);
  TextEnd();
}

}  // namespace

void ShowFPS() {
  std::uint32_t now = platform::os().clock_ms();
  // "At or past" is judged on the wrapping clock, so the line keeps sampling across the wrap.
  if (static_cast<std::int32_t>(now - text.next_sample) >= 0) {
    text.latest_rate = static_cast<float>(text.frame_count / 2.0);
    text.highest_rate = std::max(text.highest_rate, text.latest_rate);
    if (text.latest_rate > 0.0f && text.latest_rate < text.lowest_rate) text.lowest_rate = text.latest_rate;
    text.next_sample = now + 2000;
    text.frame_count = 0;
  }
  text.frame_count = std::min(text.frame_count + 1, 999);
  char line[kuSystem::kTextBuffer];
  std::snprintf(line, sizeof(line), "%3.1f fps ( max %3.1f / min %3.1f )", text.latest_rate, text.highest_rate,
                text.lowest_rate);
  debug_pass_text(0, 0, line);
}

void DebugText(int x, int y, const char* s) {
  debug_pass_text(x, y, s ? s : "");
}

void Print(int x, int y, const char* format, ...) {
  if (!format) return;
  // At most 259 bytes and the terminator; a longer text ends after its last whole character.
  // Overlay lines are short: one formatting pass into a roomy stack buffer settles nearly all of
  // them, and only a longer text is formatted again in full before it is cut.
  char roomy[1024];
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  int n = std::vsnprintf(roomy, sizeof(roomy), format, args);
  va_end(args);
  std::string line;
  if (n >= 0 && n < static_cast<int>(sizeof(roomy))) {
    line = platform::sjis_cut(std::string_view(roomy, static_cast<std::size_t>(n)), kuSystem::kTextBuffer - 1);
  } else if (n >= 0) {
    line = platform::sjis_format(kuSystem::kTextBuffer - 1, format, again);
  }
  va_end(again);
  DebugText(x, y, line.c_str());
}

}  // namespace kuDraw
