#ifndef GLOAMERY_KINDTABLE_H
#define GLOAMERY_KINDTABLE_H

#include <string>

// A table from element tags to the classes that implement them, shared by
// the action and condition factories. Each kind names its tag as Kind::Tag.
template <class Base> struct KindEntry {
    const char* tag;
    Base* (*create)();
};

template <class Base, class Kind> constexpr KindEntry<Base> kindEntry()
{
    return KindEntry<Base>{Kind::Tag, []() -> Base* { return new Kind(); }};
}

// A new object of the first entry whose tag equals `tag`, or null.
template <class Base, size_t N> Base* createKind(const KindEntry<Base> (&table)[N], const std::string& tag)
{
    for (const KindEntry<Base>& e : table)
        if (tag == e.tag) return e.create();
    return nullptr;
}

#endif
