/*
 * Turns WAV and Ogg Vorbis bytes into interleaved float clips. LoadFile reads the whole file and
 * picks a parser by its first four bytes; each parser checks the headers, decodes all samples up
 * front and hands them to the AudioClip constructor, which makes the final checks and counts the
 * frames. Rejected input leaves through Fail as a std::runtime_error, so a caller gets either a
 * complete clip or an exception, not a null pointer.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/audio/OggVorbisHeaders.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

// Puts the clip's name or path first in the message. Being noreturn, it can end a function that
// must return a value, as in LoadFile.
[[noreturn]] void Fail(const std::string& name, const std::string& why) {
    throw std::runtime_error(name + ": " + why);
}

// Assembles a little-endian value byte by byte, so neither the alignment of p nor the host's byte
// order matters: 44 AC 00 00 (hex) gives 44100. The caller must make sure four bytes are there.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Decoder memory for an Ogg Vorbis file: the first try, and the most any file gets (common files
// need about 150 KB).
constexpr int kOggFirstBuffer = 256 * 1024;
constexpr int kOggMaxBuffer = 4 * 1024 * 1024;
// Ten minutes at 48 kHz.
constexpr size_t kMaxReservedFrames = size_t(48000) * 600;

struct WavFormat {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// The caller has already checked that `size` bytes lie inside the file; the checks here only make
// sure that the fields read are within the chunk.
WavFormat ParseFmt(const uint8_t* p, uint32_t size, const std::string& name) {
    if (size < 16) Fail(name, "WAV fmt chunk is too short (" + std::to_string(size) + " bytes)");
    WavFormat f;
    f.tag = ReadU16(p);
    f.channels = ReadU16(p + 2);
    f.sampleRate = static_cast<int>(ReadU32(p + 4));
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    // WAVE_FORMAT_EXTENSIBLE carries the real format in the first two bytes of its sub-format GUID.
    if (f.tag == kFormatExtensible) {
        // The sub-format starts at byte 24 of the 40-byte form. Its tag replaces the extensible
        // one, so the checks below and DecodeSample see only plain PCM or float.
        if (size < 40) Fail(name, "WAV extensible fmt chunk is too short");
        f.tag = ReadU16(p + 24);
    }
    if (f.channels != 1 && f.channels != 2)
        Fail(name, "WAV has " + std::to_string(f.channels) + " channels; only mono and stereo are supported");
    // A stored rate above the int range turns negative in the cast and is caught here too.
    if (f.sampleRate <= 0) Fail(name, "WAV sample rate is " + std::to_string(f.sampleRate));
    const bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool flt = f.tag == kFormatFloat && f.bits == 32;
    if (!pcm && !flt)
        Fail(name, "unsupported WAV sample format (format tag " + std::to_string(f.tag) + ", " +
                       std::to_string(f.bits) + " bits); expected 8/16/24/32-bit PCM or 32-bit float");
    // 16-bit stereo must give 2 * 16 / 8 = 4. FromWavBytes relies on this match: it divides by
    // blockAlign, which must not be zero, and steps by bits / 8 per sample, which stays inside the
    // data only if the two agree.
    if (f.blockAlign != f.channels * f.bits / 8)
        Fail(name, "WAV block size " + std::to_string(f.blockAlign) + " does not match " +
                       std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
    return f;
}

// Integer formats are divided by half their range, so the lowest value maps to exactly -1 and the
// highest falls just short of 1. 8-bit samples are unsigned with silence at 128: 0 gives -1, 255
// gives about 0.992.
float DecodeSample(const uint8_t* p, const WavFormat& f) {
    switch (f.bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that their sign bit becomes the
            // word's own; shifting down by 8 then extends the sign. FF FF FF becomes 0xFFFFFF00
            // and then -1.
            int32_t v =
                static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
            return static_cast<float>(v >> 8) / 8388608.0f;
        }
        default: {
            uint32_t bits = ReadU32(p);
            if (f.tag == kFormatFloat) {
                float v;
                std::memcpy(&v, &bits, sizeof v);
                return v;
            }
            // The division is done in double because a float cannot hold every 32-bit integer
            // exactly.
            return static_cast<float>(static_cast<int32_t>(bits) / 2147483648.0);
        }
    }
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot open the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail(path, "read error");
    return bytes;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    if (channels_ != 1 && channels_ != 2) Fail(name_, "a clip needs one or two channels");
    if (sampleRate_ <= 0) Fail(name_, "a clip needs a positive sample rate");
    // Drops a trailing partial frame: seven stereo samples become six, which makes three frames.
    // Sample() needs a whole number of frames for its indexing.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
    frames_ = static_cast<int64_t>(samples_.size()) / channels_;
}

// The file extension plays no part in the choice. The size tests keep memcmp from reading past a
// very short file.
std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return FromOggBytes(bytes, path);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return FromWavBytes(bytes, path);
    Fail(path, "not a WAV or Ogg Vorbis file");
}

std::shared_ptr<const AudioClip> AudioClip::FromWavBytes(const std::vector<uint8_t>& bytes,
                                                         const std::string& name) {
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        Fail(name, "not a RIFF/WAVE file");

    bool haveFmt = false;
    WavFormat fmt;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    // Chunks follow the 12-byte header, each padded to an even size.
    size_t pos = 12;
    // The condition guarantees a full 8-byte chunk header, so `available` below cannot wrap
    // around.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const uint32_t chunkSize = ReadU32(chunk + 4);
        const size_t bodyStart = pos + 8;
        const size_t available = size - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize > available) Fail(name, "WAV fmt chunk runs past the end of the file");
            fmt = ParseFmt(data + bodyStart, chunkSize, name);
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Some writers leave the size open while streaming: take what the file holds.
            pcm = data + bodyStart;
            pcmSize = chunkSize > available ? available : chunkSize;
            // Nothing after the data chunk is read, which is why a fmt chunk has to come before
            // it.
            break;
        }
        if (chunkSize > available) break;
        // The size field leaves out the padding byte: a 5-byte chunk at 36 has its body at 44, and
        // the next chunk starts at 44 + 5 + 1 = 50.
        pos = bodyStart + chunkSize + (chunkSize & 1u);
    }
    if (!haveFmt) Fail(name, "WAV has no fmt chunk before its data");
    if (!pcm) Fail(name, "WAV has no data chunk");

    // Rounds down to whole frames: 10 bytes of 4-byte frames give 2 frames, and the last 2 bytes
    // are ignored. An empty data chunk gives a clip of zero frames.
    const size_t frames = pcmSize / static_cast<size_t>(fmt.blockAlign);
    const size_t bytesPerSample = static_cast<size_t>(fmt.bits / 8);
    std::vector<float> samples(frames * static_cast<size_t>(fmt.channels));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = DecodeSample(pcm + i * bytesPerSample, fmt);
    return std::make_shared<const AudioClip>(name, std::move(samples), fmt.channels, fmt.sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::FromOggBytes(const std::vector<uint8_t>& bytes,
                                                         const std::string& name) {
    // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > size_t(INT_MAX)) Fail(name, "the Ogg Vorbis file is too large");
    if (std::string bad = OggVorbisHeaders::CheckComments(bytes); !bad.empty())
        Fail(name, "cannot decode Ogg Vorbis: " + bad);
    // stb_vorbis takes all its memory from a buffer of ours, grown until the file's set-up fits: a
    // damaged file it gives up on part-way cannot leak what it had taken, and no file gets more
    // than the cap however large the tables it claims.
    std::unique_ptr<char[]> memory;
    // The decoder lives inside `memory`, so that buffer must stay in place until the last
    // stb_vorbis call on it.
    stb_vorbis* vorbis = nullptr;
    int error = 0;
    for (int size = kOggFirstBuffer;; size *= 2) {
        memory.reset(new char[static_cast<size_t>(size)]);
        const stb_vorbis_alloc alloc{memory.get(), size};
        vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc);
        // Only running out of memory is worth another try. The buffer doubles from 256 KB to 4 MB,
        // five tries at most; any other error ends the loop at once and is reported below.
        if (vorbis || error != VORBIS_outofmem) break;
        if (size >= kOggMaxBuffer)
            Fail(name, "cannot decode Ogg Vorbis: it needs more than " + std::to_string(kOggMaxBuffer >> 20) +
                           " MB of decoder memory");
    }
    if (!vorbis) Fail(name, "cannot decode Ogg Vorbis (stb_vorbis error " + std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = info.channels;
    const int rate = static_cast<int>(info.sample_rate);
    if (channels != 1 && channels != 2) {
        stb_vorbis_close(vorbis);
        Fail(name,
             "Ogg Vorbis has " + std::to_string(channels) + " channels; only mono and stereo are supported");
    }
    // The length is what the last page claims: room for it is reserved only up to a bound.
    const size_t claimed = stb_vorbis_stream_length_in_samples(vorbis);
    std::vector<float> samples;
    samples.reserve(std::min(claimed, kMaxReservedFrames) * static_cast<size_t>(channels));
    float chunk[4096];
    for (;;) {
        // The 4096 counts floats across all channels, while the result counts samples per channel:
        // a full stereo read returns 2048 and fills 2048 * 2 floats. Zero marks the end of the
        // stream.
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk, 4096);
        if (got <= 0) break;
        samples.insert(samples.end(), chunk, chunk + got * channels);
    }
    stb_vorbis_close(vorbis);
    return std::make_shared<const AudioClip>(name, std::move(samples), channels, rate);
}

}  // namespace engine
