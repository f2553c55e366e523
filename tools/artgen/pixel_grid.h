// Hand-drawn pixel grids read from text files: a legend of characters, then named grids.
#pragma once

#include <map>
#include <string>

#include "image.h"

namespace artgen {

// File format (assets/grids/*.txt):
//   # comment
//   key X colourname        one legend entry; '.' is always clear
//   grid NAME               followed by rows of legend characters, all of one length,
//                           ending at a blank line, the next "grid" or the end of the file
class GridSet {
 public:
  bool load(const std::string& path, std::string& error);
  // The named grid; an unknown name stops the tool (a fault in the drawing code).
  const Image& operator[](const std::string& name) const;

 private:
  std::map<std::string, Image> grids_;
};

extern GridSet grids;

}  // namespace artgen
