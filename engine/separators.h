#pragma once

// The characters a number is written with: the group separator between groups of three integer
// digits ('\0': no grouping) and the decimal point ('\0': none).
struct Separators {
  char group = ',';
  char point = '.';
  friend bool operator==(const Separators&, const Separators&) = default;
};
