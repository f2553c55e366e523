// The sound engine kuSound: sound objects, sound packs and streamed sounds.
#pragma once

#include "ku/sound/objects.h"
#include "ku/sound/packs.h"
#include "ku/sound/stream.h"
