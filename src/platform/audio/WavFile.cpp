/*
 * Writes and reads 16-bit PCM WAVE files through one in-memory string of bytes. WriteWav lays out
 * a 44-byte header and the samples, then hands the whole string to ReplaceFileWith; ReadWav loads
 * the file and walks its chunks until it meets the sample data. The Put and Get helpers handle
 * numbers byte by byte, low byte first, so the result does not depend on the machine's byte order.
 */
#include "platform/audio/WavFile.h"

#include <fstream>
#include <iterator>

#include "platform/core/ReplaceFile.h"

namespace rl {

namespace {

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
std::uint32_t Get32(const std::string& in, std::size_t at) {
  std::uint32_t v = 0;
  // The cast to unsigned char stops a byte of 0x80 or more from being sign-extended over the
  // higher bits.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
  return v;
}
std::uint16_t Get16(const std::string& in, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(in[at]) |
                                    (static_cast<unsigned char>(in[at + 1]) << 8));
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const WavData& wav, std::string* error) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(wav.samples.size() * 2);
  std::string bytes;
  bytes.reserve(44 + dataBytes);
  bytes += "RIFF";
  // This size counts what follows the first 8 bytes of the file: 36 of header plus the data, so 4
  // samples give 36 + 8 = 44 in a 52-byte file.
  Put32(bytes, 36 + dataBytes);
  bytes += "WAVEfmt ";
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, static_cast<std::uint16_t>(wav.channels));
  Put32(bytes, static_cast<std::uint32_t>(wav.sampleRate));
  Put32(bytes, static_cast<std::uint32_t>(wav.sampleRate * wav.channels * 2));
  Put16(bytes, static_cast<std::uint16_t>(wav.channels * 2));
  Put16(bytes, 16);
  bytes += "data";
  Put32(bytes, dataBytes);
  for (std::int16_t s : wav.samples) Put16(bytes, static_cast<std::uint16_t>(s));
  return ReplaceFileWith(file, bytes, error);
}

std::optional<WavData> ReadWav(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<WavData> {
    if (error != nullptr) *error = file.string() + ": " + what;
    return std::nullopt;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be read");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return fail("not a WAVE file");
  }
  WavData wav;
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = Get32(bytes, at + 4);
    const std::size_t body = at + 8;
    // The loop condition left room for the 8-byte chunk header, so body is at most bytes.size()
    // and the subtraction cannot wrap.
    if (size > bytes.size() - body) return fail("chunk \"" + id + "\" runs past the end");
    if (id == "fmt ") {
      if (size < 16 || Get16(bytes, body) != 1 || Get16(bytes, body + 14) != 16) {
        return fail("not 16-bit PCM");
      }
      wav.channels = Get16(bytes, body + 2);
      wav.sampleRate = static_cast<int>(Get32(bytes, body + 4));
      haveFormat = wav.channels > 0 && wav.sampleRate > 0;
    } else if (id == "data") {
      if (!haveFormat) return fail("data before a valid format chunk");
      wav.samples.resize(size / 2);
      for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = static_cast<std::int16_t>(Get16(bytes, body + 2 * i));
      }
      return wav;
    }
    // Chunks start on even offsets: one of 5 bytes is followed by a pad byte that its size does
    // not count.
    at = body + size + (size & 1);
  }
  return fail("no data chunk");
}

}  // namespace rl
