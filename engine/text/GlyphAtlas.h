#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Greyscale pages that glyph bitmaps are packed into (shelf packing). The pages live in memory
// so text can be laid out and measured headless; the GL renderer uploads the rows that changed.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 4;

    struct Page {
        std::vector<uint8_t> pixels;  // kPageSize², one byte per texel
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        int dirtyMinY = 0, dirtyMaxY = 0;  // rows changed since the last upload; empty when equal
    };

    // Finds room for a w × h bitmap; false when every page is full.
    bool Allocate(int w, int h, int& page, int& x, int& y);
    void Blit(int page, int x, int y, int w, int h, const uint8_t* src, int pitch);
    // Empties every page; the generation changes so uploaded copies are known to be stale.
    void Reset();

    const std::vector<Page>& pages() const { return pages_; }
    void MarkUploaded(int page) { pages_[page].dirtyMinY = pages_[page].dirtyMaxY = 0; }
    uint32_t generation() const { return generation_; }

private:
    static constexpr int kPadding = 1;
    bool AllocateIn(Page& p, int w, int h, int& x, int& y);

    std::vector<Page> pages_;
    uint32_t generation_ = 1;
};

}  // namespace engine
