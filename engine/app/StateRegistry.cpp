/*
 * Keeps one field-listing function for each class name and runs them all on Write, each into its
 * own JSON object. The functions run at that moment, so the result shows current values.
 */
#include "engine/app/StateRegistry.h"

namespace engine {

StateRegistry& StateRegistry::global() {
    static StateRegistry registry;
    return registry;
}

void StateRegistry::Register(std::string className, Visit visit) {
    classes_[std::move(className)] = std::move(visit);
}

void StateRegistry::Unregister(const std::string& className) {
    classes_.erase(className);
}

Json StateRegistry::Write(const JsonWriteVisitor::RefNamer& nameRef) const {
    Json out = Json::object();
    for (const auto& [name, visit] : classes_) {
        Json fields = Json::object();
        JsonWriteVisitor w(fields, nameRef);
        visit(w);
        out[name] = std::move(fields);
    }
    return out;
}

}  // namespace engine
