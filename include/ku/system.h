// The application shell kuSystem: entry and main loop, frame timing, input and system services.
#pragma once

#include <cstdint>

namespace kuSystem {

// ---------------------------------------------------------------------------------------------
// Entry and main loop
// ---------------------------------------------------------------------------------------------

// The game's two routines: the bootstrap runs once before the loop, frame is scene 1's routine.
struct GameHooks {
  void (*bootstrap)();
  void (*frame)();
  // Window caption and base of the single-instance key (Shift-JIS); null keeps the engine's own.
  const char* title = nullptr;
};

// Start-up and the message loop; returns the program's exit status.
int Main(int argc, char** argv, GameHooks hooks);
// Start-up up to the loop; false when the program must end now (second copy, no window).
bool Start(int argc, char** argv, GameHooks hooks);
// One loop pass: drain pending events, then at most one frame step; false once quit was met.
bool RunLoopOnce();

// Window options (bit set).
constexpr int kOptionNotTopmost = 1;
constexpr int kOptionRunInactive = 2;
constexpr int kOptionHidden = 4;

// Close states.
constexpr int kRunning = 0;
constexpr int kCloseAsked = 1;
constexpr int kShutDown = 2;

// The shell's state, read and written directly by the engine and the game.
struct Shell {
  int window_options = 0;
  int full_screen = 1;
  int desktop_size = 0;
  int screen_width = 0;
  int screen_height = 0;
  int cursor_clip = 0;      // cursor confinement setting
  int active = 0;
  int cursor_shown = 1;     // mirrors whether the system cursor is visible
  int msgbox_open = 0;
  int error_flag = 0;
  int close_state = kRunning;
  int shutdown_done = 0;
  int instance_held = 0;    // this copy holds the single-instance lock
  int releases = 0;         // how many times the shutdown has released everything (at most 1)
  int scene = 0;
  int prev_scene = 0;
  int next_scene = 0;
  int first_frame = 0;
  float frame_time = 0.0f;
  std::uint32_t frame_stamp = 0;
  int blink = 1;
  std::uint32_t next_blink = 0;
  int mouse_x = 0, mouse_y = 0;
  int prev_mouse_x = 0, prev_mouse_y = 0;
  int mouse_dx = 0, mouse_dy = 0;
  int client_x = 0, client_y = 0;
  int client_left = 0, client_top = 0, client_right = 0, client_bottom = 0;
  // The colour depth the display set-up asks for in full screen (the desktop's in window mode).
  int display_depth = 16;
};
extern Shell shell;

// Puts the shell and the keyboard and mouse variables to their start values.
void Reset();
// 1 when this is the only running copy of the program titled `title`, else 0.
int SingleInstance(const char* title);
void SetActive(int flag);
// Orderly shutdown; safe to call any number of times; returns 1.
int Quit();

// ---------------------------------------------------------------------------------------------
// Frame timing, wait slots and frame limiter
// ---------------------------------------------------------------------------------------------

constexpr std::uint32_t kWaitDisarmed = 999999999u;
constexpr int kWaitSlots = 10;
constexpr int kDelaySlot = 10;  // index of the delay deadline after slots 1..10 (indices 0..9)

struct Timing {
  std::uint32_t deadline[kWaitSlots + 1] = {};  // slots 1..10 at 0..9, the delay deadline at 10
  unsigned char limiter_on = 1;
  std::uint32_t frame_rate = 60;
  std::uint32_t frame_period = 16;
  std::uint32_t limiter_mark = 0;
};
extern Timing timing;

void ResetTimer();
void UpdateTimer();
int SetWait(int slot, std::uint32_t milliseconds);
int InitWait(int slot);
int CheckWait(int slot);
// Disarms all eleven deadlines (slots 1..10 and the delay), as the display set-up does.
void DisarmWaits();
void Delay(std::uint32_t milliseconds);
unsigned char SetFrameRate(std::uint32_t frames_per_second);
void SetFrameLimiter(unsigned char on);
unsigned char WaitFrame();

// ---------------------------------------------------------------------------------------------
// Keyboard, mouse and joystick input
// ---------------------------------------------------------------------------------------------

// Virtual-key codes the engine and games use by name.
constexpr int kVkLButton = 0x01;
constexpr int kVkRButton = 0x02;
constexpr int kVkBack = 0x08;
constexpr int kVkTab = 0x09;
constexpr int kVkReturn = 0x0D;
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12;
constexpr int kVkEscape = 0x1B;
constexpr int kVkSpace = 0x20;
constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;
constexpr int kVkSnapshot = 0x2C;
constexpr int kVkF3 = 0x72;
constexpr int kVkF4 = 0x73;
// Key states.
constexpr int kKeyUp = 0, kKeyPressed = 1, kKeyReleased = 2, kKeyHeld = 3;
// Hot-key identifiers the window procedure understands, and the code the second one gives.
constexpr int kHotKeySnapshot = 0xBF01;
constexpr int kHotKeyExtra = 0xBF02;
constexpr int kExtraKeyCode = 257;

struct Input {
  int key_held = 0;
  int last_key = 0;
  int viewer_key = 0;
  int raw_key = 0;
  int shift_toggle = 0;
  int watched_key = 0;
  int watched_count = 0;
  int key_capture = 0;
  int sys_key_mode = 0;
  int left_held = 0, right_held = 0;
  int left_pressed = 0, right_pressed = 0;
  int left_dblclk = 0, right_dblclk = 0;
  int left_latch = 0, right_latch = 0;
  int current_button = 0;
  int last_button = 0;
  int raw_left = 0;
  int cursor_clipped = 0;
  // kuSystem::WaitInput's own progress between calls.
  int wait_state = 0;
  int wait_code = 0;
};
extern Input input;

// One update of a caller-owned key state (0 up, 1 pressed, 3 held, 2 released).
void KeyState(int vk, int* state);
inline void KeyState(int vk, int& state) { KeyState(vk, &state); }
void KeyDown(int code);
// Press-and-release wait over codes ending with 0 (1 and 2 are the mouse buttons).
int WaitInput(int code, ...);
void BeginKeyCapture();
void EndKeyCapture();
void WatchKey(int vk);
int WatchKeyCount();
void SetSysKeyMode(int mode);
void SetCursorPos(int x, int y);
int ClipCursor(int left, int top, int right, int bottom);
void ClipCursorToWindow();
int FreeCursor();
int IsCursorClipped();

constexpr int kJoysticks = 2;

struct Joystick {
  float analog_x = 0, analog_y = 0;
  float axis_rate = 0;
  float ramp[4] = {};
  float button_rate = 0;
  int state[4] = {};
  int centre_x = 0, centre_y = 0;
  bool centred = false;  // the centre has been sampled from a reading of the device
};
extern Joystick joysticks[kJoysticks];

void InitJoystick();
void ResetJoystick();
void SetJoystickRate(int id, float axis_rate, float button_rate);
void GetJoystickCentre(int id, int* x, int* y);
int JoyButton(int id, int button);
void JoyButtons(int id, int* b1, int* b2, int* b3, int* b4);
int JoyButtonState(int id, int button);
void JoyButtonStates(int id, int* s1, int* s2, int* s3, int* s4);
int JoyButtonRamp(int id, int button);
void JoyButtonRamps(int id, int* r1, int* r2, int* r3, int* r4);
void JoyDirection(int id, int* dx, int* dy);
int JoyKeypad(int id);
void JoyPosition(int id, int* x, int* y);
void JoyAnalog(int id, int* x, int* y);

// ---------------------------------------------------------------------------------------------
// System services
// ---------------------------------------------------------------------------------------------

// Formatted texts are bounded by this many bytes, the terminating zero included.
constexpr int kTextBuffer = 260;
constexpr int kPathBuffer = 256;

// Reports a failure in a warning box; sets the error flag; returns 0.
int Error(const char* context, const char* message, int code);
int ErrorOccurred();
int QuitOnError();
void Message(const char* format, ...) __attribute__((format(printf, 1, 2)));
int Question(const char* format, ...) __attribute__((format(printf, 1, 2)));
int Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WriteInt(const char* file_name, int value);
// The value in the file; 0 when the file is missing or holds no number.
int ReadInt(const char* file_name);
const char* GetPath(int use_data_dir);
void LoadDataDir(const char* file_name);
const char* GetCommandLine();
// `weekday` receives a zero-terminated name of at most 2 bytes plus the zero.
void GetDate(int* year, int* month, int* day, char* weekday);
void GetTime(int* hour, int* minute, int* second);
int DiskFree(char drive);
int MemoryFree();
int GetOSVersion();
int ColorDepth();
int IsWindowed();
int CheckColorDepth(const char* settings_file);
int EnableIME(int flag);

// Puts every part of the shell (shell, timing with the limiter's start-up values, input,
// joysticks, services) back to the values it has when the program starts.
void ResetAllState();

}  // namespace kuSystem
