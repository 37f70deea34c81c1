/*
 * Browser callbacks registered on the canvas, the document and the window turn page input into
 * PlatformEvents, which wait in a queue until the game polls them. Open creates the context first,
 * then measures the canvas, then registers the handlers, each of which gets this object back
 * through its user pointer. The measured sizes are shared: UpdateSize records them, and
 * ClientToPixels scales pointer positions by them. Visibility changes skip the queue and go
 * straight to the listener. Close undoes the registrations and the context, and both Open and the
 * destructor run it.
 */
#include "engine/platform/web/WebCanvas.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <cmath>

// Where the canvas's top left is in the page's viewport (CSS pixels), now.
EM_JS(void, ironlane_canvas_origin, (const char* selector, double* x, double* y), {
    var r = document.querySelector(UTF8ToString(selector)).getBoundingClientRect();
    HEAPF64[x >> 3] = r.left;
    HEAPF64[y >> 3] = r.top;
});

namespace engine {
namespace {

// Matches the text the browser reports for the key, not its place on the keyboard. Unknown makes
// OnKey leave the event to the browser, so a new game key has to be added here first.
PlatformKey KeyOf(const EmscriptenKeyboardEvent& e) {
    const std::string key = e.key;
    if (key == "Escape") return PlatformKey::Escape;
    if (key == "GoBack" || key == "BrowserBack") return PlatformKey::Back;
    if (key == " ") return PlatformKey::Space;
    if (key == "Enter") return PlatformKey::Return;
    if (key == "F3") return PlatformKey::F3;
    return PlatformKey::Unknown;
}

}  // namespace

// The registered handlers hold a raw pointer to this object, so they must be gone before it is.
WebCanvas::~WebCanvas() {
    Close();
}

std::string WebCanvas::Open(int fixedWidth, int fixedHeight) {
    // Reopening drops the earlier context and handlers first; on a closed canvas this does
    // nothing.
    Close();
    fixedW_ = fixedWidth;
    fixedH_ = fixedHeight;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // Without an alpha channel in the drawing buffer, the page behind the canvas cannot show
    // through, whatever alpha the game draws.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kSelector, &attrs);
    if (ctx <= 0) return "this browser has no WebGL 2 (OpenGL ES 3.0), which the game draws with";
    if (emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
        // context_ is not set yet, so Close would skip this context; it has to be destroyed here.
        emscripten_webgl_destroy_context(ctx);
        return "the WebGL 2 context could not be made current";
    }
    context_ = int(ctx);
    // The string can only be asked for once the context is current. A null answer becomes an empty
    // string, since std::string must not be built from null.
    const GLubyte* renderer = glGetString(GL_RENDERER);
    glRenderer_ = renderer ? reinterpret_cast<const char*>(renderer) : "";
    UpdateSize();

    // Returning true from a handler stops the browser's own reaction: no scrolling, zooming,
    // text selection or synthetic mouse events from a touch.
    emscripten_set_touchstart_callback(kSelector, this, EM_TRUE, &WebCanvas::OnTouch);
    emscripten_set_touchmove_callback(kSelector, this, EM_TRUE, &WebCanvas::OnTouch);
    emscripten_set_touchend_callback(kSelector, this, EM_TRUE, &WebCanvas::OnTouch);
    emscripten_set_touchcancel_callback(kSelector, this, EM_TRUE, &WebCanvas::OnTouch);
    emscripten_set_mousedown_callback(kSelector, this, EM_TRUE, &WebCanvas::OnMouse);
    // Moves and releases are followed over the whole page, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebCanvas::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebCanvas::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebCanvas::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebCanvas::OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebCanvas::OnResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebCanvas::OnVisibility);
    // The visibility callback reports changes only, so a page that is already hidden at this point
    // has to be asked for its state.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden_ = visibility.hidden;
    return {};
}

void WebCanvas::Close() {
    // context_ also stands for the handlers being registered, because Open sets it before
    // registering them and has no failure return after that.
    if (!context_) return;
    emscripten_set_touchstart_callback(kSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(kSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(kSelector, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
    context_ = 0;
    // Events not polled by now are dropped, so a later Open starts with an empty queue.
    pending_.clear();
}

// The CSS size is refreshed even when the result is false, because ClientToPixels needs it. A
// canvas of 360 by 780 CSS pixels at a ratio of 3 gets a 1080 by 2340 buffer. A fixed size counts
// only if both of its sides are positive.
bool WebCanvas::UpdateSize() {
    emscripten_get_element_css_size(kSelector, &cssW_, &cssH_);
    int w = fixedW_, h = fixedH_;
    if (w <= 0 || h <= 0) {
        const double ratio = emscripten_get_device_pixel_ratio();
        w = int(std::lround(cssW_ * ratio));
        h = int(std::lround(cssH_ * ratio));
    }
    if (w <= 0 || h <= 0) w = 540, h = 1170;  // a canvas not laid out yet
    // Setting a canvas's size clears its picture even when the numbers are the same, so an
    // unchanged size stops here.
    if (w == drawableW_ && h == drawableH_) return false;
    emscripten_set_canvas_element_size(kSelector, w, h);
    drawableW_ = w;
    drawableH_ = h;
    return true;
}

// With a canvas of 400 by 800 CSS pixels and an 800 by 1600 buffer, a point 100 right of and 200
// below the canvas's corner gives (200, 1200): both scales are 2, and y is 1600 - 400.
Vector2 WebCanvas::ClientToPixels(double clientX, double clientY) const {
    double left = 0, top = 0;
    ironlane_canvas_origin(kSelector, &left, &top);
    const double x = clientX - left, y = clientY - top;
    const double sx = cssW_ > 0 ? double(drawableW_) / cssW_ : 1.0;
    const double sy = cssH_ > 0 ? double(drawableH_) / cssH_ : 1.0;
    return {float(x * sx), float(double(drawableH_) - y * sy)};
}

void WebCanvas::Push(PlatformEvent::Type type, Vector2 position, PlatformKey key) {
    pending_.push_back({type, position, key});
}

std::vector<PlatformEvent> WebCanvas::PollEvents() {
    std::vector<PlatformEvent> out;
    out.swap(pending_);
    return out;
}

// If finger 5 lands and then finger 7, only 5 is followed. When 5 lifts, 7 does not take over,
// even while it moves; the next finger to land becomes the pointer.
EM_BOOL WebCanvas::OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    auto* self = static_cast<WebCanvas*>(user);
    const EmscriptenTouchEvent& e = *event;
    using T = PlatformEvent::Type;
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        // The list also holds fingers that did not cause this event; they are skipped.
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && self->primaryTouch_ < 0)
            self->primaryTouch_ = t.identifier;
        if (t.identifier != self->primaryTouch_) continue;
        const Vector2 p = self->ClientToPixels(double(t.clientX), double(t.clientY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                self->Push(T::PointerDown, p);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                self->Push(T::PointerMove, p);
                break;
            default:  // end or cancel: the finger has left
                self->Push(T::PointerUp, p);
                self->primaryTouch_ = -1;
                break;
        }
    }
    return EM_TRUE;
}

EM_BOOL WebCanvas::OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    auto* self = static_cast<WebCanvas*>(user);
    const EmscriptenMouseEvent& e = *event;
    using T = PlatformEvent::Type;
    // Only the left button presses and releases. Moves pass whatever their button field says, as
    // mouseDown_ decides about them below.
    if (e.button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const Vector2 p = self->ClientToPixels(double(e.clientX), double(e.clientY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            self->mouseDown_ = true;
            self->Push(T::PointerDown, p);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            // A touch game has no hover: only a drag moves the pointer.
            if (!self->mouseDown_) return EM_FALSE;
            self->Push(T::PointerMove, p);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // The release is heard over the whole page, so one whose press did not begin on the
            // canvas is left to the page.
            if (!self->mouseDown_) return EM_FALSE;
            self->mouseDown_ = false;
            self->Push(T::PointerUp, p);
            return EM_TRUE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL WebCanvas::OnKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
    auto* self = static_cast<WebCanvas*>(user);
    const EmscriptenKeyboardEvent& e = *event;
    const PlatformKey key = KeyOf(e);
    // Keys the game does not use stay the browser's (reload, the developer tools, typing elsewhere).
    if (key == PlatformKey::Unknown || e.repeat) return EM_FALSE;
    self->Push(type == EMSCRIPTEN_EVENT_KEYDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp,
               {}, key);
    return EM_TRUE;
}

EM_BOOL WebCanvas::OnResize(int, const EmscriptenUiEvent*, void* user) {
    auto* self = static_cast<WebCanvas*>(user);
    // UpdateSize comes first so that it runs every time. With a fixed width the event is sent even
    // if the buffer kept its size, since the canvas may have changed on the page.
    if (self->UpdateSize() || self->fixedW_ > 0)
        self->Push(PlatformEvent::Type::Resized,
                   {float(self->drawableWidth()), float(self->drawableHeight())});
    return EM_FALSE;
}

EM_BOOL WebCanvas::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    auto* self = static_cast<WebCanvas*>(user);
    // Set before the listener runs, so hidden() already agrees with what it is told.
    self->hidden_ = event->hidden;
    if (self->onVisibility_) self->onVisibility_(self->hidden_);
    return EM_FALSE;
}

}  // namespace engine
