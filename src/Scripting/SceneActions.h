#ifndef GLOAMERY_SCENEACTIONS_H
#define GLOAMERY_SCENEACTIONS_H

#include "Scripting/BindableAction.h"
#include "Scripting/ResourceAction.h"

namespace gloamery {

class XmlElement;

class WorldContext;

// Actions that move the player between scenes and chapters, show titles,
// open and close popups, change backgrounds, lights and the pointer, and
// play music and sounds; and the options screen's actions.

// While collected items are still on their way a scene change (and the
// sound that goes with it) is held back, when the configuration asks so.
bool sceneChangeHeldBack(const WorldContext& context);

class ChangeScene : public BindableAction {
public:
    static constexpr const char* Tag = "actChangeScene";
    ChangeScene();
    void execute() override;
};

class ChangeCursor : public ResourceAction {
public:
    static constexpr const char* Tag = "actChangeCursor";
    ChangeCursor();
    void execute() override;
};

class ShowTitle : public Action {
public:
    static constexpr const char* Tag = "actShowTitle";
    ShowTitle();
    bool read(XmlElement* element) override;
    bool write(TiXmlElement* element) override;
    void execute() override;

    std::string title;
};

class ShowErrorTitle : public Action {
public:
    static constexpr const char* Tag = "actShowErrorTitle";
    ShowErrorTitle();
    void execute() override;
};

class ChangeAttachedTitle : public BindableAction {
public:
    static constexpr const char* Tag = "actChangeAttachedTitle";
    ChangeAttachedTitle();
    bool read(XmlElement* element) override;
    void execute() override;

    std::string title;
};

class ChangeFrameBackground : public ResourceAction {
public:
    static constexpr const char* Tag = "actChangeFrameBackground";
    ChangeFrameBackground();
    bool read(XmlElement* element) override;
    void execute() override;

    std::string frameName;
};

class ChangeGlobalLight : public BindableAction {
public:
    static constexpr const char* Tag = "actChangeGlobalLight";
    ChangeGlobalLight();
    bool read(XmlElement* element) override;
    void execute() override;

    float value = 1.0f;
    // Without `value` the frame's light is left as it is.
    bool hasValue = false;
};

class ShowPopup : public BindableAction {
public:
    static constexpr const char* Tag = "actShowPopup";
    ShowPopup();
    void execute() override;
};

class ClosePopup : public BindableAction {
public:
    static constexpr const char* Tag = "actClosePopup";
    ClosePopup();
    void execute() override;
};

// The sound and music kinds: one operation on the named resource of their
// kind, a warning when there is none.
class SoundAction : public ResourceAction {
public:
    void execute() override;

protected:
    SoundAction(const char* tag, const char* attribute, const char* missingWarning);
    // False when the resource is not of the kind.
    virtual bool apply(Resource& resource) = 0;

private:
    const char* missingWarning;
};

class PlayMusic : public SoundAction {
public:
    static constexpr const char* Tag = "actPlayMusic";
    PlayMusic();

protected:
    bool apply(Resource& resource) override;
};

class StopMusic : public SoundAction {
public:
    static constexpr const char* Tag = "actStopMusic";
    StopMusic();

protected:
    bool apply(Resource& resource) override;
};

class PlaySoundEffect : public SoundAction {
public:
    static constexpr const char* Tag = "actPlaySoundEffect";
    PlaySoundEffect();
    void execute() override;

protected:
    bool apply(Resource& resource) override;
};

class LoopSoundEffect : public SoundAction {
public:
    static constexpr const char* Tag = "actLoopSoundEffect";
    LoopSoundEffect();

protected:
    bool apply(Resource& resource) override;
};

class StopSound : public SoundAction {
public:
    static constexpr const char* Tag = "actStopSound";
    StopSound();

protected:
    bool apply(Resource& resource) override;
};

class ChangeChapter : public Action {
public:
    static constexpr const char* Tag = "actChangeChapter";
    ChangeChapter();
    bool read(XmlElement* element) override;
    void execute() override;

    int chapter = -1;
    std::string startSceneName;
};

// The options screen and the menu: kinds with an `item` slot that is bound
// but not consulted, and the plain quit kinds.
class OptionsAction : public BindableAction {
protected:
    explicit OptionsAction(const char* tag);
};

class SaveOptions : public OptionsAction {
public:
    static constexpr const char* Tag = "actSaveOptions";
    SaveOptions();
    void execute() override;
};

class ToggleFullscreen : public OptionsAction {
public:
    static constexpr const char* Tag = "actToggleFullscreen";
    ToggleFullscreen();
    void execute() override;
};

// The options popup turns its sliders into volumes by itself.
class ChangeMusicVolume : public OptionsAction {
public:
    static constexpr const char* Tag = "actChangeMusicVolume";
    ChangeMusicVolume();
};

class ChangeSoundVolume : public OptionsAction {
public:
    static constexpr const char* Tag = "actChangeSoundVolume";
    ChangeSoundVolume();
};

class Quit : public Action {
public:
    static constexpr const char* Tag = "actQuit";
    Quit();
    void execute() override;
};

class QuitAndOpenSurvey : public Action {
public:
    static constexpr const char* Tag = "actQuitAndOpenSurvey";
    QuitAndOpenSurvey();
    void execute() override;
};

} // namespace gloamery

#endif
