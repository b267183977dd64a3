// The particle part of the game object: the highlight effects it starts and
// owns, their update, drawing and end, the glows that preview the next thing
// to find, and the item the mouse carries.
#include "Lumo/Trace.h"
#include "Game/Game.h"

#include "Base/Logger.h"
#include "Base/Notice.h"
#include "Base/Point2dOperations.h"
#include "Lumo/Engine.h"
#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Resources/DefaultResources.h"
#include "Resources/Image.h"
#include "Resources/ResourceRegistry.h"
#include "World/Item.h"
#include "World/ParticleSystem.h"
#include "World/SelectableItem.h"
#include "World/Scene.h"

#include <cstdio>
#include <string>

namespace gloamery {

namespace {

// Without the default resources the picture is null, and callers still start the system: it takes
// a place in the list and keeps its preset, only its image is null.
Image* defaultPicture(const DefaultResources* defaults, Image* DefaultResources::*picture)
{
    return defaults ? defaults->*picture : nullptr;
}

// The picture of a lasting highlight: types 1 and 2 the "anti" one.
Image* DefaultResources::*constantPicture(int type)
{
    // Type 2 shares only the picture with type 1. constantHighlight gives the dust preset to type
    // 1 alone, so type 2 runs the constant preset with the "anti" picture.
    return type == 1 || type == 2 ? &DefaultResources::particleAnti : &DefaultResources::particle;
}

lumo::Point2d itemCentre(const Item& item)
{
    // Dividing by 2.0f keeps the half pixel: an item 25 wide at x 100 has its centre at 112.5.
    return p_add(item.getAbsolutePosition(), lumo::Point2d(item.getWidth() / 2.0f, item.getHeight() / 2.0f));
}

} // namespace

ParticleSystem* Game::addParticleSystem(Image* picture, const char* operation)
{
    // The test comes before the append, so with 499 systems the 500th still starts and the next
    // one is refused. Dying systems count too, until updateParticleSystems erases them.
    if (particleSystems.size() >= MaxParticleSystems) {
        const std::string text = std::to_string(MaxParticleSystems) +
                                 " particle effects are running; no new one starts until some end";
        if (!particleSystemsCapSaid) {
            particleSystemsCapSaid = true;
            logger.log(Logger::MessageWarning, "Game::addParticleSystem() : ", text.c_str());
            lumo::Trace::notice(text);
        }
        // Each refused start is logged under the operation that asked.
        logger.log(Logger::MessageInfo, operation, "() : no room for another particle effect");
        return nullptr;
    }
    // The list owns the system and callers get a plain pointer. It stays good while others are
    // added or erased, because list nodes don't move, but ends when updateParticleSystems or
    // deleteParticleSystems removes this one.
    particleSystems.push_back(std::make_unique<ParticleSystem>(&context));
    ParticleSystem* system = particleSystems.back().get();
    system->image = picture;
    return system;
}

void Game::highlight(lumo::Point2d position)
{
    if (ParticleSystem* system = addParticleSystem(defaultPicture(defaultResources.get(), &DefaultResources::particle),
                                                   "Game::highlight"))
        system->createDefaultRain(position, 20, lumo::Point2d(0.04f, 0.03f), 0.005f);
}

void Game::constantHighlight(lumo::Point2d position, int type)
{
    ParticleSystem* system =
        addParticleSystem(defaultPicture(defaultResources.get(), constantPicture(type)), "Game::constantHighlight");
    if (!system) return;
    if (type == 1)
        system->createDustRain(position);
    else
        system->createConstantRain(position);
}

bool Game::constantHighlightRunning(lumo::Point2d position, int type) const
{
    // The preset and the picture must both match: type 2 differs from type 0 only by its picture.
    // Positions are compared exactly, with no tolerance. A system whose count dumpParticleSystems
    // has set to 1 fails the count test, so a highlight that is ending does not pass for a running
    // one.
    const char* preset = type == 1 ? ParticleSystem::Dust : ParticleSystem::Constant;
    const Image* picture = defaultPicture(defaultResources.get(), constantPicture(type));
    for (const auto& system : particleSystems)
        if (system->count < 0 && system->image == picture && system->preset == preset &&
            system->position.X == position.X && system->position.Y == position.Y)
            return true;
    return false;
}

void Game::highlightHint(lumo::Point2d position, lumo::Color minColor, lumo::Color maxColor)
{
    if (ParticleSystem* system = addParticleSystem(defaultPicture(defaultResources.get(), &DefaultResources::particleGlow),
                                                   "Game::highlight"))
        system->createMovableRain(position, minColor, maxColor);
}

void Game::highlightExplode(lumo::Point2d position, float speed, float startRadius, int numberOfParticles,
                            int particlesApart)
{
    if (ParticleSystem* system = addParticleSystem(defaultPicture(defaultResources.get(), &DefaultResources::particleGlow),
                                                   "Game::highlight"))
        system->createExplosionRain(position, speed, startRadius, numberOfParticles, particlesApart);
}

void Game::highlightMagic(lumo::Point2d position)
{
    if (ParticleSystem* system = addParticleSystem(defaultPicture(defaultResources.get(), &DefaultResources::particleMagic),
                                                   "Game::highlight"))
        system->createMagicRain(position);
}

void Game::highlightFollow(Item* followingItem, int type)
{
    if (ParticleSystem* system = addParticleSystem(defaultPicture(defaultResources.get(), &DefaultResources::particleGlow),
                                                   "Game::highlight"))
        system->createFollowingRain(followingItem, type);
}

void Game::stopFollowingHighlight(Item* followingItem)
{
    for (const auto& system : particleSystems) {
        // A null item must match nothing; otherwise it would end every system that is attached to
        // no item. The walk goes on after a match, so several effects on the same item all end.
        if (system->attachedToItem != followingItem || !followingItem) continue;
        // The system is not erased here. It stays in the list until updateParticleSystems finds it
        // dead.
        system->count = 1;
        lumo::Trace::out("Found one!\n");
    }
}

void Game::highlightHintFull()
{
    // The glow starts only with the darkening under it.
    ParticleSystem* darken =
        addParticleSystem(defaultPicture(defaultResources.get(), &DefaultResources::particleDarken), "Game::highlight");
    // Systems are drawn in list order, so the darkening has to be added first to lie under the
    // glow. With 499 systems running it takes the last place and the glow is refused.
    if (!darken) return;
    darken->createHintFullRain();
    if (ParticleSystem* glow =
            addParticleSystem(defaultPicture(defaultResources.get(), &DefaultResources::particleGlow), "Game::highlight"))
        glow->createHintFullRain();
}

void Game::highlightSuperGlow(lumo::Point2d position, int length, int targetSystem)
{
    Image* picture = resourceManager ? resourceManager->getImage(DefaultResources::SuperGlowParticleName) : nullptr;
    ParticleSystem* system = addParticleSystem(picture, "Game::highlight");
    if (!system) return;
    system->createSuperGlowRain(position, length);
    // When the start was refused, the early return leaves both glow pointers as they were;
    // trackGlow has already set its own to null by then.
    if (targetSystem == 1) firstHintableItemSystem = system;
    if (targetSystem == 2) superGlowItemSystem = system;
}

// Called each time with the wanted item. The same item with a live glow changes nothing; going
// from item A to item B ends A's glow and starts one at B; a null target only ends the old one.
// `system` must be the very member that `targetSystem` selects in highlightSuperGlow, since the
// new glow is stored through that number and not here.
void Game::trackGlow(Item* target, Item*& tracked, ParticleSystem*& system, int length, int targetSystem)
{
    // A glow that died with a scene change comes back for the same item.
    if (target == tracked && (system || !target)) return;
    if (system) system->dump();
    // Cleared before the new start, so a refused one leaves null and the next call for the same
    // item tries again.
    system = nullptr;
    tracked = target;
    if (target) highlightSuperGlow(itemCentre(*target), length, targetSystem);
}

void Game::trackGlows()
{
    Scene* scene = session.activeScene;
    if (!scene) return;
    // While a flag is off its glow is left alone: it is neither moved to another item nor ended
    // here.
    if (session.showFirstHintableItem)
        trackGlow(scene->getFirstHintableItem(), firstHintableItem, firstHintableItemSystem, 500, 1);
    if (session.showSuperGlow) trackGlow(scene->getSuperGlowItem(), superGlowItem, superGlowItemSystem, 3000, 2);
}

void Game::updateParticleSystems()
{
    // Dead systems go first, so one that died during its own update is gone
    // before any other system runs; the glow pointers never outlive theirs.
    for (auto it = particleSystems.begin(); it != particleSystems.end();) {
        ParticleSystem* system = it->get();
        if (!ParticleSystem::particleSystemDead(system)) {
            ++it;
            continue;
        }
        // The glow pointers are compared and cleared before the erase, which destroys the system.
        // trackGlow then sees null and can start the glow again for the same item.
        if (system == firstHintableItemSystem) firstHintableItemSystem = nullptr;
        if (system == superGlowItemSystem) superGlowItemSystem = nullptr;
        // The erase returns the next element, so the iterator is advanced by hand only past a live
        // system.
        it = particleSystems.erase(it);
    }
    // A system may start another (a hint glow's burst) while it runs: the
    // new one is appended and updated in the same walk.
    for (auto it = particleSystems.begin(); it != particleSystems.end(); ++it) (*it)->update();
}

void Game::drawParticleSystems()
{
    // The comparison is strict: a system exactly at the blocking depth is not drawn. Among those
    // drawn, later effects cover earlier ones.
    for (const auto& system : particleSystems)
        if (system->z > session.particleSystemBlockZ) system->draw();
}

void Game::deleteParticleSystems()
{
    // The tracked items are forgotten along with the systems, so the next trackGlow starts as if
    // nothing had been followed.
    firstHintableItemSystem = superGlowItemSystem = nullptr;
    firstHintableItem = superGlowItem = nullptr;
    particleSystems.clear();
}

void Game::dumpParticleSystems()
{
    logger.log(Logger::MessageInfo, "Deleting particle systems...");
    for (const auto& system : particleSystems) {
        // Systems without this flag carry on into the next scene. The others are only hurried to
        // their end here; updateParticleSystems removes them once dead.
        if (!system->deleteWhenChangingScene) continue;
        system->count = 1;
        system->speedUpDeath();
    }
}

void Game::emptyParticleSystems()
{
    // Unlike dumpParticleSystems this spares no system, whatever its scene flag. The list keeps
    // its entries until updateParticleSystems erases the dead ones.
    for (const auto& system : particleSystems) system->dump();
}

void Game::hookToMouse(SelectableItem* item)
{
    if (!item) return;
    session.mouseHooked = item;
    // The item is hidden in its scene because drawHookedItem draws its picture at the mouse
    // instead; unhookMouse shows it again.
    item->hide();
}

void Game::unhookMouse()
{
    if (!session.mouseHooked) return;
    session.mouseHooked->show();
    session.mouseHooked = nullptr;
}

void Game::drawHookedItem()
{
    Item* item = session.mouseHooked;
    lumo::Input* in = lumoEngineInstance ? lumoEngineInstance->InputDevice : nullptr;
    // On the main menu the picture is not drawn, but the item stays hooked and appears again when
    // another scene is active.
    if (!item || !item->image || !in || session.activeScene == session.mainMenu) return;
    item->hooked = true;
    context.setColor(1, 1, 1, 1);
    // Half the size is taken off so the picture is centred on the pointer: with the mouse at x
    // 400, an item 50 wide is drawn from 375.
    item->image->draw(lumo::Point2d(in->MouseX() - item->getWidth() / 2.0f, in->MouseY() - item->getHeight() / 2.0f));
}

} // namespace gloamery
