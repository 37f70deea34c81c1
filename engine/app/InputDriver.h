#pragma once

namespace engine {

class InputSink;
class Scene;

// Something that plays the game frame by frame through the same input a person gives (the
// random-input monkey): it reads the scene the way a player reads the screen and sends pointer
// events and keys to the input sink.
class InputDriver {
public:
    virtual ~InputDriver() = default;
    // Before a frame: the input that frame's start will see.
    virtual void BeforeFrame(Scene& scene, InputSink& input) = 0;
    // After the frame: what is on screen now.
    virtual void AfterFrame(Scene& scene) { (void)scene; }
    // It has nothing more to do; the run may end.
    virtual bool finished() const = 0;
    // It found a fault that ends the run as a failure.
    virtual bool failed() const { return false; }
};

}  // namespace engine
