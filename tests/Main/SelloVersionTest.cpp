// The build stamp: a scrambled block gives its text, an unstamped one the red version line; the
// build writes the block from the sources' commit.
#include "Main/GestorAplicacion.h"
#include "Main/SelloVersion.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <unistd.h>

TEST(SelloVersion, BloqueCifradoSeDescifraYSinSellarDaLaLineaRoja) {
    const char texto[] = "Kestrovan HD 1.2 build 340";
    uint8_t bloque[kTamanoSello];
    std::memset(bloque, kClaveSello, sizeof bloque); // scrambled zeros
    for (size_t i = 0; texto[i]; ++i) bloque[i] = uint8_t(texto[i]) ^ kClaveSello;
    char salida[kTamanoSello];
    ASSERT_NE(DescifraSello(bloque, salida), nullptr);
    EXPECT_STREQ(salida, texto);

    // A block without its terminating zero still gives a terminated text.
    std::memset(bloque, 'A' ^ kClaveSello, sizeof bloque);
    ASSERT_NE(DescifraSello(bloque, salida), nullptr);
    EXPECT_EQ(std::strlen(salida), size_t(kTamanoSello - 1));

    // One byte off '_' is a stamped block.
    std::memset(bloque, '_', sizeof bloque);
    EXPECT_EQ(DescifraSello(bloque, salida), nullptr);
    bloque[kTamanoSello - 1] = 'x';
    EXPECT_NE(DescifraSello(bloque, salida), nullptr);

    EXPECT_EQ(SelloPlano("2026-01-02 03:04 UTC"), "\t900[Kestrovan HD dev] 2026-01-02 03:04 UTC ");
}

// This build's block: stamped with the commit when the sources were a git checkout, else all '_'
// and the plain red line with the build's date. The manager shows the same text.
TEST(SelloVersion, ElBloqueDeEstaCompilacion) {
    GestorAplicacion g;
    const std::string s = g.GetSello();
    EXPECT_EQ(s, GetSelloEjecutable());
    char salida[kTamanoSello];
    if (DescifraSello(g_BloqueSello, salida)) {
        EXPECT_EQ(s, salida);
        EXPECT_EQ(s.rfind("Kestrovan HD ", 0), 0u) << s;
        EXPECT_NE(s.find(g_FechaSello), std::string::npos) << "the stamp ends with the commit's date";
        EXPECT_EQ(s.find('\t'), std::string::npos) << "a stamped line has no colour escape";
    } else {
        EXPECT_EQ(s, SelloPlano(g_FechaSello));
    }
    EXPECT_GT(std::strlen(g_FechaSello), 0u);
}

namespace {

std::string ProgramaEnPathSello(const char* nombre) {
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "");
    for (std::string dir; std::getline(ss, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + nombre).c_str(), X_OK) == 0) return dir + "/" + nombre;
    return "";
}

std::string LeeTextoSello(const std::string& ruta) {
    std::ifstream f(ruta);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The text of a written block: the bytes between the braces, unscrambled up to the zero; "_" for an
// unstamped block.
std::string TextoDelBloqueEscrito(const std::string& fuente) {
    std::smatch m;
    if (!std::regex_search(fuente, m, std::regex("\\{([^}]*)\\}"))) return "?";
    const std::string bytes = m[1];
    if (bytes.find("'_'") != std::string::npos) return "_";
    std::string texto;
    const std::regex hex("0x([0-9a-f]+)");
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), hex), fin; it != fin; ++it) {
        const char c = char(std::stoi((*it)[1], nullptr, 16) ^ kClaveSello);
        if (!c) break;
        texto += c;
    }
    return texto;
}

} // namespace

// The build's script: with SOURCE_DATE_EPOCH the date is the builder's, so the same sources give the
// same file, and a second run leaves it untouched; a folder that is no checkout gives the unstamped
// block with that date.
TEST(SelloVersion, ElGuionDeLaCompilacionEsDeterminista) {
    const std::string cmake = ProgramaEnPathSello("cmake");
    if (cmake.empty()) GTEST_SKIP() << "no cmake on the PATH";
    DirTemporal dir;
    const std::string fuentes = std::string(KSTV_DIR_TESTS) + "/..";
    const std::string guion = fuentes + "/tools/SelloVersion.cmake";
    std::filesystem::create_directories(dir / "suelto");
    auto corre = [&](const std::string& carpeta, const std::string& salida) {
        ResultadoProceso r = EjecutaProceso(
            cmake, {"-DFUENTES=" + carpeta, "-DSALIDA=" + salida, "-DFECHA_CONFIGURACION=sin fecha", "-P", guion},
            dir.Ruta(), {{"SOURCE_DATE_EPOCH", "86400"}});
        EXPECT_EQ(r.codigo, 0) << r.salida;
    };

    corre(dir / "suelto", dir / "suelto.cpp");
    const std::string suelto = LeeTextoSello(dir / "suelto.cpp");
    EXPECT_EQ(TextoDelBloqueEscrito(suelto), "_");
    EXPECT_NE(suelto.find("g_FechaSello[] = \"1970-01-02 00:00 UTC\";"), std::string::npos) << suelto;

    if (!std::filesystem::exists(fuentes + "/.git")) GTEST_SKIP() << "the sources are no git checkout";
    corre(fuentes, dir / "sellado.cpp");
    const std::string sellado = LeeTextoSello(dir / "sellado.cpp");
    const std::string texto = TextoDelBloqueEscrito(sellado);
    EXPECT_TRUE(std::regex_match(texto, std::regex("Kestrovan HD [0-9a-f]+ 1970-01-02 00:00 UTC"))) << texto;
    const auto hora = std::filesystem::last_write_time(dir / "sellado.cpp");
    corre(fuentes, dir / "sellado.cpp");
    EXPECT_EQ(LeeTextoSello(dir / "sellado.cpp"), sellado);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "sellado.cpp"), hora) << "an unchanged stamp is not rewritten";
}
