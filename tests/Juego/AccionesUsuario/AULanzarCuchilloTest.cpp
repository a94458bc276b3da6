// Knife throwing: the strike at any distance and facing, the knife left at the target, the throw at
// a point, the throw forced by an interrupting order, the refusals and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AULanzarCuchillo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A real unit carries out knife throws against a soldier who only records the impacts he is told
// of. An order enters through message 4 and starts the throw; the next update, or an early
// Terminar, releases the knife, which leaves the bag and is placed at the target. The manager
// double reports every movement as finished, so the turn never delays the end of the action. The
// tests follow the knife through the bag and its position, and the strike through the soldier's
// list of attackers.
class GestorLanzaDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        if (o.tipo == GIRA_POS) giros++;
        return 0;
    }
    int32_t GetEstado() const override { return HECHO; }
    void Stop() override {}
    void AbortaOrden() override {}
    int32_t giros = 0;
};

// Stands in for the victim and shows who struck him, how many times, and whether the impact came
// with a template.
class BichoGolpeado : public Bicho {
public:
    using Bicho::Bicho;
    // Only event 5 with a record is noted, and nothing is passed on to Bicho, so the base class's
    // own handling does not run. The attacker is copied out, while for the template only its
    // presence is kept, because the record is read during the call alone.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (evento != 5 || !parametro) return;
        const auto* r = reinterpret_cast<const RegistroImpacto*>(parametro);
        atacantes.push_back(r->atacante);
        conPlantilla = r->plantilla != nullptr;
    }
    std::vector<Bicho*> atacantes;
    bool conPlantilla = false;
};

// The thrower, the soldier and the knife belong to the fixture; the unit and the world only refer
// to them. A test begins with one knife in the bag and no throw running.
class AULanzarCuchilloPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // One walkable square, 2000 on a side, that holds the thrower, the soldier and the point
        // used as a target.
        sectores = CargaFuenteSector("V 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\n"
                                     "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(sectores);
        mundo.tablaSectores = sectores.get();
        suelo = sectores->GetSector(0)->GetPoligono(0);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->pos[0] = bicho->pos[1] = 10;
        bicho->poligono = suelo;
        soldado = std::make_unique<BichoGolpeado>("SOLDADO1");
        // From (10, 10) this is 1490 across and 1190 along, a distance of about 1907, so a strike
        // here cannot depend on being close.
        soldado->pos[0] = 1500, soldado->pos[1] = 1200;
        soldado->poligono = suelo;
        cuchillo = std::make_unique<Bicho>("CUCHILLO1");
        cuchillo->tipo = TPB_CUCHILLO;
        // The knife is not registered with the others; it is reached through the bag.
        RegistraBichos(mundo, {bicho.get(), soldado.get()});
        bicho->contenido = new ContenidoBicho;
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        // The entry is put straight into the bag's list, and the fixture goes on owning the knife
        // itself.
        auto* e = new EntradaContenido;
        e->bicho = cuchillo.get();
        bicho->contenido->GetLista().Add(e);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorLanzaDoble;
        unidad->SetGestorMovimiento(gestor);
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AULanzarCuchillo"))
                accion = static_cast<AULanzarCuchillo*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
    }
    // The unit goes first, since it refers to the character. The world's list is emptied before
    // the characters are freed, and the bag is deleted while both its owner and the knife still
    // exist.
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        VaciaBichos(mundo);
        delete bicho->contenido;
        bicho->contenido = nullptr;
        bicho.reset();
        soldado.reset();
        cuchillo.reset();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // The target is a reference at offset 0, unlike the throw at a point, which has its
    // coordinates there.
    void Ordena(int32_t tipo, Bicho* objetivo) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // The coordinates lie at 0, 4 and 8 and the floor polygon at 12.
    void OrdenaPunto(float x, float y) {
        Orden o;
        o.tipo = AULanzarCuchillo::V_LANZA_CUCHILLO_A_POS;
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetFloat(8, 0);
        o.SetRef(12, suelo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // Looks for the type and not for this knife, which is enough because the bag never holds more
    // than one.
    bool EnMochila() const { return bicho->HasContenidoTipo(TPB_CUCHILLO); }
    void Tick() { unidad->Update(); }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> sectores;
    PoligonoSuelo* suelo = nullptr;
    std::unique_ptr<Bicho> bicho, cuchillo;
    std::unique_ptr<BichoGolpeado> soldado;
    std::unique_ptr<ComporUsuario> unidad;
    GestorLanzaDoble* gestor = nullptr;
    AULanzarCuchillo* accion = nullptr;
};

} // namespace

// A soldier far away and behind the thrower is struck at the release (the first step without a
// throw animation) and the knife lies at his feet; the action ends once the animation and the turn
// are over.
TEST_F(AULanzarCuchilloPrueba, GolpeaAlSoldadoADistanciaYDejaElCuchillo) {
    bicho->angulo = AnguloEntrePuntos(bicho->pos[0], bicho->pos[1], soldado->pos[0], soldado->pos[1]);
    Ordena(AULanzarCuchillo::V_LANZA_CUCHILLO_A_BICHO, soldado.get());
    EXPECT_EQ(accion->estado, AULanzarCuchillo::LANZANDO);
    EXPECT_EQ(gestor->giros, 1);
    EXPECT_EQ(accion->gestoRetrato, 2);
    // The order alone must not strike; the impact belongs to the release on the next update.
    EXPECT_TRUE(soldado->atacantes.empty());
    Tick();
    ASSERT_EQ(soldado->atacantes.size(), 1u);
    EXPECT_EQ(soldado->atacantes[0], bicho.get());
    EXPECT_TRUE(soldado->conPlantilla);
    EXPECT_FALSE(EnMochila());
    EXPECT_FLOAT_EQ(cuchillo->pos[0], soldado->pos[0]);
    EXPECT_FLOAT_EQ(cuchillo->pos[1], soldado->pos[1]);
    EXPECT_EQ(cuchillo->poligono, suelo);
    // The loop is bounded, so an action that never ends fails the check below instead of hanging
    // the test.
    for (int i = 0; i < 3 && accion->IsActiva(); i++) Tick();
    EXPECT_FALSE(accion->IsActiva());
    // The ticks after the release must not strike a second time.
    EXPECT_EQ(soldado->atacantes.size(), 1u);
}

// A point: the knife is put down there, with no impact on anyone.
TEST_F(AULanzarCuchilloPrueba, APuntoSoloDejaElCuchillo) {
    OrdenaPunto(700, 300);
    ASSERT_EQ(accion->estado, AULanzarCuchillo::LANZANDO);
    Tick();
    EXPECT_FALSE(EnMochila());
    EXPECT_FLOAT_EQ(cuchillo->pos[0], 700);
    EXPECT_FLOAT_EQ(cuchillo->pos[1], 300);
    EXPECT_TRUE(soldado->atacantes.empty());
}

// An order that ends the throw before its release strikes at once; a throw order while one runs
// or without a knife is refused with gesture 5.
TEST_F(AULanzarCuchilloPrueba, InterrumpidoGolpeaEnSeguidaYRechazos) {
    Ordena(AULanzarCuchillo::V_LANZA_CUCHILLO_A_BICHO, soldado.get());
    // The first order leaves its own gesture, so it is cleared to make sure that the 5 comes from
    // the second one.
    accion->gestoRetrato = 0;
    Ordena(AULanzarCuchillo::V_LANZA_CUCHILLO_A_BICHO, soldado.get());
    EXPECT_EQ(accion->gestoRetrato, 5);
    // The refused order must not hurry the throw already running.
    EXPECT_TRUE(soldado->atacantes.empty());
    // No tick has passed since the order, so this call itself has to make the release.
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_EQ(soldado->atacantes.size(), 1u);
    EXPECT_FALSE(EnMochila());
    EXPECT_FALSE(accion->IsActiva());
    // Terminar was called directly on the action, so the unit's pointer to it is cleared by hand
    // before the next order.
    unidad->accionActual = nullptr;
    accion->gestoRetrato = 0;
    // The knife has been thrown and the bag is empty, so this time the refusal comes from the lack
    // of a knife.
    Ordena(AULanzarCuchillo::V_LANZA_CUCHILLO_A_BICHO, soldado.get());
    EXPECT_EQ(accion->gestoRetrato, 5);
    EXPECT_FALSE(accion->IsActiva());
}

// The knife count and bit in the interface record.
TEST_F(AULanzarCuchilloPrueba, CuentaDeCuchillos) {
    EstadoInterfazUnidad e;
    // No order has been given: the count is written even while the action is idle.
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.GetPalabra(AULanzarCuchillo::kPalabraCuchillos), 1u);
    EXPECT_EQ(e.GetPalabra(AULanzarCuchillo::kPalabraBit) & AULanzarCuchillo::kBitCuchillo,
              AULanzarCuchillo::kBitCuchillo);
}

// The block saves and loads whole; a state out of range, a cut block or a target that names
// nothing fails the load and frees the action.
TEST_F(AULanzarCuchilloPrueba, BloqueGuardadoYDanado) {
    Ordena(AULanzarCuchillo::V_LANZA_CUCHILLO_A_BICHO, soldado.get());
    const auto graba = [](AULanzarCuchillo& a) {
        StreamGrabacionEscritura w(16, 16);
        EXPECT_EQ(a.SerializaDatos(1, &w), 0);
        return BytesEscritos(w);
    };
    const auto bytes = graba(*accion);
    std::vector<uint8_t> otroEstado;
    {
        AULanzarCuchillo otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AULanzarCuchillo::LANZANDO);
        EXPECT_EQ(otra.GetObjetivoBicho(), soldado.get());
        EXPECT_EQ(graba(otra), bytes);
        // A second save that differs only in the state is used to find where the state lies, so
        // the test holds no fixed offset.
        otra.estado = AULanzarCuchillo::LANZADO;
        otroEstado = graba(otra);
    }
    // Equal sizes keep the search below inside both blocks.
    ASSERT_EQ(otroEstado.size(), bytes.size());
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    // If the blocks never differ, the search stops at the size, and size + 4 fails here before
    // anything is written. The first differing byte is the start of the field because the low byte
    // is stored first.
    ASSERT_LE(estado + 4, bytes.size());
    auto conEstado = [&](int32_t v) {
        auto b = bytes;
        std::memcpy(&b[estado], &v, 4);
        return b;
    };
    auto corto = bytes;
    corto.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    // The last row uses the undamaged block: what changes there is the world, not the data.
    const Caso casos[] = {
        {"state 3", conEstado(3)},
        {"state -1", conEstado(-1)},
        {"cut short", corto},
        {"target gone", bytes},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The soldier is not put back, so this row has to stay last; placed earlier, it would make
        // the following rows fail for the missing target as well.
        if (!std::strcmp(c.nombre, "target gone")) QuitaBicho(mundo, soldado.get());
        AULanzarCuchillo otra;
        auto r = Lector(c.datos);
        // A fresh action is used for each row, and after the failure it must hold no character, no
        // target and state 0, however far the reading got.
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.bicho, nullptr);
        EXPECT_EQ(otra.GetObjetivoBicho(), nullptr);
        EXPECT_EQ(otra.estado, 0);
    }
}
