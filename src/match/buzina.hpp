#pragma once

namespace platform {
class AudioSource;
class Random;
}  // namespace platform

namespace tolvane {

// A passing vehicle honks one time in ten, its pitch varied a little around the horn's own.
void TalvezBuzinar(platform::AudioSource* audioSrc, float pitchBuzina, platform::Random& random);

}  // namespace tolvane
