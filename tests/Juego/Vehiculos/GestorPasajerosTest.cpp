// The vehicle passenger manager: loading by type, boarding at once or animated, the driver's
// notice, leaving (at once, at an exit point, after a jump-off), the engine stop and the saved block.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "ConstructorDatos/EscritorGrl.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Efectos/EfectoSalpicadura.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Juego/Vehiculos/GestorAnimBarco.h"
#include "Juego/Vehiculos/GestorAnimTanque.h"
#include "Juego/Vehiculos/GestorAnimVehiculo.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "Juego/Vehiculos/GestorPasajeros.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A vehicle that records the events it receives.
class VehiculoEco : public Bicho {
public:
    using Bicho::Bicho;
    // Replaces the base handling and does not call it, so an event leaves no effect on the jeep
    // beyond its entry in this list.
    void NotifyEvento(int32_t evento, intptr_t parametro) override { eventos.push_back({evento, parametro}); }
    std::vector<std::pair<int32_t, intptr_t>> eventos;
};

// The block is built around whatever bytes are given, so a damaged or shortened record still
// reaches the manager's own reading code and has to be refused there.
std::unique_ptr<StreamGrabacionLectura> LeeBloquePasajeros(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

// Fixture with a jeep parked on a quay, a two-place compartment filled in by hand, an allied and
// an enemy character, and the manager under test. The compartment's part is played by the helpers:
// they edit its lists and then send the manager the notice.
class Pasajeros : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorRuidos = &ruidos;
        mundo.gestorSndFis = &snd;
        ruidos.Init();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&jeep, &comando, &espia});
        sectores = CargaFuenteSector(FuentePuerto());
        ASSERT_TRUE(sectores);
        // The quay is the floor on which the jeep stands and on which passengers land. Its c gives
        // the height below.
        muelle = sectores->GetSector(0)->GetPoligono(kMuelle);
        jeep.animador = &animador;
        jeep.habitaculo = &hab;
        jeep.poligono = muelle;
        jeep.pos[0] = 100, jeep.pos[1] = 100, jeep.pos[2] = muelle->c;
        // A full turn is 2 to the 32nd, so this value is a quarter turn.
        jeep.angulo = 0x40000000u; // facing +y
        hab.cargado = 1;
        hab.numPlazas = 2;
        // Occupants keep pointers into this vector, so it must not change size after this.
        hab.plazas.resize(2);
        hab.animDelante = 7;
        // The forward animation is 7 and the places' own is 3, so a test can tell from the number
        // which of them was asked for.
        for (auto& p : hab.plazas) p.pintada = 1, p.animDentro = 3;
        // Place 1 sits 10 ahead of the centre and is turned an eighth of a turn, so a passenger
        // seated there can be told from one still at the vehicle's centre.
        hab.plazas[1].posDentro[0] = 10;
        hab.plazas[1].anguloDentro = 0x20000000u;
        // Entry 4 of place 1 is the one made valid here. The tests use it for animated boarding
        // and its neighbour 5 for a refused entry.
        hab.plazas[1].entradas[4] = {1, 9};
        comando.bandoOriginal = BANDO_ALIADO;
        espia.bandoOriginal = BANDO_ALEMAN;
        comando.interaccion = &usoComando;
        espia.interaccion = &usoEspia;
        // Marked as loaded without an Init, so no sounds are involved and the tests can set and
        // read the engine's state directly.
        estados.cargado = 1;
    }
    // The animator and the compartment are declared after the jeep and so die before it, which is
    // why the jeep lets go of them here.
    void TearDown() override {
        comando.interaccion = espia.interaccion = nullptr;
        jeep.animador = nullptr;
        jeep.habitaculo = nullptr;
        // The places hold plain pointers to occupants that the list below owns, so they are
        // emptied before the list is.
        for (auto& p : hab.plazas) p.ocupante = nullptr;
        hab.ocupantes.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        ruidos.QuitaTodos();
        EntornoSndFis::TearDown();
    }
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        documentos.push_back(doc);
        return doc->GetRaiz();
    }
    // Attaches with no physics, which the manager accepts. It can be called again in the same test
    // to change the type.
    void Carga(const char* tipo) {
        ASSERT_EQ(g.Init(Nodo(std::string(".TIPO ") + tipo)), 0);
        ASSERT_EQ(g.SetVehiculoConFisica(&jeep, nullptr, &estados), 0);
    }
    // Does what the compartment does when someone gets in, without telling the manager, which
    // learns of it through Sube. The list owns the occupant. As each one is held by its own
    // pointer, the address returned stays valid when the list grows, until Baja or a clear removes
    // it.
    OcupanteHabitaculo* Sienta(Bicho* b, int32_t plaza, bool conduce) {
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = b, o->numPlaza = plaza, o->plaza = &hab.plazas[size_t(plaza)];
        hab.plazas[size_t(plaza)].ocupada = 1;
        hab.plazas[size_t(plaza)].conduciendo = conduce ? 1 : 0;
        hab.plazas[size_t(plaza)].ocupante = o.get();
        b->dentroDe = &jeep;
        hab.ocupantes.push_back(std::move(o));
        return hab.ocupantes.back().get();
    }
    int Sube(OcupanteHabitaculo* o, int32_t animacion, bool animado) {
        // The notice carries the occupant, the entry's index and whether to animate. The false in
        // the call below marks an ordinary boarding and not the seating again of a loaded game.
        AvisoSubida a{o, animacion, animado ? 1 : 0};
        return g.SubePasajero(&a, false);
    }
    // The compartment's exit notice: the occupant leaves the list, its place stays taken.
    AvisoBajada Baja(OcupanteHabitaculo* o, bool colocado, bool animado, float x, float y) {
        AvisoBajada a{};
        // Everything needed is copied before the erase below destroys the occupant. After this
        // helper the caller's pointer is dead and the notice is all that is left.
        a.bicho = o->bicho, a.marcaB = o->marcaB, a.conduciendo = o->plaza->conduciendo;
        // Here hayAnimacion tells whether an exit point is given, and engancha whether the leave
        // is animated.
        a.numPlaza = o->numPlaza, a.hayAnimacion = colocado, a.engancha = animado, a.animacion = 12;
        a.pos[0] = x, a.pos[1] = y, a.angulo = 0x80000000u;
        o->plaza->ocupante = nullptr;
        for (size_t i = 0; i < hab.ocupantes.size(); i++)
            if (hab.ocupantes[i].get() == o) hab.ocupantes.erase(hab.ocupantes.begin() + ptrdiff_t(i));
        return a;
    }
    // Counts over the whole test, as the list of events is never emptied.
    int EventosConductor() const {
        int n = 0;
        for (const auto& ev : jeep.eventos) n += ev.first == GestorPasajeros::kEventoConductor;
        return n;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    std::unique_ptr<TablaSectores> sectores;
    PoligonoSuelo* muelle = nullptr;
    VehiculoEco jeep{"JEEP1"};
    Bicho comando{"COMANDO"};
    Bicho espia{"ESPIA"};
    InteraccionBicho usoComando, usoEspia;
    Animador animador;
    Habitaculo hab;
    GestorEstadosVehiculo estados;
    // Declared last and so destroyed first, while the jeep, the compartment and the engine it
    // points to still exist.
    GestorPasajeros g;
};

} // namespace

TEST_F(Pasajeros, TiposQueCarga) {
    struct Caso {
        const char* texto;
        int resultado;
        int32_t tipo;
    } casos[] = {
        {".TIPO WILLIS", 0, TV_WILLIS},           {".TIPO CAMION .PASAJEROS_EN_EL_CENTRO 1", 0, TV_CAMION},
        {".TIPO ZODIAC", 0, TV_ZODIAC},           {".TIPO CANION_ESTATICO", 0, TV_CANION_ESTATICO},
        {".TIPO CAMION_ROTO", 1, TV_CAMION_ROTO}, // a type, but none this manager runs
        {".TIPO willis", 1, TV_CAMION_ROTO},      // unknown: the type stays as it was
    };
    // One manager goes through all the rows, so their order matters. CAMION_ROTO is stored
    // although it is refused, and the misspelt name after it must leave that value in place.
    // Neither refusal clears cargado.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(g.Init(Nodo(c.texto)), c.resultado);
        EXPECT_EQ(g.tipo, c.tipo);
        EXPECT_EQ(g.cargado, 1);
    }
    // A missing node, unlike a type that is refused, does clear cargado.
    EXPECT_EQ(g.Init(nullptr), 1);
    EXPECT_EQ(g.cargado, 0);
    // Attaching needs an animator, a compartment and an engine manager.
    jeep.animador = nullptr;
    EXPECT_EQ(g.SetVehiculoConFisica(&jeep, nullptr, &estados), 1);
    jeep.animador = &animador;
    EXPECT_EQ(g.SetVehiculoConFisica(&jeep, nullptr, nullptr), 1);
    EXPECT_EQ(g.SetVehiculoConFisica(nullptr, nullptr, &estados), 1);
}

// Each kind of vehicle attaches with its own listener: a tank or a boat is no wheeled vehicle, so no
// physics hears of its passengers; every attach wants the animator, the compartment and the engine.
TEST_F(Pasajeros, CadaVehiculoSeEnlazaConSuOyente) {
    GestorAnimTanque tanque;
    GestorAnimBarco barco;
    struct Caso {
        const char* tipo;
        std::function<int(Bicho*, GestorEstadosVehiculo*)> enlaza;
    };
    // The three attach functions take different listeners, so each is wrapped to the same shape
    // and the checks below can run once for all.
    const Caso casos[] = {
        {"TANQUE", [&](Bicho* v, GestorEstadosVehiculo* m) { return g.SetVehiculoConTanque(v, &tanque, m); }},
        {"PATRULLERA", [&](Bicho* v, GestorEstadosVehiculo* m) { return g.SetVehiculoConPatrullera(v, &barco, m); }},
        {"BARCAZA", [&](Bicho* v, GestorEstadosVehiculo* m) { return g.SetVehiculoConBarcaza(v, &barco, m); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        ASSERT_EQ(g.Init(Nodo(std::string(".TIPO ") + c.tipo)), 0);
        // Init leaves no vehicle attached, also on the second and third rows, where the manager
        // has already served another vehicle.
        EXPECT_EQ(g.vehiculo, nullptr);
        EXPECT_EQ(c.enlaza(&jeep, nullptr), 1);
        EXPECT_EQ(c.enlaza(nullptr, &estados), 1);
        jeep.animador = nullptr;
        EXPECT_EQ(c.enlaza(&jeep, &estados), 1);
        jeep.animador = &animador;
        ASSERT_EQ(c.enlaza(&jeep, &estados), 0);
        EXPECT_EQ(g.vehiculo, &jeep);
        EXPECT_EQ(g.estados, &estados);
        EXPECT_EQ(g.fisica, nullptr);
        const std::string t = c.tipo;
        // Exactly one of the three listeners is set. One left over from the row before would go on
        // hearing of passengers that are not its own.
        EXPECT_EQ(g.tanque, t == "TANQUE" ? &tanque : nullptr);
        EXPECT_EQ(g.patrullera, t == "PATRULLERA" ? &barco : nullptr);
        EXPECT_EQ(g.barcaza, t == "BARCAZA" ? &barco : nullptr);
        // The boats' listeners take the notices and change nothing: the driver boards at once.
        OcupanteHabitaculo* o = Sienta(&comando, 0, true);
        EXPECT_EQ(Sube(o, 4, false), 0);
        EXPECT_EQ(o->marcaB, 0);
        AvisoBajada a = Baja(o, false, false, 0, 0);
        g.BajaPasajero(&a);
        EXPECT_EQ(comando.dentroDe, nullptr);
        // Leaves the place free for the driver of the next row.
        hab.plazas[0].ocupada = 0;
        // Drops the vehicle's listener but keeps the engine manager.
        g.ClearVehiculo();
        EXPECT_EQ(g.tanque, nullptr);
        EXPECT_EQ(g.patrullera, nullptr);
        EXPECT_EQ(g.barcaza, nullptr);
        EXPECT_EQ(g.estados, &estados);
    }
}

TEST_F(Pasajeros, AntesDelPrimerUpdateSeSubeDeGolpeYElConductorAliadoArranca) {
    Carga("WILLIS");
    OcupanteHabitaculo* conductor = Sienta(&comando, 0, true);
    OcupanteHabitaculo* pasajero = Sienta(&espia, 1, false);
    // Animated boarding needs the manager to be running, which the first Update brings about.
    // Until then the request is accepted and the character is seated at once, so nothing is left
    // pending.
    EXPECT_EQ(Sube(conductor, 4, true), 0); // animated, but the mission has not started
    EXPECT_EQ(Sube(pasajero, 4, true), 0);
    EXPECT_TRUE(g.IsVacio());
    EXPECT_EQ(conductor->marcaB, 0);
    // Two people boarded but one notice was sent: it is for the driver, and its parameter is the
    // driver's address.
    ASSERT_EQ(EventosConductor(), 1);
    EXPECT_EQ(jeep.eventos[0].second, reinterpret_cast<intptr_t>(&comando));
    // The passenger sits at its place: 10 ahead of the jeep, which faces +y; turned by its angle.
    EXPECT_NEAR(espia.pos[0], 100.0f, 1e-3f);
    EXPECT_NEAR(espia.pos[1], 110.0f, 1e-3f);
    // The jeep's 0x40000000 plus the place's 0x20000000.
    EXPECT_EQ(espia.angulo, 0x60000000u);
    EXPECT_TRUE(comando.visible);
    // Refusals: no notice, already boarding, no place.
    EXPECT_EQ(g.SubePasajero(nullptr, false), 1);
    // The mark tells that a boarding is under way, so a second notice for the same occupant must
    // be refused.
    pasajero->marcaB = 1;
    EXPECT_EQ(Sube(pasajero, 4, false), 1);
    pasajero->marcaB = 0;
    PlazaHabitaculo* p = pasajero->plaza;
    // An occupant with no place cannot be seated. The pointer is put back afterwards, since the
    // compartment still lists him.
    pasajero->plaza = nullptr;
    EXPECT_EQ(Sube(pasajero, 4, false), 1);
    pasajero->plaza = p;
}

TEST_F(Pasajeros, ElConductorEnemigoOFantasmaNoAvisa) {
    Carga("CAMION");
    Sube(Sienta(&espia, 0, true), 0, false);
    EXPECT_EQ(EventosConductor(), 0);
    // The allied driver of the other test gave the notice, so here it is the ghost mark on the
    // jeep that silences it.
    jeep.fantasma = 1;
    OcupanteHabitaculo* o = Sienta(&comando, 1, true);
    Sube(o, 0, false);
    EXPECT_EQ(EventosConductor(), 0);
}

TEST_F(Pasajeros, SubidaAnimadaEsperaYEntradaNoValidaSientaDeGolpe) {
    Carga("CAMION");
    // Sets the manager running. Without this the boardings below would be seated at once and none
    // would be pending.
    g.Update();
    OcupanteHabitaculo* o = Sienta(&comando, 1, false);
    struct Caso {
        int32_t indice;
        int resultado;
        bool pendiente;
    } casos[] = {{4, 0, true}, {5, 1, false}, {-1, 1, false}, {100, 1, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        EXPECT_EQ(Sube(o, c.indice, true), c.resultado);
        EXPECT_EQ(g.IsVacio(), !c.pendiente);
        EXPECT_EQ(o->marcaB, c.pendiente ? 1 : 0);
        if (c.pendiente) {
            // At the vehicle's centre while boarding.
            EXPECT_NEAR(comando.pos[1], 100.0f, 1e-3f);
            g.Update(); // no animator: one frame
            EXPECT_TRUE(g.IsVacio());
            // The mark has to be cleared when boarding ends, or the next rows would be refused for
            // that reason and not for their index.
            EXPECT_EQ(o->marcaB, 0);
        }
    }
}

// Boarding puts the steering wheel and the driver's hands straight; the seating again of a loaded
// game (event 33) keeps them where the game had them.
TEST_F(Pasajeros, ElVolanteSeCentraAlSubirYNoAlSentarDeNuevoTrasCargar) {
    // Opens the inherited fraction for reading, so the test can see where the driver's hands are.
    struct AnimadorVisto : Animador {
        float Fraccion() const { return fraccion; }
    } manos;
    comando.animador = &manos;
    GestorAnimVehiculo fisica;
    ASSERT_EQ(fisica.Init(Nodo(".TIPO CAMION_ROTO .MODO LIBRE")), 0);
    ASSERT_EQ(fisica.SetBicho(&jeep, &estados), 0);
    ASSERT_EQ(g.Init(Nodo(".TIPO WILLIS")), 0);
    ASSERT_EQ(g.SetVehiculoConFisica(&jeep, &fisica, &estados), 0);
    OcupanteHabitaculo* o = Sienta(&comando, 0, true);
    struct Caso {
        int32_t evento;
        float volante;
    } casos[] = {{34, 0.5f}, {32, 0.5f}, {33, 0.3f}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.evento);
        fisica.volante = 0.3f;
        comando.SetFraccionAnimacion(0.3f);
        AvisoSubida a{o, 0, 0};
        // Event 33 is the one passed on as a seating after a load; 32 and 34 make the same
        // ordinary call.
        EXPECT_EQ(g.SubePasajero(&a, c.evento == 33), 0);
        EXPECT_FLOAT_EQ(fisica.volante, c.volante);
        EXPECT_FLOAT_EQ(manos.Fraccion(), c.volante);
    }
    // The animator is local to the test and the character is not, so the link must be cut before
    // returning.
    comando.animador = nullptr;
}

// Seated at once, the driver plays the compartment's forward animation and a lorry's passenger his
// place's; seated again by a loaded game (event 33) each keeps the animation the game saved (a
// driver backing stays backing).
TEST_F(Pasajeros, SentadoDeNuevoTrasCargarConservaSuAnimacion) {
    struct AnimadorPedidas : Animador {
        // Stores each animation asked for and does not call the base, so the list shows the
        // requests in their order.
        void SetAnimacion(int32_t estado, float, float) override { pedidas.push_back(estado); }
        std::vector<int32_t> pedidas;
    } pedidas;
    comando.animador = &pedidas;
    Carga("CAMION");
    struct Caso {
        int32_t plaza;
        bool cargado;
        std::vector<int32_t> esperadas;
    } casos[] = {{0, false, {7}}, {1, false, {3}}, {0, true, {}}, {1, true, {}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.plaza << " " << c.cargado);
        OcupanteHabitaculo* o = Sienta(&comando, c.plaza, c.plaza == 0);
        // Emptied just before the call, so whatever is listed afterwards was asked for by the
        // seating itself.
        pedidas.pedidas.clear();
        AvisoSubida a{o, 0, 0};
        EXPECT_EQ(g.SubePasajero(&a, c.cargado), 0);
        EXPECT_EQ(pedidas.pedidas, c.esperadas);
        // The place forgets the occupant before the clear destroys him, and the next row seats a
        // new one.
        o->plaza->ocupante = nullptr;
        hab.ocupantes.clear();
    }
    comando.animador = nullptr;
}

// A tank's hatch opens as a passenger climbs in by its entry animation, not when seated at once,
// and closes only when the leave is placed and animated.
TEST_F(Pasajeros, LaTapaDelTanqueSeAbreAlSubirAnimadoYSeCierraAlBajarAnimado) {
    Carga("TANQUE");
    GestorAnimTanque tapa;
    ASSERT_EQ(tapa.Init(Nodo(".TIPO TANQUE_TIGER .MODO LIBRE .MAXTAPA 8")), 0);
    // Carga attached the vehicle as a wheeled one without physics, so the tank listener is set
    // separately.
    g.SetTanque(&tapa);
    OcupanteHabitaculo* o = Sienta(&comando, 1, false);
    ASSERT_EQ(Sube(o, 4, true), 0); // not running yet: seated at once
    EXPECT_EQ(tapa.abriendo, 0);
    AvisoBajada a = Baja(o, false, false, 0, 0);
    g.BajaPasajero(&a);
    // This is the update that sets the manager running, so the same boarding is now animated and
    // opens the hatch.
    g.Update();
    o = Sienta(&comando, 1, false);
    ASSERT_EQ(Sube(o, 4, true), 0);
    EXPECT_EQ(tapa.abriendo, 1);
    g.Update(); // no animator: one frame
    ASSERT_TRUE(g.IsVacio());
    const struct {
        bool colocado, animado;
        // Expected mark on the hatch: of the four combinations, just the leave that is both placed
        // and animated closes it.
        uint8_t cierra;
    } casos[] = {{false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.colocado) * 2 + int(c.animado));
        // Cleared for each row, since the mark set by one leave would be read as the result of the
        // next.
        tapa.cerrando = 0;
        o = Sienta(&comando, 1, false);
        Sube(o, 0, false);
        AvisoBajada b = Baja(o, c.colocado, c.animado, 130, 100);
        g.BajaPasajero(&b);
        EXPECT_EQ(tapa.cerrando, c.cierra);
        while (!g.IsVacio()) g.Update();
    }
    // The hatch is local to the test, so the manager, which outlives it, must stop pointing at it.
    g.SetTanque(nullptr);
}

TEST_F(Pasajeros, QuienBajaDuranteSuEntradaSoloSaleDeLaLista) {
    Carga("CAMION");
    g.Update();
    OcupanteHabitaculo* o = Sienta(&comando, 1, false);
    ASSERT_EQ(Sube(o, 4, true), 0);
    // A value that is neither the vehicle's x nor the exit's, so any placement by the leave would
    // show.
    comando.pos[0] = 55;
    AvisoBajada a = Baja(o, true, true, 130, 100);
    // Returns 0 here because the passenger was still boarding: he is taken off the list and his
    // place is freed, although the notice asked for an animated exit. With nobody left to find,
    // the second call returns 1.
    EXPECT_EQ(g.BajaPasajero(&a), 0);
    EXPECT_TRUE(g.IsVacio());
    EXPECT_EQ(hab.plazas[1].ocupada, 0);
    EXPECT_EQ(comando.pos[0], 55);    // no exit placement
    EXPECT_EQ(g.BajaPasajero(&a), 1); // no longer there
}

TEST_F(Pasajeros, ElConductorQueBajaApagaElMotor) {
    struct Caso {
        const char* tipo;
        int32_t estado;
        int32_t esperado;
    } casos[] = {
        {"WILLIS", GestorEstadosVehiculo::ST_RALENTI, GestorEstadosVehiculo::ST_APAGANDO},
        {"WILLIS", GestorEstadosVehiculo::ST_INACTIVO, GestorEstadosVehiculo::ST_INACTIVO},
        {"ZODIAC", GestorEstadosVehiculo::ST_RALENTI, GestorEstadosVehiculo::ST_RALENTI},
        {"CANION_ESTATICO", GestorEstadosVehiculo::ST_RALENTI, GestorEstadosVehiculo::ST_RALENTI},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Carga(c.tipo);
        estados.estado = c.estado;
        OcupanteHabitaculo* o = Sienta(&comando, 0, true);
        Sube(o, 0, false);
        AvisoBajada a = Baja(o, false, false, 0, 0);
        EXPECT_EQ(g.BajaPasajero(&a), 1);
        EXPECT_EQ(estados.GetEstado(), c.esperado);
        // With no exit point and no animation the place is freed within the call, with no Update
        // needed.
        EXPECT_EQ(hab.plazas[0].ocupada, 0);
        EXPECT_TRUE(comando.visible);
    }
}

TEST_F(Pasajeros, BajadaEnElPuntoDeSalidaOJuntoAlVehiculo) {
    Carga("CAMION");
    struct Caso {
        bool animado;
        float x, y;
        float esperadoX;
    } casos[] = {
        {false, 130, 100, 130},   // at the exit point, on the floor there
        {false, -9000, 100, 100}, // no floor at the exit: off where it sits
        {true, 130, 100, 130},    // after the jump-off
        {true, -9000, 100, 100},  // jump-off with no floor: ends at the vehicle, place freed
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.animado);
        OcupanteHabitaculo* o = Sienta(&comando, 1, false);
        ASSERT_EQ(Sube(o, 0, false), 0);
        // Hidden on purpose, so that being visible at the end proves the leave shows him again.
        comando.visible = 0;
        AvisoBajada a = Baja(o, true, c.animado, c.x, c.y);
        EXPECT_EQ(g.BajaPasajero(&a), 1);
        EXPECT_EQ(g.IsVacio(), !c.animado);
        if (c.animado) {
            // The place must not be given away while the jump-off is running, and the character
            // stays at his seat until it ends.
            EXPECT_EQ(hab.plazas[1].ocupada, 1); // still aboard during the jump-off
            EXPECT_EQ(comando.pos[0], 100.0f);
            // The character has no animator, so the jump-off lasts a single frame and this update
            // completes it.
            g.Update();
            EXPECT_TRUE(g.IsVacio());
        }
        EXPECT_EQ(hab.plazas[1].ocupada, 0);
        EXPECT_EQ(comando.pos[0], c.esperadoX);
        EXPECT_TRUE(comando.visible);
        // With floor at the exit he takes its polygon and the angle of the notice, a half turn.
        if (c.esperadoX == 130) {
            EXPECT_EQ(comando.poligono, muelle);
            EXPECT_EQ(comando.angulo, 0x80000000u);
        }
    }
}

// The inflatable boat's jump-off: the splash in front of the boat on its splash frame, the
// passenger and the boat's parts hidden on the hiding frame, the passenger out at the end.
TEST_F(Pasajeros, SaltoDelBoteSalpicaYEscondeEnSusFotogramas) {
    FicheroMemoria fx(GrlEfectosDemo());
    GELibreriaGrafica lib;
    ASSERT_EQ(lib.CargaDeStream(&fx), 0);
    SetLibreriaEfectos(&lib);
    GestorEscenarios escenarios;
    // The splash needs a scene to live in, so the world gets one empty 3D scene besides the
    // effects library.
    escenarios.escenarios = std::make_unique<Escenario[]>(1);
    escenarios.numEscenarios = 1;
    escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
    ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
    escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
    mundo.gestorEscenarios = &escenarios;
    mundo.escenariosMostrados.assign(1, 0);

    Carga("ZODIAC");
    comando.visible = 1;
    PasajeroSaliendo r;
    r.bicho = &comando, r.numPlaza = 1, r.restantes = 4;
    r.pos[0] = 130, r.pos[1] = 100;
    // Put straight into the list of those leaving, so that the length of the jump-off, 4 frames,
    // is set by the test and not by an animation.
    g.saliendo.push_back(r);
    // With 4 frames left and these marks at 1 and 2, the first update does nothing visible, the
    // second splashes, the third hides and the fourth puts the passenger out.
    g.chapuzon = 1, g.fueraAni = 2;
    g.Update();
    EXPECT_EQ(mundo.salpicaduras.GetNumElementos(), 0);
    g.Update();
    ASSERT_EQ(mundo.salpicaduras.GetNumElementos(), 1);
    const EfectoPuntual* splash = mundo.salpicaduras.GetPrimero();
    // The boat faces +y: the splash is 50 to its right and 23 behind.
    EXPECT_FLOAT_EQ(splash->pos[0], 150.0f);
    EXPECT_FLOAT_EQ(splash->pos[1], 77.0f);
    EXPECT_FALSE(splash->IsAcabado());
    EXPECT_TRUE(comando.visible);
    g.Update();
    EXPECT_FALSE(comando.visible);
    g.Update();
    EXPECT_TRUE(g.IsVacio());
    EXPECT_EQ(comando.pos[0], 130.0f);
    // Still one: the later frames must not splash again.
    EXPECT_EQ(mundo.salpicaduras.GetNumElementos(), 1);

    // The effects are removed while their scene and library still exist. Only then are the
    // pointers dropped, since both objects are local and the world and the library setting outlive
    // them.
    mundo.BorraEfectos();
    mundo.gestorEscenarios = nullptr;
    SetLibreriaEfectos(nullptr);
}

TEST_F(Pasajeros, BloqueGrabadoIdaYVueltaYDanado) {
    Carga("WILLIS");
    // The manager must be running, or the boarding below would be seated at once and the block
    // would hold nobody entering.
    g.Update();
    ASSERT_EQ(Sube(Sienta(&comando, 1, false), 4, true), 0);
    OcupanteHabitaculo* o = Sienta(&espia, 0, false);
    // Seated first and then sent off with a jump-off, so that the saved block holds one person in
    // each list.
    Sube(o, 0, false);
    AvisoBajada a = Baja(o, true, true, 130, 100);
    g.BajaPasajero(&a);
    ASSERT_EQ(g.entrando.size(), 1u);
    ASSERT_EQ(g.saliendo.size(), 1u);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(g.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    GestorPasajeros h;
    auto r = LeeBloquePasajeros(bytes);
    ASSERT_EQ(h.Serializa(0, r.get()), 0);
    EXPECT_EQ(h.tipo, TV_WILLIS);
    EXPECT_EQ(h.vehiculo, &jeep);
    ASSERT_EQ(h.entrando.size(), 1u);
    // The loaded record points to the same character object, found again in the world.
    EXPECT_EQ(h.entrando[0].bicho, &comando);
    EXPECT_EQ(h.entrando[0].animacion, 4);
    ASSERT_EQ(h.saliendo.size(), 1u);
    EXPECT_EQ(h.saliendo[0].pos[0], 130.0f);
    EXPECT_EQ(h.enMarcha, 1);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(h.Serializa(1, &w2), 0);
    // Saving the loaded manager again must give the same bytes, which covers the fields not
    // compared one by one.
    EXPECT_EQ(BytesEscritos(w2), bytes);

    // Offsets into the block: the type, the first record's count (before its opening tag), its entry
    // index (before its closing tag) and that tag.
    auto Etiqueta = [&bytes](size_t desde) {
        // Stops four bytes short of the end so that the compare never reads past it. When there is
        // no tag it returns the size, which the assertion below catches.
        for (size_t i = desde; i + 4 <= bytes.size(); i++)
            if (std::memcmp(&bytes[i], "PASA", 4) == 0) return i;
        return bytes.size();
    };
    // The loaded byte comes first, so the type begins at 1. The second search starts after the
    // opening tag's four bytes, or it would find that same tag again.
    const size_t tipo = 1, abre = Etiqueta(0), cierra = Etiqueta(abre + 4);
    ASSERT_LT(cierra, bytes.size());
    // The count is the four bytes before the opening tag and the entry index the four before the
    // closing one.
    const size_t cuenta = abre - 4, indice = cierra - 4;
    struct Dano {
        const char* que;
        size_t donde;
        uint8_t valor;
    } danos[] = {
        {"type that is none", tipo, 0x63},
        {"boarding count lies", cuenta, 0x7F},
        {"negative boarding count", cuenta + 3, 0x80},
        {"entry index past the table", indice, 100},
        {"closing tag", cierra, 'X'},
    };
    for (const Dano& dano : danos) {
        SCOPED_TRACE(dano.que);
        // Each row starts from a good copy and changes one byte, so the refusal can be put down to
        // that byte.
        std::vector<uint8_t> b = bytes;
        ASSERT_LT(dano.donde, b.size());
        b[dano.donde] = dano.valor;
        GestorPasajeros m;
        auto rd = LeeBloquePasajeros(b);
        EXPECT_EQ(m.Serializa(0, rd.get()), 1);
        EXPECT_EQ(m.cargado, 0);
        // A failed load must leave no half-read passengers behind, even when the damage comes
        // after a record already read.
        EXPECT_TRUE(m.IsVacio());
    }
    // Cut to nothing, inside the type, halfway through and one byte short: a block that ends early
    // is refused wherever the cut falls.
    for (size_t n : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(n);
        GestorPasajeros m;
        auto rc = LeeBloquePasajeros(std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(n)));
        EXPECT_EQ(m.Serializa(0, rc.get()), 1);
        EXPECT_EQ(m.cargado, 0);
    }
    // An unloaded manager is its byte alone.
    GestorPasajeros vacio;
    StreamGrabacionEscritura w3(16, 16);
    ASSERT_EQ(vacio.Serializa(1, &w3), 0);
    EXPECT_EQ(BytesEscritos(w3), std::vector<uint8_t>{0});
}
