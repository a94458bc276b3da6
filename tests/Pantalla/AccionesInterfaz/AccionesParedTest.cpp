// The wall, window, cable and diving actions: the order each click gives by where the pointer is,
// their cursors, the right button and their saved words.
#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesPared.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "comun/PanelQueGuarda.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using PanelOrdenesPared = PanelQueGuarda<SubInterfaz>;

int32_t Cur(const char* nombre) { return IndiceCursor(nombre); }

struct AccionesPared : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelOrdenesPared panel;
    TablaSectores sectores;
    Bicho comando{"COMANDO"};
    EstadoInterfazUnidad estado;
    InfoPuntero info;
    EventoInput evento;
    GEProyeccion proyeccion;
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* otroSuelo = nullptr;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 8}, {1, 0, 8}}), 0);
        suelo = sectores.GetSector(0)->GetPoligono(0);
        otroSuelo = sectores.GetSector(1)->GetPoligono(0);
        ASSERT_EQ(proyeccion.Init(0, 0x20000000u, Vec3{0, 0, 0}), 0);
        comando.interfaz = &estado;
        comando.poligono = suelo;
        comando.pos[0] = 100, comando.pos[1] = 50, comando.pos[2] = 0;
        info.poligono = suelo;
        info.proyeccion = &proyeccion;
        info.mundo[0] = 7, info.mundo[1] = 8, info.mundo[2] = 9;
    }
    void TearDown() override {
        comando.interfaz = nullptr;
        comando.motor = nullptr;
        comando.objetoEnUso = nullptr;
        g_SupraInterfaz = anterior;
    }
    // The one order the message gave; type 0 for none.
    Orden Da(AccionInterfaz& a, uint32_t codigo) {
        panel.recibidas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.info = &info;
        a.OnRaton(m, &comando);
        EXPECT_LE(panel.recibidas.size(), 1u);
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
    // The character's point on the screen.
    Vec2 EnPantalla() const {
        Vec2 s;
        proyeccion.Proyecta(s, Vec3{comando.pos[0], comando.pos[1], comando.pos[2]});
        return s;
    }
};

} // namespace

// Stuck to a wall: a click over a wall one can follow moves along it (edge, point, polygon), else
// on the floor leaves the wall for the point; a right release leaves it with a zero point and no
// polygon, and the action stays armed, also after Libera.
TEST_F(AccionesPared, PegadoAParedSigueODeja) {
    AIIrPegaoAPared pegado;
    ASSERT_EQ(pegado.Init(), 0);
    AristaPoligono seguible, lisa;
    seguible.flags = 0x1000000;
    struct Caso {
        AristaPoligono* arista;
        PoligonoSuelo* poligono;
        uint32_t codigo;
        int32_t orden;
    } casos[] = {
        {&seguible, suelo, 514, 99}, {&seguible, nullptr, 520, 99}, {&lisa, suelo, 514, 101},
        {nullptr, suelo, 520, 101},  {&lisa, nullptr, 514, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.arista == &seguible) << " " << c.codigo);
        info.arista = c.arista, info.poligono = c.poligono;
        EXPECT_EQ(pegado.GetCursor(info, &comando), Cur("FlechaB"));
        const Orden o = Da(pegado, c.codigo);
        EXPECT_EQ(o.tipo, c.orden);
        EXPECT_EQ(o.valor, 0);
        if (o.tipo == 99) {
            EXPECT_EQ(o.GetRef<AristaPoligono>(0), &seguible);
            EXPECT_FLOAT_EQ(o.GetFloat(4), 7.0f);
            EXPECT_FLOAT_EQ(o.GetFloat(12), 9.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(16), c.poligono);
        } else if (o.tipo == 101) {
            EXPECT_FLOAT_EQ(o.GetFloat(0), 7.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), suelo);
        }
    }
    info.arista = &seguible, info.poligono = suelo;
    const Orden o = Da(pegado, 518);
    EXPECT_EQ(o.tipo, 101);
    EXPECT_FLOAT_EQ(o.GetFloat(0), 0.0f);
    EXPECT_FLOAT_EQ(o.GetFloat(8), 0.0f);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), nullptr);
    EXPECT_FALSE(pegado.TerminaConBotonDerecho(&comando));
    pegado.Libera();
    EXPECT_TRUE(pegado.IsInicializada());
}

// Climbing a wall: above the character on screen it climbs, below it goes down, exactly level
// nothing (the cursor there is up); a right release stops. Without a projection the cursor is up
// and a click gives nothing. Without a player-unit state the right button never disarms.
TEST_F(AccionesPared, SubirBajarSegunElPuntero) {
    AISubirBajarPared trepar;
    ASSERT_EQ(trepar.Init(), 0);
    const Vec2 s = EnPantalla();
    struct Caso {
        float dy;
        uint32_t codigo;
        const char* cursor;
        int32_t orden, modificador;
    } casos[] = {
        {-5, 514, "Arriba", 210, 0}, {-5, 520, "Arriba", 210, 1}, {5, 514, "Abajo", 211, 0},
        {0, 514, "Arriba", 0, 0},    {0, 520, "Arriba", 0, 0},    {5, 516, "Abajo", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.dy << " " << c.codigo);
        info.pantalla[0] = s.x + 30, info.pantalla[1] = s.y + c.dy;
        EXPECT_EQ(trepar.GetCursor(info, &comando), Cur(c.cursor));
        const Orden o = Da(trepar, c.codigo);
        EXPECT_EQ(o.tipo, c.orden);
        EXPECT_EQ(o.valor, c.modificador);
    }
    EXPECT_EQ(Da(trepar, 518).tipo, 202);
    info.proyeccion = nullptr;
    info.pantalla[1] = s.y + 40;
    EXPECT_EQ(trepar.GetCursor(info, &comando), Cur("Arriba"));
    EXPECT_EQ(Da(trepar, 514).tipo, 0);
    EXPECT_TRUE(trepar.TerminaConBotonDerecho(&comando));
    estado.p.flagsSituacion |= 0x80;
    EXPECT_FALSE(trepar.TerminaConBotonDerecho(&comando));
    comando.interfaz = nullptr;
    EXPECT_FALSE(trepar.TerminaConBotonDerecho(&comando));
}

// Leaning out: a ladder or hook is left onto with the window in use as the order's target, not the
// ladder; a state that does not allow leaving makes them no targets; a character using a passage
// slips through; with the ground bit, floor of the dummy's sector is jumped down to. The right
// release stops leaning out by the physical state. Nothing without a window in use.
TEST_F(AccionesPared, SalirDeVentanaMandaLaVentana) {
    AISalirDeVentana salir;
    ASSERT_EQ(salir.Init(), 0);
    Bicho ventana{"VENTANA"}, escala{"ESCALA"}, gancho{"GANCHO"}, puerta{"PUERTA"};
    ventana.tipo = TPB_VENTANA;
    escala.tipo = 70, gancho.tipo = 105;
    info.bicho = &escala;
    estado.p.flagsSituacion = 0x102;
    EXPECT_EQ(Da(salir, 514).tipo, 0) << "no window in use";
    comando.objetoEnUso = &ventana;
    EXPECT_EQ(salir.GetCursor(info, &comando), Cur("UEscala0"));
    Orden o = Da(salir, 520);
    EXPECT_EQ(o.tipo, 290);
    EXPECT_EQ(o.valor, 1);
    EXPECT_EQ(o.GetRef<Bicho>(0), &ventana);
    info.bicho = &gancho;
    o = Da(salir, 514);
    EXPECT_EQ(o.tipo, 293);
    EXPECT_EQ(o.GetRef<Bicho>(0), &ventana);

    estado.p.flagsSituacion = 0x103;
    EXPECT_FALSE(salir.IsAplicable(&gancho, &comando));
    EXPECT_EQ(salir.GetCursor(info, &comando), Cur("Flecha"));
    EXPECT_EQ(Da(salir, 514).tipo, 0);
    comando.puerta = &puerta;
    EXPECT_EQ(Da(salir, 514).tipo, 124);
    comando.puerta = nullptr;

    Dummy doble;
    doble.poligono = otroSuelo;
    comando.dummy = &doble;
    estado.p.flagsMarca = 0x20;
    info.bicho = nullptr, info.poligono = otroSuelo, info.escenario = 1;
    o = Da(salir, 514);
    EXPECT_EQ(o.tipo, 291);
    EXPECT_EQ(o.GetRef<Bicho>(0), &ventana);
    info.escenario = 0;
    EXPECT_EQ(Da(salir, 514).tipo, 0);
    comando.dummy = nullptr;

    const struct {
        uint32_t estadoFisico;
        int32_t orden;
    } paradas[] = {{37, 205}, {3, 111}, {1, 122}};
    for (const auto& p : paradas) {
        comando.tipoMotor = p.estadoFisico;
        EXPECT_EQ(Da(salir, 518).tipo, p.orden) << p.estadoFisico;
    }
    EXPECT_TRUE(salir.TerminaConBotonDerecho(&comando));
}

// The window action keeps two words and a byte after its initialised byte; a load clears them
// first and a cut record fails.
TEST_F(AccionesPared, SalirDeVentanaYCableGuardanSusCampos) {
    AISalirDeVentana salir;
    ASSERT_EQ(salir.Init(), 0);
    salir.palabraA = 0x01020304, salir.palabraB = 7, salir.marca = 1;
    StreamGrabacionEscritura w(32, 32);
    ASSERT_EQ(salir.Serializa(1, &w), 0);
    ASSERT_EQ(w.GetTamano(), 10);
    const std::vector<uint8_t> bytes(w.GetDatos(), w.GetDatos() + w.GetTamano());
    AISalirDeVentana leida;
    auto r = Lector(bytes);
    ASSERT_EQ(leida.Serializa(0, r.get()), 0);
    EXPECT_EQ(leida.palabraA, 0x01020304u);
    EXPECT_EQ(leida.palabraB, 7u);
    EXPECT_EQ(leida.marca, 1);
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6));
    EXPECT_EQ(leida.Serializa(0, corto.get()), 1);

    AITreparCable cable;
    ASSERT_EQ(cable.Init(), 0);
    EXPECT_EQ(cable.cursorDefecto, Cur("Cable0"));
    StreamGrabacionEscritura wc(16, 16);
    ASSERT_EQ(cable.Serializa(1, &wc), 0);
    ASSERT_EQ(wc.GetTamano(), 5);
    const std::vector<uint8_t> bc(wc.GetDatos(), wc.GetDatos() + wc.GetTamano());
    EXPECT_EQ(bc[1], 50);
    AITreparCable leido;
    auto rc = Lector(bc);
    ASSERT_EQ(leido.Serializa(0, rc.get()), 0);
    EXPECT_EQ(leido.cursorDefecto, 50);
}

// The cable's direction rule on screen points: toward the end drawn on the pointer's side, in x,
// or in y when the pointer is straight above or below the character.
TEST_F(AccionesPared, ElCableVaHaciaElExtremoDelLadoDelPuntero) {
    const float dueno[2] = {100, 100}, izq[2] = {0, 90}, der[2] = {200, 110};
    struct Caso {
        float puntero[2];
        const float* inicio;
        const float* fin;
        bool haciaInicio;
    } casos[] = {
        {{150, 0}, der, izq, true},  {{150, 0}, izq, der, false},  {{50, 0}, izq, der, true},
        {{50, 0}, der, izq, false},  {{100, 150}, der, izq, true}, {{100, 150}, izq, der, false},
        {{100, 50}, izq, der, true}, {{100, 100}, izq, der, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AITreparCable::HaciaInicio(c.puntero, c.inicio, c.fin, dueno), c.haciaInicio)
            << c.puntero[0] << " " << c.puntero[1] << " " << c.inicio[0];
}

// On the cable: nothing without the motor's cable or on floor of another sector; a right release
// on the own sector lets go; the default cursor stands elsewhere and the right button never
// disarms.
TEST_F(AccionesPared, EnElCableSoloElSectorPropio) {
    AITreparCable trepar;
    ASSERT_EQ(trepar.Init(), 0);
    Cable cable{"CABLE1"};
    MotorPeaton motor;
    info.poligono = suelo;
    EXPECT_EQ(Da(trepar, 518).tipo, 0) << "not on a cable";
    comando.motor = &motor;
    motor.actividad = 5;
    motor.barra = &cable;
    EXPECT_EQ(Da(trepar, 518).tipo, 108);
    EXPECT_EQ(Da(trepar, 514).tipo, 0) << "a cable without nodes";
    info.poligono = otroSuelo;
    EXPECT_EQ(Da(trepar, 518).tipo, 0);
    info.poligono = nullptr;
    EXPECT_EQ(Da(trepar, 518).tipo, 0);
    EXPECT_EQ(trepar.GetCursor(info, &comando), Cur("Cable0"));
    EXPECT_FALSE(trepar.TerminaConBotonDerecho(&comando));
    motor.barra = nullptr;
}

// Diving: to a point of water only; a right release or a right double click stops; the passage
// cursor over an automatic passage of the own sector.
TEST_F(AccionesPared, BucearAPuntoYParar) {
    AIBucear bucear;
    ASSERT_EQ(bucear.Init(), 0);
    PoligonoSuelo agua;
    agua.Init(sectores.GetSector(0), 9, 0);
    agua.tipoSuelo = 4;
    struct Caso {
        PoligonoSuelo* poligono;
        uint32_t codigo;
        int32_t orden;
    } casos[] = {
        {&agua, 514, 86}, {&agua, 520, 86}, {suelo, 514, 0}, {nullptr, 514, 0}, {nullptr, 518, 88}, {&agua, 522, 88},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.poligono == &agua) << " " << c.codigo);
        info.poligono = c.poligono;
        const Orden o = Da(bucear, c.codigo);
        EXPECT_EQ(o.tipo, c.orden);
        if (o.tipo == 86) {
            EXPECT_EQ(o.valor, c.codigo == 520 ? 1 : 0);
            EXPECT_FLOAT_EQ(o.GetFloat(4), 8.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &agua);
        }
    }
    info.poligono = suelo;
    EXPECT_EQ(bucear.GetCursor(info, &comando), Cur("FlechaB"));
    suelo->flags |= 0x800000;
    EXPECT_EQ(bucear.GetCursor(info, &comando), Cur("Paso0"));
    info.poligono = otroSuelo;
    otroSuelo->flags |= 0x800000;
    EXPECT_EQ(bucear.GetCursor(info, &comando), Cur("FlechaB"));
}

// Facades: a right release stops climbing; off the floor the cursor is the arrow; a character on
// no facade finds no exit and a click on nothing gives nothing.
TEST_F(AccionesPared, TreparParedSinFachada) {
    AITreparPared trepar;
    ASSERT_EQ(trepar.Init(), 0);
    EXPECT_EQ(Da(trepar, 518).tipo, 202);
    info.poligono = nullptr;
    EXPECT_EQ(trepar.GetCursor(info, &comando), Cur("Flecha"));
    info.poligono = suelo;
    EXPECT_EQ(trepar.GetCursor(info, &comando), Cur("Flecha"));
    SalidaFachada s;
    EXPECT_FALSE(AITreparPared::BuscaSalida(info, &comando, s));
    EXPECT_EQ(Da(trepar, 514).tipo, 0);
    estado.p.flagsSituacion |= 0x80;
    EXPECT_FALSE(trepar.TerminaConBotonDerecho(&comando));
}
