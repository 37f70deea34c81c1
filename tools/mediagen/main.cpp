// Makes the game's media at build time: every sprite as PNG and every sound as WAV, below the
// resources folder given on the command line.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/mediagen/SoundSet.h"
#include "tools/mediagen/SpriteSet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const auto start = std::chrono::steady_clock::now();
    try {
        std::filesystem::create_directories(out);
        const int sprites = ironlane::mediagen::SpriteSet::WriteAll(out);
        const int sounds = ironlane::mediagen::SoundSet::WriteAll(out);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("mediagen: %d sprites, %d sounds in %s (%.0f ms)\n", sprites, sounds,
                    out.string().c_str(), ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mediagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
