// Destruction event scripts: reading, the timing of events, the held camera, starting by key and
// the saved form with its checks.
#include "Juego/ObjetosMundo/GestorScriptsDestruccion.h"

#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Counts the held-camera requests.
struct ScriptsCamaraEco : ServiciosPartida {
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void FijaCamara(int32_t escenario, const float*, const float* movido, int32_t, float zoom) override {
        llamadas++;
        ultimoEscenario = escenario, ultimoZoom = zoom;
        ultimoMovido[0] = movido[0], ultimoMovido[1] = movido[1];
    }
    int32_t llamadas = 0;
    // Starts at -2 because -1 already stands for an unknown scenario and 0 is a real index, so an
    // untouched value can be told from both.
    int32_t ultimoEscenario = -2;
    float ultimoZoom = 0;
    float ultimoMovido[2] = {};
};

// Packs four characters with the first in the highest byte, so "BRCH" becomes 0x42524348. The
// casts to uint8_t stop a negative char from spreading its sign over the other bytes. Four bytes
// are read whatever the text, so a three-letter key such as "UNA" takes its terminator as the last
// one and gives 0x554E4100, the same zero padding the reader applies.
int32_t ClaveScriptsPrueba(const char* t) {
    return int32_t(uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
                   uint32_t(uint8_t(t[3])));
}

// A world of one scenario MUELLE with one square floor; logical destructions AAAA, BBBB, CCCC.
class ScriptsDestruccionPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // The polygon lists its vertices as 0 1 3 2 to walk round the square; 0 1 2 3 would cross
        // over itself.
        sectores =
            CargaFuenteSector("V 0 0\nV 100 0\nV 0 100\nV 100 100\nPOLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(sectores);
        mundo.tablaSectores = sectores.get();
        mundo.nombresEscenarios = {"MUELLE"};
        mundo.gestoresMapa = &gestores;
        gestores.destrozosLogicos = std::make_unique<GestorDestrozosLogicos>();
        gestores.destrozosLogicos->Load(Nodo("( [ .FLI AAAA ] [ .FLI BBBB ] [ .FLI CCCC ] )"));
        // The world and the services are global, so the previous ones are kept here and put back
        // in TearDown; otherwise later tests would be left with pointers into a destroyed fixture.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        serviciosAnteriores = GetServiciosPartida();
        SetServiciosPartida(&camara);
    }
    void TearDown() override {
        SetServiciosPartida(serviciosAnteriores);
        // The world holds plain pointers to members of the fixture, so they are cleared while
        // everything is still alive.
        mundo.gestoresMapa = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Keys of the logical destructions not yet carried out, in list order. A DESTRUCCION_LOGICA
    // event removes its entry when it runs, so the tests read from this which events have fired.
    std::vector<int32_t> Quedan() const {
        std::vector<int32_t> r;
        for (const DestrozoLogico& d : gestores.destrozosLogicos->entradas) r.push_back(d.clave);
        return r;
    }
    std::vector<uint8_t> Graba(GestorScriptsDestruccion& g) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(g.SerializaEnMundo(1, &w), 0);
        return BytesEscritos(w);
    }
    // Returns the manager's own result, 0 for a good block and 1 for a rejected one, so that the
    // damaged saves can be checked with the same helper.
    int Carga(GestorScriptsDestruccion& g, const std::vector<uint8_t>& datos) {
        auto r = Lector(datos);
        return g.SerializaEnMundo(0, r.get());
    }

    std::unique_ptr<TablaSectores> sectores;
    GestoresMapa gestores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    ScriptsCamaraEco camara;
    ServiciosPartida* serviciosAnteriores = nullptr;
};

TEST_F(ScriptsDestruccionPrueba, TiposSinMayusculasYLectura) {
    EXPECT_EQ(GetTipoEvento("crea_explosion"), EV_CREA_EXPLOSION);
    EXPECT_EQ(GetTipoEvento("Fijar_Camara"), EV_FIJAR_CAMARA);
    EXPECT_EQ(GetTipoEvento("EXPLOSION"), -1);
    EXPECT_EQ(GetTipoEvento(nullptr), -1);

    GestorScriptsDestruccion g;
    ASSERT_EQ(g.Load(Nodo("( [ .FLI SINL ]\n"
                          "  [ .FLI BRCH .LISTA_EVENTOS (\n"
                          "    [ .TIPO crea_explosion .TICK 3 .POSICION ( 50 50 0 ) .ESCENARIO muelle .CON_SONIDO 1 ]\n"
                          "    [ .TIPO OTRO .TICK 1 ]\n"
                          "    [ .TIPO FIJAR_CAMARA .ESCENARIO MUELLE .DURACION 9 .TEMBLEQUE 1 ]\n"
                          "    [ .TIPO DESTRUCCION_MAPA .ESCENARIO NOEXISTE .NOMBRE X .ACTIVAR 1 ]\n"
                          "    [ .TIPO LANZA_EVENTO_INTENDENCIA .FLI AB ] ) ] )")),
              0);
    EXPECT_EQ(g.cargado, 1);
    // The script without events is dropped, the unknown kind skipped.
    ASSERT_EQ(g.scripts.size(), 1u);
    const ScriptDestruccion& s = *g.scripts[0];
    EXPECT_EQ(s.clave, ClaveScriptsPrueba("BRCH"));
    EXPECT_EQ(s.activo, 0);
    ASSERT_EQ(s.eventos.size(), 4u);
    const EventoDestruccion& x = *s.eventos[0];
    EXPECT_EQ(x.tipo, EV_CREA_EXPLOSION);
    EXPECT_EQ(x.tick, 3u);
    EXPECT_EQ(x.escenario, 0);
    EXPECT_EQ(x.conSonido, 1);
    // The polygon is not in the text: it is found from the position and the scenario, (50, 50)
    // lying inside the 100 by 100 floor.
    EXPECT_EQ(x.poligono, sectores->GetSector(0)->GetPoligono(0));
    const EventoDestruccion& c = *s.eventos[1];
    EXPECT_EQ(c.duracion, 9u);
    EXPECT_EQ(c.tembleque, 1);
    EXPECT_FLOAT_EQ(c.zoom, 1.0f);
    // A scenario name that does not resolve leaves -1 in both indices, but the event itself stays
    // in the script.
    EXPECT_EQ(s.eventos[2]->escenario, -1);
    EXPECT_EQ(s.eventos[2]->objeto, -1);
    // A short key is padded with zeros.
    EXPECT_EQ(s.eventos[3]->clave, int32_t(0x41420000));

    // The shake table is the same on every reading, each value in -4..4.
    std::vector<int32_t> tabla;
    for (uint32_t i = 0; i < 256; i++) tabla.push_back(TablaTembleque::Get(i));
    for (int32_t v : tabla) EXPECT_TRUE(v >= -4 && v <= 4);
    // A table filled with one repeated value would pass the range check above, so at least one
    // entry has to differ from the first.
    EXPECT_NE(std::count(tabla.begin(), tabla.end(), tabla[0]), 256);
    GestorScriptsDestruccion otro;
    otro.Load(Nodo("( )"));
    for (uint32_t i = 0; i < 256; i++) EXPECT_EQ(TablaTembleque::Get(i), tabla[i]);
}

// An event without TICK belongs to tick 0, and the first Update after Lanza runs that tick. An
// event of TICK 5 therefore fires on the sixth Update: one call, four more for ticks 1 to 4, then
// the last. Events leave the script as they run, and the script goes with its last event.
TEST_F(ScriptsDestruccionPrueba, EventosATiempoYScriptBorrado) {
    GestorScriptsDestruccion g;
    ASSERT_EQ(g.Load(Nodo("( [ .FLI BRCH .LISTA_EVENTOS ( [ .TIPO DESTRUCCION_LOGICA .FLI AAAA ]\n"
                          "    [ .TIPO DESTRUCCION_LOGICA .FLI BBBB .TICK 5 ]\n"
                          "    [ .TIPO DESTRUCCION_LOGICA .FLI CCCC .TICK 5 ] ) ] )")),
              0);
    g.Update(); // not started
    EXPECT_EQ(Quedan().size(), 3u);
    // A key that no script has starts nothing and is not an error.
    g.Lanza(ClaveScriptsPrueba("NADA"));
    g.Lanza(ClaveScriptsPrueba("BRCH"));
    g.Update();
    EXPECT_EQ(Quedan(), (std::vector<int32_t>{ClaveScriptsPrueba("BBBB"), ClaveScriptsPrueba("CCCC")}));
    for (int i = 1; i < 5; i++) g.Update();
    EXPECT_EQ(Quedan().size(), 2u);
    ASSERT_EQ(g.scripts.size(), 1u);
    g.Update(); // tick 5
    EXPECT_TRUE(Quedan().empty());
    EXPECT_TRUE(g.scripts.empty());
    g.Lanza(ClaveScriptsPrueba("BRCH")); // gone for good
    g.Update();
}

TEST_F(ScriptsDestruccionPrueba, CamaraFijadaTreintaYUnaVeces) {
    GestorScriptsDestruccion g;
    ASSERT_EQ(
        g.Load(Nodo("( [ .FLI CAMA .LISTA_EVENTOS ( [ .TIPO FIJAR_CAMARA .TICK 10 .DURACION 50\n"
                    "    .ESCENARIO MUELLE .ZOOM_FIJAR_CAMARA 2 .POS_FIJAR_CAMARA ( 10 20 0 ) .TEMBLEQUE 1 ] ) ]\n"
                    "  [ .FLI UNA .LISTA_EVENTOS ( [ .TIPO FIJAR_CAMARA ] ) ] )")),
        0);
    g.Lanza(ClaveScriptsPrueba("CAMA"));
    std::vector<uint32_t> ticks;
    for (uint32_t t = 0; t < 60; t++) {
        const int32_t antes = camara.llamadas;
        // The game tick is set to the same number as the script's tick, both counting from 0, so
        // the shake expected below can be worked out from t alone.
        mundo.tickJuego = t;
        g.Update();
        if (camara.llamadas != antes) ticks.push_back(t);
    }
    // The requests run from tick 10 to tick 40 with both ends included, 40 - 10 + 1 = 31, although
    // DURACION is 50.
    ASSERT_EQ(ticks.size(), 31u);
    EXPECT_EQ(ticks.front(), 10u);
    EXPECT_EQ(ticks.back(), 40u);
    EXPECT_EQ(g.scripts.size(), 1u); // the second was never started
    EXPECT_EQ(camara.ultimoEscenario, 0);
    EXPECT_FLOAT_EQ(camara.ultimoZoom, 2.0f);
    // The shaken point of tick 40.
    EXPECT_FLOAT_EQ(camara.ultimoMovido[0], 10.0f + float(TablaTembleque::Get(40u - 128u)));
    // The two axes read the shake table 128 entries apart so that they do not move together. For
    // x, 40u - 128u wraps round to 4294967208, so Get has to take indices beyond 255.
    EXPECT_FLOAT_EQ(camara.ultimoMovido[1], 20.0f + float(TablaTembleque::Get(40u)));

    // DURACION 0 runs once.
    camara.llamadas = 0;
    // The event has neither TICK nor DURACION, so it fires on the first Update and its script is
    // removed at once; the other four calls must add no request.
    g.Lanza(ClaveScriptsPrueba("UNA"));
    for (int i = 0; i < 5; i++) g.Update();
    EXPECT_EQ(camara.llamadas, 1);
    EXPECT_TRUE(g.scripts.empty());
}

TEST_F(ScriptsDestruccionPrueba, MismaClaveArrancaAmbosYRelanzarVuelveACero) {
    GestorScriptsDestruccion g;
    ASSERT_EQ(g.Load(Nodo("( [ .FLI DOBL .LISTA_EVENTOS ( [ .TIPO DESTRUCCION_LOGICA .FLI AAAA .TICK 2 ]\n"
                          "    [ .TIPO DESTRUCCION_LOGICA .FLI BBBB .TICK 4 ] ) ]\n"
                          "  [ .FLI DOBL .LISTA_EVENTOS ( [ .TIPO DESTRUCCION_LOGICA .FLI CCCC .TICK 4 ] ) ] )")),
              0);
    g.Lanza(ClaveScriptsPrueba("DOBL"));
    EXPECT_EQ(g.scripts[0]->activo, 1);
    EXPECT_EQ(g.scripts[1]->activo, 1);
    // Three updates run ticks 0, 1 and 2, so only AAAA, set for tick 2, is gone.
    for (int i = 0; i < 3; i++) g.Update();
    EXPECT_EQ(Quedan().size(), 2u);
    ASSERT_EQ(g.scripts[0]->eventos.size(), 1u);
    // Started again: back to tick 0, the event run stays deleted.
    g.Lanza(ClaveScriptsPrueba("DOBL"));
    EXPECT_EQ(g.scripts[0]->ticks, 0u);
    // These four updates cover ticks 0 to 3 again. Had the second script kept its old count, CCCC
    // would have fired among them; both entries still standing shows that the restart reached the
    // two scripts. The next Update is tick 4 for both.
    for (int i = 0; i < 4; i++) g.Update();
    EXPECT_EQ(Quedan().size(), 2u);
    g.Update();
    EXPECT_TRUE(Quedan().empty());
    EXPECT_TRUE(g.scripts.empty());
}

TEST_F(ScriptsDestruccionPrueba, GuardadoAMitadYComprobado) {
    GestorScriptsDestruccion g;
    ASSERT_EQ(g.Load(Nodo("( [ .FLI BRCH .LISTA_EVENTOS ( [ .TIPO DESTRUCCION_LOGICA .FLI AAAA ]\n"
                          "    [ .TIPO CREA_EXPLOSION .TICK 90 .POSICION ( 50 50 0 ) .ESCENARIO MUELLE ]\n"
                          "    [ .TIPO DESTRUCCION_LOGICA .FLI BBBB .TICK 3 ] ) ] )")),
              0);
    g.Lanza(ClaveScriptsPrueba("BRCH"));
    g.Update();
    const std::vector<uint8_t> datos = Graba(g);
    // cargado, count, script head, event count, two events of 70 bytes, generator.
    EXPECT_EQ(datos.size(), 1u + 4 + 10 + 4 + 2 * 70 + 9);

    GestorScriptsDestruccion h;
    ASSERT_EQ(Carga(h, datos), 0);
    ASSERT_EQ(h.scripts.size(), 1u);
    EXPECT_EQ(h.scripts[0]->ticks, 1u);
    ASSERT_EQ(h.scripts[0]->eventos.size(), 2u);
    EXPECT_EQ(h.scripts[0]->eventos[0]->poligono, g.scripts[0]->eventos[0]->poligono);
    // Saving the restored manager must give the same bytes, which catches a field that is written
    // but not read back.
    EXPECT_EQ(Graba(h), datos);
    // The saved count of 1 is the next tick to run, so these two calls cover ticks 1 and 2 and the
    // third reaches BBBB at tick 3. The destructions belong to the world, not to the save, so AAAA
    // is already gone from the list h works on.
    h.Update();
    h.Update();
    EXPECT_EQ(Quedan().size(), 2u);
    h.Update();
    EXPECT_EQ(Quedan(), std::vector<int32_t>{ClaveScriptsPrueba("CCCC")});

    // Damaged saves: counts, an unknown kind, a cut block; each empties the manager.
    struct Caso {
        size_t offset;
        int32_t valor;
    };
    // The offsets follow from the layout above: byte 0 is the loaded flag, 1 the script count, 5
    // the script head, 15 the event count and 19 the kind of the first event. Each case overwrites
    // one of these with a value the reader must refuse.
    for (const Caso& c : {Caso{1, -1}, Caso{1, 9999}, Caso{15, 500}, Caso{19, 7}, Caso{19, -1}}) {
        std::vector<uint8_t> malo = datos;
        // memcpy is used because offsets such as 1 and 15 are not aligned for an int32_t.
        std::memcpy(malo.data() + c.offset, &c.valor, 4);
        GestorScriptsDestruccion m;
        EXPECT_EQ(Carga(m, malo), 1) << c.offset;
        EXPECT_TRUE(m.scripts.empty());
        EXPECT_EQ(m.cargado, 0);
    }
    GestorScriptsDestruccion m;
    // The cut falls in the generator's 9 bytes at the end, after every script has been read, and
    // those scripts must still be thrown away.
    EXPECT_EQ(Carga(m, std::vector<uint8_t>(datos.begin(), datos.end() - 4)), 1);
    EXPECT_TRUE(m.scripts.empty());

    // A manager that read no section saves its clear byte alone.
    GestorScriptsDestruccion vacio;
    EXPECT_EQ(Graba(vacio), std::vector<uint8_t>{0});
}

} // namespace
