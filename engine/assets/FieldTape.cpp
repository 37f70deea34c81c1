/*
 * Copies a component's value fields to another of the same kind by way of a reusable tape. Record
 * runs the source's Reflect with a visitor that pushes each field as a named, typed entry; Apply
 * runs the target's Reflect with a visitor that finds those entries and assigns them. References
 * are not taped: they are skipped, or handed to a RefSink when applying. The entries and their
 * buffers are kept between uses, and the used count alone says which are valid.
 */
#include "engine/assets/FieldTape.h"

#include <cstring>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

Vector3 Canon(Vector3 v) {
    return {FieldTape::Canonical(v.x), FieldTape::Canonical(v.y), FieldTape::Canonical(v.z)};
}

}  // namespace

// Rounds each component first and normalises after, so the length is taken from the canonical
// values.
Quaternion FieldTape::Canonical(Quaternion q) {
    // The limit is on the squared length, so a quaternion shorter than about 1e-6 is not divided
    // by its near-zero length.
    q = {Canonical(q.x), Canonical(q.y), Canonical(q.z), Canonical(q.w)};
    // As the reader does: a usable rotation comes back normalised, a zero one is left as it was.
    return Quaternion::Dot(q, q) < 1e-12f ? q : q.normalized();
}

// Hands out the next entry, growing the list only when all are in use. A reused entry still holds
// old data, so the caller must set the value member that belongs to `type`.
FieldTape::Entry& FieldTape::Push(const char* name, Type type) {
    if (used_ == entries_.size()) entries_.emplace_back();
    Entry& e = entries_[used_++];
    // Only the pointer is kept, so the name must stay valid as long as the entry is used, as a
    // string literal does.
    e.name = name;
    e.type = type;
    return e;
}

// Returns the entry with this name and type, or null. The type is part of the match, so a field
// recorded as an int is not found when asked for as a float.
const FieldTape::Entry* FieldTape::Find(const char* name, Type type) {
    // Reflect lists the same fields in the same order on both sides: the next entry is the one.
    if (cursor_ < used_ && entries_[cursor_].type == type && std::strcmp(entries_[cursor_].name, name) == 0)
        return &entries_[cursor_++];
    // A field out of step is searched for from the start, and the cursor stays put. With a, b, c
    // on the tape and a, c, b asked for, c is found here and b again matches at the cursor. With
    // duplicate names this search yields the first.
    for (size_t i = 0; i < used_; ++i)
        if (entries_[i].type == type && std::strcmp(entries_[i].name, name) == 0) return &entries_[i];
    return nullptr;
}

// Takes every value field; references are the cloner's. An exact recorder keeps values as given.
class FieldTapeRecorder : public FieldVisitor {
public:
    // Exact mode bypasses Canonical for floats, vectors, colours and rotations; the other types
    // are recorded alike in both modes.
    explicit FieldTapeRecorder(FieldTape& tape, bool exact = false) : t_(tape), exact_(exact) {}
    using Type = FieldTape::Type;
    void Field(const char* n, bool& v) override { t_.Push(n, Type::Bool).b = v; }
    void Field(const char* n, int& v) override { t_.Push(n, Type::Int).i = v; }
    void Field(const char* n, float& v) override { t_.Push(n, Type::Float).f[0] = C(v); }
    // Assigning into the entry's own string lets its buffer be reused from one recording to the
    // next.
    void Field(const char* n, std::string& v) override { t_.Push(n, Type::String).s.assign(v); }
    void Field(const char* n, Vector2& v) override {
        auto& e = t_.Push(n, Type::Vec2);
        e.f[0] = C(v.x);
        e.f[1] = C(v.y);
    }
    void Field(const char* n, Vector3& v) override {
        auto& e = t_.Push(n, Type::Vec3);
        e.f[0] = C(v.x);
        e.f[1] = C(v.y);
        e.f[2] = C(v.z);
    }
    void Field(const char* n, Quaternion& v) override {
        auto& e = t_.Push(n, Type::Rotation);
        // A rotation is made canonical as a whole, because normalising needs all four components.
        Quaternion q = exact_ ? v : FieldTape::Canonical(v);
        e.f[0] = q.x;
        e.f[1] = q.y;
        e.f[2] = q.z;
        e.f[3] = q.w;
    }
    void Field(const char* n, Color& v) override {
        auto& e = t_.Push(n, Type::Colour);
        e.f[0] = C(v.r);
        e.f[1] = C(v.g);
        e.f[2] = C(v.b);
        e.f[3] = C(v.a);
    }
    void Field(const char* n, std::vector<int>& v) override {
        t_.Push(n, Type::Ints).ints.assign(v.begin(), v.end());
    }
    void Field(const char* n, std::vector<float>& v) override {
        auto& e = t_.Push(n, Type::Floats);
        e.floats.clear();
        for (float f : v) e.floats.push_back(C(f));
    }
    void Field(const char* n, std::vector<std::string>& v) override {
        auto& e = t_.Push(n, Type::Strings);
        // Resizing rather than clearing keeps the strings already there, so their buffers can be
        // reused too.
        e.strings.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) e.strings[i].assign(v[i]);
    }
    void Field(const char* n, std::vector<Vector3>& v) override {
        auto& e = t_.Push(n, Type::Vec3s);
        e.vec3s.clear();
        for (Vector3 p : v) e.vec3s.push_back(exact_ ? p : Canon(p));
    }
    // References leave no entry on the tape, so Find never meets them and the order of the value
    // fields is unaffected.
    void Ref(const char*, RefSlot) override {}
    void RefList(const char*, RefSlot, std::vector<GameObject*>&,
                 void (*)(void*, const std::vector<GameObject*>&, bool&)) override {}
    using FieldVisitor::Field;

private:
    float C(float v) const { return exact_ ? v : FieldTape::Canonical(v); }

    FieldTape& t_;
    bool exact_;
};

// Writes the taken values into a component of the same kind.
class FieldTapeApplier : public FieldVisitor {
public:
    // Used when copying from a live component: `original` serves only to describe the source and
    // may be null. References in the target are left alone, as no sink is set.
    FieldTapeApplier(FieldTape& tape, const Component* original) : t_(tape), original_(original) {}
    // Used when the values come from a named source. The text is held as a view and must outlive
    // this visitor.
    FieldTapeApplier(FieldTape& tape, std::string_view source, FieldTape::RefSink* refs)
        : t_(tape), original_(nullptr), source_(source), fromSource_(true), refs_(refs) {}
    using Type = FieldTape::Type;
    // As in the overloads below, a field missing from the tape keeps the value the target already
    // has.
    void Field(const char* n, bool& v) override {
        if (auto* e = t_.Find(n, Type::Bool)) v = e->b;
    }
    void Field(const char* n, int& v) override {
        if (auto* e = t_.Find(n, Type::Int)) v = e->i;
    }
    void Field(const char* n, float& v) override {
        if (auto* e = t_.Find(n, Type::Float)) v = e->f[0];
    }
    void Field(const char* n, std::string& v) override {
        if (auto* e = t_.Find(n, Type::String)) v.assign(e->s);
    }
    void Field(const char* n, Vector2& v) override {
        if (auto* e = t_.Find(n, Type::Vec2)) v = {e->f[0], e->f[1]};
    }
    void Field(const char* n, Vector3& v) override {
        if (auto* e = t_.Find(n, Type::Vec3)) v = {e->f[0], e->f[1], e->f[2]};
    }
    void Field(const char* n, Quaternion& v) override {
        if (auto* e = t_.Find(n, Type::Rotation)) v = {e->f[0], e->f[1], e->f[2], e->f[3]};
    }
    void Field(const char* n, Color& v) override {
        if (auto* e = t_.Find(n, Type::Colour)) v = {e->f[0], e->f[1], e->f[2], e->f[3]};
    }
    void Field(const char* n, std::vector<int>& v) override {
        if (auto* e = t_.Find(n, Type::Ints)) v.assign(e->ints.begin(), e->ints.end());
    }
    void Field(const char* n, std::vector<float>& v) override {
        if (auto* e = t_.Find(n, Type::Floats)) v.assign(e->floats.begin(), e->floats.end());
    }
    void Field(const char* n, std::vector<std::string>& v) override {
        if (auto* e = t_.Find(n, Type::Strings)) {
            // Matches the length first, so surplus strings in the target are dropped and missing
            // ones added before the copy.
            v.resize(e->strings.size());
            for (size_t i = 0; i < v.size(); ++i) v[i].assign(e->strings[i]);
        }
    }
    void Field(const char* n, std::vector<Vector3>& v) override {
        if (auto* e = t_.Find(n, Type::Vec3s)) v.assign(e->vec3s.begin(), e->vec3s.end());
    }
    // The sink gets the field name and the target's slot and does the assigning itself; without a
    // sink the reference stays as it is.
    void Ref(const char* n, RefSlot slot) override {
        if (refs_) refs_->Ref(n, slot);
    }
    void RefList(const char* n, RefSlot slot, std::vector<GameObject*>&,
                 void (*assignAll)(void*, const std::vector<GameObject*>&, bool&)) override {
        // The target's current list is not passed on; the sink gets `assignAll` for storing a new
        // one.
        if (refs_) refs_->RefList(n, slot, assignAll);
    }
    // Gives the source name, or for a copy a text such as "copy of Level/Enemy#Animation". The
    // result is empty when there is no original or it has no object.
    std::string source() const override {
        if (fromSource_) return std::string(source_);
        if (!original_ || !original_->gameObject()) return std::string();
        return "copy of " + original_->gameObject()->path() + "#" + original_->kindName();
    }
    using FieldVisitor::Field;

private:
    FieldTape& t_;
    const Component* original_;
    std::string_view source_;
    bool fromSource_ = false;
    FieldTape::RefSink* refs_ = nullptr;
};

// Starts the tape afresh, so entries from an earlier recording cannot be found any more. The
// source is only read by the recorder, though Reflect needs it non-const.
void FieldTape::Record(Component& from) {
    used_ = 0;
    cursor_ = 0;
    FieldTapeRecorder r(*this);
    from.Reflect(r);
}

void FieldTape::Apply(Component& to, const Component* original) {
    // Rewinding lets one recording be applied to many targets, each finding its fields in order
    // from the first entry.
    cursor_ = 0;
    FieldTapeApplier a(*this, original);
    to.Reflect(a);
}

void FieldTape::Apply(Component& to, std::string_view source, RefSink* refs) {
    cursor_ = 0;
    FieldTapeApplier a(*this, source, refs);
    to.Reflect(a);
}

// Only the counters are reset; entries and their buffers stay allocated for the next recording.
void FieldTape::Clear() {
    used_ = 0;
    cursor_ = 0;
}

// The recorder writes into this tape and must not outlive it. Unlike Record, this does not reset
// the tape, so new fields follow the entries already there unless Clear is called first.
std::unique_ptr<FieldVisitor> FieldTape::ExactRecorder() {
    return std::make_unique<FieldTapeRecorder>(*this, true);
}

}  // namespace engine
