#ifndef GLOAMERY_OPTIONS_H
#define GLOAMERY_OPTIONS_H

#include "Base/Readable.h"

class Game;

// The player's volumes, fullscreen flag and window size (options.xml).
class Options : public Readable {
public:
    explicit Options(Game* parent);
    void init();
    bool loadXML(const char* filename);
    bool read(TiXmlElement* element) override;
    bool write(TiXmlElement* element);
    bool saveXML(const char* filename);
    void changeMusicVolume(float relativeVolume);
    void changeSoundVolume();

    float musicVolume;
    float soundVolume;
    bool fullscreen;
    Game* parentGame;
    int gameWidth;
    int gameHeight;
};

#endif
