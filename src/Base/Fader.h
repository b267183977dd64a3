#ifndef GLOAMERY_FADER_H
#define GLOAMERY_FADER_H

namespace gloamery {

// An opacity moving between 0 and 1 at a speed per 60-fps frame; completion is
// reported for exactly one update, the one after the end value is reached.
class Fader {
public:
    Fader() { reset(); }
    void reset();
    void fadeIn();
    void fadeOut();
    bool fadedIn() const { return fadeInCompleted; }
    bool fadedOut() const { return fadeOutCompleted; }
    bool inProgress() const { return fadingIn || fadingOut; }
    // One pass: the speed is per 60-fps frame, times the pass's animScale.
    void update(double animScale);

    bool fadingIn;
    bool fadingOut;
    bool fadeInCompleted;
    bool fadeOutCompleted;
    float fadeSpeed;
    float alpha;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar & fadingIn; ar & fadingOut; ar & fadeInCompleted; ar & fadeOutCompleted;
        ar & fadeSpeed; ar & alpha;
    }
};

} // namespace gloamery

#endif
