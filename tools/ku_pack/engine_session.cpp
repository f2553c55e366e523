// Starting the engine on the headless backend for the tool, and reading back what it reported.
#include "engine_session.h"

#include <cstdlib>

#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/system.h"
#include "platform/sjis.h"

namespace ku_pack {

bool start_engine(const std::string& program_dir, std::string* error) {
  kuHeadless::select();
  // A 32-bit desktop passes kuDraw::Convert's colour check, and 32-bit surfaces keep every bit
  // of a picture until the writer cuts it to five.
  kuHeadless::set_color_depth(32);
  kuHeadless::set_program_directory(program_dir);
  setenv("KU_PIXEL_FORMAT", "8888", 1);
  kuSystem::shell.full_screen = 0;
  if (kuDraw::Screen(16, 16, 1) != 1) {
    *error = "the engine's display did not start: " + take_engine_report();
    return false;
  }
  kuHeadless::clear_message_boxes();
  return true;
}

std::string take_engine_report() {
  const auto& boxes = kuHeadless::message_boxes();
  std::string text = boxes.empty() ? std::string() : boxes.front().text_utf8;
  kuHeadless::clear_message_boxes();
  return text;
}

std::string engine_name(const std::string& host) {
  const std::string sjis = platform::utf8_to_sjis(host);
  return platform::sjis_to_utf8(sjis) == host ? sjis : host;
}

std::string terminal_text(const std::string& sjis) { return platform::sjis_to_utf8(sjis); }

}  // namespace ku_pack
