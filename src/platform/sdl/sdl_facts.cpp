// Display facts read through SDL.
#include "platform/sdl/sdl_facts.h"

#include <sys/stat.h>

#include <cstdio>

namespace platform::sdl {

int display_bits_per_pixel(Uint32 format) {
  if (format == SDL_PIXELFORMAT_UNKNOWN) return 0;
  // Palette pixels can be smaller than a byte, so their bits are counted directly.
  if (SDL_ISPIXELFORMAT_INDEXED(format)) return SDL_BITSPERPIXEL(format);
  // Whole bytes, not significant bits: RGB888 has 24 colour bits in 4 bytes and gives 32, RGB555
  // has 15 in 2 and gives 16.
  return SDL_BYTESPERPIXEL(format) * 8;
}

std::string absent_session_bus_address(const char* bus_address, const char* runtime_dir,
                                       unsigned uid) {
  if (bus_address && *bus_address) return "";
  std::string socket;
  if (runtime_dir && *runtime_dir) {
    socket = std::string(runtime_dir) + "/bus";
  } else {
    socket = "/run/user/" + std::to_string(uid) + "/bus";
  }
  struct stat st{};
  // Anything but a socket at this path, a plain file for instance, counts as no bus.
  if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "";
  // Address values keep [-0-9A-Za-z_/.*] as they are; every other byte is written %xx.
  std::string address = "unix:path=";
  // Unsigned, so that byte 0xe3 is written %e3 and not sign-extended first; a space becomes %20.
  for (unsigned char c : socket) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       c == '-' || c == '_' || c == '/' || c == '.' || c == '*';
    if (plain) {
      address += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", c);
      address += hex;
    }
  }
  return address;
}

}  // namespace platform::sdl
