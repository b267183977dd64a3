#ifndef GLOAMERY_DRAWABLE_H
#define GLOAMERY_DRAWABLE_H

namespace gloamery {

class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void draw() = 0;
    // False stops the caller's traversal.
    virtual bool update() = 0;
};

} // namespace gloamery

#endif
