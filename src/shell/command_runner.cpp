// Dispatch of one call to the event thread or the worker pool, with failures turned into rejections.
#include "shell/command_runner.hpp"

#include <exception>
#include <utility>

#include <fmt/format.h>

namespace velmora {
namespace {

// invoke_command is the error boundary; this only keeps an exception from crossing into a pool thread.
InvokeResult guarded_invoke(AppContext& context, const std::string& name, nlohmann::json args) {
  try {
    return invoke_command(context, name, std::move(args));
  } catch (...) {
    return failure(ErrorCode::internal, "command " + name + " failed with an unknown error");
  }
}

}  // namespace

CommandRunner::CommandRunner(AppContext& context, unsigned workers) : context_(context), workers_(workers) {}

TaskPool& CommandRunner::pool() {
  // Started by the first task call, so a session that never loads or downloads starts no threads.
  std::call_once(pool_started_, [this] { pool_ = std::make_unique<TaskPool>(workers_); });
  return *pool_;
}

void CommandRunner::run(const std::string& name, nlohmann::json args, Done done) {
  const CommandRow* row = find_command(name);
  const Lane lane = row == nullptr ? Lane::event_thread : lane_of(*row, args);
  if (lane == Lane::heavy) {
    // One worker: long texts wait for one another, so at most one such answer is in memory at a time.
    std::call_once(heavy_started_, [this] { heavy_ = std::make_unique<TaskPool>(1); });
    heavy_->submit([this, name, args = std::move(args), done = std::move(done)]() mutable {
      done(guarded_invoke(context_, name, std::move(args)));
    });
    return;
  }
  if (lane == Lane::task) {
    pool().submit([this, name, args = std::move(args), done = std::move(done)]() mutable {
      done(guarded_invoke(context_, name, std::move(args)));
    });
    return;
  }
  std::unique_lock lock(event_thread_);
  InvokeResult result = guarded_invoke(context_, name, std::move(args));
  lock.unlock();
  done(std::move(result));
}

std::optional<InvokeMessage> parse_invoke_message(const nlohmann::json& message) {
  if (!message.is_object()) return std::nullopt;
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) return std::nullopt;
  const auto args = message.find("args");
  const bool given = args != message.end() && !args->is_null();
  return InvokeMessage{cmd->get<std::string>(), given ? *args : nlohmann::json::object()};
}

}  // namespace velmora
