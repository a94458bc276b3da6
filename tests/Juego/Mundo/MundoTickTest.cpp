// The world tick's order where it shows: the characters before the entes and the posted events
// after both, additions during the character pass wait for the next tick, the allies' positions in the input log, the
// flashing list's re-check; and the world's small registers: ropes by key, warning areas, seen types, scripted allies'
// objects and the named tables of a restore.
#include "comun/JuegoInstalado.h"
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/Mundo/TablasNombres.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GrabadorInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Counts its ticks; on the first one it puts another character in the tick list.
class ComporAlta : public Compor {
public:
    void Update() override {
        ticks++;
        if (mundo && otro) mundo->AddBichoAListas(otro, LISTA_EJEC);
        otro = nullptr;
    }
    Mundo* mundo = nullptr;
    Bicho* otro = nullptr;
    int ticks = 0;
};

// Writes its tick and the events it receives into a shared log.
class EnteApunta : public Ente {
public:
    explicit EnteApunta(std::vector<std::string>& l) : Ente("APUNTA"), log(l) { flags = FL_ENTE_ACTIVO; }
    void Actualiza() override { log.push_back("ente"); }
    void NotifyEvento(int32_t codigo, intptr_t) override { log.push_back("evento " + std::to_string(codigo)); }
    std::vector<std::string>& log;
};

// Writes its tick into the log and posts an event for the ente.
class ComporApunta : public Compor {
public:
    void Update() override {
        log->push_back("bicho");
        if (g_Mundo && destino) g_Mundo->PostEvento(destino, 7, 0);
    }
    std::vector<std::string>* log = nullptr;
    Ente* destino = nullptr;
};

class MundoTick : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        for (Bicho* b : {&a, &b2}) b->compor = nullptr;
        for (auto& l : mundo.categorias) l.VaciaYAplica();
        mundo.flash.VaciaYAplica();
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho a{"A"}, b2{"B"};
    ComporAlta ca, cb;
};

} // namespace

TEST_F(MundoTick, AltaDuranteElPaseEsperaAlSiguienteTick) {
    a.compor = &ca;
    b2.compor = &cb;
    ca.mundo = &mundo;
    ca.otro = &b2;
    RegistraBichos(mundo, {&a, &b2});
    mundo.AddBichoAListas(&a, LISTA_EJEC);
    mundo.AplicaColas();
    mundo.Actualiza();
    EXPECT_EQ(ca.ticks, 1);
    EXPECT_EQ(cb.ticks, 0);
    EXPECT_TRUE(mundo.categorias[6].miembros.Contiene(&b2)); // joined at the end of the tick
    mundo.Actualiza();
    EXPECT_EQ(ca.ticks, 2);
    EXPECT_EQ(cb.ticks, 1);
}

TEST_F(MundoTick, LosBichosAntesQueLosEntesYLosEventosAlFinalDelTick) {
    std::vector<std::string> log;
    EnteApunta ente(log);
    ComporApunta c;
    c.log = &log;
    c.destino = &ente;
    a.compor = &c;
    RegistraBichos(mundo, {&a});
    mundo.AddBichoAListas(&a, LISTA_EJEC);
    mundo.AplicaColas();
    ASSERT_EQ(mundo.AddEnte(&ente), 0);
    // The characters' pass, then the entes', then the events posted in the tick.
    mundo.Actualiza();
    EXPECT_EQ(log, (std::vector<std::string>{"bicho", "ente", "evento 7"}));
    mundo.Actualiza();
    EXPECT_EQ(log, (std::vector<std::string>{"bicho", "ente", "evento 7", "bicho", "ente", "evento 7"}));
    mundo.entes.Vacia();
}

TEST_F(MundoTick, ElFlashSinDestelloSaleDeLaLista) {
    mundo.AddBichoFlash(&a);
    // A timed flash still running: its bit and its ticks.
    b2.flagsFlash = 0x20;
    b2.ticksFlash = 5;
    mundo.AddBichoFlash(&b2);
    mundo.AplicaColas();
    mundo.Actualiza();
    mundo.AplicaColas();
    EXPECT_FALSE(mundo.flash.miembros.Contiene(&a));
    EXPECT_TRUE(mundo.flash.miembros.Contiene(&b2));
}

TEST(MundoTickLog, LineasDeAliadosSoloConElLogAbierto) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    std::filesystem::create_directories(juego.Dir() / "OUTPUT");
    GrabadorInput grabador;
    GestorEventosInput eventos;
    GrabadorInput* grabadorAnterior = g_GrabadorInput;
    GestorEventosInput* eventosAnterior = g_GestorEventosInput;
    g_GrabadorInput = &grabador;
    g_GestorEventosInput = &eventos;
    Bicho comando("COMANDO"), ravevur("RAVEVUR");
    comando.pos[0] = 1.5f, comando.pos[1] = 2, comando.pos[2] = -3;
    ravevur.pos[0] = 100;
    RegistroAliados[7].bicho = &ravevur; // registered out of order: the log keeps index order
    RegistroAliados[1].bicho = &comando;
    Mundo mundo;

    mundo.Actualiza(); // no log open: nothing
    for (bool conLog : {false, true}) {
        ASSERT_EQ(eventos.EmpiezaGrabacion("D", "M", conLog ? "OUTPUT\\L.ROL" : "OUTPUT\\N.ROL", false, false, conLog),
                  0);
        mundo.Actualiza();
        mundo.Actualiza();
        eventos.TerminaGrabacion();
    }
    ClearRegistroAliados();
    g_GrabadorInput = grabadorAnterior;
    g_GestorEventosInput = eventosAnterior;

    std::ifstream f(juego.Dir() / "OUTPUT/DebugInfo.Rec", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string linea1 = "     IdAliado::ID_COMANDO  1.50  2.00 -3.00\r\n";
    const std::string linea7 = "     IdAliado::ID_RAVEVUR 100.00  0.00  0.00\r\n";
    EXPECT_EQ(ss.str(), linea1 + linea7 + linea1 + linea7);
}

TEST(MundoRegistros, CuerdasPorClave) {
    Mundo m;
    EXPECT_EQ(m.CreaObjetoClave()->GetClave(), 0); // empty: key 0
    m.QuitaObjetosClave(0);
    for (int32_t k : {0, 5, 2}) m.objetos.push_back(new ObjetoMundo("", k));
    EXPECT_EQ(m.CreaObjetoClave()->GetClave(), 6);
    m.QuitaObjetosClave(6);
    m.QuitaObjetosClave(0);
    m.QuitaObjetosClave(2);
    for (int32_t k : {1, 5, 3}) m.objetos.push_back(new ObjetoMundo("", k));
    // Keys 5, 1, 5, 3: every 5 leaves, the rest keep their order.
    EXPECT_EQ(m.QuitaObjetosClave(5), 0);
    std::vector<int32_t> claves;
    for (const ObjetoMundo* o : m.objetos) claves.push_back(o->GetClave());
    EXPECT_EQ(claves, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(m.FindObjetoClave(3), m.objetos[1]);
    m.Vacia();
}

// Each sight colour is the scenario's own when it set that one, else the world's, as it is for an
// index out of range.
TEST(MundoRegistros, ColoresDeVistaDelEscenarioODelMundo) {
    Mundo m;
    GestorEscenarios g;
    g.escenarios = std::make_unique<Escenario[]>(2);
    g.numEscenarios = 2;
    m.gestorEscenarios = &g;
    for (int i = 0; i < 6; i++) m.coloresVista[i] = uint32_t(10 + i);
    Escenario& e = g.escenarios[1];
    e.colorVistaAleman[2] = 102, e.colorVistaAlemanFijado[2] = 1;
    e.colorVistaAliado[0] = 200, e.colorVistaAliadoFijado[0] = 1;
    e.colorVistaAliado[1] = 201; // not set: the world's
    uint32_t (Mundo::*const consultas[6])(int32_t) const = {
        &Mundo::GetColorVistaAlemanCerca, &Mundo::GetColorVistaAlemanLejos, &Mundo::GetColorVistaAlemanRangoFoco,
        &Mundo::GetColorVistaAliadoCerca, &Mundo::GetColorVistaAliadoLejos, &Mundo::GetColorVistaAliadoRangoFoco};
    struct Caso {
        int32_t escenario;
        uint32_t esperado[6];
    } casos[] = {
        {-1, {10, 11, 12, 13, 14, 15}},
        {0, {10, 11, 12, 13, 14, 15}},
        {1, {10, 11, 102, 200, 14, 15}},
        {2, {10, 11, 12, 13, 14, 15}},
    };
    for (const Caso& c : casos)
        for (int i = 0; i < 6; i++) {
            SCOPED_TRACE(testing::Message() << c.escenario << " " << i);
            EXPECT_EQ((m.*consultas[i])(c.escenario), c.esperado[i]);
        }
    m.gestorEscenarios = nullptr;
}

// Warning areas take the next identifier; while their list is walked none joins and no
// identifier is spent.
TEST(MundoRegistros, ZonasDeAviso) {
    Mundo m;
    PoligonoSuelo p;
    const float punto[3] = {1, 2, 3};
    EXPECT_EQ(m.AddZonaAviso(0, nullptr, punto, 10, 1), -1);
    EXPECT_EQ(m.AddZonaAviso(0, &p, punto, 10, 1), 0);
    EXPECT_EQ(m.AddZonaAviso(0, &p, punto, 10, 1), 1);
    m.QuitaZonaAviso(0);
    ASSERT_EQ(m.zonasAviso.GetNumElementos(), 1);
    EXPECT_EQ(m.zonasAviso.GetPrimero()->id, 1);
    {
        IteradorListaObj<Mundo::ZonaAviso> recorrido(m.zonasAviso);
        EXPECT_EQ(m.AddZonaAviso(0, &p, punto, 10, 1), -1);
    }
    EXPECT_EQ(m.zonasAviso.GetNumElementos(), 1);
    EXPECT_EQ(m.AddZonaAviso(0, &p, punto, 10, 1), 2);
    m.QuitaZonaAviso(7);
    EXPECT_EQ(m.zonasAviso.GetNumElementos(), 2) << "an unknown identifier takes nothing away";
    m.VaciaZonasAviso();
    EXPECT_TRUE(m.zonasAviso.IsVacia());
}

// A special volume joins once, and not while the sight lines walk the list; a removal takes
// the volume out once.
TEST(MundoRegistros, VolumenesEspecialesUnaVezYNoMientrasSeRecorren) {
    Mundo m;
    VolumenEspecial a, b;
    EXPECT_EQ(m.AddVolumenEspecial(nullptr), 1);
    EXPECT_EQ(m.AddVolumenEspecial(&a), 0);
    EXPECT_EQ(m.AddVolumenEspecial(&a), 1);
    {
        IteradorLista<VolumenEspecial*> recorrido(m.volumenesEspeciales);
        EXPECT_EQ(m.AddVolumenEspecial(&b), 1);
    }
    EXPECT_EQ(m.volumenesEspeciales.GetNumElementos(), 1);
    EXPECT_EQ(m.AddVolumenEspecial(&b), 0);
    EXPECT_EQ(m.QuitaVolumenEspecial(&a), 0);
    EXPECT_EQ(m.QuitaVolumenEspecial(&a), 1);
    EXPECT_EQ(m.volumenesEspeciales.GetPrimero(), &b);
    EXPECT_EQ(m.QuitaVolumenEspecial(&b), 0);
    EXPECT_TRUE(m.volumenesEspeciales.IsVacia());
}

TEST(MundoRegistros, TiposVistosFueraDeRangoSeIgnoran) {
    Mundo m;
    for (int32_t t : {-1, 132, 1 << 30}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(m.SetTipoVisto(t), 0);
        EXPECT_EQ(m.MarcaTipoVisto(t), 0);
        EXPECT_FALSE(m.IsTipoVisto(t));
    }
    m.SetTipoVisto(131);
    EXPECT_TRUE(m.IsTipoVisto(131));
    EXPECT_FALSE(m.IsTipoVisto(130));
}

TEST(MundoRegistros, ObjetosDeAliadosSinRepetir) {
    Mundo m;
    int x = 0, y = 0;
    for (void* o :
         {static_cast<void*>(&x), static_cast<void*>(&y), static_cast<void*>(&x), static_cast<void*>(nullptr)})
        EXPECT_EQ(m.AddObjetoAliado(o), 0);
    EXPECT_EQ(m.objetosAliados, (std::vector<void*>{&x, &y}));
    m.QuitaObjetoAliado(&x);
    EXPECT_EQ(m.objetosAliados, (std::vector<void*>{&y}));
}

TEST(TablasNombres, BusquedasYLimites) {
    TablaBichos t;
    EXPECT_EQ(t.FindPorNombre("A"), nullptr);
    ASSERT_EQ(t.Init(0), 0);
    EXPECT_TRUE(t.IsAlocada());
    EXPECT_EQ(t.CreaBicho("A"), nullptr); // no room
    EXPECT_EQ(t.GetEntrada(0), nullptr);
    ASSERT_EQ(t.Init(3), 0);
    Bicho* primero = t.CreaBicho("A");
    Bicho* segundo = t.CreaBicho("A");
    Bicho* sinNombre = t.CreaBicho(nullptr);
    EXPECT_EQ(t.FindPorNombre("A"), segundo); // the later entry
    EXPECT_EQ(t.FindPorNombre("a"), nullptr);
    EXPECT_STREQ(t.GetEntrada(2)->nombre, "");
    EXPECT_EQ(t.GetEntrada(3), nullptr);
    EXPECT_EQ(t.GetEntrada(-1), nullptr);
    for (Bicho* b : {primero, segundo, sinNombre}) delete b;
    t.Free();
    EXPECT_FALSE(t.IsAlocada());

    TablaEntes e;
    ASSERT_EQ(e.Init(2), 0);
    EXPECT_EQ(e.CreaEnte("X", "NoEsUnaClase"), nullptr);
    EXPECT_STREQ(e.GetEntrada(0)->nombre, "X");
    EXPECT_EQ(e.FindPorNombre("X"), nullptr);
    Ente* ente = e.CreaEnte("Y", "Ente");
    ASSERT_NE(ente, nullptr);
    EXPECT_EQ(e.FindPorNombre("Y"), ente);
    RegistroEntes::Destruye(ente);
}

TEST(TablasNombres, LasBusquedasDelMundoLasUsanMientrasExisten) {
    Mundo m;
    Bicho registrado("S1");
    RegistraBichos(m, {&registrado});
    m.tablaBichos = new TablaBichos;
    ASSERT_EQ(m.tablaBichos->Init(1), 0);
    Bicho* restaurado = m.tablaBichos->CreaBicho("S1");
    EXPECT_EQ(m.FindBicho("S1"), restaurado);
    EXPECT_EQ(m.FindBicho("s1"), nullptr); // the table keeps letter case
    m.tablaBichos->Free();
    EXPECT_EQ(m.FindBicho("s1"), &registrado);
    delete restaurado;
    delete m.tablaBichos;
    m.tablaBichos = nullptr;
    VaciaBichos(m);
}
