// The graphic object in a world with a scene: its scene objects per draw mode, the model's
// animation ticks, the volume handed to the scene object, scene list moves and a save that
// rebuilds it.
#include "Juego/Animacion/ObjetoGrafico.h"

#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/FicherosTemporales.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Scenario 0 has a scene and the demo figure as HOJA.ABI ("ANDAR" 10 frames, "PARAR" 5).
class ObjetoGraficoEscena : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> b = EscribeModelo(ModeloDemo("1060"));
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/ANIMS/ABI/HOJA.ABI", b.data(), b.size()));
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
        ASSERT_EQ(Escena().CreaVacia(1, 1), 0);
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        o.Libera();
        g_Mundo = nullptr;
        mundo.gestorEscenarios = nullptr;
    }
    GEEscena& Escena() { return *escenarios.escenarios[0].escena; }
    // Scene objects in the list of a kind.
    size_t EnLista(int32_t tipo) {
        size_t n = 0;
        for (IteradorLista<GEObjeto3D*> it(*Escena().GetListaTipo(tipo)); !it.IsFin(); it.Next()) n++;
        return n;
    }
    size_t EnEscena() {
        size_t n = 0;
        for (int32_t t = 0; t <= 4; t++) n += EnLista(t);
        return n;
    }
    static std::vector<uint8_t> Graba(ObjetoGrafico& g) {
        StreamGrabacionEscritura w(64, 64);
        EXPECT_EQ(g.SerializaCampos(1, &w), 0);
        EXPECT_EQ(g.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }
    static GEObjetoAnimCache* Dibujable(GEObjeto3D* e) {
        return e ? static_cast<GEObjetoAnimCache*>(e->GetObjeto(0)) : nullptr;
    }

    FicherosTemporales ficheros;
    GestorEscenarios escenarios;
    Mundo mundo;
    ObjetoGrafico o;
};

} // namespace

TEST_F(ObjetoGraficoEscena, CadaModoDejaSusObjetosEnLaEscena) {
    struct Caso {
        int32_t modo;
        bool sombra;
        int32_t filaSombra;
    };
    const Caso casos[] = {{ObjetoGrafico::SOMBRA_NORMAL, false, 0},
                          {ObjetoGrafico::SOMBRA_SEPARADA, true, -1},
                          {ObjetoGrafico::SIN_SOMBRA, false, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        ASSERT_EQ(o.Crea(0, "HOJA.ABI", c.modo, nullptr, 1), 0);
        EXPECT_EQ(o.creado, 1);
        GEObjeto3D* e = o.GetObjetoEscena();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->tipo, 1);
        EXPECT_EQ(e->numObjetos, 2u);
        ASSERT_NE(Dibujable(e), nullptr);
        EXPECT_EQ(Dibujable(e)->GetModelo(), o.GetModelo());
        EXPECT_EQ(o.GetModelo()->params.filaSombra, c.filaSombra);
        EXPECT_EQ(o.GetObjetoSombra() != nullptr, c.sombra);
        EXPECT_EQ(EnLista(1), c.sombra ? 2u : 1u);
        o.SetPos(1, 2, 3);
        o.SetPosSombra(4, 5, 6);
        o.SetAngulo(0x40000000u);
        o.SetLuces(1);
        EXPECT_EQ(e->posicion.x, 1.0f);
        EXPECT_EQ(e->posicionVolumen.z, 3.0f);
        EXPECT_EQ(o.GetAngulo(), 0x40000000u);
        for (uint32_t l : e->lucesVista) EXPECT_EQ(l, 1u);
        if (GEObjeto3D* s = o.GetObjetoSombra()) {
            EXPECT_EQ(s->posicion.y, 5.0f);
            EXPECT_EQ(s->angulo, 0x40000000u);
            EXPECT_EQ(s->volumen.GetTipo(), int(GEVolumenObjeto::TIPO_CILINDRO));
            EXPECT_EQ(s->volumen.radio, ObjetoGrafico::kRadioSombra);
            EXPECT_EQ(s->volumen.altura, 0.0f);
            // The shadow draws a copy of the pose, not the model itself.
            ASSERT_NE(Dibujable(s), nullptr);
            EXPECT_NE(Dibujable(s)->GetModelo(), nullptr);
            EXPECT_NE(Dibujable(s)->GetModelo(), o.GetModelo());
        } else {
            // Without a shadow object the shadow position is not kept.
            EXPECT_EQ(o.posSombra[1], 0.0f);
        }
        // Moving to another list takes both objects; the same list again changes nothing.
        o.SetFrame(3);
        EXPECT_EQ(e->tipo, 3);
        EXPECT_EQ(EnLista(3), c.sombra ? 2u : 1u);
        EXPECT_EQ(EnLista(1), 0u);
        o.SetFrame(3);
        o.SetFrame(7);
        EXPECT_EQ(o.tipoLista, 3);
        o.Release();
        EXPECT_EQ(o.creado, 0);
        EXPECT_EQ(o.GetObjetoEscena(), nullptr);
        EXPECT_EQ(EnEscena(), 0u);
    }
}

TEST_F(ObjetoGraficoEscena, SinModeloONombreSeguroNoQuedaNada) {
    const char* malos[] = {"NOESTA.ABI", "..\\HOJA.ABI", "C:HOJA.ABI", ""};
    for (const char* m : malos) {
        SCOPED_TRACE(m);
        EXPECT_EQ(o.Crea(0, m, ObjetoGrafico::SOMBRA_SEPARADA), 1);
        EXPECT_EQ(o.creado, 0);
        EXPECT_EQ(o.GetObjetoEscena(), nullptr);
        EXPECT_EQ(EnEscena(), 0u);
    }
    EXPECT_EQ(o.Crea(0, "HOJA.ABI", 3), 1) << "unknown mode";
    EXPECT_EQ(o.Crea(0, "HOJA.ABI", 0, nullptr, 5), 1) << "unknown list";
    // A scenario without a scene keeps the object and draws nothing.
    EXPECT_EQ(o.Crea(-1, "NOESTA.ABI", 0), 0);
    EXPECT_EQ(o.creado, 1);
    EXPECT_EQ(o.GetObjetoEscena(), nullptr);
    EXPECT_TRUE(o.TestSubobjeto());
}

TEST_F(ObjetoGraficoEscena, LaAnimacionAvanzaUnFramePorTickYSeParaAlFinal) {
    // Animation 0 ("ANDAR") played without a name runs once.
    ASSERT_EQ(o.Crea(0, "HOJA.ABI", 0), 0);
    const EntradaAnimacion* andar = o.GetModelo()->canal1.entrada;
    ASSERT_NE(andar, nullptr);
    ASSERT_EQ(andar->numFrames, 10u);
    int ticks = 0;
    while (!o.TestSubobjeto() && ticks < 20) {
        EXPECT_EQ(o.frame, float(ticks > 0 ? ticks - 1 : 0));
        o.Actualiza();
        ticks++;
    }
    EXPECT_EQ(ticks, 9);
    // A played-out animation stays on its last frame.
    o.Actualiza();
    EXPECT_EQ(o.GetModelo()->canal1.frame, 9.0f);
    EXPECT_EQ(o.frame, 9.0f);
    EXPECT_TRUE(o.TestSubobjeto());
    // Another animation by name starts at its frame 0; an unknown or empty one plays animation 0.
    o.SetAnimacion("PARAR");
    EXPECT_EQ(o.GetModelo()->canal1.entrada->numFrames, 5u);
    EXPECT_FALSE(o.TestSubobjeto());
    o.SetSecuencia(4.0f);
    EXPECT_TRUE(o.TestSubobjeto());
    for (const char* n : {"", "NINGUNA"}) {
        o.SetAnimacion(n);
        EXPECT_EQ(o.GetModelo()->canal1.entrada, andar) << n;
    }
    // Played backwards the end is frame 0.
    o.GetModelo()->SetAnimacion(1, -1.0f, false);
    EXPECT_EQ(o.GetModelo()->canal1.frame, 4.0f);
    EXPECT_FALSE(o.TestSubobjeto());
    for (int i = 0; i < 4; i++) o.Actualiza();
    EXPECT_TRUE(o.TestSubobjeto());
}

TEST_F(ObjetoGraficoEscena, ElVolumenPasaAlObjetoDeEscena) {
    ASSERT_EQ(o.Crea(0, "HOJA.ABI", 0), 0);
    const GEVolumenObjeto& v = o.GetObjetoEscena()->volumen;
    const float xy[6] = {0, 0, 10, 0, 0, 12};
    ASSERT_EQ(o.SetPoligono(3, xy, 50), 0);
    ASSERT_EQ(v.GetTipo(), int(GEVolumenObjeto::TIPO_POLIGONO));
    ASSERT_EQ(v.numVertices, 3);
    EXPECT_EQ(v.vertices[2].y, 12.0f);
    EXPECT_EQ(v.GetAlturaEn(0, 0), 50.0f);
    // A refused polygon leaves the volume it had.
    EXPECT_EQ(o.SetPoligono(0, xy, 9), 1);
    EXPECT_EQ(v.numVertices, 3);
    EXPECT_EQ(o.SetCilindro(8, 70), 0);
    EXPECT_EQ(v.GetTipo(), int(GEVolumenObjeto::TIPO_CILINDRO));
    EXPECT_EQ(v.radio, 8.0f);
    EXPECT_EQ(v.altura, 70.0f);
}

TEST_F(ObjetoGraficoEscena, UnaCargaLoReconstruyeEnLaEscena) {
    ASSERT_EQ(o.Crea(0, "HOJA.ABI", ObjetoGrafico::SOMBRA_SEPARADA, "ANDAR", 2), 0);
    o.SetPos(10, 20, 30);
    o.SetPosSombra(11, 21, 0);
    o.SetAngulo(0x20000000u);
    o.SetLuces(0xFF);
    o.SetFrame(4);
    const float xy[8] = {0, 0, 10, 0, 10, 10, 0, 10};
    ASSERT_EQ(o.SetPoligono(4, xy, 40), 0);
    for (int i = 0; i < 4; i++) o.Actualiza();
    const float frameVivo = o.GetModelo()->canal1.frame;
    const std::vector<uint8_t> b = Graba(o);
    // The saving run goes on as the loaded one will.
    o.Actualiza();
    const float siguienteVivo = o.frame;
    o.Libera();
    ASSERT_EQ(EnEscena(), 0u);

    ObjetoGrafico l;
    auto r = Lector(b);
    ASSERT_EQ(l.SerializaCampos(0, r.get()), 0);
    ASSERT_EQ(l.Serializa(0, r.get()), 0);
    GEObjeto3D* e = l.GetObjetoEscena();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(l.GetObjetoSombra(), nullptr);
    EXPECT_EQ(e->tipo, 4);
    EXPECT_EQ(EnLista(4), 2u);
    EXPECT_EQ(e->posicion.y, 20.0f);
    EXPECT_EQ(l.GetObjetoSombra()->posicion.x, 11.0f);
    EXPECT_EQ(e->angulo, 0x20000000u);
    EXPECT_EQ(e->lucesVista[7], 0xFFu);
    EXPECT_EQ(e->volumen.numVertices, 4);
    // The loaded model stands where the saved one stood, and its next update shows the same frame.
    EXPECT_EQ(frameVivo, 4.0f);
    EXPECT_EQ(l.GetModelo()->canal1.frame, frameVivo);
    EXPECT_EQ(Graba(l), b);
    l.Actualiza();
    EXPECT_EQ(l.frame, siguienteVivo);
    l.Libera();

    // A model that is no longer there fails the load, naming the object.
    auto m = b;
    m[13] = 'X';
    auto rm = Lector(m);
    ObjetoGrafico x;
    EXPECT_EQ(x.SerializaCampos(0, rm.get()), 0);
    EXPECT_EQ(x.Serializa(0, rm.get()), 1);
    EXPECT_TRUE(rm->HayError());
    EXPECT_EQ(x.creado, 0);
    EXPECT_EQ(EnEscena(), 0u);
}

TEST_F(ObjetoGraficoEscena, PorNombreSeRepiteSinFin) {
    ASSERT_EQ(o.Crea(0, "HOJA.ABI", 0, "PARAR"), 0);
    std::vector<float> vistos;
    for (int i = 0; i < 12; i++) {
        o.Actualiza();
        vistos.push_back(o.frame);
    }
    // Five frames: 0 1 2 3 4 0 1 ...
    const std::vector<float> esperados = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1};
    EXPECT_EQ(vistos, esperados);
    // Named again after a load, it still loops.
    const std::vector<uint8_t> b = Graba(o);
    o.Libera();
    ObjetoGrafico l;
    auto r = Lector(b);
    ASSERT_EQ(l.SerializaCampos(0, r.get()), 0);
    ASSERT_EQ(l.Serializa(0, r.get()), 0);
    for (int i = 0; i < 6; i++) l.Actualiza();
    EXPECT_FALSE(l.frame == 4.0f && l.GetModelo()->canal1.frame == 4.0f) << "stuck on the last frame";
    l.Libera();
}

TEST_F(ObjetoGraficoEscena, ElEfectoDeLuzVaEnLaParte1YSeGuarda) {
    // Without an effect the light calls change nothing.
    ASSERT_EQ(o.Crea(0, "HOJA.ABI", 0), 0);
    o.SetLuz2(EfectoFlash::BRILLO, 7);
    o.SetLuz(1, 2, 3);
    o.ApagaLuz();
    EXPECT_EQ(o.GetEfecto(), nullptr);
    // Not built: no effect.
    ObjetoGrafico suelto;
    suelto.SetModo();
    EXPECT_EQ(suelto.GetEfecto(), nullptr);

    EXPECT_FALSE(o.CreaSubobjeto()) << "an effect with no kind does not run";
    EfectoFlash* e = o.GetEfecto();
    ASSERT_NE(e, nullptr);
    o.SetModo();
    EXPECT_EQ(o.GetEfecto(), e) << "made once";
    o.SetLuz(10, 20, 30);
    o.SetLuz2(EfectoFlash::BRILLO, 5);
    GEObjeto3D* obj = o.GetObjetoEscena();
    ASSERT_NE(obj->GetObjeto(1), nullptr) << "the effect draws in part 1";
    EXPECT_TRUE(o.CreaSubobjeto());
    EXPECT_TRUE(o.CreaSubobjeto());
    EXPECT_EQ(e->GetNivel(), 8);
    // The running kind again does not restart it.
    o.SetLuz2(EfectoFlash::BRILLO, 5);
    EXPECT_EQ(e->GetNivel(), 8);

    // Saved and loaded, the effect comes back on the rebuilt object's part 1.
    const std::vector<uint8_t> b = Graba(o);
    ObjetoGrafico l;
    auto r = Lector(b);
    ASSERT_EQ(l.SerializaCampos(0, r.get()), 0);
    ASSERT_EQ(l.Serializa(0, r.get()), 0);
    ASSERT_NE(l.GetEfecto(), nullptr);
    EXPECT_EQ(l.GetEfecto()->GetTipo(), EfectoFlash::BRILLO);
    EXPECT_EQ(l.GetEfecto()->GetNivel(), 8);
    EXPECT_EQ(l.GetEfecto()->color[2], 30);
    EXPECT_NE(l.GetObjetoEscena()->GetObjeto(1), nullptr);
    EXPECT_EQ(Graba(l), b);
    l.Libera();

    // -1 only asks it to end: it fades by 4 a step.
    o.ApagaLuz();
    EXPECT_EQ(e->GetTipo(), EfectoFlash::BRILLO);
    int pasos = 0;
    while (o.CreaSubobjeto() && pasos < 10) pasos++;
    EXPECT_EQ(pasos, 2);
    EXPECT_EQ(obj->GetObjeto(1), nullptr) << "an ended effect leaves part 1 empty";
    o.Release();
    EXPECT_EQ(o.GetEfecto(), nullptr);
    EXPECT_EQ(EnEscena(), 0u);

    // A presence word other than 0 or 1 fails the load.
    ObjetoGrafico x;
    auto bm = Graba(suelto);
    bm[bm.size() - 4] = 2;
    auto rm = Lector(bm);
    EXPECT_EQ(x.SerializaCampos(0, rm.get()), 0);
    EXPECT_EQ(x.Serializa(0, rm.get()), 1);
    EXPECT_EQ(x.GetEfecto(), nullptr);
}
