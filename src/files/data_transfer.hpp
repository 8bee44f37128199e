// Moving one data file from a mirror into the data folder: libcurl natively, the browser's own request in
// the web edition. The download commands above it are the same in both.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/result.hpp"

namespace velmora {

// One GET of `address` into `temporary`, renamed to `destination` when complete; the byte count. An error
// status, a web page instead of the file, a short or empty body are refused (code `network`).
Result<std::uint64_t> transfer_data_file(const std::string& address, const std::filesystem::path& temporary,
                                         const std::filesystem::path& destination, std::chrono::milliseconds timeout);

// "HTTP 404 Not Found": the registered reason phrase, else the server's, else the code alone.
std::string http_status_text(long code, const std::string& server_reason);

}  // namespace velmora
