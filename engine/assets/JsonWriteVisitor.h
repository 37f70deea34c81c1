#pragma once
#include <functional>
#include <nlohmann/json.hpp>  // the inline fields write into the object

#include "engine/assets/JsonFormat.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

// Writes a component's fields into a JSON object, in the form the loader reads back: floats in
// their shortest exact text, vectors and colours as arrays, rotations as Euler degrees (or exact
// [x, y, z, w] quaternions for copies), enums as integers, resources as their paths and object
// references as whatever `nameRef` makes of the object (a path, or null).
class JsonWriteVisitor : public FieldVisitor {
public:
    using RefNamer = std::function<Json(GameObject*)>;

    JsonWriteVisitor(Json& out, RefNamer nameRef, bool exactRotations = false);

    void Field(const char* name, bool& v) override { out_[name] = v; }
    void Field(const char* name, int& v) override { out_[name] = v; }
    void Field(const char* name, float& v) override { out_[name] = JsonFormat::Number(v); }
    void Field(const char* name, std::string& v) override { out_[name] = v; }
    void Field(const char* name, Vector2& v) override;
    void Field(const char* name, Vector3& v) override;
    void Field(const char* name, Quaternion& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, std::vector<int>& v) override;
    void Field(const char* name, std::vector<float>& v) override;
    void Field(const char* name, std::vector<std::string>& v) override;
    void Field(const char* name, std::vector<Vector3>& v) override;
    void Ref(const char* name, RefSlot slot) override;
    void RefList(const char* name, RefSlot slot, std::vector<GameObject*>& current,
                 void (*assignAll)(void* field, const std::vector<GameObject*>& objects, bool& ok)) override;
    using FieldVisitor::Field;
    using FieldVisitor::Ref;
    using FieldVisitor::RefList;

    // The dump's writer: components add their run-time fields (see FieldVisitor).
    void ShowRuntimeState(bool show) { runtime_ = show; }
    bool showsRuntimeState() const override { return runtime_; }

    static Json Vec(Vector2 v);
    static Json Vec(Vector3 v);
    static Json Euler(Quaternion q);
    static Json Exact(Quaternion q);

private:
    Json& out_;
    RefNamer nameRef_;
    bool exactRotations_;
    bool runtime_ = false;
};

}  // namespace engine
