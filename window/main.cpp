#include <cstdio>

// Placeholder until the calculator window exists.
int main() {
  std::puts("The calculator window is not built yet; use build/tarvik-cli.");
  return 0;
}
