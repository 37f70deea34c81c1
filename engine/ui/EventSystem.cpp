/*
 * Turns a frame's pointer input into handler calls on UI objects. Process feeds the events in
 * order to Press, Move and Release, which raycast the overlay canvases, update the hover chain and
 * call handlers on the object hit or on its nearest parent that has them. One press is tracked at
 * a time, in data_ and the enter_, press_, rawPress_ and drag_ handles. data_.position must be set
 * before those three run, because they raycast from it.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
namespace {

// A component that is not a Behaviour gets no events, even if it implements a handler interface.
bool Receives(Component* c) {
    Behaviour* b = ComponentCast<Behaviour>(c);
    return b && b->isActiveAndEnabled();
}

// Calls fn on every active, enabled handler of the object; true if there was one.
template <class H, class Fn>
bool Execute(GameObject* go, Fn fn) {
    // Null is accepted, so callers can pass a target that was not found or a handle that has gone
    // empty.
    if (!go) return false;
    // The handlers are listed before any is called (a handler may add or remove components);
    // an object has only a few, so the list lives on the stack.
    constexpr size_t kOnStack = 8;
    Component* onStack[kOnStack];
    size_t n = 0;
    std::vector<Component*> more;
    for (const auto& c : go->components()) {
        if (!ComponentCast<H>(c.get())) continue;
        if (n < kOnStack)
            onStack[n++] = c.get();
        else
            more.push_back(c.get());
    }
    bool any = false;
    for (size_t i = 0; i < n + more.size(); ++i) {
        // With ten handlers, i = 9 reads more[1].
        Component* c = i < n ? onStack[i] : more[i - n];
        // Checked at each call: an earlier handler may have switched this one off.
        if (!Receives(c)) continue;
        fn(*ComponentCast<H>(c));
        any = true;
    }
    return any;
}

// A handler that is switched off doesn't count, so the search in GetEventHandler passes over it
// and goes on to the parents.
template <class H>
bool HasHandler(const GameObject* go) {
    for (const auto& c : go->components())
        if (ComponentCast<H>(c.get()) && Receives(c.get())) return true;
    return false;
}

// The first object from go up its parents that handles H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

// A filter on the object or on a parent can refuse the hit. Disabled filters are skipped, but one
// that is not a Behaviour has no enabled state and still counts.
bool FiltersAccept(const GameObject* go, Vector2 p) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            const auto* filter = ComponentCast<const ICanvasRaycastFilter>(c.get());
            if (!filter) continue;
            if (const Behaviour* b = ComponentCast<const Behaviour>(c.get()); b && !b->enabled()) continue;
            if (!filter->IsRaycastLocationValid(p)) return false;
        }
    }
    return true;
}

// Painter's order walk: a later hit is drawn above an earlier one, so the last hit wins.
void RaycastTree(GameObject* go, Vector2 p, UiRaycastHit& hit) {
    if (!go->activeSelf()) return;
    // Returning before the children are visited takes the whole subtree out of hit testing,
    // whatever groups lie deeper.
    for (const auto& c : go->components())
        if (const FadeGroup* g = ComponentCast<const FadeGroup>(c.get());
            g && g->enabled() && !g->blocksRaycasts())
            return;
    for (const auto& c : go->components()) {
        Graphic* g = ComponentCast<Graphic>(c.get());
        if (g && g->enabled() && g->raycastTarget() && g->Raycast(p) && FiltersAccept(go, p)) hit = {go, g};
    }
    for (Transform* c : go->transform()->children()) RaycastTree(c->gameObject(), p, hit);
}

bool Contains(const std::vector<GameObject*>& v, const GameObject* go) {
    return std::find(v.begin(), v.end(), go) != v.end();
}

}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene), input_(scene.Service<Input>()) {
    // The callback captures this, so the scene must not run it after this object is gone.
    scene.AddSystem(FramePhase::UiEvents, kUiEventsOrder, [this] { Process(); });
}

UiRaycastHit EventSystem::Raycast(Vector2 screenPoint) const {
    Canvas::ActiveCanvases(scene_, canvases_);
    // ActiveCanvases sorts lowest first, so going backwards tests the topmost canvas first. With
    // orders 0 and 5 both under the point, 5 wins and 0 is not searched.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        UiRaycastHit hit;
        RaycastTree((*it)->gameObject(), screenPoint, hit);
        if (hit) return hit;
    }
    return {};
}

bool EventSystem::IsPointerOverUi() const {
    return static_cast<bool>(Raycast(input_.pointerPosition()));
}

// Handlers are given data_ through here so that the object pointers are read from the handles
// again at each call and reflect what an earlier handler changed.
PointerEventData& EventSystem::Data() {
    data_.pointerEnter = enter_.get();
    data_.pointerPress = press_.get();
    data_.rawPointerPress = rawPress_.get();
    data_.pointerDrag = drag_.get();
    return data_;
}

void EventSystem::Process() {
    const std::vector<PointerInput>& events = input_.frameEvents();
    for (const PointerInput& e : events) {
        Vector2 p = e.position;
        data_.pointerId = e.pointerId;
        switch (e.kind) {
            case PointerInput::Kind::Down:
                // A second Down ends the press in progress first, while data_.position still holds
                // the old place, so the old target is released there.
                if (pressed_) Release();
                data_.delta = p - data_.position;
                data_.position = p;
                Press();
                break;
            case PointerInput::Kind::Move:
                data_.delta = p - data_.position;
                data_.position = p;
                // Without a press only the position is tracked, so hovering exists only while the
                // pointer is down.
                if (pressed_ && (data_.delta.x != 0.0f || data_.delta.y != 0.0f)) Move();
                break;
            case PointerInput::Kind::Up:
                data_.delta = p - data_.position;
                data_.position = p;
                if (!pressed_) break;
                // The last step is played as a move first, so a quick swipe that arrives as just
                // Down and Up can still start a drag before it is released.
                if (data_.delta.x != 0.0f || data_.delta.y != 0.0f) Move();
                Release();
                break;
        }
    }
    // A finger held still may find the UI moved under it.
    if (pressed_ && events.empty()) {
        data_.delta = {};
        UpdateHover(Raycast(data_.position).gameObject);
    }
}

void EventSystem::Press() {
    pressed_ = true;
    data_.eligibleForClick = true;
    // The jump from wherever the pointer was last is not motion, so the press starts with no
    // delta.
    data_.delta = {};
    data_.dragging = false;
    data_.useDragThreshold = true;
    data_.pressPosition = data_.position;
    // Cleared before UpdateHover, whose handlers would otherwise see the previous press's targets.
    press_.Reset();
    drag_.Reset();

    GameObject* over = Raycast(data_.position).gameObject;
    UpdateHover(over);
    rawPress_ = over;
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        over, [this](IPointerDownHandler& h) { h.OnPointerDown(Data()); });
    // With no down handler on the way up, the nearest click handler becomes the press target, so
    // an object that only handles clicks can still match in Release.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    press_ = pressed;
    GameObject* drag = GetEventHandler<IDragHandler>(over);
    drag_ = drag;
    Execute<IInitializePotentialDragHandler>(
        drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(Data()); });
}

void EventSystem::Move() {
    UpdateHover(Raycast(data_.position).gameObject);
    GameObject* drag = drag_.get();
    if (!drag) return;
    if (!data_.dragging) {
        Vector2 d = data_.position - data_.pressPosition;
        // The distance is taken from the press position, not the last event, so slow small steps
        // add up. Squares are compared to avoid a root: an offset of (3, 4) gives 25, enough for a
        // threshold of up to 5.
        if (!data_.useDragThreshold || d.sqrMagnitude() >= kDragThreshold * kDragThreshold) {
            Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(Data()); });
            // Set after OnBeginDrag, whose handlers therefore still see dragging as false. The
            // same move then goes on to OnDrag below.
            data_.dragging = true;
        }
    }
    if (!data_.dragging) return;
    GameObject* press = press_.get();
    // When one object takes both press and drag, the press survives, and letting go over it still
    // clicks.
    if (press && press != drag) {
        // Dragging something else (a list behind a button) cancels the press.
        Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(Data()); });
        data_.eligibleForClick = false;
        press_.Reset();
        rawPress_.Reset();
    }
    Execute<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(Data()); });
}

void EventSystem::Release() {
    GameObject* over = Raycast(data_.position).gameObject;
    GameObject* press = press_.get();
    // The order is up, click, end of drag. The click handler is looked up after OnPointerUp has
    // run, so one that was switched off there is not clicked.
    Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(Data()); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    // The click needs the release to resolve to the object that took the press. If a child took
    // the press with a down handler and its parent is the click handler, the two differ and no
    // click is sent.
    if (press && press == clickHandler && data_.eligibleForClick)
        Execute<IPointerClickHandler>(press, [this](IPointerClickHandler& h) { h.OnPointerClick(Data()); });
    if (data_.dragging)
        Execute<IEndDragHandler>(drag_.get(), [this](IEndDragHandler& h) { h.OnEndDrag(Data()); });
    pressed_ = false;
    data_.eligibleForClick = false;
    data_.dragging = false;
    press_.Reset();
    rawPress_.Reset();
    drag_.Reset();
    UpdateHover(nullptr);
}

void EventSystem::UpdateHover(GameObject* target) {
    // A null target with a non-empty hovered_ must go on: enter_ may read null because its object
    // is gone, while parents still listed are owed their exit.
    if (target == enter_.get() && (target || hovered_.empty())) return;
    // Working lists kept for their storage (taken, so that a nested call gets lists of its own).
    std::vector<GameObject*> chain = std::move(chainScratch_), old = std::move(oldScratch_);
    chain.clear();
    old.clear();
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent())
        chain.push_back(t->gameObject());
    for (const Handle<GameObject>& h : hovered_)
        if (GameObject* go = h.get()) old.push_back(go);

    // The new state is stored before handlers run, so a nested call compares against it and
    // OnPointerExit already sees the new pointerEnter.
    enter_ = target;
    hovered_.clear();
    for (GameObject* go : chain) hovered_.emplace_back(go);

    // Exits come before enters, and parents common to both chains get neither. Going from A to B
    // under the same panel, old is {A, panel} and chain is {B, panel}: A exits, B enters and the
    // panel hears nothing.
    for (GameObject* go : old)
        if (!Contains(chain, go))
            Execute<IPointerExitHandler>(go, [this](IPointerExitHandler& h) { h.OnPointerExit(Data()); });
    for (GameObject* go : chain)
        if (!Contains(old, go))
            Execute<IPointerEnterHandler>(go, [this](IPointerEnterHandler& h) { h.OnPointerEnter(Data()); });
    chainScratch_ = std::move(chain);
    oldScratch_ = std::move(old);
}

}  // namespace engine
