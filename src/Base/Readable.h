#ifndef GLOAMERY_READABLE_H
#define GLOAMERY_READABLE_H

class TiXmlElement;

namespace gloamery {

class Readable {
public:
    virtual ~Readable() = default;
    virtual bool read(TiXmlElement* element) = 0;
};

} // namespace gloamery

#endif
