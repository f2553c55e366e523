// kuSound: sound packs (many WAV sounds in one file) and the packer that writes them.
#pragma once

namespace kuSound {

// The pack that LoadPack and LoadStream read: program directory + pack. Opens nothing.
void SetPack(const char* pack);
// One entry of the current pack as a sound object (mix as for LoadObject); number or -1.
int LoadPack(const char* name, int mix);
// Appends every *.WAV file of `folder` (empty: the program directory) to `pack`, after deleting
// the pack first when `replace` is non-zero. Returns 1.
int MakePack(const char* pack, const char* folder, int replace);
// Appends one WAV file (relative to the program directory) to `pack`; an unreadable file adds
// nothing.
void AddToPack(const char* pack, const char* file);

}  // namespace kuSound
