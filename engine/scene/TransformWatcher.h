#pragma once

namespace engine {

// Hears of a transform's moves: it is told each time the transform's worldVersion() changes (its own
// move, an ancestor's move, re-parenting), so it can bring what it keeps of the pose up to date
// without looking at every transform. A watcher is on at most one transform; the transform keeps the
// watchers in a list through them, so watching allocates nothing.
class TransformWatcher {
public:
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;

    // The world pose may have changed (it is recomputed when next read).
    virtual void WorldPoseChanged() = 0;
    // The transform is going away (its object's transform was replaced, or the object is being
    // destroyed); the watcher is already off it.
    virtual void TransformGone() = 0;

protected:
    TransformWatcher() = default;
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

}  // namespace engine
