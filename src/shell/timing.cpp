// Frame time, wait slots, the busy delay and the sleep-then-spin frame limiter.
#include "ku/draw/present.h"
#include "ku/system.h"
#include "platform/os.h"
#include "shell/shell_internal.h"

namespace kuSystem {

Timing timing;

namespace {

std::uint32_t clock_now() { return platform::os().clock_ms(); }

bool valid_slot(int slot) { return slot >= 1 && slot <= kWaitSlots; }

// Sets the limiter's start values: what the program has before its entry point runs.
void start_limiter() {
  SetFrameRate(60);
  SetFrameLimiter(1);
}

// The program's one engine object that exists before the entry point: it asks for fine (1 ms)
// scheduling for the life of the process and switches the limiter on at 60 frames per second.
struct FrameLimiterObject {
  FrameLimiterObject() {
    platform::os().set_fine_timer(true);
    start_limiter();
  }
  ~FrameLimiterObject() { platform::os().set_fine_timer(false); }
};
FrameLimiterObject frame_limiter_object;

}  // namespace

namespace detail {
void reset_timing() {
  timing = Timing{};
  start_limiter();
}
}  // namespace detail

void ResetTimer() {
  shell.frame_time = 0.0f;
  shell.frame_stamp = clock_now();
}

void UpdateTimer() {
  std::uint32_t elapsed = clock_now() - shell.frame_stamp;
  shell.frame_time = static_cast<float>(static_cast<double>(elapsed) / 1000.0);
  // A second reading: the time spent converting belongs to the next frame.
  shell.frame_stamp = clock_now();
}

int SetWait(int slot, std::uint32_t milliseconds) {
  if (!valid_slot(slot)) return Error("kuSystem::SetWait", "ウェイトNoが範囲外です", 0);
  timing.deadline[slot - 1] = clock_now() + milliseconds;
  return 1;
}

int InitWait(int slot) {
  if (!valid_slot(slot)) return Error("kuSystem::InitWait", "ウェイトNoが範囲外です", 0);
  timing.deadline[slot - 1] = kWaitDisarmed;
  return 1;
}

int CheckWait(int slot) {
  // Deadlines are absolute clock values: a deadline that wrapped past 2^32 is reported at once.
  // A number outside the table has no deadline and never elapses.
  if (!valid_slot(slot)) return 0;
  return clock_now() >= timing.deadline[slot - 1] ? 1 : 0;
}

void DisarmWaits() {
  for (std::uint32_t& deadline : timing.deadline) deadline = kWaitDisarmed;
}

void Delay(std::uint32_t milliseconds) {
  std::uint32_t start = clock_now();
  timing.deadline[kDelaySlot] = start + milliseconds;
  // The spin ends on the first reading past the deadline. A reading below the start means the
  // clock went through 2^32 - 1 and so past any deadline it could have reached: without that test
  // a deadline of 2^32 - 1 (or one the clock jumps over at the wrap) would never be passed.
  for (;;) {
    std::uint32_t now = clock_now();
    if (now > timing.deadline[kDelaySlot] || now < start) break;
  }
  ResetTimer();
}

unsigned char SetFrameRate(std::uint32_t frames_per_second) {
  // The period divides by the rate; a rate of 0 would divide by zero, so it counts as 1.
  if (frames_per_second == 0) frames_per_second = 1;
  timing.frame_rate = frames_per_second;
  timing.frame_period = 1000 / frames_per_second;
  timing.limiter_mark = clock_now();
  return 1;
}

void SetFrameLimiter(unsigned char on) {
  timing.limiter_on = on;
  // Flip waits for the vertical blank only while the limiter is off.
  kuDraw::SetWaitVBlank(on ? 0 : 1);
}

// How long before the end of a period the limiter's sleep ends; the rest is spun on the clock.
// Wake-ups here come within tens of microseconds of their deadline (fine timer slack), so a
// short spin keeps every period exact at a small fraction of a core.
constexpr std::uint32_t kSpinMarginUs = 200;

unsigned char WaitFrame() {
  if (!timing.limiter_on) return 1;
  std::uint32_t now = clock_now();
  std::uint32_t elapsed = now - timing.limiter_mark;
  if (elapsed >= timing.frame_period) {
    // A frame that was already late only yields, keeps its first reading and does not spin.
    platform::os().sleep_ms(0);
  } else {
    // Sleep to an absolute deadline just before the period ends, then spin on the clock.
    platform::os().sleep_until(timing.limiter_mark + timing.frame_period, kSpinMarginUs);
    while (elapsed < timing.frame_period) {
      now = clock_now();
      elapsed = now - timing.limiter_mark;
    }
  }
  timing.limiter_mark = now;
  return 1;
}

}  // namespace kuSystem
