// The desktop icon: the princess's standing frame at half size, written as an XPM picture.
#include "icon.h"

#include <cstdio>
#include <map>

#include "palette.h"
#include "sheets.h"

namespace artgen {

Image make_icon() {
  const Image sheet = make_princess();
  const Colour magenta = pal("magenta");
  Image icon(48, 48);
  // Frame (8, 0) of the 96 x 96 sheet; of each 2 x 2 block the first drawn pixel.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      for (int k = 0; k < 4; ++k) {
        const Colour c = sheet.get(8 * 96 + 2 * x + k % 2, 2 * y + k / 2);
        if (c != kClear && c != magenta) {
          icon.set(x, y, c);
          break;
        }
      }
  return icon;
}

bool write_xpm(const std::string& path, const Image& image, std::string& error) {
  // One printable character per colour; clear pixels are "None".
  static const char kCodes[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::map<Colour, char> codes;
  for (Colour c : image.pixels) {
    if (c == kClear || codes.count(c)) continue;
    if (codes.size() + 1 >= sizeof kCodes) {
      error = path + ": too many colours for the icon";
      return false;
    }
    codes[c] = kCodes[codes.size()];
  }
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  std::fprintf(f, "/* XPM */\nstatic char* picopoko[] = {\n\"%d %d %zu 1\",\n", image.width,
               image.height, codes.size() + 1);
  std::fprintf(f, "\". c None\",\n");
  for (const auto& [colour, code] : codes)
    std::fprintf(f, "\"%c c #%06X\",\n", code, static_cast<unsigned>(colour & 0xFFFFFF));
  for (int y = 0; y < image.height; ++y) {
    std::fputc('"', f);
    for (int x = 0; x < image.width; ++x) {
      const Colour c = image.get(x, y);
      std::fputc(c == kClear ? '.' : codes[c], f);
    }
    std::fprintf(f, "\"%s\n", y + 1 < image.height ? "," : "");
  }
  std::fprintf(f, "};\n");
  const bool ok = std::fclose(f) == 0;
  if (!ok) error = "cannot write " + path;
  return ok;
}

}  // namespace artgen
