/*
 * Adds to a plain item what a hidden object needs: the place it was read at, the picture of its
 * name and a way back to the unfound state. read records that place, reset returns to it, and
 * loadSpecial uses reset when a saved game still has the object to be found.
 */
#include "World/HoItem.h"
#include "World/SavedState.h"

#include "Base/Logger.h"
#include "Base/AttributeReader.h"
#include "Base/XmlReader.h"
#include "World/WorldContext.h"
#include "Resources/Image.h"

namespace gloamery {

HoItem::HoItem(WorldContext* context) : Item(context) { type = KindHoItem; }

void HoItem::markOwnAttributes(AttributeReader& attributes) const { attributes.markKnown("itemNameImage"); }

bool HoItem::read(XmlElement* element)
{
    if (!element) {
        logger.log(Logger::MessageError, "HoItem::read() : Invalid XML element!");
        return false;
    }
    if (!readItem(element)) return false;
    AttributeReader attributes(element, "HoItem::read()");
    if (const char* v = attributes.text("itemNameImage")) {
        itemNameImage = ctx().findImage(v);
        if (!itemNameImage)
            logger.log(Logger::MessageWarning, "HoItem::read() : Item '" + name + "': no image named " +
                                                   AttributeReader::quote(v) + " for 'itemNameImage'.");
    }
    // The bar shows the object's own picture unless the world gave it another.
    if (!invImage) invImage = resourceAs<Image>(image);
    // Taken after readItem, so that reset has the place given in the XML to return to.
    origin = position;
    return listRead();
}

void HoItem::reset()
{
    position = origin;
    collected = false;
    show();
    moving = movingToHint = movingToInv = false;
    revealTimer.Reset();
    // Without an original image the current one stays.
    if (originalImage) image = originalImage;
    stopMoving();
    fader.reset();
}

void HoItem::loadSpecial(const ItemRecord& record)
{
    // A hidden record means the object had been found, so it is left as it is.
    if (record.hidden) return;
    reset();
    clear();
}

} // namespace gloamery
