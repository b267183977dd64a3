/*
 * Turns the game's progress into JSON text and puts it in a file. write() calls build() for the
 * object, writes the text to a temporary file beside the target and renames it into place, so a
 * failed write leaves an earlier dump as it was.
 */
#include "Game/StateDump.h"

#include "Game/Game.h"
#include "Lumo/Clock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace StateDump {

// The ordered type keeps the keys in the order they are added here, so dumps of two runs can be
// compared line by line.
nlohmann::ordered_json build(const Game& g)
{
    using nlohmann::ordered_json;
    ordered_json j;
    j["pass"] = g.passCount;
    j["clock"] = lumo::Clock::Ticks();
    j["activeChapter"] = g.activeChapter;

    ordered_json achievements = ordered_json::array();
    for (bool a : g.achievements) achievements.push_back(a);
    j["achievements"] = achievements;

    ordered_json stats;
    stats["chapterHintUsage"] = g.chapterHintUsage;
    stats["chapterTimeSpent"] = g.chapterTimeSpent;
    stats["eyesFound"] = g.eyesFound;
    auto array = [](const auto& values) {
        ordered_json a = ordered_json::array();
        for (const auto& v : values) a.push_back(v);
        return a;
    };
    stats["finishedMinigame"] = array(g.finishedMinigame);
    stats["minigameSkipped"] = array(g.minigameSkipped);
    stats["minigameTimeLeft"] = array(g.minigameTimeLeft);
    stats["timeSinceHoFinished"] = array(g.timeSinceHoFinished);
    j["stats"] = stats;
    return j;
}

bool write(const Game& game, const std::string& path, std::string& error)
{
    std::string text = build(game).dump(2) + "\n";
    std::string temp = path + ".tmp";
    {
        // The block around the stream closes it before the rename.
        std::ofstream out(temp.c_str(), std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write '" + path + "': " + std::strerror(errno);
            return false;
        }
        out << text;
        // Flushing brings out errors that buffering may have held back, before the temporary file
        // replaces anything.
        if (!out.flush()) {
            error = "cannot write '" + path + "'";
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace StateDump
