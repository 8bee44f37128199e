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

// The first text argument of the row that is over the bound its row declares, named in the rejection.
std::optional<std::string> oversized_text(const CommandRow& row, const nlohmann::json& args) {
  if (!args.is_object()) return std::nullopt;
  for (const ArgSpec& arg : row.args) {
    const auto found = args.find(arg.key);
    if (found == args.end() || !found->is_string()) continue;
    if (found->get_ref<const std::string&>().size() > arg.max_bytes) {
      return fmt::format("متن «{}» بلندتر از {} مگابایت است و پذیرفته نمی\u200cشود.", arg.key, arg.max_bytes >> 20);
    }
  }
  return std::nullopt;
}

// A pure computation over a long text: it may take seconds and hundreds of megabytes, so it runs on its
// own lane instead of holding the event thread, where every short call would queue behind it.
bool is_heavy(const CommandRow& row, const nlohmann::json& args) {
  if (row.runs_on != RunsOn::event_thread || row.needs != Needs::nothing || !args.is_object()) return false;
  std::size_t text = 0;
  for (const ArgSpec& arg : row.args) {
    const auto found = args.find(arg.key);
    if (found != args.end() && found->is_string()) text += found->get_ref<const std::string&>().size();
  }
  return text >= HEAVY_TEXT_BYTES;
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
  if (row != nullptr) {
    if (auto too_long = oversized_text(*row, args)) {
      done(failure(ErrorCode::too_large, std::move(*too_long)));
      return;
    }
  }
  if (row != nullptr && is_heavy(*row, args)) {
    // One worker: long texts wait for one another, so at most one such answer is in memory at a time.
    std::call_once(heavy_started_, [this] { heavy_ = std::make_unique<TaskPool>(1); });
    heavy_->submit([this, name, args = std::move(args), done = std::move(done)]() mutable {
      done(guarded_invoke(context_, name, std::move(args)));
    });
    return;
  }
  if (row != nullptr && row->runs_on == RunsOn::task) {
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
