// The exit status `velmora run` gives each rejection code: scripts branch on it, so every code is listed
// here with its class, and a code added to the table without a row here fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "app/envelope.hpp"

namespace velmora {
namespace {

struct CodeStatus {
  ErrorCode code;
  int status;
};

// 1 the input was refused, 2 the call was wrong, 3 the file system or the network failed, 4 internal.
constexpr std::array<CodeStatus, 10> STATUSES{{
    {ErrorCode::not_loaded, 1},
    {ErrorCode::invalid_input, 1},
    {ErrorCode::conflict, 1},
    {ErrorCode::too_large, 1},
    {ErrorCode::bad_argument, 2},
    {ErrorCode::too_deep, 2},
    {ErrorCode::not_found, 2},
    {ErrorCode::io, 3},
    {ErrorCode::network, 3},
    {ErrorCode::internal, 4},
}};

TEST(ExitStatus, EveryCodeExitsWithItsClass) {
  for (const ErrorCode code : ALL_ERROR_CODES) {
    SCOPED_TRACE(error_code_name(code));
    const auto row =
        std::find_if(STATUSES.begin(), STATUSES.end(), [&](const CodeStatus& s) { return s.code == code; });
    ASSERT_NE(row, STATUSES.end()) << "no exit status listed for this code";
    EXPECT_EQ(exit_status(code), row->status);
  }
  EXPECT_EQ(STATUSES.size(), ALL_ERROR_CODES.size());
}

}  // namespace
}  // namespace velmora
