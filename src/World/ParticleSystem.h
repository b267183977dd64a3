#ifndef GLOAMERY_PARTICLESYSTEM_H
#define GLOAMERY_PARTICLESYSTEM_H

#include "Lumo/NonCopyable.h"
#include "Lumo/PrimitiveTypes.h"
#include "Lumo/Sprite.h"
#include "Lumo/Timer.h"

#include <vector>

namespace gloamery {

class Image;
class Item;
class ParticleSystem;
class WorldContext;

// One sparkle: fades in to just above full opacity and out again at the same
// rate, drifting, falling, growing or shrinking and turning as it goes.
class Particle {
public:
    explicit Particle(ParticleSystem* parentSystem = nullptr, float alphaGrow = 0.05f);

    // position is the top-left corner; the centre is stored.
    void setParticle(lumo::Point2d position, lumo::Point2d velocity, lumo::Color color, float scale,
                     float scaleChange, float alphaDecreaseFactor, float angle, float angleSpeed);
    // One step of k sixtieths of a second.
    void update(float k);
    bool dead() const { return color.A < 0.0f && multiplier < 0.0f; }
    static bool particleDead(const Particle& p) { return p.dead(); }

    ParticleSystem* parentSystem;
    float alphaDecreaseFactor = 1.0f;
    float weight = 0.0f;
    float scale = 1.0f;
    float scaleChange = 0.0f;
    lumo::Point2d position{0, 0};
    lumo::Point2d velocity{0, 0};
    float alphaGrow;
    float multiplier = 1.0f;
    lumo::Color color{0, 0, 0, 0};
    float angle = 0.0f;
    float angleSpeed = 0.0f;
};

// A rain of particles emitted around a point at a fixed interval, a fixed
// number of times or for ever, optionally following an item, travelling along
// a curve or swirling on a circle. The presets set one up for each effect the
// game shows; the game owns the systems, updates, draws and deletes them.
class ParticleSystem : private lumo::NonCopyable {
public:
    explicit ParticleSystem(WorldContext* context = nullptr);

    bool update();
    // Every particle in one batch of the system's picture.
    void draw();

    void createParticle(lumo::Point2d position, lumo::Point2d velocity, float scale);
    void createParticleRain(lumo::Point2d position, int count, int delay, lumo::Point2d dimensions,
                            lumo::Color minColor, lumo::Color maxColor, float actualAlpha, float scale,
                            float scaleChange);

    // The presets.
    void createDefaultRain(lumo::Point2d position, int count, lumo::Point2d maxVelocity, float weight);
    void createConstantRain(lumo::Point2d position);
    void createMovableRain(lumo::Point2d endPoint, lumo::Color minColor, lumo::Color maxColor);
    void createExplosionRain(lumo::Point2d position, float radiusChange, float startRadius, int numberOfParticles,
                             int particlesApart);
    void createMagicRain(lumo::Point2d position);
    void createDustRain(lumo::Point2d position);
    void createFollowingRain(Item* item, int type);
    void createHintFullRain();
    void createSuperGlowRain(lumo::Point2d position, int length);

    lumo::Color generateColor() const;
    // Drops every particle and stops emitting: dead at the next check.
    void dump();
    void speedUpDeath() { dump(); }
    static bool particleSystemDead(const ParticleSystem* system);

    // The middle control point of a gentle curve from p0 to p2, bent to one
    // side by |d| / divisor (items' flights use the same construction).
    static lumo::Point2d bendPoint(lumo::Point2d p0, lumo::Point2d p2, float divisor);

    // The presets' names, one object each, so that a preset is told by its
    // name's address; the one that set the system up ("" before one did),
    // for the state dump.
    static constexpr const char Default[] = "default", Constant[] = "constant", Movable[] = "movable",
                                Explosion[] = "explosion", Magic[] = "magic", Dust[] = "dust",
                                Following[] = "following", HintFull[] = "hintFull", SuperGlow[] = "superGlow";
    const char* preset = "";
    Item* attachedToItem = nullptr;
    Image* image = nullptr;
    lumo::Point2d position{0, 0};
    lumo::Point2d dimensions{0, 0};
    float actualAlpha = 1.0f;
    lumo::Point2d maxVelocity{0, 0};
    int z = 1;
    float angleSpeed = 0.0f;
    float scale = 1.0f;
    float scaleChange = 0.0f;
    // Particles still to emit; negative: for ever; 0: done.
    int count = 0;
    float weight = 0.0f;
    lumo::Point2d P0{0, 0}, P1{0, 0}, P2{0, 0};
    float bezierT = 0.0f;
    bool movable = false;
    bool radial = false;
    float radius = 0.0f;
    float radiusChange = 0.0f;
    bool deleteWhenChangingScene = true;
    std::vector<Particle> particles;
    int delay = 100;
    lumo::Timer particleTimer;
    lumo::Color minColor{1, 1, 1, 1}, maxColor{1, 1, 1, 1};
    lumo::Point2d endPoint{-1, -1};
    bool blowable = false;
    float maxAngle = 6.283f;
    float alphaDecreaseFactor = 1.0f;

private:
    // A random point of the emission area around the centre, y drawn first.
    lumo::Point2d randomOffset() const;
    // The pass length in sixtieths of a second, capped at one second.
    float stepScale() const;
    float frameMs() const;
    bool usesGlowPicture() const;

    WorldContext& context;
    // Reused by draw, so a frame allocates nothing once the rain is full.
    std::vector<lumo::SpriteInstance> batch;
};

} // namespace gloamery

#endif
