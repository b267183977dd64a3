// A world built from its own context, with no game object and no global:
// the kind table, ownership of items moving between frames, and the click
// token of the session the context names.
#include "Lumo/Input.h"
#include "World/BindingManager.h"
#include "World/Frame.h"
#include "World/HoItem.h"
#include "World/InventoryBar.h"
#include "World/Item.h"
#include "World/Reaction.h"
#include "World/Session.h"
#include "World/World.h"
#include "World/WorldContext.h"
#include "World/WorldKinds.h"

#include <gtest/gtest.h>
#include <memory>
#include "Base/XmlReader.h"

using namespace gloamery;

namespace {

// Counts how many items of this kind are destroyed.
int destroyed = 0;
struct CountedItem : Item {
    explicit CountedItem(WorldContext* context = nullptr) : Item(context) {}
    ~CountedItem() override { ++destroyed; }
};

std::unique_ptr<Frame> readFrame(const char* xml, WorldContext& context)
{
    XmlReader doc;
    doc.parse(xml);
    XmlElement* root = doc.RootElement();
    std::unique_ptr<Frame> frame = WorldKinds::createFrame(root->ValueStr(), &context);
    if (frame && !frame->read(root)) return nullptr;
    return frame;
}

} // namespace

TEST(WorldKinds, EveryTagMakesItsKind)
{
    const struct {
        const char* tag;
        const char* kindName;
    } frames[] = {{"frame", "frame"}, {"scene", "scene"}, {"popup", "popup"}, {"hoscene", "hoscene"}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.tag);
        EXPECT_TRUE(WorldKinds::isFrameTag(f.tag));
        EXPECT_FALSE(WorldKinds::isItemTag(f.tag));
        std::unique_ptr<Frame> frame = WorldKinds::createFrame(f.tag, nullptr);
        ASSERT_NE(frame, nullptr);
        EXPECT_STREQ(frame->kindName(), f.kindName);
    }

    const struct {
        const char* tag;
        int code;
    } items[] = {{"item", Item::KindItem},
                 {"selItem", Item::KindSelectableItem},
                 {"moveItem", Item::KindMovableItem},
                 {"displayItem", Item::KindDisplayItem},
                 {"rotatingItem", Item::KindRotatingItem},
                 {"connectableItem", Item::KindConnectableItem},
                 {"clockItem", Item::KindClockItem},
                 {"labyrinthItem", Item::KindLabyrinthItem}};
    for (const auto& i : items) {
        SCOPED_TRACE(i.tag);
        EXPECT_TRUE(WorldKinds::isItemTag(i.tag));
        std::unique_ptr<Item> item = WorldKinds::createItem(i.tag, nullptr);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type, i.code);
    }
    // An object to find is made only inside a hidden-object scene, never as a frame's item.
    EXPECT_FALSE(WorldKinds::isItemTag("hoitem"));
    std::unique_ptr<Item> hoItem = WorldKinds::createItem("hoitem", nullptr);
    ASSERT_NE(dynamic_cast<HoItem*>(hoItem.get()), nullptr);
    EXPECT_EQ(hoItem->type, Item::KindHoItem);

    for (const char* other : {"Item", "items", "", "variable", "include"}) {
        EXPECT_FALSE(WorldKinds::isFrameTag(other)) << other;
        EXPECT_FALSE(WorldKinds::isItemTag(other)) << other;
        EXPECT_EQ(WorldKinds::createFrame(other, nullptr), nullptr) << other;
    }
}

TEST(WorldKinds, EveryItemKindRefusesANullElementAndListsNothing)
{
    World world;
    WorldContext context;
    context.world = &world;
    std::vector<std::string> tags = WorldKinds::itemTags();
    tags.push_back(WorldKinds::hoItemTag());
    for (const std::string& tag : tags) {
        std::unique_ptr<Item> item = WorldKinds::createItem(tag, &context);
        ASSERT_NE(item, nullptr) << tag;
        EXPECT_FALSE(item->read(nullptr)) << tag;
    }
    EXPECT_TRUE(world.allItems.empty());
}

TEST(FrameOwnership, AnItemBelongsToTheFrameItWasLastAddedTo)
{
    destroyed = 0;
    auto keeper = std::make_unique<Frame>();
    {
        Frame first;
        auto* moved = new CountedItem();
        auto* stays = new CountedItem();
        ASSERT_TRUE(first.addItem(moved));  // adopted: it had no frame
        ASSERT_TRUE(first.addItem(std::unique_ptr<Item>(stays)));
        ASSERT_TRUE(keeper->addItem(moved));
        EXPECT_EQ(moved->parentFrame, keeper.get());
        // The first frame still lists it until its next update drops it.
        EXPECT_TRUE(first.hasItem(moved));
        first.removeItem(moved);
        first.update();
        EXPECT_FALSE(first.hasItem(moved));
    }
    // The first frame took only what was still its own.
    EXPECT_EQ(destroyed, 1);
    keeper.reset();
    EXPECT_EQ(destroyed, 2);
}

TEST(FrameOwnership, ARemovedItemThatNoFrameTookIsStillDestroyedWithItsFrame)
{
    destroyed = 0;
    {
        Frame frame;
        auto* item = new CountedItem();
        frame.addItem(item);
        frame.removeItem(item);
        frame.update();
        EXPECT_FALSE(frame.hasItem(item));
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(WorldContextTest, AWorldReadFromItsOwnContextTakesClicksThroughItsSession)
{
    World world;
    Session session;
    BindingManager bindings(&world);
    lumo::Input input;
    WorldContext context;
    context.world = &world;
    context.session = &session;
    context.bindings = &bindings;
    context.input = &input;

    std::unique_ptr<Frame> scene = readFrame(
        "<scene name='room' width='1024' height='768'>"
        "<item name='low' x='0' y='0' z='1' width='50' height='50' pixelCheckSkip='true'/>"
        "<item name='high' x='0' y='0' z='2' width='50' height='50' pixelCheckSkip='true'/>"
        "</scene>",
        context);
    ASSERT_NE(scene, nullptr);
    Frame* room = scene.get();
    world.addFrame(std::move(scene));
    ASSERT_EQ(world.allItems.size(), 2u);
    EXPECT_EQ(world.getItem("low")->parentFrame, room);

    input.m_MouseX = 10;
    input.m_MouseY = 10;
    input.m_MouseButtons[0] = lumo::ButtonState::Released;
    room->update();
    // One click reaches one object: the highest.
    EXPECT_TRUE(world.getItem("high")->clicked);
    EXPECT_FALSE(world.getItem("low")->clicked);
    EXPECT_TRUE(session.gotInput());

    // A token already taken this pass leaves every item alone.
    room->update();
    EXPECT_FALSE(world.getItem("high")->clicked);
    EXPECT_FALSE(room->clicked);

    // Without a session nothing can take a click.
    WorldContext none;
    EXPECT_FALSE(none.clickTokenFree());
}

// A frame's items in drawing order after reading: by depth, equal depths in
// reading order, however many there are.
TEST(FrameReading, ItemsAreOrderedByDepthThenReadingOrder)
{
    std::string xml = "<frame name=\"many\">";
    for (int i = 0; i < 3000; ++i)
        xml += "<item name=\"i" + std::to_string(i) + "\" z=\"" + std::to_string((i * 7) % 5 - 1) + "\"/>";
    xml += "</frame>";
    WorldContext context;
    std::unique_ptr<Frame> frame = readFrame(xml.c_str(), context);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->items.size(), 3000u);
    int lastZ = -100, lastIndex = -1;
    for (Item* item : frame->items) {
        int index = std::stoi(item->name.substr(1));
        EXPECT_EQ(item->parentFrame, frame.get());
        if (item->z == lastZ) EXPECT_GT(index, lastIndex) << item->name;
        else EXPECT_GT(item->z, lastZ) << item->name;
        lastZ = item->z;
        lastIndex = index;
    }
}

// A context made on its own has every part, each giving the neutral answer:
// nothing binds, nothing lands in a bar, no game is asked, the defaults hold.
TEST(WorldContextTest, AContextOnItsOwnHasEveryPartAndTheyAnswerNeutrally)
{
    WorldContext context;
    for (const void* part : {static_cast<const void*>(context.world), static_cast<const void*>(context.session),
                             static_cast<const void*>(context.progress), static_cast<const void*>(context.config),
                             static_cast<const void*>(context.resources), static_cast<const void*>(context.defaults),
                             static_cast<const void*>(context.bindings), static_cast<const void*>(context.game),
                             static_cast<const void*>(context.inventory), static_cast<const void*>(context.video),
                             static_cast<const void*>(context.input)})
        EXPECT_NE(part, nullptr);
    EXPECT_FALSE(context.clickTokenFree());
    EXPECT_EQ(context.titleTime(), 0);
    EXPECT_FLOAT_EQ(context.itemFadeSpeed(), 0.05f);
    EXPECT_EQ(context.findImage("anything"), nullptr);
    EXPECT_EQ(context.readAction(nullptr, context), nullptr);

    Item* slot = nullptr;
    EXPECT_FALSE(context.bindings->addBinding(&slot, "door", BindKind::Item, nullptr));
    EXPECT_TRUE(context.bindings->getBindings().empty());

    // A collected item stays in its frame and flies to where the bar would be.
    std::unique_ptr<Frame> scene = readFrame(
        "<scene name='room'><item name='key' x='100' y='100' width='10' height='10'/></scene>", context);
    ASSERT_NE(scene, nullptr);
    Item* key = scene->getItem("key");
    ASSERT_NE(key, nullptr);
    key->collect();
    EXPECT_EQ(key->parentFrame, scene.get());
    EXPECT_FALSE(key->inInventory);
    EXPECT_FLOAT_EQ(key->movingTo.X, 175.0f);
    EXPECT_FLOAT_EQ(key->movingTo.Y, 694.0f);
    EXPECT_EQ(context.inventory->itemsInFlight(), 0);
    EXPECT_FALSE(context.inventory->holds(*key));

    // Two contexts keep their own sessions: one world's writes stay in it.
    WorldContext other;
    context.session->hoItemIsGoingDown = true;
    EXPECT_FALSE(other.session->hoItemIsGoingDown);
}

// A name bound to a frame or an item stands for what its kind's row says.
TEST(WorldKinds, EachKindIsBoundAsItsRowSays)
{
    const struct {
        const char* tag;
        BindKind as;
    } frames[] = {{"frame", BindKind::Frame}, {"scene", BindKind::Scene}, {"popup", BindKind::Popup},
                  {"hoscene", BindKind::Scene}};
    for (const auto& f : frames) {
        std::unique_ptr<Frame> frame = WorldKinds::createFrame(f.tag, nullptr);
        ASSERT_NE(frame, nullptr) << f.tag;
        EXPECT_EQ(frame->boundAs(), f.as) << f.tag;
        EXPECT_EQ(frame->asScene() != nullptr, f.as == BindKind::Scene) << f.tag;
        EXPECT_EQ(frame->asPopup() != nullptr, f.as == BindKind::Popup) << f.tag;
    }
    EXPECT_EQ(WorldKinds::itemSlot(Item::KindItem), BindKind::Item);
    EXPECT_EQ(WorldKinds::itemSlot(Item::KindSelectableItem), BindKind::SelectableItem);
    EXPECT_EQ(WorldKinds::itemSlot(Item::KindRotatingItem), BindKind::RotatingItem);
    EXPECT_EQ(WorldKinds::itemSlot(Item::KindHoItem), BindKind::Item);
    EXPECT_EQ(WorldKinds::createItem("hoitem", nullptr)->boundAs(), BindKind::Item);
}
