/*
 * Writes WAV files into a temporary folder and reads them back, both whole and damaged. Failures
 * come back as a false or empty result, with the reason in the error string. The damaged files are
 * cut or patched from the bytes of a good one.
 */
#include "platform/audio/WavFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/FileBytes.h"
#include "tests/support/TestEngine.h"

namespace rl {
namespace {

using test::ReadText;

TEST(WavFile, WritesWhatReadsBack) {
  test::TempDir dir;
  WavData wav;
  wav.channels = 2;
  wav.sampleRate = 44100;
  wav.samples = {0, 1, -1, 32767, -32768, 1234};
  std::string error;
  ASSERT_TRUE(WriteWav(dir.Path() / "a.wav", wav, &error)) << error;
  // A 44-byte header, then six samples of two bytes each.
  EXPECT_EQ(std::filesystem::file_size(dir.Path() / "a.wav"), 44u + 12u);
  const auto back = ReadWav(dir.Path() / "a.wav", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->channels, 2);
  EXPECT_EQ(back->sampleRate, 44100);
  EXPECT_EQ(back->samples, wav.samples);
}

TEST(WavFile, AFailedWriteKeepsTheOldFileAndDamagedFilesAreNamed) {
  test::TempDir dir;
  const auto file = dir.Path() / "mix.wav";
  WavData wav;
  wav.samples = {5, 6};
  ASSERT_TRUE(WriteWav(file, wav));
  const std::string old = ReadText(file);
  std::filesystem::create_directory(dir.Path() / "mix.wav.part");  // nothing can be written there
  std::string error;
  EXPECT_FALSE(WriteWav(file, WavData{}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadText(file), old);

  const std::string good = old;
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  // Byte 20 starts the format tag, after 12 bytes of RIFF header and 8 of chunk header.
  std::string notPcm = good;
  notPcm[20] = 3;  // format 3: floats
  // The good file has 44 bytes plus two samples, 48 in all. Cutting at 46 loses a sample the data
  // chunk promises; cutting at 36 stops just before that chunk's header.
  const Case cases[] = {
      {"empty", "", "not a WAVE file"},
      {"not RIFF", "RIFX" + good.substr(4), "not a WAVE file"},
      {"cut short", good.substr(0, 46), "runs past the end"},
      {"floats", notPcm, "not 16-bit PCM"},
      {"no data", good.substr(0, 36), "no data chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bad = dir.Path() / "bad.wav";
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before they are read.
    std::ofstream(bad, std::ios::binary) << c.bytes;
    EXPECT_FALSE(ReadWav(bad, &error));
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  EXPECT_FALSE(ReadWav(dir.Path() / "missing.wav", &error));
}

}  // namespace
}  // namespace rl
