#pragma once

/// Broken invariants of our own code, caught where they break instead of running on silently.
/// Outside input never reaches an assertion: bad files are an `AssetError` naming the file.
/// Checked in debug and sanitizer builds (every build without NDEBUG); a release build compiles
/// the condition away, so it must have no effect of its own.
#ifdef NDEBUG
// Unevaluated, but still a use of what it names, so a value kept only for an assertion is no
// unused variable in a release build.
#define RL_ASSERT(condition, message) ((void)sizeof(!(condition)))
#else
#define RL_ASSERT(condition, message) \
  ((condition) ? (void)0 : ::rl::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif

namespace rl {

/// Called with the failed condition's text, what it means, and where it is written.
using AssertHandler = void (*)(const char* condition, const char* message, const char* file,
                               int line);

/// The process's one assertion hook. The default prints the failure to standard error and aborts,
/// so a test that breaks an invariant fails, and a debug run stops at the fault. Returns the
/// handler it replaces; null restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);

/// Reports a failed assertion to the current handler; aborts if the handler returns.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line);

}  // namespace rl
