#pragma once

#include "common/try.hpp"

#include <string>

namespace velmora::shell {

// 16 bytes from the system's random source, as 32 lowercase hex digits. Drawn once per run; every
// page call must carry it.
Result<std::string> draw_invoke_key();

} // namespace velmora::shell
