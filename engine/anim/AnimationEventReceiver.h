#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Mixed into a behaviour that wants animation events: it names its methods once (in Awake), and an
// Animation on the same object calls them when a clip's play head crosses an event of that name.
//   class PlaneUnit : public Behaviour, public AnimationEventReceiver {
//       void Awake() override { OnAnimationEvent("Fire", [this] { Fire(); }); }
//   };
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;

    // Adds a method under the event name (several may share one name; they run in the order added).
    void OnAnimationEvent(std::string name, std::function<void()> method);
    // Runs the methods registered under the name; false if there are none.
    bool ReceiveAnimationEvent(std::string_view name);

private:
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

}  // namespace engine
