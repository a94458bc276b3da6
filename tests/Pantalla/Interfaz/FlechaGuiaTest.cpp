// The guide arrow: where a path leaves the character's scenario, the arrow shown toward the
// objective (with and without a path), its removal and its block of the saved part.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Caminos/NodoCamino.h"
#include "Juego/Caminos/ResultadoCamino.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Pantalla/Interfaz/FlechaGuia.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Angles are binary: a full turn is 2^32, so half a turn is 0x80000000, a quarter is 0x40000000,
// and sums wrap around by themselves in uint32_t.
constexpr uint32_t kMediaVuelta = 0x80000000u, kCuartoVuelta = 0x40000000u;

// Any point has floor: the polygon searched from.
const void* SueloEnTodas(const void* poligono, float, float, float) { return poligono; }

// A walked leg that ends at (x, y) on the polygon. The transfer angle matters when the next leg
// lies in another sector: the arrow then takes it as its own, as the 123 in the second case below.
PasoFlecha Tramo(int32_t sector, float x, float y, const void* poligono, uint32_t anguloTransfer = 0) {
    PasoFlecha p;
    p.tipo = PasoFlecha::kTramo;
    p.sector = sector;
    p.punto[0] = x, p.punto[1] = y;
    p.poligono = poligono;
    p.anguloTransfer = anguloTransfer;
    return p;
}

// The door's own place and the leg's point are the same here, so an expected position is simply
// the door plus 30 units along its angle: a door at x 120 with angle 0 gives 150.
PasoFlecha Puerta(int32_t sector, float x, float y, const void* poligono, uint32_t angulo) {
    PasoFlecha p;
    p.tipo = PasoFlecha::kPaso;
    p.sector = sector;
    p.posObjeto[0] = p.punto[0] = x, p.posObjeto[1] = p.punto[1] = y;
    p.poligonoObjeto = p.poligono = poligono;
    p.anguloObjeto = angulo;
    return p;
}

TEST(PuntoSalidaCamino, ElLugarDondeElCaminoDejaElEscenario) {
    // Only the addresses count: three distinct ones tell which leg's polygon the result came from.
    static const int a = 0, b = 0, c = 0;
    // Built as a door and then stripped of its type, so it has a place but no object to stand the
    // arrow by.
    PasoFlecha sinObjeto = Puerta(0, 0, 0, &a, 0);
    sinObjeto.tipo = PasoFlecha::kNinguno;
    struct Caso {
        const char* nombre;
        std::vector<PasoFlecha> pasos;
        bool hay;
        float x, y;
        const void* poligono;
        uint32_t angulo;
    };
    // Two cases worth tracing. Back on a walked leg: the leg in sector 1 ends at (0, 100), reached
    // from (0, 0) along +y, so the arrow stands 30 units short, at (0, 70), turned a quarter. Leg
    // without object: it ends where the previous one did, (0, 0), so there is no direction to
    // take; the angle is 0 and 30 units back gives x = -30.
    const Caso casos[] = {
        {"a single walked leg gives no place", {Tramo(0, 5, 5, &a)}, false, 0, 0, nullptr, 0},
        {"the second leg: the first one's end with its automatic transfer's angle",
         {Tramo(0, 10, 20, &a, 123), Tramo(1, 500, 0, &b)},
         true,
         10,
         20,
         &a,
         123},
        {"a door: 30 units in front of it, facing back",
         {Tramo(0, 100, 0, &a), Puerta(0, 120, 0, &a, 0), Tramo(1, 300, 0, &b)},
         true,
         150,
         0,
         &a,
         kMediaVuelta},
        {"an excursion out and back is skipped: the last door out",
         {Tramo(0, 0, 0, &a), Puerta(0, 50, 0, &a, 0), Tramo(1, 50, 50, &b), Puerta(1, 80, 0, &b, 0),
          Tramo(0, 100, 0, &a), Puerta(0, 150, 0, &a, 0), Tramo(2, 200, 0, &c)},
         true,
         180,
         0,
         &a,
         kMediaVuelta},
        {"back on a walked leg: the previous leg's end, turned along the path",
         {Tramo(0, 0, 0, &a), Tramo(1, 0, 100, &b), Tramo(0, 100, 100, &a), Tramo(2, 0, 0, &c)},
         true,
         0,
         70,
         &b,
         kCuartoVuelta},
        {"a leg without its object gives nothing: the walk goes on to the next",
         {Tramo(0, 0, 0, &a), sinObjeto, Tramo(1, 40, 40, &b)},
         true,
         -30,
         0,
         &a,
         0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const LugarFlecha l = PuntoSalidaCamino(k.pasos, SueloEnTodas);
        // A null polygon is how the function says there is no place; position and angle mean
        // nothing then, hence the early continue.
        ASSERT_EQ(l.poligono != nullptr, k.hay);
        if (!k.hay) continue;
        EXPECT_EQ(l.poligono, k.poligono);
        EXPECT_NEAR(l.pos[0], k.x, 1e-3);
        EXPECT_NEAR(l.pos[1], k.y, 1e-3);
        // The radians-to-binary factor is single precision: a few units off.
        EXPECT_NEAR(double(int32_t(l.angulo - k.angulo)), 0.0, 64.0);
    }
}

// One sector: a square of 1000 units.
constexpr const char* kSectorPlaza = "V 0 0\nV 1000 0\nV 0 1000\nV 1000 1000\n"
                                     "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n";

// The objective and the path the tests give.
bool g_hayObjetivo = true;
bool g_hayCamino = true;
std::vector<PasoFlecha> g_pasos;
// Counts the path searches, so a test can tell that none was made and not just that no arrow came
// out.
int32_t g_busquedas = 0;

// The position is filled in even when the answer is false, so the caller has to go by the return
// value.
bool ObjetivoPrueba(int32_t& escenario, float pos[3]) {
    escenario = 0;
    pos[0] = 500, pos[1] = 500, pos[2] = 0;
    return g_hayObjetivo;
}

// The steps are handed over even when it reports no path; the arrow must then come from the
// objective and not from them.
bool CaminoPrueba(Bicho*, const float[3], PoligonoSuelo*, std::vector<PasoFlecha>& pasos) {
    ++g_busquedas;
    pasos = g_pasos;
    return g_hayCamino;
}

class FlechaInterfaz : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        sectores = CargaFuenteSector(kSectorPlaza);
        ASSERT_TRUE(sectores);
        mundo.tablaSectores = sectores.get();
        mundoAnterior = g_Mundo;
        g_Mundo = &mundo;
        // The character is registered before the interface is loaded below, because a panel whose
        // character is not in the mission is left out and there would be nothing to select.
        RegistraBichos(mundo, {&comando});
        RegistroAliados[1].bicho = &comando;
        comando.poligono = Suelo();
        // On the diagonal to the objective at (500, 500), which makes the expected direction
        // exactly 45 degrees.
        comando.pos[0] = comando.pos[1] = 100;
        GestorInterfaz::s_ObjetivoFlecha = ObjetivoPrueba;
        GestorInterfaz::s_CaminoFlecha = CaminoPrueba;
        g_hayObjetivo = g_hayCamino = true;
        g_busquedas = 0;
        // Out through a door at (400, 100) facing +x.
        g_pasos = {Tramo(0, 100, 100, Suelo()), Puerta(0, 400, 100, Suelo(), 0), Tramo(1, 900, 100, Suelo())};
        ASSERT_EQ(gi.Load(Nodo("[ .SUBINTERFACES ( ( MOCHILA [ .TOKEN COMANDO ] ) ) ]")), 0) << gi.GetError();
    }
    void TearDown() override {
        // Teardown runs against the order of SetUp: the panels go first, while the character and
        // the world they refer to are still in place.
        gi.LiberaElementos();
        // Both hooks are static and outlive the fixture; left set, they would answer for
        // interfaces in later tests.
        GestorInterfaz::s_ObjetivoFlecha = nullptr;
        GestorInterfaz::s_CaminoFlecha = nullptr;
        ClearRegistroAliados();
        VaciaBichos(mundo);
        g_Mundo = mundoAnterior;
        // The table belongs to the unique_ptr; the world only borrowed the pointer.
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    PoligonoSuelo* Suelo() { return sectores->GetSector(0)->GetPoligono(0); }
    void Selecciona() {
        gi.SeleccionaPanel(dynamic_cast<SubInterfaz*>(gi.FindElementoDeBicho(&comando)), false, false);
    }

    std::unique_ptr<TablaSectores> sectores;
    Mundo mundo;
    Mundo* mundoAnterior = nullptr;
    Bicho comando{"COMANDO"};
    GestorInterfaz gi;
};

TEST_F(FlechaInterfaz, LaFlechaMarcaLaSalidaDelCaminoOCercaDelObjetivo) {
    // Nothing selected, or no objective: no arrow.
    gi.OnElemento(0, 83);
    EXPECT_EQ(gi.flecha, nullptr);
    Selecciona();
    g_hayObjetivo = false;
    gi.MuestraFlecha();
    EXPECT_EQ(gi.flecha, nullptr);
    // With no objective the request ends before any path is searched for.
    EXPECT_EQ(g_busquedas, 0);
    g_hayObjetivo = true;

    // The element shows it in front of the door the path leaves through.
    gi.OnElemento(0, 83);
    ASSERT_NE(gi.flecha, nullptr);
    EXPECT_EQ(gi.flecha->sector, 0);
    // The door at x 400 faces +x, so the arrow stands at 400 + 30 and looks back at it, half a
    // turn from the door's angle 0.
    EXPECT_NEAR(gi.flecha->pos[0], 430, 1e-3);
    EXPECT_NEAR(gi.flecha->pos[1], 100, 1e-3);
    EXPECT_EQ(gi.flecha->angulo, kMediaVuelta);

    // No path: near the objective, turned as seen from the character (45 degrees).
    g_hayCamino = false;
    gi.MuestraFlecha();
    ASSERT_NE(gi.flecha, nullptr);
    // The 30 units are measured along the diagonal, about 21.21 on each axis, which puts the arrow
    // near (478.79, 478.79), on the character's side of the objective.
    const double paso = 30 / std::sqrt(2.0);
    EXPECT_NEAR(gi.flecha->pos[0], 500 - paso, 1e-3);
    EXPECT_NEAR(gi.flecha->pos[1], 500 - paso, 1e-3);
    // 0x20000000 is an eighth of a turn. The signed cast keeps a result slightly below it as a
    // small negative number instead of one close to 2^32.
    EXPECT_NEAR(double(int32_t(gi.flecha->angulo - 0x20000000u)), 0.0, 64.0);

    // A right click on the element takes it away.
    gi.MuestraFlecha();
    gi.OnElementoDerecho(0, 83);
    EXPECT_EQ(gi.flecha, nullptr);
    // False means there was no arrow left to remove, so the right click had already done it.
    EXPECT_FALSE(gi.QuitaFlecha());
}

TEST_F(FlechaInterfaz, LaFlechaSeGuardaConLaInterfazYSuEscenarioSeComprueba) {
    Selecciona();
    gi.MuestraFlecha();
    ASSERT_NE(gi.flecha, nullptr);
    StreamGrabacionEscritura w(256, 256);
    // The first argument chooses the direction, 1 to write and 0 to read; a result of 0 is
    // success.
    ASSERT_EQ(gi.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    GestorInterfaz otra;
    auto r = Lector(bytes);
    ASSERT_EQ(otra.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_NE(otra.flecha, nullptr);
    EXPECT_EQ(otra.flecha->sector, 0);
    // Compared exactly: the position is restored from the saved bytes, not worked out again from a
    // path.
    EXPECT_EQ(otra.flecha->pos[0], gi.flecha->pos[0]);
    EXPECT_EQ(otra.flecha->pos[1], gi.flecha->pos[1]);
    EXPECT_EQ(otra.flecha->angulo, gi.flecha->angulo);

    // An arrow in a scenario the world does not have fails the load, with its reason.
    gi.flecha->sector = 3;
    StreamGrabacionEscritura w2(256, 256);
    // Saving does not check the sector, so the bad value reaches the stream; it is the load that
    // refuses it, since this world has only sector 0.
    ASSERT_EQ(gi.Serializa(1, &w2), 0);
    GestorInterfaz mala;
    auto r2 = Lector(BytesEscritos(w2));
    EXPECT_EQ(mala.Serializa(0, r2.get()), 1);
    EXPECT_NE(std::string(r2->GetError()).find("guide arrow"), std::string::npos) << r2->GetError();
    // A failed load leaves neither the arrow nor a half-loaded interface behind.
    EXPECT_EQ(mala.flecha, nullptr);
    EXPECT_EQ(mala.cargado, 0);

    // Releasing the interface takes the arrow with it.
    gi.LiberaElementos();
    EXPECT_EQ(gi.flecha, nullptr);
}

} // namespace

// An automatic transfer on the way is a leg of its own, at its arrival point and its departure
// angle, between the run that reaches its source polygon and the run that leaves its arrival.
TEST_F(FlechaInterfaz, UnTransferAutomaticoEsUnTramoPropio) {
    GestoresMapa gestores;
    gestores.autoTransfers = std::make_unique<GestorAutoTransfers>();
    AutoTransfer t;
    // The world has a single polygon, so it serves as both source and arrival; the transfer is
    // told apart by its point (300, 400) and its quarter-turn angle.
    t.origen = t.destino = Suelo();
    t.pos[0] = 300, t.pos[1] = 400, t.pos[2] = 0;
    t.anguloOrigen = kCuartoVuelta;
    gestores.autoTransfers->transfers.push_back(t);
    mundo.gestoresMapa = &gestores;
    ResultadoCamino r;
    r.Reset();
    // The nodes have to be reserved before they are filled in below.
    ASSERT_EQ(r.Reserva(2), 0);
    r.nodos[0].tipo = NODO_POLIGONO, r.nodos[0].objeto = Suelo();
    r.nodos[1].tipo = NODO_AUTOTRANSFER, r.nodos[1].objeto = Suelo();
    r.poligonoInicio = r.poligonoFin = Suelo();
    r.fin[0] = 600, r.fin[1] = 600;
    std::vector<PasoFlecha> pasos;
    PasosDeCamino(r, pasos);
    // Two nodes give three steps: the run to the source polygon, the transfer itself, and the run
    // from its arrival to the path's end at (600, 600).
    ASSERT_EQ(pasos.size(), 3u);
    EXPECT_EQ(pasos[0].tipo, PasoFlecha::kTramo);
    EXPECT_EQ(pasos[1].tipo, PasoFlecha::kAutoTransfer);
    EXPECT_EQ(pasos[1].posObjeto[0], 300);
    EXPECT_EQ(pasos[1].posObjeto[1], 400);
    EXPECT_EQ(pasos[1].anguloObjeto, kCuartoVuelta);
    EXPECT_EQ(pasos[1].poligonoObjeto, Suelo());
    EXPECT_EQ(pasos[2].tipo, PasoFlecha::kTramo);
    EXPECT_EQ(pasos[2].punto[0], 600);
    // Without the transfer's record the run is all there is.
    gestores.autoTransfers->transfers.clear();
    PasosDeCamino(r, pasos);
    // The same vector is passed again without clearing it; two steps and not five show that its
    // contents are replaced.
    ASSERT_EQ(pasos.size(), 2u);
    EXPECT_EQ(pasos[1].tipo, PasoFlecha::kTramo);
    // The managers are local to this test, so the world must drop its pointer before they are
    // destroyed.
    mundo.gestoresMapa = nullptr;
}
