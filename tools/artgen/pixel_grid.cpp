// Parser for the hand-drawn pixel grids.
#include "pixel_grid.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "palette.h"

namespace artgen {

// Turns text grids into Images, one file at a time, under names shared by all files. load collects
// the rows of the open grid, and its finish step decodes them with the legend and stores the
// picture once the grid ends. Colour names are looked up in pal, which must therefore be loaded
// first.
GridSet grids;

bool GridSet::load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) { error = "cannot open " + path; return false; }
  // Each file starts with a fresh legend holding only '.', so keys do not carry over from another
  // file.
  std::map<char, Colour> legend{{'.', kClear}};
  std::string name, line;
  std::vector<std::string> rows;
  int n = 0;
  auto finish = [&]() -> bool {
    if (name.empty()) return true;
    if (rows.empty()) { error = path + ": grid " + name + " has no rows"; return false; }
    Image img(int(rows[0].size()), int(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
      if (rows[y].size() != rows[0].size()) { error = path + ": grid " + name + " has rows of different lengths"; return false; }
      for (std::size_t x = 0; x < rows[y].size(); ++x) {
        auto it = legend.find(rows[y][x]);
        if (it == legend.end()) { error = path + ": grid " + name + " uses '" + rows[y][x] + "' outside the legend"; return false; }
        img.set(int(x), int(y), it->second);
      }
    }
    grids_[name] = img;
    name.clear();
    rows.clear();
    return true;
  };
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("#", 0) == 0) continue;
    std::istringstream ls(line);
    std::string word;
    ls >> word;
    if (word == "key") {
      std::string ch, colour;
      ls >> ch >> colour;
      // pal.has is asked first because pal(colour) would end the program on an unknown name,
      // without giving the file and line.
      if (ch.size() != 1 || !pal.has(colour)) { error = path + ":" + std::to_string(n) + ": bad legend entry"; return false; }
      // Rows are decoded only in finish, so a key line inside a grid also applies to the rows
      // above it.
      legend[ch[0]] = pal(colour);
    } else if (word == "grid") {
      if (!finish()) return false;
      ls >> name;
    } else if (word.empty()) {
      if (!finish()) return false;
    } else if (!name.empty()) {
      rows.push_back(line);
    } else {
      error = path + ":" + std::to_string(n) + ": unexpected line";
      return false;
    }
  }
  // A last grid with no blank line after it is still open here and has yet to be stored.
  return finish();
}

const Image& GridSet::operator[](const std::string& name) const {
  auto it = grids_.find(name);
  if (it == grids_.end()) {
    std::fprintf(stderr, "artgen: pixel grid '%s' is not defined\n", name.c_str());
    std::exit(1);
  }
  return it->second;
}

}  // namespace artgen
