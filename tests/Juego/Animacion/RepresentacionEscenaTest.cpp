// The object graphic in its scenario's scene: the scene object and its parts, moves across
// scenes and lists, the indicator, the flash, the frame shown by draw stamp and a restore.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Animacion/AnimacionGRL.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Animacion/SecuenciaGRL.h"
#include "Juego/Mundo/Escenario.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <memory>
#include <vector>

namespace {

const float kPos[3] = {200.0f, 260.0f, 5.0f};

// The demo world with a scene in its first two scenarios.
class RepresentacionEscena : public MundoPuerto {
protected:
    void SetUp() override {
        MundoPuerto::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GE(mundo.GetNumEscenarios(), 2);
        for (int32_t i = 0; i < 2; i++) {
            Escenario* e = mundo.GetEscenario(i);
            if (e->escena) continue;
            e->escena = std::make_unique<GEEscena>();
            ASSERT_EQ(e->escena->CreaVacia(1, 1), 0);
        }
    }
    void TearDown() override {
        r.Release();
        SetSelloRepresentaciones(-1);
        MundoPuerto::TearDown();
    }
    GEEscena& Escena(int32_t i) { return *mundo.GetEscenario(i)->escena; }
    size_t EnLista(int32_t esc, int32_t tipo) {
        size_t n = 0;
        for (IteradorLista<GEObjeto3D*> it(*Escena(esc).GetListaTipo(tipo)); !it.IsFin(); it.Next())
            if (it.Get() == r.GetObjetoEscena()) n++;
        return n;
    }
    GEObjetoEfecto* Parte(int i) const {
        GEObjeto3D* o = r.GetObjetoEscena();
        return o ? static_cast<GEObjetoEfecto*>(o->GetObjeto(i)) : nullptr;
    }
    // The first image of frame f of the current sequence.
    GEBitmap* Imagen(int32_t f) {
        const GEListaBitmaps* l = r.GetSecuenciaActual()->GetFrame(f);
        return l && l->n > 0 ? l->imagenes[0] : nullptr;
    }

    RepresentacionObjeto r;
};

} // namespace

TEST_F(RepresentacionEscena, ConstruyeSuObjetoDeEscenaYLoMueveDeListaYDeEscena) {
    ASSERT_EQ(r.InitCilindro(0, 12.0f, 10.0f, "DESTELLO.MSB", AnimacionGRL::DIBUJO_ADITIVO), 0);
    GEObjeto3D* o = r.GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->numObjetos, 3u);
    EXPECT_EQ(EnLista(0, 0), 1u);
    ASSERT_NE(Parte(0), nullptr);
    EXPECT_EQ(Parte(0)->modoDibujo, int32_t(AnimacionGRL::DIBUJO_ADITIVO));
    EXPECT_EQ(Parte(0)->imagen, Imagen(0));
    EXPECT_EQ(o->volumen.GetTipo(), int(GEVolumenObjeto::TIPO_CILINDRO));
    EXPECT_EQ(o->volumen.radio, 12.0f);
    EXPECT_EQ(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);

    const uint32_t ang = 0x40000000u;
    r.SetPosFlags(kPos, &ang);
    EXPECT_EQ(o->posicion.y, 260.0f);
    EXPECT_EQ(o->posicionVolumen.z, 5.0f);
    EXPECT_EQ(o->angulo, ang);
    r.SetVisible(false);
    EXPECT_NE(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    r.SetVisible(true);
    EXPECT_EQ(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);

    // List moves; out of range is ignored.
    r.SetFrame(3);
    EXPECT_EQ(EnLista(0, 3), 1u);
    EXPECT_EQ(EnLista(0, 0), 0u);
    r.SetFrame(7);
    r.SetFrame(-1);
    EXPECT_EQ(r.marcoEscena, 3);

    // Scenario -1 or the same one moves within the scene; another takes the object there.
    const float p2[3] = {1.0f, 2.0f, 3.0f};
    r.SetPos(p2, -1);
    r.SetPos(p2, 0);
    EXPECT_EQ(r.GetObjetoEscena(), o);
    EXPECT_EQ(EnLista(0, 3), 1u);
    r.SetPos(kPos, 1);
    EXPECT_EQ(r.escenario, 1);
    EXPECT_EQ(EnLista(0, 3), 0u);
    EXPECT_EQ(EnLista(1, 3), 1u);
    EXPECT_EQ(r.GetObjetoEscena()->posicion.x, 200.0f);

    r.Release();
    EXPECT_EQ(r.GetObjetoEscena(), nullptr);
    EXPECT_EQ(EnLista(1, 3), 0u);
}

TEST_F(RepresentacionEscena, IndicadorYFlash) {
    ASSERT_EQ(r.InitCilindro(0, 5.0f, 1.0f, "FARO.MSB", 1), 0);
    // Kinds outside 1..20 change nothing.
    for (int32_t k : {0, 21, -3}) {
        EXPECT_EQ(r.SetIndicadorTipo(k), 1);
        EXPECT_EQ(r.indicador, 0);
        EXPECT_EQ(Parte(2), nullptr);
    }
    EXPECT_EQ(r.SetIndicadorTipo(3), 1);
    EXPECT_NE(r.indicador, 0);
    ASSERT_NE(Parte(2), nullptr);
    EXPECT_EQ(Parte(2)->dz, r.GetAnimacion()->alturaPegotes);
    GEObjetoEfecto* indicador = Parte(2);
    EXPECT_EQ(r.SetIndicadorTipo(4), 1);
    EXPECT_EQ(Parte(2), indicador) << "made once";
    EXPECT_EQ(r.SetIndicador(0), 1);
    EXPECT_EQ(Parte(2), nullptr);

    // The light calls do nothing until there is a flash.
    r.SetLuz2(EfectoFlash::ENCENDIDO, 1);
    r.SetLuz(1, 2, 3);
    EXPECT_EQ(r.GetFlash(), nullptr);
    EXPECT_FALSE(r.ActualizaSubobjeto());
    ASSERT_NE(r.GetFlash(), nullptr);
    r.SetLuz(9, 8, 7);
    r.SetLuz2(EfectoFlash::ENCENDIDO, 1);
    EXPECT_NE(Parte(1), nullptr) << "the flash draws in part 1";
    EXPECT_TRUE(r.ActualizaSubobjeto());
    EXPECT_EQ(r.GetFlash()->GetNivel(), 31);
    r.ApagaLuz();
    EXPECT_FALSE(r.ActualizaSubobjeto());
    EXPECT_EQ(Parte(1), nullptr);
    // A running flash goes with the object.
    r.SetLuz2(EfectoFlash::PULSO, 1);
    r.Release();
    EXPECT_EQ(r.GetFlash(), nullptr);
}

TEST_F(RepresentacionEscena, ElFrameSeMuestraSoloSiSeDibuja) {
    ASSERT_EQ(r.InitCilindro(0, 5.0f, 1.0f, "FARO.MSB", 1), 0);
    ASSERT_GE(r.GetNumFrames(), 3);
    GEObjeto3D* o = r.GetObjetoEscena();
    o->sello = 41;
    // Not the frame being drawn: the animation steps, the part keeps its image.
    SetSelloRepresentaciones(40);
    r.Update();
    EXPECT_EQ(r.enEscenaActual, 0);
    EXPECT_EQ(r.GetFrameMostrado(), 0);
    EXPECT_EQ(Parte(0)->imagen, Imagen(0));
    const float tras1 = r.frameActual;
    EXPECT_GT(tras1, 0.0f);
    // Drawn: the part follows.
    SetSelloRepresentaciones(41);
    r.Update();
    EXPECT_EQ(r.enEscenaActual, 1);
    EXPECT_EQ(r.GetFrameMostrado(), int32_t(r.frameActual));
    EXPECT_EQ(Parte(0)->imagen, Imagen(int32_t(r.frameActual)));
    // Nothing drawing: never in the current frame.
    SetSelloRepresentaciones(-1);
    o->sello = -1;
    r.Update();
    EXPECT_EQ(r.enEscenaActual, 0);
}

TEST_F(RepresentacionEscena, UnaCargaReconstruyeElObjetoDeEscena) {
    ASSERT_EQ(r.InitCilindro(0, 5.0f, 1.0f, "FARO.MSB", 1), 0);
    const uint32_t ang = 0x10000000u;
    r.SetPosFlags(kPos, &ang);
    r.SetFrame(2);
    r.SetVisible(false);
    r.SetFrameActual(2.0f);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(r.Serializa(1, &w), 0);
    const std::vector<uint8_t> b = BytesEscritos(w);
    r.Release();

    RepresentacionObjeto l;
    auto lector = Lector(b);
    ASSERT_EQ(l.Serializa(0, lector.get()), 0);
    GEObjeto3D* o = l.GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tipo, 2);
    EXPECT_EQ(o->posicion.x, 200.0f);
    EXPECT_EQ(o->angulo, ang);
    EXPECT_NE(o->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    EXPECT_EQ(l.GetFrameMostrado(), 2);
    EXPECT_EQ(o->volumen.GetTipo(), int(GEVolumenObjeto::TIPO_CILINDRO));
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(l.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), b);
    l.Release();
}

TEST_F(RepresentacionEscena, UnaDescripcionConstruyeLaAnimacionSobreSuVolumen) {
    struct Caso {
        const char* texto;
        int esperado;
        int32_t puntos; // -1: a cylinder
    } casos[] = {
        {"[ .ANI ALAMBRADA.AN2 .VOL ( Cilindro [ .RADIO 25 .ALTURA 30 ] ) ]", 0, -1},
        {"[ .ANI DESTELLO.MSB .VOL ( Poligono [ .VERTICES ( ( 0 0 ) ( 10 0 ) ( 10 5 ) ) .ALTURA 20 ] ) ]", 0, 3},
        // Both keys are required; the animation must exist and the volume's kind word be exact.
        {"[ .ANI ALAMBRADA.AN2 ]", 1, 0},
        {"[ .VOL ( Cilindro [ .RADIO 25 .ALTURA 30 ] ) .ANI NOHAY.AN2 ]", 1, 0},
        {"[ .ANI ALAMBRADA.AN2 .VOL ( cilindro [ .RADIO 25 .ALTURA 30 ] ) ]", 1, 0},
        {"[ .ANI \"../ALAMBRADA.AN2\" .VOL ( Cilindro [ .RADIO 25 .ALTURA 30 ] ) ]", 1, 0},
    };
    for (const Caso& c : casos) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(c.texto, nullptr);
        ASSERT_TRUE(d) << c.texto;
        // A failed load leaves nothing of an earlier build behind.
        ASSERT_EQ(r.InitCilindro(1, 5.0f, 1.0f, "FARO.MSB", 1), 0);
        EXPECT_EQ(r.Load(d->GetRaiz(), 0), c.esperado) << c.texto;
        g_ParserMsb->FreeDocumento(d);
        if (c.esperado) {
            EXPECT_EQ(r.GetObjetoEscena(), nullptr) << c.texto;
            EXPECT_EQ(r.GetAnimacion(), nullptr) << c.texto;
            continue;
        }
        ASSERT_TRUE(r.GetObjetoEscena()) << c.texto;
        EXPECT_EQ(r.escenario, 0);
        EXPECT_EQ(EnLista(0, 0), 1u) << c.texto;
        ASSERT_TRUE(r.GetAnimacion());
        EXPECT_EQ(Parte(0)->modoDibujo, r.GetAnimacion()->modoDibujo & 0xF) << c.texto;
        EXPECT_EQ(r.secuencia, 0);
        EXPECT_EQ(r.frameActual, 0.0f);
        if (c.puntos < 0) {
            EXPECT_EQ(r.esCilindro, 1);
            EXPECT_EQ(r.radio, 25.0f);
            EXPECT_EQ(r.altura, 30.0f);
        } else {
            EXPECT_EQ(r.esCilindro, 0);
            EXPECT_EQ(r.numPuntos, c.puntos);
            EXPECT_EQ(r.GetObjetoEscena()->volumen.numVertices, c.puntos);
        }
    }
    // The cut wire's sequence rests on its second frame.
    DocumentoMsb* d =
        g_ParserMsb->ParseTexto("[ .ANI ALAMBRADA.AN2 .VOL ( Cilindro [ .RADIO 25 .ALTURA 30 ] ) ]", nullptr);
    ASSERT_TRUE(d);
    ASSERT_EQ(r.Load(d->GetRaiz(), 0), 0);
    g_ParserMsb->FreeDocumento(d);
    ASSERT_EQ(r.SetSecuencia("ROTA", 0), 0);
    r.SetFrameActual(1.0f);
    EXPECT_EQ(r.frameActual, 1.0f);
}
