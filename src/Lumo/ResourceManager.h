#ifndef LUMO_RESOURCEMANAGER_H
#include "Lumo/NonCopyable.h"
#include "Lumo/Trace.h"
#define LUMO_RESOURCEMANAGER_H

#include <boost/any.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace lumo {

// The engine's store of loaded media objects (textures, sprites, sprite
// animations, fonts, music, sound effects — any type T with a member
// bool Load(std::string key, ResourceManager*)). One key, in practice the
// file path as the world wrote it, holds one object; the store owns it until
// DeleteResource or Clear destroys it. Keys compare as exact byte strings.
//
// Destroying an object may release others from the store (a sprite releases
// its texture): both DeleteResource and Clear take an entry out of the map
// before destroying it, so such nested releases see a consistent store and
// nothing is destroyed twice.
class ResourceManager : private lumo::NonCopyable {
public:
    ResourceManager() = default;
    ~ResourceManager() { Clear(); }

    // Loads resource from name and stores it. False for a null resource; for
    // a taken name (resource stays the caller's); and when the load fails
    // (resource is destroyed).
    template <class T>
    bool AddResource(const std::string& name, T* resource)
    {
        if (!resource) return false;
        if (ResourceExists(name)) {
            lumo::Trace::out("Name: '%s' is taken, not adding\n", name.c_str());
            return false;
        }
        if (!resource->Load(name, this)) {
            delete resource;
            return false;
        }
        // Loading may itself have stored something under this name (a
        // description naming itself): the first object keeps the key.
        if (ResourceExists(name)) {
            lumo::Trace::out("Name: '%s' is taken, not adding\n", name.c_str());
            delete resource;
            return false;
        }
        Entry entry;
        entry.value = resource;
        entry.destroy = &DestroyAs<T>;
        m_Resources.emplace(name, std::move(entry));
        return true;
    }

    // The object under name when it is a T, else null.
    template <class T>
    T* GetResource(const std::string& name) const
    {
        auto it = m_Resources.find(name);
        if (it == m_Resources.end()) return nullptr;
        T* const* held = boost::any_cast<T*>(&it->second.value);
        return held ? *held : nullptr;
    }

    // Get or create: the stored T, else a new T loaded from name; null when
    // the name holds another type or the file does not load.
    template <class T>
    T* Load(const std::string& name)
    {
        if (T* existing = GetResource<T>(name)) return existing;
        if (ResourceExists(name)) {
            lumo::Trace::out("Name: '%s' is taken, not adding\n", name.c_str());
            return nullptr;
        }
        T* created = new T();
        return AddResource(name, created) ? created : nullptr;
    }

    // Destroys the T under name. A name that holds another type is left
    // alone (with a console line).
    template <class T>
    void DeleteResource(const std::string& name)
    {
        auto it = m_Resources.find(name);
        if (it == m_Resources.end()) return;
        if (!boost::any_cast<T*>(&it->second.value)) {
            lumo::Trace::out("Resource Manager - '%s' holds another type, not deleting\n", name.c_str());
            return;
        }
        Entry entry = std::move(it->second);
        m_Resources.erase(it);
        entry.destroy(entry.value);
    }

    bool ResourceExists(const std::string& name) const { return m_Resources.count(name) != 0; }
    size_t Count() const { return m_Resources.size(); }

    // Destroys every object, including those released while clearing.
    void Clear()
    {
        while (!m_Resources.empty()) {
            auto it = m_Resources.begin();
            Entry entry = std::move(it->second);
            m_Resources.erase(it);
            entry.destroy(entry.value);
        }
    }

private:
    struct Entry {
        boost::any value;                 // holds a T*
        void (*destroy)(boost::any&) = nullptr;
    };

    template <class T>
    static void DestroyAs(boost::any& value) { delete boost::any_cast<T*>(value); }

    std::map<std::string, Entry> m_Resources;
};

} // namespace lumo

#endif
