/*
 * Turns a canvas draw list into one vertex array, one index array and the batches that say which
 * texture, atlas page and clip each index range needs. Build walks the commands in order; each
 * shape first asks for the state it needs, which may start a new batch, and then appends its
 * vertices and indices. Batches record just their first index while shapes are added, so their
 * lengths are filled in afterwards, empty ones are dropped, and the rest are split into runs of
 * one vertex mode. Keeping the command order preserves which shape is drawn over which.
 */
#include "engine/gles/CanvasGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounds to nearest after clamping, so 0.5 becomes 128 and values above 1 stay at 255 instead of
// wrapping.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

// Where the ray from the unit square's centre at `degrees` leaves the square.
Vector2 SquareEdgePoint(float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    Vector2 d{std::cos(a), std::sin(a)};
    // Scaling the larger component to 0.5 puts the point on the edge: 0° gives (1, 0.5) and 45°
    // gives the corner (1, 1). For a unit direction m is at least about 0.7, so the division is
    // sound.
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return Vector2{0.5f, 0.5f} + d * (0.5f / m);
}

}  // namespace

// A graphic's own image wins; its material is drawn where it has none.
const std::string& CanvasGeometry::ImageOf(const std::string& texture, const std::string& material) {
    return texture.empty() ? material : texture;
}

// Shrinks the frame along its longer side to the ratio of the image's part that it shows,
// keeping it centred where the rectangle was.
void CanvasGeometry::FitAspect(QuadFrame& f, Vector2 imagePixels, Rect uv) {
    float iw = imagePixels.x * uv.width, ih = imagePixels.y * uv.height;
    float w = f.ex.magnitude(), h = f.ey.magnitude();
    // An empty image part or a flat rectangle has no usable ratio, so the frame stays as it is.
    if (iw <= 0.0f || ih <= 0.0f || w <= 0.0f || h <= 0.0f) return;
    float ratio = iw / ih;
    // A square image in a 200 by 100 frame has ratio 1, so keep is 0.5: the origin moves a quarter
    // of the way along ex and ex halves, leaving 100 by 100 in the middle.
    if (w > h * ratio) {
        float keep = h * ratio / w;
        f.origin += f.ex * ((1.0f - keep) * 0.5f);
        f.ex *= keep;
    } else {
        float keep = w / ratio / h;
        f.origin += f.ey * ((1.0f - keep) * 0.5f);
        f.ey *= keep;
    }
}

uint32_t CanvasGeometry::PushVertex(Vector2 p, Vector2 uv, Color c, uint8_t mode) {
    vertices_.push_back(
        {p.x, p.y, uv.x, uv.y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), mode, {0, 0, 0}});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

// Must run before a shape appends indices, because a new batch starts at the current end of the
// index array. An index outside the clip list is treated as -1, no clip.
void CanvasGeometry::UseClip(const CanvasDrawList& list, int32_t clip) {
    if (clip < 0 || static_cast<size_t>(clip) >= list.clips().size()) clip = -1;
    if (batches_.back().clip == clip) return;
    CanvasBatch next = batches_.back();  // same texture and page
    next.firstIndex = static_cast<uint32_t>(indices_.size());
    next.clip = clip;
    if (clip >= 0) next.clipRect = list.clips()[static_cast<size_t>(clip)];
    batches_.push_back(next);
}

void CanvasGeometry::UseTexture(std::string_view texture) {
    CanvasBatch& b = batches_.back();
    // A batch with no texture yet holds shapes that asked for none, so it can take this one
    // without a split.
    if (b.texture.empty()) {
        b.texture = texture;
    } else if (b.texture != texture) {
        // Copied before push_back, which may reallocate the vector and leave b dangling.
        CanvasBatch next = b;  // same page and clip
        next.texture = texture;
        next.firstIndex = static_cast<uint32_t>(indices_.size());
        batches_.push_back(next);
    }
}

void CanvasGeometry::UseAtlasPage(int page) {
    CanvasBatch& b = batches_.back();
    // A negative page means no glyph has claimed one yet. Page and texture are tracked separately,
    // so images and text can share a batch.
    if (b.atlasPage < 0) {
        b.atlasPage = page;
    } else if (b.atlasPage != page) {
        CanvasBatch next = b;  // same texture and clip
        next.atlasPage = page;
        next.firstIndex = static_cast<uint32_t>(indices_.size());
        batches_.push_back(next);
    }
}

void CanvasGeometry::EmitRect(const QuadFrame& f, float s0, float t0, float s1, float t1, Rect uv, Color c,
                              uint8_t mode) {
    // (s0, t0) takes the uv rectangle's min corner and (s1, t1) its max corner.
    auto at = [&](float s, float t) { return f.origin + f.ex * s + f.ey * t; };
    uint32_t a = PushVertex(at(s0, t0), {uv.xMin(), uv.yMin()}, c, mode);
    uint32_t b = PushVertex(at(s0, t1), {uv.xMin(), uv.yMax()}, c, mode);
    uint32_t d = PushVertex(at(s1, t1), {uv.xMax(), uv.yMax()}, c, mode);
    uint32_t e = PushVertex(at(s1, t0), {uv.xMax(), uv.yMin()}, c, mode);
    // Two triangles sharing the diagonal from the min corner to the max corner.
    indices_.insert(indices_.end(), {a, b, d, a, d, e});
}

// Draws a pie slice as a fan around the centre, in unit-square coordinates that the frame then
// maps onto the real rectangle. From the top, clockwise, at fill 0.25, the rim is top middle, the
// corner at 45° and right middle, giving two triangles.
void CanvasGeometry::EmitRadial(const QuadFrame& f, const CanvasQuad& q, uint8_t mode) {
    static constexpr float kStartAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    float sweep = Mathf::Clamp01(q.fillAmount) * 360.0f;
    float dir = q.fillClockwise ? -1.0f : 1.0f;
    float start = kStartAngle[std::clamp(q.fillOrigin, 0, 3)];
    float end = start + dir * sweep;

    // The rim runs along the square's edge from the start angle to the end angle, through the
    // corners (at 45° + k·90°) that the sweep passes.
    std::vector<std::pair<float, Vector2>> corners;
    // Angles here span -450° to 540°, from the bottom start going clockwise to the left start
    // going the other way; corners from -495° to 585° cover that.
    for (int k = -6; k <= 6; ++k) {
        float corner = 45.0f + 90.0f * float(k);
        float along = (corner - start) * dir;
        // The margin leaves out a corner that coincides with an end of the sweep, which would add
        // a triangle with no area.
        if (along > 1e-4f && along < sweep - 1e-4f) corners.push_back({along, SquareEdgePoint(corner)});
    }
    // A clockwise sweep meets the corners in falling angle order, the reverse of the loop, so they
    // are sorted by distance travelled.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vector2> rim{SquareEdgePoint(start)};
    for (const auto& c : corners) rim.push_back(c.second);
    rim.push_back(SquareEdgePoint(end));

    auto place = [&](Vector2 st) {
        Vector2 uv{q.uv.x + q.uv.width * st.x, q.uv.y + q.uv.height * st.y};
        return PushVertex(f.origin + f.ex * st.x + f.ey * st.y, uv, q.color, mode);
    };
    uint32_t centre = place({0.5f, 0.5f});
    uint32_t prev = place(rim[0]);
    for (size_t i = 1; i < rim.size(); ++i) {
        uint32_t cur = place(rim[i]);
        indices_.insert(indices_.end(), {centre, prev, cur});
        prev = cur;
    }
}

void CanvasGeometry::AddQuad(const CanvasQuad& q) {
    const std::string& texture = ImageOf(q.texture, q.material);
    uint8_t mode = texture.empty() ? CanvasGpuVertex::kPlain : CanvasGpuVertex::kImage;
    if (!texture.empty()) UseTexture(texture);
    const CanvasCorners& c = q.corners;
    // Corner 0 is the origin, corner 3 lies along the width and corner 1 along the height, so
    // rotated or skewed quads need no special case.
    QuadFrame f{c[0], c[3] - c[0], c[1] - c[0], q.uv};
    if (q.preserveAspect && imageSize_ && !texture.empty()) FitAspect(f, imageSize_(texture), q.uv);
    // Maps a part of the quad, in 0 to 1 coordinates, to the matching part of its uv rectangle.
    auto sub = [&](float s0, float t0, float s1, float t1) {
        return Rect{q.uv.x + q.uv.width * s0, q.uv.y + q.uv.height * t0, q.uv.width * (s1 - s0),
                    q.uv.height * (t1 - t0)};
    };

    if (q.sliced) {
        float w = f.ex.magnitude(), h = f.ey.magnitude();
        if (w <= 0.0f || h <= 0.0f) return;
        float l = q.borderPixels[0], b = q.borderPixels[1], r = q.borderPixels[2], t = q.borderPixels[3];
        // Borders wider than the rectangle shrink together, as a sliced image does.
        float sx = l + r > w ? w / (l + r) : 1.0f, sy = b + t > h ? h / (b + t) : 1.0f;
        // Cuts as fractions of the width. With w 100 and borders 80 and 120, sx is 0.5, so the
        // borders take 40 and 60 and both inner cuts meet at 0.4. The uv cuts below are not
        // scaled, so each border keeps its whole image strip.
        float s[4] = {0, l * sx / w, 1 - r * sx / w, 1};
        float tt[4] = {0, b * sy / h, 1 - t * sy / h, 1};
        float us[4] = {0, q.borderUv[0], 1 - q.borderUv[2], 1};
        float vs[4] = {0, q.borderUv[1], 1 - q.borderUv[3], 1};
        // Strips with no width or height are skipped, so a missing border adds no triangles.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (s[i + 1] > s[i] && tt[j + 1] > tt[j])
                    EmitRect(f, s[i], tt[j], s[i + 1], tt[j + 1], sub(us[i], vs[j], us[i + 1], vs[j + 1]),
                             q.color, mode);
        return;
    }

    float amount = Mathf::Clamp01(q.fillAmount);
    if (q.type == ImageType::Simple || amount >= 1.0f) {
        EmitRect(f, 0, 0, 1, 1, q.uv, q.color, mode);
        return;
    }
    if (amount <= 0.0f) return;
    if (q.fillMethod == ImageFillMethod::Radial360) {
        EmitRadial(f, q, mode);
        return;
    }
    // An amount of 0.25 covers 0 to 0.25, or 0.75 to 1 when filling from the far side.
    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
    bool fromFar = q.fillOrigin == 1;
    if (q.fillMethod == ImageFillMethod::Horizontal) {
        if (fromFar)
            s0 = 1 - amount;
        else
            s1 = amount;
    } else {
        if (fromFar)
            t0 = 1 - amount;
        else
            t1 = amount;
    }
    // The uv rectangle is cut to the same part, so a partial fill reveals the image instead of
    // squeezing it.
    EmitRect(f, s0, t0, s1, t1, sub(s0, t0, s1, t1), q.color, mode);
}

void CanvasGeometry::AddText(const CanvasText& t, TextRenderer& text) {
    const CanvasCorners& c = t.corners;
    Vector2 ex = c[3] - c[0], ey = c[1] - c[0];
    float w = ex.magnitude(), h = ey.magnitude();
    // Layout works in lengths, so glyphs are placed along unit axes. A zero width falls back to
    // the x axis, and a zero height to ux turned by 90°, which avoids dividing by 0.
    Vector2 ux = w > 0.0f ? ex / w : Vector2{1, 0};
    Vector2 uy = h > 0.0f ? ey / h : Vector2{-ux.y, ux.x};
    text.Layout(t.runs, t.style, {w, h}, layout_);
    for (const PlacedGlyph& g : layout_.glyphs) {
        // Asked per glyph, since one text may draw from several pages; a change of page starts a
        // new batch.
        UseAtlasPage(g.page);
        QuadFrame f{c[0] + ux * g.rect.x + uy * g.rect.y, ux * g.rect.width, uy * g.rect.height, {}};
        // The atlas stores rows from the top, so the glyph's bottom edge reads row v1.
        EmitRect(f, 0, 0, 1, 1, Rect{g.u0, g.v1, g.u1 - g.u0, g.v0 - g.v1}, g.color, CanvasGpuVertex::kGlyph);
    }
}

void CanvasGeometry::AddMesh(const CanvasMesh& m) {
    const std::string& texture = ImageOf(m.texture, m.material);
    uint8_t mode = texture.empty() ? CanvasGpuVertex::kPlain : CanvasGpuVertex::kImage;
    if (!texture.empty()) UseTexture(texture);
    // Taken before the vertices are added: mesh indices count from 0, so with 100 vertices already
    // stored, index 2 becomes 102.
    auto base = static_cast<uint32_t>(vertices_.size());
    for (const CanvasVertex& v : m.vertices) PushVertex(v.position, v.uv, v.color, mode);
    for (uint32_t i : m.indices)
        if (i < m.vertices.size()) indices_.push_back(base + i);
}

// Every shape gives all corners of its triangles one mode, so a triangle's first corner tells.
void CanvasGeometry::SplitRuns(CanvasBatch& b) {
    b.firstRun = static_cast<uint32_t>(runs_.size());
    for (uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount; i += 3) {
        uint8_t mode = vertices_[indices_[i]].mode;
        // The first test keeps a batch from extending the previous batch's last run. Modes plain,
        // plain, glyph give one run of 6 indices and one of 3.
        if (runs_.size() == b.firstRun || runs_.back().mode != mode) runs_.push_back({i, 0, mode});
        runs_.back().indexCount += 3;
    }
    b.runCount = static_cast<uint32_t>(runs_.size()) - b.firstRun;
}

void CanvasGeometry::Build(const CanvasDrawList& list, TextRenderer* text) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    runs_.clear();
    // The Use functions read batches_.back(), so one batch must exist before the first command.
    batches_.push_back({});
    for (const CanvasDrawList::Command& cmd : list.commands()) {
        UseClip(list, cmd.clip);
        switch (cmd.kind) {
            case CanvasDrawList::Kind::Quad:
                AddQuad(list.quads()[cmd.index]);
                break;
            case CanvasDrawList::Kind::Text:
                if (text) AddText(list.texts()[cmd.index], *text);
                break;
            case CanvasDrawList::Kind::Mesh:
                AddMesh(list.meshes()[cmd.index]);
                break;
        }
    }
    for (size_t i = 0; i < batches_.size(); ++i) {
        // Batches are contiguous, so each ends where the next begins and the last ends with the
        // index array.
        uint32_t end =
            i + 1 < batches_.size() ? batches_[i + 1].firstIndex : static_cast<uint32_t>(indices_.size());
        batches_[i].indexCount = end - batches_[i].firstIndex;
    }
    // Empty batches appear when state changes before anything is drawn, such as a clip change
    // followed by a zero fill. They go after the counting, which needs every neighbour in place.
    batches_.erase(std::remove_if(batches_.begin(), batches_.end(),
                                  [](const CanvasBatch& b) { return b.indexCount == 0; }),
                   batches_.end());
    // Needs the final indexCount, so it comes last.
    for (CanvasBatch& b : batches_) SplitRuns(b);
}

}  // namespace engine
