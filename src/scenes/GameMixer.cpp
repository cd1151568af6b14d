/*
 * Fetches the two volume groups of the engine's output by name and creates whichever is missing.
 */
#include "scenes/GameMixer.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace qm {
namespace {

AudioMixerGroup GroupOf(AudioMixer& mixer, const char* group, const char* parameter) {
    AudioMixerGroup found = mixer.FindGroup(group);
    // A group that is found returns before ExposeParameter, so the parameter is exposed only in
    // the call that makes its group.
    if (found) return found;
    found = mixer.AddGroup(group);
    mixer.ExposeParameter(parameter, found);
    return found;
}

}  // namespace

GameMixer GameMixer::Groups() {
    Engine* engine = Engine::Current();
    AudioSystem* audio = engine ? engine->GetSystem<AudioSystem>() : nullptr;
    if (!audio) return {};
    AudioMixer& output = *audio->output();
    return {GroupOf(output, kMusicGroup, kMusicVolume), GroupOf(output, kEffectsGroup, kEffectsVolume)};
}

}  // namespace qm
