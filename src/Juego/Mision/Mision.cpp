// The mission object: reading its sections, the tick, the start pass and the entry points.
#include "Juego/Mision/Mision.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mision/GestorAlarmas.h"
#include "Juego/Mision/GestorChichinabos.h"
#include "Juego/Mision/GestorEspeciales.h"
#include "Juego/Mision/GestorReacciones.h"
#include "Juego/Mision/GestorReglas.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/ListasBichos.h"
#include "Juego/Mision/LogicaMision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mision/TablaDesbloqueos.h"
#include "Juego/Mision/VariablesMision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/NodoMsb.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>

namespace {

// One polygon flag as CAMBIOS_INICIALES_SECTORES spells it, with the bit that entry switches.
// LeeCambiosIniciales compares the name without regard to case, so "oclusor" gives mask 0x2 as
// "OCLUSOR" does.
struct FlagPoligono {
    const char* nombre;
    uint32_t mascara;
};
const FlagPoligono kFlagsPoligono[] = {
    {"TRANSITABLE", 0x1}, {"OCLUSOR", 0x2}, {"NOVISTAS", 0x10}, {"SOLOAGACHADO", 0x20}, {"OCLUSOREXPLOS", 0x40},
};

// The noise classes the reactions hear: shots, heavy weapons, fire, alarm, explosion.
bool IsRuidoReaccion(int32_t clase) { return clase == 1 || clase == 2 || clase == 3 || clase == 5 || clase == 8; }

} // namespace

Mision::Mision() = default;
// Unload calls Libera only when cargada is set. After a failed Load the managers already built
// stay in place until the next Load or until the members themselves are destroyed here.
Mision::~Mision() { Unload(); }

// Makes empty managers and links them; no section is read yet. logica is left out because its
// class depends on the type named in LOCAL, so CreaLogica makes it halfway through Load.
void Mision::Crea() {
    especiales = std::make_unique<GestorEspeciales>();
    fin = std::make_unique<FinMision>();
    estadisticas = std::make_unique<EstadisticasMision>();
    reglas = std::make_unique<GestorReglas>();
    reacciones = std::make_unique<GestorReacciones>();
    flags = std::make_unique<FlagsMision>();
    zonas = std::make_unique<ListaZonasMapa>();
    info = std::make_unique<InfoJugador>();
    marcadas = std::make_unique<ListaZonasHuida>();
    alarmas = std::make_unique<GestorAlarmas>();
    desbloqueos = std::make_unique<TablaDesbloqueos>();
    chichinabos = std::make_unique<GestorChichinabos>();
    listas = std::make_unique<ListasBichos>();
    variables = std::make_unique<VariablesMision>();
    especiales->mision = this;
    fin->mision = this;
    reglas->mision = this;
    reacciones->mision = this;
    // Plain pointers to managers this object owns. They hold only while both ends come from the
    // same Crea, so replacing marcadas or flags alone would leave info or chichinabos with a
    // dangling pointer.
    info->marcadas = marcadas.get();
    chichinabos->flags = flags.get();
}

// Works on an object in any state, since resetting an empty pointer does nothing; Load relies on
// that to clear a new, a half-loaded or a full mission. It leaves cargada to the caller.
void Mision::Libera() {
    especiales.reset();
    demo.Clear();
    reglas.reset();
    fin.reset();
    flags.reset();
    variables.reset();
    rutas.Libera();
    interludios.clear();
    logica.reset();
    zonas.reset();
    estadisticas.reset();
    info.reset();
    marcadas.reset();
    alarmas.reset();
    desbloqueos.reset();
    reacciones.reset();
    chichinabos.reset();
    listas.reset();
}

void Mision::Unload() {
    if (cargada) Libera();
    cargada = 0;
}

// Replaces any earlier logic. The 1 returned when the type yields no object is what Load reports
// as a failure of LOCAL.
int Mision::CreaLogica(int32_t tipo) {
    logica.reset(LogicaMision::Crea(tipo));
    return logica ? 0 : 1;
}

// Drops the old mission, builds empty managers and fills them section by section. Returns 0, or
// the result of the first reader that failed, whose section name is left in seccionFallida. A null
// nodo is accepted: each reader is then handed a null section and decides for itself.
int Mision::Load(const NodoMsb* nodo, const char* origen) {
    Libera();
    cargada = iniciada = alarmaAlVerAliado = hayEventoFinal = 0;
    eventoFinal = kSinEventoFinal;
    seccionFallida[0] = 0;
    Crea();
    auto hijo = [nodo](const char* tag) { return nodo ? nodo->FindTag(tag) : nullptr; };
    // Each reader in its fixed order; the first failure ends the load with its result.
    int fallo = 0;
    // Returns true on failure, so the || chains below stop at that point and no later reader runs.
    // If ZONAS returned 3, fallo would be 3, seccionFallida "ZONAS", and MODODEMO would not be
    // read.
    auto paso = [&](const char* seccion, int resultado) {
        if (!resultado) return false;
        fallo = resultado;
        std::snprintf(seccionFallida, sizeof seccionFallida, "%s", seccion);
        std::fprintf(stderr, "mission %s: section INTENDENCIA.%s cannot be read\n", origen ? origen : "", seccion);
        return true;
    };
    // The order matters because some readers are handed a manager filled by an earlier one: REACTS
    // takes the alarms and INFOJUG the zones. Moving either ahead of its source would give it an
    // empty manager.
    if (paso("FLAGS", flags->Load(hijo("FLAGS"))) || paso("VARIABLES", variables->Load(hijo("VARIABLES"))) ||
        paso("CAMBIOS_INICIALES_SECTORES", LeeCambiosIniciales(hijo("CAMBIOS_INICIALES_SECTORES"))) ||
        paso("ZONAS", zonas->Load(hijo("ZONAS"))) || paso("MODODEMO", demo.Load(hijo("MODODEMO"))) ||
        paso("FINMISION", fin->Load(hijo("FINMISION"))) || paso("ALARMAS", alarmas->Load(hijo("ALARMAS"))) ||
        paso("REACTS", reacciones->Load(hijo("REACTS"), alarmas.get())) ||
        paso("INFOJUG", info->Load(hijo("INFOJUG"), zonas.get())) ||
        paso("LISTAS_BICHOS", listas->Load(hijo("LISTAS_BICHOS"))) ||
        paso("REGLAS", reglas->Load(hijo("REGLAS"), origen)))
        return fallo;
    {
        const NodoMsb* local = hijo("LOCAL");
        char tipo[32] = {};
        if (local) local->GetCadenaTag("MISION", tipo, sizeof tipo, "");
        // r tells only whether a logic object exists. The result of Init is not used, so a logic
        // whose Init returns 1, such as LogicaMisionHL without its aircraft, stays in place and
        // the load goes on. Init runs before BANCORUTAS and EVENTOS are read, so it cannot count
        // on routes or special events.
        const int r = CreaLogica(LogicaMision::GetTipoLogica(tipo));
        if (logica) logica->Init(local);
        if (paso("LOCAL", r)) return fallo;
    }
    // ZONAS_MARCADAS and DESBLOQUEOS take no node: here the names serve only to report which step
    // failed.
    if (paso("BANCORUTAS", rutas.Load(hijo("BANCORUTAS"))) || paso("EVENTOS", especiales->Load(hijo("EVENTOS"))) ||
        paso("SCORE", estadisticas->LoadMision(hijo("SCORE"))) ||
        paso("EVENTOS_INTERLUDIO", LeeEventosInterludio(hijo("EVENTOS_INTERLUDIO")) ? 1 : 0) ||
        paso("ZONAS_MARCADAS", marcadas->Activa()) || paso("DESBLOQUEOS", desbloqueos->Reset()) ||
        paso("GESTOR_CHICHINABOS", chichinabos->Load(hijo("GESTOR_CHICHINABOS"), flags.get())))
        return fallo;
    if (nodo) {
        char texto[32] = {};
        nodo->GetCadenaTag("EVENTO_CHEAT_FINAL", texto, sizeof texto, "");
        // An event id is exactly four characters. With a text of any other length, or none,
        // hayEventoFinal stays 0 and MisionCompleta takes its other path.
        if (std::strlen(texto) == 4) {
            hayEventoFinal = 1;
            eventoFinal = EmpaquetaIdTexto(texto);
        }
        alarmaAlVerAliado = nodo->GetBoolTag("DAR_ALARMA_AL_VER_ALIADO", false) ? 1 : 0;
    }
    // Set only after the last section, because most entry points below test it and must not reach
    // a half-read mission.
    cargada = 1;
    return 0;
}

// Applies each entry (place, action, flag name) to the world as it is read. Returns 1 at the first
// entry that is too short or names an unknown scenario; entries before it have already taken
// effect and are not undone. A missing section is no failure.
int Mision::LeeCambiosIniciales(const NodoMsb* nodo) {
    const int32_t n = nodo ? nodo->GetNumElementos() : 0;
    GestorActivaciones* activaciones =
        g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->activaciones.get() : nullptr;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        if (!e || e->GetNumElementos() < 3) return 1;
        // The place: x, y, z and a scenario; the floor is the lowest polygon above z there.
        const NodoMsb* lugar = e->GetElemento(0);
        if (!lugar || lugar->GetNumElementos() < 4) return 1;
        char escenario[256] = {};
        lugar->GetElemento(3)->CopyCadena(escenario, sizeof escenario);
        const int32_t indice = g_Mundo ? g_Mundo->FindIndiceEscenario(escenario) : -1;
        // Also covers a missing world, for which the index is -1, so g_Mundo can be used without a
        // test from here on.
        if (indice < 0) return 1;
        const Sector* sector = g_Mundo->GetSector(uint32_t(indice));
        PoligonoSuelo* poligono =
            sector ? sector->FindPoligonoEncima(lugar->GetElemento(0)->GetFloat(), lugar->GetElemento(1)->GetFloat(),
                                                lugar->GetElemento(2)->GetFloat())
                   : nullptr;
        char accion[256] = {}, nombre[256] = {};
        e->GetElemento(1)->CopyCadena(accion, sizeof accion);
        e->GetElemento(2)->CopyCadena(nombre, sizeof nombre);
        uint32_t mascara = 0;
        for (const FlagPoligono& f : kFlagsPoligono)
            if (IgualTextoSinCaso(nombre, f.nombre)) mascara = f.mascara;
        // Tested after the checks above, so a malformed entry fails the load even when there is no
        // manager to apply it.
        if (!activaciones) continue;
        if (IgualTextoSinCaso(accion, "DESACTIVAR"))
            activaciones->ClearFlags(poligono, mascara);
        else if (IgualTextoSinCaso(accion, "ACTIVAR"))
            activaciones->SetFlags(poligono, mascara);
    }
    return 0;
}

// Rebuilds the interlude list and always returns 0, so this section cannot fail the load.
int Mision::LeeEventosInterludio(const NodoMsb* nodo) {
    interludios.clear();
    const int32_t n = nodo ? nodo->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        // An element without its event or its scenario is passed over.
        const NodoMsb* evento = e ? e->FindTag("EVENTO") : nullptr;
        const NodoMsb* escenario = e ? e->FindTag("ESCENARIO") : nullptr;
        if (!evento || !escenario) continue;
        EventoInterludio r;
        char texto[256] = {};
        evento->CopyCadena(texto, sizeof texto);
        // Packed at once because texto is reused for the scenario name a few lines down.
        r.evento = EmpaquetaIdTexto(texto);
        e->GetCadenaTag("FICHERO_INTERLUDIO", r.fichero, sizeof r.fichero, "");
        e->GetParIntTag("POS_VENTANA", r.posVentana[0], r.posVentana[1], 0, 0);
        escenario->CopyCadena(texto, sizeof texto);
        // Unlike in LeeCambiosIniciales, an unknown scenario does not fail the load: the entry is
        // kept with index -1.
        r.escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(texto) : -1;
        e->GetVector3Tag("POS_CAMARA", r.posCamara[0], r.posCamara[1], r.posCamara[2], 0, 0, 0);
        r.camara = e->GetIntTag("CAMARA", 0);
        r.angulo = e->GetFloatTag("ANGULO_CAMARA", 0.0f);
        r.inclinacion = e->GetFloatTag("ANGULO_INCLINACION", 0.0f);
        r.zoom = e->GetFloatTag("ZOOM", 0.0f);
        interludios.push_back(r);
    }
    return 0;
}

// The first call after a Load does the start pass and then an ordinary tick as well. Always
// returns 0.
int Mision::Update() {
    if (!cargada) return 0;
    // A restored mission may lack a manager its saved game did not hold.
    if (!iniciada) {
        if (listas) listas->Start();
        if (reglas) reglas->Resolve();
        if (fin) fin->Resolve();
        if (logica) logica->StartMision();
        if (alarmas) alarmas->ResolveLuces();
        if (chichinabos) chichinabos->Start();
        // The squad's starting scenarios were entered before the statistics existed: they count as
        // visited, so a mission of one scenario does not end with none visited.
        if (estadisticas && g_Mundo)
            for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next())
                if (const Bicho* b = it.Get(); b && b->bando == BANDO_ALIADO)
                    estadisticas->MarcaEscenarioVisitado(b->escenario);
        // Keeps the start pass to one run per load; Load sets it back to 0.
        iniciada = 1;
    }
    if (estadisticas) estadisticas->CuentaTick();
    // fin runs before the rules and the logic, so whatever those two change in this tick reaches
    // its Update only on the next one.
    if (fin) fin->Update();
    if (reglas) reglas->Update();
    if (alarmas) alarmas->Update();
    if (logica) logica->Update();
    if (especiales) especiales->Tick();
    return 0;
}

// A separate pass from the one in the first Update: it neither tests nor sets iniciada. A logic
// can therefore receive both Start and StartMision, which is why LogicaMisionIS and LogicaMisionSB
// do the same lookup in each.
void Mision::Start() {
    if (!cargada) return;
    if (listas) listas->Resolve();
    if (especiales) especiales->ResolveReceptores();
    if (logica) logica->Start();
    if (fin) fin->ResolveNombres();
    if (reglas) reglas->Resolve2();
    if (alarmas) alarmas->ResolveLuces2();
}

uint8_t Mision::LanzaEvento(int32_t codigo) {
    if (!cargada || !especiales) return 0;
    return especiales->LanzaEvento(codigo) ? 1 : 0;
}

// Answers 1 when there is no loaded mission to register with, whereas IsReceptorEventoGrupo
// answers 0 in that case.
int Mision::AddReceptorEvento(int32_t codigo, Referenciable* bicho) {
    return cargada && especiales ? especiales->AddReceptorBicho(codigo, bicho) : 1;
}

int Mision::AddReceptorEventoGrupo(int32_t codigo, GrupoScript* grupo) {
    return cargada && especiales ? especiales->AddReceptorGrupo(codigo, grupo) : 1;
}

uint8_t Mision::IsReceptorEventoGrupo(int32_t codigo, const GrupoScript* grupo) const {
    return cargada && especiales && especiales->IsReceptorGrupo(codigo, grupo) ? 1 : 0;
}

// Only the mission logic hears of sightings; LogicaMisionIS uses them to send its pilot.
uint8_t Mision::OnBichoDetectado(Bicho* b, const PosMundo* pos) {
    return cargada && logica ? logica->OnBichoDetectado(b, pos) : 0;
}

// Noises outside the five listed classes are dropped here, so one of class 4 does not reach the
// reactions.
void Mision::OnRuido(const Ruido& r) {
    if (cargada && reacciones && IsRuidoReaccion(r.clase)) reacciones->OnRuido(r);
}

// The lists are told last, so the rules, the ending and the logic handle the death before the
// lists react to it. Only the statistics need the null test, as they take the creature by
// reference.
void Mision::OnBichoMuerto(Bicho* b) {
    if (!cargada) return;
    if (reglas) reglas->OnBichoMuerto(b);
    if (fin) fin->OnBichoMuerto(b);
    if (estadisticas && b) estadisticas->AddBajaBicho(*b);
    if (logica) logica->OnBichoMuerto(b);
    if (listas) listas->OnBichoMuerto(b);
}

// Does not test cargada, so managers left behind by a failed Load are told to forget the creature
// too.
void Mision::OlvidaBicho(const Bicho* b) {
    if (!b) return;
    if (fin) fin->OlvidaBicho(b);
    if (reglas) reglas->OlvidaBicho(b);
    if (listas) listas->OlvidaBicho(b);
}

void Mision::OnInteraccion(Bicho* objeto, Bicho* b) {
    if (!cargada) return;
    if (reglas) reglas->OnInteraccion(objeto, b);
    if (logica) logica->OnInteraccion(objeto, b);
}

// Goes to the rules' second handler only. The logic is not told, so this path does not make
// LogicaMisionCZ launch a document's event.
void Mision::OnInteraccionReglas(Bicho* objeto, Bicho* b) {
    if (cargada && reglas) reglas->OnInteraccion2(objeto, b);
}

// The return value is 0 whether or not the hit was counted, so it tells the caller nothing.
uint8_t Mision::OnImpacto(const Bicho& atacante, const Bicho& victima, const PlantillaOrden& orden) {
    if (!cargada || !estadisticas) return 0;
    estadisticas->AddBaja(atacante, victima, orden);
    return 0;
}

// The first entry in section order wins: if two share an event, the second is not requested.
void Mision::OnEventoInterludio(int32_t codigo) {
    if (!cargada) return;
    for (const EventoInterludio& e : interludios)
        if (e.evento == codigo) {
            GetServiciosMision().PideInterludio(e);
            return;
        }
}

// Rules, player information and logic handle the event before its interlude is requested. Only the
// interlude step tests cargada; the others need just their manager to exist.
void Mision::DespachaEvento(int32_t codigo) {
    if (reglas) reglas->OnEvento(codigo);
    if (info) info->OnEvento(codigo);
    if (logica) logica->OnEvento(codigo);
    OnEventoInterludio(codigo);
}

void Mision::Draw(GEAreaDibujo& area) {
    if (cargada && logica) logica->Draw(area);
}

void Mision::CuentaVecesVisto() {
    if (cargada && estadisticas) estadisticas->AddAlarma();
}

void Mision::MarcaEscenarioVisitado(int32_t escenario) {
    if (cargada && estadisticas) estadisticas->MarcaEscenarioVisitado(escenario);
}

void Mision::CuentaPartidaCargada() {
    if (cargada && estadisticas) estadisticas->AddCarga();
}

// LeeContexto must come first: the three fields set below replace whatever it left in them, and
// carpetaRY is read from the context after it has run.
void Mision::PreparaPuntuacion() {
    if (!estadisticas) return;
    estadisticas->LeeContexto();
    ContextoPuntuacion& c = estadisticas->contexto;
    c.objetivosSecundarios = info ? info->CuentaTipo2() : 0;
    c.objetivosConseguidos = info ? info->CuentaTipo2Marcados() : 0;
    c.premioRecogido = c.carpetaRY && chichinabos && chichinabos->TodosConseguidos();
}

void Mision::MarcaChichinabo(int32_t numero) {
    if (cargada && chichinabos) chichinabos->Marca(numero);
}

// The -1 given without a loaded mission can be passed on to GetDatoInterfaz, which then answers 0
// without looking at the index.
int32_t Mision::GetIndiceNombre(const char* nombre) {
    return cargada && desbloqueos ? desbloqueos->GetIndice(nombre) : -1;
}

uint8_t Mision::GetDatoInterfaz(int32_t indice) const {
    return cargada && desbloqueos ? desbloqueos->GetValor(indice) : 0;
}

// Marks all the chichinabos, then finishes in one of two ways: with an EVENTO_CHEAT_FINAL it
// launches that event and leaves the rest to whoever handles it; otherwise it asks the services
// directly for the completed mission.
void Mision::MisionCompleta() {
    if (chichinabos) chichinabos->MarcaTodos();
    if (hayEventoFinal) {
        LanzaEvento(eventoFinal);
        return;
    }
    // The array lives only until this method returns, so the pointer handed over is good for the
    // length of the call.
    const int32_t ceros[9] = {};
    GetServiciosMision().PideMisionCompleta(2, "IT07", ceros);
}
