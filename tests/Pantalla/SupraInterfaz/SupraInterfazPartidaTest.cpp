// The saved game on the demo mission: saved again to the same bytes, written by replacing the
// old file, and refused whole when damaged.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Mision/EstadisticasMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorDrama.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "comun/JuegoInstalado.h"
#include "utils/MensajePantalla.h"
#include "utils/ParametrosGlobales.h"
#include "comun/ServiciosPantallaPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> LeeBytes(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void EscribeBytes(const std::string& ruta, const std::vector<uint8_t>& d) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
}

class PartidaPuerto : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        ASSERT_EQ(supra.LoadMision("PUERTO", "PUERTO"), 0);
    }
    std::string Ruta(const char* nombre) const { return juego.Dir() / nombre; }

    JuegoInstalado juego;
    SupraInterfaz supra;
};

} // namespace

// Each load counts once in the mission's score, and the count goes with the game: a game loaded,
// saved and loaded again has been loaded twice. The saves differ in that count alone; a load that
// is not counted leaves it as saved.
TEST_F(PartidaPuerto, CadaCargaCuentaUnaVezYSeGraba) {
    for (int i = 0; i < 20; ++i) supra.Update(1);
    const auto cargas = [] {
        const EstadisticasMision* e = g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetEstadisticas() : nullptr;
        return e ? e->GetCargas() : -1;
    };
    ASSERT_EQ(cargas(), 0);
    const struct {
        const char* fichero;
        bool cuenta;
        int32_t cargas;
    } pasos[] = {{"A.SAV", true, 1}, {"B.SAV", true, 2}, {"C.SAV", false, 2}};
    std::vector<std::vector<uint8_t>> grabadas;
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.fichero);
        ASSERT_EQ(supra.SavePartida(Ruta(p.fichero).c_str()), 0);
        grabadas.push_back(LeeBytes(Ruta(p.fichero)));
        ASSERT_EQ(supra.LoadPartida(Ruta(p.fichero).c_str(), p.cuenta), 0) << supra.GetErrorPartida();
        EXPECT_EQ(cargas(), p.cargas);
    }
    ASSERT_EQ(supra.SavePartida(Ruta("D.SAV").c_str()), 0);
    grabadas.push_back(LeeBytes(Ruta("D.SAV")));
    // The count is a 32-bit word, 0, 1, 2 and 2 in the four saves; no other byte moves.
    const std::vector<uint8_t>& a = grabadas[0];
    size_t pos = a.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != grabadas[1][i]) {
            pos = i;
            break;
        }
    ASSERT_LE(pos + 4, a.size());
    const uint32_t esperadas[] = {0, 1, 2, 2};
    for (size_t g = 0; g < grabadas.size(); ++g) {
        SCOPED_TRACE(g);
        std::vector<uint8_t> d = grabadas[g];
        ASSERT_EQ(d.size(), a.size());
        EXPECT_EQ(uint32_t(d[pos]) | uint32_t(d[pos + 1]) << 8 | uint32_t(d[pos + 2]) << 16 |
                      uint32_t(d[pos + 3]) << 24,
                  esperadas[g]);
        std::copy(a.begin() + std::ptrdiff_t(pos), a.begin() + std::ptrdiff_t(pos + 4),
                  d.begin() + std::ptrdiff_t(pos));
        EXPECT_TRUE(d == a);
    }
}

TEST_F(PartidaPuerto, GrabarCargarYGrabarDaLosMismosBytes) {
    for (int i = 0; i < 100; ++i) supra.Update(1);
    supra.SetCuentaAtras(3, 20, 5, 7);
    supra.focoDrama = 1;
    GestorDrama* drama = supra.GetGestorVisores()->drama.get();
    ASSERT_NE(drama, nullptr);
    PlanoCamara plano;
    plano.pos[2] = 40.0f;
    drama->AddEventoCamara(nullptr, plano, EventoDrama::CAMARA);
    const int32_t vueltas = supra.GetVueltaPrograma();
    ASSERT_EQ(supra.SavePartida(Ruta("A.SAV").c_str()), 0);
    const std::vector<uint8_t> a = LeeBytes(Ruta("A.SAV"));
    ASSERT_GT(a.size(), 8u);
    EXPECT_EQ(std::memcmp(a.data(), "SAVT", 4), 0);

    // Not counted in the mission's score: the game comes back as it was saved.
    ASSERT_EQ(supra.LoadPartida(Ruta("A.SAV").c_str(), false), 0) << supra.GetErrorPartida();
    EXPECT_TRUE(supra.IsInicializado());
    EXPECT_EQ(supra.GetVueltaPrograma(), vueltas);
    int32_t m = 0, s = 0, d = 0;
    EXPECT_TRUE(supra.GetCuentaAtras(m, s, d));
    EXPECT_EQ(m * 100 + s, 320);
    EXPECT_EQ(supra.focoDrama, 1);
    ASSERT_NE(supra.GetGestorVisores()->drama, nullptr);
    EXPECT_EQ(supra.GetGestorVisores()->drama->GetCola().size(), 1u);
    ASSERT_EQ(supra.SavePartida(Ruta("B.SAV").c_str()), 0);
    const std::vector<uint8_t> b = LeeBytes(Ruta("B.SAV"));
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(b[i], a[i]) << "first difference at byte " << i;
}

// The world's load makes its scenes anew: the viewers loaded after it look at those, each view
// listed once in its scenario's scene, and the views of the mission's first scenes are gone with them.
TEST_F(PartidaPuerto, LosVisoresCargadosMiranLasEscenasNuevas) {
    const GestorVisores* gv = supra.GetGestorVisores();
    int32_t conVista = 0;
    for (int32_t i = 0; i < GestorVisores::kNumVisores; ++i) conVista += gv->GetVisor(i) && gv->GetVisor(i)->HayVista();
    ASSERT_GT(conVista, 0);
    ASSERT_EQ(supra.SavePartida(Ruta("V.SAV").c_str()), 0);
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        ASSERT_EQ(supra.LoadPartida(Ruta("V.SAV").c_str()), 0) << supra.GetErrorPartida();
        ASSERT_NE(g_Mundo, nullptr);
        gv = supra.GetGestorVisores();
        int32_t vistas = 0, enEscenas = 0;
        for (int32_t i = 0; i < GestorVisores::kNumVisores; ++i) {
            const Visor* v = gv->GetVisor(i);
            if (!v || !v->vista) continue;
            ++vistas;
            const Escenario* e = g_Mundo->GetEscenario(v->escenario);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(v->registroEscenario, e);
            ASSERT_TRUE(e->escena);
            EXPECT_EQ(v->vista->escena, e->escena.get());
            EXPECT_TRUE(e->escena->vistas.Contiene(v->vista));
        }
        EXPECT_EQ(vistas, conVista);
        for (int32_t i = 0; i < g_Mundo->GetNumEscenarios(); ++i)
            if (const Escenario* e = g_Mundo->GetEscenario(i); e && e->escena)
                enEscenas += e->escena->vistas.GetNumElementos();
        EXPECT_EQ(enEscenas, vistas);
    }
}

// A load lays the viewers out for the screen it loads on: a main viewer saved out of its layout
// comes back in its layout's place.
TEST_F(PartidaPuerto, LaCargaColocaLosVisoresSegunSuLayout) {
    Visor* principal = supra.GetGestorVisores()->GetVisorPrincipal();
    ASSERT_NE(principal, nullptr);
    GERectangulo enLayout;
    ASSERT_TRUE(principal->GetRectPantalla(enLayout));
    ASSERT_GT(enLayout.ancho, 100);
    principal->SetRectVisor(GERectangulo{10, 20, 100, 80});
    ASSERT_EQ(supra.SavePartida(Ruta("L.SAV").c_str()), 0);
    ASSERT_EQ(supra.LoadPartida(Ruta("L.SAV").c_str()), 0) << supra.GetErrorPartida();
    principal = supra.GetGestorVisores()->GetVisorPrincipal();
    ASSERT_NE(principal, nullptr);
    GERectangulo cargado;
    ASSERT_TRUE(principal->GetRectPantalla(cargado));
    EXPECT_EQ(cargado.x, enLayout.x);
    EXPECT_EQ(cargado.y, enLayout.y);
    EXPECT_EQ(cargado.ancho, enLayout.ancho);
    EXPECT_EQ(cargado.alto, enLayout.alto);
}

TEST_F(PartidaPuerto, GrabarSobreUnFicheroLoReemplaza) {
    EscribeBytes(Ruta("P.SAV"), std::vector<uint8_t>(100000, 0xAB));
    ASSERT_EQ(supra.SavePartida(Ruta("P.SAV").c_str()), 0);
    const std::vector<uint8_t> d = LeeBytes(Ruta("P.SAV"));
    ASSERT_GT(d.size(), 8u);
    EXPECT_EQ(std::memcmp(d.data(), "SAVT", 4), 0);
    EXPECT_FALSE(std::ifstream(Ruta("P.SAV.TMP")).good());
}

TEST_F(PartidaPuerto, PartidaDanadaSeRechazaSinDejarMision) {
    ASSERT_EQ(supra.SavePartida(Ruta("BUENA.SAV").c_str()), 0);
    const std::vector<uint8_t> bien = LeeBytes(Ruta("BUENA.SAV"));
    // Offsets: 8 block header, then the loaded flag, the viewer flag, two cameras, the notebook
    // library name and values, the cache flag and count.
    const size_t cuentaGrl = 8 + 1 + 1 + 28 + 28 + 260 + 28 + 1;
    const size_t directorio = cuentaGrl + 4 + 4 + 1 + 260 + 260;
    struct Caso {
        const char* nombre;
        size_t corte;
        size_t pos;
        std::vector<uint8_t> valor;
    };
    const Caso casos[] = {
        {"cut in the viewers", bien.size() - 40, 0, {}},
        {"cut in the header", 100, 0, {}},
        {"no SAVT", bien.size(), 0, {'S', 'A', 'V', 'X'}},
        {"lying block length", bien.size(), 7, {0x7f}},
        {"lying cache count", bien.size(), cuentaGrl + 3, {0x40}},
        {"mission folder outside DATA", bien.size(), directorio, {'.', '.', 0}},
        {"no mission in the header", bien.size(), 8, {0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<uint8_t> d(bien.begin(), bien.begin() + std::ptrdiff_t(c.corte));
        for (size_t i = 0; i < c.valor.size(); ++i) d[c.pos + i] = c.valor[i];
        EscribeBytes(Ruta("MALA.SAV"), d);
        testing::internal::CaptureStderr();
        EXPECT_EQ(supra.LoadPartida(Ruta("MALA.SAV").c_str()), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("MALA.SAV"), std::string::npos) << err;
        EXPECT_FALSE(supra.IsInicializado());
        EXPECT_STRNE(supra.GetErrorPartida(), "");
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(supra.LoadPartida(Ruta("NO.SAV").c_str()), 1);
    testing::internal::GetCapturedStderr();
    // The good file still loads after the refusals.
    EXPECT_EQ(supra.LoadPartida(Ruta("BUENA.SAV").c_str()), 0) << supra.GetErrorPartida();
}

TEST_F(PartidaPuerto, GrabarQueFallaLoDiceEnLaLineaDeAvisos) {
    MensajePantalla aviso;
    ASSERT_EQ(aviso.Init(), 0);
    MensajePantalla* avisoAnterior = g_MensajePantalla;
    g_MensajePantalla = &aviso;
    ParametrosGlobales* parametrosAnteriores = g_ParametrosGlobales;
    // A folder that is a file refuses the save whoever runs the test.
    EscribeBytes(Ruta("BLOQUEO"), {1});
    ParametrosGlobales sencilla;
    EscribeBytes(Ruta("DATA/SENCILLA.DAT"), [] {
        const std::string t = "[ .DATOS_POR_NOMBRE ( ( GRABACARGASENCILLO INT 1 ) ) ]";
        return std::vector<uint8_t>(t.begin(), t.end());
    }());
    ASSERT_EQ(sencilla.Reload("SENCILLA.DAT"), 0);
    ASSERT_EQ(sencilla.GetParametroInt("GRABACARGASENCILLO", 0), 1);
    struct Caso {
        const char* nombre;
        std::string fichero;
        ParametrosGlobales* parametros;
    };
    const Caso casos[] = {
        {"unwritable folder", Ruta("BLOQUEO/A.SAV"), nullptr},
        {"simple save to an unwritable folder", Ruta("BLOQUEO/S.SAV"), &sencilla},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        g_ParametrosGlobales = c.parametros;
        aviso.Init();
        testing::internal::CaptureStderr();
        EXPECT_EQ(supra.SavePartida(c.fichero.c_str()), 1);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find("Cannot save the game to " + c.fichero), std::string::npos) << error;
        ASSERT_NE(aviso.GetTexto(), nullptr);
        EXPECT_NE(std::string(aviso.GetTexto()).find("No se puede grabar la partida en " + c.fichero),
                  std::string::npos)
            << aviso.GetTexto();
        EXPECT_FALSE(std::ifstream(c.fichero).good());
    }
    g_ParametrosGlobales = parametrosAnteriores;
    g_MensajePantalla = avisoAnterior;
}

// A save, plain or simple, and a quick save (a save under the quick-save name) put the file's name
// on the notice line.
TEST_F(PartidaPuerto, GrabarPoneElNombreEnLaLineaDeAvisos) {
    MensajePantalla aviso;
    ASSERT_EQ(aviso.Init(), 0);
    MensajePantalla* avisoAnterior = g_MensajePantalla;
    g_MensajePantalla = &aviso;
    ParametrosGlobales* parametrosAnteriores = g_ParametrosGlobales;
    ParametrosGlobales sencilla;
    EscribeBytes(Ruta("DATA/SENCILLA.DAT"), [] {
        const std::string t = "[ .DATOS_POR_NOMBRE ( ( GRABACARGASENCILLO INT 1 ) ) ]";
        return std::vector<uint8_t>(t.begin(), t.end());
    }());
    ASSERT_EQ(sencilla.Reload("SENCILLA.DAT"), 0);
    struct Caso {
        const char* nombre;
        std::string fichero;
        ParametrosGlobales* parametros;
    };
    const Caso casos[] = {{"save", Ruta("P0001000.SAV"), nullptr},
                          {"quick save", Ruta("QS.SAV"), nullptr},
                          {"simple save", Ruta("S.SAV"), &sencilla}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        g_ParametrosGlobales = c.parametros;
        aviso.Init();
        EXPECT_EQ(supra.SavePartida(c.fichero.c_str()), 0);
        ASSERT_NE(aviso.GetTexto(), nullptr);
        EXPECT_EQ(std::string(aviso.GetTexto()), c.fichero);
    }
    g_ParametrosGlobales = parametrosAnteriores;
    g_MensajePantalla = avisoAnterior;
}

namespace {

// What the simple save asks of the application around its file, in order.
struct ServiciosGrabacionSencilla : ServiciosPantallaPrueba {
    void EmpiezaProgresoGrabacion() override { log.push_back("progreso"); }
    void TerminaProgresoGrabacion() override {
        log.push_back(std::string("fin progreso") + (std::ifstream(fichero).good() ? " escrito" : ""));
    }
    void MuestraCursorJuego(bool mostrar) override { log.push_back(mostrar ? "cursor" : "sin cursor"); }
    std::string fichero;
    std::vector<std::string> log;
};

} // namespace

// The simple save hides the cursor and shows the saving progress screen while it writes, and gives
// both back whether it wrote or not.
TEST_F(PartidaPuerto, GrabacionSencillaOcultaElCursorYMuestraElProgreso) {
    ParametrosGlobales* parametrosAnteriores = g_ParametrosGlobales;
    ParametrosGlobales sencilla;
    EscribeBytes(Ruta("DATA/SENCILLA.DAT"), [] {
        const std::string t = "[ .DATOS_POR_NOMBRE ( ( GRABACARGASENCILLO INT 1 ) ) ]";
        return std::vector<uint8_t>(t.begin(), t.end());
    }());
    ASSERT_EQ(sencilla.Reload("SENCILLA.DAT"), 0);
    g_ParametrosGlobales = &sencilla;
    EscribeBytes(Ruta("BLOQUEO"), {1});
    ServiciosPantalla* anteriores = GetServiciosPantalla();
    const struct {
        std::string fichero;
        int resultado;
        const char* fin;
    } casos[] = {
        {Ruta("S.SAV"), 0, "fin progreso escrito"},
        {Ruta("BLOQUEO/S.SAV"), 1, "fin progreso"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        ServiciosGrabacionSencilla servicios;
        servicios.fichero = c.fichero;
        SetServiciosPantalla(&servicios);
        testing::internal::CaptureStderr();
        EXPECT_EQ(supra.SavePartida(c.fichero.c_str()), c.resultado);
        testing::internal::GetCapturedStderr();
        SetServiciosPantalla(anteriores);
        EXPECT_EQ(servicios.log, (std::vector<std::string>{"sin cursor", "progreso", c.fin, "cursor"}));
    }
    g_ParametrosGlobales = parametrosAnteriores;
}

namespace {

// A run held to a number of ticks, counting what the screen asks of it.
struct ServiciosTicksContados : ServiciosGrabacionSencilla {
    bool ConsumeTick() override {
        if (ticks == 0) return false;
        ticks--;
        return true;
    }
    bool HayTicks() override { return ticks > 0; }
    int32_t ticks = 1;
};

} // namespace

// A frame without a world tick (a network turn still waited for) takes none of the run's ticks;
// the one tick allowed is played, and after it the world stands still.
TEST_F(PartidaPuerto, UnFrameSinTickNoGastaLosTicksDeLaEjecucion) {
    ServiciosPantalla* anteriores = GetServiciosPantalla();
    ServiciosTicksContados servicios;
    SetServiciosPantalla(&servicios);
    ASSERT_NE(g_Mundo, nullptr);
    const auto inicio = g_Mundo->tickJuego;
    for (int i = 0; i < 3; ++i) supra.Update(0);
    EXPECT_EQ(servicios.ticks, 1);
    EXPECT_EQ(g_Mundo->tickJuego, inicio);
    supra.Update(1);
    EXPECT_EQ(servicios.ticks, 0);
    EXPECT_EQ(g_Mundo->tickJuego, inicio + 1);
    supra.Update(1);
    supra.Update(0);
    EXPECT_EQ(g_Mundo->tickJuego, inicio + 1);
    SetServiciosPantalla(anteriores);
}

// A saved game is one block: anything after it refuses the load, which names it.
TEST_F(PartidaPuerto, BytesTrasLaPartidaLaRechazan) {
    ASSERT_EQ(supra.SavePartida(Ruta("BUENA.SAV").c_str()), 0);
    std::vector<uint8_t> d = LeeBytes(Ruta("BUENA.SAV"));
    d.push_back(0);
    EscribeBytes(Ruta("LARGA.SAV"), d);
    testing::internal::CaptureStderr();
    EXPECT_EQ(supra.LoadPartida(Ruta("LARGA.SAV").c_str()), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("LARGA.SAV"), std::string::npos) << err;
    EXPECT_NE(err.find("trailing"), std::string::npos) << err;
    EXPECT_NE(std::string(supra.GetErrorPartida()).find("trailing"), std::string::npos);
    EXPECT_FALSE(supra.IsInicializado());
}

// The temporary file of a save killed half-way goes at the next save's start, whether that save
// is made or refused.
TEST_F(PartidaPuerto, ElTemporalDeUnaGrabacionMuertaSeBorra) {
    EscribeBytes(Ruta("P.SAV.TMP"), std::vector<uint8_t>(5000, 0xCD));
    SupraInterfaz sinMision;
    testing::internal::CaptureStderr();
    EXPECT_EQ(sinMision.SavePartida(Ruta("P.SAV").c_str()), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::ifstream(Ruta("P.SAV.TMP")).good());
    EXPECT_FALSE(std::ifstream(Ruta("P.SAV")).good());

    EscribeBytes(Ruta("P.SAV.TMP"), std::vector<uint8_t>(5000, 0xCD));
    ASSERT_EQ(supra.SavePartida(Ruta("P.SAV").c_str()), 0);
    EXPECT_FALSE(std::ifstream(Ruta("P.SAV.TMP")).good());
    EXPECT_EQ(supra.LoadPartida(Ruta("P.SAV").c_str()), 0) << supra.GetErrorPartida();
}
