// The grappling hook: its placement at a wall edge and at a window, hooking on and taking in with
// the user told when each ends, the abort, the frames of the hooking, and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Records the events it is told.
class OyenteGancho : public Compor {
public:
    // Each notice is appended, repeats included, so a test that compares the list also catches a
    // user told twice.
    void Mensaje(int32_t evento, intptr_t) override { eventos.push_back(evento); }
    std::vector<int32_t> eventos;
};

// West: the yard at 0 (x 0..300); east: the top of a wall at 200 (x 300..600).
class GanchoMundo : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector("VERSION 0\n"
                                  "V 0 0\nV 300 0\nV 600 0\nV 0 300\nV 300 300\nV 600 300\n"
                                  "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 2 5 4 ALTURA 200 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        Sector* s = tabla->GetSector(0);
        patio = s->FindPoligono(150, 150);
        muro = s->FindPoligono(450, 150);
        ASSERT_TRUE(patio && muro && patio != muro);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        const float suelo[3] = {100, 100, 0};
        // The hook starts away from the wall, at (100, 100), so a placement at the edge is seen in
        // its position.
        gancho.SetPosicionPoligono(suelo, patio, 0);
        ASSERT_EQ(c.Init(Nodo("[ .PUNTOALTO ( 1 2 3 ) .PUNTOBAJO ( 4 5 6 ) ]")), 0);
        ASSERT_EQ(c.SetBicho(&gancho), 0);
        // NotifyEvento on the bicho reaches the component through this pointer. The user gets a
        // listener the same way, and that is where the hook's notices end up.
        gancho.compor = &c;
        usuario.compor = &oyenteGancho;
        // The user stands in the yard, 10 short of the edge at x = 300.
        const float en[3] = {290, 150, 0};
        usuario.SetPosicionPoligono(en, patio, 0);
        RegistraBichos(mundo, {&gancho, &usuario});
    }
    void TearDown() override {
        // The component lets go of its bicho first, while bicho and world are still whole. The
        // links are then cleared because the components die with the fixture.
        if (c.GetBicho()) c.QuitaBicho();
        gancho.compor = nullptr;
        usuario.compor = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // The hook placed at the wall from the yard, where the user stands.
    void EnMuro() {
        // Edges belong to one polygon: this is the yard's edge towards the wall, the side from
        // which the hook is thrown. The wall top has its own edge back to the yard.
        AristaPoligono* e = patio->FindAristaHacia(muro);
        ASSERT_TRUE(e);
        ASSERT_EQ(mundo.ColocaGanchoArista(e, &usuario, &gancho, usuario.pos), 0);
    }
    // The first word of the type data holds the bits of a float. Copying them gives the height
    // back, while a cast would convert the integer value instead.
    float PalabraAltura() const {
        float f = 0;
        std::memcpy(&f, &gancho.datosTipo->palabras[0], sizeof f);
        return f;
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* patio = nullptr;
    PoligonoSuelo* muro = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho gancho{"GANCHO_1"};
    Bicho usuario{"COMANDO_1"};
    OyenteGancho oyenteGancho;
    ComporGancho c;
};

} // namespace

TEST(ComporGanchoFrames, LaCuerdaJuegaLosFramesEnProporcion) {
    // The full animation stands for a height of 314, so 157 plays half of 40 frames, 20. The
    // result stops at the last frame, 39 of 40, and never drops below 1, not even for a zero or
    // negative height or an animation of a single frame.
    const struct {
        int32_t frames;
        float altura, esperado;
    } casos[] = {{40, 157, 20}, {40, 314, 39}, {40, 500, 39}, {40, 0, 1}, {40, -30, 1}, {2, 314, 1}, {1, 314, 1}};
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << k.frames << " frames, height " << k.altura);
        EXPECT_EQ(ComporGancho::FramesColgar(k.frames, k.altura), k.esperado);
    }
}

TEST_F(GanchoMundo, EnElMuroCuelgaLaCuerdaYAlRecogerlaVuelveAlReposo) {
    EXPECT_EQ(gancho.tipo, 105u);
    EXPECT_EQ(gancho.datosTipo, &c.registro);
    EXPECT_TRUE(gancho.flagsC & ComporGancho::kGancho);
    EnMuro();
    const RegistroGancho& r = c.registro;
    // The grip 10 inside the top, the foot 12 inside the yard, the hook just inside the yard.
    EXPECT_FLOAT_EQ(r.puntoAncla[0], 310);
    EXPECT_FLOAT_EQ(r.puntoAncla[2], 200);
    EXPECT_EQ(r.poligonoAlto, muro);
    EXPECT_FLOAT_EQ(r.puntoBajo[0], 288);
    EXPECT_FLOAT_EQ(r.puntoBajo[2], 0);
    EXPECT_EQ(r.poligonoBajo, patio);
    // The rope is as long as the drop from the wall top at 200 to the yard at 0.
    EXPECT_FLOAT_EQ(r.longitudCuerda, 200);
    // The hook is set 0.01 inside the yard, not on the edge itself, so its polygon is the yard
    // beyond doubt.
    EXPECT_NEAR(gancho.pos[0], 299.99f, 1e-3f);
    EXPECT_EQ(gancho.poligono, patio);
    EXPECT_EQ(r.aristaPared, patio->FindAristaHacia(muro));
    EXPECT_EQ(r.aristaSalida, muro->FindAristaHacia(patio));
    EXPECT_TRUE(r.aristaUtil);
    // This is the rest place on top of the wall, noted at placement; the hook goes there once it
    // has been taken in.
    EXPECT_EQ(r.pos.poligono, muro);
    EXPECT_FLOAT_EQ(r.pos.z, 200);
    EXPECT_EQ(c.modo, ComporGancho::COLGANDO_PARED);
    EXPECT_EQ(c.usuario, &usuario);
    EXPECT_FALSE(r.colgado);
    // Placing alone tells the user nothing; the notice comes when the hook has caught.
    EXPECT_TRUE(oyenteGancho.eventos.empty());

    // A model without the animation is hooked on at the next tick.
    c.Update();
    EXPECT_EQ(c.modo, ComporGancho::QUIETO);
    EXPECT_TRUE(r.colgado && r.enganchado);
    EXPECT_TRUE(gancho.flagsB & ComporGancho::kGanchoColgado);
    EXPECT_EQ(oyenteGancho.eventos, std::vector<int32_t>{ComporGancho::EV_HECHO});
    EXPECT_EQ(r.listo, 1);
    EXPECT_FLOAT_EQ(PalabraAltura(), 200);

    // Nobody takes a hooked hook twice, nor in a rope that someone climbs.
    gancho.NotifyEvento(ComporGancho::EV_COLGAR_PARED, reinterpret_cast<intptr_t>(&usuario));
    EXPECT_EQ(c.modo, ComporGancho::QUIETO);
    // Subiendo() gives a reference into the record. While it is not zero, taking in is refused
    // with 1 and the hook stays as it was.
    c.registro.Subiendo() = 1;
    EXPECT_EQ(mundo.RecogeGancho(&usuario, 0, &gancho), 1);
    c.registro.Subiendo() = 0;

    ASSERT_EQ(mundo.RecogeGancho(&usuario, 0, &gancho), 0);
    EXPECT_EQ(c.modo, ComporGancho::DESCOLGANDO);
    // The flag on the bicho falls as soon as the taking in begins, while the user is told only at
    // its end.
    EXPECT_FALSE(gancho.flagsB & ComporGancho::kGanchoColgado);
    // The limit of five ticks turns a hook that never finishes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 5 && c.modo != ComporGancho::QUIETO; i++) c.Update();
    EXPECT_EQ(c.modo, ComporGancho::QUIETO);
    EXPECT_EQ(oyenteGancho.eventos.size(), 2u);
    EXPECT_FALSE(r.colgado);
    EXPECT_EQ(r.listo, 0);
    EXPECT_EQ(gancho.poligono, muro);
    EXPECT_FLOAT_EQ(gancho.pos[0], 300);
    EXPECT_FLOAT_EQ(gancho.pos[2], 200);
}

// A hook hung on a wall blocks its top and foot polygons while it hangs; taking it down frees
// them, and a saved game's hook blocks them again as it is restored.
TEST_F(GanchoMundo, ColgadoEnElMuroBloqueaSusPoligonos) {
    auto bloqueado = [](const PoligonoSuelo* p) { return (p->flags & PoligonoSuelo::kBloqueado) != 0; };
    EnMuro();
    // Placement does not block the polygons yet; they are blocked at the tick that hooks the hook
    // on.
    EXPECT_FALSE(bloqueado(muro) || bloqueado(patio));
    c.Update();
    ASSERT_TRUE(c.registro.colgado);
    EXPECT_TRUE(bloqueado(muro) && bloqueado(patio));
    // The bits are cleared by hand to imitate polygons without the block, so that only
    // PostCargaPartida can have set them again.
    muro->flags &= ~PoligonoSuelo::kBloqueado;
    patio->flags &= ~PoligonoSuelo::kBloqueado;
    c.PostCargaPartida();
    EXPECT_TRUE(bloqueado(muro) && bloqueado(patio));
    // The polygons are free as soon as the taking in starts, without waiting for its last tick.
    ASSERT_EQ(mundo.RecogeGancho(&usuario, 0, &gancho), 0);
    EXPECT_FALSE(bloqueado(muro) || bloqueado(patio));
    // Being taken down, a restored hook leaves them free.
    c.PostCargaPartida();
    EXPECT_FALSE(bloqueado(muro) || bloqueado(patio));
}

TEST_F(GanchoMundo, AbortarMientrasSeCuelgaAvisaYLoDejaSinColgar) {
    EnMuro();
    // An abort sends the same notice as a finished hooking, so the waiting user is released either
    // way.
    gancho.NotifyEvento(ComporGancho::EV_ABORTAR, 0);
    EXPECT_EQ(oyenteGancho.eventos, std::vector<int32_t>{ComporGancho::EV_HECHO});
    EXPECT_EQ(c.modo, ComporGancho::QUIETO);
    EXPECT_EQ(c.usuario, nullptr);
    // Without the abort this tick would have hooked it on.
    c.Update();
    EXPECT_FALSE(c.registro.colgado);
    EXPECT_FALSE(gancho.flagsB & ComporGancho::kGanchoColgado);
    // Without a user there is nothing to abort.
    gancho.NotifyEvento(ComporGancho::EV_ABORTAR, 0);
    EXPECT_EQ(oyenteGancho.eventos.size(), 1u);
}

TEST_F(GanchoMundo, EnLaVentanaLaCuerdaSeCortaA314YLaVentanaLoApunta) {
    Bicho ventana{"VENTANA_1"}, dentro{"VENTANA_1_CLON"};
    ComporVentana cv;
    const float alto[3] = {300, 150, 300};
    // Window and twin get different angles, so the checks below can tell that the hanging hook
    // takes the window's and the rest place the twin's.
    ventana.SetPosicionPoligono(alto, muro, 0x80000000u);
    ventana.tipo = TPB_VENTANA;
    ventana.compor = &cv;
    const float suelo[3] = {320, 150, 200};
    dentro.SetPosicionPoligono(suelo, muro, 0x40000000u);
    DatosVentana& d = cv.GetDatos();
    // The window supplies both places: the foot in the yard at height 0 and the hook at x = 310 on
    // the wall polygon.
    d.pieCuerda = PosMundo{280, 150, 0, patio};
    d.gancho = PosMundo{310, 150, 200, muro};

    // Without a window on the other side nothing is placed.
    gancho.NotifyEvento(ComporGancho::EV_EN_VENTANA, reinterpret_cast<intptr_t>(&ventana));
    EXPECT_FALSE(c.registro.enVentana);

    d.gemela = &dentro;
    gancho.NotifyEvento(ComporGancho::EV_EN_VENTANA, reinterpret_cast<intptr_t>(&ventana));
    const RegistroGancho& r = c.registro;
    EXPECT_TRUE(r.enVentana);
    EXPECT_EQ(r.ventana, &ventana);
    // With its foot at 36 and a length of 314 the rope starts at height 350. Reaching the yard at
    // 0 would take 350, so the cut leaves the foot 36 above the ground.
    EXPECT_FLOAT_EQ(r.longitudCuerda, 314);
    EXPECT_FLOAT_EQ(r.puntoBajo[2], 36);
    EXPECT_EQ(r.poligonoBajo, patio);
    EXPECT_FLOAT_EQ(gancho.pos[0], 310);
    EXPECT_EQ(gancho.angulo, ventana.angulo);
    // The rest place comes from the twin at x = 320, on the other side, not from the hook's own x
    // = 310.
    EXPECT_EQ(r.pos.poligono, muro);
    EXPECT_FLOAT_EQ(r.pos.x, 320);
    EXPECT_EQ(r.anguloReposo, dentro.angulo);
    EXPECT_EQ(gancho.datosTipo->GetFlag(), 1);
    EXPECT_EQ(gancho.datosTipo->GetObjeto(), &ventana);

    gancho.NotifyEvento(ComporGancho::EV_COLGAR_VENTANA, reinterpret_cast<intptr_t>(&usuario));
    c.Update();
    EXPECT_TRUE(r.colgado);
    // The window remembers the hook only while it hangs; the note is gone as soon as the taking in
    // starts.
    EXPECT_EQ(d.bicho2, &gancho);
    ASSERT_EQ(mundo.RecogeGancho(&usuario, 0, &gancho), 0);
    EXPECT_EQ(d.bicho2, nullptr);
    for (int i = 0; i < 5 && c.modo != ComporGancho::QUIETO; i++) c.Update();
    EXPECT_FALSE(r.enVentana);
    EXPECT_EQ(gancho.poligono, muro);
    EXPECT_FLOAT_EQ(gancho.pos[0], 320);
    // cv was declared after the window and is destroyed before it, so the link is cut while both
    // still exist.
    ventana.compor = nullptr;
}

TEST_F(GanchoMundo, ElBloqueGuardadoVuelveIgualYDevuelveElTipo) {
    EnMuro();
    c.Update();
    // A value other than zero, so that losing this counter in the block would be noticed.
    c.registro.Quietos() = 2;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporGancho copia;
    // Both fields are wiped so that the right values afterwards can only come from the load. The
    // type data must then point into the copy's record, not into the first component's.
    gancho.tipo = 0;
    gancho.datosTipo = nullptr;
    auto lector = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, lector.get()), 0) << lector->GetError();
    EXPECT_EQ(gancho.tipo, 105u);
    EXPECT_EQ(gancho.datosTipo, &copia.registro);
    EXPECT_FLOAT_EQ(copia.puntoAltoDescr[2], 3);
    EXPECT_FLOAT_EQ(copia.puntoBajoDescr[0], 4);
    EXPECT_EQ(copia.registro.poligonoAlto, muro);
    // The edge comes back as the very same object of the sector table, not as a copy of it.
    EXPECT_EQ(copia.registro.aristaSalida, muro->FindAristaHacia(patio));
    EXPECT_TRUE(copia.registro.colgado);
    EXPECT_EQ(copia.registro.Quietos(), 2);
    EXPECT_EQ(copia.registro.listo, 1);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);

    // A mode past the last one is a damaged save.
    c.modo = 9;
    StreamGrabacionEscritura w3(256, 256);
    // Writing does not check the mode, which is how the damaged block is made here; the refusal
    // happens on reading.
    ASSERT_EQ(c.Serializa(1, &w3), 0);
    ComporGancho mala;
    auto lector3 = Lector(BytesEscritos(w3));
    EXPECT_EQ(mala.Serializa(0, lector3.get()), 1);
    // The copies die at the end of this test, before TearDown, so the hook is pointed back at the
    // record that the fixture owns.
    gancho.datosTipo = &c.registro;
}
