/*
 * Turns a saved game into the text of a Boost archive and back. The order is fixed: the game
 * record, the guidebook pages, the variables, the frames, then items up to the end of the text.
 * decode() first sends the whole text through check(), where a Walker goes over the tokens without
 * building any record, and only a text that passes is given to the library. The walk also supplies
 * the numbers of pages and items, while those of variables and frames come from the caller's
 * Shape. The serialize() functions and the Walker's walk functions describe the same layout twice
 * and must be changed together.
 */
#include "World/SaveArchive.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/string.hpp>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

// The records' fields in archive order: the one list the archive writes and
// reads them by (found by the archive library beside the records).

namespace gloamery {

// walkGame() repeats this order and these array sizes. The version argument is unused, and
// classInfo() refuses any record version but 0.
template <class Archive> void serialize(Archive& ar, GameRecord& g, const unsigned int)
{
    ar & g.activeSceneName & g.chapterHintUsage & g.chapterTimeSpent & g.achievements & g.timeSinceHoFinished &
        g.finishedMinigame & g.minigameSkipped & g.finishedHiddenObjectGamesWithoutHint & g.activeChapter &
        g.guidebookPagesCount & g.minigameTimeLeft & g.minigameTimeStarted & g.showMinigameTimeLeft &
        g.trackingMinigame & g.eyesFound;
}

// The position is a class of its own in the archive, so its first appearance brings extra tokens,
// which walkItem() allows for.
template <class Archive> void serialize(Archive& ar, ItemRecord& i, const unsigned int)
{
    ar & i.name & i.type & i.hidden & i.hintable & i.revealed & i.collected & i.dead & i.parentFrameName &
        i.position & i.inInventory & i.aboveInventory & i.angle & i.saveSpecial & i.imageName & i.hasSuperGlow;
}

template <class Archive> void serialize(Archive& ar, VariableRecord& v, const unsigned int) { ar & v.name & v.value; }

template <class Archive> void serialize(Archive& ar, FrameRecord& f, const unsigned int)
{
    ar & f.name & f.hidden & f.timeSpent & f.hintsUsed & f.globalLight & f.cheatedFrame & f.backgroundName &
        f.attachedTitle;
}

namespace SaveArchive {

namespace {

// Writing through a pointer makes the library track the record, which puts a class number and an
// object number before its fields; Walker::record() expects both. Tracking goes by address, so
// each record needs an address of its own, or the library would write a reference to the earlier
// one.
template <class Record> void put(boost::archive::text_oarchive& archive, Record& record)
{
    Record* pointer = &record;
    archive << pointer;
}

// The library allocates the record; it is copied out and freed at once. That needs every object
// number to be new, as Walker::record() demands: a reference back would yield a pointer already
// freed.
template <class Record> Record get(boost::archive::text_iarchive& archive)
{
    Record* pointer = nullptr;
    archive >> pointer;
    std::unique_ptr<Record> owned(pointer);
    if (!owned) throw std::runtime_error("a record came back empty");
    return *owned;
}

// The walk over the archive's tokens. Numbers are what the library's
// stream reads would take (and nothing it would refuse or misread);
// strings are a length, one separator and that many bytes.
class Walker {
public:
    // Keeps references only, so the text and the shape must outlive the walker. A walker serves
    // one run(), since its position and counters are not reset.
    Walker(const std::string& text, const Shape& shape) : text(text), shape(shape) {}

    Check run()
    {
        Check result;
        try {
            header();
            // Each record is walked in two parts: record() takes the class and object numbers,
            // then the walk function takes the fields.
            record(Game);
            walkGame();
            if (pagesCount < 0 || pagesCount > 200)
                fail("it claims " + std::to_string(pagesCount) + " guidebook pages, not 0 to 200");
            for (int p = 0; p < pagesCount; ++p) {
                record(ItemKind);
                walkItem();
            }
            // Neither variables nor frames have a count in the text. If the shape differs from
            // what was written, the walk meets a record of another kind or the end and refuses.
            for (size_t v = 0; v < shape.variables; ++v) {
                record(VariableKind);
                walkString();
                walkInt();
            }
            for (size_t f = 0; f < shape.frames; ++f) {
                record(FrameKind);
                walkFrame();
            }
            // Items have no count either; they run until only white space is left.
            while (!atEnd()) {
                if (items >= kMaxItems) fail("it has more than " + std::to_string(kMaxItems) + " items");
                record(ItemKind);
                walkItem();
                ++items;
            }
            result.ok = true;
            result.pages = static_cast<size_t>(pagesCount);
            // Pages are item records too but are not counted here; decode() reads the two groups
            // separately.
            result.items = items;
        } catch (const Refused& r) {
            result.why = r.why;
            result.newer = newer;
        }
        return result;
    }

private:
    enum Kind { Game, ItemKind, VariableKind, FrameKind, PointKind, Kinds };
    struct Refused {
        std::string why;
    };

    // Leaves the walk from any depth; run() catches it and turns it into a Check with the reason.
    [[noreturn]] void fail(const std::string& why) { throw Refused{why}; }
    [[noreturn]] void cut() { fail("it ends in the middle of a record (byte " + std::to_string(text.size()) + ")"); }

    void skipSpace()
    {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    }

    bool atEnd()
    {
        skipSpace();
        return pos >= text.size();
    }

    std::string token()
    {
        skipSpace();
        if (pos >= text.size()) cut();
        const size_t start = pos;
        while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        return text.substr(start, pos - start);
    }

    // Accepts digits with an optional leading minus only, so "+5", "1.5" and a lone "-" are
    // refused. ERANGE catches numbers too long for long long, which strtoll would otherwise clamp.
    long long integer(long long low, long long high, const char* what)
    {
        // Taken before white space is skipped, so the reported byte may be the separator before
        // the token.
        const size_t at = pos;
        std::string t = token();
        bool digits = !t.empty();
        for (size_t i = 0; i < t.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(t[i])) && !(i == 0 && t[i] == '-' && t.size() > 1))
                digits = false;
        errno = 0;
        long long v = digits ? std::strtoll(t.c_str(), nullptr, 10) : 0;
        if (!digits || errno == ERANGE || v < low || v > high)
            fail(std::string("byte ") + std::to_string(at) + " holds '" + t.substr(0, 20) + "', not " + what);
        return v;
    }

    void walkInt() { integer(INT_MIN, INT_MAX, "an integer"); }
    void walkUnsigned() { integer(0, UINT_MAX, "an unsigned integer"); }
    void walkBool() { integer(0, 1, "a flag (0 or 1)"); }

    void walkFloat()
    {
        const size_t at = pos;
        std::string t = token();
        char* end = nullptr;
        errno = 0;
        float v = std::strtof(t.c_str(), &end);
        // The whole token must be used up, so "1.5x" is refused, as are infinity, NaN and values
        // outside a float's range.
        if (end != t.c_str() + t.size() || !std::isfinite(v) || errno == ERANGE)
            fail(std::string("byte ") + std::to_string(at) + " holds '" + t.substr(0, 20) + "', not a number");
    }

    void walkString()
    {
        // In "3 a b" the length is 3, one separator is passed and the text is "a b". Skipping
        // white space instead would eat the spaces a text begins with.
        const long long length = integer(0, static_cast<long long>(kMaxString), "a text length");
        // The length's separator, then the bytes.
        if (pos >= text.size()) cut();
        ++pos;
        // Compared by subtraction, which cannot wrap because pos is at most the text's size here.
        if (text.size() - pos < static_cast<size_t>(length)) cut();
        pos += static_cast<size_t>(length);
    }

    template <class Walk> void array(size_t expected, Walk walk)
    {
        const long long n = integer(0, INT_MAX, "an array length");
        // The length must match the record's array exactly; it is checked before any value is
        // walked.
        if (static_cast<size_t>(n) != expected)
            fail("an array of " + std::to_string(expected) + " holds " + std::to_string(n) + " values");
        for (size_t i = 0; i < expected; ++i) (this->*walk)();
    }

    void header()
    {
        skipSpace();
        if (text.compare(pos, 26, "22 serialization::archive ") != 0)
            fail("it does not begin as a text archive does");
        // One less than the 26 characters compared, which leaves the space before the version for
        // token() to skip.
        pos += 25;
        const long long library = integer(0, 65535, "the archive library's version");
        const long long ours = static_cast<long long>(boost::archive::BOOST_ARCHIVE_VERSION());
        // A version above the library's own is marked as newer, so the caller can tell such a save
        // from a damaged one.
        if (library > ours) {
            newer = true;
            fail("it was written by a newer archive library (version " + std::to_string(library) + ", this game reads " +
                 "up to " + std::to_string(ours) + ")");
        }
        if (library < kOldestLibrary)
            fail("it was written by an archive library too old to read (version " + std::to_string(library) + ")");
    }

    // A record's pointer: its class (with the class's tracking and version
    // the first time) and its object number, new every time.
    void record(Kind kind)
    {
        static const char* const names[] = {"the game", "an item", "a variable", "a frame", "a point"};
        const long long id = integer(0, 32767, "a class number");
        // Classes are numbered from 0 in the order they first appear, so the numbers depend on the
        // save. With pages, items are 1, points 2, variables 3 and frames 4; without pages,
        // variables are 1, frames 2, items 3 and points 4, provided there are some of each.
        if (classOf[kind] < 0) {
            if (id != nextClass)
                fail("where " + std::string(names[kind]) + " record belongs stands another kind of record (class " +
                     std::to_string(id) + ")");
            classOf[kind] = static_cast<int>(id);
            ++nextClass;
            classInfo(names[kind], 1);
            if (kind == ItemKind) classOf[PointKind] = -2;  // its point follows in the same record
        } else if (id != classOf[kind]) {
            fail("where " + std::string(names[kind]) + " record belongs stands another kind of record (class " +
                 std::to_string(id) + ")");
        }
        // Object numbers also count from 0, one per record across all kinds.
        const long long object = integer(0, LLONG_MAX, "an object number");
        if (object != nextObject) fail("a record refers back to an earlier one (object " + std::to_string(object) + ")");
        ++nextObject;
    }

    void classInfo(const char* name, long long tracking)
    {
        if (integer(0, 1, "a tracking flag") != tracking)
            fail(std::string(name) + " record is tracked otherwise than a save's records are");
        const long long version = integer(0, 255, "a record version");
        if (version != 0) {
            newer = true;
            fail(std::string(name) + " record is of version " + std::to_string(version) + ", newer than this game reads");
        }
    }

    void walkGame()
    {
        walkString();
        walkInt();
        walkUnsigned();
        array(21, &Walker::walkBool);
        array(4, &Walker::walkUnsigned);
        array(12, &Walker::walkBool);
        array(12, &Walker::walkBool);
        walkInt();
        walkInt();
        // Kept because it tells run() how many page records follow; run() checks its range before
        // using it.
        pagesCount = integer(INT_MIN, INT_MAX, "an integer");
        array(12, &Walker::walkUnsigned);
        array(12, &Walker::walkBool);
        walkBool();
        walkInt();
        walkInt();
    }

    void walkItem()
    {
        walkString();
        walkInt();
        for (int i = 0; i < 5; ++i) walkBool();
        walkString();
        // Only the first item walked comes here. The point takes the next class number, though
        // that number is not in the text; only its tracking flag, which must be 0, and its version
        // are.
        if (classOf[PointKind] == -2) {
            classOf[PointKind] = nextClass++;
            classInfo("a point", 0);
        }
        // The position's two coordinates, which have no object number before them.
        walkFloat();
        walkFloat();
        walkBool();
        walkBool();
        walkFloat();
        walkString();
        walkString();
        walkBool();
    }

    void walkFrame()
    {
        walkString();
        walkBool();
        walkUnsigned();
        walkInt();
        walkFloat();
        walkBool();
        walkString();
        walkString();
    }

    // Text archives of this layout since this library version.
    static constexpr long long kOldestLibrary = 10;

    const std::string& text;
    const Shape& shape;
    size_t pos = 0;
    // -1 stands for a class not met yet and -2 for a point class due in the item being walked;
    // otherwise this is the class number.
    int classOf[Kinds] = {-1, -1, -1, -1, -1};
    long long nextClass = 0;
    long long nextObject = 0;
    long long pagesCount = 0;
    size_t items = 0;
    bool newer = false;
};

} // namespace

// No count of pages is written apart from the game record's guidebookPagesCount, so that must
// equal the number of pages, or check() will refuse the text or take pages for items.
std::string encode(const SavedGame& save)
{
    // Every record is its own object, alive until the archive is finished.
    SavedGame copy = save;
    std::ostringstream out;
    {
        // The inner block destroys the archive before the stream is read, so whatever it writes on
        // closing is in the result.
        boost::archive::text_oarchive archive(out);
        put(archive, copy.game);
        for (ItemRecord& page : copy.pages) put(archive, page);
        for (VariableRecord& v : copy.variables) put(archive, v);
        for (FrameRecord& f : copy.frames) put(archive, f);
        for (ItemRecord& item : copy.items) put(archive, item);
    }
    return out.str();
}

Check check(const std::string& text, const Shape& shape) { return Walker(text, shape).run(); }

bool decode(const std::string& text, const Shape& shape, SavedGame& save, std::string& why, bool* newer)
{
    Check walked = check(text, shape);
    // Set whether or not the walk succeeded, so the caller's flag never keeps an old value.
    if (newer) *newer = walked.newer;
    if (!walked.ok) {
        why = walked.why;
        return false;
    }
    try {
        std::istringstream in(text);
        boost::archive::text_iarchive archive(in);
        SavedGame decoded;
        decoded.game = get<GameRecord>(archive);
        // The reads must follow the order of encode(), with the counts the walk has confirmed.
        for (size_t p = 0; p < walked.pages; ++p) decoded.pages.push_back(get<ItemRecord>(archive));
        for (size_t v = 0; v < shape.variables; ++v) decoded.variables.push_back(get<VariableRecord>(archive));
        for (size_t f = 0; f < shape.frames; ++f) decoded.frames.push_back(get<FrameRecord>(archive));
        for (size_t i = 0; i < walked.items; ++i) decoded.items.push_back(get<ItemRecord>(archive));
        // Replaced only after every record was read, so a failure leaves the caller's save as it
        // was.
        save = std::move(decoded);
        return true;
    } catch (const std::exception& e) {
        why = std::string("the archive library could not read it: ") + e.what();
        return false;
    }
}

} // namespace SaveArchive

} // namespace gloamery
