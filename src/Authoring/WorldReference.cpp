#include "Authoring/WorldReference.h"

#include "Base/AttributeReader.h"
#include "Base/XmlReader.h"
#include "Resources/Resource.h"
#include "Resources/ResourceRegistry.h"
#include "Scripting/Action.h"
#include "Scripting/Condition.h"
#include "Authoring/QuietTraces.h"
#include "World/BindingManager.h"
#include "World/Frame.h"
#include "World/Item.h"
#include "World/World.h"
#include "World/WorldContext.h"
#include "World/WorldKinds.h"

#include <functional>
#include <memory>
#include <vector>

namespace gloamery {

namespace {

using How = AttributeReader::Asked::How;

// What a reader asks of one attribute; the surest reading wins (a number
// over plain text, a bound name over both).
struct Attribute {
    std::string name;
    int rank = 0;
    std::string type = "text";
    std::string standing;
    bool standingKnown = false;
    int standingRank = 0;
};

// The reading as the page says it, and how sure it is.
void describe(How how, bool readAsTrue, std::string& type, int& rank)
{
    switch (how) {
    case How::Known: type = "text"; rank = 0; return;
    case How::Text: type = "text"; rank = 1; return;
    case How::Whole: type = "whole number"; rank = 3; return;
    case How::Number: type = "number"; rank = 3; return;
    case How::TrueSets: type = "flag: only `true` sets it"; rank = 4; return;
    case How::FalseClears: type = "flag: only `false` clears it"; rank = 4; return;
    case How::Flag:
        // Checked alone: a value that is neither reads as what the rule says.
        type = readAsTrue ? "flag: only `false` clears it" : "flag: only `true` sets it";
        rank = 4;
        return;
    case How::LookedUp: type = "text"; rank = 0; return;
    }
}

// The attributes a kind's reader asks for: its element is read again with
// every attribute found so far (a marker as each value, which also shows the
// names it binds) until no new one is asked for.
class Survey {
public:
    // Makes the kind and lets it read the element; what it returns is kept
    // until its bindings have been looked at (an owner withdraws them as it goes).
    using Read = std::function<std::shared_ptr<void>(XmlElement*, WorldContext&)>;

    std::vector<Attribute> of(const std::string& tag, const Read& read)
    {
        std::vector<Attribute> found;
        for (int pass = 0; pass < 8; ++pass) {
            const size_t before = found.size();
            World world;
            BindingManager bindings(&world);
            WorldContext context;
            context.world = &world;
            context.bindings = &bindings;
            // An element of the tag whose every attribute found so far names itself.
            std::string text = "<" + tag;
            for (const Attribute& a : found) text += " " + a.name + "=\"@" + a.name + "\"";
            XmlReader element;
            element.parse(text + "/>");
            AttributeReader::listen([&found](const AttributeReader::Asked& asked) { heard(found, asked); });
            std::shared_ptr<void> made = read(element.RootElement(), context);
            AttributeReader::listen(nullptr);
            for (const auto& b : bindings.getBindings()) {
                if (b.name.size() < 2 || b.name[0] != '@') continue;
                Attribute& a = entry(found, b.name.substr(1));
                a.rank = 5;
                a.type = std::string("name of ") + BindingManager::kindText(b.expected);
            }
            made.reset();
            world.allItems.clear();
            if (found.size() == before && pass > 0) break;
        }
        return found;
    }

private:
    static Attribute& entry(std::vector<Attribute>& found, const std::string& name)
    {
        for (Attribute& a : found)
            if (a.name == name) return a;
        Attribute a;
        a.name = name;
        found.push_back(a);
        return found.back();
    }
    static void heard(std::vector<Attribute>& found, const AttributeReader::Asked& asked)
    {
        if (asked.name.empty()) return;
        if (asked.how == How::LookedUp) {
            // The marker of an attribute looked up as a resource.
            if (asked.name.size() < 2 || asked.name[0] != '@') return;
            Attribute& a = entry(found, asked.name.substr(1));
            if (a.rank < 5) {
                a.rank = 5;
                a.type = "name of " + asked.standing;
            }
            return;
        }
        Attribute& a = entry(found, asked.name);
        std::string type;
        int rank = 0;
        describe(asked.how, asked.standing == "true", type, rank);
        if (rank > a.rank) {
            a.rank = rank;
            a.type = type;
        }
        // The default is what the surest absent reading keeps.
        if (!asked.present && asked.how != How::Known && (!a.standingKnown || rank > a.standingRank)) {
            a.standing = asked.standing;
            a.standingKnown = true;
            a.standingRank = rank;
        }
        // A flag checked alone (read as text first) is absent as a value that
        // is neither: what the rule reads it as.
        if (asked.how == How::Flag && a.standingRank < rank) {
            a.standing = asked.standing;
            a.standingKnown = true;
            a.standingRank = rank;
        }
    }
};

std::string table(const std::vector<Attribute>& attributes)
{
    if (attributes.empty()) return "No attributes.\n";
    std::string out = "| Attribute | Read as | When absent |\n|---|---|---|\n";
    for (const Attribute& a : attributes)
        out += "| `" + a.name + "` | " + a.type + " | " +
               (a.standingKnown && !a.standing.empty() ? "`" + a.standing + "`" : std::string("(none)")) + " |\n";
    return out;
}

bool same(const Attribute& a, const Attribute& b)
{
    return a.name == b.name && a.type == b.type && a.standing == b.standing;
}

bool among(const std::vector<Attribute>& list, const Attribute& a)
{
    for (const Attribute& b : list)
        if (same(a, b)) return true;
    return false;
}

// The attributes every one of the lists has, in the first one's order.
std::vector<Attribute> shared(const std::vector<std::vector<Attribute>>& lists)
{
    std::vector<Attribute> common;
    if (lists.empty()) return common;
    for (const Attribute& a : lists.front()) {
        bool everywhere = true;
        for (const auto& list : lists) everywhere = everywhere && among(list, a);
        if (everywhere) common.push_back(a);
    }
    return common;
}

std::vector<Attribute> without(const std::vector<Attribute>& list, const std::vector<Attribute>& common)
{
    std::vector<Attribute> own;
    for (const Attribute& a : list)
        if (!among(common, a)) own.push_back(a);
    return own;
}

// A family of kinds: the attributes they all share once, then each kind's own.
struct Kind {
    std::string tag, what;
    std::vector<Attribute> attributes;
};

std::string family(const std::vector<Kind>& kinds, const std::string& sharedBy)
{
    std::vector<std::vector<Attribute>> lists;
    for (const Kind& k : kinds) lists.push_back(k.attributes);
    const std::vector<Attribute> common = shared(lists);
    std::string out;
    if (!common.empty()) out += "Every " + sharedBy + " reads these:\n\n" + table(common) + "\n";
    for (const Kind& k : kinds) {
        const std::vector<Attribute> own = without(k.attributes, common);
        const std::string more = common.empty() ? "" : own.empty() ? " Only the attributes above." : " Also:";
        out += "### `" + k.tag + "`\n\n" + k.what + more + "\n\n" + (own.empty() ? std::string() : table(own) + "\n");
    }
    return out;
}

} // namespace

namespace WorldReference {

std::string markdown()
{
    // The readers trace what they read; none of it belongs on the page.
    std::string page;
    QuietTraces quiet;
    Survey survey;

    page += "# The world files: every element and attribute\n\n"
            "This page is made by `gloamery --reference` from the tables and readers of the game's own loader "
            "(and the checker reads the same tables): do not edit it, run `make reference` to write it again. "
            "Each kind lists the attributes its reader asks for, how it reads them and what an absent one stays. "
            "Flags are read by their exact text; numbers as their leading digits (the checker names any other "
            "text); names are bound once the whole world is read. \"(none)\" is an empty slot or text.\n\n"
            "A world file has the root `game`. Its children, read in document order: `include` (`filePath`: "
            "another world file, read right there), `resources` (the resource list below), `variable` (`name`, "
            "`value`: a whole number) and the frames.\n\n";

    const std::vector<std::string> frames = WorldKinds::frameTags();
    page += "## Frames\n\nIn `game` or in any frame. A frame holds frames and items, read frames first.\n\n";
    std::vector<Kind> frameKinds;
    for (const std::string& tag : frames) {
        std::string kind;
        auto read = [&](XmlElement* e, WorldContext& c) -> std::shared_ptr<void> {
            std::shared_ptr<Frame> frame = WorldKinds::createFrame(tag, &c);
            if (!frame) return nullptr;
            kind = frame->kindName();
            frame->read(e);
            return frame;
        };
        std::vector<Attribute> attributes = survey.of(tag, read);
        std::string what = "A frame of the kind `" + kind + "`" +
                           (tag == "hoscene" ? std::string("; it also holds `") + WorldKinds::hoItemTag() +
                                                   "` elements, the objects to find."
                                             : std::string("."));
        frameKinds.push_back(Kind{tag, what, attributes});
    }
    page += family(frameKinds, "frame");

    std::vector<std::string> items = WorldKinds::itemTags();
    items.push_back(WorldKinds::hoItemTag());
    page += "## Items\n\nIn any frame (`" + std::string(WorldKinds::hoItemTag()) +
            "` only in a `hoscene`). An item holds its actions. The kind code is the `type` of the state dump.\n\n";
    std::vector<Kind> itemKinds;
    for (const std::string& tag : items) {
        int code = 0;
        auto read = [&](XmlElement* e, WorldContext& c) -> std::shared_ptr<void> {
            std::shared_ptr<Item> item = WorldKinds::createItem(tag, &c);
            if (!item) return nullptr;
            code = item->type;
            item->read(e);
            return item;
        };
        std::vector<Attribute> attributes = survey.of(tag, read);
        itemKinds.push_back(Kind{tag, "An item of kind " + std::to_string(code) + ".", attributes});
    }
    page += family(itemKinds, "item");

    page += "## Resources\n\nIn `resources`. `name` and `filePath` are needed; each is unique over the whole "
            "list.\n\n";
    std::vector<Kind> resourceKinds;
    for (const std::string& tag : ResourceRegistry::kinds()) {
        auto read = [](XmlElement* e, WorldContext&) -> std::shared_ptr<void> {
            auto entry = std::make_shared<Resource>();
            entry->read(e);
            return entry;
        };
        resourceKinds.push_back(Kind{tag, "A resource of the kind `" + tag + "`.", survey.of(tag, read)});
    }
    page += family(resourceKinds, "resource");

    const std::vector<std::string> actions = Action::tags();
    page += "## Actions (" + std::to_string(actions.size()) +
            ")\n\nIn any item. An action runs in every update of its item in which all its conditions hold; it "
            "holds its conditions. A name that is not bound leaves the slot empty (an item action then acts on "
            "its own item).\n\n";
    std::vector<Kind> actionKinds;
    for (const std::string& tag : actions) {
        auto read = [&tag](XmlElement* e, WorldContext& c) -> std::shared_ptr<void> {
            std::shared_ptr<Action> action = Action::create(tag);
            if (!action) return nullptr;
            action->context = &c;
            action->read(e);
            return action;
        };
        actionKinds.push_back(Kind{tag, "An action.", survey.of(tag, read)});
    }
    page += family(actionKinds, "action");

    const std::vector<std::string> conditions = Condition::tags();
    page += "## Conditions (" + std::to_string(conditions.size()) +
            ")\n\nIn any action. A condition whose slot is empty is false (true with `negative=\"true\"`).\n\n";
    std::vector<Kind> conditionKinds;
    for (const std::string& tag : conditions) {
        auto read = [&tag](XmlElement* e, WorldContext& c) -> std::shared_ptr<void> {
            std::shared_ptr<Condition> condition = Condition::create(tag);
            if (!condition) return nullptr;
            condition->context = &c;
            condition->read(e);
            return condition;
        };
        conditionKinds.push_back(Kind{tag, "A condition.", survey.of(tag, read)});
    }
    page += family(conditionKinds, "condition");
    while (page.size() > 1 && page[page.size() - 1] == '\n' && page[page.size() - 2] == '\n') page.pop_back();
    return page;
}

} // namespace WorldReference

} // namespace gloamery
