#ifndef GLOAMERY_CONFIG_H
#define GLOAMERY_CONFIG_H

#include "Base/Readable.h"

#include <list>
#include <string>

class Game;

// The game's tuning, file names and feature switches (config.xml), and the
// pool of lines shown when the player does something useless.
class Config : public Readable {
public:
    explicit Config(Game* parent);
    void init();
    bool loadXML(const char* filename);
    bool read(TiXmlElement* element) override;
    bool loadErrorMessages(const char* filename);
    bool readErrorMessages(TiXmlElement* element);
    const char* getErrorMessage();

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
    Game* parentGame;
    std::list<std::string> errorMessages;
    int errorMessagesCount;
};

#endif
