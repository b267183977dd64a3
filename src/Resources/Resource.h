#ifndef GLOAMERY_RESOURCE_H
#define GLOAMERY_RESOURCE_H

#include "Lumo/NonCopyable.h"
#include "Lumo/PrimitiveTypes.h"

#include <string>

namespace lumo { class ResourceManager; }

namespace gloamery {

class XmlElement;

class LoadingMonitor;

// One named medium of the world: picture, animation, font, music or sound.
// The game refers to it by name; the registry owns it.
class Resource : private lumo::NonCopyable {
public:
    enum ResourceType { ResAnimation = 0, ResImage = 1, ResSound = 2, ResMusic = 3, ResFont = 4, ResFlash = 5 };

    Resource();
    virtual ~Resource() = default;

    // Fills the fields from one element of the resource list; false when the
    // element is null or lacks name or filePath.
    virtual bool read(XmlElement* element);
    // Loads the medium of the kind; the base kind has none and fails.
    virtual bool load(const char* name, const char* path);
    // Reads the medium when a chapter that needs it becomes active (pictures
    // and movies stream; every other kind is read at start-up).
    virtual void loadForChapter(LoadingMonitor* monitor) {}
    // Images and animations draw at pos (top-left); other kinds draw nothing.
    virtual void draw(lumo::Point2d pos);
    // As an item draws it: pictures follow the scale, other kinds keep their size.
    virtual void draw(lumo::Point2d pos, float scale) { draw(pos); }
    // Whether an item's hit test at (x, y) from the top-left, unscaled, finds
    // the picture opaque there; kinds without an opacity map are solid.
    virtual bool opaqueAt(float x, float y) const { return true; }
    // The size an item measures itself by at scale 1, and whether it grows
    // with the item's scale.
    virtual float itemWidth() const { return getWidth(); }
    virtual float itemHeight() const { return getHeight(); }
    virtual bool scalesWithItem() const { return false; }

    // Size of what draw() shows now, 0 when there is nothing to show.
    virtual float getWidth() const { return 0.0f; }
    virtual float getHeight() const { return 0.0f; }

    // What keeps the medium from showing as the world means it ("" when
    // nothing does), for the world checker: it may read a picture that is
    // only needed in a later chapter.
    virtual std::string problem() { return ""; }

    // Whether sound can be played at all (false without an audio device).
    static bool soundAvailable();

    std::string name;
    std::string filePath;
    ResourceType type;
    bool defaultRes;
    bool playOnce;
    int blendType;
    bool loaded;
    int startInChapter;
    int endWithChapter;
    std::string useInScene;
    // Where the resource list names it, kept only while a checker listens.
    std::string sourceFile;
    int sourceLine = 0;

protected:
    // The steps every kind's load shares: take the name, path and kind; find
    // the engine store (throws without one); refuse a path the store already
    // holds; log the outcome. prefix is the kind's "Class::load() : ".
    void setIdentity(const char* newName, const char* path, ResourceType kind);
    static lumo::ResourceManager& engineStore();
    bool pathTaken(const char* prefix) const;
    bool reportLoad(const char* prefix, bool ok) const;
    // All of that for a kind whose medium is one engine-store object of type T
    // (defined in Resources/StoreMedium.h).
    template <class T>
    bool loadMedium(T*& medium, const char* prefix);
};

// The resource as the kind T when its type code says it is one, else null.
template <class T> T* resourceAs(Resource* r) { return r && r->type == T::Type ? static_cast<T*>(r) : nullptr; }
template <class T> const T* resourceAs(const Resource* r)
{
    return r && r->type == T::Type ? static_cast<const T*>(r) : nullptr;
}

} // namespace gloamery

#endif
