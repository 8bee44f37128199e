// The window's link rules: which clicks leave for the system's handler, and which pages are ours.
#pragma once

#include <string_view>

namespace velmora {

// A user script for every page of the window. It intercepts a primary click, not cancelled by any
// other handler, without Meta or Alt, inside a link with a non-empty address whose target is "_blank"
// or made with Ctrl or Shift held, to an http, https, mailto or tel address, and posts the address to
// the "openUrl" message handler instead of following it.
extern const std::string_view LINK_OPENER_SCRIPT;

// http:, https:, mailto: or tel: (any letter case) — the addresses the system's handler may open.
bool is_external_address(std::string_view uri);

// A page of the window's own scheme: the only pages allowed to call commands.
bool is_own_address(std::string_view uri);

}  // namespace velmora
