// The door behaviour: the swing timings, the map's locks, forcing, approach entries, the alarm,
// the standing points, the saved block's layout and its round trip.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/LinExtru.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A single outside leaf 20 wide, 40 high and 4 thick, hinged exactly where the fixture puts the
// first door. It carries no lock, forcing or interior flag, so tests that use it see the default
// behaviour.
constexpr const char* kSimple = "[ .ABI HOJA .ANCHO 20 .ALTO 40 .GROSOR 4 .POS_GRAFICO ( 100 100 0 ) ]";

// Fixture that swaps a private world into g_Mundo and holds two door entities and one character.
// Tests build behaviours with Crea, set the character's use with Usa and advance time with Paso or
// TicksHasta. The behaviours are owned here, while the entities hold only raw pointers to them.
class Puerta : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestorSndFis = &sonidos;
        // The twin stands 40 to the right of the first door and the character 10 to the right of
        // it. He therefore starts inside the first door's zone, and tests that want the zone empty
        // move him to x = 500.
        puerta.pos[0] = puerta.pos[1] = 100;
        gemela.pos[0] = 140, gemela.pos[1] = 100;
        comando.pos[0] = 110, comando.pos[1] = 100;
        // The door zones collect the characters that collide.
        volComando.Set(60, 1);
        comando.volumen = &volComando;
        mundo.categorias[3].miembros.Add(&comando);
        RegistraBichos(mundo, {&puerta, &gemela, &comando});
    }
    // The order matters: behaviours detach while their entities and the fixture's world are still
    // in place, then the entities drop their raw pointers, and only then are the behaviours
    // destroyed. The previous g_Mundo comes back last, after the calls that need this one.
    void TearDown() override {
        for (auto* c : {compor.get(), otra.get()})
            if (c) c->QuitaBicho();
        for (Bicho* b : {&puerta, &gemela}) {
            b->compor = nullptr;
            // Test entities are never loaded, so nothing else frees their selection zones.
            RegistroVolumenes::Destruye(b->zonaSeleccion);
            b->zonaSeleccion = nullptr;
        }
        compor.reset();
        otra.reset();
        // The sound manager and the character's volume are members declared after the objects that
        // point to them, so they are destroyed first. Clearing both pointers here keeps them from
        // dangling during destruction.
        mundo.gestorSndFis = nullptr;
        mundo.categorias[3].miembros.Vacia();
        mundo.BorraZonasPuerta();
        comando.volumen = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Runs the set-up in its required order: read the node, attach the entity, then finish with
    // PostInit. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value. The caller must keep the result alive for as long as the entity's compor points to
    // it.
    std::unique_ptr<ComporPuerta> Crea(Bicho& b, const char* texto) {
        auto c = std::make_unique<ComporPuerta>();
        EXPECT_EQ(c->Init(Nodo(texto)), 0);
        EXPECT_EQ(c->SetBicho(&b), 0);
        b.compor = c.get(); // the twin is reached through its entity
        c->PostInit();
        return c;
    }
    // The commando walks through the door: it uses it with mode 1.
    void Usa(Bicho& b) {
        comando.objetoEnUso = &b;
        comando.valorObjetoEnUso = 1;
    }
    // One tick of the door after the world's zone pass.
    void Paso(ComporPuerta& c) {
        // The zones are rebuilt before the update, so the door reacts to where the character
        // stands now and not to where he stood on the previous tick.
        mundo.VaciaZonasPuerta();
        mundo.LlenaZonasPuerta();
        c.Update();
    }
    // Counts from 1 and looks at the state only after each update, so even a door already in the
    // wanted state costs one tick. Queued list changes are applied after every step. Returns -1
    // when the limit runs out.
    int32_t TicksHasta(ComporPuerta& c, int32_t estado, int32_t limite = 200) {
        for (int32_t t = 1; t <= limite; t++) {
            Paso(c);
            mundo.AplicaColas();
            if (c.GetEstado() == estado) return t;
        }
        return -1;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorSndFis sonidos;
    Bicho puerta{"PUERTA1"}, gemela{"PUERTA2"}, comando{"COMANDO"};
    ColisionCilindro volComando;
    std::unique_ptr<ComporPuerta> compor, otra;
};

// Serializa takes 1 to write and 0 to read. The bytes returned here are what the round-trip tests
// compare and feed back in.
std::vector<uint8_t> Graba(ComporPuerta& c) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// Copies the four bytes instead of casting the pointer, because the offsets are found by scanning
// and need not be aligned. The caller must pass an offset with four bytes left after it.
int32_t Int(const std::vector<uint8_t>& b, size_t off) {
    int32_t v = 0;
    std::memcpy(&v, b.data() + off, 4);
    return v;
}

} // namespace

// The point in front of the leaf lies off the leaf's free end, across the leaf toward the side the
// door faces, on the floor; a door without a leaf is stood at its own place. The ahead point is 12
// along the door's angle.
TEST_F(Puerta, PuntosDelanteDeLaHojaYDelanteDeLaPuerta) {
    // One flat 200 by 200 polygon at height 0 covers each expected point, so both standing points
    // must resolve to this same polygon.
    auto tabla = CargaFuenteSector("NOMBRE SUELO\nV 0 0\nV 200 0\nV 200 200\nV 0 200\n"
                                   "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_NE(tabla, nullptr);
    mundo.tablaSectores = tabla.get();
    PoligonoSuelo* suelo = tabla->GetSector(0)->GetPoligono(0);
    puerta.poligono = suelo;
    const struct {
        const char* texto;
        float x, y;
    } casos[] = {
        {kSimple, 114, 120},
        {"[ .ABI HOJA .ANCHO 20 .ALTO 40 .GROSOR 4 .POS_GRAFICO ( 100 100 0 ) .EN_INTERIOR 1 ]", 114, 80},
        {"[ .ANCHO 20 .GROSOR 4 .POS_GRAFICO ( 100 100 0 ) ]", 100, 100},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        compor = Crea(puerta, c.texto);
        const DatosPuerta& d = compor->GetDatos();
        EXPECT_NEAR(d.frente.x, c.x, 1e-3);
        EXPECT_NEAR(d.frente.y, c.y, 1e-3);
        EXPECT_EQ(d.frente.poligono, suelo);
        EXPECT_NEAR(d.delante.x, 112, 1e-3);
        EXPECT_NEAR(d.delante.y, 100, 1e-3);
        EXPECT_EQ(d.delante.poligono, suelo);
        // Each round detaches the behaviour and destroys the selection zone before the next Crea,
        // since the same entity is reused and nothing else would free the old zone.
        compor->QuitaBicho();
        puerta.compor = nullptr;
        RegistroVolumenes::Destruye(puerta.zonaSeleccion);
        puerta.zonaSeleccion = nullptr;
        compor.reset();
    }
    puerta.poligono = nullptr;
    // The world holds a bare pointer to the local table, so it must be cleared before the table
    // goes out of scope.
    mundo.tablaSectores = nullptr;
}

TEST_F(Puerta, AbreEnDoceTicksYCierraSinNadieEnLaZona) {
    compor = Crea(puerta, kSimple);
    Usa(puerta);
    // The first tick starts the swing; twelve more turn the leaf 90 degrees.
    EXPECT_EQ(TicksHasta(*compor, ComporPuerta::GIRANDO), 1);
    // Thirteen is the twelve turning ticks plus the one on which the state changes. The other
    // swings in these tests show the same extra tick: 3 for a two-step forcing and 11 for a
    // ten-step opening.
    EXPECT_EQ(TicksHasta(*compor, ComporPuerta::ABIERTA), 13);
    // Angles are 32-bit with a full turn at 2^32, so 7.5 degrees is 89478485.33 units and twelve
    // whole-number steps can end a few units off 90 degrees. The signed cast keeps a small
    // shortfall from reading as a huge difference.
    EXPECT_NEAR(double(int32_t(compor->GetAnguloHoja(0) - compor->GetAnguloAbierta())), 0.0, 16.0);
    EXPECT_EQ(compor->GetDatos().cerradaEntera, 0);
    // The character still has the door as his object in use, yet leaving the zone is enough for it
    // to start closing on the very next tick, without the hold that applies while someone stands
    // there.
    comando.pos[0] = 500;
    EXPECT_EQ(TicksHasta(*compor, ComporPuerta::GIRANDO), 1);
    EXPECT_EQ(TicksHasta(*compor, ComporPuerta::REPOSO), 13);
    EXPECT_EQ(compor->GetDatos().cerradaEntera, 1);
}

TEST_F(Puerta, SostenidaTreintaTicksMientrasAlguienEstaEnLaZona) {
    compor = Crea(puerta, kSimple);
    Usa(puerta);
    // One tick to start the swing and thirteen to reach open.
    ASSERT_EQ(TicksHasta(*compor, ComporPuerta::ABIERTA), 14);
    comando.objetoEnUso = nullptr; // standing in the zone is enough to hold it
    // The state is checked on every tick of the hold, so closing early fails at the exact tick.
    // The step after the loop is the first on which the door may start to close, even though the
    // character is still inside.
    for (int t = 0; t < ComporPuerta::kTicksSostenida; t++) {
        Paso(*compor);
        ASSERT_EQ(compor->GetEstado(), ComporPuerta::ABIERTA) << t;
    }
    Paso(*compor);
    EXPECT_EQ(compor->GetEstado(), ComporPuerta::GIRANDO);
}

TEST_F(Puerta, CerradaPorElMapaOConSopleteNuncaSeAbre) {
    struct Caso {
        const char* nombre;
        const char* texto;
        int32_t estadoMapa;
    } casos[] = {
        {"cerrada por el mapa", kSimple, 0x1},
        {"cerrada hasta el soplete", "[ .ABI HOJA .ANCHO 20 .ABRIBLE_CON_SOPLETE 1 .CAMBIO_MAPA BOQUETE ]", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The mark is stored in lower case while the entity is named PUERTA1, so this also proves
        // that the lookup ignores case. It must be set before Crea, because the door takes its
        // lock from the table while it is being set up.
        mundo.SetEstadoPuerta("puerta1", c.estadoMapa);
        compor = Crea(puerta, c.texto);
        Usa(puerta);
        // Sixty ticks are far more than the single tick an unlocked door needs to start turning.
        EXPECT_EQ(TicksHasta(*compor, ComporPuerta::GIRANDO, 60), -1);
        compor->Abre();
        // A direct Abre is refused too. IsAbierta still answers true here, so it is not the same
        // thing as the abierta field and the two cannot be swapped.
        EXPECT_EQ(compor->GetDatos().abierta, 0);
        EXPECT_TRUE(compor->IsAbierta());
        compor->QuitaBicho();
    }
}

TEST_F(Puerta, DesbloqueadaQuitaSuCandadoDeLaTablaDelMundo) {
    // The padlock mark goes, the other marks stay; a door the table does not name adds nothing.
    mundo.SetEstadoPuerta("PUERTA1", 0x1 | 0x40);
    compor = Crea(puerta, kSimple);
    ASSERT_EQ(compor->GetDatos().cerradaMapa, 1);
    compor->Mensaje(ComporPuerta::EV_DESBLOQUEAR, 0);
    // The table held 0x41; clearing only bit 0x1 leaves 0x40.
    EXPECT_EQ(mundo.GetEstadoPuerta("PUERTA1"), 0x40);
    otra = Crea(gemela, kSimple);
    otra->Mensaje(ComporPuerta::EV_DESBLOQUEAR, 0);
    EXPECT_EQ(mundo.GetEstadoPuerta(gemela.GetNombreToken()), 0);
    // Still the single entry made at the start: neither unlocking the twin nor asking for its
    // state, which reads as 0, has created one.
    EXPECT_EQ(mundo.estadosPuertas.size(), 1u);
}

TEST_F(Puerta, ForzadaGiraDosTicksYLuegoDiez) {
    mundo.SetEstadoPuerta("PUERTA1", 0x2);
    compor = Crea(puerta, "[ .ABI HOJA .ANCHO 20 .FORZABLE 1 ]");
    // Kept before forcing, because the check below measures the turn relative to the rest angle.
    // The subtraction is unsigned, so it stays right even if the angle wraps past zero.
    uint32_t reposo = compor->GetAnguloHoja(0);
    compor->Mensaje(ComporPuerta::EV_FORZAR, 0);
    EXPECT_EQ(compor->GetEstado(), ComporPuerta::FORZADA);
    EXPECT_EQ(compor->GetDatos().forzable, 0);
    EXPECT_EQ(TicksHasta(*compor, ComporPuerta::REPOSO), 3);
    EXPECT_EQ(compor->GetAnguloHoja(0) - reposo, 2 * ComporPuerta::kPasoGiro); // 15 degrees ajar
    // Forcing again does nothing: the door is no longer forcible.
    compor->Mensaje(ComporPuerta::EV_FORZAR, 0);
    EXPECT_EQ(compor->GetEstado(), ComporPuerta::REPOSO);
    Usa(puerta);
    EXPECT_EQ(TicksHasta(*compor, ComporPuerta::GIRANDO), 1);
    // The two steps already made when forced are taken off the swing: 15 degrees ajar plus ten
    // steps of 7.5 gives the full 90.
    EXPECT_EQ(compor->GetTicksGiro(), ComporPuerta::kTicksGiroForzada);
    EXPECT_EQ(TicksHasta(*compor, ComporPuerta::ABIERTA), 11);
}

TEST_F(Puerta, GemelasAbrenYCierranJuntas) {
    compor = Crea(puerta, kSimple);
    otra = Crea(gemela, kSimple);
    // The link is one-way per message, so each door must be told about the other. It carries the
    // entity, not the behaviour, which is why Crea has to set compor.
    compor->Mensaje(ComporPuerta::EV_GEMELA, reinterpret_cast<intptr_t>(&gemela));
    otra->Mensaje(ComporPuerta::EV_GEMELA, reinterpret_cast<intptr_t>(&puerta));
    compor->Abre();
    EXPECT_EQ(otra->GetDatos().abierta, 1);
    EXPECT_TRUE(otra->IsAbierta());
    compor->Cierra();
    EXPECT_EQ(otra->GetDatos().abierta, 0);
    EXPECT_FALSE(otra->IsAbierta());
    Usa(puerta);
    // Only the first door is ticked, so the twin can be turning only because its partner started
    // it.
    Paso(*compor);
    EXPECT_EQ(otra->GetEstado(), ComporPuerta::GIRANDO);
    // Unlocking one unlocks both.
    compor->GetDatos().cerradaMapa = otra->GetDatos().cerradaMapa = 1;
    otra->Mensaje(ComporPuerta::EV_DESBLOQUEAR, 0);
    EXPECT_EQ(compor->GetDatos().cerradaMapa, 0);
}

TEST_F(Puerta, AproximacionesCaducanALosCincuentaTicks) {
    compor = Crea(puerta, "[ .ABI HOJA .ANIMAR 0 ]");
    compor->Mensaje(ComporPuerta::EV_APROXIMA, reinterpret_cast<intptr_t>(&comando));
    // Joining or leaving a world list is only queued by the message; the flag checked next changes
    // when the queues are applied.
    mundo.AplicaColas();
    EXPECT_TRUE(puerta.listasMundo & LISTA_VISI);
    for (int t = 0; t < 30; t++) Paso(*compor);
    // A second announcement only restarts the count.
    compor->Mensaje(ComporPuerta::EV_APROXIMA, reinterpret_cast<intptr_t>(&comando));
    EXPECT_EQ(compor->GetNumAproximaciones(), 1);
    EXPECT_EQ(compor->GetDatos().aproximandose.size(), 1u);
    // These are ticks 31 to 79 after the first announcement. Had the second one not restarted the
    // count, the entry would have expired at tick 50, inside this loop.
    for (int t = 0; t < 49; t++) Paso(*compor);
    EXPECT_EQ(compor->GetNumAproximaciones(), 1);
    Paso(*compor);
    mundo.AplicaColas();
    EXPECT_EQ(compor->GetNumAproximaciones(), 0);
    EXPECT_TRUE(compor->GetDatos().aproximandose.empty());
    EXPECT_FALSE(puerta.listasMundo & LISTA_VISI);
}

TEST_F(Puerta, UsuariosNoBajanDeCero) {
    compor = Crea(puerta, kSimple);
    compor->Mensaje(ComporPuerta::EV_EMPIEZA_USO, 0);
    mundo.AplicaColas();
    EXPECT_TRUE(puerta.listasMundo & LISTA_EJEC);
    // One start against three ends: without the lower bound the count would finish at -2.
    for (int i = 0; i < 3; i++) compor->Mensaje(ComporPuerta::EV_TERMINA_USO, 0);
    EXPECT_EQ(compor->GetNumUsuarios(), 0);
}

TEST_F(Puerta, DerribadaNoGiraPeroLaAlarmaSigueContando) {
    ParametrosGlobales pg;
    ParametrosGlobales* antes = g_ParametrosGlobales;
    // The parameter table is needed only while the door is being created. The old pointer is
    // restored right after that, so the global does not keep pointing at this local object.
    g_ParametrosGlobales = &pg;
    mundo.SetEstadoPuerta("PUERTA1", 0x2);
    compor = Crea(puerta, "[ .ABI HOJA .FORZABLE 1 .ALARMAR_AL_FORZAR 1 ]");
    g_ParametrosGlobales = antes;
    compor->Mensaje(ComporPuerta::EV_FORZAR, 0);
    EXPECT_TRUE(compor->IsAlarmaSonando());
    // Nobody is being held by the door, so the knock-down takes effect inside the message itself,
    // with no tick in between.
    compor->Mensaje(ComporPuerta::EV_DERRIBAR, 0);
    EXPECT_EQ(compor->GetEstado(), ComporPuerta::DERRIBADA);
    EXPECT_EQ(compor->GetAnguloHoja(0), compor->GetAnguloAbierta());
    // The second leaf lies half a turn from the first; the unsigned addition wraps around the
    // circle as intended.
    EXPECT_EQ(compor->GetAnguloHoja(1), compor->GetAnguloAbierta() + 0x80000000u);
    Usa(puerta);
    // Twenty ticks exceed the fourteen an ordinary door needs to open from rest, so any swing
    // would show up here.
    for (int t = 0; t < 20; t++) Paso(*compor);
    EXPECT_EQ(compor->GetEstado(), ComporPuerta::DERRIBADA);
}

namespace {

// Counts the door's calls to hold a charging man.
class MotorCarga : public Motor {
public:
    // Returns the new count, so the first call answers 1 rather than 0.
    intptr_t Congelar(const ArgsMotor&) override { return ++cargas; }
    int cargas = 0;
};

} // namespace

TEST_F(Puerta, RetieneAlQueLaCargaYLaDerribaAlTickSiguiente) {
    compor = Crea(puerta, kSimple);
    MotorCarga motor;
    comando.motor = &motor;
    comando.objetoEnUso = &puerta;
    // Value 3 marks a charge, as opposed to the 1 that Usa sets for walking through.
    comando.valorObjetoEnUso = 3;
    // At rest the door does not open for a charge: it holds the man and his motor charges.
    Paso(*compor);
    EXPECT_EQ(compor->GetEstado(), ComporPuerta::REPOSO);
    EXPECT_EQ(motor.cargas, 1);
    // The knock-down while he is held waits for the door's next tick.
    compor->Mensaje(ComporPuerta::EV_DERRIBAR, 0);
    EXPECT_EQ(compor->GetEstado(), ComporPuerta::REPOSO);
    Paso(*compor);
    EXPECT_EQ(compor->GetEstado(), ComporPuerta::DERRIBADA);
    EXPECT_TRUE(compor->GetDatos().derribada);
    // One using it another way, or out of its zone, is not held.
    for (const auto& [uso, x] : {std::pair{1u, 110.0f}, std::pair{3u, 500.0f}}) {
        otra = Crea(gemela, kSimple);
        comando.objetoEnUso = &gemela;
        comando.valorObjetoEnUso = uso;
        comando.pos[0] = x + 40;
        motor.cargas = 0;
        Paso(*otra);
        EXPECT_EQ(motor.cargas, 0) << uso << " " << x;
        otra->QuitaBicho();
        gemela.compor = nullptr;
        RegistroVolumenes::Destruye(gemela.zonaSeleccion);
        gemela.zonaSeleccion = nullptr;
        otra.reset();
    }
    // The motor is a local object, so the character must let go of it before the test returns.
    comando.motor = nullptr;
    comando.objetoEnUso = nullptr;
}

// The door asks for an alarm in its text, but with no global parameters at creation the flag is
// dropped to 0 instead of being kept without its settings.
TEST_F(Puerta, SinTablaDeParametrosNoHayAlarma) {
    ParametrosGlobales* antes = g_ParametrosGlobales;
    g_ParametrosGlobales = nullptr;
    compor = Crea(puerta, "[ .FORZABLE 1 .ALARMAR_AL_FORZAR 1 ]");
    g_ParametrosGlobales = antes;
    EXPECT_EQ(compor->GetDatos().alarmarAlForzar, 0);
}

// Only Init runs, with no entity attached, so these values come from the text alone. Rows that
// leave out an animation show its default, 2 before entering and 1 after, and the names OTRA and
// VOLAR read as 0, the same as an absent field.
TEST_F(Puerta, LeeTiposYModos) {
    struct Caso {
        const char* texto;
        int32_t tipo, modo, antes, despues;
    } casos[] = {
        {"[ .TIPO_PUERTA AGUJERO .MODO_AL_ENTRAR AGACHARSE ]", 3, 3, 2, 1},
        {"[ .TIPO_PUERTA PUERTA_ESCALA .MODO_AL_ENTRAR NADAR .ANIM_ANTES_ENTRAR ABRIR_ESCOTILLA ]", 7, 4, 1, 1},
        {"[ .TIPO_PUERTA OTRA .MODO_AL_ENTRAR VOLAR .ANIM_DESPUES_ENTRAR BAJADA_TOBOGAN ]", 0, 0, 2, 0},
        {"[ .ANIM_ANTES_ENTRAR TIRARSE_POR_TRAMPILLA ]", 0, 0, 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ComporPuerta p;
        ASSERT_EQ(p.Init(Nodo(c.texto)), 0);
        EXPECT_EQ(p.GetDatos().tipoPuerta, c.tipo);
        EXPECT_EQ(p.GetDatos().modoEntrar, c.modo);
        EXPECT_EQ(p.GetDatos().animAntes, c.antes);
        EXPECT_EQ(p.GetDatos().animDespues, c.despues);
    }
}

TEST_F(Puerta, BloqueGuardadoConSuDisposicion) {
    compor = Crea(puerta, "[ .ABI HOJA .DOBLE 1 .ANCHO 20 .ALTO 40 .GROSOR 4 .POS_GRAFICO ( 1 2 3 ) "
                          ".POS_GRAFICO_DOBLE ( 4 5 6 ) .MARCO_PUERTA [ .MARCO_P1 ( 0 0 0 ) .MARCO_P2 ( 10 0 0 ) "
                          ".ALTURA_MARCO 30 ] .RADIO_CHARCO 9 ]");
    auto b = Graba(*compor);
    // The active byte and the owner's reference come first.
    ASSERT_GT(b.size(), size_t(ComporPuerta::kBytesEstado));
    // The block follows the active byte and the owner's reference.
    size_t o = 0;
    for (size_t i = 1; i < b.size(); i++)
        if (b[i] == 1 && b[i + 3] == 1 && Int(b, i + 20) == ComporPuerta::REPOSO && b[i + 33] == 'H') {
            o = i;
            break;
        }
    ASSERT_NE(o, 0u);
    EXPECT_EQ(b[o + 0], 1);                                               // frame present
    EXPECT_EQ(Int(b, o + 4), 0);                                          // no POS_CHARCO: the radius stays unread
    // The leaf names are 70 bytes apart, which puts the second at 103 from the start of the block.
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[o + 33 + 70]), "HOJA"); // second leaf takes ABI
    EXPECT_EQ(Int(b, o + 236), -1);                                       // no map-change object
    EXPECT_EQ(Int(b, o + 252), 20);
    float f = 0;
    // Points are three floats, 12 bytes each, so this reads the x of the second one, the 4 of
    // POS_GRAFICO_DOBLE.
    std::memcpy(&f, &b[o + 264 + 12], 4);
    EXPECT_EQ(f, 4.0f); // second hinge
    // Skips two corners of 12 bytes and then x and y, reaching the z at 320. The frame points lie
    // at height 0, so the value is ALTURA_MARCO itself.
    std::memcpy(&f, &b[o + 288 + 2 * 12 + 8], 4);
    EXPECT_EQ(f, 30.0f);           // third frame corner, raised
    EXPECT_EQ(b[o + 336], 1);      // double
    EXPECT_EQ(Int(b, o + 360), 2); // two leaves
}

TEST_F(Puerta, GuardaCargaYGuardaIgual) {
    compor = Crea(puerta, "[ .ABI HOJA .ANCHO 20 .FORZABLE 1 .EN_INTERIOR 1 ]");
    compor->Mensaje(ComporPuerta::EV_APROXIMA, reinterpret_cast<intptr_t>(&comando));
    Usa(puerta);
    // One tick to start and four of turning, so the door is saved in mid-swing with a live
    // approach entry, not in its default state.
    for (int t = 0; t < 5; t++) Paso(*compor);
    ASSERT_EQ(compor->GetEstado(), ComporPuerta::GIRANDO);
    auto bytes = Graba(*compor);
    ComporPuerta d;
    auto r = Lector(bytes);
    ASSERT_EQ(d.Serializa(0, r.get()), 0);
    EXPECT_EQ(d.GetBicho(), &puerta);
    EXPECT_EQ(d.GetTicksGiro(), compor->GetTicksGiro());
    EXPECT_EQ(d.GetNumAproximaciones(), 1);
    // Writing the loaded copy again compares every saved field at once, including those that have
    // no getter.
    EXPECT_EQ(Graba(d), bytes);
    d.QuitaBicho();
    // Both behaviours name the same entity as owner. Once the copy has detached from it, this one
    // drops its reference as well, before TearDown detaches what is left.
    compor->SetBicho(nullptr);
}

TEST_F(Puerta, CargaCortadaFallaLimpia) {
    compor = Crea(puerta, kSimple);
    compor->Mensaje(ComporPuerta::EV_APROXIMA, reinterpret_cast<intptr_t>(&comando));
    auto bytes = Graba(*compor);
    // Steps of 7 do not line up with four-byte words, so the cuts fall inside fields as well as
    // between them.
    for (size_t n = 1; n < bytes.size(); n += 7) {
        SCOPED_TRACE(n);
        ComporPuerta d;
        auto r = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        EXPECT_EQ(d.Serializa(0, r.get()), 1);
        EXPECT_FALSE(d.IsActivo());
    }
    // A huge word anywhere (a lying count among them) loads or fails, never allocates it.
    for (size_t i = 0; i + 4 <= bytes.size(); i++) {
        std::vector<uint8_t> mala = bytes;
        int32_t enorme = 0x7fffffff;
        std::memcpy(&mala[i], &enorme, 4);
        ComporPuerta d;
        auto r = Lector(mala);
        d.Serializa(0, r.get());
        d.QuitaBicho();
    }
}

TEST_F(Puerta, InteriorTieneVolumenesQueSiguenALasHojas) {
    compor = Crea(puerta, "[ .ABI HOJA .ANCHO 20 .ALTO 40 .EN_INTERIOR 1 .DOBLE 1 ]");
    ASSERT_NE(compor->GetVolumenHoja(0), nullptr);
    ASSERT_NE(compor->GetVolumenHoja(1), nullptr);
    // One volume for each leaf, both listed in the world, which is why Libera must later leave
    // that list empty.
    EXPECT_EQ(mundo.volumenesEspeciales.GetNumElementos(), 2);
    Usa(puerta);
    for (int t = 0; t < 4; t++) Paso(*compor);
    EXPECT_EQ(compor->GetVolumenHoja(0)->angulo, compor->GetAnguloHoja(0));
    EXPECT_EQ(compor->GetVolumenHoja(1)->angulo, compor->GetAnguloHoja(1));
    compor->Libera();
    EXPECT_TRUE(mundo.volumenesEspeciales.IsVacia());
}

// Covers how many leaf objects are made, which name and shadow each gets, and that they follow the
// behaviour's angles. The row without an animation makes none, so its shadow and name columns are
// never read.
TEST_F(Puerta, HojasSonObjetosGraficosQueSiguenElGiro) {
    struct Caso {
        const char* nombre;
        const char* texto;
        int32_t hojas;
        int32_t sombra;
        const char* segunda;
    } casos[] = {
        {"simple", kSimple, 1, ObjetoGrafico::SIN_SOMBRA, ""},
        {"doble sin ABI_DOBLE", "[ .ABI HOJA .DOBLE 1 .ANCHO 20 .POS_GRAFICO_DOBLE ( 140 100 0 ) ]", 2,
         ObjetoGrafico::SIN_SOMBRA, "HOJA"},
        {"doble interior", "[ .ABI HOJA .ABI_DOBLE OTRA .DOBLE 1 .ANCHO 20 .EN_INTERIOR 1 ]", 2,
         ObjetoGrafico::SOMBRA_NORMAL, "OTRA"},
        {"sin animacion", "[ .ANCHO 20 ]", 0, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        compor = Crea(puerta, c.texto);
        EXPECT_EQ(compor->HojasCargadas(), c.hojas > 0);
        for (int i = 0; i < 2; i++) {
            const ObjetoGrafico& h = compor->GetHoja(i);
            ASSERT_EQ(h.creado, i < c.hojas ? 1 : 0) << i;
            if (!h.creado) continue;
            EXPECT_STREQ(h.nombre, i == 0 ? "HOJA" : c.segunda);
            EXPECT_EQ(h.modoSombra, c.sombra);
            EXPECT_EQ(h.angulo, compor->GetAnguloHoja(i));
            EXPECT_EQ(h.luces, 0xFF);
        }
        if (c.hojas) {
            Usa(puerta);
            for (int t = 0; t < 4; t++) Paso(*compor);
            ASSERT_EQ(compor->GetEstado(), ComporPuerta::GIRANDO);
            for (int i = 0; i < c.hojas; i++) {
                EXPECT_EQ(compor->GetHoja(i).angulo, compor->GetAnguloHoja(i)) << i;
                EXPECT_EQ(compor->GetHoja(i).luces, 0) << i; // dark while swinging
                EXPECT_GT(compor->GetHoja(i).avances, 0) << i;
            }
            // Waits for the swing to finish, because the lights that went to 0 during it must
            // return to 0xFF once the door is open.
            ASSERT_NE(TicksHasta(*compor, ComporPuerta::ABIERTA), -1);
            EXPECT_EQ(compor->GetHoja(0).luces, 0xFF);
        }
        comando.objetoEnUso = nullptr;
        compor->QuitaBicho();
        mundo.BorraZonasPuerta();
    }
}

TEST_F(Puerta, HojasGuardadasCampoACampoYRecuperadas) {
    const char* textos[] = {"[ .ABI HOJA .ANCHO 20 .ALTO 40 .POS_GRAFICO ( 100 100 0 ) ]",
                            "[ .ABI HOJA .ABI_DOBLE OTRA .DOBLE 1 .ANCHO 20 .EN_INTERIOR 1 ]"};
    for (const char* texto : textos) {
        SCOPED_TRACE(texto);
        compor = Crea(puerta, texto);
        Usa(puerta);
        for (int t = 0; t < 5; t++) Paso(*compor);
        auto bytes = Graba(*compor);
        // Each leaf adds its 188 bytes of fields and the word of its own block.
        compor->QuitaBicho();
        mundo.BorraZonasPuerta();
        std::string sinHojas(texto);
        // Swaps nine characters for nine, turning the text into the same door without its leaf
        // animation. ABI_DOBLE alone creates no second leaf, so the comparison door has none at
        // all.
        sinHojas.replace(sinHojas.find(".ABI HOJA"), 9, ".ANCHO 20");
        auto otraPuerta = Crea(gemela, sinHojas.c_str());
        int32_t hojas = compor->GetHoja(1).creado ? 2 : 1;
        // With 188 bytes plus a 4-byte word for each leaf, a single door's block is 192 bytes
        // longer and a double's 384.
        EXPECT_EQ(bytes.size() - Graba(*otraPuerta).size(), size_t(hojas * (ObjetoGrafico::kTamanoCampos + 4)));
        otraPuerta->QuitaBicho();

        ComporPuerta d;
        auto r = Lector(bytes);
        ASSERT_EQ(d.Serializa(0, r.get()), 0);
        // Completes the load after the block has been read; the leaves are checked only once this
        // has run.
        d.PostCargaPartida();
        EXPECT_TRUE(d.HojasCargadas());
        for (int i = 0; i < hojas; i++) {
            EXPECT_STREQ(d.GetHoja(i).nombre, compor->GetHoja(i).nombre);
            EXPECT_EQ(d.GetHoja(i).angulo, compor->GetAnguloHoja(i));
            // The door was saved while turning, so its leaves come back dark and not with the 0xFF
            // of a door at rest.
            EXPECT_EQ(d.GetHoja(i).luces, 0);
        }
        EXPECT_EQ(Graba(d), bytes);
        d.QuitaBicho();
        comando.objetoEnUso = nullptr;
    }
}

TEST_F(Puerta, LaExplosionDerribaLaPuertaYSuGemela) {
    struct Caso {
        const char* nombre;
        int32_t tipo; // -1: no template
        bool derriba;
    } casos[] = {
        {"explosion", ComporPuerta::kImpactoExplosion, true},
        {"disparo", 1, false},
        {"sin plantilla", -1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        compor = Crea(puerta, kSimple);
        otra = Crea(gemela, kSimple);
        compor->Mensaje(ComporPuerta::EV_GEMELA, reinterpret_cast<intptr_t>(&gemela));
        otra->Mensaje(ComporPuerta::EV_GEMELA, reinterpret_cast<intptr_t>(&puerta));
        PlantillaOrden plantilla;
        // The type 0 set for the last row is only a filler: the message carries a null template
        // there, and the door must cope with that.
        plantilla.Set(c.tipo < 0 ? 0 : c.tipo);
        MensajeImpacto m;
        m.plantilla = c.tipo < 0 ? nullptr : &plantilla;
        compor->Mensaje(ComporPuerta::EV_IMPACTO, reinterpret_cast<intptr_t>(&m));
        // The message goes to the first door alone, so the twin's state shows whether the link
        // passed the knock-down on.
        for (ComporPuerta* p : {compor.get(), otra.get()}) {
            EXPECT_EQ(p->GetEstado() == ComporPuerta::DERRIBADA, c.derriba);
            EXPECT_EQ(p->GetDatos().derribada, c.derriba ? 1 : 0);
        }
        if (c.derriba) {
            EXPECT_EQ(compor->GetHoja(0).angulo, compor->GetAnguloAbierta());
        }
        compor->QuitaBicho();
        otra->QuitaBicho();
        mundo.BorraZonasPuerta();
    }
}

// Outside doors take the leaf's own extent: from y = 105 it is 5 back to the hinge at 100 and 15
// on to the end at 120, or 35 for two leaves. The interior row gives 105 - 80 = 25 and 105 - 100 =
// 5. The box row uses its own sizes instead.
TEST_F(Puerta, ZonaDeSeleccionDesdeLaHojaLaCajaOElCharco) {
    // The door stands 5 units off the leaf line, a quarter of the way along a single leaf.
    struct Caso {
        const char* nombre;
        const char* texto;
        float alto, der, izq, dz, atras;
        uint8_t ocultar;
    } casos[] = {
        {"fuera", "[ .ABI HOJA .ANCHO 20 .ALTO 40 .POS_GRAFICO ( 100 100 0 ) .ALTURA_ZONASEL 3 ]", 40, 5, 15, 3, 5, 1},
        {"fuera doble", "[ .ABI HOJA .DOBLE 1 .ANCHO 20 .ALTO 40 .POS_GRAFICO ( 100 100 0 ) ]", 40, 5, 35, 0, 5, 1},
        {"interior", "[ .ABI HOJA .ANCHO 20 .ALTO 40 .POS_GRAFICO ( 100 100 0 ) .EN_INTERIOR 1 ]", 40, 25, 5, 0, 5, 0},
        {"interior invertida",
         "[ .ABI HOJA .ANCHO 20 .ALTO 40 .POS_GRAFICO ( 100 100 0 ) .EN_INTERIOR 1 .INVERTIR_ANGULO_APERTURA 1 ]", 40,
         15, 5, 0, 5, 0},
        {"caja", "[ .ABI HOJA .ALTURA_SEL 50 .ANCHURA_SEL 7 .DESP_ATRAS 3 .DESP_ALTURA 2 ]", 50, 7, 7, 2, 3, 1},
    };
    puerta.pos[0] = 105, puerta.pos[1] = 105;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        compor = Crea(puerta, c.texto);
        auto* z = dynamic_cast<LinExtru*>(puerta.zonaSeleccion);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->alto, c.alto);
        EXPECT_NEAR(z->anchoDer, c.der, 1e-3);
        EXPECT_NEAR(z->anchoIzq, c.izq, 1e-3);
        EXPECT_EQ(z->desplZ, c.dz);
        EXPECT_NEAR(z->desplAtras, c.atras, 1e-3);
        EXPECT_EQ(z->ocultarInvertido, c.ocultar);
        EXPECT_EQ(z->pos[0], puerta.pos[0]);
        // The next case reuses the entity, so this door and its zone are taken away first.
        compor->QuitaBicho();
        mundo.BorraZonasPuerta();
    }
    // Giving POS_CHARCO changes the kind of zone: a Charco is made instead of the extruded box,
    // and only then is RADIO_CHARCO read.
    compor = Crea(puerta, "[ .ABI HOJA .POS_CHARCO ( 1 2 3 ) .RADIO_CHARCO 9 ]");
    auto* charco = dynamic_cast<Charco*>(puerta.zonaSeleccion);
    ASSERT_NE(charco, nullptr);
    EXPECT_EQ(charco->radioCharco, 9);
    // The height comes from the third number of POS_CHARCO.
    EXPECT_EQ(charco->pos[2], 3.0f);
}
