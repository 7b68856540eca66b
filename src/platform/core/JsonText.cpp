/*
 * Turns text into JSON values and JSON numbers into floats, refusing what does not fit.
 * ParseJsonText scans the nesting first and parses only text that passes, reporting both kinds of
 * failure as an AssetError naming the file.
 */
#include "platform/core/JsonText.h"

#include <cmath>

#include "platform/core/AssetError.h"

namespace rl {

std::optional<std::size_t> FindTooDeepNesting(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Returns the byte offset of the first bracket too deep: with maxDepth 2, "[[[" gives 2.
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;  // unbalanced text is the parser's to refuse
    }
  }
  return std::nullopt;
}

nlohmann::json ParseJsonText(std::string_view text, const std::string& file) {
  if (auto at = FindTooDeepNesting(text, kMaxJsonDepth)) {
    throw AssetError(file, "", "",
                     "lists and objects nest more than " + std::to_string(kMaxJsonDepth) +
                         " deep (byte " + std::to_string(*at) + ")");
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // parse_error for bad syntax, out_of_range for a number such as 1e400.
    throw AssetError(file, "", "", std::string("not valid JSON: ") + e.what());
  }
}

std::optional<float> FloatFrom(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double v = value.get<double>();
  // Checked as a double before narrowing: 1e300 is refused, while 1e-60 passes and becomes 0.
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    return std::nullopt;
  }
  return static_cast<float>(v);
}

std::string NumberText(const nlohmann::json& value) {
  return value.dump();
}

}  // namespace rl
