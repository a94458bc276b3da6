// Interface actions: the 93-entry table built at start-up, the base answers, and the hand-over of
// an action's orders to the active panel.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesEscalas.h"
#include "Pantalla/AccionesInterfaz/AccionesManos.h"
#include "Pantalla/AccionesInterfaz/AccionesObjetivo.h"
#include "Pantalla/AccionesInterfaz/AccionesSobreBicho.h"
#include "Pantalla/AccionesInterfaz/TablasAcciones.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

namespace {

class PanelApuntaOrdenes : public SubInterfaz {
public:
    // Only the type and the flag are copied, so the order itself need not outlive the call.
    void OnOrden(const Orden& o, int32_t soltar) override { recibidas.push_back({o.tipo, soltar}); }
    std::vector<std::pair<int32_t, int32_t>> recibidas;
};

// The table is global, so it is built and freed around each test. A failed build is a fatal
// failure in SetUp, and the test body is then not run.
struct TablaAccionesPrueba : ::testing::Test {
    void SetUp() override { ASSERT_EQ(InitAccionesInterfaz(), 0); }
    void TearDown() override { FreeAccionesInterfaz(); }
};

} // namespace

TEST_F(TablaAccionesPrueba, OchentaYOchoEntradas) {
    const std::set<int32_t> vacias = {0, 23, 31, 32, 33};
    std::set<const AccionInterfaz*> objetos;
    // The loop goes one step past both ends, to check that an index outside the table gives null
    // and not a stray entry.
    for (int32_t i = -1; i <= kNumAccionesInterfaz; i++) {
        SCOPED_TRACE(i);
        AccionInterfaz* a = GetAccionInterfaz(i);
        if (i < 0 || i >= kNumAccionesInterfaz || vacias.count(i)) {
            EXPECT_EQ(a, nullptr);
            continue;
        }
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->IsInicializada());
        objetos.insert(a);
    }
    // A set keeps equal pointers once, so 93 entries less the 5 empty ones give 88 only if no
    // object sits in two places.
    EXPECT_EQ(objetos.size(), 88u);
    EXPECT_EQ(typeid(*GetAccionInterfaz(1)), typeid(AIIrAPunto));
    EXPECT_EQ(typeid(*GetAccionInterfaz(80)), typeid(AICogerZodiak));
    EXPECT_EQ(typeid(*GetAccionInterfaz(92)), typeid(AIDejarEscalaSabana));
    for (int32_t i = 48; i <= 51; i++) {
        auto* e = dynamic_cast<AIManejarExplosivos*>(GetAccionInterfaz(i));
        ASSERT_NE(e, nullptr) << i;
        // Four entries share one class and differ by this number: 48 gives 1 and 51 gives 4.
        EXPECT_EQ(e->explosivo, i - 47);
    }
    for (int32_t i : {52, 53}) {
        auto* c = dynamic_cast<AIAbrirCerradura*>(GetAccionInterfaz(i));
        ASSERT_NE(c, nullptr) << i;
        // The two lock entries count from 0, so 52 gives 0 and 53 gives 1.
        EXPECT_EQ(c->modo, i - 52);
    }

    FreeAccionesInterfaz();
    for (int32_t i = 0; i < kNumAccionesInterfaz; i++) EXPECT_EQ(GetAccionInterfaz(i), nullptr) << i;
    FreeAccionesInterfaz(); // a second free does nothing
}

TEST_F(TablaAccionesPrueba, SetAccionInterfaz) {
    AIIrAPunto* propia = new AIIrAPunto;
    // A rejected index returns 1 and leaves the object with the caller, which is why the same
    // pointer can be offered again below.
    EXPECT_EQ(SetAccionInterfaz(-1, propia), 1);
    EXPECT_EQ(SetAccionInterfaz(kNumAccionesInterfaz, propia), 1);
    EXPECT_EQ(SetAccionInterfaz(5, nullptr), 0);
    EXPECT_NE(GetAccionInterfaz(5), nullptr); // null stores nothing
    // Entry 0 is one of the empty ones, so nothing is replaced. After this the test must not
    // delete the object, as TearDown frees it with the table.
    EXPECT_EQ(SetAccionInterfaz(0, propia), 0);
    EXPECT_EQ(GetAccionInterfaz(0), propia); // the table owns it now
}

// An action that keeps every answer of the base.
class AccionSoloBase : public AccionInterfaz {};

TEST(AccionInterfaz, RespuestasDeLaBase) {
    // This compiles only while the base has no pure virtual method, since the class overrides
    // nothing.
    AccionSoloBase a;
    EXPECT_FALSE(a.IsInicializada());
    EXPECT_EQ(a.Init(), 0);
    EXPECT_TRUE(a.IsInicializada());
    Bicho dueno{"COMANDO"}, otro{"SOLDADO"};
    InfoPuntero info;
    info.bicho = &otro;
    EXPECT_FALSE(a.IsAplicable(&otro, &dueno));
    EXPECT_FALSE(a.TestObjetivo(nullptr, &dueno));
    EXPECT_EQ(a.GetCursor(info, &dueno), 0);
    EXPECT_FALSE(a.AceptaClicEnAliado());
    EXPECT_FALSE(a.PreguntaB());
    EXPECT_TRUE(a.TerminaConBotonDerecho(&dueno));

    StreamGrabacionEscritura w(16, 16);
    // The base writes a single byte to the stream, with value 1 for this initialized action.
    EXPECT_EQ(a.Serializa(1, &w), 0);
    ASSERT_EQ(w.GetTamano(), 1);
    EXPECT_EQ(w.GetDatos()[0], 1);
    a.Libera();
    EXPECT_FALSE(a.IsInicializada());

    // The owner walks while its player-unit record has the moving bit.
    EXPECT_FALSE(AccionInterfaz::IsMoviendose(nullptr));
    // The unit has no player record yet; that counts as standing still, as does a null unit.
    EXPECT_FALSE(AccionInterfaz::IsMoviendose(&dueno));
    EstadoInterfazUnidad estado;
    dueno.interfaz = &estado;
    EXPECT_FALSE(AccionInterfaz::IsMoviendose(&dueno));
    // The bit is added with an or, which keeps the other situation flags as they are.
    estado.p.flagsSituacion |= 0x80;
    EXPECT_TRUE(AccionInterfaz::IsMoviendose(&dueno));
    // The record is declared after the unit and so is destroyed first; clearing the pointer keeps
    // the unit from holding a dead address.
    dueno.interfaz = nullptr;
}

TEST(AccionInterfaz, LasOrdenesVanAlPanelActivo) {
    SupraInterfaz supra;
    // The global is saved here and put back before the final check, so later tests do not see a
    // pointer to the local screen.
    SupraInterfaz* anterior = g_SupraInterfaz;
    Orden anda;
    anda.tipo = 20;
    Orden nula;
    AccionInterfaz::EnviaOrdenAPanel(anda, 0); // no game screen: nowhere
    g_SupraInterfaz = &supra;
    AccionInterfaz::EnviaOrdenAPanel(anda, 0); // no interface
    supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
    AccionInterfaz::EnviaOrdenAPanel(anda, 0); // no active panel
    PanelApuntaOrdenes panel;
    // The panel is a local that the manager only points to, and from here on orders have somewhere
    // to go.
    supra.gestorInterfaz->subInterfazActiva = &panel;
    AccionInterfaz::EnviaOrdenAPanel(anda, 0);
    AccionInterfaz::EnviaOrdenAPanel(nula, 1); // type 0: dropped
    AccionInterfaz::EnviaOrdenAPanel(anda, 1);
    g_SupraInterfaz = anterior;
    // Comparing the whole list also proves that the null order left no entry and that the two
    // others arrived in order, each with its own flag.
    EXPECT_EQ(panel.recibidas, (std::vector<std::pair<int32_t, int32_t>>{{20, 0}, {20, 1}}));
}
