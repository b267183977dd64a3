#include "World/Scene.h"

#include "Base/AttributeReader.h"
#include "World/WorldContext.h"
#include "Base/Logger.h"

#include <stdexcept>
#include <tinyxml.h>

Scene::Scene(WorldContext* context) : Frame(context)
{
    titleTimer.SetInterval(static_cast<uint32_t>(ctx().titleTime()));
    titleTimer.Stop();
}

bool Scene::knowsAttribute(const std::string& attribute) const
{
    return attribute == "hasInventory" || attribute == "chapter" || attribute == "musicVolume";
}

bool Scene::read(TiXmlElement* element)
{
    if (!Frame::read(element)) return false;
    try {
        AttributeReader attributes(element, "Scene::read()");
        attributes.readTrue("hasInventory", hasInventory);
        attributes.readInt("chapter", chapter);
        attributes.readFloat("musicVolume", musicVolume);
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Scene::read() : ", e.what());
    }
    return true;
}

bool Scene::update(lumo::Point2d relativePosition)
{
    try {
        if (hidden) return true;
        // Items above the inventory bar are offered the click before the bar
        // and before everything else in the scene.
        if (hasInventory) checkClickAboveInventory(relativePosition);
        return Frame::update(relativePosition);
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Scene::update() : ", e.what());
        return true;
    }
}

void Scene::draw(lumo::Point2d relativePosition)
{
    if (hidden) return;
    Frame::draw(relativePosition);
}
