// A browser-mode server listening on a free loopback port for the length of one test, with the usual
// limits or those a fixture passes.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "shell/serve.hpp"

namespace velmora {

inline constexpr const char* TEST_TOKEN = "0123456789abcdef0123456789abcdef";

class RunningServerTest : public ::testing::Test {
 protected:
  explicit RunningServerTest(ServeLimits limits = {}) : server{context, TEST_TOKEN, limits} {}

  void SetUp() override {
    ASSERT_TRUE(server.bind(0));
    listener = std::thread([this] { EXPECT_TRUE(server.listen()); });
    // An answer means the accept loop runs, so stop() in TearDown cannot come too early.
    httplib::Client client("127.0.0.1", server.port());
    ASSERT_TRUE(client.Get("/index.html"));
  }
  void TearDown() override {
    server.stop();
    listener.join();
  }

  std::string host() const { return "127.0.0.1:" + std::to_string(server.port()); }

  AppContext context;
  ServeServer server;
  std::thread listener;
};

}  // namespace velmora
