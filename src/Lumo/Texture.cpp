/*
 * Loads one picture at a time onto the render device, keeps its coarse opacity map and accounts
 * for its bytes in a budget shared by all textures. Load takes a picture decoded ahead or reads
 * the file itself, and either way the admit step charges the budget before the device texture is
 * made. Failures after the charge give it back through ReleaseBudget, as Delete and the destructor
 * do. Bind then sets the blend states and makes the texture current, while ReadAlpha needs only
 * the map and the stored size, not the device.
 */
#include "Lumo/Texture.h"

#include "Lumo/DecodedPicture.h"
#include "Lumo/Trace.h"
#include "Lumo/Device/RenderDevice.h"
#include "Lumo/Engine.h"
#include "Lumo/FilePath.h"
#include "Lumo/Graphics.h"
#include "Lumo/PicturePrefetch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace lumo {

namespace {

// Looked up afresh by Load and Bind, so a texture follows a change of device; null while the
// engine has no video device.
RenderDevice* EngineDevice()
{
    Graphics* video = Engine::Instance()->VideoDevice;
    return video ? video->Device() : nullptr;
}

size_t g_PictureBudget = 0;  // 0: from the machine's memory
// The sum of m_Charged over all textures; admit raises it and ReleaseBudget lowers it, and nothing
// else may write it.
size_t g_PictureBytes = 0;
bool g_HeadersOnly = false;
std::function<void(const std::string&)> g_BudgetNotice;

// Rounds up to whole megabytes, so 1 byte reads "1 MB" and 1048577 bytes read "2 MB".
std::string Megabytes(unsigned long long bytes)
{
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

} // namespace

Texture::Texture()
    : m_Transparent(false), m_d3dDevice(nullptr), m_Width(0), m_Height(0), m_FileFormat(FormatUnknown),
      m_PixelFormat(0), m_Alive(std::make_shared<const Texture*>(this))
{
    // Until a picture is loaded every cell counts as opaque, so ReadAlpha answers 1 everywhere.
    for (auto& column : alphaValues)
        for (bool& cell : column) cell = true;
}

Texture::~Texture()
{
    Delete();
}

size_t Texture::PictureBudget()
{
    // A set budget wins. Otherwise a machine with 4 GB gives 1 GB, and one with 16 GB would give 4
    // GB but is held to 2 GB, which is also the answer when the system does not tell its memory.
    if (g_PictureBudget) return g_PictureBudget;
    const long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
    const unsigned long long most = 2ull << 30;
    if (pages <= 0 || page <= 0) return static_cast<size_t>(most);
    return static_cast<size_t>(std::min(most, static_cast<unsigned long long>(pages) * page / 4));
}

void Texture::SetPictureBudget(size_t bytes) { g_PictureBudget = bytes; }
size_t Texture::PictureBytes() { return g_PictureBytes; }
void Texture::SetBudgetNotice(std::function<void(const std::string&)> notice) { g_BudgetNotice = std::move(notice); }
void Texture::SetHeadersOnly(bool on) { g_HeadersOnly = on; }
bool Texture::HeadersOnly() { return g_HeadersOnly; }

void Texture::ReleaseBudget()
{
    // Zeroing m_Charged makes a second call harmless, which the overlapping calls from Load and
    // Delete rely on; the minimum keeps the unsigned total from wrapping below zero.
    g_PictureBytes -= std::min(g_PictureBytes, m_Charged);
    m_Charged = 0;
}

bool Texture::Load(std::string file, ResourceManager*)
{
    m_Filename = file;
    m_d3dDevice = EngineDevice();
    // The old texture and its charge go first, so a reload is not measured against its own earlier
    // bytes. A failed load therefore leaves no texture, even if there was one before.
    if (m_Texture) m_Texture.reset();
    ReleaseBudget();
    m_HeaderRead = false;

    const std::string path = FilePath::Resolve(file);
    bool overBudget = false;
    // The budget is taken before decoding and given back when the picture fails.
    auto admit = [&](unsigned width, unsigned height, std::string& reason) {
        // The 4ull makes the product 64 bits wide, so huge sizes from a header do not wrap. A 1024
        // x 1024 picture needs 4194304 bytes.
        const unsigned long long need = 4ull * width * height, budget = PictureBudget();
        // Compares with the room left instead of adding need to the total; the minimum gives a
        // room of 0 when a lowered budget is already exceeded.
        if (need > budget - std::min<unsigned long long>(budget, g_PictureBytes)) {
            reason = std::to_string(width) + " x " + std::to_string(height) + " pixels (" + Megabytes(need) +
                     ") would take the pictures beyond their budget of " + Megabytes(budget) + " (" +
                     Megabytes(g_PictureBytes) + " held)";
            // Tells a refusal for size from a missing or damaged file, as only the former reaches
            // the budget notice.
            overBudget = true;
            return false;
        }
        m_Charged = static_cast<size_t>(need);
        g_PictureBytes += m_Charged;
        return true;
    };
    // A picture decoded ahead was admitted there only for its decoding: the
    // budget answers here, as it would have before the decode.
    DecodedPicture picture;
    std::unique_ptr<DecodedPicture> ahead = g_HeadersOnly ? nullptr : PicturePrefetch::Take(path);
    if (ahead) {
        picture = std::move(*ahead);
        // A refusal turns the finished decode into a failed one: the pixels are freed, admit has
        // written the reason into why, and the common failure branch below reports it.
        if (picture.admitted && !admit(picture.width, picture.height, picture.why)) {
            picture.decoded = picture.converted = false;
            picture.pixels = std::vector<uint32_t>();
            picture.notes.clear();
        }
    } else {
        picture = DecodedPicture::Read(path, admit, g_HeadersOnly);
    }
    for (const std::string& note : picture.notes) lumo::Trace::out("%s\n", note.c_str());
    // Headers-only loads end here with size and format but no device texture, so they work without
    // a render device and IsLoaded stays false.
    if (picture.headerRead) {
        m_Width = static_cast<int>(picture.width);
        m_Height = static_cast<int>(picture.height);
        m_FileFormat = picture.fileFormat;
        m_HeaderRead = true;
        lumo::Trace::out("Read the header of texture: '%s': %u x %u\n", file.c_str(), picture.width, picture.height);
        return true;
    }
    if (!picture.decoded) {
        ReleaseBudget();
        lumo::Trace::out("Failed to load texture: '%s': %s\n", file.c_str(), picture.why.c_str());
        if (overBudget && g_BudgetNotice) g_BudgetNotice("the picture '" + file + "' is not loaded: " + picture.why);
        return false;
    }
    m_Width = static_cast<int>(picture.width);
    m_Height = static_cast<int>(picture.height);
    m_FileFormat = picture.fileFormat;
    m_PixelFormat = picture.pixelFormat;
    m_Transparent = m_PixelFormat == 21;
    // Size and format are already stored at this point, so they describe the file even when this
    // or a later step fails.
    if (!picture.converted) {
        ReleaseBudget();
        lumo::Trace::out("Failed to load texture: '%s'\n", file.c_str());
        return false;
    }
    if (!m_d3dDevice) {
        ReleaseBudget();
        lumo::Trace::out("Failed to load texture: '%s': there is no render device\n", file.c_str());
        return false;
    }

    // MutableStates only gives the states to edit; SetStates hands them to the device, so the
    // edits must come before it.
    RenderStates& states = m_d3dDevice->MutableStates();
    states.textureWrap = false;
    states.alphaBlend = true;
    states.srcBlend = BlendFactor::SrcAlpha;
    states.destBlend = BlendFactor::InvSrcAlpha;
    states.addressU = AddressMode::Mirror;
    states.addressV = AddressMode::Mirror;
    m_d3dDevice->SetStates(states);

    // The pixels are moved out here, so picture.pixels must not be read afterwards; the cells
    // copied below are a separate member.
    m_Texture = m_d3dDevice->CreateTexture(m_Width, m_Height, std::move(picture.pixels));
    if (!m_Texture) {
        ReleaseBudget();
        lumo::Trace::out("Failed to load texture: '%s'\n", file.c_str());
        return false;
    }
    lumo::Trace::out("Loaded Texture: '%s'\n", file.c_str());
    lumo::Trace::out("\t\tImage info:\tWidth: %d\tHeight %d Format %d\n", m_Width, m_Height, m_PixelFormat);
    static_assert(sizeof alphaValues == sizeof picture.cells, "the opacity maps have one size");
    // Copied last, so the map changes only when the whole load has succeeded.
    std::memcpy(alphaValues, picture.cells, sizeof alphaValues);
    return true;
}

void Texture::Bind(int blendType)
{
    m_d3dDevice = EngineDevice();
    if (!m_d3dDevice) return;
    BlendFactor src = BlendFactor::SrcAlpha, dest = BlendFactor::InvSrcAlpha;
    // Each mode picks the factors for source and destination. Mode 3, for example, adds the source
    // times its alpha to an unchanged destination, which only brightens.
    switch (blendType) {
    case 2: src = BlendFactor::One; dest = BlendFactor::One; break;
    case 3: src = BlendFactor::SrcAlpha; dest = BlendFactor::One; break;
    case 4: src = BlendFactor::One; dest = BlendFactor::SrcColor; break;
    case 5: src = BlendFactor::SrcAlpha; dest = BlendFactor::SrcColor; break;
    case 6: src = BlendFactor::InvSrcAlpha; dest = BlendFactor::SrcColor; break;
    case 7: src = BlendFactor::InvDestColor; dest = BlendFactor::InvSrcColor; break;
    case 8: src = BlendFactor::DestColor; dest = BlendFactor::One; break;
    case 9: src = BlendFactor::Zero; dest = BlendFactor::InvSrcColor; break;
    default: break;  // 0, 1 and unknown modes: ordinary alpha blending
    }
    RenderStates& states = m_d3dDevice->MutableStates();
    states.srcBlend = src;
    states.destBlend = dest;
    states.colorOp = StageOp::Modulate;
    states.alphaOp = StageOp::Modulate;
    // Only PNG pictures carry usable alpha: everything else draws opaque,
    // whatever the colour's alpha.
    const bool png = m_FileFormat == FormatPNG;
    states.alphaBlend = png;
    states.alphaTest = png;
    m_d3dDevice->SetStates(states);
    m_d3dDevice->SetTexture(m_Texture.get());
}

void Texture::Delete()
{
    // Comes before the early return because the charge and the header flag must be cleared even
    // when there is no device texture.
    ReleaseBudget();
    m_HeaderRead = false;
    if (!m_Texture) return;
    m_Texture.reset();
    lumo::Trace::out("Deleted texture.");
}

void Texture::Reload()
{
    // Does nothing for a texture that was never given a file. The result of Load is dropped, so
    // callers check IsLoaded.
    if (!m_Filename.empty()) Load(m_Filename);
}

float Texture::ReadAlpha(int x, int y) const
{
    // Scales a pixel coordinate to a cell, in 64 bits so the product cannot overflow. With a width
    // of 100, x = 50 gives 32 * 50 / 100 = 16, and x = 100 gives 32, held to 31. Negative
    // coordinates and an unloaded size of 0 give cell 0.
    auto cell = [](int v, int size) {
        if (size <= 0 || v <= 0) return 0;
        int c = static_cast<int>((int64_t)AlphaCells * v / size);
        return c > AlphaCells - 1 ? AlphaCells - 1 : c;
    };
    return alphaValues[cell(x, m_Width)][cell(y, m_Height)] ? 1.0f : 0.0f;
}

} // namespace lumo
