// The driving, climbing, swimming, examining and leaning-out actions: the order each click gives by
// the owner's state and what lies under the pointer, their cursors and saved words.
#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporAscensor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesDesplazar.h"
#include "Pantalla/AccionesInterfaz/AccionesMirar.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "utils/StreamGrabacionEscritura.h"

#include "Juego/Geometria/SectoresFuente.h"
#include "comun/PanelQueGuarda.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using PanelOrdenesDesplazar = PanelQueGuarda<SubInterfaz>;

// A motor whose ladder, hook and selectable answers the test sets.
struct MotorEscaladaPrueba : Motor {
    Bicho* GetEscala() override { return escala; }
    Bicho* GetGancho() override { return gancho; }
    bool IsSeleccionable() override { return seleccionable; }
    // Null stands for a motor with no ladder or hook. The examining action then gives no window
    // order while climbing, and the pause turns into the pole's.
    Bicho* escala = nullptr;
    Bicho* gancho = nullptr;
    bool seleccionable = true;
};

// Reads back what a writer stored.
class LectorConfigAccion : public StreamGrabacion {
public:
    // The vector is taken by value and moved in, so the reader owns its bytes and can be fed a
    // temporary, as the cut record is.
    explicit LectorConfigAccion(std::vector<uint8_t> d) : datos(std::move(d)) {}
    // All or nothing: a request past the end marks the stream, copies no bytes, leaves pos where
    // it was and returns 0.
    int32_t Read(void* buffer, int32_t n) override {
        // pos grows only by amounts that passed this test, so it cannot exceed the size and the
        // unsigned subtraction cannot wrap.
        if (n < 0 || size_t(n) > datos.size() - pos) {
            MarcaError("corto");
            return 0;
        }
        std::memcpy(buffer, datos.data() + pos, size_t(n));
        pos += size_t(n);
        return n;
    }
    void Write(const void*, int32_t) override {}
    // Zero after a load shows that Serializa consumed the whole record, not just the fields the
    // test compares.
    int64_t GetRestante() const override { return int64_t(datos.size() - pos); }
    std::vector<uint8_t> datos;
    size_t pos = 0;
};

// One character wired to a stub motor, an interface record and a panel that keeps the orders it is
// given. The objects are linked by plain addresses, so TearDown has to cut the links before the
// members are destroyed.
struct AccionesDesplazarMirar : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelOrdenesDesplazar panel;
    Sector sector;
    PoligonoSuelo suelo, agua, roca;
    Bicho comando{"COMANDO"};
    EstadoInterfazUnidad estado;
    MotorEscaladaPrueba motor;
    InfoPuntero info;
    EventoInput evento;

    void SetUp() override {
        // The global is about to point at a member of this fixture; the old value is kept so that
        // TearDown can put it back before supra is gone.
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        // The manager must exist before this line. Making the panel the active one is what brings
        // the orders of a click into panel.recibidas, where Clic reads them.
        supra.gestorInterfaz->subInterfazActiva = &panel;
        suelo.Init(&sector, 0, 0);
        suelo.flags = PoligonoSuelo::kTransitable;
        agua.Init(&sector, 1, 0);
        // This floor does not get the walkable flag, yet a driving click on it still gives
        // V_CONDUCE_A_PUNTO, while a swimming click gives V_NADA_A_PUNTO.
        agua.tipoSuelo = 4;
        // Given neither the walkable flag nor the water's tipoSuelo, so a swimming click here
        // finds no floor to swim to or climb out on.
        roca.Init(&sector, 2, 0);
        comando.interfaz = &estado;
        comando.motor = &motor;
        // The ally table is global and outlives the fixture, so this entry must be cleared in
        // TearDown or it would point at a destroyed character.
        RegistroAliados[1].bicho = &comando;
        info.poligono = &suelo;
        // The three coordinates differ so that a test can tell which one an order carries at a
        // given offset: 200 can only be the second.
        info.mundo[0] = 100, info.mundo[1] = 200, info.mundo[2] = 5;
    }
    void TearDown() override {
        ClearRegistroAliados();
        // Members are destroyed in reverse order of declaration, so estado and motor go before
        // comando; with both pointers null its destructor cannot reach them.
        comando.interfaz = nullptr;
        comando.motor = nullptr;
        g_SupraInterfaz = anterior;
    }
    // The type of the one order the click gave; 0 for none.
    int32_t Clic(AccionInterfaz& a, uint32_t codigo, Bicho* dueno) {
        // Emptying both lists first ties whatever is found afterwards to this click, and not to an
        // earlier row of a table.
        panel.recibidas.clear();
        panel.solturas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        // The message carries the address of the shared info, so a test sets the entity, floor and
        // projection there before calling Clic.
        m.info = &info;
        a.OnRaton(m, dueno);
        // Two orders from one click would be hidden by the return value, which looks at the last
        // one alone, so the count is checked here.
        EXPECT_LE(panel.recibidas.size(), 1u);
        return panel.recibidas.empty() ? 0 : panel.recibidas.back().tipo;
    }
    // The pointer on screen 40 pixels above (arriba) or below the character.
    void PunteroRespectoA(const GEProyeccion& p, bool arriba) {
        // Projects the character's position and shifts it vertically, so comando.pos must be set
        // beforehand. The projection is kept by address in info and has to outlive the calls that
        // read it.
        Vec2 s;
        p.Proyecta(s, Vec3{comando.pos[0], comando.pos[1], comando.pos[2]});
        info.proyeccion = &p;
        info.pantalla[0] = s.x;
        // Screen y grows downwards, so above is a smaller value: a character projected at y = 300
        // gets the pointer at 260 or at 340.
        info.pantalla[1] = arriba ? s.y - 40 : s.y + 40;
    }
};

} // namespace

// Codes 514 and 520 both drive to the point and differ in the order's valor, 0 or 1. Code 518
// stops even with no floor under the pointer, and 516 gives nothing.
TEST_F(AccionesDesplazarMirar, ConducirAPuntoYParar) {
    AIConducir a;
    ASSERT_EQ(a.Init(), 0);
    Bicho vehiculo{"CAMION"};
    info.bicho = &vehiculo; // never a target: the click still drives
    struct Caso {
        uint32_t codigo;
        PoligonoSuelo* pol;
        int32_t esperado, modificador;
    } casos[] = {
        {514, &suelo, V_CONDUCE_A_PUNTO, 0},   {520, &suelo, V_CONDUCE_A_PUNTO, 1},
        {514, &agua, V_CONDUCE_A_PUNTO, 0},    {514, nullptr, 0, 0},
        {518, nullptr, V_DEJA_DE_CONDUCIR, 0}, {516, &suelo, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.codigo);
        info.poligono = c.pol;
        // This has to stop the test on a mismatch: the lines below call back(), which is undefined
        // on an empty vector.
        ASSERT_EQ(Clic(a, c.codigo, &comando), c.esperado);
        // Rows that expect no order leave both lists empty, so there is nothing to read back.
        if (!c.esperado) continue;
        EXPECT_EQ(panel.recibidas.back().valor, c.modificador);
        EXPECT_EQ(panel.solturas.back(), 0);
    }
    info.poligono = &suelo;
    ASSERT_EQ(Clic(a, 514, &comando), V_CONDUCE_A_PUNTO);
    // The point is stored as floats from offset 0, four bytes each, with the floor's reference
    // after them at 12; offset 4 is therefore mundo[1], 200.
    EXPECT_FLOAT_EQ(panel.recibidas.back().GetFloat(4), 200);
    EXPECT_EQ(panel.recibidas.back().GetRef<PoligonoSuelo>(12), &suelo);
    // Without an owner even the stop is not given, although the same code with an owner and no
    // floor gives one.
    EXPECT_EQ(Clic(a, 518, nullptr), 0);
}

TEST_F(AccionesDesplazarMirar, ConducirCursorYBotonDerechoDelConductor) {
    AIConducir a;
    ASSERT_EQ(a.Init(), 0);
    EXPECT_EQ(a.GetCursor(info, &comando), 13);
    EXPECT_EQ(a.GetCursor(info, nullptr), 13);
    Bicho vehiculo{"GLOBO"};
    Habitaculo hab;
    vehiculo.habitaculo = &hab;
    comando.dentroDe = &vehiculo;
    // Being inside a host is not enough to change the cursor: its compartment must be a balloon
    // or, as below, carry the right capability.
    EXPECT_EQ(a.GetCursor(info, &comando), 13);
    hab.tipo = HAB_GLOBO;
    EXPECT_EQ(a.GetCursor(info, &comando), IndiceCursor("CondVA0"));
    hab.tipo = HAB_CAMION;
    // The truck gets CondVA0 with bit 5 of its capabilities set; the balloon got it by its kind,
    // before this bit was set.
    hab.capacidades = 1u << 5;
    EXPECT_EQ(a.GetCursor(info, &comando), IndiceCursor("CondVA0"));

    // The right button disarms only while the owner sits at the wheel.
    EXPECT_FALSE(a.TerminaConBotonDerecho(&comando));
    OcupanteHabitaculo ocupante;
    hab.cargado = 1;
    hab.numPlazas = 1;
    hab.plazas.resize(1);
    hab.plazas[0].conduciendo = 1;
    hab.plazas[0].ocupante = &ocupante;
    Bicho otro{"ESPIA"};
    ocupante.bicho = &otro;
    // A driver's seat that is taken does not count by itself: its occupant must be the owner, and
    // here another character sits in it.
    EXPECT_FALSE(a.TerminaConBotonDerecho(&comando));
    ocupante.bicho = &comando;
    EXPECT_TRUE(a.TerminaConBotonDerecho(&comando));
    // ocupante is declared after hab and so destroyed before it; the seat must let go of it first.
    hab.plazas[0].ocupante = nullptr;
    hab.cargado = 0;
    // The character belongs to the fixture and outlives this test's vehicle, so the link to it
    // must be cut.
    comando.dentroDe = nullptr;
}

// The record opens with the initialised byte, which puts the values that follow at odd offsets:
// the cursor at 1, the driving order at 5 and the stop order at 9.
TEST_F(AccionesDesplazarMirar, ConfiguracionGuardadaTrasElByteDeInicio) {
    AIConducir c;
    ASSERT_EQ(c.Init(), 0);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    ASSERT_EQ(w.GetTamano(), 18);
    const std::vector<uint8_t> bytes(w.GetDatos(), w.GetDatos() + w.GetTamano());
    EXPECT_EQ(bytes[1], 13);
    EXPECT_EQ(bytes[5], V_CONDUCE_A_PUNTO);
    EXPECT_EQ(bytes[9], V_DEJA_DE_CONDUCIR);

    AIConducir leida;
    // A value that differs from the 13 set by Init, so the comparison below passes only if the
    // load really writes the cursor.
    leida.cursor = 99;
    LectorConfigAccion r(bytes);
    ASSERT_EQ(leida.Serializa(0, &r), 0);
    EXPECT_TRUE(leida.IsInicializada());
    EXPECT_EQ(leida.cursor, 13);
    EXPECT_EQ(leida.ordenParar, V_DEJA_DE_CONDUCIR);
    EXPECT_EQ(r.GetRestante(), 0);
    // A cut record fails the load.
    LectorConfigAccion corto(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10));
    // Ten bytes end just after the first byte of the stop order at offset 9. A read then asks for
    // more than is left, Read marks the error, and Serializa returns 1.
    EXPECT_EQ(leida.Serializa(0, &corto), 1);

    AIAsomarse s;
    ASSERT_EQ(s.Init(), 0);
    EXPECT_EQ(s.cursorNo, 57);
    EXPECT_EQ(s.cursorSi, 56);
    StreamGrabacionEscritura ws(64, 64);
    ASSERT_EQ(s.Serializa(1, &ws), 0);
    EXPECT_EQ(ws.GetTamano(), 9);
    // Not initialised: the byte alone.
    AIAsomarse vacia;
    StreamGrabacionEscritura wv(64, 64);
    ASSERT_EQ(vacia.Serializa(1, &wv), 0);
    EXPECT_EQ(wv.GetTamano(), 1);
}

// The motor's state picks the pair of orders and the pointer's height picks one of the two. The
// motor's ladder stays null here and the ladder orders still come, unlike the pause in the next
// test, which looks at it.
TEST_F(AccionesDesplazarMirar, EscalarArribaOAbajoSegunElPuntero) {
    AIEscalar a;
    GEProyeccion p;
    ASSERT_EQ(p.Init(0, ANGULO_40, Vec3{}), 0);
    comando.pos[0] = 50, comando.pos[1] = 60, comando.pos[2] = 30;
    struct Caso {
        uint32_t estado;
        bool arriba;
        int32_t esperado;
    } casos[] = {
        {FST_ESCALANDO, true, V_SUBE_ESCALA},
        {FST_ESCALANDO, false, V_BAJA_ESCALA},
        {FST_TREPANDO, true, V_SUBE_POSTE},
        {FST_TREPANDO, false, V_BAJA_POSTE},
        {FST_ESCALANDO_MURO, true, V_SUBE_MURO},
        {FST_ESCALANDO_MURO, false, V_BAJA_MURO},
        {FST_TREPANDO_GARFIO, true, V_SUBE_GARFIO},
        {FST_TREPANDO_GARFIO, false, V_BAJA_GARFIO},
        // In a compartment without host, or walking: nothing.
        {FST_ENHABITACULO, true, 0},
        {FST_ANDANDO, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estado << " " << c.arriba);
        comando.tipoMotor = c.estado;
        PunteroRespectoA(p, c.arriba);
        EXPECT_EQ(Clic(a, 514, &comando), c.esperado);
        // The cursor depends on the pointer's height alone in these rows: it shows an arrow even
        // for the last two states, where the click gives no order.
        EXPECT_EQ(a.GetCursor(info, &comando), IndiceCursor(c.arriba ? "Arriba" : "Abajo"));
    }
    comando.tipoMotor = FST_ESCALANDO;
    PunteroRespectoA(p, true);
    ASSERT_EQ(Clic(a, 520, &comando), V_SUBE_ESCALA);
    EXPECT_EQ(panel.recibidas.back().valor, 1);

    // Riding a lift: up and down by the pointer; any other host gives nothing.
    Bicho ascensor{"ASCENSOR"};
    Habitaculo hab;
    hab.tipo = HAB_ASCENSOR;
    ascensor.habitaculo = &hab;
    comando.dentroDe = &ascensor;
    comando.tipoMotor = FST_ENHABITACULO;
    // The pointer is still above the character from the double-code click before, so the first
    // click goes up. The lift has no record yet, which leaves the choice to the pointer.
    EXPECT_EQ(Clic(a, 514, &comando), V_SUBE_ASCENSOR);
    PunteroRespectoA(p, false);
    EXPECT_EQ(Clic(a, 514, &comando), V_BAJA_ASCENSOR);
    hab.tipo = HAB_CAMION;
    EXPECT_EQ(Clic(a, 514, &comando), 0);

    // The lift's record: one way only goes that way wherever the pointer is, both ways by the
    // pointer; a moving lift shows no cursor.
    hab.tipo = HAB_ASCENSOR;
    DatosAscensor registro;
    ascensor.datosTipo = &registro;
    ascensor.tipo = ComporAscensor::kTipoInterescenarios;
    // The pointer is placed relative to the character. With the lift at the same position, above
    // or below means the same for both.
    ascensor.pos[0] = comando.pos[0], ascensor.pos[1] = comando.pos[1], ascensor.pos[2] = comando.pos[2];
    // Order and cursor are expected apart because they can differ. With neither way allowed and
    // the pointer below, the click goes down while the cursor points up; a moving lift hides the
    // cursor, yet its click still gives an order.
    struct CasoAscensor {
        uint8_t moviendose, sube, baja;
        bool arriba;
        int32_t orden, cursor;
    } casosAscensor[] = {
        {0, 1, 0, false, V_SUBE_ASCENSOR, IndiceCursor("Arriba")},
        {0, 0, 1, true, V_BAJA_ASCENSOR, IndiceCursor("Abajo")},
        {0, 1, 1, true, V_SUBE_ASCENSOR, IndiceCursor("Arriba")},
        {0, 1, 1, false, V_BAJA_ASCENSOR, IndiceCursor("Abajo")},
        {0, 0, 0, false, V_BAJA_ASCENSOR, IndiceCursor("Arriba")},
        {1, 0, 0, true, V_SUBE_ASCENSOR, 0},
    };
    for (const CasoAscensor& c : casosAscensor) {
        SCOPED_TRACE(testing::Message() << int(c.moviendose) << int(c.sube) << int(c.baja) << c.arriba);
        registro.moviendose = c.moviendose, registro.puedeSubir = c.sube, registro.puedeBajar = c.baja;
        PunteroRespectoA(p, c.arriba);
        EXPECT_EQ(Clic(a, 514, &comando), c.orden);
        EXPECT_EQ(a.GetCursor(info, &comando), c.cursor);
    }
    // A host of another kind keeps the record unread: by the pointer.
    ascensor.tipo = TPB_VEHICULO;
    // The record now allows only up. With the pointer below, an order to go down shows that the
    // record was not consulted.
    registro.puedeSubir = 1, registro.puedeBajar = 0;
    PunteroRespectoA(p, false);
    EXPECT_EQ(Clic(a, 514, &comando), V_BAJA_ASCENSOR);
    // registro is declared after ascensor and is destroyed first, so the lift must not keep its
    // address.
    ascensor.datosTipo = nullptr;
    comando.dentroDe = nullptr;

    // No projection or no floor: no cursor.
    info.proyeccion = nullptr;
    EXPECT_EQ(a.GetCursor(info, &comando), 0);
    // The projection is put back so that the missing floor is the only reason left for the cursor
    // to be 0.
    info.proyeccion = &p;
    info.poligono = nullptr;
    EXPECT_EQ(a.GetCursor(info, &comando), 0);
}

// The pause asks the motor for its ladder: in the same climbing state, a ladder gives
// V_PAUSA_ESCALADA and none gives the pole's pause. The hook has a pause of its own.
TEST_F(AccionesDesplazarMirar, EscalarPausaYMotorNoSeleccionable) {
    AIEscalar a;
    Bicho escala{"ESCALA"};
    struct Caso {
        uint32_t estado;
        bool conEscala;
        int32_t esperado;
    } casos[] = {
        {FST_ESCALANDO, true, V_PAUSA_ESCALADA},
        {FST_ESCALANDO, false, V_PAUSA_ESCALADA_POSTE},
        {FST_TREPANDO_GARFIO, false, V_PAUSA_ESCALADA_GARFIO},
        {FST_TREPANDO, false, V_PAUSA_ESCALADA_POSTE},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        comando.tipoMotor = c.estado;
        motor.escala = c.conEscala ? &escala : nullptr;
        EXPECT_EQ(Clic(a, 518, &comando), c.esperado);
    }
    // The motor's non-selectable activity swallows every click.
    motor.seleccionable = false;
    // The character is still in the last row's state, where this same code gave a pause a moment
    // ago; only the motor's answer has changed.
    EXPECT_EQ(Clic(a, 518, &comando), 0);
    EXPECT_EQ(Clic(a, 514, &comando), 0);
    EXPECT_EQ(Clic(a, 518, nullptr), 0);
}

// The floor under the pointer decides: water swims to the point, walkable ground leaves the water
// there, and a floor that is neither gives nothing. Stopping needs no floor.
TEST_F(AccionesDesplazarMirar, NadarAPuntoOSalirDelAgua) {
    AINadarAPunto a;
    struct Caso {
        uint32_t codigo;
        PoligonoSuelo* pol;
        int32_t esperado;
    } casos[] = {
        {514, &agua, V_NADA_A_PUNTO},
        {520, &suelo, V_SAL_DEL_AGUA_EN_PUNTO},
        {514, &roca, 0},
        {514, nullptr, 0},
        {518, nullptr, V_PARA_NADAR},
        {517, &agua, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        info.poligono = c.pol;
        EXPECT_EQ(Clic(a, c.codigo, &comando), c.esperado);
    }
    info.poligono = &suelo;
    ASSERT_EQ(Clic(a, 520, &comando), V_SAL_DEL_AGUA_EN_PUNTO);
    EXPECT_EQ(panel.recibidas.back().valor, 1);
    EXPECT_EQ(panel.recibidas.back().GetRef<PoligonoSuelo>(12), &suelo);
    // Over land the action returns no cursor of its own, although the click there does give an
    // order.
    EXPECT_EQ(a.GetCursor(info, &comando), 0);
    info.poligono = &agua;
    EXPECT_EQ(a.GetCursor(info, &comando), IndiceCursor("Nadar0"));
    EXPECT_EQ(Clic(a, 514, nullptr), 0);
}

// The pointer at (90, 40) is over the rock. The nearest walkable point is on the shared edge at
// (100, 40), and the order goes 12 units further inside, to (112, 40).
TEST_F(AccionesDesplazarMirar, NadarAPuntoSueloCercanoDesdeTierraNoTransitable) {
    // A rock 0..100 that is not walkable beside walkable ground 100..200 at height 10.
    auto t = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0\n"
                               "POLIGONO 1 4 5 2 ALTURA 10 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    PoligonoSuelo* piedra = t->GetSector(0)->GetPoligono(0);
    PoligonoSuelo* tierra = t->GetSector(0)->GetPoligono(1);
    AINadarAPunto a;
    info.poligono = piedra;
    info.mundo[0] = 90, info.mundo[1] = 40, info.mundo[2] = 0;
    ASSERT_EQ(Clic(a, 520, &comando), V_SAL_DEL_AGUA_EN_PUNTO);
    // This reference points into panel.recibidas, which the next Clic empties, so o may not be
    // read after that call.
    const Orden& o = panel.recibidas.back();
    EXPECT_EQ(o.valor, 1);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), tierra);
    EXPECT_NEAR(o.GetFloat(0), 112, 1e-4);
    EXPECT_NEAR(o.GetFloat(4), 40, 1e-4);
    // The height comes from the floor chosen as destination, 10, and not from the pointer's own 0.
    EXPECT_EQ(o.GetFloat(8), 10);
    // Nothing walkable beside it: no order.
    tierra->flags = 0;
    EXPECT_EQ(Clic(a, 514, &comando), 0);
}

// The target's type chooses the family of orders, and for a window the owner's motor state refines
// it. On a ladder or a hook the motor must also name the object held, or the result is 0.
TEST_F(AccionesDesplazarMirar, ExaminarOrdenPorTipoYEstado) {
    Bicho escala{"ESCALA"}, gancho{"GANCHO"};
    struct Caso {
        uint32_t tipo, estado;
        Bicho* escalaMotor;
        Bicho* ganchoMotor;
        int32_t esperado;
    } casos[] = {
        {TPB_VENTANA, FST_ANDANDO, nullptr, nullptr, V_ASOMATE_A_TRANSFER},
        {TPB_VENTANA, FST_ESCALANDO, &escala, nullptr, V_MIRAR_POR_VENTANA_DESDE_ESCALA},
        {TPB_VENTANA, FST_ESCALANDO, nullptr, nullptr, 0},
        {TPB_VENTANA, FST_PASANDO_CABLE, nullptr, nullptr, V_ASOMATE_A_TRANSFER_EN_CABLE},
        {TPB_VENTANA, FST_ENFACHADA, nullptr, nullptr, V_ASOMATE_A_TRANSFER_EN_PARED},
        {TPB_VENTANA, FST_CAMBIANDO_DE_FACHADA, nullptr, nullptr, V_ASOMATE_A_TRANSFER_EN_PARED},
        {TPB_VENTANA, FST_TREPANDO_GARFIO, nullptr, &gancho, V_MIRAR_POR_VENTANA_DESDE_GARFIO},
        {TPB_VENTANA, FST_TREPANDO_GARFIO, nullptr, nullptr, 0},
        {TPB_PUERTA, FST_ANDANDO, nullptr, nullptr, V_ASOMATE_A_TRANSFER},
        {TPB_ACCESOESCALA, FST_ANDANDO, nullptr, nullptr, V_ASOMATE_A_TRANSFER},
        {TPB_ESCALA, FST_ANDANDO, nullptr, nullptr, V_ASOMATE_A_ESCALA},
        {FindTipoBichoNombre("TPB_INTERRUPTOR"), FST_ANDANDO, nullptr, nullptr, V_EXAMINA_INTERRUPTOR},
        {TPB_SOLDADO, FST_ANDANDO, nullptr, nullptr, V_EXAMINA_BICHO},
    };
    Bicho objetivo{"OBJETIVO"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.estado);
        objetivo.tipo = c.tipo;
        comando.tipoMotor = c.estado;
        motor.escala = c.escalaMotor;
        motor.gancho = c.ganchoMotor;
        EXPECT_EQ(AIExaminar::GetOrden(&objetivo, &comando), c.esperado);
    }
    // A soldier the interface does not select is not examined.
    objetivo.tipo = TPB_SOLDADO;
    objetivo.noSeleccionable = 1;
    // The same type and walking state gave V_EXAMINA_BICHO in the last row, so the refusal comes
    // from noSeleccionable.
    EXPECT_EQ(AIExaminar::GetOrden(&objetivo, &comando), 0);
}

TEST_F(AccionesDesplazarMirar, ExaminarObjetivoCursorYClics) {
    AIExaminar a;
    Bicho soldado{"SOLDADO"}, caja{"CAJA"}, mochila{"MOCHILA"};
    soldado.tipo = TPB_SOLDADO;
    soldado.bando = BANDO_ALEMAN;
    caja.tipo = FindTipoBichoNombre("TPB_CAJA");
    caja.bando = BANDO_NEUTRAL;
    // Neither examinable nor always examinable: nothing to examine, the click walks.
    info.bicho = &soldado;
    EXPECT_FALSE(a.IsAplicable(&soldado, &comando));
    EXPECT_EQ(a.GetCursor(info, &comando), IndiceCursor("NExam"));
    comando.tipoMotor = FST_ANDANDO;
    EXPECT_EQ(Clic(a, 514, &comando), V_VETE_A_PUNTO);
    comando.tipoMotor = FST_TUMBADO;
    // With nothing to examine the click falls back to walking, but only in a state that allows it:
    // lying down gives no order at all.
    EXPECT_EQ(Clic(a, 514, &comando), 0);

    // Bit 5 makes both targets examinable with no further condition; bit 4, set on the backpack
    // below, still asks for the grids.
    soldado.flagsA = 1u << 5;
    caja.flagsA = 1u << 5;
    EXPECT_FALSE(a.IsAplicable(&comando, &comando)) << "never itself";
    EXPECT_EQ(a.GetCursor(info, &comando), IndiceCursor("EMuerto"));
    ASSERT_EQ(Clic(a, 520, &comando), V_EXAMINA_BICHO);
    EXPECT_EQ(panel.recibidas.back().GetRef<Bicho>(0), &soldado);
    EXPECT_EQ(panel.recibidas.back().valor, 1);
    info.bicho = &caja;
    EXPECT_EQ(a.GetCursor(info, &comando), IndiceCursor("ECaja"));
    // The box cursor depends on the side as well as the type: the same box shows ECaja while
    // neutral and EMuerto once allied.
    caja.bando = BANDO_ALIADO;
    EXPECT_EQ(a.GetCursor(info, &comando), IndiceCursor("EMuerto"));

    // An examinable backpack needs grids on both sides and no bar.
    CuadriculaMochila rejillaMochila, rejillaComando;
    mochila.flagsA = 1u << 4;
    EXPECT_FALSE(a.IsAplicable(&mochila, &comando));
    mochila.cuadricula = &rejillaMochila;
    comando.cuadricula = &rejillaComando;
    EXPECT_TRUE(a.IsAplicable(&mochila, &comando));
    // Both grids are still in place, so bit 25 alone turns the backpack from a valid target into a
    // refused one.
    mochila.flagsEstado = 1u << 25;
    EXPECT_FALSE(a.IsAplicable(&mochila, &comando));
    // The grids are locals declared after mochila, and comando outlives them both, so neither may
    // keep their address.
    mochila.cuadricula = comando.cuadricula = nullptr;

    // The facade target only while hanging on it.
    AreaFachada area;
    area.tipo = AreaFachada::kTipo;
    comando.tipoMotor = FST_ENFACHADA;
    EXPECT_TRUE(a.TestObjetivo(&area, &comando));
    comando.tipoMotor = FST_ANDANDO;
    EXPECT_FALSE(a.TestObjetivo(&area, &comando));
    EXPECT_TRUE(a.AceptaClicEnAliado());
}

// Two separate answers to the right button. The order depends on the motor state and, for
// examining on foot, on whether the owner moves; the action is disarmed only when the owner is
// still, so stopping a walk keeps it armed.
TEST_F(AccionesDesplazarMirar, ExaminarYAsomarseBotonDerecho) {
    AIExaminar ex;
    AIAsomarse as;
    ASSERT_EQ(as.Init(), 0);
    Bicho escala{"ESCALA"};
    constexpr uint32_t kMoviendose = 1u << 7;
    struct Caso {
        uint32_t estado, situacion;
        Bicho* escalaMotor;
        int32_t examinar, asomarse;
        bool terminaDerecho;
    } casos[] = {
        {FST_ANDANDO, 0, nullptr, V_DEJA_DE_EXAMINAR, V_DEJA_DE_IR, true},
        {FST_ANDANDO, kMoviendose, nullptr, V_DEJA_DE_IR, V_DEJA_DE_IR, false},
        // On a ladder with the motor on it: a stop, not the end of the look.
        {FST_ESCALANDO, 0, &escala, V_DEJA_DE_IR, V_DEJA_DE_IR, true},
        {FST_ENFACHADA, 0, nullptr, V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED, V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED,
         true},
        {FST_CAMBIANDO_DE_FACHADA, kMoviendose, nullptr, V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED,
         V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estado << " " << c.situacion);
        comando.tipoMotor = c.estado;
        // This is the fixture's interface record, which the actions reach through
        // comando.interfaz, and not the row's field of the same name.
        estado.p.flagsSituacion = c.situacion;
        motor.escala = c.escalaMotor;
        EXPECT_EQ(Clic(ex, 518, &comando), c.examinar);
        EXPECT_EQ(Clic(as, 518, &comando), c.asomarse);
        EXPECT_EQ(ex.TerminaConBotonDerecho(&comando), c.terminaDerecho);
        EXPECT_EQ(as.TerminaConBotonDerecho(&comando), c.terminaDerecho);
    }
    // Without an owner the action ends but gives no order, since there is nobody to receive it.
    EXPECT_TRUE(ex.TerminaConBotonDerecho(nullptr));
    EXPECT_EQ(Clic(ex, 518, nullptr), 0);
}

TEST_F(AccionesDesplazarMirar, AsomarseSinPasoAndaSalvoEnFachada) {
    AIAsomarse a;
    ASSERT_EQ(a.Init(), 0);
    Bicho puerta{"PUERTA"};
    puerta.tipo = TPB_PUERTA;
    info.bicho = &puerta;
    // A door the character may not use: not a target; the click walks.
    EXPECT_FALSE(a.IsAplicable(&puerta, &comando));
    // 57 is the cursorNo set by Init, the one shown when the entity under the pointer is no
    // target.
    EXPECT_EQ(a.GetCursor(info, &comando), 57);
    comando.tipoMotor = FST_ANDANDO;
    EXPECT_EQ(Clic(a, 514, &comando), V_VETE_A_PUNTO);
    EXPECT_FLOAT_EQ(panel.recibidas.back().GetFloat(0), 100);
    comando.tipoMotor = FST_ENFACHADA;
    // On a facade, or while changing from one to another, the fallback to walking is dropped and
    // the click does nothing.
    EXPECT_EQ(Clic(a, 514, &comando), 0);
    comando.tipoMotor = FST_CAMBIANDO_DE_FACHADA;
    EXPECT_EQ(Clic(a, 514, &comando), 0);
    EXPECT_FALSE(a.IsAplicable(nullptr, &comando));
    EXPECT_EQ(Clic(a, 514, nullptr), 0);
}
