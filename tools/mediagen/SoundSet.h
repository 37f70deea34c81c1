#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/mediagen/AudioClip.h"

namespace ironlane::mediagen {

// Every sound of the game by resource path, synthesised from noise, oscillators and envelopes.
class SoundSet {
public:
    struct Entry {
        std::string path;  // resource path without extension, e.g. "Sound/cannon"
        std::function<AudioClip()> make;
    };

    static std::vector<Entry> All();
    // Makes every sound and writes <resources>/<path>.wav; returns the number written.
    static int WriteAll(const std::filesystem::path& resources);

    static AudioClip Cannon();
    // The three machine-gun shots differ in pitch, body and noise colour (variant 1 … 3).
    static AudioClip MachineGun(int variant);
    static AudioClip Overheat();
    static AudioClip RocketLaunch();
    static AudioClip EnemyHit();
    static AudioClip TankHit();
    static AudioClip RepairTap();
    static AudioClip Explosion();

private:
    // DC out, saturation by `drive` (0 for none), a short fade at the end, peak at -9 dBFS (headroom for the
    // mix).
    static AudioClip Finish(AudioClip clip, float drive);
};

}  // namespace ironlane::mediagen
