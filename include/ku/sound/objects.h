// kuSound: the sound device, the table of 70 sound objects, playback controls, echoes, system sounds.
#pragma once

#include <cstdint>
#include <vector>

namespace kuSound {

constexpr int kObjects = 70;     // sound numbers 0 to 69
constexpr int kMixBuffers = 10;  // mix indices 0 to 9
constexpr int kNameLength = 30;  // characters of a name, without its terminator

// Mix indices: 0 to 9 that buffer; kNextMix the one the next round-robin play uses; any other
// negative value (kAllMix) every buffer of the object (for Play and PlayLoop: the next one,
// advancing the cursor).
constexpr int kNextMix = -2;
constexpr int kAllMix = -1;

// Device. Init: 1 when the sound device opened, 0 when there is none (every operation is then
// silent and loads return -1). Release gives the device back and keeps the table's names and
// settings; Restore opens it again and reloads every object in use under its number.
int Init();
void Release();
void Restore();
// Output format: channels, a rate code (8, 11, 22, 44 for 8000 ... 44100 Hz, anything else in
// Hz) and bits per sample; 1 on success or without a device.
int SelectFormat(int channels, int rate, int bits);
// The table's start state (the display set-up sets it right after Init).
void ClearTable();
// Everything back to the start values, the device closed: for tests that run many cases.
void Reset();

// A WAV file as the engine keeps it: the 18-byte wave-format record (tag, channels, rate,
// average bytes per second, block align, bits, extra size) followed by its extra bytes, and the
// contents of the "data" chunk.
struct Wave {
  std::vector<std::uint8_t> format;
  std::vector<std::uint8_t> samples;
};
// 0 on success, 1 on failure (both blocks then empty). `path` is used as it is.
int ReadWave(const char* path, Wave* out);

// Loading: name relative to the program directory; |mix| mix buffers (0 gives one); a mix of
// 1, 0 or below leaves the echo unavailable. Returns the sound number or -1.
int LoadObject(const char* name, int mix);
void ReleaseObject(int number);

// Playback controls (sound number first, mix index last). Frequencies step by 100 Hz within
// 100 ... 100000 Hz, volumes by 1 dB within -100 ... 0 dB, pans by 1 dB within -100 ... 100 dB.
void Play(int number, int mix);
void PlayLoop(int number, int mix);
void Stop(int number, int mix);
void Pause(int number, int mix);
void AddFrequency(int number, int step, int mix);
void SetFrequency(int number, int step, int mix);
void ResetFrequency(int number, int mix);
void AddVolume(int number, int db, int mix);
void SetVolume(int number, int db, int mix);
void ResetVolume(int number, int mix);
void AddPan(int number, int step, int mix);
void SetPan(int number, int step, int mix);
void ResetPan(int number, int mix);
void PanLeft(int number, int mix);
void PanRight(int number, int mix);
// Play position in bytes of mix buffer 0 (0 for a number not in use).
std::uint32_t GetPosition(int number);

// Echo drivers, called once per frame while an echo runs (after a Play with kNextMix).
void Echo(int number, int interval_ms, int count, int attenuation_db);
void EchoPan(int number, int interval_ms, int count, int attenuation_db, int sweep);

// System sounds: a short tone (the platform's beep without a device), and a WAV file played to
// its end through the device (`file` taken as it is), with Release and Restore around it.
void Beep();
void PlaySystem(const char* file);

}  // namespace kuSound
