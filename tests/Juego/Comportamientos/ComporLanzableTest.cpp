// Thrown items, the gas cloud and the time bomb: flights and landings, the entities made where a
// throw lands, the cloud's delay, the bomb's events, and the saved blocks.
#include "comun/ComporRegistrado.h"
#include "Juego/Comportamientos/ComporBombaRetardo.h"
#include "Juego/Comportamientos/ComporExplosionGas.h"
#include "Juego/Comportamientos/ComporLanzable.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the events it is told instead of passing them to a behaviour.
class OyenteLanzable : public Bicho {
public:
    explicit OyenteLanzable(const char* n) : Bicho(n) {}
    // With a behaviour attached the event takes the normal path to it; without one it is recorded.
    // So the item normally reacts to its messages, while blanco and oyente, which never get a
    // behaviour here, show exactly what was sent to them.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (compor) return Bicho::NotifyEvento(evento, parametro);
        recibidos.push_back(evento);
        datos.push_back(parametro);
    }
    // Filled in step with datos: the event at index i has its parameter at the same index there.
    std::vector<int32_t> recibidos;
    std::vector<intptr_t> datos;
};

// What a landing hands to the world.
class ServiciosLanzables : public ServiciosInteraccion {
public:
    // Keeps the position alone; the ground, the number and the entity are dropped, so tests can
    // check where and how many times something exploded, not who caused it.
    void AddExplosion(const float p[3], PoligonoSuelo*, int32_t, Bicho*) override {
        explosiones.push_back({p[0], p[1], p[2]});
    }
    void PlaySonido(int32_t, const float*, int32_t, int32_t, float) override {}
    void AddRuido(int32_t, const float*, PoligonoSuelo*, Bicho*) override {}
    std::vector<std::vector<float>> explosiones;
};

using DestruyeLanzable = DestruyeComporRegistrado;
using PtrLanzable = std::unique_ptr<Compor, DestruyeLanzable>;

// Serializa takes 1 to write and 0 to read, and returns 0 on success. A failed write is reported,
// but the bytes written so far are still returned, so a size check after it may fail as well.
std::vector<uint8_t> GrabaLanzable(Compor& c) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// Builds a one-polygon world with four registered entities and makes it the global one for each
// test. Crea puts a behaviour on the item, Tiro makes the throw record to send it,
// TicksHastaAterrizar runs it to its landing, and Creado finds what the landing left. TearDown
// undoes this in an order that matters, because the world, the item and the behaviour hold
// pointers to one another.
class Lanzables : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // The expected numbers further down come from here: a cloud with 5 ticks of gas, smoke
        // bombs cut from 9 to 3 and tobacco packets cut from 9 to 4.
        ASSERT_TRUE(parametros.Escribe("( TICKS_EXPLOSION_GAS INT 5 ) ( MAXGRANADASFUSIONABLES INT 4 )"
                                       " ( MAXBOMBASHUMOFUSIONABLES INT 3 ) ( MAXTABACOSFUSIONABLES INT 4 )"));
        // One walkable square of 2000 by 2000 at height 0, so the points on its ground that the
        // tests throw to all share the polygon that suelo holds.
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"PRUEBA"};
        // Saved so that TearDown can put it back; otherwise the global would point to a fixture
        // that no longer exists.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        suelo = tabla->GetSector(0)->FindPoligono(10, 10);
        ASSERT_NE(suelo, nullptr);
        // Restarts the numbering of made names, which is why tests can expect the first cloud or
        // fire to end in 00000.
        GetGeneradorNombres().Init();
        // The commas keep both assignments in the loop's single statement; a semicolon would leave
        // the second one outside the loop, where b does not exist.
        for (Bicho* b : {&lanzador, &item, &blanco, &oyente}) b->poligono = suelo, b->escenario = 0;
        RegistraBichos(mundo, {&lanzador, &item, &blanco, &oyente});
        SetServiciosInteraccion(&servicios);
    }
    void TearDown() override {
        SetServiciosInteraccion(nullptr);
        // Must come before the world is emptied: the entities are looked up by name and taken out
        // through the world's own lists.
        BorraCreados();
        // The behaviour is destroyed with the fixture, after this function, and datosTipo can
        // point inside it. Both pointers are cleared now so the item keeps nothing that is about
        // to go.
        item.compor = nullptr;
        item.datosTipo = nullptr;
        VaciaBichos(mundo);
        mundo.BorraExplosiones();
        mundo.mision = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    void Coloca(Bicho& b, float x, float y, float z) { b.pos[0] = x, b.pos[1] = y, b.pos[2] = z; }
    // The item entity carries the behaviour made by name from the description.
    template <class T> T* Crea(const char* clase, const char* texto) {
        // Destroys the behaviour made by an earlier call, so a pointer that call returned must not
        // be used after this line.
        c.reset(RegistroCompor::Create(clase));
        // Gives null for an unknown class name or for a class that is not a T; the caller then
        // gets null and the item is left without the new behaviour.
        auto* t = dynamic_cast<T*>(c.get());
        EXPECT_NE(t, nullptr);
        if (!t) return nullptr;
        // A null text means no node at all, which tests the defaults, and is a different case from
        // an empty description.
        EXPECT_EQ(t->Init(texto ? Nodo(texto) : nullptr), 0);
        EXPECT_EQ(t->SetBicho(&item), 0);
        // From here on, events told to the item go to the behaviour and are no longer recorded.
        item.compor = t;
        return t;
    }
    // Returned by value. Mensaje receives its address as an integer, so the caller has to keep the
    // record in a local variable while the message is handled.
    RegistroLanzamiento Tiro(float x, float y, float z, Bicho* objetivo = nullptr) {
        RegistroLanzamiento r;
        r.lanzador = &lanzador, r.objetivo = objetivo, r.poligono = suelo;
        r.pos[0] = x, r.pos[1] = y, r.pos[2] = z;
        return r;
    }
    bool ABorrar(const Bicho& b) const { return (b.marcasMundo & FL_BICHO_A_BORRAR) != 0; }
    // Ticks until the item is queued for removal; -1 past the limit.
    int TicksHastaAterrizar(Compor& compor, int limite = 20) {
        for (int t = 1; t <= limite; t++) {
            // Updates first and looks afterwards, so a landing on the very first update counts as
            // 1, not 0.
            compor.Update();
            if (ABorrar(item)) return t;
        }
        return -1;
    }
    // An entity the world registered, kept to be freed.
    Bicho* Creado(const char* token) {
        // Entities made by a landing may still be waiting in the world's queues; without this step
        // the search by name could miss them.
        mundo.AplicaColas();
        Bicho* b = mundo.FindBicho(token);
        // BorraCreados asks again for names a test has already fetched. Without the search the
        // same entity would be listed twice and deleted twice.
        if (b && std::find(creados.begin(), creados.end(), b) == creados.end()) creados.push_back(b);
        return b;
    }

    // Frees every entity a landing made.
    void BorraCreados() {
        char token[32];
        // Looks for numbers 00000 to 00009 of both prefixes, so a test that makes more than ten of
        // one kind without cleaning in between would leave the rest unfreed.
        for (const char* prefijo : {"13SAGNOISOLPXE13", "13VOTOLOMNOISOLPXE13"})
            for (int i = 0; i < 10; i++) {
                // The longer prefix has 20 characters; with five digits and the terminator it
                // takes 26 of the 32 bytes.
                std::snprintf(token, sizeof token, "%s%05d", prefijo, i);
                Creado(token);
            }
        for (Bicho* b : creados) {
            // Taken out of the world before the delete, so that no list there is left with a freed
            // pointer.
            QuitaBicho(mundo, b);
            delete b;
        }
        creados.clear();
    }

    ParametrosPrueba parametros;
    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    PoligonoSuelo* suelo = nullptr;
    OyenteLanzable lanzador{"LANZADOR"}, item{"ITEM"}, blanco{"BLANCO"}, oyente{"OYENTE"};
    ServiciosLanzables servicios;
    // Declared after the entities and therefore destroyed before them: the behaviour goes while
    // its item still exists.
    PtrLanzable c;
    std::vector<Bicho*> creados;
};

} // namespace

// The countdown is the distance divided by 30, truncated, and the landing comes one update after
// it runs out: 95 gives 3 and lands on tick 4, 59.9 gives 1 and lands on tick 2. The gas bomb has
// a minimum of 1, so at distance 0 it lands on tick 2.
TEST_F(Lanzables, VueloYAterrizaje) {
    struct Caso {
        const char* clase;
        float x; // the target on the thrower's line; the thrower at the origin
        int32_t cuenta;
        int ticks; // updates until the item goes
    };
    const Caso casos[] = {
        // At the thrower's feet: lands on the next tick.
        {"ComporGranada", 10, 0, 1},
        {"ComporGranada", 95, 3, 4},
        // 30 units a tick, truncated.
        {"ComporMolotov", 59.9f, 1, 2},
        // A gas bomb at distance 0 still flies one tick.
        {"ComporBombaGas", 0, 1, 2},
        {"ComporBombaGas", 61, 2, 3},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.clase) + " " + std::to_string(k.x));
        // The same item serves every case. Its removal mark would make TicksHastaAterrizar answer
        // 1 at once, and the cast brings the inverted mask back to the 16 bits of the field.
        item.marcasMundo &= uint16_t(~FL_BICHO_A_BORRAR);
        mundo.bichosABorrar.Vacia();
        // The thrower stands at 100, so the x of a case is an offset from him: 95 means a throw to
        // 195.
        Coloca(lanzador, 100, 100, 0);
        auto* l = Crea<ComporLanzable>(k.clase, "[ .NUMUNIDADES 2 ]");
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->GetUnidades(), 2);
        // Without a thrower nothing flies.
        EXPECT_EQ(TicksHastaAterrizar(*l, 3), -1);
        // Puts the item in all three lists first, so that the check after the throw can show two
        // of them being left and the third kept.
        mundo.AddBichoAListas(&item, LISTA_SELE | LISTA_VISI | LISTA_EJEC);
        mundo.AplicaColas();
        const RegistroLanzamiento r = Tiro(100 + k.x, 100, 0);
        l->Mensaje(MSG_LANZADO, reinterpret_cast<intptr_t>(&r));
        EXPECT_EQ(l->GetCuenta(), k.cuenta);
        EXPECT_EQ(l->GetLanzador(), &lanzador);
        EXPECT_EQ(item.listasMundo, LISTA_EJEC) << "leaves the selectable and visible lists";
        EXPECT_EQ(TicksHastaAterrizar(*l), k.ticks);
        // Landed once: later ticks do nothing more.
        for (int i = 0; i < 3; i++) l->Update();
        // The countdown may stop at -1 but must not go on falling with the extra updates.
        EXPECT_GE(l->GetCuenta(), -1);
        // Cleared before the reset, which destroys the behaviour it points to.
        item.compor = nullptr;
        c.reset();
        BorraCreados();
    }
}

// The flight is timed to the target entity and not to the point in the record: from y 100 to 400
// is 300 units, so 10 ticks, while the recorded 110 would give 10 / 30, that is 0. The stored
// destination is still the recorded point.
TEST_F(Lanzables, ElBlancoFijaElPuntoDeMira) {
    Coloca(lanzador, 100, 100, 0);
    Coloca(blanco, 100, 400, 0);
    auto* g = Crea<ComporGranada>("ComporGranada", nullptr);
    const RegistroLanzamiento r = Tiro(100, 110, 0, &blanco);
    g->Mensaje(MSG_LANZADO, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(g->GetCuenta(), 10);
    // The target stored is the position, not the entity's.
    EXPECT_FLOAT_EQ(g->GetDestino().y, 110);
}

TEST_F(Lanzables, GranadaDeOtroEscenario) {
    auto* g = Crea<ComporGranada>("ComporGranada", nullptr);
    // Before a throw there is no thrower to compare with, and the answer is 0.
    EXPECT_EQ(g->InteraccionAterrizaje(), 0);
    Coloca(lanzador, 100, 100, 0);
    const RegistroLanzamiento r = Tiro(110, 100, 0);
    g->Mensaje(MSG_LANZADO, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(g->InteraccionAterrizaje(), 57);
    // From a building's window into the street.
    lanzador.escenario = 3;
    // Nothing but the thrower's scenario has changed since the answer 57, so the value is worked
    // out at the time of the call and not fixed when the grenade is thrown.
    EXPECT_EQ(g->InteraccionAterrizaje(), 59);
    lanzador.escenario = 0;
    // The throw is 10 units long, so the countdown is 0 and this single update lands it.
    g->Update();
    ASSERT_EQ(servicios.explosiones.size(), 1u);
    EXPECT_FLOAT_EQ(servicios.explosiones[0][0], 110);
    EXPECT_TRUE(ABorrar(item));
}

// Message 189 gives the grenade its partner, 190 removes it and 191 sets the grenade off. No throw
// and no Update are involved: the explosion comes inside the message, at the item's own position.
TEST_F(Lanzables, CableTrampa) {
    auto* g = Crea<ComporGranada>("ComporGranada", nullptr);
    Coloca(item, 300, 300, 0);
    g->Mensaje(189, reinterpret_cast<intptr_t>(&blanco));
    EXPECT_EQ(g->GetPareja(), &blanco);
    // A new trap: the previous one is told to let go.
    g->Mensaje(189, reinterpret_cast<intptr_t>(&oyente));
    EXPECT_EQ(blanco.recibidos, std::vector<int32_t>{188});
    EXPECT_EQ(g->GetPareja(), &oyente);
    g->Mensaje(190, 0);
    EXPECT_EQ(g->GetPareja(), nullptr);
    // Made visible first, so that the 0 checked at the end can only come from the explosion.
    item.SetVisible(true);
    g->Mensaje(191, 0);
    ASSERT_EQ(servicios.explosiones.size(), 1u);
    EXPECT_FLOAT_EQ(servicios.explosiones[0][0], 300);
    EXPECT_EQ(item.visibleDeseado, 0);
}

TEST_F(Lanzables, DescripcionDelAterrizaje) {
    // All three values are exact in a float, so their six printed decimals are predictable; the
    // million also shows that no exponent form is used.
    const float p[3] = {1.5f, -2.25f, 1e6f};
    const std::string t = DescripcionAterrizaje("TOK_1", p, "PRUEBA_2", "35", "20", "ComporExplosionMolotov");
    EXPECT_NE(t.find(".TOKEN TOK_1 "), std::string::npos);
    EXPECT_NE(t.find(".XYZ ( 1.500000 -2.250000 1000000.000000 ) .ESC PRUEBA_2 ]"), std::string::npos) << t;
    EXPECT_NE(t.find("Cilindro [ .RADIO 35 .ALTURA 20 ]"), std::string::npos);
    EXPECT_NE(t.find("( ComporExplosionMolotov [ ] )"), std::string::npos);
    // Names that could break the text are refused.
    const struct {
        const char* token;
        const char* escenario;
    } malos[] = {{"TOK 1", "PRUEBA"}, {"TOK_1", "PRUEBA ] .X"}, {"TOK_1", ""},      {"", "PRUEBA"},
                 {"TOK_1", nullptr},  {"T.K", "PRUEBA"},        {"TOK_1", "ESC\"A"}};
    for (const auto& m : malos) {
        // The null scenario is replaced for the trace because a std::string cannot be built from a
        // null pointer.
        SCOPED_TRACE(std::string(m.token) + "/" + (m.escenario ? m.escenario : "(null)"));
        EXPECT_TRUE(DescripcionAterrizaje(m.token, p, m.escenario, "50", "50", "ComporExplosionGas").empty());
    }
}

TEST_F(Lanzables, LaBombaDeGasDejaUnaNube) {
    Coloca(lanzador, 100, 100, 0);
    auto* g = Crea<ComporBombaGas>("ComporBombaGas", nullptr);
    const RegistroLanzamiento r = Tiro(150, 160, 0);
    g->Mensaje(MSG_LANZADO, reinterpret_cast<intptr_t>(&r));
    // The throw covers 50 by 60 units, about 78.1; divided by 30 and truncated that is 2, so it
    // lands on the third update.
    ASSERT_EQ(TicksHastaAterrizar(*g), 3);
    Bicho* nube = Creado("13SAGNOISOLPXE1300000");
    ASSERT_NE(nube, nullptr);
    EXPECT_EQ(nube->tipo, uint32_t(TPB_EXPLOSION_GAS));
    EXPECT_FLOAT_EQ(nube->pos[0], 150);
    EXPECT_FLOAT_EQ(nube->pos[1], 160);
    // The cloud is in the running and collision lists but not in the visible one, unlike the fire
    // of the molotov.
    EXPECT_EQ(nube->listasMundo, LISTA_EJEC | LISTA_CHOC);
    auto* gas = dynamic_cast<ComporExplosionGas*>(nube->GetComportamiento());
    ASSERT_NE(gas, nullptr);
    // Taken from TICKS_EXPLOSION_GAS in the parameters written by SetUp.
    EXPECT_EQ(gas->ticksGas, 5);
    EXPECT_EQ(gas->retraso, 12);
}

TEST_F(Lanzables, ElMolotovDejaUnaZonaEnLlamas) {
    Coloca(lanzador, 100, 100, 0);
    auto* m = Crea<ComporMolotov>("ComporMolotov", nullptr);
    const RegistroLanzamiento r = Tiro(100, 100, 0);
    m->Mensaje(MSG_LANZADO, reinterpret_cast<intptr_t>(&r));
    // Thrown at the thrower's own feet: the countdown is 0 and it lands on the first update,
    // without the extra tick a gas bomb has.
    ASSERT_EQ(TicksHastaAterrizar(*m), 1);
    Bicho* llamas = Creado("13VOTOLOMNOISOLPXE1300000");
    ASSERT_NE(llamas, nullptr);
    EXPECT_EQ(llamas->listasMundo, LISTA_EJEC | LISTA_CHOC | LISTA_VISI);
    // Out of the scenario table: nothing is made.
    lanzador.escenario = 0;
    // This destroys the first molotov's behaviour, so m is dead from here; the fire it left is a
    // separate entity and stays.
    auto* otra = Crea<ComporMolotov>("ComporMolotov", nullptr);
    RegistroLanzamiento fuera = Tiro(100, 100, 0);
    // The missing polygon is what sets this throw apart from the first one; position and thrower
    // are the same.
    fuera.poligono = nullptr;
    otra->Mensaje(MSG_LANZADO, reinterpret_cast<intptr_t>(&fuera));
    otra->Update();
    EXPECT_EQ(Creado("13VOTOLOMNOISOLPXE1300001"), nullptr);
}

// The delay and the gas are counted one after the other: 12 updates in which a touch does nothing,
// then 5 in which it does, so the cloud is queued for removal on update 17.
TEST_F(Lanzables, LaNubeRespetaSusPrimerosDoceTicks) {
    ComporExplosionGas gas;
    ASSERT_EQ(gas.Init(nullptr), 0);
    ASSERT_EQ(gas.SetBicho(&item), 0);
    EXPECT_EQ(item.tipo, uint32_t(TPB_EXPLOSION_GAS));
    EXPECT_EQ(item.datosTipo, nullptr);
    for (int t = 0; t < 12; t++) {
        // The touch comes before the update, so the twelfth one still meets the last tick of the
        // delay. The thirteenth, after the loop, is the first to be passed on.
        gas.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&blanco));
        gas.Update();
    }
    EXPECT_TRUE(blanco.recibidos.empty());
    gas.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&blanco));
    EXPECT_EQ(blanco.recibidos, std::vector<int32_t>{257});
    // The soldier reads the data word as the ticks he stays down: none, so his own stun time holds.
    EXPECT_EQ(blanco.datos, std::vector<intptr_t>{0});
    for (int t = 0; t < 4; t++) gas.Update();
    EXPECT_FALSE(ABorrar(item));
    gas.Update();
    EXPECT_TRUE(ABorrar(item));
    gas.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&blanco));
    EXPECT_EQ(blanco.recibidos.size(), 1u) << "no gas left";
    // The cloud is a local object and the item outlives it, so they are parted before the cloud
    // goes.
    gas.QuitaBicho();
}

TEST_F(Lanzables, BombaDeRetardo) {
    ComporBombaRetardo bomba;
    // Event names count by their first four letters: LANZADA is received below under LANZ. The
    // description gives neither arms nor pieces, so the two checks that follow read the defaults.
    ASSERT_EQ(bomba.Init(Nodo("[ .EVENTO_QUE_LANZA LANZADA .EVENTO_QUE_ME_HACE_EXPLOTAR BOOM ]")), 0);
    EXPECT_EQ(bomba.numBrazos, 5);
    EXPECT_STREQ(bomba.trozos, "CscTierra");
    ASSERT_EQ(bomba.SetBicho(&item), 0);
    // Needed for the BOOM event to reach the bomb; without a behaviour the item would just record
    // it.
    item.compor = &bomba;
    EXPECT_EQ(item.flagsB, ComporBombaRetardo::kBitBomba);
    ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("LANZ"), &oyente), 0);
    bomba.PostInit();
    Coloca(item, 40, 50, 0);
    item.SetVisible(true);

    // Acted on twice, the event goes once.
    bomba.Mensaje(MSG_USADO, 0);
    bomba.Mensaje(MSG_USADO, 0);
    EXPECT_EQ(oyente.recibidos, std::vector<int32_t>{MSG_EVENTO_MISION});
    EXPECT_EQ(bomba.encendida, 1);

    // A new explosion may sit in either list, so the sum is compared; it does not depend on when
    // the world moves one across.
    const int32_t antes = mundo.explosiones.GetNumElementos() + mundo.explosionesNuevas.GetNumElementos();
    mision.LanzaEvento(IdCuatroLetras("BOOM"));
    EXPECT_EQ(mundo.explosiones.GetNumElementos() + mundo.explosionesNuevas.GetNumElementos(), antes + 1);
    EXPECT_EQ(bomba.explotada, 1);
    EXPECT_EQ(bomba.encendida, 0);
    EXPECT_EQ(item.flagsB, 0u);
    EXPECT_EQ(item.visibleDeseado, 0);
    // The bomb has already gone off, so a second BOOM adds no explosion.
    mision.LanzaEvento(IdCuatroLetras("BOOM"));
    EXPECT_EQ(mundo.explosiones.GetNumElementos() + mundo.explosionesNuevas.GetNumElementos(), antes + 1);
    // The event hides the item and makes the explosion, but the removal is left to the next
    // Update.
    EXPECT_FALSE(ABorrar(item));
    bomba.Update();
    EXPECT_TRUE(ABorrar(item));
    item.compor = nullptr;
    bomba.QuitaBicho();
}

// Each class is saved, loaded into a new object and saved again; equal bytes show that nothing
// written is lost on the way. The same block one byte short must then fail to load.
TEST_F(Lanzables, BloquesGuardados) {
    Coloca(lanzador, 0, 0, 0);
    struct Caso {
        const char* clase;
        const char* texto;
        bool lanzar;
        // A name takes 4 bytes of length, its letters and a terminator: LANZADOR is 4 + 8 + 1 =
        // 13, and no reference is 5. The thrown grenade adds up to 46, or 56 with the 10 bytes in
        // front.
        size_t bytesPropios; // after the active byte and the owner
    };
    // A reference is its name with length and terminator ("" for none: 5 bytes); the target 20 bytes.
    const Caso casos[] = {
        {"ComporGranada", "[ .NUMUNIDADES 3 ]", true, 13 + 20 + 4 + 5 + 4},
        {"ComporMolotov", nullptr, true, 13 + 20 + 4 + 4},
        {"ComporBombaGas", nullptr, false, 5 + 20 + 4 + 5 + 4},
        {"ComporBombaHumo", "[ .NUMUNIDADES 2 ]", false, 4},
        {"ComporExplosionGas", nullptr, false, 8},
        {"ComporBombaRetardo", "[ .NUM_TROZOS 7 .TROZOS Piedra .EVENTO_QUE_LANZA ABCD ]", false, 2 + 78 + 8},
    };
    const size_t cabecera = GrabaLanzable(*PtrLanzable(RegistroCompor::Create("ComporBombaHumo"))).size();
    EXPECT_EQ(cabecera, 1u) << "an inactive block is its active byte";
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clase);
        PtrLanzable a(RegistroCompor::Create(k.clase));
        ASSERT_EQ(a->Init(k.texto ? Nodo(k.texto) : nullptr), 0);
        ASSERT_EQ(a->SetBicho(&item), 0);
        if (k.lanzar) {
            const RegistroLanzamiento r = Tiro(95, 0, 0);
            a->Mensaje(MSG_LANZADO, reinterpret_cast<intptr_t>(&r));
        }
        auto bytes = GrabaLanzable(*a);
        const size_t base = 1 + 4 + 5; // active byte, owner "ITEM"
        EXPECT_EQ(bytes.size(), base + k.bytesPropios);
        a->QuitaBicho();
        // Wiped by hand so that the checks after the load prove that loading set the type and its
        // data again, and did not just find the old values.
        item.tipo = 0;
        item.datosTipo = nullptr;
        item.flagsB = item.flagsC = 0;

        PtrLanzable b(RegistroCompor::Create(k.clase));
        auto r = Lector(bytes);
        ASSERT_EQ(b->Serializa(0, r.get()), 0);
        // The block holds the owner's name, so the load depends on ITEM being registered in the
        // world.
        EXPECT_EQ(b->GetBicho(), &item);
        EXPECT_NE(item.tipo, 0u);
        EXPECT_EQ(GrabaLanzable(*b), bytes);
        if (auto* l = dynamic_cast<ComporLanzable*>(b.get())) {
            EXPECT_EQ(l->GetLanzador(), k.lanzar ? &lanzador : nullptr);
            // The item points into the loaded behaviour itself, which is why the pointer is
            // cleared below before that behaviour is destroyed.
            EXPECT_EQ(item.datosTipo, &l->datos);
        }
        b->QuitaBicho();
        item.datosTipo = nullptr;

        // A cut block fails and leaves it inactive.
        bytes.pop_back();
        PtrLanzable d(RegistroCompor::Create(k.clase));
        auto r2 = Lector(bytes);
        EXPECT_EQ(d->Serializa(0, r2.get()), 1);
        EXPECT_FALSE(d->IsActivo());
    }
}

TEST_F(Lanzables, UnLanzadorQueNoExisteFallaLaCarga) {
    // Never registered in the world: the throw accepts it and its name is saved, but the load
    // cannot find it again and has to fail as a whole, leaving no thrower behind.
    Bicho fantasma{"FANTASMA"};
    Coloca(fantasma, 0, 0, 0);
    PtrLanzable a(RegistroCompor::Create("ComporGranada"));
    ASSERT_EQ(a->Init(nullptr), 0);
    ASSERT_EQ(a->SetBicho(&item), 0);
    RegistroLanzamiento r = Tiro(10, 0, 0);
    r.lanzador = &fantasma;
    a->Mensaje(MSG_LANZADO, reinterpret_cast<intptr_t>(&r));
    const auto bytes = GrabaLanzable(*a);
    a->QuitaBicho();
    item.datosTipo = nullptr;
    PtrLanzable b(RegistroCompor::Create("ComporGranada"));
    auto l = Lector(bytes);
    EXPECT_EQ(b->Serializa(0, l.get()), 1);
    EXPECT_FALSE(b->IsActivo());
    EXPECT_EQ(dynamic_cast<ComporGranada*>(b.get())->GetLanzador(), nullptr);
}

TEST_F(Lanzables, PilaYTextoDeLaBombaDeHumo) {
    PtrLanzable a(RegistroCompor::Create("ComporBombaHumo"));
    auto* h = dynamic_cast<ComporBombaHumo*>(a.get());
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->Init(Nodo("[ .NUMUNIDADES 9 ]")), 0);
    // Init keeps the number as written; the limit of 3 is applied by PostInit.
    EXPECT_EQ(h->GetUnidades(), 9);
    h->PostInit();
    EXPECT_EQ(h->GetUnidades(), 3);
    char texto[32] = {};
    ASSERT_TRUE(h->GetTextoInfo(texto, sizeof texto));
    EXPECT_STREQ(texto, "\t9993/3");
    // A second Init without a node goes back to one unit instead of keeping the 3.
    ASSERT_EQ(h->Init(nullptr), 0);
    EXPECT_EQ(h->GetUnidades(), 1);
}

// The packet's keys: its cigarettes and its packets, the packets cut to the stack rule once active.
TEST_F(Lanzables, ClavesDelTabaco) {
    // Init stores both numbers as given, even 0 or -2. PostInit then brings the packets into the
    // range 1 to 4: -2 becomes 1 and 9 becomes 4.
    struct CasoTabaco {
        const char* texto; // null: no node
        int32_t cigarros, paquetes, paquetesActivo;
    } casosTabaco[] = {
        {nullptr, 0, 1, 1},
        {"[ ]", 0, 1, 1},
        {"[ .NUMCIGARROS 20 ]", 20, 1, 1},
        {"[ .NUMCIGARROS 15 .NUMUNIDADES 3 ]", 15, 3, 3},
        {"[ .NUMUNIDADES 0 ]", 0, 0, 1},
        {"[ .NUMUNIDADES -2 ]", 0, -2, 1},
        {"[ .NUMUNIDADES 9 .NUMCIGARROS 7 ]", 7, 9, 4},
    };
    for (const CasoTabaco& k : casosTabaco) {
        SCOPED_TRACE(k.texto ? k.texto : "none");
        PtrLanzable a(RegistroCompor::Create("ComporTabaco"));
        auto* t = dynamic_cast<ComporTabaco*>(a.get());
        ASSERT_NE(t, nullptr);
        // A mark left on purpose, so that the 0 expected below can only come from Init clearing
        // the word.
        t->datos.palabras[2] = 77;
        ASSERT_EQ(t->Init(k.texto ? Nodo(k.texto) : nullptr), 0);
        EXPECT_EQ(t->datos.palabras[0], k.cigarros);
        EXPECT_EQ(t->datos.palabras[1], k.paquetes);
        EXPECT_EQ(t->datos.palabras[2], 0) << "no word beyond the two";
        t->PostInit();
        EXPECT_EQ(t->datos.palabras[0], k.cigarros) << "the rule counts packets, not cigarettes";
        EXPECT_EQ(t->datos.palabras[1], k.paquetesActivo);
    }
}

TEST_F(Lanzables, ElTabacoGuardaQuienLoReclamaYSuVuelo) {
    Coloca(lanzador, 100, 100, 0);
    auto* t = Crea<ComporTabaco>("ComporTabaco", nullptr);
    ASSERT_NE(t, nullptr);
    t->datos.palabras[0] = 20, t->datos.palabras[1] = 2;
    EXPECT_EQ(item.tipo, uint32_t(TPB_TABACO));
    EXPECT_NE(item.flagsVisibilidad & 0x1000000u, 0u) << "soldiers notice it";

    // Claimed by the soldier on his way (167), let go (168); the mark stops other soldiers.
    item.NotifyEvento(ComporTabaco::kMsgReclamado, reinterpret_cast<intptr_t>(&lanzador));
    EXPECT_EQ(t->GetReclamante(), &lanzador);
    EXPECT_NE(item.flagsPercepcion2 & ComporTabaco::kBitReclamado, 0u);

    // Saved: the frame's block, cigarettes, packets, the claimant by name, the flight countdown.
    auto bytes = GrabaLanzable(*t);
    // The bytes in order: active 1, owner 4 + 5, cigarettes 4, packets 4, claimant LANZADOR 13,
    // countdown 4; 35 in all.
    EXPECT_EQ(bytes.size(), size_t(1 + 4 + 5 + 4 + 4 + 13 + 4));
    // Cleared so that finding the bit after the load proves that the load set it.
    item.flagsPercepcion2 = 0;
    PtrLanzable b(RegistroCompor::Create("ComporTabaco"));
    {
        auto r = Lector(bytes);
        ASSERT_EQ(b->Serializa(0, r.get()), 0);
    }
    auto* cargado = dynamic_cast<ComporTabaco*>(b.get());
    EXPECT_EQ(cargado->GetReclamante(), &lanzador);
    EXPECT_EQ(cargado->datos.palabras[1], 2);
    EXPECT_NE(item.flagsPercepcion2 & ComporTabaco::kBitReclamado, 0u) << "the load marks it again";
    EXPECT_EQ(GrabaLanzable(*b), bytes);
    // Takes away the mark on the item, while t still has its own claimant; that one is released
    // further down by message.
    b->QuitaBicho();
    EXPECT_EQ(item.flagsPercepcion2 & ComporTabaco::kBitReclamado, 0u);
    // A cut block fails and leaves it inactive.
    bytes.pop_back();
    PtrLanzable d(RegistroCompor::Create("ComporTabaco"));
    {
        auto r = Lector(bytes);
        EXPECT_EQ(d->Serializa(0, r.get()), 1);
    }
    EXPECT_FALSE(d->IsActivo());

    t->Mensaje(ComporTabaco::kMsgLibre, reinterpret_cast<intptr_t>(&lanzador));
    EXPECT_EQ(t->GetReclamante(), nullptr);
    EXPECT_EQ(item.flagsPercepcion2 & ComporTabaco::kBitReclamado, 0u);

    // A claimant that goes away leaves no dangling claimant.
    {
        // Destroyed at the end of the block without any release message, so the claim has to be
        // dropped by the destruction itself.
        Bicho pasajero{"PASAJERO"};
        t->Mensaje(ComporTabaco::kMsgReclamado, reinterpret_cast<intptr_t>(&pasajero));
        EXPECT_EQ(t->GetReclamante(), &pasajero);
    }
    EXPECT_EQ(t->GetReclamante(), nullptr);

    // Thrown 95 units: 3 ticks out of the selectable and visible lists, then it shows where it fell.
    mundo.AddBichoAListas(&item, LISTA_SELE | LISTA_VISI | LISTA_EJEC);
    mundo.AplicaColas();
    const RegistroLanzamiento r = Tiro(195, 100, 0);
    t->Mensaje(MSG_LANZADO, reinterpret_cast<intptr_t>(&r));
    // From 100 to 195 is 95 units, and 95 / 30 truncated is 3. The packet lands on the third
    // update, when the countdown reaches 0; a grenade thrown as far needs a fourth.
    EXPECT_EQ(t->GetCuentaVuelo(), 3);
    // List changes wait in the world's queues, so they are applied before each reading of the
    // lists.
    mundo.AplicaColas();
    EXPECT_EQ(item.listasMundo, LISTA_EJEC);
    for (int i = 0; i < 2; i++) t->Update();
    mundo.AplicaColas();
    EXPECT_EQ(item.listasMundo, LISTA_EJEC);
    t->Update();
    mundo.AplicaColas();
    EXPECT_EQ(item.listasMundo, LISTA_SELE | LISTA_VISI | LISTA_EJEC);
    EXPECT_EQ(t->GetCuentaVuelo(), 0);
}
