// The sound-pack scan shared by the pack loader and the stream loader.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace kuSound {

// A pack file open for reading, with its size known so no read or skip goes past its end.
struct PackFile {
  std::FILE* file = nullptr;
  std::uint64_t size = 0;
  std::uint64_t position = 0;
  PackFile() = default;
  PackFile(const PackFile&) = delete;
  PackFile& operator=(const PackFile&) = delete;
  ~PackFile();
  bool open(const char* path);
  void close();
  std::uint64_t remaining() const { return size - position; }
  bool read(void* out, std::uint64_t bytes);
  bool skip(std::uint64_t bytes);
  bool seek(std::uint64_t offset);
};

struct PackEntry {
  std::uint32_t data_size = 0;
  std::uint32_t format_size = 0;
};

// The request in upper case by the Shift-JIS rules: letters only, double-byte pairs untouched.
std::string upper_name(const char* name);
// Finds entry `name`; on success the file stands at its format block and the entry's format
// and samples lie wholly inside the file.
bool find_entry(PackFile& pack, const char* name, PackEntry* out);

}  // namespace kuSound
