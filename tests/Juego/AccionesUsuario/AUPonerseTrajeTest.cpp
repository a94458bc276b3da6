// Costumes: dressing at once or after standing up, a new order while standing, the refusal,
// taking off, the snow uniforms, the interface bits and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUPonerseTraje.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Movement manager double with no clock. It accepts any order by returning 0, keeps just the
// order's type, and reports whatever state the test has put in dado. That starts as EN_CURSO, so
// standing up stays pending until a test sets HECHO.
class GestorTrajeDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o.tipo);
        return 0;
    }
    int32_t GetEstado() const override { return dado; }
    std::vector<int32_t> ordenes;
    int32_t dado = EN_CURSO;
};

// A carried costume of a kind and rank.
struct TrajePrueba {
    Bicho bicho;
    DatosTraje datos;
    // The Bicho reads its costume data through datosTipo, which points at the datos member of this
    // same object, so a TrajePrueba must stay where it was built.
    TrajePrueba(const char* nombre, int32_t tipo, int32_t rango, int32_t nieve = 0, int32_t japones = 0)
        : bicho(nombre) {
        bicho.tipo = TPB_TRAJEGENERICO;
        datos.Tipo() = tipo;
        datos.Rango() = rango;
        datos.EsDeNieve() = nieve;
        datos.EsJapones() = japones;
        bicho.datosTipo = &datos;
    }
    // datos is destroyed before bicho, because members go in reverse order. Clearing the pointer
    // first keeps the Bicho's destructor from finding a dangling one.
    ~TrajePrueba() { bicho.datosTipo = nullptr; }
};

class AUPonerseTrajePrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        // The code under test reaches the world through this global, so the previous one is kept
        // and TearDown puts it back.
        g_Mundo = &mundo;
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->estadoLogico = &postura;
        RegistraBichos(mundo, {bicho.get(), &buzo.bicho, &cabo.bicho, &caboNieve.bicho, &japones.bicho});
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        // Costumes must already be registered and the contents initialised before they are added.
        // The order of this list is the order of the contents, which the soldier's uniform case
        // mentions.
        for (TrajePrueba* t : {&buzo, &japones, &cabo, &caboNieve}) ASSERT_EQ(bicho->contenido->Add(&t->bicho), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // The raw pointer stays in the fixture so that tests can change dado and read ordenes
        // after the unit has received the manager.
        gestor = new GestorTrajeDoble;
        unidad->SetGestorMovimiento(gestor);
        // The walk action too, for the orders that replace it.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++) {
            // Actions are created by index, but the index depends on the registry, so the class is
            // looked up by its registered name. If the name is missing, accion stays null and the
            // assertion after the loop stops the test.
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUPonerseTraje"))
                accion = static_cast<AUPonerseTraje*>(unidad->CreaAccionIndice(i));
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUGoTo")) {
                ASSERT_NE(unidad->CreaAccionIndice(i), nullptr);
            }
        }
        ASSERT_NE(accion, nullptr);
    }
    // Takes things down from the user to the used: the unit lets go of the character before it is
    // destroyed, and the world's list is emptied before the character it points to is freed.
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        DestruyeObjeto(bicho->contenido);
        VaciaBichos(mundo);
        bicho.reset();
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Sends an order the way the unit receives it, as message 4 with the address of the Orden in
    // the integer parameter. The Orden lives on the stack, so that address is good only during the
    // call.
    void Ordena(int32_t tipo, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // The portrait gesture counts only while its pending flag is set. Tests clear just the flag
    // between cases, and a value left in gestoRetrato then reads as 0.
    int32_t Gesto() const { return accion->gestoPendiente ? accion->gestoRetrato : 0; }

    Mundo mundo;
    Mundo* anterior = nullptr;
    EstadoLogico postura;
    std::unique_ptr<Bicho> bicho;
    TrajePrueba buzo{"TRAJEBUZO1", TRAJE_BUZO, 0};
    TrajePrueba japones{"UNIFORMEJ1", TRAJE_UNIFORME, 1, 0, 1};
    TrajePrueba cabo{"UNIFORMEC1", TRAJE_UNIFORME, 2};
    // Same kind and rank as cabo, with only the snow flag different, so orders 265 and 269 have to
    // tell the two apart by that flag.
    TrajePrueba caboNieve{"UNIFORMEC2", TRAJE_UNIFORME, 2, 1};
    std::unique_ptr<ComporUsuario> unidad;
    GestorTrajeDoble* gestor = nullptr;
    AUPonerseTraje* accion = nullptr;
};

// Saves the action and returns the raw bytes, so two states can be compared byte by byte. The
// first argument of SerializaDatos is 1 to write and 0 to read.
std::vector<uint8_t> GrabaTraje(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST_F(AUPonerseTrajePrueba, VisteDePieYCambiaElPuesto) {
    struct Caso {
        const char* nombre;
        int32_t orden;
        Bicho* esperado;
    };
    const Caso casos[] = {
        {"diving suit", 259, &buzo.bicho},
        {"soldier's uniform: the first in the contents, Japanese or not", 263, &japones.bicho},
        {"corporal", 265, &cabo.bicho},
        {"snow corporal", 269, &caboNieve.bicho},
        {"diving suit again over the uniform", 259, &buzo.bicho},
    };
    // The cases share one unit and nothing is taken off between them, so from the second on each
    // order also replaces a costume already worn.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        accion->gestoPendiente = 0;
        Ordena(c.orden);
        EXPECT_EQ(unidad->trajeActual, c.esperado);
        EXPECT_EQ(Gesto(), 2);
        EXPECT_FALSE(accion->IsActiva());
        // The character is standing, so no posture change is asked of the manager and the action
        // is over within the order itself.
        EXPECT_TRUE(gestor->ordenes.empty());
    }
    // Taken off by either order; with nothing worn it only ends.
    for (int32_t orden : {262, 272, 262}) {
        Ordena(orden);
        EXPECT_EQ(unidad->trajeActual, nullptr);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(unidad->flagsUnidad & 0x20u, 0u);
    }
}

TEST_F(AUPonerseTrajePrueba, SinTrajeDeEsaClaseGesto5YSeQuedaElPuesto) {
    // Something has to be worn first, otherwise the check that a refusal keeps the current costume
    // would prove nothing.
    Ordena(259);
    ASSERT_EQ(unidad->trajeActual, &buzo.bicho);
    for (int32_t orden : {258, 266, 267, 333}) {
        SCOPED_TRACE(orden);
        accion->gestoPendiente = 0;
        Ordena(orden);
        EXPECT_EQ(Gesto(), 5);
        EXPECT_EQ(unidad->trajeActual, &buzo.bicho);
        EXPECT_FALSE(accion->IsActiva());
    }
}

TEST_F(AUPonerseTrajePrueba, TumbadoVisteTrasLevantarse) {
    postura.actual = EL_TUMBADO;
    Ordena(265);
    EXPECT_EQ(accion->estado, AUPonerseTraje::LEVANTANDO);
    // Exactly one order, the posture change: dressing waits for it and no walk is asked for.
    EXPECT_EQ(gestor->ordenes, std::vector<int32_t>{GestorMovimiento::CAMBIA_POSTURA});
    EXPECT_EQ(unidad->trajeActual, nullptr);
    // The manager still says EN_CURSO, so this update must leave the character undressed. Only the
    // one after HECHO dresses him.
    unidad->Update();
    EXPECT_EQ(unidad->trajeActual, nullptr);
    gestor->dado = GestorMovimiento::HECHO;
    unidad->Update();
    EXPECT_EQ(unidad->trajeActual, &cabo.bicho);
    EXPECT_FALSE(accion->IsActiva());
}

TEST_F(AUPonerseTrajePrueba, OrdenDeAndarMientrasSeLevantaVisteYAnda) {
    postura.actual = EL_TUMBADO;
    Ordena(265);
    ASSERT_EQ(accion->estado, AUPonerseTraje::LEVANTANDO);
    // dado is still EN_CURSO here, so the costume goes on because of the walk order, without
    // waiting for the posture change to finish.
    Ordena(20);
    EXPECT_EQ(unidad->trajeActual, &cabo.bicho);
    EXPECT_FALSE(accion->IsActiva());
    // A stop order ends it without dressing.
    Ordena(262);
    // The double moves nobody, so the posture is still lying and the same order goes through
    // LEVANTANDO again, this time with nothing worn.
    Ordena(265);
    ASSERT_EQ(accion->estado, AUPonerseTraje::LEVANTANDO);
    Ordena(21);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(unidad->trajeActual, nullptr);
}

TEST_F(AUPonerseTrajePrueba, BitsDeLosTrajesLlevados) {
    EstadoInterfazUnidad e;
    Ordena(265);
    accion->AplicaRepresentacion(e);
    // Comparing with the whole mask demands both bits. A plain truth test would pass with either
    // one.
    EXPECT_EQ(e.p.flagsObjetos2 & (0x1u | 0x80000000u), 0x1u | 0x80000000u);
    EXPECT_EQ(e.p.flagsObjetos & 0x20000u, 0x20000u);
    EXPECT_EQ(e.p.tipoTraje, TRAJE_UNIFORME);
    EXPECT_EQ(e.p.rangoTraje, 2);
}

TEST_F(AUPonerseTrajePrueba, BloqueGuardadoYDanado) {
    postura.actual = EL_TUMBADO;
    Ordena(265);
    ASSERT_EQ(accion->estado, AUPonerseTraje::LEVANTANDO);
    const auto bytes = GrabaTraje(*accion);
    {
        AUPonerseTraje otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.GetTraje(), &cabo.bicho);
        EXPECT_EQ(otra.estado, AUPonerseTraje::LEVANTANDO);
        // Saving the loaded copy again and comparing bytes also covers saved fields that have no
        // check of their own here.
        EXPECT_EQ(GrabaTraje(otra), bytes);
    }
    // Finds where the state sits in the block without knowing the layout: two saves differ only in
    // estado, so the first differing byte marks its start.
    accion->estado = AUPonerseTraje::REPOSO;
    const auto otroEstado = GrabaTraje(*accion);
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    // Also fails when no byte differs, since the index then equals the size.
    ASSERT_LE(estado + 4, bytes.size());
    // Returns a copy of the good block with the four state bytes replaced. If the index were 12,
    // bytes 12 to 15 would be overwritten.
    auto con = [&](int32_t v) {
        auto b = bytes;
        std::memcpy(&b[estado], &v, 4);
        return b;
    };
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    const Caso casos[] = {{"state 2", con(2)}, {"state -1", con(-1)}, {"costume gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Must be the last case: the removal from the world lasts, and the two before it have to
        // fail on the state alone. The bytes here are intact, only the costume they name is gone.
        if (!std::strcmp(c.nombre, "costume gone")) QuitaBicho(mundo, &cabo.bicho);
        AUPonerseTraje otra;
        auto r = Lector(c.datos);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.GetTraje(), nullptr);
        EXPECT_FALSE(otra.IsActiva());
    }
}
