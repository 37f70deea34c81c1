// A picture file (sprites and textures are PNG files): any bytes either decode to a picture whose
// pixels fill its size or are refused with a message.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gles/PixelImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    engine::PixelImage image;
    const std::string error = engine::PixelImage::Decode(bytes, "fuzz.png", image);
    if (error.empty()) {
        if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
            std::abort();
        // Touch the last pixel: the buffer really is that large.
        volatile uint8_t last = *image.pixel(image.width - 1, image.height - 1);
        (void)last;
    } else if (error.find("fuzz.png") == std::string::npos) {
        std::abort();
    }
    return 0;
}
