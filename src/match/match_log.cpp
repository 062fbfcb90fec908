#include "match/match_log.hpp"

#include <array>
#include <cstring>

namespace tolvane {
namespace {

constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kAnswerCountMask = 0x07;
constexpr std::uint8_t kRepeatsStep = 0x08;
constexpr std::uint8_t kPausedRun = 0x10;
constexpr std::uint8_t kAnswerRight = 0x01;
constexpr std::uint8_t kAnswerPhaseShift = 1;
constexpr std::uint8_t kAnswerPhaseMask = 0x06;
constexpr std::size_t kMaxAnswersPerHeader = kAnswerCountMask;

// A float's bits and back (the browser's standard library has no std::bit_cast).
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

void PutStep(std::string& out, float step) {
    const auto bits = Bits(step);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ == bytes_.size(); }
    std::optional<std::uint8_t> Byte() {
        if (AtEnd()) return std::nullopt;
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::optional<std::uint64_t> Varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 63; shift += 7) {
            const auto b = Byte();
            if (!b) return std::nullopt;
            value |= static_cast<std::uint64_t>(*b & 0x7F) << shift;
            if ((*b & 0x80) == 0) return value;
        }
        return std::nullopt;
    }
    std::optional<float> Step() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            const auto b = Byte();
            if (!b) return std::nullopt;
            bits |= static_cast<std::uint32_t>(*b) << (8 * i);
        }
        return FromBits(bits);
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

bool MatchLog::StepAllowed(float step) {
    return step == 0.0f || (step >= kShortestStep && step <= kLongestStep);
}

double MatchLog::GameTime() const {
    double total = 0.0;
    for (const float step : steps) total += step;
    return total;
}

std::string MatchLog::Encode() const {
    std::string out;
    out.reserve(steps.size() * 2 + answers.size() + 8);
    out.push_back(static_cast<char>(kVersion));
    std::size_t next = 0;  // the first answer not written yet
    float last = -1.0f;
    for (std::size_t frame = 0; frame < steps.size();) {
        const float step = steps[frame];
        std::size_t count = 0;
        while (next + count < answers.size() && answers[next + count].frame == frame) ++count;
        if (step == 0.0f && count == 0) {
            std::size_t run = 1;
            while (frame + run < steps.size() && steps[frame + run] == 0.0f &&
                   (next >= answers.size() || answers[next].frame != frame + run))
                ++run;
            out.push_back(static_cast<char>(kPausedRun));
            PutVarint(out, run);
            frame += run;
            last = 0.0f;
            continue;
        }
        // A frame with more answers than one header holds goes out as several headers, the later
        // ones with a zero-length continuation: an empty repeat header is never written otherwise.
        bool first = true;
        do {
            const std::size_t here = count < kMaxAnswersPerHeader ? count : kMaxAnswersPerHeader;
            std::uint8_t header = static_cast<std::uint8_t>(here);
            if (!first)
                header |= kRepeatsStep | kPausedRun;  // continuation of the same frame
            else if (Bits(step) == Bits(last))
                header |= kRepeatsStep;
            out.push_back(static_cast<char>(header));
            if (first && (header & kRepeatsStep) == 0) PutStep(out, step);
            for (std::size_t i = 0; i < here; ++i) {
                const Answer& a = answers[next++];
                std::uint8_t b = 0;
                if (a.button == Direcao::DIREITA) b |= kAnswerRight;
                b |= static_cast<std::uint8_t>(static_cast<std::uint8_t>(a.phase) << kAnswerPhaseShift);
                out.push_back(static_cast<char>(b));
            }
            count -= here;
            first = false;
        } while (count > 0);
        last = step;
        ++frame;
    }
    return out;
}

std::optional<MatchLog> MatchLog::Decode(std::string_view bytes, std::size_t maxFrames) {
    Reader in(bytes);
    if (in.Byte() != kVersion) return std::nullopt;
    MatchLog log;
    float last = -1.0f;
    while (!in.AtEnd()) {
        const std::uint8_t header = *in.Byte();
        if ((header & ~(kAnswerCountMask | kRepeatsStep | kPausedRun)) != 0) return std::nullopt;
        const std::size_t count = header & kAnswerCountMask;
        const bool continuation = (header & kRepeatsStep) && (header & kPausedRun);
        if (continuation) {
            // More answers of the frame just read; it must have had a full header already.
            if (log.steps.empty() || count == 0 || log.answers.empty() ||
                log.answers.back().frame != log.steps.size() - 1)
                return std::nullopt;
        } else if (header & kPausedRun) {
            if (count != 0) return std::nullopt;
            const auto run = in.Varint();
            if (!run || *run == 0 || *run > maxFrames - log.steps.size()) return std::nullopt;
            log.steps.insert(log.steps.end(), static_cast<std::size_t>(*run), 0.0f);
            last = 0.0f;
            continue;
        } else {
            float step = last;
            if ((header & kRepeatsStep) == 0) {
                const auto read = in.Step();
                if (!read) return std::nullopt;
                step = *read;
            } else if (log.steps.empty()) {
                return std::nullopt;
            }
            if (!StepAllowed(step)) return std::nullopt;
            if (log.steps.size() >= maxFrames) return std::nullopt;
            log.steps.push_back(step);
            last = step;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const auto b = in.Byte();
            if (!b || (*b & ~(kAnswerRight | kAnswerPhaseMask)) != 0) return std::nullopt;
            const auto phase = static_cast<std::uint8_t>((*b & kAnswerPhaseMask) >> kAnswerPhaseShift);
            if (phase > static_cast<std::uint8_t>(Phase::AfterFrame)) return std::nullopt;
            const Answer answer{static_cast<std::uint32_t>(log.steps.size() - 1),
                                (*b & kAnswerRight) ? Direcao::DIREITA : Direcao::ESQUERDA,
                                static_cast<Phase>(phase)};
            // Within a frame the phases come in their order.
            if (!log.answers.empty() && log.answers.back().frame == answer.frame &&
                log.answers.back().phase > answer.phase)
                return std::nullopt;
            log.answers.push_back(answer);
        }
    }
    // One form per log: what Encode writes back is what was read.
    if (log.Encode() != bytes) return std::nullopt;
    return log;
}

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8) |
                                static_cast<std::uint8_t>(bytes[i + 2]);
        out.push_back(kBase64[(v >> 18) & 63]);
        out.push_back(kBase64[(v >> 12) & 63]);
        out.push_back(kBase64[(v >> 6) & 63]);
        out.push_back(kBase64[v & 63]);
    }
    if (i < bytes.size()) {
        std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        out.push_back(kBase64[(v >> 18) & 63]);
        out.push_back(kBase64[(v >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value{};
    value.fill(-1);
    for (std::size_t i = 0; i < kBase64.size(); ++i)
        value[static_cast<unsigned char>(kBase64[i])] = static_cast<int>(i);
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const auto c = static_cast<unsigned char>(text[i + j]);
            if (c == '=' && last && j >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            if (pad > 0 || value[c] < 0) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(value[c]);
        }
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        if (pad < 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(v & 0xFF));
    }
    // Only the canonical form: unused low bits must be zero.
    if (EncodeBase64(out) != text) return std::nullopt;
    return out;
}

}  // namespace tolvane
