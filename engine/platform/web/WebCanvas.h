#pragma once
#include <emscripten/html5.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/SdlWindow.h"

namespace engine {

// The game's canvas in a browser page: a WebGL 2 context (OpenGL ES 3.0) on the page's <canvas>,
// and the page's touch, mouse, key, resize and visibility events turned into the same
// PlatformEvents the desktop window gives. The drawing buffer follows the canvas's size on the
// page times the device's pixel ratio, so a phone draws at its full resolution; a fixed size
// (a replay keeps its script's screen) stays whatever the page does. Touches and the mouse drive
// the one primary pointer, as on the desktop; the first finger down is the pointer until it lifts.
class WebCanvas {
public:
    static constexpr const char* kSelector = "#canvas";

    WebCanvas() = default;
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Makes the WebGL 2 context current and starts listening. fixedWidth/Height > 0 pin the drawing
    // buffer's size. An error message when the browser has no WebGL 2; empty string on success.
    std::string Open(int fixedWidth, int fixedHeight);
    void Close();
    bool isOpen() const { return context_ != 0; }

    std::vector<PlatformEvent> PollEvents();

    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    const std::string& glRenderer() const { return glRenderer_; }
    // True while the page is hidden (another tab, the phone's screen off).
    bool hidden() const { return hidden_; }
    // Told at once when the page is hidden or shown: a hidden page gets no animation frames, so
    // whatever must happen on hiding cannot wait for the next frame.
    void SetVisibilityListener(std::function<void(bool hidden)> listener) {
        onVisibility_ = std::move(listener);
    }

    // A point of the page's viewport (an event's client position, CSS pixels) to drawable pixels
    // of the canvas, y up.
    Vector2 ClientToPixels(double clientX, double clientY) const;

private:
    // Sets the drawing buffer from the canvas's size on the page; true if it changed.
    bool UpdateSize();
    void Push(PlatformEvent::Type type, Vector2 position, PlatformKey key = PlatformKey::Unknown);

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE, 0 when closed
    int fixedW_ = 0, fixedH_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    double cssW_ = 0, cssH_ = 0;
    long primaryTouch_ = -1;  // the touch that acts as the pointer, -1 when none
    bool mouseDown_ = false;
    bool hidden_ = false;
    std::string glRenderer_;
    std::vector<PlatformEvent> pending_;
    std::function<void(bool)> onVisibility_;
};

}  // namespace engine
