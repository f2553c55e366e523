// Input recording and replay: a record of operations over a backend's own that writes (or reads
// back) every answer that can change the program's course.
//
// Lines of the file, in the order the answers were given:
//   ku-replay 1                       first line
//   R seed                            random seed
//   C ms count                        `count` clock readings in a row of the same value
//   E got kind key repeat x y         poll_event (got 0: nothing pending)
//   W got kind key repeat x y         wait_event
//   K vk down                         key_down
//   P x y                             cursor_position
//   J id got x y buttons              read_joystick
//   M answer                          message_box (0 Ok, 1 Yes, 2 No)
//   S width height                    desktop_size
//   D bits                            desktop_color_depth
//   G 7 numbers                       frame_metrics
//   T 8 numbers                       local_time
//   F checksum                        a presented frame: FNV-1a over the back buffer's rows
//   A opened                          the sound device's open (a device that opened reads the clock)
#include "platform/replay.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/surface/surface.h"

namespace platform::replay {

namespace {

struct Line {
  char tag = 0;
  std::vector<long long> v;
  int number = 0;  // line number in the file
};

struct State {
  Mode mode = Mode::Off;
  const Os* inner = nullptr;
  Os wrapped{};
  std::string path;
  // Recording.
  std::FILE* out = nullptr;
  bool clock_pending = false;
  std::uint32_t clock_value = 0;
  long long clock_count = 0;
  // Replay.
  std::vector<Line> lines;
  std::size_t next = 0;
  long long clock_left = 0;  // readings still to give from lines[next - 1]
  bool ended = false;        // the recording ran out (or could not be followed)
  bool quit_given = false;
  bool failed = false;
  long long frames = 0, differing = 0;
  bool summary_said = false;
};
// Made at its first use: the engine's static objects read the clock before main, in an order
// between files that nothing fixes.
State& state() {
  static State s;
  return s;
}

// ---- Recording ----

void flush_clock() {
  if (!state().clock_pending || !state().out) return;
  std::fprintf(state().out, "C %" PRIu32 " %lld\n", state().clock_value, state().clock_count);
  state().clock_pending = false;
}

void put(char tag, std::initializer_list<long long> values) {
  if (!state().out) return;
  flush_clock();
  std::fputc(tag, state().out);
  for (long long v : values) std::fprintf(state().out, " %lld", v);
  std::fputc('\n', state().out);
}

std::uint64_t checksum(const Surface& s) {
  std::uint64_t h = 1469598103934665603ull;
  const std::size_t row = static_cast<std::size_t>(s.width()) * s.format().bytes_per_pixel();
  for (int y = 0; y < s.height(); ++y) {
    const std::uint8_t* p = s.data() + static_cast<std::ptrdiff_t>(y) * s.pitch();
    for (std::size_t i = 0; i < row; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  return h;
}

long long event_values_got(bool got) { return got ? 1 : 0; }

// ---- Replay ----

void say_end(const char* why) {
  if (!state().ended) std::fprintf(stderr, "replay %s: %s\n", state().path.c_str(), why);
  state().ended = true;
}

// The next recorded answer, which must be of the kind asked for; nullptr once the recording has
// run out or the program asks for something else than was recorded (it then no longer follows
// the recording, which is a failure).
const Line* take(char tag) {
  if (state().ended) return nullptr;
  if (state().next >= state().lines.size()) {
    say_end("the recording is over");
    return nullptr;
  }
  const Line& l = state().lines[state().next];
  if (l.tag != tag) {
    char why[160];
    std::snprintf(why, sizeof why, "line %d: the program asked for '%c' where the recording has '%c'",
                  l.number, tag, l.tag);
    say_end(why);
    state().failed = true;
    return nullptr;
  }
  ++state().next;
  return &l;
}

long long at(const Line* l, std::size_t i) { return i < l->v.size() ? l->v[i] : 0; }

bool load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "replay %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  std::string text;
  int number = 0;
  if (!std::getline(in, text) || text != "ku-replay 1") {
    std::fprintf(stderr, "replay %s: not a recording of this program\n", path.c_str());
    return false;
  }
  ++number;
  while (std::getline(in, text)) {
    ++number;
    if (text.empty()) continue;
    Line l;
    l.tag = text[0];
    l.number = number;
    std::istringstream fields(text.substr(1));
    long long v = 0;
    while (fields >> v) l.v.push_back(v);
    state().lines.push_back(std::move(l));
  }
  return true;
}

bool got_event(char tag, Event* out) {
  const Line* l = take(tag);
  if (!l) {
    // Over: the program is asked to end, once.
    if (state().quit_given) return false;
    state().quit_given = true;
    *out = Event{EventKind::Quit};
    return true;
  }
  if (at(l, 0) == 0) return false;
  *out = Event{static_cast<EventKind>(at(l, 1)), static_cast<int>(at(l, 2)),
               static_cast<int>(at(l, 3)), static_cast<int>(at(l, 4)), static_cast<int>(at(l, 5))};
  return true;
}

void say_summary() {
  if (state().summary_said || state().mode != Mode::Replay) return;
  state().summary_said = true;
  if (state().differing) state().failed = true;
  std::fprintf(stderr, "replay %s: %lld frames, %lld differ from the recording%s\n",
               state().path.c_str(), state().frames, state().differing, state().failed ? "" : ": as recorded");
}

// ---- The wrapped operations ----

std::uint32_t w_random_seed() {
  if (state().mode == Mode::Record) {
    std::uint32_t v = state().inner->random_seed();
    put('R', {v});
    return v;
  }
  const Line* l = take('R');
  return l ? static_cast<std::uint32_t>(at(l, 0)) : state().inner->random_seed();
}

std::uint32_t w_clock_ms() {
  if (state().mode == Mode::Record) {
    std::uint32_t v = state().inner->clock_ms();
    if (state().clock_pending && state().clock_value == v) {
      ++state().clock_count;
    } else {
      flush_clock();
      state().clock_pending = true;
      state().clock_value = v;
      state().clock_count = 1;
    }
    return v;
  }
  if (state().clock_left > 0) {
    --state().clock_left;
    return static_cast<std::uint32_t>(at(&state().lines[state().next - 1], 0));
  }
  const Line* l = take('C');
  if (!l) return state().inner->clock_ms();
  state().clock_left = at(l, 1) - 1;
  return static_cast<std::uint32_t>(at(l, 0));
}

void w_sleep_ms(std::uint32_t ms) {
  // A replay's clock is the recording's: sleeping would only make it slower.
  if (state().mode == Mode::Record || state().ended) state().inner->sleep_ms(ms);
}

void w_sleep_until(std::uint32_t clock_ms, std::uint32_t margin_us) {
  if (state().mode == Mode::Record || state().ended) state().inner->sleep_until(clock_ms, margin_us);
}

bool w_poll_event(Event* out) {
  if (state().mode == Mode::Record) {
    bool got = state().inner->poll_event(out);
    const Event e = got ? *out : Event{};
    put('E', {event_values_got(got), static_cast<long long>(e.kind), e.key, e.repeat, e.x, e.y});
    return got;
  }
  return got_event('E', out);
}

bool w_wait_event(Event* out) {
  if (state().mode == Mode::Record) {
    bool got = state().inner->wait_event(out);
    const Event e = got ? *out : Event{};
    put('W', {event_values_got(got), static_cast<long long>(e.kind), e.key, e.repeat, e.x, e.y});
    return got;
  }
  return got_event('W', out);
}

void w_post_event(const Event& event) {
  // Replayed, the events the program posts itself come back from the recording.
  if (state().mode == Mode::Record || state().ended) state().inner->post_event(event);
}

bool w_key_down(int vk) {
  if (state().mode == Mode::Record) {
    bool v = state().inner->key_down(vk);
    put('K', {vk, v ? 1 : 0});
    return v;
  }
  const Line* l = take('K');
  return l ? at(l, 1) != 0 : false;
}

Point w_cursor_position() {
  if (state().mode == Mode::Record) {
    Point p = state().inner->cursor_position();
    put('P', {p.x, p.y});
    return p;
  }
  const Line* l = take('P');
  if (!l) return state().inner->cursor_position();
  Point p;
  p.x = static_cast<int>(at(l, 0));
  p.y = static_cast<int>(at(l, 1));
  return p;
}

bool w_read_joystick(int id, JoystickReading* out) {
  if (state().mode == Mode::Record) {
    bool got = state().inner->read_joystick(id, out);
    const JoystickReading r = got ? *out : JoystickReading{};
    put('J', {id, got ? 1 : 0, r.x, r.y, r.buttons});
    return got;
  }
  const Line* l = take('J');
  if (!l || at(l, 1) == 0) return false;
  out->x = static_cast<std::uint32_t>(at(l, 2));
  out->y = static_cast<std::uint32_t>(at(l, 3));
  out->buttons = static_cast<std::uint32_t>(at(l, 4));
  return true;
}

MessageBoxAnswer w_message_box(MessageBoxKind kind, std::string_view title_sjis,
                               std::string_view text_sjis) {
  if (state().mode == Mode::Record) {
    MessageBoxAnswer a = state().inner->message_box(kind, title_sjis, text_sjis);
    put('M', {static_cast<long long>(a)});
    return a;
  }
  // The headless backend keeps the box (its text can be read back); the answer is recorded.
  MessageBoxAnswer fallback = state().inner->message_box(kind, title_sjis, text_sjis);
  const Line* l = take('M');
  return l ? static_cast<MessageBoxAnswer>(at(l, 0)) : fallback;
}

Size w_desktop_size() {
  if (state().mode == Mode::Record) {
    Size s = state().inner->desktop_size();
    put('S', {s.width, s.height});
    return s;
  }
  const Line* l = take('S');
  if (!l) return state().inner->desktop_size();
  Size s;
  s.width = static_cast<int>(at(l, 0));
  s.height = static_cast<int>(at(l, 1));
  return s;
}

int w_desktop_color_depth() {
  if (state().mode == Mode::Record) {
    int d = state().inner->desktop_color_depth();
    put('D', {d});
    return d;
  }
  const Line* l = take('D');
  return l ? static_cast<int>(at(l, 0)) : state().inner->desktop_color_depth();
}

FrameMetrics w_frame_metrics() {
  if (state().mode == Mode::Record) {
    FrameMetrics m = state().inner->frame_metrics();
    put('G', {m.border_x, m.border_y, m.edge_x, m.edge_y, m.dialog_frame_x, m.dialog_frame_y,
              m.caption_y});
    return m;
  }
  const Line* l = take('G');
  if (!l) return state().inner->frame_metrics();
  FrameMetrics m;
  int* fields[] = {&m.border_x, &m.border_y, &m.edge_x, &m.edge_y,
                   &m.dialog_frame_x, &m.dialog_frame_y, &m.caption_y};
  for (std::size_t i = 0; i < 7; ++i) *fields[i] = static_cast<int>(at(l, i));
  return m;
}

LocalTime w_local_time() {
  if (state().mode == Mode::Record) {
    LocalTime t = state().inner->local_time();
    put('T', {t.year, t.month, t.day, t.weekday, t.hour, t.minute, t.second, t.millisecond});
    return t;
  }
  const Line* l = take('T');
  if (!l) return state().inner->local_time();
  LocalTime t;
  int* fields[] = {&t.year, &t.month, &t.day, &t.weekday, &t.hour, &t.minute, &t.second,
                   &t.millisecond};
  for (std::size_t i = 0; i < 8; ++i) *fields[i] = static_cast<int>(at(l, i));
  return t;
}

bool w_audio_open(audio::Mixer* mixer, audio::OutputFormat* got) {
  if (state().mode == Mode::Record) {
    const bool opened = state().inner->audio.open(mixer, got);
    put('A', {opened ? 1 : 0});
    return opened;
  }
  // Replayed, the device opens only where it opened in the recording.
  const Line* l = take('A');
  if (l && at(l, 0) == 0) return false;
  return state().inner->audio.open(mixer, got);
}

Result w_present(const Surface& back, const Rect& src_rect, const Rect& dst_rect) {
  Result r = state().inner->present(back, src_rect, dst_rect);
  const std::uint64_t sum = checksum(back);
  if (state().mode == Mode::Record) {
    put('F', {static_cast<long long>(sum)});
    return r;
  }
  const Line* l = take('F');
  if (!l) return r;
  ++state().frames;
  if (static_cast<std::uint64_t>(at(l, 0)) != sum) {
    if (state().differing == 0)
      std::fprintf(stderr, "replay %s: frame %lld (line %d) differs from the recording\n",
                   state().path.c_str(), state().frames, l->number);
    ++state().differing;
  }
  return r;
}

void w_stop() {
  state().inner->stop();
  if (state().mode == Mode::Record && state().out) {
    flush_clock();
    std::fflush(state().out);
  }
  say_summary();
}

}  // namespace

const Os& wrap(Mode mode, const Os& inner, const std::string& path) {
  if (state().inner) return state().wrapped;
  state().mode = mode;
  state().inner = &inner;
  state().path = path;
  state().wrapped = inner;
  if (mode == Mode::Off) return state().wrapped;
  if (mode == Mode::Record) {
    state().out = std::fopen(path.c_str(), "w");
    if (!state().out) {
      std::fprintf(stderr, "KU_RECORD=%s: %s; not recording\n", path.c_str(), std::strerror(errno));
      state().mode = Mode::Off;
      return state().wrapped;
    }
    std::fputs("ku-replay 1\n", state().out);
    // Written out at the end of the process too (a program may end without stopping the backend).
    std::atexit([] {
      if (!state().out) return;
      flush_clock();
      std::fclose(state().out);
      state().out = nullptr;
    });
  } else if (!load(path)) {
    state().failed = true;
    state().ended = true;
  }
  Os& w = state().wrapped;
  w.random_seed = w_random_seed;
  w.clock_ms = w_clock_ms;
  w.sleep_ms = w_sleep_ms;
  w.sleep_until = w_sleep_until;
  w.poll_event = w_poll_event;
  w.wait_event = w_wait_event;
  w.post_event = w_post_event;
  w.key_down = w_key_down;
  w.cursor_position = w_cursor_position;
  w.read_joystick = w_read_joystick;
  w.message_box = w_message_box;
  w.desktop_size = w_desktop_size;
  w.desktop_color_depth = w_desktop_color_depth;
  w.frame_metrics = w_frame_metrics;
  w.local_time = w_local_time;
  w.present = w_present;
  if (inner.audio.open) w.audio.open = w_audio_open;
  w.stop = w_stop;
  return state().wrapped;
}

int exit_status() {
  say_summary();
  return state().failed ? 1 : 0;
}

}  // namespace platform::replay
