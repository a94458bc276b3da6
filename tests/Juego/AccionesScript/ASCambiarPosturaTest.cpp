// The posture change step: the posture and lying flag of each order, crouching and standing by the
// toggle, the end with the movement manager and the saved fields.
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesScript/ASCambiarPostura.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A movement manager whose status the test sets; its orders run as usual.
struct GestorPosturaDoble : GestorMovimiento {
    // The status comes from the field alone, so a posture change lasts until the test says
    // otherwise, however many updates pass.
    int32_t GetEstado() const override { return estadoForzado; }
    int32_t estadoForzado = GestorMovimiento::EN_CURSO;
};

class PosturaChusma : public ::testing::Test {
protected:
    void SetUp() override {
        // Needed before any order is sent: this table is what leads an order type to its step.
        InitTipoAccionScript();
        RegistroAS::InitIdentidades();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&b});
        logico.Init(nullptr);
        b.estadoLogico = &logico;
        b.compor = &persona;
        ASSERT_EQ(persona.Init(nullptr), 0);
        // A person with inventory, which attaches without a shooter.
        persona.tipoPersona = 10;
        paso = static_cast<ASCambiarPostura*>(RegistroAS::Create("ASCambiarPostura"));
        ASSERT_NE(paso, nullptr);
        ASSERT_EQ(paso->Init(nullptr), 0);
        // The step is listed before the person gets its owner. The test never calls SetBicho on
        // the step, so the owner has to reach it through the person.
        ASSERT_TRUE(persona.AddPaso(paso));
        ASSERT_EQ(persona.SetBicho(&b), 0);
        gm.SetBicho(&b);
        // Put in after SetBicho, so that the person asks the manager whose status the test
        // controls.
        persona.gestorMovimiento = &gm;
    }
    void TearDown() override {
        persona.QuitaBicho();
        // The manager belongs to the fixture, so the person must let go of it before either is
        // destroyed.
        persona.gestorMovimiento = nullptr;
        gm.ClearBicho();
        b.compor = nullptr;
        b.interfaz = nullptr;
        b.estadoLogico = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }
    // Message 4 carries the address of an order as an integer. The order is local and lives only
    // as long as the call.
    void Ordena(int32_t tipo) {
        Orden o;
        o.tipo = tipo;
        persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // The change in course ends as the manager reports.
    void Acaba(int32_t estado) {
        // The reported status holds for one update and then returns to in course; otherwise the
        // next order's change would end on its first tick.
        gm.estadoForzado = estado;
        persona.Update();
        gm.estadoForzado = GestorMovimiento::EN_CURSO;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho b{"CIVIL1"};
    EstadoLogico logico;
    GestorPosturaDoble gm;
    ComporAliadoScript persona;
    ASCambiarPostura* paso = nullptr;
};

} // namespace

TEST_F(PosturaChusma, PosturaYTumbadoDeCadaOrden) {
    struct Caso {
        int32_t orden;
        bool tumbadoAntes;
        int32_t postura;
        bool tumbadoDespues;
    };
    // Order 25 appears twice because it toggles: not lying gives posture 5 and sets the flag,
    // lying gives 0 and clears it. Order 146 also appears twice, as it gives posture 1 and leaves
    // the flag as it was.
    const Caso casos[] = {{23, false, 5, true}, {24, true, 0, false},  {144, true, 0, false}, {25, false, 5, true},
                          {25, true, 0, false}, {145, false, 2, true}, {146, true, 1, true},  {146, false, 1, false},
                          {147, true, 6, true}, {148, true, 8, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.orden);
        // Set anew for each case, as the previous order may have changed the lying flag.
        b.flagsEstado = c.tumbadoAntes ? 0x80u : 0u;
        Ordena(c.orden);
        EXPECT_EQ(persona.pasoActivo, paso);
        EXPECT_EQ(paso->estado, 1);
        EXPECT_EQ(paso->postura, c.postura);
        EXPECT_EQ((b.flagsEstado & 0x80u) != 0, c.tumbadoDespues);
        EXPECT_EQ(b.accionEnCurso, 1);
        // A failed movement ends the change just as a finished one does, so the person is not left
        // holding the step.
        Acaba(GestorMovimiento::FALLIDO);
        EXPECT_EQ(paso->estado, 0);
        EXPECT_EQ(b.accionEnCurso, 0);
        EXPECT_EQ(persona.pasoActivo, nullptr);
    }
}

TEST_F(PosturaChusma, DosVecesVeinticincoAgachaYLevanta) {
    Ordena(25);
    EXPECT_EQ(paso->postura, 5);
    // Posture orders during the change are taken and ignored.
    Ordena(25);
    Ordena(24);
    EXPECT_EQ(paso->postura, 5);
    EXPECT_NE(b.flagsEstado & 0x80u, 0u);
    // An update with the manager still in course neither ends the change nor drops the step.
    persona.Update();
    EXPECT_EQ(persona.pasoActivo, paso);
    EXPECT_NE(persona.registroInterfaz.p.flagsModos & 0x2000u, 0u);
    Acaba(GestorMovimiento::HECHO);
    EXPECT_EQ(persona.pasoActivo, nullptr);
    // The first change left the lying flag set, so the same order now stands the person up.
    Ordena(25);
    EXPECT_EQ(paso->postura, 0);
    EXPECT_EQ(b.flagsEstado & 0x80u, 0u);
    Acaba(GestorMovimiento::HECHO);
    EXPECT_FALSE(paso->IsEjecutando());
}

TEST_F(PosturaChusma, TerminarAMitadPoneLaPosturaYa) {
    Ordena(23);
    ASSERT_TRUE(paso->IsEjecutando());
    // The manager still reports in course here; the end comes from outside and must free the
    // person all the same.
    persona.TerminaTarea();
    EXPECT_FALSE(paso->IsEjecutando());
    EXPECT_EQ(b.accionEnCurso, 0);
    EXPECT_EQ(persona.pasoActivo, nullptr);
}

TEST_F(PosturaChusma, FormaGuardada) {
    // Order 145 gives posture 2, a value that differs from the state 1 saved next to it, so
    // swapped fields would be seen.
    Ordena(145);
    StreamGrabacionEscritura w(32, 32);
    ASSERT_EQ(paso->SerializaDatos(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ASSERT_GE(bytes.size(), 8u);
    const std::vector<uint8_t> propios(bytes.end() - 8, bytes.end());
    // State 1 and then posture 2, each as four bytes with the low one first.
    EXPECT_EQ(propios, (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0}));
    ASCambiarPostura otro;
    auto r = Lector(bytes);
    ASSERT_EQ(otro.Serializa(0, r.get(), &persona), 0);
    EXPECT_EQ(otro.estado, 1);
    EXPECT_EQ(otro.postura, 2);
    EXPECT_EQ(otro.bicho, &b);
    StreamGrabacionEscritura w2(32, 32);
    ASSERT_EQ(otro.SerializaDatos(1, &w2), 0);
    // Equal bytes from the loaded step show that the fields came back complete and in the same
    // order.
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // Cut inside the posture: nothing of the state is kept.
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.end() - 2));
    // The same object was just loaded with state 1, so the zeros below prove that a failed load
    // clears it and does not merely leave it untouched.
    EXPECT_EQ(otro.SerializaDatos(0, corto.get()), 1);
    EXPECT_FALSE(otro.IsActiva());
    EXPECT_EQ(otro.estado, 0);
}
