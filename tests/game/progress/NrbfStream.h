/*
 * Appends raw bytes to one growing vector, and each method returns the stream, so a chain of calls
 * reads in file order. Nothing is validated: the caller keeps counts, types and values in
 * agreement, or breaks one on purpose.
 */
#pragma once

// Builds MS-NRBF streams field by field, so a test can make the one fault it is about.

#include <cstdint>
#include <string>
#include <vector>

namespace rl::test {

struct NrbfStream {
  std::vector<std::uint8_t> bytes;

  NrbfStream& Byte(std::uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  NrbfStream& Int32(std::int32_t v) {
    // Lowest byte first; the unsigned cast makes -1 come out as four 0xFF bytes.
    for (int i = 0; i < 4; ++i)
      Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  NrbfStream& Int64(std::int64_t v) {
    for (int i = 0; i < 8; ++i)
      Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    return *this;
  }
  NrbfStream& String(const std::string& s) {
    // Seven bits per byte, lowest group first, with the high bit set while more follow: 200
    // becomes 0xC8 0x01, and an empty string still writes one zero.
    for (std::size_t n = s.size();; n >>= 7) {
      if (n < 0x80) {
        Byte(static_cast<std::uint8_t>(n));
        break;
      }
      Byte(static_cast<std::uint8_t>((n & 0x7F) | 0x80));
    }
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  NrbfStream& Header() { return Byte(0).Int32(1).Int32(-1).Int32(1).Int32(0); }
  NrbfStream& Library(std::int32_t id = 2, const std::string& name = "Assembly-CSharp") {
    return Byte(0x0C).Int32(id).String(name);
  }
  /// A class record with primitive members; values are appended by the caller.
  NrbfStream& Class(const std::string& name, const std::vector<std::string>& members,
                    const std::vector<std::uint8_t>& types, std::int32_t libraryId = 2) {
    Byte(0x05).Int32(1).String(name).Int32(static_cast<std::int32_t>(members.size()));
    for (const std::string& m : members) String(m);
    // A zero per member marks it as primitive; its exact type follows in the next loop.
    for (std::size_t i = 0; i < members.size(); ++i) Byte(0);
    for (std::uint8_t t : types) Byte(t);
    return Int32(libraryId);
  }
  NrbfStream& End() { return Byte(0x0B); }
};

}  // namespace rl::test
