/*
 * Maps the command line to one action and its exit code: 2 when the options are refused, otherwise
 * 0 for success and 1 for problems found or a failed run.
 */
#include <cstdio>
#include <stdexcept>

#include "GameApp.h"
#include "Options.h"

int main(int argc, char** argv) {
  rl::app::Options options;
  try {
    options = rl::app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "rescue-line: %s\n", e.what());
    return 2;
  }
  // Help comes before the other modes, but the whole line must have parsed first.
  if (options.help) {
    std::fputs(rl::app::UsageText(), stdout);
    return 0;
  }
  if (options.checkAssets) return rl::app::CheckAssets(options, stdout);
  if (options.describeFields) return rl::app::DescribeFields(options, stdout);
  const rl::app::RunResult result = rl::app::RunGame(options);
  if (result.exitCode != 0) std::fprintf(stderr, "rescue-line: %s\n", result.error.c_str());
  return result.exitCode;
}
