#ifndef GLOAMERY_SCENELIST_H
#define GLOAMERY_SCENELIST_H

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lumo { class Input; }

namespace gloamery {

class OverlayPen;

// The authoring tools' list of scenes (F2): every scene of the world, the
// active one marked; Up and Down choose, Return or a click on a name enters
// it, Escape or a click beside the list closes it. While it is open the
// game sees none of those keys and no click.
class SceneList {
public:
    bool open = false;
    int selected = 0;

    void show(const std::vector<std::string>& names, const std::string& active);
    // This pass's keys and clicks while open; the scene chosen, or "".
    std::string handle(lumo::Input& in, const std::vector<std::string>& names);
    void draw(OverlayPen& pen, const std::vector<std::string>& names, const std::string& active) const;
    nlohmann::ordered_json describe(const std::vector<std::string>& names) const;

private:
    // The row under a logical point, or -1.
    int rowAt(int x, int y, size_t rows) const;
};

} // namespace gloamery

#endif
