/*
 * Holds one process-wide watch function, which note_open calls with each name while one is set.
 */
#include "platform/open_watch.hpp"

namespace velmora::platform {

namespace {

OpenWatch current_watch = nullptr;

} // namespace

void set_open_watch(OpenWatch watch) { current_watch = watch; }

void note_open(const char* name)
{
    if (current_watch)
        current_watch(name);
}

} // namespace velmora::platform
