/*
 * Gives world objects one point of access to the game's parts, with do-nothing objects in place
 * until real ones are set. The constructor makes the parts a world writes to, then detach points
 * every member at a null object; the accessors read through whichever object is set at the moment
 * of the call. The writable parts belong to each context, while the other null objects are shared
 * between contexts.
 */
#include "World/WorldContext.h"

#include "Base/AttributeReader.h"

#include "Lumo/Graphics.h"
#include "Lumo/Input.h"
#include "Resources/Image.h"
#include "Resources/ResourceRegistry.h"
#include "Settings/Config.h"
#include "Resources/DefaultResources.h"
#include "World/BindingManager.h"
#include "World/GameControl.h"
#include "World/InventoryBar.h"
#include "World/Progress.h"
#include "World/Reaction.h"
#include "World/Session.h"
#include "World/UserManager.h"
#include "World/World.h"

namespace gloamery {

namespace {

// The game's questions answered by nobody.
class NoGame final : public GameControl {
public:
    void translateScene(Scene*) override {}
    void clickPenalty() override {}
    void recenterPopups() override {}
    void drawLoadingProgress() override {}
    void dumpParticleSystems() override {}
    void emptyParticleSystems() override {}
    void highlight(lumo::Point2d) override {}
    void constantHighlight(lumo::Point2d, int) override {}
    bool constantHighlightRunning(lumo::Point2d, int) const override { return false; }
    void highlightHint(lumo::Point2d, lumo::Color, lumo::Color) override {}
    void highlightExplode(lumo::Point2d, float, float, int, int) override {}
    void highlightMagic(lumo::Point2d) override {}
    void highlightFollow(Item*, int) override {}
    void stopFollowingHighlight(Item*) override {}
    void highlightHintFull() override {}
    void hookToMouse(SelectableItem*) override {}
    void unhookMouse() override {}
    void toggleFullscreen() override {}
    void quit() override {}
    bool loadGame(const std::string&) override { return false; }
    void saveOptions() override {}
    void setSoundVolume(float) override {}
    void setMusicVolume(float) override {}
};

// A bar that holds nothing; flights end where the game's bar stands.
class NoBar final : public InventoryBar {
public:
    const Frame* barFrame() const override { return nullptr; }
    bool updateBar() override { return true; }
    // Fixed coordinates, so code that aims an item at the bar still has a target.
    lumo::Point2d barPosition() const override { return lumo::Point2d(0, 644); }
    lumo::Point2d hintButtonPosition() const override { return lumo::Point2d(897, 664); }
    void adoptCollectedItem(Item&) override {}
    void takeFlownItem(Item&) override {}
    void feedHint(float) override {}
    int itemsInFlight() const override { return 0; }
    Item* getSelectedInvItem() const override { return nullptr; }
    bool holds(const Item&) override { return false; }
    void cancelItem() override {}
    bool removeInvItem(Item*) override { return false; }
    bool consume(Item&) override { return false; }
    bool keepsPages() const override { return false; }
    // The page passed in is destroyed with the parameter, as nothing takes it over.
    int addGuidebookPage(std::unique_ptr<BookPagesItem>) override { return -1; }
    void addAnotherAchievement(int) override {}
    void resetHintTime() override {}
};

// The settings a world without a game runs on: the defaults, except that
// titles do not stay up and scene changes wait for no flight.
const Config& neutralConfig()
{
    // Built once, on the first call, and adjusted while still writable; callers get it only as
    // const, because contexts share it.
    static const Config* config = [] {
        auto* c = new Config(Config::DefaultsOnly{});
        c->titleTime = 0;
        c->pauseUntilItemReachesInventory = false;
        return c;
    }();
    return *config;
}

// The stateless null objects, shared by every context and never destroyed
// (some would say goodbye in the log).
struct SharedNulls {
    NoGame game;
    NoBar bar;
    ResourceRegistry resources;
    DefaultResources defaults;
    lumo::Graphics video;
    lumo::Input input;
};

SharedNulls& sharedNulls()
{
    // Created on first use and kept by pointer, so no destructor runs at exit and a context
    // destroyed late can still reach it.
    static SharedNulls* nulls = new SharedNulls;
    return *nulls;
}

} // namespace

// What a context made on its own keeps for itself: the parts a world writes to.
struct WorldContext::NullParts {
    World world;
    Session session;
    Progress progress;
    // Takes the click token at the start, as takeClickToken does, so clickTokenFree answers false
    // on a new context.
    NullParts() { session.giveInput(); }
};

// own has to exist before detach runs, since detach takes the addresses of its members.
WorldContext::WorldContext() : own(std::make_unique<NullParts>()) { detach(); }

WorldContext::~WorldContext() = default;

void WorldContext::detach()
{
    SharedNulls& nulls = sharedNulls();
    // Only the pointers and readAction change: whatever was written to this context's own world,
    // session and progress earlier is still there afterwards.
    world = &own->world;
    session = &own->session;
    progress = &own->progress;
    config = &neutralConfig();
    resources = &nulls.resources;
    defaults = &nulls.defaults;
    bindings = &BindingManager::ignoring();
    game = &nulls.game;
    inventory = &nulls.bar;
    // This store is built with a null context and no users file, so making it does not call back
    // into WorldContext.
    users = &UserManager::none();
    video = &nulls.video;
    input = &nulls.input;
    // Makes no actions: User::read, for one, skips the null result and leaves its queue as it was.
    readAction = [](XmlElement*, WorldContext&) -> std::unique_ptr<Reaction> { return nullptr; };
}

WorldContext& WorldContext::none()
{
    // One instance serves every caller, so objects made without a context share its world and
    // session, and what one writes there the others see.
    static WorldContext* empty = new WorldContext;
    return *empty;
}

int WorldContext::mouseX() const { return input->MouseX(); }

int WorldContext::mouseY() const { return input->MouseY(); }

bool WorldContext::leftReleased() const { return input->WasMouseButtonReleased(lumo::MouseButton::Left); }

bool WorldContext::leftPressed() const { return input->WasMouseButtonPressed(lumo::MouseButton::Left); }
bool WorldContext::leftHeld() const { return input->IsMouseButtonHeld(lumo::MouseButton::Left); }

double WorldContext::animScale() const { return session->animScale; }

uint32_t WorldContext::frameLength() const { return session->frameLength; }

// The token counts as taken once the session has got input, which is what takeClickToken marks; an
// object should check here before it takes the token.
bool WorldContext::clickTokenFree() const { return !session->gotInput(); }

void WorldContext::takeClickToken() const { session->giveInput(); }

void WorldContext::setColor(float r, float g, float b, float a) const { video->SetColor(r, g, b, a); }

// The reference of the world files hears which texts name resources.
Resource* WorldContext::findResource(const char* name) const
{
    // Reported before the look-up, so the name is told whether or not a resource is found.
    AttributeReader::tellLookUp(name, "a resource");
    return resources->getResource(name);
}

Image* WorldContext::findImage(const char* name) const
{
    AttributeReader::tellLookUp(name, "an image");
    return resources->getImage(name);
}

// The configuration values are read from the current config on each call, so the answers can
// change when config is pointed elsewhere, as detach does.
float WorldContext::itemFadeSpeed() const { return config->itemFadeSpeed; }

float WorldContext::itemMoveSpeed() const { return config->itemMoveSpeed; }

float WorldContext::particleGrowSpeed() const { return config->particleGrowSpeed; }

float WorldContext::popupFadeSpeed() const { return config->popupFadeSpeed; }

Scene* WorldContext::activeScene() const { return session->activeScene; }

// This is 0 after detach, because neutralConfig sets titleTime to 0.
int WorldContext::titleTime() const { return config->titleTime; }

} // namespace gloamery
