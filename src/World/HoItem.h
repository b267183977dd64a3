#ifndef GLOAMERY_HOITEM_H
#define GLOAMERY_HOITEM_H

#include "World/Item.h"

class Image;

// An object to find in a hidden-object scene: a plain item that remembers
// where it was placed and carries the picture of its name.
class HoItem : public Item {
public:
    static constexpr const char* Tag = "hoitem";

    explicit HoItem(WorldContext* context = nullptr);

    bool read(TiXmlElement* element) override;
    // A found object has flown to the hint button and hidden itself.
    bool isFound() const { return hidden; }
    // Puts the object back where it was read, to be found again.
    void reset();

    lumo::Point2d origin{0, 0};
    Image* itemNameImage = nullptr;

protected:
    void markOwnAttributes(AttributeReader& attributes) const override;
};

#endif
