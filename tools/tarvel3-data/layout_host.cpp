/*
 * Sets up and tears down what is needed to read a layout without a screen, and feeds layout bytes
 * to the controller.
 */
#include "layout_host.h"

#include <memory>

#include "controller/controller.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/stream.h"
#include "platform/system/application.h"
#include "platform/system/display.h"

namespace tarvel {

THeadlessSession::THeadlessSession() {
  auto backend = std::make_unique<THeadlessBackend>();
  // The pointer is taken before the move, which leaves the local unique_ptr empty.
  backend_ = backend.get();
  Application.SetBackend(std::move(backend));
}

THeadlessSession::~THeadlessSession() { Application.SetBackend(nullptr); }

TLayoutHost::TLayoutHost(bool withDisplay) : holder_(new TComponent(nullptr)), display_(nullptr) {
  if (withDisplay) {
    display_ = new TDXDraw(holder_);
    display_->SetAutoInitialize(false);
    display_->SetAutoSize(true);
  }
  controller_ = new TController(holder_);
  if (display_ != nullptr) controller_->SetDraw(display_);
}

TLayoutHost::~TLayoutHost() { Free(holder_); }

void TLayoutHost::Read(TMemoryStream& stream) {
  // A stream that has just been written stands at its end, so it is rewound before reading.
  stream.SetPosition(0);
  controller_->ReadLayout(stream);
}

void TLayoutHost::Read(const std::vector<uint8_t>& bytes) {
  TMemoryStream stream;
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  Read(stream);
}

}  // namespace tarvel
