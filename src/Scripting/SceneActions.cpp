/*
 * Carries out the world's verbs for scenes, titles, popups, images and sounds, mostly in thin
 * steps: read stores the attributes, and execute checks its target before it passes the work on.
 * The sound kinds share SoundAction::execute and supply their own operation through apply. Scene
 * changes and the sounds tied to them ask the same hold-back test, so they are stopped under the
 * same conditions. ChangeChapter takes the longest path: it proves its start scene before it
 * changes any state, then reloads resources and enters the scene.
 */
#include "Scripting/SceneActions.h"

#include "Lumo/Trace.h"
#include "Base/Logger.h"
#include "Lumo/Graphics.h"
#include "Resources/Image.h"
#include "Resources/MusicResource.h"
#include "Resources/Resource.h"
#include "Resources/ResourceRegistry.h"
#include "Resources/SoundEffect.h"
#include "Base/AttributeReader.h"
#include "Base/XmlReader.h"
#include "Settings/Config.h"
#include "World/Frame.h"
#include "World/GameControl.h"
#include "World/Item.h"
#include "World/Popup.h"
#include "World/Progress.h"
#include "World/Scene.h"
#include "World/Session.h"
#include "World/InventoryBar.h"
#include "World/World.h"
#include "World/WorldContext.h"

#include <cstdio>

#include <tinyxml.h>

namespace gloamery {

namespace {

// Items in flight in the inventory bar.
int inventoryItemsInFlight(const WorldContext& c) { return c.inventory->itemsInFlight(); }

// Without an active scene the count is 0, so this part of the test holds nothing back.
int sceneItemsInFlight(const WorldContext& c)
{
    Scene* scene = c.activeScene();
    return scene ? scene->movingItems() : 0;
}

bool holdBackEnabled(const WorldContext& c) { return c.config->pauseUntilItemReachesInventory; }

// The bound object as the kind the action's slot asks for: the binding let
// nothing else in.
template <class Kind> Kind* bound(const BindableAction& action) { return static_cast<Kind*>(action.bindable); }

} // namespace

bool sceneChangeHeldBack(const WorldContext& c)
{
    // With the setting off nothing is held back, whatever is moving; with it on, a single item in
    // flight is enough.
    if (!holdBackEnabled(c)) return false;
    return c.session->hoItemIsGoingDown || inventoryItemsInFlight(c) != 0 ||
           sceneItemsInFlight(c) != 0;
}

ChangeScene::ChangeScene()
{
    tagName = Tag;
    attributeName = "scene";
}

void ChangeScene::execute()
{
    const WorldContext& c = ctx();
    // The full test below covers this case too; returning here only leaves out the two trace
    // lines.
    if (holdBackEnabled(c) && c.session->hoItemIsGoingDown) return;
    lumo::Trace::out("Items moving in the inventory: %d\n", inventoryItemsInFlight(c));
    lumo::Trace::out("Items moving in the scene: %d\n", sceneItemsInFlight(c));
    // A held-back change is dropped, not remembered: the action has to run again to take effect.
    if (sceneChangeHeldBack(c)) return;
    // The cast keeps a null binding null, so an action without a scene ends in the warning.
    Scene* scene = bound<Scene>(*this);
    if (!scene) {
        logger.log(Logger::MessageWarning, "ChangeScene::execute() : Scene is invalid!");
        return;
    }
    c.game->translateScene(scene);
}

ChangeCursor::ChangeCursor()
{
    tagName = Tag;
    attributeName = "image";
}

void ChangeCursor::execute()
{
    if (!resource) {
        logger.log(Logger::MessageWarning, "ChangeCursor::execute() : Resource is invalid!");
        return;
    }
    Session* session = ctx().session;
    // The first change of a pass wins.
    if (session->cursorChanged) return;
    session->setCurstor(resource);
    // Nothing here clears the flag, so further cursor actions do nothing until it is false again.
    session->cursorChanged = true;
}

ShowTitle::ShowTitle() { tagName = Tag; }

bool ShowTitle::read(XmlElement* element)
{
    if (!Action::read(element)) return false;
    AttributeReader::on(element).readString("title", title);
    return true;
}

// Writes the same attribute that read takes, so a title survives being written and read again.
bool ShowTitle::write(TiXmlElement* element)
{
    if (!Action::write(element)) return false;
    element->SetAttribute("title", title);
    return true;
}

void ShowTitle::execute()
{
    Scene* scene = ctx().activeScene();
    if (!scene) {
        logger.log(Logger::MessageWarning, "ShowTitle::execute() : No active scene!");
        return;
    }
    // The false sets this apart from a frame's attached title, which ChangeAttachedTitle shows
    // with true.
    scene->showTitle(title.c_str(), false);
}

ShowErrorTitle::ShowErrorTitle() { tagName = Tag; }

void ShowErrorTitle::execute()
{
    Scene* scene = ctx().activeScene();
    // With no scene the action ends here, so the held item is not sent back either.
    if (!scene) {
        logger.log(Logger::MessageWarning, "ShowErrorTitle::execute() : No active scene!");
        return;
    }
    scene->showErrorTitle();
    // A wrong use: the held item goes back.
    ctx().inventory->cancelItem();
}

ChangeAttachedTitle::ChangeAttachedTitle()
{
    tagName = Tag;
    attributeName = "popup";
}

bool ChangeAttachedTitle::read(XmlElement* element)
{
    if (!BindableAction::read(element)) return false;
    AttributeReader::on(element).readString("title", title);
    return true;
}

void ChangeAttachedTitle::execute()
{
    Frame* frame = bound<Frame>(*this);
    if (!frame) {
        logger.log(Logger::MessageWarning, "ChangeAttachedTitle::execute() : Frame is invalid!");
        return;
    }
    // Stored even when the frame is hidden or no scene is active; only the display below depends
    // on those.
    frame->attachedTitle = title;
    Scene* scene = ctx().activeScene();
    if (frame->hidden || !scene) return;
    // An empty title is a valid choice: it takes the title off the screen.
    if (!frame->attachedTitle.empty())
        scene->showTitle(frame->attachedTitle.c_str(), true);
    else
        scene->hideTitle();
}

ChangeFrameBackground::ChangeFrameBackground()
{
    tagName = Tag;
    attributeName = "image";
}

// Only the frame's name is kept, and execute looks the frame up on each run; the image has already
// been resolved by ResourceAction::read.
bool ChangeFrameBackground::read(XmlElement* element)
{
    if (!ResourceAction::read(element)) return false;
    AttributeReader::on(element).readString("frame", frameName);
    return true;
}

void ChangeFrameBackground::execute()
{
    Frame* frame = ctx().world->getFrame(frameName.c_str());
    // A frame that does not exist is passed over silently.
    if (!frame) return;
    frame->background = resourceAs<Image>(resource);
    // A missing image does not stop this action, hence the null test; the background name is then
    // cleared.
    frame->backgroundName = resource ? resource->name : std::string();
}

ChangeGlobalLight::ChangeGlobalLight()
{
    tagName = Tag;
    attributeName = "scene";
}

bool ChangeGlobalLight::read(XmlElement* element)
{
    if (!BindableAction::read(element)) return false;
    // The result is kept because value defaults to 1.0, which could not be told from a light given
    // as 1.0.
    hasValue = AttributeReader::on(element).readFloat("value", value);
    return true;
}

void ChangeGlobalLight::execute()
{
    Frame* frame = getFrame();
    // A missing frame or value changes nothing and logs no warning, unlike in the scene and popup
    // actions.
    if (frame && hasValue) frame->newGlobalLight = value;
}

ShowPopup::ShowPopup()
{
    tagName = Tag;
    attributeName = "popup";
}

void ShowPopup::execute()
{
    Popup* popup = bound<Popup>(*this);
    if (!popup) {
        logger.log(Logger::MessageWarning, "ShowPopup::execute() : Popup is invalid!");
        return;
    }
    // The fader is not consulted here, so open() is also called on a popup in the middle of a
    // fade.
    popup->open();
}

ClosePopup::ClosePopup()
{
    tagName = Tag;
    attributeName = "popup";
}

void ClosePopup::execute()
{
    lumo::Trace::out("Closing popup.\n");
    Popup* popup = bound<Popup>(*this);
    if (!popup) {
        logger.log(Logger::MessageWarning, "ClosePopup::execute() : Popup is invalid!");
        return;
    }
    lumo::Trace::out("\t\tStep 1.\n");
    // A popup still fading in or out is left as it is.
    if (!popup->fader.inProgress()) popup->close();
    lumo::Trace::out("\t\tStep 5.\n");
}

// The warning is kept as a bare pointer, so its text must live as long as the action; the kinds
// below pass string literals.
SoundAction::SoundAction(const char* tag, const char* attribute, const char* warning) : missingWarning(warning)
{
    tagName = tag;
    attributeName = attribute;
}

void SoundAction::execute()
{
    // The null test must come first, since apply takes a reference. One warning serves both a
    // missing resource and one of the wrong kind.
    if (!resource || !apply(*resource)) logger.log(Logger::MessageWarning, missingWarning);
}

PlayMusic::PlayMusic() : SoundAction(Tag, "music", "PlayMusic::execute() : Resource is invalid!") {}

bool PlayMusic::apply(Resource& resource)
{
    MusicResource* music = resourceAs<MusicResource>(&resource);
    if (!music) return false;
    music->play(-1);
    // Noted so that StopMusic can tell whether the track it stops is the one recorded as playing.
    ctx().session->songPlaying = music->name;
    return true;
}

StopMusic::StopMusic() : SoundAction(Tag, "music", "StopMusic::execute() : Resource is invalid!") {}

bool StopMusic::apply(Resource& resource)
{
    MusicResource* music = resourceAs<MusicResource>(&resource);
    if (!music) return false;
    music->stop();
    Session* session = ctx().session;
    // Only the recorded track clears the record: if "b" was started after "a", stopping "a" leaves
    // songPlaying at "b".
    if (session->songPlaying == music->name) session->songPlaying.clear();
    return true;
}

PlaySoundEffect::PlaySoundEffect()
    : SoundAction(Tag, "sound", "PlaySoundEffect::execute() : Resource is invalid!")
{
}

// Puts one test in front of the shared execute. A sound with no parent item, or whose item has no
// scene change, goes straight on to SoundAction::execute.
void PlaySoundEffect::execute()
{
    // The sound of a held-back scene change is held back with it.
    if (parentItem && parentItem->hasActChangeScene && sceneChangeHeldBack(ctx())) return;
    SoundAction::execute();
}

bool PlaySoundEffect::apply(Resource& resource)
{
    SoundEffect* sound = resourceAs<SoundEffect>(&resource);
    if (!sound) return false;
    sound->play(0);
    return true;
}

LoopSoundEffect::LoopSoundEffect()
    : SoundAction(Tag, "sound", "LoopSoundEffect::execute() : Resource is invalid!")
{
}

bool LoopSoundEffect::apply(Resource& resource)
{
    SoundEffect* sound = resourceAs<SoundEffect>(&resource);
    if (!sound) return false;
    // The -1 in place of 0 is the only difference from PlaySoundEffect::apply.
    sound->play(-1);
    return true;
}

StopSound::StopSound() : SoundAction(Tag, "sound", "StopSound::execute() : Resource is invalid!") {}

// Starting a sound effect records no name in the session, so unlike StopMusic this has nothing to
// clear.
bool StopSound::apply(Resource& resource)
{
    SoundEffect* sound = resourceAs<SoundEffect>(&resource);
    if (!sound) return false;
    sound->stop();
    return true;
}

ChangeChapter::ChangeChapter() { tagName = Tag; }

// Neither attribute is required at this point; a start scene that was not given or does not exist
// is caught by the lookup in execute.
bool ChangeChapter::read(XmlElement* element)
{
    if (!Action::read(element)) return false;
    AttributeReader::on(element).readInt("chapter", chapter);
    AttributeReader::on(element).readString("startSceneName", startSceneName);
    return true;
}

void ChangeChapter::execute()
{
    const WorldContext& c = ctx();
    // A chapter without a start scene would fade to nowhere.
    Frame* named = c.world->getFrame(startSceneName.c_str());
    Scene* start = named ? named->asScene() : nullptr;
    if (!start) {
        logger.log(Logger::MessageError, "ChangeChapter::execute() : Chapter ", chapter, " has no scene named '",
                   startSceneName, "' to start in; nothing changes.");
        return;
    }
    // From here on state changes step by step and nothing is rolled back, which is why the scene
    // had to be found first.
    Session& session = *c.session;
    Progress& progress = *c.progress;
    progress.activeSceneName = startSceneName;
    // The chapter is the one given to the action; start->chapter is not consulted.
    progress.activeChapter = chapter;
    c.game->emptyParticleSystems();
    // Set before the resources are cleared and released after translateScene, so that clearing and
    // loading both fall within the pause.
    session.pausedDisplay = true;
    c.session->loadFinished = 1.0f;
    Scene* active = c.activeScene();
    lumo::Trace::out("%s\t\t%d\t\t%d\n", active ? active->name.c_str() : "(none)", active ? active->chapter : -1,
                progress.activeChapter);
    c.resources->clearResources();
    // Only the six chapters have a count of their own.
    session.itemsNeedsToBeLoaded =
        chapter >= 0 && chapter <= 5 ? session.itemsInChapter[chapter] : session.resourceEstimate;
    // The expected count is already in place when loading begins: itemsInChapter[5] for chapter 5,
    // resourceEstimate for chapter 6 or the default -1.
    c.resources->loadMissingResources();
    c.game->recenterPopups();
    c.game->translateScene(start);
    session.pausedDisplay = false;
    session.clickToContinueNeeded = true;
}

// Each derived kind hands in its own Tag, so the tag and the slot's attribute name are set in one
// place.
OptionsAction::OptionsAction(const char* tag)
{
    tagName = tag;
    attributeName = "item";
}

SaveOptions::SaveOptions() : OptionsAction(Tag) {}

void SaveOptions::execute()
{
    // The game tells the player when the save fails.
    ctx().game->saveOptions();
}

ToggleFullscreen::ToggleFullscreen() : OptionsAction(Tag) {}

void ToggleFullscreen::execute()
{
    ctx().game->toggleFullscreen();
}

// This kind and the next supply only a tag; neither overrides execute.
ChangeMusicVolume::ChangeMusicVolume() : OptionsAction(Tag) {}

ChangeSoundVolume::ChangeSoundVolume() : OptionsAction(Tag) {}

Quit::Quit() { tagName = Tag; }

void Quit::execute()
{
    ctx().game->quit();
}

QuitAndOpenSurvey::QuitAndOpenSurvey() { tagName = Tag; }

void QuitAndOpenSurvey::execute()
{
    ctx().game->quit();
}

} // namespace gloamery
