// Which OpenGL drivers `--renderer auto` leaves for the software device: those
// that rasterise on the CPU, by the names their GL_RENDERER strings carry.

#include "Lumo/Device/GLDevice.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(GLDriver, RasterisersOnTheCPUAreToldByName) {
    struct Case {
        const char* renderer;
        bool cpu;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Gallium 0.4 on softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"GDI Generic", true},
        {"Microsoft Basic Render Driver", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"virgl (Mesa Intel(R) Iris(R) Xe Graphics)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GLDevice::IsSoftwareRasteriser(c.renderer), c.cpu) << c.renderer;
}

} // namespace
} // namespace lumo
