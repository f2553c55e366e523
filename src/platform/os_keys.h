// Which key presses are system-key events, shared by the backends so both report them alike.
#pragma once

#include "platform/os.h"

namespace platform {

// Alt, a key pressed or released while Alt is held (without Ctrl, which with Alt makes AltGr), and
// F10 are system keys, as on the desktop the engine was made for. Alt's release is a system-key
// release only when no other key went down since Alt did.
struct SystemKeys {
  bool alt_alone = false;

  // alt and ctrl: whether Alt and Ctrl are held at the moment of this event (for Alt's own press,
  // Alt counts as held).
  EventKind down(int code, bool repeat, bool alt, bool ctrl);
  EventKind up(int code, bool alt, bool ctrl);
};

// The generic code of a side-specific modifier (160-165 give 16, 17, 18); other codes unchanged.
int generic_key(int code);

}  // namespace platform
