// Item entries: what pressing and releasing gives by kind, the release-by-state rule, the drop
// choice, the group crouch rule and their saved blocks.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Pantalla/AccionesInterfaz/AccionNombrada.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Checks how named entries turn a press and a release into orders, and what they leave in a saved
// block. Entries for one character take that character on each call and send to the active panel,
// found through the g_SupraInterfaz global; the group entries send to the panel handed to their
// Init. A recording panel stands at both ends, so a test drives an entry and then compares the
// order types received. The fixture swaps the global in and out, and its recorded list is drained
// between steps so that earlier orders do not count again. The last test writes entries to bytes
// and reads them back.
int32_t T(const char* nombre) { return GetTipoOrdenDeNombre(nombre); }

// A panel that keeps the orders given to it, alone or for one of its characters.
class PanelOrdenes : public SubInterfaz {
public:
    void OnOrden(const Orden& o, int32_t) override { ordenes.push_back(o); }
    // Fills both vectors, while OnOrden fills ordenes alone, so the two match index by index only
    // while no order comes through OnOrden.
    void OnOrdenBicho(const Orden& o, Bicho* b) override {
        ordenes.push_back(o);
        destinos.push_back(b);
    }
    // A null list is a different case from an empty one; conLista = false gives the null.
    const std::vector<Bicho*>* GetListaBichos() const override { return conLista ? &lista : nullptr; }
    std::vector<Orden> ordenes;
    std::vector<Bicho*> destinos;
    std::vector<Bicho*> lista;
    bool conLista = true;
};

struct EntradasItem : ::testing::Test {
    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &activo;
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so activo goes before supra; clearing the raw
        // pointer here keeps the manager from outliving the panel it points to.
        supra.gestorInterfaz->subInterfazActiva = nullptr;
        g_SupraInterfaz = anterior;
    }
    // Reading also empties the record, so a result covers just the orders since the previous call.
    // A bare call discards what a setup step sent. It leaves destinos alone.
    std::vector<int32_t> Tipos() {
        std::vector<int32_t> t;
        for (const Orden& o : activo.ordenes) t.push_back(o.tipo);
        activo.ordenes.clear();
        return t;
    }

    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelOrdenes activo;
    Bicho comando{"COMANDO"};
};

// Mode 1 writes and mode 0 reads; both return 0 on success. The check is an EXPECT because gtest's
// fatal ASSERT needs a function that returns void.
template <class E> std::vector<uint8_t> Graba(E& e) {
    StreamGrabacionEscritura w(256, 256);
    EXPECT_EQ(e.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST(EntradaItem, OrdenAlSoltarSegunElEstadoFisico) {
    // The allowed states between 2 and 43. Outside that span everything passes, so 1 and 44 allow
    // the release order, while 2, 6 and 43 refuse it.
    const uint32_t permitidos[] = {4, 11, 12, 13, 16, 17, 18, 19, 20, 24, 25, 26, 27, 28, 29, 35, 36, 37, 38, 40};
    for (uint32_t f = 0; f < 50; ++f) {
        bool esperado =
            f < 2 || f > 43 || std::find(std::begin(permitidos), std::end(permitidos), f) != std::end(permitidos);
        EXPECT_EQ(PermiteOrdenAlSoltar(f), esperado) << f;
    }
    // The open upper range runs to the largest unsigned value, which is also what -1 becomes.
    EXPECT_TRUE(PermiteOrdenAlSoltar(0xFFFFFFFFu));
}

TEST(EntradaItem, InitSinIdOElementoDejaLaEntradaInvalida) {
    struct Caso {
        int32_t id, elemento;
        // Init succeeds only when id and element are both nonzero; either zero gives 1.
        int resultado;
    } casos[] = {{1, 40, 0}, {0, 40, 1}, {1, 0, 1}, {0, 0, 1}};
    for (const Caso& c : casos) {
        AccionNombradaConmuta a;
        EXPECT_EQ(a.Init("IT_X_S", c.id, c.elemento, 1, 2, 6), c.resultado);
        EXPECT_EQ(a.valida, c.resultado == 0);
        // On success the sum is 1 + 2 + 6 = 9. A refused Init keeps none of its arguments, so the
        // sum is 0 and the name is empty.
        EXPECT_EQ(a.ordenPulsar + a.ordenSoltar + a.indiceAccion, c.resultado ? 0 : 9);
        EXPECT_STREQ(a.nombre, c.resultado ? "" : "IT_X_S");
        AccionNombradaBAccion b;
        // The null panel does not make Init fail: the first case still returns 0. Here the group
        // index (3) comes before the release order (4), whereas the group toggle takes its index
        // last.
        EXPECT_EQ(b.Init(nullptr, "IT_X_M", c.id, c.elemento, 3, 4), c.resultado);
        EXPECT_EQ(b.valida, c.resultado == 0);
        EXPECT_EQ(b.indiceOrdenGrupo, c.resultado ? 0 : 3);
    }
}

TEST_F(EntradasItem, LaPistolaDesenfundaArmaYEnfundaSoloEnTierra) {
    AccionNombradaConmuta pistola;
    ASSERT_EQ(pistola.Init("IT_PISTOLA_S", 1, 40, T("V_DESENFUNDA_PISTOLA"), T("V_ENFUNDA_ARMA"), 6), 0);
    // State 1 is below 2, so the release order is allowed.
    comando.tipoMotor = 1;
    pistola.Pulsa(&comando);
    EXPECT_EQ(pistola.pulsada, 1);
    EXPECT_EQ(pistola.GetIndiceAccion(), 6);
    EXPECT_EQ(Tipos(), std::vector<int32_t>{T("V_DESENFUNDA_PISTOLA")});
    pistola.Suelta(&comando);
    EXPECT_EQ(pistola.pulsada, 0);
    EXPECT_EQ(Tipos(), std::vector<int32_t>{T("V_ENFUNDA_ARMA")});

    pistola.Pulsa(&comando);
    // Drops the draw order, so the empty check after the release speaks for the release alone.
    Tipos();
    // State 6 is among the refused ones: the release still lowers the flag but sends nothing.
    comando.tipoMotor = 6; // diving
    pistola.Suelta(&comando);
    EXPECT_EQ(pistola.pulsada, 0);
    EXPECT_TRUE(Tipos().empty());

    // Without a character the flag still moves, and no order goes.
    pistola.Pulsa(nullptr);
    EXPECT_EQ(pistola.pulsada, 1);
    pistola.Suelta(nullptr);
    EXPECT_EQ(pistola.pulsada, 0);
    EXPECT_TRUE(Tipos().empty());
}

TEST_F(EntradasItem, OrdenAlInstanteYAccionesSinOrdenAlSoltar) {
    AccionNombradaOrden agacharse;
    ASSERT_EQ(agacharse.Init("IT_AGACHARSE_S", 4, 2, T("V_AGACHATE")), 0);
    agacharse.Pulsa(&comando);
    // This kind gives its order on the press and never stays held, so there is no release to wait
    // for.
    EXPECT_EQ(agacharse.pulsada, 0);
    EXPECT_EQ(agacharse.GetIndiceAccion(), 1);
    EXPECT_EQ(Tipos(), std::vector<int32_t>{T("V_AGACHATE")});

    AccionNombradaConmuta sumergir;
    // A release order of 0 means none: the press sends its order and the release adds nothing.
    ASSERT_EQ(sumergir.Init("IT_SUMERGIR_S", 31, 30, T("V_SUMERGETE"), 0, 20), 0);
    sumergir.Pulsa(&comando);
    EXPECT_EQ(Tipos(), std::vector<int32_t>{T("V_SUMERGETE")});
    sumergir.Suelta(&comando);
    EXPECT_TRUE(Tipos().empty());

    // This kind is silent on the press and just raises the flag; its order, if nonzero, goes on
    // release. That is why the two releases below leave one order, not two.
    AccionNombradaAccion prismaticos, cuchillo;
    ASSERT_EQ(prismaticos.Init("IT_PRISMATICOS_S", 47, 50, 47, T("V_GUARDA_PRISMATICOS")), 0);
    ASSERT_EQ(cuchillo.Init("IT_CUCHILLO_S", 2, 3, 10, 0), 0);
    comando.tipoMotor = 1;
    for (AccionNombradaAccion* a : {&prismaticos, &cuchillo}) {
        a->Pulsa(&comando);
        EXPECT_EQ(a->pulsada, 1);
        EXPECT_TRUE(Tipos().empty());
    }
    prismaticos.Suelta(&comando);
    cuchillo.Suelta(&comando);
    EXPECT_EQ(prismaticos.pulsada + cuchillo.pulsada, 0);
    EXPECT_EQ(Tipos(), std::vector<int32_t>{T("V_GUARDA_PRISMATICOS")});
    EXPECT_EQ(prismaticos.GetIndiceAccion(), 47);

    // No active panel: nothing is given anywhere.
    supra.gestorInterfaz->subInterfazActiva = nullptr;
    agacharse.Pulsa(&comando);
    supra.gestorInterfaz->subInterfazActiva = &activo;
    EXPECT_TRUE(Tipos().empty());
}

TEST_F(EntradasItem, SoltarDesdeElJuegoEligeElObjetoPorElId) {
    EXPECT_EQ(AccionNombradaOrden::GetTipoSoltable(12), uint32_t(TPB_VEHICULO));
    EXPECT_EQ(AccionNombradaOrden::GetTipoSoltable(9), 5u);
    EXPECT_EQ(AccionNombradaOrden::GetTipoSoltable(49), 7u);
    EXPECT_EQ(AccionNombradaOrden::GetTipoSoltable(50), 6u);
    EXPECT_EQ(AccionNombradaOrden::GetTipoSoltable(51), uint32_t(TPB_MINA));
    EXPECT_EQ(AccionNombradaOrden::GetTipoSoltable(52), uint32_t(TPB_MINACONTRACARRO));
    // An id with no droppable object gives type 0.
    EXPECT_EQ(AccionNombradaOrden::GetTipoSoltable(1), 0u);

    ContenidoBicho mochila;
    mochila.Init(&comando);
    comando.contenido = &mochila;
    Bicho mina{"MINA"}, barca1{"ZODIAK"}, barca2{"ZODIAK"};
    mina.tipo = TPB_MINA;
    barca1.tipo = barca2.tipo = TPB_VEHICULO;
    for (Bicho* b : {&mina, &barca1, &barca2}) ASSERT_EQ(mochila.AddEntrada(new EntradaContenido{b, 0, 0}), 0);
    // Hides the first of two boats of the same type, to show that the search goes by list order
    // and does not skip hidden entries.
    mochila.FindEntrada(&barca1)->flags = EntradaContenido::FL_OCULTO;

    AccionNombradaOrden zodiak, nada;
    ASSERT_EQ(zodiak.Init("IT_ZODIAK_S", 12, 60, T("V_SUELTA_BICHO_DESDE_JUEGO")), 0);
    ASSERT_EQ(nada.Init("IT_OTRO_S", 8, 61, T("V_SUELTA_BICHO_DESDE_JUEGO")), 0);
    zodiak.Pulsa(&comando);
    nada.Pulsa(&comando);
    ASSERT_EQ(activo.ordenes.size(), 2u);
    EXPECT_EQ(activo.ordenes[0].GetRef<Bicho>(0), &comando);
    EXPECT_EQ(activo.ordenes[0].GetRef<Bicho>(4), &barca1) << "the first boat, hidden or not";
    EXPECT_EQ(activo.ordenes[1].GetRef<Bicho>(0), &comando);
    // Finding no object does not hold the order back: it goes with the carrier at position 0 and
    // null at position 4.
    EXPECT_EQ(activo.ordenes[1].GetRef<Bicho>(4), nullptr);
    // The pack is local to this test while comando belongs to the fixture and outlives it, so the
    // pointer is cut first.
    comando.contenido = nullptr;
    mochila.Destroy();
}

TEST_F(EntradasItem, AgacharOLevantarDecideParaTodoElGrupo) {
    Personaje libre, ocupado;
    ocupado.estadoPersonaje = 0x200;
    std::vector<std::unique_ptr<Bicho>> grupo;
    // The panel's list holds raw pointers. Keeping the characters in unique_ptr means their
    // addresses hold when the vector grows. Bit 0x80 marks a crouched one.
    auto Nuevo = [&](bool agachado) {
        grupo.push_back(std::make_unique<Bicho>("COMANDO"));
        grupo.back()->personaje = &libre;
        grupo.back()->flagsEstado = agachado ? 0x80 : 0;
        return grupo.back().get();
    };
    Bicho perro{"VAZIRI"};
    perro.personaje = &libre;
    const int32_t indicePerro = GetIndiceComandoToken("VAZIRI");
    // Stops before a bad index is used to write into the global registry.
    ASSERT_GT(indicePerro, 0);
    RegistroAliados[indicePerro].bicho = &perro;

    // If all stand they crouch, and if all crouch they stand; a mixed group follows its majority,
    // and a tie stands up. The dog is not counted: in 2 against 2, a crouched dog would make it 2
    // against 3 and give V_AGACHATE, yet V_LEVANTATE is expected. A dog alone leaves nobody to
    // count, which gives V_AGACHATE whatever its posture.
    struct Caso {
        int de_pie, agachados;
        bool conPerro, perroAgachado;
        const char* orden;
    } casos[] = {
        {3, 2, false, false, "V_LEVANTATE"}, {2, 3, false, false, "V_AGACHATE"}, {2, 2, true, true, "V_LEVANTATE"},
        {0, 4, false, false, "V_LEVANTATE"}, {4, 0, true, true, "V_AGACHATE"},   {0, 0, true, true, "V_AGACHATE"},
        {0, 0, true, false, "V_AGACHATE"},
    };
    for (const Caso& c : casos) {
        PanelOrdenes multiple;
        grupo.clear();
        for (int i = 0; i < c.de_pie; ++i) multiple.lista.push_back(Nuevo(false));
        for (int i = 0; i < c.agachados; ++i) multiple.lista.push_back(Nuevo(true));
        if (c.conPerro) {
            perro.flagsEstado = c.perroAgachado ? 0x80 : 0;
            multiple.lista.push_back(&perro);
        }
        // One busy character gets nothing but still counts.
        multiple.lista.front()->personaje = multiple.lista.size() > 1 ? &ocupado : &libre;
        AccionNombradaBOrden e;
        ASSERT_EQ(e.Init(&multiple, "IT_AGACHARSE_LEVANTARSE_M", 7, 9, T("V_AGACHA_LEVANTA")), 0);
        e.Pulsa();
        EXPECT_EQ(e.pulsada, 0);
        // The first in the list is the busy one, unless it is alone. Its vote shows in the 2
        // against 2 case: without it, 1 against 2 would crouch the group.
        const size_t libres = multiple.lista.size() > 1 ? multiple.lista.size() - 1 : multiple.lista.size();
        ASSERT_EQ(multiple.ordenes.size(), libres) << c.de_pie << "/" << c.agachados;
        for (const Orden& o : multiple.ordenes) EXPECT_EQ(o.tipo, T(c.orden)) << c.de_pie << "/" << c.agachados;
        // When the dog is present it is last in the list, so this also shows that it receives the
        // order although it has no vote.
        EXPECT_EQ(multiple.destinos.back(), multiple.lista.back());
    }
    PanelOrdenes sinLista;
    sinLista.conLista = false;
    EXPECT_EQ(AccionNombradaBOrden::DecideAgachaLevanta(&sinLista), T("V_AGACHATE"));
    EXPECT_EQ(AccionNombradaBOrden::DecideAgachaLevanta(nullptr), T("V_AGACHATE"));
    // The registry is global and still points to the local dog.
    ClearRegistroAliados();
}

TEST_F(EntradasItem, LasEntradasDeGrupoDanSusOrdenesAlPanelDueno) {
    PanelOrdenes multiple;
    AccionNombradaBConmuta conmuta;
    AccionNombradaBAccion accion;
    ASSERT_EQ(conmuta.Init(&multiple, "IT_PISTOLA_M", 2, 40, T("V_DESENFUNDA_PISTOLA"), T("V_ENFUNDA_ARMA"), 3), 0);
    ASSERT_EQ(accion.Init(&multiple, "IT_CUCHILLO_M", 3, 3, 4, 0), 0);
    conmuta.Pulsa();
    EXPECT_EQ(conmuta.pulsada, 1);
    EXPECT_EQ(conmuta.GetIndiceAccion(), 3);
    conmuta.Suelta();
    accion.Pulsa();
    EXPECT_EQ(accion.pulsada, 1);
    accion.Suelta();
    EXPECT_EQ(accion.pulsada, 0);
    // The knife entry's release order is 0, so only the toggle's two orders arrive. They arrive
    // although the panel's character list is empty.
    ASSERT_EQ(multiple.ordenes.size(), 2u);
    EXPECT_EQ(multiple.ordenes[0].tipo, T("V_DESENFUNDA_PISTOLA"));
    EXPECT_EQ(multiple.ordenes[1].tipo, T("V_ENFUNDA_ARMA"));
    EXPECT_TRUE(Tipos().empty()) << "never the active panel";
    // Without an owner only the flag moves.
    AccionNombradaBConmuta huerfana;
    ASSERT_EQ(huerfana.Init(nullptr, "IT_PISTOLA_M", 2, 40, 1, 2, 3), 0);
    huerfana.Pulsa();
    EXPECT_EQ(huerfana.pulsada, 1);
    huerfana.Suelta();
    EXPECT_EQ(huerfana.pulsada, 0);
}

TEST(EntradaItem, BloquesGuardados) {
    AccionNombrada invalida;
    // An invalid entry is saved as a single 0 byte, with nothing after it.
    EXPECT_EQ(Graba(invalida), std::vector<uint8_t>{0});
    AccionNombradaB invalidaB;
    EXPECT_EQ(Graba(invalidaB), std::vector<uint8_t>{0});

    AccionNombradaConmuta c;
    ASSERT_EQ(c.Init("IT_PISTOLA_S", 1, 40, 0x11, 0x22, 6), 0);
    c.pulsada = 1;
    std::vector<uint8_t> b = Graba(c);
    // One validity byte, then 111 common bytes: the held flag (1), the name field (100), filler
    // (2), id (4) and element (4). The toggle adds three 4-byte words, low byte first: press
    // order, release order and index.
    ASSERT_EQ(b.size(), 1u + 111 + 12);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 1);
    // Compares 13 bytes: the 12 characters and the closing zero.
    EXPECT_EQ(std::memcmp(&b[2], "IT_PISTOLA_S", 13), 0);
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 102, b.end())),
              (std::vector<uint8_t>{0, 0, 1, 0, 0, 0, 40, 0, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0, 6, 0, 0, 0}));
    // Filler bytes ignored, a name without end closed inside its field.
    b[102] = b[103] = 0x77;
    std::memset(&b[2], 'N', 100);
    AccionNombradaConmuta l;
    // Starts with other values, so a field the load failed to overwrite would show.
    l.Init("IT_VIEJO_S", 9, 9, 7, 7, 7);
    auto r = Lector(b);
    ASSERT_EQ(l.Serializa(0, r.get()), 0);
    EXPECT_EQ(r->GetRestante(), 0);
    // All 100 bytes of the field were 'N'; the load turns the last into the terminator, leaving
    // 99.
    EXPECT_EQ(std::strlen(l.nombre), 99u);
    EXPECT_EQ(l.id, 1);
    EXPECT_EQ(l.elemento, 40);
    EXPECT_EQ(l.pulsada, 1);
    EXPECT_EQ(l.ordenPulsar, 0x11);
    EXPECT_EQ(l.ordenSoltar, 0x22);
    EXPECT_EQ(l.indiceAccion, 6);

    // Sizes by kind, and a cut block fails.
    AccionNombradaOrden o;
    o.Init("IT_AGACHARSE_S", 4, 2, 23);
    AccionNombradaAccion a;
    a.Init("IT_CUCHILLO_S", 2, 3, 10, 0);
    AccionNombradaBOrden bo;
    bo.Init(nullptr, "IT_X_M", 1, 2, 3);
    AccionNombradaBAccion ba;
    ba.Init(nullptr, "IT_X_M", 1, 2, 3, 4);
    AccionNombradaBConmuta bc;
    bc.Init(nullptr, "IT_X_M", 1, 2, 3, 4, 5);
    EXPECT_EQ(Graba(o).size(), 1u + 111 + 4);
    EXPECT_EQ(Graba(a).size(), 1u + 111 + 8);
    EXPECT_EQ(Graba(bo).size(), 1u + 109 + 4);
    EXPECT_EQ(Graba(ba).size(), 1u + 109 + 8);
    std::vector<uint8_t> gbc = Graba(bc);
    ASSERT_EQ(gbc.size(), 1u + 109 + 12);
    AccionNombradaBConmuta lbc;
    auto rbc = Lector(gbc);
    ASSERT_EQ(lbc.Serializa(0, rbc.get()), 0);
    EXPECT_EQ(lbc.panel, nullptr);
    // Packs three fields into one number: 3, 4 and 5 give 345, so swapped words would show.
    EXPECT_EQ(lbc.ordenPulsar * 100 + lbc.ordenSoltar * 10 + lbc.indiceOrdenGrupo, 345);
    // The block has 122 bytes. Lengths 50 and 105 end inside the first 110, before the toggle's
    // own words, and 121 lacks just the final byte; all three make the load return 1.
    for (size_t largo : {size_t(50), size_t(105), gbc.size() - 1}) {
        AccionNombradaBConmuta corta;
        auto rc = Lector(std::vector<uint8_t>(gbc.begin(), gbc.begin() + std::ptrdiff_t(largo)));
        EXPECT_EQ(corta.Serializa(0, rc.get()), 1) << largo;
    }
}
