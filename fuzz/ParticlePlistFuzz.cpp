// Particle property lists from a particle editor, with the texture embedded as base64 of a
// gzip-compressed PNG, then a few seconds of the system running.
#include "FuzzCommon.h"
#include "engine/render/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const engine::Ptr<engine::ParticleSystem> system =
        engine::ParticleSystem::createWithData(fuzz::text(data, size), "", "fuzz.plist");
    if (system) {
        for (int frame = 0; frame < 30; ++frame) {
            system->update(1.0f / 60.0f);
        }
    }
    return 0;
}
