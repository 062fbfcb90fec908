#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/match_types.hpp"
#include "platform/core/time.hpp"

namespace tolvane {

// What a level's match needs to be run again: each frame's scaled time step from the scene's first
// frame to the one in which the match ended, and the player's answers in them. Everything else the
// match does follows from these and the seed it was played with.
struct MatchLog {
    // Where in its frame an answer was taken: the match's state depends on the order.
    enum class Phase : std::uint8_t {
        BeforeUpdate = 0,  // before the match's own update of the frame
        AfterUpdate = 1,   // after it, within the frame
        AfterFrame = 2,    // after the frame had ended, before the next began
    };
    struct Answer {
        std::uint32_t frame = 0;             // index into steps
        Direcao button = Direcao::ESQUERDA;  // the button pressed, before the controls' inversion
        Phase phase = Phase::BeforeUpdate;
    };

    std::vector<float> steps;
    std::vector<Answer> answers;  // in the order they were taken

    // The shortest and longest step a frame may take: a paused frame takes 0, every other one lies
    // between these (the longest is the engine's own cap on one frame).
    static constexpr float kShortestStep = 1.0f / 1000.0f;
    static constexpr float kLongestStep = platform::Time::kDefaultMaximumDeltaTime;
    static bool StepAllowed(float step);
    // Frames of one match's log at most, when it is recorded to be reported: 40 minutes at 60 Hz.
    static constexpr std::size_t kMaxFrames = 60 * 60 * 40;

    // Game time the match took, seconds.
    double GameTime() const;

    // The compact binary form: a version byte, then per frame a header byte (bits 0-2: answers in
    // it; bit 3: the step repeats the last one; bit 4: a run of paused frames without answers whose
    // length follows as a varint), the step as a little-endian float unless repeated, then one byte
    // per answer (bit 0: right button; bits 1-2: its phase).
    std::string Encode() const;
    // Refuses anything malformed, a step out of bounds and more frames than `maxFrames`.
    static std::optional<MatchLog> Decode(std::string_view bytes, std::size_t maxFrames);
};

std::string EncodeBase64(std::string_view bytes);
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace tolvane
