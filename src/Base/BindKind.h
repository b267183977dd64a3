#ifndef GLOAMERY_BINDKIND_H
#define GLOAMERY_BINDKIND_H

namespace gloamery {

// The kinds a world object can be named as, and so the kinds of object a
// name's slot may take. A found object of another kind is never stored: the
// slot is emptied and the mismatch logged.
enum class BindKind {
    Any,             // whatever the name resolves to (slots that are never consulted)
    Frame,           // any frame, scenes and popups included
    Scene,           // a scene or hidden-object scene
    Popup,           // a popup
    Item,            // any item
    SelectableItem,  // item kind 3
    RotatingItem,    // item kind 6
    ConnectableItem, // item kind 8
    LabyrinthItem,   // item kind 10
    Variable
};

// One row a kind: how a warning names it, and the wider kind it belongs to
// (a scene is a frame, a rotating item an item).
struct BindKindRow {
    BindKind kind;
    const char* text;
    BindKind family;
};

inline const BindKindRow& bindKindRow(BindKind kind)
{
    static const BindKindRow rows[] = {
        {BindKind::Any, "an object", BindKind::Any},
        {BindKind::Frame, "a frame", BindKind::Frame},
        {BindKind::Scene, "a scene", BindKind::Frame},
        {BindKind::Popup, "a popup", BindKind::Frame},
        {BindKind::Item, "an item", BindKind::Item},
        {BindKind::SelectableItem, "a selectable item", BindKind::Item},
        {BindKind::RotatingItem, "a rotating item", BindKind::Item},
        {BindKind::ConnectableItem, "a connectable item", BindKind::Item},
        {BindKind::LabyrinthItem, "a labyrinth item", BindKind::Item},
        {BindKind::Variable, "a variable", BindKind::Variable},
    };
    for (const BindKindRow& row : rows)
        if (row.kind == kind) return row;
    return rows[0];
}

} // namespace gloamery

#endif
