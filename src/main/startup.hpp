#pragma once

namespace velmora::main {

// Everything from the start of the process until the window is closed; gives the exit code: 0
// when the window was closed, 101 after a fatal start-up failure.
int run_program();

} // namespace velmora::main
