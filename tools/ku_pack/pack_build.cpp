// Building a pack in a staging folder beside it, then putting it in place whole.
//
// The engine's packers (kuDraw::Convert for pictures, kuSound::MakePack for sounds) read the
// folder they are given relative to the program directory and name each entry by its file name;
// they leave a file out with a report, a DEBUG.TXT line or silently. The tool gives them a
// staging folder that links to the files (so entry paths are the bare names, and the files' own
// folder is never written to) and runs in it (so DEBUG.TXT lands there), then checks that every
// file made its entry before the pack replaces the old one.
#include "pack_build.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "engine_session.h"
#include "graphics/packs/pack_format.h"
#include "ku/draw.h"
#include "layouts.h"
#include "platform/dir_search.h"
#include "platform/sjis.h"

// The sound engine is a module of its own; a build without it packs pictures only.
#if __has_include("ku/sound/packs.h")
#include "ku/sound/packs.h"
#define KU_PACK_SOUNDS 1
#endif

namespace ku_pack {

namespace {

constexpr const char* kStagedPack = "KU-PACK.OUT";
// Folders with more files than this show a progress line.
constexpr int kProgressFrom = 20;

void show_progress(int done, int total, const char* file) {
  if (total < kProgressFrom) return;
  if (isatty(STDERR_FILENO)) {
    std::fprintf(stderr, "\rku-pack: %d/%d %-40.40s", done, total, terminal_text(file).c_str());
    if (done == total) std::fputc('\n', stderr);
  } else if (done == total || done % (total / 10 + 1) == 0) {
    std::fprintf(stderr, "ku-pack: %d/%d files\n", done, total);
  }
}

std::string absolute(const std::string& host) {
  char* resolved = realpath(host.c_str(), nullptr);
  if (!resolved) return {};
  std::string out = resolved;
  std::free(resolved);
  return out;
}

std::string read_text(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The staging folder and everything in it go when the build ends, whichever way.
struct Staging {
  std::string dir;
  ~Staging() {
    if (dir.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

// The entry names of a pack of the kind's layout.
std::vector<std::string> entry_names(const PackContents& pack) {
  std::vector<std::string> names;
  if (pack.layout == Layout::Pictures) {
    for (const PictureEntry& e : pack.pictures) names.push_back(e.name);
  } else {
    for (const SoundEntry& e : pack.sounds) names.push_back(e.name);
  }
  return names;
}

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

const PackKind kPictures = {
    "pictures",      "not a BMP picture",       ".BMP", kuDraw::pack::kMaxName, Layout::Pictures,
    kuDraw::Convert, kuDraw::SetConvertProgress};

#ifdef KU_PACK_SOUNDS
namespace {
// kuSound::LoadPack refuses names longer than 30 bytes: a longer entry could never be loaded.
constexpr std::size_t kSoundNameLimit = 30;
// kuSound::MakePack tells nothing per file, so a sound folder shows no progress.
const PackKind kSoundKind = {"sounds",       "not a WAV sound", ".WAV", kSoundNameLimit,
                             Layout::Sounds, kuSound::MakePack, nullptr};
}  // namespace
const PackKind* const kSounds = &kSoundKind;
#else
const PackKind* const kSounds = nullptr;
#endif

bool build_pack(const PackKind& kind, const std::string& pack, const std::string& folder,
                bool append, std::string* error) {
  // The files: every one of the folder with the kind's extension, under the names their
  // entries will take.
  struct stat st;
  const std::string source = absolute(folder);
  if (source.empty() || ::stat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *error = folder + ": not a folder";
    return false;
  }
  const std::vector<std::string> files = platform::find_files(source + "/", kind.extension);
  if (files.empty()) {
    *error = folder + ": holds no " + lower(kind.extension) + " files";
    return false;
  }
  std::map<std::string, std::string> by_entry;  // entry name -> file name
  for (const std::string& file : files) {
    const std::string shown = folder + "/" + terminal_text(file);
    if (file.size() > kind.max_name) {
      *error = shown + ": the name is longer than the " + std::to_string(kind.max_name) +
               " bytes an entry holds";
      return false;
    }
    const std::string entry = platform::sjis_upper(file);
    if (by_entry.count(entry)) {
      *error = shown + ": " + folder + "/" + terminal_text(by_entry[entry]) +
               " has the same name in a pack (" + terminal_text(entry) + ")";
      return false;
    }
    by_entry[entry] = file;
  }

  // The staging folder beside the pack, so the finished pack is renamed into place.
  const std::size_t slash = pack.find_last_of('/');
  const std::string pack_dir =
      absolute(slash == std::string::npos ? "." : pack.substr(0, slash + 1));
  if (pack_dir.empty()) {
    *error = pack + ": its folder does not exist";
    return false;
  }
  const std::string target =
      pack_dir + "/" + pack.substr(slash == std::string::npos ? 0 : slash + 1);
  Staging staging;
  std::string temp = pack_dir + "/.ku-pack-XXXXXX";
  if (!mkdtemp(temp.data())) {
    *error = pack + ": cannot write beside it (" + std::strerror(errno) + ")";
    return false;
  }
  staging.dir = temp;
  std::vector<std::string> before;
  if (append && ::stat(target.c_str(), &st) == 0 && st.st_size > 0) {
    PackContents old;
    if (!read_pack(target, &old, error)) return false;
    if (old.layout != kind.layout) {
      *error =
          pack + (old.layout == Layout::Pictures ? ": is a picture pack" : ": is a sound pack");
      return false;
    }
    before = entry_names(old);
    std::error_code failed;
    std::filesystem::copy_file(target, staging.dir + "/" + kStagedPack, failed);
    if (failed) {
      *error = pack + ": cannot be copied (" + failed.message() + ")";
      return false;
    }
  }
  for (const std::string& file : files) {
    const std::string host = platform::sjis_to_utf8(file);
    if (::symlink((source + "/" + host).c_str(), (staging.dir + "/" + host).c_str()) != 0) {
      *error = folder + "/" + host + ": cannot be linked (" + std::strerror(errno) + ")";
      return false;
    }
  }

  // The conversion, run in the staging folder.
  const std::string cwd = absolute(".");
  if (cwd.empty() || ::chdir(staging.dir.c_str()) != 0) {
    *error = staging.dir + ": cannot be entered";
    return false;
  }
  if (!start_engine(staging.dir + "/", error)) return false;
  if (kind.set_progress) kind.set_progress(show_progress);
  const int converted = kind.pack_folder(kStagedPack, "", append ? 0 : 1);
  if (kind.set_progress) kind.set_progress(nullptr);
  if (::chdir(cwd.c_str()) != 0) {
    *error = cwd + ": cannot be entered again";
    return false;
  }
  const std::string report = take_engine_report();
  const std::string log = read_text(staging.dir + "/DEBUG.TXT");
  if (converted != 1) {
    *error = report;
    return false;
  }

  // Every file has its entry, in the order they were given, after the old ones.
  // (A folder none of whose files could be read leaves no pack at all.)
  PackContents made;
  const std::string staged = staging.dir + "/" + kStagedPack;
  if (::stat(staged.c_str(), &st) == 0 && !read_pack(staged, &made, error)) return false;
  const std::vector<std::string> names = entry_names(made);
  std::size_t next = before.size();
  for (const std::string& file : files) {
    const std::string entry = platform::sjis_upper(file);
    if (next < names.size() && names[next] == entry) {
      ++next;
      continue;
    }
    const std::string shown = folder + "/" + terminal_text(file);
    // Convert's own line about the file says why it was left out.
    const std::size_t found = log.find(" " + entry + " : ");
    if (found != std::string::npos) {
      const std::size_t reason = found + entry.size() + 4;
      const std::size_t end = log.find('\n', reason);
      *error = shown + ": " + terminal_text(log.substr(reason, end - reason));
    } else {
      *error = shown + ": " + kind.unreadable + " the engine can read" +
               (report.empty() ? "" : " (" + report + ")");
    }
    return false;
  }
  if (std::rename(staged.c_str(), target.c_str()) != 0) {
    *error = pack + ": cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  std::printf("%s: %zu %s added, %zu in all\n", pack.c_str(), files.size(), kind.files,
              names.size());
  return true;
}

}  // namespace ku_pack
