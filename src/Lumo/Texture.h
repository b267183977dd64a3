#ifndef LUMO_TEXTURE_H
#define LUMO_TEXTURE_H

#include "Lumo/NonCopyable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace lumo {

class ResourceManager;
class RenderDevice;
class DeviceTexture;

// One picture file on the render device, with a coarse 32 x 32 map of where
// it is opaque (for deciding whether the mouse is over the visible part).
// The file is decoded once: the device pixels and the opacity map come from
// the same decode.
class Texture : private lumo::NonCopyable {
public:
    static const int AlphaCells = 32;

    // The file formats m_FileFormat reports.
    enum FileFormat { FormatUnknown = -1, FormatBMP = 0, FormatJPEG = 1, FormatTGA = 2, FormatPNG = 3,
                      FormatDDS = 4, FormatPPM = 5, FormatDIB = 6, FormatHDR = 7, FormatPFM = 8 };

    Texture();
    ~Texture();

    // Loads the file (a world path, see FilePath); the store is not used.
    // False when the file is missing, damaged or there is no render device.
    bool Load(std::string file, ResourceManager* store = nullptr);
    // Makes the texture current for the next quad with blend mode 0..9.
    void Bind(int blendType);
    // Releases the device texture; the file name stays for Reload.
    void Delete();
    void Reload();
    // 1 where the picture is opaque around pixel (x, y), y from the top;
    // coordinates on or past the edge read the nearest cell.
    float ReadAlpha(int x, int y) const;
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool IsLoaded() const { return m_Texture != nullptr; }
    // Loaded, or (reading headers only) a header that passed.
    bool IsReadable() const { return IsLoaded() || m_HeaderRead; }

    // The decoded pictures of all textures share one budget of device bytes
    // (4 a pixel): a quarter of the machine's memory, at most 2 GB, unless
    // set (0: from the memory again). A picture that would pass it is
    // refused from its header, before it is decoded, and the notice (when
    // set) is told which, and why.
    static size_t PictureBudget();
    static void SetPictureBudget(size_t bytes);
    static size_t PictureBytes();
    static void SetBudgetNotice(std::function<void(const std::string&)> notice);
    // Load reads only the header (format and size) and decodes nothing: the
    // world checker's way. Such a texture is readable but never loaded, and
    // takes nothing from the budget.
    static void SetHeadersOnly(bool on);
    static bool HeadersOnly();
    DeviceTexture* GetDeviceTexture() const { return m_Texture.get(); }

    // Sprites drawing this texture register here, so that the texture leaves
    // the engine store only when the last of them is destroyed.
    void AddUser() { ++m_Users; }
    int RemoveUser() { return m_Users > 0 ? --m_Users : 0; }
    int Users() const { return m_Users; }
    // Expires when the texture is destroyed: holders of a plain pointer test
    // it before use.
    std::weak_ptr<const Texture*> Liveness() const { return m_Alive; }

    std::string m_Filename;
    bool m_Transparent;
    RenderDevice* m_d3dDevice;
    bool alphaValues[AlphaCells][AlphaCells];   // [column][row]
    std::unique_ptr<DeviceTexture> m_Texture;
    int m_Width;
    int m_Height;
    int m_FileFormat;
    int m_PixelFormat;

private:
    void ReleaseBudget();

    int m_Users = 0;
    size_t m_Charged = 0;   // bytes taken from the picture budget
    bool m_HeaderRead = false;
    std::shared_ptr<const Texture*> m_Alive;
};

} // namespace lumo

#endif
