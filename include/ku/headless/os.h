// Test controls of the headless backend: virtual clock, scripted input and devices, recorded output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kuHeadless {

// Switch the engine to the headless backend, whatever KU_BACKEND says (a test program that does
// not set the environment calls this first), and put every control below to its start value.
void select();
// Start values: clock 0, no events, every key up, no joystick, no records, desktop 1024 x 768 at
// 32 bits, frame metrics 0, no window, lock free, answers "no", input method on, disk 64 GiB and
// memory 4 GiB free, local time 2024-01-07 (a Sunday) 12:00:00, the real OS version, program and
// settings directories.
void reset();

// Virtual clock (milliseconds, wraps at 2^32). Sleeping advances it by the time slept. A busy loop
// that reads an unchanged clock many times in a row sees it move on by 1 ms every
// `reads_per_ms` readings, so spin waits end; 0 freezes the clock between sleeps. Start: 64.
void set_clock(std::uint32_t ms);
void advance_clock(std::uint32_t ms);
std::uint32_t clock();
void set_spin_reads_per_ms(int reads_per_ms);
// The sleeps asked for, in order (0 for a yield): every one since the reset, or at least the
// last 4096 of them in a long run.
const std::vector<std::uint32_t>& sleeps();
bool fine_timer();

// Scripted events, delivered in the order posted. Mouse positions are client coordinates; a window
// move gives the client origin in screen coordinates.
void key_down_event(int vk, bool repeat = false);
void key_up_event(int vk);
void sys_key_down_event(int vk);
void sys_key_up_event(int vk);
void mouse_move(int x, int y);
void left_down(int x, int y);
void left_up(int x, int y);
void left_double_click(int x, int y);
void right_down(int x, int y);
void right_up(int x, int y);
void right_double_click(int x, int y);
void window_moved(int x, int y);
void close_requested();
void activate(bool active);
void quit();
int pending_events();

// Key-down state read by the engine's key polls (virtual-key codes 0..255).
void set_key(int vk, bool down);
// Both at once: the key goes down (or up) and its event is queued as the SDL backend reports it
// (a side-specific modifier as its generic code; Alt, Alt combinations and F10 as system keys).
void press_key(int vk);
void release_key(int vk);

// Joysticks 0 and 1: connected or not, axes 0..65535, button bit mask (bit 0 = button 1).
void set_joystick(int id, bool connected, std::uint32_t x = 32767, std::uint32_t y = 32767,
                  std::uint32_t buttons = 0);
int joystick_rescans();

// Message boxes are recorded instead of shown; questions take the scripted answers in order, then
// the default answer.
struct MessageBox {
  bool question = false;
  std::string title_sjis, text_sjis;
  std::string title_utf8, text_utf8;
  bool cursor_visible = false;  // whether the cursor was shown while the box was open
};
const std::vector<MessageBox>& message_boxes();
void clear_message_boxes();
void push_answer(bool yes);
void set_default_answer(bool yes);
int beeps();

// Cursor as the engine left it (screen coordinates); set_cursor moves it as a user would (no event).
int cursor_x();
int cursor_y();
void set_cursor(int x, int y);
bool cursor_visible();
bool cursor_confined();
// Confinement rectangle (left, top, right, bottom) while confined.
std::vector<int> cursor_confinement();

// The window as the engine made it.
bool window_exists();
bool window_visible();
// Whether the engine minimised the window (a raise or a new window clears it).
bool window_minimized();
std::string window_caption_sjis();
std::string window_caption_utf8();
int window_x();
int window_y();
int window_width();
int window_height();
int window_raises();
void set_desktop_size(int width, int height);
void set_frame_metrics(int border_x, int border_y, int edge_x, int edge_y, int dialog_frame_x,
                       int dialog_frame_y, int caption_y);
// Make start() fail with this UTF-8 reason (empty: start succeeds).
void set_start_failure(const std::string& reason_utf8);
bool started();

// Single-instance lock: pretend another copy holds the key, and count the requests to raise it.
void set_other_instance(bool running);
int other_instance_raises();
bool instance_lock_held();

// System facts.
void set_disk_free(std::uint64_t bytes);
void set_memory_free(std::uint64_t bytes);
void set_color_depth(int bits);
void set_os_version(int code);
void set_local_time(int year, int month, int day, int weekday, int hour, int minute, int second);
void set_program_directory(const std::string& host_dir);
void set_settings_directory(const std::string& host_dir);
bool ime_enabled();

}  // namespace kuHeadless
