#include "resources/gui/xpm_image.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// The colour of an XPM colour value, or false when it is not #RRGGBB or None.
bool colourOf(const char* value, QRgb& colour) {
  if (std::strcmp(value, "None") == 0) {
    colour = 0;
    return true;
  }
  unsigned rgb = 0;
  int length = 0;
  if (value[0] != '#' || std::strlen(value) != 7 || std::sscanf(value + 1, "%6x%n", &rgb, &length) != 1 || length != 6)
    return false;
  colour = 0xff000000u | rgb;
  return true;
}

// The picture when it has only the forms read here; a null image otherwise.
QImage readSimpleXpm(const char* const xpm[]) {
  int width = 0, height = 0, colours = 0, perPixel = 0;
  if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 || perPixel != 1 || colours < 1 ||
      colours > 256 || width < 1 || height < 1)
    return {};
  QImage image(width, height, QImage::Format_Indexed8);
  image.setColorCount(colours);
  std::array<int, 256> index;
  index.fill(-1);
  for (int c = 0; c < colours; ++c) {
    // "K c VALUE": the pixel character, then its colour.
    const char* line = xpm[1 + c];
    QRgb colour = 0;
    if (std::strncmp(line + 1, " c ", 3) != 0 || !colourOf(line + 4, colour)) return {};
    index[static_cast<unsigned char>(line[0])] = c;
    image.setColor(c, colour);
  }
  for (int y = 0; y < height; ++y) {
    const char* row = xpm[1 + colours + y];
    uchar* out = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      const int i = row[x] ? index[static_cast<unsigned char>(row[x])] : -1;
      if (i < 0) return {};
      out[x] = static_cast<uchar>(i);
    }
  }
  return image;
}

}  // namespace

QImage xpmImage(const char* const xpm[]) {
  const QImage image = readSimpleXpm(xpm);
  return image.isNull() ? QImage(xpm) : image;
}
