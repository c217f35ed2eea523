#pragma once
// The pictures of the menu and the match screen, painted in code: rounded
// button faces, the touch controls' icons, the opponent and quality pictures
// and the panels' backdrop. Each is painted the first time it is asked for
// and kept in eng::Textures under the name returned, so a scene built again
// reuses it.
//
// Faces are painted at the pixel size they are drawn at: a stretched face
// would bend its rounded corners.
#include "engine/RenderFrame.h"

#include <string>

namespace Baizen {

class HudPictures {
  public:
    /// The felt-green face of a touch button, w x h pixels, for a caption
    /// drawn over it. Painted in true colour: its quad's neutral tint shows it
    /// as painted, and the press flash brightens it.
    static std::string buttonFace(int w, int h);
    /// A light grey face for standard-UI buttons, which multiply it by their
    /// own colour (normal or greyed out).
    static std::string tintableFace(int w, int h);
    /// The backdrop of a panel, w x h pixels, with a rule under its title.
    static std::string panelBackdrop(int w, int h);
    /// A square touch control with its icon: "AudioToggle" (speaker),
    /// "Pause" (two bars), "Restart" (turning arrow), "Main Menu" (house).
    /// Unknown identifiers get the bare face.
    static std::string controlIcon(const std::string& id, int size);

    /// Opponent choice 0 (practice alone), 1 (against the computer), 2 (two
    /// players): figures over a caption on a button face.
    static eng::ImagePtr opponentPicture(int choice, int w, int h);
    /// Quality level 0..2: three bars, level + 1 of them lit, over a caption.
    static eng::ImagePtr qualityPicture(int level, int w, int h);

  private:
    static std::string keep(const std::string& name, eng::ImagePtr (*paint)(int, int), int w, int h);
};

} // namespace Baizen
