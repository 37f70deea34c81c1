/*
 * Collects path-and-painter pairs from the icon, title and UI sources, then runs each painter in
 * its own task and saves the result as a PNG.
 */
#include "tools/mediagen/SpriteSet.h"

#include <future>

#include "tools/mediagen/SkillIcons.h"
#include "tools/mediagen/TitleArt.h"
#include "tools/mediagen/UiSprites.h"

namespace ironlane::mediagen {

std::vector<SpriteSet::Entry> SpriteSet::All() {
    std::vector<Entry> all;
    for (int i = 1; i <= SkillIcons::kCount; ++i)
        all.push_back({"UI/ico_skill_" + std::to_string(i), [i] { return SkillIcons::Draw(i); }});
    all.push_back({"UI/title_EN", [] { return TitleArt::English(); }});
    all.push_back({"UI/title_CN", [] { return TitleArt::Chinese(); }});
    for (const auto& [path, draw] : UiSprites::All()) all.push_back({path, draw});
    return all;
}

int SpriteSet::WriteAll(const std::filesystem::path& resources) {
    // Sprites are independent of each other, so they are drawn side by side.
    std::vector<std::future<void>> jobs;
    for (const Entry& e : All()) {
        // Each job takes its own copy of the entry, because the temporary list dies with the loop
        // while jobs may still be running.
        jobs.push_back(std::async(std::launch::async,
                                  [&resources, e] { e.draw().SavePng(resources / (e.path + ".png")); }));
    }
    // get() rethrows a job's failure, so a count is returned only when every job succeeded.
    for (auto& job : jobs) job.get();
    return static_cast<int>(jobs.size());
}

}  // namespace ironlane::mediagen
