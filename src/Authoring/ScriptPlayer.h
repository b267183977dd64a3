#ifndef GLOAMERY_SCRIPTPLAYER_H
#define GLOAMERY_SCRIPTPLAYER_H

#include "Lumo/InputEvent.h"

#include <string>
#include <vector>

namespace gloamery {

class AuthorTools;
class Game;

// Plays a script of input commands through the engine's input queue, one
// step before every pass, and writes dumps and screenshots on request.
class ScriptPlayer {
public:
    // Reads and checks the whole script; on failure `error` names the line.
    bool load(const std::string& path);
    bool parse(const std::string& text, const std::string& name);

    // Runs before each pass: performs the dumps and screenshots due now and
    // queues the events of the next pass (a quit at the end of the script).
    // False when a command failed; `error` then says where and why.
    bool beforePass(Game& game);
    bool finished() const { return m_Next >= m_Steps.size(); }
    // Passes the whole script runs.
    long long passes() const;
    // Steps the script was read into: one or two a command, one for a
    // `type` line however long its text.
    size_t steps() const { return m_Steps.size(); }

    std::string error;
    // Folder that relative dump and screenshot paths are taken from.
    std::string baseDir;
    // The author tools whose state the dumps add, when they run.
    const AuthorTools* tools = nullptr;

private:
    struct Step {
        enum Kind { Pass, Type, Dump, Screenshot, Quit, Cheat } kind = Pass;
        int line = 0;
        // A pass step runs `count` passes; its events go with the first.
        // A type step runs two passes a character of `text`: its key down, then up.
        long long count = 1;
        std::vector<lumo::InputEvent> events;
        std::string path;
        std::string text;
    };

    bool parseLine(const std::string& line, int number);
    void warnIfDiscarded(const Game& game, int line, const std::vector<lumo::InputEvent>& events);
    int m_WarnedLine = 0;
    void addPass(int line, std::vector<lumo::InputEvent> events, long long count = 1);
    lumo::InputEvent button(int which, bool down) const;

    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    long long m_PassesOfStep = 0;   // passes already run of the current pass step
    std::string m_Name;
    float m_MouseX = 0, m_MouseY = 0;
    bool m_QuitSent = false;
};

} // namespace gloamery

#endif
