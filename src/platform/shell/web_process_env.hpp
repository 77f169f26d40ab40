#pragma once

#include <filesystem>

namespace velmora::shell {

// Whether the machine has a GPU to draw with: a render node among the DRM devices in `dri`.
bool has_render_node(const std::filesystem::path& dri = "/dev/dri");

// The web view's helper processes inherit this process's environment, so what is set here
// before the first of them starts shapes how they draw. Without a GPU the page is painted on
// the CPU rather than through a software GL renderer, whose textures and threads cost the
// web process tens of MB more, empty and again once a table is drawn; the page looks the
// same. A value already in the environment wins.
void set_web_process_environment(bool gpu);

} // namespace velmora::shell
