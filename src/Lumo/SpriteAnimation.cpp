/*
 * Reads a line-based description into a list of sprites and picks one of them by elapsed game
 * time. Load gets each texture from the store and builds a sprite over the named part of it;
 * AddFrame appends sprites that belong to the caller. Drawing and measuring go through
 * SpriteAtTime, which relies on FrameForTime for the index. That lookup also changes state: it
 * sets playOnceFinished, which Restart clears.
 */
#include "Lumo/SpriteAnimation.h"

#include "Lumo/Trace.h"
#include "Lumo/FilePath.h"
#include "Lumo/FileReader.h"
#include "Lumo/ResourceManager.h"
#include "Lumo/Sprite.h"
#include "Lumo/Texture.h"
#include "Lumo/Timer.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace lumo {

namespace {

// A line of the description without the line end of files written on
// other systems and without surrounding blanks.
std::string Trimmed(const std::string& line)
{
    size_t begin = 0, end = line.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(line[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
    return line.substr(begin, end - begin);
}

// The line's leading decimal digits; 0 when there are none.
uint32_t LeadingNumber(const std::string& line)
{
    // "12px" gives 12 and "-5" gives 0. Values above 32 bits stop at 4294967295, and returning
    // there also keeps the 64-bit sum from overflowing on a long run of digits.
    std::string text = Trimmed(line);
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

} // namespace

SpriteAnimation::SpriteAnimation()
    : playOnce(false), playOnceFinished(false), m_Delay(16), startTime(Timer::GetGameClock())
{
}

SpriteAnimation::~SpriteAnimation()
{
    DestroyFrames();
}

void SpriteAnimation::DestroyFrames()
{
    // Each generated sprite releases its texture from the store as it goes.
    std::vector<Sprite*> sprites;
    // Both lists are emptied before any sprite is deleted, so the members never hold a dangling
    // frame.
    sprites.swap(m_Sprites);
    std::vector<bool> generated;
    generated.swap(m_IsGeneratedSprite);
    for (size_t i = 0; i < sprites.size(); ++i)
        if (generated[i]) delete sprites[i];
}

bool SpriteAnimation::Load(std::string filename, ResourceManager* store)
{
    if (!store) return false;
    std::string description, why;
    if (!ReadWholeFile(FilePath::Resolve(filename), description, &why)) {
        lumo::Trace::out("Failed to open file: '%s'\n\t%s\n", filename.c_str(), why.c_str());
        return false;
    }
    std::istringstream in(description);
    // The old frames go only once the new description has been read; an unreadable file leaves
    // them in place.
    DestroyFrames();
    m_SkippedFrames = 0;
    std::string line;
    // Past the end of the file this yields an empty line, which LeadingNumber turns into 0.
    auto next = [&]() -> std::string {
        if (!std::getline(in, line)) line.clear();
        return line;
    };
    m_Delay = LeadingNumber(next());
    const uint32_t count = LeadingNumber(next());
    if (count == 0) {
        lumo::Trace::out("Failed to load file '%s': number of frames must be greater than 0\n", filename.c_str());
        return false;
    }
    // Testing the stream ends the loop soon after the text runs out, however large the stated
    // count is.
    for (uint32_t i = 0; i < count && in; ++i) {
        const std::string path = Trimmed(next());
        Texture* texture = path.empty() ? nullptr : store->Load<Texture>(path);
        // Separate declarators are evaluated left to right, so the lines are taken in file order;
        // as arguments of one call their order would not be fixed.
        const uint32_t x = LeadingNumber(next()), y = LeadingNumber(next());
        const uint32_t w = LeadingNumber(next()), h = LeadingNumber(next());
        // An entry whose picture does not load adds no frame; its numbers
        // are still read so that the next entry starts where it should.
        if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
            ++m_SkippedFrames;
            continue;
        }
        if (w == 0 || h == 0) {
            lumo::Trace::out("Failed to load file '%s': width and height must be greater than 0\n", filename.c_str());
            return false;
        }
        const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
        // Pixels become fractions of the texture: x 64 and width 32 on a 256-pixel-wide texture
        // give 0.25 and 0.125.
        Sprite* sprite = new Sprite(texture, Rect(x / tw, y / th, w / tw, h / th));
        sprite->blendType = 1;
        sprite->resizeTexture();
        m_Sprites.push_back(sprite);
        m_IsGeneratedSprite.push_back(true);
    }
    lumo::Trace::out("Loaded Sprite Animation: '%s'\n", filename.c_str());
    return true;
}

int SpriteAnimation::FrameForTime(uint32_t time)
{
    const uint64_t n = m_Sprites.size();
    if (n == 0) return 0;
    if (playOnce && playOnceFinished) return static_cast<int>(n - 1);
    // A frame shows for at least a millisecond.
    const uint64_t d = m_Delay ? m_Delay : 1;
    // Unsigned 32-bit subtraction stays right when the clock wraps: start 4294967291 and time 5
    // give 10.
    const uint64_t elapsed = static_cast<uint32_t>(time - startTime);
    // With 3 frames of 100 ms, 250 ms gives frame 2 and 350 ms wraps to frame 0.
    const int index = static_cast<int>(((elapsed % (d * n)) / d) % n);
    // Play-once ends as its last frame begins, here at 200 ms, and holds that frame from then on.
    if (playOnce && elapsed >= d * (n - 1)) {
        playOnceFinished = true;
        return static_cast<int>(n - 1);
    }
    return index;
}

Sprite* SpriteAnimation::SpriteAtTime(uint32_t time)
{
    if (m_Sprites.empty()) return nullptr;
    return m_Sprites[static_cast<size_t>(FrameForTime(time))];
}

void SpriteAnimation::Draw(Point2d pos, uint32_t time, DrawingAlignment::Alignment alignment)
{
    if (Sprite* sprite = SpriteAtTime(time)) sprite->Draw(pos, alignment);
}

float SpriteAnimation::Width(uint32_t time)
{
    Sprite* sprite = SpriteAtTime(time);
    return sprite ? sprite->Width() : 0.0f;
}

float SpriteAnimation::Height(uint32_t time)
{
    Sprite* sprite = SpriteAtTime(time);
    return sprite ? sprite->Height() : 0.0f;
}

void SpriteAnimation::Restart()
{
    // Load does not touch startTime, so this is what makes a loaded animation begin at its first
    // frame.
    startTime = Timer::GetGameClock();
    playOnceFinished = false;
}

void SpriteAnimation::AddFrame(Sprite* sprite)
{
    if (!sprite) return;
    // The two lists must grow together, as DestroyFrames matches them by index. The false flag
    // leaves deletion to the caller, whose sprite must stay alive while it is listed here.
    m_Sprites.push_back(sprite);
    m_IsGeneratedSprite.push_back(false);
}

std::vector<Texture*> SpriteAnimation::Textures() const
{
    // A sprite sheet serves many frames: each texture once.
    std::vector<Texture*> textures;
    for (Sprite* sprite : m_Sprites) {
        Texture* texture = sprite->getTexture();
        if (!texture) continue;
        bool seen = false;
        for (Texture* t : textures) seen = seen || t == texture;
        if (!seen) textures.push_back(texture);
    }
    return textures;
}

void SpriteAnimation::DeleteTextures()
{
    for (Texture* texture : Textures()) texture->Delete();
}

void SpriteAnimation::ReloadTextures()
{
    for (Texture* texture : Textures()) texture->Reload();
}

} // namespace lumo
