/*
 * Walks a node tree depth first, parents before children: one walk tallies nodes and records the
 * named ones, the other gathers centre points of visible nodes. Both entry points turn a null root
 * into an empty result, while the recursive helpers expect a non-null node. The recorded pointers
 * are raw and own nothing, so use them only while the tree keeps its nodes alive.
 */
#include "SceneCensus.h"

#include <algorithm>

#include "engine/core/Director.h"

using namespace engine;

namespace reliability {

namespace {

void count(Node* node, const std::string& path, SceneCensus& census) {
    ++census.nodes;
    const std::string here = path + "/" + node->getName();
    if (!node->getName().empty()) {
        census.named.emplace_back(here, node);
    }
    for (const NodePtr& child : node->getChildren()) {
        count(child.get(), here, census);
    }
}

void collect(Node* node, const Rect& visible, std::vector<Vec2>& out) {
    // Returning here also skips the subtree under a hidden or fully transparent node.
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) {
        return;
    }
    const Size content = node->getContentSize();
    if (content.width > 4 && content.height > 4) {
        const Vec2 a = node->convertToWorldSpace({0, 0});
        const Vec2 b = node->convertToWorldSpace({content.width, content.height});
        const Vec2 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        // Measured again in world space, where scaling counts: a 100-wide node scaled to 0.03
        // spans 3 and is dropped. std::abs keeps mirrored nodes, whose b lies left of or below a.
        const bool seen = std::abs(b.x - a.x) > 4 && std::abs(b.y - a.y) > 4;
        if (seen && mid.x >= visible.getMinX() && mid.x <= visible.getMaxX() &&
            mid.y >= visible.getMinY() && mid.y <= visible.getMaxY()) {
            out.push_back(mid);
        }
    }
    for (const NodePtr& child : node->getChildren()) {
        collect(child.get(), visible, out);
    }
}

}  // namespace

SceneCensus countScene(Node* root) {
    SceneCensus census;
    if (root) {
        count(root, "", census);
    }
    return census;
}

std::vector<Vec2> tapTargets(Node* root) {
    std::vector<Vec2> out;
    if (root) {
        const Director& director = Director::getInstance();
        collect(root, {director.getVisibleOrigin(), director.getVisibleSize()}, out);
    }
    return out;
}

}  // namespace reliability
