/*
 * Holds the game's settings: built-in defaults first, then whatever config.xml overrides. Loading
 * passes through loadSettingsFile(), which parses the file and calls back into read(); that fills
 * the fields, sends medal levels and the start scene's name to the caller's targets, and finally
 * loads the pool of messages from the file just named. The order matters, because an absent
 * attribute keeps what setDefaults() put there. If config.xml cannot be loaded, read() is not
 * reached and the message pool stays empty.
 */
#include "Settings/Config.h"

#include "Base/Guarded.h"
#include "Base/AttributeReader.h"
#include "Settings/MedalThresholds.h"
#include "Settings/SettingsFile.h"
#include "Base/Logger.h"
#include "Base/WorldFile.h"

#include <climits>
#include <cstdlib>
#include <tinyxml.h>

namespace gloamery {

// Both pointers are merely stored and may be null, in which case read() skips their targets; when
// given, they must outlive any later read(). The folder has to be set before init() runs, since
// setDefaults() builds the path of the users file from it.
Config::Config(const std::string& folder, MedalThresholds* medals, std::string* startScene)
    : saveFolder(folder), thresholds(medals), activeSceneName(startScene)
{
    init();
}

// The save folder is empty here, so usersFile becomes plain "users.xml".
Config::Config(DefaultsOnly) : thresholds(nullptr), activeSceneName(nullptr) { setDefaults(); }

void Config::init()
{
    // Must come before loading: read() overwrites only what the file gives, and this also empties
    // the message pool, so that calling init() again does not add the same messages twice.
    setDefaults();
    loadXML("SETTINGS/config.xml");
}

void Config::setDefaults()
{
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
    // The two parts are joined as they are, so the folder must end with its own separator:
    // "saves/" gives "saves/users.xml", while "saves" would give "savesusers.xml".
    usersFile = saveFolder + "users.xml";
    errorMessagesFile = "SETTINGS/errorMessages.xml";
    numberOfResources = 0;
    pauseUntilItemReachesInventory = true;
    fullscreenAlwaysOnStartup = true;
    enableHintPreview = false;
    skipLogo = false;
    surveyURL = "";
    // The list and its count are reset together because getErrorMessage() picks by the count and
    // walks the list.
    errorMessages.clear();
    errorMessagesCount = 0;
}

bool Config::loadXML(const char* filename)
{
    // The true marks the file as required, so a missing one is also announced on the terminal.
    // Passing *this makes the loader call read() with the root element.
    return loadSettingsFile("Config", filename, *this, true, "the game runs on its default settings");
}

bool Config::read(TiXmlElement* e)
{
    // The null test comes first because the loader passes on the document's root unchecked.
    if (!e || e->ValueStr() != "config") {
        logger.log(Logger::MessageError, "Config::read() : Couldn't find the config element!");
        return false;
    }
    if (thresholds) {
        // The table below reuses the member's name and hides it from its own declaration onwards,
        // so the pointer is copied to g first.
        MedalThresholds* g = thresholds;
        // Each row ties an attribute to its field and to the factor that turns the file's unit
        // into the stored one: 1 for counts, 1000 for times given in seconds and kept in
        // milliseconds.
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
        // Medal thresholds go straight into the game; absent ones are left
        // alone. Seconds whose milliseconds do not fit stop at the limit
        // rather than wrap.
        AttributeReader medals(e, "Config::read()", AttributeReader::Quiet);
        for (const auto& t : thresholds) {
            int value = 0;
            if (!medals.readInt(t.name, value)) continue;
            // Multiplying in 64 bits lets the limits be tested afterwards: 90 seconds become
            // 90000, while 3000000 seconds would be 3000000000 and are stored as 2147483647.
            const long long ms = static_cast<long long>(value) * t.factor;
            *t.field = ms > INT_MAX ? INT_MAX : ms < INT_MIN ? INT_MIN : static_cast<int>(ms);
        }
    }

    AttributeReader attributes(e, "Config::read()", AttributeReader::SettingsFile);
    attributes.readFloat("hintStartPercentage", hintStartPercentage);
    attributes.readFloat("hintGrowPerSecond", hintGrowPerSecond);
    attributes.readFloat("hintGrowPerCollect", hintGrowPerCollect);
    attributes.readFloat("sceneFadeSpeed", sceneFadeSpeed);
    attributes.readFloat("popupFadeSpeed", popupFadeSpeed);
    attributes.readFloat("itemFadeSpeed", itemFadeSpeed);
    attributes.readInt("titleTime", titleTime);
    attributes.readInt("sceneBorder", sceneBorder);
    attributes.readFloat("itemMoveSpeed", itemMoveSpeed);
    attributes.readFloat("particleGrowSpeed", particleGrowSpeed);
    attributes.readString("mainMenuScene", mainMenuScene);
    attributes.readString("gameFile", gameFile);
    attributes.readString("logFile", logFile);
    attributes.readString("optionsFile", optionsFile);
    // Whatever the attribute says, profiles live in the save folder.
    attributes.expect("usersFile");
    usersFile = saveFolder + "users.xml";
    // Absent, the log is simply off.
    const char* log = AttributeReader(e, "Config::read()", AttributeReader::Quiet).text("usingLog");
    // Only the exact text "true" turns the log on; "True" or "1" leave it off. The null test must
    // stay in front, as a std::string cannot be built from a null pointer.
    usingLog = log && std::string(log) == "true";
    attributes.checkFlag("usingLog", log, usingLog);
    attributes.readString("errorMessagesFile", errorMessagesFile);
    // With no target for the scene's name, the attribute is named to the reader but its value is
    // stored nowhere.
    if (activeSceneName) attributes.readString("activeSceneName", *activeSceneName);
    else attributes.expect("activeSceneName");
    attributes.readInt("numberOfResources", numberOfResources);
    attributes.readTrue("pauseUntilItemReachesInventory", pauseUntilItemReachesInventory);
    attributes.readTrue("fullscreenAlwaysOnStartup", fullscreenAlwaysOnStartup);
    attributes.readTrue("enableHintPreview", enableHintPreview);
    attributes.readTrue("skipLogo", skipLogo);
    attributes.readString("surveyURL", surveyURL);

    // Has to follow the reading of errorMessagesFile, which chooses the file. The result is
    // ignored on purpose of the return value below: a failed message file leaves the pool empty,
    // yet the configuration still counts as read.
    loadErrorMessages(errorMessagesFile.c_str());
    return true;
}

bool Config::loadErrorMessages(const char* filename)
{
    return guarded("Config::loadErrorMessages", false, [&] {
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
        // The messages point to nothing in the document, which is destroyed on leaving this block;
        // readErrorMessages() stores copies of the texts.
        return readErrorMessages(root);
    });
}

bool Config::readErrorMessages(TiXmlElement* e)
{
    if (!e || e->ValueStr() != "errorMessages") {
        logger.log(Logger::MessageError,
                   "Config::readErrorMessages() : Couldn't find the 'errorMessages' element!");
        return false;
    }
    // Only direct children named "message" are visited. They are added to what the pool already
    // holds, so loading a second file extends it.
    for (TiXmlElement* m = e->FirstChildElement("message"); m; m = m->NextSiblingElement("message")) {
        const char* v = AttributeReader(m, "Config::readErrorMessages()", AttributeReader::Quiet).text("value");
        if (v) {
            errorMessages.push_back(v);
            // Kept in step with the list by hand: whoever adds or removes a message must change
            // both.
            ++errorMessagesCount;
        } else {
            logger.log(Logger::MessageWarning, "Attribute 'value' not found. Skipping...");
        }
    }
    return true;
}

const char* Config::getErrorMessage() const
{
    // An empty pool answers null, so callers must test the result before using it as text.
    if (errorMessagesCount <= 0 || errorMessages.empty()) return nullptr;
    // With 3 messages the remainder is 0, 1 or 2, so the index stays inside the list as long as
    // the count does not exceed its size.
    int index = std::rand() % errorMessagesCount;
    auto it = errorMessages.begin();
    // A std::list has no access by index, so the iterator is stepped forward one node at a time.
    std::advance(it, index);
    // The pointer leads into the stored string and is valid only until that message is removed,
    // for example by setDefaults() clearing the pool.
    return it->c_str();
}

} // namespace gloamery
