// The patrol's group script: the launch taken at its tick, each instruction's notices and state,
// the interruption by a reaction, the end of the script, and the spots of a POSE_COSTUMBRISTA step.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/ListaMiembros.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/ObjetosMundo/GestorGruposScript.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Rutas/PasoRuta.h"
#include "Juego/Scripts/ValorScript.h"
#include "Juego/Scripts/Variables.h"
#include "comun/JuegoInstalado.h"
#include "comun/StreamsGrabacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kRutaVacia = ".PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO V .RUTAS ( [ .NOMBRE V .TIPO LOOP "
                               ".ESCALAS ( ( NADA ) ) ] ) ] ]";

class ScriptPatrulla : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        anterior = g_Mundo;
        g_Mundo = &mundo;
        DocumentoMsb* d = g_ParserMsb->ParseTexto(
            "[ .ESCENARIOS ( [ .NOMBRE A .TIPO \"3D\" .SECTORES \"PUERTO00.SEC\" ] ) ]", nullptr);
        ASSERT_NE(d, nullptr);
        docs.push_back(d);
        ASSERT_EQ(mundo.LoadMision(d->GetRaiz(), nullptr, "DATA\\MISIONES\\PUERTO\\"), 0);
        grupo.nombre = "PATRULLAS";
    }
    void TearDown() override {
        p.Release();
        mundo.LiberaSiCargado();
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        g_Mundo = anterior;
    }
    DocumentoMsb* Parsea(const std::string& texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
        if (d) docs.push_back(d);
        return d;
    }
    // A patrol of a sergeant and two soldiers, started; by default its route has no step, so it
    // stands patrolling.
    void Carga(const std::string& extra = kRutaVacia) {
        DocumentoMsb* d = Parsea("[ .TOKEN PS" + std::to_string(n++) +
                                 " .NSOLDADOSCOLUMNA 1 .NCOLUMNAS 2 .XYZ ( 100 200 0 ) .ESC A " + extra + " ]");
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(p.Load(d->GetRaiz()), 0);
        mundo.AplicaColas();
        p.Update();
        if (extra == kRutaVacia) {
            ASSERT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
        }
    }
    // Compiles the instructions as a script of the group and launches it on the patrol as the
    // group does; the launch's answer.
    bool Lanza(const std::string& ordenes, const std::string& cabecera = "",
               const ListaValoresScript* argumentos = nullptr) {
        DocumentoMsb* d =
            Parsea("[ .NOMBRE S" + std::to_string(n++) + " " + cabecera + " .ORDENES ( " + ordenes + " ) ]");
        Script* s = d ? grupo.CargaScript(d->GetRaiz()) : nullptr;
        EXPECT_NE(s, nullptr) << ordenes;
        if (!s) return false;
        RefMiembro yo;
        yo.SetEnte(&p);
        return grupo.LanzaScriptEnMiembro(grupo.GetIndiceScript(s), yo, -1, 0, argumentos);
    }
    void OlvidaAvisos() {
        for (uint32_t i = 0; i < p.GetNumMiembros(); i++)
            if (ComporPatrullero* c = p.GetComporMiembro(i)) c->aviso.Clear();
    }
    void Terminan(bool todos) {
        for (uint32_t i = 0; i < (todos ? p.GetNumMiembros() : 1u); i++)
            if (ComporPatrullero* c = p.GetComporMiembro(i))
                c->flags =
                    (c->flags & ~(ComporPatrullero::kHecho | ComporPatrullero::kFallido)) | ComporPatrullero::kHecho;
    }
    int32_t Codigo() const { return p.GetScript() ? p.GetScript()->GetCodigo() : -2; }

    JuegoInstalado juego;
    Mundo mundo;
    Mundo* anterior = nullptr;
    EntePatrulla p;
    GrupoScript grupo;
    std::vector<DocumentoMsb*> docs;
    int n = 0;
};

} // namespace

// The member list reads the patrol's script record through event 93; its byte says the patrol
// takes a launch, which the invasion follower clears and a route step sets again.
TEST_F(ScriptPatrulla, ElRegistroDelScriptSeLeeConElEvento93) {
    Carga();
    ResultadoScript* r = nullptr;
    p.NotifyEvento(ListaMiembros::kEventoEstadoScript, reinterpret_cast<intptr_t>(&r));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r, p.GetDatosScript());
    EXPECT_EQ(r->valido, 1);
    EXPECT_EQ(r->programaActual, nullptr);
    p.PasoInvasion();
    EXPECT_EQ(r->valido, 0);
    p.AvanzaRutaPaso();
    EXPECT_EQ(r->valido, 1);
}

// The launch is taken at once and the script starts at the patrol's next tick with stimuli: mode 3,
// the soldiers halted, and the first waiting instruction carried out.
TEST_F(ScriptPatrulla, UnLanzamientoSeTomaYArrancaEnElTick) {
    Carga();
    ASSERT_TRUE(Lanza("! ESPERAR_TIEMPO 7 ! ESPERAR_INFINITO"));
    EXPECT_EQ(p.GetModo() & 0xF, 1u) << "nothing starts before the patrol's tick";
    EXPECT_EQ(p.GetDatosScript()->programaActual, nullptr);
    p.Update();
    EXPECT_EQ(p.GetModo() & 0xF, 3u);
    EXPECT_EQ(p.GetEstado(), 59);
    EXPECT_EQ(p.GetComporLider()->aviso.tipo, 24);
    EXPECT_EQ(p.GetComporLider()->aviso.dato, 7);
    EXPECT_EQ(p.GetComporMiembro(1)->aviso.tipo, 16);
    EXPECT_NE(p.GetDatosScript()->programaActual, nullptr);
    EXPECT_EQ(Codigo(), '$') << "the script runs on to its next waiting instruction";
    // The leader's wait is over: the next instruction waits for ever.
    Terminan(false);
    p.Update();
    EXPECT_EQ(p.GetEstado(), 60);
    EXPECT_EQ(p.GetComporLider()->aviso.dato, -1);
    for (int i = 0; i < 5; i++) p.Update();
    EXPECT_EQ(p.GetEstado(), 60);
}

// A launch that finds the patrol in a state without stimulus intake (here a route wait for all the
// soldiers) is not lost: it waits for the first state that takes stimuli.
TEST_F(ScriptPatrulla, UnLanzamientoEsperaAUnEstadoQueLoTome) {
    Carga();
    p.SetEstado(47);
    for (uint32_t i = 0; i < p.GetNumMiembros(); i++)
        p.GetComporMiembro(i)->flags &= ~(ComporPatrullero::kHecho | ComporPatrullero::kFallido);
    ASSERT_TRUE(Lanza("! ESPERAR_TIEMPO 7 ! ESPERAR_INFINITO"));
    for (int i = 0; i < 4; i++) {
        p.Update();
        ASSERT_EQ(p.GetEstado(), 47) << i;
        EXPECT_EQ(p.GetModo() & 0xF, 1u) << i;
        EXPECT_TRUE(p.HayLanzamientoPendiente()) << i;
    }
    EXPECT_EQ(p.GetDatosScript()->programaActual, nullptr);
    Terminan(true);
    int ticks = 0;
    while ((p.GetModo() & 0xF) != 3 && ticks < 5) {
        p.Update();
        ticks++;
    }
    EXPECT_EQ(p.GetModo() & 0xF, 3u) << "the launch is taken once a state takes stimuli";
    EXPECT_EQ(p.GetEstado(), 59);
    EXPECT_EQ(p.GetComporLider()->aviso.dato, 7);
    EXPECT_FALSE(p.HayLanzamientoPendiente());
    EXPECT_NE(p.GetDatosScript()->programaActual, nullptr);
    // Taken once: the wait runs on and no second start comes back to it.
    p.Update();
    EXPECT_EQ(p.GetEstado(), 59);
    EXPECT_EQ(Codigo(), '$');
}

// The group's stop (event 97): a running script ends and the patrol takes up its route; a launch
// still waiting is dropped; a reaction that interrupted the script runs on and then goes back to
// the route, not to the script.
TEST_F(ScriptPatrulla, LaParadaDelGrupoTerminaElScript) {
    {
        SCOPED_TRACE("running");
        Carga();
        ASSERT_TRUE(Lanza("! ESPERAR_INFINITO"));
        p.Update();
        ASSERT_EQ(p.GetEstado(), 60);
        Script* s = p.GetDatosScript()->programaActual;
        ASSERT_NE(s, nullptr);
        OlvidaAvisos();
        p.NotifyEvento(GrupoScript::kEventoParaScript, 0);
        EXPECT_EQ(p.GetModo() & 0xF, 1u);
        EXPECT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
        EXPECT_EQ(p.GetDatosScript()->programaActual, nullptr);
        EXPECT_EQ(p.GetDatosScript()->programaAnterior, s);
        EXPECT_EQ(p.GetDatosScript()->valido, 1);
        EXPECT_EQ(p.GetComporMiembro(1)->aviso.tipo, 8) << "the column closes up on the leader";
        // The route goes on in the patrol's own mode; a second stop finds nothing to stop.
        for (int i = 0; i < 3; i++) p.Update();
        const int32_t estado = p.GetEstado();
        EXPECT_TRUE(estado < 58 || estado > 66) << estado;
        p.NotifyEvento(GrupoScript::kEventoParaScript, 0);
        EXPECT_EQ(p.GetEstado(), estado);
        EXPECT_EQ(p.GetModo() & 0xF, 1u);
        EXPECT_EQ(p.GetDatosScript()->programaAnterior, s) << "the record keeps the stopped program";
        p.Release();
        mundo.AplicaColas();
    }
    {
        SCOPED_TRACE("waiting launch");
        Carga();
        p.SetEstado(47);
        for (uint32_t i = 0; i < p.GetNumMiembros(); i++)
            p.GetComporMiembro(i)->flags &= ~(ComporPatrullero::kHecho | ComporPatrullero::kFallido);
        ASSERT_TRUE(Lanza("! ESPERAR_INFINITO"));
        p.Update();
        ASSERT_TRUE(p.HayLanzamientoPendiente());
        p.NotifyEvento(GrupoScript::kEventoParaScript, 0);
        EXPECT_FALSE(p.HayLanzamientoPendiente());
        EXPECT_EQ(p.GetEstado(), 47) << "the route wait is not the script's";
        Terminan(true);
        for (int i = 0; i < 4; i++) p.Update();
        EXPECT_EQ(p.GetModo() & 0xF, 1u);
        EXPECT_EQ(p.GetDatosScript()->programaActual, nullptr);
        p.Release();
        mundo.AplicaColas();
    }
    {
        SCOPED_TRACE("interrupted");
        Carga();
        ASSERT_TRUE(Lanza("! ESPERAR_TIEMPO 9 ! ESPERAR_INFINITO"));
        p.Update();
        ASSERT_EQ(p.GetEstado(), 59);
        p.SuspendeScript();
        p.SetEstado(16);
        p.NotifyEvento(GrupoScript::kEventoParaScript, 0);
        EXPECT_EQ(p.GetEstado(), 16) << "the reaction goes on";
        EXPECT_EQ(p.GetModo() & 0xF, 1u);
        EXPECT_FALSE(p.IsScriptSuspendido());
        EXPECT_EQ(p.GetDatosScript()->programaActual, nullptr);
        // Its end goes back to the route, where the script would have been taken up.
        p.SetEstado(EPAT_PATRULLANDO);
        Terminan(true);
        p.Update();
        EXPECT_EQ(p.GetModo() & 0xF, 1u);
        EXPECT_NE(p.GetEstado(), 60);
        EXPECT_NE(p.GetEstado(), 59);
    }
}

// A patrol on its invasion walk does not take a script: the record's byte is clear.
TEST_F(ScriptPatrulla, SinElByteDelRegistroElScriptNoToma) {
    Carga();
    p.PasoInvasion();
    ASSERT_TRUE(Lanza("! ESPERAR_INFINITO"));
    p.Update();
    EXPECT_EQ(p.GetModo() & 0xF, 1u);
    EXPECT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
}

TEST_F(ScriptPatrulla, CadaInstruccionDaSusAvisosYSuEstado) {
    struct Caso {
        const char* ordenes;
        int32_t estado;
        int32_t ordenLider;
        int32_t ordenSoldado;
    };
    const Caso casos[] = {
        {"! SE_FANTASMA", 63, 17, 17},
        {"! NOSEAS_FANTASMA", 64, 18, 18},
        {"! SET_INVISIBLE TRUE", 66, 1, 1},
        {"! SET_INVISIBLE FALSE", 66, 2, 2},
        // Scanning changes no state: the patrol stays where the launch found it.
        {"! PONTE_A_ESCANEAR", EPAT_PATRULLANDO, 29, 29},
        {"! DEJA_DE_ESCANEAR", EPAT_PATRULLANDO, 30, 30},
        // An instruction the patrol does not carry out is passed over at the next tick.
        {"! SET_ANGULO 90", 62, 16, 16},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ordenes);
        Carga();
        ASSERT_TRUE(Lanza(std::string(c.ordenes) + " ! ESPERAR_INFINITO"));
        OlvidaAvisos();
        p.Update();
        EXPECT_EQ(p.GetEstado(), c.estado);
        EXPECT_EQ(p.GetComporLider()->aviso.tipo, c.ordenLider);
        EXPECT_EQ(p.GetComporMiembro(2)->aviso.tipo, c.ordenSoldado);
        // Once everybody is done the next instruction follows.
        Terminan(true);
        p.Update();
        EXPECT_EQ(p.GetEstado(), 60);
        p.Release();
        mundo.AplicaColas();
    }
}

// IRAPOSP sends the leader to the named position, running when asked; the column follows.
TEST_F(ScriptPatrulla, IrAUnaPosicionConNombreLlevaAlSargento) {
    GestorNombres* nombres = mundo.GetGestorNombres();
    ASSERT_NE(nombres, nullptr);
    Transfer puesto;
    DocumentoMsb* d = Parsea("[ .NOMBRE PUESTO_P .POS [ .XYZ ( 140 230 0 ) .ESC A ] ]");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(puesto.Load(d->GetRaiz()), 0);
    nombres->Add(&puesto);
    Carga();
    ASSERT_TRUE(Lanza("! IRAPOSP PUESTO_P NORMAL CORRIENDO ! ESPERAR_INFINITO"));
    p.Update();
    EXPECT_EQ(p.GetEstado(), 58);
    const Aviso& a = p.GetComporLider()->aviso;
    EXPECT_EQ(a.tipo, 4);
    EXPECT_FLOAT_EQ(a.posicion.x, 140.0f);
    EXPECT_FLOAT_EQ(a.posicion.y, 230.0f);
    EXPECT_EQ(a.marca, 1);
    Terminan(false);
    p.Update();
    EXPECT_EQ(p.GetEstado(), 60);
    nombres->Vacia();
}

// The end of the script gives the patrol back its route; the record tells the group it stopped.
TEST_F(ScriptPatrulla, AlTerminarElScriptVuelveASuRuta) {
    Carga();
    ASSERT_TRUE(Lanza("! SE_FANTASMA"));
    p.Update();
    ASSERT_EQ(p.GetEstado(), 63);
    Script* s = p.GetDatosScript()->programaActual;
    ASSERT_NE(s, nullptr);
    Terminan(true);
    OlvidaAvisos();
    p.Update();
    EXPECT_EQ(p.GetModo() & 0xF, 1u);
    EXPECT_EQ(p.GetEstado(), EPAT_PATRULLANDO);
    EXPECT_EQ(p.GetDatosScript()->programaActual, nullptr);
    EXPECT_EQ(p.GetDatosScript()->programaAnterior, s);
    EXPECT_EQ(p.GetDatosScript()->valido, 1);
    EXPECT_TRUE(p.GetSinFallos());
    EXPECT_EQ(p.GetComporMiembro(1)->aviso.tipo, 8) << "the column closes up on the leader";
}

// USA_RUTA puts the patrol on a mission route the route-event way; a route that does not exist
// passes the instruction over instead of coming back to it at once.
TEST_F(ScriptPatrulla, UsaRutaTomaLaRutaDeLaMision) {
    Carga();
    ASSERT_TRUE(Lanza("! USA_RUTA NINGUNA ! ESPERAR_INFINITO"));
    p.Update();
    EXPECT_EQ(p.GetEstado(), 62);
    p.Update();
    EXPECT_EQ(p.GetEstado(), 60);
}

// A reaction interrupts the script and records where the patrol stood; the next script step
// resumes it where it waited.
TEST_F(ScriptPatrulla, UnaReaccionSuspendeElScriptYLuegoSigue) {
    Carga();
    ASSERT_TRUE(Lanza("! ESPERAR_TIEMPO 9 ! SE_FANTASMA ! ESPERAR_INFINITO"));
    p.Update();
    ASSERT_EQ(p.GetEstado(), 59);
    p.SuspendeScript();
    EXPECT_TRUE(p.IsScriptSuspendido());
    EXPECT_FLOAT_EQ(p.GetScript()->posicion[0], p.GetLider()->pos[0]);
    p.SuspendeScript();
    EXPECT_TRUE(p.IsScriptSuspendido()) << "a second interruption changes nothing";
    OlvidaAvisos();
    // The wait was handed out, so the script goes on from the instruction after it.
    p.PasoScript();
    EXPECT_FALSE(p.IsScriptSuspendido());
    EXPECT_EQ(p.GetEstado(), 63);
    EXPECT_EQ(p.GetComporMiembro(1)->aviso.tipo, 17);
    EXPECT_EQ(Codigo(), '$');
}

// Under a script the patrol leaves bodies alone unless the script attends to them.
TEST_F(ScriptPatrulla, ElScriptDecideSiSeAtiendenCadaveres) {
    Carga();
    ASSERT_EQ(p.percepcion.GetNivel(), 0u);
    p.SetModo(3);
    for (int32_t k : {21, 22, 37, 38}) EXPECT_FALSE(p.percepcion.IsAdmisible(k)) << k;
    EXPECT_TRUE(p.percepcion.IsAdmisible(25));
    p.SetModo(1);
    for (int32_t k : {21, 22, 37, 38}) EXPECT_TRUE(p.percepcion.IsAdmisible(k)) << k;
    // A script with ATENDER_CADAVERES lets them through.
    ASSERT_TRUE(Lanza("! ESPERAR_INFINITO", ".FLAGS_REACTIVIDAD ( ATENDER_CADAVERES )"));
    p.Update();
    ASSERT_EQ(p.GetModo() & 0xF, 3u);
    EXPECT_TRUE(p.percepcion.IsAdmisible(21));
}

// A POSE_COSTUMBRISTA step: once the leader is there each soldier gets his spot, as far as spots
// and members go.
TEST_F(ScriptPatrulla, LosPuestosSeRepartenCuandoLlegaElSargento) {
    Carga(".PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO C .RUTAS ( [ .NOMBRE C .TIPO LOOP .ESCALAS ( "
          "( POSE_COSTUMBRISTA [ .XYZ ( 150 200 0 ) .ESC A .POSES ( "
          "[ .XYZ ( 160 210 0 ) .ESC A .ANGULO 90 .ANIMACION1 A1 .ANIMACION2 A2 .PORCENTAJEANIM2 25 ] "
          "[ .XYZ ( 170 220 0 ) .ESC A .ANGULO 0 .ANIMACION1 B1 .ANIMACION2 B2 ] ) ] ) ) ] ) ] ]");
    p.IniciaPasoRuta();
    ASSERT_EQ(p.GetEstado(), 76);
    // The leader still walks: neither done nor failed.
    p.GetComporLider()->flags &= ~(ComporPatrullero::kHecho | ComporPatrullero::kFallido);
    p.Update();
    EXPECT_EQ(p.GetEstado(), 76) << "the leader is not there yet";
    OlvidaAvisos();
    Terminan(false);
    p.Update();
    ASSERT_EQ(p.GetEstado(), 77);
    const auto* paso = static_cast<const PasoPoseCostumbrista*>(p.GetPasoRuta()->paso);
    ASSERT_EQ(paso->poses.size(), 2u);
    for (uint32_t i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        const Aviso& a = p.GetComporMiembro(i)->aviso;
        ASSERT_EQ(a.tipo, 33);
        float x = 0;
        uint32_t angulo = 0;
        int32_t anim = 0;
        std::memcpy(&x, a.datosExtra, 4);
        std::memcpy(&angulo, a.datosExtra + 16, 4);
        std::memcpy(&anim, a.datosExtra + 20, 4);
        EXPECT_EQ(x, paso->poses[i].pos.x);
        EXPECT_EQ(angulo, paso->poses[i].angulo);
        EXPECT_EQ(anim, paso->poses[i].animacion1);
    }
    EXPECT_NE(p.GetComporMiembro(2)->aviso.tipo, 33) << "more members than spots";
    for (int i = 0; i < 3; i++) p.Update();
    EXPECT_EQ(p.GetEstado(), 77) << "the spots are kept until a stimulus";
}

// A saved patrol under its script comes back with the script where it was, and answers for its
// call zone again at its first tick, once the mission's zone lists exist.
TEST_F(ScriptPatrulla, DeUnaPartidaVuelveConSuScriptYSuZonaDeLlamada) {
    DocumentoMsb* d = Parsea("[ .ZONAS ( [ .NOMBRE MUELLE .LISTA_MAPZON ( [ .ESC A .ZON MUELLE ] ) ] ) ]");
    ASSERT_NE(d, nullptr);
    Mision mision;
    ASSERT_EQ(mision.Load(d->GetRaiz()), 0);
    mundo.mision = &mision;
    ASSERT_NE(mundo.gestoresMapa, nullptr);
    ASSERT_NE(mundo.gestoresMapa->gruposScript, nullptr);
    mundo.gestoresMapa->gruposScript->grupos.push_back(&grupo);
    ListaEnlazada<Referenciable*>* muelle = mision.GetZonas()->GetListaZona(0);

    Carga(kRutaVacia + " .DETIENE 1 .ZONADELLAMADA MUELLE");
    ASSERT_EQ(muelle->GetNumElementos(), 1);
    ASSERT_TRUE(Lanza("! ESPERAR_TIEMPO 4 ! SE_FANTASMA ! ESPERAR_INFINITO"));
    p.Update();
    ASSERT_EQ(p.GetEstado(), 59);
    p.SuspendeScript();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(p.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    Script* programa = p.GetScript()->programa;
    const int32_t sentencia = p.GetScript()->sentencia;
    p.Release();
    ASSERT_EQ(muelle->GetNumElementos(), 0);

    EntePatrulla q;
    auto l = Lector(bytes);
    ASSERT_EQ(q.Serializa(0, l.get()), 0);
    EXPECT_EQ(muelle->GetNumElementos(), 0) << "nothing is listed before the first tick";
    ASSERT_NE(q.GetScript(), nullptr);
    EXPECT_EQ(q.GetScript()->programa, programa);
    EXPECT_EQ(q.GetScript()->sentencia, sentencia);
    EXPECT_TRUE(q.IsScriptSuspendido());
    ASSERT_NE(q.GetDatosScript(), nullptr);
    EXPECT_EQ(q.GetDatosScript()->programaActual, programa);
    ResultadoScript* r = nullptr;
    q.NotifyEvento(ListaMiembros::kEventoEstadoScript, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(r, q.GetDatosScript());

    // The leader still waits, so the ticks leave the script alone.
    q.GetComporLider()->flags &= ~(ComporPatrullero::kHecho | ComporPatrullero::kFallido);
    q.Update();
    EXPECT_EQ(q.GetEstado(), 59);
    EXPECT_EQ(muelle->GetNumElementos(), 1);
    EXPECT_TRUE(muelle->Contiene(&q));
    q.Update();
    EXPECT_EQ(muelle->GetNumElementos(), 1) << "listed once";
    // The script goes on where it was interrupted.
    q.PasoScript();
    EXPECT_EQ(q.GetEstado(), 63);
    q.Release();
    EXPECT_EQ(muelle->GetNumElementos(), 0);
    auto& grupos = mundo.gestoresMapa->gruposScript->grupos;
    grupos.erase(std::remove(grupos.begin(), grupos.end(), &grupo), grupos.end());
    mundo.mision = nullptr;
}

// A launch still waiting for a state to take it travels in the patrol's block with its program,
// group, command and arguments: the loaded patrol takes it once its soldiers are done, as the one
// saved would have. A launch whose group the world no longer has fails the load.
TEST_F(ScriptPatrulla, UnLanzamientoQueEsperaVuelveDeUnaPartida) {
    ASSERT_NE(mundo.gestoresMapa, nullptr);
    ASSERT_NE(mundo.gestoresMapa->gruposScript, nullptr);
    auto& grupos = mundo.gestoresMapa->gruposScript->grupos;
    grupos.push_back(&grupo);
    Carga();
    p.SetEstado(47);
    for (uint32_t i = 0; i < p.GetNumMiembros(); i++)
        p.GetComporMiembro(i)->flags &= ~(ComporPatrullero::kHecho | ComporPatrullero::kFallido);
    ListaValoresScript argumentos;
    ASSERT_EQ(argumentos.SetTipo(TDS_LISTA_NUMERO), 0);
    for (int32_t valor : {4, 7}) {
        auto v = std::make_unique<Variable>();
        ASSERT_EQ(v->SetTipo(TDS_NUMERO), 0);
        static_cast<ValorNumero*>(v->valor.get())->valor = valor;
        argumentos.elementos.push_back(std::move(v));
    }
    ASSERT_TRUE(Lanza("! ESPERAR_TIEMPO 7 ! ESPERAR_INFINITO", "", &argumentos));
    p.Update();
    ASSERT_TRUE(p.HayLanzamientoPendiente());
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(p.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    p.Release();

    EntePatrulla q;
    {
        auto l = Lector(bytes);
        ASSERT_EQ(q.Serializa(0, l.get()), 0);
    }
    EXPECT_TRUE(q.HayLanzamientoPendiente());
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(q.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes) << "the launch and its two arguments travel whole";
    q.Update();
    EXPECT_EQ(q.GetModo() & 0xF, 1u) << "still waiting for its soldiers";
    EXPECT_TRUE(q.HayLanzamientoPendiente());
    for (uint32_t i = 0; i < q.GetNumMiembros(); i++) q.GetComporMiembro(i)->flags |= ComporPatrullero::kHecho;
    for (int t = 0; t < 5 && (q.GetModo() & 0xF) != 3; t++) q.Update();
    EXPECT_EQ(q.GetModo() & 0xF, 3u);
    EXPECT_FALSE(q.HayLanzamientoPendiente());
    EXPECT_EQ(q.GetEstado(), 59);
    EXPECT_EQ(q.GetComporLider()->aviso.dato, 7);
    ASSERT_NE(q.GetDatosScript(), nullptr);
    EXPECT_NE(q.GetDatosScript()->programaActual, nullptr);
    q.Release();

    grupos.erase(std::remove(grupos.begin(), grupos.end(), &grupo), grupos.end());
    EntePatrulla r;
    auto l = Lector(bytes);
    EXPECT_NE(r.Serializa(0, l.get()), 0);
    EXPECT_TRUE(l->HayError());
    EXPECT_FALSE(r.HayLanzamientoPendiente());
    r.Release();
}
