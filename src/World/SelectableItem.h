#ifndef GLOAMERY_SELECTABLEITEM_H
#define GLOAMERY_SELECTABLEITEM_H

#include "World/BindingManager.h"
#include "World/Item.h"

namespace gloamery {

class XmlElement;

class Variable;

// A piece of an exchange puzzle: a click picks it up (it follows the mouse,
// hidden in its place); a click on another piece makes the two change places,
// and the variables that say which piece lies in each place change values.
class SelectableItem : public Item, public BindingOwner {
public:
    static constexpr const char* Tag = "selItem";
    static constexpr int Code = KindSelectableItem;

    explicit SelectableItem(WorldContext* context = nullptr);

    using Item::update;
    bool read(XmlElement* element) override;
    bool update(lumo::Point2d relativePosition) override;
    std::string bindingOwnerName() const override;

    // This piece and `other` change places and variables (each variable stays
    // with its place and takes the value that came with the arriving piece).
    void exchangeWith(SelectableItem& other);
    // A saved game keeps the name of the variable of the piece's place.
    void saveSpecial(ItemRecord& record) const override;
    void loadSpecial(const ItemRecord& record) override;

    // Which piece lies in this place; bound by name after loading.
    Variable* variableReference = nullptr;

protected:
    void markOwnAttributes(AttributeReader& attributes) const override;
};

} // namespace gloamery

#endif
