/*
 * Writes each field a component's Reflect shows it into one JSON object under the field's name.
 * Floats, alone or inside vectors, colours and lists, go through JsonFormat::Number, so they share
 * one text form. References are turned into JSON by the caller's nameRef, and rotations take one
 * of two forms chosen at construction.
 */
#include "engine/assets/JsonWriteVisitor.h"

namespace engine {

// `out` is held by reference and must outlive the visitor. A value that is not an object is
// replaced by an empty one; an object keeps its keys, and a field of the same name overwrites its
// value.
JsonWriteVisitor::JsonWriteVisitor(Json& out, RefNamer nameRef, bool exactRotations)
    : out_(out), nameRef_(std::move(nameRef)), exactRotations_(exactRotations) {
    if (!out_.is_object()) out_ = Json::object();
}

Json JsonWriteVisitor::Vec(Vector2 v) {
    return Json::array({JsonFormat::Number(v.x), JsonFormat::Number(v.y)});
}

Json JsonWriteVisitor::Vec(Vector3 v) {
    return Json::array({JsonFormat::Number(v.x), JsonFormat::Number(v.y), JsonFormat::Number(v.z)});
}

Json JsonWriteVisitor::Euler(Quaternion q) {
    return Vec(q.eulerAngles());
}

// Four numbers instead of three: JsonReadVisitor::ToRotation tells the two forms apart by length
// alone.
Json JsonWriteVisitor::Exact(Quaternion q) {
    return Json::array(
        {JsonFormat::Number(q.x), JsonFormat::Number(q.y), JsonFormat::Number(q.z), JsonFormat::Number(q.w)});
}

void JsonWriteVisitor::Field(const char* name, Vector2& v) {
    out_[name] = Vec(v);
}
void JsonWriteVisitor::Field(const char* name, Vector3& v) {
    out_[name] = Vec(v);
}
void JsonWriteVisitor::Field(const char* name, Quaternion& v) {
    out_[name] = exactRotations_ ? Exact(v) : Euler(v);
}

void JsonWriteVisitor::Field(const char* name, Color& v) {
    out_[name] = Json::array(
        {JsonFormat::Number(v.r), JsonFormat::Number(v.g), JsonFormat::Number(v.b), JsonFormat::Number(v.a)});
}

void JsonWriteVisitor::Field(const char* name, std::vector<int>& v) {
    out_[name] = v;
}

void JsonWriteVisitor::Field(const char* name, std::vector<float>& v) {
    Json a = Json::array();
    // Elements are converted one by one, unlike the int list, because assigning the vector
    // directly would bypass Number and its short decimals.
    for (float f : v) a.push_back(JsonFormat::Number(f));
    out_[name] = std::move(a);
}

void JsonWriteVisitor::Field(const char* name, std::vector<std::string>& v) {
    out_[name] = v;
}

void JsonWriteVisitor::Field(const char* name, std::vector<Vector3>& v) {
    Json a = Json::array();
    for (Vector3 p : v) a.push_back(Vec(p));
    out_[name] = std::move(a);
}

void JsonWriteVisitor::Ref(const char* name, RefSlot slot) {
    // A slot without a read function counts as an empty reference. Null objects never reach
    // nameRef_, and without a nameRef_ every reference is written as null.
    GameObject* go = slot.read ? slot.read(slot.field) : nullptr;
    out_[name] = go && nameRef_ ? nameRef_(go) : Json(nullptr);
}

void JsonWriteVisitor::RefList(const char* name, RefSlot slot, std::vector<GameObject*>& current,
                               void (*assignAll)(void* field, const std::vector<GameObject*>& objects,
                                                 bool& ok)) {
    (void)slot;
    (void)assignAll;
    Json a = Json::array();
    // A null object still gets an entry, so the others keep their positions in the list.
    for (GameObject* go : current) a.push_back(go && nameRef_ ? nameRef_(go) : Json(nullptr));
    out_[name] = std::move(a);
}

}  // namespace engine
