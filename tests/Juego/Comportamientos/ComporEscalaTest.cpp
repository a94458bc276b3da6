// Ladders: the fixed ladder's edge pair and points, the kinds' types and flags, occupancy, sheet
// counts, the saved block, and the ladder access entity.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TipoAproximacion.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ListasMundo.h"
#include "Juego/Volumenes/VolumenesDatos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Set on both halves of an edge pair while a ladder holds it. The tests read it on an edge and its
// twin, because a pair with one closed half would look different from each floor.
constexpr uint32_t kCerrada = AristaPoligono::kPuertaCerrada;

// Records which ladders the path tools were told about.
struct AvisosRegistrados : AvisosCaminos {
    // Keeps each call in order, repeats included, so comparing the whole vector catches a missing
    // notice as well as a doubled one.
    void AvisaPuertaTodos(const Bicho* b) override { avisadas.push_back(b); }
    std::vector<const Bicho*> avisadas;
};

// A high floor (x 0..100, height 100) beside a low one (x 100..200, height 0), with the door
// manager and the per-polygon register of a loaded world.
class EscalaMundo : public PruebaNodosMsb {
protected:
    // The base fixture goes first, then the floors, then the world that points at them. The global
    // world is swapped last, with the previous one kept in anterior for TearDown. Both entities
    // are registered at the end, once g_Mundo already names this world.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Vertices are numbered from 0 in the order given. The two polygons share vertices 1 and
        // 2, so their common edge is the line x = 100 from y = 0 to y = 100, and that is the edge
        // pair the ladders close. The other borders belong to a single polygon and have no twin.
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                                  "POLIGONO 0 1 2 3 ALTURA 100 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 4 5 2 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        alto = tabla->GetSector(0)->GetPoligono(0);
        bajo = tabla->GetSector(0)->GetPoligono(1);
        // aristaBajo is the low floor's half of the shared edge and its gemela is the high floor's
        // half. The tests name the upper edge through the twin throughout, so a null twin has to
        // stop the setup here.
        aristaBajo = bajo->FindAristaHacia(alto);
        ASSERT_TRUE(aristaBajo && aristaBajo->gemela);
        gestores.listaB = std::make_unique<ListaMundoB>();
        gestores.listaC = std::make_unique<ListaMundoC>();
        ASSERT_EQ(gestores.listaB->Init(), 0);
        ASSERT_EQ(gestores.listaC->Init(), 0);
        mundo.gestoresMapa = &gestores;
        mundo.tablaSectores = tabla.get();
        mundo.cargado = 1;
        mundo.nombresEscenarios = {"PRUEBA"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        SetAvisosCaminos(&avisos);
        OlvidaLimitesInventario();
        // acceso is registered under the name a ladder called ES_PRUEBA gives its upper access.
        // With that name taken the ladder does not build one, so a test that wants the built
        // accesses must empty the world and register escala alone.
        RegistraBichos(mundo, {&escala, &acceso});
    }
    // The ladder is detached while the world, the floors and the notice receiver are still in
    // place, because detaching opens edges and reports to the path tools. A test may have detached
    // it already, hence the check on GetBicho. The globals are put back after that, so nothing
    // outside keeps a pointer into this fixture.
    void TearDown() override {
        if (c && c->GetBicho()) c->QuitaBicho();
        // Cleared even when c is empty or already detached: a test may have linked a component of
        // its own that lived on its stack and is gone by now.
        escala.compor = nullptr;
        // Accesses built by a ladder belong to the world and are queued for deletion. The
        // fixture's acceso shares one of these names but is a plain member, so it must be left out
        // or it would be deleted twice.
        for (const char* t : {"EU_ES_PRUEBA", "ED_ES_PRUEBA"})
            if (Bicho* b = mundo.FindBicho(t, 0); b && b != &acceso) mundo.AddBichoABorrar(b);
        mundo.BorraBichosPendientes();
        VaciaBichos(mundo);
        LiberaPartesCreadas(escala);
        SetAvisosCaminos(nullptr);
        g_Mundo = anterior;
        mundo.cargado = 0;
        mundo.tablaSectores = nullptr;
        mundo.gestoresMapa = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // A ladder from its description, attached and set up.
    ComporEscala& Crea(const char* texto) {
        // Assigning c destroys the ladder made before it, so a test that creates several must call
        // QuitaBicho on each one first and must not use the old reference afterwards. PostInit
        // comes last, when the owner and its compor link are both set. The checks are EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        c = std::make_unique<ComporEscala>();
        EXPECT_EQ(c->Init(Nodo(texto)), 0);
        EXPECT_EQ(c->SetBicho(&escala), 0);
        escala.compor = c.get();
        c->PostInit();
        return *c;
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* alto = nullptr;
    PoligonoSuelo* bajo = nullptr;
    AristaPoligono* aristaBajo = nullptr;
    GestoresMapa gestores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    AvisosRegistrados avisos;
    Bicho escala{"ES_PRUEBA"};
    Bicho acceso{"EU_ES_PRUEBA"};
    std::unique_ptr<ComporEscala> c;
};

// Both points lie at y = 50, 10 units to either side of the shared edge at x = 100, with heights
// equal to those of their floors. The line between them therefore crosses exactly that edge.
constexpr const char* kFija = "[ .PUNTOALTO ( 90 50 100 ) .PUNTOBAJO ( 110 50 0 ) ]";

} // namespace

TEST_F(EscalaMundo, FijaCierraSuParDeAristasYColocaSusPuntos) {
    ComporEscala& e = Crea(kFija);
    const RegistroEscala& r = e.registro;
    EXPECT_EQ(escala.tipo, uint32_t(TPB_ESCALA));
    EXPECT_TRUE(escala.flagsB & ComporEscala::kEscalaEnUso);
    EXPECT_EQ(r.poligonoArriba, alto);
    EXPECT_EQ(r.poligonoAbajo, bajo);
    EXPECT_EQ(r.aristaAbajo, aristaBajo);
    EXPECT_EQ(r.aristaArriba, aristaBajo->gemela);
    for (const AristaPoligono* a : {r.aristaAbajo, r.aristaArriba}) {
        EXPECT_TRUE(a->flags & kCerrada);
        EXPECT_EQ(a->escala, &escala);
    }
    // The line between the two points crosses the edge at x = 100: 12 into the low floor, 10 into
    // the high one; the entity stands just inside the low floor, facing the wall.
    EXPECT_NEAR(r.puntoAbajo[0], 112, 1e-3);
    EXPECT_NEAR(r.puntoAbajo[2], 0, 1e-3);
    EXPECT_NEAR(r.puntoArriba[0], 90, 1e-3);
    EXPECT_NEAR(r.puntoArriba[2], 100, 1e-3);
    // The height is the difference between the two points, 100 - 0.
    EXPECT_NEAR(r.altura, 100, 1e-3);
    EXPECT_NEAR(escala.pos[0], 100.2f, 1e-3);
    EXPECT_NEAR(escala.pos[1], 50, 1e-3);
    EXPECT_EQ(escala.poligono, bajo);
    EXPECT_TRUE(escala.flagsD & ComporEscala::kPosicionFija);
    // The path search and the approach queries read the same record.
    const auto* camino = dynamic_cast<const DatosEscala*>(escala.datosTipo);
    // datosTipo is a base pointer to a record that has both DatosEscala and DatosAcceso as bases,
    // so dynamic_cast can reach either view. Index 0 of the paired arrays is the low side and
    // index 1 the high side.
    ASSERT_NE(camino, nullptr);
    EXPECT_EQ(camino->poligonos[0], bajo);
    EXPECT_EQ(camino->poligonos[1], alto);
    EXPECT_EQ(camino->aristas[0], aristaBajo);
    EXPECT_NEAR(camino->longitud, 100, 1e-3);
    EXPECT_EQ(camino->bloqueada, 0);
    const auto* vista = dynamic_cast<const DatosAcceso*>(escala.datosTipo);
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(vista->poligonoAcceso, bajo);
    EXPECT_NEAR(vista->puntoAcceso[0], 112, 1e-3);

    // Detached: the pair opens, the path tools are told, the edges and the entity forget it.
    e.QuitaBicho();
    EXPECT_FALSE(aristaBajo->flags & kCerrada);
    EXPECT_FALSE(aristaBajo->gemela->flags & kCerrada);
    EXPECT_EQ(aristaBajo->escala, nullptr);
    EXPECT_EQ(aristaBajo->gemela->escala, nullptr);
    // One notice for the whole pair, not one per edge. The list has been filling since SetUp, so
    // this also shows that attaching the ladder and closing the edges sent none.
    EXPECT_EQ(avisos.avisadas, std::vector<const Bicho*>{&escala});
    EXPECT_EQ(escala.tipo, 0u);
    EXPECT_EQ(escala.datosTipo, nullptr);
    EXPECT_FALSE(escala.flagsB & ComporEscala::kEscalaEnUso);
}

// A fixed ladder needs a floor under both ends. The floors cover y from 0 to 100 and x from 0 to
// 200, so a bottom at y = 500 or a top at x = -50 finds none and the ladder turns itself inactive.
TEST_F(EscalaMundo, FijaSinSueloOApagadaNoCierraNada) {
    struct Caso {
        const char* texto;
        bool activada;
        bool poligonos;
    } casos[] = {
        {"[ .PUNTOALTO ( 90 50 100 ) .PUNTOBAJO ( 110 500 0 ) ]", false, false}, // bottom on no floor
        {"[ .PUNTOALTO ( -50 50 100 ) .PUNTOBAJO ( 110 50 0 ) ]", false, false}, // top on no floor
        {"[ .ACTIVADA 0 .PUNTOALTO ( 90 50 100 ) .PUNTOBAJO ( 110 50 0 ) ]", false, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        ComporEscala& e = Crea(k.texto);
        EXPECT_EQ(e.activada != 0, k.activada);
        // A failed search leaves no lower polygon even in the second case, where the bottom point
        // is on a good floor. A ladder switched off in its description still resolves its polygons
        // and merely leaves the pair open, so a null polygon and an inactive ladder are different
        // states.
        EXPECT_EQ(e.registro.poligonoAbajo != nullptr, k.poligonos);
        EXPECT_FALSE(aristaBajo->flags & kCerrada);
        EXPECT_FALSE(aristaBajo->gemela->flags & kCerrada);
        EXPECT_FALSE(gestores.listaC->Contiene(&escala));
        e.QuitaBicho();
    }
}

// The starting bits are chosen against the expected result. AUTOMATICA and ACCESO_ESCOTILLA start
// with both bits set and must clear them; the other rows start with none and must set the one they
// own. PORTATIL together with ACCESO_ESCOTILLA yields the sheet type, the same as SABANA.
TEST_F(EscalaMundo, CadaClaseDaSuTipoYSusMarcas) {
    // Each kind sets or clears only its own bits: the owner starts with both bits set ("puestas")
    // or with neither.
    struct Caso {
        const char* texto;
        bool puestas;
        uint32_t tipo;
        bool enUso, transportable, usable;
    } casos[] = {
        {"[ ]", false, TPB_ESCALA, true, false, true},
        {"[ .AUTOMATICA 1 ]", true, TPB_ESCALA, false, false, false},
        {"[ .ACCESO_ESCOTILLA 1 ]", true, TPB_ESCALA, false, false, true},
        {"[ .PORTATIL 1 ]", false, TPB_ESCALA_ENROLLABLE, false, true, false},
        {"[ .PORTATIL 1 .ACCESO_ESCOTILLA 1 ]", false, TPB_ESCALA_SABANA, false, true, false},
        {"[ .SABANA 1 ]", false, TPB_ESCALA_SABANA, false, true, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        escala.flagsB = k.puestas ? ComporEscala::kEscalaEnUso : 0;
        escala.flagsC = k.puestas ? ComporEscala::kEscalaTransportable : 0;
        ComporEscala& e = Crea(k.texto);
        EXPECT_EQ(escala.tipo, k.tipo);
        EXPECT_EQ((escala.flagsB & ComporEscala::kEscalaEnUso) != 0, k.enUso);
        EXPECT_EQ((escala.flagsC & ComporEscala::kEscalaTransportable) != 0, k.transportable);
        // usable is kept apart from the in-use bit: the hatch ladder is usable with kEscalaEnUso
        // clear, so neither can be derived from the other.
        EXPECT_EQ(e.registro.usable != 0, k.usable);
        e.QuitaBicho();
        EXPECT_EQ(escala.flagsB & ComporEscala::kEscalaEnUso, 0u);
        EXPECT_EQ(escala.flagsC & ComporEscala::kEscalaTransportable, 0u);
    }
}

// The ladder may be carried while all its counters are zero. Adding an occupant clears the bit,
// and a removal sets it again once nobody is left, whichever counter was the last to empty.
TEST_F(EscalaMundo, LosOcupantesNoBajanDeCeroYLiberanLaPortatil) {
    ComporEscala& e = Crea("[ .PORTATIL 1 ]");
    const uint32_t bit = ComporEscala::kEscalaTransportable;
    e.AddOcupanteA();
    e.AddOcupanteC();
    EXPECT_FALSE(escala.flagsC & bit);
    e.RemoveOcupanteA();
    EXPECT_FALSE(escala.flagsC & bit); // C is still on it
    e.RemoveOcupanteC();
    EXPECT_TRUE(escala.flagsC & bit);
    // The bit is cleared by hand so the next call has something to restore. The removal finds
    // counter A at 0, leaves it there instead of going to -1, and still works out the bit again
    // from the counters.
    escala.flagsC &= ~bit;
    e.RemoveOcupanteA();
    EXPECT_EQ(e.registro.ocupado[0], 0);
    EXPECT_TRUE(escala.flagsC & bit);
    // The approach queries see the counters.
    e.AddOcupanteB();
    const auto* vista = dynamic_cast<const DatosAcceso*>(escala.datosTipo);
    ASSERT_NE(vista, nullptr);
    EXPECT_TRUE(vista->IsOcupado());
}

TEST_F(EscalaMundo, LasSabanasSeCuentanEntreUnoYElLimite) {
    ParametrosPrueba parametros;
    // The limit has to be in place before a ladder is created, since the count is already clamped
    // when Crea returns.
    ASSERT_TRUE(parametros.Escribe("( MAXSABANASESCALA INT 4 ) ( LONGITUD_SABANA FLOAT 80.0 )"));
    struct Caso {
        const char* texto;
        int32_t unidades;
    } casos[] = {{"[ .SABANA 1 .NUMUNIDADES 0 ]", 1},
                 {"[ .SABANA 1 .NUMUNIDADES 2 ]", 2},
                 {"[ .SABANA 1 .NUMUNIDADES 9 ]", 4},
                 {"[ .SABANA 1 ]", 1}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        ComporEscala& e = Crea(k.texto);
        EXPECT_EQ(e.registro.numUnidades, k.unidades);
        EXPECT_FLOAT_EQ(e.registro.longitudSabana, 80.0f);
        char texto[32] = {};
        ASSERT_TRUE(e.GetTextoInfo(texto, sizeof texto));
        // The count and the limit follow the fixed prefix with nothing in between, so two sheets
        // out of four read as a tab and then 9992/4.
        EXPECT_EQ(std::string(texto), "\t999" + std::to_string(k.unidades) + "/4");
        e.QuitaBicho();
    }
    char texto[32] = "x";
    // A ladder that is no sheet rope has no such text. It returns false and leaves the caller's
    // buffer as it was, which the x put there beforehand shows.
    EXPECT_FALSE(Crea(kFija).GetTextoInfo(texto, sizeof texto));
    EXPECT_STREQ(texto, "x");
}

// Serializa writes with 1 and reads with 0, and returns 0 on success. The block is written while
// the ladder is attached and occupied; the ladder is then detached so that the edges are open and
// the load has to close them itself.
TEST_F(EscalaMundo, ElBloqueGuardadoVuelveIgualYCierraElParAlCargar) {
    ComporEscala& e = Crea(kFija);
    e.AddOcupanteB();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(e.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    e.QuitaBicho();
    ASSERT_FALSE(aristaBajo->flags & kCerrada);

    // SetBicho is never called on this copy: reading the block finds the owner again and attaches
    // to it, and PostCargaPartida finishes the work. Both calls are needed before the state below
    // is checked.
    ComporEscala copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    copia.PostCargaPartida();
    escala.compor = &copia;
    EXPECT_EQ(escala.tipo, uint32_t(TPB_ESCALA));
    EXPECT_EQ(copia.registro.aristaAbajo, aristaBajo);
    EXPECT_EQ(copia.registro.poligonoArriba, alto);
    EXPECT_EQ(copia.registro.ocupado[1], 1);
    EXPECT_NEAR(copia.registro.altura, 100, 1e-3);
    EXPECT_TRUE(aristaBajo->flags & kCerrada);
    EXPECT_EQ(aristaBajo->escala, &escala);
    StreamGrabacionEscritura w2(256, 256);
    // Writing the loaded copy again must give the same bytes, which also covers the saved fields
    // that have no check of their own here.
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // copia is a local while the entity and the edges outlive it, so it has to let go of them
    // before the bad blocks attach other ladders to the same entity.
    copia.QuitaBicho();

    // The unroll state, the counters and the sheet count are checked; a bad one fails the load.
    void (*const danos[])(ComporEscala&) = {
        [](ComporEscala& m) { m.estadoDesenrollado = 7; },
        [](ComporEscala& m) { m.temporizador = -1; },
        [](ComporEscala& m) { m.registro.ocupado[2] = -1; },
        [](ComporEscala& m) { m.registro.numUnidades = -3; },
    };
    // The bound is written out and has to follow the number of entries in danos. Each entry spoils
    // one field of an otherwise fresh ladder, so a failed load points to that field alone.
    for (int k = 0; k < 4; k++) {
        ComporEscala mala;
        mala.Init(nullptr);
        mala.SetBicho(&escala);
        danos[k](mala);
        SCOPED_TRACE(k);
        StreamGrabacionEscritura wm(256, 256);
        // Writing does not check the values and returns 0 even with a bad one. The checks belong
        // to reading, which returns 1 and leaves the component inactive.
        ASSERT_EQ(mala.Serializa(1, &wm), 0);
        mala.QuitaBicho();
        ComporEscala otra;
        auto lr = Lector(BytesEscritos(wm));
        EXPECT_EQ(otra.Serializa(0, lr.get()), 1);
        EXPECT_FALSE(otra.IsActivo());
    }
}

TEST_F(EscalaMundo, ElAccesoSeRegistraEnSuPoligonoYLlevaAlOtroLado) {
    ComporAccesoEscala a;
    const float pos[3] = {50, 50, 100};
    a.Init(nullptr);
    // The access data is given before SetBicho, because attaching is what enters the entity in the
    // register of the polygon named here. The leading 1 marks the access for the way up; the side
    // it leads to comes out as 0, the low side.
    a.SetAcceso(1, pos, 0x1000, alto, &escala);
    ASSERT_EQ(a.SetBicho(&acceso), 0);
    EXPECT_EQ(acceso.tipo, uint32_t(TPB_ACCESOESCALA));
    EXPECT_TRUE(acceso.flagsB & ComporAccesoEscala::kAccesoEscala);
    ListaEnlazada<Bicho*>* registro = mundo.FindRegistroPoligono(alto);
    ASSERT_NE(registro, nullptr);
    EXPECT_TRUE(registro->Contiene(&acceso));
    const auto* d = dynamic_cast<const DatosAccesoEscala*>(acceso.datosTipo);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->escala, &escala);
    EXPECT_EQ(d->lado, 0); // the upper access leads down
    // The generic view of the record returns the ladder, not the access entity, so a caller that
    // knows nothing of accesses still arrives at the ladder.
    EXPECT_EQ(acceso.datosTipo->GetObjeto(), &escala);

    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(a.Serializa(1, &w), 0);
    a.QuitaBicho();
    // Leaving takes the entity out of the polygon's register. The block was written before this,
    // while the access was still attached, and that is what allows the copy below to attach itself
    // on reading.
    EXPECT_FALSE(registro->Contiene(&acceso));
    EXPECT_EQ(acceso.tipo, 0u);
    EXPECT_FALSE(acceso.flagsB & ComporAccesoEscala::kAccesoEscala);

    ComporAccesoEscala copia;
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    // The polygon and the ladder come back as the same live objects, although the copy was never
    // given either of them.
    EXPECT_EQ(copia.datosAcceso.poligono, alto);
    EXPECT_EQ(copia.datosAcceso.escala, &escala);
    EXPECT_EQ(copia.datosAcceso.angulo, 0x1000u);
    EXPECT_EQ(copia.datosAcceso.lado, 0);
    EXPECT_EQ(acceso.tipo, uint32_t(TPB_ACCESOESCALA));
    // copia is not detached in this test, so the entity's data pointer is cleared by hand before
    // copia goes out of scope.
    acceso.datosTipo = nullptr;
}

TEST_F(EscalaMundo, CadaDestinoTieneSuAccesoUnaVez) {
    // The world is emptied to free the name EU_ES_PRUEBA held by the fixture's acceso; otherwise
    // the upper access would not be built.
    VaciaBichos(mundo);
    RegistraBichos(mundo, {&escala});
    ComporEscala& e = Crea("[ .PUNTOALTO ( 90 50 100 ) .PUNTOBAJO ( 110 50 0 )"
                           " .DESTINO_SUBIDA [ .XYZ ( 50 50 100 ) .ESC PRUEBA .ANGULO_SUBIDA 90 ]"
                           " .DESTINO_BAJADA [ .XYZ ( 150 50 0 ) .ESC PRUEBA .ANGULO_BAJADA 0 ] ]");
    // New entities wait in the world's queues, so the accesses can be looked up by name and
    // counted after the queues have been applied.
    mundo.AplicaColas();
    EXPECT_EQ(e.registro.destinoSubida.poligono, alto);
    EXPECT_EQ(e.registro.destinoBajada.poligono, bajo);
    EXPECT_NEAR(e.registro.puntoSalidaArriba[2], 50, 1e-3);
    struct Caso {
        const char* token;
        PoligonoSuelo* poligono;
        float x;
        uint32_t angulo;
        uint8_t subida, lado;
    } casos[] = {{"EU_ES_PRUEBA", alto, 50, 0x40000000u, 1, 0}, {"ED_ES_PRUEBA", bajo, 150, 0, 0, 1}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.token);
        Bicho* a = mundo.FindBicho(k.token, 0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->tipo, uint32_t(TPB_ACCESOESCALA));
        EXPECT_EQ(a->poligono, k.poligono);
        EXPECT_NEAR(a->pos[0], k.x, 1e-3);
        // Compared as doubles, which hold 32-bit values exactly and avoid unsigned wrap-around in
        // the difference. The margin of 64 units is a tiny part of a degree.
        EXPECT_NEAR(double(a->angulo), double(k.angulo), 64.0);
        EXPECT_NE(a->zonaSeleccion, nullptr);
        const auto* d = dynamic_cast<const RegistroAccesoEscala*>(a->datosTipo);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->subida, k.subida);
        EXPECT_EQ(d->lado, k.lado);
        EXPECT_EQ(d->escala, &escala);
        ListaEnlazada<Bicho*>* registro = mundo.FindRegistroPoligono(k.poligono);
        ASSERT_NE(registro, nullptr);
        EXPECT_TRUE(registro->Contiene(a));
    }
    // The path search leaves the edge to the accesses: both sides lead to their destinations.
    const auto* camino = dynamic_cast<const DatosEscala*>(escala.datosTipo);
    ASSERT_NE(camino, nullptr);
    EXPECT_EQ(camino->alternativas[0], bajo);
    EXPECT_EQ(camino->alternativas[1], alto);

    // A second ladder of the same name finds the names taken and builds nothing more.
    const int32_t antes = mundo.bichos.miembros.GetNumElementos();
    e.QuitaBicho();
    Crea("[ .PUNTOALTO ( 90 50 100 ) .PUNTOBAJO ( 110 50 0 )"
         " .DESTINO_SUBIDA [ .XYZ ( 50 50 100 ) .ESC PRUEBA ] ]");
    mundo.AplicaColas();
    EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), antes);
}

// The ladder's name has 30 characters and the ED_ prefix makes 33. Cutting to 31 drops the last
// two, Z and 0, so the access is found under a name ending in XY.
TEST_F(EscalaMundo, ElNombreDelAccesoSeCortaA31Caracteres) {
    Bicho larga{"ES_ABCDEFGHIJKLMNOPQRSTUVWXYZ0"};
    RegistraBichos(mundo, {&larga});
    ComporEscala e;
    ASSERT_EQ(e.Init(Nodo("[ .PUNTOALTO ( 90 50 100 ) .PUNTOBAJO ( 110 50 0 )"
                          " .DESTINO_BAJADA [ .XYZ ( 150 50 0 ) .ESC PRUEBA ] ]")),
              0);
    ASSERT_EQ(e.SetBicho(&larga), 0);
    larga.compor = &e;
    e.PostInit();
    mundo.AplicaColas();
    Bicho* a = mundo.FindBicho("ED_ES_ABCDEFGHIJKLMNOPQRSTUVWXY", 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::strlen(a->GetNombreToken()), 31u);
    // TearDown knows just the two ES_PRUEBA access names, so this test deletes its own access. The
    // ladder's entity is a local and has to leave the world's lists before it is destroyed.
    e.QuitaBicho();
    larga.compor = nullptr;
    mundo.AddBichoABorrar(a);
    mundo.BorraBichosPendientes();
    QuitaBicho(mundo, &larga);
}

namespace {

// A character that hears the ladder's messages.
struct OyenteEscala : Compor {
    // Stores the message number and ignores the argument. Order and repeats are kept, so a notice
    // sent twice shows up in the comparisons.
    void Mensaje(int32_t e, intptr_t) override { oidos.push_back(e); }
    std::vector<int32_t> oidos;
};

// Ticks the ladder until its swing ends; the number of ticks taken (-1 when it never ends).
int32_t AcabaBalanceoEscala(ComporEscala& e) {
    // Ticks first and looks afterwards, so a ladder already at rest gives 1 and not 0. A positive
    // result alone does not prove that a swing ran, which is why the callers check the start
    // separately. The bound turns an endless swing into a failed test instead of a hang.
    for (int32_t i = 1; i <= 1000; i++) {
        e.Update();
        if (e.estadoDesenrollado == ComporEscala::QUIETA) return i;
    }
    return -1;
}

bool EnListaEscala(Mundo& m, Bicho* b, uint32_t lista) { return m.GetListaCategoria(lista)->EstaPresente(b); }

} // namespace

TEST_F(EscalaMundo, LaPortatilSeApoyaSeDespliegaYVuelveAlRecogerse) {
    ComporEscala& e = Crea("[ .PORTATIL 1 ]");
    const RegistroEscala& r = e.registro;
    // Against the high floor's edge at y = 30: the top 10 into the high floor, the foot 12 into
    // the low one, the entity just inside the low floor.
    ArgsEscalaPared args{aristaBajo->gemela, {100, 30, 0}, 0};
    // The arguments travel as an address in the message value, so args has to live until the call
    // returns. The edge handed over is the high floor's half, and the low side is reached through
    // its twin.
    e.Mensaje(MSG_ESCALA_CONTRA_PARED, reinterpret_cast<intptr_t>(&args));
    EXPECT_NEAR(r.puntoArriba[0], 90, 1e-3);
    EXPECT_NEAR(r.puntoArriba[2], 100, 1e-3);
    EXPECT_NEAR(r.puntoAbajo[0], 112, 1e-3);
    EXPECT_NEAR(r.puntoAbajo[1], 30, 1e-3);
    EXPECT_NEAR(escala.pos[0], 100.01f, 1e-3);
    EXPECT_EQ(escala.poligono, bajo);
    EXPECT_EQ(r.aristaAbajo, aristaBajo);
    EXPECT_EQ(r.aristaArriba, aristaBajo->gemela);
    EXPECT_NEAR(r.altura, 100, 1e-3);
    EXPECT_FALSE(r.contraMuroAlto);
    // Rolled up it goes back onto the top, just inside the edge.
    EXPECT_EQ(r.posicionGuardada.poligono, alto);
    EXPECT_LT(r.posicionGuardada.x, 100);
    EXPECT_GT(r.posicionGuardada.x, 99.7f);
    // Placing the ladder fills in its points and edges but leaves the pair open. It is closed once
    // the ladder has been unrolled.
    EXPECT_FALSE(aristaBajo->flags & kCerrada);

    OyenteEscala oyente;
    Bicho comando("COMANDO");
    comando.compor = &oyente;
    e.Mensaje(MSG_ESCALA_DESPLIEGA, reinterpret_cast<intptr_t>(&comando));
    EXPECT_EQ(e.estadoDesenrollado, ComporEscala::DESPLIEGA_PARA_BICHO);
    EXPECT_TRUE(EnListaEscala(mundo, &escala, LISTA_EJEC));
    // The swing starts with the drawing point at the top, the ladder's full height of 100 above
    // its foot.
    EXPECT_NEAR(r.puntoDibujo[2], escala.pos[2] + 100, 1e-3);
    // A second swing is refused while one runs.
    EXPECT_FALSE(e.Despliega(&comando));
    // A roll-up is refused as well while the unroll runs, so the state and the waiting character
    // of the first swing stay untouched.
    EXPECT_FALSE(e.Recoge(&comando));
    EXPECT_GT(AcabaBalanceoEscala(e), 0);
    EXPECT_EQ(oyente.oidos, std::vector<int32_t>{MSG_ESCALA_FIN});
    EXPECT_TRUE(r.desenrollada);
    EXPECT_TRUE(r.usable);
    EXPECT_TRUE(escala.flagsB & ComporEscala::kEscalaEnUso);
    EXPECT_TRUE(aristaBajo->flags & kCerrada);
    // The ladder is on LISTA_EJEC for the length of the swing and leaves it when the swing ends.
    EXPECT_FALSE(EnListaEscala(mundo, &escala, LISTA_EJEC));
    EXPECT_FALSE(e.Despliega(&comando)); // already unrolled

    e.Mensaje(MSG_ESCALA_RECOGE, reinterpret_cast<intptr_t>(&comando));
    EXPECT_EQ(e.estadoDesenrollado, ComporEscala::RECOGE_PARA_BICHO);
    // Nobody may climb it from the start of the roll-up.
    EXPECT_FALSE(aristaBajo->flags & kCerrada);
    EXPECT_FALSE(r.usable);
    EXPECT_FALSE(escala.flagsB & ComporEscala::kEscalaEnUso);
    EXPECT_GT(AcabaBalanceoEscala(e), 0);
    EXPECT_EQ(oyente.oidos, (std::vector<int32_t>{MSG_ESCALA_FIN, MSG_ESCALA_FIN}));
    EXPECT_FALSE(r.desenrollada);
    // The end of the roll-up moves the entity from the low floor to the spot saved when it was
    // placed, on the high floor.
    EXPECT_EQ(escala.poligono, alto);
    EXPECT_NEAR(escala.pos[0], r.posicionGuardada.x, 1e-4);
    comando.compor = nullptr;
}

TEST_F(EscalaMundo, UnaAristaSinGemelaOLaPruebaDeAccesoNoColocanNada) {
    ComporEscala& e = Crea("[ .PORTATIL 1 ]");
    // The high floor's south border has no twin.
    AristaPoligono* borde = nullptr;
    for (int32_t i = 0; i < alto->GetNumAristas(); i++)
        if (!alto->GetArista(i)->gemela) borde = alto->GetArista(i);
    ASSERT_NE(borde, nullptr);
    ArgsEscalaPared args{borde, {50, 0, 100}, 0};
    // Without a twin there is no floor on the other side for the foot. The message returns
    // nothing, so the refusal is read from the lower polygon, which stays null.
    e.Mensaje(MSG_ESCALA_CONTRA_PARED, reinterpret_cast<intptr_t>(&args));
    EXPECT_EQ(e.registro.poligonoAbajo, nullptr);
    EXPECT_FALSE(e.ColocaContraPared(nullptr, args.punto, false));
    // A point too far from the wall for the access test.
    const float lejos[3] = {190, 50, 0};
    // This edge is one the ladder can be placed on, so the distance is what gets it refused: x =
    // 190 is 90 units from the wall at x = 100. The last argument asks for the access test.
    EXPECT_FALSE(e.ColocaContraPared(aristaBajo->gemela, lejos, true));
    EXPECT_EQ(e.registro.poligonoAbajo, nullptr);
}

TEST_F(EscalaMundo, LasSabanasLleganAlSueloSegunSuNumero) {
    ParametrosPrueba parametros;
    ASSERT_TRUE(parametros.Escribe("( MAXSABANASESCALA INT 4 ) ( LONGITUD_SABANA FLOAT 80.0 )"));
    // The top 200 above the floor: three sheets of 80 reach it, two hang 40 above it.
    alto->SetPlano(200);
    struct Caso {
        int32_t unidades;
        bool llega;
        float cota, largo;
    } casos[] = {{3, true, 0, 200}, {2, false, 40, 160}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.unidades);
        const std::string texto = "[ .SABANA 1 .NUMUNIDADES " + std::to_string(k.unidades) + " ]";
        ComporEscala& e = Crea(texto.c_str());
        // The test owns this zone and merely lends it to the entity, which is why it is unlinked
        // from the entity below before being destroyed.
        auto* zona = static_cast<Charco*>(RegistroVolumenes::Create("Charco"));
        ASSERT_NE(zona, nullptr);
        escala.zonaSeleccion = zona;
        ArgsEscalaPared args{aristaBajo->gemela, {100, 50, 0}, 0};
        e.Mensaje(MSG_ESCALA_CONTRA_PARED, reinterpret_cast<intptr_t>(&args));
        ASSERT_NEAR(e.registro.altura, 200, 1e-3);
        // A null character is accepted: the swing runs the same and there is nobody to notify at
        // the end.
        ASSERT_TRUE(e.Despliega(nullptr));
        EXPECT_GT(AcabaBalanceoEscala(e), 0);
        EXPECT_TRUE(e.registro.desenrollada);
        EXPECT_EQ(e.registro.llegaAlSuelo != 0, k.llega);
        EXPECT_NEAR(e.registro.cotaInferiorSabana, k.cota, 1e-3);
        // The selection zone runs from the lower end up to the top.
        EXPECT_NEAR(zona->pos[2], k.cota, 1e-3);
        EXPECT_NEAR(zona->tamano, k.largo, 1e-3);
        // A rope that hangs above the floor ends up unrolled but does not close the pair, so being
        // unrolled and joining the two floors are separate conditions.
        EXPECT_EQ((aristaBajo->flags & kCerrada) != 0, k.llega);
        e.QuitaBicho();
        escala.zonaSeleccion = nullptr;
        RegistroVolumenes::Destruye(zona);
        EXPECT_FALSE(aristaBajo->flags & kCerrada);
    }
}

TEST_F(EscalaMundo, LaAutomaticaSeDespliegaYSeRecogeSolaSiNadieEstaEnElla) {
    // An automatic ladder that starts switched off is rolled up and its pair is open, although its
    // points are known from the beginning.
    ComporEscala& e = Crea("[ .AUTOMATICA 1 .ACTIVADA 0 .PUNTOALTO ( 90 50 100 ) .PUNTOBAJO ( 110 50 0 ) ]");
    const RegistroEscala& r = e.registro;
    ASSERT_FALSE(r.desenrollada);
    EXPECT_FALSE(aristaBajo->flags & kCerrada);
    // Someone on it: the switch does nothing.
    e.AddOcupanteC();
    // The same message unrolls or rolls up according to the present state, and one occupant in any
    // counter tried here is enough to make it do nothing: no swing and no entry in LISTA_EJEC.
    e.Mensaje(MSG_USADO, 0);
    EXPECT_EQ(e.estadoDesenrollado, ComporEscala::QUIETA);
    EXPECT_FALSE(EnListaEscala(mundo, &escala, LISTA_EJEC));
    e.RemoveOcupanteC();

    e.Mensaje(MSG_USADO, 0);
    EXPECT_EQ(e.estadoDesenrollado, ComporEscala::DESPLIEGA_SOLA);
    EXPECT_TRUE(EnListaEscala(mundo, &escala, LISTA_EJEC));
    EXPECT_GT(AcabaBalanceoEscala(e), 0);
    EXPECT_TRUE(r.desenrollada);
    EXPECT_TRUE(r.usable);
    EXPECT_TRUE(aristaBajo->flags & kCerrada);
    EXPECT_TRUE(escala.flagsB & ComporEscala::kEscalaEnUso);
    EXPECT_EQ(dynamic_cast<const DatosEscala*>(escala.datosTipo)->bloqueada, 0);

    e.Mensaje(MSG_USADO, 0);
    EXPECT_EQ(e.estadoDesenrollado, ComporEscala::RECOGE_SOLA);
    // As with the portable one, the pair opens when the roll-up starts and not when it ends, so no
    // path crosses a ladder that is already moving.
    EXPECT_FALSE(aristaBajo->flags & kCerrada);
    EXPECT_GT(AcabaBalanceoEscala(e), 0);
    EXPECT_FALSE(r.desenrollada);
    EXPECT_FALSE(r.usable);
    EXPECT_FALSE(escala.flagsB & ComporEscala::kEscalaEnUso);
    EXPECT_TRUE(EnListaEscala(mundo, &escala, LISTA_SELE));
    EXPECT_FALSE(EnListaEscala(mundo, &escala, LISTA_EJEC));
}

TEST_F(EscalaMundo, CancelarAvisaAlPersonajeYParaElBalanceo) {
    ComporEscala& e = Crea("[ .PORTATIL 1 ]");
    ArgsEscalaPared args{aristaBajo->gemela, {100, 50, 0}, 0};
    e.Mensaje(MSG_ESCALA_CONTRA_PARED, reinterpret_cast<intptr_t>(&args));
    OyenteEscala oyente;
    Bicho comando("COMANDO");
    comando.compor = &oyente;
    ASSERT_TRUE(e.Despliega(&comando));
    e.Mensaje(MSG_ESCALA_CANCELA, 0);
    // The character hears the same message as after a finished swing. What tells the two apart is
    // desenrollada, which stays 0 after a cancel.
    EXPECT_EQ(oyente.oidos, std::vector<int32_t>{MSG_ESCALA_FIN});
    EXPECT_EQ(e.estadoDesenrollado, ComporEscala::QUIETA);
    EXPECT_FALSE(e.registro.desenrollada);
    EXPECT_FALSE(aristaBajo->flags & kCerrada);
    // Ticks after the cancel end nothing and tell nobody again.
    for (int i = 0; i < 50; i++) e.Update();
    EXPECT_EQ(oyente.oidos.size(), 1u);
    EXPECT_FALSE(e.registro.desenrollada);
    comando.compor = nullptr;
}

TEST_F(EscalaMundo, LaSabanaDeLaCamaSeCogeUnaVez) {
    ComporEscala& e = Crea("[ .SABANA 1 .EN_CAMA 1 ]");
    mundo.AplicaColas();
    EXPECT_TRUE(EnListaEscala(mundo, &escala, LISTA_SELP));
    // Taking the sheet clears enCama and gives the entity the approach of an unrollable ladder, so
    // from then on it is used like one.
    e.Mensaje(MSG_METIDO, 0);
    EXPECT_FALSE(e.registro.enCama);
    ASSERT_NE(escala.aproximacion, nullptr);
    EXPECT_EQ(escala.aproximacion->tipo, uint32_t(APROX_ESCALA_DESENROLLABLE));
    e.QuitaBicho();
    // A ladder that is no sheet rope ignores it.
    ComporEscala& f = Crea("[ .PORTATIL 1 .EN_CAMA 1 ]");
    f.Mensaje(MSG_METIDO, 0);
    EXPECT_TRUE(f.registro.enCama);
}

// A raised wall top (no standing on it) between a low floor and a far floor at the top's height.
TEST_F(EscalaMundo, ContraUnMuroAltoLaCimaPasaAlOtroLado) {
    struct Caso {
        int32_t inicioMuro; // the wall top runs from x = inicioMuro to 100
        float xArriba;      // where the top point lands
    } casos[] = {{90, 77.66f}, {70, 69.8f}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.inicioMuro);
        const std::string m = std::to_string(k.inicioMuro);
        auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV " + m + " 0\nV " + m + " 100\nV 0 100\nV 100 0\nV 100 100\n" +
                                   "V 200 0\nV 200 100\n"
                                   "POLIGONO 0 1 2 3 ALTURA 100 FLAGS TRANSITABLE\n"
                                   "POLIGONO 1 4 5 2 ALTURA 100\n"
                                   "POLIGONO 4 6 7 5 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(t);
        PoligonoSuelo* lejos = t->GetSector(0)->GetPoligono(0);
        PoligonoSuelo* muro = t->GetSector(0)->GetPoligono(1);
        PoligonoSuelo* suelo = t->GetSector(0)->GetPoligono(2);
        muro->flags |= PoligonoSuelo::kTransitableCaidas;
        AristaPoligono* pared = muro->FindAristaHacia(suelo);
        ASSERT_TRUE(pared && pared->gemela);
        // The world has to point at this table before the ladder is created and placed, since the
        // polygons it finds must belong to the same table as the edge.
        mundo.tablaSectores = t.get();
        ComporEscala& e = Crea("[ .PORTATIL 1 ]");
        const float punto[3] = {100, 50, 100};
        ASSERT_TRUE(e.ColocaContraPared(pared, punto, false));
        const RegistroEscala& r = e.registro;
        EXPECT_TRUE(r.contraMuroAlto);
        EXPECT_NEAR(r.altura, 124.83f, 1e-3);
        EXPECT_EQ(r.poligonoArriba, lejos);
        EXPECT_NEAR(r.puntoArriba[0], k.xArriba, 1e-2);
        EXPECT_NEAR(r.puntoArriba[2], 100, 1e-3);
        EXPECT_EQ(r.aristaArriba, pared);
        // Rolled up it lands beyond the wall top.
        EXPECT_EQ(r.posicionGuardada.poligono, lejos);
        EXPECT_NEAR(r.posicionGuardada.x, float(k.inicioMuro) - 0.2f, 1e-2);
        // Detached while t still exists, because the ladder holds edges and polygons of it. The
        // fixture's table is then put back before t is freed at the end of the pass.
        e.QuitaBicho();
        mundo.tablaSectores = tabla.get();
    }
}

TEST_F(EscalaMundo, LaSabanaColgadaDeUnaVentanaLaEnlazaMientrasEstaDesenrollada) {
    ParametrosPrueba parametros;
    ASSERT_TRUE(parametros.Escribe("( MAXSABANASESCALA INT 4 ) ( LONGITUD_SABANA FLOAT 80.0 )"));
    // A window on the high floor whose ladder foot is on the low one.
    DatosVentana datos;
    // The foot of the ladder comes from the window's data and not from an edge pair, which is why
    // no edge is passed in this test.
    datos.escala = {112, 50, 0, bajo};
    Bicho ventana("VE_PRUEBA");
    ventana.tipo = TPB_VENTANA;
    ventana.datosTipo = &datos;
    ventana.pos[0] = 95, ventana.pos[1] = 50, ventana.pos[2] = 100;
    ventana.poligono = alto;
    ventana.angulo = 0x40000000u;
    ComporEscala& e = Crea("[ .SABANA 1 .NUMUNIDADES 4 ]");
    const RegistroEscala& r = e.registro;
    // Anything but a window is refused.
    e.Mensaje(MSG_ESCALA_EN_VENTANA, reinterpret_cast<intptr_t>(&acceso));
    EXPECT_FALSE(r.colgadaDeVentana);
    e.Mensaje(MSG_ESCALA_EN_VENTANA, reinterpret_cast<intptr_t>(&ventana));
    // Once hung, the ladder takes the window's polygon and angle, while its foot stays on the low
    // floor. Four sheets of 80 give 320, more than the height of 150, so it reaches the ground and
    // becomes usable.
    ASSERT_TRUE(r.colgadaDeVentana);
    EXPECT_EQ(r.bichoVentana, &ventana);
    EXPECT_EQ(r.poligonoAbajo, bajo);
    EXPECT_NEAR(r.altura, 150, 1e-3);
    EXPECT_EQ(escala.poligono, alto);
    EXPECT_EQ(escala.angulo, 0x40000000u);
    EXPECT_EQ(r.posicionGuardada.poligono, alto);

    ASSERT_TRUE(e.Despliega(nullptr));
    EXPECT_GT(AcabaBalanceoEscala(e), 0);
    EXPECT_TRUE(r.usable);
    // The window gets its link to the ladder when the unroll has ended and loses it as soon as the
    // roll-up begins, before any tick. The window therefore never points at a ladder that cannot
    // be climbed.
    EXPECT_EQ(datos.bicho1, &escala);
    // Hanging from a window it never closes an edge pair.
    EXPECT_FALSE(aristaBajo->flags & kCerrada);
    ASSERT_TRUE(e.Recoge(nullptr));
    EXPECT_EQ(datos.bicho1, nullptr);
    EXPECT_GT(AcabaBalanceoEscala(e), 0);
    EXPECT_FALSE(r.colgadaDeVentana);
    EXPECT_EQ(escala.poligono, alto);
    EXPECT_NEAR(escala.pos[0], 95, 0.5f);
    // The ladder's record keeps a pointer to ventana, a local, so the ladder lets go of it before
    // the window's own data is unlinked.
    e.QuitaBicho();
    ventana.datosTipo = nullptr;
}

TEST_F(EscalaMundo, LaDeEscotillaTomaSusAristasDeLosRumbosDeSusDestinos) {
    VaciaBichos(mundo);
    RegistraBichos(mundo, {&escala});
    // Both points have x = 100 and y = 50, so the line between them is vertical and crosses no
    // edge. The edges are found instead by following each destination's heading: 0 degrees from x
    // = 50 and 180 degrees from x = 150 both meet the shared edge at x = 100.
    ComporEscala& e = Crea("[ .ACCESO_ESCOTILLA 1 .PUNTOALTO ( 100 50 80 ) .PUNTOBAJO ( 100 50 0 )"
                           " .DESTINO_SUBIDA [ .XYZ ( 50 50 100 ) .ESC PRUEBA .ANGULO_SUBIDA 0 ]"
                           " .DESTINO_BAJADA [ .XYZ ( 150 50 0 ) .ESC PRUEBA .ANGULO_BAJADA 180 ] ]");
    mundo.AplicaColas();
    const RegistroEscala& r = e.registro;
    EXPECT_NEAR(r.altura, 102, 1e-3);
    EXPECT_NEAR(r.cotaInferiorSabana, 102, 1e-3);
    // The polygons are those under the two destinations, (50, 50) on the high floor and (150, 50)
    // on the low one, as the ladder's own points lie right on the border between them.
    EXPECT_EQ(r.poligonoArriba, alto);
    EXPECT_EQ(r.poligonoAbajo, bajo);
    // Heading east from the upper destination leaves the high floor by its edge to the low one.
    EXPECT_EQ(r.aristaArriba, aristaBajo->gemela);
    EXPECT_EQ(r.aristaAbajo, aristaBajo);
    // A hatch ladder never closes its pair and builds only the upper access.
    EXPECT_FALSE(aristaBajo->flags & kCerrada);
    EXPECT_NE(mundo.FindBicho("EU_ES_PRUEBA", 0), nullptr);
    EXPECT_EQ(mundo.FindBicho("ED_ES_PRUEBA", 0), nullptr);
}
