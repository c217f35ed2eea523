#include "app/LayoutFile.h"

#include "content/TableGeometry.h"
#include "engine/Engine.h"
#include "table/WhiteBall.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace Baizen {
namespace {
using nlohmann::json;

bool readPoint(const json& j, const std::string& what, glm::vec2& out, std::string& error) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        error = what + " must be [X, Z] in metres";
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    if (!std::isfinite(out.x) || !std::isfinite(out.y)) {
        error = what + " is not a finite position";
        return false;
    }
    float limX = TableGeometry::halfWidth - TableGeometry::ballRadius,
          limZ = TableGeometry::halfLength - TableGeometry::ballRadius;
    if (std::abs(out.x) > limX || std::abs(out.y) > limZ) {
        std::ostringstream m;
        m << what << " at [" << out.x << ", " << out.y << "] is off the playing surface (|X| <= " << limX
          << ", |Z| <= " << limZ << ")";
        error = m.str();
        return false;
    }
    return true;
}

bool readBallNumber(const std::string& key, bool nineBall, int& n, std::string& error) {
    int top = nineBall ? 9 : 15;
    n = 0;
    bool digits = !key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos;
    if (digits) n = std::stoi(key);
    if (!digits || n < 1 || n > top) {
        error = "ball \"" + key + "\" is not a ball of this game (1 to " + std::to_string(top) + ")";
        return false;
    }
    return true;
}

bool checkOverlaps(const Layout& l, std::string& error) {
    std::vector<std::pair<std::string, glm::vec2>> all;
    if (l.cueBall) all.push_back({"the cue ball", *l.cueBall});
    for (auto& [n, p] : l.balls)
        all.push_back({"ball " + std::to_string(n), p});
    float minGap = 2.0f * TableGeometry::ballRadius;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if (glm::distance(all[i].second, all[j].second) < minGap) {
                error = all[i].first + " and " + all[j].first + " overlap";
                return false;
            }
    return true;
}
} // namespace

bool Layout::parse(const std::string& text, bool nineBall, Layout& out, std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "the layout must be a JSON object with \"cueBall\" and \"balls\"";
        return false;
    }
    for (auto& [k, v] : j.items()) {
        (void)v;
        if (k != "cueBall" && k != "balls") {
            error = "unknown key \"" + k + "\" (expected \"cueBall\" and \"balls\")";
            return false;
        }
    }
    out = Layout{};
    if (j.contains("cueBall")) {
        glm::vec2 p;
        if (!readPoint(j["cueBall"], "cueBall", p, error)) return false;
        out.cueBall = p;
    }
    if (j.contains("balls")) {
        if (!j["balls"].is_object()) {
            error = "\"balls\" must be an object of ball number to [X, Z]";
            return false;
        }
        for (auto& [k, v] : j["balls"].items()) {
            int n;
            glm::vec2 p;
            if (!readBallNumber(k, nineBall, n, error) || !readPoint(v, "ball " + k, p, error)) return false;
            out.balls[n] = p;
        }
    }
    return checkOverlaps(out, error);
}

bool Layout::load(const std::string& path, bool nineBall, Layout& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!parse(text.str(), nineBall, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void Layout::apply() const {
    auto place = [](eng::GameObject* o, glm::vec2 p) { o->setPosition({p.x, TableGeometry::ballY, p.y}); };
    for (PoolBall* b : eng::engine().findObjectsOfType<PoolBall>()) {
        if (b->ballType == PoolBall::WHITE) {
            if (cueBall) place(b->gameObject(), *cueBall);
            continue;
        }
        auto it = balls.find(b->ballIndex);
        if (it == balls.end())
            eng::engine().destroy(b->gameObject());
        else
            place(b->gameObject(), it->second);
    }
}

} // namespace Baizen
