/*
 * Keeps an ordered list of shared child nodes, each with a plain pointer back to its container, so
 * every path that drops a child also clears that pointer. Flattening is lazy: flatten() only marks
 * the cache stale, and the next flattenedRuns() walks the subtree through FlattenSink and stores
 * the quads as runs. Later calls return the same runs until flatten() is called again.
 */
#include "platform/display/Sprite.h"

#include "platform/core/Log.h"
#include "platform/display/TreeWalk.h"

#include <algorithm>

namespace kv {

namespace {

// Compiles a flattened container's subtree into runs, in the container's own coordinates.
class FlattenSink {
public:
    explicit FlattenSink(std::vector<Sprite::FlatRun>& runs) : runs_(runs) {}

    void image(const Image& image, const Matrix& m, float alpha, BlendMode blend) {
        // Checked before target(), which would otherwise open a run that the refused image leaves
        // empty.
        if (!image.texture().texture()) return;
        target(image.texture().texture(), blend).add(image, m, alpha);
    }
    void run(const QuadRun& run, const Matrix& m, float alpha, BlendMode blend) {
        if (run.empty() || !run.texture()) return;
        target(run.texture(), blend).add(run, m, alpha);
    }
    // A flattened container inside another is compiled afresh with the outer one.
    void flattened(const Sprite& sprite, const Matrix& m, float alpha, BlendMode blend) {
        detail::walkChildren(sprite, m, alpha, blend, *this);
    }

private:
    QuadRun& target(const std::shared_ptr<Texture>& texture, BlendMode blend) {
        // Only the last run is compared, because joining an earlier one would change the drawing
        // order: textures A, B, A give three runs.
        if (runs_.empty() || runs_.back().blend != blend || runs_.back().quads.texture() != texture)
            runs_.push_back({blend, {}});
        return runs_.back().quads;
    }

    std::vector<Sprite::FlatRun>& runs_;
};

} // namespace

Sprite::~Sprite() {
    // Children held elsewhere outlive the container and would keep a dangling parent.
    for (auto& child : children_) child->parent_ = nullptr;
}

void Sprite::addChild(std::shared_ptr<Node> child) { addChildAt(std::move(child), numChildren()); }

void Sprite::addChildAt(std::shared_ptr<Node> child, int index) {
    if (!child) return;
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child.get()) {
            log::line("display tree: refused to add a node into its own subtree");
            return;
        }
    }
    // Removal comes before the clamp because it may shorten this very list: moving the first of
    // three children to index 3 leaves two, so the index becomes 2.
    if (child->parent_) child->parent_->removeChild(child.get());
    index = std::clamp(index, 0, numChildren());
    child->parent_ = this;
    children_.insert(children_.begin() + index, std::move(child));
}

bool Sprite::removeChild(const Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::shared_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return false;
    // Keep the node alive until it is fully out of the list.
    std::shared_ptr<Node> keep = std::move(*it);
    children_.erase(it);
    keep->parent_ = nullptr;
    return true;
}

void Sprite::removeChildren() {
    // Swapped out first, so the list is already empty when the nodes are released at the end.
    std::vector<std::shared_ptr<Node>> gone;
    gone.swap(children_);
    for (auto& child : gone) child->parent_ = nullptr;
}

int Sprite::getChildIndex(const Node* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

Node* Sprite::childAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

void Sprite::flatten() {
    flattened_ = true;
    flatStale_ = true;
}

void Sprite::unflatten() {
    flattened_ = false;
    flatStale_ = false;
    flatRuns_.clear();
}

const std::vector<Sprite::FlatRun>& Sprite::flattenedRuns() const {
    if (flattened_ && flatStale_) {
        flatRuns_.clear();
        FlattenSink sink(flatRuns_);
        // Starting from the identity and alpha 1 keeps this container's own transform and alpha
        // out of the cache.
        detail::walkChildren(*this, Matrix{}, 1.0f, BlendMode::Normal, sink);
        flatStale_ = false;
    }
    return flatRuns_;
}

void Sprite::addBounds(const Matrix& toSpace, BoundsBuilder& out) const {
    if (children_.empty()) {
        out.add(toSpace.apply(0, 0));
        return;
    }
    for (const auto& child : children_) child->addBounds(toSpace * child->transformationMatrix(), out);
}

} // namespace kv
