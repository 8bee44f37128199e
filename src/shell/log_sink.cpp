// The non-blocking diagnostic sink of the long-running front-ends.
#include "shell/log_sink.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <fmt/format.h>

namespace velmora {

namespace {

class LineQueue {
 public:
  explicit LineQueue(int fd) : fd_(fd) {
    // Detached on purpose: at exit a writer stuck on a full pipe must not hold the process.
    std::thread([this] { write_forever(); }).detach();
  }

  void push(std::string_view line) {
    {
      std::lock_guard lock(mutex_);
      if (line == last_) return;
      last_.assign(line);
      if (queued_bytes_ + line.size() + 1 > LOG_QUEUE_BYTES) {
        ++dropped_;
        return;
      }
      std::string whole(line);
      whole += '\n';
      queued_bytes_ += whole.size();
      lines_.push_back(std::move(whole));
    }
    ready_.notify_one();
  }

 private:
  void write_forever() {
    // A reader that went away must cost the lines, not the process.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    for (;;) {
      std::string text;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !lines_.empty() || dropped_ != 0; });
        while (!lines_.empty()) {
          queued_bytes_ -= lines_.front().size();
          text += lines_.front();
          lines_.pop_front();
        }
        // The dropped lines came after every queued one, so the notice follows them.
        if (dropped_ != 0) {
          text += fmt::format("[log] {} lines dropped: standard error was not being read\n", dropped_);
          dropped_ = 0;
        }
      }
      write_all(text);
    }
  }

  void write_all(std::string_view text) {
    while (!text.empty()) {
      const ssize_t n = ::write(fd_, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // a closed stream: the lines are lost, as they would be anyway
      text.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  int fd_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::string> lines_;
  std::size_t queued_bytes_ = 0;
  std::size_t dropped_ = 0;
  std::string last_;
};

}  // namespace

Diagnostics nonblocking_diagnostics(int fd) {
  // Lives as long as the process: the writer thread uses it to the end.
  auto* queue = new LineQueue(fd);
  return Diagnostics([queue](std::string_view line) { queue->push(line); });
}

}  // namespace velmora
