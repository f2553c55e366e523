// A streamed sound: music from the sound pack through a four-second ring, with an intro that
// plays once and a loop point after it; its position drawn on a bar.
#include <algorithm>

#include "ku/draw.h"
#include "ku/sound.h"
#include "ku/system.h"
#include "scenes.h"

namespace gallery {

namespace {

// The music's layout as gallery_assets wrote it: 22050 Hz, stereo, 16 bits; 2 s of intro, 6 s
// of loop.
constexpr std::uint32_t kBytesPerSecond = 22050 * 4;
constexpr std::uint32_t kLoopOffset = 2 * kBytesPerSecond;
constexpr std::uint32_t kRing = 4 * kBytesPerSecond;

int number = -1;
MeterSource music;
Meter meter;
// The position in the music, followed from the ring's play position (GetPosition) frame by frame.
std::uint32_t data_position = 0;
std::uint32_t last_ring = 0;
int mode = 0;  // 0 stopped, 1 once, 2 looping
int loops = 0;
bool paused = false;
const char* last_call = "";

void scene_open() {
  kuSound::SetPack("gallery\\sounds.pak");
  number = kuSound::LoadStream("MUSIC.WAV", static_cast<int>(kLoopOffset));
  meter_load(music, "gallery\\sndpack\\MUSIC.WAV", number);
  meter = Meter{};
  mode = 0;
  loops = 0;
  paused = false;
  data_position = last_ring = 0;
  last_call = "";
}

void scene_close() {
  if (number >= 0) kuSound::ReleaseObject(number);
  number = -1;
}

void start(int how) {
  if (how == 2) kuSound::PlayLoop(number, kuSound::kAllMix);
  else kuSound::Play(number, kuSound::kAllMix);
  mode = how;
  loops = 0;
  paused = false;
  data_position = 0;
  last_ring = 0;
}

void scene_frame() {
  if (pressed('L')) { start(2); last_call = "kuSound::PlayLoop(n, -1)"; }
  if (pressed('P')) { start(1); last_call = "kuSound::Play(n, -1)"; }
  if (pressed('S')) { kuSound::Stop(number, kuSound::kAllMix); mode = 0; last_call = "kuSound::Stop(n, -1)"; }
  if (pressed('A') && mode) { kuSound::Pause(number, kuSound::kAllMix); paused = !paused; last_call = "kuSound::Pause(n, -1)"; }
  if (pressed(kuSystem::kVkLeft)) { kuSound::AddPan(number, -10, -1); music.pan = std::max(-10000, music.pan - 1000); }
  if (pressed(kuSystem::kVkRight)) { kuSound::AddPan(number, 10, -1); music.pan = std::min(10000, music.pan + 1000); }
  if (pressed('Z')) { kuSound::AddVolume(number, -3, -1); music.volume_db = std::max(-100, music.volume_db - 3); }
  if (pressed('X')) { kuSound::AddVolume(number, 3, -1); music.volume_db = std::min(0, music.volume_db + 3); }
  // Kept fed once per frame (the gallery's frame loop calls kuSound::Streaming after the scene).
  std::uint32_t ring = kuSound::GetPosition(number);
  std::uint32_t step = (ring + kRing - last_ring) % kRing;
  // A jump back is the ring rewound (a stop), not a move.
  if (mode == 0 || paused || step > kRing / 2) step = 0;
  last_ring = ring;
  data_position += step;
  if (music.data_bytes > kLoopOffset && data_position >= music.data_bytes) {
    if (mode == 2) {
      data_position = kLoopOffset + (data_position - music.data_bytes);
      ++loops;
    } else {
      data_position = music.data_bytes;
      mode = 0;
    }
  }
  meter_begin(meter);
  meter_add_at(meter, music, data_position, step > 0);

  kuDraw::BlitOpaque(0, 0, pictures.busy, 0, 0, 800, 600);
  caption("ストリーム  kuSound::LoadStream / Streaming / Play / PlayLoop",
          "L loop, P once, S stop, A pause, Left/Right pan, Z/X volume");
  panel(20, 66, 660, 566);
  text_begin(14);
  text(36, 76, "kuSound::SetPack(\"gallery\\\\sounds.pak\");");
  text(36, 96, "kuSound::LoadStream(\"MUSIC.WAV\", %u) = sound %d   (loop offset: 2 s)", kLoopOffset, number);
  text(36, 116, "kuSound::Streaming() every frame; last call: %s", last_call);
  // The bar: the intro, the looping part, the loop point and the position.
  const int bx = 40, by = 170, bw = 600, bh = 40;
  const std::uint32_t total = std::max<std::uint32_t>(music.data_bytes, 1);
  const int loop_x = bx + static_cast<int>(static_cast<long long>(bw) * kLoopOffset / total);
  kuDraw::Rectangle(bx, by, loop_x, by + bh, 0x74423F, kWhite, 1);
  kuDraw::Rectangle(loop_x, by, bx + bw, by + bh, 0x82603F, kWhite, 1);
  kuDraw::Line(loop_x, by - 10, loop_x, by + bh + 10, kYellow, 3);
  const int px = bx + static_cast<int>(static_cast<long long>(bw) * data_position / total);
  kuDraw::Rectangle(px - 2, by - 6, px + 3, by + bh + 6, kGreen, kGreen, 1);
  text(bx, by + bh + 14, "intro 0 - %u", kLoopOffset);
  text(loop_x + 8, by + bh + 14, "loop point %u - %u (end)", kLoopOffset, music.data_bytes);
  text(36, 270, "music position %u bytes = %.2f s   %s   loops %d", data_position,
       data_position / double(kBytesPerSecond),
       mode == 0 ? "stopped" : paused ? "paused" : mode == 1 ? "playing once" : "looping", loops);
  text(36, 292, "ring (4 s) play position kuSound::GetPosition = %u of %u", ring, kRing);
  text(36, 314, "volume %d dB  pan %d", music.volume_db, music.pan);
  text_color(kGrey);
  text(36, 350, "The music position is followed from the ring position frame by frame.");
  text_end();
  meter_draw(meter, 690, 120, 420);
}

}  // namespace

const Scene kStreamScene = {"ストリーム", "a streamed sound with an intro and a loop point", scene_open,
                            scene_frame, scene_close};

}  // namespace gallery
