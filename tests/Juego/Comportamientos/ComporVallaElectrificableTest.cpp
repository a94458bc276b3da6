// The electrified fence: current from the fence list and the switch messages, shocks, cutting,
// access points, the arcs' timing and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/MundoPuerto.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporVallaElectrificable.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Mampara.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Three strips across x 0..100: the near side (y 0..30), the fence's own (30..70), the far side.
class VallasElectricas : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 30\nV 0 30\nV 100 70\nV 0 70\nV 100 100\n"
                                  "V 0 100\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 3 2 4 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 5 4 6 7 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        // One scenario name makes 0 the only valid .ESC; the first test relies on 4 being refused.
        mundo.nombresEscenarios = {"PRUEBA"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        gestores.puertas = std::make_unique<GestorPuertas>();
        // Only VALLA_VIVA is on the list of electrified fences. The manager has to be filled and
        // hung on the world before a fence is created, since that is where the fence finds its
        // current.
        ASSERT_EQ(gestores.puertas->LoadPostInit(Nodo("[ .VALLAS_ELECTRIFICADAS ( VALLA_VIVA ) ]")), 0);
        mundo.gestoresMapa = &gestores;
        cerca = tabla->GetSector(0)->FindPoligono(50, 20);
        tira = tabla->GetSector(0)->FindPoligono(50, 50);
        lejos = tabla->GetSector(0)->FindPoligono(50, 80);
        ASSERT_TRUE(cerca && tira && lejos);
        // Both entities stand on the same strip, so blocking or cutting through one shows in the
        // flags the other test fence sees.
        for (Bicho* b : {&viva, &muerta}) {
            b->poligono = tira;
            b->pos[0] = 50, b->pos[1] = 50;
        }
        RegistraBichos(mundo, {&viva, &muerta});
    }
    void TearDown() override {
        // The fence's selection zone belongs to its entity, which the world would release.
        for (Bicho* b : {&viva, &muerta}) {
            if (b->zonaSeleccion) RegistroVolumenes::Destruye(b->zonaSeleccion);
            b->zonaSeleccion = nullptr;
        }
        VaciaBichos(mundo);
        mundo.gestoresMapa = nullptr;
        mundo.gestorEscenarios = nullptr;
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // Makes a fence along the middle of the strip, from x 0 to 100 at y 50; resto adds further
    // fields to its text.
    void Crea(ComporVallaElectrificable& c, Bicho& b, const std::string& resto = "") {
        // An earlier fence in the same test may have left the shared strip blocked, so each new
        // one starts from open ground.
        tira->flags |= PoligonoSuelo::kTransitable;
        const std::string texto = "[ .ESC 0 .POS_A ( 0 50 0 ) .POS_B ( 100 50 0 ) .ANCHO 100 " + resto + " ]";
        ASSERT_EQ(c.Init(Nodo(texto.c_str())), 0);
        ASSERT_EQ(c.SetBicho(&b), 0);
        c.PostInit();
    }
    // A scene for the arcs and sparks.
    void ConEscena() {
        // Has to be called before Crea when a test needs arcs: they are already there once the
        // fence has been created.
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
        ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
        escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
        mundo.gestorEscenarios = &escenarios;
    }
    // Sends a message with an answer byte and returns it. The byte starts at 7, so a message that
    // leaves it alone cannot pass for an answer of 0 or 1.
    static int Envia(ComporVallaElectrificable& c, int32_t mensaje) {
        uint8_t r = 7;
        c.Mensaje(mensaje, reinterpret_cast<intptr_t>(&r));
        return r;
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* cerca = nullptr;
    PoligonoSuelo* tira = nullptr;
    PoligonoSuelo* lejos = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    GestoresMapa gestores;
    GestorEscenarios escenarios;
    Bicho viva{"VALLA_VIVA"};
    Bicho muerta{"VALLA_MUERTA"};
};

} // namespace

TEST_F(VallasElectricas, LaListaDeVallasLaElectrificaAunqueDigaQueNo) {
    ComporVallaElectrificable c;
    // The text says no current, yet the name is on the list, and the list wins.
    Crea(c, viva, ".ELECTRICA 0");
    EXPECT_TRUE(c.IsViva());
    EXPECT_EQ(viva.tipo, ComporVallaElectrificable::kTipo);
    EXPECT_EQ(viva.datosTipo, &c.GetDatos());
    EXPECT_TRUE(viva.flagsB & ComporVallaElectrificable::kFlagValla);
    EXPECT_TRUE(viva.flagsA & ComporVallaElectrificable::kFlagCortable);
    EXPECT_FALSE(tira->flags & PoligonoSuelo::kTransitable);
    // The selection zone is the fence's own screen, 90 high.
    auto* m = dynamic_cast<Mampara*>(viva.zonaSeleccion);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->alto, 90.0f);
    // The access points stand 10 off the middle, over the blocked strip on the open sides.
    const auto& d = c.GetDatos();
    // The middle is (50,50) and the strip runs from y 30 to 70, so 10 units off, at 60 or 40, is
    // still blocked ground. The points therefore end just past the edges, A on the left of the way
    // from POS_A to POS_B and B on the right.
    EXPECT_EQ(d.PuntoAccesoA.poligono, lejos);
    EXPECT_EQ(d.PuntoAccesoB.poligono, cerca);
    EXPECT_NEAR(d.PuntoAccesoA.x, 50, 1e-3);
    EXPECT_GT(d.PuntoAccesoA.y, 70);
    EXPECT_LT(d.PuntoAccesoA.y, 71);
    EXPECT_LT(d.PuntoAccesoB.y, 30);

    // Not listed, ELECTRICA without ELECTRIFICADA: it can carry current but does not yet.
    ComporVallaElectrificable e;
    Crea(e, muerta, ".ELECTRICA 1");
    EXPECT_FALSE(e.IsViva());
    // The scenario must exist.
    ComporVallaElectrificable x;
    EXPECT_EQ(x.Init(Nodo("[ .ESC 4 ]")), 1);
}

TEST_F(VallasElectricas, SoloSeCortaSinCorriente) {
    ComporVallaElectrificable c;
    Crea(c, viva);
    // Used while live, the fence refuses the cut: it stays whole and the strip stays closed.
    c.Mensaje(MSG_USADO, reinterpret_cast<intptr_t>(&muerta));
    EXPECT_EQ(c.GetDatos().Cortada, 0);
    EXPECT_FALSE(tira->flags & PoligonoSuelo::kTransitable);
    // Message 156 with 1 sets Avisada, which the cut further down must clear again.
    c.Mensaje(156, 1);
    EXPECT_EQ(c.GetDatos().Avisada, 1);

    struct Caso {
        int32_t mensaje;
        int respuesta;
        bool viva;
    } casos[] = {
        {MSG_APAGAR, 1, false},  {MSG_APAGAR, 1, false}, {MSG_ENCENDER, 1, true},
        {MSG_ENCENDER, 1, true}, {MSG_APAGAR, 1, false},
    };
    // Switching to the state it already has is answered with 1 as well, so a repeated message
    // counts as done.
    for (const Caso& k : casos) {
        EXPECT_EQ(Envia(c, k.mensaje), k.respuesta) << k.mensaje;
        EXPECT_EQ(c.IsViva(), k.viva) << k.mensaje;
    }
    // No answer byte: the state changes all the same.
    c.Mensaje(MSG_ENCENDER, 0);
    EXPECT_TRUE(c.IsViva());
    c.Mensaje(MSG_APAGAR, 0);
    EXPECT_FALSE(c.IsViva());

    // Set by hand so that the cut has something to clear.
    viva.flagsB |= ComporVallaElectrificable::kFlagAlambrada;
    // With the current off the same message goes through. The cut reopens the strip and takes away
    // both the warning and the flag that lets the fence be cut.
    c.Mensaje(MSG_USADO, reinterpret_cast<intptr_t>(&muerta));
    EXPECT_EQ(c.GetDatos().Cortada, 1);
    EXPECT_EQ(c.GetDatos().Avisada, 0);
    EXPECT_TRUE(tira->flags & PoligonoSuelo::kTransitable);
    EXPECT_FALSE(viva.flagsB & ComporVallaElectrificable::kFlagAlambrada);
    EXPECT_FALSE(viva.flagsA & ComporVallaElectrificable::kFlagCortable);

    // Without ELECTRICA no message gives it current.
    ComporVallaElectrificable e;
    Crea(e, muerta);
    // This fence is neither listed nor marked ELECTRICA, so switching on is answered 0 and changes
    // nothing. Switching off still gets 1, because it is off already.
    EXPECT_EQ(Envia(e, MSG_ENCENDER), 0);
    EXPECT_FALSE(e.IsViva());
    EXPECT_EQ(Envia(e, MSG_APAGAR), 1);
    EXPECT_FALSE(e.Descarga(&viva));
}

TEST_F(VallasElectricas, LosArcosArdenTresTicksYDuermenElPeriodoSorteado) {
    ConEscena();
    ComporVallaElectrificable c;
    Crea(c, viva);
    ASSERT_TRUE(c.HayArcos());
    const auto& arcos = c.GetArcos();
    ASSERT_EQ(arcos.size(), 5u);
    // The sleeping time is drawn between 75 and 250 ticks. It can't be predicted, so everything
    // after this is measured against the value drawn.
    const int32_t t = arcos[0].ticksOff;
    EXPECT_GE(t, 75);
    EXPECT_LE(t, 250);
    for (int32_t i = 0; i < 5; i++) {
        EXPECT_EQ(arcos[size_t(i)].ticksOff, t);
        EXPECT_EQ(arcos[size_t(i)].ticksOn, 3);
        // All five arcs share the same period, but each starts 2 ticks after the one before: with
        // t = 100 the counters are 100, 102, 104, 106 and 108.
        EXPECT_EQ(arcos[size_t(i)].contador, t + 2 * i) << i;
        EXPECT_EQ(arcos[size_t(i)].encendido, 0);
    }
    // The first arc lights after t ticks, burns 3, then sleeps t; the last one 8 ticks behind.
    int32_t tick = 0;
    // Runs the fence until arc i reaches the wanted state and returns the ticks since the count
    // was last reset, not since the previous call. The limit of 1000 ends the loop if an arc never
    // changes; the longest wait here is 2 * 250 + 3 = 503.
    auto Hasta = [&](size_t i, uint8_t encendido) {
        while (arcos[i].encendido != encendido && tick < 1000) c.Update(), tick++;
        return tick;
    };
    // With t = 100 the first arc lights at tick 100, goes out at 103 and lights again at 203.
    EXPECT_EQ(Hasta(0, 1), t);
    EXPECT_EQ(Hasta(0, 0), t + 3);
    EXPECT_EQ(Hasta(0, 1), 2 * t + 3);
    tick = 0;
    ComporVallaElectrificable e;
    // Off the list, a fence needs both ELECTRICA and ELECTRIFICADA to start live.
    Crea(e, muerta, ".ELECTRICA 1 .ELECTRIFICADA 1");
    ASSERT_TRUE(e.HayArcos());
    const auto& otros = e.GetArcos();
    while (otros[4].encendido == 0 && tick < 1000) e.Update(), tick++;
    // The fifth arc has the largest head start to wait out, 2 * 4 = 8 ticks on top of the period.
    EXPECT_EQ(tick, otros[4].ticksOff + 8);

    // A shock on a live fence makes sparks; a dead one does nothing.
    EXPECT_TRUE(c.Descarga(&muerta));
    EXPECT_TRUE(c.HayChispas());
    c.Mensaje(MSG_APAGAR, 0);
    EXPECT_FALSE(c.Descarga(&muerta));
}

TEST_F(VallasElectricas, ElBloqueGuardadoVuelveIgualYElDanadoSeRechaza) {
    ComporVallaElectrificable c;
    Crea(c, viva);
    // Gives Avisada a value other than the 0 a new fence has, so that the load has something to
    // prove.
    c.Mensaje(156, 1);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    ComporVallaElectrificable d;
    // The second fence has had no Init and no SetBicho; its entity, current, ends and access
    // points all come from the block.
    auto r = Lector(a);
    ASSERT_EQ(d.Serializa(0, r.get()), 0) << r->GetError();
    // Nothing may be left over: the load has to read exactly as many bytes as the save wrote.
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_EQ(viva.datosTipo, &d.GetDatos());
    EXPECT_TRUE(d.IsViva());
    EXPECT_EQ(d.GetDatos().Avisada, 1);
    // The very same polygon object, so the reference was found again in the sector table.
    EXPECT_EQ(d.GetDatos().PuntoAccesoA.poligono, lejos);
    EXPECT_EQ(d.GetDatos().POS_B[0], 100.0f);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(d.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    // Cuts the block at each length from 1 byte to one short of the whole. Each must be refused
    // and leave the fence inactive, wherever the data ends.
    for (size_t n = 1; n < a.size(); n++) {
        ComporVallaElectrificable e;
        auto corto = Lector(std::vector<uint8_t>(a.begin(), a.begin() + std::ptrdiff_t(n)));
        EXPECT_NE(e.Serializa(0, corto.get()), 0) << n;
        EXPECT_FALSE(e.IsActivo()) << n;
    }
}

TEST_F(MundoPuerto, LaVallaDelPatioEstaVivaPorLaLista) {
    // The queues are applied before the entity is looked up by name.
    mundo.AplicaColas();
    Bicho* v = mundo.FindBicho("VALLA_ELECTRICA");
    ASSERT_NE(v, nullptr);
    auto* c = dynamic_cast<ComporVallaElectrificable*>(v->GetComportamiento());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetDatos().ELECTRICA, 1);
    EXPECT_TRUE(c->IsViva());
    ASSERT_NE(v->poligono, nullptr);
    EXPECT_FALSE(v->poligono->flags & PoligonoSuelo::kTransitable);
    // Both sides of the fence can be reached.
    for (const PosMundo* p : {&c->GetDatos().PuntoAccesoA, &c->GetDatos().PuntoAccesoB}) {
        ASSERT_NE(p->poligono, nullptr);
        EXPECT_TRUE(p->poligono->flags & PoligonoSuelo::kTransitable);
    }
    // Its graphic: an outline 8 wide along the 80 units from POS_A, standing until cut.
    RepresentacionObjeto* g = v->animador2d;
    ASSERT_NE(g, nullptr);
    // Four vertices are eight floats, x and y in turn; checking the count first keeps the loop
    // below within the array.
    ASSERT_EQ(g->numVertices, 4);
    // Relative to the graphic's position: 80 along the fence and 4 to each side of its line.
    const std::vector<float> contorno = {0, -4, 80, -4, 80, 4, 0, 4};
    for (size_t i = 0; i < contorno.size(); i++) EXPECT_NEAR(g->vertices[i], contorno[i], 1e-4f) << i;
    EXPECT_FLOAT_EQ(g->pos[0], 270);
    EXPECT_FLOAT_EQ(g->pos[1], 145);
    EXPECT_FLOAT_EQ(g->altura, 90);
    EXPECT_EQ(g->secuencia, 0);
    // Live, a cut is refused; dead, it cuts and shows "CORTADA".
    v->NotifyEvento(MSG_USADO, 0);
    // Here the messages go through the entity instead of straight to the component, and with no
    // user given; the outcome is the same as in the tests above.
    EXPECT_EQ(c->GetDatos().Cortada, 0);
    v->NotifyEvento(MSG_APAGAR, 0);
    v->NotifyEvento(MSG_USADO, 0);
    EXPECT_EQ(c->GetDatos().Cortada, 1);
    // The graphic moves from sequence 0, standing, to 1 at the same moment as the strip opens.
    EXPECT_EQ(g->secuencia, 1);
    EXPECT_TRUE(v->poligono->flags & PoligonoSuelo::kTransitable);
}
