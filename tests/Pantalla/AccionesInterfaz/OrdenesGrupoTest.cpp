// Group orders: the table, the formation walk on real floor polygons, the act-on rules for hiding
// places, interior doors and vehicles, and the firing, driving, climbing and watching members.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesDesplazar.h"
#include "Pantalla/AccionesInterfaz/OrdenesGrupo.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The panel the group orders hand their records to.
class PanelOrdenesGrupo : public SubInterfaz {
public:
    // One order as the panel received it. The character is null when the order came through
    // OnOrden, which passes a number instead of a character.
    struct Dada {
        Bicho* bicho;
        Orden orden;
    };
    // Orders are kept in order of arrival, so a test can check who was served first as well as who
    // was served.
    void OnOrdenBicho(const Orden& o, Bicho* b) override { dadas.push_back({b, o}); }
    void OnOrden(const Orden& o, int32_t) override { dadas.push_back({nullptr, o}); }
    std::vector<Dada> dadas;
};

// A player character with its unit record and character record.
struct PersonajeGrupo {
    Bicho b;
    EstadoInterfazUnidad estado;
    Personaje personaje;
    // The character points at records inside this same object, so it must not be moved or copied:
    // the new one would still point at the old records. Groups built in a loop are therefore held
    // through unique_ptr.
    explicit PersonajeGrupo(const char* token, float x = 0, float y = 0) : b(token) {
        b.interfaz = &estado;
        b.personaje = &personaje;
        b.pos[0] = x, b.pos[1] = y;
    }
    // Members die in reverse order, so both records go before the character does. Cutting the
    // links first keeps his destructor from meeting dead records, or a floor or vehicle the test
    // has already destroyed. Other links, such as ventana and asientoConductor, must be cleared by
    // the test that sets them.
    ~PersonajeGrupo() {
        b.interfaz = nullptr;
        b.personaje = nullptr;
        b.poligono = nullptr;
        b.dentroDe = nullptr;
    }
};

// Sets up enough of the screen for a group order to run: a panel to receive the orders, the order
// table and one sloping floor. A test aims with Apunta, sends a message with Clic and checks the
// orders that come back.
class OrdenesGrupoPrueba : public ::testing::Test {
protected:
    // The test's screen and its active panel are in place before the order table is created; the
    // previous screen is kept so that TearDown can put it back.
    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        ASSERT_EQ(InitOrdenesGrupo(), 0);
        // A 400 x 400 walkable square sloping up to the east: z = 0.5 x + 10.
        llano = CargaFuenteSector("VERSION 0\nV 0 0\nV 400 0\nV 400 400\nV 0 400\n"
                                  "POLIGONO 0 1 2 3 PLANO 0.5 0 10 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(llano);
        // Points into the sectors owned by llano and is valid as long as they live.
        suelo = llano->GetSector(0)->GetPoligono(0);
    }
    void TearDown() override {
        FreeOrdenesGrupo();
        g_SupraInterfaz = anterior;
    }
    // The orders a message with the code gives to the selection.
    std::vector<PanelOrdenesGrupo::Dada> Clic(OrdenGrupo* o, uint32_t codigo, const SeleccionGrupo& sel) {
        // Dropping earlier orders makes the result belong to this message alone. The tests use 514
        // for a plain click, 520 for a double click and 518 for the right button.
        panel.dadas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        // The message points at the fixture's own event and pointer record, so a field of info
        // changed after Apunta is what the order sees.
        m.evento = &evento;
        m.info = &info;
        o->OnRaton(m, &sel);
        return panel.dadas;
    }
    void Apunta(PoligonoSuelo* p, float x, float y, Bicho* e = nullptr) {
        // Starting from a fresh record keeps a character aimed at earlier from staying the target.
        info = InfoPuntero{};
        info.poligono = p;
        // The height is read from the polygon's plane, or is 0 without a polygon. On the fixture's
        // floor, x = 200 gives 0.5 x 200 + 10 = 110.
        info.mundo[0] = x, info.mundo[1] = y, info.mundo[2] = p ? p->GetAlturaEn(x, y) : 0;
        info.bicho = e;
    }
    // Finds the first order given to this character, or null if he got none. The result points
    // into v, so it is lost once v is assigned again.
    static const PanelOrdenesGrupo::Dada* DadaA(const std::vector<PanelOrdenesGrupo::Dada>& v, const Bicho* b) {
        for (const auto& d : v)
            if (d.bicho == b) return &d;
        return nullptr;
    }

    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelOrdenesGrupo panel;
    EventoInput evento;
    InfoPuntero info;
    std::unique_ptr<TablaSectores> llano;
    PoligonoSuelo* suelo = nullptr;
};

} // namespace

TEST_F(OrdenesGrupoPrueba, TablaDeOrdenesYSusRespuestas) {
    // Valid indices run from 1 to 8; the ones just outside give null.
    EXPECT_EQ(GetOrdenGrupo(0), nullptr);
    EXPECT_EQ(GetOrdenGrupo(9), nullptr);
    struct Caso {
        uint32_t indice;
        // Worked out while the table is built: true when the entry exists and has the expected
        // class.
        bool esperado;
        bool botonDerecho;
        // Size of the parameter block alone, without the ready byte that comes before it.
        int32_t bytesParametros;
    } casos[] = {
        {1, dynamic_cast<OrdenGrupoMover*>(GetOrdenGrupo(1)) != nullptr, false, 0},
        {2, dynamic_cast<OrdenGrupoActuar*>(GetOrdenGrupo(2)) != nullptr, true, 25},
        {3, dynamic_cast<OrdenGrupoDisparar*>(GetOrdenGrupo(3)) != nullptr, true, 0},
        {4, dynamic_cast<OrdenGrupoVehiculo*>(GetOrdenGrupo(4)) != nullptr, false, 17},
        {5, dynamic_cast<OrdenGrupoEscalar*>(GetOrdenGrupo(5)) != nullptr, true, 0},
        {6, dynamic_cast<OrdenGrupoConducir*>(GetOrdenGrupo(6)) != nullptr, true, 17},
        {7, dynamic_cast<OrdenGrupoDispararPistola*>(GetOrdenGrupo(7)) != nullptr, true, 5},
        {8, dynamic_cast<OrdenGrupoVigilar*>(GetOrdenGrupo(8)) != nullptr, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        OrdenGrupo* o = GetOrdenGrupo(c.indice);
        // A missing entry makes the cast null and this false, so the test stops here before the
        // null order is used below.
        ASSERT_TRUE(c.esperado);
        EXPECT_TRUE(o->IsListo());
        EXPECT_EQ(o->TerminaConBotonDerecho(), c.botonDerecho);
        EXPECT_FALSE(o->AceptaClicEnAliado());
        // The ready byte, then the parameter block, and back.
        StreamGrabacionEscritura s(16, 16);
        ASSERT_EQ(o->Serializa(1, &s), 0);
        // Order 2 must write 1 + 25 = 26 bytes, while order 3 has no parameters and writes the
        // ready byte alone.
        EXPECT_EQ(s.GetTamano(), 1 + c.bytesParametros);
    }
    // Null stores nothing; an index beyond the table is refused.
    OrdenGrupoMover otro;
    EXPECT_EQ(SetOrdenGrupo(3, nullptr), 0);
    EXPECT_EQ(SetOrdenGrupo(9, &otro), 1);
    // A null pointer record or selection: the plain cursor, no order.
    EXPECT_EQ(GetOrdenGrupo(2)->GetCursor(nullptr, nullptr), IndiceCursor("FlechaB"));
    EXPECT_EQ(GetOrdenGrupo(6)->GetCursor(nullptr, nullptr), IndiceCursor("Conduc1"));
}

TEST_F(OrdenesGrupoPrueba, LayoutsDeFormacion) {
    // Each layout starts at n(n-1)/2; the tenth slot of ten is a place of its own.
    EXPECT_EQ(TablaFormacion[45 + 9][0], -64);
    EXPECT_EQ(TablaFormacion[45 + 9][1], 0);
    // Rows 45 to 53 are the other nine slots of ten; none may repeat the place of the tenth.
    for (int32_t k = 45; k < 54; k++) EXPECT_FALSE(TablaFormacion[k][0] == -64 && TablaFormacion[k][1] == 0) << k;
    // The layout for two starts at 2 x 1 / 2 = 1, so rows 1 and 2 put the pair 16 units to either
    // side of the point.
    EXPECT_EQ(TablaFormacion[1][0], -16);
    EXPECT_EQ(TablaFormacion[2][0], 16);
}

TEST_F(OrdenesGrupoPrueba, UnoVaAlPuntoConLaAlturaDelPoligono) {
    OrdenGrupo* mover = GetOrdenGrupo(1);
    PersonajeGrupo a("COMANDO", 50, 50);
    a.b.poligono = suelo;
    Apunta(suelo, 200, 120);
    info.mundo[2] = 0; // the pointer's height is not the floor's
    auto dadas = Clic(mover, 514, {&a.b});
    ASSERT_EQ(dadas.size(), 1u);
    const Orden& o = dadas[0].orden;
    EXPECT_EQ(o.tipo, V_VETE_A_PUNTO);
    // The order's value tells the pace: 0 here to walk, 1 after the double click below to run.
    EXPECT_EQ(o.valor, 0);
    // The destination lies in the parameter block as x at byte 0, y at 4, z at 8 and the floor
    // polygon at 12. A lone character gets the clicked point itself, with no formation offset.
    EXPECT_FLOAT_EQ(o.GetFloat(0), 200);
    EXPECT_FLOAT_EQ(o.GetFloat(4), 120);
    // 0.5 x 200 + 10 = 110, taken from the floor and not from the 0 put in the pointer record.
    EXPECT_FLOAT_EQ(o.GetFloat(8), 110);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), suelo);
    // A double click runs there.
    dadas = Clic(mover, 520, {&a.b});
    ASSERT_EQ(dadas.size(), 1u);
    EXPECT_EQ(dadas[0].orden.valor, 1);
    // Not free: no order.
    a.personaje.estadoPersonaje |= 0x100;
    EXPECT_TRUE(Clic(mover, 514, {&a.b}).empty());
}

TEST_F(OrdenesGrupoPrueba, HuecosPorDistanciaElMasLejanoPrimero) {
    OrdenGrupo* mover = GetOrdenGrupo(1);
    // Both equidistant from either slot: the farther one chooses first and takes (-16, 0).
    PersonajeGrupo cerca("COMANDO", 200, 250), lejos("ESPIA", 200, 380);
    cerca.b.poligono = lejos.b.poligono = suelo;
    // The two slots are (184, 200) and (216, 200). The near character is about 52 units from both
    // and the far one about 181, so the tie falls to the first slot in the layout.
    Apunta(suelo, 200, 200);
    auto dadas = Clic(mover, 514, {&cerca.b, &lejos.b});
    ASSERT_EQ(dadas.size(), 2u);
    // Orders come out in the order of choosing, not of selection: the far character was selected
    // second but is served first.
    EXPECT_EQ(dadas[0].bicho, &lejos.b);
    EXPECT_FLOAT_EQ(dadas[0].orden.GetFloat(0), 184);
    EXPECT_FLOAT_EQ(dadas[1].orden.GetFloat(0), 216);
    // Seven characters: two of them share (0, 20).
    std::vector<std::unique_ptr<PersonajeGrupo>> siete;
    SeleccionGrupo sel;
    for (int32_t i = 0; i < 7; i++) {
        // They stand at x = 20, 60 and so on up to 260, all on the square, so nobody is left out
        // for lack of floor.
        siete.push_back(std::make_unique<PersonajeGrupo>("COMANDO", 20.0f + 40 * float(i), 50));
        siete.back()->b.poligono = suelo;
        sel.push_back(&siete.back()->b);
    }
    dadas = Clic(mover, 514, sel);
    ASSERT_EQ(dadas.size(), 7u);
    // Counts orders for (200, 220), which is the clicked point plus the slot (0, 20).
    int32_t compartido = 0;
    for (const auto& d : dadas)
        if (d.orden.GetFloat(0) == 200 && d.orden.GetFloat(4) == 220) compartido++;
    EXPECT_EQ(compartido, 2);
}

TEST_F(OrdenesGrupoPrueba, DestinoSinSitioOParedDetienen) {
    OrdenGrupo* mover = GetOrdenGrupo(1);
    // A floor nobody may stand on, in another sector: nobody moves.
    auto cerrado = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nPOLIGONO 0 1 2 3 ALTURA 0\n");
    ASSERT_TRUE(cerrado);
    PersonajeGrupo a("COMANDO", 50, 50), b("ESPIA", 60, 50);
    // The group itself stands on walkable floor, so the refusal can come from the destination
    // alone.
    a.b.poligono = b.b.poligono = suelo;
    Apunta(cerrado->GetSector(0)->GetPoligono(0), 50, 50);
    EXPECT_TRUE(Clic(mover, 514, {&a.b, &b.b}).empty());
    // A strip nobody may cross between two floors: the slot beyond it stops at its edge.
    auto pared = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 110 0\nV 110 100\n"
                                   "V 300 0\nV 300 100\n"
                                   "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\nPOLIGONO 1 4 5 2 ALTURA 0\n"
                                   "POLIGONO 4 6 7 5 ALTURA 0 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(pared);
    PoligonoSuelo* oeste = pared->GetSector(0)->GetPoligono(0);
    PersonajeGrupo c("COMANDO", 20, 20), d("ESPIA", 20, 80), e("LADRON", 50, 10);
    c.b.poligono = d.b.poligono = e.b.poligono = oeste;
    // The point is 5 units from the east edge at x = 100, so a slot further east than that falls
    // on the strip or beyond it. The floor past the strip is walkable, which is why checking the
    // destination polygon alone would not be enough: the way to it has to be checked too.
    Apunta(oeste, 95, 50);
    auto dadas = Clic(mover, 514, {&c.b, &d.b, &e.b});
    ASSERT_EQ(dadas.size(), 3u);
    float maxX = 0;
    for (const auto& o : dadas) maxX = std::max(maxX, o.orden.GetFloat(0));
    // Some slot must lie east of the point, or the limit on the next line would prove nothing.
    EXPECT_GT(maxX, 95);
    // The edge is at 100; the half unit leaves room for how the crossing is rounded.
    EXPECT_LE(maxX, 100.5f);
}

TEST_F(OrdenesGrupoPrueba, BotonDerechoPerroYNadadores) {
    OrdenGrupo* mover = GetOrdenGrupo(1);
    PersonajeGrupo apostado("COMANDO", 10, 10), andando("ESPIA", 30, 10), perro("VAZIRI", 50, 10),
        dueno("LADRON", 70, 10);
    for (Bicho* b : {&apostado.b, &andando.b, &perro.b, &dueno.b}) b->poligono = suelo;
    // This bit is what marks him as posted, so the right button makes him leave his post where the
    // other is told to stop walking.
    apostado.b.flagsEstado |= 1u << 19;
    // Having an owner is what ties this character's orders to another's presence in the selection.
    perro.estado.duenoPerro = &dueno.b;
    Apunta(suelo, 200, 200);
    auto dadas = Clic(mover, 518, {&apostado.b, &andando.b});
    ASSERT_EQ(dadas.size(), 2u);
    EXPECT_EQ(DadaA(dadas, &apostado.b)->orden.tipo, V_DESAPOSTATE);
    EXPECT_EQ(DadaA(dadas, &andando.b)->orden.tipo, V_DEJA_DE_IR);
    // The dog moves only with its owner selected.
    dadas = Clic(mover, 514, {&andando.b, &perro.b});
    EXPECT_EQ(DadaA(dadas, &perro.b), nullptr);
    EXPECT_NE(DadaA(dadas, &andando.b), nullptr);
    dadas = Clic(mover, 514, {&dueno.b, &perro.b});
    EXPECT_NE(DadaA(dadas, &perro.b), nullptr);
    // A swimmer sent to dry floor gets out of the water there.
    andando.b.tipoMotor = FST_NADANDO;
    dadas = Clic(mover, 514, {&andando.b});
    ASSERT_EQ(dadas.size(), 1u);
    EXPECT_EQ(dadas[0].orden.tipo, V_SAL_DEL_AGUA_EN_PUNTO);
    // Cursors: passage, water, plain floor.
    PoligonoSuelo agua, paso;
    // Both polygons are bare apart from the one field that decides the cursor: floor type 4 for
    // water and this flag for a passage.
    agua.tipoSuelo = 4;
    paso.flags = 0x800000;
    const SeleccionGrupo sel{&andando.b};
    info.poligono = &paso;
    EXPECT_EQ(mover->GetCursor(&info, &sel), IndiceCursor("Paso0"));
    info.poligono = &agua;
    EXPECT_EQ(mover->GetCursor(&info, &sel), IndiceCursor("Nadar0"));
    // The last case has no polygon under the pointer at all, and gives cursor 0.
    info.poligono = nullptr;
    EXPECT_EQ(mover->GetCursor(&info, &sel), 0);
}

TEST_F(OrdenesGrupoPrueba, ActuarEsconditePuertaInteriorYVehiculo) {
    OrdenGrupo* actuar = GetOrdenGrupo(2);
    std::vector<std::unique_ptr<PersonajeGrupo>> grupo;
    SeleccionGrupo sel;
    for (int32_t i = 0; i < 5; i++) {
        grupo.push_back(std::make_unique<PersonajeGrupo>("COMANDO", 100.0f + 20 * float(i), 100));
        grupo.back()->b.poligono = suelo;
        // The same two bits are set below in flagsB of the barrel and of the door, one for each.
        grupo.back()->estado.p.flagsAcciones = 0x80000 | 0x400000;
    }
    // A hiding place with room for two and four selected: the first two hide.
    Bicho barril("BARRIL");
    DatosEscondite hueco;
    hueco.capacidad = 2;
    barril.tipo = ComporEscondite::kTipo;
    barril.datosTipo = &hueco;
    barril.flagsB = 0x80000;
    // The selection order is mixed on purpose of the check: 1 and 0 come first although they are
    // the two furthest from (300, 300), so places go by selection order and not by distance.
    sel = {&grupo[1]->b, &grupo[0]->b, &grupo[2]->b, &grupo[3]->b};
    Apunta(suelo, 300, 300, &barril);
    EXPECT_TRUE(actuar->IsAplicable(&barril, &sel));
    EXPECT_EQ(actuar->GetCursor(&info, &sel), IndiceCursor("Esconde0"));
    auto dadas = Clic(actuar, 514, sel);
    ASSERT_EQ(dadas.size(), 2u);
    EXPECT_EQ(dadas[0].bicho, &grupo[1]->b);
    EXPECT_EQ(dadas[1].bicho, &grupo[0]->b);
    // A full place takes nobody; one already hidden makes the group's act-on refuse it.
    hueco.ocupantes = 2;
    EXPECT_FALSE(actuar->IsAplicable(&barril, &sel));
    hueco.ocupantes = 0;
    // This bit marks a character as hidden. He is third in the selection and would not have got a
    // place anyway, yet he makes the whole group's action inapplicable.
    grupo[2]->estado.p.flagsSituacion |= 1u << 18;
    EXPECT_FALSE(actuar->IsAplicable(&barril, &sel));
    grupo[2]->estado.p.flagsSituacion &= ~(1u << 18);
    // Clic returned a copy, so these are still the orders of the first click.
    EXPECT_EQ(dadas[0].orden.tipo, 194);
    EXPECT_EQ(dadas[0].orden.GetRef<Bicho>(0), &barril);
    // The data is a local of the test and is destroyed before the barrel, so the link is cut here.
    barril.datosTipo = nullptr;

    // An interior door: only the nearest free character.
    Bicho puerta("PUERTA");
    DatosPuertaSector datosPuerta;
    puerta.tipo = ComporPuertaSector::kTipo;
    puerta.datosTipo = &datosPuerta;
    puerta.flagsB = 0x400000;
    // Character 3 at x = 160 is 10 units away and the next, 2 at x = 140, is 30. Character 4 at x
    // = 180 would be as near as 3 but is not selected.
    puerta.pos[0] = 170, puerta.pos[1] = 100;
    sel = {&grupo[0]->b, &grupo[1]->b, &grupo[2]->b, &grupo[3]->b};
    Apunta(suelo, 170, 100, &puerta);
    dadas = Clic(actuar, 514, sel);
    ASSERT_EQ(dadas.size(), 1u);
    EXPECT_EQ(dadas[0].bicho, &grupo[3]->b);
    EXPECT_EQ(dadas[0].orden.tipo, 218);
    // Locked: no order.
    datosPuerta.Candada = 1;
    EXPECT_TRUE(Clic(actuar, 514, sel).empty());
    puerta.datosTipo = nullptr;

    // A vehicle with three free places and five selected, two of whom may drive its kind: those two,
    // then the first with the ride bit.
    Bicho camion("CAMION");
    Habitaculo hab;
    hab.cargado = 1;
    hab.numPlazas = 3;
    hab.capacidades = 0x1;
    camion.habitaculo = &hab;
    camion.flagsC = 0x1;
    sel.clear();
    // All five get the same permission in their unit record, so the difference between them comes
    // from the character's own permissions set after the loop.
    for (auto& p : grupo) {
        p->estado.p.flagsAcciones = 0;
        p->estado.p.permisosConduccion = 0x1;
        sel.push_back(&p->b);
    }
    // Character 1 has the ride bit alone, 2 and 4 can also drive this kind, and 0 and 3 are given
    // neither bit.
    grupo[1]->b.permisosConduccion = kHabMonta;
    grupo[2]->b.permisosConduccion = kHabMonta | 0x1;
    grupo[4]->b.permisosConduccion = kHabMonta | 0x1;
    Apunta(suelo, 300, 300, &camion);
    dadas = Clic(actuar, 514, sel);
    // Cut before the assertion, which would leave the test at once on failure with the vehicle
    // still linked to a local that dies first.
    camion.habitaculo = nullptr;
    ASSERT_EQ(dadas.size(), 3u);
    // The drivers 2 and 4 come first, in selection order. Character 1 precedes them in the
    // selection but only takes the third place, and 0 and 3 get nothing.
    EXPECT_EQ(dadas[0].bicho, &grupo[2]->b);
    EXPECT_EQ(dadas[1].bicho, &grupo[4]->b);
    EXPECT_EQ(dadas[2].bicho, &grupo[1]->b);
    for (const auto& d : dadas) EXPECT_EQ(d.orden.tipo, 27);
}

TEST_F(OrdenesGrupoPrueba, VigilarConducirYEscalar) {
    PersonajeGrupo armado("COMANDO", 10, 10), desarmado("ESPIA", 20, 10), lejos("LADRON", 30, 10);
    armado.estado.p.flagsAcciones = 0x1;
    armado.estado.tipoArmaPedido = 1;
    armado.estado.SetBit(6);
    armado.estado.p.municionPistola = 5;
    // Armed exactly like the first, so that his scenario is the one thing that can leave him out.
    lejos.estado.p.flagsAcciones = 0x1;
    lejos.estado.tipoArmaPedido = 1;
    lejos.estado.SetBit(6);
    lejos.estado.p.municionPistola = 5;
    Apunta(suelo, 100, 100);
    info.poligono = suelo;
    armado.b.escenario = desarmado.b.escenario = GetEscenarioPoligono(suelo);
    // Any number other than the scenario of the floor aimed at will do.
    lejos.b.escenario = armado.b.escenario + 1;
    auto dadas = Clic(GetOrdenGrupo(8), 518, {&armado.b, &desarmado.b, &lejos.b});
    ASSERT_EQ(dadas.size(), 1u);
    EXPECT_EQ(dadas[0].bicho, &armado.b);
    EXPECT_EQ(dadas[0].orden.tipo, 142);
    // A plain click gives no watch order, even to the character who has just accepted one.
    EXPECT_TRUE(Clic(GetOrdenGrupo(8), 514, {&armado.b}).empty());

    // Seated in one vehicle: only the driver drives; on foot walks.
    Bicho coche("COCHE"), asiento("ASIENTO");
    armado.b.dentroDe = desarmado.b.dentroDe = &coche;
    // Both sit in the vehicle, but only this one has the driver's seat; the other passenger
    // therefore gets no order at all.
    armado.b.asientoConductor = &asiento;
    dadas = Clic(GetOrdenGrupo(6), 514, {&armado.b, &desarmado.b, &lejos.b});
    ASSERT_EQ(dadas.size(), 2u);
    EXPECT_EQ(DadaA(dadas, &armado.b)->orden.tipo, V_CONDUCE_A_PUNTO);
    EXPECT_EQ(DadaA(dadas, &lejos.b)->orden.tipo, V_VETE_A_PUNTO);
    const SeleccionGrupo enCoche{&armado.b, &desarmado.b};
    EXPECT_EQ(GetOrdenGrupo(6)->GetCursor(&info, &enCoche), IndiceCursor("Conduc1"));
    const SeleccionGrupo mixta{&armado.b, &lejos.b};
    // One member on foot is enough to lose the driving cursor.
    EXPECT_EQ(GetOrdenGrupo(6)->GetCursor(&info, &mixta), IndiceCursor("FlechaB"));
    // The seat and the vehicle are destroyed before the characters, and the seat link is not one
    // that ~PersonajeGrupo clears.
    armado.b.asientoConductor = nullptr;
    armado.b.dentroDe = desarmado.b.dentroDe = nullptr;

    // Climbing: a double click does nothing; the right button pauses once for the whole group.
    armado.b.tipoMotor = FST_ESCALANDO;
    EXPECT_TRUE(Clic(GetOrdenGrupo(5), 520, {&armado.b}).empty());
    dadas = Clic(GetOrdenGrupo(5), 518, {&armado.b, &desarmado.b});
    // Two are selected and one order comes out: the pause is not repeated for each member.
    ASSERT_EQ(dadas.size(), 1u);
    EXPECT_EQ(dadas[0].orden.tipo, V_PAUSA_ESCALADA);
}

namespace {

// Scenario 1 is an interior.
class ServiciosInterior : public ServiciosPartida {
public:
    // These services do nothing; the test needs the answer about interiors alone.
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    bool IsEscenarioInterior(int32_t e) override { return e == 1; }
};

} // namespace

// The fire order's aim test: a character at a window aims only when the scenario outside it is
// not an interior; one at no window by its state alone.
TEST_F(OrdenesGrupoPrueba, DispararNoApuntaDesdeVentanaAUnInterior) {
    GestorEscenarios gestor;
    gestor.escenarios = std::make_unique<Escenario[]>(2);
    gestor.numEscenarios = 2;
    // Indices 0 and 1 exist, so 2 is the first number outside the list.
    gestor.escenarios[0].indice = 0;
    gestor.escenarios[1].indice = 1;
    Mundo mundo;
    mundo.gestorEscenarios = &gestor;
    // Both globals are replaced by locals of this test and must be restored before it ends.
    Mundo* mundoAnterior = g_Mundo;
    g_Mundo = &mundo;
    ServiciosInterior servicios;
    ServiciosPartida* serviciosAnteriores = GetServiciosPartida();
    SetServiciosPartida(&servicios);

    PersonajeGrupo p("COMANDO");
    p.b.tipoMotor = FST_ANDANDO;
    Bicho ventana{"VENTANA1"};
    DatosVentana datos;
    ventana.tipo = TPB_VENTANA;
    ventana.datosTipo = &datos;
    EXPECT_TRUE(OrdenGrupoDisparar::PuedeApuntar(&p.b, 0));
    p.b.ventana = &ventana;
    // Scenario 0 is outdoors and allows aiming, 1 is the interior, and 2 does not exist and is
    // refused as well.
    struct Caso {
        int32_t escenario;
        bool apunta;
    } casos[] = {{0, true}, {1, false}, {2, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escenario);
        datos.escenario = c.escenario;
        EXPECT_EQ(OrdenGrupoDisparar::PuedeApuntar(&p.b, 0), c.apunta);
    }
    // Standing is still needed.
    datos.escenario = 0;
    p.b.tipoMotor = FST_VENTANA_ABAJO;
    EXPECT_FALSE(OrdenGrupoDisparar::PuedeApuntar(&p.b, 0));

    // The window dies before the character, whose destructor does not clear this link.
    p.b.ventana = nullptr;
    ventana.datosTipo = nullptr;
    SetServiciosPartida(serviciosAnteriores);
    g_Mundo = mundoAnterior;
    mundo.gestorEscenarios = nullptr;
}
