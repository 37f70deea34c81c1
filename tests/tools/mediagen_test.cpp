// Checks the media that the build generates: every sprite and sound the game loads exists, decodes,
// has the expected shape and content, and the generator makes the same bytes every time.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Reads the generated PNG and WAV files back from disk and judges the decoded pixels and samples.
// The tables kSprites and kSounds give the path and expected shape of each file; they drive the
// parameterised suites, and their sizes together must equal the number of files one generator run
// writes. Contrast and Brightness reduce a picture or a sound to one number, so tests can use
// thresholds instead of stored references. The last test runs the generator again into a scratch
// directory and compares the bytes with kResources, so the build must have made both the generator
// and its output beforehand.
const fs::path kResources = fs::path(IRONLANE_GENERATED_DIR) / "resources";

struct Picture {
    int width = 0, height = 0;
    // Four bytes per pixel in the order red, green, blue, alpha, with no padding between rows, so
    // every fourth byte from index 3 is an alpha.
    std::vector<std::uint8_t> rgba;
};

std::optional<Picture> ReadPng(const fs::path& file) {
    // libpng's simplified reader needs the structure zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) return std::nullopt;
    // Asking for RGBA makes libpng convert whatever the file stores. It must be set before
    // PNG_IMAGE_SIZE, which depends on the format: a 16 × 16 picture then takes 1024 bytes.
    image.format = PNG_FORMAT_RGBA;
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) return std::nullopt;
    return p;
}

struct Sound {
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<float> samples;  // interleaved
    // A sound without channels has no frames, which avoids a division by zero.
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
    // Does no range check, so callers keep frame below Frames(). In stereo, frame 2 of channel 1
    // is samples[5].
    float At(size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

// Reads a little-endian number of up to four bytes, starting from its highest byte. The bytes 80
// BB give 0xBB, then 0xBB80, which is 48000. The caller makes sure the bytes exist.
std::uint32_t Le(const std::vector<std::uint8_t>& b, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

// Reads a RIFF WAVE file chunk by chunk, as a strict loader would.
std::optional<Sound> ReadWav(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return std::nullopt;
    Sound s;
    bool haveData = false;
    // Chunks start after the 12-byte RIFF header, and each has an 8-byte header of its own: four
    // letters and a size. Fewer than 8 bytes at the end are ignored.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.data() + at, b.data() + at + 4);
        const size_t size = Le(b, at + 4, 4);
        // A chunk that claims more bytes than the file holds makes the whole file invalid.
        if (at + 8 + size > b.size()) return std::nullopt;
        if (id == "fmt ") {
            s.format = static_cast<int>(Le(b, at + 8, 2));
            s.channels = static_cast<int>(Le(b, at + 10, 2));
            s.rate = static_cast<int>(Le(b, at + 12, 4));
            s.bits = static_cast<int>(Le(b, at + 22, 2));
        } else if (id == "data") {
            // Takes two bytes per sample whatever s.bits says; the bit depth is checked by the
            // SoundFile test. Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
            for (size_t i = 0; i + 1 < size; i += 2)
                s.samples.push_back(static_cast<std::int16_t>(Le(b, at + 8 + i, 2)) / 32768.0f);
            haveData = true;
        }
        // RIFF pads a chunk of odd size with one byte that its size leaves out. A chunk of 5 bytes
        // at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
        at += 8 + size + (size & 1);
    }
    if (!haveData || s.channels == 0) return std::nullopt;
    return s;
}

// ---- Sprites ----

struct SpriteCase {
    const char* path;
    int width, height;
};

// The number of rows also counts in MakesTheSameBytesOnEveryRun, so a sprite added to the
// generator needs a row here.
const SpriteCase kSprites[] = {
    {"UI/ico_skill_1", 256, 256},  {"UI/ico_skill_2", 256, 256},   {"UI/ico_skill_3", 256, 256},
    {"UI/ico_skill_4", 256, 256},  {"UI/ico_skill_5", 256, 256},   {"UI/ico_skill_6", 256, 256},
    {"UI/ico_skill_7", 256, 256},  {"UI/ico_skill_8", 256, 256},   {"UI/ico_skill_9", 256, 256},
    {"UI/ico_skill_10", 256, 256}, {"UI/ico_skill_11", 256, 256},  {"UI/title_EN", 1024, 512},
    {"UI/title_CN", 1024, 512},    {"UI/cursor_cannon", 256, 256}, {"UI/cursor_ring", 256, 256},
    {"UI/cursor_mg", 128, 128},    {"UI/frame_card", 256, 320},    {"UI/frame_highlight", 256, 256},
    {"UI/panel", 256, 256},        {"UI/ico_life", 128, 128},      {"UI/hand", 256, 256},
    {"UI/btn_green", 384, 128},    {"UI/btn_red", 384, 128},       {"UI/btn_blue", 384, 128},
    {"UI/btn_yellow", 384, 128},   {"UI/btn_grey", 384, 128},      {"UI/ico_upgrade", 256, 256},
    {"UI/white", 16, 16},          {"UI/soft_circle", 128, 128},   {"UI/vignette", 512, 1024},
    {"UI/ico_mg", 128, 128},       {"UI/ico_cannon", 128, 128},    {"UI/stick_pad", 256, 256},
    {"UI/stick_knob", 128, 128},   {"UI/ico_pause", 128, 128},     {"UI/ico_repair", 128, 128},
    {"UI/ico_sound", 128, 128},    {"UI/ico_music", 128, 128},
};

class SpriteFile : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(SpriteFile, DecodesWithItsSizeAndIsNotBlank) {
    const SpriteCase& c = GetParam();
    const auto pic = ReadPng(kResources / (std::string(c.path) + ".png"));
    ASSERT_TRUE(pic) << c.path << ": missing or not a PNG";
    EXPECT_EQ(pic->width, c.width) << c.path;
    EXPECT_EQ(pic->height, c.height) << c.path;
    size_t visible = 0;
    // Counts pixels whose alpha is above 16 of 255, so a faint haze does not pass for a drawing.
    for (size_t i = 3; i < pic->rgba.size(); i += 4) visible += pic->rgba[i] > 16;
    // At least about 2% of the pixels must be visible: for 256 × 256 that is more than 65536 / 50
    // = 1310.
    EXPECT_GT(visible, pic->rgba.size() / 4 / 50) << c.path << ": almost nothing is drawn";
}

// GoogleTest allows no slash in a test name, so "UI/hand" becomes "UI_hand". The names must stay
// unique.
INSTANTIATE_TEST_SUITE_P(Generated, SpriteFile, ::testing::ValuesIn(kSprites), [](const auto& info) {
    std::string name = info.param.path;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
});

// Fraction of visible pixels whose brightness differs from the mean by more than 0.15: a drawn
// picture has both light and dark parts, a flat fill has none.
float Contrast(const Picture& p) {
    double sum = 0;
    size_t n = 0;
    std::vector<float> lum;
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        // Leaves out clear and half-clear pixels, whose colour would distort the mean.
        if (p.rgba[i + 3] < 200) continue;
        lum.push_back((0.3f * p.rgba[i] + 0.59f * p.rgba[i + 1] + 0.11f * p.rgba[i + 2]) / 255.0f);
        sum += lum.back();
        ++n;
    }
    if (n == 0) return 0;
    const float mean = static_cast<float>(sum / n);
    // With half the pixels at 0.2 and half at 0.8 the mean is 0.5, every pixel is 0.3 away and the
    // result is 1. A single flat colour gives 0.
    return static_cast<float>(std::count_if(lum.begin(), lum.end(),
                                            [mean](float l) { return std::abs(l - mean) > 0.15f; })) /
           n;
}

TEST(GeneratedSprites, IconsAndTitlesAreDetailedPictures) {
    for (const char* path : {"UI/ico_skill_1", "UI/ico_skill_6", "UI/ico_skill_11", "UI/title_EN",
                             "UI/title_CN", "UI/hand", "UI/ico_upgrade"}) {
        const auto pic = ReadPng(kResources / (std::string(path) + ".png"));
        ASSERT_TRUE(pic) << path;
        EXPECT_GT(Contrast(*pic), 0.2f) << path << ": looks like a flat fill";
    }
}

TEST(GeneratedSprites, EverySkillIconIsDifferent) {
    std::vector<Picture> icons;
    for (int i = 1; i <= 11; ++i) {
        const auto pic = ReadPng(kResources / ("UI/ico_skill_" + std::to_string(i) + ".png"));
        ASSERT_TRUE(pic) << i;
        icons.push_back(*pic);
    }
    for (size_t a = 0; a < icons.size(); ++a) {
        for (size_t b = a + 1; b < icons.size(); ++b) {
            size_t differ = 0;
            // Compares byte by byte, alpha included, and ignores differences up to 40. It relies
            // on all icons having the same size, which the SpriteFile test checks.
            for (size_t i = 0; i < icons[a].rgba.size(); ++i)
                differ += std::abs(int(icons[a].rgba[i]) - int(icons[b].rgba[i])) > 40;
            // A twentieth of the bytes must differ: 262144 / 20 = 13107 for a 256 × 256 icon.
            EXPECT_GT(differ, icons[a].rgba.size() / 20)
                << "icons " << a + 1 << " and " << b + 1 << " look alike";
        }
    }
}

TEST(GeneratedSprites, TitlesHaveTransparentSurroundsAndDifferentLettering) {
    const auto en = ReadPng(kResources / "UI/title_EN.png");
    const auto cn = ReadPng(kResources / "UI/title_CN.png");
    ASSERT_TRUE(en && cn);
    // The corners are clear so the picture sits over the scene.
    for (const Picture* p : {&*en, &*cn}) EXPECT_EQ(p->rgba[3], 0);
    size_t differ = 0;
    for (size_t i = 0; i < en->rgba.size(); ++i) differ += en->rgba[i] != cn->rgba[i];
    EXPECT_GT(differ, en->rgba.size() / 20);
}

// ---- Sounds ----

struct SoundCase {
    const char* path;
    // Also tells the kinds apart: 1 marks a one-shot, 2 the music, and both the expected peak and
    // the end-of-clip test go by it.
    int channels;
    float minSeconds, maxSeconds;
};

const SoundCase kSounds[] = {
    {"Sound/cannon", 1, 0.6f, 1.5f},       {"Sound/mg1", 1, 0.05f, 0.5f},
    {"Sound/mg2", 1, 0.05f, 0.5f},         {"Sound/mg3", 1, 0.05f, 0.5f},
    {"Sound/mg_overheat", 1, 0.7f, 1.5f},  {"Sound/rocket_launch", 1, 0.8f, 2.0f},
    {"Sound/enemy_hit", 1, 0.2f, 1.0f},    {"Sound/tank_hit", 1, 0.3f, 1.5f},
    {"Sound/repair", 1, 0.1f, 0.8f},       {"Sound/explosion", 1, 1.0f, 2.5f},
    {"Sound/music_loop", 2, 16.0f, 32.0f},
};

class SoundFile : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, IsLoudSixteenBitPcmWithoutClippingOrDc) {
    const SoundCase& c = GetParam();
    const auto s = ReadWav(kResources / (std::string(c.path) + ".wav"));
    ASSERT_TRUE(s) << c.path << ": missing or not a WAV";
    EXPECT_EQ(s->format, 1) << c.path << ": not PCM";
    EXPECT_EQ(s->bits, 16) << c.path;
    EXPECT_EQ(s->rate, 48000) << c.path;
    EXPECT_EQ(s->channels, c.channels) << c.path;
    const float seconds = static_cast<float>(s->Frames()) / 48000.0f;
    EXPECT_GE(seconds, c.minSeconds) << c.path;
    EXPECT_LE(seconds, c.maxSeconds) << c.path;

    float peak = 0;
    double sumSq = 0;
    size_t railed = 0;
    for (float v : s->samples) {
        // Peak is a linear amplitude, turned into decibels below: -1 dB is about 0.89 and -9 dB
        // about 0.35.
        peak = std::max(peak, std::abs(v));
        sumSq += double(v) * v;
        // Counts samples at 32766 steps or beyond in either direction, where a clipped wave would
        // pile up.
        railed += std::abs(v) >= 32766.0f / 32768.0f;
    }
    const double rms = std::sqrt(sumSq / s->samples.size());
    // The music peaks at about -1 dBFS; the one-shots leave 8 dB more headroom for the mix.
    EXPECT_NEAR(20 * std::log10(peak), c.channels == 2 ? -1.0 : -9.0, 0.3) << c.path;
    EXPECT_EQ(railed, 0u) << c.path << ": clipped";
    EXPECT_GT(20 * std::log10(rms), -35.0) << c.path << ": nearly silent";
    // Each channel is averaged alone, since opposite offsets in left and right would cancel in a
    // common mean.
    for (int ch = 0; ch < s->channels; ++ch) {
        double sum = 0;
        for (size_t i = 0; i < s->Frames(); ++i) sum += s->At(i, ch);
        EXPECT_LT(std::abs(sum / s->Frames()), 0.005) << c.path << ": DC on channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, SoundFile, ::testing::ValuesIn(kSounds), [](const auto& info) {
    std::string name = info.param.path;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
});

TEST(GeneratedSounds, OneShotsEndInSilence) {
    for (const SoundCase& c : kSounds) {
        // The music is left out because it runs on into its own start, which the next test covers.
        if (c.channels != 1) continue;
        const auto s = ReadWav(kResources / (std::string(c.path) + ".wav"));
        ASSERT_TRUE(s) << c.path;
        // A pooled sound object stops when the clip ends: a loud last sample would click.
        EXPECT_LT(std::abs(s->samples.back()), 0.002f) << c.path;
    }
}

TEST(GeneratedSounds, MusicLoopJoinsWithoutAClick) {
    const auto s = ReadWav(kResources / "Sound/music_loop.wav");
    ASSERT_TRUE(s);
    // More than one second of frames also guarantees that the steps below exist and that Frames()
    // - 2 is a valid index.
    ASSERT_GT(s->Frames(), 48000u);
    for (int ch = 0; ch < s->channels; ++ch) {
        std::vector<float> steps;
        for (size_t i = 1; i < s->Frames(); ++i) steps.push_back(std::abs(s->At(i, ch) - s->At(i - 1, ch)));
        const size_t at99 = steps.size() * 99 / 100;
        // Puts the 99th percentile of the step sizes in its sorted place without sorting the rest.
        // With 1000 steps that is index 990. It sets the seam's limit by how fast the music itself
        // moves.
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at99), steps.end());
        const float p99 = steps[at99];
        const float seam = std::abs(s->At(0, ch) - s->At(s->Frames() - 1, ch));
        EXPECT_LE(seam, p99) << "channel " << ch << ": the end does not run into the start";
        // A fixed cap as well, because in music with big steps p99 alone would let a large jump
        // through.
        EXPECT_LT(seam, 0.05f) << "channel " << ch;
        // The join is smooth in slope too: the step across the seam resembles its neighbours.
        const float before = s->At(s->Frames() - 1, ch) - s->At(s->Frames() - 2, ch);
        const float across = s->At(0, ch) - s->At(s->Frames() - 1, ch);
        EXPECT_LT(std::abs(across - before), 2 * p99) << "channel " << ch;
    }
}

// Zero crossings per second: a rough measure of how bright a sound is.
float Brightness(const Sound& s) {
    size_t crossings = 0;
    // Zero counts as positive. Neighbouring samples are compared directly, so the sound must be
    // mono; in stereo they would belong to different channels.
    for (size_t i = 1; i < s.samples.size(); ++i) crossings += (s.samples[i - 1] < 0) != (s.samples[i] < 0);
    // A wave crosses zero twice per period, so a pure 1000 Hz tone gives about 2000. The rate is
    // taken as 48000, not read from the sound.
    return crossings * 48000.0f / s.samples.size();
}

TEST(GeneratedSounds, ThreeMachineGunShotsAreDistinctAndCannonIsDeeper) {
    std::vector<float> bright;
    for (const char* path : {"Sound/mg1", "Sound/mg2", "Sound/mg3"}) {
        const auto s = ReadWav(kResources / (std::string(path) + ".wav"));
        ASSERT_TRUE(s) << path;
        bright.push_back(Brightness(*s));
    }
    // Each pair must differ by more than 5% of the brighter one: 4000 and 4150 would fail, since
    // 150 is less than 207.5.
    for (size_t a = 0; a < 3; ++a)
        for (size_t b = a + 1; b < 3; ++b)
            EXPECT_GT(std::abs(bright[a] - bright[b]), 0.05f * std::max(bright[a], bright[b]))
                << "mg" << a + 1 << " and mg" << b + 1 << " sound alike";
    const auto cannon = ReadWav(kResources / "Sound/cannon.wav");
    const auto explosion = ReadWav(kResources / "Sound/explosion.wav");
    ASSERT_TRUE(cannon && explosion);
    // Booms sit far below the cracks of the machine gun.
    EXPECT_LT(Brightness(*cannon), 0.5f * *std::min_element(bright.begin(), bright.end()));
    EXPECT_LT(Brightness(*explosion), 0.5f * *std::min_element(bright.begin(), bright.end()));
}

// ---- The generator itself ----

std::vector<char> Bytes(const fs::path& file) {
    // A file that cannot be opened gives an empty list, so a counterpart missing from kResources
    // shows up as a difference.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MediaGenerator, MakesTheSameBytesOnEveryRun) {
    const fs::path generator = fs::path(IRONLANE_BINARY_DIR) / "tools" / "ironlane_mediagen";
    ASSERT_TRUE(fs::exists(generator)) << generator;
    const testsupport::ScratchDir scratch("ironlane-mediagen");
    const fs::path out = scratch / "out";
    // The quotes keep paths with spaces whole. Only standard output is dropped, so the generator's
    // error messages still appear.
    std::string command = "'";
    command.append(generator.string()).append("' '").append(out.string()).append("' > /dev/null");
    ASSERT_EQ(std::system(command.c_str()), 0);
    size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        // The path below the output folder, such as UI/hand.png, finds the same file under
        // kResources.
        const fs::path rel = fs::relative(entry.path(), out);
        EXPECT_EQ(Bytes(entry.path()), Bytes(kResources / rel)) << rel << " differs between runs";
        ++compared;
    }
    // The loop sees only files that were written, so the count catches a missing or an unlisted
    // one: 38 sprites and 11 sounds make 49.
    EXPECT_EQ(compared, std::size(kSprites) + std::size(kSounds));
}

}  // namespace
