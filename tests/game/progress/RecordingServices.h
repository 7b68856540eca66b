/*
 * Hands the engine ownership of a fresh recorder through each Install and returns a reference for
 * the test to inspect, which is valid only while the engine keeps that service. The counters and
 * lists are public, so a test compares them directly. Analytics counts as initialised from the
 * first Initialize call, while social stays uninitialised until the test calls
 * CompleteInitialization.
 */
#pragma once

// Stand-ins for the outside services that remember what the game sent them.

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/Services.h"

namespace rl::test {

class RecordingAnalytics final : public AnalyticsService {
 public:
  struct Progression {
    ProgressionStatus status;
    std::string progression;
    int score;
    friend bool operator==(const Progression&, const Progression&) = default;
  };
  static RecordingAnalytics& Install(Engine& engine) {
    auto analytics = std::make_unique<RecordingAnalytics>();
    RecordingAnalytics& ref = *analytics;
    Services::Of(engine).SetAnalytics(std::move(analytics));
    return ref;
  }
  void Initialize() override { ++initializeCalls; }
  bool IsInitialized() const override { return initializeCalls > 0; }
  void ProgressionEvent(ProgressionStatus status, std::string_view progression,
                        int score) override {
    // An event sent before Initialize is dropped, so a recorded event also shows the order was
    // right. The text is copied because a string_view does not own its characters.
    if (IsInitialized()) events.push_back({status, std::string(progression), score});
  }
  int initializeCalls = 0;
  std::vector<Progression> events;
};

/// A social service whose initialisation completes only when the test says so.
class RecordingSocial final : public SocialService {
 public:
  static RecordingSocial& Install(Engine& engine) {
    auto social = std::make_unique<RecordingSocial>();
    RecordingSocial& ref = *social;
    Services::Of(engine).SetSocial(std::move(social));
    return ref;
  }
  void Initialize(std::function<void()> onInitialized) override {
    ++initializeCalls;
    pending = std::move(onInitialized);
  }
  void CompleteInitialization() {
    initialized = true;
    // The flag is already set, so the callback sees an initialised service. Emptying pending first
    // means a second completion does not run the callback again.
    if (pending) std::exchange(pending, nullptr)();
  }
  bool IsInitialized() const override { return initialized; }
  void ActivateApp() override { ++activations; }

  int initializeCalls = 0;
  int activations = 0;
  bool initialized = false;
  std::function<void()> pending;
};

}  // namespace rl::test
