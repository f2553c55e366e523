// SDL scancodes and keycodes to virtual-key codes, and key-down queries by virtual-key code.
#include "platform/sdl/sdl_keys.h"

#include "platform/os.h"

namespace platform::sdl {

namespace {

// Keys whose code does not depend on the layout.
int positional_key(SDL_Scancode sc) {
  // SDL numbers the letter scancodes A to Z without a gap, so the distance from A carries over to
  // ASCII: the key 2 past A gives 'A' + 2 = 'C'.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  // SDL's digit row runs 1 to 9 and then 0, so 0 cannot share this arithmetic and has its own case
  // in the switch.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return vk::kF1 + (sc - SDL_SCANCODE_F1);
  // F13 to F24 are a separate block of scancodes, not a continuation of F12; the added 12 keeps
  // the codes in one run, so F14 gives kF1 + 13.
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return vk::kF1 + 12 + (sc - SDL_SCANCODE_F13);
  // As on the digit row, 0 comes after 9 here, and the switch handles it. Keypad 3 gives kNumpad0
  // + 1 + 2.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return vk::kNumpad0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return vk::kEnter;
    case SDL_SCANCODE_KP_ENTER: return vk::kEnter;
    case SDL_SCANCODE_ESCAPE: return vk::kEscape;
    case SDL_SCANCODE_BACKSPACE: return vk::kBackspace;
    case SDL_SCANCODE_TAB: return vk::kTab;
    case SDL_SCANCODE_SPACE: return vk::kSpace;
    case SDL_SCANCODE_MINUS: return vk::kMinus;
    case SDL_SCANCODE_EQUALS: return vk::kPlus;
    case SDL_SCANCODE_LEFTBRACKET: return vk::kLeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return vk::kRightBracket;
    case SDL_SCANCODE_BACKSLASH: return vk::kBackslash;
    case SDL_SCANCODE_NONUSHASH: return vk::kBackslash;
    case SDL_SCANCODE_SEMICOLON: return vk::kSemicolon;
    case SDL_SCANCODE_APOSTROPHE: return vk::kQuote;
    case SDL_SCANCODE_GRAVE: return vk::kBackquote;
    case SDL_SCANCODE_COMMA: return vk::kComma;
    case SDL_SCANCODE_PERIOD: return vk::kPeriod;
    case SDL_SCANCODE_SLASH: return vk::kSlash;
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;
    case SDL_SCANCODE_INTERNATIONAL1: return 226;  // ro key of Japanese keyboards
    case SDL_SCANCODE_INTERNATIONAL3: return vk::kBackslash;  // yen key
    case SDL_SCANCODE_CAPSLOCK: return vk::kCapsLock;
    case SDL_SCANCODE_PRINTSCREEN: return vk::kPrintScreen;
    case SDL_SCANCODE_SCROLLLOCK: return vk::kScrollLock;
    case SDL_SCANCODE_PAUSE: return vk::kPause;
    case SDL_SCANCODE_INSERT: return vk::kInsert;
    case SDL_SCANCODE_HOME: return vk::kHome;
    case SDL_SCANCODE_PAGEUP: return vk::kPageUp;
    case SDL_SCANCODE_DELETE: return vk::kDelete;
    case SDL_SCANCODE_END: return vk::kEnd;
    case SDL_SCANCODE_PAGEDOWN: return vk::kPageDown;
    case SDL_SCANCODE_RIGHT: return vk::kRight;
    case SDL_SCANCODE_LEFT: return vk::kLeft;
    case SDL_SCANCODE_DOWN: return vk::kDown;
    case SDL_SCANCODE_UP: return vk::kUp;
    case SDL_SCANCODE_NUMLOCKCLEAR: return vk::kNumLock;
    case SDL_SCANCODE_KP_DIVIDE: return vk::kDivide;
    case SDL_SCANCODE_KP_MULTIPLY: return vk::kMultiply;
    case SDL_SCANCODE_KP_MINUS: return vk::kSubtract;
    case SDL_SCANCODE_KP_PLUS: return vk::kAdd;
    case SDL_SCANCODE_KP_0: return vk::kNumpad0;
    case SDL_SCANCODE_KP_PERIOD: return vk::kDecimal;
    case SDL_SCANCODE_APPLICATION: return 93;
    // Left and right modifiers fold into one code, so the side is lost from here on;
    // virtual_key_down has to read the scancodes itself to tell them apart.
    case SDL_SCANCODE_LCTRL: return vk::kControl;
    case SDL_SCANCODE_RCTRL: return vk::kControl;
    case SDL_SCANCODE_LSHIFT: return vk::kShift;
    case SDL_SCANCODE_RSHIFT: return vk::kShift;
    case SDL_SCANCODE_LALT: return vk::kAlt;
    case SDL_SCANCODE_RALT: return vk::kAlt;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    case SDL_SCANCODE_LANG1: return 21;  // kana / hangul
    case SDL_SCANCODE_LANG2: return 25;  // hanja / kanji
    default: return 0;
  }
}

// The punctuation codes by the character the key types on the active layout.
int punctuation_key(SDL_Keycode keycode) {
  // The keycode is the key's unshifted character, so '+' turns up only on layouts with a plus key
  // of its own; it shares the code of '='. A result of 0 sends the caller on to the lookup by
  // position.
  switch (keycode) {
    case ';': return vk::kSemicolon;
    case '=': case '+': return vk::kPlus;
    case ',': return vk::kComma;
    case '-': return vk::kMinus;
    case '.': return vk::kPeriod;
    case '/': return vk::kSlash;
    case '`': return vk::kBackquote;
    case '[': return vk::kLeftBracket;
    case '\\': return vk::kBackslash;
    case ']': return vk::kRightBracket;
    case '\'': return vk::kQuote;
    default: return 0;
  }
}

// The upper bound is 0, not 9, because SDL places 0 after 9.
bool is_digit_row(SDL_Scancode sc) { return sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0; }

// The range also takes in the operators and Enter, which lie between these two ends in SDL's
// numbering.
bool is_keypad(SDL_Scancode sc) { return sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD; }

// The keypad's digit and point keys with NumLock off; 0 for the others.
int keypad_navigation(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_0: return vk::kInsert;
    case SDL_SCANCODE_KP_1: return vk::kEnd;
    case SDL_SCANCODE_KP_2: return vk::kDown;
    case SDL_SCANCODE_KP_3: return vk::kPageDown;
    case SDL_SCANCODE_KP_4: return vk::kLeft;
    case SDL_SCANCODE_KP_5: return vk::kClear;
    case SDL_SCANCODE_KP_6: return vk::kRight;
    case SDL_SCANCODE_KP_7: return vk::kHome;
    case SDL_SCANCODE_KP_8: return vk::kUp;
    case SDL_SCANCODE_KP_9: return vk::kPageUp;
    case SDL_SCANCODE_KP_PERIOD: return vk::kDelete;
    default: return 0;
  }
}

}  // namespace

int virtual_key(SDL_Scancode scancode, SDL_Keycode keycode, bool num_lock) {
  // This has to come before the other lookups: keypad 8 must give kUp with NumLock off, and
  // positional_key would give kNumpad0 + 8. The keypad's operators and Enter get 0 here and go on
  // to the lookup by position.
  if (!num_lock)
    if (int code = keypad_navigation(scancode)) return code;
  // Letters, digits and punctuation follow the layout, as the user reads them on the key cap (on
  // AZERTY the key typing ',' is the comma key, where US has M). The digit row keeps its digits
  // whatever it types unshifted (AZERTY's '&', '-', ...), as the desktop's key codes do.
  if (!is_keypad(scancode)) {
    // SDL's letter keycodes are lower case and the engine's codes upper case. The key at the US Q
    // position types 'a' on AZERTY, so it gives 'A' (65) and not 'Q'.
    if (keycode >= 'a' && keycode <= 'z') return static_cast<int>(keycode - 'a' + 'A');
    if (keycode >= '0' && keycode <= '9') return static_cast<int>(keycode);
    if (!is_digit_row(scancode))
      if (int code = punctuation_key(keycode)) return code;
  }
  // Reached by the keypad, by keys that type no character, and by characters without a code above:
  // the German 'ö' key sits at the US semicolon position and gives kSemicolon.
  return positional_key(scancode);
}

int virtual_key(SDL_Scancode scancode) {
  // Uses the keymap and NumLock as they are at the call. For a queued event, the three-argument
  // form with the event's own keycode and modifiers is the one to use, since NumLock may have
  // changed since.
  return virtual_key(scancode, SDL_GetKeyFromScancode(scancode), (SDL_GetModState() & KMOD_NUM) != 0);
}

bool virtual_key_down(int code) {
  // Code 0 must be refused: virtual_key returns 0 for keys it does not know, so in the scan below
  // such a key held down would match it.
  if (code <= 0 || code >= vk::kCount) return false;
  int count = 0;
  // The array belongs to SDL and must not be freed. It changes only as SDL processes events, so a
  // caller that never pumps them keeps seeing the same state.
  const Uint8* keys = SDL_GetKeyboardState(&count);
  auto down = [&](SDL_Scancode sc) { return sc < count && keys[sc] != 0; };
  switch (code) {
    // Mouse buttons share the code range with the keys but are missing from the keyboard array, so
    // they are asked for separately.
    case vk::kLeftButton: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    case vk::kRightButton: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) != 0;
    case vk::kMiddleButton: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_MMASK) != 0;
    // The side-specific codes are answered here because virtual_key never returns them, and the
    // scan below could not find them.
    case vk::kLeftShift: return down(SDL_SCANCODE_LSHIFT);
    case vk::kRightShift: return down(SDL_SCANCODE_RSHIFT);
    case vk::kLeftControl: return down(SDL_SCANCODE_LCTRL);
    case vk::kRightControl: return down(SDL_SCANCODE_RCTRL);
    case vk::kLeftAlt: return down(SDL_SCANCODE_LALT);
    case vk::kRightAlt: return down(SDL_SCANCODE_RALT);
    default: break;
  }
  // Several keys can share a code (both Enter keys give kEnter), so the scan goes from held keys
  // to codes and stops at the first match. The code of a held key follows NumLock: keypad 8 counts
  // as kNumpad0 + 8 while it is on and as kUp once it is off.
  for (int sc = 0; sc < count; ++sc)
    if (keys[sc] && virtual_key(static_cast<SDL_Scancode>(sc)) == code) return true;
  return false;
}

}  // namespace platform::sdl
