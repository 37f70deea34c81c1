/*
 * Packs bitmaps left to right on shelves, opening a new shelf when a row is full and a new page
 * when the newest one has no room. Allocate comes first, as it supplies the position Blit writes
 * to. Blit then widens the page's dirty rows until MarkUploaded empties them.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

bool GlyphAtlas::AllocateIn(Page& p, int w, int h, int& x, int& y) {
    int pw = w + kPadding, ph = h + kPadding;
    // With w = 200 a slot is 201 wide: five fill 1005 of the 1024 columns, and the sixth opens a
    // shelf below the tallest slot.
    if (p.shelfX + pw > kPageSize) {
        p.shelfY += p.shelfHeight;
        p.shelfX = 0;
        p.shelfHeight = 0;
    }
    if (p.shelfY + ph > kPageSize) return false;
    x = p.shelfX;
    y = p.shelfY;
    p.shelfX += pw;
    p.shelfHeight = std::max(p.shelfHeight, ph);
    return true;
}

bool GlyphAtlas::Allocate(int w, int h, int& page, int& x, int& y) {
    // Refused before a page is opened, since even an empty page could not hold it.
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    // Only the newest page has free shelves worth trying; older ones were full.
    if (!pages_.empty() && AllocateIn(pages_.back(), w, h, x, y)) {
        page = static_cast<int>(pages_.size()) - 1;
        return true;
    }
    if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
    Page& p = pages_.emplace_back();
    p.pixels.assign(size_t(kPageSize) * kPageSize, 0);
    page = static_cast<int>(pages_.size()) - 1;
    return AllocateIn(p, w, h, x, y);
}

void GlyphAtlas::Blit(int page, int x, int y, int w, int h, const uint8_t* src, int pitch) {
    Page& p = pages_[page];
    for (int row = 0; row < h; ++row)
        std::memcpy(&p.pixels[size_t(y + row) * kPageSize + x], src + size_t(row) * pitch, size_t(w));
    if (p.dirtyMinY == p.dirtyMaxY) {
        p.dirtyMinY = y;
        p.dirtyMaxY = y + h;
    } else {
        p.dirtyMinY = std::min(p.dirtyMinY, y);
        p.dirtyMaxY = std::max(p.dirtyMaxY, y + h);
    }
}

void GlyphAtlas::Reset() {
    pages_.clear();
    ++generation_;
}

}  // namespace engine
