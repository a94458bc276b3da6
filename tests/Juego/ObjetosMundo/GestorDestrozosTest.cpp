// Prepared destructions: keys, firing once per entry, what a logical destruction changes, and the
// saved forms with their checks.
#include "Juego/ObjetosMundo/GestorDestrozos.h"

#include "EngineGrafico/GEEscena.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the impact templates of the destruction events it hears.
class DestrozosEco : public Compor {
public:
    // The parameter is cast for every event but read only after the event code matches, because
    // with another event it need not point to an impact record at all. The local order data is
    // scratch space that Get needs to hand back the template.
    void Mensaje(int32_t evento, intptr_t parametro) override {
        const auto* r = reinterpret_cast<const RegistroImpacto*>(parametro);
        DatosOrden d;
        if (evento == GestorDestrozosLogicos::kEventoDestrozo && r && r->plantilla)
            plantillas.push_back(r->plantilla->Get(d).tipo);
    }
    // One element per destruction heard, in order of arrival, so the size also tells how often the
    // creature was told.
    std::vector<int32_t> plantillas;
};

// Two 3D scenarios, MUELLE and ALMACEN (scene not loaded); MUELLE's floor three squares along x,
// the last in zone PATIO.
class DestrozosPrueba : public PruebaNodosMsb {
protected:
    // Builds the world by hand and puts it in g_Mundo. Scenario names and zones are resolved while
    // a manager loads, so all of this must stand before a test calls Load.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        const char* nombres[2] = {"MUELLE", "ALMACEN"};
        for (int i = 0; i < 2; i++) {
            Escenario& e = escenarios.escenarios[size_t(i)];
            e.Init(nombres[i]);
            // This index is what the entries store instead of the name: MUELLE becomes 0 and
            // ALMACEN 1, the numbers the tests expect.
            e.indice = i;
            e.escena = std::make_unique<GEEscena>();
            ASSERT_EQ(e.escena->CreaVacia(1, 1), 0);
            e.tipo = Escenario::TIPO_3D;
        }
        // The vertices form two rows of four: 0 to 3 at y 0 and 4 to 7 at y 100. Polygon "1 2 6 5"
        // thus spans x 100 to 200, so the point (150, 50) used further down falls in p[1].
        sectores = CargaFuenteSector("ZONA PATIO\nV 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\n"
                                     "V 300 100\n"
                                     "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE ZONAS PATIO\n");
        ASSERT_TRUE(sectores);
        mundo.gestorEscenarios = &escenarios;
        mundo.tablaSectores = sectores.get();
        mundo.gestoresMapa = &gestores;
        gestores.activaciones = std::make_unique<GestorActivaciones>();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Borrowed pointers into the sector table, valid while sectores lives.
        for (int i = 0; i < 3; i++) p[i] = sectores->GetSector(0)->GetPoligono(i);
    }
    // The world holds bare pointers to objects owned by the fixture or by the test bodies, so the
    // links are cut before those members are destroyed. Facades are the exception: the tests
    // create them with new and they are deleted here.
    void TearDown() override {
        mundo.bichos.miembros.Vacia();
        mundo.bichosABorrar.Vacia();
        for (DescFachada* f : mundo.fachadas) delete f;
        mundo.fachadas.clear();
        mundo.gestoresMapa = nullptr;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // The first argument of SerializaEnMundo picks the direction, 1 to write and 0 to read. The
    // check is an EXPECT because ASSERT returns without a value, which a function returning bytes
    // cannot do.
    template <class G> std::vector<uint8_t> Graba(G& g) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(g.SerializaEnMundo(1, &w), 0);
        return BytesEscritos(w);
    }
    // Hands the result back unchecked, since damaged saves are expected to return 1 here.
    template <class G> int Carga(G& g, const std::vector<uint8_t>& datos) {
        auto r = Lector(datos);
        return g.SerializaEnMundo(0, r.get());
    }
    Escenario& Esc(int i) { return escenarios.escenarios[size_t(i)]; }

    GestorEscenarios escenarios;
    std::unique_ptr<TablaSectores> sectores;
    GestoresMapa gestores;
    // Declared after the scenarios, sectors and managers it points at, so it is destroyed before
    // them.
    Mundo mundo;
    Mundo* anterior = nullptr;
    // The floor squares from left to right; only p[2] belongs to PATIO.
    PoligonoSuelo* p[3] = {};
};

TEST_F(DestrozosPrueba, ClavesDeCuatroCaracteres) {
    int32_t c = 0;
    EXPECT_TRUE(LeeClaveDestrozo("BRCH", c));
    // The first character goes in the highest byte: B 0x42, R 0x52, C 0x43, H 0x48.
    EXPECT_EQ(c, int32_t(0x42524348));
    // The cast gives the null the same type as the literals; a bare nullptr would stop the list's
    // element type from being deduced.
    for (const char* malo : {"", "BRC", "BRCHX", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(LeeClaveDestrozo(malo, c));

    GestorDestrozosGraficos g;
    // Entries whose key is too short, too long or absent are dropped without failing the load, so
    // one of the four remains.
    ASSERT_EQ(g.Load(Nodo("( [ .FLI BRC ] [ .FLI BRCHX ] [ ] [ .FLI muro .ESCENARIO almacen ] )")), 0);
    EXPECT_EQ(g.activo, 1);
    ASSERT_EQ(g.entradas.size(), 1u);
    // The key keeps its case: "muro" gives the lower-case codes 6D 75 72 6F, unlike the scenario
    // name, which is matched in any case.
    EXPECT_EQ(g.entradas[0].clave, int32_t(0x6D75726F));
    EXPECT_EQ(g.entradas[0].escenario, 1); // names without regard to case
}

TEST_F(DestrozosPrueba, GraficoDisparaUnaEntradaPorActivaYEsperaAlFondo) {
    GestorDestrozosGraficos g;
    // Two entries share the key BRCH on purpose, to show that a single activation uses up one of
    // them, the earliest in the list.
    ASSERT_EQ(g.Load(Nodo("( [ .FLI BRCH .ESCENARIO ALMACEN .LISTA_BLOQUES_ACTIVABLES ( ESCOMBRO AGUJERO )\n"
                          "    .LISTA_BLOQUES_DESACTIVABLES ( PARED ) ]\n"
                          "  [ .FLI BRCH .ESCENARIO ALMACEN .LISTA_BLOQUES_ACTIVABLES ( SEGUNDO ) ]\n"
                          "  [ .FLI NADA .ESCENARIO NOEXISTE .LISTA_BLOQUES_ACTIVABLES ( X ) ] )")),
              0);
    ASSERT_EQ(g.entradas.size(), 3u);
    // An unknown scenario is kept as -1 and the entry still counts, unlike one with a bad key.
    EXPECT_EQ(g.entradas[2].escenario, -1);
    // Copied out because firing removes the entry it was read from.
    const int32_t brch = g.entradas[0].clave;

    // The scene is not loaded: the names wait in the scenario until it loads.
    g.Activa(brch);
    ASSERT_EQ(Esc(1).pendientesMostrar.size(), 2u);
    EXPECT_STREQ(Esc(1).pendientesMostrar[0].data(), "ESCOMBRO");
    EXPECT_STREQ(Esc(1).pendientesMostrar[1].data(), "AGUJERO");
    ASSERT_EQ(Esc(1).pendientesOcultar.size(), 1u);
    EXPECT_STREQ(Esc(1).pendientesOcultar[0].data(), "PARED");
    // Only the first BRCH went; the second one and NADA remain.
    ASSERT_EQ(g.entradas.size(), 2u);

    g.Activa(brch);
    // The new name is appended to the two still waiting, which is why SEGUNDO sits at index 2.
    ASSERT_EQ(Esc(1).pendientesMostrar.size(), 3u);
    EXPECT_STREQ(Esc(1).pendientesMostrar[2].data(), "SEGUNDO");
    g.Activa(brch); // none left
    EXPECT_EQ(Esc(1).pendientesMostrar.size(), 3u);
    EXPECT_TRUE(Esc(0).pendientesMostrar.empty());

    // An unknown scenario has nothing to change: the entry only goes.
    g.Activa(g.entradas[0].clave);
    EXPECT_TRUE(g.entradas.empty());
}

TEST_F(DestrozosPrueba, GraficoGuardadoSinLoDisparado) {
    GestorDestrozosGraficos g;
    ASSERT_EQ(g.Load(Nodo("( [ .FLI AAAA .ESCENARIO MUELLE .LISTA_BLOQUES_ACTIVABLES ( UNO ) ]\n"
                          "  [ .FLI BBBB .ESCENARIO ALMACEN .LISTA_BLOQUES_ACTIVABLES ( DOS )\n"
                          "    .LISTA_BLOQUES_DESACTIVABLES ( TRES CUATRO ) ] )")),
              0);
    // Fires AAAA before saving, so the bytes hold BBBB alone and its fields start at fixed offsets
    // for the damage cases below.
    g.Activa(g.entradas[0].clave);
    const std::vector<uint8_t> datos = Graba(g);

    GestorDestrozosGraficos h;
    ASSERT_EQ(Carga(h, datos), 0);
    EXPECT_EQ(h.activo, 1);
    ASSERT_EQ(h.entradas.size(), 1u);
    EXPECT_EQ(h.entradas[0].clave, int32_t(0x42424242));
    EXPECT_EQ(h.entradas[0].escenario, 1);
    ASSERT_EQ(h.entradas[0].desactivables.size(), 2u);
    EXPECT_STREQ(h.entradas[0].desactivables[1].data(), "CUATRO");
    // Saving the loaded manager must give identical bytes, which covers the fields not compared
    // one by one.
    EXPECT_EQ(Graba(h), datos);
    // AAAA was fired before the save: it does not come back.
    h.Activa(int32_t(0x41414141));
    EXPECT_EQ(h.entradas.size(), 1u);

    // Damaged saves: a count beyond the data, a scenario outside the table, a cut block.
    struct Caso {
        // Position of the four bytes to overwrite, counted from the start of the save: the entry
        // count is at 1 and the first entry's scenario at 9, where 7 lies beyond the two
        // scenarios.
        size_t offset;
        int32_t valor;
    };
    for (const Caso& c : {Caso{1, 1000}, Caso{1, -1}, Caso{9, 7}, Caso{13, 1 << 30}}) {
        std::vector<uint8_t> malo = datos;
        // Copied with memcpy because these offsets are not aligned for an int32_t.
        std::memcpy(malo.data() + c.offset, &c.valor, 4);
        GestorDestrozosGraficos m;
        EXPECT_EQ(Carga(m, malo), 1) << c.offset;
        // A refused load leaves the manager empty and inactive, with no half-read entries.
        EXPECT_TRUE(m.entradas.empty());
        EXPECT_EQ(m.activo, 0);
    }
    std::vector<uint8_t> corto(datos.begin(), datos.end() - 3);
    GestorDestrozosGraficos m;
    EXPECT_EQ(Carga(m, corto), 1);
    EXPECT_TRUE(m.entradas.empty());
}

TEST_F(DestrozosPrueba, LogicoQuitaSuelosFachadasYTransfersYAvisa) {
    mundo.fachadas.push_back(new DescFachada(7));
    // Two flags are set so that the check after firing can show that FACHADA_ACTIVA goes and
    // FACHADA_ESCALABLE stays.
    mundo.fachadas[0]->flags = FACHADA_ACTIVA | FACHADA_ESCALABLE;
    gestores.autoTransfers = std::make_unique<GestorAutoTransfers>();
    AutoTransfer t;
    t.origen = p[0], t.destino = p[1], t.flags = AutoTransfer::kPeatones | AutoTransfer::kVehiculos;
    gestores.autoTransfers->transfers.push_back(t);
    // The transfer is added by hand, so the flags and the link that go with it on its origin
    // polygon are added by hand too. Removing the transfer must undo all three.
    p[0]->flags |= GestorAutoTransfers::kFlagPoligono | GestorAutoTransfers::kFlagPoligonoVehiculos;
    EnlaceTransfer enlace;
    mundo.enlacesTransfer.Add(p[0], enlace);

    // One on a listed polygon of a scenario the entry does not list, one elsewhere.
    DestrozosEco eco[2];
    Bicho en("EN_SUELO"), fuera("FUERA");
    // Both creatures are in scenario 1, so what sets them apart is the polygon: p[2] lies in PATIO
    // and p[0] does not.
    en.escenario = 1, en.poligono = p[2], en.compor = &eco[0];
    fuera.escenario = 1, fuera.poligono = p[0], fuera.compor = &eco[1];
    mundo.bichos.miembros.Add(&en);
    mundo.bichos.miembros.Add(&fuera);

    GestorDestrozosLogicos g;
    // Facade 99 does not exist and is left out, while the zone is turned into its polygons at load
    // time.
    ASSERT_EQ(g.Load(Nodo("( [ .FLI BRCH .LISTA_FACHADAS ( 7 99 )\n"
                          "    .ZONA_SECTORES PATIO .ESCENARIO_ZONA_SECTORES MUELLE ] )")),
              0);
    ASSERT_EQ(g.entradas.size(), 1u);
    EXPECT_TRUE(g.entradas[0].escenarios.empty());
    EXPECT_EQ(g.entradas[0].poligonos, std::vector<PoligonoSuelo*>{p[2]});
    EXPECT_EQ(g.entradas[0].fachadas.size(), 1u);

    g.Activa(g.entradas[0].clave);
    EXPECT_TRUE(g.entradas.empty());
    // All three polygons were loaded with the same flags, so bit 0 missing on p[2] and still set
    // on p[1] shows that the destruction touched just the listed floor.
    EXPECT_EQ(p[2]->flags & 1u, 0u);
    EXPECT_NE(p[1]->flags & 1u, 0u);
    EXPECT_EQ(mundo.fachadas[0]->flags, FACHADA_ESCALABLE);
    // Told exactly once, through the polygon under it, although its scenario is not listed.
    EXPECT_EQ(eco[0].plantillas, std::vector<int32_t>{GestorDestrozosLogicos::kPlantillaDestrozo});
    EXPECT_TRUE(eco[1].plantillas.empty());
    // No scenario listed: the transfer stays.
    EXPECT_EQ(gestores.autoTransfers->transfers.size(), 1u);

    // A destruction of MUELLE removes the transfer into it, its flags and its link.
    ASSERT_EQ(g.Load(Nodo("( [ .FLI MUEL .LISTA_ESCENARIOS ( MUELLE NOEXISTE ) ] )")), 0);
    // An unknown scenario keeps its place in the list as -1, whereas an unknown facade is dropped.
    EXPECT_EQ(g.entradas[0].escenarios, (std::vector<int32_t>{0, -1}));
    g.Activa(g.entradas[0].clave);
    EXPECT_TRUE(gestores.autoTransfers->transfers.empty());
    EXPECT_EQ(p[0]->flags & (GestorAutoTransfers::kFlagPoligono | GestorAutoTransfers::kFlagPoligonoVehiculos), 0u);
    EXPECT_EQ(mundo.FindEnlaceTransfer(p[0]), nullptr);
    // Both stand in scenario 1: no one else is told.
    EXPECT_EQ(eco[0].plantillas.size(), 1u);
    EXPECT_TRUE(eco[1].plantillas.empty());
    // The creatures are locals of this test and die before TearDown runs, so the world must let go
    // of them here.
    mundo.bichos.miembros.Vacia();
}

// A load reads the auto-transfers from the mission again: those a fired entry removed go again,
// with their flags and links; the saved list of scenarios is checked.
TEST_F(DestrozosPrueba, LogicoTransfersQuitadosSiguenQuitadosTrasCargar) {
    gestores.autoTransfers = std::make_unique<GestorAutoTransfers>();
    EnlaceTransfer enlace;
    // Puts back the state a mission load leaves: one transfer with its polygon flag and link. The
    // list is cleared first so that repeated calls do not pile up transfers.
    auto DeLaMision = [&] {
        gestores.autoTransfers->transfers.clear();
        AutoTransfer t;
        t.origen = p[0], t.destino = p[1], t.flags = AutoTransfer::kPeatones;
        gestores.autoTransfers->transfers.push_back(t);
        p[0]->flags |= GestorAutoTransfers::kFlagPoligono;
        mundo.enlacesTransfer.Add(p[0], enlace);
    };
    DeLaMision();
    GestorDestrozosLogicos g;
    ASSERT_EQ(
        g.Load(Nodo("( [ .FLI MUEL .LISTA_ESCENARIOS ( MUELLE ) ] [ .FLI ALMA .LISTA_ESCENARIOS ( ALMACEN ) ] )")), 0);
    g.Activa(int32_t(0x4d55454c)); // MUEL
    ASSERT_TRUE(gestores.autoTransfers->transfers.empty());
    // The fired entry is gone, so its scenario is noted separately; without this list a later load
    // could not tell which transfers to take away again.
    EXPECT_EQ(g.escenariosSinTransfers, std::vector<int32_t>{0});
    const std::vector<uint8_t> datos = Graba(g);

    DeLaMision();
    GestorDestrozosLogicos h;
    ASSERT_EQ(Carga(h, datos), 0);
    // ALMA was not fired and comes back; MUEL does not, yet its effect is applied again during the
    // load.
    EXPECT_EQ(h.entradas.size(), 1u);
    EXPECT_TRUE(gestores.autoTransfers->transfers.empty());
    EXPECT_EQ(p[0]->flags & GestorAutoTransfers::kFlagPoligono, 0u);
    EXPECT_EQ(mundo.FindEnlaceTransfer(p[0]), nullptr);
    EXPECT_EQ(Graba(h), datos);

    // Nothing fired: the mission's transfers stay.
    DeLaMision();
    GestorDestrozosLogicos nuevo;
    ASSERT_EQ(nuevo.Load(Nodo("( [ .FLI MUEL .LISTA_ESCENARIOS ( MUELLE ) ] )")), 0);
    // The save is written in full before the load starts, so the same manager can read back its
    // own state.
    ASSERT_EQ(Carga(nuevo, Graba(nuevo)), 0);
    EXPECT_EQ(gestores.autoTransfers->transfers.size(), 1u);

    // The list's count and scenarios are checked: the last four bytes are the scenario.
    for (int32_t malo : {-1, 2}) {
        // The values just outside the valid range, as two scenarios allow 0 and 1.
        SCOPED_TRACE(malo);
        std::vector<uint8_t> roto = datos;
        std::memcpy(roto.data() + roto.size() - 4, &malo, 4);
        GestorDestrozosLogicos m;
        EXPECT_EQ(Carga(m, roto), 1);
        EXPECT_TRUE(m.escenariosSinTransfers.empty());
    }
    std::vector<uint8_t> cuenta = datos;
    const int32_t muchos = 3;
    // The count sits just before the single scenario. Claiming 3 when one follows must be refused.
    std::memcpy(cuenta.data() + cuenta.size() - 8, &muchos, 4);
    GestorDestrozosLogicos m;
    EXPECT_EQ(Carga(m, cuenta), 1);
}

TEST_F(DestrozosPrueba, LogicoGuardadoYComprobado) {
    mundo.fachadas.push_back(new DescFachada(7));
    Bicho puerta("PUERTA_1");
    mundo.bichos.miembros.Add(&puerta);
    GestorDestrozosLogicos g;
    // The entries cover one that is fired before the save, one that fills each kind of list, and
    // one with nothing but a key.
    ASSERT_EQ(g.Load(Nodo("( [ .FLI AAAA .LISTA_ESCENARIOS ( ALMACEN ) ]\n"
                          "  [ .FLI BBBB .LISTA_ESCENARIOS ( MUELLE ALMACEN ) .LISTA_FACHADAS ( 7 )\n"
                          "    .LISTA_SECTORES ( [ .XYZ ( 150 50 0 ) .ESC MUELLE ] [ .XYZ ( 150 50 0 ) .ESC OTRO ] )\n"
                          "    .LISTA_PUERTAS_ACTIVABLES ( PUERTA_1 NADIE ) ]\n"
                          "  [ .FLI CCCC ] )")),
              0);
    ASSERT_EQ(g.entradas.size(), 3u);
    // The point in OTRO names no known scenario and is skipped; the one in MUELLE lands in the
    // middle square.
    EXPECT_EQ(g.entradas[1].poligonos, std::vector<PoligonoSuelo*>{p[1]});
    // NADIE matches no creature and is left out, so the list holds no null pointers.
    EXPECT_EQ(g.entradas[1].puertas, std::vector<Bicho*>{&puerta});
    g.Activa(int32_t(0x41414141));
    const std::vector<uint8_t> datos = Graba(g);

    GestorDestrozosLogicos h;
    ASSERT_EQ(Carga(h, datos), 0);
    ASSERT_EQ(h.entradas.size(), 2u);
    EXPECT_EQ(h.entradas[0].escenarios, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(h.entradas[0].poligonos, std::vector<PoligonoSuelo*>{p[1]});
    // Facades and doors come back as pointers to the objects now in the world, not as copies.
    EXPECT_EQ(h.entradas[0].fachadas, std::vector<DescFachada*>{mundo.fachadas[0]});
    EXPECT_EQ(h.entradas[0].puertas, std::vector<Bicho*>{&puerta});
    // CCCC has no lists at all and still survives the round trip.
    EXPECT_TRUE(h.entradas[1].escenarios.empty());
    EXPECT_EQ(Graba(h), datos);

    // Bytes: two active bytes, the count, then the first entry's key, scenario count, presence.
    struct Caso {
        // After the presence word at 14 come the two scenario indices, at 18 and 22. Index 2 is
        // one past the table; -2 is used because -1 is the value an unknown name gets.
        size_t offset;
        int32_t valor;
    };
    for (const Caso& c : {Caso{2, 5000}, Caso{10, 5000}, Caso{14, 0}, Caso{18, 2}, Caso{22, -2}}) {
        std::vector<uint8_t> malo = datos;
        std::memcpy(malo.data() + c.offset, &c.valor, 4);
        GestorDestrozosLogicos m;
        EXPECT_EQ(Carga(m, malo), 1) << c.offset;
        EXPECT_TRUE(m.entradas.empty());
    }
    // A facade that is no longer there fails the load.
    delete mundo.fachadas[0];
    // Replaced in the same slot so that TearDown deletes each facade once. The entries of g and h
    // still point at the deleted one, so neither may be fired from here on.
    mundo.fachadas[0] = new DescFachada(8);
    GestorDestrozosLogicos m;
    EXPECT_EQ(Carga(m, datos), 1);
    // The door creature is a local too, and has to leave the world before it is destroyed.
    mundo.bichos.miembros.Vacia();
}

} // namespace
