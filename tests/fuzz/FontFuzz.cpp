// Feeds arbitrary bytes to the font loader through its public constructor. A font is loaded or
// refused with an AssetError; a read outside the file is a fault.

#include <cstdint>
#include <vector>

#include "FuzzScratch.h"
#include "platform/core/AssetError.h"
#include "platform/render/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = rl::fuzz::ScratchDir("font") / "fuzz.ttf";
  rl::fuzz::WriteBytes(file, data, size);
  try {
    // A small bake keeps each run short; the parsing is the same at every size.
    rl::Font font(file, 12.0f);
    font.MeasureWidth("Level 12 \xC3\xA9", 20.0f);
    // Glyphs are rasterised when first laid out, and the rest a few at a time.
    std::vector<rl::Font::Quad> quads;
    font.Layout("Level 12 \xC3\xA9", 20.0f, rl::Vec2(0.0f), quads);
    while (font.BakeNextGlyphs(64)) {
    }
  } catch (const rl::AssetError&) {
  }
  return 0;
}
