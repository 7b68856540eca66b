#include "ScreenContrast.h"

#include <gtest/gtest.h>

namespace rl::test {
namespace {

// A 40 x 40 picture: a square 10 across in the middle on a ground, and a block of a third colour
// over the picture's right part, from within the square's width to the edge, which the measure
// is told to leave out or not.
RgbaImage Picture(std::uint8_t thing, std::uint8_t ground, std::uint8_t block) {
  RgbaImage image{40, 40, std::vector<std::uint8_t>(40 * 40 * 4, 255)};
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inSquare = x >= 15 && x < 25 && y >= 15 && y < 25;
      const bool inBlock = x >= 18;
      const std::uint8_t v = inSquare ? thing : inBlock ? block : ground;
      for (int c = 0; c < 3; ++c) image.pixels[(y * 40 + x) * 4 + c] = v;
    }
  }
  return image;
}

PixelMask Region(bool block) {
  PixelMask mask(40 * 40, false);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inSquare = x >= 15 && x < 25 && y >= 15 && y < 25;
      mask[y * 40 + x] = block ? x >= 18 && !inSquare : inSquare;
    }
  }
  return mask;
}

TEST(ScreenContrast, TheMedianOfAThingAgainstTheMedianOfTheRingRoundItLeavingOutWhatIsAside) {
  struct Case {
    std::uint8_t thing, ground, block;
    bool blockAside;
    double ratio;
  } cases[] = {
      {0, 255, 255, false, 21.0},   // black on white
      {128, 128, 128, false, 1.0},  // one grey
      {0, 255, 0, true, 21.0},      // a black block beside it, left out
      // The same block counted: it fills more than half of the ring, so the ground reads black.
      {0, 255, 0, false, 1.0},
  };
  for (const Case& c : cases) {
    const Contrast got = MeasureContrast(Picture(c.thing, c.ground, c.block), Region(false),
                                         c.blockAside ? Region(true) : PixelMask(40 * 40, false));
    EXPECT_EQ(got.pixels, 100);
    EXPECT_NEAR(got.ratio, c.ratio, 0.01) << int(c.thing) << " on " << int(c.ground);
  }
}

}  // namespace
}  // namespace rl::test
