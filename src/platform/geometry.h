// Points and sizes in pixels, shared by the OS layer and the drawing contexts.
#pragma once

namespace platform {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

}  // namespace platform
