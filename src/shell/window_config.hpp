// The main window's compiled-in configuration.
#pragma once

#include <string_view>

#ifndef VELMORA_SITE_NAME
#error "VELMORA_SITE_NAME comes from CMake (build-facts.json, or -DVELMORA_SITE_NAME)"
#endif

namespace velmora::window_config {

inline constexpr std::string_view TITLE = "🔮 ابجد و جفر — " VELMORA_SITE_NAME;
inline constexpr int WIDTH = 1100;
inline constexpr int HEIGHT = 800;
inline constexpr int MIN_WIDTH = 340;
inline constexpr int MIN_HEIGHT = 480;

// The embedded files are served on a scheme of our own; only pages from it may use the bridge.
inline constexpr std::string_view SCHEME = "velmora";
inline constexpr std::string_view ORIGIN = "velmora://app";
inline constexpr std::string_view ENTRY_URI = "velmora://app/index.html";

}  // namespace velmora::window_config
