#include "platform/services/JsonLine.h"

#include <charconv>
#include <cstdint>

namespace rl {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

/// Length of the valid UTF-8 sequence that starts at `at` (1 to 4), or 0 when the bytes there do
/// not start one. `consumed` is how many bytes an invalid sequence takes: its lead byte alone
/// when that cannot start a sequence, else the bytes before the first that does not continue it
/// (that byte then starts afresh), else what is left of the text.
std::size_t SequenceAt(std::string_view text, std::size_t at, std::size_t& consumed) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  std::size_t length = 0;
  // The range the second byte must fall in: overlong forms, surrogates and code points past
  // U+10FFFF are not valid.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    consumed = 1;
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= text.size()) {
      consumed = text.size() - at;
      return 0;
    }
    const auto byte = static_cast<std::uint8_t>(text[at + k]);
    const bool fits = k == 1 ? byte >= low && byte <= high : byte >= 0x80 && byte <= 0xBF;
    if (!fits) {
      consumed = k;
      return 0;
    }
  }
  consumed = length;
  return length;
}

}  // namespace

JsonLine& JsonLine::Begin() {
  text_.clear();
  text_ += '{';
  first_ = true;
  return *this;
}

JsonLine& JsonLine::Field(std::string_view key, std::string_view value) {
  Key(key);
  String(value);
  return *this;
}

JsonLine& JsonLine::Field(std::string_view key, long long value) {
  Key(key);
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text_.append(digits, result.ptr);
  return *this;
}

JsonLine& JsonLine::End() {
  text_ += '}';
  return *this;
}

void JsonLine::Key(std::string_view key) {
  if (!first_) text_ += ',';
  first_ = false;
  String(key);
  text_ += ':';
}

void JsonLine::String(std::string_view value) {
  text_ += '"';
  for (std::size_t i = 0; i < value.size();) {
    const char c = value[i];
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      switch (c) {
        case '"':
          text_ += "\\\"";
          break;
        case '\\':
          text_ += "\\\\";
          break;
        case '\b':
          text_ += "\\b";
          break;
        case '\f':
          text_ += "\\f";
          break;
        case '\n':
          text_ += "\\n";
          break;
        case '\r':
          text_ += "\\r";
          break;
        case '\t':
          text_ += "\\t";
          break;
        default:
          if (byte < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
            text_.append(escaped, sizeof escaped);
          } else {
            text_ += c;
          }
      }
      ++i;
      continue;
    }
    std::size_t consumed = 0;
    if (const std::size_t length = SequenceAt(value, i, consumed); length > 0) {
      text_.append(value.substr(i, length));
    } else {
      text_ += kReplacement;
    }
    i += consumed;
  }
  text_ += '"';
}

}  // namespace rl
