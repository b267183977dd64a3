/*
 * Fills the handles the interface uses for its pictures, fonts and sounds by looking up fixed
 * names in a world's resource registry. Three tables, one for each kind, pair a name with the
 * member it fills. setDefaultResources walks them to fetch the resources, and fixedNames walks the
 * same tables to list the names, so the two cannot drift apart. The constructor leaves the handles
 * null until setDefaultResources has run, and a handle stays null when the world does not define
 * its name.
 */
#include "Resources/DefaultResources.h"

#include "Base/Logger.h"
#include "Resources/FontResource.h"
#include "Resources/Image.h"
#include "Resources/ResourceRegistry.h"
#include "Resources/SoundEffect.h"

namespace gloamery {

// Every handle that the tables below can fill starts as null here, so code that looks at one
// before setDefaultResources finds null rather than a stray pointer. A handle added to a table
// needs its line here too.
DefaultResources::DefaultResources()
    : invBackground(nullptr),
      invLeftArrow(nullptr),
      invLeftArrow_h(nullptr),
      invRightArrow(nullptr),
      invRightArrow_h(nullptr),
      invMenuButton(nullptr),
      invMenuButton_h(nullptr),
      invSquareDisabledButton(nullptr),
      invSquareButton(nullptr),
      invSquareButton_h(nullptr),
      invBookButton(nullptr),
      invBookButton_h(nullptr),
      invBook(nullptr),
      invBookPreviousPage(nullptr),
      invBookPreviousPage_h(nullptr),
      invBookNextPage(nullptr),
      invBookNextPage_h(nullptr),
      invBookAchievements(nullptr),
      invHintBar(nullptr),
      invHintBarFull(nullptr),
      invHintBarMask(nullptr),
      particle(nullptr),
      particleAnti(nullptr),
      particleGlow(nullptr),
      particleDarken(nullptr),
      particleMagic(nullptr),
      smallFont(nullptr),
      defaultFont(nullptr),
      helvetica(nullptr),
      cursorDefault(nullptr),
      cursorHand(nullptr),
      blackBackgroundSmall(nullptr),
      blackBackgroundLarge(nullptr),
      penaltyRed(nullptr),
      titleBackground(nullptr),
      sndHintFull(nullptr),
      sndHintActivated(nullptr),
      sndHoReveal(nullptr),
      sndPopupIn(nullptr),
      sndPopupOut(nullptr),
      sndPopupClick(nullptr),
      sndItemPick(nullptr),
      sndAchivement(nullptr),
      sndAddToGuidebook(nullptr),
      sndBookPageScroll1(nullptr),
      sndBookPageScroll2(nullptr),
      sndBookPageScroll3(nullptr),
      sndBookPageIn(nullptr),
      sndBookPageOut(nullptr),
      sndItemToInventory(nullptr),
      sndHoSparkle(nullptr),
      sndMouseClick(nullptr),
      sndItemUsedRight(nullptr),
      invAchievementButton(nullptr),
      invAchievementButton_h(nullptr)
{
}

namespace {

// The fixed names, each with the handle it fills: the one list of what the
// interface takes from a world (the world checker reads it too).
template <class T> struct FixedName {
    // The name as the world spells it, which can differ from the member's own name; it must match
    // exactly to be found.
    const char* name;
    // A pointer to member: it says which handle to fill without naming an object, so one constant
    // table serves any DefaultResources. The type T lets the compiler refuse a sound's handle in
    // the image table.
    T* DefaultResources::*slot;
};

// Several names differ from their handles: "invScrollLeft" fills invLeftArrow, "achievements"
// fills invBookAchievements and "blackSmall" fills blackBackgroundSmall. Renaming a member is
// harmless to worlds, but changing a string here leaves the handle null for worlds that use the
// old name. The order of the rows matters only for the list fixedNames returns.
const FixedName<Image> kImages[] = {
    {"cursorDefault", &DefaultResources::cursorDefault},
    {"cursorHand", &DefaultResources::cursorHand},
    {"invBackground", &DefaultResources::invBackground},
    {"invScrollLeft", &DefaultResources::invLeftArrow},
    {"invScrollLeft_h", &DefaultResources::invLeftArrow_h},
    {"invScrollRight", &DefaultResources::invRightArrow},
    {"invScrollRight_h", &DefaultResources::invRightArrow_h},
    {"invMenuButton", &DefaultResources::invMenuButton},
    {"invMenuButton_h", &DefaultResources::invMenuButton_h},
    {"invSquareButton", &DefaultResources::invSquareButton},
    {"invSquareButton_h", &DefaultResources::invSquareButton_h},
    {"invSquareDisabledButton", &DefaultResources::invSquareDisabledButton},
    {"invBookButton", &DefaultResources::invBookButton},
    {"invBook", &DefaultResources::invBook},
    {"invBookPreviousPage", &DefaultResources::invBookPreviousPage},
    {"invBookPreviousPage_h", &DefaultResources::invBookPreviousPage_h},
    {"invBookNextPage", &DefaultResources::invBookNextPage},
    {"invBookNextPage_h", &DefaultResources::invBookNextPage_h},
    {"achievements", &DefaultResources::invBookAchievements},
    {"invBookButton_h", &DefaultResources::invBookButton_h},
    {"invHintBar", &DefaultResources::invHintBar},
    {"invHintBarFull", &DefaultResources::invHintBarFull},
    {"invHintBarMask", &DefaultResources::invHintBarMask},
    {"particle", &DefaultResources::particle},
    {"particleAnti", &DefaultResources::particleAnti},
    {"particleGlow", &DefaultResources::particleGlow},
    {"particleDarken", &DefaultResources::particleDarken},
    {"particleMagic", &DefaultResources::particleMagic},
    {"blackSmall", &DefaultResources::blackBackgroundSmall},
    {"blackLarge", &DefaultResources::blackBackgroundLarge},
    {"penaltyRed", &DefaultResources::penaltyRed},
    {"titleBackground", &DefaultResources::titleBackground},
    {"invAchievementButton", &DefaultResources::invAchievementButton},
    {"invAchievementButton_h", &DefaultResources::invAchievementButton_h},
};

// Kept apart from the images because the handle type differs and these names go through getFont.
const FixedName<FontResource> kFonts[] = {
    {"smallFont", &DefaultResources::smallFont},
    {"defaultFont", &DefaultResources::defaultFont},
    {"helvetica", &DefaultResources::helvetica},
};

// The names tell less than the handles here: "genHoClickSFX" fills sndHoReveal, and
// "genBookPopupInSFX" fills sndBookPageIn. Spellings such as "genAchivementPopupSFX" are part of
// what a world must define, so they have to stay as they are.
const FixedName<SoundEffect> kSounds[] = {
    {"genHintFullSFX", &DefaultResources::sndHintFull},
    {"genHintSparkleSFX", &DefaultResources::sndHintActivated},
    {"genHoClickSFX", &DefaultResources::sndHoReveal},
    {"genDialogPopupInSFX", &DefaultResources::sndPopupIn},
    {"genDialogPopupOutSFX", &DefaultResources::sndPopupOut},
    {"genDialogPopupMouseClickSFX", &DefaultResources::sndPopupClick},
    {"genItemPickClickSFX", &DefaultResources::sndItemPick},
    {"genAchivementPopupSFX", &DefaultResources::sndAchivement},
    {"genBookEntryAddedSFX", &DefaultResources::sndAddToGuidebook},
    {"genBookPageScroll1SFX", &DefaultResources::sndBookPageScroll1},
    {"genBookPageScroll2SFX", &DefaultResources::sndBookPageScroll2},
    {"genBookPageScroll3SFX", &DefaultResources::sndBookPageScroll3},
    {"genBookPopupInSFX", &DefaultResources::sndBookPageIn},
    {"genBookPopupOutSFX", &DefaultResources::sndBookPageOut},
    {"genItemToInventorySFX", &DefaultResources::sndItemToInventory},
    {"genHoSparkleSFX", &DefaultResources::sndHoSparkle},
    {"genMouseClickSFX", &DefaultResources::sndMouseClick},
    {"genItemUseRightSFX", &DefaultResources::sndItemUsedRight},
};

} // namespace

// Builds a new list on each call, with images first, then fonts, then sounds, each name paired
// with the kind of resource it must be. It needs no registry and reads no handle.
std::vector<DefaultResources::Name> DefaultResources::fixedNames()
{
    std::vector<Name> names;
    for (const auto& f : kImages) names.push_back({f.name, "image"});
    for (const auto& f : kFonts) names.push_back({f.name, "font"});
    for (const auto& f : kSounds) names.push_back({f.name, "sound"});
    // These two names have no row in the image table, so setDefaultResources fills no handle for
    // them; they are added by hand to make the list complete.
    names.push_back({SuperGlowParticleName, "image"});
    names.push_back({CloseCursorName, "image"});
    return names;
}

// Overwrites every handle in the tables, so a second call with another registry leaves nothing
// from the first: a name the new one lacks turns its handle back to null. Users of a handle must
// therefore allow for null. For the row "invScrollLeft", the loop stores the result of
// getImage("invScrollLeft") in this object's invLeftArrow.
void DefaultResources::setDefaultResources(const ResourceRegistry& resources)
{
    // A name of the wrong kind counts as undefined: the typed look-ups
    // answer null for it.
    for (const auto& f : kImages) this->*f.slot = resources.getImage(f.name);
    for (const auto& f : kFonts) this->*f.slot = resources.getFont(f.name);
    for (const auto& f : kSounds) this->*f.slot = resources.getSound(f.name);
}

} // namespace gloamery
