#pragma once

#include <cstdint>
#include <span>

namespace velmora::config {

// RGBA pixels, rows top to bottom, four bytes per pixel, in read-only data.
struct WindowIcon {
    std::span<const std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The 32 x 32 default window icon: the first image of icons/icon.ico, decoded at build time.
WindowIcon default_window_icon();

} // namespace velmora::config
