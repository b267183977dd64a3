#ifndef GLOAMERY_KINDTABLE_H
#define GLOAMERY_KINDTABLE_H

#include "Base/BindKind.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gloamery {

// A table from element tags to the classes that implement them: the shape of
// every kind family of the world description (frames, items, resources,
// actions, conditions). One row a kind: its tag (Kind::Tag), its class's name
// as messages give it, the family's kind code where it has one, what a name
// bound to such an object stands for, and its factory; a null `create` is a
// kind that is known but not available in this version.
template <class Base, class... Args> struct KindEntry {
    const char* tag;
    const char* className;
    int code;
    BindKind slot;
    std::unique_ptr<Base> (*create)(Args...);
};

template <class Base, class Kind, class... Args>
constexpr KindEntry<Base, Args...> kindEntry(const char* className, int code = 0, BindKind slot = BindKind::Any)
{
    return KindEntry<Base, Args...>{Kind::Tag, className, code, slot,
                                    [](Args... args) -> std::unique_ptr<Base> { return std::make_unique<Kind>(args...); }};
}

// The row of a class that is made without arguments: its tag, its class's
// name as written, its factory.
#define KIND_ROW(Base, Kind) kindEntry<Base, Kind>(#Kind)
// The same with what a name the object is given binds to (an action's
// object attribute).
#define KIND_SLOT_ROW(Base, Kind, Slot) kindEntry<Base, Kind>(#Kind, 0, BindKind::Slot)

// The first entry whose code equals `code`, or null.
template <class Base, class... Args, size_t N>
const KindEntry<Base, Args...>* findKindByCode(const KindEntry<Base, Args...> (&table)[N], int code)
{
    for (const KindEntry<Base, Args...>& e : table)
        if (e.code == code) return &e;
    return nullptr;
}

// The first entry whose tag equals `tag`, or null.
template <class Base, class... Args, size_t N>
const KindEntry<Base, Args...>* findKind(const KindEntry<Base, Args...> (&table)[N], std::string_view tag)
{
    for (const KindEntry<Base, Args...>& e : table)
        if (tag == e.tag) return &e;
    return nullptr;
}

// Every tag of the table, in its order (for checkers and suggestions).
template <class Base, class... Args, size_t N>
std::vector<std::string> kindTags(const KindEntry<Base, Args...> (&table)[N])
{
    std::vector<std::string> tags;
    for (const KindEntry<Base, Args...>& e : table) tags.push_back(e.tag);
    return tags;
}

// A new object of the first entry whose tag equals `tag`, or null.
template <class Base, class... Args, size_t N, class... Given>
std::unique_ptr<Base> createKind(const KindEntry<Base, Args...> (&table)[N], std::string_view tag,
                                 Given&&... args)
{
    const KindEntry<Base, Args...>* e = findKind(table, tag);
    return e && e->create ? e->create(std::forward<Given>(args)...) : nullptr;
}

// The same, for a family whose objects keep their kind's class name (in
// `className`), as their failures are logged under it.
template <class Base, class... Args, size_t N, class... Given>
std::unique_ptr<Base> createNamedKind(const KindEntry<Base, Args...> (&table)[N], std::string_view tag,
                                      Given&&... args)
{
    const KindEntry<Base, Args...>* e = findKind(table, tag);
    if (!e || !e->create) return nullptr;
    std::unique_ptr<Base> object = e->create(std::forward<Given>(args)...);
    object->className = e->className;
    return object;
}

// The same again, for a family whose objects also take from their row what a
// name they are given must bind to (`takeSlotKind`): the row found once.
template <class Base, size_t N>
std::unique_ptr<Base> createSlottedKind(const KindEntry<Base> (&table)[N], std::string_view tag)
{
    const KindEntry<Base>* e = findKind(table, tag);
    if (!e || !e->create) return nullptr;
    std::unique_ptr<Base> object = e->create();
    object->className = e->className;
    object->takeSlotKind(e->slot);
    return object;
}

} // namespace gloamery

#endif
