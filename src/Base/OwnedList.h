#ifndef GLOAMERY_OWNEDLIST_H
#define GLOAMERY_OWNEDLIST_H

#include <list>
#include <memory>

namespace gloamery {

// Takes an object out of the list that owns it, handing the ownership over;
// null when the list does not hold it.
template <class T, class U> std::unique_ptr<T> takeOwned(std::list<std::unique_ptr<T>>& owner, const U* object)
{
    for (auto it = owner.begin(); it != owner.end(); ++it) {
        if (it->get() != object) continue;
        std::unique_ptr<T> taken = std::move(*it);
        owner.erase(it);
        return taken;
    }
    return nullptr;
}

} // namespace gloamery

#endif
