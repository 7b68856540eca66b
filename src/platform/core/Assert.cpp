/*
 * Routes failed assertions to one replaceable handler, held in an atomic so threads can swap and
 * read it concurrently. Null is never stored, so AssertFailed calls it unchecked.
 */
#include "platform/core/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace rl {

namespace {

void PrintAndAbort(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
  // abort need not flush streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

std::atomic<AssertHandler> installedHandler{&PrintAndAbort};

}  // namespace

AssertHandler SetAssertHandler(AssertHandler next) {
  return installedHandler.exchange(next != nullptr ? next : &PrintAndAbort);
}

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  installedHandler.load()(condition, message, file, line);
  // A handler that returns would let the broken invariant run on.
  std::abort();
}

}  // namespace rl
