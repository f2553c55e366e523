// The sound engine kuSound: sound objects, sound packs, streams and MIDI music.
#pragma once

#include "ku/sound/midi.h"
