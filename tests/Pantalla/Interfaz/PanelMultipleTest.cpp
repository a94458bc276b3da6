// The MULTIPLE panel: its page, the condition bars and item cases, orders to every selected
// character, the default group order, keyboard driving and the saved block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Juego/Ordenes/Orden.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/OrdenesGrupo.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/StreamsGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// One order as it reached the delivery hook. The Orden is held by value, so a test can change and
// resend its own Orden without altering what was recorded; the Bicho is only borrowed.
struct EntregaMultiple {
    const Bicho* bicho;
    Orden orden;
};
// Namespace scope, because the free function below has no fixture to write into. A test clears it
// just before the call it measures, so the count covers that call alone.
std::vector<EntregaMultiple> g_entregasMultiple;
void GuardaEntregaMultiple(const Bicho* b, const Orden& o) { g_entregasMultiple.push_back({b, o}); }

// Five names but four real items: NO_EXISTE is there to be skipped. The tests reach items by id: 2
// and 3 are the posture buttons, 5 is the exit.
constexpr const char* kPaginaMultiple = "[ .MULTIPLE [ .ITEMS_BASICOS ( IT_AGACHARSE_M IT_LEVANTARSE_M NO_EXISTE )"
                                        " .ITEMS ( IT_ATACAR_M IT_SALIR_M ) ] ]";

// Builds a panel on a private SupraInterfaz with a recording delivery hook and eleven characters
// to select from. The fixture owns the characters and their states; the panel and the Bicho
// objects hold plain pointers to them.
class PanelMultiplePrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Kept so that TearDown can restore it; supra dies with the fixture and the global must
        // not go on pointing at it.
        supraAnterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.despachador = std::make_unique<DespachadorOrdenes>();
        ASSERT_EQ(supra.despachador->Init(), 0);
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        DespachadorOrdenes::s_Entregada = GuardaEntregaMultiple;
        g_entregasMultiple.clear();
        ASSERT_EQ(InitOrdenesGrupo(), 0);
        ASSERT_EQ(InitTablaItemsM(), 0);
        // The panel comes up last, once the dispatcher, the group orders and the item table exist;
        // right after this call it already has a group order to hand out.
        ASSERT_EQ(panel.Init(7, Nodo(kPaginaMultiple)), 0);
        // Eleven is one more than the panel keeps, so bichos[10] is the one left out when all are
        // offered.
        for (int32_t i = 0; i < 11; i++) {
            auto b = std::make_unique<Bicho>(i == 0 ? "COMANDO" : "ESPIA");
            estados.push_back(std::make_unique<EstadoInterfazUnidad>());
            personajes.push_back(std::make_unique<Personaje>());
            b->interfaz = estados.back().get();
            b->personaje = personajes.back().get();
            bichos.push_back(std::move(b));
        }
    }
    void TearDown() override {
        // Members are destroyed in reverse order of declaration, so the states and the Personaje
        // objects go before the characters that point at them. The links are cut here first.
        // dentroDe may also name a container that was local to the test body.
        for (auto& b : bichos) b->interfaz = nullptr, b->personaje = nullptr, b->dentroDe = nullptr;
        DespachadorOrdenes::s_Entregada = nullptr;
        FreeOrdenesGrupo();
        g_SupraInterfaz = supraAnterior;
        PruebaNodosMsb::TearDown();
    }
    // GetElementos fills a caller's array and reports the count, so the buffer starts at the
    // maximum and is trimmed afterwards. The call also prunes the selection, which one test relies
    // on while ignoring the result.
    std::vector<ElementoPanel> Elementos() {
        std::vector<ElementoPanel> v(SubInterfaz::kMaxElementos);
        int32_t n = 0;
        panel.GetElementos(n, v.data());
        v.resize(size_t(n));
        return v;
    }
    // The pointer returned goes into v, so it must be looked up again after v is reassigned. Null
    // when no element has that number.
    static const ElementoPanel* Boton(const std::vector<ElementoPanel>& v, int32_t elemento) {
        for (const ElementoPanel& e : v)
            if (e.idElemento == elemento) return &e;
        return nullptr;
    }
    // Translates an item id into the element number the panel gave it, so tests do not depend on
    // numbering; -1 when the page has no such item.
    int32_t ElementoDeItem(int32_t id) const {
        for (const auto& e : panel.items)
            if (e->id == id) return e->elemento;
        return -1;
    }

    SupraInterfaz supra;
    SupraInterfaz* supraAnterior = nullptr;
    PanelMultiple panel;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<EstadoInterfazUnidad>> estados;
    std::vector<std::unique_ptr<Personaje>> personajes;
};

} // namespace

TEST_F(PanelMultiplePrueba, PaginaBarrasYCasos) {
    // Unknown names are skipped; the default group order is the walk.
    EXPECT_EQ(panel.items.size(), 4u);
    EXPECT_EQ(panel.GetIndiceOrdenGrupo(), 1);
    EXPECT_NE(dynamic_cast<OrdenGrupoMover*>(panel.GetOrdenGrupo()), nullptr);
    // An empty selection: the bars at 100, none shown, and no item available.
    auto v = Elementos();
    // One element for the bars plus one for each of the four items.
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].idElemento, ElementoPanel::kTriBarras);
    for (int32_t k = 0; k < 3; k++) {
        EXPECT_EQ(v[0].valores[k], 100);
        EXPECT_EQ(v[0].mostradas[k], 0);
    }
    for (size_t i = 1; i < v.size(); i++) EXPECT_EQ(v[i].disponible, 0) << i;

    // Two standing on foot, one of them crouching: both posture buttons, each checked.
    Bicho& a = *bichos[0];
    Bicho& b = *bichos[1];
    panel.PonBichos({&a, &b});
    b.flagsEstado |= 0x80;
    // A bar value of 0 is ignored; the smallest positive one is shown.
    estados[0]->p.barraAire = 0;
    estados[1]->p.barraAire = 40;
    estados[0]->p.barraFrio = 70;
    v = Elementos();
    EXPECT_EQ(v[0].valores[0], 40);
    EXPECT_EQ(v[0].mostradas[0], 1);
    EXPECT_EQ(v[0].valores[1], 100);
    EXPECT_EQ(v[0].valores[2], 70);
    const ElementoPanel* agacharse = Boton(v, ElementoDeItem(2));
    const ElementoPanel* levantarse = Boton(v, ElementoDeItem(3));
    ASSERT_TRUE(agacharse && levantarse);
    EXPECT_TRUE(agacharse->disponible && agacharse->marcado);
    EXPECT_TRUE(levantarse->disponible && levantarse->marcado);
    EXPECT_FALSE(Boton(v, ElementoDeItem(5))->disponible);
    // All in a compartment: the exit is offered.
    Bicho camion("CAMION");
    a.dentroDe = b.dentroDe = &camion;
    a.tipoMotor = b.tipoMotor = 7;
    v = Elementos();
    EXPECT_TRUE(Boton(v, ElementoDeItem(5))->disponible);
    EXPECT_FALSE(Boton(v, ElementoDeItem(2))->disponible);
    // Climbing keeps the "other" case too: nothing.
    a.dentroDe = b.dentroDe = nullptr;
    a.tipoMotor = b.tipoMotor = FST_ESCALANDO;
    v = Elementos();
    for (size_t i = 1; i < v.size(); i++) EXPECT_EQ(v[i].disponible, 0) << i;
    // A character out of action leaves the selection when the requests are written.
    a.tipoMotor = b.tipoMotor = FST_ANDANDO;
    // With this bit set, a is dropped by the next request for elements. Elementos is called for
    // that effect alone, and only b remains.
    a.flagsEstado |= 0x20;
    Elementos();
    EXPECT_EQ(panel.entradas, (std::vector<Bicho*>{&b}));
}

TEST_F(PanelMultiplePrueba, OrdenesATodosYTeletransportePorContenedor) {
    Bicho camion("CAMION");
    std::vector<Bicho*> sel;
    for (int32_t i = 0; i < 4; i++) sel.push_back(bichos[size_t(i)].get());
    // The first three share a container and the fourth stands outside it.
    for (int32_t i = 0; i < 3; i++) sel[size_t(i)]->dentroDe = &camion;
    panel.PonBichos(sel);
    g_entregasMultiple.clear();
    Orden o;
    // This type goes out once per container: sel[0] stands for the three inside and sel[3] gets
    // its own, so two deliveries for four characters. The order sent afterwards has no such
    // grouping and gives four.
    o.tipo = 26;
    panel.OnOrden(o, 0);
    ASSERT_EQ(g_entregasMultiple.size(), 2u);
    EXPECT_EQ(g_entregasMultiple[0].bicho, sel[0]);
    EXPECT_EQ(g_entregasMultiple[1].bicho, sel[3]);
    g_entregasMultiple.clear();
    o.tipo = V_VETE_A_PUNTO;
    panel.OnOrden(o, 0);
    EXPECT_EQ(g_entregasMultiple.size(), 4u);
    // Never more than ten; a character is not listed twice; removal of a stranger fails.
    std::vector<Bicho*> once;
    for (auto& b : bichos) once.push_back(b.get());
    panel.PonBichos(once);
    EXPECT_EQ(panel.entradas.size(), 10u);
    EXPECT_FALSE(panel.Contiene(bichos[10].get()));
    // Adding a character already listed reports success (0) and changes nothing, even with the
    // panel full.
    EXPECT_EQ(panel.AddBicho(bichos[0].get()), 0);
    EXPECT_EQ(panel.entradas.size(), 10u);
    EXPECT_EQ(panel.QuitaBicho(bichos[10].get()), 1);
    EXPECT_EQ(panel.QuitaBicho(nullptr), 1);
    EXPECT_EQ(panel.AddBicho(nullptr), 1);
    EXPECT_EQ(panel.QuitaBicho(bichos[3].get()), 0);
    EXPECT_EQ(panel.entradas.size(), 9u);
    // seguimientos runs parallel to entradas, so a removal must shrink both.
    EXPECT_EQ(panel.seguimientos.size(), 9u);
    for (auto& b : bichos) b->dentroDe = nullptr;
}

TEST_F(PanelMultiplePrueba, OrdenDeGrupoPorDefectoYArmada) {
    Bicho& a = *bichos[0];
    Bicho& b = *bichos[1];
    panel.PonBichos({&a, &b});
    // One climbing member, or one in state 14, is enough for order 5. modoC selects 2. modoA
    // selects 3 only if somebody is armed; otherwise the choice falls back to the walk, 1.
    struct Caso {
        uint32_t estadoA, estadoB;
        uint8_t modoA, modoC;
        bool armado;
        int32_t esperado;
    } casos[] = {
        {FST_ANDANDO, FST_ANDANDO, 0, 0, false, 1},   {FST_ANDANDO, FST_ANDANDO, 0, 1, false, 2},
        {FST_ANDANDO, FST_ESCALANDO, 0, 0, false, 5}, {FST_ANDANDO, 14, 0, 0, false, 5},
        {FST_ANDANDO, FST_ANDANDO, 1, 0, true, 3},    {FST_ANDANDO, FST_ANDANDO, 1, 0, false, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estadoA << " " << c.estadoB << " " << int(c.modoA) << int(c.modoC));
        a.tipoMotor = c.estadoA, b.tipoMotor = c.estadoB;
        panel.modoA = c.modoA, panel.modoC = c.modoC;
        // Starts b from a blank state, then arms it alone through bit 6; a is never armed, so one
        // armed member suffices.
        estados[1]->p = EstadoInterfazUnidad::Plana{};
        if (c.armado) estados[1]->SetBit(6);
        // The inputs were written straight into the fields, so the choice has to be asked for
        // again.
        panel.EligeOrdenGrupo();
        EXPECT_EQ(panel.GetIndiceOrdenGrupo(), c.esperado);
        EXPECT_EQ(panel.GetOrdenGrupo(), GetOrdenGrupo(uint32_t(c.esperado)));
        estados[1]->Reset();
    }
    // A lift holds the selection: climb.
    panel.modoA = panel.modoC = 0;
    // Same inputs as the first row of the table, which gave 1, so the 5 below can come only from
    // the lift.
    a.tipoMotor = b.tipoMotor = FST_ANDANDO;
    Bicho ascensor("ASCENSOR");
    Habitaculo h;
    h.tipo = HAB_ASCENSOR;
    ascensor.habitaculo = &h;
    a.dentroDe = b.dentroDe = &ascensor;
    panel.EligeOrdenGrupo();
    EXPECT_EQ(panel.GetIndiceOrdenGrupo(), 5);
    // The lift and its compartment are locals, and h is destroyed before ascensor, so every link
    // to them is cut before the scope ends.
    a.dentroDe = b.dentroDe = nullptr;
    ascensor.habitaculo = nullptr;
}

TEST_F(PanelMultiplePrueba, GrabaYCargaSuBloque) {
    Bicho& a = *bichos[0];
    Bicho& b = *bichos[1];
    Mundo mundo;
    Mundo* mundoAnterior = g_Mundo;
    g_Mundo = &mundo;
    // The reload must yield the same Bicho pointers, so both characters are registered in the
    // world that is current while the block is written and read.
    RegistraBichos(mundo, {&a, &b});
    panel.PonBichos({&a, &b});
    // Values unlike a fresh panel's, so that a field missed by the load shows up.
    panel.SetSeleccion(&b, 2);
    panel.cursorAccion = 64;
    panel.OnElemento(ElementoDeItem(3));
    StreamGrabacionEscritura w(256, 256);
    // A first argument of 1 writes the block, 0 reads it.
    ASSERT_EQ(panel.Serializa(1, &w), 0);
    const std::vector<uint8_t> buenos(w.GetDatos(), w.GetDatos() + w.GetTamano());
    {
        // This panel never gets Init or a page; its four items and its group order come from the
        // load alone.
        PanelMultiple otro;
        auto r = Lector(buenos);
        ASSERT_EQ(otro.Serializa(0, r.get()), 0);
        EXPECT_EQ(otro.entradas, panel.entradas);
        EXPECT_EQ(otro.seguimientos.size(), 2u);
        EXPECT_EQ(otro.GetSeleccion(), &b);
        EXPECT_EQ(otro.escenarioSeleccion, 2);
        EXPECT_EQ(otro.cursorAccion, 64);
        EXPECT_EQ(otro.items.size(), panel.items.size());
        EXPECT_EQ(otro.GetIndiceOrdenGrupo(), panel.GetIndiceOrdenGrupo());
    }
    // Counts beyond what the stream holds, or a group order beyond the table, fail with a message.
    const size_t tras = size_t(SubInterfaz::kBytesBloqueComun);
    // Offsets count from the end of the common block: the group order at +4, the selection count
    // at +8. 11 is one above the limit of ten, and 0xffffffff reads as -1 when signed.
    struct Caso {
        const char* nombre;
        size_t offset;
        uint32_t valor;
    } casos[] = {
        {"group order", tras + 4, 9},
        {"selection count", tras + 8, 11},
        {"negative selection", tras + 8, 0xffffffffu},
    };
    for (const Caso& c : casos) {
        // Each case damages its own copy, so only one field is wrong at a time.
        std::vector<uint8_t> malos = buenos;
        std::memcpy(&malos[c.offset], &c.valor, 4);
        PanelMultiple otro;
        auto r = Lector(malos);
        EXPECT_EQ(otro.Serializa(0, r.get()), 1) << c.nombre;
        EXPECT_TRUE(r->HayError()) << c.nombre;
        // A refused load must also leave the panel not marked as placed.
        EXPECT_EQ(otro.puesto, 0) << c.nombre;
    }
    // Here the values are good but the last six bytes are gone, so the load has to fail on missing
    // data.
    std::vector<uint8_t> corto(buenos.begin(), buenos.end() - 6);
    PanelMultiple otro;
    auto r = Lector(corto);
    EXPECT_EQ(otro.Serializa(0, r.get()), 1);
    // The characters belong to the fixture, so the local world lets go of them before it is
    // destroyed.
    VaciaBichos(mundo);
    g_Mundo = mundoAnterior;
}
