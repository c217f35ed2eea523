#include "content/look/RoomModel.h"

#include "content/look/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace Baizen {
namespace {
// The room's fog is taken at its vertices: cells this size or smaller.
constexpr float kCell = 0.5f;

int cells(float length) {
    return std::max(1, int(std::ceil(length / kCell)));
}
} // namespace

eng::MeshPtr RoomModel::floor() {
    MeshBuilder mb;
    const float k = 1.0f / floorTile;
    mb.grid({-halfX, floorY, -halfZ}, {halfX, floorY, -halfZ}, {halfX, floorY, halfZ},
            {-halfX, floorY, halfZ}, glm::vec2(-halfX, -halfZ) * k, glm::vec2(halfX, halfZ) * k,
            cells(2 * halfX), cells(2 * halfZ));
    return mb.finish();
}

eng::MeshPtr RoomModel::walls() {
    MeshBuilder mb;
    const float k = 1.0f / wallTile, top = ceilingY, bottom = floorY;
    // Each wall from one corner to the next, seen from inside.
    const glm::vec2 corners[5] = {
        {-halfX, -halfZ}, {halfX, -halfZ}, {halfX, halfZ}, {-halfX, halfZ}, {-halfX, -halfZ}};
    for (int i = 0; i < 4; ++i) {
        glm::vec2 a = corners[i], b = corners[i + 1];
        float length = glm::length(b - a);
        mb.grid({a.x, bottom, a.y}, {b.x, bottom, b.y}, {b.x, top, b.y}, {a.x, top, a.y}, {0.0f, 1.0f},
                {length * k, 0.0f}, cells(length), cells(top - bottom));
    }
    return mb.finish();
}

eng::MeshPtr RoomModel::ceiling() {
    MeshBuilder mb;
    mb.grid({-halfX, ceilingY, -halfZ}, {halfX, ceilingY, -halfZ}, {halfX, ceilingY, halfZ},
            {-halfX, ceilingY, halfZ}, {0, 0}, {1, 1}, cells(2 * halfX), cells(2 * halfZ));
    return mb.finish();
}

void RoomModel::registerMeshes() {
    eng::Meshes::put("room/floor", floor());
    eng::Meshes::put("room/walls", walls());
    eng::Meshes::put("room/ceiling", ceiling());
}

} // namespace Baizen
