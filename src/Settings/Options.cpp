/*
 * Keeps the player's volumes, fullscreen flag and window size, loading them from and saving them
 * to an XML file. The defaults are set first and the file named by the configuration then
 * overrides them, after which the music volume is passed to the sound device. Saving builds a new
 * document in memory and replaces the file only once all of it has been printed. Changing a volume
 * field has no audible effect until the matching change method is called.
 */
#include "Settings/Options.h"

#include "Settings/Config.h"
#include "Base/AttributeReader.h"
#include "Base/FtoA.h"
#include "Settings/SettingsFile.h"
#include "Base/Logger.h"
#include "Lumo/Engine.h"
#include "Lumo/FileWriter.h"
#include "Lumo/Math.h"
#include "Lumo/Sound.h"
#include "Resources/ResourceRegistry.h"

#include <cstdlib>
#include <string>
#include <tinyxml.h>

namespace gloamery {

Options::Options(const Config* settings) : config(settings)
{
    init();
}

void Options::init()
{
    musicVolume = 1.0f;
    soundVolume = 1.0f;
    fullscreen = false;
    gameWidth = 1024;
    gameHeight = 768;
    // The result is not needed: when loading fails, the defaults set above remain.
    if (config) loadXML(config->optionsFile.c_str());
    // Comes after loading so that the device gets the player's volume, not the default. Sound
    // effects are not set here because resources is still null during construction.
    changeMusicVolume(1.0f);
}

bool Options::loadXML(const char* filename)
{
    // The false marks the file as optional, so a missing one is logged but not announced on the
    // terminal.
    return loadSettingsFile("Options", filename, *this, false, "the default options are used");
}

bool Options::read(TiXmlElement* e)
{
    if (!e || e->ValueStr() != "options") {
        logger.log(Logger::MessageError, "Options::read() : Couldn't find the options element!");
        return false;
    }
    // Numbers as atof/atoi read them, but never infinite, NaN or overflowed.
    AttributeReader options(e, "Options::read()", AttributeReader::SettingsFile, "Option");
    options.readFloat("musicVolume", musicVolume);
    options.readFloat("soundVolume", soundVolume);
    options.readTrue("fullscreen", fullscreen);
    // The window size is optional.
    AttributeReader size(e, "Options::read()", AttributeReader::Quiet);
    size.readInt("gameWidth", gameWidth);
    size.readInt("gameHeight", gameHeight);
    return true;
}

bool Options::write(TiXmlElement* e)
{
    if (!e) return false;
    char buffer[64];
    // One buffer can serve both volumes because SetAttribute() copies the text before the next
    // conversion overwrites it.
    e->SetAttribute("musicVolume", ftoa(musicVolume, buffer, 3));
    e->SetAttribute("soundVolume", ftoa(soundVolume, buffer, 3));
    e->SetAttribute("fullscreen", fullscreen ? "true" : "false");
    e->SetAttribute("gameWidth", gameWidth);
    e->SetAttribute("gameHeight", gameHeight);
    return true;
}

bool Options::saveXML(const char* filename, std::string* why)
{
    logger.log(Logger::MessageInfo, "Options::saveXML : Saving ", filename);
    // The name comes from the world's configuration: the file must stay in the world's folder.
    std::string refused;
    if (!lumo::isWritableInside(".", filename, &refused)) {
        logger.log(Logger::MessageError, "Options::saveXML() : ", refused);
        if (why) *why = refused;
        return false;
    }
    TiXmlDocument doc;
    // LinkEndChild() takes ownership of the node, so neither this nor the element below is deleted
    // here.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    TiXmlElement* element = new TiXmlElement("options");
    doc.LinkEndChild(element);
    // For this document the printer gives the bytes TiXmlDocument::SaveFile
    // gives: the declaration and the element, each on its own line.
    TiXmlPrinter printer;
    // This reason stands when write() or the printing fails, since writeFileAtomically() has then
    // not run to give its own.
    std::string failed = "the options could not be put into words";
    // The && order keeps the file untouched until the whole text exists.
    bool ok = write(element) && doc.Accept(&printer) && lumo::writeFileAtomically(filename, printer.Str(), &failed);
    if (!ok) {
        logger.log(Logger::MessageError, "Options::saveXML() : Failed to save ", filename, "!");
        logger.log(Logger::MessageError, "Options::saveXML() : ", failed);
        if (why) *why = failed;
        return false;
    }
    logger.log(Logger::MessageInfo, "Options::saveXML() : ", filename, " saved.");
    return true;
}

void Options::changeMusicVolume(float relativeVolume)
{
    lumo::Engine* engine = lumo::Engine::Instance();
    if (!engine->SoundDevice || engine->SoundDevice->noSound) return;
    // musicVolume itself is not changed, so repeated calls do not compound: 0.5 with a relative
    // volume of 0.5 gives 32 each time, and 1.0 brings back 64.
    engine->SoundDevice->SetMusicVolume(lumo::SaturatedInt(static_cast<double>(musicVolume) * 128 * relativeVolume));
}

void Options::changeSoundVolume()
{
    if (resources) resources->changeSoundsVolume(soundVolume);
}

} // namespace gloamery
