// Reading and atomically writing the window's settings file, and the zoom steps.
#include "shell/window_settings.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "files/file_io.hpp"

namespace velmora {
namespace fs = std::filesystem;

namespace {

// The steps browsers use, so the page never lands on an odd size like 1.21.
constexpr std::array<double, 13> ZOOM_STEPS{0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

// Both ends count as valid, and so does a value between two steps; NaN fails both comparisons.
bool valid_zoom(double zoom) { return zoom >= ZOOM_STEPS.front() && zoom <= ZOOM_STEPS.back(); }

}  // namespace

std::optional<fs::path> window_settings_file(const PathResolver& paths) {
  if (!paths.app_data_dir) return std::nullopt;
  return *paths.app_data_dir / "window.json";
}

WindowSettings read_window_settings(const fs::path& file) {
  WindowSettings settings;
  const Result<std::string> text = read_whole_file(file);
  if (!text) return settings;
  // With exceptions turned off, damaged text parses to a discarded value, which the is_object
  // check below turns into the defaults.
  const auto json = nlohmann::json::parse(text.value(), nullptr, false);
  if (!json.is_object()) return settings;
  const auto zoom = json.find("zoom");
  if (zoom != json.end() && zoom->is_number() && valid_zoom(zoom->get<double>())) settings.zoom = zoom->get<double>();
  return settings;
}

bool write_window_settings(const fs::path& file, const WindowSettings& settings) {
  std::error_code ec;
  // The error is ignored here because a missing folder makes the write below fail, and that is
  // what gets reported.
  fs::create_directories(file.parent_path(), ec);
  return bool(write_file_replacing(file, nlohmann::json{{"zoom", settings.zoom}}.dump() + '\n'));
}

double next_zoom(double current, int direction) {
  if (direction > 0) {
    // The small tolerance keeps a zoom a rounding error below a step from landing on that same
    // step: 1.0999999 goes up to 1.25, not 1.1.
    const auto* up = std::upper_bound(ZOOM_STEPS.begin(), ZOOM_STEPS.end(), current + 1e-6);
    return up == ZOOM_STEPS.end() ? ZOOM_STEPS.back() : *up;
  }
  // Finds the first step not below the current zoom, so the one before it is smaller: 1.0 gives
  // 0.9, 1.21 gives 1.1, and 0.5 stays.
  const auto* down = std::lower_bound(ZOOM_STEPS.begin(), ZOOM_STEPS.end(), current - 1e-6);
  return down == ZOOM_STEPS.begin() ? ZOOM_STEPS.front() : *(down - 1);
}

}  // namespace velmora
