#pragma once

// Every register and every intermediate result is held in 80-bit extended precision.
using Real = long double;
