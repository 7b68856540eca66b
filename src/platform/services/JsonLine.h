#pragma once

#include <string>
#include <string_view>

namespace rl {

/// One flat JSON object built into a buffer that keeps its storage, so that writing an event
/// allocates nothing once the buffer has held a line as long. Fields come out in the order they
/// are added (callers add them sorted by name, as the event files have always listed them).
/// Strings are written as the JSON library writes them: UTF-8 kept as it is, `"`, `\` and control
/// characters escaped, and each invalid UTF-8 sequence replaced by U+FFFD.
class JsonLine {
 public:
  /// Room for a typical event line (bytes).
  static constexpr std::size_t kTypicalBytes = 256;

  JsonLine() { text_.reserve(kTypicalBytes); }

  /// Starts a new object, dropping the last one.
  JsonLine& Begin();
  JsonLine& Field(std::string_view key, std::string_view value);
  JsonLine& Field(std::string_view key, long long value);
  /// Closes the object; Text() is then the whole line, without a line break.
  JsonLine& End();
  const std::string& Text() const { return text_; }

 private:
  void Key(std::string_view key);
  void String(std::string_view value);

  std::string text_;
  bool first_ = true;
};

}  // namespace rl
