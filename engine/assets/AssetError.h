#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// The one error type of the asset loaders. The message names the file and, where there is one, the
// JSON path of the bad value: "assets/resources/Prefab/en_Bunker.json: /children/2/components/0/
// shoot_intrv: expected a number". Thrown only at the loading edge; game code sees empty results.
class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string jsonPath, const std::string& message);
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}

    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }

    // How a file is named in messages: relative to the working folder when it lies below it.
    static std::string DisplayName(const std::string& path);

private:
    std::string file_;
    std::string jsonPath_;
};

}  // namespace engine
