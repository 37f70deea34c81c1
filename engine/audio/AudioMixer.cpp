/*
 * Holds one named level in dB, which callers change or read only by giving the exact parameter
 * name; any other name is refused without effect.
 */
#include "engine/audio/AudioMixer.h"

#include <utility>

namespace engine {

AudioMixer::AudioMixer(std::string resourcePath, std::string name, std::string exposedParameter,
                       float valueDb, int group)
    : resourcePath_(std::move(resourcePath)),
      name_(std::move(name)),
      parameter_(std::move(exposedParameter)),
      valueDb_(valueDb),
      group_(group) {}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
    if (parameter != parameter_) return false;
    valueDb_ = db;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float* db) const {
    if (parameter != parameter_) return false;
    // A null `db` is allowed and turns the call into a test for whether the parameter exists.
    if (db) *db = valueDb_;
    return true;
}

}  // namespace engine
