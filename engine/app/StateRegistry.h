#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/assets/JsonFormat.h"
#include "engine/assets/JsonWriteVisitor.h"

namespace engine {

class FieldVisitor;

// Class-wide game state that the dump shows under "state": each class that owns such fields
// registers a function listing them once, the way components list theirs in Reflect.
//   StateRegistry::global().Register("GameController", [](FieldVisitor& v) {
//       v.Field("isGaming", GameController::isGaming); });
class StateRegistry {
public:
    using Visit = std::function<void(FieldVisitor&)>;

    static StateRegistry& global();

    // Registering a class again replaces its function.
    void Register(std::string className, Visit visit);
    void Unregister(const std::string& className);
    void Clear() { classes_.clear(); }
    bool empty() const { return classes_.empty(); }

    // {"ClassName": {field: value}}, classes by name.
    Json Write(const JsonWriteVisitor::RefNamer& nameRef) const;

private:
    std::map<std::string, Visit> classes_;
};

}  // namespace engine
