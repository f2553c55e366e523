// SDL keys to the engine's virtual-key codes.
#pragma once

#include <SDL2/SDL.h>

namespace platform::sdl {

// The virtual-key code of a key, by its layout's meaning for letters and digits and by position
// for the rest; 0 when the engine has no code for it. Both sides' modifiers give the generic code
// (Shift 16, Ctrl 17, Alt 18). With NumLock off the keypad's digit and point keys are the
// navigation keys printed under them (8 Up, 7 Home, 0 Insert, . Delete, 5 Clear, ...), as the
// desktop treats them; the operators and Enter do not change.
int virtual_key(SDL_Scancode scancode, SDL_Keycode keycode, bool num_lock);
// By SDL's keymap and NumLock state now.
int virtual_key(SDL_Scancode scancode);

// Whether the key with this virtual-key code is down in SDL's keyboard state. The side-specific
// modifier codes (160-165) name one side; the generic ones either.
bool virtual_key_down(int vk);

}  // namespace platform::sdl
