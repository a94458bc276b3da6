// The enemy soldier's chase of an enemy out of sight: across an automatic transfer, along the line
// of a track the enemy left his mark on, through the door or window he went by, into what he
// boarded or hid in; the warning to the map zone of an enemy he aims at, the alarm call a mission
// can switch off and the weapon put away when none is left.
#include "SoldadoPatio.h"

#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Comportamientos/ComporPista.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/ObjetosMundo/GestorDestrozos.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ZonasAlarmaDinamicas.h"
#include "Juego/Soldados/AvisoZona.h"
#include "Juego/Sonidos/SonidosJuego.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// A map zone's object that keeps the warnings it gets and answers with what the test gives it.
struct OyenteZona : Referenciable {
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (evento != AvisoZona::kEvento) return;
        auto* aviso = reinterpret_cast<AvisoZona*>(parametro);
        enemigos.push_back(aviso->enemigo);
        aviso->respuesta = respuesta;
    }
    Bicho* respuesta = nullptr;
    std::vector<Bicho*> enemigos;
};

// The yard split in two: the west half, where the soldier stands facing east, and the east half,
// the map zone MUELLE. The enemy, out of his sight, stands in the east half.
class PersecucionSoldado : public SoldadoPatio {
protected:
    std::string FuenteSuelo() const override {
        return "ZONA MUELLE\nV 0 0\nV 1000 0\nV 2000 0\nV 0 2000\nV 1000 2000\nV 2000 2000\n"
               "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
               "POLIGONO 1 2 5 4 ALTURA 0 FLAGS TRANSITABLE ZONAS MUELLE\n";
    }
    void SetUp() override {
        SoldadoPatio::SetUp();
        este = tabla->GetSector(0)->GetPoligono(1);
        escenarios.escenarios[0].nombre = "PATIO";
        mundo.gestoresMapa = &gestores;
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        otro.bando = otro.bandoOriginal = BANDO_ALIADO;
        Situa(otro, 1500, 100);
        otro.poligono = este;
    }
    void TearDown() override {
        mundo.mision = nullptr;
        mundo.gestoresMapa = nullptr;
        SoldadoPatio::TearDown();
    }
    Objetivo Enemigo() {
        Objetivo o;
        o.SetBichoPos(&otro, PosMundo{otro.pos[0], otro.pos[1], otro.pos[2], otro.poligono});
        return o;
    }
    // He faces the enemy without seeing him: the attack goes straight to the chase.
    void Persigue() {
        s.IniciaAtacar(Enemigo());
        ASSERT_TRUE(EnAccion(1));
    }
    void Acaba() {
        if (s.modo == CAS::MSA_ACCION) s.AbandonaAccion();
        gm->estadoForzado = GM::EN_CURSO;
        sen->puertasVistas.Vacia(), sen->pistasVistas.Vacia(), sen->esconditesVistos.Vacia();
    }

    GestoresMapa gestores;
    PoligonoSuelo* este = nullptr;
};

} // namespace

// An enemy last seen on the source of an automatic transfer is run after where it leads; a flagged
// floor without a transfer, or a transfer without the flag on its source, change nothing.
TEST_F(PersecucionSoldado, ElEnemigoEnUnaTransferenciaAutomaticaSeBuscaDondeLleva) {
    gestores.autoTransfers = std::make_unique<GestorAutoTransfers>();
    AutoTransfer t;
    t.origen = este;
    t.destino = suelo;
    t.pos[0] = 300, t.pos[1] = 1800;
    const struct {
        const char* nombre;
        bool conFlag;
        bool conTransfer;
        float x; // where he runs
    } casos[] = {
        {"flagged source with its transfer", true, true, 300.0f},
        {"flag without a transfer", true, false, 1500.0f},
        {"transfer without the flag", false, true, 1500.0f},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        gestores.autoTransfers->transfers.clear();
        if (c.conTransfer) gestores.autoTransfers->transfers.push_back(t);
        este->flags = c.conFlag ? este->flags | GestorAutoTransfers::kFlagPoligono
                                : este->flags & ~GestorAutoTransfers::kFlagPoligono;
        Persigue();
        EXPECT_EQ(s.fase, 2);
        EXPECT_EQ(gm->destino.x, c.x);
        EXPECT_EQ(gm->destino.poligono, c.x == 300.0f ? suelo : este);
        EXPECT_EQ(s.objetivoAtaque.GetBicho(), &otro) << "the same enemy, placed elsewhere";
        EXPECT_EQ(s.objetivoAtaque.GetPosicion().x, c.x);
        EXPECT_EQ(gm->velocidadOrden, 5.5f);
        EXPECT_EQ(gm->flagsOrden, 0x4B);
        Acaba();
    }
    este->flags &= ~GestorAutoTransfers::kFlagPoligono;
}

namespace {

// A track across the yard with a line of two points ahead and one behind; the enemy touches it.
class PistaPersecucion : public PersecucionSoldado {
protected:
    void SetUp() override {
        PersecucionSoldado::SetUp();
        RegistraBichos(mundo, {&pistaBicho});
        Situa(pistaBicho, 1200, 100);
        compor = std::make_unique<ComporPista>();
        ASSERT_EQ(compor->Init(Nodo("[ .PUNTO_INICIAL ( 1100 100 ) .PUNTO_FINAL ( 1300 100 ) "
                                    ".PUNTOS_DELANTE ( ( 1400 300 0 ) ( 1400 500 0 ) ) "
                                    ".PUNTOS_DETRAS ( ( 900 300 0 ) ) ]")),
                  0);
        ASSERT_EQ(pistaBicho.SetComportamiento(compor.get()), 0);
        compor->PostInit();
    }
    void TearDown() override {
        compor->QuitaBicho();
        pistaBicho.compor = nullptr;
        PersecucionSoldado::TearDown();
    }
    // The enemy steps on the track heading that way; the soldier's senses saw the track.
    void Toca(uint32_t rumbo) {
        otro.angulo = rumbo;
        compor->Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&otro));
        sen->pistasVistas.Add(&pistaBicho);
    }

    Bicho pistaBicho{"PISTA9"};
    std::unique_ptr<ComporPista> compor;
};

} // namespace

// Out of sight, the enemy's fresh mark on a track sends the soldier along the line the enemy took,
// point after point, then to the alert; a point without floor is passed over.
TEST_F(PistaPersecucion, SigueLaLineaDeLaPistaPorDondeFueElEnemigo) {
    const struct {
        const char* nombre;
        uint32_t rumbo;
        std::vector<float> ys; // the points he runs to, in order
    } casos[] = {
        {"heading to the front", 0x80000000u, {300.0f, 500.0f}},
        {"heading to the back", 0u, {300.0f}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Persigue();
        ASSERT_EQ(s.fase, 2);
        Toca(c.rumbo);
        const int32_t carril = compor->FindEntrada(&otro)->direccion;
        s.ActualizaAccion();
        ASSERT_EQ(s.fase, 4);
        EXPECT_EQ(GetObjetivo<Bicho>(s.pista), &pistaBicho);
        EXPECT_EQ(s.carrilPista, carril);
        for (size_t i = 0; i < c.ys.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(gm->destino.y, c.ys[i]);
            EXPECT_EQ(gm->destino.poligono, c.ys[i] == 300.0f && carril == 1 ? suelo : este);
            EXPECT_EQ(gm->corre, 1);
            EXPECT_EQ(gm->flagsOrden, 75);
            // On the way nothing changes; there (or failed), the next point.
            s.ActualizaAccion();
            EXPECT_EQ(s.fase, 4);
            gm->estadoForzado = i % 2 ? GM::FALLIDO : GM::HECHO;
            s.ActualizaAccion();
            if (i + 1 < c.ys.size()) {
                EXPECT_EQ(s.fase, 4);
                gm->estadoForzado = GM::EN_CURSO;
            }
        }
        EXPECT_EQ(s.fase, 3) << "no point left: alert";
        EXPECT_EQ(GetObjetivo<Bicho>(s.pista), nullptr) << "the track goes with the phase";
        Acaba();
    }
}

// The mark must be younger than the time he lost sight of the enemy, the tick must hold nothing of a
// track's weight or more, and the enemy must be out of sight.
TEST_F(PistaPersecucion, SoloUnaMarcaRecienteYSinEstimuloMayorLlevaALaPista) {
    Persigue();
    Toca(0);
    s.ticksSinVer = -1; // the tick makes it 0: the mark of this tick is not younger
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 2);
    sen->estimuloTick.tipo = 18; // as weighty as a track
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 2);
    sen->estimuloTick.tipo = 19;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 4);
    sen->estimuloTick.tipo = 0;
    Acaba();
    Persigue();
    Toca(0);
    s.GetVigilador()->vigilanciaCompartida = 1;
    s.GetVigilador()->objetivoCompartido.SetBicho(&otro);
    EXPECT_EQ(sen->FindEnListaB(&otro, 5), &pistaBicho);
    EXPECT_EQ(sen->FindEnListaB(&b, 5), nullptr) << "nobody else's mark";
    s.ActualizaAccion();
    EXPECT_NE(s.fase, 4) << "seen, he is not looked for on the track";
    s.GetVigilador()->vigilanciaCompartida = 0;
    s.GetVigilador()->objetivoCompartido.Clear();
}

namespace {

// The enemy goes through a door or a window the soldier's senses saw.
class PasoPersecucion : public PersecucionSoldado {
protected:
    void SetUp() override {
        PersecucionSoldado::SetUp();
        RegistraBichos(mundo, {&paso});
        Situa(paso, 1000, 100);
    }
    void TearDown() override {
        paso.datosTipo = nullptr;
        otro.puerta = otro.ventana = nullptr;
        PersecucionSoldado::TearDown();
    }
    void Puerta() {
        paso.tipo = TPB_PUERTA;
        paso.datosTipo = &puerta;
        otro.puerta = &paso;
        sen->puertasVistas.Add(&paso);
    }
    void Ventana() {
        paso.tipo = TPB_VENTANA;
        paso.datosTipo = &ventana;
        otro.ventana = &paso;
        sen->puertasVistas.Add(&paso);
    }

    Bicho paso{"PASO9"};
    DatosPuerta puerta;
    DatosVentana ventana;
};

} // namespace

// Through a door he follows the enemy, unless the door is shut for good; the end of the run leaves
// him alert.
TEST_F(PasoPersecucion, PorUnaPuertaAbiertaLoSigue) {
    const struct {
        const char* nombre;
        uint8_t cerradaMapa, cerradaSoplete;
        bool sigue;
    } casos[] = {
        {"open", 0, 0, true},
        {"locked by the map", 1, 0, false},
        {"welded", 0, 1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        puerta.cerradaMapa = c.cerradaMapa, puerta.cerradaSoplete = c.cerradaSoplete;
        Persigue();
        ASSERT_EQ(s.fase, 2);
        Puerta();
        s.ActualizaAccion();
        if (!c.sigue) {
            EXPECT_EQ(s.fase, 2) << "the chase goes on";
            Acaba();
            continue;
        }
        ASSERT_EQ(s.fase, 6);
        EXPECT_EQ(GetObjetivo<Bicho>(s.rutaSeguida), &paso);
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, 6) << "not again while he follows it";
        gm->estadoForzado = GM::HECHO;
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, 3);
        Acaba();
    }
}

// Through a window the enemy is run after on its far side, without a prediction; from a scenario
// whose transfers a destruction took, or through a window without a far floor, he is chased where
// he was.
TEST_F(PasoPersecucion, PorUnaVentanaSeLeBuscaAlOtroLado) {
    gestores.destrozosLogicos = std::make_unique<GestorDestrozosLogicos>();
    ventana.pos[0] = 600, ventana.pos[1] = 1500;
    const struct {
        const char* nombre;
        bool conSuelo;
        bool sinTransfers;
        float x;
    } casos[] = {
        {"far side", true, false, 600.0f},
        {"no far floor", false, false, 1500.0f},
        {"scenario without transfers", true, true, 1500.0f},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ventana.poligono = c.conSuelo ? suelo : nullptr;
        gestores.destrozosLogicos->escenariosSinTransfers.clear();
        if (c.sinTransfers) gestores.destrozosLogicos->escenariosSinTransfers.push_back(b.escenario);
        Persigue();
        Ventana();
        Situa(otro, 1700, 100);
        otro.poligono = este;
        const int antes = gm->ordenes;
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, 2);
        EXPECT_EQ(gm->ordenes, antes + 1);
        EXPECT_EQ(gm->destino.x, c.x) << "his recorded place, not where he is now";
        Acaba();
        Situa(otro, 1500, 100);
        otro.poligono = este;
    }
}

// An enemy who boarded something with no floor under him is fought in it; one in a hiding place the
// senses saw is fought there.
TEST_F(PersecucionSoldado, ElEnemigoSubidoOEscondidoSeAtacaEnLoQueLoLleva) {
    Bicho vehiculo{"CAMION9"}, escondite{"ESCONDITE9"};
    RegistraBichos(mundo, {&vehiculo, &escondite});
    Situa(vehiculo, 1500, 100);
    Situa(escondite, 1500, 300);
    escondite.tipo = ComporEscondite::kTipo;

    Persigue();
    otro.portador = &vehiculo;
    otro.poligono = nullptr;
    s.ActualizaAccion();
    EXPECT_TRUE(EnAccion(1));
    EXPECT_EQ(s.objetivoAtaque.GetBicho(), &vehiculo);
    Acaba();
    otro.portador = nullptr;
    otro.poligono = este;

    Persigue();
    otro.portador = &escondite;
    sen->esconditesVistos.Add(&escondite);
    s.ActualizaAccion();
    EXPECT_EQ(s.objetivoAtaque.GetBicho(), &escondite);
    Acaba();
    // Anything else that holds him is no hiding place.
    escondite.tipo = 0;
    Persigue();
    sen->esconditesVistos.Add(&escondite);
    s.ActualizaAccion();
    EXPECT_EQ(s.objetivoAtaque.GetBicho(), &otro);
    Acaba();
    otro.portador = nullptr;
}

// Aiming at an enemy without firing warns the objects of the first map zone that holds him, in
// order, until one hands the warning to nobody or back to the enemy.
TEST_F(PersecucionSoldado, ElAvisoLlegaALaZonaDelEnemigoHastaQueAlguienLoCorta) {
    NodoMsb* zonasMision = Nodo("[ .ZONAS ( [ .NOMBRE MUELLE .LISTA_MAPZON ( [ .ESC PATIO .ZON MUELLE ] ) ]"
                                "  [ .NOMBRE OTRA .LISTA_MAPZON ( [ .ESC PATIO .ZON MUELLE ] ) ] ) ]");
    ASSERT_NE(zonasMision, nullptr);
    Mision mision;
    ASSERT_EQ(mision.Load(zonasMision), 0);
    mundo.mision = &mision;
    OyenteZona a, z, c, otraZona;
    ListaZonasMapa* zonas = mision.GetZonas();
    for (OyenteZona* o : {&a, &z, &c}) zonas->AddBichoZona(0, o);
    zonas->AddBichoZona(1, &otraZona);
    Bicho tercero{"TERCERO9"};
    const struct {
        const char* nombre;
        Bicho* respuestaA;
        Bicho* respuestaB;
        size_t avisados; // how many of the three hear it
    } casos[] = {
        {"everyone hands it on", &tercero, &tercero, 3},
        {"the first keeps it", nullptr, &tercero, 1},
        {"the second hands it back to the enemy", &tercero, &otro, 2},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        for (OyenteZona* o : {&a, &z, &c, &otraZona}) o->enemigos.clear();
        a.respuesta = k.respuestaA, z.respuesta = k.respuestaB, c.respuesta = &tercero;
        s.GetVigilador()->vigilanciaCompartida = 1;
        s.GetVigilador()->objetivoCompartido.SetBicho(&otro);
        s.IniciaAtacar(Enemigo());
        ASSERT_TRUE(EnAccion(1));
        // Facing him already or turning to him first, the warning comes with the aim.
        for (int i = 0; i < 50 && s.fase != 7; i++) {
            s.GetVigilador()->ResetVista();
            s.ActualizaAccion();
        }
        ASSERT_EQ(s.fase, 7);
        size_t n = 0;
        for (OyenteZona* o : {&a, &z, &c}) n += o->enemigos.size();
        EXPECT_EQ(n, k.avisados);
        EXPECT_EQ(a.enemigos, std::vector<Bicho*>{&otro});
        EXPECT_TRUE(otraZona.enemigos.empty()) << "only the first zone that holds him";
        Acaba();
    }
    // An enemy outside every zone warns nobody.
    a.enemigos.clear();
    Situa(otro, 500, 100);
    s.IniciaAtacar(Enemigo());
    for (int i = 0; i < 50 && s.fase != 7; i++) {
        s.GetVigilador()->ResetVista();
        s.ActualizaAccion();
    }
    EXPECT_TRUE(a.enemigos.empty());
    Acaba();
    s.GetVigilador()->vigilanciaCompartida = 0;
    s.GetVigilador()->objetivoCompartido.Clear();
    for (OyenteZona* o : {&a, &z, &c}) zonas->QuitaBichoZona(0, o);
    zonas->QuitaBichoZona(1, &otraZona);
}

// A mission that does not let the soldiers raise the alarm over one of the player's side
// (DAR_ALARMA_AL_VER_ALIADO absent or 0) hears no alarm from a call that asks it; a call that does
// not ask still raises it, and without a loaded mission nothing stops it.
TEST_F(PersecucionSoldado, LaMisionSinAlarmasCallaLaVozQueLaConsulta) {
    ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( TICKS_DURACION_ZONA_ALARMA INT 1000 )"));
    gestores.zonasAlarma = std::make_unique<ZonasAlarmaDinamicas>();
    const struct {
        const char* mision; // null: a mission never loaded
        bool alarma;        // the call that asks the mission raises one
    } casos[] = {
        {nullptr, true},
        {"[ .EVENTO_CHEAT_FINAL FINM ]", false},
        {"[ .DAR_ALARMA_AL_VER_ALIADO 0 ]", false},
        {"[ .DAR_ALARMA_AL_VER_ALIADO 1 ]", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mision ? c.mision : "not loaded");
        Mision mision;
        if (c.mision) {
            NodoMsb* n = Nodo(c.mision);
            ASSERT_NE(n, nullptr);
            ASSERT_EQ(mision.Load(n), 0);
        }
        mundo.mision = &mision;
        ASSERT_EQ(gestores.zonasAlarma->Start(), 0);
        EXPECT_EQ(s.DaVozDeAlarma(true), c.alarma);
        EXPECT_EQ(gestores.zonasAlarma->GetZonas().size(), c.alarma ? 1u : 0u);
        gestores.zonasAlarma->Free();
        ASSERT_EQ(gestores.zonasAlarma->Start(), 0);
        EXPECT_TRUE(s.DaVozDeAlarma(false));
        EXPECT_EQ(gestores.zonasAlarma->GetZonas().size(), 1u);
        gestores.zonasAlarma->Free();
        mundo.mision = nullptr;
    }
}

// A second call inside the zone the first raised plays the voice again but raises nothing and
// answers false; without the zones' manager running there is neither voice nor zone.
TEST_F(PersecucionSoldado, LaSegundaVozEnSuZonaSuenaSinOtraAlarma) {
    ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( TICKS_DURACION_ZONA_ALARMA INT 1000 )"));
    static std::vector<int32_t> voces;
    voces.clear();
    g_VozBicho = [](int32_t clave, const Bicho*) { voces.push_back(clave); };
    gestores.zonasAlarma = std::make_unique<ZonasAlarmaDinamicas>();
    EXPECT_FALSE(s.DaVozDeAlarma(false));
    EXPECT_TRUE(voces.empty());
    ASSERT_EQ(gestores.zonasAlarma->Start(), 0);
    const int32_t al02 = int32_t(CodigoEventoRuta("AL02"));
    EXPECT_TRUE(s.DaVozDeAlarma(false));
    EXPECT_FALSE(s.DaVozDeAlarma(false));
    EXPECT_FALSE(s.DaVozDeAlarma(true));
    EXPECT_EQ(voces, (std::vector<int32_t>{al02, al02, al02}));
    EXPECT_EQ(gestores.zonasAlarma->GetZonas().size(), 1u);
    g_VozBicho = nullptr;
    gestores.zonasAlarma->Free();
}

// A soldier at a window raises the alarm zone where the window is, not where he stands; one on the
// floor of deep water (ground kind 4) raises it without a voice.
TEST_F(PersecucionSoldado, LaAlarmaSeDaEnLaVentanaYBajoElAguaSinVoz) {
    ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( TICKS_DURACION_ZONA_ALARMA INT 1000 )"));
    static std::vector<int32_t> voces;
    g_VozBicho = [](int32_t clave, const Bicho*) { voces.push_back(clave); };
    gestores.zonasAlarma = std::make_unique<ZonasAlarmaDinamicas>();
    const struct {
        const char* caso;
        bool ventana;    // he uses a window standing at the enemy's place
        uint8_t suelo;   // ground kind of his floor
        float x;         // where the zone is raised
        size_t numVoces; // voices heard
    } casos[] = {
        {"on his feet", false, 0, 100, 1},
        {"at a window", true, 0, 1500, 1},
        {"in deep water", false, 4, 100, 0},
        {"in shallow water", false, 2, 100, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        voces.clear();
        ASSERT_EQ(gestores.zonasAlarma->Start(), 0);
        b.ventana = c.ventana ? &otro : nullptr;
        const uint8_t antes = b.poligono->tipoSuelo;
        b.poligono->tipoSuelo = c.suelo;
        EXPECT_TRUE(s.DaVozDeAlarma(false));
        b.poligono->tipoSuelo = antes;
        b.ventana = nullptr;
        ASSERT_EQ(gestores.zonasAlarma->GetZonas().size(), 1u);
        EXPECT_EQ(gestores.zonasAlarma->GetZonas()[0].centro[0], c.x);
        EXPECT_EQ(voces.size(), c.numVoces);
        gestores.zonasAlarma->Free();
    }
    g_VozBicho = nullptr;
}

// Without any usable weapon left, asking whether he can fire puts his weapon away (mode 15).
TEST_F(PersecucionSoldado, SinArmaUtilGuardaElArma) {
    Persigue();
    ASSERT_FALSE(s.GetDisparador()->GetMejorArma());
    EXPECT_FALSE(s.PuedeDisparar());
    EXPECT_EQ(s.modo, CAS::MSA_GUARDA_ARMA);
}

// A grenade coming at him during the chase hands over to the grenade action; one naming nothing does
// not.
TEST_F(PersecucionSoldado, UnaGranadaDuranteLaPersecucionPasaALaAccionDeGranada) {
    Persigue();
    PonEstimulo(3, Punto(1500, 100));
    s.ActualizaAccion();
    EXPECT_TRUE(EnAccion(1));
    PonEstimulo(3, Punto(1500, 100), &otro);
    s.ActualizaAccion();
    EXPECT_TRUE(EnAccion(10));
    Acaba();
}
