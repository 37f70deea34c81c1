/*
 * Builds loader error messages from file, JSON path and text, and shortens file names for display.
 */
#include "engine/assets/AssetError.h"

#include <filesystem>
#include <system_error>

namespace engine {
namespace {
// Empty parts vanish with their separators: "a.json", "/x" and "bad" give "a.json: /x: bad", and
// without a file "/x: bad".
std::string Compose(const std::string& file, const std::string& jsonPath, const std::string& message) {
    std::string out = file;
    if (!jsonPath.empty()) out += (out.empty() ? "" : ": ") + jsonPath;
    return out.empty() ? message : out + ": " + message;
}
}  // namespace

// The base class is initialised first, so Compose reads both strings before they are moved from.
AssetError::AssetError(std::string file, std::string jsonPath, const std::string& message)
    : std::runtime_error(Compose(file, jsonPath, message)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)) {}

std::string AssetError::DisplayName(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    fs::path cwd = fs::current_path(ec);
    if (ec) return path;
    fs::path rel = abs.lexically_normal().lexically_relative(cwd);
    // A leading ".." means the file lies outside the working folder; the full path is clearer
    // there.
    if (rel.empty() || *rel.begin() == "..") return abs.lexically_normal().string();
    return rel.string();
}

}  // namespace engine
