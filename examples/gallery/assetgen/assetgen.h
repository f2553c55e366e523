// gallery_assets: the sample program's pictures, sounds and song, written from readable sources.
#pragma once

#include <string>

namespace gallery_assets {

// Each writes its files under `out` (the program's data folder); false with a message on failure.
bool write_pictures(const std::string& out, std::string& error);
bool write_sounds(const std::string& out, std::string& error);
// Reads the score text at `score` and writes it as a standard MIDI file at `midi`.
bool write_song(const std::string& score, const std::string& midi, std::string& error);

// The streamed music's layout, which the program shows: an intro, then the part that loops.
constexpr int kStreamRate = 22050;
constexpr int kStreamChannels = 2;
constexpr int kStreamIntroSeconds = 2;
constexpr int kStreamLoopSeconds = 6;

}  // namespace gallery_assets
