// The look-through action: where each passage's other side lies, and the events the looked-at
// entity receives from its clicks.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesMirar.h"
#include "Sonido/EventoInput.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// An entity that notes the events it receives.
class BichoQueOye : public Bicho {
public:
    using Bicho::Bicho;
    void NotifyEvento(int32_t evento, intptr_t) override { oidos.push_back(evento); }
    std::vector<int32_t> oidos;
};

struct MirarDestino : ::testing::Test {
    AIMirarDestino mirar;
    Sector lejano;
    PoligonoSuelo alla;
    InfoPuntero info;
    EventoInput evento;

    void SetUp() override {
        ASSERT_EQ(mirar.Init(), 0);
        lejano.indice = 3;
        alla.Init(&lejano, 0, 0);
    }
    void Clic(uint32_t codigo) {
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.info = &info;
        mirar.OnRaton(m, nullptr);
    }
};

} // namespace

// Any entity and any area is a target, a click on an ally is the action's, and the cursor is
// always the same whatever lies under the pointer.
TEST_F(MirarDestino, TodoEsObjetivoConElMismoCursor) {
    Bicho aliado{"COMANDO"};
    EXPECT_TRUE(mirar.IsAplicable(&aliado, nullptr));
    EXPECT_TRUE(mirar.TestObjetivo(nullptr, nullptr));
    EXPECT_TRUE(mirar.AceptaClicEnAliado());
    EXPECT_EQ(mirar.GetCursor(info, nullptr), IndiceCursor("Sensi1"));
    info.bicho = &aliado;
    EXPECT_EQ(mirar.GetCursor(info, &aliado), IndiceCursor("Sensi1"));
    // Nothing saved beyond the initialised byte.
    StreamGrabacionEscritura w(8, 8);
    ASSERT_EQ(mirar.Serializa(1, &w), 0);
    EXPECT_EQ(w.GetTamano(), 1);
}

// A left click tells the entity under the pointer, or the one a dummy stands for, that it is looked
// at; the right button's release that it no longer is; other buttons say nothing.
TEST_F(MirarDestino, ElMiradoRecibeSusEventos) {
    BichoQueOye puerta{"PU_CASETA"};
    info.bicho = &puerta;
    Clic(514);
    Clic(516);
    Clic(518);
    Clic(520);
    EXPECT_EQ(puerta.oidos, (std::vector<int32_t>{135, 136}));

    BichoQueOye representado{"SOLDADO1"};
    Dummy dummy;
    dummy.bicho = &representado;
    info.bicho = nullptr;
    info.dummy = &dummy;
    Clic(514);
    EXPECT_EQ(representado.oidos, (std::vector<int32_t>{135}));
    dummy.bicho = nullptr;
    // A bare floor with no passage nor water, and no pointer record: nothing.
    info.dummy = nullptr;
    info.poligono = &alla;
    Clic(514);
    MensajeRaton sinInfo;
    sinInfo.evento = &evento;
    mirar.OnRaton(sinInfo, nullptr);
}

// The far side of each passage: a window's or door's record point and scenario, the angle turned
// back by the heading and half a turn; a ladder's second exit, else its first; a ladder access's
// ladder. No record, no exit, a negative scenario or another kind of entity give nothing.
TEST_F(MirarDestino, ElOtroLadoDeCadaPaso) {
    Bicho ventana{"VENTANA1"}, puerta{"PUERTA1"}, escala{"ESCALA1"}, acceso{"ACCESO1"}, caja{"CAJA1"};
    DatosVentana dv;
    dv.pos[0] = 10, dv.pos[1] = 20, dv.pos[2] = 30;
    dv.escenario = 2;
    dv.angulo = 0x40000000u;
    ventana.tipo = TPB_VENTANA;
    ventana.angulo = 0x10000000u;
    ventana.datosTipo = &dv;
    DatosPuerta dp;
    dp.pos[0] = 5;
    dp.escenario = 4;
    dp.angulo = 0;
    puerta.tipo = TPB_PUERTA;
    puerta.datosTipo = &dp;
    RegistroEscala re;
    escala.tipo = TPB_ESCALA;
    escala.datosTipo = re.GetDatos();
    RegistroAccesoEscala ra;
    ra.angulo = 77;
    acceso.tipo = TPB_ACCESOESCALA;
    acceso.datosTipo = &ra;
    caja.tipo = TPB_CAJA;
    caja.datosTipo = &dp;

    float p[3] = {};
    int32_t escenario = -9;
    uint32_t angulo = 0;
    ASSERT_TRUE(AIMirarDestino::GetOtroLado(&ventana, p, escenario, angulo));
    EXPECT_EQ(std::vector<float>(p, p + 3), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(escenario, 2);
    EXPECT_EQ(angulo, 0x40000000u - 0x10000000u - 0x80000000u);
    ASSERT_TRUE(AIMirarDestino::GetOtroLado(&puerta, p, escenario, angulo));
    EXPECT_EQ(escenario, 4);
    EXPECT_EQ(angulo, 0x80000000u);
    dp.escenario = -1;
    EXPECT_FALSE(AIMirarDestino::GetOtroLado(&puerta, p, escenario, angulo));

    // The ladder: no exit set, then the first, then both (the second wins).
    EXPECT_FALSE(AIMirarDestino::GetOtroLado(&escala, p, escenario, angulo));
    re.destinoSubida = DestinoEscala{&alla, {1, 2, 3}, 11};
    ASSERT_TRUE(AIMirarDestino::GetOtroLado(&escala, p, escenario, angulo));
    EXPECT_EQ(std::make_pair(p[0], angulo), std::make_pair(1.0f, 11u));
    EXPECT_EQ(escenario, 3);
    re.destinoBajada = DestinoEscala{&alla, {4, 5, 6}, 22};
    ASSERT_TRUE(AIMirarDestino::GetOtroLado(&escala, p, escenario, angulo));
    EXPECT_EQ(std::make_pair(p[0], angulo), std::make_pair(4.0f, 22u));

    // The access: its ladder's position and floor's scenario, its own angle.
    EXPECT_FALSE(AIMirarDestino::GetOtroLado(&acceso, p, escenario, angulo));
    ra.escala = &escala;
    escala.pos[0] = 40;
    escala.poligono = &alla;
    ASSERT_TRUE(AIMirarDestino::GetOtroLado(&acceso, p, escenario, angulo));
    EXPECT_EQ(p[0], 40.0f);
    EXPECT_EQ(escenario, 3);
    EXPECT_EQ(angulo, 77u);
    escala.poligono = nullptr;
    EXPECT_FALSE(AIMirarDestino::GetOtroLado(&acceso, p, escenario, angulo));

    EXPECT_FALSE(AIMirarDestino::GetOtroLado(&caja, p, escenario, angulo));
    ventana.datosTipo = nullptr;
    EXPECT_FALSE(AIMirarDestino::GetOtroLado(&ventana, p, escenario, angulo));
    EXPECT_FALSE(AIMirarDestino::GetOtroLado(nullptr, p, escenario, angulo));
    puerta.datosTipo = escala.datosTipo = acceso.datosTipo = caja.datosTipo = nullptr;
    ra.escala = nullptr;
}
