#ifndef GLOAMERY_LOADINGMONITOR_H
#define GLOAMERY_LOADINGMONITOR_H

// What the resource registry tells the game while it loads, and asks of it:
// the loading display counts every resource, and chapter streaming follows
// the game's active chapter.
class LoadingMonitor {
public:
    virtual ~LoadingMonitor() = default;

    // The count of resources loaded so far, which the loading bar shows.
    virtual int& loadingProgress() = 0;
    virtual void drawLoadingProgress() = 0;
    // A chapter image was registered for its first chapter (0 to 5).
    virtual void countForChapter(int chapter) = 0;
    virtual int activeChapter() const = 0;
};

#endif
