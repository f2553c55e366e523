// Mouse flags, double clicks, mouse movement, the cursor over the window and its confinement.
#include <vector>

#include "shell_fixture.h"

namespace {

using kuSystem::input;
using kuSystem::shell;
using shell_test::hook_log;
using shell_test::ShellTest;

// All eight messages are handled within one loop step, before its frame runs. The second click of
// a pair arrives as a double click in place of a press, so the frame sees one press and one double
// click per button.
TEST_F(ShellTest, FastDoubleClickIsOnePressAndOneDoubleClick) {
  ASSERT_TRUE(start());
  kuHeadless::left_down(5, 5);
  kuHeadless::left_up(5, 5);
  kuHeadless::left_double_click(5, 5);
  kuHeadless::left_up(5, 5);
  kuHeadless::right_down(5, 5);
  kuHeadless::right_up(5, 5);
  kuHeadless::right_double_click(5, 5);
  kuHeadless::right_up(5, 5);
  ASSERT_TRUE(kuSystem::RunLoopOnce());
  ASSERT_EQ(hook_log.frames, 1);
  // hook_log holds the flags as the frame routine saw them. They have to be read there, because
  // the step has already cleared them in input by the time RunLoopOnce returns.
  EXPECT_EQ(hook_log.left_pressed[0], 1);
  EXPECT_EQ(hook_log.left_dblclk[0], 1);
  EXPECT_EQ(hook_log.right_pressed[0], 1);
  EXPECT_EQ(hook_log.right_dblclk[0], 1);
  // The latch outlives both the release and the frame step, unlike left_held and left_pressed; it
  // is still 1 after the second step below.
  EXPECT_EQ(input.left_latch, 1);
  EXPECT_EQ(input.left_held, 0);
  EXPECT_EQ(input.current_button, 0);
  // 2 stands for the right button, the last one used; current_button is already 0 because both
  // buttons were released.
  EXPECT_EQ(input.last_button, 2);
  // The per-frame flags last until the end of the frame step that saw them.
  EXPECT_EQ(input.left_pressed, 0);
  EXPECT_EQ(input.left_dblclk, 0);
  ASSERT_TRUE(kuSystem::RunLoopOnce());
  EXPECT_EQ(hook_log.left_pressed[1], 0);
  EXPECT_EQ(hook_log.left_dblclk[1], 0);
  EXPECT_EQ(input.left_latch, 1);
}

// While keys are being captured, a left press or double click sets raw_left alone. The frame
// routine sees neither, and the button does not count as held, so a click meant for the capture
// cannot also act in the game.
TEST_F(ShellTest, KeyCaptureTakesLeftPressesAsRawLeft) {
  ASSERT_TRUE(start());
  kuSystem::BeginKeyCapture();
  kuHeadless::left_down(1, 1);
  kuHeadless::left_double_click(1, 1);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(input.raw_left, 1);
  EXPECT_EQ(hook_log.left_pressed[0], 0);
  EXPECT_EQ(hook_log.left_dblclk[0], 0);
  EXPECT_EQ(input.left_held, 0);
  kuHeadless::left_up(1, 1);
  kuSystem::RunLoopOnce();
  // The capture is still on here, so the release has to clear raw_left by itself.
  EXPECT_EQ(input.raw_left, 0);
}

TEST_F(ShellTest, MouseMovementIsMeasuredPerFrameStep) {
  ASSERT_TRUE(start());
  kuHeadless::mouse_move(100, 50);
  kuSystem::RunLoopOnce();
  // The movement is the difference from the position at the previous step, which starts at (0, 0).
  // The next move gives 90 - 100 = -10 and 70 - 50 = 20.
  EXPECT_EQ(shell.mouse_dx, 100);
  EXPECT_EQ(shell.mouse_dy, 50);
  kuHeadless::mouse_move(90, 70);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(shell.mouse_dx, -10);
  EXPECT_EQ(shell.mouse_dy, 20);
  // A step without a move sets the difference back to 0 and keeps the position.
  kuSystem::RunLoopOnce();
  EXPECT_EQ(shell.mouse_dx, 0);
  EXPECT_EQ(shell.mouse_x, 90);
  EXPECT_EQ(shell.mouse_y, 70);
}

struct CursorCase {
  int x, y;        // cursor position, screen coordinates
  bool visible;    // after the frame step
};

TEST_F(ShellTest, CursorIsHiddenOnlyOverTheClientArea) {
  // The default desktop is 1024 x 768, so the client area starts at (112, 84).
  ASSERT_TRUE(start());
  kuSystem::RunLoopOnce();
  // The 800 x 600 client area is centred on the desktop: (1024 - 800) / 2 = 112 and (768 - 600) /
  // 2 = 84.
  ASSERT_EQ(shell.client_x, 112);
  ASSERT_EQ(shell.client_y, 84);
  // The left and top edges belong to the client area, while the right and bottom edges do not: 112
  // + 800 = 912 and 84 + 600 = 684 are the first coordinates outside. The cases test a point on
  // each side of these borders.
  const CursorCase cases[] = {
      {112, 84, false}, {111, 84, true},  {911, 683, false}, {912, 683, true},
      {500, 684, true}, {500, 83, true},  {500, 300, false}, {0, 0, true},
  };
  for (const CursorCase& c : cases) {
    kuHeadless::set_cursor(c.x, c.y);
    kuSystem::RunLoopOnce();
    EXPECT_EQ(kuHeadless::cursor_visible(), c.visible) << c.x << ", " << c.y;
    // The shell's own flag must agree with the real cursor state after each step, since the two
    // are stored separately.
    EXPECT_EQ(shell.cursor_shown, c.visible ? 1 : 0) << c.x << ", " << c.y;
  }
}

TEST_F(ShellTest, CursorIsLeftAloneWhileAMessageBoxIsOpenAndShownOnDeactivation) {
  ASSERT_TRUE(start());
  kuHeadless::set_cursor(112, 84);
  kuSystem::RunLoopOnce();
  ASSERT_FALSE(kuHeadless::cursor_visible());
  // With the flag set, the frame step skips its cursor handling. (0, 0) lies outside the client
  // area, where the cursor would otherwise be shown again, yet it stays hidden.
  shell.msgbox_open = 1;
  kuHeadless::set_cursor(0, 0);
  kuSystem::RunLoopOnce();
  EXPECT_FALSE(kuHeadless::cursor_visible());
  shell.msgbox_open = 0;
  kuHeadless::set_cursor(112, 84);
  kuHeadless::activate(false);
  kuSystem::RunLoopOnce();
  // Deactivation shows it; the frame step then hides it again over the client area (the game
  // runs while inactive).
  EXPECT_EQ(shell.active, 0);
  EXPECT_FALSE(kuHeadless::cursor_visible());
  kuHeadless::set_cursor(0, 0);
  kuSystem::RunLoopOnce();
  EXPECT_TRUE(kuHeadless::cursor_visible());
}

// The client rectangle spans the display that kuDraw set up (800 x 600) from the new origin.
TEST_F(ShellTest, AWindowMoveSetsTheClientRectangleFromTheDisplaySize) {
  // The display has to be open before the move, because the rectangle takes its size from it: -20
  // + 800 = 780 and 30 + 600 = 630.
  hook_log.open_display = true;
  ASSERT_TRUE(start());
  kuHeadless::window_moved(-20, 30);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(shell.client_left, -20);
  EXPECT_EQ(shell.client_top, 30);
  EXPECT_EQ(shell.client_right, 780);
  EXPECT_EQ(shell.client_bottom, 630);
}

TEST_F(ShellTest, ConfinementFollowsMovesActivationAndRightDoubleClicks) {
  hook_log.open_display = true;
  ASSERT_TRUE(start());
  // cursor_clip records that confinement is wanted, while IsCursorClipped tells whether it is in
  // force. The move message below is what applies it, to the new client rectangle.
  shell.cursor_clip = 1;
  kuHeadless::window_moved(-20, 30);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(shell.client_x, -20);
  EXPECT_EQ(kuSystem::IsCursorClipped(), 1);
  // The order is left, top, right, bottom.
  EXPECT_EQ(kuHeadless::cursor_confinement(), (std::vector<int>{-20, 30, 780, 630}));
  // A right double click toggles the confinement: the first one releases the cursor and the second
  // confines it again.
  kuHeadless::right_double_click(0, 0);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(kuSystem::IsCursorClipped(), 0);
  EXPECT_FALSE(kuHeadless::cursor_confined());
  kuHeadless::right_double_click(0, 0);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(kuSystem::IsCursorClipped(), 1);
  // Losing activation releases the cursor so that it can reach other windows, and activation
  // restores the confinement because it was on before.
  kuHeadless::activate(false);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(kuSystem::IsCursorClipped(), 0);
  kuHeadless::activate(true);
  kuSystem::RunLoopOnce();
  EXPECT_EQ(kuSystem::IsCursorClipped(), 1);
  // Quit has to release the cursor too, or it would stay locked to a window that is gone.
  kuSystem::Quit();
  EXPECT_EQ(kuSystem::IsCursorClipped(), 0);
  EXPECT_FALSE(kuHeadless::cursor_confined());
}

TEST_F(ShellTest, SetCursorPosIsInClientCoordinates) {
  ASSERT_TRUE(start());
  kuSystem::RunLoopOnce();
  kuSystem::SetCursorPos(10, 20);
  // The client origin (112, 84) is added: 112 + 10 = 122 and 84 + 20 = 104. The loop step above
  // comes first so that the origin is known.
  EXPECT_EQ(kuHeadless::cursor_x(), 122);
  EXPECT_EQ(kuHeadless::cursor_y(), 104);
}

TEST_F(ShellTest, FullScreenHidesTheCursorOnMovesAndConfinesToTheDisplay) {
  hook_log.open_display = true;
  ASSERT_TRUE(start());
  kuSystem::RunLoopOnce();
  kuSystem::shell.full_screen = 1;
  kuHeadless::mouse_move(3, 4);
  kuSystem::RunLoopOnce();
  EXPECT_FALSE(kuHeadless::cursor_visible());
  // In full screen the confinement starts at (0, 0) and spans the 800 x 600 display, not the
  // centred windowed rectangle at (112, 84).
  kuSystem::ClipCursorToWindow();
  EXPECT_EQ(kuHeadless::cursor_confinement(), (std::vector<int>{0, 0, 800, 600}));
  // Every engine box shows the cursor while it is open and hides it again afterwards.
  kuHeadless::set_cursor(5, 5);
  kuSystem::Message("x");
  kuSystem::Question("y");
  kuSystem::Error("z", "w", 0);
  // Each of the three calls opens exactly one box, and the loop below checks the cursor as it was
  // while that box was open.
  ASSERT_EQ(kuHeadless::message_boxes().size(), 3u);
  for (const kuHeadless::MessageBox& box : kuHeadless::message_boxes())
    EXPECT_TRUE(box.cursor_visible) << box.text_utf8;
  EXPECT_FALSE(kuHeadless::cursor_visible());
}

}  // namespace
