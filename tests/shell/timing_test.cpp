// Frame time, wait slots (the clock's wrap and the disarmed value), the delay and the limiter.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell_fixture.h"

namespace {

using kuSystem::timing;
using shell_test::ShellTest;

// Runs in a process of its own (started by the next test): nothing has reset the backend yet, so
// what the static limiter object did before main is still visible (vertical-blank wait off too).
TEST(LimiterObjectProbe, FineTimingRate60AndLimiterOnBeforeMain) {
  if (std::getenv("KU_SHELL_PROBE") == nullptr) GTEST_SKIP() << "run by LimiterObject";
  bool ok = kuHeadless::fine_timer() && timing.frame_rate == 60u && timing.frame_period == 16u &&
            timing.limiter_on == 1 && kuDraw::presentation.wait_vblank == 0;
  // The exit status is the answer: 42 only when everything was in place.
  std::_Exit(ok ? 42 : 1);
}

TEST(LimiterObject, IsInPlaceBeforeMain) {
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  std::string command = std::string("KU_BACKEND=headless KU_SHELL_PROBE=1 '") + self +
                        "' --gtest_filter=LimiterObjectProbe.* > /dev/null 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
}

struct FrameTimeCase {
  std::uint32_t stamp, now;
  float expected;
};

TEST_F(ShellTest, UpdateTimerMeasuresAcrossTheClockWrap) {
  const FrameTimeCase cases[] = {
      {1000, 1016, 0.016f}, {0xFFFFFFF0u, 0x10, 0.032f}, {500, 500, 0.0f}, {0, 1000, 1.0f}};
  kuHeadless::set_spin_reads_per_ms(1000);
  for (const FrameTimeCase& c : cases) {
    kuHeadless::set_clock(c.stamp);
    kuSystem::ResetTimer();
    EXPECT_EQ(kuSystem::shell.frame_time, 0.0f);
    kuHeadless::set_clock(c.now);
    kuSystem::UpdateTimer();
    EXPECT_FLOAT_EQ(kuSystem::shell.frame_time, c.expected) << c.stamp << " -> " << c.now;
    EXPECT_EQ(kuSystem::shell.frame_stamp, c.now);
  }
}

TEST_F(ShellTest, WaitSlotElapsesAtItsDeadline) {
  kuHeadless::set_spin_reads_per_ms(1000);
  kuHeadless::set_clock(10000);
  ASSERT_EQ(kuSystem::SetWait(3, 500), 1);
  struct Poll {
    std::uint32_t clock;
    int expected;
  };
  const Poll polls[] = {{10000, 0}, {10499, 0}, {10500, 1}, {10501, 1}, {20000, 1}};
  for (const Poll& p : polls) {
    kuHeadless::set_clock(p.clock);
    EXPECT_EQ(kuSystem::CheckWait(3), p.expected) << p.clock;
  }
  EXPECT_EQ(kuSystem::CheckWait(4), 1) << "never armed, deadline 0";
}

TEST_F(ShellTest, DeadlinePast32BitsWrapsAndReportsAtOnce) {
  kuHeadless::set_spin_reads_per_ms(1000);
  kuHeadless::set_clock(0xFFFFFF00u);
  kuSystem::SetWait(1, 0x200);
  EXPECT_EQ(timing.deadline[0], 0x100u);
  EXPECT_EQ(kuSystem::CheckWait(1), 1);
}

TEST_F(ShellTest, DisarmedSlotsElapseOnlyAfter999999999Ms) {
  kuHeadless::set_spin_reads_per_ms(1000);
  kuSystem::DisarmWaits();
  for (std::uint32_t d : timing.deadline) EXPECT_EQ(d, kuSystem::kWaitDisarmed);
  kuHeadless::set_clock(999999998u);
  for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(kuSystem::CheckWait(slot), 0) << slot;
  kuSystem::SetWait(2, 5);
  ASSERT_EQ(kuSystem::InitWait(2), 1);
  EXPECT_EQ(kuSystem::CheckWait(2), 0);
  kuHeadless::set_clock(999999999u);
  EXPECT_EQ(kuSystem::CheckWait(2), 1);
}

struct BadSlotCase {
  bool arm;  // SetWait, else InitWait
  int slot;
  const char* text;
};

class WaitSlotRange : public ShellTest, public ::testing::WithParamInterface<BadSlotCase> {};

TEST_P(WaitSlotRange, ReportsTheRangeErrorAndChangesNothing) {
  const BadSlotCase& c = GetParam();
  kuSystem::DisarmWaits();
  int result = c.arm ? kuSystem::SetWait(c.slot, 100) : kuSystem::InitWait(c.slot);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(kuHeadless::message_boxes().size(), 1u);
  const kuHeadless::MessageBox& box = kuHeadless::message_boxes()[0];
  EXPECT_FALSE(box.question);
  EXPECT_EQ(box.title_sjis, "エラー発生");
  EXPECT_EQ(box.text_sjis, c.text);
  EXPECT_EQ(kuHeadless::beeps(), 1);
  EXPECT_EQ(kuSystem::ErrorOccurred(), 1);
  for (std::uint32_t d : timing.deadline) EXPECT_EQ(d, kuSystem::kWaitDisarmed);
  // Checking a slot outside the table reads nothing and never elapses.
  kuHeadless::set_clock(0xFFFFFFFFu);
  EXPECT_EQ(kuSystem::CheckWait(c.slot), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitSlotRange,
    ::testing::Values(BadSlotCase{true, 0, "kuSystem::SetWait : ウェイトNoが範囲外です"},
                      BadSlotCase{true, 11, "kuSystem::SetWait : ウェイトNoが範囲外です"},
                      BadSlotCase{false, 11, "kuSystem::InitWait : ウェイトNoが範囲外です"},
                      BadSlotCase{false, -1, "kuSystem::InitWait : ウェイトNoが範囲外です"}));

struct DelayCase {
  std::uint32_t start, milliseconds;
  std::uint32_t end;  // the clock when the delay returns
};

TEST_F(ShellTest, DelaySpinsPastItsDeadlineWithoutSleepingAndRestartsFrameTime) {
  const DelayCase cases[] = {
      {5000, 40, 5041},
      // A deadline that wraps returns at the first reading (which moves the clock on by 1 ms).
      {0xFFFFFFF0u, 0x20, 0xFFFFFFF1u},
      // A deadline at the clock's last value is passed by the wrap itself, not waited on forever.
      {0xFFFFFFF0u, 0x0F, 0},
      {0xFFFFFFFFu, 0, 0},
      {0xFFFFFFF0u, 0x0E, 0xFFFFFFFFu},
  };
  // Every reading moves the clock on by 1 ms.
  kuHeadless::set_spin_reads_per_ms(1);
  for (const DelayCase& c : cases) {
    kuHeadless::set_clock(c.start);
    kuSystem::Delay(c.milliseconds);
    EXPECT_EQ(kuHeadless::clock(), c.end) << std::hex << c.start << " + " << c.milliseconds;
    EXPECT_EQ(timing.deadline[kuSystem::kDelaySlot], c.start + c.milliseconds);
    EXPECT_EQ(kuSystem::shell.frame_time, 0.0f);
    EXPECT_EQ(kuSystem::shell.frame_stamp, c.end);
  }
  EXPECT_TRUE(kuHeadless::sleeps().empty());
}

TEST_F(ShellTest, LimiterAt75PacesThirteenMillisecondsFromWaitToWait) {
  kuHeadless::set_spin_reads_per_ms(1);
  // Frames of different lengths: the sleep ends in the period's last millisecond (its deadline
  // is 200 us before the end) and the spin ends the period; in that millisecond it sleeps no more.
  struct Frame {
    std::uint32_t work;
    std::uint32_t sleep;
  };
  const Frame frames[] = {{5, 7}, {0, 12}, {9, 3}, {11, 1}, {12, 0}};  // 0: no sleep
  // The second start runs the frames across the clock's wrap.
  for (std::uint32_t start : {1000u, 0xFFFFFFF8u}) {
    kuHeadless::set_clock(start);
    kuSystem::SetFrameRate(75);
    ASSERT_EQ(timing.frame_period, 13u);
    ASSERT_EQ(timing.limiter_mark, start);
    std::uint32_t mark = start;
    for (const Frame& f : frames) {
      kuHeadless::advance_clock(f.work);
      const std::size_t sleeps_before = kuHeadless::sleeps().size();
      ASSERT_EQ(kuSystem::WaitFrame(), 1);
      if (f.sleep == 0) {
        EXPECT_EQ(kuHeadless::sleeps().size(), sleeps_before) << start << ", work " << f.work;
      } else {
        EXPECT_EQ(kuHeadless::sleeps().back(), f.sleep) << start << ", work " << f.work;
      }
      EXPECT_EQ(timing.limiter_mark, mark + 13) << start << ", work " << f.work;
      EXPECT_EQ(kuHeadless::clock(), mark + 13);
      mark += 13;
    }
  }
}

TEST_F(ShellTest, LateFrameYieldsAndDoesNotSpinOrCatchUp) {
  kuHeadless::set_spin_reads_per_ms(1);
  // The second start is late across the clock's wrap.
  for (std::uint32_t start : {1000u, 0xFFFFFFF0u}) {
    kuHeadless::set_clock(start);
    kuSystem::SetFrameRate(75);
    kuHeadless::advance_clock(20);
    kuSystem::WaitFrame();
    EXPECT_EQ(kuHeadless::sleeps().back(), 0u) << start;
    EXPECT_EQ(kuHeadless::clock(), start + 20) << start;
    EXPECT_EQ(timing.limiter_mark, start + 20) << start;
    // The next period runs a full 13 ms from the late mark.
    kuSystem::WaitFrame();
    EXPECT_EQ(timing.limiter_mark, start + 33) << start;
  }
}

TEST_F(ShellTest, LimiterOffReturnsAtOnce) {
  kuHeadless::set_clock(1000);
  kuSystem::SetFrameRate(75);
  kuSystem::SetFrameLimiter(0);
  EXPECT_EQ(kuDraw::presentation.wait_vblank, 1) << "Flip waits for the vertical blank instead";
  kuSystem::WaitFrame();
  EXPECT_TRUE(kuHeadless::sleeps().empty());
  EXPECT_EQ(timing.limiter_mark, 1000u);
  kuSystem::SetFrameLimiter(1);
  EXPECT_EQ(kuDraw::presentation.wait_vblank, 0);
}

TEST_F(ShellTest, FrameRateZeroCountsAsOne) {
  EXPECT_EQ(kuSystem::SetFrameRate(0), 1);
  EXPECT_EQ(timing.frame_period, 1000u);
}

}  // namespace
