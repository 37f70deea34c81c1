#pragma once
#include <string>
#include <string_view>

namespace engine {

// A mixer loaded by resource path ("AUMixer/sfx"): one group of the sound mixer with one
// exposed level parameter in dB. Sources route to it by its name.
class AudioMixer {
public:
    AudioMixer(std::string resourcePath, std::string name, std::string exposedParameter, float valueDb,
               int group);

    const std::string& resourcePath() const { return resourcePath_; }
    const std::string& name() const { return name_; }
    const std::string& exposedParameter() const { return parameter_; }
    int group() const { return group_; }
    float valueDb() const { return valueDb_; }

    // Sets the exposed parameter by name; false for any other name (the level is untouched).
    bool SetFloat(std::string_view parameter, float db);
    // Reads the exposed parameter by name; false for any other name.
    bool GetFloat(std::string_view parameter, float* db) const;

private:
    std::string resourcePath_;
    std::string name_;
    std::string parameter_;
    float valueDb_;
    int group_;
};

}  // namespace engine
