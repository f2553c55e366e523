// System-key rules and generic modifier codes for the backends' key events.
#include "platform/os_keys.h"

namespace platform {

EventKind SystemKeys::down(int code, bool repeat, bool alt, bool ctrl) {
  bool is_alt = code == vk::kAlt;
  // Auto-repeat leaves the flag alone; a first press of any other key clears it, so Alt, Tab, then
  // Alt's release ends in a plain KeyUp.
  if (!repeat) alt_alone = is_alt;
  bool system = (is_alt || alt || code == vk::kF1 + 9) && !ctrl;
  return system ? EventKind::SysKeyDown : EventKind::KeyDown;
}

EventKind SystemKeys::up(int code, bool alt, bool ctrl) {
  bool system = code == vk::kAlt ? alt_alone : (alt && !ctrl);
  // Cleared only after the choice above has read it, so another Alt release without a new press
  // gives KeyUp.
  if (code == vk::kAlt) alt_alone = false;
  return system ? EventKind::SysKeyUp : EventKind::KeyUp;
}

int generic_key(int code) {
  switch (code) {
    case vk::kLeftShift: case vk::kRightShift: return vk::kShift;
    case vk::kLeftControl: case vk::kRightControl: return vk::kControl;
    case vk::kLeftAlt: case vk::kRightAlt: return vk::kAlt;
    default: return code;
  }
}

}  // namespace platform
