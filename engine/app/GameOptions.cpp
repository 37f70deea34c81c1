#include "engine/app/GameOptions.h"

namespace engine {
namespace {
GameOptions& Current() {
    static GameOptions options;
    return options;
}
}  // namespace

const GameOptions& GameOptions::current() {
    return Current();
}
void GameOptions::SetCurrent(const GameOptions& options) {
    Current() = options;
}

}  // namespace engine
