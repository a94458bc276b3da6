// The tracked motor over land and water: arrivals near and far, turning on the spot, backing,
// averaged pushes, the amphibious filter and sinking, direct control and the saved form.
#include "utils/MsbPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorOrugas.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A quarter of the 2^32 units in a full turn.
constexpr uint32_t kNoventaOrugas = 0x40000000u;

// The write stream gives the bytes the block framing LoadBloque expects. Tests can therefore alter
// or cut the contents and still get a readable block, so that any failure comes from the motor's
// own checks.
std::unique_ptr<StreamGrabacionLectura> LeeBloqueOrugas(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

class Orugas : public PruebaMsb {
protected:
    // Installs a private world in g_Mundo. The shores at x = 500 and x = 1000 are shared polygon
    // edges, so a straight run along y = 500 crosses from land to water to land.
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Land (x 0..500), water (500..1000) and land again (1000..1500).
        mundo.tablaSectores = CargaFuenteSector("ZONA A\nV 0 0\nV 500 0\nV 1000 0\nV 1500 0\n"
                                                "V 0 1000\nV 500 1000\nV 1000 1000\nV 1500 1000\n"
                                                "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                                "POLIGONO 1 2 6 5 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n"
                                                "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n")
                                  .release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        tierra = mundo.tablaSectores->GetSector(0)->GetPoligono(0);
        agua = mundo.tablaSectores->GetSector(0)->GetPoligono(1);
    }
    // The sector table was released to a raw pointer in SetUp, so it is deleted here, after the
    // animals have left the world and before the earlier g_Mundo returns.
    void TearDown() override {
        VaciaBichos(mundo);
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaMsb::TearDown();
    }
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = Parse(texto);
        return d ? d->GetRaiz() : nullptr;
    }
    // Rests the owner on the polygon under (x, y) and only then initialises the motor, whose step
    // is laid at the owner's position by Resincroniza. Reusing one motor means that keys absent
    // from the new node must fall back to their defaults.
    void Prepara(float x, float y, uint32_t angulo = 0, const char* claves = "[ ]") {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = mundo.tablaSectores->GetSector(0)->FindPoligono(x, y);
        b.angulo = angulo;
        ASSERT_EQ(m.Init(Nodo(claves), &b), 0);
        m.Resincroniza();
    }
    int Conduce(int maximo = 600) {
        int ticks = 0;
        for (; m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < maximo; ticks++) m.Tick();
        return ticks;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* tierra = nullptr;
    PoligonoSuelo* agua = nullptr;
    Bicho b{"TANQUE"};
    MotorOrugas m;
};

} // namespace

TEST_F(Orugas, InitLeeClavesYElFiltroSegunAnfibio) {
    Prepara(100, 100, 0, "[ .ATROPELLA_SIEMPRE 1 .ACEL 0.75 .VELMAX 5 ]");
    EXPECT_EQ(m.tipoMotor, 1);
    EXPECT_EQ(m.atropellaSiempre, 1);
    EXPECT_FLOAT_EQ(m.GetAceleracion(), 0.75f);
    EXPECT_FLOAT_EQ(m.GetVelocidadTope(), 5);
    // Until a shore is crossed, the shore points hold far-off values instead of a real place.
    EXPECT_EQ(m.orillaB[1], -1e8f);
    EXPECT_FALSE(m.IsPoligonoTransitable(agua));
    Prepara(100, 100, 0, "[ .ANFIBIO 1 ]");
    EXPECT_EQ(m.anfibio, 1);
    EXPECT_EQ(m.atropellaSiempre, 0);
    EXPECT_TRUE(m.IsPoligonoTransitable(agua));
    // A bare polygon built by hand tries the flags alone: 0x20000 bars even an amphibious motor
    // from walkable ground.
    PoligonoSuelo vetado;
    vetado.flags = PoligonoSuelo::kTransitable | 0x20000;
    EXPECT_FALSE(m.IsPoligonoTransitable(&vetado));
    // Flag 0x20 keeps wheels out, not tracks.
    vetado.flags = PoligonoSuelo::kTransitable | 0x20;
    EXPECT_TRUE(m.IsPoligonoTransitable(&vetado));
}

TEST_F(Orugas, CercaLlegaAlInstanteLejosGiraAndandoOEnElSitio) {
    m.SetVelocidadGiro(GradosAAnguloMotor(4));
    struct Caso {
        float x, y;
        int32_t estado;
    };
    // 40 units: arrived at once; beyond 150 turning while driving; nearer, on the spot first;
    // straight ahead, straight on.
    const Caso casos[] = {{140, 500, MotorOrugas::LLEGADO},
                          {100, 700, MotorOrugas::GIRA_LEJOS},
                          {100, 600, MotorOrugas::GIRA_SITIO},
                          {300, 500, MotorOrugas::RECTO}};
    for (const Caso& c : casos) {
        Prepara(100, 500);
        // Without a turn rate the tracks do not turn at all, so it is given before the order.
        m.SetVelocidadGiro(GradosAAnguloMotor(4));
        const float p[3] = {c.x, c.y, 0};
        m.SetDestinoVehiculo(p, 5, 0);
        EXPECT_EQ(m.estadoMov, c.estado) << c.x << "," << c.y;
        if (c.estado == MotorOrugas::LLEGADO) {
            EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
            m.Tick();
            EXPECT_FLOAT_EQ(b.pos[0], 100);
            continue;
        }
        if (c.estado == MotorOrugas::GIRA_SITIO) {
            // The turn rate grows by the acceleration while it stands.
            m.Tick();
            m.Tick();
            EXPECT_FLOAT_EQ(b.pos[0], 100);
            EXPECT_FLOAT_EQ(b.pos[1], 500);
            // The rate is 0.5 degrees in the first tick and 1 in the second, 1.5 in total. The sum
            // is built from the converted half degree so that it rounds exactly as the motor's own
            // additions do.
            EXPECT_EQ(b.angulo, GradosAAnguloMotor(0.5) + GradosAAnguloMotor(0.5) * 2);
        }
        Conduce();
        EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO) << c.x << "," << c.y;
        // The 40-unit radius only settles an order at the moment it is given. Once driving, the
        // motor goes on to within about one step of 5 of the target.
        EXPECT_LT(std::hypot(b.pos[0] - c.x, b.pos[1] - c.y), 6) << c.x << "," << c.y;
    }
}

TEST_F(Orugas, ObjetivoDetrasRetrocede) {
    Prepara(400, 500);
    m.SetVelocidadGiro(GradosAAnguloMotor(4));
    const float p[3] = {100, 560, 0};
    // The target lies 306 units away at about 169 degrees, nearly straight behind, so backing up
    // beats turning round.
    m.SetDestinoVehiculo(p, 5, 0);
    EXPECT_EQ(m.retrocediendo, 1);
    // Reversing shows here as a negative top speed as well as in the retrocediendo byte.
    EXPECT_LT(m.GetVelocidadMax(), 0);
    Conduce();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_LT(std::hypot(b.pos[0] - 100, b.pos[1] - 560), 6);
    // Its rear faced the target: the nose points away from it.
    const uint32_t haciaAtras = 0x80000000u + RumboDe(100 - 400, 560 - 500);
    // The way to the target is about 169 degrees; half a turn more, wrapped at 2^32, is about 349,
    // so the nose ends up some 11 degrees to the right of +x.
    EXPECT_LT(DifAngulo(b.angulo, haciaAtras), GradosAAnguloMotor(10));
    // A turn to a heading now, with the reversing byte still set, ends on that heading.
    m.GirarA(kNoventaOrugas);
    Conduce();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_LE(DifAngulo(b.angulo, kNoventaOrugas), 2 * kUnGrado);
}

TEST_F(Orugas, SinVelocidadDeGiroNoGira) {
    Prepara(100, 500);
    const float p[3] = {100, 600, 0};
    // The target is 100 units away and 90 degrees off, which calls for a turn on the spot; with no
    // turn rate given, the heading must stay at 0.
    m.SetDestinoVehiculo(p, 5, 0);
    m.Tick();
    EXPECT_EQ(b.angulo, 0u);
}

TEST_F(Orugas, DosEmpujesMuevenSuMedia) {
    Prepara(200, 500);
    for (float x : {4.0f, 2.0f}) {
        EmpujeMotor e;
        e.vector[0] = x;
        m.RecibeEmpuje(e);
    }
    m.Tick();
    // Pushes of 4 and 2 received before the same tick move it by their mean, 3, and not by their
    // sum, 6.
    EXPECT_NEAR(b.pos[0], 203, 1e-4);
    EXPECT_FLOAT_EQ(b.pos[1], 500);
}

TEST_F(Orugas, AnfibioSeHundeEnElAguaYSubeEnTierra) {
    Prepara(480, 500, 0, "[ .ANFIBIO 1 ]");
    const float lejos[3] = {900, 500, 0};
    m.SetDestinoVehiculo(lejos, 5, 0);
    ASSERT_EQ(m.estadoMov, MotorOrugas::RECTO);
    float hundidoAntes = 0;
    bool orilla = false;
    for (int i = 0; i < 40 && m.GetEstado() == Motor::ESTADO_EN_CURSO; i++) {
        const float x = b.pos[0];
        // Taken before the Tick, so that the one tick that crosses the shore can be told apart;
        // the shore points are checked there, while the owner still stands where they were laid.
        const bool enAgua = m.enAgua;
        m.Tick();
        if (!enAgua && m.enAgua) {
            // The shore points lie 50 units either side, across the way to the polygon's centre.
            orilla = true;
            EXPECT_NEAR(std::hypot(m.orillaA[0] - b.pos[0], m.orillaA[1] - b.pos[1]), 50, 1e-3);
            EXPECT_EQ(m.orillaA[2], 1e8f);
        }
        if (m.enAgua) {
            // It sinks 0.87 for each unit travelled, the crossing step counting in full, and stops
            // at 43.5, which is reached after 50 units. Up to 40 ticks at speed 5 leave ample room
            // for that and end short of the far shore.
            const float esperado = std::min(hundidoAntes + 0.87f * (b.pos[0] - x), 43.5f);
            EXPECT_NEAR(m.hundimiento, esperado, 1e-3) << i;
        }
        hundidoAntes = m.hundimiento;
    }
    EXPECT_TRUE(orilla);
    EXPECT_FLOAT_EQ(m.hundimiento, 43.5f);
    // Back on land it rises the same way.
    const float tierraAdentro[3] = {100, 500, 0};
    m.SetDestinoVehiculo(tierraAdentro, 5, 0);
    Conduce();
    EXPECT_EQ(m.enAgua, 0);
    EXPECT_FLOAT_EQ(m.hundimiento, 0);
    // Not amphibious: the water is refused.
    Prepara(480, 500);
    m.SetDestinoVehiculo(lejos, 5, 0);
    // The order fails at the shore and the owner stays on the land polygon, because the filter
    // refuses the water.
    Conduce();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    EXPECT_EQ(b.poligono, tierra);
}

TEST_F(Orugas, ControlDirectoGiraEnElSitio) {
    Prepara(200, 500);
    ASSERT_TRUE(m.SetVelocidadVehiculo(GradosAAnguloMotor(3), 2, 4, 0, 0));
    for (int i = 0; i < 5; i++) {
        m.SetFlagsMovimiento(4);
        m.Tick();
    }
    // More than 3 degrees after five ticks shows that the turn accumulates, while x stays at 200:
    // a turn key alone does not drive it forward.
    EXPECT_GT(int32_t(b.angulo), int32_t(GradosAAnguloMotor(3)));
    EXPECT_FLOAT_EQ(b.pos[0], 200);
    EXPECT_TRUE(m.IsMovil());
    // The other key turns it back; without keys the turn dies away.
    m.SetFlagsMovimiento(8);
    m.Tick();
    uint32_t giro = 0;
    m.GetAnguloB(&giro);
    // One tick of the opposite key is enough to make the turn rate negative, read as a signed
    // angle.
    EXPECT_LT(int32_t(giro), 0);
    const uint32_t antes = b.angulo;
    for (int i = 0; i < 60; i++) m.Tick();
    m.GetAnguloA(&giro);
    EXPECT_EQ(giro, 0u);
    // The heading still changed after the keys were released, since the turn fades out over
    // several ticks instead of stopping dead.
    EXPECT_NE(b.angulo, antes);
    EXPECT_FALSE(m.IsMovil());
    // Forward in second gear: its speed, and no third gear.
    m.SetFlagsMovimiento(0x80 | 0x40 | 1);
    m.Tick();
    // With both gear bits held the limit is 4, the third argument of SetVelocidadVehiculo, and not
    // the 2 of plain forward.
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), 4);
    EXPECT_GT(m.GetVelocidad(), 0);
}

TEST_F(Orugas, ResincronizarEnMarchaGuardaElMovimientoYColocadoLoPoneQuieto) {
    RegistraBichos(mundo, {&b});
    Prepara(100, 500);
    const float lejos[3] = {400, 500, 0};
    m.SetDestinoVehiculo(lejos, 5, 0);
    for (int i = 0; i < 8; i++) m.Tick();
    // Copied by value, because GetPaso points at the motor's live step and would otherwise be
    // compared with itself.
    const PasoMotor antes = *m.GetPaso();
    // With no motion yet, the comparison after Resincroniza would prove nothing.
    ASSERT_NE(antes.dx, 0);
    // A loaded game: the owner stands on the step, so the motion stays.
    m.Resincroniza();
    EXPECT_EQ(m.GetPaso()->dx, antes.dx);
    EXPECT_EQ(m.GetPaso()->dy, antes.dy);
    // The owner was placed elsewhere: the step is laid there, at rest.
    b.pos[0] += 10;
    // Resincroniza compares the owner's position with the step: a match keeps dx and dy, while a
    // gap, here 10 units, moves the step to the owner and clears its motion.
    m.Resincroniza();
    EXPECT_EQ(m.GetPaso()->dx, 0);
    EXPECT_FLOAT_EQ(m.GetPaso()->pos[0], b.pos[0]);
    EXPECT_EQ(b.tipoMotor, 1);
}

TEST_F(Orugas, GuardaCargaYGuarda) {
    RegistraBichos(mundo, {&b});
    Prepara(480, 500, 0, "[ .ANFIBIO 1 ]");
    const float lejos[3] = {900, 500, 0};
    m.SetDestinoVehiculo(lejos, 5, 0);
    for (int i = 0; i < 8; i++) m.Tick();
    // A pending transfer adds its 8 bytes to the block, which the offset worked out below relies
    // on.
    m.SetValorVehiculo(agua);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    MotorOrugas otro;
    ASSERT_EQ(otro.Serializa(0, LeeBloqueOrugas(a).get()), 0);
    EXPECT_EQ(otro.anfibio, 1);
    EXPECT_FLOAT_EQ(otro.hundimiento, m.hundimiento);
    EXPECT_TRUE(otro.IsPoligonoTransitable(agua));
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    // A sink depth past its bound fails the load.
    std::vector<uint8_t> roto = a;
    // The tail after the motor's own part is 49 + 80 + 90 + 8 + 1 = 228 bytes, so the part is
    // found from the end whatever the base motor writes before it.
    const size_t propio = a.size() - (49 + 2 * 40 + 90 + 8 + 1);
    const float hondo = 50;
    // The sink depth sits 36 bytes into that part, and 50 is above the limit of 43.5. The load
    // must fail and leave cargado at 0 instead of trimming the value.
    std::memcpy(&roto[propio + 36], &hondo, 4);
    MotorOrugas malo;
    EXPECT_NE(malo.Serializa(0, LeeBloqueOrugas(roto).get()), 0);
    EXPECT_EQ(malo.cargado, 0);
}
