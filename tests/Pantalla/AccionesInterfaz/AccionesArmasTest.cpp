// The knife action: its cursors over a knife target, another entity and the floor, the order each
// click gives, the right button and its saved words.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesArmas.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "comun/StreamsGrabacion.h"
#include "comun/PanelQueGuarda.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using PanelOrdenesArmas = PanelQueGuarda<SubInterfaz>;

struct AccionesArmas : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelOrdenesArmas panel;
    Sector sector;
    PoligonoSuelo suelo;
    Bicho comando{"COMANDO"}, soldado{"SOLDADO1"}, caja{"CAJA"};
    EstadoInterfazUnidad estado;
    InfoPuntero info;
    EventoInput evento;
    AIAcuchillar cuchillo;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        suelo.Init(&sector, 0, 0);
        suelo.flags = PoligonoSuelo::kTransitable;
        comando.interfaz = &estado;
        // A soldier the knife and fire take; a box only fire takes.
        soldado.flagsA = 0x2 | 0x4;
        caja.flagsA = 0x2;
        info.poligono = &suelo;
        info.mundo[0] = 730, info.mundo[1] = 150, info.mundo[2] = 0;
        ASSERT_EQ(cuchillo.Init(), 0);
    }
    void TearDown() override {
        comando.interfaz = nullptr;
        g_SupraInterfaz = anterior;
    }
    // The one order the click gave; type 0 for none.
    Orden Clic(uint32_t codigo) {
        panel.recibidas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.info = &info;
        cuchillo.OnRaton(m, &comando);
        EXPECT_LE(panel.recibidas.size(), 1u);
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
};

} // namespace

// The knife cursor (6) over a knife target only; the empty knife (5) over anything else and the
// floor. A left click on the target stabs it (the target in the first parameter), elsewhere on the
// floor walks to the point; the double click marks the order; with neither, nothing.
TEST_F(AccionesArmas, ElCuchilloApuntaAlObjetivoOAnda) {
    struct Caso {
        Bicho* bajo;
        bool suelo;
        uint32_t codigo;
        int32_t cursor, orden, modificador;
    } casos[] = {
        {&soldado, true, 514, 6, 19, 0}, {&soldado, true, 520, 6, 19, 1}, {&soldado, false, 514, 6, 19, 0},
        {&caja, true, 514, 5, 20, 0},    {nullptr, true, 514, 5, 20, 0},  {nullptr, true, 520, 5, 20, 1},
        {nullptr, false, 514, 5, 0, 0},  {&soldado, true, 516, 6, 0, 0},  {&soldado, true, 517, 6, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.bajo ? c.bajo->GetNombreToken() : "-") << " " << c.suelo << " "
                                        << c.codigo);
        info.bicho = c.bajo;
        info.poligono = c.suelo ? &suelo : nullptr;
        EXPECT_EQ(cuchillo.GetCursor(info, &comando), c.cursor);
        const Orden o = Clic(c.codigo);
        EXPECT_EQ(o.tipo, c.orden);
        if (o.tipo == 0) continue;
        EXPECT_EQ(o.valor, c.modificador);
        EXPECT_EQ(panel.solturas.back(), 0);
        if (o.tipo == 19) {
            EXPECT_EQ(o.GetRef<Bicho>(0), &soldado);
        } else {
            EXPECT_FLOAT_EQ(o.GetFloat(0), 730.0f);
            EXPECT_FLOAT_EQ(o.GetFloat(4), 150.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &suelo);
        }
    }
    EXPECT_TRUE(cuchillo.IsAplicable(&soldado, &comando));
    EXPECT_FALSE(cuchillo.IsAplicable(&caja, &comando));
    EXPECT_FALSE(cuchillo.IsAplicable(nullptr, &comando));
    EXPECT_FALSE(cuchillo.AceptaClicEnAliado());
}

// The right button stops a moving character and keeps the knife armed; a standing one gets no
// order and the knife is put away.
TEST_F(AccionesArmas, ElBotonDerechoParaOGuardaElCuchillo) {
    estado.p.flagsSituacion |= 0x80;
    EXPECT_EQ(Clic(518).tipo, 21);
    EXPECT_FALSE(cuchillo.TerminaConBotonDerecho(&comando));
    estado.p.flagsSituacion &= ~0x80u;
    EXPECT_EQ(Clic(518).tipo, 0);
    EXPECT_TRUE(cuchillo.TerminaConBotonDerecho(&comando));
}

// The initialised byte, then the mask, the two cursors, the three orders and the ally byte; a
// load clears them first and a cut record fails.
TEST_F(AccionesArmas, LaConfiguracionDelCuchilloSeGuarda) {
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(cuchillo.Serializa(1, &w), 0);
    ASSERT_EQ(w.GetTamano(), 26);
    const std::vector<uint8_t> bytes(w.GetDatos(), w.GetDatos() + w.GetTamano());
    EXPECT_EQ(bytes[0], 1);
    const uint8_t esperados[] = {4, 5, 6, 20, 19, 21};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(bytes[1 + 4 * i], esperados[i]) << i;
    EXPECT_EQ(bytes[25], 0);

    AIAcuchillar leida;
    leida.aliado = 1;
    auto r = Lector(bytes);
    ASSERT_EQ(leida.Serializa(0, r.get()), 0);
    EXPECT_EQ(leida.mascaraObjetivo, 4u);
    EXPECT_EQ(leida.cursorSi, 6);
    EXPECT_EQ(leida.ordenObjetivo, 19);
    EXPECT_EQ(leida.aliado, 0);
    EXPECT_EQ(r->GetRestante(), 0);
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12));
    EXPECT_EQ(leida.Serializa(0, corto.get()), 1);
}
