/*
 * Turns clears and quads into small command records, compares them with those of the presented
 * frame, and sends them to fixed-function GL once they differ. Clear and DrawQuad fill in a record
 * and hand it to Record, which either lets it wait or passes it to Issue; Issue uploads the
 * texture, sets scissor and states and draws. Present closes the frame and makes its list the one
 * to compare the next against. The device and its textures hold one shared block, through which a
 * texture being destroyed can still reach the device and Reset can find the textures. The GL calls
 * go to the current context, so one must be current from Create until the device is destroyed.
 */
#include "Lumo/Device/GLDevice.h"

#include "Lumo/Trace.h"
#include "Lumo/Device/TextureWrap.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace lumo {

// Owned jointly by the device and its textures, so it lasts until the last of them goes. The raw
// texture pointers in it stay valid because a texture takes itself out of both places in its
// destructor.
struct GLDevice::Shared {
    bool contextAlive = true;
    GLDevice* device = nullptr;   // null once the device is gone
    uint64_t lastSerial = 0;      // of texture contents: each new content takes the next
    // What the next DrawQuad will use, as SetTexture chose it. GL itself may have another texture
    // bound until a quad is issued.
    Texture* bound = nullptr;
    std::vector<Texture*> textures;
    RenderStates applied;       // what the GL state machine holds
    // While false, ApplyStates sends each state whatever it was before; SetUpContext clears it
    // because a new context starts from GL's own defaults.
    bool appliedValid = false;
};

// One clear or quad as it reaches GL. Texture contents are told apart by
// their serial, so a command never matches one drawn with other texels.
struct GLDevice::Command {
    bool quad = false;
    // Edges x0, y0, x1, y1 with y counted downwards, not an origin and a size.
    int scissor[4] = {0, 0, 0, 0};
    uint32_t clearColor = 0;
    RenderStates states;
    Texture* texture = nullptr;   // for sending a waiting command; compared by serial
    uint64_t serial = 0;
    Vertex vertices[4] = {};

    // The byte comparison relies on RenderStates and Vertex having no padding: the first is made
    // of one-byte members, the second is asserted to be 28 bytes. A member that brings padding
    // would make equal commands look different. Floats are compared by their bits, so 0.0 and -0.0
    // differ, which costs a redraw but never shows a wrong picture. States and vertices play no
    // part in a clear.
    bool operator==(const Command& o) const {
        return quad == o.quad && std::memcmp(scissor, o.scissor, sizeof scissor) == 0 &&
               clearColor == o.clearColor && serial == o.serial &&
               (!quad || (std::memcmp(&states, &o.states, sizeof states) == 0 &&
                          std::memcmp(vertices, o.vertices, sizeof vertices) == 0));
    }
};

namespace {

// A bound on the commands kept of one frame; a longer frame is drawn every time.
constexpr size_t kMaxKeptCommands = 1u << 16;

// A power of two comes back unchanged, as 64 for 64, while 100 gives 128; zero and below give 1.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

GLenum GLFactor(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestAlpha: return GL_DST_ALPHA;
    case BlendFactor::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestColor: return GL_DST_COLOR;
    case BlendFactor::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    }
    // Reached only by a value outside the enumeration.
    return GL_ONE;
}

GLint GLAddress(AddressMode m) {
    switch (m) {
    case AddressMode::Clamp: return GL_CLAMP_TO_EDGE;
    case AddressMode::Wrap: return GL_REPEAT;
    case AddressMode::Mirror: return GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

GLint GLFilter(Filter f) { return f == Filter::Linear ? GL_LINEAR : GL_NEAREST; }

// Replace takes source 0 alone, so the choice of that source decides between texture and vertex
// colour. Modulate multiplies it by source 1, which SetUpContext fixes to the vertex colour.
void SetCombine(GLenum combine, GLenum source0, StageOp op) {
    glTexEnvi(GL_TEXTURE_ENV, combine, op == StageOp::Modulate ? GL_MODULATE : GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, source0, op == StageOp::SelectDiffuse ? GL_PRIMARY_COLOR : GL_TEXTURE);
}

// Matches whole names in the space-separated list. A search for GL_ARB_texture must not succeed
// inside GL_ARB_texture_non_power_of_two, so the characters on both sides of a hit are checked and
// the search goes on after a partial one.
bool HasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all)
        return false;
    const size_t len = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + len, name))
        if ((p == all || p[-1] == ' ') && (p[len] == ' ' || p[len] == '\0'))
            return true;
    return false;
}

} // namespace

class GLDevice::Texture : public DeviceTexture {
public:
    Texture(std::shared_ptr<Shared> shared, int width, int height, std::vector<uint32_t>&& pixels, bool nonPowerOfTwo)
        : m_Shared(std::move(shared)), m_TexWidth(width), m_TexHeight(height),
          allocWidth(nonPowerOfTwo ? width : NextPowerOfTwo(width)),
          allocHeight(nonPowerOfTwo ? height : NextPowerOfTwo(height)),
          pixels(std::move(pixels)) {
        // Reset walks this list to find textures whose GL names a new context no longer knows.
        m_Shared->textures.push_back(this);
        serial = ++m_Shared->lastSerial;
    }
    ~Texture() override {
        // This comes first, while the pixels and the GL name still exist: sending the waiting
        // commands may upload and draw this very texture.
        if (m_Shared->device)
            m_Shared->device->Release(this);
        if (m_Shared->bound == this)
            m_Shared->bound = nullptr;
        auto& all = m_Shared->textures;
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
        // With the device gone the context may be gone too, so the name is then left alone.
        if (m_Shared->contextAlive && id)
            glDeleteTextures(1, &id);
    }
    int Width() const override { return m_TexWidth; }
    int Height() const override { return m_TexHeight; }
    bool Padded() const { return allocWidth != m_TexWidth || allocHeight != m_TexHeight; }
    bool BelongsTo(const Shared* shared) const { return m_Shared.get() == shared; }

    // Creates the GL texture from the kept pixels when it is first drawn
    // (many pictures are made long before they show, some never do) and
    // binds it; false when GL could not take it.
    bool Upload() {
        // An uploaded texture returns here without being bound; ApplyStates binds it before the
        // quad is drawn.
        if (id)
            return true;
        // Remembering the failure keeps later draws from trying again and writing the message each
        // time. Forget clears it.
        if (failed)
            return false;
        // Errors left by earlier calls are drained, so that the check after glTexImage2D speaks of
        // this upload alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // No GL value is -1, so the next Sampler call sets each parameter anew. That matters for
        // the minification filter: GL's default wants mipmaps, and only level 0 is uploaded.
        minFilter = magFilter = wrapS = wrapT = -1;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        const uint32_t* data = pixels.data();
        std::vector<uint32_t> padded;
        if (Padded()) {
            padded.resize(static_cast<size_t>(allocWidth) * allocHeight);
            // Columns and rows past the picture repeat its last ones, so linear filtering at the
            // edge blends with the edge colour. A 3 x 3 picture becomes 4 x 4: column 3 copies
            // column 2, and row 3 copies row 2 because min(3, 2) is 2.
            for (int y = 0; y < allocHeight; ++y) {
                const uint32_t* src = pixels.data() + static_cast<size_t>(std::min(y, m_TexHeight - 1)) * m_TexWidth;
                uint32_t* dst = padded.data() + static_cast<size_t>(y) * allocWidth;
                std::copy(src, src + m_TexWidth, dst);
                std::fill(dst + m_TexWidth, dst + allocWidth, src[m_TexWidth - 1]);
            }
            data = padded.data();
        }
        // BGRA with the reversed packed type reads each pixel as one 32-bit number 0xAARRGGBB,
        // which fits the kept pixels on either byte order.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, allocWidth, allocHeight, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, data);
        if (glGetError() == GL_NO_ERROR)
            return true;
        lumo::Trace::out("OpenGL could not take a texture of %d x %d; it is not drawn\n", allocWidth, allocHeight);
        glDeleteTextures(1, &id);
        id = 0;
        failed = true;
        return false;
    }
    // The GL texture goes (a new context knows it no more, or new content
    // needs new padding); the next draw uploads the kept pixels.
    void Forget(bool deleteIt) {
        // Reset passes false, as the name means nothing in the new context. The serial stays as it
        // is, since the kept pixels are the same.
        if (deleteIt && id)
            glDeleteTextures(1, &id);
        id = 0;
        failed = false;
    }

    // Works on whatever texture GL has bound, so this one must be bound first. A padded texture is
    // clamped whatever the states ask, because GL would repeat at the padded size and not at the
    // picture's edge.
    void Sampler(const RenderStates& st) {
        const GLint wantMin = GLFilter(st.minFilter), wantMag = GLFilter(st.magFilter);
        const GLint wantS = Padded() ? GL_CLAMP_TO_EDGE : GLAddress(st.addressU);
        const GLint wantT = Padded() ? GL_CLAMP_TO_EDGE : GLAddress(st.addressV);
        if (wantMin != minFilter)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter = wantMin);
        if (wantMag != magFilter)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter = wantMag);
        if (wantS != wrapS)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS = wantS);
        if (wantT != wrapT)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT = wantT);
    }

private:
    std::shared_ptr<Shared> m_Shared;
    int m_TexWidth, m_TexHeight;

public:
    int allocWidth, allocHeight;
    // Width times height of the picture, without padding; Upload builds the padded copy only for
    // the call.
    std::vector<uint32_t> pixels;
    GLuint id = 0;  // 0 until first drawn
    bool failed = false;
    uint64_t serial = 0;
    GLint minFilter = -1, magFilter = -1, wrapS = -1, wrapT = -1;
};

std::unique_ptr<GLDevice> GLDevice::Create(int width, int height, bool forcePowerOfTwo) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || width <= 0 || height <= 0)
        return nullptr;
    int major = 0, minor = 0;
    // The version becomes one number: "1.3" gives 13 and is refused, "2.1" gives 21 and passes. A
    // string that does not begin with two numbers is refused as well.
    if (std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 14) {
        lumo::Trace::out("OpenGL %s is too old for the renderer (1.4 needed)\n", version);
        return nullptr;
    }
    // Core OpenGL has had textures of any size since 2.0; before that the extension has to be
    // listed.
    const bool npot = !forcePowerOfTwo && (major >= 2 || HasExtension("GL_ARB_texture_non_power_of_two"));
    std::unique_ptr<GLDevice> device(new GLDevice(width, height, npot));
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0)
        device->m_MaxTextureSize = maxSize;
    return device;
}

std::string GLDevice::DriverName() {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

bool GLDevice::IsSoftwareRasteriser(const std::string& driver) {
    std::string lower = driver;
    // tolower is undefined for negative values other than EOF, which a plain char above 127 may
    // be, hence the cast.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe", "swiftshader",
                            "gdi generic", "basic render"})
        if (lower.find(cpu) != std::string::npos)
            return true;
    return false;
}

GLDevice::GLDevice(int width, int height, bool nonPowerOfTwo)
    : m_Width(width), m_Height(height), m_NonPowerOfTwo(nonPowerOfTwo), m_Shared(std::make_shared<Shared>()) {
    m_Viewport = Viewport{0, 0, width, height};
    m_Shared->device = this;
    SetUpContext();
}

GLDevice::~GLDevice() {
    // Textures may outlive the device; they must not touch GL afterwards.
    m_Shared->contextAlive = false;
    // Keeps the destructor of a surviving texture from calling Release on a device that no longer
    // exists.
    m_Shared->device = nullptr;
    if (m_Capture)
        glDeleteTextures(1, &m_Capture);
}

// Sets what ApplyStates does not track, for the constructor and for Reset, which may face a
// brand-new context. Width, height and viewport must hold their new values before the call.
void GLDevice::SetUpContext() {
    glViewport(0, 0, m_Width, m_Height);
    glMatrixMode(GL_PROJECTION);
    // The vertical bounds are given bottom first, so y grows downwards. At a width of 4 the range
    // is -0.5 to 3.5, and a vertex at x = 0 lands half a pixel in, on the centre of the first
    // column.
    glLoadIdentity();
    // Pixel centres on integer coordinates: the window's left edge is x = -0.5.
    glOrtho(-0.5, m_Width - 0.5, m_Height - 0.5, -0.5, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_SCISSOR_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    m_Shared->appliedValid = false;
    // A scissor edge is never negative after SetViewport, so -1 makes the next Issue call
    // glScissor.
    for (int& v : m_IssuedScissor)
        v = -1;
    SetViewport(m_Viewport);

    // After a change of context the old name may be unknown; deleting is only for one the current
    // context still has.
    if (m_Capture && glIsTexture(m_Capture))
        glDeleteTextures(1, &m_Capture);
    // Without support for other sizes the capture texture is larger than the window, and only its
    // first m_Width by m_Height texels are filled.
    m_CaptureWidth = m_NonPowerOfTwo ? m_Width : NextPowerOfTwo(m_Width);
    m_CaptureHeight = m_NonPowerOfTwo ? m_Height : NextPowerOfTwo(m_Height);
    glGenTextures(1, &m_Capture);
    glBindTexture(GL_TEXTURE_2D, m_Capture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // In the window's own format (it has no alpha channel), the copy at each
    // present is a plain one; another format takes a converting blit, whose
    // first use costs a software OpenGL tens of milliseconds.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, m_CaptureWidth, m_CaptureHeight, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Only records the cut rectangle; Issue hands it to GL with the command that uses it. In a 640 x
// 480 back buffer a viewport at (-10, 20) of 100 x 600 gives the edges 0, 20, 90, 480. Clamping
// the far edges to at least the near ones makes an outside viewport empty, never inverted, since
// glScissor refuses a negative size.
void GLDevice::SetViewport(const Viewport& viewport) {
    m_Viewport = viewport;
    const int x0 = std::clamp(viewport.x, 0, m_Width), y0 = std::clamp(viewport.y, 0, m_Height);
    const int x1 = std::clamp(viewport.x + std::max(viewport.width, 0), x0, m_Width);
    const int y1 = std::clamp(viewport.y + std::max(viewport.height, 0), y0, m_Height);
    m_Scissor[0] = x0;
    m_Scissor[1] = y0;
    m_Scissor[2] = x1;
    m_Scissor[3] = y1;
}

bool GLDevice::Reset(int width, int height) {
    if (m_SimulatedLevel == CooperativeLevel::Lost || width <= 0 || height <= 0)
        return false;
    m_Width = width;
    m_Height = height;
    m_States = RenderStates();
    // Callers have to set their texture again after a reset, as with the states.
    m_Shared->bound = nullptr;
    m_Viewport = Viewport{0, 0, width, height};
    // A context made anew by the window system knows none of our textures:
    // they are uploaded again when next drawn.
    for (Texture* tex : m_Shared->textures)
        if (tex->id && !glIsTexture(tex->id))
            tex->Forget(false);
    glBindTexture(GL_TEXTURE_2D, 0);
    SetUpContext();
    m_HasFrame = false;
    m_InScene = false;
    // Commands still waiting are dropped unsent, as they belong to the old back buffer. With the
    // shown list empty and a repaint asked for, the next frame is drawn and swapped whatever it
    // holds.
    m_Frame.clear();
    m_Shown.clear();
    m_Reusable = false;
    m_Waiting = true;
    m_Repaint = true;
    m_SimulatedLevel = CooperativeLevel::Ok;
    return true;
}

void GLDevice::Clear(uint32_t argb) {
    if (!Drawing())
        return;
    // The viewport limits a clear too, so only one made under a viewport covering the window
    // counts as a full clear in Record.
    Command c;
    std::copy(m_Scissor, m_Scissor + 4, c.scissor);
    c.clearColor = argb;
    Record(c);
}

// While the frame repeats the presented one, commands wait; the first one
// that differs (or the first of a frame after one that was not kept) sends
// what waited. A clear of the whole back buffer starts the frame's list
// afresh: nothing drawn before it shows.
void GLDevice::Record(const Command& c) {
    // The list can stand for the picture only if nothing from before it shows through, hence the
    // test against the full window.
    const bool restart = !c.quad && c.scissor[0] == 0 && c.scissor[1] == 0 && c.scissor[2] == m_Width &&
                         c.scissor[3] == m_Height;
    if (restart) {
        // What waited before it is covered: it never needs sending.
        m_Frame.clear();
        m_Reusable = true;
    }
    // If the shown frame was A B C and the new one brings A B D, then A and B match at positions 0
    // and 1 and wait. D differs at position 2, so A and B are sent first, then D, and the rest of
    // the frame goes straight to GL. The new command is kept, not the shown one, because its
    // texture pointer is the one known to be alive.
    if (m_Waiting) {
        const size_t i = m_Frame.size();
        if (m_Reusable && i < m_Shown.size() && m_Shown[i] == c) {
            m_Frame.push_back(c);
            return;
        }
        DrawWaiting();
        // Commands are kept only after a full clear, so a list that is not empty began with one;
        // otherwise this command must be one itself.
        m_Reusable = restart || !m_Frame.empty();
    }
    if (m_Reusable) {
        if (m_Frame.size() < kMaxKeptCommands) {
            m_Frame.push_back(c);
        } else {
            // Past the bound a partial list would be useless for comparing, so it is dropped while
            // drawing goes on. Another full clear can start a new one.
            m_Frame.clear();
            m_Reusable = false;
        }
    }
    Issue(c);
}

void GLDevice::DrawWaiting() {
    if (!m_Waiting)
        return;
    // The list is left in place after sending, since it is still the record of this frame that
    // Present hands on.
    m_Waiting = false;
    for (const Command& c : m_Frame)
        Issue(c);
}

// Once nothing waits, the kept commands are compared by serial and their texture pointers are no
// longer followed, so the texture may change or go.
void GLDevice::Release(const Texture* texture) {
    if (!m_Waiting)
        return;
    for (const Command& c : m_Frame)
        if (c.texture == texture) {
            DrawWaiting();
            return;
        }
}

void GLDevice::Issue(const Command& c) {
    if (c.quad && c.texture && !c.texture->Upload())
        return;  // said once when it failed
    if (!std::equal(c.scissor, c.scissor + 4, m_IssuedScissor)) {
        // GL counts rows from the bottom. With a height of 480, the edges y0 = 20 and y1 = 120
        // become a start of 480 - 120 = 360 and a height of 100.
        glScissor(c.scissor[0], m_Height - c.scissor[3], c.scissor[2] - c.scissor[0], c.scissor[3] - c.scissor[1]);
        std::copy(c.scissor, c.scissor + 4, m_IssuedScissor);
    }
    if (!c.quad) {
        const uint32_t argb = c.clearColor;
        glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                     (argb >> 24) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    ApplyStates(c.states, c.texture);
    const Texture* tex = c.texture;
    // Scales coordinates from the picture to the padded texture: 100 texels in 128 give 0.78125,
    // so u = 1 still ends at the picture's right edge.
    const float su = tex ? static_cast<float>(tex->Width()) / tex->allocWidth : 1.0f;
    const float sv = tex ? static_cast<float>(tex->Height()) / tex->allocHeight : 1.0f;
    auto emit = [&](const Vertex& v) {
        // Colour and coordinates have to come before glVertex2f, which takes the current ones. A
        // colour of 0xFF204080 is passed as red 0x20, green 0x40, blue 0x80, alpha 0xFF.
        glColor4ub(static_cast<GLubyte>(v.color >> 16), static_cast<GLubyte>(v.color >> 8),
                   static_cast<GLubyte>(v.color), static_cast<GLubyte>(v.color >> 24));
        glTexCoord2f(v.u * su, v.v * sv);
        glVertex2f(v.x, v.y);
    };
    const Vertex* quad = c.vertices;
    if (tex && c.states.textureWrap) {
        glBegin(GL_TRIANGLES);
        // The same two triangles as the fan, 0 1 2 and 0 2 3, but each with its own copies of the
        // vertices: a shared corner may need other coordinates in one triangle than in the other.
        for (int first : {1, 2}) {
            Vertex tri[3] = {quad[0], quad[first], quad[first + 1]};
            WrapTriangleCoordinates(tri);
            for (const Vertex& v : tri)
                emit(v);
        }
        glEnd();
    } else {
        glBegin(GL_TRIANGLE_FAN);
        for (int i = 0; i < 4; ++i)
            emit(quad[i]);
        glEnd();
    }
}

// Fails on a second call without EndScene between. Clear and DrawQuad do not look at the flag.
bool GLDevice::BeginScene() {
    if (!Drawing() || m_InScene)
        return false;
    m_InScene = true;
    return true;
}

void GLDevice::EndScene() {
    m_InScene = false;
    glFlush();
}

void GLDevice::Present() {
    if (!Drawing())
        return;
    ++m_FramesPresented;
    // Waiting all along with every command matched: the window shows the picture.
    const bool samePicture = m_Waiting && m_Reusable && m_HasFrame && !m_Repaint && m_Frame.size() == m_Shown.size();
    // Equal lengths are needed besides matching commands: if A B C was shown and the frame ends
    // after A B, both matched, yet C must disappear.
    if (samePicture) {
        ++m_FramesReused;
    } else {
        // Commands may still wait here, when the frame is shorter than the shown one or a repaint
        // was asked for.
        DrawWaiting();
        // After a swap the back buffer is undefined, and the front buffer cannot
        // be read everywhere (a window system may draw through a framebuffer
        // object); a copy on the GPU keeps the presented frame for ReadFrame.
        glBindTexture(GL_TEXTURE_2D, m_Capture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, m_Width, m_Height);
        glBindTexture(GL_TEXTURE_2D, m_Shared->bound ? m_Shared->bound->id : 0);
        SDL_GL_SwapBuffers();
        m_HasFrame = true;
        m_Shown.clear();
        // A frame that was not kept leaves the shown list empty, so the next one finds nothing to
        // match and is drawn.
        if (m_Reusable)
            m_Shown.swap(m_Frame);
    }
    m_Frame.clear();
    m_Reusable = false;
    m_Waiting = true;
    m_Repaint = false;
}

// Also right after a reused frame, since the capture texture still holds the same picture. The
// output arguments are untouched on failure.
bool GLDevice::ReadFrame(std::vector<uint32_t>& pixels, int& width, int& height) {
    if (!m_HasFrame || !m_Capture)
        return false;
    // glGetTexImage returns the whole texture, so the buffer has the padded size.
    std::vector<uint32_t> raw(static_cast<size_t>(m_CaptureWidth) * m_CaptureHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, m_Capture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, raw.data());
    glBindTexture(GL_TEXTURE_2D, m_Shared->bound ? m_Shared->bound->id : 0);
    if (glGetError() != GL_NO_ERROR)
        return false;
    pixels.resize(static_cast<size_t>(m_Width) * m_Height);
    for (int y = 0; y < m_Height; ++y) {
        // Texture rows run bottom-up: at a height of 480, output row 0 comes from row 479. The
        // source steps by the capture width, the output by the window's.
        const uint32_t* src = raw.data() + static_cast<size_t>(m_Height - 1 - y) * m_CaptureWidth;
        uint32_t* dst = pixels.data() + static_cast<size_t>(y) * m_Width;
        for (int x = 0; x < m_Width; ++x)
            dst[x] = src[x] | 0xFF000000u;  // the window has no alpha channel
    }
    width = m_Width;
    height = m_Height;
    return true;
}

std::unique_ptr<DeviceTexture> GLDevice::CreateTexture(int width, int height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels)
        return nullptr;
    return CreateTexture(width, height, std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height));
}

std::unique_ptr<DeviceTexture> GLDevice::CreateTexture(int width, int height, std::vector<uint32_t>&& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
        return nullptr;
    // The pixels are moved in before the size limit is checked, so a texture refused for its size
    // leaves the caller's vector emptied; a wrong count leaves it as it was.
    auto tex = std::make_unique<Texture>(m_Shared, width, height, std::move(pixels), m_NonPowerOfTwo);
    // The upload waits for the first draw; what GL cannot hold is refused now.
    if (tex->allocWidth > m_MaxTextureSize || tex->allocHeight > m_MaxTextureSize)
        return nullptr;
    return tex;
}

bool GLDevice::UpdateTexture(DeviceTexture* texture, int x, int y, int width, int height,
                             const uint32_t* pixels, int pitch) {
    // Gives null for a null pointer and for a texture of another backend, both refused below.
    auto* tex = dynamic_cast<Texture*>(texture);
    if (!tex || !tex->BelongsTo(m_Shared.get()) || !pixels || x < 0 || y < 0 || width < 0 || height < 0 ||
        x + width > tex->Width() || y + height > tex->Height() || pitch < width)
        return false;
    // Commands that wait draw with the old content.
    Release(tex);
    // The new serial keeps later quads with this texture from matching those of the shown frame,
    // even if the rest of the command is equal.
    tex->serial = ++m_Shared->lastSerial;
    for (int row = 0; row < height; ++row)
        std::memcpy(tex->pixels.data() + static_cast<size_t>(y + row) * tex->Width() + x,
                    pixels + static_cast<size_t>(row) * pitch, static_cast<size_t>(width) * 4);
    if (!tex->id) {
        // Not drawn yet: the kept pixels are what its first draw uploads.
    } else if (tex->Padded()) {
        tex->Forget(true);  // the padding repeats edge texels that may have changed
    } else {
        glBindTexture(GL_TEXTURE_2D, tex->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Source rows may be longer than the rectangle, and this tells GL how far apart they
        // start. It goes back to 0, GL's default, after the call.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glBindTexture(GL_TEXTURE_2D, m_Shared->bound ? m_Shared->bound->id : 0);
    }
    return true;
}

// No GL call is made here. A null or foreign texture leads to quads in plain vertex colour.
void GLDevice::SetTexture(DeviceTexture* texture) {
    auto* tex = dynamic_cast<Texture*>(texture);
    m_Shared->bound = (tex && tex->BelongsTo(m_Shared.get())) ? tex : nullptr;
}

// Sends only what differs from the last states. Filters and address modes go through Sampler
// instead, because GL keeps them per texture, and that call must follow the bind.
void GLDevice::ApplyStates(const RenderStates& st, Texture* tex) {
    RenderStates& was = m_Shared->applied;
    const bool all = !m_Shared->appliedValid;
    if (all || st.alphaBlend != was.alphaBlend)
        st.alphaBlend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    if (all || st.srcBlend != was.srcBlend || st.destBlend != was.destBlend)
        glBlendFunc(GLFactor(st.srcBlend), GLFactor(st.destBlend));
    if (all || st.alphaTest != was.alphaTest)
        st.alphaTest ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
    if (all || st.alphaRef != was.alphaRef)
        glAlphaFunc(GL_GEQUAL, st.alphaRef / 255.0f);
    if (all || st.colorOp != was.colorOp)
        SetCombine(GL_COMBINE_RGB, GL_SRC0_RGB, st.colorOp);
    if (all || st.alphaOp != was.alphaOp)
        SetCombine(GL_COMBINE_ALPHA, GL_SRC0_ALPHA, st.alphaOp);
    was = st;
    m_Shared->appliedValid = true;

    if (tex) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, tex->id);
        tex->Sampler(st);
    } else {
        // With texturing off GL skips the combiner, so the vertex colour passes through whatever
        // the stage operations say.
        glDisable(GL_TEXTURE_2D);
    }
}

void GLDevice::DrawQuad(const Vertex given[4]) {
    if (!Drawing())
        return;
    Command c;
    c.quad = true;
    std::copy(m_Scissor, m_Scissor + 4, c.scissor);
    // States, texture and scissor are copied now, so later changes to them do not reach a command
    // that waits.
    c.states = m_States;
    c.texture = m_Shared->bound;
    // Serials of textures start at 1, so 0 marks a quad without one.
    c.serial = c.texture ? c.texture->serial : 0;
    // The origin is added before comparing, so a moved picture counts as a different one.
    Place(given, c.vertices);
    Record(c);
}

} // namespace lumo
