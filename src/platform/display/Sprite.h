#pragma once

#include "platform/display/Node.h"
#include "platform/display/QuadBatch.h"

#include <memory>
#include <vector>

namespace kv {

// A container; children are drawn in order, the first underneath.
class Sprite : public Node {
public:
    // An empty container; destroyed, it leaves its children without a parent.
    Sprite() : Node(Kind::Sprite) {}
    ~Sprite() override;

    // Adds at the end (on top). A child that has a parent is taken from it first. A node cannot
    // become a child of itself or of its own subtree; such a call is logged and ignored.
    void addChild(std::shared_ptr<Node> child);
    // Adds at `index`, clamped to 0..numChildren(); a child already here just moves there.
    void addChildAt(std::shared_ptr<Node> child, int index);
    // False when `child` is not a child of this container.
    bool removeChild(const Node* child);
    // Takes every child out at once.
    void removeChildren();
    // −1 when `child` is not a child of this container.
    int getChildIndex(const Node* child) const;
    // How many children it holds.
    int numChildren() const { return static_cast<int>(children_.size()); }
    // nullptr outside 0..numChildren()−1.
    Node* childAt(int index) const;

    // Draws the subtree from a cached copy of its quads, made at the next render, until
    // unflatten(). Changes to the children show only after another flatten(); this container's
    // own transform, alpha and visibility still apply every frame. Flattening saves the walk
    // over many unchanging nodes.
    void flatten();
    // Back to walking the children every frame, and whether it is flattened now.
    void unflatten();
    bool isFlattened() const { return flattened_; }

    // The cached quads of a flattened container, made now if flatten() asked for them.
    struct FlatRun {
        BlendMode blend = BlendMode::Normal;
        QuadRun quads;
    };
    // Empty while the container is not flattened.
    const std::vector<FlatRun>& flattenedRuns() const;

    // The bounds of every child through its own transform; the origin when it has none.
    void addBounds(const Matrix& toSpace, BoundsBuilder& out) const override;

private:
    std::vector<std::shared_ptr<Node>> children_;
    bool flattened_ = false;
    mutable bool flatStale_ = false;
    mutable std::vector<FlatRun> flatRuns_;
};

} // namespace kv
