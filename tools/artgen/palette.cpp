// Reads the named palette.
#include "palette.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace artgen {

// Fills a name-to-colour map from a text file and then answers lookups from it, so load has to
// succeed before the first lookup.
Palette pal;

bool Palette::load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) { error = "cannot open " + path; return false; }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    auto hash = line.find('#');
    // Cutting the comment first leaves a comment-only line without a name, so it is skipped below.
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::string name, hex;
    if (!(ls >> name)) continue;
    if (!(ls >> hex) || hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      error = path + ":" + std::to_string(n) + ": expected 'name rrggbb'";
      return false;
    }
    // A repeated name keeps its last colour. Six hex digits leave the top byte 0, so no entry can
    // equal kClear.
    colours_[name] = Colour(std::strtoul(hex.c_str(), nullptr, 16));
  }
  return true;
}

Colour Palette::operator()(const std::string& name) const {
  auto it = colours_.find(name);
  if (it == colours_.end()) {
    std::fprintf(stderr, "artgen: colour '%s' is not in the palette\n", name.c_str());
    std::exit(1);
  }
  return it->second;
}

}  // namespace artgen
