// The sound engine kuSound: sound objects, sound packs, streamed sounds and MIDI music.
#pragma once

#include "ku/sound/midi.h"
#include "ku/sound/objects.h"
#include "ku/sound/packs.h"
#include "ku/sound/stream.h"
