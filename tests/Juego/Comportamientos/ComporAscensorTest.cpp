// The lift: reading, the next stop up and down, the published bytes, orders at the ends, the
// inter-scenario kind, the idle countdown, the saved form; and the occupant list's free search.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Comportamientos/ComporAscensor.h"
#include "Juego/Motores/MotorPuntos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/ListaOcupantes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The complete text, on which Init returns 0; the refused ones are in
// SinClavesNoQuedaListoYNoObedece. GuardaYCargaIgual expects the ascent speed 3 back as velSubida
// after a load.
const char* const kAscensor = "[ .VEL [ .SUBIDA 3 .BAJADA 2 ] .TIPO_RECEPCION_IMPACTO ENERGIA "
                              ".RECEPTOR_IMPACTOS [ .BLINDAJE 0 ] .GESTOR_PASAJEROS [ ] ]";

// A stop for each height; "paso" marks passing points.
std::string Paradas(const std::vector<int>& alturas, const std::vector<bool>& paso = {},
                    const std::vector<const char*>& escenarios = {}) {
    // Entries beyond the end of paso or escenarios take a default, not passing and EXTERIOR, so a
    // test spells out only what it varies. Paradas({0, 150, 300}, {false, true, false}) makes
    // three EXTERIOR stops, with .ES_DE_PASO 1 on the middle one alone.
    std::string t;
    for (size_t i = 0; i < alturas.size(); i++) {
        const bool dePaso = i < paso.size() && paso[i];
        const char* esc = i < escenarios.size() ? escenarios[i] : "EXTERIOR";
        t += "[ .ESC " + std::string(esc) + " .XYZ ( 100 100 " + std::to_string(alturas[i]) + " ) .ES_DE_PASO " +
             (dePaso ? "1" : "0") + " ] ";
    }
    return t;
}

// Holds a world with two scenarios and one bicho, which the motor moves and the component
// commands. Tests build the lift with Crea, give orders through Mensaje, step the motor and the
// component, then read c->datos, the motor and b.
class Ascensores : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        // The global points at the fixture's world for the length of one test; TearDown puts the
        // old value back.
        g_Mundo = &mundo;
        mundo.nombresEscenarios = {"EXTERIOR", "INTERIOR"};
        CargadorSectores cargador;
        ASSERT_EQ(cargador.Init(2), 0);
        const std::vector<uint8_t> bytes =
            BytesSector("V 0 0\nV 1000 0\nV 1000 1000\nV 0 1000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        // The same square floor is loaded for scenarios 0 and 1, because some tests put a stop in
        // INTERIOR as well.
        ASSERT_EQ(cargador.LoadSECDatos("DATA\\A.SEC", bytes.data(), bytes.size(), 0), 0);
        ASSERT_EQ(cargador.LoadSECDatos("DATA\\B.SEC", bytes.data(), bytes.size(), 1), 0);
        cargador.Finaliza(cargador.GetTabla());
        // release() gives up the smart pointer's ownership, so the table has to be deleted by hand
        // in TearDown.
        mundo.tablaSectores = cargador.SacaTabla().release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        RegistraBichos(mundo, {&b});
        b.poligono = mundo.tablaSectores->GetSector(0)->GetPoligono(0);
        b.animador = &animador;
        b.habitaculo = &hab;
        hab.cargado = 1;
        hab.numPlazas = 2;
        hab.plazas.resize(2);
    }
    // The component lets go of the bicho before it is destroyed. The bicho only borrows its motor,
    // animador and habitaculo: these are declared after b, so they are destroyed before it, and
    // the pointers are cleared here so that none is left dangling.
    void TearDown() override {
        if (c) c->QuitaBicho();
        c.reset();
        b.motor = nullptr;
        b.animador = nullptr;
        b.habitaculo = nullptr;
        VaciaBichos(mundo);
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // The lift on those stops, standing at the first.
    void Crea(const std::string& paradas, const char* texto = kAscensor) {
        // The motor comes first and hangs on the bicho before the component is bound, because the
        // stops live in the motor's text and the component's text has none. A second call within a
        // test replaces both objects.
        m = std::make_unique<MotorPuntos>();
        ASSERT_EQ(m->Init(Nodo(("[ .ESC EXTERIOR .PUNTOS_INTERESCENARIO ( " + paradas + ") ]").c_str()), &b), 0);
        b.motor = m.get();
        c = std::make_unique<ComporAscensor>();
        ASSERT_EQ(c->Init(Nodo(texto)), 0);
        ASSERT_EQ(c->SetBicho(&b), 0);
        c->PostInit();
    }
    // Each round steps the motor and then the component, so datos follow the new position. The
    // limit of 3000 ends the loop if the motor never finishes, and the Update after it refreshes
    // datos even when the motor was not under way.
    int Recorre() {
        int ticks = 0;
        for (; m->GetEstado() == Motor::ESTADO_EN_CURSO && ticks < 3000; ticks++) {
            m->Tick();
            c->Update();
        }
        c->Update();
        return ticks;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho b{"ASCENSOR"};
    Animador animador;
    Habitaculo hab;
    std::unique_ptr<MotorPuntos> m;
    std::unique_ptr<ComporAscensor> c;
};

} // namespace

TEST_F(Ascensores, SinClavesNoQuedaListoYNoObedece) {
    const char* casos[] = {
        "[ .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ ] .GESTOR_PASAJEROS [ ] ]",
        "[ .VEL [ .SUBIDA 3 ] .TIPO_RECEPCION_IMPACTO BLANDO .RECEPTOR_IMPACTOS [ ] .GESTOR_PASAJEROS [ ] ]",
        "[ .VEL [ .SUBIDA 3 ] .TIPO_RECEPCION_IMPACTO EXACTO .RECEPTOR_IMPACTOS [ ] ]",
    };
    for (const char* t : casos) {
        ComporAscensor a;
        EXPECT_EQ(a.Init(Nodo(t)), 1) << t;
        EXPECT_EQ(a.listo, 0) << t;
    }
    Crea(Paradas({0, 100}));
    // This component failed Init and was not given the bicho, so an up order must leave the motor
    // inactive although a stop above exists.
    ComporAscensor roto;
    EXPECT_EQ(roto.Init(Nodo(casos[0])), 1);
    b.motor = m.get();
    roto.Mensaje(ComporAscensor::EV_SUBIR, 0);
    EXPECT_EQ(m->GetEstado(), Motor::ESTADO_INACTIVO);
}

TEST_F(Ascensores, SiguienteParadaArribaYAbajo) {
    Crea(Paradas({0, 100, 200, 300}));
    const struct {
        float posicion;
        bool subir;
        int32_t parada;
    } casos[] = {{1.4f, true, 2}, {1.4f, false, 0}, {1.5f, true, 3}, {0, false, -1}, {3, true, -1}, {2.6f, true, -1}};
    for (const auto& k : casos) {
        m->posicion = k.posicion;
        EXPECT_EQ(c->FindSiguienteParada(k.subir), k.parada) << k.posicion << " " << k.subir;
    }
    // A passing point is passed over both ways.
    Crea(Paradas({0, 100, 200, 300}, {false, false, true, false}));
    m->posicion = 1;
    EXPECT_EQ(c->FindSiguienteParada(true), 3);
    m->posicion = 3;
    EXPECT_EQ(c->FindSiguienteParada(false), 1);
    // With another motor there is no stop.
    Motor otro;
    // A plain Motor has no stops: the search must answer -1 and the order must do no harm. The
    // real motor is put back afterwards because otro dies with the test body, before TearDown uses
    // the bicho.
    b.motor = &otro;
    EXPECT_EQ(c->FindSiguienteParada(true), -1);
    c->Mensaje(ComporAscensor::EV_SUBIR, 0);
    b.motor = m.get();
}

TEST_F(Ascensores, SubeYBajaUnaParadaYPublicaLoQuePuede) {
    Crea(Paradas({0, 150, 300}, {false, true, false}));
    c->Update();
    EXPECT_EQ(c->datos.moviendose, 0);
    EXPECT_EQ(c->datos.puedeSubir, 1);
    EXPECT_EQ(c->datos.puedeBajar, 0);
    // Standing at the lowest stop, a down order finds no target and does not even start the motor.
    c->Mensaje(ComporAscensor::EV_BAJAR, 0);
    EXPECT_EQ(m->GetEstado(), Motor::ESTADO_INACTIVO);
    c->Mensaje(ComporAscensor::EV_SUBIR, 0);
    // The target is a stop index, not a height: stop 1 at 150 is a passing point, so the order
    // goes straight to 2.
    EXPECT_EQ(m->objetivo, 2);
    c->Update();
    // While moving, both directions are published as unavailable, whatever stops remain.
    EXPECT_EQ(c->datos.moviendose, 1);
    EXPECT_EQ(c->datos.puedeSubir, 0);
    EXPECT_EQ(c->datos.puedeBajar, 0);
    Recorre();
    EXPECT_EQ(b.pos[2], 300.0f);
    // At the top: it cannot go up, and an up order does nothing.
    EXPECT_EQ(c->datos.moviendose, 0);
    EXPECT_EQ(c->datos.puedeSubir, 0);
    EXPECT_EQ(c->datos.puedeBajar, 1);
    c->Mensaje(ComporAscensor::EV_SUBIR, 0);
    EXPECT_FALSE(m->IsMovil());
    // The state is still the one left by the finished trip, which shows that the refused order did
    // not restart the motor.
    EXPECT_EQ(m->GetEstado(), Motor::ESTADO_HECHO);
    // Broken, it takes no order.
    c->estropeado = 1;
    c->Mensaje(ComporAscensor::EV_BAJAR, 0);
    EXPECT_FALSE(m->IsMovil());
    c->estropeado = 0;
    c->Mensaje(ComporAscensor::EV_BAJAR, 0);
    EXPECT_EQ(m->objetivo, 0);
    Recorre();
    EXPECT_EQ(b.pos[2], 0.0f);
}

TEST_F(Ascensores, InterescenariosSoloConParadasEnOtroEscenario) {
    Crea(Paradas({0, 100}));
    EXPECT_EQ(b.tipo, ComporAscensor::kTipo);
    EXPECT_EQ(c->interescenarios, 0);
    // One stop in a scenario other than the rest is enough to change the kind written on the
    // bicho.
    Crea(Paradas({0, 100, 200}, {}, {"EXTERIOR", "EXTERIOR", "INTERIOR"}));
    EXPECT_EQ(b.tipo, ComporAscensor::kTipoInterescenarios);
    EXPECT_EQ(c->interescenarios, 1);
    // The bicho points into the component's own datos, so this pointer is good only while that
    // component lives.
    EXPECT_EQ(b.datosTipo, &c->datos);
}

TEST_F(Ascensores, ReposoTrasSeisTicksQuieto) {
    Crea(Paradas({0, 100}));
    c->Update();
    // Still from the second tick: the countdown starts, and runs out six ticks later.
    std::vector<int> resultados;
    for (int i = 0; i < 9; i++) {
        c->Update();
        resultados.push_back(c->reposoAnterior);
    }
    // The first entry belongs to the second Update. The flag rises at index 6, the eighth Update,
    // and then stays up until the lift moves.
    EXPECT_EQ(resultados, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1}));
    c->Mensaje(ComporAscensor::EV_SUBIR, 0);
    m->Tick();
    c->Update();
    EXPECT_EQ(c->reposoAnterior, 0);
    EXPECT_EQ(c->retardoReposo, 0);
}

TEST_F(Ascensores, GuardaYCargaIgual) {
    Crea(Paradas({0, 100, 200}, {}, {"EXTERIOR", "EXTERIOR", "INTERIOR"}));
    c->Mensaje(ComporAscensor::EV_SUBIR, 0);
    c->Update();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c->Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    // The first component lets go before the second loads, since the load itself binds the new one
    // to the same bicho, without Init or SetBicho.
    c->QuitaBicho();
    ComporAscensor otro;
    auto r = Lector(a);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(otro.listo, 1);
    EXPECT_FLOAT_EQ(otro.velSubida, 3);
    EXPECT_EQ(otro.datos.moviendose, 1);
    EXPECT_EQ(b.tipo, ComporAscensor::kTipoInterescenarios);
    EXPECT_EQ(b.datosTipo, &otro.datos);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    // Saving the loaded copy again must give identical bytes, which catches a field that is
    // written but not restored.
    EXPECT_EQ(BytesEscritos(w2), a);
    otro.QuitaBicho();
    // A damaged opening or closing tag fails the load.
    const std::string texto(a.begin(), a.end());
    // The name ASCENSOR itself begins with ASCE, so the search for the tag starts after its 8
    // letters.
    const size_t tag = texto.find("ASCE", texto.find("ASCENSOR") + 8);
    ASSERT_NE(tag, std::string::npos);
    for (size_t donde : {tag, a.size() - 1}) {
        std::vector<uint8_t> roto = a;
        // XOR with a nonzero value is certain to change the byte, whatever it held.
        roto[donde] ^= 0x55;
        ComporAscensor malo;
        EXPECT_NE(malo.Serializa(0, Lector(roto).get()), 0) << donde;
        EXPECT_EQ(malo.listo, 0);
    }
}

TEST(ListaOcupantes, UltimoLibreDesdeElFinal) {
    Bicho a{"A"}, b{"B"}, c{"C"};
    Motor ma, mb, mc;
    a.motor = &ma, b.motor = &mb, c.motor = &mc;
    ListaOcupantes l;
    EXPECT_EQ(l.FindUltimoLibre(), nullptr);
    l.bichos = {&a, &b, &c};
    EXPECT_EQ(l.FindUltimoLibre(), &c);
    // A motor under way makes its bicho busy, so the search from the end goes on to the one
    // before.
    mc.estado = Motor::ESTADO_EN_CURSO;
    EXPECT_EQ(l.FindUltimoLibre(), &b);
    // A finished motor does not count as free either, so with all three used there is no result.
    ma.estado = mb.estado = Motor::ESTADO_HECHO;
    EXPECT_EQ(l.FindUltimoLibre(), nullptr);
    // The motors are declared after the bichos and so destroyed first; the pointers are cleared to
    // keep them from outliving their targets.
    a.motor = b.motor = c.motor = nullptr;
}
