// The entity's selection zone setters, the silhouette made from its zone or a bitmap, the flash
// its graphics take, lighting and the per-frame visibility step.
#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "comun/MundoPuerto.h"
#include "utils/DocumentoMsb.h"
#include "utils/Memoria.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// An entity that frees its zone and silhouette when the test ends.
struct BichoZona : Bicho {
    BichoZona() : Bicho("ZONA") {}
    ~BichoZona() override {
        // The zone is given back through the volume registry. This body runs before ~Bicho, so the
        // base destructor finds the pointer already null. Some tests end without a zone, and the
        // call then receives null.
        RegistroVolumenes::Destruye(zonaSeleccion);
        zonaSeleccion = nullptr;
        DestruyeObjeto(silueta);
    }
};

} // namespace

TEST(VisibilidadBicho, SetZonaSeleccionMedidasYCharco) {
    BichoZona b;
    // The arguments are radius and height. The 7 here is a radius, while the 7 in the check below
    // is the volume kind of a cylinder.
    b.SetZonaSeleccionMedidas(7, 30);
    ASSERT_NE(b.zonaSeleccion, nullptr);
    ASSERT_EQ(b.zonaSeleccion->GetTipo(), 7);
    Esfera* cilindro = b.zonaSeleccion;
    // Moves the zone and not the entity, so finding 11 after a replacement shows that the point
    // came from the old zone and not from b.pos.
    cilindro->pos[0] = 11;
    // A cylinder is changed in place.
    b.SetZonaSeleccionMedidas(9, 40);
    ASSERT_EQ(b.zonaSeleccion, cilindro);
    EXPECT_EQ(static_cast<Cilindro*>(cilindro)->radioCilindro, 9);
    EXPECT_EQ(static_cast<Cilindro*>(cilindro)->altura, 40);
    // Another kind replaces it at its point.
    b.SetZonaSeleccionCharco(15);
    ASSERT_EQ(b.zonaSeleccion->GetTipo(), 13);
    EXPECT_EQ(static_cast<Charco*>(b.zonaSeleccion)->radioCharco, 15);
    EXPECT_EQ(b.zonaSeleccion->pos[0], 11);
    b.SetZonaSeleccionMedidas(3, 4);
    ASSERT_EQ(b.zonaSeleccion->GetTipo(), 7);
    EXPECT_EQ(b.zonaSeleccion->pos[0], 11);
    // A fixed zone stays as it is.
    Esfera* fija = b.zonaSeleccion;
    b.flagsZona = 0x8;
    b.SetZonaSeleccionCharco(5);
    b.SetZonaSeleccionMedidas(1, 1);
    // A fixed zone makes this call return 0, the same value as a successful change, so the result
    // does not tell a caller whether the zone was replaced.
    EXPECT_EQ(b.SetZonaSeleccionDescr(10, "( 0 0 ) ( 10 0 ) ( 10 10 )"), 0);
    EXPECT_EQ(b.zonaSeleccion, fija);
    // The pointer check alone would miss an edit in place, which is how a cylinder takes new
    // measures. The radius is still the 3 set before the flag, not 1.
    EXPECT_EQ(static_cast<Cilindro*>(fija)->radioCilindro, 3);
}

TEST(VisibilidadBicho, SetZonaSeleccionDescrLeeLosVertices) {
    BichoZona b;
    // The first argument is the height and each parenthesised pair is one vertex: four pairs give
    // a polygon (kind 3) with four vertices and height 25.
    ASSERT_EQ(b.SetZonaSeleccionDescr(25, "( 0 0 ) ( 10 0 ) ( 10 10 ) ( 0 10 )"), 0);
    ASSERT_NE(b.zonaSeleccion, nullptr);
    ASSERT_EQ(b.zonaSeleccion->GetTipo(), 3);
    const auto* p = static_cast<const Poly3d*>(b.zonaSeleccion);
    EXPECT_EQ(p->base.GetNumVertices(), 4);
    EXPECT_FLOAT_EQ(p->altura, 25);
    // A text too long for the description is refused before the zone is touched.
    std::string largo;
    while (largo.size() < 3000) largo += "( 1 2 ) ";
    // The loop adds 8 characters at a time, so the text ends at exactly 3000 characters, or 375
    // vertices.
    EXPECT_EQ(b.SetZonaSeleccionDescr(25, largo.c_str()), 1);
    EXPECT_EQ(b.zonaSeleccion, p);
    // A text that does not parse leaves no zone.
    EXPECT_EQ(b.SetZonaSeleccionDescr(25, "( 0 0 ] ) ["), 1);
    // Both failures return 1 but leave different states: the overlong text kept the old polygon,
    // this one lost it. After a 1 a caller has to look at zonaSeleccion again.
    EXPECT_EQ(b.zonaSeleccion, nullptr);
    EXPECT_EQ(b.SetZonaSeleccionDescr(25, nullptr), 1);
}

TEST(VisibilidadBicho, SiluetaSegunLaZona) {
    struct Caso {
        const char* descripcion;
        int32_t puntos;
        int32_t altura;
        int32_t radio;
    } casos[] = {
        {"cylinder", 0, 30, 7},
        {"puddle", 0, 1, 15},
        {"polygon", 3, 12, 0},
    };
    // The expected values also choose the setter: radius 7 makes the cylinder, 15 the puddle, a
    // nonzero point count the polygon. A radius changed in the table alone would leave that case
    // without a zone, and so without a silhouette.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        BichoZona b;
        b.pos[0] = 5, b.angulo = 9, b.escenario = 2;
        if (c.radio == 7) b.SetZonaSeleccionMedidas(7, 30);
        if (c.radio == 15) b.SetZonaSeleccionCharco(15);
        if (c.puntos) b.SetZonaSeleccionDescr(12, "( 0 0 ) ( 10 0 ) ( 10 10 )");
        b.CreaSiluetaZona();
        ASSERT_NE(b.silueta, nullptr);
        EXPECT_STREQ(b.silueta->nombre, "SILUETAVOID.AN2");
        EXPECT_EQ(b.silueta->numVertices, c.puntos);
        // A puddle is given no height, yet its silhouette gets 1. The cylinder passes on its 30
        // and the polygon its 12.
        EXPECT_FLOAT_EQ(b.silueta->altura, float(c.altura));
        EXPECT_FLOAT_EQ(b.silueta->radio, float(c.radio));
        EXPECT_EQ(b.silueta->listaEscena, 3);
        EXPECT_EQ(b.silueta->pos[0], 5);
        EXPECT_EQ(b.silueta->escenario, 2);
        // Mode 2 marks a silhouette made from the zone; one loaded from a bitmap has mode 1.
        EXPECT_EQ(b.modoSilueta, 2u);
        // The per-frame step keeps it on the entity.
        b.pos[0] = 6;
        b.UpdateVisibilidad();
        EXPECT_EQ(b.silueta->pos[0], 6);
    }
    BichoZona sinZona;
    sinZona.CreaSiluetaZona();
    EXPECT_EQ(sinZona.silueta, nullptr);
}

TEST(VisibilidadBicho, UpdateZonaSeleccionSalvoLasFijas) {
    struct Caso {
        uint32_t tipo;
        float palabra0;
        bool sigue;
    } casos[] = {
        {TPB_BOTIQUIN, 0, true}, {TPB_ASIENTOESCONDITE, 0, false}, {TPB_ESCALA_SABANA, 0, false},
        {TPB_GANCHO, 313, true}, {TPB_GANCHO, 314, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        BichoZona b;
        DatosEspecificos d;
        // Copies the float's bits unconverted, so the word holds 313.0f and not the integer 313.
        // For the hook this value decides whether the zone follows: 313 does, 314 does not.
        std::memcpy(&d.palabras[0], &c.palabra0, sizeof(float));
        b.tipo = c.tipo, b.datosTipo = &d;
        b.SetZonaSeleccionCharco(4);
        b.pos[0] = 50, b.escenario = 3;
        b.UpdateZonaSeleccion();
        // The zone was made while the entity stood at the origin. One that follows moves to 50, a
        // fixed one stays at 0.
        EXPECT_EQ(b.zonaSeleccion->pos[0], c.sigue ? 50 : 0);
        // The scenario is passed on in every case, even when the position is not.
        EXPECT_EQ(b.zonaSeleccion->sector, 3);
        // d is declared after b and is destroyed first, so the pointer is cleared before ~Bicho
        // can meet a dangling one.
        b.datosTipo = nullptr;
    }
}

TEST(VisibilidadBicho, IluminacionSoloEnModoNoche) {
    Mundo mundo;
    // The lighting step reaches the world through this global. The local world dies with the test,
    // so the previous pointer has to be put back.
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    Bicho b("B");
    mundo.modoLuz = 0;
    b.UpdateIluminacion();
    EXPECT_EQ(b.flagsEstado, 0u) << "untouched in the other light modes";
    // In lighting mode 1 a scenario the mission lacks counts as daylight: lit.
    mundo.modoLuz = 1;
    b.UpdateIluminacion();
    EXPECT_EQ(b.flagsEstado & 0x800u, 0x800u);
    g_Mundo = anterior;
}

TEST(VisibilidadBicho, UnBichoIluminadoQuedaEnLaListaDeSuLuz) {
    GestorEscenarios escenarios;
    escenarios.escenarios = std::make_unique<Escenario[]>(1);
    escenarios.numEscenarios = 1;
    // In a night scenario the lit bit depends on the lamps, unlike the daylight case, where it is
    // set with no lamp at all.
    escenarios.escenarios[0].modoVisual = Escenario::MODO_NOCHE;
    Mundo mundo;
    mundo.gestorEscenarios = &escenarios;
    mundo.modoLuz = 1;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    // A lamp straight above (100, 0) lights a spot of radius 20 about it.
    LuzDinamica* farol = mundo.CreaLuz("FAROL", 0);
    ASSERT_NE(farol, nullptr);
    const float pos[3] = {100, 0, 200}, objetivo[3] = {100, 0, 0};
    farol->Coloca(0, pos, objetivo, 20);
    farol->Enciende(1);
    struct Caso {
        const char* nombre;
        float x;
        bool oculto, iluminado, listado;
    } casos[] = {{"in the spot", 110, false, true, true},
                 {"hidden in the spot: lit, not listed", 110, true, true, false},
                 {"in the band only", 140, false, false, false},
                 {"in the dark", 400, false, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Bicho b("B");
        // y stays 0, so the distance to the spot's centre is |x - 100|: 110 is 10 away and inside
        // the radius of 20, 140 is 40 away and outside it, 400 is 300 away.
        b.pos[0] = c.x, b.escenario = 0;
        b.visible = c.oculto ? 0 : 1;
        b.UpdateIluminacion();
        b.UpdateIluminacion(); // listed once however often it is asked
        EXPECT_EQ((b.flagsEstado & 0x800u) != 0, c.iluminado);
        ObjetivoLuz o;
        o.bicho = &b;
        EXPECT_EQ(farol->IluminaA(&o), c.listado);
        EXPECT_EQ(farol->bichosIluminados.GetNumElementos(), c.listado ? 1 : 0);
        // The list lasts one tick.
        farol->Actualiza();
        // Emptying the list also drops b before it goes out of scope and lets the next case count
        // from zero.
        EXPECT_FALSE(farol->IluminaA(&o));
    }
    mundo.BorraLuces();
    mundo.gestorEscenarios = nullptr;
    g_Mundo = anterior;
}

TEST(VisibilidadBicho, FlashFijoSeBorraCuandoNadaSeMuestra) {
    Bicho b("B");
    b.flagsFlash = 0x40;
    b.flashMostrado = 1;
    // The step that ends the flash still returns true, and it still sets the colour for bit 0x40.
    EXPECT_TRUE(b.UpdateVisibilidad());
    EXPECT_EQ(b.colorFlashGrafico[0], 248);
    // No graphic part shows it: the steady bit goes with this step.
    EXPECT_EQ(b.flagsFlash & 0x40u, 0u);
    EXPECT_EQ(b.flashMostrado, 0);
    // A hidden entity's step does nothing.
    Bicho oculto("O");
    oculto.flagsEstado = 0x4000000;
    oculto.flagsFlash = 0x40;
    oculto.flashMostrado = 1;
    EXPECT_FALSE(oculto.UpdateVisibilidad());
    EXPECT_EQ(oculto.flashMostrado, 1);
}

TEST(VisibilidadBicho, ZonaDeLineaHastaElExtremo) {
    BichoZona b;
    b.escenario = 3;
    b.SetZonaSeleccionMedidas(7, 30);
    const float extremo[3] = {40, 50, 6};
    // Despite the method's name, an end point produces a line (kind 10), which here takes the
    // place of the cylinder.
    b.SetZonaSeleccionPoligono(extremo);
    ASSERT_NE(b.zonaSeleccion, nullptr);
    ASSERT_EQ(b.zonaSeleccion->GetTipo(), 10);
    auto* l = static_cast<Linea*>(b.zonaSeleccion);
    // The line points back at its entity, so it must not outlive it; ~BichoZona destroys the zone
    // while the entity still exists.
    EXPECT_EQ(l->entidad, &b);
    EXPECT_EQ(l->extremo[0], 40);
    EXPECT_EQ(l->extremo[2], 6);
    // The end point carries three coordinates and no scenario, so the line takes the entity's own,
    // 3.
    EXPECT_EQ(l->escenarioExtremo, 3);
    // A line makes no silhouette; a fixed zone is not replaced.
    b.CreaSiluetaZona();
    EXPECT_EQ(b.silueta, nullptr);
    b.flagsZona = 0x8;
    b.SetZonaSeleccionMedidas(7, 30);
    b.SetZonaSeleccionPoligono(extremo);
    EXPECT_EQ(b.zonaSeleccion, l);
}

TEST(VisibilidadBicho, ElPrimerFlashPreparaLaSilueta) {
    Mundo* anterior = g_Mundo;
    g_Mundo = nullptr; // no world queue to fill
    BichoZona b;
    b.SetZonaSeleccionMedidas(7, 30);
    // No flash bit is set yet and the entity has no 2D graphic, so this call builds the silhouette
    // from the zone.
    b.SetFlash(0x80);
    ASSERT_NE(b.silueta, nullptr);
    RepresentacionObjeto* primera = b.silueta;
    // Only the first bit prepares the graphics.
    b.SetFlash(0x40);
    EXPECT_EQ(b.silueta, primera);
    // Never flashed: nothing is made.
    BichoZona nunca;
    nunca.SetZonaSeleccionMedidas(7, 30);
    nunca.flagsFlash = 0x100;
    nunca.SetFlash(0x80);
    EXPECT_EQ(nunca.silueta, nullptr);
    g_Mundo = anterior;
}

namespace {

// The demo world with a scene in its first scenario, for graphics that make scene objects.
class GraficosFlash : public MundoPuerto {
protected:
    void SetUp() override {
        MundoPuerto::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one must
        // stop by itself before it uses a world that may not be loaded.
        if (HasFatalFailure()) return;
        Escenario* e = mundo.GetEscenario(0);
        ASSERT_NE(e, nullptr);
        if (!e->escena) {
            e->escena = std::make_unique<GEEscena>();
            ASSERT_EQ(e->escena->CreaVacia(1, 1), 0);
        }
        ASSERT_EQ(parser.Init(), 0);
    }
    void TearDown() override {
        // Documents are given back before the parser that made them is freed, and the world goes
        // last.
        for (DocumentoMsb* d : docs) parser.FreeDocumento(d);
        parser.Free();
        MundoPuerto::TearDown();
    }
    // The node belongs to its document, which docs holds until TearDown, so a test can use the
    // node to its end. Text that does not parse gives null.
    const NodoMsb* Nodo(const char* t) {
        DocumentoMsb* d = parser.ParseTexto(t, nullptr);
        if (d) docs.push_back(d);
        return d ? d->GetRaiz() : nullptr;
    }
    ParserMsb parser;
    std::vector<DocumentoMsb*> docs;
};

} // namespace

TEST_F(GraficosFlash, SiluetaDeBitmapCompletaYLaMalaNoQueda) {
    BichoZona b;
    b.escenario = 0;
    ASSERT_EQ(b.LoadSiluetaBitmap(Nodo("[ .ANI DESTELLO.MSB .VOL ( Cilindro [ .RADIO 12 .ALTURA 10 ] ) ]")), 0);
    ASSERT_NE(b.silueta, nullptr);
    EXPECT_EQ(b.modoSilueta, 1);
    EXPECT_EQ(b.silueta->visible, 1);
    EXPECT_EQ(b.silueta->sombreado, 0);
    EXPECT_EQ(b.silueta->dueno, -1);
    // The bitmap silhouette has its flash effect as soon as it is loaded, with no SetFlash call.
    EXPECT_NE(b.silueta->GetFlash(), nullptr);
    // A bad description, or none, leaves no silhouette behind.
    EXPECT_EQ(b.LoadSiluetaBitmap(Nodo("[ .ANI NOEXISTE.MSB .VOL ( Cilindro [ .RADIO 12 ] ) ]")), 1);
    EXPECT_EQ(b.silueta, nullptr);
    // Loads a good silhouette again so that the null description has something to remove.
    ASSERT_EQ(b.LoadSiluetaBitmap(Nodo("[ .ANI DESTELLO.MSB .VOL ( Cilindro [ .RADIO 12 .ALTURA 10 ] ) ]")), 0);
    EXPECT_EQ(b.LoadSiluetaBitmap(nullptr), 1);
    EXPECT_EQ(b.silueta, nullptr);
}

TEST_F(GraficosFlash, ElFlashSePreparaEnElGrafico2dYEnElDummy) {
    BichoZona b;
    // The zone is here so that a silhouette could be made; its absence below is then due to the 2D
    // graphic.
    b.SetZonaSeleccionMedidas(7, 30);
    auto* propio = CreaObjeto<RepresentacionObjeto>();
    auto* delDummy = CreaObjeto<RepresentacionObjeto>();
    ASSERT_EQ(propio->InitCilindro(0, 12.0f, 10.0f, "DESTELLO.MSB", 0), 0);
    ASSERT_EQ(delDummy->InitCilindro(0, 12.0f, 10.0f, "DESTELLO.MSB", 0), 0);
    Dummy dummy;
    dummy.animador2d = delDummy;
    b.animador2d = propio;
    b.dummy = &dummy;
    b.UpdateFlash();
    EXPECT_NE(propio->GetFlash(), nullptr);
    EXPECT_NE(delDummy->GetFlash(), nullptr);
    // The 2D graphic takes the flash: no silhouette is made from the zone.
    EXPECT_EQ(b.silueta, nullptr);
    // The test owns both graphics, so they are detached from the entity and the dummy before being
    // destroyed. Otherwise the destructors would run with pointers to freed objects.
    b.dummy = nullptr;
    b.animador2d = nullptr;
    dummy.animador2d = nullptr;
    DestruyeObjeto(delDummy);
    DestruyeObjeto(propio);
}

TEST_F(GraficosFlash, ElResaltadoLlegaACadaParteGraficaYSeApagaConModoCero) {
    enum class Parte { Grafico2d, Silueta, Dummy2d };
    const struct {
        Parte parte;
        const char* nombre;
    } casos[] = {{Parte::Grafico2d, "2d"}, {Parte::Silueta, "silueta"}, {Parte::Dummy2d, "dummy"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        BichoZona b;
        Dummy dummy;
        RepresentacionObjeto* grafico = nullptr;
        if (c.parte == Parte::Silueta) {
            ASSERT_EQ(b.LoadSiluetaBitmap(Nodo("[ .ANI DESTELLO.MSB .VOL ( Cilindro [ .RADIO 12 .ALTURA 10 ] ) ]")), 0);
        } else {
            grafico = CreaObjeto<RepresentacionObjeto>();
            ASSERT_EQ(grafico->InitCilindro(0, 12.0f, 10.0f, "DESTELLO.MSB", 0), 0);
            if (c.parte == Parte::Grafico2d) {
                b.animador2d = grafico;
            } else {
                dummy.animador2d = grafico;
                b.dummy = &dummy;
            }
        }
        b.UpdateFlash();
        RepresentacionObjeto* parte = grafico ? grafico : b.silueta;
        ASSERT_NE(parte, nullptr);
        ASSERT_NE(parte->GetFlash(), nullptr);
        // This reference points into the graphic part, so every check on it has to come before the
        // part is destroyed at the end of the case.
        const EfectoFlash& flash = *parte->GetFlash();

        // A steady warning flash: the step shows it and the part runs it in its colour.
        b.flagsFlash = 0x8;
        EXPECT_TRUE(b.UpdateVisibilidad());
        EXPECT_EQ(flash.GetTipo(), EfectoFlash::BRILLO);
        EXPECT_EQ(flash.color[0], 0);
        EXPECT_EQ(flash.color[1], 176);
        EXPECT_EQ(flash.color[2], 176);
        // The level rises by 4 a step, 4 and then 8. An effect restarted by the second step would
        // show 4 again.
        EXPECT_EQ(flash.GetNivel(), 4);
        EXPECT_TRUE(b.UpdateVisibilidad());
        EXPECT_EQ(flash.GetNivel(), 8) << "the same mode each frame does not restart it";

        // Mode 0 ends it at the next step.
        b.flagsFlash = 0;
        b.SetFlashGrafico(0);
        // Mode 0 stops the effect in a single step, with no fade, and the step returns false
        // because nothing is running any more.
        EXPECT_FALSE(b.StepFlashGraficos());
        EXPECT_EQ(flash.GetTipo(), EfectoFlash::NINGUNO);

        // Switched off, a running glow fades out over a few steps.
        b.SetColorFlashGrafico(200, 0, 0);
        b.SetFlashGrafico(3);
        EXPECT_TRUE(b.StepFlashGraficos());
        EXPECT_EQ(flash.color[0], 200);
        // Unlike mode 0, this resets the requested mode at once but lets the glow run down, so the
        // steps go on returning true for a while. The cap of 50 keeps an endless fade from hanging
        // the test.
        b.ClearFlashGrafico();
        EXPECT_EQ(b.modoFlashGrafico, 0u);
        int pasos = 0;
        while (b.StepFlashGraficos() && pasos < 50) pasos++;
        EXPECT_LT(pasos, 50);
        EXPECT_EQ(flash.GetTipo(), EfectoFlash::NINGUNO);

        b.dummy = nullptr;
        b.animador2d = nullptr;
        dummy.animador2d = nullptr;
        // In the silhouette case grafico is null, and ~BichoZona frees the part instead.
        DestruyeObjeto(grafico);
    }
}
