// Order batches: recording with the supersede rule, playing one order per tick while the
// character is free, and the saved list of orders.
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A player unit that notes the orders it is given.
class UnidadApuntaOrdenes : public ComporUsuario {
public:
    // The order arrives as a pointer packed into the integer parameter, so the cast is made only
    // for kEventoOrden; other events may carry something else there. Only tipo is copied out, so
    // nothing in the tests depends on the order outliving the call.
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento == DespachadorOrdenes::kEventoOrden)
            tipos.push_back(reinterpret_cast<const Orden*>(parametro)->tipo);
    }
    std::vector<int32_t> tipos;
};

Orden OrdenLote(int32_t tipo, int32_t valor = 0) {
    Orden o;
    o.tipo = tipo;
    o.valor = valor;
    return o;
}

// Add receives the address of a by-value parameter that dies when Anota returns. The tests read
// the list afterwards, so the batch has to keep its own copy.
void Anota(LoteOrdenes& l, Orden o) { l.Add(&o); }

std::vector<int32_t> TiposDe(const LoteOrdenes& l) {
    std::vector<int32_t> v;
    for (NodoLista* n = l.ordenes.GetPrimerNodo(); n; n = l.ordenes.GetSiguiente(n))
        v.push_back(ListaEnlazada<Orden*>::GetElemento(n)->tipo);
    return v;
}

// Members are destroyed in reverse order, so lote goes first and comando last; what comando points
// at must be cleared in TearDown before that.
struct LotePrueba : ::testing::Test {
    Bicho comando{"COMANDO"};
    UnidadApuntaOrdenes unidad;
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    LoteOrdenes lote;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        // Played orders reach unidad through a dispatcher, so the global screen is swapped for one
        // owned by the fixture, and the old pointer is put back at the end.
        g_SupraInterfaz = &supra;
        supra.despachador = std::make_unique<DespachadorOrdenes>();
        ASSERT_EQ(supra.despachador->Init(), 0);
        comando.compor = &unidad;
        // The slot has to be filled before lote.Init, which finds the character by its token and
        // keeps both the index 1 and the pointer.
        RegistroAliados[1].bicho = &comando;
        ASSERT_EQ(lote.Init("COMANDO"), 0);
    }
    void TearDown() override {
        ClearRegistroAliados();
        // unidad is destroyed before comando, so without this comando would hold a dangling
        // pointer during its own destruction.
        comando.compor = nullptr;
        g_SupraInterfaz = anterior;
    }
};

} // namespace

TEST_F(LotePrueba, InitBuscaAlAliado) {
    EXPECT_EQ(lote.iniciado, 1);
    EXPECT_STREQ(lote.token, "COMANDO");
    EXPECT_EQ(lote.indiceAliado, 1);
    EXPECT_EQ(lote.bicho, &comando);

    LoteOrdenes otro;
    // A token of 40 characters is cut to its first 31. No ally has that name, yet Init still
    // returns 0 and just leaves index 0 and a null character.
    const std::string largo(40, 'X');
    EXPECT_EQ(otro.Init(largo.c_str()), 0);
    EXPECT_EQ(std::string(otro.token), largo.substr(0, 31));
    EXPECT_EQ(otro.indiceAliado, 0);
    EXPECT_EQ(otro.bicho, nullptr);
    Anota(otro, OrdenLote(23));
    otro.Reproduce();
    otro.Update(); // no character: nothing
    EXPECT_EQ(otro.GetNumOrdenes(), 1);
    EXPECT_TRUE(otro.IsReproduciendo());
    EXPECT_EQ(otro.Init(nullptr), 0); // a new Init drops the kept orders
    EXPECT_EQ(otro.GetNumOrdenes(), 0);
    EXPECT_FALSE(otro.IsReproduciendo());
}

TEST_F(LotePrueba, LaOrdenQueSustituyeQuitaLaAnterior) {
    Sector sector;
    PoligonoSuelo pol;
    pol.Init(&sector, 0, 0);
    // Builds a type 20 order with x as a float at offset 0 and the polygon reference at offset 12.
    // The polygon is shared, so only x tells these orders apart.
    auto irA = [&](float x) {
        Orden o = OrdenLote(20);
        o.SetFloat(0, x);
        o.SetRef(12, &pol);
        return o;
    };
    Anota(lote, irA(0));
    Anota(lote, irA(3)); // near the first: replaces it
    EXPECT_EQ(lote.GetNumOrdenes(), 1);
    EXPECT_EQ(lote.ordenes.GetUltimo()->GetFloat(0), 3.0f);
    Anota(lote, irA(50)); // far: both stay
    Anota(lote, OrdenLote(21));
    Anota(lote, OrdenLote(21)); // same kind, always the same order
    Anota(lote, OrdenLote(0));
    Anota(lote, OrdenLote(0)); // never the same
    // A null order, or a type below 0 or equal to kNumTiposOrden, is dropped silently. Ten adds
    // thus leave five orders: 3 has replaced 0, 50 stays because it is 47 away from 3, one 21
    // remains of two, and both 0s stay.
    lote.Add(nullptr);
    Anota(lote, OrdenLote(kNumTiposOrden));
    Anota(lote, OrdenLote(-1));
    EXPECT_EQ(TiposDe(lote), (std::vector<int32_t>{20, 20, 21, 0, 0}));
}

TEST_F(LotePrueba, UnaOrdenPorTickMientrasEstaLibre) {
    for (int32_t t : {23, 24, 25}) Anota(lote, OrdenLote(t));
    lote.Update(); // not playing
    EXPECT_TRUE(unidad.tipos.empty());
    lote.Reproduce();
    lote.Update();
    EXPECT_EQ(unidad.tipos, (std::vector<int32_t>{23}));

    unidad.ordenPendiente = OrdenLote(20); // an order waits: the batch waits
    lote.Update();
    // A default Orden counts as nothing pending. Clearing it here leaves flag 0x20 as the one
    // thing that holds the batch back during the next two ticks.
    unidad.ordenPendiente = Orden{};
    comando.flagsEstado = 0x20; // out of action
    lote.Update();
    lote.Update();
    EXPECT_EQ(unidad.tipos, (std::vector<int32_t>{23}));
    comando.flagsEstado = 0;

    // These two ticks give 24 and 25. Giving the last order doesn't end the playing; it takes one
    // more tick that finds the list empty.
    lote.Update();
    lote.Update();
    EXPECT_EQ(unidad.tipos, (std::vector<int32_t>{23, 24, 25}));
    EXPECT_TRUE(lote.IsReproduciendo());
    lote.Update(); // empty and free: finished
    EXPECT_FALSE(lote.IsReproduciendo());

    // Played, stopped.
    Anota(lote, OrdenLote(23));
    lote.Reproduce();
    lote.Para();
    // The batch was stopped before its first tick, so the new 23 is not given and the count stays
    // at 3.
    lote.Update();
    EXPECT_EQ(unidad.tipos.size(), 3u);
}

TEST_F(LotePrueba, ElMuertoPierdeSusOrdenesYElLoteTermina) {
    for (int32_t t : {23, 24}) Anota(lote, OrdenLote(t));
    // Flag 0x1 empties the list and ends the playing, whereas 0x20 in the test above only makes
    // the batch wait with its orders kept.
    comando.flagsEstado = 0x1; // dead before the play
    lote.Reproduce();
    lote.Update();
    EXPECT_TRUE(unidad.tipos.empty());
    EXPECT_EQ(lote.GetNumOrdenes(), 0);
    EXPECT_FALSE(lote.IsReproduciendo());
    // Dead during the play: the rest goes.
    comando.flagsEstado = 0;
    for (int32_t t : {23, 24}) Anota(lote, OrdenLote(t));
    lote.Reproduce();
    lote.Update();
    // 23 has already gone out on the first tick, so only 24 is left to be dropped.
    comando.flagsEstado = 0x1;
    lote.Update();
    EXPECT_EQ(unidad.tipos, (std::vector<int32_t>{23}));
    EXPECT_EQ(lote.GetNumOrdenes(), 0);
    EXPECT_FALSE(lote.IsReproduciendo());
}

TEST_F(LotePrueba, GrabaYCargaLasOrdenes) {
    Anota(lote, OrdenLote(23, 1));
    Orden giro = OrdenLote(123, 0);
    // Two parameter words, at byte offsets 0 and 4, make this order 16 bytes long when saved: 4 of
    // type, 8 of parameters and 4 of value. The other two take 12 each.
    giro.SetPalabra(0, 5), giro.SetPalabra(4, -6);
    lote.Add(&giro);
    Anota(lote, OrdenLote(21));
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(lote.SerializaOrdenes(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // Count, then each order's type, parameters and value word (a type without parameters keeps
    // its value as its parameter).
    ASSERT_EQ(bytes.size(), 4u + 12u + 16u + 12u);

    LoteOrdenes leido;
    ASSERT_EQ(leido.Init("COMANDO"), 0);
    ASSERT_EQ(leido.SerializaOrdenes(0, Lector(bytes).get()), 0);
    EXPECT_EQ(TiposDe(leido), (std::vector<int32_t>{23, 123, 21}));
    EXPECT_EQ(leido.ordenes.GetPrimero()->valor, 1);
    const Orden* segunda =
        ListaEnlazada<Orden*>::GetElemento(leido.ordenes.GetSiguiente(leido.ordenes.GetPrimerNodo()));
    EXPECT_EQ(segunda->GetPalabra(4), -6);

    // A saved list holding a superseded order keeps the later one.
    std::vector<uint8_t> doble = {2, 0, 0, 0, 21, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 21, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0};
    LoteOrdenes sustituido;
    // The bytes hold a count of 2 and two type 21 orders with values 1 and 2. Loading applies the
    // supersede rule too, so one order is left, and it works on a batch that had no Init.
    ASSERT_EQ(sustituido.SerializaOrdenes(0, Lector(doble).get()), 0);
    ASSERT_EQ(sustituido.GetNumOrdenes(), 1);
    EXPECT_EQ(sustituido.ordenes.GetPrimero()->valor, 2);
}

TEST_F(LotePrueba, CargasRotas) {
    StreamGrabacionEscritura w(64, 64);
    Anota(lote, OrdenLote(23));
    Anota(lote, OrdenLote(24));
    ASSERT_EQ(lote.SerializaOrdenes(1, &w), 0);
    const std::vector<uint8_t> bien = BytesEscritos(w);
    std::vector<std::vector<uint8_t>> rotas;
    // Takes each proper prefix, from no bytes up to all but the last. A cut exactly between the
    // two orders must fail as well, because the count still announces two.
    for (size_t n = 0; n < bien.size(); n++) rotas.emplace_back(bien.begin(), bien.begin() + std::ptrdiff_t(n));
    rotas.push_back({0xff, 0xff, 0xff, 0xff});                // negative count
    rotas.push_back({0xff, 0xff, 0xff, 0x7f, 23, 0, 0, 0});   // more than the bytes can hold
    // The type is stored low byte first: 0x5f is 95, plus 1 * 256 gives 351. Add drops a bad type
    // quietly, but a load that meets one fails.
    rotas.push_back({1, 0, 0, 0, 0x5f, 1, 0, 0, 0, 0, 0, 0}); // type 351
    for (const std::vector<uint8_t>& r : rotas) {
        SCOPED_TRACE(r.size());
        LoteOrdenes l;
        EXPECT_NE(l.SerializaOrdenes(0, Lector(r).get()), 0);
    }
}
