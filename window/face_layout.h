#pragma once

// Where everything of the calculator face goes for a client area of W x H pixels. Pure
// arithmetic (16-bit quantities, 32-bit products, truncating divisions), so it can be tested
// without widgets.
struct FaceRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const FaceRect&) const = default;
};

struct FaceLayout {
  int border = 0;
  FaceRect display;
  int rowGap = 0;
  int firstRowTop = 0;
  int keyHeight = 0;
  int columnGap = 0;
  int leftEdge = 0;
  int keyWidth = 0;

  int captionHeight() const { return rowGap / 3; }
  // Row 1..4, column 1..10. The ENTER key (row 3, column 6) spans two rows.
  FaceRect key(int row, int column) const;
  // The f caption above, and the g caption below, the key at row, column.
  FaceRect fCaption(int row, int column) const;
  FaceRect gCaption(int row, int column) const;
  // The group labels, by their text numbers (caption::bond, clear, depreciation).
  FaceRect groupLabel(int id) const;
};

// The frame's bevel width before doubling: min(W, H) / 60, at most 4.
int faceBevel(int width, int height);
FaceLayout computeFaceLayout(int width, int height);
