// The application with a fresh headless backend for each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/core/errors.h"
#include "platform/system/application.h"
#include "platform/system/display.h"

namespace tarvel {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<THeadlessBackend>();
    backend_ = backend.get();
    Application.SetBackend(std::move(backend));
  }
  void TearDown() override { Application.SetBackend(nullptr); }

  THeadlessBackend& Backend() { return *backend_; }

 private:
  THeadlessBackend* backend_ = nullptr;  // owned by the application
};

// Records the kinds a display tells it.
struct NotifyRecorder {
  std::vector<int> kinds;
  TDXDrawNotifyEvent Event() {
    return DXDrawNotifyEvent(this, [this](TCustomDXDraw*, TDXDrawNotifyType kind) { kinds.push_back(kind); });
  }
  std::vector<int> Take() {
    std::vector<int> result;
    result.swap(kinds);
    return result;
  }
};

}  // namespace tarvel
