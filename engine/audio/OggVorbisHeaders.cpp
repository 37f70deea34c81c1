#include "engine/audio/OggVorbisHeaders.h"

#include <cstring>

namespace engine {
namespace {

constexpr size_t kPageHeader = 27;  // "OggS", version, flags, granule, serial, sequence, CRC, segments

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The first `count` packets of the file's pages, in order; fewer if the file ends first.
std::vector<std::vector<uint8_t>> FirstPackets(const std::vector<uint8_t>& bytes, size_t count) {
    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint8_t> packet;
    size_t pos = 0;
    while (packets.size() < count && bytes.size() - pos >= kPageHeader &&
           std::memcmp(&bytes[pos], "OggS", 4) == 0) {
        const size_t segments = bytes[pos + 26];
        const size_t table = pos + kPageHeader;
        if (bytes.size() - table < segments) break;
        size_t data = table + segments;
        for (size_t s = 0; s < segments && packets.size() < count; ++s) {
            const size_t length = bytes[table + s];
            if (bytes.size() - data < length) return packets;
            packet.insert(packet.end(), bytes.begin() + long(data), bytes.begin() + long(data + length));
            data += length;
            // A segment shorter than 255 bytes ends its packet.
            if (length < 255) packets.push_back(std::move(packet)), packet.clear();
        }
        pos = data;
    }
    return packets;
}

}  // namespace

std::string OggVorbisHeaders::CheckComments(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return {};
    const std::vector<std::vector<uint8_t>> packets = FirstPackets(bytes, 2);
    if (packets.size() < 2) return "the Ogg Vorbis headers are cut short";
    const std::vector<uint8_t>& p = packets[1];
    // Not a comment header: the decoder says what is wrong.
    if (p.size() < 7 || p[0] != 3 || std::memcmp(&p[1], "vorbis", 6) != 0) return {};
    size_t pos = 7;
    // A length, then that many bytes, each within the packet.
    auto skipString = [&]() {
        if (p.size() - pos < 4) return false;
        const uint32_t length = ReadU32(&p[pos]);
        pos += 4;
        if (p.size() - pos < length) return false;
        pos += length;
        return true;
    };
    if (!skipString()) return "the Ogg Vorbis vendor name runs past its header";
    if (p.size() - pos < 4) return "the Ogg Vorbis comment header is cut short";
    const uint32_t comments = ReadU32(&p[pos]);
    pos += 4;
    if (comments > (p.size() - pos) / 4)
        return "the Ogg Vorbis comment header claims more comments than it holds";
    for (uint32_t i = 0; i < comments; ++i)
        if (!skipString()) return "an Ogg Vorbis comment runs past its header";
    return {};
}

}  // namespace engine
