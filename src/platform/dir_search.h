// Directory search: the files of a folder whose names end in a given extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Names (Shift-JIS, without the folder) of the regular files in the engine folder `engine_dir`
// whose names end in `extension` ignoring the case of ASCII letters, as a directory search for
// "*.WAV" finds them; sorted by name so the order does not depend on the file system. Empty when
// the folder does not exist.
std::vector<std::string> find_files(std::string_view engine_dir, std::string_view extension);

}  // namespace platform
