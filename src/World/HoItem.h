#ifndef GLOAMERY_HOITEM_H
#define GLOAMERY_HOITEM_H

#include "World/Item.h"

namespace gloamery {

class XmlElement;

class Image;

// An object to find in a hidden-object scene: a plain item that remembers
// where it was placed and carries the picture of its name.
class HoItem : public Item {
public:
    static constexpr const char* Tag = "hoitem";

    explicit HoItem(WorldContext* context = nullptr);

    bool read(XmlElement* element) override;
    // Found: gone from the scene, to the hint button (hidden) or into the bar
    // (where it shows again once the bar lays out its slots in another scene).
    bool isFound() const { return hidden || inInventory; }
    // Puts the object back where it was read, to be found again.
    void reset();
    // An object still to be found when the game was saved starts over.
    void loadSpecial(const ItemRecord& record) override;

    lumo::Point2d origin{0, 0};
    Image* itemNameImage = nullptr;

protected:
    void markOwnAttributes(AttributeReader& attributes) const override;
};

} // namespace gloamery

#endif
