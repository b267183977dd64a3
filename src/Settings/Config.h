#ifndef GLOAMERY_CONFIG_H
#define GLOAMERY_CONFIG_H

#include "Base/Readable.h"

#include <list>
#include <string>

namespace gloamery {

struct MedalThresholds;

// The game's tuning, file names and feature switches (config.xml), and the
// pool of lines shown when the player does something useless.
class Config : public SettingsReadable {
public:
    // Reads SETTINGS/config.xml. Profiles live in `saveFolder`; the medal
    // levels and the start scene's name go into the targets given.
    explicit Config(const std::string& saveFolder = std::string(), MedalThresholds* thresholds = nullptr,
                    std::string* activeSceneName = nullptr);
    // The defaults alone, reading no file.
    struct DefaultsOnly {};
    explicit Config(DefaultsOnly);
    void init();
    bool loadXML(const char* filename);
    bool read(TiXmlElement* element) override;
    bool loadErrorMessages(const char* filename);
    bool readErrorMessages(TiXmlElement* element);
    const char* getErrorMessage() const;

    float hintStartPercentage;
    float hintGrowPerSecond;
    float hintGrowPerCollect;
    float sceneFadeSpeed;
    float popupFadeSpeed;
    float itemFadeSpeed;
    int titleTime;
    int sceneBorder;
    float itemMoveSpeed;
    float particleGrowSpeed;
    std::string mainMenuScene;
    std::string gameFile;
    std::string optionsFile;
    std::string logFile;
    bool usingLog;
    std::string usersFile;
    std::string errorMessagesFile;
    int numberOfResources;
    bool pauseUntilItemReachesInventory;
    bool fullscreenAlwaysOnStartup;
    bool enableHintPreview;
    bool skipLogo;
    std::string surveyURL;
    std::string saveFolder;
    MedalThresholds* thresholds;
    std::string* activeSceneName;
    std::list<std::string> errorMessages;
    int errorMessagesCount;

private:
    void setDefaults();
};

} // namespace gloamery

#endif
