// kuDraw picture packs: many pictures in one file, already in 15-bit colour, loaded by name.
#pragma once

namespace kuDraw {

// Names the pack the loaders read: the program directory followed by `name`.
void SetPackFile(const char* name);
// Loads the entry `name` (any letter case) of the pack into a free object with the placement
// mode of kuDraw::LoadObject. Returns the object number; 0 after a reported error, and 0 without
// a report when the picture cannot be expanded into memory.
int LoadPack(const char* name, int mode);
// Reloads the entry `name` into object `number`, which keeps its number and takes the entry's
// size. Returns the number; 0 after a reported error.
int SwapPack(const char* name, int number, int mode);
// Appends every BMP file of `folder` (relative to the program directory, "" for the directory
// itself) to the pack `pack`, deleting the pack first when `fresh` is set. Needs a display of
// more than 16 bits per pixel. Returns 1; 0 after a reported error.
int Convert(const char* pack, const char* folder, int fresh);

// Told after each file kuDraw::Convert has handled (done of total, and the file's name), for
// tools that show progress on long folders. Null (the start value) tells nothing.
using ConvertProgress = void (*)(int done, int total, const char* file);
void SetConvertProgress(ConvertProgress progress);

}  // namespace kuDraw
