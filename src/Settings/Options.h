#ifndef GLOAMERY_OPTIONS_H
#define GLOAMERY_OPTIONS_H

#include "Base/Readable.h"

#include <string>

namespace gloamery {

class Config;
class ResourceRegistry;

// The player's volumes, fullscreen flag and window size (options.xml).
class Options : public SettingsReadable {
public:
    // Reads the options file the configuration names (defaults without one).
    explicit Options(const Config* config = nullptr);
    void init();
    bool loadXML(const char* filename);
    bool read(TiXmlElement* element) override;
    bool write(TiXmlElement* element);
    // False when the file could not be written (it keeps what it had);
    // `why` (when given) then says why.
    bool saveXML(const char* filename, std::string* why = nullptr);
    void changeMusicVolume(float relativeVolume);
    void changeSoundVolume();

    float musicVolume;
    float soundVolume;
    bool fullscreen;
    const Config* config;
    // Whose sound effects changeSoundVolume sets; none until the game has one.
    ResourceRegistry* resources = nullptr;
    int gameWidth;
    int gameHeight;
};

} // namespace gloamery

#endif
