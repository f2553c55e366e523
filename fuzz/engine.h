// Start of the engine on the headless backend for the fuzz harnesses: an 800 x 600 display, its
// font table and a program directory of its own, made once per process.
#pragma once

#include <string>

namespace fuzz {

// Sets the engine up on the first call; later calls only return the program directory (ends in /).
const std::string& headless_engine();

}  // namespace fuzz
