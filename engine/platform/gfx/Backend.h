#pragma once
// The SDL back-end behind what engine/render declares in engine/render/Backend.h.

namespace engine::gfx {

// Makes this back-end the one engine/render decodes pictures and opens fonts with. Every program
// linking engine_gfx runs it before main (InstallBackend.cpp), and every Graphics made runs it
// again; running it twice changes nothing.
void installBackend();

}  // namespace engine::gfx
