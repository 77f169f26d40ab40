#include "main/test_hooks.hpp"

namespace velmora::main {

// The shipped program: start-up as it stands, with no switch of the tests.
StartupWiring startup_wiring() { return {}; }

} // namespace velmora::main
