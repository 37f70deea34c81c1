// A WAV file: any bytes either decode to a clip of one or two channels at a positive rate, or are
// refused with a std::runtime_error that names the file.
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "AudioClipChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        fuzzsupport::CheckClip(*engine::AudioClip::FromWavBytes(bytes, "fuzz.wav"));
    } catch (const std::runtime_error& e) {
        fuzzsupport::CheckClipError(e, "fuzz.wav");
    }
    return 0;
}
