// The scripted plane and the helm that brings it down: the movement file, appearing, the engine's
// delay, the orders' ramps and frictions, the crash, switching off, and both saved blocks.
#include "Juego/Comportamientos/ComporTimonZeroSaboteable.h"
#include "Juego/Comportamientos/ComporZeroMovil.h"

#include "ConstructorDatos/EscritorZeros.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Hears the mission events it registered for.
class OyenteZero : public Bicho {
public:
    explicit OyenteZero(const char* n) : Bicho(n) {}
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        // With a behaviour attached it acts as a plain Bicho; without one it records the event ids
        // itself, in order of arrival.
        if (compor) return Bicho::NotifyEvento(evento, parametro);
        if (evento == MSG_EVENTO_MISION) recibidos.push_back(int32_t(parametro));
    }
    std::vector<int32_t> recibidos;
};

// A movement file with one movement, VUELO, whose orders the test gives.
std::string ZerosPrueba(const std::string& cabecera, const std::string& ordenes) {
    // The decoy .OTRO comes first with a speed of 99, so taking the first movement instead of the
    // named one would show in velIni.
    return "[ .MOVIMIENTOS_AVIONES [ .OTRO [ .VELINI 99 ] .VUELO [ " + cabecera + " .LISTA_ORDENES ( " + ordenes +
           " ) ] ] ]";
}

// Fixture for a plane, a helm and a listener over one large floor. Crea leaves the plane attached
// and armed, Ticks drives it, and mission events travel through the real Mision object.
class ZeroMovilPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // One walkable square from -5000 to 5000 at height 0. The activation point (100, 200) lies
        // inside it, and past 5000 there is no polygon at all.
        tabla = CargaFuenteSector("V -5000 -5000\nV 5000 -5000\nV 5000 5000\nV -5000 5000\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        // The world needs the mission before a plane is created, since the plane's activation and
        // deactivation events arrive through it.
        mundo.mision = &mision;
        suelo = tabla->GetSector(0)->FindPoligono(0, 0);
        avion.poligono = suelo;
        RegistraBichos(mundo, {&avion, &timon, &oyente});
    }
    // The plane is detached while the mission and the world are still linked. Mision is declared
    // after Mundo and so is destroyed first, which is why the world's pointer to it is cleared
    // here.
    void TearDown() override {
        if (c) c->QuitaBicho();
        avion.compor = nullptr;
        VaciaBichos(mundo);
        mundo.BorraExplosiones();
        mundo.mision = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // A plane with the movement read from the text, attached, armed.
    void Crea(const std::string& zeros, const char* eventos = "", const char* movimiento = "VUELO") {
        c = std::make_unique<ComporZeroMovil>();
        std::string p = std::string("[ .MOVIMIENTOS_AVION ") + movimiento + " .POSICION_ACTIVACION ( 100 200 700 ) " +
                        eventos + " ]";
        ASSERT_EQ(c->Init(Nodo(p.c_str())), 0);
        // The orders come from the test's text instead of the mission's file. They must be read
        // before the plane is armed, because a plane without orders stays OCULTO.
        c->LeeMovimiento(Nodo(zeros.c_str()), c->movimiento);
        ASSERT_EQ(c->SetBicho(&avion), 0);
        avion.compor = c.get();
        c->PostInit();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; i++) c->Update();
    }
    // Looks in both the running list and the list of new explosions, so the result does not depend
    // on whether the world has moved them across yet.
    std::vector<Explosion*> Explosiones() const {
        std::vector<Explosion*> r;
        for (const auto* l : {&mundo.explosiones, &mundo.explosionesNuevas})
            for (NodoLista* n = l->GetPrimerNodo(); n; n = l->GetSiguiente(n))
                r.push_back(ListaEnlazada<Explosion*>::GetElemento(n));
        return r;
    }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    PoligonoSuelo* suelo = nullptr;
    Bicho avion{"AVION1"};
    Bicho timon{"TIMON1"};
    OyenteZero oyente{"OYENTE"};
    std::unique_ptr<ComporZeroMovil> c;
};

} // namespace

TEST(ZeroMovilRuta, SoloBajoUnaCarpetaDeMisionSencilla) {
    struct Caso {
        const char* ruta;
        const char* esperada; // null: refused
    };
    // The prefix matches in any letter case and is written in capitals, while the folder keeps its
    // own case. A missing last backslash is added. Refused are an empty folder name, a second
    // level, a slash, a colon, and two dots in a row even inside a name.
    const Caso casos[] = {
        {"DATA\\MISIONES\\PUERTO\\", "DATA\\MISIONES\\PUERTO\\ZEROS.MSB"},
        {"data\\misiones\\Puerto", "DATA\\MISIONES\\Puerto\\ZEROS.MSB"},
        {"DATA\\MISIONES\\..\\", nullptr},
        {"DATA\\MISIONES\\A..B\\", nullptr},
        {"DATA\\MISIONES\\PUERTO\\SUB\\", nullptr},
        {"DATA\\MISIONES\\PUERTO/SUB\\", nullptr},
        {"DATA\\MISIONES\\C:X\\", nullptr},
        {"DATA\\MISIONES\\", nullptr},
        {"DATA\\MISIONES\\X", "DATA\\MISIONES\\X\\ZEROS.MSB"},
        {"DATA\\MISIONES\\\\", nullptr},
        {"OTRA\\PUERTO\\", nullptr},
        {"", nullptr},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ruta);
        char ruta[300] = {};
        const bool ok = ComporZeroMovil::RutaZeros(k.ruta, ruta, int32_t(sizeof ruta));
        EXPECT_EQ(ok, k.esperada != nullptr);
        if (ok && k.esperada) {
            EXPECT_STREQ(ruta, k.esperada);
        }
    }
    // Eight bytes cannot hold the result, so the call must refuse instead of giving a shortened
    // path. A null path is refused as well.
    char corta[8];
    EXPECT_FALSE(ComporZeroMovil::RutaZeros("DATA\\MISIONES\\PUERTO\\", corta, int32_t(sizeof corta)));
    EXPECT_FALSE(ComporZeroMovil::RutaZeros(nullptr, corta, int32_t(sizeof corta)));
}

TEST_F(ZeroMovilPrueba, LeeElMovimientoConSusValoresPorDefecto) {
    // The first order relies on the movement's own values, the second overrides some of them, and
    // the third gives the complete set of frequency keys.
    Crea(ZerosPrueba(
        ".VELINI 4 .TRAN_ACEL_TRAS 3 .TRAN_ACEL_GIRO 20 .TELETRANSPORTE 2 .POS_TELETRANSPORTE ( 1 2 3 ) "
        ".ANG_TELETRANSPORTE 90 .VELOCIDAD_AL_TELETRANSPORTAR 7 .ARRANCAR_MOTOR 1",
        "[ .TICKS 10 .GIRO 2 .LANZAR_WAV AVVO .EVENTO EVA ] "
        "[ .TICKS 2 .ACEL 1 .TRAN_ACEL_TRAS 5 .ROZ_GIRO 0.5 .LANZAR_WAV ABC .FREQ_ORIGEN 1 .FREQ_DESTINO 2 ] "
        "[ .FREQ_ORIGEN 1 .FREQ_DESTINO 2 .TICKS_CAMBIO_FREQ 30 .EVENTO \"\" ]"));
    EXPECT_FLOAT_EQ(c->velIni, 4.0f);
    EXPECT_EQ(c->tranDefecto[ComporZeroMovil::GIRO], 20);
    EXPECT_EQ(c->ordenTeleporte, 2);
    EXPECT_FLOAT_EQ(c->posTeleporte[2], 3.0f);
    EXPECT_EQ(c->arrancarMotor, 1);
    ASSERT_EQ(c->numOrdenes, 3);
    const OrdenZero& a = c->ordenes[0];
    // The movement's transition, cut to the order's ticks.
    EXPECT_EQ(a.tran[ComporZeroMovil::GIRO], 10);
    // The default of 3 is already shorter than the order's 10 ticks, so it is not cut.
    EXPECT_EQ(a.tran[ComporZeroMovil::VELOCIDAD], 3);
    // An order without a friction key stores -1, which means that the friction in force is kept.
    EXPECT_FLOAT_EQ(a.roz[ComporZeroMovil::GIRO], -1.0f);
    EXPECT_EQ(a.haySonido, 1);
    EXPECT_EQ(a.sonido, IdCuatroLetras("AVVO"));
    EXPECT_EQ(a.evento, IdCuatroLetras("EVA"));
    const OrdenZero& b = c->ordenes[1];
    // The order's own transition of 5 replaces the movement's 3 and is then cut to its 2 ticks.
    EXPECT_EQ(b.tran[ComporZeroMovil::VELOCIDAD], 2);
    EXPECT_FLOAT_EQ(b.roz[ComporZeroMovil::GIRO], 0.5f);
    // ABC has three letters, and a sound needs four: the order is marked as silent and keeps the
    // placeholder id. The three-letter event EVA above is accepted.
    EXPECT_EQ(b.haySonido, 0);
    EXPECT_EQ(b.sonido, IdCuatroLetras("----"));
    // The frequency change counts only with its duration: this order gives both ends but no
    // .TICKS_CAMBIO_FREQ, which the third one does.
    EXPECT_EQ(b.hayFrecuencia, 0);
    EXPECT_EQ(c->ordenes[2].hayFrecuencia, 1);
    EXPECT_EQ(c->ordenes[2].ticksFrecuencia, 30);
    EXPECT_EQ(c->ordenes[2].evento, 0);
    EXPECT_EQ(avion.tipo, ComporZeroMovil::kTipo);
    // Without an activation event it appears at once.
    EXPECT_EQ(c->estado, ComporZeroMovil::APARECIENDO);
    EXPECT_EQ(avion.visibleDeseado, 1);
}

TEST_F(ZeroMovilPrueba, SinMovimientoNoHayOrdenesYNoAparece) {
    // Either the file has no movements at all, or it lacks the one the plane asks for. Both leave
    // the plane hidden without failing.
    for (const std::string& zeros : {std::string("[ ]"), std::string("[ .MOVIMIENTOS_AVIONES [ .OTRO [ ] ] ]")}) {
        SCOPED_TRACE(zeros);
        Crea(zeros);
        EXPECT_EQ(c->numOrdenes, 0);
        EXPECT_EQ(c->estado, ComporZeroMovil::OCULTO);
        Ticks(5);
        EXPECT_EQ(c->estado, ComporZeroMovil::OCULTO);
        EXPECT_EQ(avion.visibleDeseado, 0);
        // Detached before the next round, since Crea replaces c and destroys this behaviour.
        c->QuitaBicho();
        avion.compor = nullptr;
    }
    // Without a world path to a mission folder nothing is read at all.
    ComporZeroMovil z;
    // The movement's name is still kept, although no orders could be read for it.
    ASSERT_EQ(z.Init(Nodo("[ .MOVIMIENTOS_AVION VUELO ]")), 0);
    EXPECT_STREQ(z.movimiento, "VUELO");
    EXPECT_EQ(z.numOrdenes, 0);
}

TEST_F(ZeroMovilPrueba, ApareceEnSuPuntoYConMotorVuelaEnElTick66) {
    Crea(ZerosPrueba(".ARRANCAR_MOTOR 1", "[ .TICKS 1000 ]"), ".EVENTO_ACTIVACION AVON");
    EXPECT_EQ(c->estado, ComporZeroMovil::OCULTO);
    Ticks(3);
    EXPECT_EQ(c->estado, ComporZeroMovil::OCULTO);
    // The event acts at once, inside LanzaEvento: the state changes without an Update in between.
    mision.LanzaEvento(IdCuatroLetras("AVON"));
    EXPECT_EQ(c->estado, ComporZeroMovil::APARECIENDO);
    EXPECT_EQ(avion.visibleDeseado, 1);
    EXPECT_FLOAT_EQ(avion.pos[0], ComporZeroMovil::kLejos);
    // Placing the plane takes two updates. After the first it is still at kLejos, although already
    // marked visible; the second puts it at its activation point.
    c->Update();
    EXPECT_FLOAT_EQ(avion.pos[2], ComporZeroMovil::kLejos);
    c->Update();
    EXPECT_FLOAT_EQ(avion.pos[0], 100.0f);
    EXPECT_FLOAT_EQ(avion.pos[1], 200.0f);
    EXPECT_FLOAT_EQ(avion.pos[2], 700.0f);
    EXPECT_EQ(avion.poligono, suelo);
    ASSERT_EQ(c->estado, ComporZeroMovil::ESPERANDO_MOTOR);
    EXPECT_EQ(c->retardoMotor, ComporZeroMovil::kRetardoMotor);
    // The plane stands still through 65 waiting updates, and the 66th sets it flying.
    for (int i = 1; i <= 65; i++) {
        c->Update();
        ASSERT_EQ(c->estado, ComporZeroMovil::ESPERANDO_MOTOR) << i;
        EXPECT_FLOAT_EQ(avion.pos[0], 100.0f);
    }
    c->Update();
    EXPECT_EQ(c->estado, ComporZeroMovil::VOLANDO);
}

TEST_F(ZeroMovilPrueba, LaRampaDuraLosTicksDeLaOrdenYRozMenosUnoConservaElRozamiento) {
    // The first order holds the turn still; the second ramps to 2 over TRAN_ACEL_GIRO 20, cut to
    // its TICKS 10; ROZ -1 keeps the 0.25 speed friction.
    Crea(ZerosPrueba(".VELINI 10", "[ .TICKS 3 .ROZ_ACE 0.25 .ROZ_GIRO 0 ] [ .TICKS 10 .GIRO 2 .TRAN_ACEL_GIRO 20 ]"));
    EXPECT_EQ(c->ordenes[1].tran[ComporZeroMovil::GIRO], 10);
    Ticks(2);
    ASSERT_EQ(c->estado, ComporZeroMovil::VOLANDO);
    while (c->indiceOrden == 0) c->Update();
    EXPECT_FLOAT_EQ(c->roz[ComporZeroMovil::VELOCIDAD], 0.25f);
    // The first order held the turn at 0, so the value after the second order's first tick is
    // itself the first increment.
    std::vector<float> incrementos{c->giro};
    for (int i = 0; i < 10; i++) {
        const float antes = c->giro;
        c->Update();
        incrementos.push_back(c->giro - antes);
    }
    ASSERT_EQ(incrementos.size(), 11u);
    // Tick i + 1 adds 2 * (i + 1) / 10: 0.2, then 0.4, up to the full 2.0 on the tenth. The zero
    // turn friction is kept from the first order, so nothing wears the turn down and spoils the
    // sums.
    for (size_t i = 0; i < 10; i++) EXPECT_NEAR(incrementos[i], 0.2f * float(i + 1), 1e-4f) << i;
    // The eleventh tick lies past the ramp and still adds the full 2, neither growing further nor
    // dropping back.
    EXPECT_NEAR(incrementos[10], 2.0f, 1e-4f);
    // The speed wears down by its friction each tick.
    const float v = c->velocidad;
    // Friction is subtracted, not multiplied: one tick takes exactly 0.25 off the speed.
    c->Update();
    EXPECT_FLOAT_EQ(c->velocidad, v - 0.25f);
}

TEST_F(ZeroMovilPrueba, VuelaSusOrdenesYTrasLaUltimaSigueOcultoYCallado) {
    Crea(ZerosPrueba(".VELINI 5 .TELETRANSPORTE 1 .POS_TELETRANSPORTE ( 0 0 900 ) .ANG_TELETRANSPORTE 90 "
                     ".VELOCIDAD_AL_TELETRANSPORTAR 3",
                     "[ .TICKS 2 ] [ .TICKS 2 .EVENTO SEGU ] [ .TICKS 1 ]"));
    // The listener is registered before the flight starts, so that an event fired too early would
    // be counted as well.
    ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("SEGU"), &oyente), 0);
    Ticks(2);
    ASSERT_EQ(c->estado, ComporZeroMovil::VOLANDO);
    // Heading 0: along x, the old and the new step both.
    c->Update();
    // Two steps of 5 from x 100 give 110, which means that a plane covers twice its speed in each
    // tick.
    EXPECT_FLOAT_EQ(avion.pos[0], 110.0f);
    EXPECT_FLOAT_EQ(avion.pos[1], 200.0f);
    // The first order lasts two ticks, so the third flying tick is already the first of the second
    // order.
    Ticks(2);
    // Order 1: teleported to (0, 0, 900) facing a quarter turn, at speed 3, and its event fired.
    ASSERT_EQ(c->indiceOrden, 1);
    EXPECT_EQ(avion.angulo, 0x40000000u);
    EXPECT_NEAR(avion.pos[0], 0.0f, 1e-3f);
    // The teleport comes before the movement of the same tick: from y 0, two steps at the new
    // speed 3 along the new heading give 6.
    EXPECT_NEAR(avion.pos[1], 6.0f, 1e-3f);
    EXPECT_FLOAT_EQ(avion.pos[2], 900.0f);
    // One entry, so the event is fired when its order begins and not on each of its ticks.
    ASSERT_EQ(oyente.recibidos.size(), 1u);
    EXPECT_EQ(oyente.recibidos[0], IdCuatroLetras("SEGU"));
    EXPECT_EQ(avion.visibleDeseado, 1);
    // One tick of the second order and one of the third remain, so five updates run past the end
    // of the list.
    Ticks(5);
    EXPECT_EQ(c->volando, 0);
    // The end of the orders clears volando but leaves the state at VOLANDO. The two are separate,
    // and the movement depends on the state.
    EXPECT_EQ(c->estado, ComporZeroMovil::VOLANDO);
    EXPECT_EQ(avion.visibleDeseado, 0);
    EXPECT_EQ(c->sonido, 0);
    // It keeps going, hidden, with its last speed.
    const float y = avion.pos[1];
    c->Update();
    EXPECT_GT(avion.pos[1], y);
}

TEST_F(ZeroMovilPrueba, ChocaBajoCienYExplotaAlrededorDelPuntoDeChoque) {
    // With no forward speed and a climb of -50 the plane sinks from z 700. The order's 1000 ticks
    // keep the list from ending before the crash.
    Crea(ZerosPrueba(".VELINI 0", "[ .TICKS 1000 .TREPADA -50 ]"));
    Ticks(2);
    int ticks = 0;
    while (c->estado == ComporZeroMovil::VOLANDO && ticks++ < 100) c->Update();
    EXPECT_EQ(c->estado, ComporZeroMovil::OCULTO);
    EXPECT_LT(avion.pos[2], ComporZeroMovil::kAlturaChoque);
    EXPECT_EQ(c->volando, 0);
    EXPECT_EQ(avion.visibleDeseado, 0);
    // The plane's position stays where it crashed, so it can serve as the centre: five explosions
    // within 200 units across the ground and exactly at its height.
    const std::vector<Explosion*> e = Explosiones();
    ASSERT_EQ(e.size(), 5u);
    for (const Explosion* x : e) {
        EXPECT_LT(std::hypot(x->pos[0] - avion.pos[0], x->pos[1] - avion.pos[1]), 200.0f);
        EXPECT_FLOAT_EQ(x->pos[2], avion.pos[2]);
    }
    // Crashed, it stays down.
    Ticks(10);
    // Being OCULTO, it neither explodes again nor starts over.
    EXPECT_EQ(Explosiones().size(), 5u);
}

TEST_F(ZeroMovilPrueba, SinSueloConservaElUltimoPoligono) {
    // At speed 2000 a tick covers 4000 units. After two ticks of appearing and one of flight the
    // plane is at x 4100, still over the floor; the next tick takes it to 8100, where there is
    // none.
    Crea(ZerosPrueba(".VELINI 2000", "[ .TICKS 1000 ]"));
    Ticks(3);
    ASSERT_EQ(avion.poligono, suelo);
    Ticks(5);
    EXPECT_GT(avion.pos[0], 5000.0f);
    // The last polygon is kept instead of becoming null, so the plane always has one to refer to
    // here.
    EXPECT_EQ(avion.poligono, suelo);
}

TEST_F(ZeroMovilPrueba, SeApagaConSuEventoYUnaSegundaActivacionApareceOtraVez) {
    Crea(ZerosPrueba(".VELINI 1", "[ .TICKS 5 ] [ .TICKS 5 ]"), ".EVENTO_ACTIVACION AVON .EVENTO_DESACTIVACION AVOF");
    mision.LanzaEvento(IdCuatroLetras("AVON"));
    // Two ticks to appear and ten in flight: five for the first order and five for the second, so
    // the second is still in force.
    Ticks(12);
    EXPECT_EQ(c->indiceOrden, 1);
    mision.LanzaEvento(IdCuatroLetras("AVOF"));
    EXPECT_EQ(c->estado, ComporZeroMovil::OCULTO);
    EXPECT_EQ(c->volando, 0);
    EXPECT_EQ(avion.visibleDeseado, 0);
    Ticks(3);
    EXPECT_EQ(c->estado, ComporZeroMovil::OCULTO);
    // The second activation starts afresh: the order index returns to 0 and the plane is placed at
    // the activation point, not where it was switched off.
    mision.LanzaEvento(IdCuatroLetras("AVON"));
    EXPECT_EQ(c->estado, ComporZeroMovil::APARECIENDO);
    EXPECT_EQ(c->indiceOrden, 0);
    Ticks(2);
    EXPECT_EQ(c->estado, ComporZeroMovil::VOLANDO);
    EXPECT_FLOAT_EQ(avion.pos[0], 100.0f);
}

TEST_F(ZeroMovilPrueba, ElBloqueGuardaElVueloYRechazaCuentasFalsas) {
    Crea(ZerosPrueba(".VELINI 3 .TRAN_ACEL_GIRO 4", "[ .TICKS 3 .GIRO 1 ] [ .TICKS 50 .GIRO -1 .LANZAR_WAV AVVO ]"));
    // Two ticks to appear and six in flight leave the second order at its third tick, in the
    // middle of its 4-tick turn ramp, so the saved values are not round ones.
    Ticks(8);
    const std::vector<uint8_t> bytes = GrabaBloque(*c);
    ComporZeroMovil cargado;
    auto r = Lector(bytes);
    ASSERT_EQ(cargado.Serializa(0, r.get()), 0);
    EXPECT_EQ(cargado.GetBicho(), &avion);
    EXPECT_EQ(cargado.estado, c->estado);
    EXPECT_EQ(cargado.indiceOrden, c->indiceOrden);
    EXPECT_EQ(cargado.tickOrden, c->tickOrden);
    EXPECT_FLOAT_EQ(cargado.giro, c->giro);
    ASSERT_EQ(cargado.numOrdenes, 2);
    EXPECT_EQ(cargado.ordenes[1].sonido, IdCuatroLetras("AVVO"));
    EXPECT_EQ(cargado.ordenes[1].tran[ComporZeroMovil::GIRO], 4);
    EXPECT_EQ(cargado.sonido, c->sonido);
    // Writing the loaded copy again must give identical bytes, orders included.
    EXPECT_EQ(GrabaBloque(cargado), bytes);
    // Two orders of 92 bytes close the block, after their presence word.
    const size_t cuenta = bytes.size() - 2 * 92 - 4;
    // Confirms the computed offset before anything is overwritten, so that a change of layout
    // fails here and not as a misleading result below.
    ASSERT_EQ(std::memcmp(&bytes[cuenta], "\x01\x00\x00\x00", 4), 0);
    struct Caso {
        const char* nombre;
        size_t donde;
        int32_t valor;
    };
    // An offset of 0 stands for the state's position, which is worked out only after this table.
    const Caso casos[] = {
        {"no orders present", cuenta, 0},
        {"presence word 7", cuenta, 7},
        {"state 9", 0, 9},
    };
    // The state follows the active byte and the owner's reference, which ends 4 + 48 + 12 + 20
    // + 4 + 4 + 12 + 8 + 1 + 20 + 4 + 1 + 4 + 24 + 20 bytes before the presence word.
    const size_t estado = cuenta - (48 + 12 + 20 + 4 + 4 + 12 + 8 + 1 + 20 + 4 + 1 + 4 + 24 + 20) - 4;
    int32_t e = 0;
    std::memcpy(&e, &bytes[estado], 4);
    // The sizes add up to 182, so with its own 4 bytes the state starts 186 before the presence
    // word. Comparing it with the live plane proves the sum.
    ASSERT_EQ(e, c->estado);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        std::vector<uint8_t> malo = bytes;
        std::memcpy(&malo[k.donde ? k.donde : estado], &k.valor, 4);
        ComporZeroMovil x;
        auto lr = Lector(malo);
        EXPECT_EQ(x.Serializa(0, lr.get()), 1);
        EXPECT_FALSE(x.IsActivo());
        // A refused block must leave no orders behind, even when the bad word comes after other
        // fields have been read.
        EXPECT_TRUE(x.ordenes.empty());
    }
    // An order count past what the block holds.
    std::vector<uint8_t> malo = bytes;
    const int32_t muchas = 4000;
    // The count stands 4 + 48 + 12 + 20 = 84 bytes after the start of the state. 4000 orders of 92
    // bytes would need 368000 bytes, and the block holds 184.
    std::memcpy(&malo[estado + 4 + 48 + 12 + 20], &muchas, 4);
    ComporZeroMovil x;
    auto lr = Lector(malo);
    EXPECT_EQ(x.Serializa(0, lr.get()), 1);
}

TEST_F(ZeroMovilPrueba, ElTimonSeSaboteaUnaSolaVez) {
    ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("CAEA"), &oyente), 0);
    ComporTimonZeroSaboteable t;
    ASSERT_EQ(t.Init(Nodo("[ .EVENTO_A_LANZAR CAEA ]")), 0);
    ASSERT_EQ(t.SetBicho(&timon), 0);
    EXPECT_EQ(timon.tipo, ComporTimonZeroSaboteable::kTipo);
    // Attaching the helm marks it as open to sabotage and as cuttable. Both bits must go once it
    // has been sabotaged.
    EXPECT_TRUE(timon.flagsB & ComporTimonZeroSaboteable::kBitSabotaje);
    EXPECT_TRUE(timon.flagsA & ComporTimonZeroSaboteable::kBitCortable);
    EXPECT_EQ(t.GetHabilitado(), 0);
    t.Mensaje(ComporTimonZeroSaboteable::kMsgHabilita, 1);
    EXPECT_EQ(t.GetHabilitado(), 1);

    // Used three times, it fires its event only the first time; the saboteado mark stops the
    // others.
    for (int i = 0; i < 3; i++) t.Mensaje(MSG_USADO, reinterpret_cast<intptr_t>(&avion));
    ASSERT_EQ(oyente.recibidos.size(), 1u);
    EXPECT_EQ(oyente.recibidos[0], IdCuatroLetras("CAEA"));
    EXPECT_EQ(t.saboteado, 1);
    EXPECT_FALSE(timon.flagsB & ComporTimonZeroSaboteable::kBitSabotaje);
    EXPECT_FALSE(timon.flagsA & ComporTimonZeroSaboteable::kBitCortable);

    const std::vector<uint8_t> bytes = GrabaBloque(t);
    // The first behaviour lets go of the helm, which returns its type to 0. The type seen after
    // loading is therefore the loaded copy's doing.
    t.QuitaBicho();
    EXPECT_EQ(timon.tipo, 0u);
    ComporTimonZeroSaboteable cargado;
    auto r = Lector(bytes);
    ASSERT_EQ(cargado.Serializa(0, r.get()), 0);
    EXPECT_EQ(timon.tipo, ComporTimonZeroSaboteable::kTipo);
    EXPECT_EQ(cargado.saboteado, 1);
    EXPECT_EQ(cargado.GetHabilitado(), 1);
    EXPECT_EQ(cargado.evento, IdCuatroLetras("CAEA"));
    // The mark survives saving: a helm loaded as sabotaged does not fire its event again, so the
    // listener's count stays at 1.
    cargado.Mensaje(MSG_USADO, 0);
    EXPECT_EQ(oyente.recibidos.size(), 1u);
    // A byte out of range fails the load.
    std::vector<uint8_t> malo = bytes;
    // The byte just before the last four is a flag, and 7 is no valid value for it.
    malo[malo.size() - 5] = 7;
    ComporTimonZeroSaboteable x;
    auto lr = Lector(malo);
    EXPECT_EQ(x.Serializa(0, lr.get()), 1);
    EXPECT_FALSE(x.IsActivo());
    cargado.QuitaBicho();

    // Without an event the sabotage fires nothing.
    ComporTimonZeroSaboteable mudo;
    // This one is never attached to a Bicho, so its message must also work without an owner.
    ASSERT_EQ(mudo.Init(Nodo("[ ]")), 0);
    EXPECT_EQ(mudo.evento, 0);
    mudo.Mensaje(MSG_USADO, 0);
    EXPECT_EQ(oyente.recibidos.size(), 1u);
}

TEST_F(ZeroMovilPrueba, ElVueloDeLaDemoPasaSusTresOrdenesSinCaer) {
    // No activation event is given, so the plane appears at once and two updates are enough to set
    // it flying.
    Crea(TextoZerosDemo(), "", "VUELO1");
    ASSERT_EQ(c->numOrdenes, 3);
    EXPECT_EQ(c->ordenes[1].haySonido, 1);
    EXPECT_EQ(c->ordenes[2].hayFrecuencia, 1);
    Ticks(2);
    ASSERT_EQ(c->estado, ComporZeroMovil::VOLANDO);
    // Starts at 1 because the first order is already in force.
    int32_t ordenes = 1;
    uint32_t rumbo = avion.angulo;
    for (int i = 0; i < 400; i++) {
        const int32_t antes = c->indiceOrden;
        c->Update();
        ASSERT_EQ(c->estado, ComporZeroMovil::VOLANDO) << i;
        // A change of index counts only while volando is set, so running off the end of the list
        // is not taken for a fourth order.
        if (c->indiceOrden != antes && c->volando) ordenes++;
        EXPECT_GE(avion.pos[2], ComporZeroMovil::kAlturaSombra) << i;
    }
    EXPECT_EQ(ordenes, 3);
    // Being 0 after 400 updates shows that the three orders ran out within the loop and were not
    // merely started.
    EXPECT_EQ(c->volando, 0);
    EXPECT_NE(avion.angulo, rumbo);
    EXPECT_GT(avion.pos[2], 700.0f);
}
