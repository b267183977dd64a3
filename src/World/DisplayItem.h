#ifndef GLOAMERY_DISPLAYITEM_H
#define GLOAMERY_DISPLAYITEM_H

#include "World/Item.h"

namespace gloamery {

class XmlElement;

// One rolling digit of the number in the variable "sc11mg1EnteredNumber":
// its picture is a strip of the digits 0 to 9 from the top, each a tenth of
// its height, which rolls smoothly to the digit of its place.
class DisplayItem : public Item {
public:
    static constexpr const char* Tag = "displayItem";
    static constexpr int Code = KindDisplayItem;
    // The only variable a display shows, looked up by name when drawn.
    static constexpr const char* VariableName = "sc11mg1EnteredNumber";

    explicit DisplayItem(WorldContext* context = nullptr);

    using Item::draw;
    bool read(XmlElement* element) override;
    void draw(lumo::Point2d relativePosition) override;

    // The digit of this place in the variable's value (the number's digits
    // as written, whatever its sign), or -1 without the variable.
    int shownDigit() const;
    // A saved game keeps the place in decimal.
    void saveSpecial(ItemRecord& record) const override;
    void loadSpecial(const ItemRecord& record) override;

    // Which decimal place, 0 for the units.
    int digit = 0;
    // The strip's offset, 0 to 0.9 of its height.
    float subStart = 0.0f;

protected:
    void markOwnAttributes(AttributeReader& attributes) const override;

private:
    bool toldNoVariable = false;
};

} // namespace gloamery

#endif
