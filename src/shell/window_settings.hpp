// The window's own small settings (page zoom), kept as JSON in the data folder between starts.
#pragma once

#include <filesystem>
#include <optional>

#include "files/paths.hpp"

namespace velmora {

struct WindowSettings {
  double zoom = 1.0;
};

// "<application data folder>/window.json"; nothing when the data folder is unknown.
std::optional<std::filesystem::path> window_settings_file(const PathResolver& paths);

// A missing, unreadable or damaged file, or a zoom out of range, gives the defaults.
WindowSettings read_window_settings(const std::filesystem::path& file);

// Written to a temporary name in the same folder and renamed, so a crash never leaves half a file.
// False when the file could not be written (the window then simply forgets).
bool write_window_settings(const std::filesystem::path& file, const WindowSettings& settings);

// The zoom steps Ctrl+plus and Ctrl+minus move through; `direction` is +1 or -1.
double next_zoom(double current, int direction);

}  // namespace velmora
