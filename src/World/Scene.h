#ifndef GLOAMERY_SCENE_H
#define GLOAMERY_SCENE_H

#include "World/Frame.h"
#include "Lumo/Timer.h"

#include <string>

// A full screen the player visits: may show the inventory bar under it,
// belongs to a chapter and sets the music level.
class Scene : public Frame {
public:
    static constexpr const char* Tag = "scene";

    explicit Scene(WorldContext* context = nullptr);

    using Frame::draw;
    using Frame::update;
    void draw(lumo::Point2d relativePosition) override;
    bool update(lumo::Point2d relativePosition) override;
    bool read(TiXmlElement* element) override;
    const char* kindName() const override { return "scene"; }

    bool hasInventory = true;
    bool hoMode = false;
    int chapter = 0;
    float musicVolume = 1.0f;
    std::string title;
    lumo::Timer titleTimer;
    bool titleVisible = false;
    bool titleStandable = false;

protected:
    bool knowsAttribute(const std::string& attribute) const override;
};

#endif
