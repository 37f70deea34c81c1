#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/mediagen/SpriteCanvas.h"

namespace ironlane::mediagen {

// Every sprite the game loads, by resource path, and the writing of them as PNG files.
class SpriteSet {
public:
    struct Entry {
        std::string path;  // resource path without extension, e.g. "UI/ico_skill_3"
        std::function<SpriteCanvas()> draw;
    };

    static std::vector<Entry> All();
    // Draws every sprite and writes <resources>/<path>.png; returns the number written.
    static int WriteAll(const std::filesystem::path& resources);
};

}  // namespace ironlane::mediagen
