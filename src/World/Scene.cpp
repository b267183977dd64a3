/*
 * Runs one full screen: it reads the scene's attributes, settles who sees a click first, and shows
 * a timed title banner over the frame. The banner lives in titleTimer and two flags. showTitle
 * starts it, update may pause it, hideTitle sends it into its fade-out, and draw switches it off
 * once the time is up.
 */
#include "World/Scene.h"

#include "Base/AttributeReader.h"
#include "World/WorldContext.h"
#include "Base/Logger.h"
#include "Base/XmlReader.h"
#include "Resources/DefaultResources.h"
#include "Resources/FontResource.h"
#include "Resources/Image.h"
#include "Settings/Config.h"
#include "World/InventoryBar.h"
#include "World/Item.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gloamery {

Scene::Scene(WorldContext* context) : Frame(context)
{
    titleTimer.SetInterval(static_cast<uint32_t>(ctx().titleTime()));
    titleTimer.Stop();
}

// These are the names that read takes below; an attribute added there belongs in this list too.
void Scene::markOwnAttributes(AttributeReader& attributes) const
{
    for (const char* own : {"hasInventory", "chapter", "musicVolume"}) attributes.markKnown(own);
}

bool Scene::read(XmlElement* element)
{
    if (!Frame::read(element)) return false;
    AttributeReader attributes(element, "Scene::read()");
    attributes.readTrue("hasInventory", hasInventory);
    attributes.readInt("chapter", chapter);
    attributes.readFloat("musicVolume", musicVolume);
    return true;
}

bool Scene::update(lumo::Point2d relativePosition)
{
    if (hidden) return true;
    // Items above the inventory bar are offered the click before the bar
    // and before everything else in the scene.
    if (hasInventory) {
        checkClickAboveInventory(relativePosition);
        // A false result from the bar ends the pass here, so neither the banner check nor the
        // frame's own update runs.
        if (!ctx().inventory->updateBar()) return false;
    }
    // A standable banner stays at full strength until hideTitle.
    if (titleVisible && titleStandable && !titleTimer.IsPaused() && remainingTitleTime() <= 1099)
        titleTimer.Pause();
    return Frame::update(relativePosition);
}

long long Scene::remainingTitleTime() const
{
    // Both values are made signed before subtracting, so 4000 - 4200 gives -200 instead of
    // wrapping to a huge number.
    return static_cast<long long>(titleTimer.GetInterval()) - static_cast<long long>(titleTimer.Time());
}

float Scene::titleAlpha() const
{
    if (!titleVisible || titleTimer.IsTimeUp()) return 0.0f;
    long long remaining = remainingTitleTime();
    double elapsed = titleTimer.Time();
    double alpha = 1.0;
    // With 250 ms left the opacity is 0.5. The fade-in is tested second and so wins when a short
    // interval makes both apply; 250 ms after the start it also gives 0.5, the root of 0.25.
    if (remaining / 1000.0 < 0.5) alpha = 2.0 * remaining / 1000.0;
    if (elapsed < 1000) alpha = std::sqrt(elapsed / 1000.0);
    return static_cast<float>(std::min(std::max(alpha, 0.0), 1.0));
}

void Scene::draw(lumo::Point2d relativePosition)
{
    if (hidden) return;
    Frame::draw(relativePosition);
    if (!titleVisible) return;
    if (titleTimer.IsTimeUp()) {
        titleVisible = false;
        return;
    }
    const WorldContext& c = ctx();
    const float alpha = titleAlpha();
    lumo::Point2d origin(position.X + relativePosition.X, position.Y + relativePosition.Y);
    const int lines = FontResource::numberOfLines(title);
    // Each further line lifts the text by 10: one line starts at 17 below the origin, two at 7,
    // three at -3.
    lumo::Point2d at(origin.X + getWidth() / 2, origin.Y + 17 - (10 * lines - 10));
    c.setColor(1, 1, 1, alpha);
    if (c.defaults->titleBackground) c.defaults->titleBackground->draw(lumo::Point2d(0, 0));
    if (c.defaults->helvetica) c.defaults->helvetica->drawText(title, at, lumo::DrawingAlignment::Center);
    c.setColor(1, 1, 1, 1);
}

void Scene::showTitle(const char* text, bool standable)
{
    if (!text) return;
    logger.log(Logger::MessageInfo, "Scene::showTitle() : ", text);
    title = text;
    // A banner standing paused starts over running.
    titleTimer.Resume();
    titleTimer.Reset();
    titleVisible = true;
    titleStandable = standable;
}

void Scene::hideTitle()
{
    if (!titleVisible) return;
    // Cleared before the timer runs again, because 500 ms is under the limit in update and a
    // standable banner would be paused once more. 500 is also where the fade-out begins, so the
    // banner leaves from full strength.
    titleStandable = false;
    titleTimer.Resume();
    titleTimer.SetTimeLeft(500);
}

void Scene::stopTitle()
{
    titleTimer.Stop();
    titleVisible = false;
}

void Scene::showErrorTitle()
{
    const WorldContext& c = ctx();
    const char* message = c.config->getErrorMessage();
    if (message) showTitle(message, false);
}

void Scene::tradeMovingItems(Scene* to)
{
    if (!to || to == this) return;
    // A copy: adding to the other scene changes whose items these are.
    std::vector<Item*> flying;
    for (Item* item : items)
        if (item->moving || item->movingToInv) flying.push_back(item);
    for (Item* item : flying) {
        removeItem(item);
        to->addItem(item);
    }
}

} // namespace gloamery
