// Input recording and replay over a backend's record of operations.
//
// KU_RECORD=FILE: every answer the engine gets from the OS that can change what it does (the
// random seed, clock readings, events, key states, the cursor, joysticks, message-box answers,
// the desktop's size, depth and frame, the local time) is written to FILE in the order asked, with
// a checksum of the back buffer at every presented frame.
// KU_REPLAY=FILE: the headless backend answers from FILE instead, in the same order, so the
// program takes the same steps; each presented frame's checksum is compared with the recorded
// one. When the recording runs out the program is asked to quit.
//
// The file is text, one answer a line: a tag and its numbers (see replay.cpp).
#pragma once

#include <string>

#include "platform/os.h"

namespace platform::replay {

enum class Mode { Off, Record, Replay };

// The record of operations that records answers of `inner` to `path`, or replays them from
// `path` with `inner` (the headless backend) for everything else. Made once; later calls return
// the same record.
const Os& wrap(Mode mode, const Os& inner, const std::string& path);

// 0 unless a replay found a frame that differs from the recording or could not follow it: 1.
int exit_status();

}  // namespace platform::replay
