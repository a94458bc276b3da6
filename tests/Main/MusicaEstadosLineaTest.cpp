// The music of the mission states, as the report's STREAM lines show it: the scenario's piece stops
// for a briefing and starts again after it; the in-game menu plays its own music over the paused
// piece, which goes on when the game comes back.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The report's STREAM and ESTADO lines without their frames, in the order written.
std::vector<std::string> LineasMusica(const std::string& informe) {
    std::vector<std::string> r;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string clase, frame, resto;
        w >> clase >> frame;
        if (clase != "STREAM" && clase != "ESTADO") continue;
        std::getline(w, resto);
        r.push_back(clase + resto);
    }
    return r;
}

} // namespace

// PUERTO: the bridge's event asks for the voiced briefing at tick 21, Escape skips it (its voice
// stops with it); then the in-game menu is opened and closed with Escape.
TEST(MusicaEstadosLinea, ElBriefingParaLaMusicaYElJuegoLaVuelveAArrancar) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", "21 EVENTO PUEN\n"));
    ASSERT_TRUE(EscribeFichero(dir / "e.txt", "TICK 20\nESPERA EstadoBriefing\nFRAMES 5\nTECLA ESCAPE\n"
                                              "ESPERA EstadoJuego\nFRAMES 3\nTECLA ESCAPE\nESPERA PantallaInGame\n"
                                              "FRAMES 5\nTECLA ESCAPE\nESPERA EstadoJuego\n"));
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO,
        {"-Warp", "PUERTO", "-Invisible", "-Pasos", "p.txt", "-Entrada", "e.txt", "-Ticks", "60", "-Informe", "i"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::vector<std::string> l = LineasMusica(LeeFichero(dir / "i"));
    const std::vector<std::string> esperadas = {"STREAM SUENA M_DEFECT.WAV",
                                                "ESTADO EstadoJuego",
                                                "STREAM PAUSA M_DEFECT.WAV",
                                                "STREAM PARA M_DEFECT.WAV",
                                                "STREAM SUENA ESA\\COMANDO\\BRIEFING1.WAV",
                                                "ESTADO EstadoBriefing",
                                                "STREAM PARA ESA\\COMANDO\\BRIEFING1.WAV",
                                                "STREAM SUENA M_DEFECT.WAV",
                                                "ESTADO EstadoJuego",
                                                "STREAM PAUSA M_DEFECT.WAV",
                                                "STREAM SUENA M_MENU.WAV",
                                                "ESTADO EstadoMenuJuego",
                                                "STREAM PARA M_MENU.WAV",
                                                "STREAM SIGUE M_DEFECT.WAV",
                                                "ESTADO EstadoJuego"};
    // From the first start of the piece on, exactly these lines.
    size_t i = 0;
    while (i < l.size() && l[i] != esperadas[0]) i++;
    std::string todas;
    for (const std::string& s : l) todas += s + "\n";
    ASSERT_LE(i + esperadas.size(), l.size()) << todas;
    EXPECT_EQ(std::vector<std::string>(l.begin() + long(i), l.begin() + long(i + esperadas.size())), esperadas)
        << todas;
}
