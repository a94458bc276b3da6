// Climbing a ladder between a high floor and a low one: mounting with and without turning, the
// climbing step, leaving at the top, the foot of a sheet rope and water below, occupancy, the stop
// and letting go, and mounting through the ladder's access.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ListasMundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolumenesMapa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// A high floor (x 0..100, height 100) beside a low one (x 100..200, height 0, or water).
std::string Fuente(bool agua) {
    return std::string("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                       "POLIGONO 0 1 2 3 ALTURA 100 FLAGS TRANSITABLE\n"
                       "POLIGONO 1 4 5 2 ALTURA 0 ") +
           (agua ? "SUELO 2 " : "") + "FLAGS TRANSITABLE\n";
}

class Trepador {
public:
    explicit Trepador(const char* nombre) : b(nombre) {}
    void Prepara() {
        b.tipo = TPB_SOLDADO;
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        m.cargado = 1;
        m.velAngularMax = GradosAAnguloMotor(15.0);
        m.actividad = 0;
        m.postura = 2;
        m.SetEstado(141);
        m.estado = Motor::ESTADO_HECHO;
    }
    void Pon(float x, float y, float z, PoligonoSuelo* p, double grados) {
        const float en[3] = {x, y, z};
        b.SetPosicionPoligono(en, p, GradosAAnguloMotor(grados));
    }
    // Steps until the state leaves `estado` or n steps; the steps taken.
    int PasosMientras(int32_t estado, int n) {
        int i = 0;
        while (i < n && m.estadoPeaton == estado) {
            m.EjecutaPaso();
            i++;
        }
        return i;
    }
    // Steps until the order is no longer running or n steps.
    void HastaFin(int n) {
        for (int i = 0; i < n && m.estado == Motor::ESTADO_EN_CURSO; i++) m.EjecutaPaso();
    }

    Bicho b;
    MotorPeaton m;
};

// A far floor (x 0..90, height 100), a wall top no one stands on (x 90..100) and the low floor.
const char* const kValla = "VERSION 0\nV 0 0\nV 90 0\nV 90 100\nV 0 100\nV 100 0\nV 100 100\nV 200 0\nV 200 100\n"
                           "POLIGONO 0 1 2 3 ALTURA 100 FLAGS TRANSITABLE\n"
                           "POLIGONO 1 4 5 2 ALTURA 100\n"
                           "POLIGONO 4 6 7 5 ALTURA 0 FLAGS TRANSITABLE\n";

class EscalasPeaton : public PruebaNodosMsb {
protected:
    void Monta(bool agua) { MontaFuente(Fuente(agua), false); }
    // The ladder set over the wall top of kValla, from the low floor to the far one.
    void MontaValla() {
        const float en[3] = {100, 50, 0};
        escala.SetPosicionPoligono(en, nullptr, 0);
        MontaFuente(kValla, true);
    }
    void MontaFuente(const std::string& fuente, bool valla) {
        tabla = CargaFuenteSector(fuente.c_str());
        ASSERT_TRUE(tabla);
        alto = tabla->GetSector(0)->GetPoligono(0);
        bajo = tabla->GetSector(0)->GetPoligono(valla ? 2 : 1);
        if (valla) tabla->GetSector(0)->GetPoligono(1)->flags |= PoligonoSuelo::kTransitableCaidas;
        gestores.listaB = std::make_unique<ListaMundoB>();
        gestores.listaC = std::make_unique<ListaMundoC>();
        ASSERT_EQ(gestores.listaB->Init(), 0);
        ASSERT_EQ(gestores.listaC->Init(), 0);
        mundo.gestoresMapa = &gestores;
        mundo.tablaSectores = tabla.get();
        mundo.cargado = 1;
        mundo.nombresEscenarios = {"PRUEBA"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        OlvidaLimitesInventario();
        RegistraBichos(mundo, {&escala, &uno.b, &otro.b});
        c = std::make_unique<ComporEscala>();
        // Over the fence the top is on the wall top.
        ASSERT_EQ(c->Init(Nodo(valla ? "[ .PUNTOALTO ( 95 50 100 ) .PUNTOBAJO ( 110 50 0 ) ]"
                                     : "[ .PUNTOALTO ( 90 50 100 ) .PUNTOBAJO ( 110 50 0 ) ]")),
                  0);
        ASSERT_EQ(c->SetBicho(&escala), 0);
        escala.compor = c.get();
        c->PostInit();
        ASSERT_TRUE(c->registro.aristaAbajo);
        uno.Prepara();
        otro.Prepara();
        montado = true;
    }
    void Desmonta() {
        if (!montado) return;
        montado = false;
        if (c && c->GetBicho()) c->QuitaBicho();
        escala.compor = nullptr;
        for (const char* t : {"EU_ES_PRUEBA", "ED_ES_PRUEBA"})
            if (Bicho* e = mundo.FindBicho(t, 0)) mundo.AddBichoABorrar(e);
        mundo.BorraBichosPendientes();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        mundo.cargado = 0;
        mundo.tablaSectores = nullptr;
        mundo.gestoresMapa = nullptr;
        c.reset();
        // The climbers are never loaded: their release would not free the selection zones their
        // steps gave them.
        for (Bicho* b : {&uno.b, &otro.b}) {
            RegistroVolumenes::Destruye(b->zonaSeleccion);
            b->zonaSeleccion = nullptr;
        }
    }
    void TearDown() override {
        Desmonta();
        PruebaNodosMsb::TearDown();
    }
    // A portable ladder, rolled out and free.
    void Portatil(bool automatica, bool escotilla) {
        RegistroEscala& r = c->registro;
        r.portatil = 1;
        r.usable = 1;
        r.automatica = automatica;
        r.accesoEscotilla = escotilla;
        escala.tipo = TPB_ESCALA_ENROLLABLE;
        escala.flagsC |= ComporEscala::kEscalaTransportable;
    }
    // Mounts from the low floor and climbs on.
    void SubeDesdeAbajo(Trepador& t, float y) {
        t.Pon(130, y, 0, bajo, 0);
        t.m.encaraEscalas = 0;
        t.m.UsarEscala(&escala, 1, -1.0f);
        ASSERT_EQ(t.m.estadoPeaton, 49);
        t.m.EjecutaPaso();
        t.PasosMientras(59, 5);
        ASSERT_EQ(t.m.estadoPeaton, 50);
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* alto = nullptr;
    PoligonoSuelo* bajo = nullptr;
    GestoresMapa gestores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho escala{"ES_PRUEBA"};
    std::unique_ptr<ComporEscala> c;
    Trepador uno{"UNO"};
    Trepador otro{"OTRO"};
    bool montado = false;
};

// A ladder access filled by hand: at x on the polygon, heading 0 (away from the ladder below).
struct AccesoPrueba {
    Bicho bicho{"ACCESO"};
    RegistroAccesoEscala datos;
    AccesoPrueba(Bicho* escala, uint8_t subida, float x, float z, PoligonoSuelo* p) {
        datos.escala = escala;
        datos.subida = subida;
        datos.angulo = GradosAAnguloMotor(0.0);
        datos.poligono = p;
        bicho.tipo = TPB_ACCESOESCALA;
        bicho.datosTipo = &datos;
        const float en[3] = {x, 50, z};
        bicho.SetPosicionPoligono(en, p, datos.angulo);
    }
};

// The ladder stands against the edge at x 100: facing it from the low floor is heading 180.
constexpr double kRumboEscala = 180.0;

} // namespace

TEST_F(EscalasPeaton, EncaraEscalasDecideSiGiraAntesDeMontar) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    const struct {
        bool encara;
        double rumbo;
        int pasosGiro; // steps in state 49 before mounting
    } casos[] = {{false, 0, 1},
                 {false, 90, 1},
                 {true, kRumboEscala, 1},
                 {true, kRumboEscala + 0.5, 1},
                 {true, kRumboEscala - 10, 1},
                 {true, 90, 6}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.rumbo);
        uno.Prepara();
        uno.Pon(130, 50, 0, bajo, k.rumbo);
        uno.m.encaraEscalas = k.encara;
        uno.m.UsarEscala(&escala, 1, -1.0f);
        EXPECT_EQ(uno.m.estado, Motor::ESTADO_EN_CURSO);
        ASSERT_EQ(uno.m.estadoPeaton, 49);
        if (!k.encara) {
            EXPECT_LE(DifAngulo(uno.b.angulo, GradosAAnguloMotor(kRumboEscala)), kUnGrado);
        }
        EXPECT_EQ(uno.PasosMientras(49, 20), k.pasosGiro);
        EXPECT_EQ(uno.m.estadoPeaton, 59);
        EXPECT_LE(DifAngulo(uno.b.angulo, GradosAAnguloMotor(kRumboEscala)), kUnGrado);
        // Mounted at the ladder's foot.
        EXPECT_NEAR(uno.b.pos[0], c->registro.puntoAbajo[0], 1e-3);
        EXPECT_EQ(uno.b.poligono, bajo);
        uno.m.Stop();
        c->registro.ocupado[0] = c->registro.ocupado[1] = c->registro.ocupado[2] = 0;
    }
}

TEST_F(EscalasPeaton, ElPasoDeTreparEsElPedidoYMenosUnoDaDos) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    const struct { float paso, esperado; } casos[] = {{-1.0f, 2.0f}, {3.0f, 3.0f}, {1.0f, 1.0f}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.paso);
        uno.Prepara();
        uno.Pon(130, 50, 0, bajo, kRumboEscala);
        uno.m.UsarEscala(&escala, 1, k.paso);
        uno.PasosMientras(49, 5);
        uno.PasosMientras(59, 5);
        ASSERT_EQ(uno.m.estadoPeaton, 50);
        EXPECT_EQ(uno.m.actividad, 3);
        EXPECT_EQ(uno.m.GetEscala(), &escala);
        for (int i = 0; i < 3; i++) {
            const float antes = uno.b.pos[2];
            uno.m.EjecutaPaso();
            EXPECT_FLOAT_EQ(uno.b.pos[2] - antes, k.esperado);
        }
        uno.m.Stop();
        c->registro.ocupado[0] = c->registro.ocupado[1] = c->registro.ocupado[2] = 0;
    }
}

TEST_F(EscalasPeaton, ArribaSaleAlDestinoDeSubidaOVeintidosMasAlla) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    for (bool destino : {true, false}) {
        SCOPED_TRACE(destino);
        DestinoEscala& d = c->registro.destinoSubida;
        d = DestinoEscala{};
        if (destino) {
            d.poligono = alto;
            d.pos[0] = 40, d.pos[1] = 70, d.pos[2] = 100;
            d.angulo = GradosAAnguloMotor(45.0);
        }
        uno.Prepara();
        ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
        uno.HastaFin(200);
        EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(uno.m.estadoPeaton, 141);
        EXPECT_EQ(uno.m.actividad, 0);
        EXPECT_EQ(uno.m.GetEscala(), nullptr);
        EXPECT_EQ(uno.b.poligono, alto);
        if (destino) {
            EXPECT_FLOAT_EQ(uno.b.pos[0], 40);
            EXPECT_FLOAT_EQ(uno.b.pos[1], 70);
            EXPECT_EQ(uno.b.angulo, d.angulo);
        } else {
            // The edge is at x 100: 22 beyond it, on the high floor.
            EXPECT_NEAR(uno.b.pos[0], 78, 1e-3);
            EXPECT_NEAR(uno.b.pos[1], 50, 1e-3);
        }
        EXPECT_FLOAT_EQ(uno.b.pos[2], 100);
        EXPECT_FALSE(c->registro.IsOcupado());
    }
}

TEST_F(EscalasPeaton, DosEnUnaPortatilLaMantienenOcupadaHastaQueSalenAmbos) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    const uint32_t libre = ComporEscala::kEscalaTransportable;
    const struct { bool automatica, escotilla; } casos[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.automatica * 2 + k.escotilla);
        Portatil(k.automatica, k.escotilla);
        const bool toca = !k.automatica && !k.escotilla;
        // An automatic or hatch ladder's flag is left as it is, whichever way it stands.
        if (!toca) escala.flagsC &= ~libre;
        const uint32_t antes = escala.flagsC & libre;
        uno.Prepara();
        otro.Prepara();
        ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
        ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(otro, 50));
        EXPECT_EQ(escala.flagsC & libre, toca ? 0u : antes);
        uno.HastaFin(200);
        EXPECT_EQ(uno.m.estadoPeaton, 141);
        EXPECT_EQ(escala.flagsC & libre, toca ? 0u : antes);
        otro.HastaFin(200);
        EXPECT_EQ(otro.m.estadoPeaton, 141);
        EXPECT_EQ(escala.flagsC & libre, toca ? libre : antes);
        EXPECT_FALSE(c->registro.IsOcupado());
    }
}

TEST_F(EscalasPeaton, BajandoAlPieLaSabanaColgadaFallaYElAguaSeEntra) {
    const struct {
        bool agua, sabana, llegaAlSuelo;
        int32_t estado; // order state at the foot
    } casos[] = {{false, false, false, Motor::ESTADO_HECHO},
                 {false, true, false, Motor::ESTADO_FALLIDO},
                 {false, true, true, Motor::ESTADO_HECHO},
                 {true, false, false, Motor::ESTADO_HECHO}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.agua * 4 + k.sabana * 2 + k.llegaAlSuelo);
        Desmonta();
        escala.flagsC = 0;
        ASSERT_NO_FATAL_FAILURE(Monta(k.agua));
        if (k.sabana) {
            Portatil(false, false);
            c->registro.sabana = 1;
            c->registro.llegaAlSuelo = k.llegaAlSuelo;
            c->registro.cotaInferiorSabana = 0;
            escala.tipo = TPB_ESCALA_SABANA;
        }
        uno.Pon(60, 50, 100, alto, kRumboEscala);
        uno.m.UsarEscala(&escala, 1, -1.0f);
        ASSERT_EQ(uno.m.estadoPeaton, 49);
        EXPECT_EQ(uno.m.encaramarse, 0);
        uno.m.EjecutaPaso();
        EXPECT_EQ(uno.m.estadoPeaton, 56);
        EXPECT_EQ(c->registro.ocupado[1], 1);
        uno.HastaFin(200);
        EXPECT_EQ(uno.m.estado, k.estado);
        if (k.estado == Motor::ESTADO_FALLIDO) {
            // It stays hanging where the last step left it, still on the ladder, now holding still.
            EXPECT_GT(uno.b.pos[2], 0);
            EXPECT_EQ(uno.m.GetEscala(), &escala);
            EXPECT_EQ(c->registro.ocupado[1], 0);
            EXPECT_EQ(c->registro.ocupado[2], 1);
            continue;
        }
        if (k.agua) {
            EXPECT_EQ(uno.m.estadoFisico, 5);
            EXPECT_EQ(uno.m.postura, 1);
            EXPECT_EQ(uno.m.estadoPeaton, 141);
        } else {
            EXPECT_EQ(uno.m.estadoPeaton, 141);
            EXPECT_EQ(uno.m.estadoFisico, 1);
        }
        EXPECT_EQ(uno.m.actividad, 0);
        EXPECT_FLOAT_EQ(uno.b.pos[2], 0);
        EXPECT_EQ(uno.b.poligono, bajo);
        EXPECT_FALSE(c->registro.IsOcupado());
        EXPECT_EQ(uno.m.GetEscala(), nullptr);
    }
}

TEST_F(EscalasPeaton, PararDescansaEnLaEscalaYSoltarseCae) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
    for (int i = 0; i < 5; i++) uno.m.EjecutaPaso();
    const float z = uno.b.pos[2];
    EXPECT_EQ(c->registro.ocupado[0], 1);
    uno.m.Stop();
    EXPECT_EQ(uno.m.estadoPeaton, 52);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(c->registro.ocupado[0], 0);
    EXPECT_EQ(c->registro.ocupado[2], 1);
    uno.m.EjecutaPaso();
    EXPECT_FLOAT_EQ(uno.b.pos[2], z);
    // Down again, then up again from the rest.
    uno.m.BajarEscala();
    EXPECT_EQ(uno.m.estadoPeaton, 50);
    EXPECT_EQ(uno.m.encaramarse, 0);
    EXPECT_EQ(c->registro.ocupado[1], 1);
    EXPECT_EQ(c->registro.ocupado[2], 0);
    uno.m.EjecutaPaso();
    EXPECT_FLOAT_EQ(uno.b.pos[2], z - 2.0f);
    uno.m.SubirEscala();
    EXPECT_EQ(uno.m.encaramarse, 1);
    EXPECT_EQ(c->registro.ocupado[0], 1);
    EXPECT_EQ(c->registro.ocupado[1], 0);
    // Letting go: a fall, the ladder free.
    uno.m.SalirEscala();
    EXPECT_EQ(uno.m.estadoPeaton, 133);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_FALSE(c->registro.IsOcupado());
    EXPECT_TRUE(uno.m.IsMarcaSalto());
    // Outside activity 3 the ladder orders do nothing.
    uno.m.SubirEscala();
    uno.m.SalirEscala();
    EXPECT_EQ(uno.m.estadoPeaton, 133);
}

// The clean-up of a failed or stopped order on the ladder: climbing lets the climb's counter go
// and holds still; a state the ladder cannot leave is not reported as stopped.
TEST_F(EscalasPeaton, DejarLaEscalaSoloDondeSePuede) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    const struct {
        bool abortar;
        int32_t desde, estadoPeaton, estado, subiendo, quietos;
    } casos[] = {
        {true, 50, 143, Motor::ESTADO_FALLIDO, 0, 1},
        {false, 64, 64, Motor::ESTADO_EN_CURSO, 1, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.desde);
        uno.Prepara();
        ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
        if (k.desde != 50) uno.m.SetEstado(k.desde);
        uno.m.estado = Motor::ESTADO_EN_CURSO;
        k.abortar ? uno.m.Abortar() : uno.m.Stop();
        EXPECT_EQ(uno.m.estadoPeaton, k.estadoPeaton);
        EXPECT_EQ(uno.m.estado, k.estado);
        EXPECT_EQ(uno.m.actividad, 3);
        EXPECT_EQ(c->registro.ocupado[0], k.subiendo);
        EXPECT_EQ(c->registro.ocupado[2], k.quietos);
        c->registro.ocupado[0] = c->registro.ocupado[1] = c->registro.ocupado[2] = 0;
    }
}

TEST_F(EscalasPeaton, SoloUnAccesoSirveParaSubirDesdeAbajo) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    const uint32_t tipos[] = {TPB_ESCALA, TPB_ESCALA_ENROLLABLE, TPB_ESCALA_SABANA};
    for (uint32_t tipo : tipos) {
        SCOPED_TRACE(tipo);
        uno.Prepara();
        uno.Pon(130, 50, 0, bajo, 0);
        escala.tipo = tipo;
        uno.m.SubirEscalaDesdeAbajo(&escala, -1.0f);
        EXPECT_EQ(uno.m.estado, Motor::ESTADO_FALLIDO);
        EXPECT_FLOAT_EQ(uno.b.pos[0], 130);
        EXPECT_FALSE(c->registro.IsOcupado());
    }
    escala.tipo = TPB_ESCALA;
    // The lower access at (140, 50) on the low floor, facing away from the ladder.
    AccesoPrueba acceso(&escala, 0, 140, 0, bajo);
    for (bool encara : {false, true}) {
        SCOPED_TRACE(encara);
        uno.Prepara();
        uno.Pon(130, 50, 0, bajo, 90);
        uno.m.encaraEscalas = encara;
        uno.m.SubirEscalaDesdeAbajo(&acceso.bicho, -1.0f);
        EXPECT_EQ(uno.m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_FLOAT_EQ(uno.b.pos[0], 140);
        EXPECT_EQ(uno.m.estadoPeaton, encara ? 63 : 60);
        uno.HastaFin(300);
        EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(uno.b.poligono, alto);
        EXPECT_FALSE(c->registro.IsOcupado());
    }
}

// State 158 steps as state 60: the mount through the lower access goes on from below.
TEST_F(EscalasPeaton, Estado158SubeComoElDelAccesoBajo) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    AccesoPrueba acceso(&escala, 0, 140, 0, bajo);
    uno.Prepara();
    uno.Pon(130, 50, 0, bajo, 90);
    uno.m.encaraEscalas = false;
    uno.m.SubirEscalaDesdeAbajo(&acceso.bicho, -1.0f);
    ASSERT_EQ(uno.m.estadoPeaton, 60);
    uno.m.SetEstado(158);
    ASSERT_NE(MotorPeaton::GetFila(158).paso, nullptr);
    uno.HastaFin(300);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(uno.b.poligono, alto);
    EXPECT_FALSE(c->registro.IsOcupado());
}

TEST_F(EscalasPeaton, HeridoEnLaEscalaCaeSueltaLaEscalaYQuedaTendido) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    const uint32_t libre = ComporEscala::kEscalaTransportable;
    // Wounded while climbing, while resting on it, and just after mounting.
    const struct {
        bool descansa;
        int subidas; // climbing steps before the wound
    } casos[] = {{false, 10}, {true, 20}, {false, 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.subidas * 2 + k.descansa);
        Portatil(false, false);
        uno.Prepara();
        ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
        for (int i = 0; i < k.subidas; i++) uno.m.EjecutaPaso();
        if (k.descansa) {
            uno.m.Stop();
            ASSERT_EQ(uno.m.estadoPeaton, 52);
        }
        ASSERT_EQ(uno.m.actividad, 3);
        EXPECT_EQ(escala.flagsC & libre, 0u);
        const float altura = uno.b.pos[2];
        uno.m.Desactivar();
        EXPECT_EQ(uno.m.estadoPeaton, 9);
        EXPECT_EQ(uno.m.actividad, 14);
        EXPECT_EQ(uno.m.estadoFisico, 8);
        EXPECT_TRUE(uno.m.desactivado);
        EXPECT_TRUE(uno.m.tendido);
        EXPECT_EQ(uno.m.GetEscala(), nullptr);
        // Nobody is left on the portable ladder.
        EXPECT_FALSE(c->registro.IsOcupado());
        EXPECT_EQ(escala.flagsC & libre, libre);
        // Without the fall animations each stage lasts one step; the fall speeds up by 3 a step.
        uno.m.EjecutaPaso();
        ASSERT_EQ(uno.m.estadoPeaton, 10);
        float v = 0, z = altura;
        int pasos = 0;
        while (uno.m.estadoPeaton == 10 && pasos++ < 100) {
            uno.m.EjecutaPaso();
            z = std::max(z + v, 0.0f);
            v -= 3;
            ASSERT_FLOAT_EQ(uno.b.pos[2], z) << pasos;
        }
        ASSERT_EQ(uno.m.estadoPeaton, 11);
        EXPECT_FLOAT_EQ(uno.b.pos[2], 0);
        EXPECT_EQ(uno.b.poligono, bajo);
        EXPECT_EQ(uno.m.estado, Motor::ESTADO_EN_CURSO);
        uno.m.EjecutaPaso();
        EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(uno.m.estadoPeaton, 11);
        uno.m.desactivado = 0;
        uno.m.flags &= ~Motor::kDesactivado;
    }
}

// Leaving the activity through the motor interface: on the ladder it lets go (a fall, the ladder
// free); on the ground it does nothing.
TEST_F(EscalasPeaton, SalirActividadSueltaLaEscala) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    Motor& m = uno.m;
    m.SalirActividad(ArgsMotor{});
    EXPECT_EQ(uno.m.estadoPeaton, 141);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
    ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
    uno.m.Stop();
    ASSERT_EQ(uno.m.estadoPeaton, 52);
    m.SalirActividad(ArgsMotor{});
    EXPECT_EQ(uno.m.estadoPeaton, 133);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(uno.m.GetEscala(), nullptr);
    EXPECT_FALSE(c->registro.IsOcupado());
}

// On a ladder hung from a window the climber goes up to the window's height (the top less 50) and
// holds there, done; from there or above it holds at once. A ladder with no window, or no ladder,
// refuses.
TEST_F(EscalasPeaton, IrAAlturaVentanaSubeHastaLaVentanaYSeQueda) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    Motor& m = uno.m;
    RegistroEscala& r = c->registro;
    const float ventana = r.puntoAbajo[2] + r.altura - 50.0f;
    ASSERT_GT(ventana, 10.0f);
    // No ladder, then a ladder without a window.
    m.IrAAlturaVentana(ArgsMotor{});
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_FALLIDO);
    uno.Prepara();
    ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
    m.IrAAlturaVentana(ArgsMotor{});
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(uno.m.actividad, 3);

    Bicho v("VENTANA_PRUEBA");
    r.bichoVentana = &v;
    r.ocupado[0] = r.ocupado[1] = r.ocupado[2] = 0;
    uno.Prepara();
    ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
    uno.m.Stop();
    ASSERT_LT(uno.b.pos[2], ventana - 2.0f);
    m.IrAAlturaVentana(ArgsMotor{});
    EXPECT_EQ(uno.m.estadoPeaton, 51);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(r.ocupado[0], 1);
    EXPECT_EQ(r.ocupado[2], 0);
    uno.HastaFin(200);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(uno.m.estadoPeaton, 52);
    EXPECT_NEAR(uno.b.pos[2], ventana, 2.0f);
    EXPECT_EQ(r.ocupado[0], 0);
    EXPECT_EQ(r.ocupado[2], 1);
    // Already there: held at once.
    const float z = uno.b.pos[2];
    m.IrAAlturaVentana(ArgsMotor{});
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(uno.m.estadoPeaton, 52);
    uno.m.EjecutaPaso();
    EXPECT_FLOAT_EQ(uno.b.pos[2], z);
    EXPECT_EQ(r.ocupado[2], 1);
    r.bichoVentana = nullptr;
}

// Over the wall top: up from the low floor the climb ends over the fence on the far floor; from the
// far floor the hop over the fence puts the climber on the ladder, which it climbs down to the foot.
TEST_F(EscalasPeaton, SobreLaVallaSeSubeAlOtroLadoYSeBajaSaltandoAntes) {
    ASSERT_NO_FATAL_FAILURE(MontaValla());
    RegistroEscala& r = c->registro;
    ASSERT_TRUE(r.contraMuroAlto);
    ASSERT_EQ(r.poligonoArriba, alto);
    Portatil(false, false);
    const float cima[3] = {r.puntoArriba[0], r.puntoArriba[1], r.puntoArriba[2]};
    ASSERT_LT(cima[0], 90.0f);

    ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
    EXPECT_FLOAT_EQ(uno.m.puntoDestino[2], 100 - 67.82f);
    int pasos = uno.PasosMientras(50, 100);
    EXPECT_EQ(uno.m.estadoPeaton, 55) << pasos;
    uno.HastaFin(20);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(uno.m.estadoPeaton, 141);
    EXPECT_EQ(uno.b.poligono, alto);
    EXPECT_FLOAT_EQ(uno.b.pos[0], cima[0]);
    EXPECT_FLOAT_EQ(uno.b.pos[2], 100);
    EXPECT_FALSE(r.IsOcupado());
    EXPECT_EQ(uno.m.GetEscala(), nullptr);

    // Back: facing the fence from the far floor, the hop lands 12 inside the low floor, 67.82 below
    // the ladder's top, facing the fence.
    uno.Pon(70, 50, 100, alto, 0);
    uno.m.UsarEscala(&escala, 1, -1.0f);
    ASSERT_EQ(uno.m.estadoPeaton, 49);
    EXPECT_EQ(uno.m.encaramarse, 0);
    uno.m.EjecutaPaso();
    ASSERT_EQ(uno.m.estadoPeaton, 57);
    EXPECT_EQ(r.ocupado[1], 1);
    EXPECT_FLOAT_EQ(uno.b.pos[0], cima[0]);
    uno.PasosMientras(57, 20);
    ASSERT_EQ(uno.m.estadoPeaton, 50);
    EXPECT_EQ(uno.m.actividad, 3);
    EXPECT_EQ(uno.b.poligono, bajo);
    EXPECT_FLOAT_EQ(uno.b.pos[0], 112);
    EXPECT_NEAR(uno.b.pos[2], r.altura - 67.82f, 1e-3);
    EXPECT_LE(DifAngulo(uno.b.angulo, GradosAAnguloMotor(kRumboEscala)), kUnGrado);
    uno.HastaFin(200);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(uno.m.estadoPeaton, 141);
    EXPECT_FLOAT_EQ(uno.b.pos[2], 0);
    EXPECT_EQ(uno.b.poligono, bajo);
    EXPECT_FALSE(r.IsOcupado());
}

// A hop over the fence that fails puts the climber back on the ladder's top point, from which he
// steps 22 on beyond it, away from the fence; where the way across the wall top leads to no floor
// he stays on the top point.
TEST_F(EscalasPeaton, FallarElSaltoSobreLaVallaVuelveArribaYSigueVeintidos) {
    ASSERT_NO_FATAL_FAILURE(MontaValla());
    RegistroEscala& r = c->registro;
    Portatil(false, false);
    const float cima[2] = {r.puntoArriba[0], r.puntoArriba[1]};
    PoligonoSuelo* muro = tabla->GetSector(0)->GetPoligono(1);
    AristaPoligono* lejana = nullptr;
    for (int32_t i = 0; i < muro->numAristas; i++)
        if (muro->aristas[i].v0->x == 90 && muro->aristas[i].v1->x == 90) lejana = &muro->aristas[i];
    ASSERT_TRUE(lejana && lejana->gemela);
    AristaPoligono* const gemela = lejana->gemela;
    const struct {
        bool conSuelo;
        float x;
    } casos[] = {{true, cima[0] - 22}, {false, cima[0]}};
    for (const auto& k : casos) {
        lejana->gemela = k.conSuelo ? gemela : nullptr;
        uno.Pon(70, 50, 100, alto, 0);
        uno.m.UsarEscala(&escala, 1, -1.0f);
        uno.m.EjecutaPaso();
        ASSERT_EQ(uno.m.estadoPeaton, 57);
        uno.m.Abortar();
        EXPECT_EQ(uno.m.estado, Motor::ESTADO_FALLIDO);
        EXPECT_EQ(uno.m.actividad, 0);
        EXPECT_EQ(uno.b.poligono, alto);
        EXPECT_FLOAT_EQ(uno.b.pos[0], k.x) << k.conSuelo;
        EXPECT_FLOAT_EQ(uno.b.pos[1], cima[1]);
        EXPECT_FLOAT_EQ(uno.b.pos[2], 100);
        EXPECT_LE(DifAngulo(uno.b.angulo, GradosAAnguloMotor(kRumboEscala)), kUnGrado);
        EXPECT_FALSE(r.IsOcupado());
        EXPECT_EQ(uno.m.GetEscala(), nullptr);
    }
    lejana->gemela = gemela;
}

// Mounting over the fence keeps the climbing step it has; facing the ladder a usable one is
// mounted at once, a rolled one fails; not facing it turns first.
TEST_F(EscalasPeaton, SubirPorLaVallaMontaEnSeguidaOGiraAntes) {
    ASSERT_NO_FATAL_FAILURE(MontaValla());
    const struct {
        double rumbo;
        bool usable;
        int32_t estadoPeaton, estado;
    } casos[] = {{kRumboEscala, true, 59, Motor::ESTADO_EN_CURSO},
                 {kRumboEscala, false, 143, Motor::ESTADO_FALLIDO},
                 {90, false, 49, Motor::ESTADO_EN_CURSO}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.rumbo + k.usable);
        Portatil(false, false);
        c->registro.usable = k.usable;
        uno.Prepara();
        uno.Pon(130, 50, 0, bajo, k.rumbo);
        uno.m.velTrepar = 3.0f;
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(&escala);
        a.v[1] = 1;
        static_cast<Motor&>(uno.m).SubirEscalaPorValla(a);
        EXPECT_EQ(uno.m.estadoPeaton, k.estadoPeaton);
        EXPECT_EQ(uno.m.estado, k.estado);
        EXPECT_FLOAT_EQ(uno.m.velTrepar, 3.0f);
        if (k.estadoPeaton == 59) {
            EXPECT_FLOAT_EQ(uno.b.pos[0], 112);
            EXPECT_EQ(c->registro.ocupado[0], 1);
            uno.PasosMientras(59, 5);
            const float z = uno.b.pos[2];
            uno.m.EjecutaPaso();
            EXPECT_FLOAT_EQ(uno.b.pos[2] - z, 3.0f);
        }
        uno.m.Stop();
        c->registro.ocupado[0] = c->registro.ocupado[1] = c->registro.ocupado[2] = 0;
    }
}

// From the water the ladder is mounted at once: to climb on, the order runs until the owner stands
// on the high floor; to rest on it, the mount has done the order.
TEST_F(EscalasPeaton, DesdeElAguaSeMontaEnSeguidaYSubeHastaArriba) {
    ASSERT_NO_FATAL_FAILURE(Monta(true));
    for (const uint8_t seguir : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(int(seguir));
        uno.Prepara();
        uno.Pon(130, 50, 0, bajo, kRumboEscala);
        uno.m.SubirEscalaPorValla(&escala, seguir);
        if (seguir) {
            EXPECT_EQ(uno.m.estadoPeaton, 50);
            EXPECT_EQ(uno.m.estado, Motor::ESTADO_EN_CURSO);
            uno.HastaFin(300);
            EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
            EXPECT_EQ(uno.b.poligono, alto);
            EXPECT_FLOAT_EQ(uno.b.pos[2], 100);
        } else {
            EXPECT_EQ(uno.m.estadoPeaton, 52);
            EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
        }
        uno.m.Stop();
        c->registro.ocupado[0] = c->registro.ocupado[1] = c->registro.ocupado[2] = 0;
    }
}

// A ladder hung from a window: mounted at its foot, climbed to the window's height less nothing,
// then through the window to its inside point, standing, the ladder free.
TEST_F(EscalasPeaton, LaEscalaDeVentanaLlevaDentroPorLaVentana) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    // The window at x 95 on the high floor, its inside point at x 60.
    Bicho ventana("VE_PRUEBA");
    ComporVentana cv;
    ventana.tipo = TPB_VENTANA;
    const float en[3] = {95, 50, 100};
    ventana.SetPosicionPoligono(en, alto, 0);
    ASSERT_EQ(cv.SetBicho(&ventana), 0);
    ventana.compor = &cv;
    DatosVentana& d = cv.GetDatos();
    d.pos[0] = 60, d.pos[1] = 50, d.pos[2] = 100;
    d.poligono = alto;
    d.angulo = GradosAAnguloMotor(180.0);
    RegistroEscala& r = c->registro;
    r.colgadaDeVentana = 1;
    r.bichoVentana = &ventana;
    r.altura = 150;
    // The ladder faces away from the wall: climbing it faces the wall.
    escala.angulo = 0;
    uno.Pon(130, 50, 0, bajo, 0);
    uno.m.encaraEscalas = 0;
    uno.m.UsarEscala(&escala, 1, -1.0f);
    ASSERT_EQ(uno.m.estadoPeaton, 49);
    EXPECT_LE(DifAngulo(uno.b.angulo, GradosAAnguloMotor(180.0)), kUnGrado);
    uno.m.EjecutaPaso();
    EXPECT_EQ(uno.m.estadoPeaton, 59);
    EXPECT_FLOAT_EQ(uno.b.pos[0], r.puntoAbajo[0]);
    EXPECT_FLOAT_EQ(uno.m.puntoDestino[2], 100);
    uno.PasosMientras(59, 5);
    uno.PasosMientras(50, 100);
    ASSERT_EQ(uno.m.estadoPeaton, 64);
    EXPECT_FLOAT_EQ(uno.b.pos[2], 100);
    EXPECT_EQ(uno.m.estadoFisico, 21);
    EXPECT_FALSE(r.IsOcupado());
    uno.HastaFin(20);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(uno.m.estadoPeaton, 141);
    EXPECT_EQ(uno.m.actividad, 0);
    EXPECT_EQ(uno.b.poligono, alto);
    EXPECT_FLOAT_EQ(uno.b.pos[0], 60);
    EXPECT_EQ(uno.b.angulo, d.angulo);
    EXPECT_EQ(uno.m.GetEscala(), nullptr);
    // Wounded while squeezing in, it leaves the others' counts alone: its own is already released.
    uno.Prepara();
    uno.Pon(130, 50, 0, bajo, 180);
    uno.m.UsarEscala(&escala, 1, -1.0f);
    for (int i = 0; i < 200 && uno.m.estadoPeaton != 64; i++) uno.m.EjecutaPaso();
    ASSERT_EQ(uno.m.estadoPeaton, 64);
    r.ocupado[0] = r.ocupado[2] = 1;
    uno.m.Desactivar();
    EXPECT_EQ(uno.m.estadoPeaton, 9);
    EXPECT_EQ(r.ocupado[0], 1);
    EXPECT_EQ(r.ocupado[2], 1);
    r.ocupado[0] = r.ocupado[2] = 0;
    uno.b.SetReferencia1(nullptr);
    r.colgadaDeVentana = 0;
    r.bichoVentana = nullptr;
    cv.QuitaBicho();
    ventana.compor = nullptr;
}

// Above the window's height the climber comes down to it and holds there.
TEST_F(EscalasPeaton, IrAAlturaVentanaBajaSiEstaPorEncima) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    RegistroEscala& r = c->registro;
    Bicho v("VENTANA_PRUEBA");
    r.bichoVentana = &v;
    const float ventana = r.puntoAbajo[2] + r.altura - 50.0f;
    ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
    while (uno.m.estadoPeaton == 50 && uno.b.pos[2] < ventana + 20) uno.m.EjecutaPaso();
    uno.m.Stop();
    ASSERT_EQ(uno.m.estadoPeaton, 52);
    static_cast<Motor&>(uno.m).IrAAlturaVentana(ArgsMotor{});
    EXPECT_EQ(uno.m.estadoPeaton, 51);
    EXPECT_EQ(uno.m.encaramarse, 0);
    EXPECT_EQ(r.ocupado[1], 1);
    EXPECT_EQ(r.ocupado[2], 0);
    const float z = uno.b.pos[2];
    uno.m.EjecutaPaso();
    EXPECT_FLOAT_EQ(uno.b.pos[2], z - 2.0f);
    uno.HastaFin(50);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(uno.m.estadoPeaton, 52);
    EXPECT_NEAR(uno.b.pos[2], ventana, 2.0f);
    EXPECT_EQ(r.ocupado[1], 0);
    EXPECT_EQ(r.ocupado[2], 1);
    r.bichoVentana = nullptr;
}

// With an exit, the rest of the leaving animation is played at the exit from its half on: the
// climber stands there while the order still runs.
TEST_F(EscalasPeaton, LasSalidasSeTomanALaMitadDeLaAnimacion) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    RegistroEscala& r = c->registro;
    r.destinoSubida = {alto, {40, 70, 100}, GradosAAnguloMotor(45.0)};
    r.destinoBajada = {bajo, {160, 30, 0}, GradosAAnguloMotor(90.0)};
    for (bool sube : {true, false}) {
        SCOPED_TRACE(sube);
        uno.Prepara();
        if (sube) {
            ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
        } else {
            uno.Pon(60, 50, 100, alto, kRumboEscala);
            uno.m.UsarEscala(&escala, 1, -1.0f);
        }
        const int32_t salida = sube ? 53 : 61;
        for (int i = 0; i < 200 && uno.m.estadoPeaton != salida; i++) uno.m.EjecutaPaso();
        ASSERT_EQ(uno.m.estadoPeaton, salida);
        // An animation of 10 frames whose mark (one frame here) comes after 9 steps.
        uno.m.framesAnim = 10;
        EXPECT_EQ(uno.PasosMientras(salida, 20), 10);
        EXPECT_EQ(uno.m.estadoPeaton, salida + 1);
        EXPECT_EQ(uno.m.estado, Motor::ESTADO_EN_CURSO);
        const DestinoEscala& d = sube ? r.destinoSubida : r.destinoBajada;
        EXPECT_FLOAT_EQ(uno.b.pos[0], d.pos[0]);
        EXPECT_EQ(uno.b.poligono, d.poligono);
        EXPECT_EQ(uno.b.angulo, d.angulo);
        uno.HastaFin(5);
        EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(uno.m.estadoPeaton, 141);
        EXPECT_FALSE(r.IsOcupado());
    }
}

// Through the upper access its animation reaches the owner at once; the wall's animations play
// only with all seven, the ladder's advance requests need the climbing animations.
TEST_F(EscalasPeaton, LasPeticionesDeAnimacionSiguenLasCapacidades) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    AccesoPrueba acceso(&escala, 1, 60, 100, alto);
    uno.Prepara();
    uno.m.encaraEscalas = 0;
    uno.m.SubirEscalaDesdeAbajo(&acceso.bicho, -1.0f);
    ASSERT_EQ(uno.m.estadoPeaton, 58);
    EXPECT_EQ(uno.m.peticionAnim.animAplicada, GetIdAnimPeaton(ANP_INC_ESCALA_DESDE_ARRIBA));
    uno.m.Stop();
    c->registro.ocupado[0] = c->registro.ocupado[1] = c->registro.ocupado[2] = 0;

    const struct {
        uint32_t capacidades;
        bool muro, sabana;
        int32_t anim, avance; // the mount's animation request (-1 none) and the climb's advance
    } casos[] = {
        {0, true, false, -1, 0},
        {0x10, true, false, GetIdAnimPeaton(ANP_INC_MURO_DESDE_ABAJO), 32},
        {0, false, false, GetIdAnimPeaton(ANP_INC_ESCALA_DESDE_ABAJO), 37},
        {0x100, false, false, GetIdAnimPeaton(ANP_INC_ESCALA_DESDE_ABAJO), 31},
        {0x100, false, true, GetIdAnimPeaton(ANP_INC_ESCALA_DESDE_ABAJO), 35},
    };
    AristaPoligono* muro = bajo->FindAristaHacia(alto);
    ASSERT_TRUE(muro);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.capacidades + k.muro * 2 + k.sabana);
        c->registro.sabana = k.sabana;
        uno.Prepara();
        uno.m.capacidades = k.capacidades;
        uno.m.peticionAnim.Limpia();
        uno.Pon(130, 50, 0, bajo, kRumboEscala);
        if (k.muro) {
            muro->flags |= 0x1;
            uno.m.CogerMuro(muro);
        } else {
            uno.m.UsarEscala(&escala, 1, -1.0f);
            uno.m.EjecutaPaso();
        }
        ASSERT_EQ(uno.m.estadoPeaton, 59);
        EXPECT_EQ(uno.m.peticionAnim.anim, k.anim);
        uno.m.EjecutaPaso();
        ASSERT_EQ(uno.m.estadoPeaton, 50);
        EXPECT_EQ(uno.m.peticionAnim.avance, k.avance);
        uno.m.Stop();
        muro->flags &= ~0x1u;
        c->registro.ocupado[0] = c->registro.ocupado[1] = c->registro.ocupado[2] = 0;
    }
    c->registro.sabana = 0;
}

// Climbing up is taken only on a ladder with a way out at its top: from the rest it climbs to the
// end height (51) with the resting counter moved to the climbing one; going down it turns the climb
// up without touching the order state; already climbing up it changes nothing.
TEST_F(EscalasPeaton, EncaramarseSubeSoloConSalidaArriba) {
    ASSERT_NO_FATAL_FAILURE(Monta(false));
    ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(otro, 50));
    for (int i = 0; i < 3; i++) otro.m.EjecutaPaso();
    otro.m.Encaramarse();
    EXPECT_EQ(otro.m.estado, Motor::ESTADO_FALLIDO) << "no way out at the top";
    // The failure rests it (143), whose counter letting go of a plain ladder keeps.
    EXPECT_EQ(otro.m.estadoPeaton, 143);
    otro.m.SalirEscala();
    c->registro.ocupado[2] = 0;

    c->registro.destinoSubida.poligono = alto;
    ASSERT_NO_FATAL_FAILURE(SubeDesdeAbajo(uno, 50));
    for (int i = 0; i < 3; i++) uno.m.EjecutaPaso();
    uno.m.Stop();
    ASSERT_EQ(uno.m.estadoPeaton, 52);
    EXPECT_EQ(c->registro.ocupado[2], 1);
    uno.m.Encaramarse();
    EXPECT_EQ(uno.m.estadoPeaton, 51);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(uno.m.encaramarse, 1);
    EXPECT_EQ(c->registro.ocupado[0], 1);
    EXPECT_EQ(c->registro.ocupado[2], 0);
    EXPECT_FLOAT_EQ(uno.m.puntoDestino[2], uno.m.alturaTope);
    const float z = uno.b.pos[2];
    uno.m.EjecutaPaso();
    EXPECT_FLOAT_EQ(uno.b.pos[2], z + 2.0f);
    uno.m.estado = Motor::ESTADO_HECHO;
    uno.m.Encaramarse();
    EXPECT_EQ(uno.m.estadoPeaton, 51);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(c->registro.ocupado[0], 1);

    // Going down: turned up, the counters moved, the order state as it was.
    uno.m.Stop();
    uno.m.BajarEscala();
    ASSERT_EQ(uno.m.estadoPeaton, 50);
    ASSERT_EQ(c->registro.ocupado[1], 1);
    uno.m.estado = Motor::ESTADO_HECHO;
    uno.m.Encaramarse();
    EXPECT_EQ(uno.m.estadoPeaton, 51);
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(uno.m.encaramarse, 1);
    EXPECT_EQ(c->registro.ocupado[0], 1);
    EXPECT_EQ(c->registro.ocupado[1], 0);

    // Off the ladder it fails.
    uno.m.SalirEscala();
    uno.HastaFin(100);
    uno.m.Encaramarse();
    EXPECT_EQ(uno.m.estado, Motor::ESTADO_FALLIDO);
}
