#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Checks the parts of an Ogg Vorbis file that stb_vorbis reads without checking: the vendor and
// comment lengths of the comment header, which it trusts to fit their packet. A file whose comment
// header is cut short or claims more bytes than it holds is refused before it is decoded.
class OggVorbisHeaders {
public:
    // Empty if the comment header is sound (or the file is no Ogg Vorbis file at all, which the
    // decoder reports itself); else why not.
    static std::string CheckComments(const std::vector<uint8_t>& bytes);
};

}  // namespace engine
