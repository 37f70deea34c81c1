#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/InputEvent.h"
#include "engine/app/InputSink.h"
#include "engine/assets/JsonFormat.h"

namespace engine {

// Writes every input that passes through it as an input script line (stamped with the frame that
// will see it), then hands it on. Lines are flushed as they are written, so a script survives a
// crash of the game. A line that cannot be written throws AppError (the disk is full, say).
class InputRecorder : public InputSink {
public:
    // Throws AppError if the file cannot be written.
    InputRecorder(const std::string& path, InputSink& next, std::function<int64_t()> frameNow,
                  std::optional<uint64_t> seed, int screenWidth, int screenHeight);

    void PointerDown(Vector2 position) override;
    void PointerMove(Vector2 position) override;
    void PointerUp(Vector2 position) override;
    bool Click(const std::string& path) override;
    void Key(KeyCode key) override;
    void Ads(const std::string& state) override;

private:
    void Write(InputEvent::Action action, Vector2 position, const std::string& text);
    void WriteLine(const Json& line);

    std::ofstream out_;
    std::string path_;
    InputSink& next_;
    std::function<int64_t()> frameNow_;
};

}  // namespace engine
