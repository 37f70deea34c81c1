#include <cstdio>

int main() {
    std::puts("Ironlane");
    return 0;
}
