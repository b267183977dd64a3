#include "Settings/Config.h"

#include "Base/AttributeReader.h"
#include "Settings/MedalThresholds.h"
#include "Settings/SettingsFile.h"
#include "Base/Logger.h"
#include "Base/WorldFile.h"

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <tinyxml.h>

namespace {

void warnMissing(const char* name)
{
    logger.log(Logger::MessageWarning, "Config::read() : Attribute '", name,
               "' not found. Using default values.");
}

bool readFloat(TiXmlElement* e, const char* name, float& out)
{
    const char* v = e->Attribute(name);
    if (!v) { warnMissing(name); return false; }
    bool exact;
    out = AttributeReader::parseFloat(v, exact);
    return true;
}

bool readInt(TiXmlElement* e, const char* name, int& out)
{
    const char* v = e->Attribute(name);
    if (!v) { warnMissing(name); return false; }
    bool exact;
    out = AttributeReader::parseInt(v, exact);
    return true;
}

bool readString(TiXmlElement* e, const char* name, std::string& out)
{
    const char* v = e->Attribute(name);
    if (!v) { warnMissing(name); return false; }
    out = v;
    return true;
}

bool readBool(TiXmlElement* e, const char* name, bool& out)
{
    const char* v = e->Attribute(name);
    if (!v) { warnMissing(name); return false; }
    out = std::string(v) == "true";
    AttributeReader::checkBoolean(e, "Config::read()", name, v, out);
    return true;
}

// Medal thresholds go straight into the game; absent ones are left alone.
// Seconds whose milliseconds do not fit stop at the limit rather than wrap.
void readThreshold(TiXmlElement* e, const char* name, int& field, int factor)
{
    const char* v = e->Attribute(name);
    if (!v) return;
    bool exact;
    long long ms = static_cast<long long>(AttributeReader::parseInt(v, exact)) * factor;
    field = ms > INT_MAX ? INT_MAX : ms < INT_MIN ? INT_MIN : static_cast<int>(ms);
}

} // namespace

Config::Config(const std::string& folder, MedalThresholds* medals, std::string* startScene)
    : saveFolder(folder), thresholds(medals), activeSceneName(startScene)
{
    try {
        init();
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Config::Config() : ", e.what());
    }
}

void Config::init()
{
    try {
        hintStartPercentage = 100.0f;
        hintGrowPerSecond = 1.0f;
        hintGrowPerCollect = 10.0f;
        sceneFadeSpeed = 0.05f;
        popupFadeSpeed = 0.05f;
        itemFadeSpeed = 0.05f;
        titleTime = 3000;
        sceneBorder = 32;
        itemMoveSpeed = 30.0f;
        particleGrowSpeed = 0.05f;
        mainMenuScene = "mainMenu";
        gameFile = "SETTINGS/game.xml";
        optionsFile = "SETTINGS/options.xml";
        logFile = "SETTINGS/halvane.log";
        usingLog = false;
        usersFile = saveFolder + "users.xml";
        errorMessagesFile = "SETTINGS/errorMessages.xml";
        numberOfResources = 0;
        pauseUntilItemReachesInventory = true;
        fullscreenAlwaysOnStartup = true;
        enableHintPreview = false;
        skipLogo = false;
        surveyURL = "";
        errorMessages.clear();
        errorMessagesCount = 0;
        loadXML("SETTINGS/config.xml");
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Config::init() : ", e.what());
    }
}

bool Config::loadXML(const char* filename)
{
    return loadSettingsFile("Config", filename, *this, true, "the game runs on its default settings");
}

bool Config::read(TiXmlElement* e)
{
    try {
        if (!e || e->ValueStr() != "config") {
            logger.log(Logger::MessageError, "Config::read() : Couldn't find the config element!");
            return false;
        }
        if (thresholds) {
            MedalThresholds* g = thresholds;
            const struct { const char* name; int* field; int factor; } thresholds[] = {
                {"finishedMinigames1", &g->finishedMinigames1, 1},
                {"finishedMinigames2", &g->finishedMinigames2, 1},
                {"finishedMinigames3", &g->finishedMinigames3, 1},
                {"hoItemsFoundNumber1", &g->hoItemsFoundNumber1, 1},
                {"hoItemsFoundNumber2", &g->hoItemsFoundNumber2, 1},
                {"hoItemsFoundNumber3", &g->hoItemsFoundNumber3, 1},
                {"hoItemsFoundTime1", &g->hoItemsFoundTime1, 1000},
                {"hoItemsFoundTime2", &g->hoItemsFoundTime2, 1000},
                {"hoItemsFoundTime3", &g->hoItemsFoundTime3, 1000},
                {"chapterHintUsage1", &g->chapterHintUsage1, 1},
                {"chapterHintUsage2", &g->chapterHintUsage2, 1},
                {"chapterHintUsage3", &g->chapterHintUsage3, 1},
                {"hoSceneHintsUsed1", &g->hoSceneHintsUsed1, 1},
                {"hoSceneHintsUsed2", &g->hoSceneHintsUsed2, 1},
                {"hoSceneHintsUsed3", &g->hoSceneHintsUsed3, 1},
                {"chapterTimeSpent1", &g->chapterTimeSpent1, 1000},
                {"chapterTimeSpent2", &g->chapterTimeSpent2, 1000},
                {"chapterTimeSpent3", &g->chapterTimeSpent3, 1000},
                {"hoScenesInRowNumber1", &g->hoScenesInRowNumber1, 1},
                {"hoScenesInRowNumber2", &g->hoScenesInRowNumber2, 1},
                {"hoScenesInRowNumber3", &g->hoScenesInRowNumber3, 1},
                {"hoScenesInRowTime1", &g->hoScenesInRowTime1, 1000},
                {"hoScenesInRowTime2", &g->hoScenesInRowTime2, 1000},
                {"hoScenesInRowTime3", &g->hoScenesInRowTime3, 1000},
                {"hoSceneFinishedIn1", &g->hoSceneFinishedIn1, 1000},
                {"hoSceneFinishedIn2", &g->hoSceneFinishedIn2, 1000},
                {"hoSceneFinishedIn3", &g->hoSceneFinishedIn3, 1000},
            };
            for (const auto& t : thresholds) readThreshold(e, t.name, *t.field, t.factor);
        }

        readFloat(e, "hintStartPercentage", hintStartPercentage);
        readFloat(e, "hintGrowPerSecond", hintGrowPerSecond);
        readFloat(e, "hintGrowPerCollect", hintGrowPerCollect);
        readFloat(e, "sceneFadeSpeed", sceneFadeSpeed);
        readFloat(e, "popupFadeSpeed", popupFadeSpeed);
        readFloat(e, "itemFadeSpeed", itemFadeSpeed);
        readInt(e, "titleTime", titleTime);
        readInt(e, "sceneBorder", sceneBorder);
        readFloat(e, "itemMoveSpeed", itemMoveSpeed);
        readFloat(e, "particleGrowSpeed", particleGrowSpeed);
        readString(e, "mainMenuScene", mainMenuScene);
        readString(e, "gameFile", gameFile);
        readString(e, "logFile", logFile);
        readString(e, "optionsFile", optionsFile);
        // Whatever the attribute says, profiles live in the save folder.
        if (!e->Attribute("usersFile")) warnMissing("usersFile");
        usersFile = saveFolder + "users.xml";
        const char* log = e->Attribute("usingLog");
        usingLog = log && std::string(log) == "true";
        AttributeReader::checkBoolean(e, "Config::read()", "usingLog", log, usingLog);
        readString(e, "errorMessagesFile", errorMessagesFile);
        if (activeSceneName) readString(e, "activeSceneName", *activeSceneName);
        else if (!e->Attribute("activeSceneName")) warnMissing("activeSceneName");
        readInt(e, "numberOfResources", numberOfResources);
        readBool(e, "pauseUntilItemReachesInventory", pauseUntilItemReachesInventory);
        readBool(e, "fullscreenAlwaysOnStartup", fullscreenAlwaysOnStartup);
        readBool(e, "enableHintPreview", enableHintPreview);
        readBool(e, "skipLogo", skipLogo);
        readString(e, "surveyURL", surveyURL);

        loadErrorMessages(errorMessagesFile.c_str());
        return true;
    } catch (const std::exception& ex) {
        logger.log(Logger::MessageError, "Config::read() : ", ex.what());
    }
    return false;
}

bool Config::loadErrorMessages(const char* filename)
{
    try {
        logger.log(Logger::MessageInfo, "Config::loadErrorMessages : Loading ", filename);
        TiXmlDocument doc;
        std::string error;
        if (!WorldFile::parse(filename, doc, error)) {
            logger.log(Logger::MessageError, "Config::loadErrorMessages() : '", filename, "' ", error);
            logger.log(Logger::MessageError, "Config::loadErrorMessages() : Failed to load ",
                       filename, "!");
            return false;
        }
        logger.log(Logger::MessageInfo, "Config::loadErrorMessages() : ", filename, " loaded.");
        TiXmlElement* root = doc.RootElement();
        if (!root) {
            logger.log(Logger::MessageError, "Config::loadErrorMessages() : Invalid root element!");
            return false;
        }
        return readErrorMessages(root);
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Config::loadErrorMessages() : ", e.what());
    }
    return false;
}

bool Config::readErrorMessages(TiXmlElement* e)
{
    try {
        if (!e || e->ValueStr() != "errorMessages") {
            logger.log(Logger::MessageError,
                       "Config::readErrorMessages() : Couldn't find the 'errorMessages' element!");
            return false;
        }
        for (TiXmlElement* m = e->FirstChildElement("message"); m; m = m->NextSiblingElement("message")) {
            const char* v = m->Attribute("value");
            if (v) {
                errorMessages.push_back(v);
                ++errorMessagesCount;
            } else {
                logger.log(Logger::MessageWarning, "Attribute 'value' not found. Skipping...");
            }
        }
        return true;
    } catch (const std::exception& ex) {
        logger.log(Logger::MessageError, "Config::readErrorMessages() : ", ex.what());
    }
    return false;
}

const char* Config::getErrorMessage() const
{
    try {
        if (errorMessagesCount <= 0 || errorMessages.empty()) return nullptr;
        int index = std::rand() % errorMessagesCount;
        auto it = errorMessages.begin();
        std::advance(it, index);
        return it->c_str();
    } catch (const std::exception& e) {
        logger.log(Logger::MessageError, "Config::getErrorMessage() : ", e.what());
    }
    return nullptr;
}
