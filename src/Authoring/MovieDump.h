#ifndef GLOAMERY_MOVIEDUMP_H
#define GLOAMERY_MOVIEDUMP_H

#include <nlohmann/json.hpp>

namespace gloamery {

class ResourceRegistry;

namespace StateDump {

// Each movie that was read, in list order: its name, file, current frame,
// frame count, stage size and the state each of its buttons shows; a movie
// that could not be read has null for those.
nlohmann::ordered_json movies(const ResourceRegistry* resources);

} // namespace StateDump

} // namespace gloamery

#endif
