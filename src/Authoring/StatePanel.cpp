/*
 * Keeps a short history of variable changes and shows it with the held item, the open popups and
 * the hint meter. The track function compares each variable with the value it remembered and
 * stores the differences; draw and describe only read that history, as text on the screen and as
 * JSON. Because track ignores the shown flag, changes made while the panel is off appear once it
 * is turned on.
 */
#include "Authoring/StatePanel.h"

#include "Game/Game.h"
#include "Authoring/OverlayPen.h"
#include "World/Frame.h"
#include "World/Inventory.h"
#include "World/Item.h"
#include "World/Popup.h"
#include "World/Scene.h"
#include "World/Variable.h"

#include <cstdio>

namespace gloamery {

namespace {

void openPopups(const Frame& frame, std::vector<std::string>& names)
{
    // A hidden frame ends the walk for its whole subtree, so an open popup beneath it is not
    // listed.
    if (frame.hidden) return;
    if (const Popup* popup = frame.asPopup())
        if (popup->isOpen()) names.push_back(popup->name);
    for (const auto& child : frame.frames) openPopups(*child, names);
}

std::vector<std::string> openPopups(const Game& game)
{
    std::vector<std::string> names;
    // The search covers the active scene alone; without one the list is empty.
    if (game.session.activeScene) openPopups(*game.session.activeScene, names);
    return names;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text.empty() ? "none" : text;
}

} // namespace

void StatePanel::track(const Game& game)
{
    const auto& variables = game.world.variables;
    // A world read again (or a first pass): the values as they stand now.
    bool same = m_Values.size() == variables.size();
    size_t i = 0;
    for (auto it = variables.begin(); same && it != variables.end(); ++it, ++i) same = m_Values[i].first == (*it)->name;
    // A different count, name or order of variables means the remembered values no longer line up
    // by index. They are taken afresh and no change is recorded for this pass, while the older
    // history stays.
    if (!same) {
        m_Values.clear();
        for (const auto& v : variables) m_Values.emplace_back(v->name, v->value);
        return;
    }
    i = 0;
    for (const auto& v : variables) {
        // A reference into m_Values, so the assignment at the end of the loop updates the
        // remembered value.
        int& was = m_Values[i++].second;
        if (v->value == was) continue;
        m_Changes.push_back(Change{game.session.passCount, v->name, was, v->value});
        // One entry goes in and at most one comes out, so the history stays within Kept, dropping
        // the oldest.
        if (m_Changes.size() > Kept) m_Changes.pop_front();
        was = v->value;
    }
}

void StatePanel::draw(OverlayPen& pen, const Game& game) const
{
    if (!shown) return;
    const Inventory* bar = game.inventory.get();
    const Item* held = bar ? bar->getSelectedInvItem() : nullptr;
    std::string text = "F3 state   pass " + std::to_string(game.session.passCount);
    text += "\nheld item: " + (held ? held->name : std::string("none"));
    text += "\nopen popups: " + joined(openPopups(game));
    if (bar) {
        char hint[96];
        std::snprintf(hint, sizeof hint, "\nhint meter: %.0f%%, %s", bar->hintPercentage,
                      bar->hintActive ? "recharging" : "ready");
        text += hint;
        if (bar->hintActive) {
            std::snprintf(hint, sizeof hint, " (%.1f s left)", bar->hintTimeLeft);
            text += hint;
        }
    }
    text += "\nvariables changed lately:";
    if (m_Changes.empty()) text += " none";
    // Walks backwards to put the newest change first. One noted at pass 90 reads 10 passes ago at
    // pass 100.
    for (auto it = m_Changes.rbegin(); it != m_Changes.rend(); ++it)
        text += "\n  " + it->name + ": " + std::to_string(it->from) + " -> " + std::to_string(it->to) + "   (" +
                std::to_string(game.session.passCount - it->pass) + " passes ago)";
    // Aligns the text to the right with a gap of 12: a width of 300 starts at 1024 - 300 - 12 =
    // 712.
    pen.label(text, 1024.0f - pen.textWidth(text) - 12.0f, 40.0f, 0xFFFFFFFFu);
}

nlohmann::ordered_json StatePanel::describe(const Game& game) const
{
    using nlohmann::ordered_json;
    ordered_json changes = ordered_json::array();
    for (const Change& c : m_Changes)
        changes.push_back({{"pass", c.pass}, {"name", c.name}, {"from", c.from}, {"to", c.to}});
    const Inventory* bar = game.inventory.get();
    const Item* held = bar ? bar->getSelectedInvItem() : nullptr;
    return {{"shown", shown},
            {"changes", changes},
            {"held", held ? ordered_json(held->name) : ordered_json()},
            {"openPopups", openPopups(game)}};
}

} // namespace gloamery
