// The headless backend: virtual clock, scripted events and devices, recorded boxes and cursor.
#include "ku/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os.h"

namespace {

using platform::Event;
using platform::EventKind;
using platform::os;

// In C++20 a u8 literal is an array of char8_t, which std::string does not accept. Reading it
// through a char pointer is allowed and keeps the UTF-8 bytes as they are.
std::string u8s(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The scripted state lives outside the fixture object, so it is reset on both sides of a test.
// Without that, a clock, key or queued event set in one test would show up in the next.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override { kuHeadless::reset_engine(); }
  void TearDown() override { kuHeadless::reset(); }
};

// The body selects nothing itself: it checks the backend that SetUp leaves in place, on which the
// other tests here rely.
TEST_F(Headless, SelectOverridesTheEnvironment) {
  EXPECT_EQ(platform::backend(), platform::Backend::Headless);
  EXPECT_STREQ(os().name, "headless");
}

TEST_F(Headless, SleepAdvancesTheClockAcrossTheWrap) {
  kuHeadless::set_spin_reads_per_ms(0);
  // This is 16 ms short of the 32-bit wrap, so sleeping 0x20 (32) ms carries the clock past zero
  // to 0x10.
  kuHeadless::set_clock(0xFFFFFFF0u);
  std::uint32_t before = os().clock_ms();
  os().sleep_ms(0x20);
  os().sleep_ms(0);
  std::uint32_t after = os().clock_ms();
  EXPECT_EQ(after, 0x10u);
  // Unsigned subtraction works modulo 2^32: 0x10 - 0xFFFFFFF0 is 0x20, so elapsed time stays right
  // across the wrap.
  EXPECT_EQ(after - before, 0x20u);
  // A sleep of 0 leaves the clock alone but is still recorded.
  EXPECT_EQ(kuHeadless::sleeps(), (std::vector<std::uint32_t>{0x20, 0}));
}

TEST_F(Headless, ASpinOnTheClockEndsAndPlainReadingsDoNotMoveIt) {
  kuHeadless::set_clock(1000);
  kuHeadless::set_spin_reads_per_ms(4);
  // A few readings between sleeps leave the clock where it is.
  EXPECT_EQ(os().clock_ms(), 1000u);
  EXPECT_EQ(os().clock_ms(), 1000u);
  os().sleep_ms(5);
  EXPECT_EQ(os().clock_ms(), 1005u);
  // A busy wait of 3 ms ends, 3 ms later.
  std::uint32_t start = os().clock_ms();
  // The loop starts at 1005 and ends at the first reading of 1008. If readings never moved the
  // clock, it would hang instead of failing.
  int reads = 0;
  while (os().clock_ms() - start < 3) ++reads;
  EXPECT_EQ(kuHeadless::clock(), 1008u);
  // The bound is loose on purpose of the check: it proves the spin ends soon without fixing the
  // exact number of readings.
  EXPECT_LT(reads, 100);
}

TEST_F(Headless, EventsComeOutInTheOrderPostedAndAnEmptyQueueDoesNotBlock) {
  kuHeadless::press_key(platform::vk::kLeft);
  kuHeadless::mouse_move(10, 20);
  kuHeadless::left_down(10, 20);
  os().post_event({EventKind::User, 7, 0, 1, 2});
  kuHeadless::left_double_click(11, 21);
  kuHeadless::close_requested();
  // Six calls give six events, so a key press or a double click queues a single event here.
  EXPECT_EQ(kuHeadless::pending_events(), 6);

  std::vector<Event> got;
  Event e;
  while (os().poll_event(&e)) got.push_back(e);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].kind, EventKind::KeyDown);
  EXPECT_EQ(got[0].key, platform::vk::kLeft);
  EXPECT_EQ(got[1].kind, EventKind::MouseMove);
  EXPECT_EQ(got[1].x, 10);
  EXPECT_EQ(got[1].y, 20);
  EXPECT_EQ(got[2].kind, EventKind::LeftDown);
  EXPECT_EQ(got[3].kind, EventKind::User);
  EXPECT_EQ(got[3].key, 7);
  EXPECT_EQ(got[4].kind, EventKind::LeftDoubleClick);
  EXPECT_EQ(got[4].x, 11);
  EXPECT_EQ(got[5].kind, EventKind::CloseRequested);
  // The queue has been drained, so waiting has to report failure at once; a wait that blocked
  // would hang the test.
  EXPECT_FALSE(os().wait_event(&e));
}

TEST_F(Headless, KeyStatesAndGenericModifiers) {
  using namespace platform::vk;
  // set_key changes the held state without queueing an event, which is why the first event polled
  // below is the release of 'C'.
  kuHeadless::set_key('C', true);
  kuHeadless::set_key(kRightShift, true);
  EXPECT_TRUE(os().key_down('C'));
  EXPECT_FALSE(os().key_down('D'));
  // The generic Shift code reads as down when the right key is held, while the left key's own code
  // stays up.
  EXPECT_TRUE(os().key_down(kShift));
  EXPECT_TRUE(os().key_down(kRightShift));
  EXPECT_FALSE(os().key_down(kLeftShift));
  EXPECT_FALSE(os().key_down(kControl));
  // Codes outside 0..255 read as up.
  EXPECT_FALSE(os().key_down(257));
  EXPECT_FALSE(os().key_down(-1));
  // Unlike set_key, release_key does two things: it clears the held state and queues a KeyUp.
  kuHeadless::release_key('C');
  EXPECT_FALSE(os().key_down('C'));
  Event e;
  ASSERT_TRUE(os().poll_event(&e));
  EXPECT_EQ(e.kind, EventKind::KeyUp);
  EXPECT_EQ(e.key, 'C');
}

TEST_F(Headless, JoysticksReadOnlyWhileConnected) {
  platform::JoystickReading r;
  EXPECT_FALSE(os().read_joystick(0, &r));
  // Slot 1 is connected while slot 0 stays empty: devices keep their index and do not move down to
  // fill a gap. The mask 0b1010 means buttons 1 and 3, counted from 0.
  kuHeadless::set_joystick(1, true, 100, 65535, 0b1010);
  EXPECT_FALSE(os().read_joystick(0, &r));
  ASSERT_TRUE(os().read_joystick(1, &r));
  EXPECT_EQ(r.x, 100u);
  EXPECT_EQ(r.y, 65535u);
  EXPECT_EQ(r.buttons, 0b1010u);
  kuHeadless::set_joystick(1, false);
  EXPECT_FALSE(os().read_joystick(1, &r));
  EXPECT_FALSE(os().read_joystick(2, &r));
  EXPECT_FALSE(os().read_joystick(-1, &r));
  os().rescan_joysticks();
  EXPECT_EQ(kuHeadless::joystick_rescans(), 1);
}

TEST_F(Headless, MessageBoxesAreRecordedAndQuestionsTakeTheScript) {
  kuHeadless::push_answer(true);
  kuHeadless::push_answer(false);
  using platform::MessageBoxAnswer;
  using platform::MessageBoxKind;
  // A warning answers Ok and takes nothing from the script, so the first question below still gets
  // the first pushed answer, Yes.
  EXPECT_EQ(os().message_box(MessageBoxKind::Warning, "エラー発生", "kuSystem::SetWait : ウェイトNoが範囲外です"),
            MessageBoxAnswer::Ok);
  EXPECT_EQ(os().message_box(MessageBoxKind::Question, "メッセージ", "一"), MessageBoxAnswer::Yes);
  EXPECT_EQ(os().message_box(MessageBoxKind::Question, "メッセージ", "二"), MessageBoxAnswer::No);
  // Both pushed answers are used up by now, so the third question falls back to this default.
  kuHeadless::set_default_answer(true);
  EXPECT_EQ(os().message_box(MessageBoxKind::Question, "メッセージ", "三"), MessageBoxAnswer::Yes);

  const auto& boxes = kuHeadless::message_boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_FALSE(boxes[0].question);
  EXPECT_EQ(boxes[0].title_sjis, "エラー発生");
  EXPECT_EQ(boxes[0].title_utf8, u8s(u8"エラー発生"));
  EXPECT_EQ(boxes[0].text_utf8, u8s(u8"kuSystem::SetWait : ウェイトNoが範囲外です"));
  EXPECT_TRUE(boxes[1].question);
  // Index 2 is the second question, because the warning holds index 0.
  EXPECT_EQ(boxes[2].text_sjis, "二");
  os().beep();
  os().beep();
  EXPECT_EQ(kuHeadless::beeps(), 2);
}

TEST_F(Headless, WindowCreationRecordsItAndReportsTheClientOrigin) {
  kuHeadless::set_desktop_size(1280, 1024);
  EXPECT_EQ(os().desktop_size().width, 1280);
  std::string error;
  ASSERT_TRUE(os().start(&error));
  ASSERT_TRUE(os().create_window({"ピコポコダッシュ！", -5, 7, 800, 600, false}));
  EXPECT_TRUE(kuHeadless::window_exists());
  EXPECT_FALSE(kuHeadless::window_visible());
  EXPECT_EQ(kuHeadless::window_caption_utf8(), u8s(u8"ピコポコダッシュ！"));
  EXPECT_EQ(kuHeadless::window_width(), 800);
  os().show_window(true);
  EXPECT_TRUE(kuHeadless::window_visible());
  os().raise_window();
  EXPECT_EQ(kuHeadless::window_raises(), 1);
  // Raising a hidden window shows it, as the SDL backend does.
  os().show_window(false);
  os().raise_window();
  EXPECT_TRUE(kuHeadless::window_visible());
  Event e;
  // The first event in the queue is the move from create_window, with the requested origin;
  // showing, hiding and raising the window put nothing ahead of it.
  ASSERT_TRUE(os().poll_event(&e));
  EXPECT_EQ(e.kind, EventKind::WindowMoved);
  EXPECT_EQ(e.x, -5);
  EXPECT_EQ(e.y, 7);
  os().destroy_window();
  EXPECT_FALSE(os().has_window());
}

TEST_F(Headless, StartCanBeMadeToFailLikeAMissingDisplay) {
  kuHeadless::set_start_failure("no display");
  std::string error;
  EXPECT_FALSE(os().start(&error));
  EXPECT_EQ(error, "no display");
  EXPECT_FALSE(kuHeadless::started());
}

TEST_F(Headless, CursorConfinementHoldsTheCursorInside) {
  kuHeadless::set_cursor(5, 5);
  platform::Rect r{100, 50, 900, 650};
  ASSERT_TRUE(os().confine_cursor(&r));
  EXPECT_EQ(kuHeadless::cursor_confinement(), (std::vector<int>{100, 50, 900, 650}));
  // Confining moves the cursor at once: it stood at x 5 and is pulled to the left edge.
  EXPECT_EQ(kuHeadless::cursor_x(), 100);
  os().set_cursor_position(2000, 300);
  // The right edge is exclusive, so 2000 is clamped to 900 - 1 = 899, while y 300 already lies
  // within 50..649 and is kept.
  EXPECT_EQ(kuHeadless::cursor_x(), 899);
  EXPECT_EQ(kuHeadless::cursor_y(), 300);
  ASSERT_TRUE(os().confine_cursor(nullptr));
  EXPECT_FALSE(kuHeadless::cursor_confined());
  os().set_cursor_position(2000, 300);
  EXPECT_EQ(os().cursor_position().x, 2000);
  // An empty rectangle confines nothing.
  platform::Rect empty{10, 10, 10, 20};
  EXPECT_FALSE(os().confine_cursor(&empty));
  os().show_cursor(false);
  EXPECT_FALSE(kuHeadless::cursor_visible());
}

TEST_F(Headless, InstanceLockAndRaiseRequests) {
  EXPECT_EQ(os().acquire_instance_lock("key"), platform::InstanceLock::Acquired);
  EXPECT_TRUE(kuHeadless::instance_lock_held());
  EXPECT_FALSE(os().raise_other_instance("key"));
  os().release_instance_lock();
  EXPECT_FALSE(kuHeadless::instance_lock_held());
  kuHeadless::set_other_instance(true);
  // Our own lock was released above, so this refusal comes from the scripted other instance.
  EXPECT_EQ(os().acquire_instance_lock("key"), platform::InstanceLock::HeldByOther);
  EXPECT_TRUE(os().raise_other_instance("key"));
  // The earlier attempt, made with no other instance, failed and is not counted.
  EXPECT_EQ(kuHeadless::other_instance_raises(), 1);
}

TEST_F(Headless, ScriptedSystemFactsAndResetPutsThemBack) {
  // The value needs more than 32 bits, so a result cut to 32 bits would read as 0.
  kuHeadless::set_disk_free(5ull << 32);
  kuHeadless::set_memory_free(123);
  kuHeadless::set_color_depth(8);
  kuHeadless::set_local_time(2024, 3, 10, 0, 23, 59, 58);
  EXPECT_EQ(os().disk_free_bytes("/"), 5ull << 32);
  EXPECT_EQ(os().memory_free_bytes(), 123u);
  EXPECT_EQ(os().desktop_color_depth(), 8);
  EXPECT_EQ(os().local_time().weekday, 0);
  EXPECT_EQ(os().local_time().second, 58);
  // The return value is the previous state, on, not the new one.
  EXPECT_TRUE(os().enable_ime(false));
  EXPECT_FALSE(kuHeadless::ime_enabled());
  // Kept for the last check: the program directory must be the same after reset.
  std::string dir = os().program_directory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');

  kuHeadless::set_clock(77);
  kuHeadless::key_down_event('A');
  kuHeadless::reset();
  EXPECT_EQ(os().desktop_color_depth(), 32);
  EXPECT_EQ(kuHeadless::clock(), 0u);
  EXPECT_EQ(kuHeadless::pending_events(), 0);
  EXPECT_TRUE(kuHeadless::message_boxes().empty());
  EXPECT_EQ(os().program_directory(), dir);
}

}  // namespace
