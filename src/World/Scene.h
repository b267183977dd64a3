#ifndef GLOAMERY_SCENE_H
#define GLOAMERY_SCENE_H

#include "World/Frame.h"
#include "Lumo/Timer.h"

#include <string>

namespace gloamery {

class XmlElement;

// A full screen the player visits: may show the inventory bar under it,
// belongs to a chapter and sets the music level.
class HoScene;

class Scene : public Frame {
public:
    static constexpr const char* Tag = "scene";
    static constexpr BindKind Slot = BindKind::Scene;

    explicit Scene(WorldContext* context = nullptr);

    using Frame::draw;
    using Frame::update;
    void draw(lumo::Point2d relativePosition) override;
    bool update(lumo::Point2d relativePosition) override;
    bool read(XmlElement* element) override;
    const char* kindName() const override { return "scene"; }
    BindKind boundAs() const override { return Slot; }
    // The scene as a hidden-object scene when it is one, else null.
    virtual HoScene* asHoScene() { return nullptr; }
    const HoScene* asHoScene() const { return const_cast<Scene*>(this)->asHoScene(); }

    // The title banner: shown for the configured time (or, standable, until
    // hideTitle), fading in over its first second and out over its last half.
    void showTitle(const char* text, bool standable);
    void hideTitle();
    void stopTitle();
    // One of the configured lines for a useless action, as a title.
    void showErrorTitle();
    // The banner's opacity now (0 when it is not shown).
    float titleAlpha() const;
    // Items still in flight go with the player to the next scene.
    void tradeMovingItems(Scene* to);

    bool hasInventory = true;
    bool hoMode = false;
    int chapter = 0;
    float musicVolume = 1.0f;
    std::string title;
    lumo::Timer titleTimer;
    bool titleVisible = false;
    bool titleStandable = false;

protected:
    void markOwnAttributes(AttributeReader& attributes) const override;
    // The banner's time left in ms (negative once it has run out).
    long long remainingTitleTime() const;
};

} // namespace gloamery

#endif
