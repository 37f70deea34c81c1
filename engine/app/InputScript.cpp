/*
 * Reads input scripts into checked events and builds the JSON for writing them back. Parse and
 * Load both end in Read, which takes one line at a time, hands it to ParseHeader or ParseEvent and
 * throws at the first bad one, so a caller gets a whole script or none. LoadHeader puts just the
 * start of a file through the same checks. HeaderLine and EventLine must use the keys and words
 * the two parsers accept, so a change of format touches both sides. ScaleTo works on a script
 * already read.
 */
#include "engine/app/InputScript.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/AppError.h"
#include "engine/assets/JsonReadVisitor.h"
#include "engine/core/BoundedJsonParser.h"

namespace engine {
namespace {

const char* kActions[] = {"pointer", "click", "ads", "key"};

// Never returns, which lets the parsers carry on after a failed check as if it had passed:
// ParseEvent uses its action pointer with no further null test.
[[noreturn]] void Bad(const std::string& file, int line, const std::string& why) {
    throw AppError(file + ": line " + std::to_string(line) + ": " + why);
}

void ParseHeader(const Json& j, const std::string& file, int line, InputScript& s) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "seed") {
            if (!it->is_number_unsigned()) Bad(file, line, "\"seed\" must be a whole number of 0 or more");
            s.seed = it->get<uint64_t>();
        } else if (k == "screen") {
            int w = 0, h = 0;
            // The order matters: the size is tested before the two elements are read, and the
            // range only after both have been converted. Sizes from 1 to 16384 pass, so ScaleTo
            // never divides by zero for a script read here.
            if (!it->is_array() || it->size() != 2 || !JsonReadVisitor::ToInt((*it)[0], w) ||
                !JsonReadVisitor::ToInt((*it)[1], h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                Bad(file, line, "\"screen\" must be [width, height] in pixels");
            s.screenWidth = w;
            s.screenHeight = h;
        } else {
            Bad(file, line, "unknown key \"" + k + "\" in the header line (known: screen, seed)");
        }
    }
}

InputEvent ParseEvent(const Json& j, const std::string& file, int line) {
    InputEvent e;
    e.line = line;
    bool hasFrame = j.contains("frame"), hasTime = j.contains("time");
    // The two flags are equal when both keys are there and when neither is, so one test refuses
    // both cases.
    if (hasFrame == hasTime) Bad(file, line, "an event needs either \"frame\" or \"time\"");
    if (hasFrame) {
        const Json& f = j["frame"];
        // The signed read is made only for numbers not stored as unsigned, where it can tell a
        // negative one.
        if (!f.is_number_integer() || (!f.is_number_unsigned() && f.get<int64_t>() < 0))
            Bad(file, line, "\"frame\" must be a whole number of 0 or more");
        // Without this bound 9223372036854775808, one above INT64_MAX, would turn negative in the
        // signed conversion below.
        if (f.is_number_unsigned() && f.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            Bad(file, line, "\"frame\" is too large");
        e.frame = f.get<int64_t>();
    } else {
        const Json& t = j["time"];
        if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0.0)
            Bad(file, line, "\"time\" must be seconds of 0 or more");
        e.byTime = true;
        e.time = t.get<double>();
    }
    const char* action = nullptr;
    // Goes through all the names instead of stopping at the first match, so that a second action
    // on the line is found and refused.
    for (const char* a : kActions) {
        if (!j.contains(a)) continue;
        if (action)
            Bad(file, line, std::string("one action a line: both \"") + action + "\" and \"" + a + "\"");
        action = a;
    }
    if (!action) Bad(file, line, "an event needs one of \"pointer\", \"click\", \"ads\", \"key\"");
    const Json& v = j[action];
    if (!v.is_string()) Bad(file, line, std::string("\"") + action + "\" must be a string");
    const std::string s = v.get<std::string>();
    std::string act = action;
    bool pointer = act == "pointer";
    if (pointer) {
        if (s == "down")
            e.action = InputEvent::Action::PointerDown;
        else if (s == "move")
            e.action = InputEvent::Action::PointerMove;
        else if (s == "up")
            e.action = InputEvent::Action::PointerUp;
        else
            Bad(file, line, "\"pointer\" must be \"down\", \"move\" or \"up\", not \"" + s + "\"");
        if (!j.contains("x") || !j.contains("y") || !JsonReadVisitor::ToFloat(j["x"], e.position.x) ||
            !JsonReadVisitor::ToFloat(j["y"], e.position.y))
            Bad(file, line, "a pointer event needs \"x\" and \"y\" in pixels");
    } else if (act == "click") {
        if (s.empty()) Bad(file, line, "\"click\" needs the scene path of a UI element");
        e.action = InputEvent::Action::Click;
    } else if (act == "ads") {
        if (s != "ready" && s != "never" && s != "fail")
            Bad(file, line, "\"ads\" must be \"ready\", \"never\" or \"fail\", not \"" + s + "\"");
        e.action = InputEvent::Action::Ads;
    } else {
        if (s != "escape" && s != "return" && s != "space")
            Bad(file, line, "\"key\" must be \"escape\", \"return\" or \"space\", not \"" + s + "\"");
        e.action = InputEvent::Action::Key;
    }
    e.text = pointer ? "" : s;
    // Runs once the action is known, because the allowed keys depend on it: "x" belongs to a
    // pointer event, but {"frame": 3, "click": "A", "x": 1} is refused for it.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        bool known = k == "frame" || k == "time" || k == act || (pointer && (k == "x" || k == "y"));
        if (!known) Bad(file, line, "unknown key \"" + k + "\" in a " + act + " event");
    }
    return e;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& file) {
    std::istringstream in{std::string(text)};
    return Read(in, file);
}

InputScript InputScript::Read(std::istream& in, const std::string& file) {
    InputScript s;
    int lineNo = 0;
    bool first = true;
    // Frames and times are kept in order separately, since the two cannot be compared here. Frame
    // 10, time 0.5, frame 12 is accepted, while frame 10 followed by frame 9 is not, even with
    // timed events between them. Equal values pass, so several events can share a frame.
    int64_t lastFrame = 0;
    double lastTime = 0.0;
    std::string line;
    std::streambuf& buf = *in.rdbuf();
    for (;;) {
        // One line at a time, and never more than a line's bound of it in memory.
        line.clear();
        // Reading one character ahead tells an end of input from an empty line: text that ends in
        // a newline gets no extra line after it.
        int c = buf.sbumpc();
        if (c == std::char_traits<char>::eof()) break;
        ++lineNo;
        for (; c != std::char_traits<char>::eof() && c != '\n'; c = buf.sbumpc()) {
            // Tested before the append, so a line of exactly kMaxLineBytes passes and the next
            // byte fails. The newline is not counted, but a carriage return before it is.
            if (line.size() >= kMaxLineBytes)
                Bad(file, lineNo, "longer than " + std::to_string(kMaxLineBytes) + " bytes");
            line += static_cast<char>(c);
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines skip the reset of `first` below, so they may stand before the header, yet
        // they count in the line numbers of messages.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        // The checks below read only what they have checked; anything the JSON library still
        // throws is a bad line all the same.
        try {
            Json j;
            if (std::optional<BoundedJsonParser::Error> error = BoundedJsonParser::Parse(line, j))
                Bad(file, lineNo, error->reason);
            if (!j.is_object()) Bad(file, lineNo, "expected a JSON object");
            // A "frame" or "time" key makes the line an event even if it also has "screen" or
            // "seed"; ParseEvent then refuses those as unknown keys. An object with none of the
            // four goes there too and fails for want of a time.
            bool header =
                !j.contains("frame") && !j.contains("time") && (j.contains("screen") || j.contains("seed"));
            if (header) {
                if (!first) Bad(file, lineNo, "the screen and seed line must come first");
                ParseHeader(j, file, lineNo, s);
            } else {
                InputEvent e = ParseEvent(j, file, lineNo);
                if (!e.byTime && e.frame < lastFrame) Bad(file, lineNo, "frames must not go back in time");
                if (e.byTime && e.time < lastTime) Bad(file, lineNo, "times must not go back");
                if (e.byTime)
                    lastTime = e.time;
                else
                    lastFrame = e.frame;
                s.events.push_back(std::move(e));
            }
        } catch (const Json::exception& e) {
            Bad(file, lineNo, e.what());
        }
        first = false;
    }
    if (in.bad()) throw AppError(file + ": cannot be read");
    return s;
}

InputScript InputScript::Load(const std::string& path) {
    std::error_code ec;
    // On some systems a folder can be opened like a file, so it is refused by name first. With the
    // error code a failed query does not throw, and a missing path falls through to the open
    // below.
    if (std::filesystem::is_directory(path, ec)) throw AppError(path + ": is a folder, not an input script");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AppError(path + ": cannot be read");
    return Read(in, path);
}

InputScript InputScript::LoadHeader(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw AppError(path + ": is a folder, not an input script");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AppError(path + ": cannot be read");
    // The header can only be the first line that is not blank; no more than a line's bound of
    // it is read (Read names a longer one).
    std::string text;
    // Stops at the newline that ends the first line with content, or once the text is one byte
    // over the bound, which is just enough for Read to see that a line is too long. Blank lines
    // before it are kept, so line numbers in messages still match the file.
    for (int c = in.get(); c != std::char_traits<char>::eof() && text.size() <= kMaxLineBytes; c = in.get()) {
        if (c == '\n') {
            if (text.find_first_not_of(" \t\r\n") != std::string::npos) break;
        }
        text += static_cast<char>(c);
    }
    std::istringstream first(text);
    InputScript s = Read(first, path);
    // The first line may be an event rather than a header. It has been checked like any other, but
    // is dropped here, and the screen and seed stay unset.
    s.events.clear();
    return s;
}

void InputScript::ScaleTo(int width, int height) {
    if (!screenWidth || !screenHeight || width < 1 || height < 1) return;
    if (*screenWidth == width && *screenHeight == height) return;
    // Each axis has its own factor, so the shape of the screen may change. From 1080 x 2340 to 540
    // x 2340 the factors are 0.5 and 1, and a press at (540, 300) moves to (270, 300).
    const float sx = float(width) / float(*screenWidth), sy = float(height) / float(*screenHeight);
    for (InputEvent& e : events) {
        if (e.action != InputEvent::Action::PointerDown && e.action != InputEvent::Action::PointerMove &&
            e.action != InputEvent::Action::PointerUp)
            continue;
        e.position.x *= sx;
        e.position.y *= sy;
    }
    // The script now belongs to the new screen; a second call with the same size returns early
    // instead of scaling the points again.
    screenWidth = width;
    screenHeight = height;
}

Json InputScript::HeaderLine(std::optional<uint64_t> seed, int screenWidth, int screenHeight) {
    Json j = Json::object();
    j["screen"] = Json::array({screenWidth, screenHeight});
    // Left out when there is no seed, so that reading the line back leaves it unset too.
    if (seed) j["seed"] = *seed;
    return j;
}

Json InputScript::EventLine(const InputEvent& e) {
    Json j = Json::object();
    // Writes one of the two keys, as ParseEvent refuses a line with both. In the same way x and y
    // go out for pointer events only.
    if (e.byTime)
        j["time"] = e.time;
    else
        j["frame"] = e.frame;
    switch (e.action) {
        case InputEvent::Action::PointerDown:
        case InputEvent::Action::PointerMove:
        case InputEvent::Action::PointerUp:
            j["pointer"] = e.action == InputEvent::Action::PointerDown ? "down"
                           : e.action == InputEvent::Action::PointerUp ? "up"
                                                                       : "move";
            j["x"] = JsonFormat::Number(e.position.x);
            j["y"] = JsonFormat::Number(e.position.y);
            break;
        case InputEvent::Action::Click:
            j["click"] = e.text;
            break;
        case InputEvent::Action::Ads:
            j["ads"] = e.text;
            break;
        case InputEvent::Action::Key:
            j["key"] = e.text;
            break;
    }
    return j;
}

}  // namespace engine
