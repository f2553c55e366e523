// State of kuSound: the device, the table of sound objects with their mix buffers and streams.
#pragma once

#include <cstdint>
#include <string>

#include "ku/sound.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"

namespace kuSound {

using BufferId = platform::audio::Mixer::BufferId;
constexpr BufferId kNoBuffer = -1;

constexpr int kPackPathBuffer = 256;    // the current pack path
constexpr int kStreamPathBuffer = 259;  // a stream's own copy of it
constexpr int kEntryNameBuffer = 128;   // an entry name in a pack, with its zero byte

struct MixBuffer {
  BufferId buffer = kNoBuffer;
  int volume = 0;               // hundredths of a decibel, -10000 ... 0
  std::uint32_t frequency = 0;  // Hz
  int pan = 0;                  // hundredths of a decibel, -10000 ... 10000
  std::uint32_t paused_position = 0;
};

// A streamed object's ring buffer and where in its pack entry reading has got to. Offsets
// named "start", "loop position" and "read position" are pack-file offsets; "chunk start" and
// "write position" are ring offsets.
struct StreamRecord {
  std::uint32_t start = 0;
  std::uint32_t loop_position = 0;
  std::uint32_t read_position = 0;
  std::uint32_t data_size = 0;  // non-zero exactly for a streamed object
  std::uint32_t consumed = 0;
  std::uint32_t chunk_start = 0;
  std::uint32_t write_position = 0;
  std::uint32_t half_size = 0;
  std::uint32_t buffer_size = 0;
  std::int32_t wrap_mark = -1;
  std::uint32_t last_play_position = 0;
  std::uint8_t end_countdown = 0;
  std::uint8_t silence = 0;  // the byte a silent sample is made of (0x80 for 8-bit, else 0)
  char pack_path[kStreamPathBuffer] = {};
};

struct SoundObject {
  int in_use = 0;
  int mix_count = 1;
  int next_mix = 0;
  int echo_state = -1;
  float echo_timer = 0.0f;
  float echo_pan = 0.0f;
  int echo_pan_direction = 0;
  int echo_loops = 0;
  int last_play_looped = 0;
  std::uint32_t base_frequency = 0;
  char name[kNameLength + 1] = {};
  int from_pack = 0;
  StreamRecord stream;
  MixBuffer mix[kMixBuffers];
};

struct SoundEngine {
  int ready = 0;              // a device opened at the last Init
  bool device_open = false;   // between Init and Release: buffers may be made and played
  int reloading = 0;          // Restore or SelectFormat is reloading the table
  int current_slot = 0;       // the sound number a loader fills while reloading
  SoundObject objects[kObjects];
  char pack_path[kPackPathBuffer] = {};
  BufferId beep = kNoBuffer;  // the tone Beep plays
};

extern SoundEngine sound;

// The one mixer: it outlives device openings (music sources stay attached to it).
platform::audio::Mixer& mixer();

// The backend's sound device (os().audio). open_device is false when the backend has none (its
// fields are null) or the device cannot be opened; close_device closes what open_device opened
// (through the same backend) and is harmless when nothing is open.
bool open_device(platform::audio::OutputFormat* got);
void close_device();

// Whether operations may touch the device: ready and not given back by Release.
inline bool usable() { return sound.ready && sound.device_open; }
// The object behind a sound number, or null for a number outside 0-69 or not in use.
SoundObject* object_in_use(int number);

// Shared by the loaders (objects, packs, streams).
// The lowest free sound number, or -1.
int free_slot();
// The slot a load fills: while reloading, the one the reload loop preset; otherwise the lowest
// free one, after checking the name's length. -1, with the error reported, when there is none.
int claim_slot(const char* context, const char* name, const char* too_long);
// Copies `text` into a field of `size` bytes, cut at a character boundary.
void copy_bounded(char* field, int size, const char* text);
// Fills `slot` from a WAV's format and samples with |mix| identical buffers (at least one) and
// marks it in use; on failure reports `context`'s "サウンドバッファが生成できません", leaves the
// object free and returns -1.
int fill_object(int slot, const char* name, const Wave& wave, int mix, int from_pack,
                const char* context);
// Reads a format block into the mixer's terms; false when it is not 8- or 16-bit PCM.
bool pcm_format(const std::vector<std::uint8_t>& format, platform::audio::PcmFormat* out);
// Writes `data` into a buffer at `offset` through a lock; false when the lock fails.
bool write_buffer(BufferId buffer, std::uint32_t offset, const std::uint8_t* data,
                  std::uint32_t bytes);
// Gives the object's mix buffers back to the device and clears their handles.
void drop_buffers(SoundObject& object);
// The beep's tone in a buffer of its own (kNoBuffer when the device refuses it).
BufferId make_beep();
// Reloads every object in use under its number (Restore, SelectFormat).
void reload_table();

// Little-endian fields of a format block.
std::uint16_t read_u16(const std::uint8_t* p);
std::uint32_t read_u32(const std::uint8_t* p);

}  // namespace kuSound
