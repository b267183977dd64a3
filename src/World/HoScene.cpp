#include "World/HoScene.h"

#include "Game/Game.h"
#include "World/HoItem.h"
#include "Base/Logger.h"

#include <stdexcept>
#include <tinyxml.h>

HoScene::HoScene()
{
    hoMode = true;
    for (uint32_t& t : timeSinceFound) t = 20000;
}

bool HoScene::readsChildElement(const std::string& tag) const { return tag == "hoitem"; }

bool HoScene::read(TiXmlElement* element)
{
    if (!Scene::read(element)) return false;
    try {
        for (TiXmlElement* child = element->FirstChildElement("hoitem"); child;
             child = child->NextSiblingElement("hoitem")) {
            HoItem* item = new HoItem();
            if (item->read(child))
                addHoItem(item);
            else
                delete item;
        }
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "HoScene::read() : ", e.what());
    }
    return true;
}

bool HoScene::addHoItem(HoItem* item)
{
    if (!item) return false;
    item->parentFrame = this;
    hoItems.push_back(item);
    hoItems.sort([](HoItem* a, HoItem* b) { return itemCompare(a, b); });
    addItem(item);
    return true;
}

bool HoScene::update(lumo::Point2d relativePosition)
{
    try {
        if (!Scene::update(relativePosition)) return false;
        Game* game = Game::instancePointer();
        uint32_t step = game ? game->frameLength : 0;
        for (uint32_t& t : timeSinceFound) t += step;
        return true;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "HoScene::update() : ", e.what());
        return true;
    }
}

void HoScene::draw(lumo::Point2d relativePosition) { Scene::draw(relativePosition); }

Item* HoScene::makeHint()
{
    try {
        if (Item* hint = Frame::makeHint()) return hint;
        for (HoItem* item : hoItems)
            if (item->hintable && !item->isFound()) return item;
        return nullptr;
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "HoScene::makeHint() : ", e.what());
        return nullptr;
    }
}
