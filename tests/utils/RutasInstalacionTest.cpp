// Install paths from the current directory and the settings that stand for the registry.
#include "utils/RutasInstalacion.h"

#include "comun/Proceso.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace {

// Clears the path settings and points the settings file at a temporary folder.
class EntornoRutas {
public:
    // The loop removes values inherited from the shell, so a setting that a test leaves out is
    // really absent. dir_ is already built when this body runs, which is why its path can go into
    // KSTV2_CONFIG; the settings file itself does not exist until a test writes it.
    EntornoRutas() {
        for (const char* v : kVariables) ::unsetenv(v);
        ::setenv("KSTV2_CONFIG", (dir_ / "rutas.cfg").c_str(), 1);
    }
    // The environment belongs to the whole process, so values set inside a test have to go too, or
    // the next test would start with them.
    ~EntornoRutas() {
        for (const char* v : kVariables) ::unsetenv(v);
        ::unsetenv("KSTV2_CONFIG");
    }
    const DirTemporal& Dir() const { return dir_; }

private:
    static constexpr const char* kVariables[] = {"KSTV2_DIRINS", "KSTV2_DIRCD", "KSTV2_EXTRAMISION"};
    DirTemporal dir_;
};

// Gives an empty string when getcwd fails, for instance when the path does not fit in the buffer.
std::string Actual() {
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

} // namespace

TEST(RutasInstalacion, SinAjustesAmbasSonElDirectorioActual) {
    EntornoRutas e;
    RutasInstalacion r;
    EXPECT_EQ(r.Load(), 0);
    // The separator added is a backslash even after a POSIX path: "/tmp" is expected as "/tmp\".
    std::string esperado = Actual() + "\\";
    EXPECT_EQ(r.GetDirInstalacion(), esperado);
    EXPECT_EQ(r.GetDirCd(), esperado);
    EXPECT_EQ(r.GetExtraMision(), nullptr);
}

TEST(RutasInstalacion, AjustesDelEntornoYDelFichero) {
    EntornoRutas e;
    ASSERT_TRUE(
        EscribeFichero(e.Dir() / "rutas.cfg", "DirCd=/cd/juego\r\n# nota\nextramision=EXTRA.LIS\nDirIns=/no/usado\n"));
    ::setenv("KSTV2_DIRINS", "/opt/kstv2", 1);
    ::setenv("KSTV2_EXTRAMISION", "", 1);
    RutasInstalacion r;
    r.Load();
    // DirIns is given twice, and the environment wins over the file's /no/usado.
    EXPECT_STREQ(r.GetDirInstalacion(), "/opt/kstv2\\");
    EXPECT_STREQ(r.GetDirCd(), "/cd/juego\\");
    // An empty value is not applied.
    EXPECT_EQ(r.GetExtraMision(), nullptr);
    ::unsetenv("KSTV2_EXTRAMISION");
    // The empty variable also hid the file's EXTRA.LIS. With it removed, a second Load on the same
    // object reaches the file's value.
    r.Load();
    ASSERT_NE(r.GetExtraMision(), nullptr);
    EXPECT_STREQ(r.GetExtraMision(), "EXTRA.LIS");
}

TEST(RutasInstalacion, SetValor) {
    struct Caso {
        const char* nombre;
        const char* texto;
        const char* dirIns;
        const char* dirCd;
        const char* extra;
    };
    // Each row is applied over "ins" and "cd", so an untouched path shows up as "ins\" or "cd\".
    // Names match in either case, a final slash of either kind gets no second one, an empty text
    // replaces the path and stays empty, and an unknown name changes nothing. ExtraMision is kept
    // without a separator.
    const Caso casos[] = {
        {"DirIns", "C:\\JUEGO", "C:\\JUEGO\\", "cd\\", nullptr},
        {"dirins", "/juego/", "/juego/", "cd\\", nullptr},
        {"DIRCD", "D:\\", "ins\\", "D:\\", nullptr},
        {"DirCd", "", "ins\\", "", nullptr},
        {"ExtraMision", "MIS\\LISTA", "ins\\", "cd\\", "MIS\\LISTA"},
        {"Otro", "x", "ins\\", "cd\\", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RutasInstalacion r;
        r.SetValor("DirIns", "ins");
        r.SetValor("DirCd", "cd");
        r.SetValor(c.nombre, c.texto);
        EXPECT_STREQ(r.GetDirInstalacion(), c.dirIns);
        EXPECT_STREQ(r.GetDirCd(), c.dirCd);
        if (c.extra) {
            EXPECT_STREQ(r.GetExtraMision(), c.extra);
        } else {
            EXPECT_EQ(r.GetExtraMision(), nullptr);
        }
    }
}

TEST(RutasInstalacion, AddBarraFinal) {
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    const Caso casos[] = {{"", ""}, {"a", "a\\"}, {"a\\", "a\\"}, {"/a/", "/a/"}};
    for (const Caso& c : casos) {
        // The result belongs to the caller and is released with FreeMemoria, also for the empty
        // text.
        char* r = AddBarraFinal(c.texto);
        EXPECT_STREQ(r, c.esperado);
        FreeMemoria(r);
    }
}
