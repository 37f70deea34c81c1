#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldVisitor.h"

namespace engine {

// The serialised fields of one component held in memory: Record() reads them from a component's
// Reflect, Apply() writes them into another's. A value comes back as the template form would
// give it after writing and reading (a negative zero reads as zero, a rotation comes back
// normalised), so a copy made through the tape equals one made through the file form. Reference
// fields are not taken (the cloner maps them itself). The entries and their strings keep their
// storage from one use to the next, so a tape in steady use does not touch the heap.
class FieldTape {
public:
    void Record(class Component& from);
    // Writes the recorded values into `to` (a component of the same kind); fields are matched by
    // name, in the order Reflect lists them. `original` names what the copy reads from, for
    // components that keep what they read as a shared asset (made only when one asks).
    void Apply(Component& to, const Component* original);

    // Where the reference fields met while a tape is applied go (the tape holds no references).
    class RefSink {
    public:
        virtual ~RefSink() = default;
        virtual void Ref(const char* name, RefSlot slot) = 0;
        virtual void RefList(const char* name, RefSlot slot,
                             void (*assignAll)(void*, const std::vector<GameObject*>&, bool&)) = 0;
    };
    // The same, reading as if from `source` (the file and JSON path a template's component was read
    // from, so that what it shares by source is shared with the copies read from the file), with the
    // reference fields handed to `refs`. Fields the tape lacks are left as they are.
    void Apply(Component& to, std::string_view source, RefSink* refs);

    // Empties the tape for values added one by one through an exact recorder: a visitor that appends
    // each field it is shown, kept exactly as given (no canonical form: they are what a template
    // read gave, not a live object's state). The recorder writes to this tape: use it while the
    // tape stays where it is.
    void Clear();
    std::unique_ptr<FieldVisitor> ExactRecorder();

    enum class Type { Bool, Int, Float, String, Vec2, Vec3, Rotation, Colour, Ints, Floats, Strings, Vec3s };
    struct Entry {
        const char* name = "";
        Type type = Type::Bool;
        bool b = false;
        int i = 0;
        float f[4] = {};
        std::string s;
        std::vector<int> ints;
        std::vector<float> floats;
        std::vector<std::string> strings;
        std::vector<Vector3> vec3s;
    };
    size_t size() const { return used_; }
    const Entry& entry(size_t i) const { return entries_[i]; }

    // The template form's value of a float and a rotation.
    static float Canonical(float v) { return v == 0.0f ? 0.0f : v; }
    static Quaternion Canonical(Quaternion q);

private:
    friend class FieldTapeRecorder;
    friend class FieldTapeApplier;
    Entry& Push(const char* name, Type type);
    const Entry* Find(const char* name, Type type);

    std::vector<Entry> entries_;
    size_t used_ = 0;
    size_t cursor_ = 0;
};

}  // namespace engine
