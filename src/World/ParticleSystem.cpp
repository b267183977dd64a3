/*
 * Emits, moves and draws the sparkles of one effect. A preset sets the fields that shape the
 * effect and then calls createParticleRain(), which sets the emission values and starts the timer.
 * From then on update() moves the emission point, emits when the timer runs out, removes dead
 * particles and steps the rest, and draw() sends them to the picture as one batch. The field count
 * steers the life of a system: it falls with each emission, stays put when negative, and at 0
 * leaves the system to die with its last particle.
 */
#include "World/ParticleSystem.h"

#include "Base/Logger.h"
#include "Base/Point2dOperations.h"
#include "Resources/DefaultResources.h"
#include "Resources/Image.h"
#include "World/GameControl.h"
#include "World/Item.h"
#include "World/Session.h"
#include "World/WorldContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gloamery {

namespace {

// One pass at 60 passes a second, in ms.
const float kSixtieth = 16.66f;

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

} // namespace

Particle::Particle(ParticleSystem* parentSystem, float alphaGrow) : parentSystem(parentSystem), alphaGrow(alphaGrow) {}

void Particle::setParticle(lumo::Point2d at, lumo::Point2d v, lumo::Color c, float s, float sChange, float decrease,
                           float a, float aSpeed)
{
    velocity = v;
    color = c;
    scale = s;
    scaleChange = sChange;
    alphaDecreaseFactor = decrease;
    angle = a;
    angleSpeed = aSpeed;
    position = at;
    // Half the scaled picture size turns the corner into the centre: a picture 64 wide at scale
    // 0.5 moves it by 16. Without a picture the point is stored as given.
    if (parentSystem && parentSystem->image)
        position = p_add(at, lumo::Point2d(parentSystem->image->getWidth() * s / 2,
                                           parentSystem->image->getHeight() * s / 2));
}

void Particle::update(float k)
{
    if (dead()) return;
    // Steps are in sixtieths of a second. With a grow speed of 0.05 and a factor of 0.4 the alpha
    // changes by 0.02 a step, so fading in takes about 50 steps and fading out about as many.
    color.A += alphaGrow * multiplier * k * alphaDecreaseFactor;
    scale += scaleChange * k;
    // A shrinking particle stops at size 0; a negative scale would make it grow again, mirrored.
    if (scale < 0) scale = 0;
    velocity.Y += weight * k;
    angle += angleSpeed * k;
    // The direction turns once and never back. dead() needs both this and a negative alpha, so a
    // new particle that starts at alpha 0 is not taken for a dead one.
    if (color.A > 1.0f) multiplier = -1.0f;
    position = p_add(position, p_mul(velocity, k));
}

// The context is kept by reference and must outlive the system. With a null pointer the shared
// WorldContext::none() stands in.
ParticleSystem::ParticleSystem(WorldContext* context) : context(context ? *context : WorldContext::none())
{
    particleTimer.SetInterval(delay);
}

// The cap keeps a long stall from throwing particles far ahead: one pass moves them by about 60
// steps at most.
float ParticleSystem::frameMs() const
{
    uint32_t ms = context.frameLength();
    return static_cast<float>(std::min<uint32_t>(ms, 1000));
}

float ParticleSystem::stepScale() const { return frameMs() / kSixtieth; }

// Each draw gives -1 to 1 times the dimension, so dimensions are half extents: 20 covers -20 to
// 20.
lumo::Point2d ParticleSystem::randomOffset() const
{
    float dy = (std::rand() % 1001 - 500) * dimensions.Y / 500.0f;
    float dx = (std::rand() % 1001 - 500) * dimensions.X / 500.0f;
    return lumo::Point2d(dx, dy);
}

// Each channel is drawn by itself, so mixed tones between the two colours can appear. Alpha starts
// at 0 for the fade-in, and the alpha of minColor and maxColor is not used.
lumo::Color ParticleSystem::generateColor() const
{
    float r = minColor.R + (std::rand() % 101) * (maxColor.R - minColor.R) / 100.0f;
    float g = minColor.G + (std::rand() % 101) * (maxColor.G - minColor.G) / 100.0f;
    float b = minColor.B + (std::rand() % 101) * (maxColor.B - minColor.B) / 100.0f;
    return lumo::Color(r, g, b, 0.0f);
}

lumo::Point2d ParticleSystem::bendPoint(lumo::Point2d p0, lumo::Point2d p2, float divisor)
{
    lumo::Point2d d(-(p2.Y - p0.Y), p2.X - p0.X);
    // Flips the perpendicular so that the curve bends to the same side whichever end comes first.
    // From (0, 0) to (70, 0) with divisor 7, the result is (35, 10), and with the ends swapped it
    // is (35, 10) again.
    if (-d.X > d.Y) d = lumo::Point2d(-d.X, -d.Y);
    float length = p_length(d);
    lumo::Point2d middle((p0.X + p2.X) / 2, (p0.Y + p2.Y) / 2);
    // Coinciding ends have no side to bend to: the curve is the point.
    if (length <= 0.0f) return middle;
    return p_add(middle, p_mul(p_normalize(d), length / divisor));
}

void ParticleSystem::createParticle(lumo::Point2d at, lumo::Point2d velocity, float particleScale)
{
    float grow = context.particleGrowSpeed();
    Particle p(this, grow);
    // Varies the fade rate by up to a quarter either way, so particles born together do not vanish
    // together.
    float decrease = alphaDecreaseFactor * (1.0f + (std::rand() % 21 - 10) / 40.0f);
    float startAngle = (std::rand() % 1001) / 1000.0f * maxAngle;
    float turning = (std::rand() % 1001 - 500) / 500.0f * angleSpeed;
    p.weight = weight;
    p.setParticle(at, velocity, generateColor(), particleScale, scaleChange, decrease, startAngle, turning);
    particles.push_back(p);
}

void ParticleSystem::createParticleRain(lumo::Point2d at, int newCount, int newDelay, lumo::Point2d newDimensions,
                                        lumo::Color newMinColor, lumo::Color newMaxColor, float newActualAlpha,
                                        float newScale, float newScaleChange)
{
    // A negative interval would wrap to weeks on the unsigned timer and
    // one of 0 never runs out: the shortest is one emission per pass.
    delay = std::max(1, newDelay);
    count = newCount;
    position = at;
    dimensions = newDimensions;
    minColor = newMinColor;
    maxColor = newMaxColor;
    actualAlpha = newActualAlpha;
    scale = newScale;
    scaleChange = newScaleChange;
    // Fewer particles at longer intervals keep the length about the same: 32 at 100 ms become 24
    // at 133 ms. The wider type keeps the products from overflowing, and endless rains are left
    // alone.
    if (count >= 1 && context.session->oldPC) {
        count = static_cast<int>(static_cast<long long>(count) * 3 / 4);
        delay = static_cast<int>(static_cast<long long>(delay) * 4 / 3);
    }
    particleTimer.SetInterval(static_cast<uint32_t>(delay));
    // Endless rains stay endless; a counted one spends its first particle
    // here, motionless and of size 0.
    if (count > 0) {
        --count;
        if (count > 0) createParticle(p_add(position, randomOffset()), lumo::Point2d(0, 0), 0.0f);
    }
    particleTimer.Reset();
}

bool ParticleSystem::usesGlowPicture() const
{
    return image && image == context.defaults->particleGlow;
}

bool ParticleSystem::update()
{
    if (attachedToItem) position = p_add(attachedToItem->getAbsolutePosition(), lumo::Point2d(40, 29));
    if (radial) radius += radiusChange;
    if (movable) {
        position = Item::calculatePosition(P0, P1, P2, bezierT);
        // At 0.0006 per millisecond the flight takes about 1.7 seconds, whatever the frame rate.
        bezierT += frameMs() * 0.0006f;
        if (bezierT > 1.0f) {
            // Leaves one last emission; after it the system dies once its particles have faded.
            count = 1;
            movable = false;
            context.game->highlightExplode(P2, 0.12f, 0.0f, 200, 20);
        }
    }
    // At most one particle is emitted per pass, so a delay shorter than a pass does not catch up.
    if (count != 0 && particleTimer.IsTimeUp()) {
        lumo::Point2d offset = randomOffset();
        // The emission is spent even when the attached item is not yet travelling and no particle
        // is made below.
        if (count > 0) --count;
        // Speed grows with the distance from the centre, so particles drift apart along their own
        // offset.
        lumo::Point2d velocity(offset.X * maxVelocity.X, offset.Y * maxVelocity.Y);
        // Replaces the random offset with a point on the circle. At radius 20 the particle moves
        // outward at 0.1 and sideways at 0.3, which makes the swirl.
        if (radial) {
            float theta = (std::rand() % 1001) / 1000.0f * 6.28f;
            lumo::Point2d out(std::cos(theta), std::sin(theta));
            offset = p_mul(out, radius);
            velocity = p_add(p_mul(out, radius * 0.005f), p_mul(lumo::Point2d(-out.Y, out.X), 0.3f));
        }
        // A trail starts once its item leaves its pulse and travels.
        if (!attachedToItem || attachedToItem->bezierT > 0.0f) createParticle(p_add(position, offset), velocity, scale);
        particleTimer.Reset();
    }
    // Runs before the step, so a particle that dies in the step stays for one more draw, where its
    // alpha is clamped to 0.
    particles.erase(std::remove_if(particles.begin(), particles.end(), Particle::particleDead), particles.end());
    float k = stepScale();
    for (Particle& p : particles) p.update(k);
    return true;
}

void ParticleSystem::draw()
{
    if (!image || particles.empty()) return;
    const bool glow = usesGlowPicture();
    const bool plainBlend = image->blendType == 1;
    const float halfW = image->realWidth() / 2, halfH = image->realHeight() / 2;
    batch.clear();
    batch.reserve(particles.size());
    for (const Particle& p : particles) {
        lumo::SpriteInstance s;
        // The glow picture is placed by the particle's centre and other pictures by their top-left
        // corner, which is why the alignment passed to drawBatch() differs too.
        s.pos = glow ? p.position : lumo::Point2d(p.position.X - halfW * p.scale, p.position.Y - halfH * p.scale);
        s.scale = p.scale;
        s.angle = p.angle;
        // The particle's alpha runs slightly past 1 and below 0 at the turns of its fade, so it is
        // clamped here.
        float a = clamp01(p.color.A * actualAlpha);
        // For blend type 1 the alpha is passed as it is; otherwise it is multiplied into the
        // colour and the alpha stays 1.
        s.color = plainBlend ? lumo::Color(p.color.R, p.color.G, p.color.B, a)
                             : lumo::Color(p.color.R * a, p.color.G * a, p.color.B * a, 1.0f);
        batch.push_back(s);
    }
    image->drawBatch(batch, glow ? lumo::DrawingAlignment::BotRight : lumo::DrawingAlignment::TopLeft);
}

void ParticleSystem::dump()
{
    particles.clear();
    count = 0;
}

// A null system does not count as dead.
bool ParticleSystem::particleSystemDead(const ParticleSystem* system)
{
    return system && system->count == 0 && system->particles.empty();
}

// ---- presets ----

void ParticleSystem::createDefaultRain(lumo::Point2d at, int n, lumo::Point2d velocity, float newWeight)
{
    preset = Default;
    maxVelocity = velocity;
    weight = newWeight;
    z = 2;
    createParticleRain(at, n, 30, lumo::Point2d(20, 15), lumo::Color(1, 0.75f, 0.5f, 1), lumo::Color(1, 0.875f, 0.75f, 1),
                       1, 1, -0.001f);
    deleteWhenChangingScene = false;
}

void ParticleSystem::createConstantRain(lumo::Point2d at)
{
    preset = Constant;
    // With no start angle and the default turning speed of 0, the particles stay upright.
    maxAngle = 0;
    createParticleRain(at, -1, 75, lumo::Point2d(32, 24), lumo::Color(1, 0.75f, 0.5f, 1), lumo::Color(1, 0.875f, 0.75f, 1),
                       1, 1, -0.001f);
}

void ParticleSystem::createMovableRain(lumo::Point2d target, lumo::Color low, lumo::Color high)
{
    preset = Movable;
    z = 2;
    endPoint = target;
    alphaDecreaseFactor = 0.3f;
    blowable = true;
    movable = true;
    bezierT = 0;
    P0 = lumo::Point2d(950, 685);
    P2 = target;
    P1 = bendPoint(P0, P2, 7.0f);
    // 500 emissions at 10 ms would last 5 seconds or more, so the flight ends first and update()
    // cuts the count short.
    createParticleRain(P0, 500, 10, lumo::Point2d(15, 15), low, high, 1, 0.3f, 0.002f);
}

void ParticleSystem::createExplosionRain(lumo::Point2d at, float change, float startRadius, int n, int apart)
{
    preset = Explosion;
    alphaDecreaseFactor = 0.6f;
    z = 2;
    radial = true;
    radius = startRadius;
    radiusChange = change;
    // The dimensions place just the first particle here; update() puts later ones on the circle.
    createParticleRain(at, n, apart, lumo::Point2d(20, 15), lumo::Color(0.25f, 1, 0.25f, 1), lumo::Color(0.5f, 1, 0.5f, 1),
                       0.5f, 0.4f, 0.001f);
}

void ParticleSystem::createMagicRain(lumo::Point2d at)
{
    preset = Magic;
    angleSpeed = 0.5f;
    alphaDecreaseFactor = 0.4f;
    z = 2;
    createParticleRain(at, 32, 100, lumo::Point2d(40, 35), lumo::Color(0.5f, 0.5f, 1, 1), lumo::Color(0.875f, 0.5f, 1, 1),
                       0.5f, 0.25f, 0.01f);
}

void ParticleSystem::createDustRain(lumo::Point2d at)
{
    preset = Dust;
    alphaDecreaseFactor = 0.3f;
    maxVelocity = lumo::Point2d(0.0001f, 0.0001f);
    createParticleRain(at, -1, 120, lumo::Point2d(32, 24), lumo::Color(0.25f, 0.75f, 0.25f, 1),
                       lumo::Color(0.25f, 1, 0.25f, 1), 0.5f, 0.5f, 0.002f);
}

void ParticleSystem::createFollowingRain(Item* item, int type)
{
    preset = Following;
    alphaDecreaseFactor = 0.25f;
    z = 2;
    maxVelocity = lumo::Point2d(0.01f, 0.01f);
    // update() follows this plain pointer on every pass, so the item must outlive the rain or be
    // detached first.
    attachedToItem = item;
    lumo::Point2d at = item ? p_add(item->position, lumo::Point2d(40, 29)) : lumo::Point2d(0, 0);
    deleteWhenChangingScene = false;
    lumo::Color low(0.5f, 1, 0.5f, 1), high(0.75f, 1, 0.75f, 1);
    if (type == 1) {
        low = lumo::Color(0.25f, 1, 0.25f, 1);
        high = lumo::Color(0.5f, 1, 0.5f, 1);
    } else if (type == 2) {
        // Equal limits leave no range to draw from, so every particle gets this colour.
        low = high = lumo::Color(0.25f, 0.5f, 0, 1);
    }
    createParticleRain(at, 1000, 10, lumo::Point2d(10, 10), low, high, 1, 0.4f, 0.001f);
}

void ParticleSystem::createHintFullRain()
{
    preset = HintFull;
    alphaDecreaseFactor = 0.4f;
    z = 2;
    // Negative weight makes the particles rise.
    weight = -0.007f;
    radial = true;
    radius = 20;
    radiusChange = 0.02f;
    createParticleRain(lumo::Point2d(950, 695), 100, 10, lumo::Point2d(20, 15), lumo::Color(0.25f, 1, 0.25f, 1),
                       lumo::Color(0.5f, 1, 0.5f, 1), 0.5f, 0.4f, 0.001f);
    deleteWhenChangingScene = false;
}

// length is the time between two emissions in milliseconds; the rain itself has no end.
void ParticleSystem::createSuperGlowRain(lumo::Point2d at, int length)
{
    preset = SuperGlow;
    alphaDecreaseFactor = 0.5f;
    angleSpeed = 2;
    z = 5;
    createParticleRain(at, -1, length, lumo::Point2d(5, 5), lumo::Color(1, 0.75f, 0.5f, 1), lumo::Color(1, 0.875f, 0.75f, 1),
                       1, 0.2f, 0.003f);
}

} // namespace gloamery
