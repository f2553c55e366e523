// Shell internals shared by its modules: the window procedure, per-module resets, text helpers.
#pragma once

#include <string>

#include "platform/os.h"

namespace kuSystem {

// The main window's message handler: one event of the platform in the window's terms.
void WndProc(const platform::Event& event);

namespace detail {

// Puts each module's own variables back to their start values.
void reset_keyboard_mouse();
void reset_timing();
void reset_joysticks();
void reset_services();
void reset_paths();
// When GetPath(1) is the program's folder under the user's data directory (the program's own
// directory being read-only), makes that folder; false when it is not the case or fails.
bool make_user_data_folder();

// Runs one engine message box (texts in Shift-JIS) with the cursor shown while it is open.
platform::MessageBoxAnswer run_message_box(platform::MessageBoxKind kind, const char* title,
                                           const std::string& text);
void reset_loop();

// Keeps the command-line copy (the arguments after the program name, joined by spaces).
void set_command_line(std::string text);

// The title, window caption and base of the single-instance key.
extern const char* const kTitle;

// Input messages of the window procedure.
void on_key_down(int vk);
void on_key_up(int vk);
void on_sys_key_down(int vk);
void on_mouse_move(int x, int y);
void on_left_down();
void on_left_up();
void on_left_double_click();
void on_right_down();
void on_right_up();
void on_right_double_click();
void on_hot_key(int id);

// The up/down transition of a key state, then the forcing to 0 while input is held back.
void update_key_state(bool down, int* state);

}  // namespace detail
}  // namespace kuSystem
