#include "support/parallel.hpp"

#include <sched.h>

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Restricts the calling thread to the first `count` CPUs it may use now, and gives the old set back.
class OnlyFirstCpus {
 public:
  explicit OnlyFirstCpus(int count) {
    CPU_ZERO(&before_);
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < count; ++cpu) {
      if (CPU_ISSET(cpu, &before_)) CPU_SET(cpu, &fewer), ++kept;
    }
    set_ = sched_setaffinity(0, sizeof fewer, &fewer) == 0;
  }
  ~OnlyFirstCpus() { sched_setaffinity(0, sizeof before_, &before_); }
  bool set() const { return set_; }

 private:
  cpu_set_t before_;
  bool set_ = false;
};

TEST(ParallelWidth, CountsOnlyTheCpusTheProcessMayUse) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(parallel_width(), static_cast<std::size_t>(CPU_COUNT(&allowed)));
  for (const int count : {1, 2}) {
    if (count > CPU_COUNT(&allowed)) continue;
    const OnlyFirstCpus only(count);
    ASSERT_TRUE(only.set());
    EXPECT_EQ(parallel_width(), static_cast<std::size_t>(count));
    // A pass over many megabytes splits into no more parts than there are CPUs to run them.
    EXPECT_EQ(parallel_parts(std::size_t{64} << 20), static_cast<std::size_t>(count));
  }
}

TEST(RunInParallel, RunsEveryPartOnceAndRethrowsAFailure) {
  std::vector<int> runs(5, 0);
  run_in_parallel(runs.size(), [&](std::size_t k) { ++runs[k]; });
  EXPECT_EQ(runs, std::vector<int>(5, 1));
  EXPECT_THROW(run_in_parallel(3,
                               [](std::size_t k) {
                                 if (k == 2) throw std::runtime_error("the third one fails");
                               }),
               std::runtime_error);
}

}  // namespace
}  // namespace velmora
