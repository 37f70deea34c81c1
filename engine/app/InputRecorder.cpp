/*
 * Stands in front of another input sink and turns each call into a script line before passing the
 * call on. The constructor writes the header line, so it comes before every event. Each input
 * method then goes through Write, which builds the event, and WriteLine, which puts it in the file
 * and checks the stream. Since the line comes first, an input whose line fails never reaches the
 * next sink.
 */
#include "engine/app/InputRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/app/AppError.h"
#include "engine/app/InputScript.h"

namespace engine {

InputRecorder::InputRecorder(const std::string& path, InputSink& next, std::function<int64_t()> frameNow,
                             std::optional<uint64_t> seed, int screenWidth, int screenHeight)
    : out_(path, std::ios::binary | std::ios::trunc),
      path_(path),
      next_(next),
      frameNow_(std::move(frameNow)) {
    if (!out_) throw AppError(path + ": cannot be written");
    WriteLine(InputScript::HeaderLine(seed, screenWidth, screenHeight));
}

void InputRecorder::WriteLine(const Json& line) {
    // The indent of -1 keeps the object on one line, as the script format needs. Invalid UTF-8 in
    // a text is replaced rather than making dump throw.
    out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
    // A recording that silently stops is worse than none: the run ends here.
    if (!out_) throw AppError(path_ + ": cannot be written");
}

void InputRecorder::Write(InputEvent::Action action, Vector2 position, const std::string& text) {
    // byTime keeps its default of false, so the line carries a frame and no time.
    InputEvent e;
    e.frame = frameNow_();
    e.action = action;
    e.position = position;
    e.text = text;
    WriteLine(InputScript::EventLine(e));
}

void InputRecorder::PointerDown(Vector2 p) {
    Write(InputEvent::Action::PointerDown, p, "");
    next_.PointerDown(p);
}

void InputRecorder::PointerMove(Vector2 p) {
    Write(InputEvent::Action::PointerMove, p, "");
    next_.PointerMove(p);
}

void InputRecorder::PointerUp(Vector2 p) {
    Write(InputEvent::Action::PointerUp, p, "");
    next_.PointerUp(p);
}

bool InputRecorder::Click(const std::string& path) {
    // Recorded before the result is known, so a click that finds no element is in the script too.
    Write(InputEvent::Action::Click, {}, path);
    return next_.Click(path);
}

void InputRecorder::Key(KeyCode key) {
    // Any key other than Escape and Return is written as "space".
    const char* name = key == KeyCode::Escape ? "escape" : key == KeyCode::Return ? "return" : "space";
    Write(InputEvent::Action::Key, {}, name);
    next_.Key(key);
}

void InputRecorder::Ads(const std::string& state) {
    Write(InputEvent::Action::Ads, {}, state);
    next_.Ads(state);
}

}  // namespace engine
