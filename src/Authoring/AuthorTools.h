#ifndef GLOAMERY_AUTHORTOOLS_H
#define GLOAMERY_AUTHORTOOLS_H

#include "Game/GameOverlay.h"
#include "Authoring/HotspotView.h"
#include "Authoring/OverlayPen.h"
#include "Authoring/SceneList.h"
#include "Authoring/StatePanel.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace gloamery {

class Game;
class Scene;

// The tools for world authors, over the running game. In every run F12
// saves a screenshot into the save folder. With --author only: F1 the
// hotspot view, F2 the list of scenes (and --scene at start), F3 the state
// panel, F5 reading the world again, F8 the developer's shortcut that
// gathers the active scene's items. Without --author the other keys do
// nothing and nothing is drawn.
class AuthorTools : public GameOverlay {
public:
    AuthorTools(Game& game, bool authoring);

    void input() override;
    void afterUpdate() override;
    void draw() override;

    bool authoring() const { return m_Authoring; }
    // The scene to enter through the normal switch once the game runs (the
    // --scene option); false, with the world's scenes in `error`, when none
    // has that name.
    bool enterAtStart(const std::string& name, std::string& error);
    // The tools' state for the state dump (its "author" field).
    nlohmann::ordered_json describe() const;

    // How long a message stays on the screen, in passes.
    static const unsigned long long MessagePasses = 240;

private:
    std::vector<std::string> sceneNames() const;
    Scene* sceneNamed(const std::string& name) const;
    void enterScene(const std::string& name);
    void screenshot();
    void reload();
    void say(const std::string& text);

    Game& m_Game;
    bool m_Authoring;
    OverlayPen m_Pen;
    HotspotView m_Hotspots;
    SceneList m_Scenes;
    StatePanel m_State;
    // Done at the end of the pass, where the world may change.
    std::string m_EnterScene;
    bool m_Reload = false;
    bool m_Gather = false;
    // The last message on the screen, and the pass it came.
    std::string m_Message;
    unsigned long long m_MessagePass = 0;
    int m_Reloads = 0, m_ReloadsRefused = 0;
    std::vector<std::string> m_ReloadProblems;
    std::vector<std::string> m_Screenshots;
    int m_Gathered = 0;
};

} // namespace gloamery

#endif
