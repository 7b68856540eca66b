/*
 * Checks when the service components call the services behind them, and where the Amplitude key is
 * taken from. Each test builds an engine, puts one manager on a new object and reads back either
 * the calls a recording service counted or the manager's key. The recorder goes in before the
 * component, so that calls made while the component is being added are counted too. ScopedEnv sets
 * the key variable for one block and restores the former state at its end.
 */
#include "game/progress/ServiceManagers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "RecordingServices.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using game::AmplitudeManager;
using game::FacebookManager;
using game::GAManager;

TEST(ServiceManagers, AnalyticsStartsOnTheFirstFrame) {
  TestEngine t;
  RecordingAnalytics& analytics = RecordingAnalytics::Install(*t.engine);
  t.NewScene().CreateObject("Services").AddComponent<GAManager>();
  EXPECT_EQ(analytics.initializeCalls, 0);
  t.Frames(1);
  EXPECT_EQ(analytics.initializeCalls, 1);
}

TEST(ServiceManagers, SocialActivationWaitsForInitialisationThenEachResumeReportsOnce) {
  TestEngine t;
  RecordingSocial& social = RecordingSocial::Install(*t.engine);
  t.NewScene().CreateObject("Services").AddComponent<FacebookManager>();
  EXPECT_EQ(social.initializeCalls, 1);
  EXPECT_EQ(social.activations, 0);
  social.CompleteInitialization();
  EXPECT_EQ(social.activations, 1);

  t.engine->SetApplicationPaused(true);
  EXPECT_EQ(social.activations, 1) << "going to the background reports nothing";
  t.engine->SetApplicationPaused(false);
  EXPECT_EQ(social.activations, 2);
  EXPECT_EQ(social.initializeCalls, 1) << "an initialised service is not initialised again";
}

/// Sets an environment variable for one test.
class ScopedEnv {
 public:
  // Keeps the name pointer without copying the text, so the name has to outlive this object; a
  // string literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the text getenv points to may change
    // with that call.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // The optional tells a variable that was unset from one that was set but empty, so the former
    // is removed again rather than left empty.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ServiceManagers, TheAmplitudeKeyComesFromConfigurationAndIsNeverLogged) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  {
    ScopedEnv env("AMPLITUDE_API_KEY", key.c_str());
    TestEngine t;
    auto& manager = t.NewScene().CreateObject("Services").AddComponent<AmplitudeManager>();
    EXPECT_EQ(manager.AMPLITUDE_API_KEY, key);
  }
  {
    ScopedEnv env("AMPLITUDE_API_KEY", "");  // empty: not set, the settings file decides
    TestEngine t;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // manager is added.
    std::ofstream(t.dataDir.Path() / "services.json")
        << R"({"AMPLITUDE_API_KEY": ")" << key << R"("})";
    auto& manager = t.NewScene().CreateObject("Services").AddComponent<AmplitudeManager>();
    EXPECT_EQ(manager.AMPLITUDE_API_KEY, key);
  }
  {
    // The good key's 32 characters with the letters in capitals: that alone makes the manager
    // leave its key empty.
    const std::string malformed = "0123456789ABCDEF0123456789ABCDEF";
    ScopedEnv env("AMPLITUDE_API_KEY", malformed.c_str());
    TestEngine t;
    LogCapture log(t.engine->GetLog());
    auto& manager = t.NewScene().CreateObject("Services").AddComponent<AmplitudeManager>();
    EXPECT_EQ(manager.AMPLITUDE_API_KEY, "");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("environment variable AMPLITUDE_API_KEY"), std::string::npos);
    EXPECT_EQ(log.lines[0].find(malformed), std::string::npos) << "the value is not logged";
  }
}

}  // namespace
}  // namespace rl::test
