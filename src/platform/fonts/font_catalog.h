// Installed font faces (through fontconfig): the list with each face's kind, and name-to-file matching.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Character-set bytes a face is reported with and a font asks for.
constexpr std::uint8_t kCharsetAnsi = 0;
constexpr std::uint8_t kCharsetSymbol = 2;
constexpr std::uint8_t kCharsetShiftJis = 128;

enum class FaceKind { Japanese = 1, Other = 2, Symbol = 3 };

struct InstalledFace {
  std::string name;  // Shift-JIS
  FaceKind kind = FaceKind::Other;
  std::uint8_t charset = kCharsetAnsi;
};

// Every installed face name once, sorted, each localized family name as a face of its own (a
// Japanese face appears under its Latin and its Japanese name). Names that have no Shift-JIS form
// are left out. The list is read once and kept.
const std::vector<InstalledFace>& installed_faces();

// A font file chosen for a request.
struct FaceFile {
  std::string path;
  int index = 0;
  bool found = false;
};

// The installed face that best fits a face name (Shift-JIS), character set, weight and slant. The
// standard names "標準明朝" and "標準ゴシック" stand for the installed Mincho and Gothic faces;
// any other name goes through fontconfig's matching, which falls back to the nearest face
// (a Japanese one when the Shift-JIS character set is asked for). Results are cached.
FaceFile match_face(std::string_view sjis_name, std::uint8_t charset, int weight, bool italic);

// Starts reading fontconfig's configuration on a thread of its own, so that it overlaps the rest of
// the program's start; the first list or match waits for it. Does nothing once it is read or
// started.
void preload_font_catalog();
// Forget the cached list and matches (tests and shutdown).
void reset_font_catalog();

}  // namespace platform
