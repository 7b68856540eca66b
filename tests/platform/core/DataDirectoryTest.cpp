/*
 * Checks the order in which ResolveDataDirectory picks a folder: the explicit option, the app's
 * own variable, XDG_DATA_HOME, then .local/share under HOME. All candidates lie inside one
 * temporary folder, and ScopedVariable sets the environment for each case and restores it
 * afterwards.
 */
#include "platform/core/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/TestEngine.h"

namespace rl {
namespace {

/// Sets or clears an environment variable for one scope, putting back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may stop being valid once setenv
    // changes the variable. An empty optional records that the variable was unset, which differs
    // from being set to empty text.
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Kept as a bare pointer, so the name must outlive this object; the literals used here do.
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(DataDirectoryTest, TheAppsNamesChooseTheFolderAfterTheOptionAndTheirVariable) {
  test::TempDir root;
  const DataFolderName name{"some-game", "SOME_GAME_TEST_DIR"};
  const std::string home = (root.Path() / "home").string();
  const std::string xdg = (root.Path() / "xdg").string();
  const std::string named = (root.Path() / "named").string();
  struct Case {
    const char* variable;
    const char* xdgHome;
    bool option;
    std::filesystem::path expected;
  };
  // Each row removes the winner of the row before, so the next source in line has to take over.
  const Case cases[] = {
      {named.c_str(), xdg.c_str(), true, root.Path() / "option"},
      {named.c_str(), xdg.c_str(), false, named},
      {nullptr, xdg.c_str(), false, std::filesystem::path(xdg) / "some-game"},
      {nullptr, nullptr, false, std::filesystem::path(home) / ".local/share/some-game"},
  };
  ScopedVariable homeVariable("HOME", home.c_str());
  for (const Case& c : cases) {
    ScopedVariable variable("SOME_GAME_TEST_DIR", c.variable);
    ScopedVariable xdgVariable("XDG_DATA_HOME", c.xdgHome);
    const auto option =
        c.option ? std::optional<std::filesystem::path>(root.Path() / "option") : std::nullopt;
    const std::filesystem::path dir = ResolveDataDirectory(name, option);
    EXPECT_EQ(dir, c.expected);
    // The test creates none of these folders itself, so the call must have done it.
    EXPECT_TRUE(std::filesystem::is_directory(dir)) << dir;
  }
}

}  // namespace
}  // namespace rl
