// The point-network motor: reading its points, go-to orders, the slow-down near the start and the
// target, the change of scenario between two points, pushes and the saved form.
#include "utils/MsbPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorPuntos.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A flat floor of 2000 x 2000 in each of two scenarios.
const char* const kSueloPuntos =
    "V 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n";

std::unique_ptr<StreamGrabacionLectura> LeeBloquePuntos(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

float Dist3(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

class Puntos : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.nombresEscenarios = {"EXTERIOR", "INTERIOR"};
        CargadorSectores cargador;
        ASSERT_EQ(cargador.Init(2), 0);
        const std::vector<uint8_t> bytes = BytesSector(kSueloPuntos);
        ASSERT_EQ(cargador.LoadSECDatos("DATA\\A.SEC", bytes.data(), bytes.size(), 0), 0);
        ASSERT_EQ(cargador.LoadSECDatos("DATA\\B.SEC", bytes.data(), bytes.size(), 1), 0);
        cargador.Finaliza(cargador.GetTabla());
        mundo.tablaSectores = cargador.SacaTabla().release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        b.poligono = mundo.tablaSectores->GetSector(0)->GetPoligono(0);
    }
    void TearDown() override {
        VaciaBichos(mundo);
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaMsb::TearDown();
    }
    NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = Parse(texto.c_str());
        return d ? d->GetRaiz() : nullptr;
    }
    int Carga(const std::string& puntos, const std::string& extra = "") {
        return m.Init(Nodo("[ .ESC EXTERIOR " + extra + " .PUNTOS_INTERESCENARIO ( " + puntos + " ) ]"), &b);
    }
    int Recorre(int maximo = 2000) {
        int ticks = 0;
        for (; m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < maximo; ticks++) m.Tick();
        return ticks;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho b{"ASCENSOR"};
    MotorPuntos m;
};

// Two stops 140 apart, the lower on the floor.
const char* const kDosParadas =
    "[ .ESC EXTERIOR .XYZ ( 100 100 0 ) .ANG 90 .ES_DE_PASO 0 .XYZ_ACCESO ( 100 60 0 ) .ANGULO_ACCESO 270 ] "
    "[ .ESC EXTERIOR .XYZ ( 190 100 140 ) .ANG 90 .ES_DE_PASO 0 .ABI ARRIBA .ZBIAS 3 .FACTOR_VOL 0.5 ]";

} // namespace

TEST_F(Puntos, InitLeePuntosYColocaEnElInicial) {
    ASSERT_EQ(Carga(kDosParadas, ".VELMAX 5 .ACEL 0.2 .PUNTOINICIAL 9"), 0);
    EXPECT_EQ(m.tipoMotor, MotorPuntos::kTipoMotor);
    EXPECT_FLOAT_EQ(m.limiteAltura1, 1e8f);
    EXPECT_FLOAT_EQ(m.limiteAltura2, 1e8f);
    EXPECT_FLOAT_EQ(m.GetVelocidadTope(), 5);
    EXPECT_FLOAT_EQ(m.GetAceleracion(), 0.2f);
    ASSERT_EQ(m.GetNumPuntos(), 2);
    EXPECT_EQ(m.multiescenario, 1);
    const PuntoMotorPuntos* p0 = m.GetPunto(0);
    const PuntoMotorPuntos* p1 = m.GetPunto(1);
    ASSERT_TRUE(p0 && p1);
    EXPECT_EQ(m.GetPunto(2), nullptr);
    EXPECT_EQ(m.GetPunto(-1), nullptr);
    EXPECT_EQ(p0->esDePaso, 0);
    EXPECT_FLOAT_EQ(p0->acceso[1], 60);
    EXPECT_EQ(p0->anguloAcceso, GradosAAnguloMotor(270));
    EXPECT_STREQ(p0->conjunto, "Unknown");
    EXPECT_STREQ(p1->conjunto, "ARRIBA");
    EXPECT_EQ(p1->zBias, 3);
    EXPECT_FLOAT_EQ(p1->factorVolumen, 0.5f);
    EXPECT_EQ(p0->cambiaEscenario, 0);
    // A start point beyond the last is the last.
    EXPECT_FLOAT_EQ(m.GetPosicionEnRuta(), 1);
    EXPECT_FLOAT_EQ(b.pos[0], 190);
    EXPECT_FLOAT_EQ(b.pos[2], 140);
    EXPECT_EQ(b.angulo, GradosAAnguloMotor(90));
    EXPECT_FALSE(m.IsMovil());
}

TEST_F(Puntos, InitFallaSinPuntosOConEscenarioDesconocido) {
    const struct {
        const char* texto;
        const char* porque;
    } casos[] = {
        {"[ .ESC EXTERIOR ]", "no list"},
        {"[ .ESC EXTERIOR .PUNTOS_INTERESCENARIO ( ) ]", "empty list"},
        {"[ .ESC NINGUNO .PUNTOS_INTERESCENARIO ( [ .ESC EXTERIOR .XYZ ( 1 1 0 ) ] ) ]", "motor scenario"},
        {"[ .PUNTOS_INTERESCENARIO ( [ .XYZ ( 1 1 0 ) .ESC EXTERIOR ] ) ]", "no motor scenario"},
        {"[ .ESC EXTERIOR .PUNTOS_INTERESCENARIO ( [ .XYZ ( 1 1 0 ) .ESC EXTERIOR ] [ .XYZ ( 1 1 0 ) .ESC OTRO ] ) ]",
         "point scenario"},
        // A description with single-scenario points yields none.
        {"[ .ESC EXTERIOR .PUNTOS ( ( 1 1 0 ) ( 2 2 0 ) ) ]", "single-scenario points"},
    };
    for (const auto& c : casos) {
        MotorPuntos otro;
        EXPECT_EQ(otro.Init(Nodo(c.texto), &b), 1) << c.porque;
        EXPECT_EQ(otro.GetNumPuntos(), 0) << c.porque;
        EXPECT_EQ(otro.cargado, 0) << c.porque;
    }
    // Points default to the motor's unknown scenario name, which no world has.
    MotorPuntos sinEsc;
    EXPECT_EQ(sinEsc.Init(Nodo("[ .ESC EXTERIOR .PUNTOS_INTERESCENARIO ( [ .XYZ ( 1 1 0 ) ] ) ]"), &b), 1);
}

TEST_F(Puntos, OrdenesDeIrAPunto) {
    ASSERT_EQ(Carga(kDosParadas), 0);
    const float antes[3] = {b.pos[0], b.pos[1], b.pos[2]};
    // The stop it stands at: done at once, nothing moves.
    m.Accion104(0);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_FALSE(m.IsMovil());
    m.Tick();
    EXPECT_EQ(Dist3(b.pos, antes), 0.0f);
    // A bad index fails at once.
    for (int32_t malo : {-1, 2, 99}) {
        m.Accion104(malo);
        EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO) << malo;
        EXPECT_EQ(m.estadoMov, MotorPuntos::FALLIDO);
    }
    m.Accion104(1);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_EN_CURSO);
    EXPECT_TRUE(m.IsMovil());
    // A second order while moving is ignored.
    m.Accion104(0);
    EXPECT_EQ(m.objetivo, 1);
    const int ticks = Recorre();
    EXPECT_LT(ticks, 2000);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_FLOAT_EQ(m.GetPosicionEnRuta(), 1);
    EXPECT_EQ(b.pos[0], 190.0f);
    EXPECT_EQ(b.pos[2], 140.0f);
    EXPECT_STREQ(m.conjuntoActual, "ARRIBA");
    EXPECT_EQ(m.zBiasActual, 3);
    // Disabled, it takes no order.
    m.Desactivar();
    m.Accion104(0);
    EXPECT_EQ(m.estadoMov, MotorPuntos::DESACTIVADO);
    EXPECT_FALSE(m.IsMovil());
}

// A three-point climb of 600: slow at the start stop (0.03 of its speed at the stop's height),
// full speed more than 100 above the start and below the target, slowing again within 100 of it.
TEST_F(Puntos, FrenaCercaDelInicioYDelDestino) {
    ASSERT_EQ(Carga("[ .ESC EXTERIOR .XYZ ( 100 100 0 ) .ES_DE_PASO 0 ] [ .ESC EXTERIOR .XYZ ( 400 100 300 ) ] "
                    "[ .ESC EXTERIOR .XYZ ( 700 100 600 ) .ES_DE_PASO 0 ]"),
              0);
    m.Accion104(2);
    struct Muestra {
        float z, paso;
    };
    std::vector<Muestra> muestras;
    for (int i = 0; i < 3000 && m.GetEstado() == Motor::ESTADO_EN_CURSO; i++) {
        const float antes[3] = {b.pos[0], b.pos[1], b.pos[2]};
        m.Tick();
        // The step that reaches the passing point stops on it.
        if (m.GetEstado() == Motor::ESTADO_EN_CURSO && b.pos[2] != 300)
            muestras.push_back({antes[2], Dist3(b.pos, antes)});
    }
    ASSERT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    ASSERT_GT(muestras.size(), 10u);
    const float v = m.GetVelocidadTope(); // 7, below the list speed of 8
    EXPECT_NEAR(muestras.front().paso, 0.03f * v, 1e-4f);
    bool lleno = false;
    for (const Muestra& s : muestras) {
        const float arriba = 600 - s.z;
        if (s.z > 101 && arriba > 101) {
            EXPECT_NEAR(s.paso, v, 1e-3f) << s.z;
            lleno = true;
        } else if (s.z <= 100 && s.z > 0.1f) {
            EXPECT_NEAR(s.paso, v * (0.0096993213f * s.z + 0.03f), 1e-3f) << s.z;
        } else if (arriba <= 100) {
            EXPECT_NEAR(s.paso, v * (0.0096993213f * arriba + 0.03f), 1e-3f) << s.z;
        }
    }
    EXPECT_TRUE(lleno);
    // Within two units of the target it stands exactly at it.
    EXPECT_EQ(b.pos[2], 600.0f);
    EXPECT_FLOAT_EQ(m.GetPosicionEnRuta(), 2);
}

TEST_F(Puntos, CambiaDeEscenarioEnUnPaso) {
    ASSERT_EQ(Carga("[ .ESC EXTERIOR .XYZ ( 100 100 0 ) .ES_DE_PASO 0 ] [ .XYZ ( 100 100 50 ) .ESC EXTERIOR ] "
                    "[ .XYZ ( 500 500 50 ) .ESC INTERIOR .ANG 180 .VISIBLE_HASTA_SIGUIENTE_NODO_ASCENDENTE 0 ] "
                    "[ .XYZ ( 500 500 200 ) .ESC INTERIOR .ES_DE_PASO 0 ]"),
              0);
    EXPECT_EQ(m.GetPunto(1)->cambiaEscenario, 1);
    EXPECT_EQ(m.GetPunto(2)->cambiaEscenario, 1);
    EXPECT_EQ(m.GetPunto(3)->cambiaEscenario, 0);
    EXPECT_EQ(b.escenario, 0);
    m.Accion104(3);
    int antesDeCambiar = 0;
    while (m.GetEstado() == Motor::ESTADO_EN_CURSO && m.GetPosicionEnRuta() < 2 && antesDeCambiar < 2000) {
        m.Tick();
        antesDeCambiar++;
    }
    // The tick that passed point 1 put it at point 2, in the other scenario, hidden.
    EXPECT_EQ(b.escenario, 1);
    EXPECT_EQ(b.pos[0], 500.0f);
    EXPECT_EQ(b.pos[2], 50.0f);
    EXPECT_EQ(b.angulo, GradosAAnguloMotor(180));
    EXPECT_FALSE(b.visibleDeseado);
    Recorre();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(b.escenario, 1);
    EXPECT_EQ(b.pos[2], 200.0f);
}

TEST_F(Puntos, UnEmpujeNoLoMueveYVuelveAReposo) {
    ASSERT_EQ(Carga(kDosParadas), 0);
    EmpujeMotor e;
    e.vector[0] = 5;
    m.RecibeEmpuje(e);
    EXPECT_EQ(m.estadoMov, MotorPuntos::EMPUJADO);
    const float antes[3] = {b.pos[0], b.pos[1], b.pos[2]};
    m.Tick();
    EXPECT_EQ(Dist3(b.pos, antes), 0.0f);
    m.Tick();
    EXPECT_EQ(m.estadoMov, MotorPuntos::INACTIVO);
    // A moving lift keeps its order under a push.
    m.Accion104(1);
    m.RecibeEmpuje(e);
    EXPECT_EQ(m.estadoMov, MotorPuntos::MOVIENDO);
}

TEST_F(Puntos, GuardaCargaYGuardaEnMarcha) {
    RegistraBichos(mundo, {&b});
    ASSERT_EQ(Carga(kDosParadas), 0);
    m.Accion104(1);
    for (int i = 0; i < 40; i++) m.Tick();
    ASSERT_EQ(m.estadoMov, MotorPuntos::MOVIENDO);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    MotorPuntos otro;
    auto r = LeeBloquePuntos(a);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(otro.GetNumPuntos(), 2);
    EXPECT_STREQ(otro.GetPunto(1)->conjunto, "ARRIBA");
    EXPECT_EQ(otro.GetPunto(0)->esDePaso, 0);
    EXPECT_EQ(otro.estadoMov, MotorPuntos::MOVIENDO);
    EXPECT_EQ(otro.objetivo, 1);
    EXPECT_EQ(otro.filtroPoligono != nullptr, true);
    // The game re-synchronises every motor after a load; mid-ride the step records stay.
    otro.Resincroniza();
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    // The block ends with the point count and 81 bytes a point.
    const size_t cuenta = a.size() - 2 * PuntoMotorPuntos::kBytesGrabados - 4;
    EXPECT_EQ(a[cuenta], 2);
    const struct {
        size_t donde;
        uint8_t valor;
        const char* que;
    } roturas[] = {{cuenta, 0xFF, "negative count"},
                   {cuenta + 1, 0x7F, "huge count"},
                   {cuenta - 8 - 4, 1, "single-scenario array with no count"}};
    for (const auto& c : roturas) {
        std::vector<uint8_t> roto = a;
        roto[c.donde] = c.valor;
        MotorPuntos malo;
        EXPECT_NE(malo.Serializa(0, LeeBloquePuntos(roto).get()), 0) << c.que;
        EXPECT_EQ(malo.cargado, 0) << c.que;
        EXPECT_EQ(malo.GetNumPuntos(), 0) << c.que;
    }
    // A block cut short after its count fails.
    std::vector<uint8_t> roto = a;
    roto.resize(cuenta + 4);
    roto[cuenta] = 1;
    MotorPuntos malo;
    EXPECT_NE(malo.Serializa(0, LeeBloquePuntos(roto).get()), 0);
}

// Arrived, the lift stands at its stop while its last step lies short of it. A loaded game keeps
// that step, so it saves the same bytes again; placing the lift (a teleport, its activation) puts
// the step on it.
TEST_F(Puntos, CargadoTrasLlegarGuardaSuUltimoPaso) {
    RegistraBichos(mundo, {&b});
    ASSERT_EQ(Carga(kDosParadas), 0);
    m.Accion104(1);
    Recorre();
    ASSERT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    ASSERT_GT(Dist3(m.paso.pos, b.pos), 0.0f) << "the last step stops short of the stop";
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    MotorPuntos otro;
    ASSERT_EQ(otro.Serializa(0, LeeBloquePuntos(a).get()), 0);
    otro.dueno = &b;
    otro.ResincronizaCarga();
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    EXPECT_EQ(b.pos[2], 140.0f);
    otro.Resincroniza();
    EXPECT_EQ(Dist3(otro.paso.pos, b.pos), 0.0f);
    otro.dueno = nullptr;
}
