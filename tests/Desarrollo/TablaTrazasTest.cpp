// The developer overlays: the viewers' and the screen's lists and their passes, the option words,
// help texts, the polygon cache and recorders, and the pages of the first handlers.
#include "Desarrollo/CachePoligonosTraza.h"
#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/TeclasDesarrollo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Sonido/EventoInput.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Desarrollo/TablaTrazas.h"
#include "Desarrollo/VentanaTrazas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/ListaProyecciones.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "comun/CamaraCenitalTrazas.h"
#include "comun/LienzoPrueba.h"
#include "comun/SectoresPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// One recorded call of a table handler. Both recorders below fill the same list, so viewer and
// screen calls can be checked in the order they were made; the screen recorder adds 100 to its id
// to keep the two kinds apart.
struct LlamadaTraza {
    int32_t id, valor;
};
// Global because the table takes plain functions, which have no fixture object to write into.
// Limpia empties it around each test, and some tests clear it again midway to count a second pass
// alone.
std::vector<LlamadaTraza> g_LlamadasTablaTrazas;

void ManejadorVisorTablaTrazas(int32_t valor, GEAreaDibujo&, Visor&, int32_t id) {
    g_LlamadasTablaTrazas.push_back({id, valor});
}
// The offset of 100 makes screen overlay 15 appear as 115, out of reach of the viewer ids that
// draw, which end at 56.
void ManejadorPantallaTablaTrazas(int32_t valor, GEAreaDibujo&, int32_t id) {
    g_LlamadasTablaTrazas.push_back({100 + id, valor});
}

// Swaps handlers of the table for recorders and clears the shared state; puts all back after.
class TablaTrazasTest : public ::testing::Test {
protected:
    // The table is copied before a slot is overwritten, since TearDown can only give back what was
    // saved here. Slots below kPrimeraTrazaPantalla get the viewer recorder and the rest the
    // screen recorder, matching the handler field that each part of the table uses.
    void SetUp() override {
        std::memcpy(guardada_, TablaTrazas, sizeof guardada_);
        for (int32_t i = 0; i < kPrimeraTrazaPantalla; i++) TablaTrazas[i].visor = ManejadorVisorTablaTrazas;
        for (int32_t i = kPrimeraTrazaPantalla; i < kNumTablaTrazas; i++)
            TablaTrazas[i].pantalla = ManejadorPantallaTablaTrazas;
        Limpia();
    }
    // The table is global, so leaving the recorders in it would make later tests draw nothing and
    // only append to the list.
    void TearDown() override {
        std::memcpy(TablaTrazas, guardada_, sizeof guardada_);
        Limpia();
    }
    // Resets the globals that the overlays share: the recorded calls, the switch-on record, both
    // sets of option words and the text offsets. It runs before and after each test, so no test
    // depends on what ran earlier.
    static void Limpia() {
        g_LlamadasTablaTrazas.clear();
        PilaTrazas.Vacia();
        std::memset(OpcionesTrazasVisor, 0, sizeof OpcionesTrazasVisor);
        std::memset(OpcionesTrazasPantalla, 0, sizeof OpcionesTrazasPantalla);
        for (PosicionTextoTraza& p : PosicionesTextoTrazas) p = PosicionTextoTraza{};
    }
    // Copies the switch-on record, oldest entry first: 0 stands for a viewer overlay and 1 for a
    // screen one. The iterator locks the record while it lives, so it is confined to the loop and
    // is gone before the caller switches anything else on.
    std::vector<uint8_t> Pila() {
        std::vector<uint8_t> v;
        for (IteradorLista<uint8_t> it(PilaTrazas); !it.IsFin(); it.Next()) v.push_back(it.Get());
        return v;
    }

    // Byte copy of the whole table. Tests that need the real handlers copy it back midway;
    // TearDown doing so again does no harm.
    EntradaTablaTrazas guardada_[kNumTablaTrazas];
    vista_prueba::LienzoMemoria lienzo_{320, 240};
};

// Adding the same id twice keeps two items, each with its own value, so the pass calls id 0 with 7
// and then with 9, in list order around id 4. One RemoveOverlay(0) takes out both items and two of
// the three entries in the record.
TEST_F(TablaTrazasTest, DosVecesSeDibujaDosVecesYUnaBajaQuitaAmbas) {
    Visor v;
    v.AddOverlay(0, 7);
    v.AddOverlay(4, 0);
    v.AddOverlay(0, 9);
    PaseTrazasVisorDesarrollo(lienzo_.area, v, false, false);
    ASSERT_EQ(g_LlamadasTablaTrazas.size(), 3u);
    EXPECT_EQ(g_LlamadasTablaTrazas[0].valor, 7);
    EXPECT_EQ(g_LlamadasTablaTrazas[1].id, 4);
    EXPECT_EQ(g_LlamadasTablaTrazas[2].valor, 9);
    EXPECT_EQ(Pila(), (std::vector<uint8_t>{0, 0, 0}));
    v.RemoveOverlay(0);
    EXPECT_FALSE(v.HasOverlay(0));
    EXPECT_TRUE(v.HasOverlay(4));
    EXPECT_EQ(Pila(), (std::vector<uint8_t>{0}));
    g_LlamadasTablaTrazas.clear();
    PaseTrazasVisorDesarrollo(lienzo_.area, v, false, false);
    // Only id 4 is left to draw. The toggles that follow show both directions: 4 is in the list
    // and goes, 9 is not and is added.
    ASSERT_EQ(g_LlamadasTablaTrazas.size(), 1u);
    v.ToggleOverlay(4);
    v.ToggleOverlay(9);
    EXPECT_FALSE(v.HasOverlay(4));
    EXPECT_TRUE(v.HasOverlay(9));
}

// The record holds kinds and not ids, so a removal has to find its entry by position among those
// of its own kind. Taking the last or the first entry blindly would make the screen look older or
// newer than it is.
TEST_F(TablaTrazasTest, LaBajaQuitaDeLaPilaLaEntradaDeSuTipo) {
    Visor v;
    SupraInterfaz s;
    v.AddOverlay(1, 0);
    s.AddOverlay(2, 0);
    v.AddOverlay(3, 0);
    EXPECT_EQ(Pila(), (std::vector<uint8_t>{0, 1, 0}));
    v.RemoveOverlay(3); // second viewer item: the second viewer entry goes
    EXPECT_EQ(Pila(), (std::vector<uint8_t>{0, 1}));
    // With the trailing viewer entry gone, the newest one left is the screen's. This value decides
    // who receives option keys and whose help text is shown.
    EXPECT_EQ(GetUltimaPilaTrazas(), kTrazaDePantalla);
    // While the record is walked (locked), switching on adds no entry.
    IteradorLista<uint8_t> bloqueo(PilaTrazas);
    v.AddOverlay(5, 0);
    // Releasing the iterator ends the lock. The record is still {0, 1}, so the entry skipped
    // during the walk is not added afterwards.
    bloqueo.Release();
    EXPECT_EQ(Pila(), (std::vector<uint8_t>{0, 1}));
}

// A viewer or a screen that goes (or a viewer that closes) takes its overlays' switch-on entries with
// it, so none stays listed for an overlay that no longer exists; the others' entries stay.
TEST_F(TablaTrazasTest, QuienSeVaSeLlevaSusEntradas) {
    // Lives longer than the inner block, so its single entry shows that the departure of others
    // does not take entries that are not theirs.
    Visor queda;
    queda.AddOverlay(1, 0);
    {
        Visor v;
        SupraInterfaz s;
        v.AddOverlay(2, 0);
        s.AddOverlay(3, 0);
        v.AddOverlay(4, 0);
        s.AddOverlay(5, 0);
        // Oldest first: queda's 1, then v's 2, s's 3, v's 4 and s's 5, which gives 0, 0, 1, 0, 1.
        EXPECT_EQ(Pila(), (std::vector<uint8_t>{0, 0, 1, 0, 1}));
        // Libera drops both screen entries from between the viewer ones. When the block ends s has
        // nothing left to take, and the destructor of v removes its own two, which leaves just
        // queda's.
        s.Libera();
        EXPECT_EQ(Pila(), (std::vector<uint8_t>{0, 0, 0}));
    }
    EXPECT_EQ(Pila(), (std::vector<uint8_t>{0}));
    // Closing has the same effect on the record as destruction, although the viewer object stays
    // alive with an empty list.
    queda.Cierra();
    EXPECT_TRUE(queda.overlays.IsVacia());
    EXPECT_TRUE(Pila().empty());
}

// Two choices are made for an option key. The newest entry of the record says whether viewers or
// the screen react, and then the object that is called changes the word of the last overlay in its
// own list. So v changes word 22 even though segundo was switched on later.
TEST_F(TablaTrazasTest, LaOpcionVaAlUltimoEncendido) {
    Visor v, segundo;
    SupraInterfaz s;
    s.AddOverlay(4, 0);
    v.AddOverlay(22, 0);
    segundo.AddOverlay(6, 0);
    // The last kind switched on is a viewer: the screen's word stays.
    s.ToggleOpcionOverlay(0);
    v.ToggleOpcionOverlay(0);
    // 33 wraps to bit 1, and together with bit 0 from the call before it the word becomes 1 + 2 =
    // 3.
    v.ToggleOpcionOverlay(33); // bit numbers wrap at 32
    segundo.ToggleOpcionOverlay(31);
    EXPECT_EQ(OpcionesTrazasPantalla[4], 0);
    EXPECT_EQ(OpcionesTrazasVisor[22], 3);
    // Bit 31 is the sign bit of the signed word, hence the cast to unsigned before comparing.
    EXPECT_EQ(uint32_t(OpcionesTrazasVisor[6]), 0x80000000u);
    // Now the screen is the newest kind, so the call on v is ignored and word 22 stays at 3. Bit 2
    // goes to word 12, the last of the screen's list, as the value 4, and not to word 4.
    s.AddOverlay(12, 0);
    v.ToggleOpcionOverlay(0);
    s.ToggleOpcionOverlay(2);
    EXPECT_EQ(OpcionesTrazasVisor[22], 3);
    EXPECT_EQ(OpcionesTrazasPantalla[12], 4);
    // An empty list changes nothing.
    Visor vacio;
    // Makes viewers the newest kind again. Without it the call on vacio would be turned away for
    // its kind, and the test would say nothing about the empty list.
    v.AddOverlay(1, 0);
    vacio.ToggleOpcionOverlay(0);
    EXPECT_EQ(OpcionesTrazasVisor[1], 0);
}

// Viewer ids run from 0 to 56 and screen ids from 0 to 15. The cases take the first id past each
// end as well as far extremes, since the id indexes the table and an unchecked one would read
// outside it.
TEST_F(TablaTrazasTest, IdsFueraDeRangoNoDibujan) {
    Visor v;
    for (int32_t id : {-1, 57, 73, 1000, INT32_MIN}) DibujaTrazasVisor(lienzo_.area, v, id, 0);
    for (int32_t id : {-1, 16, 57, INT32_MAX}) DibujaTrazasPantalla(lienzo_.area, id, 0);
    EXPECT_TRUE(g_LlamadasTablaTrazas.empty());
    DibujaTrazasVisor(lienzo_.area, v, 56, 0);
    DibujaTrazasPantalla(lienzo_.area, 15, 0);
    ASSERT_EQ(g_LlamadasTablaTrazas.size(), 2u);
    EXPECT_EQ(g_LlamadasTablaTrazas[1].id, 115);
    // Items with such ids in a list are walked past.
    v.AddOverlay(-3, 0);
    // Leaves 99 as the last overlay, so the option toggle and the help text lookup in the pass,
    // which both go by the last id, also have to cope with an id that has no word and no text.
    v.AddOverlay(99, 0);
    v.ToggleOpcionOverlay(1);
    PaseTrazasVisorDesarrollo(lienzo_.area, v, true, true);
    EXPECT_EQ(g_LlamadasTablaTrazas.size(), 2u);
}

// A help text needs Alt for the screen, or Alt and Shift for a viewer, and the kind that draws it
// must be the one switched on last.
TEST_F(TablaTrazasTest, TextoDeAyudaSoloConTeclasYTipoUltimo) {
    Visor v;
    SupraInterfaz s;
    s.AddOverlay(4, 0); // has a help text
    v.AddOverlay(2, 0); // has one too, and was switched on last
    // Returns whether the pass painted a pure white pixel. The recorders paint nothing and the
    // background is 0x1234, so white can come only from the help text.
    auto dibuja = [&](bool alt, bool shift, bool pantalla) {
        lienzo_.Llena(0x1234);
        if (pantalla)
            PaseTrazasPantallaDesarrollo(lienzo_.area, s, alt);
        else
            PaseTrazasVisorDesarrollo(lienzo_.area, v, alt, shift);
        std::set<uint16_t> colores;
        for (uint16_t p : lienzo_.Pixeles()) colores.insert(p);
        return colores.count(0xFFFF) > 0;
    };
    EXPECT_TRUE(dibuja(true, true, false));
    EXPECT_FALSE(dibuja(true, false, false));
    EXPECT_FALSE(dibuja(false, true, false));
    EXPECT_FALSE(dibuja(true, false, true)); // a viewer overlay was the last one
    // With the viewer's entry gone the screen's becomes the newest, so the same call that drew
    // nothing a line above now shows the help of overlay 4.
    v.RemoveOverlay(2);
    EXPECT_TRUE(dibuja(true, false, true));
    // Overlays without a help text draw none.
    s.AddOverlay(0, 0);
    // Overlay 0 is now the screen's last and has no text. The older overlay 4 does have one, but
    // it does not step in.
    EXPECT_FALSE(dibuja(true, true, true));
    v.AddOverlay(0, 0);
    EXPECT_FALSE(dibuja(true, true, false));
    EXPECT_EQ(TextosTrazasVisor[22],
              std::string("1->Vivos, 2->Vallas, 3->Puertas&ventanas, 4->Otros, 5->Contenidos ON/OFF"));
}

// A positive wheel count makes the offset more negative. The third argument of SetOpcionTraza
// picks the x axis in place of y, and the fourth asks for a larger step: two plain steps move y by
// 2, while one large step moves x by 16.
TEST_F(TablaTrazasTest, LaRuedaMueveLasPaginasDeLaPantalla) {
    SupraInterfaz s;
    s.AddOverlay(3, 0);
    s.AddOverlay(6, 0);
    SetOpcionTraza(2, &s, false, false);
    EXPECT_EQ(PosicionesTextoTrazas[3].y, -2);
    EXPECT_EQ(PosicionesTextoTrazas[6].x, 0);
    SetOpcionTraza(1, &s, true, true);
    EXPECT_EQ(PosicionesTextoTrazas[6].x, -16);
    SetOpcionTraza(1, &s, false, true);
    EXPECT_EQ(PosicionesTextoTrazas[6].y, -12);
    // Overlay 0 is not in the screen's list, so the wheel leaves its offset alone.
    EXPECT_EQ(PosicionesTextoTrazas[0].y, 0);
    // S3 sets its own offset back when drawn.
    std::memcpy(TablaTrazas, guardada_, sizeof guardada_);
    // The saved table has to be back in place here, because the reset is the work of the real
    // handler; the recorder would leave the offset as it was. The offset of 6 must survive the
    // drawing of 3.
    DibujaTrazasPantalla(lienzo_.area, 3, 0);
    EXPECT_EQ(PosicionesTextoTrazas[3].y, 0);
    EXPECT_EQ(PosicionesTextoTrazas[6].y, -12);
}

// Runs the real viewer handlers with no world and an empty viewer. They must return without
// touching a pixel, whatever options are set.
TEST_F(TablaTrazasTest, SinMundoNiVistaLosManejadoresNoDibujan) {
    std::memcpy(TablaTrazas, guardada_, sizeof guardada_);
    // The world pointer is global and is put back at the end. The checks in between are EXPECT and
    // not ASSERT, so a failure does not leave the test before that happens.
    Mundo* anterior = g_Mundo;
    g_Mundo = nullptr;
    Visor v;
    lienzo_.Llena(0x1234);
    for (int32_t id = 0; id < kNumTrazasVisor; id++) {
        // -1 has each of the 32 bits set, so the branches behind options are entered as well.
        OpcionesTrazasVisor[id] = -1; // every option on
        // The path finder's cache page does not depend on the world.
        if (id != 55) DibujaTrazasVisor(lienzo_.area, v, id, 0);
    }
    DibujaTrazasVentana(lienzo_.area, v);
    const std::vector<uint16_t> p = lienzo_.Pixeles();
    EXPECT_EQ(std::set<uint16_t>(p.begin(), p.end()), (std::set<uint16_t>{0x1234}));
    g_Mundo = anterior;
    // The option bits set above can change the token class, which is global and not covered by
    // Limpia, so it goes back to 1 by hand.
    SetClaseTokensTraza(1);
}

// Sends key events through TeclasDesarrollo::Update with a screen that has one viewer. The manager
// owns the viewer through visores[0], and principal is only a plain pointer to it.
TEST_F(TablaTrazasTest, TeclasDeModoDesarrollo) {
    SupraInterfaz s;
    s.gestorVisores = std::make_unique<GestorVisores>();
    s.gestorVisores->visores[0] = std::make_unique<Visor>();
    s.gestorVisores->principal = s.gestorVisores->visores[0].get();
    Visor& v = *s.gestorVisores->principal;
    // Update takes the mode by reference and may change it, so each call works on its own copy and
    // the mode stated by the caller holds for that key alone.
    auto tecla = [&](int32_t k, uint32_t mods, bool modo) {
        EventoInput e;
        e.tipo = EVT_TECLA_ABAJO, e.a = k, e.modificadores = mods;
        bool m = modo;
        return TeclasDesarrollo::Update(e, &s, false, m);
    };
    EXPECT_FALSE(tecla(118, MOD_SHIFT, false)); // Shift+F7 needs developer mode
    EXPECT_FALSE(v.HasOverlay(0));
    EXPECT_TRUE(tecla(118, MOD_SHIFT, true));
    EXPECT_TRUE(v.HasOverlay(0));
    EXPECT_TRUE(tecla(118, MOD_SHIFT | MOD_CONTROL, true));
    EXPECT_TRUE(v.HasOverlay(1));
    // Key 3 is the third option, bit 2, hence the value 4. It lands in word 1 because overlay 1 is
    // the last in the viewer's list and a viewer overlay was switched on last.
    EXPECT_TRUE(tecla('3', MOD_CONTROL | MOD_ALT, true));
    EXPECT_EQ(OpcionesTrazasVisor[1], 4);
    EXPECT_TRUE(tecla(120, 0, true)); // F9: what lies under the mouse, on the screen
    EXPECT_TRUE(s.HasOverlay(1));
    // F9 made the screen the newest kind, so the same family of keys now reaches the screen's
    // word; key 1 is bit 0 and gives 1. The viewer's word keeps its 4.
    EXPECT_TRUE(tecla('1', MOD_CONTROL | MOD_ALT, true));
    EXPECT_EQ(OpcionesTrazasPantalla[1], 1);
    EXPECT_EQ(OpcionesTrazasVisor[1], 4);
    // The same keys a second time switch the overlay off again.
    EXPECT_TRUE(tecla(118, MOD_SHIFT, true));
    EXPECT_FALSE(v.HasOverlay(0));
}

// The lines are placed from the bottom edge: with a height of 480 the first is at 480 - 20 = 460
// and the third at 480 - 50 = 430. The third line appears only while adaptativo is on, which is
// its default.
TEST(TrazasPantallaTest, FpsTieneTresLineasConEncuadreAdaptativo) {
    DatosFps d;
    d.fps = 24.5f, d.msFrame = 40.0f, d.vuelta = 123, d.version = "1.0 %s";
    auto l = LineasFps(d, 480);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].texto, "FPS: 24.50 ( 40.00 ms) Vuelta: 123");
    EXPECT_EQ(l[0].y, 460);
    EXPECT_EQ(l[1].texto, "Version: 1.0 %s"); // the version is data
    EXPECT_EQ(l[2].texto, "     De 25 Run`s Se Pintan 25.000 Draw`s cada 25.000 se salta uno");
    EXPECT_EQ(l[2].y, 430);
    EXPECT_EQ(l[2].g, 255);
    d.adaptativo = false;
    EXPECT_EQ(LineasFps(d, 480).size(), 2u);
}

// A value with no name, such as 7, gets the unknown label instead of an index past the names.
TEST(TrazasPantallaTest, DificultadPorNombre) {
    struct Caso {
        int32_t d;
        const char* texto;
    } casos[] = {{0, "DIFICULTAD: FACIL"}, {2, "DIFICULTAD: DIFICIL"}, {7, "DIFICULTAD: DESCONOCIDO"}};
    for (const Caso& c : casos) {
        auto l = LineasDificultad(c.d);
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].texto, c.texto);
        EXPECT_EQ(l[0].x, 10);
        EXPECT_EQ(l[0].y, 50);
    }
}

// Options 1 to 4 are bits 0 to 3 and choose classes 1 to 4; the highest one set wins. In 0x1 | 0x4
// | 0x10 that is 0x4, so class 3, and both low bits are cleared from the word passed by reference.
TEST(TrazasBichosTest, ClaseDeTokensPorLaOpcionMasAlta) {
    SetClaseTokensTraza(1);
    int32_t o = 0x1 | 0x4 | 0x10;
    EXPECT_EQ(ActualizaClaseTokensTraza(o), 3);
    EXPECT_EQ(o, 0x10); // options 1-4 act once; 5 stays
    // No choosing bit is left in the word, so the class from the call before is kept. It lives in
    // a global, which is why the test sets it to 1 at both ends.
    EXPECT_EQ(ActualizaClaseTokensTraza(o), 3);
    o = 0x2;
    EXPECT_EQ(ActualizaClaseTokensTraza(o), 2);
    o = 0x8 | 0x1;
    EXPECT_EQ(ActualizaClaseTokensTraza(o), 4);
    SetClaseTokensTraza(1);
}

// The counters are global and are cleared first so that earlier searches do not reach the page.
// With no finder the page still has its three heading lines, followed by one red line in place of
// the entries.
TEST(TrazasCaminosTest, CacheVaciaDaCabeceraYSinEntradas) {
    ResetContadoresCaminos();
    auto l = LineasCacheBuscador(nullptr);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].texto, "Trazas Cache buscador");
    EXPECT_EQ(l[1].y, 12);
    EXPECT_EQ(l[2].y, 36);
    EXPECT_EQ(l[3].texto, "<No entries>");
    EXPECT_EQ(l[3].y, 60);
    EXPECT_EQ(l[3].r, 255);
    EXPECT_EQ(l[3].g, 0);
}

// A camera that looks down with y towards the bottom and z raised up the screen.
CamaraTraza CamaraPruebaTrazas() { return CamaraCenitalTrazas(0, {-60.0f, -60.0f, 1.0f}); }

class CacheTrazasTest : public ::testing::Test {
protected:
    // Installs one sector whose first list has three polygons and whose second has one. Only
    // polygon 0 is given a neighbour, so its first edge has a step from 0 to 10 and its other
    // edges have none.
    void SetUp() override {
        ASSERT_EQ(InstalaSectoresPrueba(tabla_, {{3, 1, 4}}), 0);
        s_ = tabla_.GetSector(0);
        s_->minX = -10, s_->maxX = 310, s_->minY = -10, s_->maxY = 10, s_->minZ = 0, s_->maxZ = 10;
        // Polygon 0 at height 0 borders polygon 1, 10 higher, across its first edge.
        s_->GetPoligono(1)->flags |= PoligonoSuelo::kPlano;
        s_->GetPoligono(1)->c = 10;
        s_->GetPoligono(0)->aristas[0].vecino = s_->GetPoligono(1);
        // The cache is global and looks entries up by sector number, so an entry for sector 0 of
        // another test's table must not be found here.
        g_CachePoligonosSector.Libera();
    }
    // The table dies with the fixture while the cache lives on, so the entries made from it are
    // dropped here.
    void TearDown() override { g_CachePoligonosSector.Libera(); }
    std::set<uint16_t> Colores() {
        std::set<uint16_t> c;
        for (uint16_t p : lienzo_.Pixeles()) c.insert(p);
        return c;
    }

    TablaSectores tabla_;
    // Points into tabla_, which owns the sector.
    Sector* s_ = nullptr;
    vista_prueba::LienzoMemoria lienzo_{400, 200};
};

// Each edge stores its own level in a and the level across it in c. The centre height takes both
// into account: of eight heights, two for each of four edges, one is 10 and the others 0, so it is
// 10 / 8 = 1.25.
TEST_F(CacheTrazasTest, RegistrosConNivelPropioYDelVecino) {
    CachePoligonosSector::Entrada* e = g_CachePoligonosSector.Get(&tabla_, 0);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->registros1.size(), 3u);
    ASSERT_EQ(e->registros2.size(), 1u);
    const CachePoligono& r = e->registros1[0];
    ASSERT_EQ(r.aristas.size(), 4u);
    EXPECT_FLOAT_EQ(r.aristas[0].a.z, 0);
    EXPECT_FLOAT_EQ(r.aristas[0].c.z, 10);
    EXPECT_FLOAT_EQ(r.aristas[1].c.z, 0); // no neighbour: its own level
    EXPECT_NEAR(r.centro.x, 0, 1e-4);
    EXPECT_NEAR(r.centro.z, 10.0f / 8, 1e-4);
    // The polygon reaches 10 units from its centre along each axis, so a radius that takes in the
    // corners must be larger than 10.
    EXPECT_GT(r.radio, 10.0f);
    // The table holds a single sector, so 1 is the first index past the end. A bad index or a
    // missing table gives null, which callers have to check before using the entry.
    EXPECT_EQ(g_CachePoligonosSector.Get(&tabla_, 1), nullptr);
    EXPECT_EQ(g_CachePoligonosSector.Get(&tabla_, -1), nullptr);
    EXPECT_EQ(g_CachePoligonosSector.Get(nullptr, 0), nullptr);
}

TEST_F(CacheTrazasTest, UnSueloCambiadoPorElMundoSeRecalcula) {
    // Fills the cache first. Without this call the next Get would build the entry from the new
    // height and prove nothing about recalculation.
    g_CachePoligonosSector.Get(&tabla_, 0);
    // SetPlano reports the change to the cache, unlike the direct write to c further down.
    s_->GetPoligono(2)->SetPlano(25);
    const CachePoligonosSector::Entrada* e = g_CachePoligonosSector.Get(&tabla_, 0);
    EXPECT_FLOAT_EQ(e->registros1[2].aristas[0].a.z, 25);
    // A change made behind the world's back stays cached until marked.
    s_->GetPoligono(2)->c = 40;
    e = g_CachePoligonosSector.Get(&tabla_, 0);
    EXPECT_FLOAT_EQ(e->registros1[2].aristas[0].a.z, 25);
    // Marks polygon 2 of sector 0. The new height 40 shows at the following Get, so code that
    // writes to a polygon directly has to make this call itself.
    g_CachePoligonosSector.MarcaCambiado(0, 2);
    e = g_CachePoligonosSector.Get(&tabla_, 0);
    EXPECT_FLOAT_EQ(e->registros1[2].aristas[0].a.z, 40);
}

// Looks only for the presence of the expected colours, so it does not depend on the exact pixels
// of a line.
TEST_F(CacheTrazasTest, SectorDibujaBordesPostesYCaja) {
    CachePoligonosSector::Entrada* e = g_CachePoligonosSector.Get(&tabla_, 0);
    ASSERT_NE(e, nullptr);
    lienzo_.Llena(0);
    DibujaSectorTraza(lienzo_.area, CamaraPruebaTrazas(), *s_, e->registros1, e->registros2);
    std::set<uint16_t> c = Colores();
    GEAreaDibujo& a = lienzo_.area;
    for (uint16_t color :
         {a.GetColor(255, 0, 0), a.GetColor(0, 255, 0), a.GetColor(0, 255, 255), a.GetColor(100, 200, 70)})
        EXPECT_TRUE(c.count(color)) << std::hex << color;
    // A polygon whose centre lies beyond the grown surface is not drawn at all.
    lienzo_.Llena(0);
    CamaraTraza lejos = CamaraPruebaTrazas();
    // Moves the view 1000 units to the right, so the polygon centred on x = 0 falls at pixel
    // -1000, far left of the 400 pixel canvas even with its radius added.
    lejos.transformacion.origenX = 1000;
    DibujaPoligonoSueloTraza(lienzo_.area, lejos, e->registros1[0], 0);
    EXPECT_EQ(Colores(), (std::set<uint16_t>{0}));
}

// Checks the flat polygons that the recorder puts in a projection list: whether one is added, its
// fill colour and its number of points.
TEST_F(CacheTrazasTest, RegistradorColoresYResaltados) {
    CachePoligonosSector::Entrada* e = g_CachePoligonosSector.Get(&tabla_, 0);
    ASSERT_NE(e, nullptr);
    const CamaraTraza c = CamaraPruebaTrazas();
    ListaProyecciones l;
    l.Init(c.proyeccion, c.transformacion, 0, 0);
    // Only the highlighted ones with no mask: nothing.
    for (const CachePoligono& r : e->registros1)
        RegistraPoligonoTraza(l, 3, 0, 1, lienzo_.area, c, s_, r, 0, true, 0, true);
    EXPECT_EQ(l.GetNumRegistros(), 0);
    // Zones 0 and 1: red and green averaged as 5:6:5 pixels.
    s_->zonasUsadas = 2;
    // zonasUsadas is one more than the highest zone given here, as it is in the zone test further
    // down.
    PoligonoSuelo* p = s_->GetPoligono(2);
    p->SetZona(0);
    p->SetZona(1);
    RegistraPoligonoTraza(l, 3, 0, 2, lienzo_.area, c, s_, e->registros1[2], 0, false, 0, false);
    ASSERT_EQ(l.GetNumRegistros(), 1);
    // The mask 0xF7DE clears the lowest bit of each channel so that halving does not spill into
    // the next one: 0xF000 + 0x07C0 = 0xF7C0, and half of that is 0x7BE0.
    EXPECT_EQ(l.GetRegistro(0)->colorRelleno, ((0xF800 & 0xF7DE) + (0x07E0 & 0xF7DE)) / 2);
    EXPECT_EQ(l.GetRegistro(0)->numPuntos, 4);
    // A highlighted polygon turns green; the step to the higher neighbour is a wall face.
    s_->GetPoligono(0)->flags |= 0x400;
    s_->GetPoligono(0)->aristas[0].gemela = &s_->GetPoligono(1)->aristas[0];
    // A fresh list, so the count covers this polygon alone: record 0 is the floor and record 1 the
    // four-point wall up to the neighbour.
    ListaProyecciones m;
    m.Init(c.proyeccion, c.transformacion, 0, 0);
    // The mask 0x400 matches the flag set on polygon 0, so the polygon passes the highlighted-only
    // filter that stopped all of them under a mask of 0.
    RegistraPoligonoTraza(m, 3, 0, 1, lienzo_.area, c, s_, e->registros1[0], 0, true, 0x400, true);
    ASSERT_EQ(m.GetNumRegistros(), 2);
    EXPECT_EQ(m.GetRegistro(0)->colorRelleno, 0x07E0);
    EXPECT_EQ(m.GetRegistro(1)->numPuntos, 4);
}

// The projection list is global and may be left from elsewhere, so it is freed first. Asking for
// it creates it, and drawing the window uses it up: afterwards none exists until a new one is
// asked for.
TEST_F(CacheTrazasTest, VentanaSinListaNoDibuja) {
    Visor v;
    LiberaListaProyeccionesTrazas();
    lienzo_.Llena(0);
    DibujaTrazasVentana(lienzo_.area, v);
    EXPECT_EQ(Colores(), (std::set<uint16_t>{0}));
    GetListaProyeccionesTrazas(CamaraPruebaTrazas());
    EXPECT_TRUE(HayListaProyeccionesTrazas());
    DibujaTrazasVentana(lienzo_.area, v);
    EXPECT_FALSE(HayListaProyeccionesTrazas());
}

// The next page starts at inicio + largo, or at 0 once that reaches the total. From 0 with pages
// of 6, a total of 7 goes on to 6, while a total of 6 returns to 0. An empty list stays at 0.
TEST(TrazasZonasTest, LaPaginaAvanzaYVuelveAlPrincipio) {
    struct Caso {
        int32_t inicio, largo, total, esperado;
    } casos[] = {{0, 6, 6, 0}, {0, 6, 7, 6}, {6, 6, 7, 0}, {0, 1, 3, 1}, {2, 1, 3, 0}, {0, 6, 0, 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(AvanzaPaginaZonasTraza(c.inicio, c.largo, c.total), c.esperado) << c.inicio << " " << c.total;
}

// The flag hecho goes in and out: the call that writes the label sets it, and a call that finds it
// set leaves the label out. That way one flag shared over several calls gives a zone a single
// label.
TEST_F(CacheTrazasTest, ZonaRellenaSusPoligonosYRotulaUnaVez) {
    s_->zonasUsadas = 8;
    s_->GetPoligono(0)->SetZona(7);
    s_->GetPoligono(2)->SetZona(7);
    CachePoligonosSector::Entrada* e = g_CachePoligonosSector.Get(&tabla_, 0);
    ASSERT_NE(e, nullptr);
    GEAreaDibujo& a = lienzo_.area;
    lienzo_.Llena(0);
    bool hecho = false;
    DibujaZonaTraza(a, CamaraPruebaTrazas(), e->registros1, 7, 8, "MUELLE", hecho);
    EXPECT_TRUE(hecho);
    std::set<uint16_t> c = Colores();
    EXPECT_TRUE(c.count(a.GetColor(0, 255, 255))); // the members' posts
    EXPECT_TRUE(c.count(0xFFFF));                  // the label
    // Done already: the polygons again but no label; a zone nobody is in draws nothing.
    lienzo_.Llena(0);
    DibujaZonaTraza(a, CamaraPruebaTrazas(), e->registros1, 7, 7, "MUELLE", hecho);
    EXPECT_FALSE(Colores().count(0xFFFF));
    lienzo_.Llena(0);
    hecho = false;
    DibujaZonaTraza(a, CamaraPruebaTrazas(), e->registros1, 3, 3, "NADA", hecho);
    // A zone without polygons leaves the flag clear, so a later call can still write the label.
    EXPECT_FALSE(hecho);
    EXPECT_EQ(Colores(), (std::set<uint16_t>{0}));
}

// A point is given only when the type and the kind of data agree, so a door that carries window
// data is refused. In the refused cases the scenario stays at -1 and the point at zero, as the
// caller set them.
TEST(TrazasBichosTest, PuntoDeVentanasYPuertas) {
    DatosVentana ventana;
    ventana.pos[0] = 12, ventana.escenario = 3;
    DatosPuerta puerta;
    puerta.pos[2] = -4, puerta.escenario = 1;
    struct Caso {
        uint32_t tipo;
        DatosEspecificos* datos;
        bool hay;
        int32_t escenario;
        float x, z;
    } casos[] = {
        {TPB_VENTANA, &ventana, true, 3, 12, 0}, {TPB_PUERTA, &puerta, true, 1, 0, -4},
        {TPB_PUERTA, &ventana, false, -1, 0, 0}, // kind data of another kind
        {TPB_VENTANA, nullptr, false, -1, 0, 0}, {TPB_VALLA, &puerta, false, -1, 0, 0},
    };
    for (const Caso& c : casos) {
        Bicho b("VENTANA_1");
        b.tipo = c.tipo, b.datosTipo = c.datos;
        Vec3 p{};
        int32_t escenario = -1;
        EXPECT_EQ(GetPuntoVentanaPuertaTraza(b, p, escenario), c.hay) << c.tipo;
        EXPECT_EQ(escenario, c.escenario);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.z, c.z);
        // The data are locals of the test and not owned by b, so the pointer is taken away before
        // b is destroyed.
        b.datosTipo = nullptr;
    }
}

TEST(TrazasVisorTest, CoordenadasEnAzulYEjesEnAmarillo) {
    vista_prueba::LienzoMemoria lienzo{400, 400};
    GEAreaDibujo& a = lienzo.area;
    CamaraTraza c = CamaraPruebaTrazas();
    // Pixel = (world - origin) * scale, so the world origin falls at (0 + 200) * 0.5 = 100 on both
    // axes.
    c.transformacion = TransformacionPixel{-200.0f, -200.0f, 0.5f};
    auto colores = [&] {
        const std::vector<uint16_t> p = lienzo.Pixeles();
        return std::set<uint16_t>(p.begin(), p.end());
    };
    lienzo.Llena(0);
    DibujaCoordenadasTraza(a, c, Vec3{0, 0, 0});
    EXPECT_EQ(colores(), (std::set<uint16_t>{0, a.GetColor(0, 0, 255), a.GetColor(255, 255, 0)}));
    // The 0-degree ray is 200 pixels long whatever the scale: it reaches x = 100 + 200 but not
    // the labels beyond.
    const std::vector<uint16_t> p = lienzo.Pixeles();
    EXPECT_EQ(p[size_t(100 * 400 + 299)], a.GetColor(0, 0, 255));
    // NaN is tried besides 0 and -1 because it fails every ordinary comparison: a check for a
    // scale at or below zero would let it through.
    for (float escala : {0.0f, -1.0f, NAN}) {
        lienzo.Llena(0);
        c.transformacion.escala = escala;
        DibujaCoordenadasTraza(a, c, Vec3{0, 0, 0});
        EXPECT_EQ(colores(), (std::set<uint16_t>{0}));
    }
}

// The camera puts the world origin at pixel (100, 100). The pixels tested 5 up and 5 to each side
// lie on the two strokes, and the one 15 to the right shows that the mark ends before it.
TEST(TrazasVisorTest, MarcaConYSinLinea) {
    vista_prueba::LienzoMemoria lienzo{200, 200};
    GEAreaDibujo& a = lienzo.area;
    CamaraTraza c = CamaraPruebaTrazas();
    c.transformacion = TransformacionPixel{-100.0f, -100.0f, 1.0f};
    lienzo.Llena(0);
    DibujaMarcaTraza(a, c, Vec3{0, 0, 0}, 0xF800, 0x001F, false);
    std::vector<uint16_t> p = lienzo.Pixeles();
    EXPECT_EQ(p[size_t(95 * 200 + 95)], 0xF800); // both strokes of the X
    EXPECT_EQ(p[size_t(95 * 200 + 105)], 0xF800);
    EXPECT_EQ(p[size_t(100 * 200 + 115)], 0);
    EXPECT_EQ(std::set<uint16_t>(p.begin(), p.end()), (std::set<uint16_t>{0, 0xF800}));
    // Drawn over the first mark without clearing, as only the blue line is new. Pixel (100, 60) is
    // 40 units up the line.
    DibujaMarcaTraza(a, c, Vec3{0, 0, 0}, 0xF800, 0x001F, true);
    p = lienzo.Pixeles();
    EXPECT_EQ(p[size_t(60 * 200 + 100)], 0x001F); // 100 units above, up the screen
    // The marker starts in no scenario, so its overlay draws nothing.
    EXPECT_EQ(g_MarcaPortapapelesTraza.escenario, -1);
}

// Only points whose polygon belongs to the given sector are drawn; a point without a polygon is
// passed over.
TEST_F(CacheTrazasTest, PuntosDeSalidaDelSectorConSuIndice) {
    TablaSectores otra;
    ASSERT_EQ(InstalaSectoresPrueba(otra, {{1, 0, 3}}), 0);
    std::vector<Mundo::PuntoSalida> puntos(3);
    puntos[0].poligono = otra.GetSector(0)->GetPoligono(0); // another sector: not drawn, still counted
    puntos[1].poligono = s_->GetPoligono(1);
    puntos[1].pos[0] = 100;
    puntos[2].poligono = nullptr;
    GEAreaDibujo& a = lienzo_.area;
    CamaraTraza c = CamaraPruebaTrazas();
    // World (100, 0) falls at pixel (100, 100), and the other sector's point, left at the origin,
    // would fall at (0, 100) if it were drawn.
    c.transformacion = TransformacionPixel{0.0f, -100.0f, 1.0f};
    lienzo_.Llena(0);
    DibujaPuntosSalidaTraza(a, c, puntos, s_);
    EXPECT_EQ(Colores(), (std::set<uint16_t>{0, a.GetColor(255, 255, 255), a.GetColor(0, 255, 255)}));
    // The number sits right of the marker at (100, 100); the other sector's point at (0, 100) has none.
    const std::vector<uint16_t> p = lienzo_.Pixeles();
    int32_t cianes = 0, cianesIzquierda = 0, blancosIzquierda = 0;
    for (int32_t y = 0; y < 200; y++)
        for (int32_t x = 0; x < 400; x++) {
            const uint16_t v = p[size_t(y * 400 + x)];
            // Cyan is the colour of the number. The comparison adds 1 for each cyan pixel left of
            // 110, so a total of zero proves that the text starts to the right of the marker.
            if (v == a.GetColor(0, 255, 255)) cianes++, cianesIzquierda += x < 110;
            if (v == 0xFFFF && x < 80) blancosIzquierda++;
        }
    EXPECT_GT(cianes, 0);
    EXPECT_EQ(cianesIzquierda, 0);
    EXPECT_EQ(blancosIzquierda, 0);
    lienzo_.Llena(0);
    // With no sector there is nothing to match, so the canvas stays blank.
    DibujaPuntosSalidaTraza(a, c, puntos, nullptr);
    EXPECT_EQ(Colores(), (std::set<uint16_t>{0}));
}

} // namespace
