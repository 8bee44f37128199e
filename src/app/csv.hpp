// A result table ({columns, rows}) as CSV text that spreadsheet programs open with Persian intact.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace velmora {

// UTF-8 with a byte-order mark, CRLF line ends, a field quoted when it holds a comma, quote or line end.
// A text starting with = + - @ tab or CR is quoted with an apostrophe first, so no spreadsheet runs it
// as a formula; numbers are written as numbers.
std::string table_csv(const nlohmann::json& table);

}  // namespace velmora
