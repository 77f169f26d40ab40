#pragma once

#include "common/try.hpp"
#include "platform/shell/facility.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace velmora::shell {

// Checks an address before it is opened: nothing, or the refusal text.
using AddressValidator = std::function<Result<void>(std::string_view address)>;
// Opens an address; answers the reply when done.
using AddressOpener = std::function<void(const std::string& address, Reply reply)>;

// Opens through the desktop's default handler for the address's scheme.
void open_with_default_handler(const std::string& address, Reply reply);

// "open" of checked addresses; its start-up script hands clicks on links that open in a new
// window to it.
Facility shell_facility(AddressValidator validate, AddressOpener open);

// "open" (a native file or folder chooser) and "message" (a modal message box); its start-up
// script routes the page's alert and confirm to them.
Facility dialog_facility();

} // namespace velmora::shell
