#ifndef GLOAMERY_READABLE_H
#define GLOAMERY_READABLE_H

class TiXmlElement;

namespace gloamery {

class XmlElement;

// What reads itself from an element of a world file.
class Readable {
public:
    virtual ~Readable() = default;
    virtual bool read(XmlElement* element) = 0;
};

// What reads itself from a file the game also writes (settings, options):
// those stay TinyXML's documents, which write too.
class SettingsReadable {
public:
    virtual ~SettingsReadable() = default;
    virtual bool read(TiXmlElement* element) = 0;
};

} // namespace gloamery

#endif
