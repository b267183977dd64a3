#include "Resources/DefaultResources.h"

#include "Base/Logger.h"
#include "Resources/Font.h"
#include "Resources/Image.h"
#include "Resources/ResourceManager.h"
#include "Resources/SoundEffect.h"

#include <stdexcept>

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

void DefaultResources::setDefaultResources(const ResourceManager& resources)
{
    try {
        const ResourceManager* registry = &resources;
        // A name of the wrong kind counts as undefined: the typed look-ups
        // answer null for it.
        auto image = [registry](const char* name) { return registry->getImage(name); };
        auto sound = [registry](const char* name) { return registry->getSound(name); };

        cursorDefault = image("cursorDefault");
        cursorHand = image("cursorHand");
        invBackground = image("invBackground");
        invLeftArrow = image("invScrollLeft");
        invLeftArrow_h = image("invScrollLeft_h");
        invRightArrow = image("invScrollRight");
        invRightArrow_h = image("invScrollRight_h");
        invMenuButton = image("invMenuButton");
        invMenuButton_h = image("invMenuButton_h");
        invSquareButton = image("invSquareButton");
        invSquareButton_h = image("invSquareButton_h");
        invSquareDisabledButton = image("invSquareDisabledButton");
        invBookButton = image("invBookButton");
        invBook = image("invBook");
        invBookPreviousPage = image("invBookPreviousPage");
        invBookPreviousPage_h = image("invBookPreviousPage_h");
        invBookNextPage = image("invBookNextPage");
        invBookNextPage_h = image("invBookNextPage_h");
        invBookAchievements = image("achievements");
        invBookButton_h = image("invBookButton_h");
        invHintBar = image("invHintBar");
        invHintBarFull = image("invHintBarFull");
        invHintBarMask = image("invHintBarMask");

        particle = image("particle");
        particleAnti = image("particleAnti");
        particleGlow = image("particleGlow");
        particleDarken = image("particleDarken");
        particleMagic = image("particleMagic");
        smallFont = registry->getFont("smallFont");
        defaultFont = registry->getFont("defaultFont");
        helvetica = registry->getFont("helvetica");
        blackBackgroundSmall = image("blackSmall");
        blackBackgroundLarge = image("blackLarge");
        penaltyRed = image("penaltyRed");
        titleBackground = image("titleBackground");
        sndHintFull = sound("genHintFullSFX");
        sndHintActivated = sound("genHintSparkleSFX");
        sndHoReveal = sound("genHoClickSFX");
        sndPopupIn = sound("genDialogPopupInSFX");
        sndPopupOut = sound("genDialogPopupOutSFX");
        sndPopupClick = sound("genDialogPopupMouseClickSFX");
        sndItemPick = sound("genItemPickClickSFX");
        sndAchivement = sound("genAchivementPopupSFX");
        sndAddToGuidebook = sound("genBookEntryAddedSFX");
        sndBookPageScroll1 = sound("genBookPageScroll1SFX");
        sndBookPageScroll2 = sound("genBookPageScroll2SFX");
        sndBookPageScroll3 = sound("genBookPageScroll3SFX");
        sndBookPageIn = sound("genBookPopupInSFX");
        sndBookPageOut = sound("genBookPopupOutSFX");
        sndItemToInventory = sound("genItemToInventorySFX");
        sndHoSparkle = sound("genHoSparkleSFX");
        sndMouseClick = sound("genMouseClickSFX");
        sndItemUsedRight = sound("genItemUseRightSFX");

        invAchievementButton = image("invAchievementButton");
        invAchievementButton_h = image("invAchievementButton_h");
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "DefaultResources::setDefaultResources() : ", e.what());
    }
}
