#pragma once

#include "platform/fs.hpp"

#include <fcntl.h>
#include <sys/stat.h>

namespace velmora::platform {

// The statx fields that every attribute query asks for.
inline constexpr unsigned statx_attribute_mask = STATX_TYPE | STATX_SIZE | STATX_BTIME;

FileAttributes attributes_from_statx(const struct statx& info);

} // namespace velmora::platform
