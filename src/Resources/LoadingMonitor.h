#ifndef GLOAMERY_LOADINGMONITOR_H
#define GLOAMERY_LOADINGMONITOR_H

#include <cstdint>

namespace gloamery {

// What the resource registry tells the game while it loads, and asks of it:
// the loading display counts every resource, chapter streaming follows the
// game's active chapter, and movies follow its draw passes.
class LoadingMonitor {
public:
    virtual ~LoadingMonitor() = default;

    // The count of resources loaded so far, which the loading bar shows.
    virtual int& loadingProgress() = 0;
    virtual void drawLoadingProgress() = 0;
    // A chapter image was registered for its first chapter (0 to 5).
    virtual void countForChapter(int chapter) = 0;
    virtual int activeChapter() const = 0;
    // Movies advance once per drawn game frame, by the last frame's length.
    virtual uint32_t drawFrame() const = 0;
    virtual double frameLength() const = 0;
};

} // namespace gloamery

#endif
