// The SDL backend without a display: the offscreen video driver, pushed events, virtual joysticks.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ku/headless.h"
#include "platform/os.h"
#include "platform/presenter.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_facts.h"
#include "platform/sdl/sdl_instance.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_message_box.h"

namespace {

using platform::Event;
using platform::EventKind;
using platform::os;

// Runs the SDL backend for real, with SDL's offscreen driver standing in for a display. Tests push
// raw SDL events or attach virtual joysticks, then read back through os() what the engine would
// receive. The instance lock is tried between two processes made with fork(), and the drawn
// message box is driven from a hook that queues input once the box is up. Backend choice,
// environment variables and SDL's state belong to the whole process, so each test stops SDL while
// its backend is still selected and goes back to the headless one afterwards.
std::string u8s(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string at once, because the pointer from getenv() may no
    // longer be valid after the setenv() below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // A variable that was not set before is removed again, not left behind as an empty one.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* name_;
  // Having no value means the variable was unset, which differs from set to nothing.
  std::optional<std::string> old_;
};

class SdlBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    kuHeadless::reset_engine();
    // SDL's own display-less driver: a real SDL window and event queue without a screen.
    driver_.emplace("SDL_VIDEODRIVER", "offscreen");
    scale_.emplace("KU_SCALE", nullptr);
    platform::select_backend(platform::Backend::Sdl);
    std::string error;
    if (!os().start(&error)) GTEST_SKIP() << "SDL's offscreen video driver is unavailable: " << error;
  }
  void TearDown() override {
    platform::sdl::reset_drawn_box_testing();
    os().stop();
    kuHeadless::select();
    driver_.reset();
    scale_.reset();
  }

  std::optional<ScopedEnv> driver_, scale_;

  void open_window(int x = 100, int y = 50) {
    ASSERT_TRUE(os().create_window({"ピコポコダッシュ！", x, y, 800, 600, true}));
    ASSERT_NE(platform::sdl::main_window(), nullptr);
  }

  // Everything pending, translated.
  std::vector<Event> drain() {
    // Tests call this right after opening the window to throw away the events of its creation, so
    // that later counts and indexes are exact.
    std::vector<Event> events;
    Event e;
    while (os().poll_event(&e)) events.push_back(e);
    return events;
  }

  // SDL_PushEvent() returns 1 when the event was queued and 0 when a filter dropped it. It takes a
  // non-const pointer but copies the event, hence the cast.
  static void push(const SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&e)), 1); }

  // A key event with the modifiers held when it happened (SDL counts a modifier's own press).
  static SDL_Event key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym, Uint8 repeat = 0,
                       Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    // The modifiers travel in the event itself, so a test can describe a moment that differs from
    // SDL's current modifier state.
    e.key.keysym.mod = mod;
    return e;
  }

  static SDL_Event button(Uint32 type, Uint8 which, Uint8 clicks, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    // The click count is SDL's: 2 marks the second press of a double click, 3 a third one in the
    // same series.
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  static SDL_Event window_event(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(platform::sdl::main_window());
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
  }
};

// Without a display the backend refuses to start and says why, whether SDL fails outright (x11
// asked for) or would fall back to its display-less driver (nothing asked for).
TEST(SdlWithoutDisplay, StartFailsWithAReason) {
  // A null driver makes ScopedEnv unset the variable, which leaves the choice of driver to SDL.
  for (const char* driver : {"x11", static_cast<const char*>(nullptr)}) {
    platform::select_backend(platform::Backend::Sdl);
    // An earlier test may have left SDL running; stopping it first makes the start below a real
    // attempt.
    os().stop();
    std::string error;
    bool started;
    {
      ScopedEnv video("SDL_VIDEODRIVER", driver);
      ScopedEnv display("DISPLAY", nullptr);
      ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
      started = os().start(&error);
      // Stopped inside the block, while the variables still have their test values, so that
      // nothing of this attempt lives on under the restored environment.
      os().stop();
    }
    // The headless backend is selected before the checks, so the next test finds it whatever their
    // outcome.
    kuHeadless::select();
    EXPECT_FALSE(started) << (driver ? driver : "default");
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
  }
}

TEST(SdlKeys, VirtualKeyCodes) {
  using namespace platform::vk;
  constexpr bool off = false;
  struct Case {
    SDL_Scancode sc;
    SDL_Keycode sym;
    int vk;
    bool num_lock = true;
  } cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 'A'},          {SDL_SCANCODE_Z, SDLK_z, 'Z'},
      {SDL_SCANCODE_Q, SDLK_a, 'A'},          // a French layout's A key, where US has Q
      {SDL_SCANCODE_C, SDLK_UNKNOWN, 'C'},    // no keycode: by position
      {SDL_SCANCODE_0, SDLK_0, '0'},          {SDL_SCANCODE_9, SDLK_9, '9'},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},  // a French layout's 1 key
      {SDL_SCANCODE_LEFT, SDLK_LEFT, kLeft},  {SDL_SCANCODE_UP, SDLK_UP, kUp},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, kRight}, {SDL_SCANCODE_DOWN, SDLK_DOWN, kDown},
      {SDL_SCANCODE_HOME, SDLK_HOME, 36},     {SDL_SCANCODE_END, SDLK_END, 35},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 33}, {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 34},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, 45}, {SDL_SCANCODE_DELETE, SDLK_DELETE, 46},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27}, {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13}, {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13, off},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 32},   {SDL_SCANCODE_TAB, SDLK_TAB, 9},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16}, {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 16},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 17},   {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 17},
      {SDL_SCANCODE_LALT, SDLK_LALT, 18},     {SDL_SCANCODE_RALT, SDLK_RALT, 18},
      {SDL_SCANCODE_RALT, SDLK_MODE, 18},     // AltGr
      {SDL_SCANCODE_F1, SDLK_F1, 112},        {SDL_SCANCODE_F10, SDLK_F10, 121},
      {SDL_SCANCODE_F12, SDLK_F12, 123},
      {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 44}, {SDL_SCANCODE_PAUSE, SDLK_PAUSE, 19},
      // The keypad with NumLock on, then off.
      {SDL_SCANCODE_KP_0, SDLK_KP_0, 96},     {SDL_SCANCODE_KP_9, SDLK_KP_9, 105},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, 101},    {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 110},
      {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109}, {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 111},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, kInsert, off}, {SDL_SCANCODE_KP_1, SDLK_KP_1, kEnd, off},
      {SDL_SCANCODE_KP_2, SDLK_KP_2, kDown, off}, {SDL_SCANCODE_KP_3, SDLK_KP_3, kPageDown, off},
      {SDL_SCANCODE_KP_4, SDLK_KP_4, kLeft, off}, {SDL_SCANCODE_KP_5, SDLK_KP_5, kClear, off},
      {SDL_SCANCODE_KP_6, SDLK_KP_6, kRight, off}, {SDL_SCANCODE_KP_7, SDLK_KP_7, kHome, off},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, kUp, off},   {SDL_SCANCODE_KP_9, SDLK_KP_9, kPageUp, off},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kDelete, off},
      {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106, off}, {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107, off},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109, off}, {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 111, off},
      // Punctuation by position, as the US layout's codes.
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186}, {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 187},
      {SDL_SCANCODE_COMMA, SDLK_COMMA, 188},  {SDL_SCANCODE_MINUS, SDLK_MINUS, 189},
      {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 190}, {SDL_SCANCODE_SLASH, SDLK_SLASH, 191},
      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192}, {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 219},
      {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 220}, {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 222},
      // Other layouts: punctuation by what the key types, the digit row by its digits.
      {SDL_SCANCODE_M, SDLK_COMMA, 188},          // AZERTY's comma key, where US has M
      {SDL_SCANCODE_SEMICOLON, SDLK_m, 'M'},      // AZERTY's M
      {SDL_SCANCODE_COMMA, SDLK_SEMICOLON, 186},  // AZERTY's ';' key
      {SDL_SCANCODE_6, SDLK_MINUS, '6'},          // AZERTY's 6 types '-'
      {SDL_SCANCODE_SLASH, SDLK_MINUS, 189},      // QWERTZ's '-' key
      {SDL_SCANCODE_Y, SDLK_z, 'Z'},              // QWERTZ's Z
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, 187},  // QWERTZ's '+' key
      {SDL_SCANCODE_MINUS, SDLK_RIGHTPAREN, 189},   // no code for ')': by position
      {SDL_SCANCODE_MUTE, SDLK_MUTE, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::sdl::virtual_key(c.sc, c.sym, c.num_lock), c.vk)
        << SDL_GetScancodeName(c.sc) << (c.num_lock ? "" : " without NumLock");
}

TEST(SdlFacts, ColourDepthCountsTheBitsAPixelTakes) {
  // What counts is the storage of a pixel, not its colour bits: RGB555 uses 15 bits but takes 16,
  // and RGB888 takes 32 in SDL's naming, where RGB24 is the packed 24-bit format.
  struct Case {
    Uint32 format;
    int bits;
  } cases[] = {
      {SDL_PIXELFORMAT_RGB888, 32},   {SDL_PIXELFORMAT_ARGB8888, 32}, {SDL_PIXELFORMAT_RGB24, 24},
      {SDL_PIXELFORMAT_RGB565, 16},   {SDL_PIXELFORMAT_RGB555, 16},   {SDL_PIXELFORMAT_INDEX8, 8},
      {SDL_PIXELFORMAT_UNKNOWN, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::sdl::display_bits_per_pixel(c.format), c.bits) << SDL_GetPixelFormatName(c.format);
}

// A keypad key's event follows the NumLock state it was pressed with.
TEST_F(SdlBackend, KeypadEventsFollowNumLock) {
  open_window();
  drain();
  push(key(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8, 0, KMOD_NUM));
  push(key(SDL_KEYUP, SDL_SCANCODE_KP_8, SDLK_KP_8, 0, KMOD_NUM));
  // The same physical key without KMOD_NUM in its event becomes the Up arrow, although the two
  // events before it in the queue were the digit 8.
  push(key(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER));
  std::vector<Event> got = drain();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].key, platform::vk::kNumpad0 + 8);
  EXPECT_EQ(got[1].key, platform::vk::kNumpad0 + 8);
  EXPECT_EQ(got[2].key, platform::vk::kUp);
  EXPECT_EQ(got[3].key, platform::vk::kEnter);
}

TEST_F(SdlBackend, WindowHasTheCaptionInUtf8AndReportsItsOrigin) {
  open_window(100, 50);
  EXPECT_EQ(std::string(SDL_GetWindowTitle(platform::sdl::main_window())), u8s(u8"ピコポコダッシュ！"));
  int w = 0, h = 0;
  SDL_GetWindowSize(platform::sdl::main_window(), &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  bool moved = false;
  for (const Event& e : drain())
    if (e.kind == EventKind::WindowMoved && e.x == 100 && e.y == 50) moved = true;
  EXPECT_TRUE(moved);
  os().set_caption("エラー発生");
  EXPECT_EQ(std::string(SDL_GetWindowTitle(platform::sdl::main_window())), u8s(u8"エラー発生"));
  os().show_window(false);
  EXPECT_TRUE(SDL_GetWindowFlags(platform::sdl::main_window()) & SDL_WINDOW_HIDDEN);
  os().raise_window();
  EXPECT_TRUE(SDL_GetWindowFlags(platform::sdl::main_window()) & SDL_WINDOW_SHOWN);
  os().destroy_window();
  EXPECT_EQ(platform::sdl::main_window(), nullptr);
  EXPECT_FALSE(os().has_window());
}

TEST_F(SdlBackend, KeyEventsBecomeKeyAndSystemKeyEvents) {
  open_window();
  drain();
  using platform::vk::kAlt;
  // Starts from a known state, since SDL's modifiers are global and could carry over from
  // elsewhere.
  SDL_SetModState(KMOD_NONE);
  push(key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, 1));
  push(key(SDL_KEYUP, SDL_SCANCODE_X, SDLK_x));
  // F10 is expected as a system key even without Alt, the one unmodified key in this batch that
  // is.
  push(key(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10));
  std::vector<Event> plain = drain();

  // Alt alone, then Alt+F4, all taken in one batch after Alt is up again: each event counts the
  // modifiers of its own moment, not SDL's state at the time of the poll.
  push(key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, 0, KMOD_LALT));
  push(key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, 0, KMOD_LALT));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, 0, KMOD_LALT));
  push(key(SDL_KEYUP, SDL_SCANCODE_F4, SDLK_F4, 0, KMOD_LALT));
  push(key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT));
  std::vector<Event> alt = drain();
  // Ctrl with Alt (AltGr) types ordinary keys; a key pressed after Alt went up is ordinary even
  // while SDL still says Alt is held.
  push(key(SDL_KEYDOWN, SDL_SCANCODE_E, SDLK_e, 0, KMOD_LALT | KMOD_LCTRL));
  // SDL now claims Alt is held while the event below says it is not. The event has to win, so X
  // comes out as an ordinary key.
  SDL_SetModState(KMOD_LALT);
  push(key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x));
  std::vector<Event> altgr = drain();
  // Put back before the checks, so that the forced Alt does not leak into later tests.
  SDL_SetModState(KMOD_NONE);

  struct Want {
    EventKind kind;
    int key;
    int repeat;
  };
  // The size is asserted first because the loop indexes both vectors. A fatal failure here leaves
  // the lambda only, so the remaining batches are still compared.
  auto check = [](const std::vector<Event>& got, const std::vector<Want>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].kind, want[i].kind) << i;
      EXPECT_EQ(got[i].key, want[i].key) << i;
      EXPECT_EQ(got[i].repeat, want[i].repeat) << i;
    }
  };
  check(plain, {{EventKind::KeyDown, 'X', 0}, {EventKind::KeyDown, 'X', 1},
                {EventKind::KeyUp, 'X', 0}, {EventKind::SysKeyDown, 121, 0}});
  // The first release of Alt follows its press directly and is a system key event. The second
  // comes after F4 was used with Alt, and is a plain KeyUp. Code 115 is F4, six below the 121 of
  // F10.
  check(alt, {{EventKind::SysKeyDown, kAlt, 0}, {EventKind::SysKeyUp, kAlt, 0},
              {EventKind::SysKeyDown, kAlt, 0}, {EventKind::SysKeyDown, 115, 0},
              {EventKind::SysKeyUp, 115, 0}, {EventKind::KeyUp, kAlt, 0}});
  // Alt together with Ctrl does not make E a system key, since that combination is how AltGr types
  // characters.
  check(altgr, {{EventKind::KeyDown, 'E', 0}, {EventKind::KeyDown, 'X', 0}});
}

// The headless backend's scripted presses come out as the SDL backend reports the same keys.
TEST_F(SdlBackend, HeadlessPressesReportLikeSdlKeyEvents) {
  open_window();
  drain();
  using namespace platform::vk;
  // The sequence covers Alt with a key in between, Alt alone, F10, Shift, and Ctrl with Alt: the
  // cases where the choice between key and system key differs.
  struct Step {
    int vk;  // as pressed: side-specific for modifiers
    bool down;
    SDL_Scancode sc;
    SDL_Keycode sym;
  } steps[] = {
      {kLeftAlt, true, SDL_SCANCODE_LALT, SDLK_LALT},    {'X', true, SDL_SCANCODE_X, SDLK_x},
      {'X', false, SDL_SCANCODE_X, SDLK_x},              {kLeftAlt, false, SDL_SCANCODE_LALT, SDLK_LALT},
      {kRightAlt, true, SDL_SCANCODE_RALT, SDLK_RALT},   {kRightAlt, false, SDL_SCANCODE_RALT, SDLK_RALT},
      {kF1 + 9, true, SDL_SCANCODE_F10, SDLK_F10},       {kF1 + 9, false, SDL_SCANCODE_F10, SDLK_F10},
      {kRightShift, true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT}, {'A', true, SDL_SCANCODE_A, SDLK_a},
      {'A', false, SDL_SCANCODE_A, SDLK_a},              {kRightShift, false, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT},
      {kLeftControl, true, SDL_SCANCODE_LCTRL, SDLK_LCTRL}, {kLeftAlt, true, SDL_SCANCODE_LALT, SDLK_LALT},
      {'E', true, SDL_SCANCODE_E, SDLK_e},               {'E', false, SDL_SCANCODE_E, SDLK_e},
      {kLeftAlt, false, SDL_SCANCODE_LALT, SDLK_LALT},   {kLeftControl, false, SDL_SCANCODE_LCTRL, SDLK_LCTRL},
  };
  // Translates a side-specific code into SDL's modifier bit. A further modifier in the steps needs
  // its own case here, or its SDL events would carry no modifier.
  auto modifier = [](int vk) -> Uint16 {
    switch (vk) {
      case kLeftAlt: return KMOD_LALT;
      case kRightAlt: return KMOD_RALT;
      case kLeftControl: return KMOD_LCTRL;
      case kRightShift: return KMOD_RSHIFT;
      default: return 0;
    }
  };
  Uint16 mod = 0;
  std::vector<Event> sdl;
  for (const Step& step : steps) {
    // A modifier's bit is set before its own press is built and cleared before its own release,
    // the way SDL reports them. Left Ctrl then left Alt gives KMOD_LCTRL, then KMOD_LCTRL |
    // KMOD_LALT.
    mod = step.down ? mod | modifier(step.vk) : mod & ~modifier(step.vk);
    push(key(step.down ? SDL_KEYDOWN : SDL_KEYUP, step.sc, step.sym, 0, mod));
    for (const Event& e : drain()) sdl.push_back(e);
  }
  std::vector<Event> headless;
  std::vector<bool> side_held;
  // From here os() means the headless backend, while SDL stays started underneath.
  kuHeadless::select();
  for (const Step& step : steps) {
    if (step.down) kuHeadless::press_key(step.vk);
    else kuHeadless::release_key(step.vk);
    Event e;
    while (os().poll_event(&e)) headless.push_back(e);
    // Sampled in the middle of the run, since a later step releases the key again.
    if (step.vk == kRightShift && step.down)
      side_held = {os().key_down(kRightShift), os().key_down(kShift), os().key_down(kLeftShift)};
  }
  // Switched back so that TearDown stops the SDL backend and not the headless one.
  platform::select_backend(platform::Backend::Sdl);
  ASSERT_EQ(headless.size(), sdl.size());
  for (size_t i = 0; i < sdl.size(); ++i) {
    EXPECT_EQ(headless[i].kind, sdl[i].kind) << i;
    EXPECT_EQ(headless[i].key, sdl[i].key) << i;
  }
  // The loop above proves only that the two backends agree; this pins the first event to a known
  // value.
  EXPECT_EQ(sdl[0].kind, EventKind::SysKeyDown);
  EXPECT_EQ(sdl[0].key, kAlt);
  // In the order right, generic, left: right Shift shows up as itself and as Shift, but not as
  // left Shift.
  EXPECT_EQ(side_held, (std::vector<bool>{true, true, false}));
}

TEST_F(SdlBackend, MouseAndWindowEventsInOrderWithPostedOnes) {
  open_window();
  drain();
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 12;
  motion.motion.y = 34;
  push(motion);
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, 2));
  push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1, 2));
  // The posted event sits between raw SDL events and must keep that place, so posting cannot use a
  // queue that is read separately from SDL's.
  os().post_event({EventKind::User, 5, 0, 0, 0});
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 1, 2));
  // A third click in a row is an ordinary press again, not another double click.
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 1, 2));
  // The middle button has no event of its own, so fourteen events go in and thirteen come out.
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1, 2));
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 7, 8));
  push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, 7, 8));
  push(window_event(SDL_WINDOWEVENT_MOVED, -20, 30));
  push(window_event(SDL_WINDOWEVENT_FOCUS_LOST));
  push(window_event(SDL_WINDOWEVENT_FOCUS_GAINED));
  push(window_event(SDL_WINDOWEVENT_CLOSE));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);

  std::vector<Event> got = drain();
  std::vector<EventKind> want = {
      EventKind::MouseMove,        EventKind::LeftDown,  EventKind::LeftUp,
      EventKind::User,             EventKind::LeftDoubleClick, EventKind::LeftDown,
      EventKind::RightDoubleClick, EventKind::RightUp,   EventKind::WindowMoved,
      EventKind::Deactivated,      EventKind::Activated, EventKind::CloseRequested,
      EventKind::Quit};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].kind, want[i]) << i;
  EXPECT_EQ(got[0].x, 12);
  EXPECT_EQ(got[0].y, 34);
  EXPECT_EQ(got[3].key, 5);
  EXPECT_EQ(got[6].x, 7);
  EXPECT_EQ(got[6].y, 8);
  EXPECT_EQ(got[8].x, -20);
  EXPECT_EQ(got[8].y, 30);
}

// A drag that leaves the window: the positions stop at the client area's edge instead of wrapping.
TEST_F(SdlBackend, MousePositionsOutsideTheWindowStopAtItsEdge) {
  open_window();
  drain();
  struct Case {
    int x, y, want_x, want_y;
  } cases[] = {{-40, 10, 0, 10}, {10, -3, 10, 0}, {900, 700, 799, 599}, {-65000, 65000, 0, 599},
               {400, 300, 400, 300}};
  for (const Case& c : cases) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = c.x;
    motion.motion.y = c.y;
    push(motion);
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, c.x, c.y));
    std::vector<Event> got = drain();
    ASSERT_EQ(got.size(), 2u);
    for (const Event& e : got) {
      EXPECT_EQ(e.x, c.want_x) << c.x << ", " << c.y;
      EXPECT_EQ(e.y, c.want_y) << c.x << ", " << c.y;
    }
  }
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_AUTO_CAPTURE), "0");
}

// KU_SCALE=2: the window is twice the picture's size; mouse positions, the confinement and the
// presented frame all go through the 2 x 2 blocks; without a window a present fails.
TEST_F(SdlBackend, ScaledWindowWorksInGamePixels) {
  ScopedEnv scale("KU_SCALE", "2");
  open_window(100, 50);
  SDL_Window* window = platform::sdl::main_window();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 1200);
  drain();
  struct Case {
    int x, y, want_x, want_y;
  } cases[] = {{5, 7, 2, 3}, {1599, 1199, 799, 599}, {3000, -4, 799, 0}, {2, 1, 1, 0}};
  for (const Case& c : cases) {
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, c.x, c.y));
    std::vector<Event> got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, c.want_x) << c.x << ", " << c.y;
    EXPECT_EQ(got[0].y, c.want_y) << c.x << ", " << c.y;
  }

  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  platform::Rect r{wx + 10, wy + 20, wx + 110, wy + 220};
  ASSERT_TRUE(os().confine_cursor(&r));
  const SDL_Rect* rect = SDL_GetWindowMouseRect(window);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->x, 20);
  EXPECT_EQ(rect->y, 40);
  EXPECT_EQ(rect->w, 200);
  EXPECT_EQ(rect->h, 400);
  os().confine_cursor(nullptr);

  auto back = platform::Surface::create(800, 600, platform::PixelFormat::rgb565(),
                                        platform::Placement::System);
  back->fill({0, 0, 800, 600}, 0x001F);
  back->fill({1, 0, 2, 1}, 0xF800);
  back->fill({799, 599, 800, 600}, 0x07E0);
  ASSERT_EQ(platform::present(*back, {0, 0, 800, 600}, {wx, wy, wx + 800, wy + 600}), platform::kOk);
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  ASSERT_NE(shown, nullptr);
  auto rgb = [&](int x, int y) {
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<Uint8*>(shown->pixels) + y * shown->pitch +
                            x * shown->format->BytesPerPixel, shown->format->BytesPerPixel);
    Uint8 red, green, blue;
    SDL_GetRGB(pixel, shown->format, &red, &green, &blue);
    return (red << 16) | (green << 8) | blue;
  };
  EXPECT_EQ(rgb(1, 1), 0x0000FF);
  for (auto [x, y] : {std::pair{2, 0}, {3, 1}, {2, 1}, {3, 0}}) EXPECT_EQ(rgb(x, y), 0xFF0000) << x;
  EXPECT_EQ(rgb(4, 0), 0x0000FF);
  EXPECT_EQ(rgb(1598, 1198), 0x00FF00);
  EXPECT_EQ(rgb(1599, 1199), 0x00FF00);
  EXPECT_EQ(rgb(1597, 1197), 0x0000FF);

  os().destroy_window();
  EXPECT_EQ(platform::present(*back, {0, 0, 800, 600}, {wx, wy, wx + 800, wy + 600}),
            platform::kPresentFailed);
}

TEST_F(SdlBackend, CursorConfinementIsTheWindowRelativeRectangle) {
  open_window(100, 50);
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(platform::sdl::main_window(), &wx, &wy);
  platform::Rect r{wx, wy, wx + 800, wy + 600};
  ASSERT_TRUE(os().confine_cursor(&r));
  const SDL_Rect* rect = SDL_GetWindowMouseRect(platform::sdl::main_window());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->x, 0);
  EXPECT_EQ(rect->y, 0);
  EXPECT_EQ(rect->w, 800);
  EXPECT_EQ(rect->h, 600);
  ASSERT_TRUE(os().confine_cursor(nullptr));
  EXPECT_EQ(SDL_GetWindowMouseRect(platform::sdl::main_window()), nullptr);
  platform::Rect empty{5, 5, 5, 9};
  EXPECT_FALSE(os().confine_cursor(&empty));
}

TEST_F(SdlBackend, VirtualJoystickAxesAndButtons) {
  // The test counts on slots 0 and 1, which a physical device would occupy.
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is attached";
  platform::JoystickReading r;
  EXPECT_FALSE(os().read_joystick(0, &r));
  // Two axes, four buttons and no hat. The result is a device index, negative on failure.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  // No events are polled in this test, so the new device has to be found by an explicit rescan.
  os().rescan_joysticks();
  // The test needs a handle of its own, since virtual axes and buttons are set through an open
  // joystick.
  SDL_Joystick* handle = SDL_JoystickOpen(index);
  ASSERT_NE(handle, nullptr);

  // Signed axis values are shifted up by 32768 into 0 to 65535: -32768 gives 0, the centre 0 gives
  // 32768 and -16385 gives 16383.
  struct Case {
    Sint16 x, y;
    std::uint32_t mapped_x, mapped_y;
  } cases[] = {{-32768, 32767, 0, 65535}, {0, 0, 32768, 32768}, {-16385, 16382, 16383, 49150}};
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualAxis(handle, 0, c.x);
    SDL_JoystickSetVirtualAxis(handle, 1, c.y);
    ASSERT_TRUE(os().read_joystick(0, &r));
    EXPECT_EQ(r.x, c.mapped_x) << c.x;
    EXPECT_EQ(r.y, c.mapped_y) << c.y;
  }
  SDL_JoystickSetVirtualButton(handle, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(handle, 2, SDL_PRESSED);
  ASSERT_TRUE(os().read_joystick(0, &r));
  // Button n is bit n, so buttons 0 and 2 make 0b101; releasing button 0 leaves 0b100.
  EXPECT_EQ(r.buttons, 0b101u);
  SDL_JoystickSetVirtualButton(handle, 0, SDL_RELEASED);
  ASSERT_TRUE(os().read_joystick(0, &r));
  EXPECT_EQ(r.buttons, 0b100u);
  EXPECT_FALSE(os().read_joystick(1, &r));

  SDL_JoystickClose(handle);
  SDL_JoystickDetachVirtual(index);
  // With the device gone the slot fails to read, instead of repeating the last values.
  EXPECT_FALSE(os().read_joystick(0, &r));
}

// Devices plugged in and out while the program runs take and free the two slots; buttons past
// the fourth keep their bits.
TEST_F(SdlBackend, JoysticksComeAndGoWhileRunning) {
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is attached";
  open_window();
  // Checks with EXPECT because the lambda returns the handle, and ASSERT is limited to functions
  // returning void.
  auto attach = [](int buttons) {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, buttons, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    EXPECT_NE(handle, nullptr);
    return handle;
  };
  auto detach = [](SDL_Joystick* handle) {
    // The instance ID has to be read before the handle is closed. It stays the same for as long as
    // the device is attached, whereas device indexes shift when another one leaves, so the index
    // is looked up again just before detaching.
    SDL_JoystickID id = SDL_JoystickInstanceID(handle);
    SDL_JoystickClose(handle);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  };
  platform::JoystickReading r;
  // Plugged in after start: the message loop's events are enough, no rescan.
  SDL_Joystick* first = attach(12);
  // Polling delivers SDL's device event to the backend, and that is when the joystick gets its
  // slot; the same holds after each attach and detach below.
  drain();
  SDL_JoystickSetVirtualButton(first, 4, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(first, 11, SDL_PRESSED);
  ASSERT_TRUE(os().read_joystick(0, &r));
  EXPECT_EQ(r.buttons, (1u << 4) | (1u << 11));
  SDL_Joystick* second = attach(4);
  drain();
  SDL_JoystickSetVirtualAxis(second, 0, 32767);
  ASSERT_TRUE(os().read_joystick(1, &r));
  EXPECT_EQ(r.x, 65535u);
  EXPECT_EQ(r.buttons, 0u);
  // The first goes: its slot is empty, the second keeps its own.
  detach(first);
  drain();
  EXPECT_FALSE(os().read_joystick(0, &r));
  ASSERT_TRUE(os().read_joystick(1, &r));
  // The axis set before the first device left still reads 65535, so the second one was neither
  // moved to slot 0 nor reopened with fresh values.
  EXPECT_EQ(r.x, 65535u);
  // A new device takes the free slot.
  SDL_Joystick* third = attach(6);
  drain();
  SDL_JoystickSetVirtualButton(third, 5, SDL_PRESSED);
  ASSERT_TRUE(os().read_joystick(0, &r));
  // Just bit 5 is set: nothing of the first device's buttons 4 and 11 remains in the slot it had.
  EXPECT_EQ(r.buttons, 1u << 5);
  detach(second);
  detach(third);
  drain();
  EXPECT_FALSE(os().read_joystick(0, &r));
  EXPECT_FALSE(os().read_joystick(1, &r));
}

TEST_F(SdlBackend, InputMethodSwitch) {
  open_window();
  // The result is ignored: this call only makes sure that the input method is on, whatever the
  // start left.
  os().enable_ime(true);
  EXPECT_TRUE(os().enable_ime(false));
  EXPECT_FALSE(SDL_IsTextInputActive());
  // The result is the former state, not success, so false here means that it was off before being
  // switched on.
  EXPECT_FALSE(os().enable_ime(true));
  EXPECT_TRUE(SDL_IsTextInputActive());
}

TEST_F(SdlBackend, MessageBoxWithoutADisplayReachesStderrAndDeclines) {
  // Both variables are removed because either could lead to a display on a developer's desktop,
  // where a real box would wait for an answer.
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  testing::internal::CaptureStderr();
  auto answer = os().message_box(platform::MessageBoxKind::Question, "メッセージ",
                                 "フルスクリーンに切り換えますか？");
  std::string err = testing::internal::GetCapturedStderr();
  // A question that cannot be shown counts as declined, so a program without a display does not go
  // ahead with something nobody agreed to.
  EXPECT_EQ(answer, platform::MessageBoxAnswer::No);
  EXPECT_NE(err.find(u8s(u8"フルスクリーンに切り換えますか？")), std::string::npos) << err;
}

TEST_F(SdlBackend, SystemFacts) {
  std::string dir = os().program_directory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  // The directory has to be that of the running test program, not the working directory, so the
  // program's own file is looked for in it.
  EXPECT_TRUE(std::filesystem::exists(dir + "test_platform"));
  EXPECT_GT(os().disk_free_bytes(dir), 0u);
  EXPECT_GT(os().memory_free_bytes(), 0u);
  EXPECT_GE(os().os_version(), 2000);
  int depth = os().desktop_color_depth();
  EXPECT_TRUE(depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32) << depth;
  platform::LocalTime t = os().local_time();
  EXPECT_GE(t.year, 2000);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.weekday >= 0 && t.weekday <= 6);
  // Fine timing is a 1 us timer slack for this thread; switching it off restores the default.
  int default_slack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  os().set_fine_timer(true);
  // prctl() counts in nanoseconds, so 1 us is 1000.
  EXPECT_EQ(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1000);
  os().set_fine_timer(false);
  EXPECT_EQ(::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), default_slack);
  // The clock moves with real time and a sleep of 0 returns.
  std::uint32_t before = os().clock_ms();
  os().sleep_ms(0);
  os().sleep_ms(2);
  // The unsigned difference stays right when the millisecond clock wraps between the two readings.
  EXPECT_GE(static_cast<std::uint32_t>(os().clock_ms() - before), 2u);
}

// Local time is in the time zone in force at the call, also after TZ changes.
TEST(SdlSystemFacts, LocalTimeFollowsTheTimeZone) {
  platform::select_backend(platform::Backend::Sdl);
  platform::LocalTime utc, tokyo;
  // The two times are taken one after the other, and a minute may end in between. Another try
  // follows then, and three in a row will hardly all straddle such a change.
  for (int attempt = 0; attempt < 3; ++attempt) {
    {
      ScopedEnv tz("TZ", "UTC0");
      utc = os().local_time();
    }
    {
      // The sign in a POSIX TZ value is reversed: JST-9 is nine hours ahead of UTC.
      ScopedEnv tz("TZ", "JST-9");
      tokyo = os().local_time();
    }
    if (utc.minute == tokyo.minute) break;  // not across a minute's end
  }
  kuHeadless::select();
  // The modulo carries past midnight: 20 hours in UTC is (20 + 9) % 24 = 5 in Tokyo. The dates are
  // therefore not compared.
  EXPECT_EQ((utc.hour + 9) % 24, tokyo.hour);
  EXPECT_EQ(utc.minute, tokyo.minute);
}

// Events posted before the backend starts (or while SDL cannot take them) are not lost.
TEST(SdlNotStarted, PostedEventsStillComeOut) {
  platform::select_backend(platform::Backend::Sdl);
  os().stop();
  // SDL's queue does not exist yet at this point, so the backend has to keep these two itself, in
  // order.
  os().post_event({EventKind::CloseRequested, 0, 0, 0, 0});
  os().post_event({EventKind::User, 9, 0, 0, 0});
  Event a, b, c;
  // The results are stored first and judged after the headless backend is back, so a failed
  // assertion cannot leave SDL selected.
  bool got_a = os().poll_event(&a);
  bool got_b = os().poll_event(&b);
  bool got_c = os().poll_event(&c);
  kuHeadless::select();
  ASSERT_TRUE(got_a);
  ASSERT_TRUE(got_b);
  EXPECT_FALSE(got_c);
  EXPECT_EQ(a.kind, EventKind::CloseRequested);
  EXPECT_EQ(b.key, 9);
}

class InstanceLock : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp() replaces the Xs in place with the name it has chosen.
    char pattern[] = "/tmp/ku-runtime-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Lock and socket files go into a directory made for this test, so it neither meets nor
    // disturbs a real copy of a game running for the same user.
    env_.emplace("XDG_RUNTIME_DIR", dir_.c_str());
    platform::select_backend(platform::Backend::Sdl);
  }
  // The lock is released while its directory exists and the SDL backend is still selected; only
  // then can the variable, the directory and the backend go.
  void TearDown() override {
    os().release_instance_lock();
    env_.reset();
    std::filesystem::remove_all(dir_);
    kuHeadless::select();
  }
  std::string dir_;
  std::optional<ScopedEnv> env_;
};

TEST_F(InstanceLock, SecondCopyIsRefusedAndCanRaiseTheFirst) {
  const std::string key = std::string("ピコポコダッシュ！") + ":KuMutex";
  // The child writes a byte into the pipe once it has tried for the lock, so the parent does not
  // race it by guessing with a delay.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit() on each path, so it does not run the parent's test cleanup or
  // flush copied output buffers. Its exit code is the verdict: 0 for a request received, 1 for
  // none in time, 3 for a failed write.
  if (child == 0) {
    // The first copy: take the lock, then wait (at most 10 s) for the second copy's request.
    char result = platform::sdl::acquire_instance(key) == platform::InstanceLock::Acquired ? 'A' : 'x';
    if (::write(ready[1], &result, 1) != 1) ::_exit(3);
    for (int i = 0; i < 1000; ++i) {
      if (platform::sdl::take_raise_request()) ::_exit(0);
      ::usleep(10000);
    }
    ::_exit(1);
  }
  char result = 0;
  // Blocks until the child has reported; from then on the lock is known to be taken or refused.
  ASSERT_EQ(::read(ready[0], &result, 1), 1);
  EXPECT_EQ(result, 'A');
  EXPECT_EQ(os().acquire_instance_lock(key), platform::InstanceLock::HeldByOther);
  EXPECT_TRUE(os().raise_other_instance(key));
  int status = 0;
  // Waiting does more than fetch the exit code: once the child has ended, the system has dropped
  // its lock, which the check further down relies on.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // The first copy has gone: the lock is free, and nobody listens any more.
  EXPECT_EQ(os().acquire_instance_lock(key), platform::InstanceLock::Acquired);
  // Another key gives another lock, so games with different titles do not shut each other out.
  EXPECT_EQ(os().acquire_instance_lock("another title:KuMutex"), platform::InstanceLock::Acquired);
  EXPECT_FALSE(os().raise_other_instance("nobody:KuMutex"));
}

}  // namespace

namespace {

// Without a usable XDG_RUNTIME_DIR the lock lives in a directory of this user's under /tmp that
// only the user can reach, and the lock file is the user's alone.
TEST(InstanceLockPlace, FallsBackToAPrivateDirectoryUnderTmp) {
  const std::string dir = "/tmp/ku-" + std::to_string(::getuid());
  // Four unusable values: unset, empty, not absolute, and a directory that does not exist. Each
  // must lead to the same fallback.
  for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative", "/nonexistent/run"}) {
    ScopedEnv env("XDG_RUNTIME_DIR", runtime);
    // Left open to others (an old run, a wide umask): put back to the owner's alone.
    ::mkdir(dir.c_str(), 0700);
    // The mode is set separately because mkdir() does nothing to an existing directory and
    // otherwise applies the umask.
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    // The process ID keeps test runs going on at the same time from contending for one lock file
    // in the shared directory.
    std::string key = "fallback " + std::to_string(::getpid()) + ":KuMutex";
    platform::sdl::InstancePaths paths = platform::sdl::instance_paths(key);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    ASSERT_EQ(paths.lock.rfind(dir + "/ku-", 0), 0u) << paths.lock;
    struct stat st;
    // lstat() does not follow a symbolic link, so a link in the directory's place would not pass
    // with the mode of its target. The mode is checked before the lock is taken, so
    // instance_paths() must already have tightened it.
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(platform::sdl::acquire_instance(key), platform::InstanceLock::Acquired);
    ASSERT_EQ(::stat(paths.lock.c_str(), &st), 0);
    // No permission bits at all for group and others.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    EXPECT_EQ(st.st_uid, ::getuid());
    platform::sdl::release_instance();
    // The file lies outside any temporary directory of the test, so it is removed by hand.
    std::filesystem::remove(paths.lock);
  }
}

// The lock is the user's within one graphical session: another display is another session, a
// screen of the same X display is the same one, and a Wayland display names its own.
TEST_F(InstanceLock, KeyIsScopedToTheGraphicalSession) {
  const std::string key = std::string("ピコポコダッシュ！") + ":KuMutex";
  auto lock_for = [&](const char* x11, const char* wayland) {
    ScopedEnv display("DISPLAY", x11);
    ScopedEnv wayland_display("WAYLAND_DISPLAY", wayland);
    return platform::sdl::instance_paths(key).lock;
  };
  const std::string on_91 = lock_for(":91", nullptr);
  EXPECT_EQ(lock_for(":91.0", nullptr), on_91);
  EXPECT_EQ(lock_for(":91.1", nullptr), on_91);
  EXPECT_NE(lock_for(":92", nullptr), on_91);
  EXPECT_NE(lock_for(":91", "wayland-0"), on_91);
  EXPECT_EQ(lock_for(":91", "wayland-0"), lock_for(":7", "wayland-0"));
  // And the lock itself: a copy holding it on :92 does not keep one on :91 from starting.
  {
    ScopedEnv display("DISPLAY", ":92");
    ScopedEnv wayland_display("WAYLAND_DISPLAY", nullptr);
    int fd = ::open(platform::sdl::instance_paths(key).lock.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    {
      ScopedEnv other("DISPLAY", ":91");
      EXPECT_EQ(os().acquire_instance_lock(key), platform::InstanceLock::Acquired);
      os().release_instance_lock();
    }
    EXPECT_EQ(os().acquire_instance_lock(key), platform::InstanceLock::HeldByOther);
    ::close(fd);
  }
}

// A copy that has taken the lock but not yet opened its socket, with the socket file of a crashed
// copy still there, is asked until it listens.
TEST_F(InstanceLock, RaiseReachesACopyStillStartingOverAStaleSocket) {
  const std::string key = "still starting:KuMutex";
  platform::sdl::InstancePaths paths = platform::sdl::instance_paths(key);
  {
    // The crashed copy's socket: bound, then closed without removing the file.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", paths.socket.c_str());
    int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    // bind() creates the socket file, and closing the descriptor does not delete it. What remains
    // is a path that exists but refuses connections.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The lock first, as a copy in the middle of starting; its own socket in place of the stale
    // one 300 ms later.
    int lock = ::open(paths.lock.c_str(), O_RDWR | O_CREAT, 0600);
    // The lock is taken with flock() directly and not through acquire_instance(), because the
    // state wanted here is the gap in which the lock is held and no socket listens yet. A lock
    // that cannot be taken ends the child with code 2.
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) ::_exit(2);
    if (::write(ready[1], "L", 1) != 1) ::_exit(3);
    ::usleep(300000);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", paths.socket.c_str());
    ::unlink(paths.socket.c_str());
    int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    // bind() fails on a path that exists, so the stale file is unlinked just above; code 4 reports
    // that it failed all the same.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(4);
    // Ten seconds at most, so a request that never arrives ends the child with an error instead of
    // hanging the parent in waitpid().
    timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char buffer[16];
    // One datagram is one request and must be exactly the five bytes of "raise". The buffer is
    // larger so that a longer message would be noticed.
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    ::_exit(n == 5 && std::memcmp(buffer, "raise", 5) == 0 ? 0 : 1);
  }
  char result = 0;
  ASSERT_EQ(::read(ready[0], &result, 1), 1);
  EXPECT_EQ(os().acquire_instance_lock(key), platform::InstanceLock::HeldByOther);
  // At this moment the only socket file is the stale one. A single attempt would be refused, so
  // the call has to keep trying through the 300 ms until the child listens.
  EXPECT_TRUE(os().raise_other_instance(key));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

// A request that arrives before the window exists brings the window forward once there is one.
TEST_F(InstanceLock, RaiseBeforeTheWindowWaitsForIt) {
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  std::string error;
  if (!os().start(&error)) GTEST_SKIP() << error;
  const std::string key = "early raise:KuMutex";
  ASSERT_EQ(os().acquire_instance_lock(key), platform::InstanceLock::Acquired);
  ASSERT_TRUE(platform::sdl::send_raise_request(key));
  Event e;
  while (os().poll_event(&e)) {
  }
  ASSERT_TRUE(os().create_window({"early", 10, 10, 320, 240, false}));
  EXPECT_TRUE(SDL_GetWindowFlags(platform::sdl::main_window()) & SDL_WINDOW_HIDDEN);
  while (os().poll_event(&e)) {
  }
  EXPECT_TRUE(SDL_GetWindowFlags(platform::sdl::main_window()) & SDL_WINDOW_SHOWN);
  os().stop();
}

}  // namespace

namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxKind;
using platform::sdl::DrawnBox;

// Input scripted into the drawn box once it is up.
enum class Input {
  Enter, Escape, Space, KeyY, KeyN, Left, Right, Tab, ClickFirst, ClickLast, DragOff, Close, Quit,
  // The auto-repeat of a key held down since before the box.
  HeldEnter, HeldKeyY
};

void push_input(const DrawnBox& box, Input input) {
  SDL_Event e{};
  auto key = [&](SDL_Keycode sym, Uint8 repeat = 0) {
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.windowID = box.window_id;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  };
  auto click = [&](const SDL_Rect& down, const SDL_Rect& up) {
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = box.window_id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = down.x + down.w / 2;
    e.button.y = down.y + down.h / 2;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = up.x + up.w / 2;
    e.button.y = up.y + up.h / 2;
    SDL_PushEvent(&e);
  };
  switch (input) {
    case Input::Enter: key(SDLK_RETURN); break;
    case Input::HeldEnter: for (int i = 0; i < 3; ++i) key(SDLK_RETURN, 1); break;
    case Input::HeldKeyY: key(SDLK_y, 1); break;
    case Input::Escape: key(SDLK_ESCAPE); break;
    case Input::Space: key(SDLK_SPACE); break;
    case Input::KeyY: key(SDLK_y); break;
    case Input::KeyN: key(SDLK_n); break;
    case Input::Left: key(SDLK_LEFT); break;
    case Input::Right: key(SDLK_RIGHT); break;
    case Input::Tab: key(SDLK_TAB); break;
    case Input::ClickFirst: click(box.buttons.front(), box.buttons.front()); break;
    case Input::ClickLast: click(box.buttons.back(), box.buttons.back()); break;
    // Pressed on one button, released on the other: nothing chosen.
    case Input::DragOff: click(box.buttons.front(), box.buttons.back()); break;
    case Input::Close:
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = box.window_id;
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      SDL_PushEvent(&e);
      break;
    case Input::Quit:
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
      break;
  }
}

TEST_F(SdlBackend, DrawnMessageBoxAnswersByKeysAndClicks) {
  struct Case {
    MessageBoxKind kind;
    std::vector<Input> inputs;
    MessageBoxAnswer answer;
  } cases[] = {
      {MessageBoxKind::Question, {Input::Enter}, MessageBoxAnswer::Yes},
      {MessageBoxKind::Question, {Input::Space}, MessageBoxAnswer::Yes},
      {MessageBoxKind::Question, {Input::Escape}, MessageBoxAnswer::No},
      {MessageBoxKind::Question, {Input::KeyN}, MessageBoxAnswer::No},
      {MessageBoxKind::Question, {Input::KeyY}, MessageBoxAnswer::Yes},
      {MessageBoxKind::Question, {Input::Right, Input::Enter}, MessageBoxAnswer::No},
      {MessageBoxKind::Question, {Input::Right, Input::Left, Input::Enter}, MessageBoxAnswer::Yes},
      {MessageBoxKind::Question, {Input::Tab, Input::Tab, Input::Enter}, MessageBoxAnswer::Yes},
      {MessageBoxKind::Question, {Input::ClickLast}, MessageBoxAnswer::No},
      {MessageBoxKind::Question, {Input::ClickFirst}, MessageBoxAnswer::Yes},
      {MessageBoxKind::Question, {Input::DragOff, Input::ClickLast}, MessageBoxAnswer::No},
      {MessageBoxKind::Question, {Input::DragOff, Input::Enter}, MessageBoxAnswer::Yes},
      {MessageBoxKind::Question, {Input::Close}, MessageBoxAnswer::No},
      {MessageBoxKind::Question, {Input::HeldEnter, Input::Escape}, MessageBoxAnswer::No},
      {MessageBoxKind::Question, {Input::Right, Input::HeldEnter, Input::Enter}, MessageBoxAnswer::No},
      {MessageBoxKind::Question, {Input::HeldKeyY, Input::KeyN}, MessageBoxAnswer::No},
      {MessageBoxKind::Warning, {Input::Enter}, MessageBoxAnswer::Ok},
      {MessageBoxKind::Warning, {Input::Escape}, MessageBoxAnswer::Ok},
      {MessageBoxKind::Warning, {Input::ClickFirst}, MessageBoxAnswer::Ok},
  };
  open_window();
  drain();
  platform::sdl::drawn_box_testing().without_display = true;
  for (const Case& c : cases) {
    std::size_t button_count = 0;
    platform::sdl::drawn_box_testing().opened = [&](const DrawnBox& box) {
      button_count = box.buttons.size();
      for (Input input : c.inputs) push_input(box, input);
    };
    testing::internal::CaptureStderr();
    auto answer = os().message_box(c.kind, "メッセージ", "フルスクリーンに切り換えますか？");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "") << "not the drawn box";
    EXPECT_EQ(answer, c.answer) << static_cast<int>(c.inputs.front());
    EXPECT_EQ(button_count, c.kind == MessageBoxKind::Question ? 2u : 1u);
    EXPECT_EQ(drain().size(), 0u) << "the box took every event addressed to it";
  }
}

// A quit request (SDL's own for SIGINT and SIGTERM, ours for SIGHUP) while a box is open closes it
// with its last button; it outlives the box for the message loop, and no later box opens: an
// unattended program ends instead of waiting at each of a row of error boxes.
TEST_F(SdlBackend, QuitRequestClosesTheBoxAndNoLaterBoxOpens) {
  struct Case {
    const char* name;
    int signal;  // 0: SDL's quit event itself
    const char* said;
  } cases[] = {
      {"SIGTERM", SIGTERM, ""},
      {"SIGINT", SIGINT, ""},
      {"SIGHUP", SIGHUP, "hang-up signal (SIGHUP): ending\n"},
      {"quit event", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh start: the request belongs to one run of the backend.
    os().stop();
    std::string error;
    ASSERT_TRUE(os().start(&error)) << error;
    open_window();
    drain();
    platform::sdl::drawn_box_testing().without_display = true;
    int opened = 0;
    platform::sdl::drawn_box_testing().opened = [&](const DrawnBox& box) {
      ++opened;
      if (c.signal) std::raise(c.signal);
      else push_input(box, Input::Quit);
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(os().message_box(MessageBoxKind::Question, "メッセージ", "続けますか？"),
              MessageBoxAnswer::No);
    EXPECT_EQ(os().message_box(MessageBoxKind::Warning, "エラー発生", "読み込めません"),
              MessageBoxAnswer::Ok);
    EXPECT_EQ(os().message_box(MessageBoxKind::Question, "メッセージ", "続けますか？"),
              MessageBoxAnswer::No);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(opened, 1) << "a box opened after the quit request";
    std::vector<Event> left = drain();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].kind, EventKind::Quit);
  }
}

// A quit request that came before any box (a signal during the start-up) keeps every box shut.
TEST_F(SdlBackend, QuitRequestBeforeABoxKeepsItShut) {
  open_window();
  drain();
  platform::sdl::drawn_box_testing().without_display = true;
  int opened = 0;
  platform::sdl::drawn_box_testing().opened = [&](const DrawnBox& box) {
    ++opened;
    push_input(box, Input::Enter);
  };
  std::raise(SIGTERM);
  EXPECT_EQ(os().message_box(MessageBoxKind::Question, "メッセージ", "続けますか？"),
            MessageBoxAnswer::No);
  EXPECT_EQ(opened, 0);
  std::vector<Event> left = drain();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].kind, EventKind::Quit);
}

// The text is drawn in Japanese glyphs, long lines wrap, and what comes for the game's window
// meanwhile comes out after the box in its order.
TEST_F(SdlBackend, DrawnMessageBoxShowsTheTextAndKeepsOtherEvents) {
  open_window();
  drain();
  std::string long_line;
  // Sixty wide characters without a space, so wrapping cannot depend on finding a gap between
  // words.
  for (int i = 0; i < 60; ++i) long_line += "画";
  int text_pixels = 0;
  DrawnBox shown;
  platform::sdl::drawn_box_testing().without_display = true;
  // Inspects the box while it is on screen, then queues events for others and finally the Enter
  // that ends it.
  platform::sdl::drawn_box_testing().opened = [&](const DrawnBox& box) {
    shown = box;
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(box.window_id));
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(SDL_LockSurface(surface), 0);
    // Dark pixels above the buttons: the text.
    for (int y = 0; y < box.buttons.front().y; ++y)
      for (int x = 0; x < surface->w; ++x) {
        Uint32 pixel = 0;
        // Reads four bytes a pixel, which holds for a 32-bit window surface. memcpy() avoids
        // relying on the row's alignment.
        std::memcpy(&pixel, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        if (r < 0x40 && g < 0x40 && b < 0x40) ++text_pixels;
      }
    SDL_UnlockSurface(surface);
    push(window_event(SDL_WINDOWEVENT_MOVED, 3, 4));
    os().post_event({EventKind::User, 7, 0, 0, 0});
    // Queued last, so both other events are met by the box before it closes and must be kept, not
    // dropped.
    push_input(box, Input::Enter);
  };
  // Pending before the box: comes out first.
  os().post_event({EventKind::User, 6, 0, 0, 0});
  auto answer = os().message_box(MessageBoxKind::Warning, "エラー発生", "読み込めません\n" + long_line);
  EXPECT_EQ(answer, MessageBoxAnswer::Ok);
  // The count needs more than a few stray dark pixels, so an empty box or missing glyphs would
  // fail.
  EXPECT_GT(text_pixels, 200);
  // The bound is 592 pixels, so the long line has to wrap instead of widening the box.
  EXPECT_LE(shown.width, 560 + 2 * 16);
  // Three lines at least: the first, and the long one cut in two or more.
  EXPECT_GT(shown.buttons.front().y, 3 * 16);
  std::vector<Event> after = drain();
  // Kept events come out in the order they arrived: key 6 from before the box, then the move, then
  // key 7. The Enter is not among them.
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].kind, EventKind::User);
  EXPECT_EQ(after[0].key, 6);
  EXPECT_EQ(after[1].kind, EventKind::WindowMoved);
  EXPECT_EQ(after[1].x, 3);
  EXPECT_EQ(after[2].kind, EventKind::User);
  EXPECT_EQ(after[2].key, 7);
}

}  // namespace

// SDL's start gets an address that fails at once only when no session bus is configured or has
// its socket in place; otherwise D-Bus finds the bus itself.
TEST(SdlFacts, AbsentSessionBusAddressOnlyWhenNoBusRuns) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ku_bus_test_" + std::to_string(::getpid()));
  const fs::path with_bus = dir / "with bus", without_bus = dir / "without";
  fs::create_directories(with_bus);
  fs::create_directories(without_bus);
  // A socket named "bus" in one runtime directory, a plain file of that name in the other.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string socket_path = (with_bus / "bus").string();
  ASSERT_LT(socket_path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, socket_path.c_str(), socket_path.size() + 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::FILE* plain = std::fopen((without_bus / "bus").c_str(), "w");
  ASSERT_NE(plain, nullptr);
  std::fclose(plain);

  const std::string w = with_bus.string(), wo = without_bus.string();
  struct Case {
    const char* label;
    const char* bus_address;
    const char* runtime_dir;
    std::string expected;
  } cases[] = {
      {"address set", "unix:path=/somewhere", wo.c_str(), ""},
      {"socket present", nullptr, w.c_str(), ""},
      {"empty address, socket present", "", w.c_str(), ""},
      {"no socket (a plain file)", nullptr, wo.c_str(), "unix:path=" + dir.string() + "/without/bus"},
      {"empty address, no socket", "", wo.c_str(), "unix:path=" + dir.string() + "/without/bus"},
      {"no runtime directory", nullptr, nullptr, "unix:path=/run/user/4000000000/bus"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sdl::absent_session_bus_address(c.bus_address, c.runtime_dir, 4000000000u),
              c.expected)
        << c.label;
  }
  // Bytes outside the plain set are escaped: the space in "with bus".
  EXPECT_EQ(platform::sdl::absent_session_bus_address(nullptr, (dir / "with bus" / "x").c_str(), 1),
            "unix:path=" + dir.string() + "/with%20bus/x/bus");
  ::close(fd);
  fs::remove_all(dir);
}
