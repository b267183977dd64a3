#ifndef GLOAMERY_STATEPANEL_H
#define GLOAMERY_STATEPANEL_H

#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace gloamery {

class Game;
class OverlayPen;

// The authoring tools' state panel (F3), drawn over the game: the variables
// changed in the last passes (kept whether it shows or not), the held item,
// the open popups and the hint meter.
class StatePanel {
public:
    bool shown = false;

    // Once a pass: notes which variables changed since the last.
    void track(const Game& game);
    void draw(OverlayPen& pen, const Game& game) const;
    nlohmann::ordered_json describe(const Game& game) const;

    // The changes kept, newest last.
    static const size_t Kept = 12;

private:
    struct Change {
        unsigned long long pass;
        std::string name;
        int from, to;
    };
    std::vector<std::pair<std::string, int>> m_Values;
    std::deque<Change> m_Changes;
};

} // namespace gloamery

#endif
