#include "render/RectanglePacker.h"

#include <algorithm>

namespace kv {

namespace {
// getFreeAreaIndex's answer when no free area holds the size.
constexpr int kNoArea = -1;
} // namespace

RectanglePacker::RectanglePacker(int width, int height, int padding) { reset(width, height, padding); }

void RectanglePacker::reset(int width, int height, int padding) {
    while (!mInsertedRectangles.empty()) {
        freeRectangle(std::move(mInsertedRectangles.back()));
        mInsertedRectangles.pop_back();
    }
    while (!mFreeAreas.empty()) {
        freeRectangle(std::move(mFreeAreas.back()));
        mFreeAreas.pop_back();
    }
    while (!mInsertList.empty()) {
        freeSize(std::move(mInsertList.back()));
        mInsertList.pop_back();
    }
    mWidth = width;
    mHeight = height;
    mPadding = padding;
    mPackedWidth = 0;
    mPackedHeight = 0;
    mOutsideRectangle.set(width + 1, height + 1, 0, 0);
    mFreeAreas.push_back(allocateRectangle(0, 0, width, height));
}

void RectanglePacker::insertRectangle(int width, int height, int id) {
    mInsertList.push_back(allocateSize(width, height, id));
}

int RectanglePacker::packRectangles(bool sort) {
    if (sort) {
        // Stable, so that equal widths keep the order they were inserted in and a packing can be
        // reproduced exactly.
        std::stable_sort(mInsertList.begin(), mInsertList.end(),
                         [](const Size& a, const Size& b) { return a->width < b->width; });
    }
    while (!mInsertList.empty()) {
        Size size = std::move(mInsertList.back());
        mInsertList.pop_back();
        const int index = getFreeAreaIndex(size->width, size->height);
        if (index != kNoArea) {
            const IntegerRectangle& area = *mFreeAreas[static_cast<size_t>(index)];
            Rect target = allocateRectangle(area.x, area.y, size->width, size->height);
            target->id = size->id;
            generateNewFreeAreas(*target);
            for (Rect& piece : mNewFreeAreas) mFreeAreas.push_back(std::move(piece));
            mNewFreeAreas.clear();
            mPackedWidth = std::max(mPackedWidth, target->right);
            mPackedHeight = std::max(mPackedHeight, target->bottom);
            mInsertedRectangles.push_back(std::move(target));
        }
        freeSize(std::move(size));
    }
    return rectangleCount();
}

IntegerRectangle& RectanglePacker::getRectangle(int index, IntegerRectangle& into) const {
    const IntegerRectangle& placed = *mInsertedRectangles.at(static_cast<size_t>(index));
    into.set(placed.x, placed.y, placed.width, placed.height);
    into.id = placed.id;
    return into;
}

IntegerRectangle RectanglePacker::getRectangle(int index) const {
    IntegerRectangle copy;
    return getRectangle(index, copy);
}

int RectanglePacker::getRectangleId(int index) const {
    return mInsertedRectangles.at(static_cast<size_t>(index))->id;
}

// Leftmost area that holds the size. Inside the packed extent the padding must fit too; an area
// right of and below everything placed so far borders only the bin's edge, so the bare size is
// enough there. A tight fit ends the search early: it wastes nothing along one side.
int RectanglePacker::getFreeAreaIndex(int width, int height) const {
    const IntegerRectangle* best = &mOutsideRectangle;
    int result = kNoArea;
    const int paddedWidth = width + mPadding;
    const int paddedHeight = height + mPadding;
    for (int i = static_cast<int>(mFreeAreas.size()) - 1; i >= 0; --i) {
        const IntegerRectangle& area = *mFreeAreas[static_cast<size_t>(i)];
        if (area.x >= best->x) continue;
        const bool outside = area.x >= mPackedWidth && area.y >= mPackedHeight;
        const int w = outside ? width : paddedWidth;
        const int h = outside ? height : paddedHeight;
        if (w > area.width || h > area.height) continue;
        result = i;
        const bool tightWidth = w == area.width && area.width <= area.height && area.right < mWidth;
        const bool tightHeight = h == area.height && area.height <= area.width;
        if (tightWidth || tightHeight) break;
        best = &area;
    }
    return result;
}

// Every free area that the padded target touches is replaced by the pieces of it that remain
// free. The hit test reaches one texel past the padding so that areas ending right at the padded
// edge are split too.
void RectanglePacker::generateNewFreeAreas(const IntegerRectangle& target) {
    IntegerRectangle divider(target.x, target.y, target.width + mPadding, target.height + mPadding);
    for (int i = static_cast<int>(mFreeAreas.size()) - 1; i >= 0; --i) {
        const IntegerRectangle& area = *mFreeAreas[static_cast<size_t>(i)];
        const bool clear = target.x >= area.right || target.right + 1 + mPadding <= area.x ||
                           target.y >= area.bottom || target.bottom + 1 + mPadding <= area.y;
        if (clear) continue;
        Rect hit = std::move(mFreeAreas[static_cast<size_t>(i)]);
        removeSwapLast(mFreeAreas, static_cast<size_t>(i));
        generateDividedAreas(divider, std::move(hit));
    }
    filterSelfSubAreas();
}

void RectanglePacker::generateDividedAreas(const IntegerRectangle& divider, Rect area) {
    int count = 0;
    const int rightDelta = area->right - divider.right;
    if (rightDelta > 0) {
        mNewFreeAreas.push_back(allocateRectangle(divider.right, area->y, rightDelta, area->height));
        ++count;
    }
    const int leftDelta = divider.x - area->x;
    if (leftDelta > 0) {
        mNewFreeAreas.push_back(allocateRectangle(area->x, area->y, leftDelta, area->height));
        ++count;
    }
    const int bottomDelta = area->bottom - divider.bottom;
    if (bottomDelta > 0) {
        mNewFreeAreas.push_back(allocateRectangle(area->x, divider.bottom, area->width, bottomDelta));
        ++count;
    }
    const int topDelta = divider.y - area->y;
    if (topDelta > 0) {
        mNewFreeAreas.push_back(allocateRectangle(area->x, area->y, area->width, topDelta));
        ++count;
    }
    if (count == 0 && (divider.width < area->width || divider.height < area->height)) {
        mNewFreeAreas.push_back(std::move(area));
    } else {
        freeRectangle(std::move(area));
    }
}

// Drops every new piece that lies wholly inside another one; the pieces left are maximal.
void RectanglePacker::filterSelfSubAreas() {
    for (int i = static_cast<int>(mNewFreeAreas.size()) - 1; i >= 0; --i) {
        const IntegerRectangle& piece = *mNewFreeAreas[static_cast<size_t>(i)];
        for (int j = static_cast<int>(mNewFreeAreas.size()) - 1; j >= 0; --j) {
            if (i == j) continue;
            const IntegerRectangle& other = *mNewFreeAreas[static_cast<size_t>(j)];
            if (piece.x >= other.x && piece.y >= other.y && piece.right <= other.right &&
                piece.bottom <= other.bottom) {
                freeRectangle(std::move(mNewFreeAreas[static_cast<size_t>(i)]));
                removeSwapLast(mNewFreeAreas, static_cast<size_t>(i));
                break;
            }
        }
    }
}

RectanglePacker::Rect RectanglePacker::allocateRectangle(int x, int y, int width, int height) {
    Rect rect;
    if (mRectangleStack.empty()) {
        rect = std::make_unique<IntegerRectangle>();
    } else {
        rect = std::move(mRectangleStack.back());
        mRectangleStack.pop_back();
    }
    rect->set(x, y, width, height);
    rect->id = 0;
    return rect;
}

void RectanglePacker::freeRectangle(Rect rect) { mRectangleStack.push_back(std::move(rect)); }

RectanglePacker::Size RectanglePacker::allocateSize(int width, int height, int id) {
    Size size;
    if (mSortableSizeStack.empty()) {
        size = std::make_unique<SortableSize>();
    } else {
        size = std::move(mSortableSizeStack.back());
        mSortableSizeStack.pop_back();
    }
    *size = SortableSize{width, height, id};
    return size;
}

void RectanglePacker::freeSize(Size size) { mSortableSizeStack.push_back(std::move(size)); }

// The slot takes the list's last element; order is not kept, which the search does not need.
void RectanglePacker::removeSwapLast(std::vector<Rect>& list, size_t index) {
    if (index + 1 < list.size()) list[index] = std::move(list.back());
    list.pop_back();
}

} // namespace kv
