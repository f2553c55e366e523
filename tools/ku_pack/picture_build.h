// `ku-pack pictures build`: a picture pack from the BMP files of a folder, through kuDraw::Convert.
#pragma once

#include <string>

namespace ku_pack {

// Builds (or with `append`, extends) the pack at host path `pack` from every .bmp file of the
// host folder `folder`. On any failure the pack is left as it was and `error` says why.
bool build_pictures(const std::string& pack, const std::string& folder, bool append,
                    std::string* error);

}  // namespace ku_pack
