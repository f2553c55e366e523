// kuSound's sound packs: WAV entries back to back in one file, the packer and the loader.
#include <cstdio>
#include <cstring>
#include <string>

#include "ku/system.h"
#include "platform/dir_search.h"
#include "platform/sjis.h"
#include "platform/host_path.h"
#include "sound/pack_scan.h"
#include "sound/sound_state.h"

namespace kuSound {

std::string upper_name(const char* name) {
  // Letters only; a double-byte character is left as it is (its trail byte may be a letter).
  return platform::sjis_upper(name ? name : "");
}

bool PackFile::read(void* out, std::uint64_t bytes) {
  if (bytes > remaining()) return false;
  if (bytes == 0) return true;
  if (std::fread(out, 1, bytes, file) != bytes) return false;
  position += bytes;
  return true;
}

bool PackFile::skip(std::uint64_t bytes) {
  if (bytes > remaining()) return false;
  position += bytes;
  return std::fseek(file, static_cast<long>(position), SEEK_SET) == 0;
}

bool PackFile::seek(std::uint64_t offset) {
  if (offset > size) return false;
  position = offset;
  return std::fseek(file, static_cast<long>(position), SEEK_SET) == 0;
}

bool PackFile::open(const char* path) {
  file = platform::open_file(path, "rb");
  if (!file) return false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long end = std::ftell(file);
    size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
  }
  std::fseek(file, 0, SEEK_SET);
  position = 0;
  return true;
}

void PackFile::close() {
  if (file) std::fclose(file);
  file = nullptr;
}

PackFile::~PackFile() { close(); }

bool find_entry(PackFile& pack, const char* name, PackEntry* out) {
  // 1. Entry names are stored in upper case.
  const std::string wanted = upper_name(name);
  // 2. Entry by entry to the end of the file.
  std::uint8_t field[4];
  while (pack.read(field, 4)) {
    const std::uint32_t data_size = read_u32(field);
    // The name up to its zero byte, which must come within the 128-byte field.
    char entry[kEntryNameBuffer];
    int length = 0;
    for (;;) {
      if (length == kEntryNameBuffer || !pack.read(&entry[length], 1)) return false;
      if (entry[length] == '\0') break;
      ++length;
    }
    if (!pack.read(field, 4)) return false;
    const std::uint32_t format_size = read_u32(field);
    if (wanted == entry) {
      // An entry whose format or samples would run past the end of the file is not there.
      if (std::uint64_t{format_size} + data_size > pack.remaining()) return false;
      *out = PackEntry{data_size, format_size};
      return true;
    }
    if (!pack.skip(std::uint64_t{format_size} + data_size)) return false;
  }
  return false;
}

void SetPack(const char* pack) {
  std::string path = std::string(kuSystem::GetPath(0)) + (pack ? pack : "");
  // A path too long for the field names no pack rather than a shortened, different one.
  if (path.size() >= kPackPathBuffer) path.clear();
  copy_bounded(sound.pack_path, kPackPathBuffer, path.c_str());
}

int LoadPack(const char* name, int mix) {
  const char* context = "kuSound::LoadPack";
  // 1-3. As LoadObject.
  if (!usable()) return -1;
  if (!name) name = "";
  if (mix > kMixBuffers || mix < -kMixBuffers) {
    kuSystem::Error(context, "ミックス数が多過ぎます", 0);
    return -1;
  }
  const int slot = claim_slot(context, name, "ファイル名が長すぎます");
  if (slot < 0) return -1;
  // 4. The current pack.
  PackFile pack;
  if (sound.pack_path[0] == '\0' || !pack.open(sound.pack_path)) {
    kuSystem::Error(context, "パックファイル名が指定されていません", 0);
    return -1;
  }
  // 5-6. The entry's format block and samples.
  PackEntry entry;
  Wave wave;
  if (!find_entry(pack, name, &entry)) {
    kuSystem::Error(context, "WAVEファイルを読み込めません", 0);
    return -1;
  }
  wave.format.resize(entry.format_size);
  wave.samples.resize(entry.data_size);
  if (!pack.read(wave.format.data(), entry.format_size) ||
      !pack.read(wave.samples.data(), entry.data_size)) {
    kuSystem::Error(context, "WAVEファイルを読み込めません", 0);
    return -1;
  }
  // 7-8. As LoadObject.
  return fill_object(slot, name, wave, mix, 1, context);
}

void AddToPack(const char* pack, const char* file) {
  const std::string dir = kuSystem::GetPath(0);
  // 1. A file that does not read as a WAV adds nothing.
  Wave wave;
  if (ReadWave((dir + (file ? file : "")).c_str(), &wave) != 0) return;
  // 3. The entry name: the part after the last backslash (a trail byte 0x5C is no separator).
  const char* base = file;
  for (const char* p = file; *p; ++p) {
    if (platform::is_sjis_lead(static_cast<unsigned char>(*p)) && p[1]) {
      ++p;
    } else if (*p == '\\' || *p == '/') {
      base = p + 1;
    }
  }
  // A name that would not fit the 128-byte field could never be found, and would end every scan
  // that meets it: such a file is left out.
  const std::size_t name_bytes = std::strlen(base) + 1;
  if (name_bytes > static_cast<std::size_t>(kEntryNameBuffer)) return;
  // Entry names are upper case in a pack, whoever calls: the scan upper-cases every request, so
  // a lower-case entry could never be found.
  const std::string entry_name = upper_name(base);
  // 2. Appended to (or starting) the pack.
  std::FILE* out = platform::open_file(dir + (pack ? pack : ""), "ab");
  if (!out) return;
  std::uint8_t field[4];
  auto put_u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) field[i] = static_cast<std::uint8_t>(v >> (8 * i));
    std::fwrite(field, 1, 4, out);
  };
  put_u32(static_cast<std::uint32_t>(wave.samples.size()));
  std::fwrite(entry_name.c_str(), 1, name_bytes, out);
  put_u32(static_cast<std::uint32_t>(wave.format.size()));
  std::fwrite(wave.format.data(), 1, wave.format.size(), out);
  std::fwrite(wave.samples.data(), 1, wave.samples.size(), out);
  std::fclose(out);
}

int MakePack(const char* pack, const char* folder, int replace) {
  const std::string dir = kuSystem::GetPath(0);
  const std::string sub = folder ? folder : "";
  // 1. A fresh pack when asked (a missing one is no error).
  if (replace != 0) std::remove(platform::host_path(dir + (pack ? pack : "")).c_str());
  // 2-4. Every *.WAV of the folder, in upper case, with the folder before it.
  for (const std::string& found : platform::find_files(dir + sub, ".WAV")) {
    std::string file = sub.empty() ? found : sub + "\\" + found;
    AddToPack(pack, upper_name(file.c_str()).c_str());
  }
  return 1;
}

}  // namespace kuSound
