/*
 * Turns a text script into steps and plays them into the game's input, pass by pass. load() reads
 * the file for parse(), which has parseLine() append steps to m_Steps. beforePass() then runs
 * steps that take no pass, such as dumps, at once, and stops at the first Pass or Type step, whose
 * events it injects. After the last step it sends one Quit event. Failures return false with a
 * message in error.
 */
#include "Authoring/ScriptPlayer.h"

#include "Lumo/Trace.h"
#include "Base/Notice.h"

#include "Game/Game.h"
#include "Authoring/StateDump.h"
#include "Lumo/Engine.h"
#include "Lumo/FileReader.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Lumo/Keys.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gloamery {

namespace {

std::vector<std::string> splitWords(const std::string& line)
{
    // Runs of blanks count as one gap, so no word is ever empty.
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

bool parseNumber(const std::string& text, float& out)
{
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "12px" stops at the p and is refused. Empty text needs its
    // own test, since there end already points at the closing zero. strtod also accepts "inf" and
    // "nan", which isfinite() keeps out.
    if (text.empty() || *end != '\0' || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

bool parseButton(const std::string& text, int& out)
{
    // On failure out keeps its value; callers set it to 1 beforehand, so left is the default.
    if (text == "left") out = 1;
    else if (text == "middle") out = 2;
    else if (text == "right") out = 3;
    else return false;
    return true;
}

// Logical units, whole ones as the window's events have them.
int wholeUnits(float v)
{
    return static_cast<int>(std::lround(v));
}

// Key of a printable character (letters use their lower-case key).
lumo::Keys::Key keyOf(char c)
{
    // Made unsigned first, so that a character above 127 cannot become a negative key. The case is
    // lost here; beforePass() sends the original character along with the key.
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') u = static_cast<unsigned char>(u - 'A' + 'a');
    return static_cast<lumo::Keys::Key>(u);
}

} // namespace

bool ScriptPlayer::load(const std::string& path)
{
    std::string text, why;
    if (!lumo::ReadWholeFile(path, text, &why)) {
        error = "cannot read the script '" + path + "': " + why;
        return false;
    }
    return parse(text, path);
}

bool ScriptPlayer::parse(const std::string& text, const std::string& name)
{
    // Set before any line is read, because the messages of parseLine() begin with it.
    m_Name = name;
    m_Steps.clear();
    m_Next = 0;
    m_PassesOfStep = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so messages give the line as an editor shows it.
        ++number;
        // getline() cuts at the line feed only, so a file with CRLF endings leaves a carriage
        // return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!parseLine(line, number)) return false;
    }
    return true;
}

// Adds one step that lasts count passes. Its events go out in the first of them; the others bring
// no input.
void ScriptPlayer::addPass(int line, std::vector<lumo::InputEvent> events, long long count)
{
    Step s;
    s.kind = Step::Pass;
    s.line = line;
    s.count = count;
    s.events = std::move(events);
    m_Steps.push_back(std::move(s));
}

// Uses the position the script has reached while being parsed, so a press lands where the last
// move, click or tap before it pointed.
lumo::InputEvent ScriptPlayer::button(int which, bool down) const
{
    return lumo::InputEvent::Button(which, down, wholeUnits(m_MouseX), wholeUnits(m_MouseY));
}

bool ScriptPlayer::parseLine(const std::string& raw, int number)
{
    std::string line = raw;
    // Without a # this is npos, and substr(0, npos) takes the whole line. A # cuts the line even
    // in the middle of a word.
    size_t hash = line.find('#');
    std::string command;
    {
        const std::string body = line.substr(0, hash);
        const size_t from = body.find_first_not_of(" \t\n\v\f\r");
        if (from == std::string::npos) return true;
        // When the command ends the line, the search gives npos; the length is then larger than
        // what is left, and substr() stops at the end.
        command = body.substr(from, body.find_first_of(" \t\n\v\f\r", from) - from);
    }
    // `type` keeps its text verbatim (only a comment is cut off), and is not split into words.
    const std::vector<std::string> w = command == "type" ? std::vector<std::string>{command}
                                                         : splitWords(line.substr(0, hash));
    auto fail = [&](const std::string& why) {
        error = m_Name + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    // Counts the words after the command. w holds at least the command, so the subtraction cannot
    // wrap below zero.
    auto argc = [&](size_t min, size_t max) { return w.size() - 1 >= min && w.size() - 1 <= max; };

    if (command == "frames") {
        // One step for all of them: a long wait costs no memory per pass.
        char* end = nullptr;
        // With a wrong number of words end stays null, so the test below catches that as well as
        // "12x", which stops at the x. "frames 0" is accepted but adds no step.
        long long n = argc(1, 1) ? std::strtoll(w[1].c_str(), &end, 10) : -1;
        if (!end || *end != '\0' || n < 0 || n > 100000000) return fail("frames wants a whole number of passes");
        if (n > 0) addPass(number, {}, n);
    } else if (command == "move") {
        float x, y;
        if (!argc(2, 2) || !parseNumber(w[1], x) || !parseNumber(w[2], y))
            return fail("move wants X Y");
        if (x < 0 || y < 0 || x > 4095 || y > 4095) return fail("move: coordinates out of range");
        // Kept for later press and release lines, which name no position.
        m_MouseX = x;
        m_MouseY = y;
        addPass(number, {lumo::InputEvent::Motion(wholeUnits(x), wholeUnits(y))});
    } else if (command == "press" || command == "release") {
        int b = 1;
        if (!argc(0, 1) || (w.size() == 2 && !parseButton(w[1], b)))
            return fail(command + " wants left, middle or right");
        addPass(number, {button(b, command == "press")});
    } else if (command == "click") {
        float x, y;
        int b = 1;
        if (!argc(2, 3) || !parseNumber(w[1], x) || !parseNumber(w[2], y) ||
            (w.size() == 4 && !parseButton(w[3], b)))
            return fail("click wants X Y [left|right]");
        // parseButton() also knows the middle button, so it has to be turned away here.
        if (b == 2) return fail("click wants left or right");
        if (x < 0 || y < 0 || x > 4095 || y > 4095) return fail("click: coordinates out of range");
        m_MouseX = x;
        m_MouseY = y;
        // The motion comes first, so the press lands at the new place. The release waits for the
        // next pass, so the game has one pass with the button held.
        addPass(number, {lumo::InputEvent::Motion(wholeUnits(x), wholeUnits(y)), button(b, true)});
        addPass(number, {button(b, false)});
    } else if (command == "tap") {
        // Pressed and released within one pass, as a touchpad's tap sends them.
        float x, y;
        int b = 1;
        if (!argc(2, 3) || !parseNumber(w[1], x) || !parseNumber(w[2], y) ||
            (w.size() == 4 && !parseButton(w[3], b)))
            return fail("tap wants X Y [left|right]");
        if (b == 2) return fail("tap wants left or right");
        if (x < 0 || y < 0 || x > 4095 || y > 4095) return fail("tap: coordinates out of range");
        m_MouseX = x;
        m_MouseY = y;
        addPass(number, {lumo::InputEvent::Motion(wholeUnits(x), wholeUnits(y)), button(b, true), button(b, false)});
        // An empty pass, so a tap takes two passes as a click does.
        addPass(number, {});
    } else if (command == "keytap") {
        // The keys go down in order and up in reverse order, all within one pass.
        if (w.size() < 2) return fail("keytap wants one or more key names");
        std::vector<lumo::InputEvent> events;
        for (size_t i = 1; i < w.size(); ++i) {
            lumo::Keys::Key k;
            if (!lumo::Keys::FromName(w[i].c_str(), k)) return fail("keytap: unknown key '" + w[i] + "'");
            // The events so far are i - 1 downs followed by as many ups, and the new pair goes
            // between them. With keys A and B: A down, A up becomes A down, B down, B up, A up.
            events.insert(events.begin() + static_cast<std::ptrdiff_t>(i - 1), lumo::InputEvent::Key(k, true));
            events.insert(events.begin() + static_cast<std::ptrdiff_t>(i), lumo::InputEvent::Key(k, false));
        }
        addPass(number, std::move(events));
        addPass(number, {});
    } else if (command == "cheat") {
        if (!argc(0, 0)) return fail("cheat takes nothing");
        Step s;
        s.kind = Step::Cheat;
        s.line = number;
        m_Steps.push_back(std::move(s));
    } else if (command == "key" || command == "keydown" || command == "keyup") {
        lumo::Keys::Key k;
        if (!argc(1, 1) || !lumo::Keys::FromName(w[1].c_str(), k))
            return fail(command + ": unknown key '" + (w.size() > 1 ? w[1] : std::string()) + "'");
        // The press and the release get a pass each, while keydown and keyup send just their own
        // half.
        if (command == "key") {
            addPass(number, {lumo::InputEvent::Key(k, true)});
            addPass(number, {lumo::InputEvent::Key(k, false)});
        } else {
            addPass(number, {lumo::InputEvent::Key(k, command == "keydown")});
        }
    } else if (command == "type") {
        std::string body = line.substr(0, hash);
        // Only blanks can stand before the command, so the first "type" found is the command
        // itself.
        size_t start = body.find("type") + 4;
        // Just one blank is taken as the separator; further ones belong to the text, while those
        // at the end are dropped. A line with two blanks before ab types " ab".
        if (start < body.size() && (body[start] == ' ' || body[start] == '\t')) ++start;
        std::string text = body.substr(start);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        if (text.empty()) return fail("type wants some text");
        for (char c : text) {
            unsigned char u = static_cast<unsigned char>(c);
            if (u < 32 || u > 126) return fail("type: only printable ASCII characters can be typed");
        }
        // One step for the whole text: its keys are made as they are typed.
        Step s;
        s.kind = Step::Type;
        s.line = number;
        // Every character takes two passes, key down and key up, so "ab" takes 4. The size has to
        // be read before the text is moved into the step.
        s.count = 2 * static_cast<long long>(text.size());
        s.text = std::move(text);
        m_Steps.push_back(std::move(s));
    } else if (command == "focus") {
        if (!argc(1, 1) || (w[1] != "lost" && w[1] != "gained")) return fail("focus wants lost or gained");
        addPass(number, {lumo::InputEvent::Focus(w[1] == "gained")});
    } else if (command == "screenshot" || command == "dump") {
        if (!argc(1, 1)) return fail(command + " wants a file name");
        Step s;
        s.kind = command == "dump" ? Step::Dump : Step::Screenshot;
        s.line = number;
        // The path is a single word, so a file name with blanks in it fails the count above.
        s.path = w[1];
        // Relative to where the program was started, not to the game's folder.
        if (s.path[0] != '/' && !baseDir.empty()) s.path = baseDir + "/" + s.path;
        m_Steps.push_back(std::move(s));
    } else if (command == "quit") {
        if (!argc(0, 0)) return fail("quit takes nothing");
        Step s;
        s.kind = Step::Quit;
        s.line = number;
        m_Steps.push_back(std::move(s));
    } else {
        return fail("unknown command '" + command + "'");
    }
    return true;
}

// Counts the passes the steps take, those after a quit included. Dumps, screenshots, cheats and
// quits add none: a click, "type ab" and "frames 10" make 2 + 4 + 10 = 16.
long long ScriptPlayer::passes() const
{
    long long n = 0;
    for (const Step& s : m_Steps)
        if (s.kind == Step::Pass || s.kind == Step::Type) n += s.count;
    return n;
}

// While the loading screen fades out the game follows only the pointer: a
// click or key of the script then is lost, which the script cannot see.
void ScriptPlayer::warnIfDiscarded(const Game& game, int line, const std::vector<lumo::InputEvent>& events)
{
    // One warning a line is enough: a click is two steps of the same line, and typed text can be
    // many passes.
    if (game.takesInput() || line == m_WarnedLine) return;
    const char* what = nullptr;
    for (const lumo::InputEvent& e : events) {
        using T = lumo::InputEvent::Type;
        // A button event sets the word even after a key did, while a key never replaces a click.
        // Motion and focus events alone leave it null, and then nothing is said.
        if (e.type == T::ButtonDown || e.type == T::ButtonUp) what = "click";
        else if (!what && (e.type == T::KeyDown || e.type == T::KeyUp)) what = "key";
    }
    if (!what) return;
    m_WarnedLine = line;
    lumo::Trace::notice(m_Name + ":" + std::to_string(line) + ": warning: this " + what +
                " comes while the loading screen fades out, when the game ignores clicks and keys; it is lost "
                "(let the game run first, e.g. 'frames 90')");
}

bool ScriptPlayer::beforePass(Game& game)
{
    // Goes on through steps that take no pass until a Pass or Type step returns, so several dumps
    // in a row all see the game in the same state.
    while (m_Next < m_Steps.size()) {
        Step& s = m_Steps[m_Next++];
        auto fail = [&](const std::string& why) {
            error = m_Name + ":" + std::to_string(s.line) + ": " + why;
            return false;
        };
        switch (s.kind) {
        case Step::Dump: {
            std::string why;
            if (!StateDump::write(game, s.path, why, tools)) return fail(why);
            break;
        }
        case Step::Screenshot: {
            lumo::Graphics* video = lumo::Engine::Instance()->VideoDevice;
            std::string why;
            if (!video || !video->MakeScreenshot(s.path.c_str(), &why)) return fail("screenshot: " + why);
            break;
        }
        case Step::Quit:
            // Skips whatever follows; the loop then ends and the closing below is sent in this
            // same call.
            m_Next = m_Steps.size();
            break;
        case Step::Cheat:
            game.gatherAllItemsOnScene();
            break;
        case Step::Pass:
        case Step::Type: {
            // The pass within this step, from 0. For a step of 3, the first two calls put m_Next
            // back on it; the third resets the counter and leaves m_Next on the step after.
            const long long index = m_PassesOfStep;
            if (++m_PassesOfStep < s.count)
                --m_Next;                  // more passes of this step to come
            else
                m_PassesOfStep = 0;
            std::vector<lumo::InputEvent> typed;
            if (s.kind == Step::Type) {
                // Two passes share a character, the even one pressing and the odd one releasing:
                // for "ab", 0 and 1 are a, 2 and 3 are b.
                const char c = s.text[static_cast<size_t>(index / 2)];
                typed.push_back(lumo::InputEvent::Key(keyOf(c), index % 2 == 0, static_cast<unsigned char>(c)));
            } else if (index > 0) {
                // The later passes of a wait have nothing to inject but still use up this pass.
                return true;
            }
            // Refers to one list or the other without copying; typed is declared outside the if so
            // that it lives long enough.
            const std::vector<lumo::InputEvent>& events = s.kind == Step::Type ? typed : s.events;
            lumo::Input* in = lumo::Engine::Instance()->InputDevice;
            if (!in) return fail("there is no input device");
            for (const lumo::InputEvent& e : events)
                if (!in->Inject(e)) return fail("the input event could not be queued");
            // Only a warning: the events are already queued and the script goes on.
            warnIfDiscarded(game, s.line, events);
            return true;
        }
        }
    }
    // The end of the script closes the window, as the player would.
    if (!m_QuitSent) {
        // Reached on every call after the last step; m_QuitSent lets the event out once, and later
        // calls just return true.
        lumo::Input* in = lumo::Engine::Instance()->InputDevice;
        if (!in || !in->Inject(lumo::InputEvent::Quit())) {
            error = m_Name + ": the closing of the window could not be delivered";
            return false;
        }
        m_QuitSent = true;
    }
    return true;
}

} // namespace gloamery
