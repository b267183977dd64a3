#ifndef LUMO_PICTUREPREFETCH_H
#define LUMO_PICTUREPREFETCH_H

#include "Lumo/NonCopyable.h"
#include "Lumo/DecodedPicture.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lumo {

// Pictures about to be loaded one after another, decoded ahead on other
// threads (in their order) while the caller goes on: a Texture::Load of one
// of them takes that decode over instead of decoding the file again. What
// Load prints, returns and charges to the picture budget is the same as
// without it; the decodes held at once are bounded (and by the budget).
// One scope at a time: one made while another lives does nothing. What no
// Load took is dropped when the scope ends.
class PicturePrefetch : private lumo::NonCopyable {
public:
    // files: world paths, as Texture::Load is given them. Nothing happens on
    // a machine of one core, or when textures read only headers.
    explicit PicturePrefetch(const std::vector<std::string>& files);
    // Waits for the decodes under way.
    ~PicturePrefetch();

    // The decode of the picture at `path` (resolved) when the live scope has
    // one for it not taken yet, waiting for it to end; null when there is
    // none or none was started (the caller then decodes it itself).
    static std::unique_ptr<DecodedPicture> Take(const std::string& path);

    // Waits until every listed picture is decoded or refused (what a Load
    // finds then does not depend on how far the threads got).
    void Finish();

    // Threads decoding ahead, at most (0: none).
    static int Threads();

private:
    struct Queue;
    void Work();

    static Queue* s_Live;  // the live scope's queue, under s_LiveMutex (in the source)

    std::unique_ptr<Queue> m_Queue;
    std::vector<std::thread> m_Workers;
};

} // namespace lumo

#endif
