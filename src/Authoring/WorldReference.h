#ifndef GLOAMERY_WORLDREFERENCE_H
#define GLOAMERY_WORLDREFERENCE_H

#include <string>

namespace gloamery {

// The reference of the world files for authors, made from the loader's own
// tables and readers: every frame, item, resource, action and condition kind
// the loader knows, each with the attributes its reader asks for, how it
// reads them and what an absent one stays. Each kind is made and handed an
// element carrying the attributes found so far until its reader asks for no
// new one, so the page cannot drift from the code. `gloamery --reference`
// prints it; docs/world-reference.md is the page committed.
namespace WorldReference {

// The page, in Markdown.
std::string markdown();

} // namespace WorldReference

} // namespace gloamery

#endif
