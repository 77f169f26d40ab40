#pragma once

namespace velmora::platform {

// For tests that must see which files a listing opens: told the name of every file that this
// layer opens for reading, as handed to the system (a path, or an entry's name within its folder).
using OpenWatch = void (*)(const char* name);

// Puts watch in place of the last one; nullptr stops watching.
void set_open_watch(OpenWatch watch);

// Called by the layer just before each such open.
void note_open(const char* name);

} // namespace velmora::platform
