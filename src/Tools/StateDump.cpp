/*
 * Turns the running game's state into one JSON object and writes it to a file as text. build()
 * only reads the game; it gathers frames and items through the helpers and refers to related
 * objects by name instead of nesting them. Keys appear in the order they are assigned here, so
 * moving a line changes the output.
 */
#include "Tools/StateDump.h"

#include "World/Frame.h"
#include "Game/Game.h"
#include "World/Item.h"
#include "World/Scene.h"
#include "World/Variable.h"
#include "Lumo/Clock.h"
#include "Lumo/FileWriter.h"
#include "Resources/Resource.h"

namespace StateDump {

namespace {

nlohmann::ordered_json point(const lumo::Point2d& p) { return nlohmann::ordered_json::array({p.X, p.Y}); }

// Pre-order: the frame, then its children.
void addFrames(nlohmann::ordered_json& list, const Frame* frame)
{
    nlohmann::ordered_json f;
    f["name"] = frame->name;
    f["kind"] = frame->kindName();
    // A default-made ordered_json is JSON null, so a top frame has the key with null instead of
    // lacking it.
    f["parent"] = frame->parentFrame ? nlohmann::ordered_json(frame->parentFrame->name) : nlohmann::ordered_json();
    f["hidden"] = frame->hidden;
    f["position"] = point(frame->position);
    f["globalLight"] = frame->globalLight;
    list.push_back(f);
    for (const Frame* child : frame->frames) addFrames(list, child);
}

nlohmann::ordered_json itemJson(const Item* item)
{
    using nlohmann::ordered_json;
    ordered_json i;
    i["name"] = item->name;
    i["type"] = item->type;
    i["frame"] = item->parentFrame ? ordered_json(item->parentFrame->name) : ordered_json();
    i["hidden"] = item->hidden;
    i["position"] = point(item->position);
    i["angle"] = item->angle;
    i["z"] = item->z;
    // The resource name is asked for only when there is an image; otherwise the entry is null.
    i["image"] = item->image ? ordered_json(item->imageResourceName()) : ordered_json();
    i["scale"] = item->scale;
    i["transparency"] = item->transparency;
    i["inInventory"] = item->inInventory;
    i["collected"] = item->collected;
    i["revealed"] = item->revealed;
    i["dead"] = item->dead;
    i["hintable"] = item->hintable;
    i["inactive"] = item->inactive;
    i["moving"] = item->moving;
    return i;
}

} // namespace

nlohmann::ordered_json build(const Game& g)
{
    using nlohmann::ordered_json;
    ordered_json j;
    j["pass"] = g.passCount;
    j["clock"] = lumo::Clock::Ticks();
    j["activeScene"] = g.activeScene ? ordered_json(g.activeScene->name) : ordered_json();
    j["activeChapter"] = g.activeChapter;

    // Starting from array() makes an empty game give [] where a default-made value would give
    // null.
    ordered_json variables = ordered_json::array();
    // The inner braces are pairs that begin with a string, which the library turns into an object
    // such as {"name": "door", "value": 1}.
    for (const Variable* v : g.variables) variables.push_back({{"name", v->name}, {"value", v->value}});
    j["variables"] = variables;
    ordered_json frames = ordered_json::array();
    for (const Frame* f : g.frames) addFrames(frames, f);
    j["frames"] = frames;
    ordered_json items = ordered_json::array();
    for (const Item* i : g.allItems) items.push_back(itemJson(i));
    j["items"] = items;
    j["cursor"] = g.cursor ? ordered_json(g.cursor->name) : ordered_json();

    ordered_json achievements = ordered_json::array();
    for (bool a : g.achievements) achievements.push_back(a);
    j["achievements"] = achievements;

    ordered_json stats;
    stats["chapterHintUsage"] = g.chapterHintUsage;
    stats["chapterTimeSpent"] = g.chapterTimeSpent;
    stats["eyesFound"] = g.eyesFound;
    // Copies the elements one by one, so it accepts whatever container a range-based for can walk.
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
    // The 2 is the indent for each level. Names must be valid UTF-8, because dump() throws on
    // other bytes instead of filling error.
    return lumo::writeFileAtomically(path, build(game).dump(2) + "\n", &error);
}

} // namespace StateDump
