// Explosives: a mine off a stack, the numbers of placed active bombs, detonation by number and by
// holder, a stop during the put-down, deactivating a mine (also one disarmed meanwhile), the
// interface words and the saved block.
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUManejarExplosivos.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"

#include "UnidadPrueba.h"

namespace {

class AUManejarExplosivosPrueba : public UnidadAccionPrueba {
protected:
    void SetUp() override {
        UnidadAccionPrueba::SetUp();
        accion = CreaAccion<AUManejarExplosivos>("AUManejarExplosivos");
        ASSERT_NE(accion, nullptr);
        ASSERT_EQ(bicho->interfaz, &unidad->estadoInterfaz);
    }
    // Held by the unit and, for an active bomb, in its list of active bombs.
    void Lleva(EntidadPrueba& e) {
        Registra(&e.bicho, false);
        ASSERT_EQ(bicho->contenido->Add(&e.bicho), 0);
        unidad->AddObjeto(&e.bicho);
    }
    // Order to put down at (400, 150), the walk, the turn and the put-down animation started.
    void PonHastaAnimar(int32_t orden) {
        OrdenaEnPunto(orden, 400, 150);
        ASSERT_EQ(accion->estado, AUManejarExplosivos::A_PUNTO);
        EXPECT_EQ(Gesto(*accion), 2);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUManejarExplosivos::GIRANDO_A_PUNTO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUManejarExplosivos::SOLTANDO);
    }
    void AcabaAnim() {
        anim->estado = ReproductorAnim::TERMINADA;
        Tick(GestorMovimiento::HECHO);
    }

    AUManejarExplosivos* accion = nullptr;
};

} // namespace

// A mine from a stack of three: a new single mine lies at the place, armed by event 124, and the
// stack of two stays in the backpack.
TEST_F(AUManejarExplosivosPrueba, MinaDeUnaPilaDeTres) {
    Bicho* pila = CreaMina(0, 0, 0, nullptr, false);
    ASSERT_NE(pila, nullptr);
    ASSERT_NE(pila->datosTipo, nullptr);
    pila->datosTipo->palabras[2] = 3;
    // The place search needs the mine's volume; a made mine has none here.
    ASSERT_EQ(pila->volumen, nullptr);
    pila->volumen = &volObjeto;
    ASSERT_EQ(bicho->contenido->Add(pila), 0);
    PonHastaAnimar(AUManejarExplosivos::V_PON_MINA);
    const PosMundo lugar = accion->posSoltar;
    pila->volumen = nullptr;
    AcabaAnim();
    mundo.AplicaColas();
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(pila->contenedor, bicho.get());
    EXPECT_EQ(pila->datosTipo->palabras[2], 2);
    ASSERT_EQ(bicho->CountContenidoTipo(TPB_MINA), 1);
    Bicho* nueva = nullptr;
    for (NodoLista* n = mundo.bichos.miembros.GetPrimerNodo(); n; n = mundo.bichos.miembros.GetSiguiente(n)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (b->tipo == TPB_MINA && b != pila) nueva = b;
    }
    ASSERT_NE(nueva, nullptr);
    EXPECT_EQ(nueva->contenedor, nullptr);
    EXPECT_EQ(nueva->pos[0], lugar.x);
    EXPECT_EQ(nueva->pos[1], lugar.y);
    EXPECT_EQ(nueva->datosTipo->palabras[2], 1);

    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.minas, 2);
    EXPECT_NE(e.p.flagsObjetos & (1u << 28), 0u);
}

// The first active bomb put down gets number 1; once the record counts it, the next gets 2. A stop
// order during the put-down animation still puts the bomb down.
TEST_F(AUManejarExplosivosPrueba, NumerosDeBombasYParadaAlSoltar) {
    EntidadPrueba b1{"BOMBAACT1", TPB_BOMBA_ACT}, b2{"BOMBAACT2", TPB_BOMBA_ACT};
    Lleva(b1);
    Lleva(b2);
    EstadoInterfazUnidad& e = unidad->estadoInterfaz;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.bombasActivas, 2);
    EXPECT_NE(e.p.flagsObjetos & 0x4u, 0u);
    EXPECT_EQ(e.p.bombasPuestas, 0);

    PonHastaAnimar(AUManejarExplosivos::V_PON_BOMBA_ACT);
    AcabaAnim();
    EXPECT_EQ(b1.bicho.contenedor, nullptr);
    EXPECT_EQ(b1.datos.palabras[1], 1);
    EXPECT_NE(b1.datos.palabras[0] & AUManejarExplosivos::kBombaPuesta, 0);
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.bombasPuestas, 1);
    EXPECT_TRUE(e.bombasPuestas.Contiene(&b1.bicho));

    PonHastaAnimar(AUManejarExplosivos::V_PON_BOMBA_ACT);
    Ordena(21);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(b2.bicho.contenedor, nullptr);
    EXPECT_EQ(b2.datos.palabras[1], 2);
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.bombasPuestas, 2);
    EXPECT_EQ(e.p.bombasActivas, 0);
    EXPECT_EQ(e.p.flagsObjetos & 0x4u, 0u);
    Quita(&b1.bicho);
    Quita(&b2.bicho);
}

// A detonation fires every active bomb of the button's number that is not spent, on the ground or
// held by an enemy, never one an ally carries; the action ends at once.
TEST_F(AUManejarExplosivosPrueba, DetonaPorNumeroYPortador) {
    EntidadPrueba suelo1{"BOMBAACT1", TPB_BOMBA_ACT}, enemiga{"BOMBAACT2", TPB_BOMBA_ACT},
        aliada{"BOMBAACT3", TPB_BOMBA_ACT}, otroNumero{"BOMBAACT4", TPB_BOMBA_ACT}, gastada{"BOMBAACT5", TPB_BOMBA_ACT};
    Bicho aleman("PU_ALEMAN"), amigo("AMIGO");
    aleman.bando = BANDO_ALEMAN;
    amigo.bando = BANDO_ALIADO;
    for (EntidadPrueba* b : {&suelo1, &enemiga, &aliada, &otroNumero, &gastada}) {
        Registra(&b->bicho);
        unidad->AddObjeto(&b->bicho);
        b->datos.palabras[0] = AUManejarExplosivos::kBombaPuesta;
        b->datos.palabras[1] = 1;
    }
    otroNumero.datos.palabras[1] = 2;
    gastada.datos.palabras[0] |= AUManejarExplosivos::kBombaGastada;
    enemiga.bicho.contenedor = &aleman;
    aliada.bicho.contenedor = &amigo;
    Ordena(AUManejarExplosivos::V_DETONA_1);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(suelo1.oyente.Cuenta(AUManejarExplosivos::kEventoActiva), 1);
    EXPECT_EQ(enemiga.oyente.Cuenta(AUManejarExplosivos::kEventoActiva), 1);
    EXPECT_EQ(aliada.oyente.Cuenta(AUManejarExplosivos::kEventoActiva), 0);
    EXPECT_EQ(otroNumero.oyente.Cuenta(AUManejarExplosivos::kEventoActiva), 0);
    EXPECT_EQ(gastada.oyente.Cuenta(AUManejarExplosivos::kEventoActiva), 0);
    ASSERT_FALSE(suelo1.oyente.parametros.empty());
    EXPECT_EQ(suelo1.oyente.parametros[0], reinterpret_cast<intptr_t>(bicho.get()));
    Ordena(AUManejarExplosivos::V_DETONA_1 + 1);
    EXPECT_EQ(otroNumero.oyente.Cuenta(AUManejarExplosivos::kEventoActiva), 1);
    enemiga.bicho.contenedor = aliada.bicho.contenedor = nullptr;
    for (EntidadPrueba* b : {&suelo1, &enemiga, &aliada, &otroNumero, &gastada}) Quita(&b->bicho);
}

// Deactivating: event 126 on setting out, the turn when needed, the animation and event 125; a mine
// disarmed by someone else meanwhile ends the action without it, and the mine hears 127. An unarmed
// mine is refused.
TEST_F(AUManejarExplosivosPrueba, DesactivaMinaArmada) {
    for (const bool otroLaDesarma : {false, true}) {
        SCOPED_TRACE(otroLaDesarma);
        EntidadPrueba mina{"MINA1", TPB_MINA};
        mina.datos.palabras[0] = 0x14;
        mina.bicho.pos[0] = 400;
        mina.bicho.pos[1] = 150;
        Registra(&mina.bicho);
        Ordena(AUManejarExplosivos::V_DESACTIVA_MINA, &mina.bicho);
        ASSERT_EQ(accion->estado, AUManejarExplosivos::A_MINA);
        EXPECT_EQ(mina.oyente.Cuenta(AUManejarExplosivos::kEventoVaADesactivar), 1);
        Tick(GestorMovimiento::HECHO);
        if (accion->estado == AUManejarExplosivos::GIRANDO_A_MINA) Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUManejarExplosivos::DESACTIVANDO);
        EXPECT_EQ(anim->animacion, FindIdAnimacion("DESACTIVAR_EXPLOSIVO"));
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(accion->estado, AUManejarExplosivos::DESACTIVANDO);
        if (otroLaDesarma) mina.datos.palabras[0] = 0x1;
        AcabaAnim();
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(mina.oyente.Cuenta(AUManejarExplosivos::kEventoDesactivada), otroLaDesarma ? 0 : 1);
        EXPECT_EQ(mina.oyente.Cuenta(AUManejarExplosivos::kEventoDejada), 1);

        // Not armed now: refused.
        mina.datos.palabras[0] = 0x10;
        Ordena(AUManejarExplosivos::V_DESACTIVA_MINA, &mina.bicho);
        EXPECT_EQ(Gesto(*accion), 5);
        EXPECT_FALSE(accion->IsActiva());
        Quita(&mina.bicho);
    }
}

// An order for an explosive the unit does not carry is refused; a stop during the deactivation
// still deactivates.
TEST_F(AUManejarExplosivosPrueba, RechazoYParadaAlDesactivar) {
    for (const int32_t orden :
         {int32_t(AUManejarExplosivos::V_PON_BOMBA), int32_t(AUManejarExplosivos::V_PON_MINA),
          int32_t(AUManejarExplosivos::V_PON_MINA_CONTRACARRO), int32_t(AUManejarExplosivos::V_PON_BOMBA_ACT)}) {
        SCOPED_TRACE(orden);
        accion->gestoPendiente = 0;
        OrdenaEnPunto(orden, 400, 150);
        EXPECT_EQ(Gesto(*accion), 5);
        EXPECT_FALSE(accion->IsActiva());
    }
    EntidadPrueba mina{"MINA1", TPB_MINACONTRACARRO};
    mina.datos.palabras[0] = 0x14;
    mina.bicho.pos[0] = 400;
    mina.bicho.pos[1] = 150;
    Registra(&mina.bicho);
    Ordena(AUManejarExplosivos::V_DESACTIVA_MINA, &mina.bicho);
    Tick(GestorMovimiento::HECHO);
    if (accion->estado == AUManejarExplosivos::GIRANDO_A_MINA) Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUManejarExplosivos::DESACTIVANDO);
    Ordena(21);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(mina.oyente.Cuenta(AUManejarExplosivos::kEventoDesactivada), 1);
    EXPECT_EQ(mina.oyente.Cuenta(AUManejarExplosivos::kEventoDejada), 1);
    Quita(&mina.bicho);
}

// The saved block keeps the walk, its explosive and the drop place; a bad state or a missing
// explosive fails the load and frees the action.
TEST_F(AUManejarExplosivosPrueba, BloqueGrabado) {
    EntidadPrueba bomba{"BOMBA1", TPB_BOMBA};
    Lleva(bomba);
    // The drop place's floor is saved by its indices in the world's sectors.
    mundo.tablaSectores = tabla.get();
    OrdenaEnPunto(AUManejarExplosivos::V_PON_BOMBA, 400, 150);
    ASSERT_EQ(accion->estado, AUManejarExplosivos::A_PUNTO);
    const std::vector<uint8_t> bytes = GrabaDatos(*accion);
    {
        AUManejarExplosivos otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUManejarExplosivos::A_PUNTO);
        EXPECT_EQ(otra.GetObjetivo(), &bomba.bicho);
        EXPECT_EQ(otra.posSoltar.poligono, accion->posSoltar.poligono);
        EXPECT_EQ(GrabaDatos(otra), bytes);
    }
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
    const Caso casos[] = {{"state 9", conEstado(9)}, {"state -1", conEstado(-1)}, {"bomb gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!std::strcmp(c.nombre, "bomb gone")) {
            accion->Terminar(TERMINA_PROPIA);
            ASSERT_EQ(bicho->contenido->Remove(&bomba.bicho), 0);
            Quita(&bomba.bicho);
        }
        AUManejarExplosivos otra;
        auto r = Lector(c.datos);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.GetObjetivo(), nullptr);
        EXPECT_FALSE(otra.IsActiva());
    }
    mundo.tablaSectores = nullptr;
}
