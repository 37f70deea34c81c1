/*
 * Keeps one program-wide string, built on first use, and leaves it as it was when a new name could
 * not be one path part.
 */
#include "engine/core/AppIdentity.h"

namespace engine {
namespace {

std::string& Name() {
    static std::string name = "app";
    return name;
}

}  // namespace

const std::string& AppIdentity::name() {
    return Name();
}

void AppIdentity::SetName(std::string name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find('\0') != std::string::npos)
        return;
    Name() = std::move(name);
}

}  // namespace engine
