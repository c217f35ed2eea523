// The GL driver loaded ahead of the window must be the very copy GL then
// uses, found where Mesa itself looks, and let go when GL does not take it.
#include "engine/platform/GlDriverPreload.h"
#include "engine/platform/SdlWindow.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(GlDriverPreload, LooksWhereMesaLooks) {
    struct Case {
        const char* driversPath;
        std::string mesaDir;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, "/usr/lib/x86_64-linux-gnu", {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}},
        {"", "/usr/lib", {"/usr/lib/dri/swrast_dri.so"}},
        // Mesa's override is a list, and wins over the default folder.
        {"/opt/mesa/dri:/home/me/dri/",
         "/usr/lib",
         {"/opt/mesa/dri/swrast_dri.so", "/home/me/dri/swrast_dri.so"}},
        {"::/a::", "/usr/lib", {"/a/swrast_dri.so"}},
        {nullptr, "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::GlDriverPreload::candidates(c.driversPath, c.mesaDir), c.expected)
            << (c.driversPath ? c.driversPath : "(unset)") << " / " << c.mesaDir;
}

TEST(GlDriverPreload, IsSkippedWhereAVendorsOwnGlIsLikely) {
    EXPECT_TRUE(eng::GlDriverPreload::mesaLikely(nullptr, false));
    EXPECT_TRUE(eng::GlDriverPreload::mesaLikely("", false));
    EXPECT_FALSE(eng::GlDriverPreload::mesaLikely(nullptr, true));
    EXPECT_FALSE(eng::GlDriverPreload::mesaLikely("nvidia", false));
    // glvnd's override names the vendor outright, whatever else is loaded.
    EXPECT_TRUE(eng::GlDriverPreload::mesaLikely("mesa", true));
}

// Every loaded copy of the file at path (by its inode, so that another name
// for the same file counts too).
int loadedCopies(const std::string& path) {
    struct stat want {};
    if (stat(path.c_str(), &want) != 0) return 0;
    struct Search {
        struct stat want;
        std::set<ElfW(Addr)> bases;
    } search{want, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            struct stat st {};
            if (info->dlpi_name && *info->dlpi_name && stat(info->dlpi_name, &st) == 0 &&
                st.st_ino == s->want.st_ino && st.st_dev == s->want.st_dev)
                s->bases.insert(info->dlpi_addr);
            return 0;
        },
        &search);
    return int(search.bases.size());
}

std::string driverPath() {
    void* glx = dlopen("libGLX_mesa.so.0", RTLD_LAZY);
    if (!glx) return "";
    char origin[4096] = {};
    std::string path =
        dlinfo(glx, RTLD_DI_ORIGIN, origin) == 0 ? std::string(origin) + "/dri/swrast_dri.so" : "";
    dlclose(glx);
    return path;
}

TEST(GlDriverPreload, IsTheCopyGlUsesAndGoesWhenGlHasNone) {
    const std::string path = driverPath();
    if (path.empty() || !eng::GlDriverPreload::mesaLikely(std::getenv("__GLX_VENDOR_LIBRARY_NAME"), false))
        GTEST_SKIP() << "no Mesa here";
    const bool loadedBefore = loadedCopies(path) > 0;

    eng::GlDriverPreload alone;
    alone.start();
    alone.release();
    ASSERT_TRUE(alone.loaded());
    // Nothing else took it, so it is gone again.
    if (!loadedBefore) {
        EXPECT_EQ(loadedCopies(path), 0);
    }

    eng::GlDriverPreload ahead;
    ahead.start();
    eng::SdlWindow window;
    if (!window.open("baizen preload test", 64, 48, false)) GTEST_SKIP() << window.lastError();
    ahead.release();
    ASSERT_NE(glGetString(GL_RENDERER), nullptr);
    const std::string vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    if (vendor.find("Mesa") == std::string::npos) GTEST_SKIP() << "GL is " << vendor;
    // GL found the preloaded driver and did not map a second one.
    EXPECT_EQ(loadedCopies(path), 1);
}

} // namespace
#endif
