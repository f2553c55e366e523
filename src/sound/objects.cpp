// kuSound's sound objects: loading a WAV into identical mix buffers, and freeing them.
#include <algorithm>
#include <cstring>
#include <string>

#include "ku/system.h"
#include "platform/sjis.h"
#include "sound/sound_state.h"

namespace kuSound {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

int free_slot() {
  for (int number = 0; number < kObjects; ++number)
    if (!sound.objects[number].in_use) return number;
  return -1;
}

int claim_slot(const char* context, const char* name, const char* too_long) {
  // While reloading, the slot is the one the reload loop preset and the name is already known.
  if (sound.reloading) return sound.current_slot;
  if (std::strlen(name) > kNameLength) {
    kuSystem::Error(context, too_long, 0);
    return -1;
  }
  const int slot = free_slot();
  if (slot < 0) kuSystem::Error(context, "オブジェクト数が多過ぎます", 0);
  return slot;
}

void copy_bounded(char* field, int size, const char* text) {
  // Whole characters only: a double-byte pair is copied both bytes or not at all.
  platform::sjis_copy_name(field, static_cast<std::size_t>(size), text ? text : "");
}

bool pcm_format(const std::vector<std::uint8_t>& format, platform::audio::PcmFormat* out) {
  if (format.size() < 16) return false;
  std::uint16_t tag = read_u16(&format[0]);
  // The extensible record names its real format in the first bytes of its sub-format GUID.
  if (tag == kFormatExtensible && format.size() >= 18 + 22) tag = read_u16(&format[18 + 6]);
  if (tag != kFormatPcm) return false;
  out->channels = read_u16(&format[2]);
  out->rate = static_cast<int>(std::min<std::uint32_t>(read_u32(&format[4]), 0x7fffffff));
  out->bits = read_u16(&format[14]);
  if (read_u16(&format[12]) != out->block_align()) return false;
  // A frame of no whole bytes (fewer than 8 bits, or no channels) is no layout to play; the
  // loaders count and step by frames.
  if (out->block_align() == 0) return false;
  return true;
}

bool write_buffer(BufferId buffer, std::uint32_t offset, const std::uint8_t* data,
                  std::uint32_t bytes) {
  platform::audio::LockedRegions regions;
  if (!mixer().lock(buffer, offset, bytes, &regions)) return false;
  // The second region, when the range wraps, takes the data from where the first ended.
  std::memcpy(regions.first, data, regions.first_bytes);
  if (regions.second) std::memcpy(regions.second, data + regions.first_bytes, regions.second_bytes);
  mixer().unlock(buffer, regions);
  return true;
}

int fill_object(int slot, const char* name, const Wave& wave, int mix, int from_pack,
                const char* context) {
  SoundObject& object = sound.objects[slot];
  // 5. Mix count = |mix|, one at least: a request of 0 still gets a buffer to play.
  object.mix_count = std::max(1, mix < 0 ? -mix : mix);
  object.echo_state = mix <= 1 ? -1 : 0;
  if (!sound.reloading) object.next_mix = 0;
  if (object.next_mix >= object.mix_count) object.next_mix = 0;
  // 6. One buffer per mix index, each a full copy of the samples.
  platform::audio::PcmFormat format;
  const bool playable = pcm_format(wave.format, &format);
  for (int j = 0; j < object.mix_count; ++j) {
    MixBuffer& m = object.mix[j];
    m.buffer = playable ? mixer().create_buffer(format, static_cast<std::uint32_t>(wave.samples.size()))
                        : kNoBuffer;
    if (m.buffer == kNoBuffer) {
      // A failed load leaves the object free and holds no buffer.
      drop_buffers(object);
      kuSystem::Error(context, "サウンドバッファが生成できません", 0);
      return -1;
    }
    write_buffer(m.buffer, 0, wave.samples.data(), static_cast<std::uint32_t>(wave.samples.size()));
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
  }
  // 7. In use from here on.
  object.in_use = 1;
  object.from_pack = from_pack;
  object.stream.data_size = 0;
  if (!sound.reloading) copy_bounded(object.name, kNameLength + 1, name);
  return slot;
}

int LoadObject(const char* name, int mix) {
  const char* context = "kuSound::LoadObject";
  // 1. No device (or given back by Release): no object.
  if (!usable()) return -1;
  if (!name) name = "";
  // 2. At most ten mix buffers.
  if (mix > kMixBuffers || mix < -kMixBuffers) {
    kuSystem::Error(context, "ミックス数が多過ぎます", 0);
    return -1;
  }
  // 3. A slot: the lowest free one, or the one the reload loop preset.
  const int slot = claim_slot(context, name, "ファイル名またはリソース名が長すぎます");
  if (slot < 0) return -1;
  // 4. The file beside the program; there are no embedded resources to fall back on.
  Wave wave;
  if (ReadWave((std::string(kuSystem::GetPath(0)) + name).c_str(), &wave) != 0) {
    kuSystem::Error(context, "WAVEリソースが見つかりません", 0);
    return -1;
  }
  // 5-7.
  return fill_object(slot, name, wave, mix, 0, context);
}

void ReleaseObject(int number) {
  // Not while the device is given back: Restore brings the object back as it was.
  if (!usable()) return;
  SoundObject* object = object_in_use(number);
  if (!object) return;
  drop_buffers(*object);
  *object = SoundObject{};
}

}  // namespace kuSound
