#include <cstdio>

// placeholder
int main() { return 0; }
