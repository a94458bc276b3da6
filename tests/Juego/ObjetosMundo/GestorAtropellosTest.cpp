// The contact pass: walker contacts by distance, run-over warnings by speed and zone, street lamps
// knocked down by vehicles, and the manager's saved block.
#include "utils/MsbPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Efectos/PegableYDesaparecible.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorRebote.h"
#include "Juego/Motores/ZonaAvisoAtropello.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/ObjetosMundo/Farola.h"
#include "Juego/ObjetosMundo/GestorAtropellos.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/AreaValla.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for a walker's behaviour and keeps the events in order of arrival, so a test can tell
// one message from two. The escape record is copied during the call, so it can be read after the
// pass has ended.
class ComporOyente : public Compor {
public:
    void Mensaje(int32_t evento, intptr_t dato) override {
        eventos.push_back(evento);
        // Only for this event is dato read as a pointer to an escape record.
        if (evento == GestorAtropellos::kEventoEscape) escape = *reinterpret_cast<const RegistroEscape*>(dato);
    }
    int Cuenta(int32_t evento) const {
        int n = 0;
        for (int32_t e : eventos) n += e == evento;
        return n;
    }
    std::vector<int32_t> eventos;
    RegistroEscape escape;
};

// A motor whose signed speed the test sets, and which may name a linked entity.
class MotorPrueba : public Motor {
public:
    // Returns the signed value, while GetVelocidad below gives its absolute value. With velocidad
    // at -5 the pair answers -5 and 5, which is how a test makes a vehicle reverse.
    float GetVelocidadMax() override { return velocidad; }
    float GetVelocidad() override { return std::fabs(velocidad); }
    Bicho* GetBichoVinculado() override { return vinculado; }
    float velocidad = 0;
    Bicho* vinculado = nullptr;
};

// An entity of scenario 0 with a cylinder, a motor and a recording behaviour.
struct Cuerpo {
    Cuerpo(const char* nombre, float x, float y, float radio, uint32_t clase) : bicho(nombre) {
        vol.Set(50, radio);
        bicho.volumen = &vol;
        bicho.motor = &motor;
        bicho.compor = &compor;
        bicho.tipoColision = clase;
        bicho.pos[0] = x, bicho.pos[1] = y;
        motor.SetBicho(&bicho);
    }
    // The volume, motor and behaviour are members declared after bicho, so they are destroyed
    // before it. Clearing the pointers keeps the entity's destructor from reaching objects that
    // are already gone.
    ~Cuerpo() { bicho.volumen = nullptr, bicho.motor = nullptr, bicho.compor = nullptr; }
    Bicho bicho;
    ColisionCilindro vol;
    MotorPrueba motor;
    ComporOyente compor;
};

// Gives each test its own world, set as g_Mundo, with one flat floor of 1000 by 1000 in scenario
// 0. The tests fill category 3 with Pon and run the manager with Pasada. They must empty that
// category before their bodies go out of scope, because it holds plain pointers to them.
class GestorAtropellosPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // release() hands the table to the world as a raw pointer, so TearDown deletes it by hand.
        mundo.tablaSectores = CargaFuenteSector("ZONA A\nV 0 0\nV 1000 0\nV 1000 1000\nV 0 1000\n"
                                                "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n")
                                  .release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        suelo = mundo.tablaSectores->GetSector(0)->GetPoligono(0);
        ASSERT_EQ(gestor.Reset(), 0);
    }
    void TearDown() override {
        // Empties the category before the rest of the world is taken down: a test that did not do
        // so leaves pointers to bodies that no longer exist.
        mundo.categorias[3].miembros.Vacia();
        // Lanterns thrown by fallen lamps.
        mundo.BorraBichos();
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    void Pon(Cuerpo& c) {
        c.bicho.poligono = suelo;
        c.bicho.escenario = 0;
        mundo.categorias[3].miembros.Add(&c.bicho);
    }
    // A vehicle with the warning zones ahead (x 40 to 140) and behind (x -120 to -40).
    void Zonas(Cuerpo& v) {
        auto* z = new ZonaAvisoAtropello();
        const Vertice2D delante[4] = {{40, -40}, {140, -40}, {140, 40}, {40, 40}};
        const Vertice2D detras[4] = {{-40, -40}, {-40, 40}, {-120, 40}, {-120, -40}};
        // The placed copies get four vertices as well, but only the unplaced outlines are given
        // coordinates, relative to the vehicle.
        for (Poligono2D* p : {&z->delante, &z->delanteColocada, &z->detras, &z->detrasColocada}) p->SetNumVertices(4);
        for (int i = 0; i < 4; i++) z->delante.GetVertices()[i] = delante[i], z->detras.GetVertices()[i] = detras[i];
        // Each pair names two vertices of a side to escape to. Ahead, they are 0-1 along y = -40
        // and 3-2 along y = 40; behind, 0-3 and 1-2. Each pair runs outwards from the vehicle.
        // Entry [0][0] is not written and is taken to be 0 already.
        z->aristasDelante[0][1] = 1, z->aristasDelante[1][0] = 3, z->aristasDelante[1][1] = 2;
        z->aristasDetras[0][1] = 3, z->aristasDetras[1][0] = 1, z->aristasDetras[1][1] = 2;
        z->cargado = 1;
        v.motor.zonasAviso = z;
        v.motor.flags |= Motor::kZonasAviso;
    }
    void Pasada(Cuerpo* movido = nullptr) {
        // The flag has to be on before Update runs. The vehicle tests pass their vehicle here; the
        // walker, rope and fence tests pass nobody.
        if (movido) movido->bicho.flagsEstado |= 0x4000;
        gestor.Update();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* suelo = nullptr;
    GestorAtropellos gestor;
};

} // namespace

TEST_F(GestorAtropellosPrueba, PeatonesSeTocanA24) {
    struct Caso {
        float distancia;
        bool enlazados, tocan;
    };
    // Both radii are 12, so contact begins at 24, that distance included. The pair 10 apart
    // overlaps but is linked, and must not touch.
    const Caso casos[] = {{24.0f, false, true}, {24.01f, false, false}, {10.0f, true, false}, {0.5f, false, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.distancia);
        // Placed across a cell border, so the neighbouring cell is visited too.
        Cuerpo a("A", 60, 300, 12, 4), b("B", 60 + c.distancia, 300, 12, 4);
        // Only B names A, yet neither of the two may get a contact: a link in one direction is
        // enough for both.
        if (c.enlazados) b.motor.vinculado = &a.bicho;
        Pon(a), Pon(b);
        Pasada();
        // Exactly one message each, so a pair reported once from either side would show up here as
        // 2.
        EXPECT_EQ(a.compor.Cuenta(38), c.tocan ? 1 : 0);
        EXPECT_EQ(b.compor.Cuenta(38), c.tocan ? 1 : 0);
        EXPECT_EQ(a.motor.contactosA, c.tocan ? std::vector<Bicho*>{&b.bicho} : std::vector<Bicho*>{});
        EXPECT_EQ(b.motor.contactosA, c.tocan ? std::vector<Bicho*>{&a.bicho} : std::vector<Bicho*>{});
        mundo.categorias[3].miembros.Vacia();
    }
}

TEST_F(GestorAtropellosPrueba, AvisosSegunVelocidadYZona) {
    struct Caso {
        const char* nombre;
        float velocidad;
        uint32_t tipo;
        int delante, detras;
    };
    // Seen from the vehicle, ANTE is at (90, -10), inside the zone ahead, and TRAS at (-80, 10),
    // inside the one behind. The sign of the speed picks which of them is warned. Type 114 warns
    // both even when still.
    const Caso casos[] = {
        {"still lorry", 0, 0, 0, 0},
        {"forward", 5, 0, 1, 0},
        {"reversing", -5, 0, 0, 1},
        {"still balloon", 0, 114, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Cuerpo v("V", 500, 500, 30, 3), ante("ANTE", 590, 490, 12, 4), tras("TRAS", 420, 510, 12, 4);
        v.bicho.tipo = c.tipo;
        v.motor.velocidad = c.velocidad;
        Zonas(v);
        Pon(v), Pon(ante), Pon(tras);
        Pasada(&v);
        EXPECT_EQ(ante.compor.Cuenta(160), c.delante);
        EXPECT_EQ(tras.compor.Cuenta(160), c.detras);
        if (c.delante) {
            // The foot on the nearer escape edge, on the floor.
            EXPECT_EQ(ante.compor.escape.poligono, suelo);
            // The escape sides run along x, so the foot of the walker keeps its x of 590. At y 490
            // the side at 460 is 30 away and the one at 540 is 50 away.
            EXPECT_NEAR(ante.compor.escape.pos[0], 590, 1e-3);
        }
        mundo.categorias[3].miembros.Vacia();
    }
}

TEST_F(GestorAtropellosPrueba, VehiculoDerribaFarolaUnaVez) {
    auto* f = new Farola();
    f->pos[0] = 545, f->pos[1] = 500;
    f->escenario = 0;
    f->volumen.Set(100, 4);
    f->cargado = 1;
    mundo.farolas.Add(f);
    // V has radius 45 and the lamp 4, so at a distance of 45 they overlap by 4. The second vehicle
    // is of another class and stands far from the lamp.
    Cuerpo v("V", 500, 500, 45, 3), pesado("P", 900, 900, 45, 2);
    v.motor.velocidad = 3;
    Pon(v), Pon(pesado);
    Pasada(&v);
    EXPECT_EQ(f->derribada, 1);
    // The force of the fall is the vehicle's speed at the moment of the hit.
    EXPECT_FLOAT_EQ(f->fuerzaCaida, 3.0f);
    // Twice the speed on the second pass: if the lamp were hit again, the force would change to 6.
    v.motor.velocidad = 6;
    Pasada(&v);
    EXPECT_FLOAT_EQ(f->fuerzaCaida, 3.0f) << "a fallen lamp is not knocked down again";
    mundo.BorraFarolas();
}

// A knocked-down lamp leaves a stump, throws its pole as a decorative effect and its lantern as
// a bouncing entity along the fall angle, held within the lamp's arc.
TEST_F(GestorAtropellosPrueba, FarolaDerribadaLanzaFarolYPoste) {
    struct Caso {
        float vx, vy;     // the vehicle; the lamp stands at (545, 500)
        uint32_t a1, a2;  // the fall arc
        float dirX, dirY; // the expected throw direction
    };
    // Angles take the full 32-bit range as one turn, so 0x40000000 is 90 degrees and 0x80000000 is
    // 180. In the third case the push is at 180 with an arc from 0 to 90: 90 is a quarter turn
    // away and 0 a half turn, so the throw goes along +y.
    const Caso casos[] = {
        {500, 500, 0, 0, 1, 0},                      // pushed at 0, arc of 0 only
        {545, 455, 0, 0x40000000u, 0, 1},            // pushed at 90, inside the arc
        {590, 500, 0, 0x40000000u, 0, 1},            // pushed at 180, the nearer end is 90
        {545, 455, 0x80000000u, 0x80000000u, -1, 0}, // an arc of 180 only
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.vx << "," << c.vy);
        auto* f = new Farola();
        f->pos[0] = 545, f->pos[1] = 500, f->pos[2] = 0;
        f->escenario = 0;
        f->poligono = suelo;
        f->angulo1 = c.a1, f->angulo2 = c.a2;
        f->volumen.Set(100, 4);
        f->cargado = 1;
        mundo.farolas.Add(f);
        // Each vehicle position is 45 from the lamp, inside the 49 of both radii, so only the
        // direction of the push differs between cases.
        Cuerpo v("V", c.vx, c.vy, 45, 3);
        v.motor.velocidad = 4;
        Pon(v);
        Pasada(&v);
        ASSERT_EQ(f->derribada, 1);
        EXPECT_STREQ(f->objeto.nombre, "FAROLA_PIE.ABI");
        // The members are counted only after Aplica, here and after the second pass, so an entity
        // still waiting to be added cannot be missed.
        mundo.bichos.Aplica();
        ASSERT_EQ(mundo.bichos.miembros.GetNumElementos(), 1);
        Bicho* farol = mundo.bichos.miembros.GetPrimero();
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the rest of the name open.
        EXPECT_EQ(std::string(farol->GetNombreToken()).rfind("farol", 0), 0u);
        EXPECT_EQ(farol->poligono, suelo);
        EXPECT_EQ(farol->escenario, 0);
        EXPECT_FLOAT_EQ(farol->pos[2], 70.0f);
        EXPECT_NE(farol->compor, nullptr);
        auto* m = dynamic_cast<MotorRebote*>(farol->motor);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetBicho(), farol);
        EXPECT_EQ(m->estado, Motor::ESTADO_EN_CURSO);
        // The lantern leaves with the vehicle's speed of 4 along the fall direction and with no
        // vertical speed, from a height of 70.
        EXPECT_NEAR(m->velocidad[0], 4 * c.dirX, 1e-4);
        EXPECT_NEAR(m->velocidad[1], 4 * c.dirY, 1e-4);
        EXPECT_EQ(m->velocidad[2], 0.0f);
        ASSERT_EQ(mundo.chuminadas.size(), 1u);
        auto* poste = dynamic_cast<PEGABLE_Y_DESAPARECIBLE*>(mundo.chuminadas[0]);
        ASSERT_NE(poste, nullptr);
        EXPECT_STREQ(poste->grafico.nombre, "FAROLA_POSTE.ABI");
        EXPECT_EQ(poste->grafico.angulo, farol->angulo);
        // Another pass throws nothing more.
        Pasada(&v);
        mundo.bichos.Aplica();
        EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 1);
        EXPECT_EQ(mundo.chuminadas.size(), 1u);
        // The vehicle is local to this iteration and the world is not, so the category, the
        // lantern, the pole and the lamp are all cleared before the next case counts from zero.
        mundo.categorias[3].miembros.Vacia();
        mundo.BorraBichos();
        mundo.VaciaChuminadas();
        mundo.BorraFarolas();
    }
}

TEST_F(GestorAtropellosPrueba, BloqueGuardado) {
    gestor.escape.pos[0] = 12;
    gestor.escape.poligono = suelo;
    gestor.reservado = 2000;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(gestor.SerializaEnMundo(1, &w), 0);
    std::vector<uint8_t> a = BytesEscritos(w);
    // 25 bytes in all, so the copy shortened by one further down lacks only the end of its last
    // field.
    EXPECT_EQ(a.size(), 1u + 4u + 12u + 8u);
    // Reset is not called on this one: loading alone must leave it ready, with the polygon found
    // again as the same pointer.
    GestorAtropellos otro;
    ASSERT_EQ(otro.SerializaEnMundo(0, Lector(a).get()), 0);
    EXPECT_EQ(otro.cargado, 1);
    EXPECT_EQ(otro.escape.poligono, suelo);
    EXPECT_EQ(otro.reservado, 2000);
    a.pop_back();
    GestorAtropellos roto;
    EXPECT_NE(roto.SerializaEnMundo(0, Lector(a).get()), 0);
    // A load that fails part way must not leave the manager marked as loaded.
    EXPECT_EQ(roto.cargado, 0);
}

// A rope on the ground (x 300 to 500 at y 500) or rising to 100 at its far end; walkers alone, or
// two on one pass. Only a built rope watches, and only within 12 of the span between its ends, at
// its height, and not a walker of motor kind 11.
TEST_F(GestorAtropellosPrueba, LaCuerdaAvisaDeQuienLaCruza) {
    struct Caso {
        const char* nombre;
        float x, y, z, altoB;
        uint32_t tipoMotor;
        bool construida, tocada;
        float x2 = -1, y2 = -1; // a second walker, when x2 >= 0
    };
    // Walkers are 50 high. The sloping rope is at 50 over x = 400, so a walker at 45 spans 45 to
    // 95 and touches it, one at 60 starts above it, and one at -10 ends at 40, below it. The
    // walker at x = 295 is only 5 from the rope's end but outside the span from 300 to 500.
    const Caso casos[] = {
        {"11 from the middle", 400, 511, 0, 0, 1, true, true},
        {"13 from the middle", 400, 513, 0, 0, 1, true, false},
        {"beyond an end, near it", 295, 500, 0, 0, 1, true, false},
        {"beyond the other end", 505, 502, 0, 0, 1, true, false},
        {"on a bridge above", 400, 500, 100, 0, 1, true, false},
        {"height range holds the slope", 400, 505, 45, 100, 1, true, true},
        {"above the slope", 400, 505, 60, 100, 1, true, false},
        {"below the slope by more than its height", 400, 505, -10, 100, 1, true, false},
        {"motor kind 11", 400, 500, 0, 0, 11, true, false},
        {"rope not built", 400, 500, 0, 0, 1, false, false},
        {"two at once", 350, 505, 0, 0, 1, true, true, 450, 495},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The owner is never placed in the category; it takes part only by receiving the crossing
        // messages.
        Cuerpo trampa("T", 900, 900, 5, 0);
        Cuerpo w("W", c.x, c.y, 10, 4), w2("W2", c.x2 < 0 ? 50 : c.x2, c.x2 < 0 ? 50 : c.y2, 10, 4);
        w.bicho.pos[2] = c.z;
        w.bicho.tipoMotor = c.tipoMotor;
        Pon(w);
        // Without a second walker in the case, W2 stays out of the category and must hear nothing.
        if (c.x2 >= 0) Pon(w2);
        ObjetoMundo* o = mundo.CreaObjetoClave();
        ASSERT_NE(o, nullptr);
        Cuerda& cuerda = o->GetCuerda();
        cuerda.SetDueno(&trampa.bicho);
        const float a[3] = {300, 500, 0}, b[3] = {500, 500, c.altoB};
        cuerda.SetExtremos(a, b, 0);
        cuerda.SetTipo(Cuerda::kTipoDibujada);
        // Built last, once the owner, ends and kind are set. Passing false gives the case of a
        // rope that has everything but is not built.
        cuerda.Reconstruye(c.construida);
        Pasada();
        const int esperados = c.tocada ? 1 : 0;
        EXPECT_EQ(w.compor.Cuenta(Cuerda::kEventoTocada), esperados);
        EXPECT_EQ(w2.compor.Cuenta(Cuerda::kEventoTocada), c.x2 >= 0 ? esperados : 0);
        // The owner hears once for each walker that touches the rope, so two walkers in one pass
        // give 2.
        EXPECT_EQ(trampa.compor.Cuenta(Cuerda::kEventoCruzada), c.x2 >= 0 ? 2 * esperados : esperados);
        mundo.QuitaObjetosClave(o->GetClave());
        mundo.categorias[3].miembros.Vacia();
    }
}

// Its own pass answers whether one touched it; a rope in a scenario without a grid never looks.
TEST_F(GestorAtropellosPrueba, LaCuerdaSinEscenarioNoMira) {
    Cuerpo w("W", 400, 500, 10, 4);
    Pon(w);
    Cuerda cuerda;
    cuerda.Reset(3);
    const float a[3] = {300, 500, 0}, b[3] = {500, 500, 0};
    cuerda.SetExtremos(a, b, 0);
    cuerda.Reconstruye(true);
    EXPECT_EQ(cuerda.GetGeometria(), nullptr); // kind 0 has no drawn shape but still watches
    // This rope is not one of the world's objects, so the manager's pass does not move it on. The
    // pass is run so that the grid holds the walker; the events are then cleared, leaving only
    // what the rope's own Update sends.
    gestor.Update();
    w.compor.eventos.clear();
    EXPECT_TRUE(cuerda.Update());
    // The same ends in scenario 7: the walker is still on the line, so only the scenario can make
    // the answer false. The count below stays at 1.
    cuerda.SetExtremos(a, b, 7);
    EXPECT_FALSE(cuerda.Update());
    EXPECT_EQ(w.compor.Cuenta(Cuerda::kEventoTocada), 1);
    mundo.categorias[3].miembros.Vacia();
}

// The raw block goes back and forth; damaged flags, scenarios or ends refuse the load.
TEST_F(GestorAtropellosPrueba, BloqueDeLaCuerda) {
    Cuerda cuerda;
    cuerda.Reset(4);
    const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    cuerda.SetExtremos(a, b, 0);
    cuerda.Reconstruye(true);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(cuerda.SerializaBloque(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // An exact size, checked before the single bytes are read.
    ASSERT_EQ(bytes.size(), size_t(Cuerda::kTamanoBloque));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[3], 0);
    Cuerda leida;
    ASSERT_EQ(leida.SerializaBloque(0, Lector(bytes).get()), 0);
    EXPECT_TRUE(leida.IsConstruida());
    EXPECT_EQ(leida.GetClave(), 4);
    EXPECT_EQ(leida.GetEscenario(), 0);
    EXPECT_EQ(leida.GetExtremoB()[2], 6.0f);
    struct Malo {
        const char* nombre;
        size_t desplaz;
        uint32_t valor;
    };
    const float nan = std::nanf("");
    // The bad values are written as raw 32-bit patterns, so the NaN is copied bit by bit; a
    // numeric conversion would not keep it.
    uint32_t nanBits = 0;
    std::memcpy(&nanBits, &nan, 4);
    // Each case overwrites four bytes, low byte first. The value 2 at offset 0 puts 2 in the first
    // flag and clears the next three bytes, while 0x00070101 keeps the first two flags at 1 and
    // puts 7 in the third.
    const Malo malos[] = {{"valid flag 2", 0, 2},
                          {"built flag 7", 0, 0x00070101},
                          {"scenario -2", 28, 0xfffffffe},
                          {"an end not a number", 8, nanBits}};
    for (const Malo& m : malos) {
        SCOPED_TRACE(m.nombre);
        auto roto = bytes;
        std::memcpy(&roto[m.desplaz], &m.valor, 4);
        Cuerda otra;
        EXPECT_EQ(otra.SerializaBloque(0, Lector(roto).get()), 1);
    }
    auto corto = bytes;
    corto.pop_back();
    Cuerda otra;
    EXPECT_EQ(otra.SerializaBloque(0, Lector(corto).get()), 1);
}

TEST_F(GestorAtropellosPrueba, LaVallaApuntaAQuienLaTocaUsandoAlgo) {
    // A fence 30 high along x = 500 from y 280 to 320; walkers 12 round.
    struct Caso {
        const char* que;
        uint32_t uso;
        float x, z;
        int32_t escenarioValla;
        bool apunta;
    };
    // The walker must be using something, be near the line, not be above the fence and share its
    // scenario. At x = 514 the walker is 14 from the line and still counts, though its radius is
    // 12; at 516 it does not. At z = 31 its feet are over the top, which is at 30.
    const Caso casos[] = {{"sin uso", 0, 510, 0, 0, false},       {"pasando una puerta", 1, 510, 0, 0, true},
                          {"cargando", 3, 510, 0, 0, true},       {"a 14 de la linea", 1, 514, 0, 0, true},
                          {"a 16", 1, 516, 0, 0, false},          {"por encima", 1, 510, 31, 0, false},
                          {"otro escenario", 1, 510, 0, 1, false}};
    Bicho valla("VALLA_PRUEBA"), puerta("PUERTA_PRUEBA");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        AreaValla area;
        auto* v = static_cast<Valla*>(RegistroVolumenes::Create("Valla"));
        ASSERT_NE(v, nullptr);
        LineaValla l;
        l.p1[0] = 500, l.p1[1] = 280, l.p2[0] = 500, l.p2[1] = 320, l.altura = 30;
        ASSERT_EQ(v->Init(&valla, l), 0);
        ASSERT_EQ(area.Reset(c.escenarioValla), 0);
        area.volumen = v;
        // The world gets a pointer to a local area, so it has to be taken out again before the
        // iteration ends.
        mundo.areas.push_back(&area);
        Cuerpo w("W", c.x, 300, 12, 4);
        w.bicho.pos[2] = c.z;
        if (c.uso) w.bicho.SetObjetoEnUso(&puerta, c.uso);
        Pon(w);
        // Two passes with the walker standing still: the list compared below must hold it once,
        // not once per pass.
        Pasada();
        Pasada();
        EXPECT_EQ(area.GetBichos(), c.apunta ? std::vector<Bicho*>{&w.bicho} : std::vector<Bicho*>{});
        // Everything is undone while the walker, the area and the door still exist: the object in
        // use, the category, the world's list of areas and last the contacts, which point to the
        // walker.
        w.bicho.ClearObjetoEnUso();
        mundo.categorias[3].miembros.Vacia();
        mundo.areas.pop_back();
        area.LiberaContactos();
    }
}
