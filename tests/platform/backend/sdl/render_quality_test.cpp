#ifdef TOLVANE_HAS_WINDOW

#include "platform/backend/gl/render_quality.hpp"

#include <gtest/gtest.h>

#include <string>

#include "content/content.hpp"
#include "sdl_test_support.hpp"

namespace platform {
namespace {

TEST(RenderQualityTest, RendererNamesTellSoftwareFromHardware) {
    struct Case {
        const char* renderer;
        RendererKind kind;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", RendererKind::Software},
        {"softpipe", RendererKind::Software},
        {"Mesa X11 swrast", RendererKind::Software},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         RendererKind::Software},
        {"Google SwiftShader", RendererKind::Software},
        {"Software Rasterizer", RendererKind::Software},
        {"Apple Software Renderer", RendererKind::Software},
        {"Microsoft Basic Render Driver", RendererKind::Software},
        {"GDI Generic", RendererKind::Software},
        {"LLVMPIPE", RendererKind::Software},
        // Mesa's Radeon driver names the LLVM it compiles shaders with: still a GPU.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
         RendererKind::Hardware},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RendererKind::Hardware},
        {"Mali-G76", RendererKind::Hardware},
        {"Adreno (TM) 640", RendererKind::Hardware},
        {"ANGLE (NVIDIA, NVIDIA GeForce GTX 1060 Direct3D11 vs_5_0 ps_5_0, D3D11)", RendererKind::Hardware},
        // A browser that masks its GPU, or a driver that names nothing.
        {"WebKit WebGL", RendererKind::Hardware},
        {"", RendererKind::Hardware},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectRendererKind(c.renderer), c.kind) << "\"" << c.renderer << "\"";
    }
}

TEST(RenderQualityTest, TheGameAsksAndTheRendererGrantsWithinItsAllowance) {
    const RenderAllowance hardware = AllowanceFor(RendererKind::Hardware);
    const RenderAllowance software = AllowanceFor(RendererKind::Software);
    EXPECT_EQ(hardware.maxSamples, 4);
    EXPECT_TRUE(hardware.softShadows);
    EXPECT_LE(software.maxSamples, 1) << "no multisampling on the CPU";
    EXPECT_FALSE(software.softShadows);

    struct Case {
        int asked;
        RenderAllowance allowance;
        int granted;
    };
    const Case cases[] = {
        {4, hardware, 4},
        {0, hardware, 0},  // outside and in economy mode
        {4, software, 0},
        {0, software, 0},  //
        {8, hardware, 4},
        {2, hardware, 2},
        {1, hardware, 0},  // never more than allowed; 1 is none
        {4, RenderAllowance{.maxSamples = 2, .softShadows = true}, 2},
    };
    for (const Case& c : cases) {
        RenderSettings settings;
        settings.antiAliasing = c.asked;
        EXPECT_EQ(GrantedSamples(settings, c.allowance), c.granted)
            << c.asked << " asked of " << c.allowance.maxSamples;
    }

    // Soft shadows are granted for the pass only: the game reads back what it asked.
    RenderSettings settings;
    settings.softShadows = true;
    {
        const GrantedQuality granted(settings, software);
        EXPECT_FALSE(settings.softShadows);
    }
    EXPECT_TRUE(settings.softShadows);
    settings.softShadows = false;
    {
        const GrantedQuality granted(settings, hardware);
        EXPECT_FALSE(settings.softShadows) << "never more than the game asked";
    }
    EXPECT_FALSE(settings.softShadows);
}

TEST(RenderQualityTest, TheLogLineSaysTheRendererItsKindAndWhatItGrants) {
    EXPECT_EQ(DescribeQuality("llvmpipe (LLVM 15.0.6, 256 bits)", RendererKind::Software,
                              AllowanceFor(RendererKind::Software)),
              "Renderer: llvmpipe (LLVM 15.0.6, 256 bits) (software): smooth edges off, soft shadows off "
              "when the game asks");
    EXPECT_EQ(
        DescribeQuality("Mali-G76", RendererKind::Hardware, AllowanceFor(RendererKind::Hardware)),
        "Renderer: Mali-G76 (hardware): smooth edges up to 4 samples, soft shadows on when the game asks");
}

class SdlQualityTest : public sdl_test::SdlFixture {};

// The shipped menu, the player's record in or out of economy mode, on a renderer of each kind.
TEST_F(SdlQualityTest, TheShippedMenuDrawsWithTheSamplesItsRendererGrants) {
    if (!backend) return;  // skipped: no GL here
    EXPECT_EQ(backend->Allowance(), AllowanceFor(backend->Kind())) << "chosen by the kind unless told";
    struct Case {
        RendererKind kind;
        bool economy;
        int samples;
    };
    const Case cases[] = {
        {RendererKind::Hardware, false, 4},
        {RendererKind::Hardware, true, 0},
        {RendererKind::Software, false, 0},
        {RendererKind::Software, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RendererKindName(c.kind)) + (c.economy ? ", economy mode" : ""));
        Open(sdl_test::SmallWindow());
        backend->SetAllowance(AllowanceFor(c.kind));
        content::RegisterContent(*engine);
        engine->GetServices().prefs->SetString(
            "Save", std::string(R"({"m":0,"r":0,"nj":[{"nome":"Shopping","estrelas":0,"recorde":0,)") +
                        R"("desbloqueado":true}],"o":{"idioma":10,"audioOn":true,"vibrateOn":true,)" +
                        R"("modoEconomico":)" + (c.economy ? "true" : "false") + R"(},"ud":""})");
        engine->LoadSceneImmediately("Menu");
        Step(3);
        EXPECT_EQ(engine->GetRenderSettings().antiAliasing, c.economy ? 0 : 4) << "what the game asks";
        EXPECT_EQ(backend->LastFrameStats().cameras, 1);
        EXPECT_EQ(backend->LastFrameStats().samples, c.samples);
    }
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
