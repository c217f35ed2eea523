#include "app/IconWriter.h"

#include "content/look/LookTextures.h"
#include "engine/RenderFrame.h"
#include "engine/platform/PngWriter.h"

#include <iostream>

namespace Baizen {

int IconWriter::write(const std::string& path) {
    buildLookTextures();
    const eng::ImagePtr icon = eng::Textures::get("icon");
    if (!icon || !eng::writePng(path, icon->width, icon->height, icon->rgba)) {
        std::cerr << "baizen: could not write the icon " << path << "\n";
        return 1;
    }
    return 0;
}

} // namespace Baizen
