#ifndef GLOAMERY_HOSCENE_H
#define GLOAMERY_HOSCENE_H

#include "World/Scene.h"

#include <cstdint>
#include <list>

namespace gloamery {

class XmlElement;

class HoItem;

// A hidden-object scene: a scene with a list of objects to find.
class HoScene : public Scene {
public:
    static constexpr const char* Tag = "hoscene";

    explicit HoScene(WorldContext* context = nullptr);

    using Scene::draw;
    using Scene::update;
    void draw(lumo::Point2d relativePosition) override;
    bool update(lumo::Point2d relativePosition) override;
    Item* makeHint() override;
    // A click on nothing: true when it is the fifth within three seconds, in
    // any hidden-object scene of this run.
    bool tooManyClicks();
    bool read(XmlElement* element) override;
    const char* kindName() const override { return "hoscene"; }
    HoScene* asHoScene() override { return this; }

    // Keeps hoItems sorted by z (stable) and adds the item to the frame, which owns it.
    bool addHoItem(std::unique_ptr<HoItem> item);

    // Not owned: the same items are in `items`, which owns them.
    std::list<HoItem*> hoItems;
    // Entry i: milliseconds since the (i+1)-th most recent find.
    uint32_t timeSinceFound[10] = {20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000};

protected:
    bool readsChildElement(std::string_view tag) const override;
};

} // namespace gloamery

#endif
