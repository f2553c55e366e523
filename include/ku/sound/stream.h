// kuSound: streamed sounds, played from a four-second ring refilled from a sound pack.
#pragma once

namespace kuSound {

// Entry `name` of the current pack as a streamed object (shorter than five seconds: an ordinary
// pack object); the loop offset is in bytes from the first sample. Number or -1.
int LoadStream(const char* name, int loop_offset);
// Refills every playing stream whose play position has entered its newest chunk; call once per
// frame. 1 after a full pass, 0 without a device.
int Streaming();
// Puts a streamed object back to its just-loaded state (Play and PlayLoop call it).
int ResetStream(int number);

}  // namespace kuSound
