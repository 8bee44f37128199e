// The interface files compiled into the program, served decompressed to the window and to browsers.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct Asset {
  std::string body;
  std::string_view content_type;
};

// Looks a request path up ("/index.html"); "/" stands for the entry page. Nothing for any other path.
std::optional<Asset> find_asset(std::string_view path);

// "asset not found: {}" with the requested path.
std::string asset_not_found_message(std::string_view path);

// The HTML, script and style-sheet types by extension; anything else is a generic byte stream.
std::string_view content_type_for(std::string_view path);

// A file of a folder served instead of the embedded interface (the web edition's site), by the same request
// paths; nothing for a path outside the folder or naming no regular file.
std::optional<Asset> find_static_file(const std::filesystem::path& folder, std::string_view path);

// Every embedded path, in the order the build listed them.
std::vector<std::string_view> embedded_asset_paths();

namespace detail {

// One Brotli-compressed file as the build generator writes it.
struct EmbeddedFile {
  const char* path;
  const unsigned char* data;
  std::size_t size;
  std::size_t original_size;
};

extern const EmbeddedFile EMBEDDED_FILES[];
extern const std::size_t EMBEDDED_FILE_COUNT;

}  // namespace detail
}  // namespace velmora
