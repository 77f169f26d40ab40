/*
 * Looks for a DRM render node and, when there is none, sets the CPU-painting variable that
 * WebKit's helper processes inherit.
 */
#include "platform/shell/web_process_env.hpp"

#include <stdlib.h>

#include <system_error>

namespace velmora::shell {

bool has_render_node(const std::filesystem::path& dri)
{
    std::error_code error;
    // A missing or unreadable directory stops the loop through the error code and counts as having
    // no GPU.
    for (std::filesystem::directory_iterator it(dri, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with("renderD"))
            return true;
    return false;
}

void set_web_process_environment(bool gpu)
{
    if (!gpu)
        setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", 0);
}

} // namespace velmora::shell
