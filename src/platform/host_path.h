// Maps the engine's file names (backslashes, any letter case, Shift-JIS) to host paths.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// `\` and `/` both separate components (a Shift-JIS trail byte 0x5C is not a separator). Each
// component that does not exist as written is matched against its directory ignoring the case of
// ASCII letters; components that match nothing keep their name (converted to UTF-8), so new files
// can be created. A relative name stays relative to the working directory.
std::string host_path(std::string_view engine_path);

// std::fopen on host_path(engine_path); the mode's 't' (text) is accepted and dropped.
std::FILE* open_file(std::string_view engine_path, const char* mode);

// Whether new files can be made in a host directory ("" is the working directory): false on a
// read-only file system or without write permission; true for a directory that does not exist.
bool directory_writable(const std::string& host_dir);

// The user's data directory for programs: $XDG_DATA_HOME, else ~/.local/share; "" when there is
// no home directory either.
std::string user_data_directory();

// Makes the missing directories above a host file path. False when one cannot be made.
bool make_parent_directories(const std::string& host_file);

// Creates each missing folder of a directory path, from the top down. False when one cannot be made.
bool make_directories(std::string_view engine_dir);

// Replaces the file's contents with `bytes`: they go to a temporary file beside it that is then
// renamed over it, so a crash leaves either the old contents or the new, never a truncated file.
// False when any step fails (nothing replaced).
bool replace_file(std::string_view engine_path, std::string_view bytes);

}  // namespace platform
