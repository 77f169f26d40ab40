#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace velmora::asset_gen {

// SHA-256 of FIPS 180-4, section 6.2.
std::array<std::uint8_t, 32> sha256(std::span<const std::uint8_t> message);

} // namespace velmora::asset_gen
