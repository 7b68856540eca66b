#pragma once

// Outside JSON read safely: every fault of the text becomes an AssetError naming the file, and
// numbers are taken only when the C++ type they go into can hold them.

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/AssetError.h"

namespace rl {

/// Arrays and objects nested deeper than this are refused before parsing: readers of the tree
/// recurse, and an asset needs nowhere near as many (a scene object nested in "children" takes
/// two levels).
inline constexpr int kMaxJsonDepth = 128;

/// Parses the text of `file`. Throws AssetError naming the file when the text is not JSON, holds
/// a number no double can hold, or nests deeper than kMaxJsonDepth.
nlohmann::json ParseJsonText(std::string_view text, const std::string& file);

/// Returns what `read` builds from a parsed document of `file`. Readers check each value's kind
/// before they use it; a nlohmann exception those checks let through still becomes an AssetError
/// naming the file ("unexpected data: ...") and never leaves the loader as anything else.
template <class Read>
auto ReadParsedJson(const std::string& file, Read&& read) {
  try {
    return read();
  } catch (const nlohmann::json::exception& e) {
    throw AssetError(file, "", "", std::string("unexpected data: ") + e.what());
  }
}

/// Where the nesting of the text first passes `maxDepth`, as a byte offset; none when it does
/// not. Strings are skipped, so brackets inside them do not count.
std::optional<std::size_t> FindTooDeepNesting(std::string_view text, int maxDepth);

/// The number as a float: none for a value that is no number or lies beyond a float's range.
std::optional<float> FloatFrom(const nlohmann::json& value);

/// The number as an integer of type I: none for a value that is no whole number or lies outside
/// I's range (2^40 is no 32-bit number, and 2.5 no whole one).
template <class I>
std::optional<I> IntegerFrom(const nlohmann::json& value) {
  static_assert(std::is_integral_v<I> && !std::is_same_v<I, bool>);
  if (value.is_number_unsigned()) {
    const std::uint64_t v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return std::nullopt;
    return static_cast<I>(v);
  }
  if (value.is_number_integer()) {
    const std::int64_t v = value.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<I>::max()) {
        return std::nullopt;
      }
    } else {
      if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
          v > static_cast<std::int64_t>(std::numeric_limits<I>::max())) {
        return std::nullopt;
      }
    }
    return static_cast<I>(v);
  }
  return std::nullopt;
}

/// The text of a number for error messages: exactly as written for whole numbers.
std::string NumberText(const nlohmann::json& value);

}  // namespace rl
