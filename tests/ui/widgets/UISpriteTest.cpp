/*
 * Pins down the geometry that UISprite builds for its simple, sliced, tiled, filled and advanced
 * types. A case creates a sprite on the fixture's 120 × 80 atlas, changes its settings, rebuilds
 * it and compares the resulting quads in position, texture range, number and order. Sprites have
 * their pivot at the bottom left, so expected coordinates can be read as offsets from 0. Fields
 * that have no setter here go through the component registry, as a template would set them. Many
 * expectations index quads directly, so the order in which UISprite appends cells is part of what
 * is tested.
 */
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/JsonValue.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/Templates.h"
#include "platform/widgets/Texture.h"
#include "platform/widgets/UIAtlas.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "ui/widgets/UISprite.h"

using Engine::SceneObject;
using Type = UISprite::Type;
using Pivot = UISprite::Pivot;
using Advanced = UISprite::AdvancedType;
using Fill = UISprite::FillDirection;

namespace
{
// One quad of the geometry: its rectangle and its texture range.
struct Quad
{
    float x0, y0, x1, y1, u0, v0, u1, v1;
};

// Takes vertices 0 and 2 of each group of four as opposite corners, which describes the quad fully
// only while it is an axis-aligned rectangle. The test i + 3 < size drops an incomplete last group
// and, unlike size - 3, cannot wrap around on empty geometry.
std::vector<Quad> Quads(const UISprite& sprite)
{
    const auto& g = sprite.Geometry();
    std::vector<Quad> quads;
    for (size_t i = 0; i + 3 < g.verts.size(); i += 4)
        quads.push_back({g.verts[i].x, g.verts[i].y, g.verts[i + 2].x, g.verts[i + 2].y, g.uvs[i].x,
                         g.uvs[i].y, g.uvs[i + 2].x, g.uvs[i + 2].y});
    return quads;
}

// Sets a serialized field the way a template does.
void SetField(Engine::Component& component, const std::string& name, const std::string& json)
{
    // Resolves no object, so the helper suits plain values such as numbers and booleans, not
    // fields that refer to scene objects.
    struct NoRefs : Toolkit::RefResolver
    {
        Engine::SceneObject* ResolveObject(std::string_view) const override { return nullptr; }
        void Missing(std::string_view) const override {}
    } noRefs;
    const Toolkit::FieldInfo* field = Toolkit::ComponentRegistry::Of(component)->Fields().Find(name);
    // A failed ASSERT leaves only this helper; the calling test goes on with the field unset.
    ASSERT_NE(field, nullptr) << name;
    Toolkit::FieldSetter setter;
    Toolkit::ParseContext ctx;
    // Parsing does not touch the component: it fills the setter, which writes the value in the
    // next step.
    ASSERT_TRUE(field->parse(Toolkit::JsonReader::Parse(json).value, setter, ctx)) << ctx.error;
    setter(component, noRefs);
}

class UISpriteTest : public ::testing::Test
{
protected:
    // A 120 × 80 texture with the records the cases need.
    std::shared_ptr<Toolkit::UIAtlas> atlas = std::make_shared<Toolkit::UIAtlas>("Main");

    UISpriteTest()
    {
        // The size fixes the expected texture ranges: a record 30 wide covers 30 / 120 = 0.25 of
        // u.
        auto texture = std::make_shared<Toolkit::Texture>("main", 120, 80);
        auto material = std::make_shared<Toolkit::Material>("main");
        material->SetMainTexture(texture);
        atlas->SetSpriteMaterial(material);
        // This record must stay first, because a sprite without a name is expected to pick it.
        atlas->Add({.name = "plain", .x = 0, .y = 0, .width = 30, .height = 30});
        atlas->Add({.name = "tile", .x = 0, .y = 0, .width = 30, .height = 40});
        atlas->Add({.name = "frame",
                    .x = 0,
                    .y = 0,
                    .width = 30,
                    .height = 30,
                    .borderLeft = 10,
                    .borderRight = 10,
                    .borderTop = 10,
                    .borderBottom = 10});
        atlas->Add({.name = "halfframe",
                    .x = 0,
                    .y = 0,
                    .width = 30,
                    .height = 30,
                    .borderLeft = 0,
                    .borderRight = 10,
                    .borderTop = 10,
                    .borderBottom = 10});
        atlas->Add(
            {.name = "bar", .x = 0, .y = 0, .width = 60, .height = 40, .borderLeft = 20, .borderRight = 20});
        atlas->Add({.name = "odd", .x = 0, .y = 0, .width = 51, .height = 30});
        atlas->Add({.name = "centred",
                    .x = 0,
                    .y = 0,
                    .width = 60,
                    .height = 60,
                    .borderLeft = 10,
                    .borderRight = 10,
                    .borderTop = 10,
                    .borderBottom = 10,
                    .borderXCenter = 10,
                    .borderYCenter = 10});
        // The borders add up to 6 + 7 = 13, an odd sum, which lets a case see MinWidth round up to
        // 14.
        atlas->Add({.name = "borders13",
                    .x = 0,
                    .y = 0,
                    .width = 30,
                    .height = 30,
                    .borderLeft = 6,
                    .borderRight = 7});
    }

    // Returns a sprite on an object of its own. With the bottom-left pivot the geometry runs from
    // 0 to w and from 0 to h.
    UISprite* Make(const std::string& name, Type type, int32_t w, int32_t h)
    {
        auto* sprite = SceneObject::Create("Sprite")->AddComponent<UISprite>();
        sprite->SetAtlas(atlas);
        sprite->SetSpriteName(name);
        sprite->SetType(type);
        sprite->SetPivot(Pivot::BottomLeft);
        sprite->SetDimensions(w, h);
        return sprite;
    }

    // Marks the sprite as changed first, so that a rebuild also picks up values written straight
    // into fields such as leftType or through SetField.
    static std::vector<Quad> Fill(UISprite* sprite)
    {
        sprite->MarkAsChanged();
        sprite->UpdateGeometry();
        return Quads(*sprite);
    }
};

// Compares only the x ranges, in the order of the quads. The size check comes first because the
// loop indexes quads by the expected count.
void ExpectSpans(const std::vector<Quad>& quads, const std::vector<std::pair<float, float>>& spans)
{
    ASSERT_EQ(quads.size(), spans.size());
    for (size_t i = 0; i < spans.size(); ++i)
    {
        EXPECT_NEAR(quads[i].x0, spans[i].first, 1e-3) << "quad " << i;
        EXPECT_NEAR(quads[i].x1, spans[i].second, 1e-3) << "quad " << i;
    }
}

TEST_F(UISpriteTest, LookupByNameAndTheAtlasFirstSprite)
{
    auto* sprite = Make("missing", Type::Simple, 100, 100);
    EXPECT_FALSE(sprite->IsValid());
    EXPECT_TRUE(Fill(sprite).empty());
    // No name is set here, so the atlas supplies its first added record, not the alphabetically
    // first one, which would be "bar".
    auto* fresh = SceneObject::Create("Fresh")->AddComponent<UISprite>();
    fresh->SetAtlas(atlas);
    EXPECT_EQ(fresh->SpriteName(), "plain");
    EXPECT_TRUE(fresh->IsValid());
    EXPECT_THROW(fresh->SetMainTexture(nullptr), std::logic_error);
}

TEST_F(UISpriteTest, PropertiesClampAndCompare)
{
    auto* sprite = Make("plain", Type::Filled, 100, 100);
    sprite->SetFillAmount(1.5f);
    EXPECT_EQ(sprite->FillAmount(), 1.0f);
    sprite->SetFillAmount(-0.2f);
    EXPECT_EQ(sprite->FillAmount(), 0.0f);
    sprite->SetFillAmount(0.5f);
    // The rebuild clears the change flag that the earlier setters left. 0.5000001f is a different
    // float from 0.5f, so the flag stays down only if the setter compares with a tolerance.
    sprite->UpdateGeometry();
    sprite->SetFillAmount(0.5000001f);
    EXPECT_FALSE(sprite->HasChanged());
    EXPECT_FALSE(Make("plain", Type::Tiled, 10, 10)->IsFixedCenter());
    EXPECT_EQ(Make("borders13", Type::Sliced, 10, 10)->MinWidth(), 14);
    EXPECT_EQ(Make("plain", Type::Simple, 10, 10)->MinWidth(), 1);
}

TEST_F(UISpriteTest, FillCenterFalseBecomesAnInvisibleCentreAtInit)
{
    TestSupport::FrameDriver frames;
    const char* text = R"({"name":"S","components":[{"type":"UISprite","fields":{"mFillCenter":false}}]})";
    ASSERT_TRUE(Toolkit::Templates::AddFromText("S", text));
    SceneObject* object = Toolkit::Templates::Instantiate("S", nullptr);
    // The template writes the serialized flag; the frame gives the component its start-up, after
    // which the flag must show as the centre type.
    frames.RunFrames(1);
    auto* sprite = object->GetComponent<UISprite>();
    EXPECT_EQ(sprite->centerType, Advanced::Invisible);
    EXPECT_FALSE(sprite->FillCenter());
}

TEST_F(UISpriteTest, PixelPerfectPaddingOfAnOddRecord)
{
    // An odd width is padded by one pixel on the right. At 102 / 51 = 2 units per pixel the right
    // edge lands on 102 - 2 = 100.
    auto* sprite = Make("odd", Type::Simple, 102, 30);
    const auto d = sprite->DrawingDimensions();
    EXPECT_FLOAT_EQ(d.x, 0);
    EXPECT_FLOAT_EQ(d.z, 100);
}

TEST_F(UISpriteTest, SlicedQuadsWithoutTheEmptyTest)
{
    // A record without borders has nothing to slice and gives one quad.
    EXPECT_EQ(Fill(Make("plain", Type::Sliced, 100, 100)).size(), 1u);
    auto* frame = Make("frame", Type::Sliced, 100, 100);
    // The nine cells come column by column, so three neighbours in the list share an x range.
    // Hiding the centre later removes one of them and leaves 8.
    ExpectSpans(Fill(frame),
                {{0, 10}, {0, 10}, {0, 10}, {10, 90}, {10, 90}, {10, 90}, {90, 100}, {90, 100}, {90, 100}});
    frame->SetFillCenter(false);
    EXPECT_EQ(Fill(frame).size(), 8u);
    // A zero-width border column still appends its quads.
    auto* half = Make("halfframe", Type::Sliced, 100, 100);
    half->SetFillCenter(false);
    const auto quads = Fill(half);
    EXPECT_EQ(quads.size(), 8u);
    EXPECT_FLOAT_EQ(quads[0].x0, quads[0].x1);
}

TEST_F(UISpriteTest, TiledColumnsFollowTheTilePivot)
{
    auto* sprite = Make("tile", Type::Tiled, 100, 40);
    // Tiles are 30 × 40 units; u runs 0 .. 0.25 on a tile.
    auto quads = Fill(sprite);
    ExpectSpans(quads, {{0, 30}, {30, 60}, {60, 90}, {90, 100}});
    // The last tile is cut to 10 of its 30 units and shows only the first third of the tile's
    // texture.
    EXPECT_NEAR(quads[3].u1, 0.25f / 3, 1e-5);

    auto* right = Make("tile", Type::Tiled, 100, 40);
    // Tiling now starts at the right edge, so the cut tile is the leftmost one. It keeps its right
    // third, hence u starts at two thirds of 0.25.
    SetField(*right, "mTilePivot", std::to_string(static_cast<int>(Pivot::BottomRight)));
    quads = Fill(right);
    ExpectSpans(quads, {{0, 10}, {10, 40}, {40, 70}, {70, 100}});
    EXPECT_NEAR(quads[0].u0, 0.25f * 2 / 3, 1e-5);

    auto* centre = Make("tile", Type::Tiled, 100, 40);
    SetField(*centre, "mTilePivot", std::to_string(static_cast<int>(Pivot::Bottom)));
    // With centring off a tile edge, not the middle of a tile, lies on x = 50. Tiles are then
    // appended outwards, right and left in turn, which gives the unsorted spans expected below.
    SetField(*centre, "mTileTextureCentering", "false");
    ExpectSpans(Fill(centre), {{50, 80}, {20, 50}, {80, 100}, {0, 20}});
}

TEST_F(UISpriteTest, TheTilerLimitsTilesPerAxis)
{
    auto* sprite = Make("tile", Type::Tiled, 10, 10);
    UISprite::Verts v;
    UISprite::Uvs u;
    UISprite::Cols c;
    // Calls the tiler directly with tiles of 1 × 1, so the width or height equals the number of
    // tiles asked for. Emptying the buffers first makes the result count one call only.
    auto count = [&](float w, float h)
    {
        v.clear();
        u.clear();
        c.clear();
        sprite->TiledFillBuffers(0, w, 0, h, 0, 1, 0, 1, {1, 1}, v, u, c, false, false, Pivot::BottomLeft);
        return v.size() / 4;
    };
    // Beyond the limit of an axis the tiler falls back to a single quad. On x, 500 tiles still
    // pass and 600 do not; on y the step lies exactly between 1000 and 1001.
    EXPECT_EQ(count(600, 1), 1u);
    EXPECT_EQ(count(500, 1), 500u);
    EXPECT_EQ(count(1, 1000), 1000u);
    EXPECT_EQ(count(1, 1001), 1u);
    // Rounding on y stretches three rows over 100 units.
    v.clear();
    sprite->TiledFillBuffers(0, 30, 0, 100, 0, 1, 0, 1, {30, 30}, v, u, c, false, true, Pivot::BottomLeft);
    ASSERT_EQ(v.size(), 12u);
    // Vertex 1 of a quad lies on its top edge, so v[1] ends the first row and v[9] the third: 100
    // / 30 rounds to 3 rows of 33.33 units.
    EXPECT_NEAR(v[1].y, 100.0f / 3, 1e-3);
    EXPECT_NEAR(v[9].y, 100, 1e-3);
}

TEST_F(UISpriteTest, RoundFillRoundsEachColumnEnd)
{
    // Three tiles fit, each 33.33 wide. Each end is rounded from the previous rounded one (33,
    // 66.33 to 66, 99.33 to 99), which leaves a sliver of one unit showing 1 / 33.33 = 0.03 of a
    // tile.
    auto quads = Fill(Make("plain", Type::TiledRound, 100, 30));
    ExpectSpans(quads, {{0, 33}, {33, 66}, {66, 99}, {99, 100}});
    EXPECT_NEAR(quads[3].u1, 0.25f * 0.03f, 1e-5);
}

TEST_F(UISpriteTest, AdvancedFillDropsAnInvisibleSideWithItsCorners)
{
    auto* sprite = Make("frame", Type::Advanced, 100, 100);
    EXPECT_EQ(Fill(sprite).size(), 9u);
    // Takes away the whole left column, 9 - 3 = 6 cells, so nothing may start left of x = 10.
    sprite->leftType = Advanced::Invisible;
    const auto quads = Fill(sprite);
    EXPECT_EQ(quads.size(), 6u);
    for (const Quad& q : quads)
        EXPECT_GE(q.x0, 10);
    // Tiled sides: the bottom and top run along x in tiles of the inner width (10 units).
    sprite->leftType = Advanced::Sliced;
    // The bottom edge is 100 - 10 - 10 = 80 units long, so its one quad becomes 80 / 10 = 8.
    sprite->bottomType = Advanced::Tiled;
    EXPECT_EQ(Fill(sprite).size(), 9u - 1 + 8);
}

TEST_F(UISpriteTest, ProgressLikeFillRevealsInsteadOfSqueezing)
{
    auto* sprite = Make("bar", Type::Advanced, 200, 40);
    SetField(*sprite, "mProgressLikeAdvancedFill", "true");
    // Half of 200 units ends the fill at x = 100, inside the centre that runs from 20 to 180. That
    // reveals (100 - 20) / 160 = half of the centre's 20 pixels, so u goes from pixel 20 to 30,
    // and the right border is not drawn.
    sprite->SetDrawRegion({0, 0, 0.5f, 1});
    const auto quads = Fill(sprite);
    ExpectSpans(quads, {{0, 20}, {20, 100}});
    EXPECT_NEAR(quads[1].u0, 20.0f / 120, 1e-5);
    EXPECT_NEAR(quads[1].u1, 30.0f / 120, 1e-5);
    // Without borders the fill refuses.
    auto* plain = Make("plain", Type::Advanced, 10, 10);
    SetField(*plain, "mProgressLikeAdvancedFill", "true");
    plain->MarkAsChanged();
    EXPECT_THROW(plain->UpdateGeometry(), std::logic_error);
}

TEST_F(UISpriteTest, LinearAndRadialFills)
{
    auto* sprite = Make("plain", Type::Filled, 100, 100);
    // Before :: only types and namespaces are looked up, so Fill is the FillDirection alias here,
    // while a call to Fill reaches the fixture's method.
    sprite->SetFillDirection(Fill::Horizontal);
    sprite->SetFillAmount(0.25f);
    auto quads = Fill(sprite);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].x1, 25);
    EXPECT_NEAR(quads[0].u1, 0.0625f, 1e-6);
    // The same quarter is now kept at the right end: x from 75, u from 0.25 × 0.75 = 0.1875.
    sprite->SetInvert(true);
    quads = Fill(sprite);
    EXPECT_FLOAT_EQ(quads[0].x0, 75);
    EXPECT_NEAR(quads[0].u0, 0.1875f, 1e-6);
    sprite->SetFillAmount(0.0005f);
    EXPECT_TRUE(Fill(sprite).empty());

    sprite->SetInvert(false);
    sprite->SetFillDirection(Fill::Radial360);
    sprite->SetFillAmount(1);
    EXPECT_EQ(Fill(sprite).size(), 1u);
    // A full circle is one plain quad; anything less is built per quadrant, so a nearly full one
    // needs four.
    sprite->SetFillAmount(0.999f);
    EXPECT_EQ(Fill(sprite).size(), 4u);
    // The sweep starts at the top and runs counter-clockwise: the first quarter is the top-left
    // quadrant, the second the bottom-left.
    sprite->SetFillAmount(0.5f);
    quads = Fill(sprite);
    ASSERT_EQ(quads.size(), 2u);  // bottom-left and top-left, whole
    for (const Quad& q : quads)
    {
        EXPECT_FLOAT_EQ(q.x0, 0);
        EXPECT_FLOAT_EQ(q.x1, 50);
        EXPECT_FLOAT_EQ(q.y1 - q.y0, 50);
    }
    sprite->SetFillAmount(0.25f);
    quads = Fill(sprite);
    ASSERT_EQ(quads.size(), 1u);  // top-left only
    EXPECT_FLOAT_EQ(quads[0].y0, 50);
    EXPECT_FLOAT_EQ(quads[0].x1, 50);

    sprite->SetFillDirection(Fill::Radial180);
    sprite->SetFillAmount(0.5f);
    quads = Fill(sprite);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].x0, 0);
    EXPECT_FLOAT_EQ(quads[0].x1, 50);
    EXPECT_FLOAT_EQ(quads[0].y1, 100);
}

TEST_F(UISpriteTest, FixedCentreKeepsItsPixelSize)
{
    auto* simple = Make("centred", Type::Simple, 200, 100);
    SetField(*simple, "mFixedCenter", "true");
    const auto quads = Fill(simple);
    ASSERT_EQ(quads.size(), 9u);
    // Columns 0 | 90 | 110 | 200, rows 0 | 40 | 60 | 100: the centre cell is 20 × 20.
    EXPECT_FLOAT_EQ(quads[4].x0, 90);
    EXPECT_FLOAT_EQ(quads[4].x1, 110);
    EXPECT_FLOAT_EQ(quads[4].y0, 40);
    EXPECT_FLOAT_EQ(quads[4].y1, 60);

    auto* advanced = Make("centred", Type::Advanced, 200, 100);
    SetField(*advanced, "mFixedCenter", "true");
    // Borders, stretched parts and the fixed centre give five columns and five rows.
    EXPECT_EQ(Fill(advanced).size(), 25u);
    // With a fixed centre only the three side cells between the corners disappear. The two left
    // corners stay, unlike in the nine-cell fill, which drops them with the side.
    advanced->leftType = Advanced::Invisible;
    const auto withoutLeft = Fill(advanced);
    EXPECT_EQ(withoutLeft.size(), 22u);
    int leftCorners = 0;
    for (const Quad& q : withoutLeft)
        leftCorners += q.x0 == 0 ? 1 : 0;
    EXPECT_EQ(leftCorners, 2);

    advanced->SetFlip(UISprite::Flip::Vertically);
    const auto flipped = Fill(advanced);
    // The first cell is the bottom-left corner: it shows the top of the sprite.
    EXPECT_FLOAT_EQ(flipped[0].v0, advanced->OuterUV().y + advanced->OuterUV().height);
}
}  // namespace
