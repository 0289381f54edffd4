#include <cstdio>

int main() {
  std::puts("tidepath");
  return 0;
}
