#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/Bounds.h"

namespace kv {

class Sprite;

// Anything in the display tree. Nodes are plain CPU data; the renderer turns them into quads.
// Fields are public because the game sets many of them for every image it draws each frame.
class Node {
public:
    enum class Kind { Sprite, Image, Batch };

    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    double x = 0, y = 0;
    double pivotX = 0, pivotY = 0;
    double scaleX = 1, scaleY = 1; // negative mirrors
    double rotation = 0;           // radians, clockwise on screen (y points down)
    double alpha = 1;
    bool visible = true;
    bool touchable = true;
    // Add on a container makes its whole subtree additive.
    BlendMode blendMode = BlendMode::Normal;

    // What the node is, and the container that holds it (null when none).
    Kind kind() const { return kind_; }
    Sprite* parent() const { return parent_; }
    // The top of the tree this node is in (the node itself when it has no parent).
    const Node* root() const;

    // Local to parent: translate by −pivot, then scale, then rotate, then translate by (x, y).
    Matrix transformationMatrix() const;
    // Local to the coordinates of `space`; nullptr means the top node's own coordinates (for a
    // tree under a Root, the root's logical units before the root's own transform). A `space`
    // from another tree is treated as nullptr.
    Matrix transformationMatrixTo(const Node* space) const;
    // Axis-aligned box around the node's content in the coordinates of `space` (see above).
    // Hidden and transparent parts count: bounds describe where things are, not what shows.
    // A node without content (an empty container or batch) is the point at its origin.
    Rect bounds(const Node* space) const;

    // Size of the bounds in the parent's coordinates; setting one rescales along that axis.
    double width() const;
    double height() const;
    void setWidth(double value);
    void setHeight(double value);

    // Takes the node out of its parent. The parent may hold the last reference, so the node
    // may be gone when this returns.
    void removeFromParent();

    // Adds the node's content, mapped from local coordinates by `toSpace`, to `out`.
    virtual void addBounds(const Matrix& toSpace, BoundsBuilder& out) const = 0;

protected:
    explicit Node(Kind kind) : kind_(kind) {}

private:
    friend class Sprite;

    Rect boundsInParent() const;

    Kind kind_;
    Sprite* parent_ = nullptr;
    // sin and cos of the last rotation seen: most nodes keep their angle from frame to frame.
    mutable double trigAngle_ = 0, sin_ = 0, cos_ = 1;
};

} // namespace kv
