// Test controls of the headless backend, all of them (one header per part under ku/headless/).
#pragma once

#include "ku/headless/display.h"
#include "ku/headless/os.h"
#include "ku/headless/present.h"
#include "ku/headless/reset.h"
#include "ku/headless/sound.h"
