/*
 * Adds a list of objects to find to a scene and watches for hasty clicking. The objects sit both
 * in hoItems and in the frame's own items, which are sorted by the same rule, and the click times
 * live in the session, so they carry over from one hidden-object scene to the next.
 */
#include "World/HoScene.h"

#include "Lumo/Timer.h"
#include "World/GameControl.h"
#include "World/Session.h"
#include "World/WorldContext.h"
#include "World/HoItem.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"

namespace gloamery {

HoScene::HoScene(WorldContext* context) : Scene(context) { hoMode = true; }

bool HoScene::readsChildElement(std::string_view tag) const { return tag == "hoitem"; }

bool HoScene::read(XmlElement* element)
{
    if (!Scene::read(element)) return false;
    // Scene::read has left these elements alone because readsChildElement claims them.
    for (XmlElement* child = element->FirstChildElement("hoitem"); child;
         child = child->NextSiblingElement("hoitem")) {
        auto item = std::make_unique<HoItem>(context);
        if (!item->read(child)) continue;
        hoItems.push_back(item.get());
        appendRead(std::move(item));
    }
    // Sorted once, stably, as adding them one by one would.
    hoItems.sort([](HoItem* a, HoItem* b) { return itemCompare(a, b); });
    sortItems();
    return true;
}

bool HoScene::addHoItem(std::unique_ptr<HoItem> item)
{
    if (!item) return false;
    HoItem* found = item.get();
    // An object the frame refuses must not reach hoItems, which does not own what it lists.
    if (!addItem(std::move(item))) return false;
    hoItems.push_back(found);
    hoItems.sort([](HoItem* a, HoItem* b) { return itemCompare(a, b); });
    return true;
}

bool HoScene::update(lumo::Point2d relativePosition)
{
    if (!Scene::update(relativePosition)) return false;
    const WorldContext& c = ctx();
    uint32_t step = c.frameLength();
    for (uint32_t& t : timeSinceFound) t += step;
    // The base update comes first because it settles clicked for this pass.
    if (clicked && tooManyClicks()) c.game->clickPenalty();
    return true;
}

bool HoScene::tooManyClicks()
{
    Session* session = ctx().session;
    uint32_t* times = session->hoClickTimes;
    for (int i = 0; i < 4; ++i) times[i] = times[i + 1];
    times[4] = lumo::Timer::GetGameClock();
    // Only five real clicks count: early in a run the empty entries (0)
    // would otherwise make the first click a penalty.
    if (session->hoClicksRecorded < 5) ++session->hoClicksRecorded;
    // Clicks at 1000, 1500, 2000, 2500 and 3900 span 2900 ms and are punished; with the last at
    // 4000 the span is exactly 3000 and they are not.
    return session->hoClicksRecorded == 5 && times[4] - times[0] < 3000;
}

void HoScene::draw(lumo::Point2d relativePosition) { Scene::draw(relativePosition); }

Item* HoScene::makeHint()
{
    if (Item* hint = Frame::makeHint()) return hint;
    // Matters when an open child frame took over the search and found nothing: the objects of this
    // scene are then tried after all.
    for (HoItem* item : hoItems)
        if (item->hintable && !item->isFound()) return item;
    return nullptr;
}

} // namespace gloamery
