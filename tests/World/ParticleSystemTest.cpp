// Particles and their rains on the virtual clock, without a game: each preset
// after a number of passes, the life of one particle, trails that wait for
// their item's flight, and worlds' bad numbers.
#include "World/ParticleSystem.h"

#include "Lumo/Clock.h"
#include "World/Item.h"
#include "World/Session.h"
#include "World/WorldContext.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace gloamery;

namespace {

class Rains : public ::testing::Test {
protected:
    void SetUp() override
    {
        lumo::Clock::UseVirtual(16.667);
        lumo::Clock::SetVirtualTime(0);
        std::srand(1);
        session.frameLength = 17;
        session.animScale = 17 / 16.666;
        context.session = &session;
    }
    // One game pass: the clock moves on, then the system updates.
    void passes(ParticleSystem& s, int n)
    {
        for (int i = 0; i < n; ++i) {
            lumo::Clock::Step();
            s.update();
        }
    }
    Session session;
    WorldContext context;
};

float distance(lumo::Point2d a, lumo::Point2d b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

} // namespace

// Counts on a 16.667 ms pass: a 10 ms rain emits every pass, 25 and 30 ms
// every second, 75 every fifth, 100 every sixth, 120 every eighth and a
// 500 ms glow every thirtieth. Counted rains add their motionless first
// particle at set-up; endless ones do not.
TEST_F(Rains, EveryPresetEmitsItsCountWithItsDepthAndDirection)
{
    const lumo::Point2d at(400, 300);
    struct Case {
        const char* preset;
        std::function<void(ParticleSystem&)> setUp;
        int passes;
        size_t particles;
        int toEmit;  // count left; negative: endless
        int z;
        bool diesWithScene;
        std::function<void(const ParticleSystem&)> check;
    };
    const Case cases[] = {
        {"default", [&](ParticleSystem& s) { s.createDefaultRain(at, 20, lumo::Point2d(0.04f, 0.03f), 0.005f); }, 20,
         11, 9, 2, false,
         [&](const ParticleSystem& s) {
             // Thrown away from the centre, then pulled down.
             for (size_t i = 1; i < s.particles.size(); ++i) {
                 const Particle& p = s.particles[i];
                 EXPECT_GE(p.velocity.X * (p.position.X - at.X), 0.0f);
                 EXPECT_GT(p.weight, 0.0f);
             }
         }},
        {"constant", [&](ParticleSystem& s) { s.createConstantRain(at); }, 20, 4, -1, 1, true,
         [&](const ParticleSystem& s) {
             for (const Particle& p : s.particles) {
                 EXPECT_EQ(p.velocity.X, 0.0f);
                 EXPECT_EQ(p.velocity.Y, 0.0f);
                 EXPECT_EQ(p.angle, 0.0f);
                 EXPECT_LE(std::fabs(p.position.X - at.X), 32.0f);
                 EXPECT_LE(std::fabs(p.position.Y - at.Y), 24.0f);
             }
         }},
        {"movable", [&](ParticleSystem& s) { s.createMovableRain(lumo::Point2d(200, 300), {}, {}); }, 20, 21, 479, 2,
         true,
         [&](const ParticleSystem& s) {
             // On its way from the hint button to the end point.
             EXPECT_LT(s.position.X, 950.0f);
             EXPECT_GT(s.position.X, 200.0f);
             EXPECT_TRUE(s.movable);
         }},
        {"explosion", [&](ParticleSystem& s) { s.createExplosionRain(at, 0.3f, 20, 50, 25); }, 20, 11, 39, 2, true,
         [&](const ParticleSystem& s) {
             // Emitted on the growing circle, flying outwards.
             EXPECT_NEAR(s.radius, 20 + 0.3f * 20, 1e-3);
             for (size_t i = 1; i < s.particles.size(); ++i) {
                 const Particle& p = s.particles[i];
                 float outward = p.velocity.X * (p.position.X - at.X) + p.velocity.Y * (p.position.Y - at.Y);
                 EXPECT_GT(outward, 0.0f);
                 EXPECT_GT(distance(p.position, at), 19.0f);
             }
         }},
        {"magic", [&](ParticleSystem& s) { s.createMagicRain(at); }, 20, 4, 28, 2, true, nullptr},
        {"dust", [&](ParticleSystem& s) { s.createDustRain(at); }, 20, 2, -1, 1, true,
         [&](const ParticleSystem& s) {
             for (const Particle& p : s.particles) EXPECT_LT(std::fabs(p.velocity.X), 0.01f);
         }},
        {"hintFull", [&](ParticleSystem& s) { s.createHintFullRain(); }, 20, 21, 79, 2, false,
         [&](const ParticleSystem& s) {
             EXPECT_EQ(s.position.X, 950.0f);
             EXPECT_EQ(s.position.Y, 695.0f);
             for (const Particle& p : s.particles) EXPECT_LT(p.weight, 0.0f);
         }},
        {"superGlow", [&](ParticleSystem& s) { s.createSuperGlowRain(at, 500); }, 60, 2, -1, 5, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        lumo::Clock::SetVirtualTime(0);
        ParticleSystem s(&context);
        c.setUp(s);
        EXPECT_STREQ(s.preset, c.preset);
        passes(s, c.passes);
        EXPECT_EQ(s.particles.size(), c.particles);
        if (c.toEmit >= 0)
            EXPECT_EQ(s.count, c.toEmit);
        else
            EXPECT_LT(s.count, 0);
        EXPECT_EQ(s.z, c.z);
        EXPECT_EQ(s.deleteWhenChangingScene, c.diesWithScene);
        if (c.check) c.check(s);
        EXPECT_FALSE(ParticleSystem::particleSystemDead(&s));
    }
}

TEST_F(Rains, ACountedRainDiesOnceItsLastParticleHasFaded)
{
    ParticleSystem s(&context);
    s.createDefaultRain(lumo::Point2d(100, 100), 20, lumo::Point2d(0.04f, 0.03f), 0.005f);
    ASSERT_EQ(s.particles.size(), 1u);
    EXPECT_EQ(s.particles[0].scale, 0.0f);
    int n = 0;
    while (!ParticleSystem::particleSystemDead(&s) && n < 1000) {
        passes(s, 1);
        ++n;
    }
    // 19 emissions two passes apart, then the last one's fade (~40 passes).
    EXPECT_GT(n, 38 + 25);
    EXPECT_LT(n, 38 + 60);
}

TEST_F(Rains, OneParticleFadesInAndOutAndNeverShrinksBelowZero)
{
    Particle p(nullptr, 0.02f);
    p.setParticle(lumo::Point2d(0, 0), lumo::Point2d(1, 0), lumo::Color(1, 1, 1, 0), 0.05f, -0.01f, 1.0f, 0, 0);
    int up = 0;
    while (p.multiplier > 0 && up < 200) {
        p.update(1.0f);
        ++up;
        EXPECT_GE(p.scale, 0.0f);
    }
    int down = 0;
    while (!p.dead() && down < 200) {
        p.update(1.0f);
        ++down;
    }
    EXPECT_NEAR(up, 50, 1);
    EXPECT_NEAR(down, 51, 1);
    EXPECT_EQ(p.scale, 0.0f);
    EXPECT_NEAR(p.position.X, up + down, 1e-3);
}

TEST_F(Rains, ATrailWaitsForItsItemToTravelAndFollowsIt)
{
    Item item(&context);
    item.position = lumo::Point2d(100, 200);
    item.bezierT = -0.5f;
    ParticleSystem s(&context);
    s.createFollowingRain(&item, 1);
    passes(s, 10);
    EXPECT_EQ(s.particles.size(), 1u) << "only the set-up particle while the item pulses";
    item.bezierT = 0.5f;
    item.position = lumo::Point2d(300, 250);
    passes(s, 10);
    EXPECT_EQ(s.particles.size(), 11u);
    EXPECT_EQ(s.position.X, 340.0f);
    EXPECT_EQ(s.position.Y, 279.0f);
    // The item's arrival: one more particle at most, then the trail dies.
    s.count = 1;
    passes(s, 400);
    EXPECT_TRUE(ParticleSystem::particleSystemDead(&s));
}

TEST_F(Rains, AMovingRainArrivesAfterAboutOneAndTwoThirdSeconds)
{
    ParticleSystem s(&context);
    s.createMovableRain(lumo::Point2d(200, 300), lumo::Color(0.25f, 1, 0.25f, 1), lumo::Color(0.5f, 1, 0.5f, 1));
    int n = 0;
    while (s.movable && n < 1000) {
        passes(s, 1);
        ++n;
    }
    // 1 / (17 ms x 0.0006) = 98 passes.
    EXPECT_NEAR(n, 99, 1);
    EXPECT_NEAR(s.position.X, 200, 10);
    EXPECT_NEAR(s.position.Y, 300, 10);
    EXPECT_LE(s.count, 1);
}

TEST_F(Rains, BadCountsAndDelaysNeitherHangNorFlood)
{
    {
        ParticleSystem none(&context);
        none.createParticleRain(lumo::Point2d(0, 0), 0, 10, {}, {}, {}, 1, 1, 0);
        passes(none, 5);
        EXPECT_TRUE(ParticleSystem::particleSystemDead(&none));
    }
    {
        // A delay of 0 or less still ends: one particle a pass.
        ParticleSystem quick(&context);
        quick.createParticleRain(lumo::Point2d(0, 0), 5, -40, {}, {}, {}, 1, 1, 0);
        passes(quick, 4);
        EXPECT_EQ(quick.count, 0);
        EXPECT_EQ(quick.particles.size(), 5u);
    }
    {
        // However many are asked for, a pass adds one.
        session.oldPC = true;
        ParticleSystem huge(&context);
        huge.createParticleRain(lumo::Point2d(0, 0), INT_MAX, 10, {}, {}, {}, 1, 1, 0);
        passes(huge, 10);
        EXPECT_EQ(huge.particles.size(), 11u);
        EXPECT_GT(huge.count, 0);
        huge.dump();
        EXPECT_TRUE(ParticleSystem::particleSystemDead(&huge));
        session.oldPC = false;
    }
    {
        // A stalled pass moves particles by one second at most.
        session.frameLength = 60000;
        ParticleSystem s(&context);
        s.createParticleRain(lumo::Point2d(0, 0), 3, 10, {}, {}, {}, 1, 1, 0);
        s.particles[0].velocity = lumo::Point2d(1, 0);
        s.update();
        EXPECT_NEAR(s.particles[0].position.X, 1000 / 16.66, 0.01);
        session.frameLength = 17;
    }
}
