// `ku-pack pictures build` and `ku-pack sounds build`: a pack from the files of a folder, through
// the engine's own packer.
#pragma once

#include <string>

#include "layouts.h"

namespace ku_pack {

// What one kind of pack is built from and how.
struct PackKind {
  const char* files;       // what the folder holds, in messages ("pictures")
  const char* unreadable;  // what a file the packer left out is not ("not a BMP picture")
  const char* extension;   // the files' extension, upper case (".BMP")
  std::size_t max_name;    // the longest entry name the layout's readers find
  Layout layout;
  // The engine's packer: every file of `folder` (relative to the program directory) appended to
  // `pack`, which is deleted first when `fresh` is set. 1 on success.
  int (*pack_folder)(const char* pack, const char* folder, int fresh);
  // Told after each file when the packer reports progress (null when it does not).
  void (*set_progress)(void (*report)(int done, int total, const char* file));
};

// Picture packs through kuDraw::Convert.
extern const PackKind kPictures;
// Sound packs through kuSound::MakePack; null in a build of the engine without its sound engine.
extern const PackKind* const kSounds;

// Builds (or with `append`, extends) the pack at host path `pack` from every file of the host
// folder `folder` with the kind's extension. On any failure the pack is left as it was and
// `error` says why.
bool build_pack(const PackKind& kind, const std::string& pack, const std::string& folder,
                bool append, std::string* error);

}  // namespace ku_pack
