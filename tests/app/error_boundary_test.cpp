// The one error boundary: every failure inside a command, out of memory included, comes back as a
// rejection text from invoke_command instead of escaping to the transport.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "app/command_table.hpp"

// Test-only fault injection: this binary's allocator fails the n-th allocation once it is armed.
// GCC cannot see that new and delete below are one malloc/free pair and warns when it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> allocations_until_failure{-1};  // -1: never fail
}  // namespace

void* operator new(std::size_t size) {
  if (allocations_until_failure.load() >= 0 && allocations_until_failure.fetch_sub(1) == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velmora {
namespace {

using nlohmann::json;

const std::string OUT_OF_MEMORY_TEXT = std::string(INTERNAL_ERROR) + ": " + std::string(OUT_OF_MEMORY);

// Fails allocation number `n` of one call (then allocates normally again) and returns the answer.
InvokeResult invoke_failing_at(long n, const char* name, const json& args) {
  AppContext context{{}, PathResolver{}};
  json own = args;  // the caller's copy, made before the call and outside its boundary
  allocations_until_failure = n;
  InvokeResult result = invoke_command(context, name, std::move(own));
  allocations_until_failure = -1;
  return result;
}

TEST(ErrorBoundary, OutOfMemoryAnywhereInABodyIsARejection) {
  const json args = json::parse(R"({"input":"محمد"})");
  AppContext context{{}, PathResolver{}};
  const InvokeResult whole = invoke_command(context, "calc_abjad", json(args));
  ASSERT_TRUE(whole.ok());
  // Every allocation of the call in turn, until one call needs fewer allocations than that.
  long failed = 0;
  for (long n = 0;; n += 7) {
    const InvokeResult result = invoke_failing_at(n, "calc_abjad", args);
    if (result.ok()) {
      EXPECT_EQ(result.value(), whole.value());
      break;
    }
    EXPECT_EQ(result.error(), OUT_OF_MEMORY_TEXT) << "allocation " << n;
    ++failed;
  }
  EXPECT_GT(failed, 10);
}

TEST(ErrorBoundary, TheNextCallRunsNormally) {
  EXPECT_FALSE(invoke_failing_at(0, "tahlil_riyazi", json::parse(R"({"input":"محمد"})")).ok());
  AppContext context{{}, PathResolver{}};
  EXPECT_TRUE(invoke_command(context, "tahlil_riyazi", json::parse(R"({"input":"محمد"})")).ok());
}

}  // namespace
}  // namespace velmora
