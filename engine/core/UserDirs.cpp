/*
 * Picks per-user folders from environment values: an absolute XDG value first, then a default
 * under an absolute home, then a dotted folder in the current directory. Choosing is kept apart
 * from warning, so ResolveState can run without logging, while configDir and stateDir pass their
 * result through a shared warning step. Paths are computed here, not created.
 */
#include "engine/core/UserDirs.h"

#include <atomic>
#include <cstdlib>
#include <system_error>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

bool UsableAbsolute(const char* value) {
    return value && *value && std::filesystem::path(value).is_absolute();
}

std::filesystem::path FallbackDir() {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) cwd = ".";
    return cwd / ("." + AppIdentity::name());
}

std::filesystem::path WarnIfFallback(const UserDirs::Resolved& r) {
    static std::atomic<bool> warned{false};
    // homeMissing is tested first so that a good result does not use up the flag; exchange then
    // lets one caller log, even when several race.
    if (r.homeMissing && !warned.exchange(true))
        Log::Warning("HOME is not set to an absolute folder; keeping settings and the log in " +
                     r.dir.string());
    return r.dir;
}

}  // namespace

UserDirs::Resolved UserDirs::Resolve(const char* xdgValue, const char* home,
                                     const std::filesystem::path& homeDefault) {
    if (UsableAbsolute(xdgValue)) return {std::filesystem::path(xdgValue) / AppIdentity::name(), false};
    if (UsableAbsolute(home)) return {std::filesystem::path(home) / homeDefault / AppIdentity::name(), false};
    return {FallbackDir(), true};
}

UserDirs::Resolved UserDirs::ResolveState() {
    return Resolve(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"),
                   std::filesystem::path(".local") / "state");
}

std::filesystem::path UserDirs::configDir() {
    return WarnIfFallback(Resolve(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), ".config"));
}

std::filesystem::path UserDirs::stateDir() {
    return WarnIfFallback(ResolveState());
}

}  // namespace engine
