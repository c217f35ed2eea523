#pragma once
// Moves the main camera between two views while a person aims, and to the
// overview whenever no person is aiming:
// - behind the ball: behind the cue ball, looking along the aim, pitched so
//   the cue ball, the aim line and the ball it points at stay between the
//   controls; an aim that ends close ahead (a cushion, a near ball) raises
//   the camera to look down on the cloth around the ball rather than over
//   the rail at the room;
// - overview: raised over the whole table, all six pockets in sight, fitted
//   into the part of the screen the match controls leave free (between the
//   bottom controls and the banner), the table's long side along the
//   screen's long side.
// The person switches with the "CameraView" screen button or the Tab key;
// the choice is stored under the int setting "CameraView" (0 behind the
// ball, 1 overview) and read back when a match starts.
//
// The wheel and a two-finger pinch zoom the view shown. Zooming out stops
// once the whole table fits between the controls (the overview starts
// there); zooming in stops before the cue ball, the aim's end or the ball it
// points at would leave that part of the screen. A zoomed-in overview
// follows the aim, kept over the table; while the balls roll it shows the
// whole table.
#include "engine/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace Baizen {

class ViewFit;

class AimCamera : public eng::Component {
  public:
    enum View { BehindBall = 0, Overview = 1 };

    float behind = 0.95f;                      ///< metres behind the cue ball while aiming
    float height = 0.55f;                      ///< metres above the bed while aiming
    float lookAhead = 0.7f;                    ///< metres ahead of the ball the view centres on
    float closeElevation = 45.0f;              ///< degrees over the bed for an aim that ends at the ball
    float follow = 4.0f;                       ///< how quickly the camera settles (per real second)
    glm::vec2 tableHalfSize{1.48f, 0.84f};     ///< what the overview must show (x along z, y across)
    float zoomPerStep = 0.9f;                  ///< distance factor per wheel step towards the table
    float pinchPixels = 400.0f;                ///< spread that zooms by a factor e
    glm::vec2 aimZoomLimits{0.5f, 2.0f};       ///< distance factors allowed behind the ball
    glm::vec2 overviewZoomLimits{0.35f, 1.0f}; ///< and over the table (1: the whole table fitted)

    void onEnable() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

    void onButtonPress(std::string buttonID);

    /// Switches the aiming view and stores the choice.
    void toggleView();
    View view() const { return m_view; }
    /// The view on screen now: the chosen one while a person aims, else the overview.
    View shownView() const { return m_aiming ? m_view : Overview; }
    /// The distance factor of the view on screen (1: as tuned, the whole
    /// table for the overview), within that view's limits for the aim now.
    float zoom() const;
    /// The distance factors the view on screen allows for the aim now.
    glm::vec2 zoomRange() const { return zoomRange(shownView()); }

    /// Where the overview camera stands for the current screen, zoom included.
    void overviewPose(glm::vec3& pos, glm::quat& rot) const;
    bool aiming() const { return m_aiming; }

  private:
    /// The cue ball and what the aim shows: its line's end and the ball it
    /// points at. Empty while the balls roll.
    struct Aim {
        bool valid = false;
        glm::vec3 ball{0.0f};
        glm::vec3 dir{0, 0, 1};
        float radius = 0.028575f;
        std::vector<glm::vec3> points; ///< the cue ball first
    };

    /// Whether a person is aiming the cue ball now.
    bool personAiming() const;
    void readAim();
    void applyZoomInput();
    glm::vec2 zoomRange(View v) const;
    float zoomOf(View v) const;
    ViewFit fit() const;
    void overviewPoseAt(float zoom, glm::vec3& pos, glm::quat& rot) const;
    void behindBallPoseAt(float zoom, glm::vec3& pos, glm::quat& rot) const;
    /// How far ahead of the cue ball, along the aim and on the cloth, the aim reaches.
    float reachAhead() const;
    /// The angle over the bed the camera behind the ball looks from, at this
    /// distance from it, `close` (0 to 1) telling how near ahead the aim ends.
    float behindElevation(float distance, float close) const;
    /// Whether view `v` at `zoom` shows every point, a ball of `radius` round each.
    bool showsFrom(View v, float zoom, const std::vector<glm::vec3>& points, float radius,
                   const ViewFit& fit) const;
    /// The table's outer corners on the bed, for the view behind the ball.
    std::vector<glm::vec3> tableCorners() const;

    View m_view = BehindBall;
    float m_zoom[2] = {1.0f, 1.0f};
    Aim m_aim;
    bool m_aiming = false;
    bool m_placed = false;
};

} // namespace Baizen
