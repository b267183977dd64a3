/*
 * Runs the author's tools in three steps: input() toggles the views and notes requests,
 * afterUpdate() carries the requests out, and draw() lays the views and the latest message over
 * the game. Reloading, gathering and changing scene wait in m_Reload, m_Gather and m_EnterScene,
 * since they change the world; a screenshot is taken at once. When several requests are waiting,
 * the reload goes first, so a scene's name is looked up in the world as it then stands. Messages
 * expire by the session's pass count.
 */
#include "Authoring/AuthorTools.h"

#include "Lumo/Trace.h"
#include "Base/Diagnostics.h"
#include "Base/Notice.h"
#include "Game/Game.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Resources/ResourceRegistry.h"
#include "Settings/Config.h"
#include "Authoring/WorldCheck.h"
#include "World/Scene.h"

#include <ctime>
#include <sys/stat.h>

namespace gloamery {

namespace {

// Consumes the release: the key is set to Up, so code that reads the same input afterwards does
// not act on it again.
bool takeKey(lumo::Input& in, lumo::Keys::Key key)
{
    if (!in.WasKeyReleased(key)) return false;
    in.m_Keystates[key] = lumo::KeyState::Up;
    return true;
}

// True for a folder as well as a file; if stat fails for whatever reason, the path counts as free.
bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

AuthorTools::AuthorTools(Game& game, bool authoring) : m_Game(game), m_Authoring(authoring) {}

// Built anew at each call, so the names follow the world after a reload.
std::vector<std::string> AuthorTools::sceneNames() const
{
    std::vector<std::string> names;
    for (const Scene* scene : m_Game.scenes()) names.push_back(scene->name);
    return names;
}

// The first match wins if two scenes share a name. The pointer belongs to the running world, so
// requests keep the name and resolve it late.
Scene* AuthorTools::sceneNamed(const std::string& name) const
{
    for (Scene* scene : m_Game.scenes())
        if (scene->name == name) return scene;
    return nullptr;
}

// Only notes the name; the switch happens in afterUpdate(), which does so in authoring mode alone.
bool AuthorTools::enterAtStart(const std::string& name, std::string& error)
{
    if (sceneNamed(name)) {
        m_EnterScene = name;
        return true;
    }
    std::string list;
    for (const std::string& scene : sceneNames()) list += (list.empty() ? "" : ", ") + scene;
    error = "--scene: the world has no scene '" + name + "'; its scenes are " + (list.empty() ? "none" : list);
    return false;
}

// Replaces the message before it and restarts its time on the screen.
void AuthorTools::say(const std::string& text)
{
    m_Message = text;
    m_MessagePass = m_Game.session.passCount;
}

void AuthorTools::input()
{
    lumo::Input* in = m_Game.lumoEngineInstance ? m_Game.lumoEngineInstance->InputDevice : nullptr;
    if (!in) return;
    // Stands before the authoring check because F12 works in every run.
    if (takeKey(*in, lumo::Keys::F12)) screenshot();
    if (!m_Authoring) return;
    // The list takes its keys and clicks before anything else sees them.
    if (m_Scenes.open) {
        // An empty result means that nothing was chosen, and an earlier request is then kept.
        const std::string chosen = m_Scenes.handle(*in, sceneNames());
        if (!chosen.empty()) m_EnterScene = chosen;
    }
    if (takeKey(*in, lumo::Keys::F1)) m_Hotspots.shown = !m_Hotspots.shown;
    if (takeKey(*in, lumo::Keys::F2)) {
        if (m_Scenes.open) m_Scenes.open = false;
        else m_Scenes.show(sceneNames(), m_Game.session.activeScene ? m_Game.session.activeScene->name : "");
    }
    if (takeKey(*in, lumo::Keys::F3)) m_State.shown = !m_State.shown;
    if (takeKey(*in, lumo::Keys::F5)) m_Reload = true;
    if (takeKey(*in, lumo::Keys::F8)) m_Gather = true;
}

void AuthorTools::afterUpdate()
{
    if (!m_Authoring) return;
    if (m_Reload) {
        // Each flag is cleared before its work, so one key press leads to one run.
        m_Reload = false;
        reload();
    }
    if (m_Gather) {
        m_Gather = false;
        m_Game.gatherAllItemsOnScene();
        ++m_Gathered;
        say("F8: the scene's items are gathered");
    }
    if (!m_EnterScene.empty()) {
        // The name is passed by reference to the member itself, so it may be cleared only after
        // the call. It is cleared even if no scene was found, so a failed request is not repeated.
        enterScene(m_EnterScene);
        m_EnterScene.clear();
    }
    // Comes last, so that the panel sees the state after the changes above.
    m_State.track(m_Game);
}

// An unknown scene, or the one already active, is left alone without a message.
void AuthorTools::enterScene(const std::string& name)
{
    Scene* scene = sceneNamed(name);
    if (!scene || scene == m_Game.session.activeScene) return;
    // A scene of another chapter needs that chapter's pictures, as a change
    // of chapter loads them (without its click-to-continue screen).
    if (scene->chapter > 0 && scene->chapter != m_Game.progress.activeChapter) {
        // Set before the resources are cleared and loaded, so that the loading runs under the new
        // chapter. Scenes with chapter 0 keep the current one.
        m_Game.progress.activeChapter = scene->chapter;
        m_Game.emptyParticleSystems();
        if (m_Game.resourceManager) {
            m_Game.resourceManager->clearResources();
            m_Game.resourceManager->loadMissingResources();
        }
        m_Game.recenterPopups();
    }
    m_Game.translateScene(scene);
    say("F2: entering the scene '" + name + "'");
}

void AuthorTools::screenshot()
{
    lumo::Graphics* video = m_Game.lumoEngineInstance ? m_Game.lumoEngineInstance->VideoDevice : nullptr;
    if (!video) return;
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local time cannot be had, the stamp stays empty and the loop below still finds a free
    // name.
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    const std::string base = m_Game.session.saveFolder + "screenshot-" + stamp;
    std::string path = base + ".png";
    // Two shots within one second would share a name; the second gets "-2", the third "-3".
    for (int n = 2; exists(path); ++n) path = base + "-" + std::to_string(n) + ".png";
    std::string why;
    if (!video->MakeScreenshot(path.c_str(), &why)) {
        lumo::Trace::notice("the screenshot could not be saved: " + why);
        return;
    }
    m_Screenshots.push_back(path);
    lumo::Trace::notice("screenshot saved: " + path);
}

// Checks the files first and touches the running world only if they can be read. The problems of
// the last attempt, refused or not, stay for describe().
void AuthorTools::reload()
{
    if (!m_Game.config) return;
    const std::string gameFile = m_Game.config->gameFile, menu = m_Game.config->mainMenuScene;
    // Read as the checker does first: a world that no longer reads stays as it
    // runs. (The configuration's new game's scene counts as reached, as there.)
    std::string firstScene;
    { Config fresh(std::string(), nullptr, &firstScene); }
    WorldCheck check;
    check.firstScene = firstScene;
    check.run(gameFile, menu);
    m_ReloadProblems.clear();
    if (!check.readable()) {
        ++m_ReloadsRefused;
        for (const std::string& line : check.reportLines()) {
            m_ReloadProblems.push_back(line);
            lumo::Trace::notice("F5: " + line);
        }
        lumo::Trace::notice("F5: the world's files do not read as a world; the world running stays as it was");
        say("F5: not read again (see the terminal): the world running stays");
        return;
    }
    std::vector<Diagnostics::Report> heard;
    // The handler holds a reference to the local list, so it must be removed again before this
    // method returns.
    Diagnostics::install([&heard](const Diagnostics::Report& r) { heard.push_back(r); });
    const bool entered = m_Game.reloadWorld();
    Diagnostics::install(nullptr);
    // Adds what the loader reported, so that the lines and the summary below cover both the check
    // and the real load.
    check.addLoaderReports(heard);
    ++m_Reloads;
    for (const std::string& line : check.reportLines()) {
        m_ReloadProblems.push_back(line);
        lumo::Trace::notice("F5: " + line);
    }
    lumo::Trace::notice("F5: the world is read again: " + check.summary());
    // Without a scene to enter the game cannot go on, so it quits instead of showing the message.
    if (!entered) {
        lumo::Trace::notice("F5: the world read again has no scene to enter; the game ends");
        m_Game.quit();
        return;
    }
    say("F5: the world is read again (" + check.summary() + ")");
}

void AuthorTools::draw()
{
    if (!m_Authoring) return;
    // With 240 passes, a message from pass 1000 is last drawn in pass 1239.
    const bool message = !m_Message.empty() && m_Game.session.passCount - m_MessagePass < MessagePasses;
    if (!m_Hotspots.shown && !m_Scenes.open && !m_State.shown && !message) return;
    // If the pen cannot begin, nothing is drawn and end() is not called.
    if (!m_Pen.begin()) return;
    m_Hotspots.draw(m_Pen, m_Game);
    m_State.draw(m_Pen, m_Game);
    m_Scenes.draw(m_Pen, sceneNames(), m_Game.session.activeScene ? m_Game.session.activeScene->name : "");
    if (message) m_Pen.label(m_Message, 4.0f, 610.0f, 0xFFFFE080u);
    m_Pen.end();
}

nlohmann::ordered_json AuthorTools::describe() const
{
    using nlohmann::ordered_json;
    // The same test as in draw(), so the dump gives null once the message has left the screen.
    const bool message = !m_Message.empty() && m_Game.session.passCount - m_MessagePass < MessagePasses;
    return {{"hotspots", m_Hotspots.describe(m_Game)},
            {"scenes", m_Scenes.describe(sceneNames())},
            {"state", m_State.describe(m_Game)},
            {"reload", {{"done", m_Reloads}, {"refused", m_ReloadsRefused}, {"problems", m_ReloadProblems}}},
            {"gathered", m_Gathered},
            {"screenshots", m_Screenshots},
            {"message", message ? ordered_json(m_Message) : ordered_json()}};
}

} // namespace gloamery
