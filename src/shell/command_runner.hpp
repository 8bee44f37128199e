// Runs a command of the table on the thread its row asks for; the window and the browser mode share it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/app_context.hpp"
#include "app/command_table.hpp"
#include "app/task_pool.hpp"

namespace velmora {

class CommandRunner {
 public:
  using Done = std::function<void(InvokeResult)>;

  explicit CommandRunner(AppContext& context, unsigned workers = 4);

  // Event-thread rows run at once on the caller's thread, one at a time across all callers, and call
  // `done` before returning. Task rows go to the worker pool and `done` runs later on a worker thread.
  // A call the table puts in the heavy lane (lane_of) goes to a lane of its own, one at a time, and `done`
  // runs there. Unknown names, payloads that are not objects and texts over their bound are refused by the
  // table itself, as in every edition.
  // Nothing escapes as an exception: a failure becomes the rejection.
  void run(const std::string& name, nlohmann::json args, Done done);

 private:
  TaskPool& pool();

  AppContext& context_;
  unsigned workers_;
  std::mutex event_thread_;
  std::once_flag pool_started_;
  std::unique_ptr<TaskPool> pool_;
  std::once_flag heavy_started_;
  std::unique_ptr<TaskPool> heavy_;
};

// A call as the window's page posts it: {cmd, args}. Absent or null args mean {}; any other value that is
// not an object is kept, and the table answers it with the bytes-payload rejection.
struct InvokeMessage {
  std::string cmd;
  nlohmann::json args;
};

// Nothing when the message is not an object with a text `cmd`.
std::optional<InvokeMessage> parse_invoke_message(const nlohmann::json& message);

}  // namespace velmora
