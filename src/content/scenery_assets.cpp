#include "content/scenery_assets.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "content/synth.hpp"
#include "platform/core/application_run.hpp"

namespace content {
namespace {

using platform::Color32;
using Wave = Synth::Wave;

// A fixed hash for the speckle of a coat: the pictures are the same on every run and never draw
// from the game's shared generator.
float Speckle(int x, int y, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

Color32 Shade(float r, float g, float b, float amount) {
    auto channel = [amount](float v) {
        const float shaded = v * amount;
        return static_cast<std::uint8_t>(std::lround((shaded < 1.0f ? shaded : 1.0f) * 255.0f));
    };
    return Color32{channel(r), channel(g), channel(b), 255};
}

struct Coat {
    const char* name;
    float base[3];
    float pale[3];
    bool spots;  // pale spots on the back rather than a pale belly
};

std::shared_ptr<platform::Texture> MakeCoat(const Coat& coat, std::uint32_t salt) {
    constexpr int kSide = 16;
    auto texture = std::make_shared<platform::Texture>(kSide, kSide, coat.name);
    texture->SetFilter(platform::FilterMode::Point);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float grain = 0.88f + 0.24f * Speckle(x, y, salt);
            bool pale = false;
            if (coat.spots) {
                pale = y > 7 && Speckle(x / 2, y / 2, salt + 7u) > 0.82f;
            } else {
                pale = y < 4 + static_cast<int>(Speckle(x, 0, salt + 3u) * 2.0f);
            }
            const float* c = pale ? coat.pale : coat.base;
            texture->SetPixel(x, y, Shade(c[0], c[1], c[2], grain));
        }
    }
    return texture;
}

// The ghost's face, seen on the front of its body (u around 0.25): two dark eyes and an open mouth.
std::shared_ptr<platform::Texture> MakeGhostFace() {
    constexpr int kWidth = 64;
    constexpr int kHeight = 32;
    auto texture = std::make_shared<platform::Texture>(kWidth, kHeight, "ghost face");
    texture->SetWrap(platform::TextureWrapMode::Clamp);
    const Color32 white{245, 248, 255, 255};
    const Color32 dark{30, 30, 55, 255};
    texture->Fill(white);
    auto oval = [&](float cx, float cy, float rx, float ry) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
                const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1.0f) texture->SetPixel(x, y, dark);
            }
        }
    };
    const float front = 0.25f * kWidth;
    oval(front - 3.0f, 22.0f, 1.6f, 2.6f);
    oval(front + 3.0f, 22.0f, 1.6f, 2.6f);
    oval(front, 16.0f, 2.0f, 1.6f);
    return texture;
}

// A dome over a skirt that widens a little to a wavy hem. The body floats: its hem is above the
// ground the ghost glides on.
std::shared_ptr<platform::Mesh> MakeGhostBody() {
    constexpr int kSegments = 20;
    constexpr int kDomeRows = 5;
    constexpr int kSkirtRows = 4;
    constexpr float kRadius = 0.45f;
    constexpr float kCentre = 1.25f;  // height of the dome's centre
    constexpr float kHem = 0.45f;     // mean height of the hem
    constexpr float kBottom = 0.3f;   // lowest point of the body, for the uvs
    constexpr float kTop = kCentre + kRadius;
    const float tau = 2.0f * std::numbers::pi_v<float>;

    std::vector<platform::Vec3> positions;
    std::vector<platform::Vec2> uvs;
    // Rows from the hem up to the top; the top row shrinks to the dome's point.
    const int rows = kSkirtRows + kDomeRows + 1;
    for (int row = 0; row < rows; ++row) {
        for (int k = 0; k <= kSegments; ++k) {
            const float u = static_cast<float>(k) / kSegments;
            const float angle = tau * u;
            float radius = 0.0f;
            float height = 0.0f;
            if (row <= kSkirtRows) {
                const float along = static_cast<float>(row) / kSkirtRows;  // 0 at the hem, 1 at the dome
                const float hem = kHem + 0.09f * std::sin(6.0f * angle);
                height = hem + (kCentre - hem) * along;
                radius = kRadius * (1.18f - 0.18f * along);
            } else {
                const float latitude =
                    static_cast<float>(row - kSkirtRows) / kDomeRows * 0.5f * std::numbers::pi_v<float>;
                height = kCentre + kRadius * std::sin(latitude);
                radius = kRadius * std::cos(latitude);
            }
            positions.push_back(platform::Vec3{radius * std::cos(angle), height, radius * std::sin(angle)});
            uvs.push_back(platform::Vec2{u, (height - kBottom) / (kTop - kBottom)});
        }
    }
    std::vector<std::uint32_t> indices;
    const auto stride = static_cast<std::uint32_t>(kSegments + 1);
    for (std::uint32_t row = 0; row + 1 < static_cast<std::uint32_t>(rows); ++row) {
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(kSegments); ++k) {
            const std::uint32_t a = row * stride + k;
            const std::uint32_t up = a + stride;
            // Wound so the faces look outwards.
            indices.insert(indices.end(), {a, up, a + 1, a + 1, up, up + 1});
        }
    }
    auto mesh = std::make_shared<platform::Mesh>("ghost");
    mesh->SetPositions(std::move(positions));
    mesh->SetUvs(std::move(uvs));
    mesh->SetIndices(std::move(indices));
    mesh->RecalculateNormals();
    return mesh;
}

Synth::Tone Chirp(Wave wave, float from, float to, float seconds, float delay, float volume = 0.3f) {
    return {.wave = wave,
            .startHz = from,
            .endHz = to,
            .seconds = seconds,
            .volume = volume,
            .attack = 0.01f,
            .decay = 5.0f,
            .delay = delay};
}

// A low, round syllable: a saw with its octave, gliding down a little.
Synth::Tone Ho(float hz, float delay, float seconds = 0.3f) {
    return {.wave = Wave::Saw,
            .startHz = hz,
            .endHz = hz * 0.85f,
            .seconds = seconds,
            .volume = 0.35f,
            .attack = 0.03f,
            .decay = 3.0f,
            .delay = delay};
}

Synth::Tone Body(float hz, float delay, float seconds = 0.3f) {
    return {.wave = Wave::Sine,
            .startHz = hz * 2.0f,
            .endHz = hz * 1.7f,
            .seconds = seconds,
            .volume = 0.25f,
            .attack = 0.03f,
            .decay = 3.0f,
            .delay = delay};
}

}  // namespace

std::vector<std::shared_ptr<platform::Texture>> SceneryAssets::coats_;
std::shared_ptr<platform::Texture> SceneryAssets::ghostFace_;
std::shared_ptr<platform::Mesh> SceneryAssets::ghostBody_;
SceneryAssets::Clips SceneryAssets::elfVoices_;
SceneryAssets::Clips SceneryAssets::noelLines_;
const bool SceneryAssets::resetRegistered_ = platform::ApplicationRun::OnNewRun([] {
    coats_.clear();
    ghostFace_.reset();
    ghostBody_.reset();
    elfVoices_.clear();
    noelLines_.clear();
});

const std::vector<std::shared_ptr<platform::Texture>>& SceneryAssets::ReindeerCoats() {
    if (coats_.empty()) {
        const Coat coats[] = {
            {"coat brown", {0.55f, 0.36f, 0.2f}, {0.88f, 0.78f, 0.62f}, false},
            {"coat dark", {0.33f, 0.21f, 0.13f}, {0.8f, 0.7f, 0.55f}, true},
            {"coat fawn", {0.72f, 0.56f, 0.38f}, {0.95f, 0.9f, 0.8f}, false},
        };
        std::uint32_t salt = 1;
        for (const Coat& coat : coats) coats_.push_back(MakeCoat(coat, salt++));
    }
    return coats_;
}

const std::shared_ptr<platform::Texture>& SceneryAssets::GhostFace() {
    if (!ghostFace_) ghostFace_ = MakeGhostFace();
    return ghostFace_;
}

const std::shared_ptr<platform::Mesh>& SceneryAssets::GhostBody() {
    if (!ghostBody_) ghostBody_ = MakeGhostBody();
    return ghostBody_;
}

const SceneryAssets::Clips& SceneryAssets::ElfVoices() {
    if (elfVoices_.empty()) {
        elfVoices_.push_back(Synth::Mix("elf giggle", {Chirp(Wave::Triangle, 900, 1250, 0.09f, 0.0f),
                                                       Chirp(Wave::Triangle, 950, 1300, 0.09f, 0.12f),
                                                       Chirp(Wave::Triangle, 1000, 1400, 0.12f, 0.24f)}));
        elfVoices_.push_back(Synth::Mix("elf hooray", {Chirp(Wave::Square, 620, 900, 0.12f, 0.0f, 0.18f),
                                                       Chirp(Wave::Square, 900, 700, 0.2f, 0.13f, 0.18f)}));
        elfVoices_.push_back(Synth::Mix("elf hey", {Chirp(Wave::Sine, 1100, 1500, 0.16f, 0.0f, 0.35f),
                                                    Chirp(Wave::Sine, 2200, 3000, 0.16f, 0.0f, 0.08f)}));
    }
    return elfVoices_;
}

const SceneryAssets::Clips& SceneryAssets::NoelLines() {
    if (noelLines_.empty()) {
        noelLines_.push_back(
            Synth::Mix("ho ho ho", {Ho(130, 0.0f), Body(130, 0.0f), Ho(125, 0.36f), Body(125, 0.36f),
                                    Ho(115, 0.72f, 0.45f), Body(115, 0.72f, 0.45f)}));
        noelLines_.push_back(Synth::Mix(
            "ho ho and bells", {Ho(120, 0.0f), Body(120, 0.0f), Ho(110, 0.36f, 0.4f), Body(110, 0.36f, 0.4f),
                                Chirp(Wave::Sine, 1568, 1568, 0.25f, 0.85f, 0.12f),
                                Chirp(Wave::Sine, 2093, 2093, 0.25f, 1.0f, 0.1f),
                                Chirp(Wave::Sine, 1568, 1568, 0.3f, 1.15f, 0.12f)}));
        noelLines_.push_back(Synth::Mix(
            "merry christmas",
            {Ho(150, 0.0f, 0.2f), Body(150, 0.0f, 0.2f), Ho(170, 0.22f, 0.2f), Body(170, 0.22f, 0.2f),
             Ho(140, 0.46f, 0.22f), Body(140, 0.46f, 0.22f), Ho(118, 0.7f, 0.4f), Body(118, 0.7f, 0.4f)}));
    }
    return noelLines_;
}

}  // namespace content
