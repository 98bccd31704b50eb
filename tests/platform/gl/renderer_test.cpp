#include "platform/display/GlRenderer.h"
#include "platform/display/GlTestContext.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Root.h"

#include "support/TestSupport.h"

#include <memory>

namespace kv {
namespace {

constexpr int kSize = 64;

struct Pixels {
    std::vector<uint8_t> data;
    Rgba8 at(int x, int y) const {
        const uint8_t* p = &data[(size_t(y) * kSize + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

void expectNear(Rgba8 got, Rgba8 want, int tolerance = 1) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

std::shared_ptr<Texture> white(bool mipmaps = false) {
    return Texture::fromPixels(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255), mipmaps);
}

// An image of the whole texture stretched over `size` stage pixels from (x, y).
std::shared_ptr<Image> cover(const std::shared_ptr<Texture>& texture, uint32_t tint, double alpha = 1,
                             double size = kSize, double x = 0, double y = 0) {
    auto img = std::make_shared<Image>(TextureRegion(texture));
    img->scaleX = size / texture->width();
    img->scaleY = size / texture->height();
    img->x = x;
    img->y = y;
    img->color = tint;
    img->alpha = alpha;
    return img;
}

class Renderer : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = std::make_unique<GlTestContext>(kSize, kSize);
        KV_REQUIRE_COMPONENT(context_->ok(), "offscreen GL ES 2 context (" + context_->error() + ")");
        renderer_ = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer_->init());
    }
    void TearDown() override {
        renderer_.reset(); // needs its context
        context_.reset();
    }

    Pixels draw(const Root& root) {
        renderer_->render(root, kSize, kSize);
        return {renderer_->readPixels(kSize, kSize)};
    }

    std::unique_ptr<GlTestContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(Renderer, TintsAWhiteTexture) {
    Root root(kSize, kSize);
    root.addChild(cover(white(true), 0xFF0000));
    Pixels px = draw(root);
    expectNear(px.at(0, 0), {255, 0, 0, 255}, 0);
    expectNear(px.at(63, 63), {255, 0, 0, 255}, 0);
    EXPECT_EQ(renderer_->drawCalls(), 1);
}

TEST_F(Renderer, BlendsPremultipliedNormalAndAdditive) {
    auto texture = white();
    Root root(kSize, kSize);
    renderer_->setClearColor(kBlack);
    root.addChild(cover(texture, kWhite, 0.5, 32)); // top-left: half white over black
    root.addChild(cover(texture, 0x808080, 1, 32, 32, 0)); // top-right: grey...
    auto glow = cover(texture, 0x404040, 1, 32, 32, 0);
    glow->blendMode = BlendMode::Add; // ...plus a darker grey added on top
    root.addChild(glow);
    auto dim = cover(texture, kWhite, 0.5, 32, 0, 32);
    dim->blendMode = BlendMode::Add; // bottom-left: half white added to black
    root.addChild(dim);

    Pixels px = draw(root);
    expectNear(px.at(10, 10), {128, 128, 128, 255});
    expectNear(px.at(50, 10), {192, 192, 192, 255});
    expectNear(px.at(10, 50), {128, 128, 128, 255});
    expectNear(px.at(50, 50), {0, 0, 0, 255}, 0);
}

// Without blending a texel replaces the pixel under it, half-transparent or not; below full alpha
// the quad blends as usual.
TEST_F(Renderer, UnblendedQuadsReplaceWhatLiesUnderThem) {
    auto half = Texture::fromPixels(1, 1, {64, 0, 0, 128});
    Root root(kSize, kSize);
    root.addChild(cover(white(), 0x00FF00));
    auto replacing = cover(half, kWhite, 1, 32);
    replacing->blendMode = BlendMode::None;
    root.addChild(replacing);
    auto faded = cover(half, kWhite, 0.5, 32, 32, 0);
    faded->blendMode = BlendMode::None;
    root.addChild(faded);

    Pixels px = draw(root);
    expectNear(px.at(10, 10), {64, 0, 0, 128}, 0);
    expectNear(px.at(50, 10), {32, 191, 0, 255});
    EXPECT_EQ(renderer_->drawCalls(), 3);
}

TEST_F(Renderer, SubTexturesLandWhereTheStageSaysTopRowFirst) {
    // A 2 × 2 texture: red, green on top; blue, white below.
    std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto texture = Texture::fromPixels(2, 2, pixels, true);
    // A stage half the viewport's size is drawn twice as large.
    Root root(kSize / 2, kSize / 2);
    const int cells[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& c : cells) {
        auto img = std::make_shared<Image>(region(texture, c[0], c[1], 1, 1));
        img->scaleX = img->scaleY = 8;
        img->x = c[0] * 8;
        img->y = c[1] * 8;
        root.addChild(img);
    }
    Pixels px = draw(root);
    expectNear(px.at(4, 4), {255, 0, 0, 255}, 0);
    expectNear(px.at(28, 4), {0, 255, 0, 255}, 0);
    expectNear(px.at(4, 28), {0, 0, 255, 255}, 0);
    expectNear(px.at(28, 28), {255, 255, 255, 255}, 0);
    expectNear(px.at(40, 40), {0, 0, 0, 255}, 0); // beyond the 16 × 16 stage units drawn
}

TEST_F(Renderer, MakesOneDrawCallPerBatch) {
    auto a = white(), b = white();
    Root root(kSize, kSize);
    auto batch = std::make_shared<QuadBatch>();
    Image dot{TextureRegion(a)};
    for (int i = 0; i < 50; ++i) {
        dot.x = i;
        batch->addImage(dot);
    }
    root.addChild(batch);
    root.addChild(cover(a, kWhite, 1, 8));
    root.addChild(cover(b, kWhite, 1, 8));
    auto glow = cover(b, kWhite, 1, 8);
    glow->blendMode = BlendMode::Add;
    root.addChild(glow);
    root.addChild(cover(a, kWhite, 1, 8));

    QuadList list;
    collect(root, list);
    ASSERT_EQ(list.batches.size(), 4u);
    renderer_->render(root, kSize, kSize);
    EXPECT_EQ(renderer_->drawCalls(), 4);
}

TEST_F(Renderer, SplitsBatchesBeyondSixteenBitIndices) {
    auto texture = white();
    Root root(kSize, kSize);
    auto batch = std::make_shared<QuadBatch>();
    Image dot{TextureRegion(texture)};
    dot.x = -100; // off the stage
    for (int i = 0; i < 20000; ++i) batch->addImage(dot);
    dot.x = 0;
    dot.color = 0x00FF00;
    batch->addImage(dot); // only the very last quad shows
    root.addChild(batch);
    Pixels px = draw(root);
    EXPECT_EQ(renderer_->drawCalls(), 2);
    expectNear(px.at(1, 1), {0, 255, 0, 255}, 0);
    expectNear(px.at(10, 10), {0, 0, 0, 255}, 0);
}

TEST_F(Renderer, FreesTheGpuCopyWhenATextureDies) {
    Root root(kSize, kSize);
    auto kept = white();
    root.addChild(cover(kept, kWhite));
    root.addChild(cover(white(), kWhite)); // only the image holds this texture
    renderer_->render(root, kSize, kSize);
    EXPECT_EQ(renderer_->textureCount(), 2);
    root.removeChild(root.childAt(1));
    renderer_->render(root, kSize, kSize);
    EXPECT_EQ(renderer_->textureCount(), 1);
}

TEST_F(Renderer, RestoresTexturesInANewContextAfterLosingTheOld) {
    Root root(kSize, kSize);
    root.addChild(cover(white(), 0x0000FF));
    expectNear(draw(root).at(5, 5), {0, 0, 255, 255}, 0);

    renderer_->contextLost();
    context_ = std::make_unique<GlTestContext>(kSize, kSize);
    ASSERT_TRUE(context_->ok()) << context_->error();
    Pixels px = draw(root);
    expectNear(px.at(5, 5), {0, 0, 255, 255}, 0);
    EXPECT_EQ(renderer_->textureCount(), 1);
}

TEST_F(Renderer, TexturesWithASourceAreHeldOnlyByTheDriverAndMadeAgainAfterALostContext) {
    int made = 0;
    auto sheet = white(true);
    sheet->setSource([&made] {
        ++made;
        return std::vector<uint8_t>(4 * 4 * 4, 255);
    });
    auto kept = white();
    Root root(kSize, kSize);
    root.addChild(cover(sheet, 0x0000FF, 1, kSize / 2));
    root.addChild(cover(kept, 0xFF0000, 1, kSize / 2, kSize / 2));
    Pixels px = draw(root);
    expectNear(px.at(5, 5), {0, 0, 255, 255}, 0);
    EXPECT_TRUE(sheet->pixels().empty()) << "the driver holds the texels now";
    EXPECT_TRUE(sheet->smallerLevels().empty());
    EXPECT_FALSE(kept->pixels().empty()) << "nothing could make them again";
    EXPECT_EQ(made, 0);

    draw(root);
    EXPECT_EQ(made, 0) << "an uploaded texture is not made again";

    renderer_->contextLost();
    context_ = std::make_unique<GlTestContext>(kSize, kSize);
    ASSERT_TRUE(context_->ok()) << context_->error();
    px = draw(root);
    expectNear(px.at(5, 5), {0, 0, 255, 255}, 0);
    expectNear(px.at(kSize / 2 + 5, 5), {255, 0, 0, 255}, 0);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(sheet->pixels().empty());
}

} // namespace
} // namespace kv
