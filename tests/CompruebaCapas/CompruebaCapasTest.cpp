// The layer check finds includes that point up or across a layer and system headers outside the
// platform, naming the file and line.
#include "CompruebaCapas/Capas.h"

#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<CapaPrograma> Tabla() {
    const char* const kCapas[] = {
        "plataforma:Plataforma:", "utils:utils:plataforma",           "grafica:LibreriaGrafica:utils",
        "sonido:Sonido:utils",    "ventanas:Ventanas:grafica,sonido", "engine:EngineGrafico:ventanas",
        "juego:Juego:engine",     "pantalla:Pantalla:juego",          "app:Main,Menus,Red,Desarrollo:pantalla"};
    std::vector<CapaPrograma> capas;
    for (const char* c : kCapas) {
        CapaPrograma capa;
        EXPECT_TRUE(LeeCapa(c, capa)) << c;
        capas.push_back(capa);
    }
    return capas;
}

// Writes each (name, text) below dir/src.
void Escribe(const DirTemporal& dir, const std::vector<std::pair<std::string, std::string>>& ficheros) {
    for (const auto& [nombre, texto] : ficheros) {
        std::filesystem::path p = std::filesystem::path(dir.Ruta()) / "src" / nombre;
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(EscribeFichero(p.string(), texto)) << nombre;
    }
}

std::string Junta(const std::vector<std::string>& faltas) {
    std::string s;
    for (const std::string& f : faltas) s += f + "\n";
    return s;
}

} // namespace

TEST(CompruebaCapas, IncludesSegunLaCapa) {
    struct Caso {
        const char* fichero;
        const char* texto;
        const char* falta; // the start of the one fault expected, or null for none
    };
    const Caso casos[] = {
        // Up a layer: the file and the line of the include.
        {"utils/A.cpp", "// A\n#include \"utils/A.h\"\n#include \"Main/GestorAplicacion.h\"\n",
         "src/utils/A.cpp:3: includes Main/GestorAplicacion.h"},
        {"Sonido/A.h", "#pragma once\n  #  include \"Ventanas/V_Ventana.h\"\n", "src/Sonido/A.h:2: includes"},
        // Across a floor: the two middle layers do not see each other.
        {"LibreriaGrafica/A.cpp", "#include \"Sonido/EventoInput.h\"\n", "src/LibreriaGrafica/A.cpp:1:"},
        // A relative name that climbs into a higher folder.
        {"Ventanas/A.cpp", "#include \"../Main/B.h\"\n", "src/Ventanas/A.cpp:1: includes ../Main/B.h"},
        // System headers outside the platform.
        {"Sonido/A.cpp", "#include <SDL.h>\n", "src/Sonido/A.cpp:1: <SDL.h> is a system header"},
        {"utils/A.cpp", "#include <cstdio>\n#include <sys/stat.h>\n", "src/utils/A.cpp:2: <sys/stat.h>"},
        {"Main/A.cpp", "#include <unistd.h>\n", "src/Main/A.cpp:1: <unistd.h>"},
        {"Desarrollo/A.cpp", "#include <imgui.h>\n#include <backends/imgui_impl_sdl.h>\n",
         "src/Desarrollo/A.cpp:2: <backends/imgui_impl_sdl.h>"},
        // A folder no layer names.
        {"Nueva/A.cpp", "#include \"utils/A.h\"\n", "src/Nueva/A.cpp: src/Nueva belongs to no layer"},
        // Allowed: down any number of layers, across the folders of one layer, beside the file,
        // the platform's own system headers, the C++ library and other libraries.
        {"EngineGrafico/A.cpp", "#include \"Ventanas/V.h\"\n#include \"utils/X.h\"\n#include \"Plataforma/P.h\"\n",
         nullptr},
        {"Main/A.cpp", "#include \"Menus/Perfiles.h\"\n#include \"Red/ModoJuegoRed.h\"\n", nullptr},
        {"Plataforma/A.cpp", "#include <SDL.h>\n#include <unistd.h>\n#include <sys/mman.h>\n", nullptr},
        {"LibreriaGrafica/A.cpp", "#include <jpeglib.h>\n#include <vector>\n#include \"B.h\"\n", nullptr},
        // Not an include line.
        {"utils/A.cpp", "// #include \"Main/GestorAplicacion.h\"\nconst char* t = \"#include <SDL.h>\";\n", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fichero) + ": " + c.texto);
        DirTemporal dir;
        Escribe(dir, {{c.fichero, c.texto}, {"LibreriaGrafica/B.h", "#pragma once\n"}, {"Main/B.h", "#pragma once\n"}});
        std::vector<std::string> faltas = CompruebaCapas(dir.Ruta(), Tabla());
        if (!c.falta) {
            EXPECT_TRUE(faltas.empty()) << Junta(faltas);
            continue;
        }
        ASSERT_EQ(faltas.size(), 1u) << Junta(faltas);
        EXPECT_EQ(faltas[0].rfind(c.falta, 0), 0u) << faltas[0];
    }
}

// The game's three layers: the simulation sees neither the game screen nor the application; the
// screen does not see the application; each sees all that lies below it.
TEST(CompruebaCapas, CapasDelJuego) {
    struct Caso {
        const char* fichero;
        const char* incluido;
        bool falta;
    };
    const Caso casos[] = {
        {"Juego/Bichos/A.cpp", "Pantalla/SupraInterfaz/SupraInterfaz.h", true},
        {"Juego/Bichos/A.cpp", "Main/GestorAplicacion.h", true},
        {"Juego/Mundo/A.h", "Menus/Perfiles.h", true},
        {"Juego/A.cpp", "Red/ModoJuegoRed.h", true},
        {"Juego/Geometria/A.cpp", "Desarrollo/UtilesGeometria.h", true},
        {"Juego/Geometria/A.cpp", "../../Pantalla/Visor.h", true},
        {"Pantalla/SupraInterfaz/A.cpp", "Main/VentanaPrincipal.h", true},
        {"Pantalla/Interfaz/A.h", "Menus/PantallaMenu.h", true},
        {"Pantalla/A.cpp", "Red/ModoJuegoRed.h", true},
        {"Pantalla/A.cpp", "Desarrollo/ListaDialogos.h", true},
        {"Juego/Bichos/A.cpp", "Juego/Mundo/Mundo.h", false},
        {"Juego/Bichos/A.cpp", "EngineGrafico/GEEscena.h", false},
        {"Pantalla/SupraInterfaz/A.cpp", "Juego/Mundo/Mundo.h", false},
        {"Pantalla/SupraInterfaz/A.cpp", "Ventanas/V_Ventana.h", false},
        {"Main/A.cpp", "Pantalla/SupraInterfaz/SupraInterfaz.h", false},
        {"Menus/A.cpp", "Juego/Partida/EstadoPartida.h", false},
        {"Desarrollo/A.cpp", "Main/GestorAplicacion.h", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fichero) + " includes " + c.incluido);
        DirTemporal dir;
        Escribe(dir, {{c.fichero, std::string("// A\n#include \"") + c.incluido + "\"\n"},
                      {"Pantalla/Visor.h", "#pragma once\n"}});
        std::vector<std::string> faltas = CompruebaCapas(dir.Ruta(), Tabla());
        if (!c.falta) {
            EXPECT_TRUE(faltas.empty()) << Junta(faltas);
            continue;
        }
        ASSERT_EQ(faltas.size(), 1u) << Junta(faltas);
        const std::string donde = std::string("src/") + c.fichero + ":2: includes " + c.incluido;
        EXPECT_EQ(faltas[0].rfind(donde, 0), 0u) << faltas[0];
    }
}

TEST(CompruebaCapas, CadaFaltaEnOrdenDeFicheroYLinea) {
    DirTemporal dir;
    Escribe(dir, {{"utils/B.cpp", "#include \"Menus/X.h\"\n\n#include \"Juego/Y.h\"\n"},
                  {"utils/A.cpp", "#include <SDL.h>\n"},
                  {"Sonido/C.cpp", "#include \"utils/A.h\"\n"}});
    std::vector<std::string> faltas = CompruebaCapas(dir.Ruta(), Tabla());
    ASSERT_EQ(faltas.size(), 3u) << Junta(faltas);
    EXPECT_EQ(faltas[0].rfind("src/utils/A.cpp:1:", 0), 0u);
    EXPECT_EQ(faltas[1].rfind("src/utils/B.cpp:1:", 0), 0u);
    EXPECT_EQ(faltas[2].rfind("src/utils/B.cpp:3:", 0), 0u);
}

TEST(CompruebaCapas, TablaDeCapas) {
    struct Caso {
        const char* texto;
        bool valida;
    };
    const Caso casos[] = {
        {"plataforma:Plataforma:", true},
        {"juego:Juego,Menus:engine", true},
        {"x", false},
        {":A:", false},
        {"a::b", false},
        {"a:A:b:c", false},
    };
    for (const Caso& c : casos) {
        CapaPrograma capa;
        EXPECT_EQ(LeeCapa(c.texto, capa), c.valida) << c.texto;
    }
    // A layer below that the table does not hold is a fault of the table.
    DirTemporal dir;
    Escribe(dir, {{"utils/A.cpp", "\n"}});
    CapaPrograma capa;
    ASSERT_TRUE(LeeCapa("utils:utils:nada", capa));
    std::vector<std::string> faltas = CompruebaCapas(dir.Ruta(), {capa});
    ASSERT_EQ(faltas.size(), 1u);
    EXPECT_NE(faltas[0].find("no layer named nada"), std::string::npos);
}

// The program the build runs: a fault fails it with the file and line; a clean tree passes.
TEST(CompruebaCapas, ProgramaFallaConFicheroYLinea) {
    DirTemporal dir;
    Escribe(dir, {{"utils/A.cpp", "#include \"utils/A.h\"\n#include \"Main/GestorAplicacion.h\"\n"},
                  {"Main/GestorAplicacion.h", "#pragma once\n"}});
    const std::vector<std::string> capas = {dir.Ruta(), "plataforma:Plataforma:", "utils:utils:plataforma",
                                            "juego:Main:utils"};
    ResultadoProceso r = EjecutaProceso(KSTV_CAPAS, capas, dir.Ruta(), {});
    EXPECT_EQ(r.codigo, 1) << r.salida;
    EXPECT_NE(r.salida.find("src/utils/A.cpp:2: includes Main/GestorAplicacion.h"), std::string::npos) << r.salida;
    ASSERT_TRUE(EscribeFichero(dir / "src/utils/A.cpp", "#include \"utils/A.h\"\n"));
    r = EjecutaProceso(KSTV_CAPAS, capas, dir.Ruta(), {});
    EXPECT_EQ(r.codigo, 0) << r.salida;
}
