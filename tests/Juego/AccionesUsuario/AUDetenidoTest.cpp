// A captive of a patrol: taken by message 52, walked with the column at the formation speed, polled,
// sent into a free cell where it gives itself up, untied again, let go on a new order, and saved.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/Proceso.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUDetenido.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/ListaCarceles.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the action that keeps a character captive in a patrol, from its capture to the cell or
// its release. The patrol's messages and the player's orders reach the action through the unit,
// while doubles for the movement manager and the animation player record what it asks for and
// report the states a test sets. Captivity is spread over several places: the action's state and
// patrol, the patrol's member list, the character's visibility bits, the dummy's perception and
// the unit's flags. The tests therefore check that these change together, and clean up by hand
// where the action leaves some of them standing.
class GestorDetenidoDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        return 0;
    }
    int32_t GetEstado() const override { return dado; }
    float GetDistanciaA(const PosMundo&, int32_t, uint32_t) const override { return distancia; }
    void Stop() override { paradas++; }
    std::vector<OrdenMovimiento> ordenes;
    int32_t dado = EN_CURSO;
    float distancia = 0;
    int paradas = 0;
};

// Starting an animation leaves it playing until a test stops it or writes another state, so the
// end of a gesture is under the test's control.
class ReproductorDetenidoDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        empezadas.push_back(a);
        return estado = REPRODUCIENDO;
    }
    void Stop() override {
        paradas++;
        estado = PARADA;
    }
    std::vector<int32_t> empezadas;
    int paradas = 0;
};

class AUDetenidoPrueba : public PruebaNodosMsb {
protected:
    // The patrol is added to the world as well as used directly, because a loaded action finds it
    // again by name. The character's behaviour is set to the unit, since that is the way a capture
    // by the patrol reaches the action.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = &gestores;
        gestores.carceles = std::make_unique<ListaCarceles>();
        ASSERT_EQ(gestores.carceles->Load(Nodo("[ .CARCELES ( [ .NOMBRE C1 .POSICION_PATRULLA PP "
                                               ".POSICIONES_CARCEL ( CELDA1 CELDA2 ) ] ) ]")),
                  0);
        celdas[0].SetNombre("CELDA1");
        celdas[1].SetNombre("CELDA2");
        // The prison list comes from text, but the cells are objects of the fixture, so their
        // pointers are put in place by hand. Both cells start free, and a test marks one as taken
        // through ocupante.
        gestores.carceles->GetItem(0)->celdas[0] = &celdas[0];
        gestores.carceles->GetItem(0)->celdas[1] = &celdas[1];
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->dummy = &dummy;
        bicho->flagsVisibilidad = AUDetenido::kDetectable;
        dummy.percepcion = 0x2;
        RegistraBichos(mundo, {bicho.get()});
        patrulla.SetNombreToken("PATRULLA1");
        ASSERT_EQ(patrulla.ReservaMiembros(8, 1), 0);
        ASSERT_EQ(mundo.AddEnte(&patrulla), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // The patrol's messages reach the character's behaviour.
        bicho->compor = unidad.get();
        gestor = new GestorDetenidoDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorDetenidoDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
        // AUGoTo is created beside the captive action so that the walk orders sent by Anda find
        // the walking action in the unit.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++) {
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUDetenido"))
                accion = static_cast<AUDetenido*>(unidad->CreaAccionIndice(i));
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUGoTo")) {
                ASSERT_NE(unidad->CreaAccionIndice(i), nullptr);
            }
        }
        ASSERT_NE(accion, nullptr);
    }
    // The world must drop the patrol and the map managers here because they are fixture members,
    // not objects it may keep. The unit goes while its character still exists, and the dummy is
    // detached before the character is freed.
    void TearDown() override {
        bicho->compor = nullptr;
        unidad->QuitaBicho();
        unidad.reset();
        VaciaBichos(mundo);
        mundo.entes.Vacia();
        mundo.gestoresMapa = nullptr;
        bicho->dummy = nullptr;
        bicho.reset();
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // The patrol takes the character, as its capture does.
    void Captura() {
        // The capture takes effect inside this call: the patrol's message sets the state at once,
        // with no update in between.
        ASSERT_TRUE(patrulla.AnadePrisionero(bicho.get()));
        ASSERT_EQ(accion->estado, AUDetenido::DETENIDO);
    }
    void Mensaje(int32_t codigo, intptr_t parametro = 0) { unidad->Mensaje(codigo, parametro); }
    // A walk order; value 1 runs.
    void Anda(int32_t valor) {
        Orden o;
        o.tipo = 20;
        o.valor = valor;
        o.SetFloat(0, 500);
        o.SetFloat(4, 500);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->Update();
    }
    bool Listo() {
        // The byte starts at 7, neither yes nor no, so an action that leaves it untouched counts
        // as not ready.
        uint8_t listo = 7;
        Mensaje(AUDetenido::M_LISTO, reinterpret_cast<intptr_t>(&listo));
        return listo == 1;
    }
    // The character stands free: detectable, not detained, out of the patrol.
    void ExpectLibre() {
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(bicho->flagsVisibilidad & AUDetenido::kDetenido, 0u);
        EXPECT_NE(bicho->flagsVisibilidad & AUDetenido::kDetectable, 0u);
        // The dummy's bit is checked apart from the character's own because only the way to the
        // cell clears it; a release from there must bring both back.
        EXPECT_NE(dummy.percepcion & 0x2, 0u);
        EXPECT_FALSE(patrulla.EsMiembro(bicho.get()));
        EXPECT_EQ(accion->patrulla, nullptr);
        EXPECT_EQ(accion->nombrePatrulla[0], 0);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestoresMapa gestores;
    Transfer celdas[2];
    Dummy dummy;
    EntePatrulla patrulla;
    std::unique_ptr<Bicho> bicho;
    std::unique_ptr<ComporUsuario> unidad;
    GestorDetenidoDoble* gestor = nullptr;
    ReproductorDetenidoDoble* anim = nullptr;
    AUDetenido* accion = nullptr;
};

} // namespace

TEST_F(AUDetenidoPrueba, LaCapturaGuardaLaPatrullaYSoloQuitaLaDeteccion) {
    Captura();
    EXPECT_EQ(accion->patrulla, &patrulla);
    EXPECT_STREQ(accion->nombrePatrulla, "PATRULLA1");
    EXPECT_TRUE(patrulla.EsMiembro(bicho.get()));
    EXPECT_EQ(bicho->flagsVisibilidad & AUDetenido::kDetectable, 0u);
    EXPECT_NE(bicho->flagsVisibilidad & AUDetenido::kDetenido, 0u);
    // Only the character's own bit: the dummy keeps its copy until the cell.
    EXPECT_NE(dummy.percepcion & 0x2, 0u);
}

// The parameter arrives as a bare integer, so the action has to find out for itself whether it
// names a patrol. A wrong object still leaves the character detained, but with no patrol and an
// empty name.
TEST_F(AUDetenidoPrueba, UnParametroQueNoEsUnaPatrullaNoSeToma) {
    Bicho otro("OTRO");
    Mensaje(AUDetenido::M_DETENIDO, reinterpret_cast<intptr_t>(&otro));
    EXPECT_EQ(accion->estado, AUDetenido::DETENIDO);
    EXPECT_EQ(accion->patrulla, nullptr);
    EXPECT_EQ(accion->nombrePatrulla[0], 0);
    // With no patrol held, letting go touches none.
    Anda(0);
    ExpectLibre();
}

// The distance ahead, less a spacing of 50, is divided by the rows and then limited. A distance of
// 53 gives 3 and passes unchanged, 500 gives 450 and is cut to 4.13, and the long column gives 2 /
// 5 = 0.4, raised to 0.5.
TEST_F(AUDetenidoPrueba, LaVelocidadDeFormacionSeAcotaEntre05Y413) {
    Captura();
    struct Caso {
        const char* nombre;
        int extras; // other members (only ever more), so that the spacing is divided among more rows
        float distancia;
        float velocidad;
    } casos[] = {
        {"in range", 0, 53, 3.0f},                // (53 - 50) / 1
        {"long walk", 0, 500, 4.13f},             // 450
        {"short walk, long column", 4, 10, 0.5f}, // 2 / (4 rows + 1)
    };
    std::vector<std::unique_ptr<Bicho>> extras;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Extras are added and never taken out between rounds, so the table has to list its cases
        // by rising count.
        while (int(extras.size()) < c.extras) {
            extras.push_back(std::make_unique<Bicho>("EXTRA"));
            ASSERT_TRUE(patrulla.AnadeMiembro(extras.back().get()));
        }
        gestor->ordenes.clear();
        gestor->distancia = c.distancia;
        // The coordinates play no part in the speed, because the double answers the distance set
        // above for any point.
        PosMundo p{10, 20, 0, nullptr};
        Mensaje(AUDetenido::M_ANDA, reinterpret_cast<intptr_t>(&p));
        ASSERT_EQ(gestor->ordenes.size(), 1u);
        EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_POS);
        EXPECT_FLOAT_EQ(gestor->ordenes[0].velocidad, c.velocidad);
        EXPECT_EQ(gestor->ordenes[0].corriendo, 0);
        EXPECT_EQ(gestor->ordenes[0].distancia, 0.0f);
        EXPECT_EQ(accion->estado, AUDetenido::ANDANDO);
    }
    // The extras die at the end of this test, before TearDown, so the patrol must let go of them
    // first or it would hold dangling pointers.
    for (auto& e : extras) patrulla.QuitaMiembro2(e.get());
}

TEST_F(AUDetenidoPrueba, ElSondeoSoloResponde1DetenidoYQuieto) {
    Captura();
    EXPECT_TRUE(Listo());
    PosMundo p{10, 20, 0, nullptr};
    Mensaje(AUDetenido::M_ANDA, reinterpret_cast<intptr_t>(&p));
    EXPECT_FALSE(Listo());
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUDetenido::DETENIDO);
    EXPECT_TRUE(Listo());
    // To a point with a heading: walk, then turn, then stand.
    EntePatrulla::PosYRumbo d{PosMundo{30, 40, 0, nullptr}, 0x4000};
    Mensaje(AUDetenido::M_ANDA_Y_GIRA, reinterpret_cast<intptr_t>(&d));
    // A walk that ends in a turn uses a fixed speed, not the one worked out from the distance and
    // the rows.
    EXPECT_FLOAT_EQ(gestor->ordenes.back().velocidad, AUDetenido::kVelocidadGiro);
    EXPECT_FALSE(Listo());
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUDetenido::GIRANDO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_ANGULO);
    EXPECT_EQ(gestor->ordenes.back().angulo, 0x4000u);
    EXPECT_FALSE(Listo());
    Tick(GestorMovimiento::HECHO);
    EXPECT_TRUE(Listo());
    // A point that cannot be reached leaves it standing detained.
    Mensaje(AUDetenido::M_ANDA_Y_GIRA, reinterpret_cast<intptr_t>(&d));
    // A failed walk skips the turn: one tick leads straight back to standing detained, so the
    // patrol is not left waiting for an answer.
    Tick(GestorMovimiento::FALLIDO);
    EXPECT_TRUE(Listo());
    // A null byte pointer is not written through.
    Mensaje(AUDetenido::M_LISTO, 0);
    EXPECT_TRUE(accion->IsActiva());
}

TEST_F(AUDetenidoPrueba, EnLaCeldaSeEntregaYQuedaEncarcelado) {
    Captura();
    // With the first cell taken, the order below must go to the second, which shows that the
    // search passes over occupied cells.
    celdas[0].ocupante = 1;
    // Through the patrol's notice, as at the prison.
    Aviso a;
    // Notice 36 carries the index of the prison; 0 is the only one loaded in SetUp.
    a.AvisoEntero(36, 0);
    ASSERT_TRUE(patrulla.AvisaNoSoldado(patrulla.IndiceMiembro(bicho.get()), a));
    EXPECT_EQ(accion->estado, AUDetenido::A_CELDA);
    ASSERT_FALSE(gestor->ordenes.empty());
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GO_OBJETO);
    EXPECT_EQ(gestor->ordenes.back().posicion, &celdas[1]);
    EXPECT_EQ(gestor->ordenes.back().corriendo, 0);
    EXPECT_NE(bicho->flagsCautivo & 0x20, 0u);
    EXPECT_EQ(bicho->flagsVisibilidad & AUDetenido::kDetectable, 0u);
    // Up to here the dummy had kept its perception bit; it is lost on the way to the cell, not at
    // the capture.
    EXPECT_EQ(dummy.percepcion & 0x2, 0u);
    EXPECT_EQ(bicho->flagsEstado & (0x2000 | 0x800000), 0x2000u | 0x800000u);
    EXPECT_NE(bicho->flagsControl & 0x800, 0u);
    EXPECT_FALSE(Listo());
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUDetenido::ENTREGANDOSE);
    ASSERT_FALSE(anim->empezadas.empty());
    EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("AUTODETENERSE"));
    // A finished movement does not end the surrender. While the animation plays the state stays,
    // and only the tick after it stops completes the imprisonment.
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUDetenido::ENTREGANDOSE);
    anim->Stop();
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    // The end of the gesture does two things: it marks the unit as imprisoned and takes the
    // character out of the patrol, whose prisoner count falls to 0.
    EXPECT_NE(unidad->flagsUnidad & AUDetenido::kEncarcelado, 0u);
    EXPECT_FALSE(patrulla.EsMiembro(bicho.get()));
    EXPECT_EQ(patrulla.NumPrisioneros(), 0u);
    EXPECT_EQ(accion->patrulla, nullptr);
}

// A captive that cannot be locked up is let go, not left detained. The first three cases are
// settled inside the message; the unreachable cell is only known once the movement fails, so that
// case needs a tick.
TEST_F(AUDetenidoPrueba, SinCeldaLibreOInalcanzableSeLeSuelta) {
    struct Caso {
        const char* nombre;
        int32_t carcel;
        bool llenas;
        bool falla;
    } casos[] = {
        {"no prison", -1, false, false},
        {"unknown prison", 5, false, false},
        {"every cell taken", 0, true, false},
        {"cell out of reach", 0, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        celdas[0].ocupante = celdas[1].ocupante = c.llenas ? 1 : 0;
        // Capturing again in each round works because the previous release took the character out
        // of the patrol.
        Captura();
        Mensaje(AUDetenido::M_CARCEL, intptr_t(c.carcel));
        if (c.falla) Tick(GestorMovimiento::FALLIDO);
        ExpectLibre();
        EXPECT_EQ(unidad->flagsUnidad & AUDetenido::kEncarcelado, 0u);
    }
}

TEST_F(AUDetenidoPrueba, DesatadoSeLevantaSinPatrulla) {
    // The imprisoned state is set by hand, so the character gets up without a patrol ever having
    // held it.
    unidad->flagsUnidad |= AUDetenido::kEncarcelado;
    bicho->flagsVisibilidad |= AUDetenido::kDetenido;
    Mensaje(235, 0);
    EXPECT_EQ(accion->estado, AUDetenido::LEVANTANDOSE);
    EXPECT_EQ(unidad->flagsUnidad & AUDetenido::kEncarcelado, 0u);
    ASSERT_FALSE(anim->empezadas.empty());
    EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("LEVANTARSE_DE_AUTODETENIDO"));
    // Counted just before the end, because starting the animation may already have caused stops.
    // Writing TERMINADA directly keeps the test itself from adding one.
    const int paradas = anim->paradas;
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::PARADO);
    EXPECT_FALSE(accion->IsActiva());
    // The end only stops the animation: not imprisoned again.
    EXPECT_EQ(anim->paradas, paradas + 1);
    EXPECT_EQ(unidad->flagsUnidad & AUDetenido::kEncarcelado, 0u);
}

// The value of the walk order decides how the captivity ends: 0 releases the character completely,
// while 1 drops the action's patrol but leaves the patrol and the detained bit as they were. A
// teleport releases like value 0.
TEST_F(AUDetenidoPrueba, UnaOrdenLoTerminaSegunSuValor) {
    struct Caso {
        const char* nombre;
        int32_t valor; // -1: placed elsewhere
        bool libre;
    } casos[] = {
        {"new order", 0, true},
        {"placed elsewhere", -1, true},
        {"run order", 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Captura();
        // Set by hand so that a release has something to clear.
        unidad->flagsUnidad |= AUDetenido::kEncarcelado;
        if (c.valor < 0)
            accion->Terminar(TERMINA_TELEPORTE);
        else
            Anda(c.valor);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(accion->patrulla, nullptr);
        if (c.libre) {
            ExpectLibre();
            EXPECT_EQ(unidad->flagsUnidad & AUDetenido::kEncarcelado, 0u);
        } else {
            // The patrol is not told and the detained bit stays.
            EXPECT_TRUE(patrulla.EsMiembro(bicho.get()));
            EXPECT_NE(bicho->flagsVisibilidad & AUDetenido::kDetenido, 0u);
            patrulla.QuitaMiembro2(bicho.get());
            // The run order left the character marked as detained, so the starting bits are put
            // back here, after its removal from the patrol, for the next capture to begin clean.
            bicho->flagsVisibilidad = AUDetenido::kDetectable;
        }
    }
    // Death takes it out of the patrol too.
    Captura();
    accion->Terminar(TERMINA_MUERTE);
    EXPECT_FALSE(patrulla.EsMiembro(bicho.get()));
}

// The bit needs two things at once: the captive action idle and one of the accepted values, here
// 1, 16 and 34. Value 1 appears twice to show that an active action suppresses it.
TEST_F(AUDetenidoPrueba, ElBitDeInterfazSoloQuietoEnLosEstadosDeLaLista) {
    struct Caso {
        uint32_t estadoPeaton;
        bool activa;
        bool bit;
    } casos[] = {{1, false, true},   {34, false, true}, {16, false, true}, {2, false, false},
                 {27, false, false}, {1, true, false},  {35, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estadoPeaton);
        // The estadoPeaton column is written to tipoMotor, the field that the check depends on
        // here.
        bicho->tipoMotor = c.estadoPeaton;
        accion->estado = c.activa ? AUDetenido::DETENIDO : AUDetenido::LIBRE;
        EstadoInterfazUnidad e;
        // The 9 differs from the action's own 2, so a copied gesture would show.
        e.gestoRetrato = 9;
        accion->gestoRetrato = 2;
        accion->gestoPendiente = 1;
        accion->AplicaRepresentacion(e);
        EXPECT_EQ((e.p.flagsModos & 0x10) != 0, c.bit);
        // No gesture copied.
        EXPECT_EQ(e.gestoRetrato, 9);
    }
    // The state was written directly, with no capture behind it, so it is put back to idle before
    // the teardown.
    accion->estado = AUDetenido::LIBRE;
}

TEST_F(AUDetenidoPrueba, GrabaYRecuperaLaPatrullaPorNombre) {
    Captura();
    EntePatrulla::PosYRumbo d{PosMundo{30, 40, 0, nullptr}, 0x1234};
    Mensaje(AUDetenido::M_ANDA_Y_GIRA, reinterpret_cast<intptr_t>(&d));
    const std::vector<uint8_t> bloque = GrabaDatos(*accion);
    // The state and the pointer are wiped in the same object, so what is read afterwards must come
    // from the block.
    accion->estado = AUDetenido::LIBRE;
    accion->patrulla = nullptr;
    ASSERT_EQ(accion->SerializaDatos(0, Lector(bloque).get()), 0);
    EXPECT_EQ(accion->estado, AUDetenido::ANDANDO_Y_GIRAR);
    EXPECT_EQ(accion->anguloDestino, 0x1234u);
    // The block holds a name, not a pointer. Loading leaves the patrol empty, and PostCargaPartida
    // then looks it up among the world's entities.
    EXPECT_EQ(accion->patrulla, nullptr);
    accion->PostCargaPartida();
    EXPECT_EQ(accion->patrulla, &patrulla);

    // The name's last byte is cut; a name found nowhere leaves no patrol.
    std::vector<uint8_t> sinFin = bloque;
    const size_t nombre = sinFin.size() - AUDetenido::kLargoNombre;
    // The name is the last field of the block. Filling it to the end leaves no terminator, so the
    // loader has to supply one, and one character fewer than the field's size remains.
    std::memset(&sinFin[nombre], 'Z', AUDetenido::kLargoNombre);
    ASSERT_EQ(accion->SerializaDatos(0, Lector(sinFin).get()), 0);
    EXPECT_EQ(std::strlen(accion->nombrePatrulla), size_t(AUDetenido::kLargoNombre - 1));
    accion->PostCargaPartida();
    EXPECT_EQ(accion->patrulla, nullptr);
    accion->Terminar(TERMINA_ORDEN);

    // A state past the last fails the load and clears the action.
    std::vector<uint8_t> malo = bloque;
    // The state sits eight bytes before the name. Its low byte becomes 8 while the others are
    // already zero, so the loader reads exactly 8.
    malo[nombre - 8] = 8;
    EXPECT_EQ(accion->SerializaDatos(0, Lector(malo).get()), 1);
    EXPECT_EQ(accion->estado, AUDetenido::LIBRE);
    EXPECT_EQ(accion->nombrePatrulla[0], 0);
    // The failed load cleared only the action; the patrol still counts the character from the
    // capture and has to be told separately.
    patrulla.QuitaMiembro2(bicho.get());
}

// The fuzz seed of the block is a whole block that loads and saves again unchanged.
TEST_F(AUDetenidoPrueba, LaSemillaDeFuzzCargaYSeGuardaIgual) {
    const std::string leido = LeeFichero(std::string(KSTV_DIR_TESTS) + "/fuzz/semillas/acciones_paso/detenido");
    // More than one byte is required because the first is skipped below; a missing or empty seed
    // stops the test here.
    ASSERT_GT(leido.size(), 1u);
    // The first byte chooses the action in the fuzz target.
    const std::vector<uint8_t> bytes(leido.begin() + 1, leido.end());
    // The action has no character or unit, so the block has to load by itself. The patrol is
    // checked by name only, as no lookup takes place.
    AUDetenido a;
    ASSERT_EQ(a.SerializaDatos(0, Lector(bytes).get()), 0);
    EXPECT_EQ(a.estado, AUDetenido::ANDANDO);
    EXPECT_EQ(a.anguloDestino, 0x4000u);
    EXPECT_STREQ(a.nombrePatrulla, "PATRULLA1");
    EXPECT_EQ(GrabaDatos(a), bytes);
}
