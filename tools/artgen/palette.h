// The named palette read from assets/palette.txt.
#pragma once

#include <map>
#include <string>

#include "image.h"

namespace artgen {

class Palette {
 public:
  // Reads "name rrggbb" lines; '#' starts a comment. Returns false with a message on bad input.
  bool load(const std::string& path, std::string& error);
  // The colour of a name; an unknown name is a fault in the drawing code and stops the tool.
  Colour operator()(const std::string& name) const;
  bool has(const std::string& name) const { return colours_.count(name) != 0; }

 private:
  std::map<std::string, Colour> colours_;
};

// The palette every drawing routine uses; loaded once by main.
extern Palette pal;

}  // namespace artgen
