#ifndef TESTS_RESOURCES_RESOURCETESTSUPPORT_H
#define TESTS_RESOURCES_RESOURCETESTSUPPORT_H

#include "Game/Game.h"
#include "Lumo/DrawTestSupport.h"
#include "Base/Logger.h"
#include "Lumo/Engine.h"
#include "Lumo/Sound.h"
#include "Resources/ResourceRegistry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include "Base/XmlReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace gloamery;

namespace restest {

using drawtest::drawnBox;
using drawtest::pixelAt;
using drawtest::video;

// A PCM WAV of a quiet tone: 16-bit stereo at 44100 Hz.
inline void writeWav(const TempDir& dir, const std::string& name, double seconds)
{
    const uint32_t frames = static_cast<uint32_t>(seconds * 44100);
    std::string data;
    auto put32 = [&data](uint32_t v) { for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xFF); };
    auto put16 = [&data](uint16_t v) { data += static_cast<char>(v & 0xFF); data += static_cast<char>(v >> 8); };
    data += "RIFF";
    put32(36 + frames * 4);
    data += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(2);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(16);
    data += "data";
    put32(frames * 4);
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t s = static_cast<int16_t>(2000 * std::sin(i * 2 * M_PI * 440 / 44100));
        put16(static_cast<uint16_t>(s));
        put16(static_cast<uint16_t>(s));
    }
    dir.write(name, data);
}

// An animation description over an 8 x 8 sprite sheet of `frames` frames
// side by side (the sheet itself is written too).
inline void writeAnimation(const TempDir& dir, const std::string& name, const std::string& sheet, int frames)
{
    drawtest::writeSolid(dir.file(sheet), 8 * frames, 8, 0xFF20A040u);
    std::string text = "100\n" + std::to_string(frames) + "\n";
    for (int i = 0; i < frames; ++i) text += sheet + "\n" + std::to_string(8 * i) + "\n0\n8\n8\n";
    dir.write(name, text);
}

inline void writeFontDescription(const TempDir& dir, const std::string& name, int size = 18)
{
    dir.write(name, std::string(DEMO_DIR) + "/FONTS/DejaVuSans.ttf\nDejaVu Sans\n" + std::to_string(size) + "\n");
}

// Each test runs in a fresh folder (resource paths are relative to it), on
// the headless software window, with the log written to the folder so that
// the lines a test expects can be read back.
class ResourceFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No screen and no sound card: SDL's dummy drivers, before the engine opens them.
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        drawtest::openWindow(1024, 768);
        video()->ClearScreen();
        inDir = std::make_unique<InDir>(dir.path);
        logger.logFile = dir.file("test.log");
        logger.usingLog = true;
    }
    void TearDown() override
    {
        // The registry's images release their textures from the engine
        // store, which is emptied last.
        drawtest::store()->Clear();
        logger.usingLog = false;
        inDir.reset();
    }

    std::string log() const { return TempDir::readFile(dir.file("test.log")); }
    bool logged(const std::string& line) const { return log().find(line) != std::string::npos; }

    static bool soundWorks() { return !lumo::Engine::Instance()->SoundDevice->noSound; }

    TempDir dir;
    std::unique_ptr<InDir> inDir;
};

// The same, with a game object installed for the loading counters and the
// active chapter.
class RegistryTest : public ResourceFolderTest {
protected:
    void SetUp() override
    {
        ResourceFolderTest::SetUp();
        game = std::make_unique<Game>();
        game->resourceManager = std::make_unique<ResourceRegistry>();
        game->connectContext();
    }
    void TearDown() override
    {
        // The game owns the registry: it goes before the store is emptied.
        game.reset();
        ResourceFolderTest::TearDown();
    }

    ResourceRegistry& registry() { return *game->resourceManager; }

    // Registers the children of a <resources> element given as text.
    bool readList(const std::string& children)
    {
        XmlReader doc;
        doc.parse("<resources>" + children + "</resources>");
        return registry().read(doc.RootElement());
    }

    std::unique_ptr<Game> game;
};

} // namespace restest

#endif
