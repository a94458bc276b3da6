// The private folder used when there is no home folder: only this user can enter it, and a name
// taken by anything else is never used. Folder listings by program path.
#include "Plataforma/Rutas.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Tests the choice of a private folder and the listing of folders, each inside a temporary
// directory of its own. EsPrivado accepts only a real directory owned by this user with mode 0700;
// it uses lstat, so a link is judged as a link and fails even if its target would pass. The first
// test puts something different under the predictable name in each case and checks which folder
// comes back.
bool EsPrivado(const std::string& ruta) {
    struct stat st {};
    return ::lstat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 0777) == 0700;
}

} // namespace

TEST(DirPrivado, SeCreaSoloParaElUsuarioYNoSeUsaUnoAjeno) {
    DirTemporal dir;
    // The predictable name ends in the user id, so user 1000 gets kstv2-1000.
    const std::string esperado = dir / ("kstv2-" + std::to_string(::getuid()));
    const std::string otro = dir / "otro";
    std::filesystem::create_directories(otro);
    struct Caso {
        const char* que;
        void (*prepara)(const std::string& nombre, const std::string& otro);
        bool esElNombre; // the predictable name is used
    };
    const Caso casos[] = {
        {"new", [](const std::string&, const std::string&) {}, true},
        {"already private",
         [](const std::string& n, const std::string&) {
             std::filesystem::create_directory(n);
             ::chmod(n.c_str(), 0700);
         },
         true},
        {"open to all",
         [](const std::string& n, const std::string&) {
             std::filesystem::create_directory(n);
             ::chmod(n.c_str(), 0777);
         },
         false},
        {"a link elsewhere",
         [](const std::string& n, const std::string& o) { std::filesystem::create_directory_symlink(o, n); }, false},
        {"a file", [](const std::string& n, const std::string&) { EscribeFichero(n, "x"); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case starts with the name free. For a link this removes the link and not the folder
        // it points to.
        std::filesystem::remove_all(esperado);
        c.prepara(esperado, otro);
        const std::string r = PlataformaDirPrivado(dir.Ruta());
        ASSERT_FALSE(r.empty());
        // The comparison works both ways: a usable folder must be kept, and an unfit one must lead
        // to another name, still private and under the same base.
        EXPECT_EQ(r == esperado, c.esElNombre) << r;
        EXPECT_TRUE(EsPrivado(r)) << r;
        EXPECT_EQ(r.rfind(dir.Ruta(), 0), 0u) << r;
        if (r != esperado) std::filesystem::remove_all(r);
    }
}

TEST(ListaCarpeta, DaCarpetasOFicherosPorNombreSinPuntosYNadaDeUnaCarpetaQueNoHay) {
    DirTemporal dir;
    for (const char* d : {"zeta", "Alfa"}) std::filesystem::create_directories(dir / d);
    for (const char* f : {"b.mis", "B.MIS", "a"}) std::ofstream(dir / f) << "x";
    EXPECT_EQ(PlataformaListaCarpeta(dir.Ruta(), true), (std::vector<std::string>{"Alfa", "zeta"}));
    // The order is by byte value, so capitals come first: B, then a, then b. Names that differ
    // only in case are both listed.
    EXPECT_EQ(PlataformaListaCarpeta(dir.Ruta(), false), (std::vector<std::string>{"B.MIS", "a", "b.mis"}));
    // A program path with backslashes and another letter case finds the same folder.
    EXPECT_TRUE(PlataformaListaCarpeta(dir.Ruta() + "\\ALFA\\", false).empty());
    EXPECT_TRUE(PlataformaListaCarpeta(dir / "falta", false).empty());
    // An empty list is also what a missing folder gives, so a file inside zeta shows that the
    // lookup by another case really finds it.
    std::ofstream(dir / "zeta/uno") << "x";
    EXPECT_EQ(PlataformaListaCarpeta(dir.Ruta() + "\\ZETA\\", false), std::vector<std::string>{"uno"});
}
