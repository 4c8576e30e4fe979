#pragma once
// What a reliability test counts on the scene: every node, the named ones by their path of
// names, and the centres of what a finger could tap.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace reliability {

struct SceneCensus {
    size_t nodes = 0;
    // Named nodes by the names from the scene down, "/"-separated ("" for an unnamed step).
    std::vector<std::pair<std::string, engine::Node*>> named;
};

SceneCensus countScene(engine::Node* root);

// Centres, in design points, of the visible nodes with a size inside the visible area.
std::vector<engine::Vec2> tapTargets(engine::Node* root);

}  // namespace reliability
