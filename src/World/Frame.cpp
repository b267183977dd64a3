#include "World/Frame.h"

#include "Scripting/Action.h"
#include "Settings/Config.h"
#include "Base/AttributeReader.h"
#include "Game/Game.h"
#include "World/HoScene.h"
#include "World/Item.h"
#include "World/Popup.h"
#include "World/Scene.h"
#include "World/WorldInput.h"
#include "Base/Logger.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Sprite.h"
#include "Resources/DefaultResources.h"
#include "Resources/Image.h"
#include "Resources/ResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <tinyxml.h>
#include <vector>

namespace {

const char* const kInventoryName = "INV";

void setColor(float r, float g, float b, float a)
{
    Game* game = Game::instancePointer();
    if (game && game->lumoEngineInstance && game->lumoEngineInstance->VideoDevice)
        game->lumoEngineInstance->VideoDevice->SetColor(r, g, b, a);
}

bool clickTokenFree()
{
    Game* game = Game::instancePointer();
    return game && !game->gotInput();
}

void takeClickToken()
{
    if (Game* game = Game::instancePointer()) game->giveInput();
}

bool isItemKindTag(const std::string& tag)
{
    return tag == "item" || tag == "selItem" || tag == "moveItem" || tag == "displayItem" ||
           tag == "rotatingItem" || tag == "connectableItem" || tag == "clockItem" || tag == "labyrinthItem";
}

void logError(const char* where, const std::exception& e)
{
    logger.log(Logger::MessageError, where, e.what());
}

} // namespace

bool itemCompare(Item* a, Item* b)
{
    if (!a || !b) return false;
    return a->z < b->z;
}

Frame::Frame()
    : hidden(false), clicked(false), dead(false), initialize(true), position(0, 0), width(-1), height(-1),
      scale(1.0f), globalLight(1.0f), newGlobalLight(1.0f), background(nullptr), parentFrame(nullptr),
      timeSpent(0), hintsUsed(0), cheatedFrame(false), standardClose(true), minigameAttached(-1)
{
}

Frame::~Frame()
{
    try {
        for (Item* item : items) {
            // An item handed to another frame while its removal here was still
            // pending belongs to that frame now.
            if (std::find(handedOff.begin(), handedOff.end(), item) != handedOff.end()) continue;
            delete item;
        }
        items.clear();
        delItems.clear();
        handedOff.clear();
        for (Frame* frame : frames) delete frame;
        frames.clear();
    } catch (const std::exception& e) {
        logError("Frame::~Frame() : ", e);
    }
}

void Frame::draw() { draw(lumo::Point2d(0, 0)); }

bool Frame::update() { return update(lumo::Point2d(0, 0)); }

bool Frame::knowsAttribute(const std::string&) const { return false; }

bool Frame::readsChildElement(const std::string&) const { return false; }

bool Frame::read(TiXmlElement* element)
{
    if (!element) return false;
    try {
        logger.log(Logger::MessageInfo, "Frame::read() : Reading frame.");
        AttributeReader attributes(element, "Frame::read()");
        attributes.readString("name", name);
        attributes.readTrue("hidden", hidden);
        attributes.readInt("width", width);
        attributes.readInt("height", height);
        if (const char* backgroundText = attributes.text("background")) {
            Game* game = Game::instancePointer();
            background = game && game->resourceManager ? game->resourceManager->getImage(backgroundText) : nullptr;
            if (!background)
                logger.log(Logger::MessageWarning, "Frame::read() : Frame '" + name + "' has no image named " +
                                                       AttributeReader::quote(backgroundText) + " as background.");
        }
        if (attributes.readFloat("globalLight", globalLight)) newGlobalLight = globalLight;
        // "c" reads as 0 and then centres on that axis.
        auto coordinate = [&attributes](const char* axis, float& out) {
            const char* text = attributes.text(axis);
            if (!text) return false;
            int value = 0;
            bool centre = std::string(text) == "c";
            if (!centre) attributes.readInt(axis, value);
            out = static_cast<float>(value);
            return centre;
        };
        if (coordinate("x", position.X)) centerX();
        if (coordinate("y", position.Y)) centerY();
        attributes.readNotFalse("standardClose", standardClose);
        attributes.readInt("minigameAttached", minigameAttached);
        attributes.readString("attachedTitle", attachedTitle);
        attributes.reportUnknown([this](const std::string& a) { return knowsAttribute(a); });

        readChildFrames(element);
        readChildItems(element);
        return true;
    } catch (const std::exception& e) {
        logError("Frame::read() : ", e);
        return true;
    }
}

void Frame::readChildFrames(TiXmlElement* element)
{
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        Frame* frame = createForElement(child->ValueStr());
        if (!frame) continue;
        if (frame->read(child))
            addFrame(frame);
        else
            delete frame;
    }
}

void Frame::readChildItems(TiXmlElement* element)
{
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string& tag = child->ValueStr();
        if (newFrameKind(tag) || readsChildElement(tag)) continue;
        if (tag == "item") {
            Item* item = new Item();
            if (item->read(child))
                addItem(item);
            else
                delete item;
        } else if (isItemKindTag(tag)) {
            logger.log(Logger::MessageWarning, "Frame::read() : '" + tag + "' items are not available in this "
                                               "version; the element in frame '" + name + "' is skipped.");
        } else {
            logger.log(Logger::MessageWarning, "Frame::read() : Unknown element " +
                                                   AttributeReader::quote(tag.c_str()) + " in frame '" + name +
                                                   "' ignored.");
        }
    }
}

bool Frame::newFrameKind(const std::string& tag)
{
    return tag == "frame" || tag == "scene" || tag == "popup" || tag == "hoscene";
}

Frame* Frame::createForElement(const std::string& tag)
{
    if (tag == "frame") return new Frame();
    if (tag == "scene") return new Scene();
    if (tag == "popup") return new Popup();
    if (tag == "hoscene") return new HoScene();
    return nullptr;
}

bool Frame::update(lumo::Point2d relativePosition)
{
    try {
        for (Item* item : delItems) {
            items.remove(item);
            handedOff.remove(item);
        }
        delItems.clear();

        globalLight += static_cast<float>(WorldInput::animScale() * (newGlobalLight - globalLight) / 100.0);

        if (hidden) return true;
        clicked = false;
        lumo::Point2d origin(position.X + relativePosition.X, position.Y + relativePosition.Y);

        frames.remove_if(Frame::frameDead);

        bool childVisible = false;
        for (Frame* child : frames) {
            if (!child->hidden) childVisible = true;
            if (!child->update(origin)) return false;
        }

        if (!childVisible) {
            Game* game = Game::instancePointer();
            // An item's actions may re-sort `items` (a dragged item lifts itself
            // to the top), which would make a walk over the list itself skip or
            // repeat items; so the pass walks the order it began with. Nothing
            // destroys an item during a pass.
            std::vector<Item*> pass(items.rbegin(), items.rend());
            for (Item* item : pass) {
                if (!item->update(origin)) return false;
                if (game && game->skipItemUpdate) break;
            }
            if (name != kInventoryName && clickTokenFree() && WorldInput::leftReleased() && isMouseOver() &&
                !fader.inProgress()) {
                takeClickToken();
                clicked = true;
            }
        }

        fader.update();
        if (initialize) initialize = false;
        return true;
    } catch (const std::exception& e) {
        logError("Frame::update() : ", e);
        return true;
    }
}

void Frame::draw(lumo::Point2d relativePosition)
{
    try {
        if (hidden) return;
        lumo::Point2d origin(position.X + relativePosition.X, position.Y + relativePosition.Y);
        if (background) {
            if (globalLight < 1.0f) setColor(globalLight, globalLight, globalLight, 1.0f);
            background->draw(origin, scale);
        }
        for (Item* item : items) item->draw(origin);
        for (Frame* child : frames) child->draw(origin);
        if (fader.inProgress()) {
            Game* game = Game::instancePointer();
            Image* black = game && game->defaultResources ? game->defaultResources->blackBackgroundLarge : nullptr;
            setColor(1.0f, 1.0f, 1.0f, 1.0f - fader.alpha);
            if (black) black->draw(lumo::Point2d(0, 0));
        }
        setColor(1.0f, 1.0f, 1.0f, 1.0f);
    } catch (const std::exception& e) {
        logError("Frame::draw() : ", e);
    }
}

void Frame::drawAboveInventory()
{
    try {
        if (hidden) return;
        for (Item* item : items)
            if (item->aboveInventory) item->draw(lumo::Point2d(0, 0));
        for (Frame* child : frames) child->drawAboveInventory();
    } catch (const std::exception& e) {
        logError("Frame::drawAboveInventory() : ", e);
    }
}

void Frame::checkClickAboveInventory(lumo::Point2d relativePosition)
{
    try {
        if (hidden) return;
        lumo::Point2d origin(position.X + relativePosition.X, position.Y + relativePosition.Y);
        for (Item* item : items) {
            if (!item->aboveInventory) continue;
            // An item that is not shown must not catch clicks meant for the bar.
            if (item->hidden && !item->inInventory) continue;
            if (clickTokenFree() && WorldInput::leftReleased() && item->isMouseOver()) {
                takeClickToken();
                item->clicked = true;
                item->executeActions();
            }
        }
        for (Frame* child : frames) child->checkClickAboveInventory(origin);
    } catch (const std::exception& e) {
        logError("Frame::checkClickAboveInventory() : ", e);
    }
}

lumo::Point2d Frame::getAbsolutePosition() const
{
    if (!parentFrame) return position;
    lumo::Point2d parent = parentFrame->getAbsolutePosition();
    return lumo::Point2d(position.X + parent.X, position.Y + parent.Y);
}

bool Frame::addFrame(Frame* frame)
{
    if (!frame) return false;
    frame->parentFrame = this;
    frames.push_back(frame);
    return true;
}

bool Frame::removeFrame(Frame* frame)
{
    if (!hasFrame(frame)) return false;
    frame->dead = true;
    return true;
}

Frame* Frame::getFrame(const char* frameName)
{
    if (!frameName) return nullptr;
    for (Frame* child : frames)
        if (child->name == frameName) return child;
    return nullptr;
}

bool Frame::hasFrame(Frame* frame) const
{
    return frame && std::find(frames.begin(), frames.end(), frame) != frames.end();
}

bool Frame::addItem(Item* item)
{
    try {
        if (!item) return false;
        auto pending = std::find(delItems.begin(), delItems.end(), item);
        if (hasItem(item)) {
            if (pending == delItems.end()) return false;
            // Taken back while its removal is still pending: the removal would
            // otherwise drop it from here after the frame it went to let it go.
            delItems.erase(pending);
            handedOff.remove(item);
            Frame* previous = item->parentFrame;
            if (previous && previous != this && previous->hasItem(item)) previous->handedOff.push_back(item);
            item->parentFrame = this;
            return true;
        }
        Frame* previous = item->parentFrame;
        if (previous && previous != this && previous->hasItem(item)) previous->handedOff.push_back(item);
        item->parentFrame = this;
        items.push_back(item);
        sortItems();
        return true;
    } catch (const std::exception& e) {
        logError("Frame::addItem() : ", e);
        return false;
    }
}

bool Frame::removeItem(Item* item)
{
    if (!hasItem(item)) return false;
    if (std::find(delItems.begin(), delItems.end(), item) == delItems.end()) delItems.push_back(item);
    return true;
}

Item* Frame::getItem(const char* itemName)
{
    if (!itemName) return nullptr;
    for (Item* item : items)
        if (item->name == itemName) return item;
    for (Frame* child : frames)
        if (Item* found = child->getItem(itemName)) return found;
    return nullptr;
}

bool Frame::hasItem(Item* item) const
{
    return item && std::find(items.begin(), items.end(), item) != items.end();
}

int Frame::getWidth() const
{
    if (width >= 0) return width;
    if (background && background->loaded && background->sprite)
        return static_cast<int>(background->sprite->realWidth());
    return 0;
}

int Frame::getHeight() const
{
    if (height >= 0) return height;
    if (background && background->sprite) return static_cast<int>(background->sprite->Height());
    return 0;
}

void Frame::centerX()
{
    for (Frame* child : frames) child->centerX();
    if (parentFrame)
        position.X = static_cast<float>(parentFrame->getWidth() / 2 - getWidth() / 2);
    else
        position.X = static_cast<float>(512 - getWidth() / 2);
}

void Frame::centerY()
{
    if (parentFrame)
        position.Y = static_cast<float>(parentFrame->getHeight() / 2 - getHeight() / 2);
    else
        position.Y = static_cast<float>(289 - getHeight() / 2);
}

bool Frame::isMouseOver() const
{
    lumo::Point2d at = getAbsolutePosition();
    float mx = static_cast<float>(WorldInput::mouseX());
    float my = static_cast<float>(WorldInput::mouseY());
    return mx > at.X && at.X + getWidth() > mx && my > at.Y && at.Y + getHeight() > my;
}

Frame* Frame::topOpenChild() const
{
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if (!(*it)->hidden) return *it;
    return nullptr;
}

Item* Frame::makeHint()
{
    try {
        if (Frame* child = topOpenChild()) {
            std::printf("Hint search goes into frame '%s'\n", child->name.c_str());
            return child->makeHint();
        }
        for (Item* item : items) {
            if (item->hintable && !item->hidden) {
                std::printf("Hint: item '%s'\n", item->name.c_str());
                return item;
            }
        }
        return nullptr;
    } catch (const std::exception& e) {
        logError("Frame::makeHint() : ", e);
        return nullptr;
    }
}

Item* Frame::getFirstHintableItem()
{
    if (Frame* child = topOpenChild()) return child->getFirstHintableItem();
    for (Item* item : items)
        if (item->hintable && !item->hidden) return item;
    return nullptr;
}

Item* Frame::getSuperGlowItem()
{
    if (Frame* child = topOpenChild()) return child->getSuperGlowItem();
    for (Item* item : items)
        if (item->hasSuperGlow && !item->hidden) return item;
    return nullptr;
}

void Frame::makeInactiveItemsExcept(Frame* keep)
{
    for (Frame* child : frames)
        if (child != keep) child->makeInactiveItemsExcept(keep);
    for (Item* item : items)
        if (!item->collected) item->inactive = true;
}

void Frame::reactivateItems()
{
    for (Frame* child : frames) child->reactivateItems();
    for (Item* item : items) item->inactive = false;
}

bool Frame::checkMovingItems() const
{
    for (Frame* child : frames)
        if (child->checkMovingItems()) return true;
    for (Item* item : items) {
        if (item->moving || item->movingToInv) {
            std::printf("Item '%s' is still moving\n", item->name.c_str());
            return true;
        }
    }
    Game* game = Game::instancePointer();
    return game && game->hoItemIsGoingDown;
}

int Frame::movingItems() const
{
    int count = 0;
    for (Item* item : items)
        if (item->moving) ++count;
    for (Frame* child : frames) count += child->movingItems();
    return count;
}

int Frame::getClosestZ() const
{
    int closest = 0;
    for (Item* item : items) closest = std::max(closest, item->z);
    for (Frame* child : frames) closest = std::max(closest, child->getClosestZ());
    return closest;
}

void Frame::sortItems() { items.sort(itemCompare); }

void Frame::gatherItemsCheat(bool hoMode)
{
    try {
        if (cheatedFrame) return;
        cheatedFrame = true;
        if (hoMode) {
            for (Item* item : items) {
                if (item->type != Item::KindHoItem) continue;
                std::printf("Cheat: revealing '%s'\n", item->name.c_str());
                item->reveal();
            }
            return;
        }
        for (Frame* child : frames) child->gatherItemsCheat(false);
        for (Item* item : items)
            if (item->type == Item::KindItem) item->executeActionsWithoutConditions();
    } catch (const std::exception& e) {
        logError("Frame::gatherItemsCheat() : ", e);
    }
}

void Frame::clearResources()
{
    for (Frame* child : frames) child->clearResources();
}

void Frame::pauseTimers()
{
    for (Frame* child : frames) child->pauseTimers();
}

void Frame::resumeTimers()
{
    for (Frame* child : frames) child->resumeTimers();
}
