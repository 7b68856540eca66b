/*
 * Writes the progress record as one fixed MS-NRBF byte sequence and reads such streams back,
 * checking the bounds of each field. Writer fills a buffer front to back. In the other direction
 * Decode walks the stream through a Reader, and the first fault makes Fail throw Refused, which
 * DecodeNrbfObject turns into a returned NrbfError. PlayerDataFrom is a separate second step that
 * picks the three wanted members out of the decoded object, so a stream can be well formed and
 * still be refused there as no progress record.
 */
#include "game/progress/PlayerDataFormat.h"

#include <cstring>
#include <limits>
#include <set>

namespace rl::game {

namespace {

// MS-NRBF RecordTypeEnumeration values used by the file.
constexpr std::uint8_t kSerializedStreamHeader = 0x00;
constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::uint8_t kBinaryLibrary = 0x0C;
// BinaryTypeEnumeration.
constexpr std::uint8_t kBinaryPrimitive = 0;

// Appends fields to a buffer it does not own. Nothing here checks the buffer's size, so the caller
// must provide room for the whole layout.
class Writer {
 public:
  explicit Writer(std::uint8_t* out) : out_(out) {}
  void Byte(std::uint8_t b) { out_[pos_++] = b; }
  void Int32(std::int32_t v) { Little(static_cast<std::uint32_t>(v), 4); }
  void Int64(std::int64_t v) { Little(static_cast<std::uint64_t>(v), 8); }
  void String(const char* s) {
    const std::size_t length = std::strlen(s);
    // Each byte carries seven bits of the length, and its top bit says that another follows. The
    // 70-byte library name gets the single prefix byte 0x46; a length of 200 would become 0xC8
    // 0x01.
    for (std::size_t n = length;; n >>= 7) {  // 7-bit encoded length, low groups first
      const std::uint8_t group = static_cast<std::uint8_t>(n & 0x7F);
      if (n < 0x80) {
        Byte(group);
        break;
      }
      Byte(group | 0x80);
    }
    std::memcpy(out_ + pos_, s, length);
    pos_ += length;
  }
  std::size_t Position() const { return pos_; }

 private:
  // Puts the lowest byte first whatever the machine's own byte order, so 174 as four bytes is AE
  // 00 00 00. Callers cast signed values to unsigned first, which makes -1 come out as FF FF FF
  // FF.
  void Little(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::uint8_t* out_;
  std::size_t pos_ = 0;
};

// Carries the error out of nested reads. It is caught in DecodeNrbfObject and does not leave this
// code as an exception.
struct Refused {
  NrbfError error;
};

// Reads fields in order. The position never passes the end, because every read checks the
// remaining bytes before it advances; the subtraction in Remaining relies on that.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

  [[noreturn]] void Fail(std::size_t offset, std::string field, std::string problem) const {
    throw Refused{NrbfError{offset, std::move(field), std::move(problem)}};
  }

  // Reports the shortfall at the position where the field would begin: a four-byte integer with
  // two bytes left is "2 too few".
  void Need(std::size_t count, const std::string& field) const {
    if (Remaining() < count) {
      Fail(pos_, field,
           "the file ends after " + std::to_string(bytes_.size()) + " bytes, " +
               std::to_string(count - Remaining()) + " too few for this field");
    }
  }

  std::uint8_t Byte(const std::string& field) {
    Need(1, field);
    return bytes_[pos_++];
  }
  // Takes at most eight bytes, lowest first. The check covers the whole field before any byte is
  // used, so a field cut short is reported at its first byte.
  std::uint64_t Little(int count, const std::string& field) {
    Need(static_cast<std::size_t>(count), field);
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += static_cast<std::size_t>(count);
    return v;
  }
  std::int32_t Int32(const std::string& field) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Little(4, field)));
  }

  /// A length-prefixed UTF-8 string: the length in bytes as a 7-bit encoded integer (at most
  /// five bytes, at most 2^31 - 1), then the bytes.
  std::string String(const std::string& field) {
    // Faults in the prefix's value are reported at the prefix's start; a prefix cut off by the end
    // of the file is reported where the next byte was due.
    const std::size_t start = pos_;
    std::uint64_t length = 0;
    for (int i = 0;; ++i) {
      if (i == 5) Fail(start, field, "bad length prefix: more than five bytes");
      const std::uint8_t b = Byte(field + " (length prefix)");
      length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    // Five groups of seven bits can hold 35 bits, so a prefix of legal length can still exceed the
    // signed 32-bit range.
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      Fail(start, field, "bad length prefix: " + std::to_string(length) + " is out of range");
    }
    // Checked before the string is built, so a damaged length cannot cause a huge allocation or a
    // read past the end.
    if (length > Remaining()) {
      Fail(start, field,
           "bad length prefix: " + std::to_string(length) + " bytes, but only " +
               std::to_string(Remaining()) + " remain in the file");
    }
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return s;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

/// Bytes of a value of each primitive type, or 0 for types whose values have no fixed size
/// (Char, Decimal, String, Null) and for codes that name no type.
int PrimitiveSize(std::uint8_t type) {
  switch (type) {
    case 1:   // Boolean
    case 2:   // Byte
    case 10:  // SByte
      return 1;
    case 7:   // Int16
    case 14:  // UInt16
      return 2;
    case 8:   // Int32
    case 11:  // Single
    case 15:  // UInt32
      return 4;
    case 6:   // Double
    case 9:   // Int64
    case 12:  // TimeSpan
    case 13:  // DateTime
    case 16:  // UInt64
      return 8;
    default:
      return 0;
  }
}

// Needs a type that PrimitiveSize knows; Decode refuses others before it gets here. Signed types
// are first narrowed to their own width so that the sign carries over: an SByte byte 0xFF becomes
// -1, not 255.
void ReadPrimitiveValue(Reader& in, NrbfMember& member, const std::string& field) {
  const int size = PrimitiveSize(member.primitiveType);
  const std::uint64_t raw = in.Little(size, field);
  switch (member.primitiveType) {
    case 1:
      // The byte is already consumed, so the offset steps back by one to point at it.
      if (raw > 1) in.Fail(in.Position() - 1, field, "a Boolean must be 0 or 1");
      member.integer = static_cast<std::int64_t>(raw);
      break;
    case 10:
      member.integer = static_cast<std::int8_t>(raw);
      break;
    case 7:
      member.integer = static_cast<std::int16_t>(raw);
      break;
    case 8:
      member.integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
      break;
    case 9:
    case 12:
    case 13:
      member.integer = static_cast<std::int64_t>(raw);
      break;
    case 11: {
      float f;
      // Copying the bits keeps the pattern, where a cast would convert the number: 0x3F800000 has
      // to become 1.0, not 1065353216.
      const auto bits = static_cast<std::uint32_t>(raw);
      std::memcpy(&f, &bits, sizeof f);
      member.real = f;
      break;
    }
    case 6:
      std::memcpy(&member.real, &raw, sizeof member.real);
      break;
    // An unsigned value that fits the signed range is stored in both fields. Above 2^63 - 1 only
    // unsignedInteger holds it and integer stays 0.
    default:  // Byte, UInt16, UInt32, UInt64
      member.unsignedInteger = raw;
      if (raw <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        member.integer = static_cast<std::int64_t>(raw);
      }
      break;
  }
}

// Reads the stream strictly in its stored order, since no field has a fixed offset once strings of
// varying length come before it. Returns with the position just past the message end.
NrbfObject Decode(Reader& in, bool allowTrailing) {
  // Serialisation header.
  const std::uint8_t headerType = in.Byte("record type of the serialisation header");
  if (headerType != kSerializedStreamHeader) {
    in.Fail(0, "record type of the serialisation header",
            "expected 0 (SerializationHeaderRecord), found " + std::to_string(headerType));
  }
  const std::size_t rootAt = in.Position();
  const std::int32_t rootId = in.Int32("root object id");
  if (rootId <= 0)
    in.Fail(rootAt, "root object id", "must be positive, found " + std::to_string(rootId));
  in.Int32("header id");  // carries no meaning for a plain object graph
  const std::size_t versionAt = in.Position();
  const std::int32_t major = in.Int32("major version");
  const std::int32_t minor = in.Int32("minor version");
  if (major != 1 || minor != 0) {
    in.Fail(versionAt, "major version",
            "expected version 1.0, found " + std::to_string(major) + "." + std::to_string(minor));
  }

  // Libraries, then the root object's class record.
  std::vector<std::pair<std::int32_t, std::string>> libraries;
  std::uint8_t type = 0;
  std::size_t recordAt = 0;
  for (;;) {
    recordAt = in.Position();
    type = in.Byte("record type");
    // The type byte is already consumed when the loop ends, so the class record's fields are read
    // straight after it; recordAt still points at the type byte for the error below.
    if (type != kBinaryLibrary) break;
    const std::size_t idAt = in.Position();
    const std::int32_t id = in.Int32("library id");
    if (id <= 0) in.Fail(idAt, "library id", "must be positive, found " + std::to_string(id));
    for (const auto& [known, name] : libraries) {
      if (known == id)
        in.Fail(idAt, "library id", "library " + std::to_string(id) + " is declared twice");
    }
    libraries.emplace_back(id, in.String("library name"));
  }
  if (type != kClassWithMembersAndTypes) {
    in.Fail(recordAt, "record type",
            "expected 12 (BinaryLibrary) or 5 (ClassWithMembersAndTypes), found " +
                std::to_string(type));
  }

  NrbfObject object;
  const std::size_t objectAt = in.Position();
  const std::int32_t objectId = in.Int32("object id");
  if (objectId != rootId) {
    in.Fail(objectAt, "object id",
            "the root object is " + std::to_string(rootId) + " but the class record is object " +
                std::to_string(objectId));
  }
  object.className = in.String("class name");
  const std::size_t countAt = in.Position();
  const std::int32_t count = in.Int32("member count");
  // Every member needs at least a one-byte name and a type byte: a larger count cannot fit.
  if (count < 0 || static_cast<std::size_t>(count) > in.Remaining() / 2) {
    in.Fail(countAt, "member count",
            std::to_string(count) + " members cannot fit in the " + std::to_string(in.Remaining()) +
                " bytes that follow");
  }
  // The count check bounds this allocation by the input: with 100 bytes left, 50 members pass and
  // 51 are refused.
  object.members.resize(static_cast<std::size_t>(count));
  std::set<std::string> names;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t nameAt = in.Position();
    NrbfMember& member = object.members[static_cast<std::size_t>(i)];
    member.name = in.String("member name " + std::to_string(i + 1));
    // Unique names let PlayerDataFrom look members up by name without having to choose between
    // two.
    if (!names.insert(member.name).second) {
      in.Fail(nameAt, "member name " + std::to_string(i + 1),
              "member \"" + member.name + "\" appears twice");
    }
  }
  // The stream stores members by column: every name, then every type kind, then every primitive
  // type, and the values only after the library id. Hence the separate passes over the same
  // vector, which must keep its order.
  for (NrbfMember& member : object.members) {
    const std::size_t at = in.Position();
    const std::string field = "type kind of member \"" + member.name + "\"";
    const std::uint8_t kind = in.Byte(field);
    if (kind != kBinaryPrimitive) {
      in.Fail(at, field,
              "expected 0 (primitive), found " + std::to_string(kind) +
                  "; only primitive members are read");
    }
  }
  for (NrbfMember& member : object.members) {
    const std::size_t at = in.Position();
    const std::string field = "primitive type of member \"" + member.name + "\"";
    member.primitiveType = in.Byte(field);
    // A size of 0 would make the value read consume nothing and leave the position wrong for the
    // members after it.
    if (PrimitiveSize(member.primitiveType) == 0) {
      in.Fail(at, field,
              std::to_string(member.primitiveType) + " is not a fixed-size primitive type");
    }
  }
  const std::size_t libraryAt = in.Position();
  const std::int32_t libraryId = in.Int32("library id of the class");
  bool found = false;
  // Ids were checked for duplicates above, so at most one library matches and the loop needs no
  // early exit.
  for (const auto& [id, name] : libraries) {
    if (id == libraryId) {
      object.libraryName = name;
      found = true;
    }
  }
  if (!found) {
    in.Fail(libraryAt, "library id of the class",
            "no library " + std::to_string(libraryId) + " was declared before the class");
  }
  for (NrbfMember& member : object.members) {
    ReadPrimitiveValue(in, member, "value of member \"" + member.name + "\"");
  }

  const std::size_t endAt = in.Position();
  const std::uint8_t end = in.Byte("record type of the message end");
  if (end != kMessageEnd) {
    in.Fail(endAt, "record type of the message end",
            "expected 11 (MessageEnd), found " + std::to_string(end));
  }
  if (in.Remaining() != 0 && !allowTrailing) {
    in.Fail(in.Position(), "end of file",
            std::to_string(in.Remaining()) + " bytes follow the end of the message");
  }
  return object;
}

}  // namespace

// The layout adds up to the array's 174 bytes: 17 for the header, 76 for the library, 20 up to the
// member count, 34 for the names, 6 for kinds and types, 4 for the library id, 16 for the values
// and 1 for the end. A change to a name or member changes that sum, and the constant must follow.
std::array<std::uint8_t, kPlayerDataFileSize> EncodePlayerData(const PlayerData& record) {
  std::array<std::uint8_t, kPlayerDataFileSize> bytes{};
  Writer out(bytes.data());
  out.Byte(kSerializedStreamHeader);
  out.Int32(1);   // root object id
  out.Int32(-1);  // header id
  out.Int32(1);   // major version
  out.Int32(0);   // minor version
  out.Byte(kBinaryLibrary);
  // Library id; the class refers to it again after its member types, and Decode refuses a class
  // whose library was not declared.
  out.Int32(2);
  out.String(kPlayerDataLibraryName);
  out.Byte(kClassWithMembersAndTypes);
  // Object id, which has to equal the root object id in the header.
  out.Int32(1);
  out.String(kPlayerDataClassName);
  // Member count. The names, kinds, types and values that follow must all keep the same member
  // order.
  out.Int32(3);
  out.String("regDate");
  out.String("sessionCount");
  out.String("currentLevel");
  out.Byte(kBinaryPrimitive);
  out.Byte(kBinaryPrimitive);
  out.Byte(kBinaryPrimitive);
  out.Byte(kPrimitiveInt64);
  out.Byte(kPrimitiveInt32);
  out.Byte(kPrimitiveInt32);
  out.Int32(2);  // library id of the class
  out.Int64(record.regDate);
  out.Int32(record.sessionCount);
  out.Int32(record.currentLevel);
  out.Byte(kMessageEnd);
  return bytes;
}

// Passing end also changes what is accepted: trailing bytes are then allowed. It is written on
// success only, so after an error it keeps the caller's value.
std::variant<NrbfObject, NrbfError> DecodeNrbfObject(std::span<const std::uint8_t> bytes,
                                                     std::size_t* end) {
  Reader in(bytes);
  try {
    NrbfObject object = Decode(in, end != nullptr);
    if (end != nullptr) *end = in.Position();
    return object;
  } catch (Refused& refused) {
    return std::move(refused.error);
  }
}

// Members may come in any order and additional ones are ignored; the library name is not compared.
std::variant<PlayerData, std::string> PlayerDataFrom(const NrbfObject& object) {
  if (object.className != kPlayerDataClassName) {
    return "the file holds an object of class \"" + object.className + "\", not " +
           kPlayerDataClassName;
  }
  PlayerData record;
  struct Wanted {
    const char* name;
    std::uint8_t type;
    const char* typeName;
  };
  static constexpr Wanted wanted[] = {{"regDate", kPrimitiveInt64, "a 64-bit integer"},
                                      {"sessionCount", kPrimitiveInt32, "a 32-bit integer"},
                                      {"currentLevel", kPrimitiveInt32, "a 32-bit integer"}};
  // Presence and type are settled for all three members before anything is copied, so a failure
  // never yields a partly filled record.
  for (const Wanted& w : wanted) {
    const NrbfMember* member = nullptr;
    for (const NrbfMember& m : object.members) {
      if (m.name == w.name) member = &m;
    }
    if (member == nullptr) return std::string("field \"") + w.name + "\": the member is missing";
    if (member->primitiveType != w.type) {
      return std::string("field \"") + w.name + "\": expected " + w.typeName + " (primitive type " +
             std::to_string(w.type) + "), found primitive type " +
             std::to_string(member->primitiveType);
    }
  }
  // The narrowing loses nothing: both members were checked to be Int32, whose decoded values fit
  // 32 bits.
  for (const NrbfMember& m : object.members) {
    if (m.name == "regDate") record.regDate = m.integer;
    if (m.name == "sessionCount") record.sessionCount = static_cast<std::int32_t>(m.integer);
    if (m.name == "currentLevel") record.currentLevel = static_cast<std::int32_t>(m.integer);
  }
  return record;
}

}  // namespace rl::game
