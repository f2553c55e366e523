// MIDI sequencer service over FluidSynth: parses the commands, keeps the one song, renders and notifies.
#include "platform/audio/sequencer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <utility>

#include <sys/stat.h>

#include "platform/audio/midi_file_check.h"
#include "platform/host_path.h"
#include "platform/os.h"

namespace platform::audio {

namespace {

constexpr int kDefaultRate = 48000;
constexpr int kChunkFrames = 256;         // frames per synth call: the end is seen within 5 ms
constexpr std::uint32_t kMaxCatchUpMs = 10000;  // longest stretch one pump renders
constexpr std::size_t kLogLength = 1000;
constexpr int kFlushFrames = 64;              // the synth's own block

// FluidSynth's own messages would go to stderr at every song; the sequencer says what failed
// itself (last_error).
void drop_fluid_message(int, const char*, void*) {}

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Words separated by blanks; a word in double quotes may hold blanks (a double quote is never a
// Shift-JIS trail byte, so the scan is safe on engine text). False for an unclosed quote.
bool split_words(std::string_view text, std::vector<std::string_view>* words) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    if (text[i] == '"') {
      std::size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      words->push_back(text.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    std::size_t end = text.find_first_of(" \t", i);
    if (end == std::string_view::npos) end = text.size();
    words->push_back(text.substr(i, end - i));
    i = end;
  }
  return true;
}

enum class Mode { Closed, Stopped, Playing };

}  // namespace

struct Sequencer::Impl {
  // Commands, pumps and output changes come one at a time (the main thread); `render` guards what
  // the mixing thread touches and is held only briefly.
  std::mutex command;
  mutable std::mutex render;

  // The synthesiser, made at the first open, with its SoundFont.
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  int synth_rate = 0;
  std::string soundfont;
  int loads = 0;

  // The sound output, when one renders this source.
  bool output = false;
  int output_rate = kDefaultRate;

  // The open song.
  Mode mode = Mode::Closed;
  std::string alias;
  std::vector<std::uint8_t> song;
  fluid_player_t* player = nullptr;
  bool at_end = false;   // played to its end and stopped there
  bool notify = false;   // a play with notify waits for the end
  int resume_tick = 0;   // where a stopped song goes on from
  int last_tick = 0;     // the song's end

  // Clock time rendered so far while no output renders (pump).
  std::uint32_t stamp = 0;
  std::uint64_t carry = 0;  // the part of a frame left over, in frames x 1000

  std::vector<int> due;  // notifications waiting to be posted
  std::deque<std::string> log;
  std::string error;
  std::vector<float> scratch = std::vector<float>(2 * kChunkFrames);

  ~Impl() {
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }

  int rate() const { return output ? output_rate : (synth_rate ? synth_rate : kDefaultRate); }

  // --- the synthesiser (command lock held, render lock not) ---------------------------------

  // Makes a synth at `rate` with the first SoundFont that loads; keeps it in the out-parameters.
  int make_synth(int rate, fluid_settings_t** settings_out, fluid_synth_t** synth_out,
                 std::string* font_out) {
    fluid_set_log_function(FLUID_PANIC, drop_fluid_message, nullptr);
    fluid_set_log_function(FLUID_ERR, drop_fluid_message, nullptr);
    fluid_set_log_function(FLUID_WARN, drop_fluid_message, nullptr);
    fluid_set_log_function(FLUID_INFO, drop_fluid_message, nullptr);
    fluid_set_log_function(FLUID_DBG, drop_fluid_message, nullptr);

    fluid_settings_t* s = new_fluid_settings();
    if (s == nullptr) {
      error = "the synthesiser's settings could not be made";
      return kSeqSynthFailed;
    }
    fluid_settings_setnum(s, "synth.sample-rate", rate);
    // The player is timed by the samples rendered, so the song follows the output (or the pump).
    fluid_settings_setstr(s, "player.timing-source", "sample");
    fluid_settings_setint(s, "synth.lock-memory", 0);
    fluid_settings_setint(s, "synth.cpu-cores", 1);
    fluid_synth_t* y = new_fluid_synth(s);
    if (y == nullptr) {
      delete_fluid_settings(s);
      error = "the synthesiser could not be made";
      return kSeqSynthFailed;
    }
    std::string looked;
    for (const std::string& path : soundfont_candidates()) {
      struct stat st;
      bool present = ::stat(path.c_str(), &st) == 0;
      // Only a file that starts as a SoundFont is handed to the loader, which would otherwise
      // try other instrument formats on it and report through its own channels.
      if (present && fluid_is_soundfont(path.c_str()) &&
          fluid_synth_sfload(y, path.c_str(), 1) != FLUID_FAILED) {
        *settings_out = s;
        *synth_out = y;
        *font_out = path;
        ++loads;
        return kSeqOk;
      }
      if (!looked.empty()) looked += ", ";
      looked += path + (present ? " (not a SoundFont)" : "");
    }
    delete_fluid_synth(y);
    delete_fluid_settings(s);
    error = "no General MIDI SoundFont: looked for " + looked +
            "; install timgm6mb-soundfont or set KU_SOUNDFONT";
    return kSeqNoSoundFont;
  }

  int ensure_synth() {
    if (synth != nullptr && synth_rate == rate()) return kSeqOk;
    fluid_settings_t* s = nullptr;
    fluid_synth_t* y = nullptr;
    std::string font;
    int rate_wanted = rate();
    int result = make_synth(rate_wanted, &s, &y, &font);
    if (result != kSeqOk) return result;
    fluid_settings_t* old_settings = nullptr;
    fluid_synth_t* old_synth = nullptr;
    {
      // A song open on the old synth goes on where it was on the new one.
      std::lock_guard<std::mutex> lock(render);
      int tick = mode == Mode::Playing && player ? fluid_player_get_current_tick(player)
                                                 : resume_tick;
      drop_player_locked();
      old_settings = settings;
      old_synth = synth;
      settings = s;
      synth = y;
      synth_rate = rate_wanted;
      soundfont = font;
      if (mode != Mode::Closed) {
        resume_tick = tick;
        player = make_player_locked(resume_tick);
        if (mode == Mode::Playing && player) fluid_player_play(player);
      }
    }
    if (old_synth) delete_fluid_synth(old_synth);
    if (old_settings) delete_fluid_settings(old_settings);
    return kSeqOk;
  }

  // --- the song's player (render lock held) --------------------------------------------------

  // A fresh player over the song's bytes, positioned at `tick` (it reads the file when it plays).
  fluid_player_t* make_player_locked(int tick) {
    fluid_player_t* p = new_fluid_player(synth);
    if (p == nullptr) return nullptr;
    if (fluid_player_add_mem(p, song.data(), song.size()) != FLUID_OK) {
      delete_fluid_player(p);
      return nullptr;
    }
    if (tick > 0) fluid_player_seek(p, tick);
    return p;
  }

  // Every controller back to its power-on value, every voice and effect tail cut off at once.
  // One block is rendered and dropped: the synth applies the cut-offs as it renders, and the
  // song's first block must not carry what was still sounding.
  void silence_locked() {
    fluid_synth_system_reset(synth);
    fluid_synth_all_sounds_off(synth, -1);
    fluid_synth_write_float(synth, kFlushFrames, scratch.data(), 0, 2, scratch.data(), 1, 2);
  }

  void drop_player_locked() {
    if (player == nullptr) return;
    delete_fluid_player(player);
    player = nullptr;
    // Notes the player left sounding fade out as if released.
    fluid_synth_all_notes_off(synth, -1);
  }

  // The song reached its end during the last render: the tick of its last end of track. (The
  // synth's player itself reports done only once every note has rung out, seconds later.)
  void check_end_locked() {
    if (mode != Mode::Playing || player == nullptr) return;
    if (fluid_player_get_current_tick(player) < last_tick &&
        fluid_player_get_status(player) != FLUID_PLAYER_DONE) {
      return;
    }
    fluid_player_stop(player);
    mode = Mode::Stopped;
    at_end = true;
    if (notify) {
      notify = false;
      due.push_back(kNotifySuccessful);
    }
  }

  // Renders `frames` into the scratch buffer, chunk by chunk, handing each chunk to `use`; with
  // `until_end` it stops once the song has ended.
  template <typename Use>
  void render_chunks_locked(int frames, bool until_end, Use use) {
    while (frames > 0 && !(until_end && mode != Mode::Playing)) {
      int n = std::min(frames, kChunkFrames);
      fluid_synth_write_float(synth, n, scratch.data(), 0, 2, scratch.data(), 1, 2);
      use(scratch.data(), n);
      check_end_locked();
      frames -= n;
    }
  }

  // A pending play notification ends another way.
  void end_notify_locked(int code) {
    if (!notify) return;
    notify = false;
    due.push_back(code);
  }

  // --- the commands (command lock held) -----------------------------------------------------

  int open(const std::vector<std::string_view>& w) {
    if (w.size() < 2) return kSeqBadParameter;
    std::string_view name = w[1];
    std::string_view new_alias = name;
    for (std::size_t i = 2; i < w.size(); i += 2) {
      if (i + 1 >= w.size()) return kSeqBadParameter;
      if (same_word(w[i], "type")) {
        if (!same_word(w[i + 1], "sequencer")) return kSeqBadParameter;
      } else if (same_word(w[i], "alias")) {
        new_alias = w[i + 1];
      } else {
        return kSeqBadParameter;
      }
    }
    {
      std::lock_guard<std::mutex> lock(render);
      if (mode != Mode::Closed) return kSeqAlreadyOpen;
    }

    // The file, read whole within the size limit, then checked before the synth sees it.
    MidiFileLimits limits;
    std::string path = host_path(name);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
      error = "cannot open the MIDI file " + path;
      return kSeqFileNotFound;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t got;
    bool too_big = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
      if (bytes.size() + got > limits.max_bytes) {
        too_big = true;
        break;
      }
      bytes.insert(bytes.end(), buffer, buffer + got);
    }
    std::fclose(file);
    if (too_big) {
      error = path + ": larger than the limit";
      return kSeqBadFile;
    }
    MidiFileCheck check = check_midi_file(bytes.data(), bytes.size(), limits);
    if (!check.ok) {
      error = path + ": " + check.problem;
      return kSeqBadFile;
    }
    int result = ensure_synth();
    if (result != kSeqOk) return result;

    std::lock_guard<std::mutex> lock(render);
    song = std::move(bytes);
    last_tick = static_cast<int>(check.last_tick);
    alias = std::string(new_alias);
    // A new song starts from the synth's power-on state and from silence, whatever the last one
    // left set or ringing (the reset alone leaves sounding voices and the reverb's tail).
    silence_locked();
    resume_tick = 0;
    player = make_player_locked(0);
    if (player == nullptr) {
      song.clear();
      error = "the synthesiser's player could not be made";
      return kSeqSynthFailed;
    }
    mode = Mode::Stopped;
    at_end = false;
    notify = false;
    error.clear();
    return kSeqOk;
  }

  // The command's second word names the open song.
  int check_alias_locked(const std::vector<std::string_view>& w) const {
    if (w.size() < 2) return kSeqBadParameter;
    return mode != Mode::Closed && same_word(w[1], alias) ? kSeqOk : kSeqNotOpen;
  }

  int seek(const std::vector<std::string_view>& w) {
    std::lock_guard<std::mutex> lock(render);
    if (int code = check_alias_locked(w)) return code;
    if (w.size() != 4 || !same_word(w[2], "to") || !same_word(w[3], "start")) {
      return kSeqBadParameter;
    }
    end_notify_locked(kNotifyAborted);
    drop_player_locked();
    resume_tick = 0;
    player = make_player_locked(0);
    mode = Mode::Stopped;
    at_end = false;
    return player ? kSeqOk : kSeqSynthFailed;
  }

  int play(const std::vector<std::string_view>& w) {
    std::lock_guard<std::mutex> lock(render);
    if (int code = check_alias_locked(w)) return code;
    bool with_notify = false;
    for (std::size_t i = 2; i < w.size(); ++i) {
      if (!same_word(w[i], "notify")) return kSeqBadParameter;
      with_notify = true;
    }
    end_notify_locked(kNotifySuperseded);
    notify = with_notify;
    // At its end a song has nothing left to play: the play is over at once.
    if (at_end) {
      end_notify_locked(kNotifySuccessful);
      return kSeqOk;
    }
    if (player == nullptr) return kSeqSynthFailed;
    if (mode != Mode::Playing) {
      fluid_player_play(player);
      mode = Mode::Playing;
      stamp = os().clock_ms();
      carry = 0;
    }
    return kSeqOk;
  }

  int stop(const std::vector<std::string_view>& w) {
    std::lock_guard<std::mutex> lock(render);
    if (int code = check_alias_locked(w)) return code;
    if (w.size() != 2) return kSeqBadParameter;
    end_notify_locked(kNotifyAborted);
    if (mode == Mode::Playing) {
      // A later play goes on from here, on a fresh player placed at this tick.
      resume_tick = player ? fluid_player_get_current_tick(player) : resume_tick;
      drop_player_locked();
      player = make_player_locked(resume_tick);
      mode = Mode::Stopped;
    }
    return kSeqOk;
  }

  int close(const std::vector<std::string_view>& w) {
    std::lock_guard<std::mutex> lock(render);
    if (int code = check_alias_locked(w)) return code;
    if (w.size() != 2) return kSeqBadParameter;
    end_notify_locked(kNotifyAborted);
    close_locked();
    return kSeqOk;
  }

  void close_locked() {
    drop_player_locked();
    mode = Mode::Closed;
    alias.clear();
    song.clear();
    song.shrink_to_fit();
    at_end = false;
    resume_tick = 0;
  }

  int status(const std::vector<std::string_view>& w, char* reply, std::size_t reply_size) {
    std::lock_guard<std::mutex> lock(render);
    if (int code = check_alias_locked(w)) return code;
    if (w.size() != 3 || !same_word(w[2], "mode")) return kSeqBadParameter;
    std::string_view answer = mode == Mode::Playing ? "playing" : "stopped";
    if (reply == nullptr) return kSeqOk;
    if (reply_size < answer.size() + 1) return kSeqReplyTooSmall;
    answer.copy(reply, answer.size());
    reply[answer.size()] = '\0';
    return kSeqOk;
  }

  int run(std::string_view command, char* reply, std::size_t reply_size) {
    std::vector<std::string_view> w;
    if (!split_words(command, &w)) return kSeqBadParameter;
    if (w.empty()) return kSeqUnknownCommand;
    if (same_word(w[0], "open")) return open(w);
    if (same_word(w[0], "seek")) return seek(w);
    if (same_word(w[0], "play")) return play(w);
    if (same_word(w[0], "stop")) return stop(w);
    if (same_word(w[0], "close")) return close(w);
    if (same_word(w[0], "status")) return status(w, reply, reply_size);
    return kSeqUnknownCommand;
  }

  void post_due() {
    std::vector<int> codes;
    {
      std::lock_guard<std::mutex> lock(render);
      codes.swap(due);
    }
    for (int code : codes) {
      Event event;
      event.kind = EventKind::MusicNotify;
      event.key = code;
      os().post_event(event);
    }
  }
};

Sequencer::Sequencer() : impl_(std::make_unique<Impl>()) {}
Sequencer::~Sequencer() = default;

int Sequencer::send(std::string_view command, char* reply, std::size_t reply_size) {
  std::lock_guard<std::mutex> lock(impl_->command);
  if (reply != nullptr && reply_size > 0) reply[0] = '\0';
  {
    std::lock_guard<std::mutex> render(impl_->render);
    if (impl_->log.size() == kLogLength) impl_->log.pop_front();
    impl_->log.emplace_back(command);
  }
  int result = impl_->run(command, reply, reply_size);
  impl_->post_due();
  return result;
}

void Sequencer::pump() {
  std::lock_guard<std::mutex> lock(impl_->command);
  Impl& m = *impl_;
  {
    std::lock_guard<std::mutex> render(m.render);
    std::uint32_t now = os().clock_ms();
    std::uint32_t elapsed = now - m.stamp;
    m.stamp = now;
    if (!m.output && m.mode == Mode::Playing && m.synth != nullptr) {
      // The clock time gone by since the last pump, in frames, the fraction carried over; a
      // stretch longer than the catch-up limit (the program was held up) is cut to it.
      elapsed = std::min(elapsed, kMaxCatchUpMs);
      std::uint64_t scaled = std::uint64_t{elapsed} * m.synth_rate + m.carry;
      int frames = static_cast<int>(scaled / 1000);
      m.carry = scaled % 1000;
      m.render_chunks_locked(frames, true, [](const float*, int) {});
    }
  }
  m.post_due();
}

void Sequencer::set_output(bool rendering, int rate) {
  std::lock_guard<std::mutex> lock(impl_->command);
  Impl& m = *impl_;
  {
    std::lock_guard<std::mutex> render(m.render);
    m.output = rendering;
    if (rendering && rate > 0) m.output_rate = rate;
    m.stamp = os().clock_ms();
    m.carry = 0;
  }
  // A synth already made at another rate is made again at the output's (the song goes on).
  if (m.synth != nullptr && m.synth_rate != m.rate()) m.ensure_synth();
}

void Sequencer::render_add(float* stereo, int frames, int rate) {
  Impl& m = *impl_;
  std::lock_guard<std::mutex> lock(m.render);
  if (!m.output || m.synth == nullptr || rate != m.synth_rate) return;
  // A closed song is silent at once; a stopped one adds its ringing notes until they have faded.
  if (m.mode == Mode::Closed) return;
  if (m.mode != Mode::Playing && fluid_synth_get_active_voice_count(m.synth) == 0) return;
  m.render_chunks_locked(frames, false, [&](const float* chunk, int n) {
    for (int i = 0; i < 2 * n; ++i) stereo[i] += chunk[i];
    stereo += 2 * n;
  });
}

std::vector<std::string> Sequencer::command_log() const {
  std::lock_guard<std::mutex> lock(impl_->render);
  return {impl_->log.begin(), impl_->log.end()};
}

void Sequencer::clear_command_log() {
  std::lock_guard<std::mutex> lock(impl_->render);
  impl_->log.clear();
}

std::string Sequencer::last_error() const {
  std::lock_guard<std::mutex> lock(impl_->render);
  return impl_->error;
}

void Sequencer::reset() {
  std::lock_guard<std::mutex> lock(impl_->command);
  Impl& m = *impl_;
  std::lock_guard<std::mutex> render(m.render);
  m.notify = false;
  m.close_locked();
  if (m.synth) m.silence_locked();
  m.due.clear();
  m.log.clear();
  m.error.clear();
  m.output = false;
  m.output_rate = kDefaultRate;
  m.stamp = os().clock_ms();
  m.carry = 0;
}

std::string Sequencer::soundfont() const {
  std::lock_guard<std::mutex> lock(impl_->render);
  return impl_->soundfont;
}

int Sequencer::soundfont_loads() const {
  std::lock_guard<std::mutex> lock(impl_->render);
  return impl_->loads;
}

void Sequencer::unload() {
  reset();
  std::lock_guard<std::mutex> lock(impl_->command);
  Impl& m = *impl_;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  {
    std::lock_guard<std::mutex> render(m.render);
    std::swap(settings, m.settings);
    std::swap(synth, m.synth);
    m.synth_rate = 0;
    m.soundfont.clear();
  }
  if (synth) delete_fluid_synth(synth);
  if (settings) delete_fluid_settings(settings);
}

Sequencer& sequencer() {
  // Never destroyed: a mixing thread may still hold it while the process ends.
  static Sequencer* const instance = new Sequencer;
  return *instance;
}

std::vector<std::string> soundfont_candidates() {
  const char* named = std::getenv("KU_SOUNDFONT");
  if (named != nullptr && named[0] != '\0') return {named};
  return {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
          "/usr/share/sounds/sf2/default-GM.sf2"};
}

}  // namespace platform::audio
