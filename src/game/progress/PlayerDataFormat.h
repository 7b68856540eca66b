#pragma once

// The progress file's encoding: an MS-NRBF stream holding one PlayerData object. The writer
// produces one fixed layout of 174 bytes; the reader accepts any stream of the records that
// layout uses (a serialisation header, libraries, one class with members and types, the message
// end) and is strict about everything else, so a damaged file is refused, never half-read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "game/common/PlayerData.h"

namespace rl::game {

inline constexpr std::size_t kPlayerDataFileSize = 174;
inline constexpr const char* kPlayerDataClassName = "PlayerData";
inline constexpr const char* kPlayerDataLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::array<std::uint8_t, kPlayerDataFileSize> EncodePlayerData(const PlayerData& record);

/// Where and why a stream was refused.
struct NrbfError {
  std::size_t offset = 0;  ///< byte offset of the field at fault
  std::string field;       ///< e.g. "library name", "value of member \"regDate\""
  std::string problem;
};

/// One primitive member of a decoded object. Integers of every width are widened to `integer`
/// (unsigned 64-bit values above the signed range are kept in `unsignedInteger`).
struct NrbfMember {
  std::string name;
  std::uint8_t primitiveType = 0;  ///< MS-NRBF PrimitiveTypeEnumeration
  std::int64_t integer = 0;
  std::uint64_t unsignedInteger = 0;
  double real = 0.0;
};

/// The root object of a stream.
struct NrbfObject {
  std::string className;
  std::string libraryName;
  std::vector<NrbfMember> members;
};

/// Decodes the one object of a stream, or says at which byte and field it went wrong. Bytes after
/// the message end are refused, unless `end` is given: then it receives the offset just past the
/// message end and the caller judges what follows.
std::variant<NrbfObject, NrbfError> DecodeNrbfObject(std::span<const std::uint8_t> bytes,
                                                     std::size_t* end = nullptr);

/// The record in a decoded object, taking its three members by name; otherwise why not (another
/// class, a missing, repeated or mistyped member).
std::variant<PlayerData, std::string> PlayerDataFrom(const NrbfObject& object);

inline constexpr std::uint8_t kPrimitiveInt32 = 8;
inline constexpr std::uint8_t kPrimitiveInt64 = 9;

}  // namespace rl::game
