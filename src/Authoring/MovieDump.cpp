/*
 * Lists the loaded Flash resources of a registry as JSON for the state dump. Every entry has the
 * same keys in the same order, whether or not the movie has a player to ask.
 */
#include "Authoring/MovieDump.h"

#include "FlashPlayer/Player.h"
#include "Resources/Flash.h"
#include "Resources/ResourceRegistry.h"

namespace gloamery {

namespace StateDump {

nlohmann::ordered_json movies(const ResourceRegistry* resources)
{
    using nlohmann::ordered_json;
    ordered_json list = ordered_json::array();
    // No registry gives an empty array, not null, so a reader can loop over the result either way.
    if (!resources) return list;
    for (const auto& r : resources->resources) {
        const Flash* movie = resourceAs<Flash>(r.get());
        if (!movie || !movie->loaded) continue;
        ordered_json m;
        m["name"] = movie->name;
        m["filePath"] = movie->filePath;
        if (movie->m) {
            m["frame"] = movie->m->currentFrame();
            m["frameCount"] = movie->m->frameCount();
            m["stage"] = ordered_json::array({movie->m->width(), movie->m->height()});
            m["buttons"] = movie->m->buttonStates();
        } else {
            // Written out as nulls, so that a reader can tell an unreadable movie from one
            // standing at frame 0.
            m["frame"] = nullptr;
            m["frameCount"] = nullptr;
            m["stage"] = nullptr;
            m["buttons"] = nullptr;
        }
        list.push_back(m);
    }
    return list;
}

} // namespace StateDump

} // namespace gloamery
