// A window that plays a sound through the sound device and ends by itself: the real-window test
// of the sound engine. It loads tone.wav from beside the program (sound number 0, or -1 without
// a device), plays it at the first frame, shows and logs (DEBUG.TXT) the number and the play
// position the device has reached by frame 30, and quits after 90 frames.
#include "ku/draw.h"
#include "ku/sound.h"
#include "ku/system.h"

namespace {

int tone = -1;
int frames = 0;

void bootstrap() {
  kuDraw::Screen(800, 600, 1);
  tone = kuSound::LoadObject("tone.wav", 2);
  kuSystem::Log("sound_game: tone %d", tone);
  kuSystem::SetFrameRate(75);
  kuSystem::shell.scene = 1;
  kuSystem::shell.prev_scene = 0;
}

void frame() {
  if (frames == 0) kuSound::Play(tone, -1);
  kuDraw::Clear();
  kuDraw::Print(16, 16, "tone %d, frame %d, position %u", tone, frames, kuSound::GetPosition(tone));
  kuDraw::Flip();
  ++frames;
  if (frames == 30) kuSystem::Log("sound_game: position at frame 30: %u", kuSound::GetPosition(tone));
  if (frames == 90) kuSystem::Quit();
}

}  // namespace

int main(int argc, char** argv) { return kuSystem::Main(argc, argv, {bootstrap, frame}); }
