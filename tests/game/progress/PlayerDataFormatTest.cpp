/*
 * Checks that a player record encodes to the exact bytes of a stored file, survives a round trip,
 * and that damaged or foreign streams are refused with a message naming the fault. Decoding has
 * two steps: DecodeNrbfObject turns bytes into a generic object or an NrbfError, and
 * PlayerDataFrom picks the record out of that object or returns a text. DecodeRecord joins them,
 * so a test sees either a record or one string. Good input comes mostly from the encoder, faulty
 * input from NrbfStream.
 */
#include "game/progress/PlayerDataFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "NrbfStream.h"

namespace rl::test {
namespace {

using game::DecodeNrbfObject;
using game::EncodePlayerData;
using game::NrbfError;
using game::NrbfObject;
using game::PlayerData;
using game::PlayerDataFrom;

// A file that cannot be opened gives an empty vector, not an error, so callers must check the
// size.
std::vector<std::uint8_t> ReadFixture(const char* name) {
  std::ifstream in(std::string(RL_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::variant<PlayerData, std::string> DecodeRecord(const std::vector<std::uint8_t>& bytes) {
  auto decoded = DecodeNrbfObject(bytes);
  // Only failures of the first step get the "refused" prefix; a text from PlayerDataFrom passes
  // through unchanged.
  if (auto* error = std::get_if<NrbfError>(&decoded))
    return "refused: " + error->field + ": " + error->problem;
  return PlayerDataFrom(std::get<NrbfObject>(decoded));
}

TEST(PlayerDataFormat, WritesTheBytesOfTheFileTable) {
  const auto bytes = EncodePlayerData(PlayerData{132539328000000000, 5, 12});
  const std::vector<std::uint8_t> expected = ReadFixture("player-2021-5-12.save");
  ASSERT_EQ(expected.size(), 174u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
  // The last 17 bytes are the values and the end mark: eight bytes of regDate, four each for
  // sessionCount 5 and currentLevel 12, all lowest byte first, then 0x0B.
  const std::vector<std::uint8_t> tail = {0x00, 0x80, 0x35, 0x0C, 0xD1, 0xDF, 0xD6, 0x01, 0x05,
                                          0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x0B};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 17, bytes.end()), tail);
}

TEST(PlayerDataFormat, RoundTripsEveryValueUnchanged) {
  // Negative numbers and the type limits are included because neither direction may clamp or
  // reject a value.
  const PlayerData records[] = {{132539328000000000, 5, 12},
                                {0, 0, 0},
                                {1, 1, 1},
                                {-1, -7, -3},
                                {LLONG_MAX, INT_MAX, INT_MAX},
                                {LLONG_MIN, INT_MIN, INT_MIN}};
  for (const PlayerData& record : records) {
    const auto bytes = EncodePlayerData(record);
    auto decoded = DecodeRecord(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // The streamed text is evaluated only on failure, when the variant does hold the string.
    ASSERT_TRUE(std::holds_alternative<PlayerData>(decoded)) << std::get<std::string>(decoded);
    EXPECT_EQ(std::get<PlayerData>(decoded), record);
  }
}

TEST(PlayerDataFormat, EveryTruncationIsRefusedWithinTheBytesGiven) {
  const auto full = EncodePlayerData(PlayerData{132539328000000000, 5, 12});
  // Stops one byte short of the full size, since the complete stream is valid; length 0 covers an
  // empty file.
  for (std::size_t length = 0; length < full.size(); ++length) {
    // A copy of exactly `length` bytes: the sanitizers catch any read past it.
    const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<long>(length));
    auto decoded = DecodeNrbfObject(cut);
    ASSERT_TRUE(std::holds_alternative<NrbfError>(decoded)) << "length " << length;
    EXPECT_LE(std::get<NrbfError>(decoded).offset, length) << "length " << length;
  }
}

TEST(PlayerDataFormat, MembersAreTakenByNameInAnyOrder) {
  NrbfStream s;
  // The extra member "bonus" must be stepped over by exactly its one byte, or regDate and
  // sessionCount would be read from the wrong place. The result lists regDate 99, sessionCount 3,
  // currentLevel 7, whatever the stream order.
  s.Header().Library().Class("PlayerData", {"currentLevel", "bonus", "regDate", "sessionCount"},
                             {8, 2, 9, 8});
  s.Int32(7).Byte(200).Int64(99).Int32(3).End();
  auto decoded = DecodeRecord(s.bytes);
  ASSERT_TRUE(std::holds_alternative<PlayerData>(decoded)) << std::get<std::string>(decoded);
  EXPECT_EQ(std::get<PlayerData>(decoded), (PlayerData{99, 3, 7}));
}

TEST(PlayerDataFormat, MalformedStreamsAreRefusedNamingTheField) {
  auto valid = [] {
    NrbfStream s;
    s.Header().Library();
    return s;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* expected;  ///< a piece of the field or the reason
  };
  // Each stream departs from a valid one in the point its label names, and the expected text is a
  // piece of the message for that fault, so a refusal for another reason fails too.
  std::vector<Case> cases;
  {
    NrbfStream s;
    s.Byte(0x01).Int32(1).Int32(-1).Int32(1).Int32(0);
    cases.push_back({"wrong header record", s.bytes, "serialisation header"});
  }
  {
    NrbfStream s = valid();
    s.Byte(0x06).Int32(1).String("text").End();
    cases.push_back({"a string where the class should be", s.bytes, "record type"});
  }
  {
    NrbfStream s;
    // Five bytes of seven bits already cover a 32-bit length, so a prefix still continuing after
    // the fifth is refused.
    s.Header().Byte(0x0C).Int32(2).Byte(0x80).Byte(0x80).Byte(0x80).Byte(0x80).Byte(0x80).Byte(
        0x01);
    cases.push_back({"six-byte length prefix", s.bytes, "more than five bytes"});
  }
  {
    NrbfStream s;
    // The prefix promises 127 bytes, but a single letter follows.
    s.Header().Byte(0x0C).Int32(2).Byte(0x7F).Byte('A');
    cases.push_back({"length past the end", s.bytes, "only 1 remain"});
  }
  {
    NrbfStream s = valid();
    s.Class("PlayerData", {"regDate", "sessionCount", "currentLevel"}, {8, 8, 8});
    s.Int32(1).Int32(2).Int32(3).End();
    cases.push_back(
        {"regDate as a 32-bit integer", s.bytes, "field \"regDate\": expected a 64-bit"});
  }
  {
    NrbfStream s = valid();
    s.Class("PlayerData", {"regDate", "sessionCount"}, {9, 8}).Int64(1).Int32(2).End();
    cases.push_back({"missing member", s.bytes, "\"currentLevel\": the member is missing"});
  }
  {
    NrbfStream s = valid();
    // Two other members are missing as well, yet the repetition is what must be reported.
    s.Class("PlayerData", {"regDate", "regDate"}, {9, 9}).Int64(1).Int64(2).End();
    cases.push_back({"repeated member", s.bytes, "appears twice"});
  }
  {
    NrbfStream s = valid();
    // No value is appended, because the member's type alone must cause the refusal.
    s.Class("PlayerData", {"regDate"}, {18}).End();
    cases.push_back({"a string-typed member", s.bytes, "not a fixed-size primitive"});
  }
  {
    NrbfStream s = valid();
    s.Class("PlayerData", {"regDate"}, {9}, 5).Int64(1).End();
    cases.push_back({"undeclared library", s.bytes, "no library 5"});
  }
  {
    NrbfStream s = valid();
    s.Class("PlayerData", {"regDate"}, {9}).Int64(1).End().Byte(0);
    cases.push_back({"bytes after the end", s.bytes, "follow the end of the message"});
  }
  {
    NrbfStream s = valid();
    // A million members are declared but one name follows; the count itself must be refused
    // against the bytes left.
    s.Byte(0x05).Int32(1).String("PlayerData").Int32(1000000).String("regDate");
    cases.push_back({"member count beyond the file", s.bytes, "cannot fit"});
  }
  {
    NrbfStream s;
    s.Byte(0).Int32(1).Int32(-1).Int32(2).Int32(0).Library();
    cases.push_back({"version 2.0", s.bytes, "expected version 1.0"});
  }
  for (const Case& c : cases) {
    auto decoded = DecodeRecord(c.bytes);
    // The string may come from either decoding step; this loop does not tell them apart.
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << c.what;
    EXPECT_NE(std::get<std::string>(decoded).find(c.expected), std::string::npos)
        << c.what << ": " << std::get<std::string>(decoded);
  }
}

TEST(PlayerDataFormat, AnotherClassDecodesButIsNoRecord) {
  NrbfStream s;
  // The stream is well formed, with one 32-bit float holding 1.0, so the first step accepts it and
  // only PlayerDataFrom refuses, quoting the class name it found.
  s.Header().Library().Class("Settings", {"volume"}, {11}).Int32(0x3F800000).End();
  auto decoded = DecodeNrbfObject(s.bytes);
  ASSERT_TRUE(std::holds_alternative<NrbfObject>(decoded));
  EXPECT_EQ(std::get<NrbfObject>(decoded).className, "Settings");
  auto record = PlayerDataFrom(std::get<NrbfObject>(decoded));
  ASSERT_TRUE(std::holds_alternative<std::string>(record));
  EXPECT_NE(std::get<std::string>(record).find("\"Settings\""), std::string::npos);
}

}  // namespace
}  // namespace rl::test
