// The walking actions: which order a click gives by the owner's state, its flags and what lies under
// the pointer, and the cursors they show.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesFuego.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stands in for the active sub-interface: an order routed to it is copied into the vector in
// arrival order, so a test can read exactly what a click issued.
class PanelGuardaOrdenes : public SubInterfaz {
public:
    void OnOrden(const Orden& o, int32_t) override { recibidas.push_back(o); }
    std::vector<Orden> recibidas;
};

// Each test starts with a walkable floor under the pointer at (100, 200, 5). The actions find the
// panel through the global g_SupraInterfaz, so SetUp must install the whole chain down to
// subInterfazActiva before the first click.
struct AccionesAndar : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelGuardaOrdenes panel;
    Sector sector;
    PoligonoSuelo suelo, agua;
    Bicho comando{"COMANDO"};
    EstadoInterfazUnidad estado;
    InfoPuntero info;
    EventoInput evento;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        suelo.Init(&sector, 0, 0);
        suelo.flags = PoligonoSuelo::kTransitable;
        agua.Init(&sector, 1, 0);
        // Kind 2 is the water the swimming cases click on; only the other polygon is given
        // kTransitable here.
        agua.tipoSuelo = 2;
        comando.interfaz = &estado;
        RegistroAliados[1].bicho = &comando;
        info.poligono = &suelo;
        info.mundo[0] = 100, info.mundo[1] = 200, info.mundo[2] = 5;
    }
    // Runs before the members are destroyed. Since estado is declared after comando it dies first,
    // so the character must drop its pointer here, and the global must stop pointing at supra.
    void TearDown() override {
        ClearRegistroAliados();
        comando.interfaz = nullptr;
        g_SupraInterfaz = anterior;
    }
    // The type of the one order the click gave; 0 for none.
    int32_t Clic(AccionInterfaz& a, uint32_t codigo, Bicho* dueno) {
        // Emptying the vector keeps one click's order from being read as the next one's. It also
        // invalidates any reference a test still holds to an earlier order.
        panel.recibidas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.info = &info;
        a.OnRaton(m, dueno);
        EXPECT_LE(panel.recibidas.size(), 1u);
        return panel.recibidas.empty() ? 0 : panel.recibidas.back().tipo;
    }
};

} // namespace

TEST_F(AccionesAndar, IrAPuntoSegunEstadoYBanderas) {
    AIIrAPunto a;
    // Each row is one click: 514 and 520 are the left click and double click, 518 the right
    // button. The outcome depends on state and situation bits together: stuck to a wall, 518 gives
    // V_DESPEGATE_DE_PARED with 0x80 set but V_DEJA_DE_IR without it. Carrying something over
    // water gives a walk, not a swim, even though swimming is allowed.
    struct Caso {
        uint32_t estadoFisico;
        uint32_t situacion;
        uint32_t codigo;
        bool enAgua;
        int32_t esperado;
    } casos[] = {
        {FST_ANDANDO, 0, 514, false, V_VETE_A_PUNTO},
        {FST_AGACHADO, 0, 520, false, V_VETE_A_PUNTO},
        {FST_ANDANDO, 0, 515, false, 0},
        {FST_ANDANDO, 0, 518, false, V_DEJA_DE_IR},
        {FST_ANDANDO, 0, 514, true, V_NADA_A_PUNTO},
        {FST_LLEVANDO_ALGO, 0, 514, true, V_VETE_A_PUNTO},
        {FST_PEGADO_PARED, 0, 514, false, V_DESPEGATE_DE_PARED},
        {FST_PEGADO_PARED, 0x80, 518, false, V_DESPEGATE_DE_PARED},
        {FST_PEGADO_PARED, 0, 518, false, V_DEJA_DE_IR},
        {FST_ANDANDO, 1u << 12, 518, false, V_DEJA_DE_APUNTAR_POR_TRANSFER},
        {FST_ANDANDO, 1u << 9, 518, false, V_DEJA_DE_ASOMARTE},
        {FST_ANDANDO, 1u << 31, 518, false, V_DEJA_DE_ASOMARTE},
        {FST_PASANDO_CANALON, 0, 518, false, V_DEJA_CANALON},
        {FST_ANDANDO, 1u << 19, 518, false, V_SAL_DEL_HOYO},
        // Falling, vaulting, climbing up and the states that do not walk: nothing.
        {FST_CAYENDO, 0, 518, false, 0},
        {FST_SALTANDO_VALLA, 0, 514, false, 0},
        {FST_ENCARAMANDOSE, 0, 518, false, 0},
        {FST_ESCALANDO, 0, 514, false, 0},
        {FST_NADANDO, 0, 514, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estadoFisico << " " << c.situacion << " " << c.codigo);
        comando.tipoMotor = c.estadoFisico;
        // Overwritten, not or-ed, so a situation bit from one row cannot leak into the next.
        estado.p.flagsSituacion = c.situacion;
        estado.p.flagsModos = 0x4; // may swim
        info.poligono = c.enAgua ? &agua : &suelo;
        EXPECT_EQ(Clic(a, c.codigo, &comando), c.esperado);
    }
    // The located point and polygon; a double click is modifier 1.
    comando.tipoMotor = FST_ANDANDO;
    estado.p.flagsSituacion = 0;
    info.poligono = &suelo;
    // Fatal on failure, because back() on an empty vector would be undefined.
    ASSERT_EQ(Clic(a, 514, &comando), V_VETE_A_PUNTO);
    // Valid only until the next Clic clears the vector, so its parameters are checked first: x, y
    // and z at offsets 0, 4 and 8, the polygon at 12.
    const Orden& o = panel.recibidas.back();
    EXPECT_EQ(o.valor, 0);
    EXPECT_FLOAT_EQ(o.GetFloat(0), 100);
    EXPECT_FLOAT_EQ(o.GetFloat(4), 200);
    EXPECT_FLOAT_EQ(o.GetFloat(8), 5);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &suelo);
    ASSERT_EQ(Clic(a, 520, &comando), V_VETE_A_PUNTO);
    EXPECT_EQ(panel.recibidas.back().valor, 1);
    // No floor under the pointer: no walk; no owner: nothing at all.
    info.poligono = nullptr;
    EXPECT_EQ(Clic(a, 514, &comando), 0);
    EXPECT_EQ(Clic(a, 518, nullptr), 0);
    // A character using a passage gives nothing.
    Bicho puerta{"PUERTA"};
    // The same standing character answered 518 with V_DEJA_DE_IR in the table, so the passage
    // alone silences the click.
    comando.puerta = &puerta;
    EXPECT_EQ(Clic(a, 518, &comando), 0);
    // The local entity dies before the fixture's character, which must not keep pointing at it.
    comando.puerta = nullptr;
}

TEST_F(AccionesAndar, SalirDelEsconditeConAnguloSoloEnSuEscenario) {
    AIIrAPunto a;
    Bicho escondite{"BARRIL"};
    escondite.escenario = 3;
    escondite.pos[0] = 100, escondite.pos[1] = 100;
    // Leaving the hideout needs bit 18 here along with the hideout itself. The angle is only given
    // when the pointer's scenario equals the hideout's, 3 against 3; with 4 the plain order comes
    // out.
    estado.escondite = &escondite;
    estado.p.flagsSituacion = 1u << 18;
    info.escenario = 3;
    for (uint32_t codigo : {514u, 518u}) {
        SCOPED_TRACE(codigo);
        ASSERT_EQ(Clic(a, codigo, &comando), V_SAL_DEL_ESCONDITE_CON_ANGULO);
        // From (100, 100) to (100, 200): a quarter turn, within the rounding of the turn factor.
        EXPECT_NEAR(double(panel.recibidas.back().GetPalabra(0)), double(0x40000000), 64.0);
    }
    info.escenario = 4;
    EXPECT_EQ(Clic(a, 514, &comando), V_SAL_DEL_ESCONDITE);
    EXPECT_EQ(Clic(a, 518, &comando), V_SAL_DEL_ESCONDITE);
    EXPECT_EQ(a.GetCursor(info, &comando), IndiceCursor("SalEsc0"));
}

TEST_F(AccionesAndar, ParedesConBit24YRaruvuNuncaSePega) {
    AIIrAPunto a;
    // Two distinct edges share chain 5 and a third has chain 6, so the test tells "same wall" by
    // chain and not by edge address.
    AristaPoligono pared, mismaPared, otraPared;
    pared.flags = mismaPared.flags = AristaPoligono::kMuroTramo;
    pared.poligono = &suelo;
    pared.cadena = mismaPared.cadena = 5;
    otraPared.cadena = 6;
    info.arista = &pared;

    comando.tipoMotor = FST_ANDANDO;
    ASSERT_EQ(Clic(a, 514, &comando), V_PEGATE_A_PARED);
    const Orden& o = panel.recibidas.back();
    // The edge takes offset 0, which pushes the point to 4, 8 and 12 and the polygon to 16, four
    // bytes further than in a walk order.
    EXPECT_EQ(o.GetRef<AristaPoligono>(0), &pared);
    EXPECT_FLOAT_EQ(o.GetFloat(4), 100);
    EXPECT_FLOAT_EQ(o.GetFloat(12), 5);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(16), &suelo);

    comando.tipoMotor = FST_PEGADO_PARED;
    estado.paredActual = &mismaPared;
    EXPECT_EQ(Clic(a, 514, &comando), V_VES_SOBRE_PARED);
    estado.paredActual = &otraPared;
    EXPECT_EQ(Clic(a, 514, &comando), V_CAMBIA_DE_PARED);
    estado.paredActual = nullptr;

    // Without bit 24, or on a passage polygon, the click is a plain walk.
    comando.tipoMotor = FST_ANDANDO;
    pared.flags = 0;
    EXPECT_EQ(Clic(a, 514, &comando), V_VETE_A_PUNTO);
    pared.flags = AristaPoligono::kMuroTramo;
    // Bit 23 on the polygon wins over the wall flag just restored on the edge.
    suelo.flags |= 1u << 23;
    EXPECT_EQ(Clic(a, 514, &comando), V_VETE_A_PUNTO);
    EXPECT_EQ(a.GetCursor(info, &comando), IndiceCursor("Paso0"));
    suelo.flags = PoligonoSuelo::kTransitable;

    Bicho raruvu{"RARUVU"};
    // The wall is flagged and the floor is plain again, the same setup that made the first
    // character stick to it, so only the character differs.
    RegistroAliados[GetIndiceComandoToken("RARUVU")].bicho = &raruvu;
    EXPECT_EQ(Clic(a, 514, &raruvu), V_VETE_A_PUNTO);
}

TEST_F(AccionesAndar, CursoresDeIrAPunto) {
    AIIrAPunto a;
    EXPECT_EQ(a.GetCursor(info, nullptr), 0);
    EXPECT_EQ(a.GetCursor(info, &comando), 0);
    info.poligono = &agua;
    EXPECT_EQ(a.GetCursor(info, &comando), 0); // cannot swim
    estado.p.flagsModos = 0x4;
    // Zero is also what GetCursor gives when it has no special cursor, so an unknown name would
    // let the next check pass for nothing.
    EXPECT_NE(IndiceCursor("Nadar0"), 0);
    EXPECT_EQ(a.GetCursor(info, &comando), IndiceCursor("Nadar0"));
    comando.tipoMotor = FST_LLEVANDO_ALGO;
    EXPECT_EQ(a.GetCursor(info, &comando), 0);
}

TEST_F(AccionesAndar, ElPerroSoloAndaCercaDeSuDueno) {
    AIIrAPuntoPerro a;
    Bicho perro{"VAZIRI"};
    EstadoInterfazUnidad estadoPerro;
    perro.interfaz = &estadoPerro;
    info.mundo[2] = 0;
    // Without owner the dog walks as if near it.
    EXPECT_TRUE(AIIrAPuntoPerro::IsCercaDeDueno(&perro));
    EXPECT_EQ(Clic(a, 514, &perro), V_VETE_A_PUNTO);

    estadoPerro.duenoPerro = &comando;
    // The pointer is at y 200, so an owner at -101 is 301 units from it and one at -100 is exactly
    // 300. The first click is refused and the second accepted: the limit of 300 is inclusive.
    comando.pos[0] = 100, comando.pos[1] = 200 - 301;
    // The dog by its owner; the click 301 units from the owner: no order.
    perro.pos[0] = 100, perro.pos[1] = -101;
    EXPECT_EQ(Clic(a, 514, &perro), 0);
    EXPECT_EQ(a.GetCursor(info, &perro), IndiceCursor("NFlecha"));
    comando.pos[1] = 200 - 300;
    perro.pos[1] = -100;
    EXPECT_EQ(Clic(a, 520, &perro), V_VETE_A_PUNTO);
    EXPECT_EQ(panel.recibidas.back().valor, 1);
    // The dog 301 units from its owner goes back to it, modifier 1.
    perro.pos[1] = -401;
    EXPECT_FALSE(AIIrAPuntoPerro::IsCercaDeDueno(&perro));
    ASSERT_EQ(Clic(a, 514, &perro), V_VUELVE_CON_DUENO);
    EXPECT_EQ(panel.recibidas.back().valor, 1);
    EXPECT_EQ(panel.recibidas.back().GetRef<Bicho>(0), &comando);
    EXPECT_EQ(a.GetCursor(info, &perro), IndiceCursor("VolverConDueno"));
    // Swimming: the right button stops swimming.
    perro.tipoMotor = FST_NADANDO;
    EXPECT_EQ(Clic(a, 518, &perro), V_PARA_NADAR);
    // estadoPerro is declared after the dog and is destroyed before it, so the pointer is dropped
    // first.
    perro.interfaz = nullptr;
}

TEST_F(AccionesAndar, AndarDeLaChusma) {
    AIAndar a;
    ASSERT_EQ(a.Init(), 0);
    EXPECT_EQ(a.palabra, 1);
    EXPECT_EQ(Clic(a, 514, &comando), V_VETE_A_PUNTO);
    EXPECT_EQ(Clic(a, 518, &comando), V_DEJA_DE_IR);
    // This bit lives in the character's own flagsEstado, not in the situation flags the other
    // action's cases set.
    comando.flagsEstado = 1u << 19;
    EXPECT_EQ(Clic(a, 518, &comando), V_DESAPOSTATE);
    info.poligono = nullptr;
    EXPECT_EQ(Clic(a, 514, &comando), 0);

    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.Serializa(1, &w), 0);
    // One leading byte plus a four-byte palabra. Its low byte comes first, so the value 1 shows up
    // at index 1.
    ASSERT_EQ(w.GetTamano(), 5);
    EXPECT_EQ(w.GetDatos()[0], 1);
    EXPECT_EQ(w.GetDatos()[1], 1);
}
