// Damaged files made from the demo's own: saved games with random bytes, a sector bound beyond any
// map, and files the mission names that are not there. Each run is refused naming the file, or goes
// on; none ends on a signal or a sanitizer report (the AddressSanitizer build runs the same table).
#include "comun/Proceso.h"
#include "utils/Aleatorio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Memory errors and leaks as the sanitizers report them.
bool SinInformeSanitizador(const std::string& salida) {
    for (const char* marca : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        if (salida.find(marca) != std::string::npos) return false;
    return true;
}

size_t Cuenta(const std::string& texto, const std::string& buscado) {
    size_t n = 0;
    for (size_t i = texto.find(buscado); i != std::string::npos; i = texto.find(buscado, i + 1)) n++;
    return n;
}

ResultadoProceso EjecutaFicherosDanados(const DirTemporal& dir, std::map<std::string, std::string> entorno,
                                        const std::vector<std::string>& args) {
    // The class registries free what operator new made (a fault of its own, outside this test):
    // the sanitizer keeps going past it to what this test looks for, freed memory and leaks.
    entorno["ASAN_OPTIONS"] = "alloc_dealloc_mismatch=0";
    return EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
}

} // namespace

TEST(FicherosDanados, PartidasConBytesAlAzarSeCarganOSeRechazanNombrandoElFichero) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ResultadoProceso r =
        EjecutaFicherosDanados(dir, entorno, {"-Warp", "PUERTO", "-Ticks", "20", "-GrabaPartida", "PARTIDA1.SAV"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string buena = LeeFichero(dir / "PARTIDA1.SAV");
    ASSERT_GT(buena.size(), 1024u);

    // Each damage lands in its own slice of the file, so the header, the world and the viewers'
    // blocks all get some.
    struct Caso {
        int bytes;
        int cuantos;
    };
    const Caso casos[] = {{64, 14}, {8, 2}};
    Aleatorio azar;
    azar.SetSemillaNombre("PARTIDA1.SAV");
    int numero = 0;
    for (const Caso& c : casos)
        for (int k = 0; k < c.cuantos; k++, numero++) {
            const size_t tramo = (buena.size() - 8) / 16;
            const size_t pos = 8 + tramo * size_t(numero) + size_t(azar.GetRango(0, int32_t(tramo) - c.bytes));
            std::string danada = buena;
            for (int i = 0; i < c.bytes; i++) danada[pos + size_t(i)] = char(azar.Next() & 0xFF);
            SCOPED_TRACE(std::to_string(c.bytes) + " bytes at " + std::to_string(pos));
            ASSERT_TRUE(EscribeFichero(dir / "DANADA.SAV", danada));
            r = EjecutaFicherosDanados(dir, entorno, {"-CargaPartida", "DANADA.SAV", "-Ticks", "5"});
            EXPECT_TRUE(r.codigo == 0 || r.codigo == 1) << r.salida;
            if (r.codigo == 1) {
                EXPECT_NE(r.salida.find("DANADA.SAV"), std::string::npos) << r.salida;
            }
            EXPECT_TRUE(SinInformeSanitizador(r.salida)) << r.salida;
        }
}

TEST(FicherosDanados, SectorConLimiteFueraDelMapaSeRechazaNombrandoElFichero) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const std::string ruta = dir / "DATA/MISIONES/PUERTO/PUERTO00.SEC";
    const std::string buena = LeeFichero(ruta);
    // The platform's bounds (least x, y and z, then its greatest x), found wherever the polygons
    // before it put them.
    const float plataforma[4] = {260.0f, 0.0f, 140.0f, 400.0f};
    const size_t inicio = buena.find(std::string(reinterpret_cast<const char*>(plataforma), sizeof plataforma));
    ASSERT_NE(inicio, std::string::npos);
    const size_t pos = inicio + 12;
    for (float v : {3.7e19f, 1e30f}) {
        SCOPED_TRACE(v);
        std::string danada = buena;
        std::memcpy(&danada[pos], &v, 4);
        ASSERT_TRUE(EscribeFichero(ruta, danada));
        ResultadoProceso r = EjecutaFicherosDanados(dir, entorno, {"-Warp", "PUERTO", "-Ticks", "1"});
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_NE(r.salida.find("PUERTO00.SEC: polygon bound outside"), std::string::npos) << r.salida;
        EXPECT_TRUE(SinInformeSanitizador(r.salida)) << r.salida;
    }
}

TEST(FicherosDanados, FicheroNombradoQueFaltaSeDiceEnUnaLinea) {
    struct Caso {
        const char* fichero; // below the install folder
        const char* linea;   // what standard error says about it, once
        int codigo;
    };
    const Caso casos[] = {
        {"DATA/MISIONES/PUERTO/PUERTO1.H2O", "AGUA names DATA\\MISIONES\\PUERTO\\PUERTO1.H2O", 0},
        {"DATA/MISIONES/PUERTO/LIBRETA.TXT", "MANUAL_LIBRETA names DATA\\MISIONES\\PUERTO\\LIBRETA.TXT", 0},
        {"DATA/PARAMETRICA/CHUSMA.DAT", "PARAMETRICA_CHUSMA names DATA\\PARAMETRICA\\CHUSMA.DAT", 0},
        {"DATA/MISIONES/PUERTO/PUERTO1.ESC", "FICHERO names DATA\\MISIONES\\PUERTO\\PUERTO1.ESC", 0},
        // The string file is not optional: the mission is refused, naming it.
        {"DATA/MISIONES/PUERTO/PUERTO.STR", "string file DATA\\MISIONES\\PUERTO\\PUERTO.STR", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        DirTemporal dir;
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        ASSERT_TRUE(std::filesystem::remove(dir / c.fichero));
        ResultadoProceso r = EjecutaFicherosDanados(dir, entorno, {"-Warp", "PUERTO", "-Ticks", "1"});
        EXPECT_EQ(r.codigo, c.codigo) << r.salida;
        EXPECT_EQ(Cuenta(r.salida, c.linea), 1u) << r.salida;
        EXPECT_TRUE(SinInformeSanitizador(r.salida)) << r.salida;
    }
}

// Each file is named once. The scene stops the mission, and so does the fence's animation: an
// entity whose 2D animator cannot be made fails its read, and the mission's entity list with it.
TEST(FicherosDanados, FicheroVacioOLlenoDeFFSeNombraYSoloLaEscenaOLaAlambradaImpidenLaMision) {
    struct Caso {
        const char* fichero; // below the install folder
        const char* nombre;  // as the game names it
        int codigo;
    };
    const Caso casos[] = {
        {"DATA/MISIONES/PUERTO/PUERTO1.ESC", "DATA\\MISIONES\\PUERTO\\PUERTO1.ESC: ", 1},
        {"DATA/MISIONES/PUERTO/PUERTO1.H2O", "DATA\\MISIONES\\PUERTO\\PUERTO1.H2O: ", 0},
        {"DATA/SONIDOS/PISTOLA1.WAV", "DATA\\SONIDOS\\PISTOLA1.WAV: ", 0},
        {"DATA/STR/GLOBAL.STR", "DATA\\STR\\GLOBAL.STR: ", 0},
        {"DATA/SONIDOS/SONIDOS.LIS", "DATA\\SONIDOS\\SONIDOS.LIS: ", 0},
        {"DATA/MISIONES/PUERTO/ZEROS.MSB", "DATA\\MISIONES\\PUERTO\\ZEROS.MSB: ", 0},
        {"DATA/ANIMS/ABI/HUMANO.ABI", "DATA\\ANIMS\\ABI\\HUMANO.ABI: ", 0},
        {"DATA/ANIMS/PORTON.AN2", "DATA\\ANIMS\\PORTON.AN2: ", 0},
        {"DATA/ANIMS/ALAMBRADA.AN2", "DATA\\ANIMS\\ALAMBRADA.AN2: ", 1},
    };
    for (const Caso& c : casos)
        for (bool vacio : {true, false}) {
            SCOPED_TRACE(std::string(c.fichero) + (vacio ? " emptied" : " all 0xFF"));
            DirTemporal dir;
            std::map<std::string, std::string> entorno;
            ASSERT_TRUE(PreparaJuego(dir, entorno));
            const size_t tamano = LeeFichero(dir / c.fichero).size();
            ASSERT_GT(tamano, 0u);
            ASSERT_TRUE(EscribeFichero(dir / c.fichero, vacio ? std::string() : std::string(tamano, '\xFF')));
            ResultadoProceso r = EjecutaFicherosDanados(dir, entorno, {"-Warp", "PUERTO", "-Ticks", "20"});
            EXPECT_EQ(r.codigo, c.codigo) << r.salida;
            EXPECT_EQ(Cuenta(r.salida, std::string("kstv2: ") + c.nombre), 1u) << r.salida;
            EXPECT_NE(LeeFichero(dir / "OUTPUT/KSTV2.LOG").find(c.nombre), std::string::npos);
            if (c.codigo != 0) {
                EXPECT_NE(r.salida.find("mission \"PUERTO\" could not be loaded"), std::string::npos) << r.salida;
            }
            EXPECT_TRUE(SinInformeSanitizador(r.salida)) << r.salida;
        }
}
