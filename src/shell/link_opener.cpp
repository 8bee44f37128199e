// The link opener's script and the address checks of the window.
#include "shell/link_opener.hpp"

#include <array>
#include <cctype>

#include "shell/window_config.hpp"

namespace velmora {

// Registered on window in the bubbling phase, so handlers of the page see the click first and a
// click they cancelled is left alone.
const std::string_view LINK_OPENER_SCRIPT = R"js(
(function () {
  'use strict';
  var EXTERNAL = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var node = event.target;
    if (node && node.nodeType !== 1) node = node.parentElement;
    var link = node && node.closest ? node.closest('a') : null;
    if (!link) return;
    var href = link.getAttribute('href');
    if (!href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    var url;
    try { url = new URL(href, document.baseURI); } catch (e) { return; }
    if (EXTERNAL.indexOf(url.protocol) < 0) return;
    event.preventDefault();
    window.webkit.messageHandlers.openUrl.postMessage(url.href);
  }, false);
})();
)js";

namespace {

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool is_external_address(std::string_view uri) {
  constexpr std::array<std::string_view, 4> schemes{"http:", "https:", "mailto:", "tel:"};
  for (auto scheme : schemes) {
    if (starts_with_nocase(uri, scheme)) return true;
  }
  return false;
}

bool is_own_address(std::string_view uri) {
  // "velmora://app/..." but not "velmora://app.example/..." nor "velmora://appx".
  return uri.starts_with(window_config::ORIGIN) && uri.size() > window_config::ORIGIN.size() &&
         uri[window_config::ORIGIN.size()] == '/';
}

}  // namespace velmora
