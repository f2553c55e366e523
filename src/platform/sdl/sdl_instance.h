// Single-instance lock per user: a locked file, and a socket on which the holder hears "raise".
#pragma once

#include <string>
#include <string_view>

#include "platform/os.h"

namespace platform::sdl {

// Files of one key in the user's runtime directory (empty when there is none).
struct InstancePaths {
  std::string lock;
  std::string socket;
};
InstancePaths instance_paths(std::string_view key_sjis);

InstanceLock acquire_instance(std::string_view key_sjis);
void release_instance();
bool instance_held();
// Whether another copy asked this one to come to the front since the last call (never blocks).
bool take_raise_request();
// Ask the holder of the key to come to the front.
bool send_raise_request(std::string_view key_sjis);

}  // namespace platform::sdl
