// Dazzling with a mirror: the event once the turn is done, the turn of several ticks, the missing
// mirror or target, the interface bit without gestures and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUDeslumbrar.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

class GestorGiroDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        if (o.tipo == GIRA_POS) giros++;
        return 0;
    }
    int32_t GetEstado() const override { return estado; }
    void Stop() override { paradas++; }
    void AbortaOrden() override {}
    int32_t estado = HECHO;
    int32_t giros = 0;
    int32_t paradas = 0;
};

class BichoOyente : public Bicho {
public:
    using Bicho::Bicho;
    void NotifyEvento(int32_t evento, intptr_t parametro) override { eventos.emplace_back(evento, parametro); }
    std::vector<std::pair<int32_t, intptr_t>> eventos;
};

class AUDeslumbrarPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        soldado = std::make_unique<BichoOyente>("SOLDADO1");
        soldado->pos[0] = 0, soldado->pos[1] = 200;
        RegistraBichos(mundo, {bicho.get(), soldado.get()});
        bicho->contenido = new ContenidoBicho;
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorGiroDoble;
        unidad->SetGestorMovimiento(gestor);
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUDeslumbrar"))
                accion = static_cast<AUDeslumbrar*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
    }
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        VaciaBichos(mundo);
        delete bicho->contenido;
        bicho->contenido = nullptr;
        bicho.reset();
        soldado.reset();
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // A mirror in the contents, with type data holding that first word, or none.
    void LlevaEspejo(bool conDatos, int32_t valor) {
        espejo = std::make_unique<Bicho>("ESPEJO");
        espejo->tipo = AUDeslumbrar::kTipoEspejo;
        datos.palabras[0] = valor;
        espejo->datosTipo = conDatos ? &datos : nullptr;
        auto* e = new EntradaContenido;
        e->bicho = espejo.get();
        bicho->contenido->GetLista().Add(e);
    }
    void Ordena(Bicho* objetivo) {
        Orden o;
        o.tipo = AUDeslumbrar::kOrdenDeslumbrar;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick() { unidad->Update(); }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<Bicho> bicho, espejo;
    std::unique_ptr<BichoOyente> soldado;
    DatosEspecificos datos;
    std::unique_ptr<ComporUsuario> unidad;
    GestorGiroDoble* gestor = nullptr;
    AUDeslumbrar* accion = nullptr;
};

} // namespace

// The target gets event 250 with the mirror's first data word when the ordered turn is done by the
// first step; a turn still running then, a failed turn, no mirror or a mirror without data dazzle
// nothing. The action ends on its first step, leaving the turn running, and shows no gesture.
TEST_F(AUDeslumbrarPrueba, DeslumbraAlTerminarElGiro) {
    struct Caso {
        const char* nombre;
        bool espejo, conDatos;
        std::vector<int32_t> giro; // movement state on each tick
        bool deslumbra;
    };
    const Caso casos[] = {
        {"already facing", true, true, {GestorMovimiento::HECHO}, true},
        {"turn still running", true, true, {1}, false},
        {"turn failed", true, true, {GestorMovimiento::FALLIDO}, false},
        {"turn stopped", true, true, {GestorMovimiento::PARADO}, false},
        {"no mirror", false, false, {GestorMovimiento::HECHO}, false},
        {"mirror without data", true, false, {GestorMovimiento::HECHO}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        soldado->eventos.clear();
        gestor->giros = 0;
        if (c.espejo) LlevaEspejo(c.conDatos, -123456);
        gestor->estado = c.giro[0];
        Ordena(soldado.get());
        EXPECT_EQ(accion->estado, AUDeslumbrar::GIRANDO);
        EXPECT_EQ(unidad->accionActual, accion);
        EXPECT_EQ(gestor->giros, 1);
        for (size_t i = 0; i < c.giro.size(); i++) {
            gestor->estado = c.giro[i];
            EXPECT_TRUE(soldado->eventos.empty());
            Tick();
            EXPECT_EQ(accion->IsActiva(), i + 1 < c.giro.size());
        }
        if (c.deslumbra) {
            ASSERT_EQ(soldado->eventos.size(), 1u);
            EXPECT_EQ(soldado->eventos[0], std::make_pair(AUDeslumbrar::kEventoDeslumbrado, intptr_t(-123456)));
        } else {
            EXPECT_TRUE(soldado->eventos.empty());
        }
        EXPECT_EQ(accion->GetObjetivo(), nullptr);
        EXPECT_EQ(accion->gestoRetrato, 0);
        EXPECT_EQ(gestor->paradas, 0); // the turn is not stopped
        unidad->accionActual = nullptr;
        bicho->contenido->FreeEntradas();
        espejo.reset();
    }
}

// An order without a target ends at once without a turn; a hit that ends the action dazzles nothing.
TEST_F(AUDeslumbrarPrueba, SinObjetivoOTerminadaNoDeslumbra) {
    LlevaEspejo(true, 7);
    Ordena(nullptr);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(gestor->giros, 0);
    gestor->estado = 1;
    Ordena(soldado.get());
    ASSERT_TRUE(accion->IsActiva());
    accion->Terminar(TERMINA_MUERTE);
    gestor->estado = GestorMovimiento::HECHO;
    Tick();
    EXPECT_TRUE(soldado->eventos.empty());
    EXPECT_FALSE(accion->IsActiva());
}

// The mirror bit of word 12 while a mirror is held, and never a gesture.
TEST_F(AUDeslumbrarPrueba, BitDelEspejoSinGestos) {
    EstadoInterfazUnidad e;
    accion->gestoRetrato = 2;
    accion->gestoPendiente = 1;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.GetPalabra(AUDeslumbrar::kPalabraEspejo), 0u);
    LlevaEspejo(true, 7);
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.GetPalabra(AUDeslumbrar::kPalabraEspejo), AUDeslumbrar::kBitEspejo);
    EXPECT_EQ(e.gestoRetrato, 0);
    bicho->contenido->FreeEntradas();
}

// The block saves and loads whole; a state out of range, a cut block or a target that names
// nothing fails the load and frees the action.
TEST_F(AUDeslumbrarPrueba, BloqueGuardadoYDanado) {
    gestor->estado = 1;
    Ordena(soldado.get());
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(accion->SerializaDatos(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    {
        AUDeslumbrar otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUDeslumbrar::GIRANDO);
        EXPECT_EQ(otra.GetObjetivo(), soldado.get());
    }
    // The state follows the base fields: find it by saving an idle copy.
    AUDeslumbrar idle;
    {
        auto r = Lector(bytes);
        ASSERT_EQ(idle.SerializaDatos(0, r.get()), 0);
        idle.estado = AUDeslumbrar::REPOSO;
    }
    StreamGrabacionEscritura w2(16, 16);
    ASSERT_EQ(idle.SerializaDatos(1, &w2), 0);
    const auto otros = BytesEscritos(w2);
    ASSERT_EQ(otros.size(), bytes.size());
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otros[estado]) estado++;
    ASSERT_LE(estado + 4, bytes.size());
    auto conEstado = [&](int32_t v) {
        auto b = bytes;
        std::memcpy(&b[estado], &v, 4);
        return b;
    };
    auto corto = bytes;
    corto.resize(estado + 2);
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    const Caso casos[] = {
        {"state 2", conEstado(2)},
        {"state -1", conEstado(-1)},
        {"cut short", corto},
        {"target gone", bytes},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!std::strcmp(c.nombre, "target gone")) QuitaBicho(mundo, soldado.get());
        AUDeslumbrar otra;
        auto r = Lector(c.datos);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.bicho, nullptr);
        EXPECT_EQ(otra.GetObjetivo(), nullptr);
        EXPECT_EQ(otra.estado, 0);
    }
}
