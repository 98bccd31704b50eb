#pragma once

#include <memory>
#include <vector>

namespace kv {

// A placed or free rectangle of whole texels. `right` and `bottom` are kept in step with the
// position and size by every (re)initialisation.
struct IntegerRectangle {
    int x = 0, y = 0, width = 0, height = 0;
    int right = 0, bottom = 0;
    int id = 0;

    IntegerRectangle() = default;
    // A rectangle at (px, py) of w by h, with its right and bottom edges kept alongside.
    IntegerRectangle(int px, int py, int w, int h) { set(px, py, w, h); }
    void set(int px, int py, int w, int h) {
        x = px;
        y = py;
        width = w;
        height = h;
        right = px + w;
        bottom = py + h;
    }
};

// A size waiting to be packed, with the caller's id.
struct SortableSize {
    int width = 0, height = 0, id = 0;
};

// Packs rectangles into one bin by keeping the maximal free rectangles of the bin (they may
// overlap) and putting every size into the leftmost free area it fits. `padding` keeps that many
// free texels right of and below each placed rectangle, so that filtered sampling and mipmaps of
// neighbouring pictures do not bleed into each other. Released rectangles and sizes go back into
// pools and are reused, so repacking allocates nothing once the pools are warm.
class RectanglePacker {
public:
    static constexpr const char* VERSION = "1.3.0";

    // An empty bin of width by height texels.
    RectanglePacker(int width, int height, int padding = 0);

    // Forgets every placed rectangle and waiting size; the bin becomes one free area.
    void reset(int width, int height, int padding = 0);
    // Queues a size for the next packRectangles; `id` names it in the result.
    void insertRectangle(int width, int height, int id);
    // Places the waiting sizes, widest first when sorted; a size that fits no free area is
    // dropped. Returns the number of rectangles placed so far.
    int packRectangles(bool sort = true);

    // How many rectangles are placed, the extent they cover from the bin's top-left, and the padding.
    int rectangleCount() const { return static_cast<int>(mInsertedRectangles.size()); }
    int packedWidth() const { return mPackedWidth; }
    int packedHeight() const { return mPackedHeight; }
    int padding() const { return mPadding; }

    // The index-th placed rectangle, copied into `into`.
    IntegerRectangle& getRectangle(int index, IntegerRectangle& into) const;
    // The same as a new value, and the id the index-th placed rectangle was inserted with.
    IntegerRectangle getRectangle(int index) const;
    int getRectangleId(int index) const;

private:
    using Rect = std::unique_ptr<IntegerRectangle>;
    using Size = std::unique_ptr<SortableSize>;

    int getFreeAreaIndex(int width, int height) const;
    void generateNewFreeAreas(const IntegerRectangle& target);
    void generateDividedAreas(const IntegerRectangle& divider, Rect area);
    void filterSelfSubAreas();
    Rect allocateRectangle(int x, int y, int width, int height);
    void freeRectangle(Rect rect);
    Size allocateSize(int width, int height, int id);
    void freeSize(Size size);
    static void removeSwapLast(std::vector<Rect>& list, size_t index);

    int mWidth = 0;
    int mHeight = 0;
    int mPadding = 0;
    int mPackedWidth = 0;
    int mPackedHeight = 0;
    IntegerRectangle mOutsideRectangle;
    std::vector<Size> mInsertList;
    std::vector<Rect> mInsertedRectangles;
    std::vector<Rect> mFreeAreas;
    std::vector<Rect> mNewFreeAreas;
    std::vector<Rect> mRectangleStack;
    std::vector<Size> mSortableSizeStack;
};

} // namespace kv
