// The medikit: self-treatment and the walk to a patient, the heal by difficulty, the captive's full
// heal, the last dose, the crouched healer, the refusals, the interface bits and the saved block.
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUUsarBotiquin.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Partida/EstadoPartida.h"

#include "UnidadPrueba.h"

namespace {

class AUUsarBotiquinPrueba : public UnidadAccionPrueba {
protected:
    void SetUp() override {
        UnidadAccionPrueba::SetUp();
        dificultad = GetEstadoPartida().dificultad;
        accion = CreaAccion<AUUsarBotiquin>("AUUsarBotiquin");
        ASSERT_NE(accion, nullptr);
        botiquin.datos.palabras[0] = 2;
        Registra(&botiquin.bicho, false);
        ASSERT_EQ(bicho->contenido->Add(&botiquin.bicho), 0);
        herido.bicho.vidaMaxima = 100;
        herido.bicho.vida = 10;
        herido.bicho.pos[0] = 400;
        herido.bicho.pos[1] = 150;
        Registra(&herido.bicho);
    }
    void TearDown() override {
        GetEstadoPartida().dificultad = dificultad;
        UnidadAccionPrueba::TearDown();
    }
    bool Lleva() const { return botiquin.bicho.contenedor == bicho.get(); }

    int32_t dificultad = 0;
    AUUsarBotiquin* accion = nullptr;
    EntidadPrueba botiquin{"BOTIQUIN1", TPB_BOTIQUIN};
    EntidadPrueba herido{"PU_HERIDO", TPB_SOLDADO};
};

} // namespace

// Self-treatment needs no walk: the dose is used and the life given at once, by the difficulty;
// another patient is healed the same way once reached and faced.
TEST_F(AUUsarBotiquinPrueba, CuraSegunLaDificultad) {
    struct Caso {
        int32_t dificultad;
        int32_t vida;
    };
    const Caso casos[] = {{0, 100}, {1, 60}, {2, 35}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dificultad);
        GetEstadoPartida().dificultad = c.dificultad;
        botiquin.datos.palabras[0] = 5;
        bicho->vida = 10;
        gestor->ordenes.clear();
        Ordena(AUUsarBotiquin::kOrdenCurar, bicho.get());
        EXPECT_EQ(bicho->vida, c.vida);
        EXPECT_EQ(botiquin.datos.palabras[0], 4);
        EXPECT_TRUE(gestor->ordenes.empty());
        EXPECT_FALSE(accion->IsActiva());

        herido.bicho.vida = 10;
        herido.oyente.eventos.clear();
        Ordena(AUUsarBotiquin::kOrdenCurar, &herido.bicho, 1);
        ASSERT_EQ(accion->estado, AUUsarBotiquin::ANDANDO);
        EXPECT_EQ(Gesto(*accion), 2);
        Tick(GestorMovimiento::EN_CURSO);
        EXPECT_EQ(accion->estado, AUUsarBotiquin::ANDANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUUsarBotiquin::GIRANDO);
        EXPECT_EQ(herido.bicho.vida, 10);
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(herido.bicho.vida, c.vida);
        EXPECT_EQ(herido.oyente.eventos,
                  (std::vector<int32_t>{AUUsarBotiquin::kEventoEmpieza, AUUsarBotiquin::kEventoAcaba}));
        EXPECT_EQ(botiquin.datos.palabras[0], 3);
        EXPECT_FALSE(accion->IsActiva());
    }
}

// A captive is healed to full life whatever the difficulty; the last dose takes the medikit out of
// the backpack and the world.
TEST_F(AUUsarBotiquinPrueba, CautivoCompletoYUltimaDosis) {
    GetEstadoPartida().dificultad = 2;
    herido.bicho.flagsCautivo = AUUsarBotiquin::kCautivoCuraCompleta;
    botiquin.datos.palabras[0] = 1;
    Ordena(AUUsarBotiquin::kOrdenCurar, &herido.bicho);
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(herido.bicho.vida, 100);
    EXPECT_EQ(botiquin.datos.palabras[0], 0);
    EXPECT_FALSE(Lleva());
    EXPECT_FALSE(bicho->HasContenidoTipo(TPB_BOTIQUIN));
    EXPECT_FALSE(accion->IsActiva());

    // No medikit left: a new order is refused and leaves nothing running.
    herido.bicho.vida = 10;
    Ordena(AUUsarBotiquin::kOrdenCurar, &herido.bicho);
    EXPECT_EQ(Gesto(*accion), 5);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(herido.bicho.vida, 10);
}

// A crouched healer stands up on arrival, heals and crouches again; a standing one only turns.
TEST_F(AUUsarBotiquinPrueba, AgachadoSeLevantaYVuelveAAgacharse) {
    for (const int32_t p : {int32_t(EL_AGACHADO), int32_t(EL_NORMAL)}) {
        SCOPED_TRACE(p);
        postura.actual = p;
        gestor->ordenes.clear();
        herido.bicho.vida = 10;
        Ordena(AUUsarBotiquin::kOrdenCurar, &herido.bicho);
        Tick(GestorMovimiento::HECHO);
        if (p == EL_AGACHADO) {
            ASSERT_EQ(accion->estado, AUUsarBotiquin::LEVANTANDOSE);
            EXPECT_EQ(accion->posturaGuardada, EL_AGACHADO);
            postura.actual = EL_NORMAL;
            Tick(GestorMovimiento::HECHO);
        }
        ASSERT_EQ(accion->estado, AUUsarBotiquin::GIRANDO);
        Tick(GestorMovimiento::HECHO);
        EXPECT_GT(herido.bicho.vida, 10);
        EXPECT_FALSE(accion->IsActiva());
        if (p == EL_AGACHADO)
            EXPECT_EQ(gestor->Posturas(), (std::vector<int32_t>{EL_NORMAL, EL_AGACHADO}));
        else
            EXPECT_TRUE(gestor->Posturas().empty());
    }
}

// A walk refused or failed ends the action with no dose used; a new order during the walk turns it
// to the new patient.
TEST_F(AUUsarBotiquinPrueba, FallosYCambioDePaciente) {
    gestor->respuesta = 1;
    Ordena(AUUsarBotiquin::kOrdenCurar, &herido.bicho);
    EXPECT_EQ(Gesto(*accion), 5);
    EXPECT_FALSE(accion->IsActiva());
    gestor->respuesta = 0;

    Ordena(AUUsarBotiquin::kOrdenCurar, &herido.bicho);
    Tick(GestorMovimiento::FALLIDO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(botiquin.datos.palabras[0], 2);

    EntidadPrueba otro{"PU_OTRO", TPB_SOLDADO};
    otro.bicho.vidaMaxima = 100;
    otro.bicho.vida = 20;
    Registra(&otro.bicho);
    Ordena(AUUsarBotiquin::kOrdenCurar, &herido.bicho);
    Ordena(AUUsarBotiquin::kOrdenCurar, &otro.bicho);
    EXPECT_EQ(accion->GetPaciente(), &otro.bicho);
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(herido.bicho.vida, 10);
    EXPECT_GT(otro.bicho.vida, 20);
    Quita(&otro.bicho);
}

// The interface bits follow what the unit carries.
TEST_F(AUUsarBotiquinPrueba, BitsDeInterfaz) {
    EntidadPrueba lata{"LATA1", TPB_LATA_COMIDA};
    Registra(&lata.bicho, false);
    for (const bool conLata : {false, true}) {
        SCOPED_TRACE(conLata);
        if (conLata) {
            ASSERT_EQ(bicho->contenido->Add(&lata.bicho), 0);
        }
        EstadoInterfazUnidad e;
        accion->AplicaRepresentacion(e);
        EXPECT_NE(e.p.flagsObjetos & 0x80000u, 0u);
        EXPECT_EQ((e.p.flagsObjetos2 & 0x100000u) != 0, conLata);
    }
    ASSERT_EQ(bicho->contenido->Remove(&botiquin.bicho), 0);
    ASSERT_EQ(bicho->contenido->Remove(&lata.bicho), 0);
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.flagsObjetos & 0x80000u, 0u);
    Quita(&lata.bicho);
}

// The saved block keeps the walk and its patient; a missing patient or a state out of range fails
// the load and frees the action.
TEST_F(AUUsarBotiquinPrueba, BloqueGrabado) {
    postura.actual = EL_AGACHADO;
    Ordena(AUUsarBotiquin::kOrdenCurar, &herido.bicho);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUUsarBotiquin::LEVANTANDOSE);
    const std::vector<uint8_t> bytes = GrabaDatos(*accion);
    {
        AUUsarBotiquin otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUUsarBotiquin::LEVANTANDOSE);
        EXPECT_EQ(otra.GetPaciente(), &herido.bicho);
        EXPECT_EQ(otra.posturaGuardada, EL_AGACHADO);
        EXPECT_EQ(GrabaDatos(otra), bytes);
    }
    // The state is the first word after the shared fields.
    const size_t estado = TamanoBase();
    auto conEstado = [&](int32_t e) {
        auto b = bytes;
        std::memcpy(&b[estado], &e, 4);
        return b;
    };
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    const Caso casos[] = {{"state 8", conEstado(8)}, {"state -1", conEstado(-1)}, {"patient gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!std::strcmp(c.nombre, "patient gone")) Quita(&herido.bicho);
        AUUsarBotiquin otra;
        auto r = Lector(c.datos);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.GetPaciente(), nullptr);
        EXPECT_FALSE(otra.IsActiva());
    }
}
