// The world's explosions: the kind table, growth and end, who is hit and how often, the sight line
// over a low wall, the blasts added during the pass, and the grenade's reach by difficulty.
#include "utils/MsbPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Partida/EstadoPartida.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Three squares in a row along x: floor at 0, a wall of the given height, floor at 0.
std::unique_ptr<TablaSectores> ConMuro(int altura) {
    // Vertices 0 to 3 run along y 0 and 4 to 7 along y 100, so polygon i covers x from 100*i to
    // 100*i + 100. The tests rely on that order to pick a floor from x.
    return CargaFuenteSector("ZONA A\nV 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                             "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 1 2 6 5 ALTURA " +
                             std::to_string(altura) +
                             " FLAGS TRANSITABLE\n"
                             "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n");
}

// Stands in for a character's motor: it answers the shield question with a preset value and counts
// the calls, while the impact list it inherits shows which blasts reached it.
class MotorPrueba : public Motor {
public:
    bool Test171() override {
        preguntas++;
        return protegido;
    }
    void GuardaPortador() override { portadores++; }
    // The impacts recorded so far, by kind (the motor is not ticked here, so none are emptied).
    int Puntos(uint8_t tipo) const {
        int n = 0;
        for (const ImpactoMotor& i : impactos) n += i.tipo == tipo;
        return n;
    }
    bool protegido = false;
    int preguntas = 0;
    int portadores = 0;
};

// Records the last impact message and how many came. A message without a template leaves -1 in
// both template fields, which tells it apart from the initial 0.
class ComporImpactos : public Compor {
public:
    void Mensaje(int32_t evento, intptr_t parametro) override {
        // Only event 5 is read as an impact; for other events the parameter must not be cast to
        // that message.
        if (evento != 5) return;
        const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
        impactos++;
        tipo = m->plantilla ? m->plantilla->datos.tipo : -1;
        argumento = m->plantilla ? m->plantilla->datos.argumento : -1;
        tirador = m->tirador;
        // Runs last, with the fields already filled in, and still inside the world's explosion
        // pass, so a test can add a blast from here.
        if (alImpactar) alImpactar();
    }
    int impactos = 0;
    int32_t tipo = 0, argumento = 0;
    Bicho* tirador = nullptr;
    std::function<void()> alImpactar;
};

// A character of sector 0 with a cylinder of radius 10 and height 10, a recording motor and
// behaviour.
struct Blanco {
    Blanco(const char* nombre, float x, PoligonoSuelo* pol) : bicho(nombre) {
        vol.Set(10, 10);
        bicho.volumen = &vol;
        bicho.motor = &motor;
        bicho.compor = &compor;
        bicho.escenario = 0;
        bicho.pos[0] = x, bicho.pos[1] = 50, bicho.pos[2] = 0;
        bicho.poligono = pol;
    }
    // The character is declared first and so destroyed last, after its volume, motor and
    // behaviour. The pointers are cleared here so that it does not reach its end holding members
    // that are already gone.
    ~Blanco() {
        bicho.volumen = nullptr;
        bicho.motor = nullptr;
        bicho.compor = nullptr;
        bicho.dummy = nullptr;
    }
    Bicho bicho;
    ColisionCilindro vol;
    MotorPrueba motor;
    ComporImpactos compor;
};

// Sets up a world with the three-square sector and short helpers to place targets, set off blasts
// and run passes. Targets count for the blasts once they are in category 3.
class MundoExplosiones : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        Sectores(10);
    }
    void TearDown() override {
        // The targets were locals of the test body and no longer exist, so the list must drop its
        // pointers. The explosions go next, while the floors they refer to are still there, and
        // the table last.
        mundo.categorias[3].miembros.Vacia();
        mundo.BorraExplosiones();
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        g_ParametrosGlobales = parametrosAnteriores;
        PruebaMsb::TearDown();
    }
    // Replaces the sector and fetches the three floors again, because the old polygon pointers die
    // with the old table. Targets and blasts must therefore be made after this call.
    void Sectores(int altura) {
        delete mundo.tablaSectores;
        mundo.tablaSectores = ConMuro(altura).release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        for (int i = 0; i < 3; i++) p[i] = mundo.tablaSectores->GetSector(0)->GetPoligono(i);
    }
    void Choc(Bicho* b) { mundo.categorias[3].miembros.Add(b); }
    // Picks the floor under x, so 50 gives square 0, 100 gives square 1 and 200 gives square 2.
    // The y of 50 and height 0 match the targets' own, which leaves x as the only distance between
    // them.
    void Explota(float x, int32_t tipo, Bicho* causante = nullptr) {
        const float pos[3] = {x, 50, 0};
        ASSERT_EQ(mundo.AddExplosion(pos, p[x < 100 ? 0 : x < 200 ? 1 : 2], tipo, causante), 0);
    }
    Explosion* Primera() { return mundo.explosiones.GetPrimero(); }
    void Pasos(int n) {
        for (int i = 0; i < n; i++) mundo.ActualizaExplosiones();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* p[3] = {};
    // Taken when the fixture is built, before a test can change the global, so TearDown can
    // restore it.
    ParametrosGlobales* parametrosAnteriores = g_ParametrosGlobales;
};

} // namespace

TEST_F(MundoExplosiones, TablaCrecimientoYFin) {
    struct Caso {
        int32_t tipo;
        float inicial, maximo, alcance;
        int32_t duracion;
    } casos[] = {{0, 0, 20, 20, 11}, {2, 20, 20, 0, 11}, {3, 0, 200, 50, 11}, {4, 0, 95, 60, 6}, {8, 0, 0, 0, 0}};
    g_ParametrosGlobales = nullptr; // the grenade keeps its row
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Explota(50, c.tipo);
        // Valid only until the passes below remove the explosion, which is why later checks ask
        // for the first one again.
        Explosion* e = Primera();
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->radio, c.inicial);
        EXPECT_FLOAT_EQ(e->radioMaximo, c.maximo);
        EXPECT_FLOAT_EQ(e->alcanceVertical, c.alcance);
        EXPECT_EQ(e->duracion, c.duracion);
        EXPECT_EQ(e->GetIndiceSector(), 0);
        // Grows by its step up to the maximum, and goes on the pass that finds it finished.
        Pasos(1);
        if (c.duracion > 0) {
            ASSERT_NE(Primera(), nullptr);
            // Kind 2 starts at its maximum of 20 and stays there, while kind 3 goes from 0 to 20
            // on this pass.
            EXPECT_FLOAT_EQ(Primera()->radio, std::min(c.inicial + GetTipoExplosion(c.tipo).crecimiento, c.maximo));
        }
        // For the empty kind this asks for -1 passes, so the loop does nothing and the single pass
        // above must already have removed it.
        Pasos(c.duracion - 1);
        EXPECT_EQ(mundo.explosiones.GetNumElementos(), 0);
    }
}

TEST_F(MundoExplosiones, GolpeUnaVezYMotorCadaTick) {
    Blanco cerca("CERCA", 75, p[0]);
    Blanco causante("CAUSANTE", 55, p[0]);
    Blanco otroSector("LEJOS", 60, p[0]);
    // Same floor and well within reach, but with another sector number, so it is the number that
    // keeps it out.
    otroSector.bicho.escenario = 1;
    for (Blanco* b : {&cerca, &causante, &otroSector}) Choc(&b->bicho);
    Explota(50, 3, &causante.bicho);
    // The radii are 20, 40 and 60. The near target's cylinder starts 15 from the centre, so all
    // three passes reach it: three motor impacts but one message.
    Pasos(3);
    EXPECT_EQ(cerca.compor.impactos, 1);
    EXPECT_EQ(cerca.compor.tipo, GetFilaPlantillaOrden(8).tipo);
    EXPECT_EQ(cerca.compor.argumento, 3);
    EXPECT_EQ(cerca.compor.tirador, &causante.bicho);
    EXPECT_EQ(cerca.motor.Puntos(0), 3);
    EXPECT_EQ(cerca.motor.portadores, 3); // the shield was asked each tick
    EXPECT_EQ(causante.compor.impactos, 0);
    EXPECT_EQ(causante.motor.Puntos(0), 0);
    EXPECT_EQ(otroSector.compor.impactos, 0);
}

TEST_F(MundoExplosiones, EscudoFantasmaYPalabraDePrueba) {
    // A raised shield stops the hit, unless tipoMotor is 1: then the shield does not count, the
    // hit lands and GuardaPortador is not called. A ghost is passed over entirely.
    struct Caso {
        const char* nombre;
        bool protegido;
        uint32_t palabra;
        uint8_t fantasma;
        int impactos, portadores;
    } casos[] = {
        {"shielded", true, 0, 0, 0, 0},
        {"shield not asked", true, 1, 0, 1, 0},
        {"ghost", false, 0, 1, 0, 0},
        {"plain", false, 0, 0, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Blanco b("B", 70, p[0]);
        b.motor.protegido = c.protegido;
        b.motor.tipoMotor = int32_t(c.palabra);
        b.bicho.fantasma = c.fantasma;
        Choc(&b.bicho);
        Explota(50, 3);
        Pasos(2);
        EXPECT_EQ(b.compor.impactos, c.impactos);
        // The call is repeated on each pass that hits, so the count is reduced to whether it
        // happened at all.
        EXPECT_EQ(b.motor.portadores > 0 ? 1 : 0, c.portadores);
        // The target dies at the end of this turn of the loop, and a kind 3 blast is still growing
        // after two passes. Both must go, or the next case would meet them.
        mundo.categorias[3].miembros.Vacia();
        mundo.BorraExplosiones();
    }
}

TEST_F(MundoExplosiones, SegundaLineaDesdeVeinticincoSobreUnMuroBajo) {
    // The line from 0.5 above meets the wall; the one from 25 above clears a wall of 10, not of 40.
    struct Caso {
        int muro;
        int impactos;
    } casos[] = {{10, 1}, {40, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.muro);
        Sectores(c.muro);
        Blanco detras("DETRAS", 210, p[2]);
        Choc(&detras.bicho);
        Explota(50, 3);
        // Ten passes grow the blast to 200, enough for a target 160 away, and the eleventh removes
        // it. No explosion is then left holding a floor when the next case replaces the sector.
        Pasos(11);
        EXPECT_EQ(detras.compor.impactos, c.impactos);
        mundo.categorias[3].miembros.Vacia();
    }
}

TEST_F(MundoExplosiones, DummyActivoEnElSector) {
    Blanco b("CON_DUMMY", 70, p[0]);
    b.bicho.escenario = 3; // the character itself stands elsewhere
    Dummy d;
    d.flags = Dummy::FL_DUMMY_ACTIVO;
    // The dummy brings its own floor and position, so the character is reached through it although
    // its own sector number is 3.
    d.poligono = p[0];
    d.pos[0] = 80, d.pos[1] = 50, d.pos[2] = 0;
    b.bicho.dummy = &d;
    Choc(&b.bicho);
    Explota(50, 3);
    Pasos(3); // radii 20, 40, 60: reached from the second tick on
    EXPECT_EQ(b.compor.impactos, 1);
    // Hits through the dummy are recorded as kind 1 and hits on the body as kind 0. The message to
    // the behaviour still comes only once.
    EXPECT_EQ(b.motor.Puntos(1), 2);
    EXPECT_EQ(b.motor.Puntos(0), 0);
    // With the flag off, the fourth pass adds nothing, although its radius of 80 covers the dummy.
    d.flags = 0;
    Pasos(1);
    EXPECT_EQ(b.motor.Puntos(1), 2);
    d.poligono = nullptr;
}

TEST_F(MundoExplosiones, AnadidaDuranteLaPasadaEsperaAlSiguienteTick) {
    Blanco b("BARRIL", 70, p[0]);
    // Sets off a second blast from inside the first one's hit, while the world is still going
    // through its explosions.
    b.compor.alImpactar = [this] { Explota(60, 2); };
    Choc(&b.bicho);
    Explota(50, 3);
    Pasos(1);
    ASSERT_EQ(mundo.explosiones.GetNumElementos(), 2);
    // The waiting list is emptied into the main one by the end of the same pass, behind the blast
    // that was already there.
    EXPECT_TRUE(mundo.explosionesNuevas.IsVacia());
    NodoLista* segunda = mundo.explosiones.GetSiguiente(mundo.explosiones.GetPrimerNodo());
    const Explosion* nueva = ListaEnlazada<Explosion*>::GetElemento(segunda);
    EXPECT_EQ(nueva->tipo, 2);
    EXPECT_EQ(nueva->ticks, 0); // not yet updated
    Pasos(1);
    EXPECT_EQ(nueva->ticks, 1);
}

TEST_F(MundoExplosiones, GranadaSegunLaDificultad) {
    Escribe("DATA/PARGLOBAL.DAT", "[ .DATOS_POR_NOMBRE (\n"
                                  "    ( RADIO_GRANADA_MODO_FACIL FLOAT 30.0 )\n"
                                  "    ( RADIO_GRANADA_MODO_NORMAL FLOAT 47.5 )\n"
                                  "    ( RADIO_GRANADA_MODO_DIFICIL INT 95 )\n"
                                  "  ) ]\n");
    ParametrosGlobales parametros;
    ASSERT_EQ(parametros.Reload("PARGLOBAL.DAT"), 0);
    // A copy, not a reference: the loop changes the difficulty in the shared state, and the last
    // line of the test puts the whole state back.
    const EstadoPartida partidaAnterior = GetEstadoPartida();
    // The radius comes from the parameters for difficulties 0 to 2; difficulty 3, or no parameters
    // at all, keeps the table's 95 and 6. The durations agree with 6 * radius / 95 cut to a whole
    // number: 47.5 gives 3, and 30 gives 1.89, so 1.
    struct Caso {
        bool conParametros;
        int32_t dificultad;
        float radio;
        int32_t duracion;
    } casos[] = {
        {true, 2, 95, 6}, {true, 1, 47.5f, 3}, {true, 0, 30, 1}, {true, 3, 95, 6}, {false, 1, 95, 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.conParametros << " " << c.dificultad);
        g_ParametrosGlobales = c.conParametros ? &parametros : nullptr;
        GetEstadoPartida().dificultad = c.dificultad;
        Explota(50, kExplosionGranada);
        ASSERT_NE(Primera(), nullptr);
        EXPECT_FLOAT_EQ(Primera()->radioMaximo, c.radio);
        EXPECT_EQ(Primera()->duracion, c.duracion);
        // Without this the first explosion in the list would still be the previous case's.
        mundo.BorraExplosiones();
    }
    GetEstadoPartida() = partidaAnterior;
}

TEST(Explosion, IniciaYCreceHastaSuDuracion) {
    // A bomb acts on ten ticks at 20 .. 200; the empty kind is over on its first tick.
    Explosion e;
    const float p[3] = {1, 2, 3};
    const TipoExplosion& t = GetTipoExplosion(3);
    // Stale values on purpose, to show that Inicia resets both fields.
    e.activa = 0;
    e.ticks = 7;
    e.Inicia(p, nullptr, t.radioInicial, t.radioMaximo, t.alcanceVertical, t.crecimiento, t.duracion, 3, nullptr);
    EXPECT_EQ(e.activa, 1);
    EXPECT_EQ(e.ticks, 0);
    EXPECT_FLOAT_EQ(e.pos[2], 3.0f);
    std::vector<float> radios;
    // The limit of 20 only keeps the loop finite if the end is never reported; the break is
    // expected on the eleventh step, before its radius is stored.
    for (int i = 0; i < 20; i++) {
        e.Crece();
        if (e.IsTerminada()) break;
        radios.push_back(e.radio);
    }
    ASSERT_EQ(radios.size(), 10u);
    for (size_t i = 0; i < radios.size(); i++) EXPECT_FLOAT_EQ(radios[i], 20.0f * float(i + 1));
    EXPECT_EQ(e.ticks, 11);
    // Growing a finished explosion must not move its tick count past the duration.
    e.Crece();
    EXPECT_EQ(e.ticks, 11);

    Explosion vacia;
    const TipoExplosion& v = GetTipoExplosion(8);
    vacia.Inicia(p, nullptr, v.radioInicial, v.radioMaximo, v.alcanceVertical, v.crecimiento, v.duracion, 8, nullptr);
    vacia.Crece();
    EXPECT_TRUE(vacia.IsTerminada());
}
