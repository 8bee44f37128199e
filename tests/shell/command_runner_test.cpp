// The bridge's message format and where the runner executes a call.
#include "shell/command_runner.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>

#include "reports/calc_jafr.hpp"

namespace velmora {
namespace {

using nlohmann::json;

TEST(InvokeMessage, ParsesCommandAndArguments) {
  struct Case {
    const char* message;
    bool valid;
    const char* cmd;
    json args;
  };
  const Case cases[] = {
      {R"({"cmd":"calc_jafr","args":{"input":"علی"}})", true, "calc_jafr", {{"input", "علی"}}},
      {R"({"cmd":"exports_dir"})", true, "exports_dir", json::object()},
      {R"({"cmd":"exports_dir","args":null})", true, "exports_dir", json::object()},
      // Kept as sent: the table rejects anything but an object as a bytes payload.
      {R"({"cmd":"calc_jafr","args":[1,2]})", true, "calc_jafr", json::array({1, 2})},
      {R"({"cmd":"calc_jafr","args":"input"})", true, "calc_jafr", "input"},
      {R"({"args":{}})", false, "", nullptr},
      {R"({"cmd":7,"args":{}})", false, "", nullptr},
      {R"(["calc_jafr",{}])", false, "", nullptr},
      {R"("calc_jafr")", false, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto parsed = parse_invoke_message(json::parse(c.message));
    ASSERT_EQ(parsed.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(parsed->cmd, c.cmd);
    EXPECT_EQ(parsed->args, c.args);
  }
}

class RunnerTest : public ::testing::Test {
 protected:
  InvokeResult run(const std::string& name, const json& args) {
    std::promise<InvokeResult> answer;
    auto answered = answer.get_future();
    runner.run(name, args, [&answer](InvokeResult r) { answer.set_value(std::move(r)); });
    EXPECT_EQ(answered.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    return answered.get();
  }

  AppContext context;
  CommandRunner runner{context};
};

TEST_F(RunnerTest, EventThreadRowsAnswerBeforeReturningOnTheCallersThread) {
  std::thread::id ran_on;
  bool answered = false;
  runner.run("calc_jafr", {{"input", "محمد"}}, [&](InvokeResult r) {
    ran_on = std::this_thread::get_id();
    answered = true;
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value(), calc_jafr("محمد"));
  });
  EXPECT_TRUE(answered);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

// The rejection texts are the table's (tests/app); the runner passes one through unchanged.
TEST_F(RunnerTest, PassesTheTablesRejectionThrough) {
  const InvokeResult result = run("calc_jafr", json::object());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "command calc_jafr missing required key input");
}

TEST_F(RunnerTest, TextArgumentsFromAPageAreBounded) {
  const std::string at_bound(DEFAULT_TEXT_BOUND, ' ');
  const InvokeResult accepted = run("calc_jafr", {{"input", at_bound}});
  ASSERT_TRUE(accepted.ok()) << accepted.error();
  EXPECT_EQ(accepted.value(), calc_jafr(at_bound));

  // Rejected before the body runs, on both kinds of row; keys the row does not read are not judged.
  const std::string over(DEFAULT_TEXT_BOUND + 1, ' ');
  EXPECT_EQ(run("calc_jafr", {{"input", over}}).error(), "متن «input» بلندتر از 1 مگابایت است و پذیرفته نمی\u200cشود.");
  EXPECT_EQ(run("dl_fetch", {{"key", over}}).error(), "متن «key» بلندتر از 1 مگابایت است و پذیرفته نمی\u200cشود.");
  EXPECT_TRUE(run("calc_jafr", {{"input", "علی"}, {"unread", over}}).ok());
}

TEST_F(RunnerTest, ALongReportCanStillBeSaved) {
  ::setenv("XDG_DATA_HOME", ::testing::TempDir().c_str(), 1);
  context.paths = PathResolver::from_environment();
  const InvokeResult saved = run("save_text", {{"filename", "long-report"}, {"content", std::string(3u << 20, 'x')}});
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(std::filesystem::file_size(saved.value().get<std::string>()), 3u << 20);
  std::filesystem::remove(saved.value().get<std::string>());
  // Both savers take the same bound, declared in their rows: the largest table the comparison makes must fit.
  for (const char* saver : {"save_text", "save_csv"}) {
    const std::size_t bound = find_command(saver)->args[1].max_bytes;
    EXPECT_EQ(bound, 8u << 20) << saver;
    const InvokeResult refused = run(saver, {{"filename", "huge"}, {"content", std::string(bound + 1, 'x')}});
    EXPECT_EQ(refused.error(), "متن «content» بلندتر از 8 مگابایت است و پذیرفته نمی\u200cشود.");
    EXPECT_EQ(refused.code(), ErrorCode::too_large);
  }
}

TEST_F(RunnerTest, TaskRowsRunOnAWorkerAndAnswerFromThere) {
  // The load reads only the (empty) data folder, so the test never touches the network.
  const CommandRow* task = find_command("load_dictionary_v2");
  ASSERT_NE(task, nullptr);
  ASSERT_EQ(task->runs_on, RunsOn::task);
  ::setenv("XDG_DATA_HOME", ::testing::TempDir().c_str(), 1);
  context.paths = PathResolver::from_environment();
  std::promise<std::thread::id> worker;
  auto answered = worker.get_future();
  runner.run(std::string(task->name), json::object(),
             [&worker](InvokeResult) { worker.set_value(std::this_thread::get_id()); });
  ASSERT_EQ(answered.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_NE(answered.get(), std::this_thread::get_id());
}

}  // namespace
}  // namespace velmora
