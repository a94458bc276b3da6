// The object graphic in its scenario's scene: the scene object and its parts, moves across
// scenes and lists, the indicator, the flash, the frame shown by draw stamp and a restore.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Animacion/AnimacionGRL.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Animacion/SecuenciaGRL.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Escenario.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"
#include "utils/ParserMsb.h"

#include <memory>
#include <string>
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
    GEObjetoEngine* Pieza(int i) const {
        GEObjeto3D* o = r.GetObjetoEscena();
        return o ? o->GetObjeto(i) : nullptr;
    }
    // Parts 0 and 2 are effect objects; part 1 is the flash's own kind.
    GEObjetoEfecto* Parte(int i) const { return dynamic_cast<GEObjetoEfecto*>(Pieza(i)); }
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
    EXPECT_EQ(r.listaEscena, 3);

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
    EXPECT_NE(Pieza(1), nullptr) << "the flash draws in part 1";
    EXPECT_TRUE(r.ActualizaSubobjeto());
    EXPECT_EQ(r.GetFlash()->GetNivel(), 31);
    r.ApagaLuz();
    EXPECT_FALSE(r.ActualizaSubobjeto());
    EXPECT_EQ(Pieza(1), nullptr);
    // A running flash goes with the object.
    r.SetLuz2(EfectoFlash::PULSO, 1);
    r.Release();
    EXPECT_EQ(r.GetFlash(), nullptr);
}

// The frame part follows the animation each tick, whether the scene object is in the frame being
// drawn or not: a picture drawn after undrawn ticks shows the frame the ticks reached.
TEST_F(RepresentacionEscena, ElFrameSeMuestraConCadaTick) {
    ASSERT_EQ(r.InitCilindro(0, 5.0f, 1.0f, "FARO.MSB", 1), 0);
    ASSERT_GE(r.GetNumFrames(), 3);
    GEObjeto3D* o = r.GetObjetoEscena();
    o->sello = 41;
    const struct {
        int32_t sello, objeto;
        uint8_t enEscena;
    } casos[] = {
        {40, 41, 0}, // another frame is being drawn
        {41, 41, 1}, // drawn in this frame
        {-1, -1, 0}, // nothing drawing
        {-1, -1, 0},
    };
    float antes = r.frame;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sello);
        SetSelloRepresentaciones(c.sello);
        o->sello = c.objeto;
        r.Update();
        EXPECT_EQ(r.enEscenaActual, c.enEscena);
        EXPECT_NE(r.frame, antes) << "the animation steps";
        antes = r.frame;
        EXPECT_EQ(r.GetFrameMostrado(), int32_t(r.frame));
        EXPECT_EQ(Parte(0)->imagen, Imagen(int32_t(r.frame)));
        EXPECT_EQ(Parte(0)->registro, r.GetSecuenciaActual()->GetFrame(int32_t(r.frame)));
    }
}

// A graphic its owner places (a parachute's canopy, a cage, a moving sprite) takes its scene
// object along: to the place and heading, and into another scenario's scene.
TEST_F(RepresentacionEscena, ColocadaPorSuBichoLlevaSuObjetoDeEscena) {
    ASSERT_EQ(r.InitCilindro(0, 5.0f, 1.0f, "FARO.MSB", 1), 0);
    GEObjeto3D* o = r.GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    const uint32_t ang = 0x30000000u;
    Bicho::ColocaRepresentacion(&r, kPos, ang, 0);
    EXPECT_EQ(o->posicion.x, 200.0f);
    EXPECT_EQ(o->posicionVolumen.y, 260.0f);
    EXPECT_EQ(o->angulo, ang);
    EXPECT_EQ(EnLista(0, 0), 1u);
    const float p2[3] = {10.0f, 20.0f, 30.0f};
    Bicho::ColocaRepresentacion(&r, p2, 0, 1);
    EXPECT_EQ(r.escenario, 1);
    EXPECT_EQ(EnLista(0, 0), 0u);
    EXPECT_EQ(EnLista(1, 0), 1u);
    ASSERT_NE(r.GetObjetoEscena(), nullptr);
    EXPECT_EQ(r.GetObjetoEscena()->posicion.z, 30.0f);
    EXPECT_EQ(r.GetObjetoEscena()->angulo, 0u);
}

TEST_F(RepresentacionEscena, UnaCargaReconstruyeElObjetoDeEscena) {
    ASSERT_EQ(r.InitCilindro(0, 5.0f, 1.0f, "FARO.MSB", 1), 0);
    const uint32_t ang = 0x10000000u;
    r.SetPosFlags(kPos, &ang);
    // The scale reaches the frame part, and comes back with the record.
    r.SetEscala(0.25f);
    EXPECT_EQ(Parte(0)->escala, 0.25f);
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
    EXPECT_EQ(static_cast<GEObjetoEfecto*>(o->GetObjeto(0))->escala, 0.25f);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(l.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), b);
    l.Release();
}

namespace {

int32_t PalabraGuardada(const std::vector<uint8_t>& b, size_t o) {
    return int32_t(uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24);
}

void PonPalabraGuardada(std::vector<uint8_t>& b, size_t o, uint32_t v) {
    for (size_t k = 0; k < 4; k++) b[o + k] = uint8_t(v >> (8 * k));
}

} // namespace

TEST_F(RepresentacionEscena, ElRegistroGuardadoTieneSuDisposicionYVuelveConPoligonoYFlash) {
    const float xy[6] = {0, 0, 10, 0, 0, 10};
    ASSERT_EQ(r.InitPoligono(1, xy, 3, 7.0f, "FARO.MSB", AnimacionGRL::DIBUJO_BLEND50), 0);
    const uint32_t ang = 0x20000000u;
    r.SetPosFlags(kPos, &ang);
    r.SetFrame(4);
    r.SetFrameActual(1.0f);
    r.AddSubobjeto();
    r.SetLuz(9, 8, 7);
    r.enEscenaActual = 1; // drawn as it is saved: the screen's, not the world's
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(r.Serializa(1, &w), 0);
    const std::vector<uint8_t> b = BytesEscritos(w);
    // Record, presence word, three points, name, flash word, flash block (presence byte and 36).
    ASSERT_EQ(b.size(), size_t(RepresentacionObjeto::kBytesRegistro + 4 + 3 * 8 + 100 + 4 + 37));
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[2] | b[3] | b[9] | b[10] | b[11] | b[45] | b[46] | b[47], 0);
    EXPECT_EQ(PalabraGuardada(b, 4), -1);
    EXPECT_EQ(PalabraGuardada(b, 12), 1);
    EXPECT_EQ(PalabraGuardada(b, 16), int32_t(AnimacionGRL::DIBUJO_BLEND50));
    EXPECT_EQ(PalabraGuardada(b, 20), 0x3F800000); // scale 1.0
    EXPECT_EQ(PalabraGuardada(b, 24), 0);
    EXPECT_EQ(PalabraGuardada(b, 32), 4);
    EXPECT_EQ(PalabraGuardada(b, 40), 0x3F800000); // frame 1.0
    EXPECT_EQ(b[44], 0);
    EXPECT_EQ(PalabraGuardada(b, 48), 0x40E00000); // height 7.0
    EXPECT_EQ(PalabraGuardada(b, 56), 3);
    EXPECT_EQ(uint32_t(PalabraGuardada(b, 60)), ang);
    EXPECT_EQ(PalabraGuardada(b, 68), 0x43820000); // y 260.0
    EXPECT_EQ(b[76], 0);
    EXPECT_NE(PalabraGuardada(b, 78), 0);
    EXPECT_EQ(PalabraGuardada(b, 78 + 4 + 8), 0x41200000); // second point's x 10.0
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[106]), "FARO.MSB");
    EXPECT_EQ(PalabraGuardada(b, 206), 1);

    r.Release();
    RepresentacionObjeto l;
    auto lector = Lector(b);
    ASSERT_EQ(l.Serializa(0, lector.get()), 0);
    GEObjeto3D* o = l.GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->volumen.GetTipo(), int(GEVolumenObjeto::TIPO_POLIGONO));
    EXPECT_EQ(o->tipo, 4);
    EXPECT_EQ(l.GetFrameMostrado(), 1);
    ASSERT_NE(l.GetFlash(), nullptr);
    EXPECT_EQ(static_cast<GEObjetoEfecto*>(o->GetObjeto(0))->modoDibujo, int32_t(AnimacionGRL::DIBUJO_BLEND50));
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(l.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), b);
    l.Release();
}

// A saved graphic with a field outside what the world and the stream allow fails its load, with
// the stream marked and nothing left in the scene.
TEST_F(RepresentacionEscena, UnRegistroMaloFallaLaCarga) {
    ASSERT_EQ(r.InitCilindro(0, 5.0f, 1.0f, "FARO.MSB", 1), 0);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(r.Serializa(1, &w), 0);
    const std::vector<uint8_t> bueno = BytesEscritos(w);
    r.Release();
    const size_t nombre = size_t(RepresentacionObjeto::kBytesRegistro) + 4;
    struct Caso {
        const char* que;
        size_t offset;
        uint32_t valor;
    };
    const Caso casos[] = {
        {"list kind 5", 32, 5},
        {"list kind -1", 32, 0xFFFFFFFFu},
        {"draw mode 7", 16, 7},
        {"draw mode beyond a word", 16, 0x10001},
        {"scenario beyond the world", 12, 999},
        {"scenario -2", 12, 0xFFFFFFFEu},
        {"scale 0", 20, 0},
        {"scale -1", 20, 0xBF800000u},
        {"scale not a number", 20, 0x7FC00000u},
        {"scale 65", 20, 0x42820000u},
        {"vertex count beyond its limit", 56, 5000},
        {"vertices past the stream", 56, 40}, // with a presence word set below
        {"flash word 2", nombre + 100, 2},
        {"sequence the animation lacks", 36, 50},
        {"animation gone", nombre, 0x4F4E4F4Eu}, // "NONO..."
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<uint8_t> m = bueno;
        PonPalabraGuardada(m, c.offset, c.valor);
        if (c.offset == 56) PonPalabraGuardada(m, 78, 1);
        auto lector = Lector(m);
        RepresentacionObjeto l;
        EXPECT_NE(l.Serializa(0, lector.get()), 0);
        EXPECT_TRUE(lector->HayError());
        EXPECT_EQ(l.GetObjetoEscena(), nullptr);
    }
    // A name without its terminator.
    std::vector<uint8_t> m = bueno;
    std::fill(m.begin() + std::ptrdiff_t(nombre), m.begin() + std::ptrdiff_t(nombre + 100), uint8_t('A'));
    auto lector = Lector(m);
    RepresentacionObjeto l;
    EXPECT_NE(l.Serializa(0, lector.get()), 0);
    EXPECT_EQ(l.GetObjetoEscena(), nullptr);
}

TEST_F(RepresentacionEscena, SeCargaDeLaDescripcionConAniYVol) {
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    std::vector<DocumentoMsb*> docs;
    auto nodo = [&](const char* t) {
        DocumentoMsb* d = parser.ParseTexto(t, nullptr);
        if (d) docs.push_back(d);
        return d ? d->GetRaiz() : nullptr;
    };
    ASSERT_EQ(r.Load(nodo("[ .ANI DESTELLO.MSB .VOL ( Cilindro [ .RADIO 12 .ALTURA 10 ] ) ]"), 0), 0);
    EXPECT_EQ(r.creado, 1);
    EXPECT_STREQ(r.nombre, "DESTELLO.MSB");
    ASSERT_NE(r.GetObjetoEscena(), nullptr);
    EXPECT_EQ(r.GetObjetoEscena()->volumen.GetTipo(), int(GEVolumenObjeto::TIPO_CILINDRO));
    EXPECT_EQ(r.GetObjetoEscena()->volumen.radio, 12.0f);
    EXPECT_EQ(Parte(0)->modoDibujo, int32_t(r.GetAnimacion()->modoDibujo & 0xF));
    EXPECT_EQ(Parte(0)->imagen, Imagen(0));

    ASSERT_EQ(
        r.Load(nodo("[ .ANI FARO.MSB .VOL ( Poligono [ .VERTICES ( ( 0 0 ) ( 9 0 ) ( 0 9 ) ) .ALTURA 4 ] ) ]"), 1), 0);
    EXPECT_EQ(r.escenario, 1);
    EXPECT_EQ(r.numVertices, 3);
    ASSERT_NE(r.GetObjetoEscena(), nullptr);
    EXPECT_EQ(r.GetObjetoEscena()->volumen.GetTipo(), int(GEVolumenObjeto::TIPO_POLIGONO));
    EXPECT_EQ(EnLista(0, 0) + EnLista(1, 0), 1u);

    const std::string largo(100, 'A');
    const std::string nombreLargo = "[ .ANI " + largo + " .VOL ( Cilindro [ ] ) ]";
    const char* malos[] = {
        "[ .VOL ( Cilindro [ .RADIO 12 ] ) ]",
        "[ .ANI DESTELLO.MSB ]",
        "[ .ANI DESTELLO.MSB .VOL ( cilindro [ .RADIO 12 ] ) ]",
        "[ .ANI NOEXISTE.MSB .VOL ( Cilindro [ .RADIO 12 ] ) ]",
        nombreLargo.c_str(),
    };
    for (const char* t : malos) {
        SCOPED_TRACE(t);
        EXPECT_EQ(r.Load(nodo(t), 0), 1);
        EXPECT_EQ(r.creado, 0);
        EXPECT_EQ(r.GetObjetoEscena(), nullptr);
        EXPECT_EQ(r.GetAnimacion(), nullptr);
        EXPECT_EQ(r.nombre[0], 0);
    }
    EXPECT_EQ(r.Load(nullptr, 0), 1);
    for (DocumentoMsb* d : docs) parser.FreeDocumento(d);
    parser.Free();
}

TEST_F(RepresentacionEscena, FijoSombreadoRegistroYSecuencias) {
    ASSERT_EQ(r.InitCilindro(0, 12.0f, 10.0f, "DESTELLO.MSB", AnimacionGRL::DIBUJO_ADITIVO), 0);
    GEObjeto3D* o = r.GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    // Position and heading together, unless held in place.
    r.SetPosInicial(kPos, 0x20000000u);
    EXPECT_EQ(o->posicion.x, 200.0f);
    EXPECT_EQ(o->angulo, 0x20000000u);
    r.fijo = 1;
    const float otra[3] = {1.0f, 2.0f, 3.0f};
    r.SetPosAngulo(otra, 0x40000000u);
    EXPECT_EQ(o->posicion.x, 200.0f);
    EXPECT_EQ(o->angulo, 0x20000000u);
    EXPECT_EQ(r.pos[0], 200.0f);
    r.fijo = 0;
    r.SetPosAngulo(otra, 0x40000000u);
    EXPECT_EQ(o->posicion.x, 1.0f);
    EXPECT_EQ(o->angulo, 0x40000000u);

    // Shading: the frame part's mask off while unshaded, on when shaded; the same value changes nothing.
    const int32_t modo = Parte(0)->modoDibujo;
    r.SetSombreado(false);
    EXPECT_EQ(Parte(0)->modoDibujo, modo) << "unshaded already";
    r.SetSombreado(true);
    EXPECT_EQ(r.sombreado, 1);
    EXPECT_EQ(Parte(0)->modoDibujo & int32_t(GEObjetoEfecto::SIN_MASCARA), 0);
    r.SetSombreado(false);
    EXPECT_EQ(r.sombreado, 0);
    EXPECT_NE(Parte(0)->modoDibujo & int32_t(GEObjetoEfecto::SIN_MASCARA), 0);

    // The sequences by index, and a frame record put straight into the frame part.
    ASSERT_GE(r.GetNumSecuencias(), 1);
    EXPECT_STREQ(r.GetNombreSecuencia(0), r.GetAnimacion()->GetSecuencia(0)->nombre);
    EXPECT_EQ(r.GetNombreSecuencia(-1), nullptr);
    EXPECT_EQ(r.GetNombreSecuencia(r.GetNumSecuencias()), nullptr);
    const GEListaBitmaps* l = r.GetSecuenciaActual()->GetFrame(0);
    r.SetFrameRegistro(nullptr);
    EXPECT_EQ(Parte(0)->imagen, nullptr);
    r.SetFrameRegistro(l);
    EXPECT_EQ(Parte(0)->registro, l);
    EXPECT_EQ(Parte(0)->imagen, Imagen(0));
}

// The owner word lives in the graphic and in its scene object: set before the object exists it
// reaches the object when it is made, and a refresh copies it again and puts back the flash that
// was drawn over the frame part.
TEST_F(RepresentacionEscena, ElDuenoPasaAlObjetoDeEscenaYElRefrescoRehaceElFlash) {
    r.SetDueno(7);
    EXPECT_EQ(r.dueno, 7);
    r.RefrescaDueno();
    EXPECT_EQ(r.GetObjetoEscena(), nullptr);
    ASSERT_EQ(r.InitCilindro(0, 5.0f, 1.0f, "FARO.MSB", 1), 0);
    GEObjeto3D* o = r.GetObjetoEscena();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->reserva, 7);
    r.SetDueno(12);
    EXPECT_EQ(o->reserva, 12);

    ASSERT_FALSE(r.ActualizaSubobjeto());
    r.SetLuz2(EfectoFlash::ENCENDIDO, 1);
    ASSERT_NE(Pieza(1), nullptr);
    // Something else takes the flash's part and the word; the refresh puts both back.
    o->SetObjeto(nullptr, 1);
    o->reserva = 0;
    r.RefrescaDueno();
    EXPECT_EQ(o->reserva, 12);
    EXPECT_NE(Pieza(1), nullptr);

    // A rebuilt scene object takes the word it had.
    r.dueno = 5;
    ASSERT_EQ(r.CreaObjetoEscena(0, 1, 0), 0);
    ASSERT_NE(r.GetObjetoEscena(), nullptr);
    EXPECT_EQ(r.GetObjetoEscena()->reserva, 5);
}
