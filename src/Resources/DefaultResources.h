#ifndef GLOAMERY_DEFAULTRESOURCES_H
#define GLOAMERY_DEFAULTRESOURCES_H

#include <vector>

namespace gloamery {

class Image;
class ResourceRegistry;
class FontResource;
class SoundEffect;

// The interface's media (cursor, inventory bar, books, hint bar, dimming,
// particles, fonts, sounds), found in the resource registry by fixed names.
// Every handle is borrowed from the registry and may be null: a world that
// does not define a name gets nothing drawn or played for it.
class DefaultResources {
public:
    DefaultResources();

    // Looks every name up again; called after each world file is read.
    void setDefaultResources(const ResourceRegistry& resources);

    // Every fixed name with the resource kind it must be ("image", "font",
    // "sound"), in the order they are looked up.
    struct Name {
        const char* name;
        const char* kind;
    };
    static std::vector<Name> fixedNames();

    // Fixed names looked up in the registry where they are used, not here.
    static constexpr const char* SuperGlowParticleName = "particle2";
    static constexpr const char* CloseCursorName = "cursorClose";

    Image* invBackground;
    Image* invLeftArrow;
    Image* invLeftArrow_h;
    Image* invRightArrow;
    Image* invRightArrow_h;
    Image* invMenuButton;
    Image* invMenuButton_h;
    Image* invSquareDisabledButton;
    Image* invSquareButton;
    Image* invSquareButton_h;
    Image* invBookButton;
    Image* invBookButton_h;
    Image* invBook;
    Image* invBookPreviousPage;
    Image* invBookPreviousPage_h;
    Image* invBookNextPage;
    Image* invBookNextPage_h;
    Image* invBookAchievements;
    Image* invHintBar;
    Image* invHintBarFull;
    Image* invHintBarMask;
    Image* particle;
    Image* particleAnti;
    Image* particleGlow;
    Image* particleDarken;
    Image* particleMagic;
    FontResource* smallFont;
    FontResource* defaultFont;
    FontResource* helvetica;
    Image* cursorDefault;
    Image* cursorHand;
    Image* blackBackgroundSmall;
    Image* blackBackgroundLarge;
    Image* penaltyRed;
    Image* titleBackground;
    SoundEffect* sndHintFull;
    SoundEffect* sndHintActivated;
    SoundEffect* sndHoReveal;
    SoundEffect* sndPopupIn;
    SoundEffect* sndPopupOut;
    SoundEffect* sndPopupClick;
    SoundEffect* sndItemPick;
    SoundEffect* sndAchivement;
    SoundEffect* sndAddToGuidebook;
    SoundEffect* sndBookPageScroll1;
    SoundEffect* sndBookPageScroll2;
    SoundEffect* sndBookPageScroll3;
    SoundEffect* sndBookPageIn;
    SoundEffect* sndBookPageOut;
    SoundEffect* sndItemToInventory;
    SoundEffect* sndHoSparkle;
    SoundEffect* sndMouseClick;
    SoundEffect* sndItemUsedRight;

    // The pictures of the inventory's achievements button, which has no
    // field of its own above; kept so the inventory can take them.
    Image* invAchievementButton;
    Image* invAchievementButton_h;
};

} // namespace gloamery

#endif
