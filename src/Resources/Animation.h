#ifndef GLOAMERY_ANIMATION_H
#define GLOAMERY_ANIMATION_H

#include "Resources/Resource.h"

namespace lumo { class SpriteAnimation; }

namespace gloamery {

// A flip-book described by an animation description file, drawn at the
// game clock.
class Animation : public Resource {
public:
    static constexpr const char* Tag = "animation";
    static constexpr ResourceType Type = ResAnimation;

    Animation();

    bool load(const char* name, const char* path) override;
    std::string problem() override;
    using Resource::draw;
    void draw(lumo::Point2d pos) override;
    // An animation is measured at the item's scale but drawn at its own size.
    bool scalesWithItem() const override { return true; }
    void draw(lumo::Point2d pos, lumo::DrawingAlignment::Alignment alignment);
    void deleteTextures();
    void reloadTextures();

    // Size of the frame shown at the current game clock.
    float getWidth() const override;
    float getHeight() const override;

    // Owned by the engine store.
    lumo::SpriteAnimation* spriteAnimation;
};

} // namespace gloamery

#endif
