/*
 * Gives an item its life in a scene: it is read from XML, then update() decides each pass whether
 * it was clicked, runs its actions and moves it, and draw() shows it with its tint, fade and hover
 * picture. A collected item first becomes the bar's, then flies: collect() lays out the curve,
 * stepFlight() follows it and arrive() hands the item over. Flights and special appearances share
 * bezierT, P0, P2 and deltaT, with bezierT running from -1 to 1, so the two must not run together.
 * Positions are relative to the parent frame, while targets given to moveTo() are in screen
 * coordinates.
 */
#include "World/Item.h"

#include "Base/AttributeReader.h"
#include "Base/Logger.h"
#include "Base/Point2dOperations.h"
#include "Base/XmlReader.h"
#include "Lumo/Graphics.h"
#include "Lumo/Math.h"
#include "Lumo/Timer.h"
#include "Resources/Image.h"
#include "Settings/Config.h"
#include "World/Frame.h"
#include "World/GameControl.h"
#include "World/InventoryBar.h"
#include "World/ParticleSystem.h"
#include "World/Reaction.h"
#include "World/Scene.h"
#include "World/Session.h"
#include "World/World.h"
#include "World/WorldContext.h"
#include "World/WorldKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace gloamery {

namespace {

// The area an inventory item without a picture takes in its slot.
const int kEmptySlotWidth = 80, kEmptySlotHeight = 64;

// Blend mode of additive pictures: their tint goes into the colour, not alpha.
const int kAdditiveBlend = 8;

void warnNoResource(const std::string& item, const char* attribute, const char* value)
{
    logger.log(Logger::MessageWarning, "Item::read() : Item '" + item + "': no resource named " +
                                           AttributeReader::quote(value) + " for '" + attribute + "'.");
}

// The delays of the delayed hides, by entrance.
uint32_t hideDelay(int entrance)
{
    switch (entrance) {
    case 2: return 1000;
    case 3: return 500;
    case 4: return 2000;
    default: return 0;
    }
}

} // namespace

Item::Item(WorldContext* context) : context(context), moveSpeed(0.0f)
{
    fader.fadeSpeed = ctx().itemFadeSpeed();
    moveSpeed = ctx().itemMoveSpeed();
    revealTimer.SetInterval(50);
    // Paused until reveal() starts it; otherwise the item would fly to the hint by itself when the
    // interval is over.
    revealTimer.Pause();
}

Item::~Item() = default;

BindKind Item::boundAs() const { return WorldKinds::itemSlot(type); }

// An item made without a context works with the shared empty one, so there is always something to
// refer to.
WorldContext& Item::ctx() const { return context ? *context : WorldContext::none(); }

// Returns the item to a state in which it can be clicked and collected again. Values that may come
// from the world file, such as changeEffect and hasSuperGlow, are reset too, while position,
// picture, visibility and actions stay; callers that need those restored do it themselves.
void Item::clear()
{
    dead = false;
    clicked = false;
    movingToHint = movingToInv = moving = false;
    collected = revealed = false;
    aboveInventory = inInventory = false;
    hooked = false;
    hasSuperGlow = false;
    specialAppearance = false;
    changeEffect = 0;
    scale = 1.0f;
    transparency = 1.0f;
    fader.fadeSpeed = ctx().itemFadeSpeed();
    moveSpeed = ctx().itemMoveSpeed();
    bezierT = 0.0f;
    revealTimer.Reset();
    revealTimer.Pause();
}

void Item::draw() { draw(lumo::Point2d(0, 0)); }

bool Item::update() { return update(lumo::Point2d(0, 0)); }

// For kinds of items with attributes of their own: what they mark here is not reported as unknown.
void Item::markOwnAttributes(AttributeReader&) const {}

// True means that a derived kind has used the element itself, and readItem() then does not look
// for an action in it.
bool Item::readsChildElement(std::string_view) const { return false; }

// The item is listed in the world only after it has been read, so a failed read leaves no pointer
// behind in allItems.
bool Item::read(XmlElement* element)
{
    if (!readItem(element)) return false;
    return listRead();
}

bool Item::listRead()
{
    ctx().world->allItems.push_back(this);
    return true;
}

bool Item::readItem(XmlElement* element)
{
    if (!element) return false;
    logger.log(Logger::MessageInfo, "Item::read() : Reading item.");
    AttributeReader attributes(element, "Item::read()");
    attributes.readString("name", name);
    attributes.readString("invName", invName);
    attributes.readWhole("x", position.X);
    attributes.readWhole("y", position.Y);
    attributes.readInt("z", z);
    attributes.readTrue("hidden", hidden);
    attributes.readTrue("hintable", hintable);
    if (const char* v = attributes.text("mouseOverImage")) {
        mouseOverImage = ctx().findResource(v);
        if (!mouseOverImage) warnNoResource(name, "mouseOverImage", v);
    }
    if (const char* v = attributes.text("image")) {
        // Both start out alike; `image` may change later, for instance to invImage in the bar, and
        // originalImage is what it returns to.
        image = originalImage = ctx().findResource(v);
        if (!image) warnNoResource(name, "image", v);
    }
    if (const char* v = attributes.text("invImage")) {
        invImage = ctx().findImage(v);
        if (!invImage) warnNoResource(name, "invImage", v);
    }
    attributes.readInt("width", width);
    attributes.readInt("height", height);
    attributes.readInt("entrance", entrance);
    attributes.readInt("changeEffect", changeEffect);
    attributes.readTrue("aboveInventory", aboveInventory);
    attributes.readTrue("notClickable", notClickable);
    attributes.readNotFalse("affectedByGlobalLight", affectedByGlobalLight);
    if (attributes.readTrue("isGlowing", isGlowing)) {
        int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
        // Starts anywhere from 0 to 1 with a random direction, so that glowing items do not pulse
        // in step.
        transparency = (r1 % 101) / 100.0f;
        // Between 0.004 and about 0.0073 per unit of animScale().
        transparencyChange = (r2 % 101) / 30000.0f + 0.004f;
        if (r3 % 2 == 0) transparencyChange = -transparencyChange;
    }
    attributes.readWhole("minX", minPosition.X);
    attributes.readWhole("minY", minPosition.Y);
    attributes.readWhole("maxX", maxPosition.X);
    attributes.readWhole("maxY", maxPosition.Y);
    attributes.readTrue("pixelCheckSkip", pixelCheckSkip);
    float r = color.R, g = color.G, b = color.B;
    bool hasR = attributes.readFloat("colorR", r);
    bool hasG = attributes.readFloat("colorG", g);
    bool hasB = attributes.readFloat("colorB", b);
    // A tint needs all three parts; with one or two the item keeps its former colour and says so
    // in the log.
    if (hasR && hasG && hasB) {
        color = lumo::Color(r, g, b, 1.0f);
        coloredItem = true;
    } else if (hasR || hasG || hasB) {
        logger.log(Logger::MessageWarning, "Item::read() : Item '" + name +
                                               "' needs all of colorR, colorG and colorB; it stays uncoloured.");
    }
    attributes.readTrue("hasSuperGlow", hasSuperGlow);
    // Has to precede reportUnknown(), or the attributes of derived kinds would be reported as
    // unknown.
    markOwnAttributes(attributes);
    attributes.reportUnknown();

    for (XmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // The derived kind is asked first, so its own elements are not mistaken for actions.
        if (readsChildElement(child->ValueStr())) continue;
        WorldContext& c = ctx();
        std::unique_ptr<Reaction> action = c.readAction(child, c);
        if (!action) {
            logger.log(Logger::MessageWarning, "Item::read() : Element " +
                                                   AttributeReader::quote(child->Value()) + " of item '" +
                                                   name + "' gave no action; skipped.");
            continue;
        }
        if (action->tagName == "actChangeScene") hasActChangeScene = true;
        addAction(std::move(action));
    }
    return true;
}

// Each early return rests the steps after it. The order matters: the click is settled before the
// actions run, and the actions run before the movement, so that a flight started by a click takes
// its first step in the same pass.
bool Item::update(lumo::Point2d)
{
    clicked = false;
    dragged = false;
    // A delayed hide is finished by calling hide() again each pass until its time is over, even
    // while the item is inactive.
    if (hideAfterWhile) hide();
    if (inactive) return true;
    // While it appears the item takes no clicks and runs no actions.
    if (specialAppearance) {
        stepSpecialAppearance();
        return true;
    }
    // A flight goes on after its item faded from view: it must land.
    if (hidden && !inInventory && !moving) return true;

    if (isGlowing) {
        // The transparency swings between 0 and 1; at either end it is held to the limit and the
        // direction turns.
        transparency += static_cast<float>(ctx().animScale() * transparencyChange);
        if (transparency > 1.0f) {
            transparency = 1.0f;
            transparencyChange = -transparencyChange;
        } else if (transparency < 0.0f) {
            transparency = 0.0f;
            transparencyChange = -transparencyChange;
        }
    }

    const WorldContext& c = ctx();
    // One token is shared by the items of a pass: whoever takes it first has the click, and those
    // updated later find it gone.
    if (c.clickTokenFree()) {
        if (c.leftReleased() && isMouseOver()) {
            c.takeClickToken();
            clicked = true;
        }
        if (c.leftHeld() && isMouseOver()) {
            c.takeClickToken();
            dragged = true;
        }
    }
    // A fading, collected, revealed or moving item swallows the click.
    if (fader.inProgress()) clicked = false;
    // The token stays taken, so the click does not fall through to an item behind.
    if (collected || revealed || moving) clicked = false;

    fader.update(c.animScale());
    // Completes a fade: for entrance 1 the first hide() merely started it, and this second call
    // finds it done and sets hidden.
    if (fader.fadedOut()) hide();

    executeActions();

    if (revealTimer.IsTimeUp() && !moving) {
        // Paused first, so one reveal starts one flight.
        revealTimer.Pause();
        moveToHint();
    }

    if (moving) {
        if (targetReached()) {
            position = movingTo;
            // Comes before stopMoving(), which clears the marks that tell arrive() where the
            // flight was going.
            arrive();
            stopMoving();
            return true;
        }
        // Movement can be held back for all items, but one that has reached its target still
        // lands, as that was tested before.
        if (c.session->stopMovingItems) return true;
        if (movingToInv || movingToHint) {
            stepFlight();
        } else {
            lumo::Point2d remaining = p_sub(movingTo, position);
            float stride = static_cast<float>(c.animScale() * moveSpeed);
            // Below 30 passes a second one stride can pass the target by
            // more than moveSpeed and the item would swing around it for
            // ever; a stride that reaches the target stops on it.
            if (stride >= p_length(remaining))
                position = movingTo;
            else
                position = p_add(position, p_mul(p_normalize(remaining), stride));
        }
    }
    return true;
}

// Moves in a straight line from P0 to P2 while the size goes from start to middle (t from -1 to 0)
// and on to end (t from 0 to 1). With start 0 and middle 2, t = -0.5 gives size 1 a quarter of the
// way along.
void Item::stepSpecialAppearance()
{
    float t = bezierT;
    if (t < 0)
        scale = -t * startScale + (t + 1) * middleScale;
    else
        scale = t * endScale + (1 - t) * middleScale;
    position = p_add(P0, p_mul(p_sub(P2, P0), (t + 1) / 2));
    bezierT += deltaT;
    if (bezierT > 1) {
        // Steps that do not add up to exactly 1 would stop one short of the
        // end; the appearance always ends where and as large as it was told.
        position = P2;
        scale = endScale;
        specialAppearance = false;
    }
}

bool Item::isAdditive() const { return image && image->blendType == kAdditiveBlend; }

// Later cases replace earlier ones, so a fade wins over the item's own tint. With nothing to
// apply, the current colour is returned unchanged.
lumo::Color Item::drawColor(const lumo::Color& current) const
{
    float gl = parentFrame ? parentFrame->globalLight : 1.0f;
    float t = transparency;
    bool additive = isAdditive();
    lumo::Color c = current;
    if (coloredItem) {
        c = lumo::Color(color.R, color.G, color.B, t);
    } else if (t < 1.0f) {
        if (affectedByGlobalLight)
            c = additive ? lumo::Color(gl * t, gl * t, gl * t, 1) : lumo::Color(gl, gl, gl, t);
        else
            c = additive ? lumo::Color(t, t, t, 1) : lumo::Color(1, 1, 1, t);
    }
    if (fader.inProgress()) {
        float at = fader.alpha * t;
        if (affectedByGlobalLight)
            c = additive ? lumo::Color(gl * at, gl * at, gl * at, 1) : lumo::Color(gl, gl, gl, at);
        else
            c = additive ? lumo::Color(at, at, at, 1) : lumo::Color(1, 1, 1, at);
    }
    return c;
}

// Names the cases in which drawColor() picks a colour. The two must agree: draw() uses this both
// to set the colour and to put white back.
bool Item::setsOwnColor() const { return fader.inProgress() || transparency < 1.0f || coloredItem; }

void Item::draw(lumo::Point2d relativePosition)
{
    const WorldContext& c = ctx();
    Scene* scene = c.activeScene();
    // A hidden-object scene shows its object list where the row would be.
    if (inInventory && scene && scene->hoMode) return;
    if (hidden) return;
    lumo::Point2d origin = p_add(position, relativePosition);

    if (setsOwnColor()) {
        lumo::Color color = drawColor(c.video->activeColor);
        c.video->SetColor(color.R, color.G, color.B, color.A);
    }

    float frameScale = parentFrame ? parentFrame->scale : 1.0f;
    // Only an item with something to show for it asks where the pointer is.
    bool over = (mouseOverImage || mouseOverCursor) && isMouseOver();
    // The hover picture takes the place of the normal one and is not laid over it.
    if (over && mouseOverImage) {
        mouseOverImage->draw(origin, scale * frameScale);
    } else if (image && image->loaded) {
        image->draw(origin, scale * frameScale);
    }

    // The first item drawn under the pointer sets the cursor; the mark keeps later ones from
    // changing it.
    if (over && mouseOverCursor && !c.session->cursorChanged) {
        c.session->setCurstor(mouseOverCursor);
        c.session->cursorChanged = true;
    }

    // White again, so that the next thing drawn is not tinted by this item.
    if (setsOwnColor()) c.setColor(1, 1, 1, 1);
}

// Climbs from frame to frame, so nested frames add up: (10, 20) in a frame at (100, 50) is (110,
// 70) on the screen.
lumo::Point2d Item::getAbsolutePosition() const
{
    if (!parentFrame) return position;
    return p_add(position, parentFrame->getAbsolutePosition());
}

bool Item::addAction(std::unique_ptr<Reaction> action)
{
    if (!action) return false;
    // The back pointer is set before the action is stored, so no action in the list lacks its
    // item.
    action->parentItem = this;
    actions.push_back(std::move(action));
    return true;
}

// Asks for the memory from the start of the item to the end of revealTimer in steps of 64 bytes.
// Members beyond that are not covered, so what update() reads often belongs before it.
void Item::prefetchForUpdate() const
{
    const char* at = reinterpret_cast<const char*>(this);
    const char* end = reinterpret_cast<const char*>(&revealTimer + 1);
    for (; at < end; at += 64) __builtin_prefetch(at);
    // Needed when the item does not start on a 64-byte boundary: 72 bytes from offset 60 are
    // touched at 60 and 124, but the last byte, 131, lies in a third block.
    __builtin_prefetch(end - 1);
}

void Item::executeActions()
{
    Reaction::runActions(this, plan, actions, true);
}

void Item::executeActionsWithoutConditions()
{
    Reaction::runActions(this, plan, actions, false);
}

// Tests the rectangle first and then, where it matters, the picture's own outline. It does not
// look at `hidden`, so callers that need a visible item test that themselves.
bool Item::isMouseOver() const
{
    // A moving item cannot be hovered, which also keeps it from taking the click token.
    if (inactive || notClickable || moving) return false;
    if (parentFrame && parentFrame->fader.inProgress()) return false;
    const WorldContext& c = ctx();
    if (c.session->clickToContinueNeeded) return false;

    lumo::Point2d at = getAbsolutePosition();
    float mx = static_cast<float>(c.mouseX());
    float my = static_cast<float>(c.mouseY());
    int w = getWidth(), h = getHeight();
    // An inventory item without a picture to measure still fills its
    // slot, so that it can be picked and named.
    if (inInventory && (w <= 0 || h <= 0)) {
        w = kEmptySlotWidth;
        h = kEmptySlotHeight;
    }
    // Left and right edges are outside, top and bottom inside: at (100, 100) with a size of 10 by
    // 10, x from 101 to 109 and y from 100 to 110 count.
    if (!(mx > at.X && at.X + w > mx && my >= at.Y && at.Y + h >= my)) return false;

    // For these the whole rectangle counts, see-through parts included.
    if (inInventory || pixelCheckSkip || type == KindSelectableItem || type == KindClockItem) return true;
    // Where the picture is see-through the click passes on.
    if (image && image->loaded) return image->opaqueAt(mx - at.X, my - at.Y);
    return true;
}

// A width of 0 or more is taken as given; a negative one means that the picture is measured.
int Item::getWidth() const { return width >= 0 ? width : measure(true); }

int Item::getHeight() const { return height >= 0 ? height : measure(false); }

// Gives 0 while no picture is loaded. Pictures that scale with the item are measured as drawn, so
// 100 pixels at scale 0.5 in a frame of scale 2 are 100 again.
int Item::measure(bool horizontal) const
{
    if (!image || !image->loaded) return 0;
    float frameScale = parentFrame ? parentFrame->scale : 1.0f;
    float size = horizontal ? image->itemWidth() : image->itemHeight();
    if (image->scalesWithItem()) return lumo::SaturatedInt(static_cast<double>(size) * scale * frameScale);
    return lumo::SaturatedInt(size);
}

void Item::show()
{
    hidden = false;
    // Entrance 1 fades in from nothing; with the others the item is there at once.
    if (entrance == 1) {
        fader.reset();
        fader.alpha = 0.0f;
        fader.fadeSpeed = 0.02f;
        fader.fadeIn();
    }
}

// For entrances 1 to 4 one call only begins the hiding, and update() calls again until `hidden` is
// set. A further call in the middle of a fade of entrance 1 starts that fade over.
void Item::hide()
{
    switch (entrance) {
    case 1:
        if (fader.fadedOut()) {
            hidden = true;
        } else {
            fader.reset();
            fader.alpha = 1.0f;
            fader.fadeSpeed = 0.1f;
            fader.fadeOut();
        }
        break;
    case 2:
    case 3:
    case 4: {
        uint32_t now = lumo::Timer::GetGameClock();
        if (!hideAfterWhile) {
            hideAfterWhile = true;
            // The time of the first call; later calls compare with it. The unsigned difference
            // stays right when the clock wraps around.
            hideStarted = now;
        } else if (now - hideStarted > hideDelay(entrance)) {
            hideAfterWhile = false;
            hidden = true;
        }
        break;
    }
    default:
        hidden = true;
        break;
    }
}

// Fades from full strength whatever the entrance is. The item is not hidden here but by update(),
// once the fade has ended.
void Item::fadeAway()
{
    fader.reset();
    fader.alpha = 1.0f;
    fader.fadeOut();
}

// Shown first, since a hidden item would not be drawn or updated and its fade would not advance.
void Item::fadeIn()
{
    show();
    fader.reset();
    fader.alpha = 0.0f;
    fader.fadeIn();
}

// Only effect 1 does something: the item fades in from nothing.
void Item::applyChangeEffect()
{
    if (changeEffect != 1) return;
    fader.reset();
    fader.alpha = 0.0f;
    fader.fadeSpeed = 0.02f;
    fader.fadeIn();
}

void Item::moveTo(lumo::Point2d target)
{
    moving = true;
    // Stored relative to the parent, like `position`: a target of (170, 695) in a bar at (0, 644)
    // becomes (170, 51).
    movingTo = parentFrame ? p_sub(target, parentFrame->getAbsolutePosition()) : target;
}

// Flights are judged by their progress, since they first stand still and then follow a curve. A
// straight move has arrived when less than moveSpeed is left.
bool Item::targetReached() const
{
    if (movingToInv || movingToHint) return bezierT > 1.0f;
    return p_length(p_sub(movingTo, position)) < moveSpeed;
}

void Item::stopMoving()
{
    // Remembered before the marks are cleared; a plain move has no highlight following it.
    bool flew = movingToHint || movingToInv;
    movingToHint = false;
    movingToInv = false;
    moving = false;
    if (flew && ctx().game) ctx().game->stopFollowingHighlight(this);
}

lumo::Point2d Item::toParent(lumo::Point2d screen) const
{
    return parentFrame ? p_sub(screen, parentFrame->getAbsolutePosition()) : screen;
}

// Expects P0 and P2 to be set. Sets the bend of the curve and the progress per millisecond.
void Item::bendFlight(float divisor)
{
    P1 = ParticleSystem::bendPoint(P0, P2, divisor);
    // The direction turned by a right angle, which is as long as the flight itself.
    lumo::Point2d d(-(P2.Y - P0.Y), P2.X - P0.X);
    // Longer flights take longer, but not in proportion: 400 pixels give 0.5 / 500 = 0.001 and
    // take one second, while a very short one still takes about 0.2 seconds.
    deltaT = 0.5f / (p_length(d) + 100.0f);
}

void Item::moveToInv()
{
    const WorldContext& c = ctx();
    hintable = false;
    movingToInv = true;
    moving = true;
    // Measured before the picture changes, so that the centre can be kept: going from 120 to 80
    // wide moves x by 20.
    int w0 = getWidth(), h0 = getHeight();
    if (invImage) image = invImage;
    position = p_add(position, lumo::Point2d((w0 - getWidth()) / 2.0f, (h0 - getHeight()) / 2.0f));
    // Starting at -1 puts the pulse on the spot before the curve, which begins at 0.
    bezierT = -1.0f;
    aboveInventory = true;
    P0 = position;
    // The first slot of the bar, in the coordinates the item moves in
    // (the bar's own once collected, else its frame's).
    lumo::Point2d bar = c.inventory->barPosition();
    P2 = toParent(p_add(bar, lumo::Point2d(175, 50)));
    movingTo = P2;
    bendFlight(7.0f);
    c.game->highlightFollow(this, 1);
    c.game->highlightFollow(this, 2);
}

// Moves a whole flight to a new origin without changing its shape or progress. All the points have
// to go together, or the path would bend and end elsewhere.
void Item::shiftFlight(lumo::Point2d offset)
{
    position = p_add(position, offset);
    P0 = p_add(P0, offset);
    P1 = p_add(P1, offset);
    P2 = p_add(P2, offset);
    movingTo = p_add(movingTo, offset);
}

void Item::moveToHint()
{
    const WorldContext& c = ctx();
    hintable = false;
    movingToHint = true;
    moving = true;
    lumo::Point2d hint = c.inventory->hintButtonPosition();
    // Where the item is put on landing. The curve itself ends at P2, and arrival is judged by
    // progress, so the two may differ.
    movingTo = toParent(hint);
    c.session->hoItemIsGoingDown = true;
    aboveInventory = true;
    bezierT = -1.0f;
    P0 = position;
    // Centres the item on (955, 700): with a size of 50 by 40 its corner goes to (930, 680).
    P2 = toParent(lumo::Point2d(955 - getWidth() / 2.0f, 700 - getHeight() / 2.0f));
    bendFlight(10.0f);
    c.game->highlightFollow(this, 1);
    c.game->highlightFollow(this, 2);
    fader.fadeSpeed = 0.0f;
}

void Item::stepFlight()
{
    // A pass that took very long counts as one second at most, so a stall cannot throw the
    // progress far ahead.
    const float ms = static_cast<float>(std::min<uint32_t>(ctx().frameLength(), 1000));
    float t = bezierT;
    // The first second is spent on the spot: the size grows to 1.4 at t = -0.6, is back at 1 at t
    // = -0.2 and rests there until the curve begins.
    if (t < 0) {
        // The constant is the one the pulse was tuned with, not pi.
        scale = t < -0.2f ? 1.0f + 0.4f * std::sin(2 * 3.1415f * (t + 1) / 1.6f) : 1.0f;
        bezierT += ms * 0.001f;
        return;
    }
    position = calculatePosition(P0, P1, P2, t);
    // On the way to the hint the item shrinks, slowly at first: 0.875 of its size halfway, nothing
    // at the end.
    if (movingToHint) scale = 1.0f - t * t * t;
    bezierT += deltaT * ms;
}

// Runs while the flight marks are still set, so they tell which end was reached.
void Item::arrive()
{
    const WorldContext& c = ctx();
    InventoryBar& bar = *c.inventory;
    if (movingToInv) {
        hide();
        // An item that flew without being adopted leaves its frame here, before the bar takes it
        // over. One that is already the bar's stays.
        if (parentFrame && parentFrame != bar.barFrame()) parentFrame->removeItem(this);
        inInventory = true;
        bar.takeFlownItem(*this);
    }
    if (movingToHint) {
        hide();
        bar.feedHint(c.config->hintGrowPerCollect);
        int flying = 0;
        if (parentFrame)
            for (const Item* item : parentFrame->items)
                if (item->movingToHint && item->moving) ++flying;
        // This item is still marked as flying and counts itself, so 1 means that it was the last
        // one and the flag goes down.
        c.session->hoItemIsGoingDown = flying != 1;
    }
}

// The order is needed: once adopted, the item moves in the bar's coordinates, and moveToInv()
// computes start and end in those. The other way round the path would be laid out in the old
// frame.
void Item::collect()
{
    collected = true;
    ctx().inventory->adoptCollectedItem(*this);
    moveToInv();
}

void Item::shakeCollect()
{
    // Measured twice so that the centre stays put should the size change in
    // between; the item keeps its scale.
    int w0 = getWidth(), h0 = getHeight();
    position = p_add(position, lumo::Point2d((w0 - getWidth()) / 2.0f, (h0 - getHeight()) / 2.0f));
    collect();
}

// Starts the short wait after which update() sends the item to the hint button. From here on its
// clicks are swallowed.
void Item::reveal()
{
    revealed = true;
    revealTimer.Resume();
    revealTimer.Reset();
}

// Keeps the item centred under the pointer within its limits: pointer 500, parent 100 and width 60
// give x = 370, which a maxPosition.X of 350 holds at 350.
void Item::moveWithMouse()
{
    lumo::Point2d parent = parentFrame ? parentFrame->getAbsolutePosition() : lumo::Point2d(0, 0);
    int x = lumo::SaturatedInt(ctx().mouseX() - static_cast<double>(parent.X) - getWidth() / 2.0);
    int y = lumo::SaturatedInt(ctx().mouseY() - static_cast<double>(parent.Y) - getHeight() / 2.0);
    float fx = std::min(std::max(static_cast<float>(x), minPosition.X), maxPosition.X);
    float fy = std::min(std::max(static_cast<float>(y), minPosition.Y), maxPosition.Y);
    position = lumo::Point2d(fx, fy);
}

// A quadratic curve that starts at p0 for t = 0, ends at p2 for t = 1 and is pulled toward p1 in
// between. The weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
lumo::Point2d Item::calculatePosition(lumo::Point2d p0, lumo::Point2d p1, lumo::Point2d p2, float t)
{
    float a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
    return lumo::Point2d(a * p0.X + b * p1.X + c * p2.X, a * p0.Y + b * p1.Y + c * p2.Y);
}

// The end point is relative to the parent, like `position`. The speed is added once per update
// pass, not per millisecond, and has to be positive for the appearance to end: from -1 to 1 a
// speed of 0.02 takes about 100 passes.
void Item::startSpecialAppearance(lumo::Point2d endPoint, float start, float middle, float end, float speed)
{
    hidden = false;
    specialAppearance = true;
    bezierT = -1.0f;
    P0 = position;
    P2 = endPoint;
    startScale = start;
    middleScale = middle;
    endScale = end;
    deltaT = speed;
    scale = start;
}

std::string Item::imageResourceName() const { return image ? image->name : std::string(); }

} // namespace gloamery
