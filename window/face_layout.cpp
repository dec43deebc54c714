/*
 * Turns a client size into pixel rectangles for the display, keys, captions and group labels.
 * computeFaceLayout settles the vertical measures first, then the horizontal ones, and the
 * FaceLayout methods work out rectangles from these on demand. Captions and labels are placed from
 * key(), so a change there moves them too.
 */
#include "window/face_layout.h"

#include <algorithm>
#include <cstdint>

#include "engine/key_table.h"

int faceBevel(int width, int height) { return std::min(std::min(width, height) / 60, 4); }

FaceLayout computeFaceLayout(int width, int height) {
  const int32_t W = static_cast<int16_t>(width);
  const int32_t H = static_cast<int16_t>(height);
  FaceLayout f;
  f.border = faceBevel(W, H);
  // Only bevels of 3 and 4 double, so the border is 0, 1, 2, 6 or 8 for sizes that are not
  // negative.
  if (f.border > 2) f.border *= 2;
  f.display = {static_cast<int>(W * 8 / 100), static_cast<int>(H * 5 / 100), static_cast<int>(W * 52 / 100),
               static_cast<int>(H * 12 / 100)};

  f.rowGap = H * 13 / 100;
  f.firstRowTop = H * 23 / 100;
  f.keyHeight = H * 8 / 100;
  auto tooTall = [&] { return f.firstRowTop + 4 * f.keyHeight + 3 * f.rowGap + f.rowGap / 3 >= H - f.border; };
  // Each measure gives up at most one pixel, and the test is repeated because an earlier cut may
  // be enough.
  if (tooTall() && f.rowGap > 0) --f.rowGap;
  if (tooTall()) --f.firstRowTop;
  if (tooTall()) --f.keyHeight;

  f.columnGap = W / 100;
  f.leftEdge = f.border + f.columnGap;
  f.keyWidth = (W - 2 * f.leftEdge - 10 * f.columnGap) / 10 + 1;
  auto rowEnd = [&] { return f.leftEdge + 10 * f.keyWidth + 9 * f.columnGap; };
  // At 640 x 480 the row first ends at 628 against 626; moving the edge from 14 to 13 makes both
  // 627. A slack of one pixel cannot be split between two margins and may swing back and forth, so
  // the passes are capped.
  for (int corrections = 0; rowEnd() != W - f.leftEdge && corrections < 6; ++corrections) {
    if (rowEnd() < W - f.leftEdge) {
      const int d = (W - (2 * f.leftEdge + 10 * f.keyWidth + 9 * f.columnGap)) / 2;
      f.leftEdge += d != 0 ? d : 1;
    }
    if (rowEnd() > W - f.leftEdge) {
      const int d = std::max((rowEnd() - (W - f.leftEdge)) / 2, 1);
      // The margin stays clear of the border; once it cannot shrink, the gaps give way, then the
      // keys.
      if (f.leftEdge - d > f.border + 1)
        f.leftEdge -= d;
      else if (f.columnGap > 0)
        --f.columnGap;
      else
        --f.keyWidth;
    }
    if (f.leftEdge <= f.border) ++f.leftEdge;
  }
  return f;
}

FaceRect FaceLayout::key(int row, int column) const {
  FaceRect r{leftEdge + (column - 1) * (keyWidth + columnGap), firstRowTop + (row - 1) * (keyHeight + rowGap), keyWidth,
             keyHeight};
  if (row == 3 && column == 6) r.height = 2 * keyHeight + rowGap;
  return r;
}

FaceRect FaceLayout::fCaption(int row, int column) const {
  const FaceRect k = key(row, column);
  return {k.x, k.y - rowGap / 3, keyWidth, rowGap / 3};
}

FaceRect FaceLayout::gCaption(int row, int column) const {
  const FaceRect k = key(row, column);
  const int y = (row == 3 && column == 6) ? k.y + 2 * keyHeight + rowGap : k.y + keyHeight;
  return {k.x, y, keyWidth, rowGap / 3};
}

FaceRect FaceLayout::groupLabel(int id) const {
  // The thirds of a row gap hold the g caption, this label and the next row's f caption.
  const int h = rowGap / 3;
  switch (id) {
    case caption::bond: {
      const FaceRect g = gCaption(1, 1);
      return {g.x, g.y + h, 2 * keyWidth + columnGap, h};
    }
    case caption::depreciation: {
      const FaceRect g = gCaption(1, 3);
      return {g.x, g.y + h, 3 * keyWidth + 2 * columnGap, h};
    }
    case caption::clear: {
      const FaceRect g = gCaption(2, 2);
      return {g.x, g.y + h, 5 * keyWidth + 4 * columnGap, h};
    }
    default: return {};
  }
}
