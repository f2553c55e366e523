// The engine as the tool runs it: the headless backend with a 32-bit desktop and display, a
// program directory of the tool's choosing, and the engine's reports turned into one line.
#pragma once

#include <string>

namespace ku_pack {

// Starts the engine once per process with `program_dir` (a host directory, trailing '/') as the
// directory every engine name is relative to. False, with the reason, when the display does not
// come up.
bool start_engine(const std::string& program_dir, std::string* error);

// The first report the engine made since the last call (its box text in UTF-8), or "".
std::string take_engine_report();

// A host path (UTF-8) as an engine name (Shift-JIS) when it converts both ways, else its bytes.
std::string engine_name(const std::string& host);

// An engine text (Shift-JIS) for the terminal.
std::string terminal_text(const std::string& sjis);

}  // namespace ku_pack
