// config.xml, options.xml and errorMessages.xml on any text; the first byte
// picks the file.
#include "FuzzSupport.h"

#include "Game/Game.h"
#include "Settings/Config.h"
#include "Settings/Options.h"

using namespace gloamery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    static const char* const files[] = {"SETTINGS/config.xml", "SETTINGS/options.xml", "SETTINGS/errorMessages.xml"};
    fuzz::worldFolder();
    const char* file = files[data[0] % 3];
    // Written before game() so that on the first input the game starts with this file in place; on
    // later inputs it is already running, and the Config and Options made below meet the new
    // bytes.
    fuzz::writeWorldFile(file, data + 1, size - 1);
    Game& game = fuzz::game();
    Config config(fuzz::worldFolder() + "/save/", &game.thresholds, &game.progress.activeSceneName);
    config.getErrorMessage();
    Options options(&config);
    options.changeSoundVolume();
    options.saveXML(config.optionsFile.c_str());
    // Emptied so that the next input, which may pick another file, does not meet these bytes too.
    fuzz::writeWorldFile(file, reinterpret_cast<const uint8_t*>(""), 0);
    return 0;
}
