// kuSound's streamed sounds: a four-second ring refilled chunk by chunk from a sound pack.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ku/system.h"
#include "sound/pack_scan.h"
#include "sound/sound_state.h"

namespace kuSound {

namespace {

constexpr std::uint32_t kStreamedSeconds = 5;  // shorter sounds are loaded whole
constexpr std::int32_t kNoWrap = -1;

// Reads `bytes` from the pack at `offset` into `out`; false when the file cannot be positioned
// there. A read cut short by the end of the file leaves the rest of the chunk silent.
bool read_chunk(PackFile& pack, std::uint32_t offset, std::uint32_t bytes,
                std::vector<std::uint8_t>* out, std::uint8_t silence) {
  if (!pack.seek(offset)) return false;
  out->assign(bytes, silence);
  const std::uint64_t there = std::min<std::uint64_t>(bytes, pack.remaining());
  pack.read(out->data(), there);
  return true;
}

}  // namespace

int LoadStream(const char* name, int loop_offset) {
  const char* context = "kuSound::LoadStream";
  // 1. No device: no stream.
  if (!usable()) return -1;
  if (!name) name = "";
  // 2. A slot.
  const int slot = claim_slot(context, name, "ファイル名が長すぎます");
  if (slot < 0) return -1;
  SoundObject& object = sound.objects[slot];
  StreamRecord stream;
  // 3. The current pack, whose path the stream keeps.
  copy_bounded(stream.pack_path, kStreamPathBuffer, sound.pack_path);
  PackFile pack;
  if (stream.pack_path[0] == '\0' || !pack.open(stream.pack_path)) {
    kuSystem::Error(context, "パックファイル名が指定されていません", 0);
    return -1;
  }
  // 4. The entry and its format block.
  PackEntry entry;
  Wave wave;
  if (!find_entry(pack, name, &entry)) {
    kuSystem::Error(context, "WAVEファイルを読み込めません", 0);
    return -1;
  }
  wave.format.resize(entry.format_size);
  if (!pack.read(wave.format.data(), entry.format_size)) {
    kuSystem::Error(context, "WAVEファイルを読み込めません", 0);
    return -1;
  }
  stream.data_size = entry.data_size;
  platform::audio::PcmFormat format;
  const bool playable = pcm_format(wave.format, &format);
  const std::uint32_t per_second = playable ? read_u32(&wave.format[8]) : 0;
  // A format the device cannot play, or whose bytes per second are not whole frames, makes no
  // ring (its chunk arithmetic would split frames).
  if (!playable || per_second == 0 || per_second % format.block_align() != 0 ||
      per_second > platform::audio::kMaxBufferBytes / 4) {
    kuSystem::Error(context, "サウンドバッファが生成できません", 0);
    return -1;
  }
  // 5. Under five seconds: an ordinary pack object with one buffer.
  if (stream.data_size / per_second < kStreamedSeconds) {
    pack.close();
    return LoadPack(name, 1);
  }
  // 6. Ring of four seconds, the first half filled now. The loop offset is taken to a whole
  // frame (an odd byte would swap channels or split samples); one at or past the end loops to
  // the start.
  const std::uint32_t align = static_cast<std::uint32_t>(format.block_align());
  std::uint32_t loop = loop_offset > 0 ? static_cast<std::uint32_t>(loop_offset) : 0;
  loop -= loop % align;
  if (loop >= stream.data_size) loop = 0;
  stream.buffer_size = 4 * per_second;
  stream.half_size = stream.buffer_size / 2;
  stream.chunk_start = 0;
  stream.write_position = stream.half_size;
  stream.start = static_cast<std::uint32_t>(pack.position);
  stream.loop_position = stream.start + loop;
  // Silence of the format: the zero of unsigned 8-bit samples is 0x80.
  stream.silence = format.bits == 8 ? 0x80 : 0x00;
  std::vector<std::uint8_t> chunk;
  read_chunk(pack, stream.start, stream.half_size, &chunk, stream.silence);
  stream.read_position = stream.start + stream.half_size;
  stream.consumed = stream.half_size;
  stream.wrap_mark = kNoWrap;
  stream.last_play_position = 0;
  stream.end_countdown = 0;
  object.mix_count = 1;
  object.echo_state = -1;
  if (!sound.reloading) object.next_mix = 0;
  // 7. The ring buffer, its first half filled; the second stays silent until the first refill.
  MixBuffer& m = object.mix[0];
  m.buffer = mixer().create_buffer(format, stream.buffer_size);
  if (m.buffer == kNoBuffer) {
    kuSystem::Error(context, "サウンドバッファが生成できません", 0);
    return -1;
  }
  write_buffer(m.buffer, 0, chunk.data(), stream.half_size);
  // 8. Settings.
  if (sound.reloading) {
    mixer().set_volume(m.buffer, m.volume);
    mixer().set_frequency(m.buffer, m.frequency);
    mixer().set_pan(m.buffer, m.pan);
  } else {
    m.frequency = mixer().frequency(m.buffer);
    object.base_frequency = m.frequency;
    m.volume = 0;
    m.pan = 0;
  }
  // 9. In use.
  object.stream = stream;
  object.in_use = 1;
  object.from_pack = 1;
  if (!sound.reloading) copy_bounded(object.name, kNameLength + 1, name);
  return slot;
}

int ResetStream(int number) {
  const char* context = "kuSound::ResetStream";
  if (!usable()) return 0;
  SoundObject* object = object_in_use(number);
  if (!object || object->stream.data_size == 0) return 0;
  StreamRecord& s = object->stream;
  PackFile pack;
  if (!pack.open(s.pack_path)) return kuSystem::Error(context, "パックファイル名が指定されていません", 0);
  std::vector<std::uint8_t> chunk;
  if (!read_chunk(pack, s.start, s.half_size, &chunk, s.silence))
    return kuSystem::Error(context, "ストリーミング再生できません", 0);
  s.chunk_start = 0;
  s.write_position = s.half_size;
  s.read_position = s.start + s.half_size;
  s.consumed = s.half_size;
  s.wrap_mark = kNoWrap;
  s.last_play_position = 0;
  s.end_countdown = 0;
  write_buffer(object->mix[0].buffer, 0, chunk.data(), s.half_size);
  return 1;
}

int Streaming() {
  const char* context = "kuSound::Streaming";
  if (!usable()) return 0;
  for (int number = 0; number < kObjects; ++number) {
    SoundObject& object = sound.objects[number];
    if (!object.in_use || object.stream.data_size == 0) continue;
    const BufferId ring = object.mix[0].buffer;
    if (!mixer().playing(ring)) continue;
    StreamRecord& s = object.stream;
    // 1-2. Refill once the play position has entered the newest chunk.
    const std::uint32_t p = mixer().position(ring);
    const std::uint32_t w = s.chunk_start;
    bool refill;
    if (s.wrap_mark == kNoWrap) {
      refill = p >= w || p < s.last_play_position;
    } else {
      const std::uint32_t m = static_cast<std::uint32_t>(s.wrap_mark);
      refill = w < m ? (w <= p && p < m) : p >= w;
    }
    if (!refill) continue;
    // 3-4.
    s.last_play_position = p;
    if (s.end_countdown > 0 && --s.end_countdown == 0) {
      Stop(number, -1);
      continue;
    }
    // 5-7. One chunk; the end of the data comes in two similar chunks, not a chunk and a sliver.
    PackFile pack;
    if (!pack.open(s.pack_path)) return kuSystem::Error(context, "パックファイル名が指定されていません", 0);
    std::uint32_t n = s.half_size;
    if (s.consumed + n > s.data_size) {
      n = s.data_size - s.consumed;
    } else if (s.data_size - (s.consumed + n) < n) {
      n = (s.data_size - s.consumed) >> 1;
    }
    std::vector<std::uint8_t> chunk;
    if (!read_chunk(pack, s.read_position, n, &chunk, s.silence))
      return kuSystem::Error(context, "ストリーミング再生できません", 0);
    s.read_position += n;
    s.consumed += n;
    // 8. Past the last byte: on from the loop position; a play without looping counts down.
    if (s.consumed >= s.data_size) {
      s.read_position = s.loop_position;
      s.consumed = s.loop_position - s.start;
      if (!object.last_play_looped) s.end_countdown = 2;
    }
    // 9. Into the ring at the write position; the last refill of a play writes silence (the
    // format's own: zero bytes would be a full negative step in 8-bit samples).
    if (s.end_countdown == 1) std::fill(chunk.begin(), chunk.end(), s.silence);
    write_buffer(ring, s.write_position, chunk.data(), n);
    // 10.
    s.wrap_mark = s.write_position < s.chunk_start ? static_cast<std::int32_t>(p) : kNoWrap;
    s.chunk_start = s.write_position;
    s.write_position += n;
    if (s.write_position >= s.buffer_size) s.write_position -= s.buffer_size;
  }
  return 1;
}

}  // namespace kuSound
