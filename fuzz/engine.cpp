// Start of the engine on the headless backend for the fuzz harnesses.
#include "engine.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ku/draw.h"
#include "ku/headless.h"
#include "ku/system.h"

namespace fuzz {

namespace {

// The program directory, removed with the process.
struct ProgramDir {
  std::string path;
  ~ProgramDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::string& headless_engine() {
  static const ProgramDir dir{[] {
    const char* tmp = std::getenv("TMPDIR");
    std::string d = std::string(tmp && *tmp ? tmp : "/tmp") + "/ku_fuzz_" +
                    std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d + "BMP");
    kuHeadless::reset_engine();
    kuHeadless::set_color_depth(16);
    kuSystem::shell.full_screen = 0;
    kuSystem::shell.screen_width = 800;
    kuSystem::shell.screen_height = 600;
    kuHeadless::set_program_directory(d);
    // The display set-up fills the font table as well.
    if (kuDraw::Screen(800, 600, 1) != 1) std::abort();
    return d;
  }()};
  return dir.path;
}

}  // namespace fuzz
