// Writes the test image of the graphics driver check: a 512 x 256 RGB PNG
// whose hue runs across the width (red, magenta, blue, cyan, green, yellow
// and back to red) and whose lightness runs down the height, from white at
// the top through the saturated colours to black at the bottom.
//
//   gen_granger_rainbow OUTPUT.png
//
// Run it and commit what it writes as resources/icc/GrangerRainbow.png.
#include <QColor>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_granger_rainbow OUTPUT.png\n");
    return 2;
  }
  constexpr int width = 512, height = 256;
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y) {
    const double lightness = 1.0 - double(y) / (height - 1);
    for (int x = 0; x < width; ++x) {
      // Hue falls from red through magenta and blue to red again.
      const double hue = 1.0 - double(x) / width;
      image.setPixelColor(x, y, QColor::fromHslF(hue >= 1.0 ? 0.0 : hue, 1.0, lightness));
    }
  }
  return image.save(QString::fromLocal8Bit(argv[1]), "png") ? 0 : 1;
}
