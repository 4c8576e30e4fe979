// The per-frame update: timers and the drifting clouds, in the frame's fixed order.
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "game/Game.h"

using namespace engine;

void Game::update(float dt) {
    advanceTimers(dt);
    driftClouds();
}

void Game::advanceTimers(float dt) {
    sessionTime += dt;
    gameTime += dt;
    meteoritTimer += dt;
    coinTimer += dt;
    launchTimer += dt;
    if (lives <= 2) {
        heartTimer += dt;
    }
}

void Game::driftClouds() {
    Random& random = services::random();
    const float w = visibleSize.width, h = visibleSize.height;
    for (const Ptr<Sprite>& cloud : clouds) {
        const int speed = cloud->getTag();
        cloud->setPositionX(cloud->getPositionX() + static_cast<float>(speed));
        const float width = cloud->getContentSize().width;
        const bool goneRight = speed > 0 && cloud->getPositionX() - width > w;
        const bool goneLeft = speed < 0 && cloud->getPositionX() + width < 0;
        if (!goneRight && !goneLeft) {
            continue;
        }
        const bool right = random.bit();
        const int newSpeed = right ? 1 + static_cast<int>(random.bit()) : ~static_cast<int>(random.bit());
        cloud->setTag(newSpeed);
        const auto span = static_cast<uint32_t>(std::max(1.0f, w));
        const auto q = static_cast<float>((random.next32() % span) / 5);
        cloud->setPositionX(newSpeed > 0 ? -q - 0.15f * w : 1.25f * w + q);
        cloud->setPositionY(h * (0.3f + 0.6f * random.uniform01()));
    }
}
