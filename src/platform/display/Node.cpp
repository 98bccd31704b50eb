#include "platform/display/Node.h"

#include "platform/display/Sprite.h"

#include <cmath>

namespace kv {

namespace {

// The transform from the node to the coordinates of the top of its tree.
Matrix matrixToTop(const Node& node) {
    Matrix m;
    for (const Node* n = &node; n->parent(); n = n->parent()) m = n->transformationMatrix() * m;
    return m;
}

} // namespace

const Node* Node::root() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Matrix Node::transformationMatrix() const {
    if (rotation != trigAngle_) {
        trigAngle_ = rotation;
        sin_ = std::sin(rotation);
        cos_ = std::cos(rotation);
    }
    Matrix m{cos_ * scaleX, sin_ * scaleX, -sin_ * scaleY, cos_ * scaleY, x, y};
    m.tx -= m.a * pivotX + m.c * pivotY;
    m.ty -= m.b * pivotX + m.d * pivotY;
    return m;
}

Matrix Node::transformationMatrixTo(const Node* space) const {
    Matrix toTop = matrixToTop(*this);
    if (!space || space->root() != root()) return toTop;
    return matrixToTop(*space).inverted() * toTop;
}

Rect Node::bounds(const Node* space) const {
    BoundsBuilder b;
    addBounds(transformationMatrixTo(space), b);
    return b.rect();
}

Rect Node::boundsInParent() const {
    BoundsBuilder b;
    addBounds(transformationMatrix(), b);
    return b.rect();
}

double Node::width() const { return boundsInParent().width; }
double Node::height() const { return boundsInParent().height; }

void Node::setWidth(double value) {
    // A node squashed to nothing has lost its size: measure it at scale 1 instead. A node
    // without content has no size to change.
    double before = scaleX;
    if (scaleX == 0) scaleX = 1;
    double current = width();
    scaleX = current == 0 ? before : scaleX * value / current;
}

void Node::setHeight(double value) {
    double before = scaleY;
    if (scaleY == 0) scaleY = 1;
    double current = height();
    scaleY = current == 0 ? before : scaleY * value / current;
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

} // namespace kv
