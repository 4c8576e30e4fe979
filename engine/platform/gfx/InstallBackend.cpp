// Compiled into every program that links engine_gfx (the library hands it to them as a source
// of their own), so that pictures and fonts can be read from the first line of main, with or
// without a window: a static library would leave out an object file nothing calls into.
#include "engine/platform/gfx/Backend.h"

namespace {

[[maybe_unused]] const bool backendInstalled = (engine::gfx::installBackend(), true);

}  // namespace
