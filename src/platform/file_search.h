// Directory search: the files of a directory whose names end in a given suffix, as engine names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The regular files (or links to them) directly in the directory named by an engine path ("" =
// the working directory) whose names end with `suffix`, ASCII letters compared without case (as
// a "*.BMP" pattern matches). Names come back as engine names (Shift-JIS) in byte order, so a
// folder gives the same list wherever it lies; empty when the directory cannot be read.
std::vector<std::string> find_files(std::string_view engine_dir, std::string_view suffix);

}  // namespace platform
