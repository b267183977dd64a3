/*
 * Shows a list of scene names over the game and lets keys or the mouse pick one. show() opens it
 * at the active scene; handle() then reads a pass's input, returns the chosen name and clears that
 * input, and draw() paints the rows. The names are not stored but passed in on each call, so
 * selected is just an index that is checked against the current list before it is used to read a
 * name. rowAt() and draw() share the same constants, so a click hits the row that is seen.
 */
#include "Authoring/SceneList.h"

#include "Lumo/Input.h"
#include "Authoring/OverlayPen.h"

#include <algorithm>

namespace gloamery {

namespace {

const float kLeft = 312.0f, kTop = 96.0f, kWidth = 400.0f, kRow = 22.0f, kHeader = 44.0f;

// The game is not to see what the list used.
void take(lumo::Input& in, lumo::Keys::Key key) { in.m_Keystates[key] = lumo::KeyState::Up; }

bool released(const lumo::Input& in, lumo::Keys::Key key) { return in.WasKeyReleased(key); }

} // namespace

void SceneList::show(const std::vector<std::string>& names, const std::string& active)
{
    open = true;
    // A name that is not in the list selects the first row.
    const auto at = std::find(names.begin(), names.end(), active);
    selected = at == names.end() ? 0 : static_cast<int>(at - names.begin());
}

int SceneList::rowAt(int x, int y, size_t rows) const
{
    // Points above the rows must be refused before the division, because the cast cuts toward
    // zero: y 130 gives -10 / 22, which would become row 0.
    if (x < kLeft || x >= kLeft + kWidth || y < kTop + kHeader) return -1;
    const int row = static_cast<int>((y - kTop - kHeader) / kRow);
    return row < static_cast<int>(rows) ? row : -1;
}

std::string SceneList::handle(lumo::Input& in, const std::vector<std::string>& names)
{
    if (!open) return "";
    std::string chosen;
    const int count = static_cast<int>(names.size());
    // Both directions wrap around. Going up adds count - 1 instead of taking 1 away, so the
    // remainder cannot turn negative: of 5 scenes, 0 goes to 4. The count test also keeps the
    // remainder from dividing by zero.
    if (released(in, lumo::Keys::Down) && count > 0) selected = (selected + 1) % count;
    if (released(in, lumo::Keys::Up) && count > 0) selected = (selected + count - 1) % count;
    if (released(in, lumo::Keys::Return) && selected >= 0 && selected < count) chosen = names[selected];
    if (released(in, lumo::Keys::Escape) || !chosen.empty()) open = false;
    // Cleared only after the tests above have read them, and whether or not they did anything.
    for (lumo::Keys::Key key : {lumo::Keys::Down, lumo::Keys::Up, lumo::Keys::Return, lumo::Keys::Escape}) take(in, key);
    // A click on a name enters it; one beside the list closes it.
    if (in.WasMouseButtonReleased(lumo::MouseButton::Left)) {
        const int row = rowAt(in.MouseX(), in.MouseY(), names.size());
        if (row >= 0) {
            // A clicked row replaces a name that Return chose in the same pass.
            selected = row;
            chosen = names[row];
        }
        open = false;
    }
    // All buttons are cleared, not just the left one the list uses.
    for (auto& button : in.m_MouseButtons) button = lumo::ButtonState::Up;
    return chosen;
}

void SceneList::draw(OverlayPen& pen, const std::vector<std::string>& names, const std::string& active) const
{
    if (!open) return;
    const float height = kHeader + kRow * static_cast<float>(names.size()) + 8.0f;
    pen.fill(kLeft, kTop, kWidth, height, 0xE0101018u);
    pen.outline(kLeft, kTop, kWidth, height, 0xFFC0C0C0u, false);
    pen.text("F2 scenes: Up, Down and Return, or click one", kLeft + 10.0f, kTop + 6.0f, 0xFFFFFFFFu);
    pen.text("(Escape closes the list)", kLeft + 10.0f, kTop + 6.0f + pen.lineHeight(), 0xFFA0A0A0u);
    for (size_t i = 0; i < names.size(); ++i) {
        const float y = kTop + kHeader + kRow * static_cast<float>(i);
        // Drawn before the name, so that the text lies over the bar of colour.
        if (static_cast<int>(i) == selected) pen.fill(kLeft + 4.0f, y, kWidth - 8.0f, kRow, 0xFF3050A0u);
        pen.text(names[i] + (names[i] == active ? "   (active)" : ""), kLeft + 14.0f, y + 3.0f, 0xFFFFFFFFu);
    }
}

nlohmann::ordered_json SceneList::describe(const std::vector<std::string>& names) const
{
    using nlohmann::ordered_json;
    // A closed list or an index beyond the names is reported as null.
    const bool valid = selected >= 0 && selected < static_cast<int>(names.size());
    return {{"open", open}, {"selected", open && valid ? ordered_json(names[selected]) : ordered_json()}, {"scenes", names}};
}

} // namespace gloamery
