// The mission-specific logic classes.
#include "Juego/Mision/LogicasMision.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Efectos/HuidaAvioneta.h"
#include "Juego/Efectos/HuidaHidroavion.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/EstadisticasMision.h"
#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GestorChichinabos.h"
#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/ListasBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mision/TablaDesbloqueos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorGruposScript.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "utils/ClaveCuatro.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

using grabacion_mision::Cuenta;
using grabacion_mision::Falla;
using grabacion_mision::Presencia;
using grabacion_mision::Relleno;

namespace {

// Carries out the special rules of single missions: subclasses of LogicaMision take in events,
// deaths and updates, and answer by raising further events, setting flags, moving creatures
// between script groups or ending the mission. Event codes are four letters packed by ClaveCuatro,
// or texts from the mission's data packed the same way for comparison. Several classes keep a
// state that OnEvento and Update move forward together. Creature pointers stay out of the saved
// records and are looked up again by name, while states, indices and names are saved.
Mision* MisionActual() { return g_Mundo ? g_Mundo->mision : nullptr; }

// The mission may call back into this logic's OnEvento before this returns, so callers should have
// their state in order first. Without a mission nothing happens.
void Lanza(int32_t evento) {
    if (Mision* m = MisionActual()) m->LanzaEvento(evento);
}

// Does nothing when the world, the mission or its FinMision is absent.
void Termina(int32_t codigo) {
    if (Mision* m = MisionActual())
        if (FinMision* f = m->GetFinMision()) f->Dispara(codigo);
}

void PonFlag(const char* nombre) {
    if (Mision* m = MisionActual())
        if (FlagsMision* f = m->GetFlags()) f->SetValor(nombre, 1);
}

// Null without a world or its map managers, so callers test it. The map managers keep ownership.
GestorGruposScript* Grupos() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->gruposScript.get() : nullptr;
}

// The creature must not be null: its flags are read directly.
bool Vivo(const Bicho* b) { return !(b->flagsEstado & ConjuntoBichos::kFueraDeCombate); }

// The game screen's tick count: it counts finished world ticks, so it is one behind the world's
// during the mission's update.
uint32_t TicksPantalla() { return g_Mundo && g_Mundo->tickJuego > 0 ? g_Mundo->tickJuego - 1 : 0; }

} // namespace

// --- BU ---

int LogicaMisionBU::Init(const NodoMsb* local) {
    // Without a DEPURACION node the debugging switch stays off.
    const NodoMsb* dep = local ? local->FindTag("DEPURACION") : nullptr;
    activarConEvu2 = dep && dep->GetBoolTag("ACTIVAR_INVASION_CON_EVU2", false) ? 1 : 0;
    return LogicaMision::Init(local);
}

// The request is only noted here; Update carries it out, so no group is changed inside the event.
// Once the invasion has begun, further requests are ignored.
void LogicaMisionBU::OnEvento(int32_t evento) {
    if (estado == ESPERANDO_INICIAR_INVASION &&
        (evento == ClaveCuatro("IINV") || (activarConEvu2 && evento == ClaveCuatro("EVU2"))))
        pedida = 1;
}

void LogicaMisionBU::Update() {
    // A request made while there is no world stays pending until a later update.
    if (estado != ESPERANDO_INICIAR_INVASION || !pedida || !g_Mundo) return;
    if (GestorGruposScript* grupos = Grupos()) {
        // Collected first: moving a member may touch the world's lists.
        std::vector<Bicho*> sueltos;
        for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
            Bicho* b = it.Get();
            if (b && Vivo(b) && b->tipo == TPB_SOLDADO && !grupos->GetGrupoDeBicho(b)) sueltos.push_back(b);
        }
        for (Bicho* b : sueltos) grupos->CambiaMiembroDeGrupo(b, "INVASION_BICHOS_SUELTOS");
    }
    // Raised after the moves, so whatever answers it finds the loose soldiers already in their new
    // group.
    Lanza(ClaveCuatro("IIBS"));
    if (Mision* m = MisionActual())
        if (EstadisticasMision* e = m->GetEstadisticas()) e->ActualizaBajas();
    // This is what keeps the invasion from starting twice, as pedida is left set.
    estado = INVASION_INICIADA;
}

int LogicaMisionBU::SerializaPropio(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, pedida);
    s->SerializaUint8(grabar, activarConEvu2);
    if (s->HayError()) return 1;
    // Tested on saving as well as loading: a state outside the two known ones fails either way.
    if (estado != ESPERANDO_INICIAR_INVASION && estado != INVASION_INICIADA)
        return Falla(s, "mission logic BU: bad state");
    return 0;
}

// --- CZ ---

LogicaMisionCZ::LogicaMisionCZ() {
    // The two arrays go in step: the name at a position raises the event at that position.
    static const char* const nombres[3] = {"DOC_CODEBOOK", "DOC_MAP", "DOC_REF"};
    static const int32_t eventos[3] = {ClaveCuatro("DOCC"), ClaveCuatro("DOCM"), ClaveCuatro("DOCR")};
    for (int i = 0; i < 3; i++) {
        // Clearing the whole entry first supplies the ending zero that memcpy does not copy; the
        // longest name has 12 characters of the 32.
        documentos[i] = {};
        std::memcpy(documentos[i].nombre, nombres[i], std::strlen(nombres[i]));
        documentos[i].evento = eventos[i];
    }
}

void LogicaMisionCZ::OnInteraccion(Bicho* objeto, Bicho*) {
    if (!objeto || objeto->tipo != TPB_DOCS_ZEZIDIV) return;
    char token[32] = {};
    // Copies at most 31 characters into a zeroed buffer, so a longer token is cut but still ends
    // in zero. A creature without a token compares as an empty text.
    if (const char* t = objeto->GetNombreToken()) std::memcpy(token, t, std::min<size_t>(std::strlen(t), 31));
    for (Documento& d : documentos)
        if (IgualTextoSinCaso(token, d.nombre) && !d.cogido) {
            // Marked before the event is raised, so a second interaction, even one set off by the
            // event, does not raise it again.
            d.cogido = 1;
            Lanza(d.evento);
            return;
        }
}

// Each document takes 40 bytes: 32 of name, the taken byte, 3 of filling and 4 of event code. The
// order is the saved layout.
int LogicaMisionCZ::SerializaPropio(int grabar, StreamGrabacion* s) {
    for (Documento& d : documentos) {
        if (grabar) d.nombre[31] = 0;
        s->Serializa(grabar, d.nombre, 32);
        // After a load the last byte may hold anything, so the terminator is forced before the
        // name is compared as text.
        d.nombre[31] = 0;
        s->SerializaUint8(grabar, d.cogido);
        Relleno(grabar, 3, s);
        s->SerializaInt32(grabar, d.evento);
    }
    return s->HayError() ? 1 : 0;
}

// --- HL and IS: the escape aircraft ---

namespace {

// The world's effect of that id when it is of that kind.
template <class T> T* AvionDeClave(int32_t clave) {
    // A key of 0 stands for no aircraft. The effect is looked up on each use and no pointer is
    // kept, so one that the world no longer finds gives null.
    if (!g_Mundo || clave == 0) return nullptr;
    return dynamic_cast<T*>(g_Mundo->FindChuminadaClave(clave));
}

// Hands a started effect to the world and gives its id; 0 (the effect deleted) without a world.
int32_t EntregaAlMundo(AnimadorEscenario* a) {
    // The caller gives up the effect in both cases and must not destroy it after this call.
    if (!g_Mundo) {
        RegistroChuminadas::Destruye(a);
        return 0;
    }
    g_Mundo->AddChuminada(a);
    return a->GetId();
}

} // namespace

int LogicaMisionHL::Init(const NodoMsb* local) {
    LogicaMision::Init(local);
    clave = 0;
    auto* avion = dynamic_cast<HuidaAvioneta*>(RegistroChuminadas::Create("AVIONETA_HIELO"));
    // A nonzero result from Activa means failure. The effect still belongs to this method at that
    // point, so it is destroyed here.
    if (!avion || avion->Activa()) {
        if (avion) RegistroChuminadas::Destruye(avion);
        std::fprintf(stderr, "mission logic HL: the light aircraft cannot be made\n");
        return 1;
    }
    clave = EntregaAlMundo(avion);
    // A zero key means there was no world to take the aircraft, which also fails the load.
    return clave ? 0 : 1;
}

void LogicaMisionHL::OnEvento(int32_t evento) {
    if (evento == ClaveCuatro("TOCO")) {
        if (HuidaAvioneta* a = AvionDeClave<HuidaAvioneta>(clave)) a->Despega();
    } else if (evento == ClaveCuatro("CHAC")) {
        // With the key cleared, a later "TOCO" finds no aircraft and does nothing.
        clave = 0;
        GetServiciosMision().NotificaEvento("AVION_HA_TERMINADO");
    }
}

void LogicaMisionHL::StartMision() { fantasma = g_Mundo ? g_Mundo->FindBicho("GHOST_ARTIFICIERO") : nullptr; }

// The record holds only the aircraft's key, so the ghost has to be found again here before it can
// be hidden.
void LogicaMisionHL::Start() {
    StartMision();
    OcultaFantasma();
}

void LogicaMisionHL::Update() {
    // Calls on each update past the limit; OcultaFantasma itself returns early when there is
    // nothing left to do.
    if (TicksPantalla() > kTicksOcultarFantasma) OcultaFantasma();
}

void LogicaMisionHL::OcultaFantasma() {
    // A ghost that already has bit 0x4000000 is left alone, which makes repeated calls harmless.
    if (!fantasma || !g_Mundo || (fantasma->flagsEstado & 0x4000000)) return;
    // Clears just this one sight flag and leaves the others; a creature may have no sight object.
    if (fantasma->vista) fantasma->vista->flags &= ~Vista::FL_VE_OCULTOS;
    g_Mundo->QuitaBichoDeListas(fantasma, 0x8);
    fantasma->SetVisible(false);
}

int LogicaMisionHL::SerializaPropio(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, clave);
    return s->HayError() ? 1 : 0;
}

int LogicaMisionIS::Init(const NodoMsb* local) {
    LogicaMision::Init(local);
    clave = 0;
    estado = ESPERANDO_TODO_CONSEGUIDO;
    // Presence is tested apart from reading, because GetCadenaTag with its "" default could not
    // tell a missing tag from an empty one.
    if (!local || !local->FindTag("PILOTO_LANCHA") || !local->FindTag("ZONA_MANDAR_LANCHA")) {
        std::fprintf(stderr, "mission logic IS: PILOTO_LANCHA and ZONA_MANDAR_LANCHA are needed\n");
        return 1;
    }
    local->GetCadenaTag("PILOTO_LANCHA", piloto, int32_t(sizeof piloto), "");
    char nombreZona[64] = {};
    local->GetCadenaTag("ZONA_MANDAR_LANCHA", nombreZona, int32_t(sizeof nombreZona), "");
    const Mision* m = MisionActual();
    // Without a mission or its zones this is -1, which OnBichoDetectado treats as no zone, so the
    // pilot is not called.
    zona = m && m->GetZonas() ? m->GetZonas()->FindZona(nombreZona) : -1;
    const NodoMsb* dep = local->FindTag("DEPURACION");
    helicesConEvu3 = dep && dep->GetBoolTag("ACTIVAR_HELICES_CON_EVU3", false) ? 1 : 0;
    huidaConEvu4 = dep && dep->GetBoolTag("ACTIVAR_HUIDA_CON_EVU4", false) ? 1 : 0;
    auto* avion = dynamic_cast<HuidaHidroavion*>(RegistroChuminadas::Create("HUIDA_HIDROAVION"));
    // A nonzero result from the aircraft's Lanza means failure, and the effect, not yet handed to
    // the world, is destroyed here.
    if (!avion ||
        avion->Lanza(local->GetIntTag("TICKS_RETROCEDER_AVION", 0), local->GetIntTag("TICKS_AVANZAR_AVION", 0))) {
        if (avion) RegistroChuminadas::Destruye(avion);
        std::fprintf(stderr, "mission logic IS: the water aircraft cannot be made\n");
        return 1;
    }
    clave = EntregaAlMundo(avion);
    return clave ? 0 : 1;
}

// "CHAC" is heeded only after the state has left ESPERANDO_TODO_CONSEGUIDO, and the take-off
// events only before that, so the aircraft is sent off once.
void LogicaMisionIS::OnEvento(int32_t evento) {
    if (estado == ESPERANDO_TODO_CONSEGUIDO) {
        if (evento == ClaveCuatro("TOCO") || (huidaConEvu4 && evento == ClaveCuatro("EVU4"))) {
            if (HuidaHidroavion* a = AvionDeClave<HuidaHidroavion>(clave)) a->Despega();
            // The state moves on even when no aircraft was found for the key.
            estado = ESPERANDO_AVION_HUIDO;
        }
    } else if (evento == ClaveCuatro("CHAC")) {
        clave = 0;
        GetServiciosMision().NotificaEvento("MSG_HIDROAVION_SE_HA_IDO");
    }
}

// The name is saved but the pointer is not, so this must run before OnBichoDetectado can reach the
// pilot. An empty name gives null.
void LogicaMisionIS::ResuelvePiloto() { pilotoBicho = g_Mundo && piloto[0] ? g_Mundo->FindBicho(piloto) : nullptr; }

uint8_t LogicaMisionIS::OnBichoDetectado(Bicho*, const PosMundo* pos) {
    const Mision* m = MisionActual();
    const ListaZonasMapa* zonas = m ? m->GetZonas() : nullptr;
    // The zone test comes last because it needs the polygon, the zone list and an index that is
    // not negative, all checked before it.
    if (!pilotoBicho || !pos || !pos->poligono || !zonas || zona < 0 ||
        !zonas->ContienePoligono(pos->poligono, uint32_t(zona)))
        return 0;
    // The position travels as a pointer inside the event's integer argument, so it is valid only
    // as long as the caller's PosMundo.
    pilotoBicho->NotifyEvento(kEventoMandarLancha, reinterpret_cast<intptr_t>(pos));
    return 0;
}

int LogicaMisionIS::SerializaPropio(int grabar, StreamGrabacion* s) {
    // The terminator is forced before writing and again after reading, so neither the record nor
    // the loaded name lacks it.
    if (grabar) piloto[31] = 0;
    s->Serializa(grabar, piloto, 32);
    piloto[31] = 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, zona);
    s->SerializaInt32(grabar, clave);
    s->SerializaUint8(grabar, helicesConEvu3);
    s->SerializaUint8(grabar, huidaConEvu4);
    if (s->HayError()) return 1;
    // The fields have already been overwritten when a bad state is found, so a failed load leaves
    // this object part changed.
    if (estado != ESPERANDO_TODO_CONSEGUIDO && estado != ESPERANDO_AVION_HUIDO)
        return Falla(s, "mission logic IS: bad state");
    return 0;
}

// --- RY ---

namespace {

constexpr uint32_t kRyDurmiendo = 0x8000000;                   // gagged
constexpr uint32_t kRyNoLevantado = 0x21 | 0x20000 | 0x800000; // down, busy or incapacitated
// The game screen's tick on which the achieved first-aid kit leaves the player's information.
constexpr uint32_t kRyTickBotiquin = 3;

// Clears ok on a missing tag but does not set it back, so one flag can gather the result of many
// calls and each missing tag gets its message.
const NodoMsb* RyRequerido(const NodoMsb* local, const char* tag, bool& ok) {
    const NodoMsb* n = local ? local->FindTag(tag) : nullptr;
    if (!n) {
        std::fprintf(stderr, "mission logic RY: %s is missing\n", tag);
        ok = false;
    }
    return n;
}

void RyNombre(const NodoMsb* n, char (&nombre)[32]) {
    // Zeroing first means a null node yields an empty name and not leftover bytes.
    std::memset(nombre, 0, sizeof nombre);
    if (n) n->GetNombre(nombre);
}

// Packs the node's text into an event code that can be compared with the codes OnEvento receives.
int32_t RyEvento(const NodoMsb* n) {
    char texto[32] = {};
    if (n) n->GetNombre(texto);
    return EmpaquetaIdTexto(texto);
}

int32_t RyEscenario(const Bicho* b) { return b ? EscenarioDePoligono(b->poligono) : -1; }

// The sign test matters: a stage name that was not found is -1, and so is the stage of a null
// creature, and the two must not match.
bool RyEnEscenario(int32_t escenario, int32_t buscado) { return escenario >= 0 && escenario == buscado; }

// A zone that was not found is negative and holds nobody; the test also comes before the cast to
// unsigned, which would turn -1 into a huge index.
bool RyEnZona(const ListaZonasMapa* zonas, const Bicho* b, int32_t zona) {
    return zonas && zona >= 0 && zonas->ContieneBicho(b, uint32_t(zona));
}

// Limits instead of wrapping: 3000000000 becomes 2147483647.
int32_t RyAcota(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

void RySerializaNombre(int grabar, char (&nombre)[32], StreamGrabacion* s) {
    if (grabar) nombre[31] = 0;
    s->Serializa(grabar, nombre, 32);
    nombre[31] = 0;
}

} // namespace

int LogicaMisionRY::Init(const NodoMsb* local) {
    // Zero until the base Init at the end sets it, so a failed load leaves the logic marked as not
    // loaded and its own state out of a save.
    cargada = 0;
    oleadas.clear();
    chusma = std::make_unique<ConjuntoBichos>();
    alemanesRestantes = std::make_unique<ConjuntoBichos>();
    // These two sets are filled by code and not read from a node, so they are marked as loaded by
    // hand.
    chusma->cargado = alemanesRestantes->cargado = 1;
    bool ok = local != nullptr;
    Mision* m = MisionActual();
    const FlagsMision* flags = m ? m->GetFlags() : nullptr;
    const ListaZonasMapa* zonas = m ? m->GetZonas() : nullptr;
    // The lambdas below share ok through this one and RyRequerido. Reading goes on after a missing
    // tag, so one load reports the missing ones together.
    auto nombreDe = [&](const char* tag, char(&nombre)[32]) { RyNombre(RyRequerido(local, tag, ok), nombre); };
    // Gives the flag's index, or -1 when the mission has no flags.
    auto flag = [&](const char* tag) {
        char n[32];
        nombreDe(tag, n);
        return flags ? flags->GetIndice(n) : -1;
    };
    auto zona = [&](const char* tag) {
        char n[32];
        nombreDe(tag, n);
        return zonas ? zonas->FindZona(n) : -1;
    };
    auto escenario = [&](const char* tag) {
        char n[32];
        nombreDe(tag, n);
        return g_Mundo ? g_Mundo->FindIndiceEscenario(n) : -1;
    };
    auto evento = [&](const char* tag) { return RyEvento(RyRequerido(local, tag, ok)); };
    auto entero = [&](const char* tag) {
        const NodoMsb* n = RyRequerido(local, tag, ok);
        return n ? n->GetInt() : 0;
    };
    flagChusmaMuertos = flag("FLAG_CHUSMA_MUERTOS");
    flagChusmaEnZona = flag("FLAG_CHUSMA_EN_ZONA_SALVACION");
    flagVipsEnZona = flag("FLAG_VIPS_EN_ZONA_SALVACION");
    flagMisionCumplida = flag("FLAG_MISION_CUMPLIDA");
    zonaSalvacion = zona("ZONA_SALVACION");
    zonaNorte = zona("ZONA_NORTE");
    zonaHuidaNorte = zona("ZONA_HUIDA_NORTE");
    zonaHuidaSur = zona("ZONA_HUIDA_SUR");
    zonaReserva = zona("ZONA_RESERVA_OLEADAS");
    escNoHuyen = escenario("ESC_NOHUYEN");
    escHuyenNorte = escenario("ESC_HUYEN_NORTE");
    eventoHuida = evento("EVENTO_LANZAR_HUIDA_ALEMANES");
    eventoBriefing = evento("EVENTO_LANZAR_BRIEFING_INTERMEDIO");
    eventoRadioSmith = evento("EVENTO_RADIO_SMITH");
    eventoRadioAliado = evento("EVENTO_RADIO_ALIADO");
    nombreDe("GRUPO_HUIDA_NORTE", nombreGrupoNorte);
    nombreDe("GRUPO_HUIDA_SUR", nombreGrupoSur);
    nombreDe("TOKEN_SMITH", tokenSmith);
    porcentajeChusma = entero("PORCENTAJE_CHUSMA_DEBE_SOBREVIVIR");
    // The list may be absent, which leaves no waves and is no failure; when present it must hold 1
    // to kMaxOleadas of them.
    if (const NodoMsb* lista = local ? local->FindTag("OLEADAS") : nullptr) {
        const int32_t n = lista->GetNumElementos();
        if (n < 1 || n > kMaxOleadas) {
            std::fprintf(stderr, "mission logic RY: OLEADAS holds %d waves\n", int(n));
            ok = false;
        }
        // Testing ok in the condition stops the reading at the first faulty wave, or before the
        // first one if an earlier tag was missing.
        for (int32_t i = 0; ok && i < n; i++) {
            const NodoMsb* e = lista->GetElemento(i);
            Oleada o;
            RyNombre(RyRequerido(e, "GRUPO", ok), o.grupo);
            const NodoMsb* pct = RyRequerido(e, "PORCENTAJE_MUERTOS_PARA_FINALIZAR", ok);
            o.porcentajeMuertos = pct ? pct->GetInt() : 0;
            o.eventoInicio = RyEvento(RyRequerido(e, "EVENTO_PARA_INICIAR", ok));
            // Optional: the default of -1 means no time limit, as Update counts down only positive
            // values and OleadaTerminada looks for exactly 0.
            o.tiempo = e ? e->GetIntTag("TIEMPO_FINALIZAR", -1) : -1;
            if (const NodoMsb* tanques = e ? e->FindTag("TANQUES") : nullptr) {
                const int32_t nt = tanques->GetNumElementos();
                // Too many tanks fail the whole load, and the loop below is then not entered.
                if (nt > kMaxTanques) ok = false;
                for (int32_t j = 0; ok && j < nt; j++) {
                    const NodoMsb* te = tanques->GetElemento(j);
                    Tanque t;
                    RyNombre(RyRequerido(te, "TOKEN", ok), t.token);
                    t.eventoActivacion = RyEvento(RyRequerido(te, "EVENTO_ACTIVACION", ok));
                    const NodoMsb* r = RyRequerido(te, "RETARDO_ACTIVACION", ok);
                    t.retardo = r ? r->GetInt() : 0;
                    o.tanques.push_back(t);
                }
            }
            // The wave is moved in, tanks included, and must not be used after this line.
            oleadas.push_back(std::move(o));
        }
        // Drops half-read waves, so that a failed load does not leave some behind.
        if (!ok) oleadas.clear();
    }
    maxAlemanesVivos = entero("MAX_CANT_ALEMANES_VIVOS_FINAL_MISION");
    const NodoMsb* dep = local ? local->FindTag("DEPURACION") : nullptr;
    depHuida = dep && dep->GetBoolTag("ACTIVAR_HUIDA_ALEMANES", false) ? 1 : 0;
    depTeclas = dep && dep->GetBoolTag("ACTIVAR_HUIDA_ALEMANES_CON_TECLAS", false) ? 1 : 0;
    if (!ok) return 1;
    return LogicaMision::Init(local);
}

// Tank pointers are found by token and are not saved, so both StartMision and Start call this. A
// tank without a token, or not found, stays null and does not hold up its wave.
void LogicaMisionRY::ResuelveTanques() {
    for (Oleada& o : oleadas)
        for (Tanque& t : o.tanques) t.bicho = g_Mundo && t.token[0] ? g_Mundo->FindBicho(t.token) : nullptr;
}

void LogicaMisionRY::StartMision() {
    if (const GestorGruposScript* grupos = Grupos()) {
        // Starting from -1 means an index that the lookup leaves untouched does not point to a
        // group from before.
        grupoNorte = grupoSur = -1;
        grupos->GetGrupo(nombreGrupoNorte, &grupoNorte);
        grupos->GetGrupo(nombreGrupoSur, &grupoSur);
        for (Oleada& o : oleadas) {
            o.indiceGrupo = -1;
            grupos->GetGrupo(o.grupo, &o.indiceGrupo);
        }
    }
    ResuelveTanques();
    if (Mision* m = MisionActual()) {
        // The two indices are looked up once here and saved with the logic; Interruptor uses them
        // later.
        interruptorLanzada = m->GetIndiceNombre("INVASION_LANZADA");
        interruptorPreparada = m->GetIndiceNombre("INVASION_PREPARADA");
    }
    if (!chusma || !g_Mundo) return;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b || b->tipo != TPB_CHUSMA) continue;
        const char* token = b->GetNombreToken();
        // The creature with the TOKEN_SMITH name is of the crowd's type but is kept out of the
        // set, so it does not count towards the share that must survive.
        if (!IgualTextoSinCaso(token ? token : "", tokenSmith)) chusma->Add(b);
    }
}

// Resolves the two sets and finds the tanks again without adding anyone, so the membership stays
// as StartMision or a load left it.
void LogicaMisionRY::Start() {
    if (chusma) chusma->Resolve();
    if (alemanesRestantes) alemanesRestantes->Resolve();
    ResuelveTanques();
}

// Both sets must hear of a death: Update judges the crowd by its vivosNotificados.
void LogicaMisionRY::OnBichoMuerto(Bicho* b) {
    if (chusma) chusma->OnBichoMuerto(b);
    if (alemanesRestantes) alemanesRestantes->OnBichoMuerto(b);
}

void LogicaMisionRY::Interruptor(int32_t indice, uint8_t valor) const {
    if (Mision* m = MisionActual())
        if (TablaDesbloqueos* t = m->GetDesbloqueos()) t->SetValor(indice, valor);
}

void LogicaMisionRY::PonFlagIndice(int32_t indice) const {
    if (Mision* m = MisionActual())
        if (FlagsMision* f = m->GetFlags()) f->SetValor(indice, 1);
}

// Splits the soldiers between the northern and southern flight groups, then raises the flight
// event. Called from OnEvento when everything has been collected, and from Update under the
// debugging switch.
void LogicaMisionRY::IniciaHuida() {
    Mision* m = MisionActual();
    const ListaZonasMapa* zonas = m ? m->GetZonas() : nullptr;
    GestorGruposScript* grupos = Grupos();
    if (g_Mundo && grupos) {
        // Collected first: moving a member may touch the world's lists.
        std::vector<std::pair<Bicho*, const char*>> cambios;
        for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
            Bicho* b = it.Get();
            if (!b || b->tipo != TPB_SOLDADO) continue;
            const char* token = b->GetNombreToken();
            // Soldiers with this token stay in the group they have.
            if (IgualTextoSinCaso(token ? token : "", "ALE_DURMIENDO_XX")) continue;
            const int32_t esc = RyEscenario(b);
            const bool norte = RyEnZona(zonas, b, zonaNorte);
            const char* grupo = nullptr;
            // North is tested first and wins: a soldier in both the north zone and the reserve
            // zone goes north. The rest go south, except those in the reserve zone or on the stage
            // that does not flee.
            if (norte || RyEnEscenario(esc, escHuyenNorte))
                grupo = nombreGrupoNorte;
            else if (!RyEnZona(zonas, b, zonaReserva) && !RyEnEscenario(esc, escNoHuyen))
                grupo = nombreGrupoSur;
            // Gagged, downed, busy or incapacitated soldiers are not moved; Update waits for whole
            // groups to arrive, and these might not.
            if (grupo && !(b->flagsEstado & kRyDurmiendo) && !(b->flagsEstado & kRyNoLevantado))
                cambios.push_back({b, grupo});
        }
        for (const auto& c : cambios) grupos->CambiaMiembroDeGrupo(c.first, c.second);
    }
    // Set before the event goes out, so a call back into OnEvento no longer finds the state that
    // starts the flight.
    estado = ESPERANDO_FINALIZAR_HUIDA_ALEMANES;
    Lanza(eventoHuida);
}

void LogicaMisionRY::OnEvento(int32_t evento) {
    Mision* m = MisionActual();
    const FinMision* fin = m ? m->GetFinMision() : nullptr;
    const bool fallando = fin && fin->fallando;
    if (estado == ESPERANDO_ACTIVAR_HUIDA_ALEMANES) {
        // Worked out before the two lines below, so the radio event counts only when "COCO" and
        // "CURY" have both come in earlier events.
        const bool cuenta =
            (evento == ClaveCuatro("EVU1") && depTeclas) || (evento == eventoRadioSmith && cocoVisto && curyVisto);
        if (evento == ClaveCuatro("COCO")) cocoVisto = 1;
        if (evento == ClaveCuatro("CURY")) curyVisto = 1;
        if (cuenta) {
            const GestorChichinabos* c = m ? m->GetGestorChichinabos() : nullptr;
            // With everything collected the soldiers take flight; otherwise the mission goes
            // straight to waiting for its end, unless it is already failing.
            if (c && c->TodosConseguidos()) {
                // The groups and the state change before the flag and "BRIN" are seen by anything
                // else.
                IniciaHuida();
                PonFlag("FL_CHICHINABOS_CONSEGUIDOS");
                Lanza(ClaveCuatro("BRIN"));
            } else if (!fallando) {
                estado = ESPERANDO_FIN_MISION;
                Lanza(ClaveCuatro("TOCO"));
            }
        }
    } else if (estado == ESPERANDO_ACTIVAR_OLEADAS) {
        // Only noted here; Update starts the waves, and so the group moves and the music happen
        // outside the event.
        if (evento == eventoRadioAliado || evento == ClaveCuatro("EVU1")) disparoOleadas = 1;
    } else if (estado == ESPERANDO_FIN_MISION) {
        if (evento == ClaveCuatro("FIMI")) {
            // The flag is set before the state changes; later "FIMI" events are ignored, since the
            // state has left ESPERANDO_FIN_MISION.
            PonFlagIndice(flagMisionCumplida);
            estado = MISION_CUMPLIDA;
        }
    }
    if (evento == eventoBriefing) briefingIntermedio = 1;
    // Tested outside the state chain, so it jumps to the end from whatever state the mission is
    // in. Update checks for this jump while it raises tank events.
    if (evento == ClaveCuatro("EVU4")) {
        estado = ESPERANDO_FIN_MISION;
        Lanza(ClaveCuatro("TOCO"));
    }
}

// Starts the wave at oleadaActual, which the caller sets beforehand; an index outside the list
// does nothing.
void LogicaMisionRY::IniciaOleada() {
    if (oleadaActual < 0 || size_t(oleadaActual) >= oleadas.size()) return;
    Oleada& o = oleadas[size_t(oleadaActual)];
    // Raised before the members are counted, so soldiers that it puts into the group before
    // returning are part of the threshold.
    Lanza(o.eventoInicio);
    cuentaOleada = o.tiempo;
    const GestorGruposScript* grupos = Grupos();
    const GrupoScript* g = grupos ? grupos->GetGrupoN(o.indiceGrupo) : nullptr;
    const int64_t n = g ? g->miembros.GetNum() : 0;
    // The number of living at which the wave is over, rounded down: with 75 percent dead needed
    // and 10 members, 25 * 10 / 100 gives 2, so it ends with two or fewer alive. A missing group
    // counts as 0 members.
    o.umbralVivos = RyAcota((100 - int64_t(o.porcentajeMuertos)) * n / 100);
}

bool LogicaMisionRY::OleadaTerminada(const Oleada& o) const {
    // Running out of time ends the wave whatever is still alive. A wave without a limit holds -1
    // and does not take this way out.
    if (cuentaOleada == 0) return true;
    const GestorGruposScript* grupos = Grupos();
    const GrupoScript* g = grupos ? grupos->GetGrupoN(o.indiceGrupo) : nullptr;
    const int64_t vivos = g ? g->miembros.CuentaVivosNoAmordazados() : 0;
    if (vivos > o.umbralVivos) return false;
    // Even with few enough soldiers left, each tank that was found must be out of action too.
    for (const Tanque& t : o.tanques)
        if (t.bicho && !(t.bicho->flagsEstado & ConjuntoBichos::kFueraDeCombate)) return false;
    return true;
}

// Gathers, after the last wave, the soldiers who must still be beaten. Update then compares the
// living among them with maxAlemanesVivos.
void LogicaMisionRY::RecogeAlemanesRestantes() {
    Mision* m = MisionActual();
    const ListaZonasMapa* zonas = m ? m->GetZonas() : nullptr;
    if (!g_Mundo || !alemanesRestantes) return;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b || b->tipo != TPB_SOLDADO || (b->flagsEstado & (ConjuntoBichos::kFueraDeCombate | kRyDurmiendo)))
            continue;
        // Soldiers in the southern flight zone, in the reserve or on the stage that does not flee
        // are not counted, so the mission does not wait for them.
        if (RyEnZona(zonas, b, zonaHuidaSur) || RyEnZona(zonas, b, zonaReserva) ||
            RyEnEscenario(RyEscenario(b), escNoHuyen))
            continue;
        alemanesRestantes->Add(b);
    }
}

void LogicaMisionRY::Update() {
    Mision* m = MisionActual();
    // True for one tick value only, so a kit obtained later is not hidden by this.
    if (m && g_Mundo && TicksPantalla() == kRyTickBotiquin)
        if (InfoJugador* info = m->GetInfoJugador()) {
            const int32_t i = info->GetIndice("BOTIQUIN");
            // The index is checked against the list as well as for -1 before the entry is touched.
            if (i >= 0 && size_t(i) < info->entradas.size() && info->entradas[size_t(i)].conseguido)
                info->entradas[size_t(i)].visible = 0;
        }
    if (chusma) {
        // The share of the crowd that must live, rounded up.
        const int64_t producto = int64_t(porcentajeChusma) * int64_t(chusma->GetNumMiembros());
        // Adding 99 rounds up: 75 percent of 10 is 750, and 849 / 100 gives 8. For a negative
        // product, division towards zero already rounds up. The product is 64-bit, so it cannot
        // overflow.
        const int64_t minimo = producto >= 0 ? (producto + 99) / 100 : -(-producto / 100);
        // The flag goes up as soon as the living are no more than the minimum: with a minimum of
        // 8, at 8 alive. It is set again on later updates while that holds.
        if (uint32_t(RyAcota(minimo)) >= uint32_t(chusma->vivosNotificados)) PonFlagIndice(flagChusmaMuertos);
    }
    switch (estado) {
        case ESPERANDO_ACTIVAR_HUIDA_ALEMANES:
            if (depHuida) IniciaHuida();
            break;
        case ESPERANDO_FINALIZAR_HUIDA_ALEMANES: {
            const GestorGruposScript* grupos = Grupos();
            const GrupoScript* norte = grupos ? grupos->GetGrupoN(grupoNorte) : nullptr;
            const GrupoScript* sur = grupos ? grupos->GetGrupoN(grupoSur) : nullptr;
            // Both marks are worked out anew on each update, so the two groups must be in their
            // zones at the same time; an earlier arrival is not remembered. A missing group counts
            // as not arrived.
            llegadoNorte = norte && norte->miembros.TodosEnZona(zonaHuidaNorte) ? 1 : 0;
            llegadoSur = sur && sur->miembros.TodosEnZona(zonaHuidaSur) ? 1 : 0;
            if (llegadoNorte && llegadoSur) {
                Interruptor(interruptorPreparada, 1);
                // The state is changed before "HUTE" goes out, so a radio event raised in answer
                // is already accepted as the start of the waves.
                estado = ESPERANDO_ACTIVAR_OLEADAS;
                Lanza(ClaveCuatro("HUTE"));
            }
            break;
        }
        case ESPERANDO_ACTIVAR_OLEADAS:
            if (!disparoOleadas) break;
            // The launched switch goes on before the prepared one goes off, so there is no moment
            // with both off.
            Interruptor(interruptorLanzada, 1);
            Interruptor(interruptorPreparada, 0);
            if (EstadisticasMision* e = m ? m->GetEstadisticas() : nullptr) e->ActualizaBajas();
            // Done before IniciaOleada, because the wave's threshold is taken from its group's
            // members at that moment.
            if (GestorGruposScript* grupos = Grupos(); grupos && !oleadas.empty())
                grupos->PasaMiembros(oleadas[0].grupo, nombreGrupoNorte);
            // State and index come first: IniciaOleada reads oleadaActual and raises an event that
            // may call back into this logic.
            estado = ESPERANDO_FIN_OLEADAS_INVASION;
            oleadaActual = 0;
            IniciaOleada();
            GetServiciosMision().PideMusica("INVASION");
            break;
        case ESPERANDO_FIN_OLEADAS_INVASION: {
            // With no waves at all this is skipped and the branch further down goes straight to
            // the remaining soldiers.
            if (oleadaActual >= 0 && size_t(oleadaActual) < oleadas.size()) {
                Oleada& o = oleadas[size_t(oleadaActual)];
                // A delay of 3 raises the tank's event on the third update of its wave. At 0 it
                // stops, so the event comes once, and a delay of 0 or less raises none. Only the
                // current wave's tanks count down.
                for (Tanque& t : o.tanques)
                    if (t.retardo > 0 && --t.retardo == 0) Lanza(t.eventoActivacion);
                // An event may have ended the waves ("EVU4").
                if (estado != ESPERANDO_FIN_OLEADAS_INVASION) break;
                // Counted down before the test, so a limit of 50 ends the wave on its 50th update
                // at the latest. A negative limit is left alone.
                if (cuentaOleada > 0) cuentaOleada--;
                if (!OleadaTerminada(o)) break;
                oleadaActual++;
            }
            // The next wave starts in the same update in which the last one ended, but its first
            // countdown comes on the following update.
            if (oleadaActual >= 0 && size_t(oleadaActual) < oleadas.size()) {
                IniciaOleada();
            } else {
                // Collected once, before the state changes; soldiers who appear later are not in
                // the set.
                RecogeAlemanesRestantes();
                estado = ESPERANDO_ANIQUILACION_ALEMANES_RESTANTES;
            }
            break;
        }
        case ESPERANDO_ANIQUILACION_ALEMANES_RESTANTES: {
            const FinMision* fin = m ? m->GetFinMision() : nullptr;
            const uint32_t vivos = alemanesRestantes ? alemanesRestantes->CuentaVivos(true) : 0;
            // While the mission is failing the state waits here and "TOCO" is not raised.
            if (vivos <= uint32_t(maxAlemanesVivos) && !(fin && fin->fallando)) {
                estado = ESPERANDO_FIN_MISION;
                Lanza(ClaveCuatro("TOCO"));
            }
            break;
        }
        default: break;
    }
}

int LogicaMisionRY::SerializaPropio(int grabar, StreamGrabacion* s) {
    // The 204-byte block.
    for (uint8_t* b : {&llegadoNorte, &llegadoSur, &briefingIntermedio}) s->SerializaUint8(grabar, *b);
    // The block adds up so: two groups of 3 bytes with 1 of filling make 8, the 25 integers 100
    // and the three names 96, in all 204.
    Relleno(grabar, 1, s);
    for (uint8_t* b : {&disparoOleadas, &cocoVisto, &curyVisto}) s->SerializaUint8(grabar, *b);
    Relleno(grabar, 1, s);
    // The size goes through a local copy: on saving it is the real count, on loading it holds the
    // count read until the checks below have passed.
    int32_t numOleadas = int32_t(oleadas.size());
    // The order of this list is the order in the record, so moving an entry would make existing
    // saves load into the wrong fields.
    for (int32_t* v : {&porcentajeChusma,   &flagChusmaMuertos,  &flagChusmaEnZona,
                       &flagVipsEnZona,     &flagMisionCumplida, &eventoHuida,
                       &eventoBriefing,     &eventoRadioSmith,   &eventoRadioAliado,
                       &grupoNorte,         &grupoSur,           &numOleadas,
                       &oleadaActual,       &maxAlemanesVivos,   &estado,
                       &zonaSalvacion,      &zonaNorte,          &zonaHuidaNorte,
                       &zonaHuidaSur,       &zonaReserva,        &interruptorPreparada,
                       &interruptorLanzada, &escNoHuyen,         &escHuyenNorte,
                       &cuentaOleada})
        s->SerializaInt32(grabar, *v);
    RySerializaNombre(grabar, nombreGrupoNorte, s);
    RySerializaNombre(grabar, nombreGrupoSur, s);
    RySerializaNombre(grabar, tokenSmith, s);
    if (s->HayError()) return 1;
    // Tested as a range, so the states must stay consecutive, with these two as first and last.
    if (estado < ESPERANDO_ACTIVAR_HUIDA_ALEMANES || estado > MISION_CUMPLIDA)
        return Falla(s, "mission logic RY: bad state");
    // Each wave takes 56 bytes and its tank-array word.
    if (numOleadas < 0 || numOleadas > kMaxOleadas || (!grabar && int64_t(numOleadas) * 60 > s->GetRestante()))
        return Falla(s, "mission logic RY: bad wave count");
    // Equal to the count is valid: that is the value after the last wave has ended.
    if (oleadaActual < 0 || oleadaActual > numOleadas) return Falla(s, "mission logic RY: bad current wave");
    // The waves.
    const bool hayOleadas = Presencia(grabar, numOleadas > 0, s);
    if (s->HayError()) return 1;
    // The presence word must agree with the count, so that the loop below reads just what was
    // written.
    if (hayOleadas != (numOleadas > 0)) return Falla(s, "mission logic RY: wave list and count disagree");
    // Sized only after the count has passed its checks, so a damaged record cannot ask for a huge
    // list.
    if (!grabar) oleadas.assign(size_t(numOleadas), Oleada{});
    for (Oleada& o : oleadas) {
        int32_t numTanques = int32_t(o.tanques.size());
        // Each wave takes 16 bytes here, 32 of name, 4 of group index and 4 of tank count: the 56
        // of the check above.
        for (int32_t* v : {&o.tiempo, &o.porcentajeMuertos, &o.umbralVivos, &o.eventoInicio})
            s->SerializaInt32(grabar, *v);
        RySerializaNombre(grabar, o.grupo, s);
        s->SerializaInt32(grabar, o.indiceGrupo);
        s->SerializaInt32(grabar, numTanques);
        if (s->HayError()) return 1;
        // A tank takes 40 bytes: 32 of token and two integers. A count that the rest of the record
        // cannot hold is refused before memory is taken.
        if (numTanques < 0 || numTanques > kMaxTanques ||
            (!grabar && int64_t(numTanques) * 40 > int64_t(s->GetRestante())))
            return Falla(s, "mission logic RY: bad tank count");
        const bool hayTanques = Presencia(grabar, numTanques > 0, s);
        if (s->HayError()) return 1;
        if (hayTanques != (numTanques > 0)) return Falla(s, "mission logic RY: tank list and count disagree");
        // The fresh entries have no creature yet; ResuelveTanques has to find them from their
        // tokens.
        if (!grabar) o.tanques.assign(size_t(numTanques), Tanque{});
        for (Tanque& t : o.tanques) {
            RySerializaNombre(grabar, t.token, s);
            s->SerializaInt32(grabar, t.eventoActivacion);
            // The delay is saved as it stands, so a loaded countdown goes on from where it was.
            s->SerializaInt32(grabar, t.retardo);
        }
        if (s->HayError()) return 1;
    }
    s->SerializaUint8(grabar, depHuida);
    s->SerializaUint8(grabar, depTeclas);
    for (std::unique_ptr<ConjuntoBichos>* lista : {&chusma, &alemanesRestantes}) {
        const bool hay = Presencia(grabar, *lista != nullptr, s);
        if (s->HayError()) return 1;
        // A set that was absent on saving becomes null again, which is why the other methods test
        // both pointers.
        if (!grabar) lista->reset(hay ? new ConjuntoBichos : nullptr);
        if (hay && (*lista)->Serializa(grabar, s)) return Falla(s, "mission logic RY: bad creature list");
    }
    return s->HayError() ? 1 : 0;
}

// --- SB ---

void LogicaMisionSB::BuscaLista() {
    // Without a mission or its creature sets this is -1, and OnBichoMuerto then does nothing.
    Mision* m = MisionActual();
    lista = m && m->GetListasBichos() ? m->GetListasBichos()->FindIndice("MARINEROS") : -1;
}

void LogicaMisionSB::OnBichoMuerto(Bicho* b) {
    Mision* m = MisionActual();
    if (!m || !m->GetListasBichos() || lista < 0) return;
    // The set is fetched by index on each death and no pointer is kept, since loading the creature
    // sets rebuilds their list.
    const ConjuntoBichos* c = m->GetListasBichos()->GetConjunto(lista);
    // A single death among the set's members is enough to raise the flag.
    if (c && c->Contiene(b)) PonFlag("FL_CHUSMA_MUERTOS");
}

void LogicaMisionSB::OnEvento(int32_t evento) {
    if (evento != ClaveCuatro("SUAC") || !g_Mundo) return;
    // Hides the two guns by name; one that is not found is skipped.
    for (const char* nombre : {"AMETRALLADORA_SUB_PROA", "AMETRALLADORA_SUB_POPA"})
        if (Bicho* b = g_Mundo->FindBicho(nombre)) b->SetVisible(false);
    // Plays at full volume when there are no options to read.
    PlayStream("Chumi_SB.wav", g_Opciones ? g_Opciones->volEfectosJuego : 1.0f);
    Lanza(ClaveCuatro("ABSU"));
    GetServiciosMision().NotificaEvento("SUBMARINO_ZARPANDO");
}

// --- SB_NOCTURNA ---

void LogicaMisionSBNocturna::OnEvento(int32_t evento) {
    // The two marks work with PuedeLanzarEvento: once one of these events has happened, the other
    // is refused.
    if (evento == ClaveCuatro("RALA")) ralaOcurrido = 1;
    if (evento == ClaveCuatro("RANA")) ranaOcurrido = 1;
}

bool LogicaMisionSBNocturna::PuedeLanzarEvento(int32_t evento) {
    // Each event is blocked by the other's mark, not by its own, so the same one may be raised
    // again.
    if (evento == ClaveCuatro("RALA")) return !ranaOcurrido;
    if (evento == ClaveCuatro("RANA")) return !ralaOcurrido;
    return true;
}

int LogicaMisionSBNocturna::SerializaPropio(int grabar, StreamGrabacion* s) {
    // Packs everything into one word: the state in the two lowest bits, then a bit for each event.
    // State 1 with "RANA" done gives 1 + 8 = 9. A state above 3 would not fit.
    uint32_t v = uint32_t(estado & 3) | (ralaOcurrido ? 4u : 0u) | (ranaOcurrido ? 8u : 0u);
    s->SerializaUint32(grabar, v);
    if (s->HayError()) return 1;
    // Unpacked only after the error test, so a failed read leaves the fields as they were.
    if (!grabar) {
        estado = int32_t(v & 3);
        ralaOcurrido = (v & 4) ? 1 : 0;
        ranaOcurrido = (v & 8) ? 1 : 0;
    }
    return 0;
}

// --- SH ---

int LogicaMisionSH::Init(const NodoMsb* local) {
    // The count starts here and is not reset by "LZE0", which adds to it.
    contador = 0;
    return LogicaMision::Init(local);
}

void LogicaMisionSH::OnEvento(int32_t evento) {
    if (evento == ClaveCuatro("LZE0")) {
        Mision* m = MisionActual();
        const ListaZonasMapa* zonas = m ? m->GetZonas() : nullptr;
        GestorGruposScript* grupos = Grupos();
        if (zonas && grupos && g_Mundo) {
            const int32_t izq = zonas->FindZona("ZONA_ZERO0_IZQ");
            const int32_t der = zonas->FindZona("ZONA_ZERO0_DER");
            // Collected first and moved afterwards, so the world's list is not changed while it is
            // being walked.
            std::vector<std::pair<Bicho*, const char*>> cambios;
            for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
                Bicho* b = it.Get();
                if (!b || b->tipo != TPB_SOLDADO) continue;
                // The left zone is tested first, so a soldier in both goes to the left group. A
                // zone that was not found takes nobody.
                if (izq >= 0 && zonas->ContieneBicho(b, uint32_t(izq)))
                    cambios.push_back({b, "GRUPO_JAPOS_IZQ_ZERO0"});
                else if (der >= 0 && zonas->ContieneBicho(b, uint32_t(der)))
                    cambios.push_back({b, "GRUPO_JAPOS_DER_ZERO0"});
            }
            for (const auto& c : cambios) {
                grupos->CambiaMiembroDeGrupo(c.first, c.second);
                contador++;
            }
        }
        // With no soldier to count, "QUJA" comes at once; otherwise "SAJA" is raised and "QUJA"
        // waits for the countdown below.
        Lanza(contador < 1 ? ClaveCuatro("QUJA") : ClaveCuatro("SAJA"));
    } else if (evento == ClaveCuatro("JALL")) {
        // Each "JALL" takes one off: with 3 soldiers moved, the third raises "QUJA". Further ones
        // raise it again, as the test is for 0 or less.
        if (--contador <= 0) Lanza(ClaveCuatro("QUJA"));
    }
}

int LogicaMisionSH::SerializaPropio(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, contador);
    return s->HayError() ? 1 : 0;
}

// --- ECL ---

namespace {
// Limits the route on loading a mission, and the checkpoints and the trail in a saved game.
constexpr int32_t kMaxPuntosCarrera = 4096;

// Null when the stage, its sector or a polygon at that point is missing, so a null entry can
// appear among the checkpoints.
PoligonoSuelo* PoligonoExterior(float x, float y) {
    Escenario* e = g_Mundo ? g_Mundo->FindEscenario("EXTERIOR") : nullptr;
    Sector* s = e ? e->GetSector() : nullptr;
    return s ? s->FindPoligono(x, y) : nullptr;
}
} // namespace

int LogicaMisionECL::Init(const NodoMsb* local) {
    ruta.clear();
    const NodoMsb* vueltasNodo = local ? local->FindTag("NUM_VUELTAS") : nullptr;
    const NodoMsb* rutaNodo = local ? local->FindTag("RUTA") : nullptr;
    if (!vueltasNodo || !rutaNodo) return 1;
    numVueltas = vueltasNodo->GetInt();
    const int32_t n = rutaNodo->GetNumElementos();
    // A route needs at least two points; a wrong count fails the load before the base Init marks
    // the logic as loaded.
    if (n < 2 || n > kMaxPuntosCarrera) return 1;
    for (int32_t i = 0; i < n; i++) {
        float x = 0, y = 0, z = 0;
        if (const NodoMsb* p = rutaNodo->GetElemento(i)) p->GetVector3(x, y, z);
        // The route is one flat list with three numbers to a point, which StartMision walks in
        // steps of 3.
        ruta.insert(ruta.end(), {x, y, z});
    }
    return LogicaMision::Init(local);
}

// Starts the race afresh with these checkpoints, dropping trail, laps and progress. The polygons
// are not owned here.
void LogicaMisionECL::SetPuntosControl(std::vector<PoligonoSuelo*> puntos, PoligonoSuelo* inicial) {
    puntosControl = std::move(puntos);
    ruta.clear();
    rastro.clear();
    actual = anterior = inicial;
    vueltas = 0;
    estado = EC_COMENZANDO_CARRERA;
    // The start is checkpoint 0, so the next is 1. The remainder keeps a single checkpoint in
    // range: 1 % 1 is 0.
    siguiente = puntosControl.empty() ? 0 : 1 % int32_t(puntosControl.size());
}

void LogicaMisionECL::StartMision() {
    std::vector<PoligonoSuelo*> puntos;
    // Uses x and y alone. The polygons are built into a separate list because SetPuntosControl
    // clears the route.
    for (size_t i = 0; i + 2 < ruta.size(); i += 3) puntos.push_back(PoligonoExterior(ruta[i], ruta[i + 1]));
    lancha = g_Mundo ? g_Mundo->FindBicho("LANCHA") : nullptr;
    SetPuntosControl(std::move(puntos), lancha ? lancha->poligono : nullptr);
}

// Finds the boat and its polygon again but leaves checkpoints, laps and trail alone, so a loaded
// race goes on.
void LogicaMisionECL::Start() {
    lancha = g_Mundo ? g_Mundo->FindBicho("LANCHA") : nullptr;
    actual = lancha ? lancha->poligono : nullptr;
}

void LogicaMisionECL::Update() {
    if (!lancha || puntosControl.empty()) return;
    // The polygon is looked up from the position on the outer stage at each update, and may be
    // null when the boat is off it.
    Avanza(PoligonoExterior(lancha->pos[0], lancha->pos[1]));
}

// Moves the race on by one polygon. Checkpoints must be entered in order; any other polygon puts
// the boat on the wrong route, and it has to go back the way it came.
void LogicaMisionECL::Avanza(PoligonoSuelo* nuevo) {
    if (puntosControl.empty()) return;
    anterior = actual;
    actual = nuevo;
    const int32_t n = int32_t(puntosControl.size());
    // Until the boat stands on checkpoint 0 nothing else counts; "INTI" marks the start and is
    // raised once.
    if (estado == EC_COMENZANDO_CARRERA) {
        if (actual && actual == puntosControl[0]) {
            estado = EC_SIGUIENDO_RUTA_CORRECTA;
            Lanza(ClaveCuatro("INTI"));
        }
        return;
    }
    // Staying on the same polygon is no step; without this test the boat would be on a wrong route
    // one update after each checkpoint.
    if ((estado != EC_SIGUIENDO_RUTA_CORRECTA && estado != EC_SIGUIENDO_RUTA_ERRONEA) || actual == anterior) return;
    if (estado == EC_SIGUIENDO_RUTA_CORRECTA) {
        if (siguiente < 0 || siguiente >= n || actual != puntosControl[size_t(siguiente)]) {
            estado = EC_SIGUIENDO_RUTA_ERRONEA;
            // The trail begins with the last correct polygon, the place the boat must return to.
            rastro.push_back(anterior);
            return;
        }
        // Coming back to checkpoint 0 closes a lap. With 3 checkpoints the order is 1, 2, 0, and
        // the remainder then brings the next one back to 1.
        const bool salida = siguiente == 0;
        siguiente = (siguiente + 1) % n;
        // The lap is counted only when the first half holds, so other checkpoints leave vueltas
        // unchanged.
        if (salida && ++vueltas == numVueltas) {
            estado = EC_CARRERA_COMPLETADA;
            Lanza(ClaveCuatro("CACO"));
        }
        return;
    }
    // Searched from the back, so the latest visit to this polygon is the one found.
    const auto it = std::find(rastro.rbegin(), rastro.rend(), actual);
    if (it == rastro.rend()) {
        // A polygon not yet on the trail means the boat has strayed further; the one just left is
        // added.
        rastro.push_back(anterior);
        return;
    }
    // Cuts the trail from that polygon on. From A the boat goes to X and Y, leaving A, X; back on
    // X leaves A, and back on A empties it. base() points one past the element found, hence the
    // step back.
    rastro.erase(std::prev(it.base()), rastro.end());
    // Back where it left the route; siguiente did not change meanwhile, so the same checkpoint is
    // still due.
    if (rastro.empty()) estado = EC_SIGUIENDO_RUTA_CORRECTA;
}

void LogicaMisionECL::OnEvento(int32_t evento) {
    // A race already completed or failed ignores the event, so the mission is not ended twice from
    // here.
    if (evento != ClaveCuatro("TIAG") || estado == EC_CARRERA_COMPLETADA || estado == EC_CARRERA_FRACASADA) return;
    estado = EC_CARRERA_FRACASADA;
    PonFlag("FL_TIEMPO_AGOTADO");
    Termina(12);
}

int LogicaMisionECL::SerializaPropio(int grabar, StreamGrabacion* s) {
    int32_t num = int32_t(puntosControl.size());
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, numVueltas);
    s->SerializaInt32(grabar, vueltas);
    if (!Cuenta(grabar, s, num, 4, kMaxPuntosCarrera)) return Falla(s, "mission logic ECL: bad checkpoint count");
    if (estado < EC_COMENZANDO_CARRERA || estado > EC_CARRERA_FRACASADA)
        return Falla(s, "mission logic ECL: bad state");
    // The presence word decides whether polygon references follow; without it the loaded list is
    // empty.
    const bool hay = Presencia(grabar, !puntosControl.empty(), s);
    if (s->HayError()) return 1;
    if (!grabar) puntosControl.assign(hay ? size_t(num) : 0, nullptr);
    if (hay)
        for (PoligonoSuelo*& p : puntosControl)
            if (SerializaRefSector(grabar, p, s)) return Falla(s, "mission logic ECL: bad checkpoint");
    s->SerializaInt32(grabar, siguiente);
    // Written as 1, and the value read is not used, but the byte must stay to keep the layout.
    uint8_t hayRastro = 1;
    s->SerializaUint8(grabar, hayRastro);
    int32_t numRastro = int32_t(rastro.size());
    if (!Cuenta(grabar, s, numRastro, 4, kMaxPuntosCarrera)) return Falla(s, "mission logic ECL: bad trail count");
    if (!grabar) rastro.assign(size_t(numRastro), nullptr);
    // Polygons are saved as sector references and turned back into pointers on loading, so the
    // sectors must exist by then.
    for (PoligonoSuelo*& p : rastro)
        if (SerializaRefSector(grabar, p, s)) return Falla(s, "mission logic ECL: bad trail polygon");
    if (s->HayError()) return 1;
    // Avanza compares against the checkpoint at this index, so a loaded value has to lie inside
    // the list.
    if (!grabar && !puntosControl.empty() && (siguiente < 0 || siguiente >= int32_t(puntosControl.size())))
        return Falla(s, "mission logic ECL: bad next checkpoint");
    // The loaded polygons replace the route. StartMision must not follow a load: with an empty
    // route it would wipe the checkpoints.
    if (!grabar) ruta.clear();
    return 0;
}

// --- TU02 ---

void LogicaMisionTU02::OnEvento(int32_t evento) {
    // The one rule of this mission: "ALMU" ends it with code 12.
    if (evento == ClaveCuatro("ALMU")) Termina(12);
}

// --- VERSUS ---

int LogicaMisionVERSUS::Init(const NodoMsb* local) {
    aliados = std::make_unique<ConjuntoBichos>();
    alemanes = std::make_unique<ConjuntoBichos>();
    aliados->nombre = "ALIADOS";
    alemanes->nombre = "ALEMANES";
    // Filled by StartMision and not read from a node, so the sets are marked as loaded by hand.
    aliados->cargado = alemanes->cargado = 1;
    return LogicaMision::Init(local);
}

// Sorts the creatures by side; those of neither side go into no set and do not affect the end.
void LogicaMisionVERSUS::StartMision() {
    if (!g_Mundo || !aliados || !alemanes) return;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b) continue;
        if (b->bando == BANDO_ALIADO) aliados->Add(b);
        if (b->bando == BANDO_ALEMAN) alemanes->Add(b);
    }
}

void LogicaMisionVERSUS::Start() {
    if (aliados) aliados->Resolve();
    if (alemanes) alemanes->Resolve();
}

// Both sets are told, whichever side the creature was on. Update relies on their vivosNotificados.
void LogicaMisionVERSUS::OnBichoMuerto(Bicho* b) {
    if (aliados) aliados->OnBichoMuerto(b);
    if (alemanes) alemanes->OnBichoMuerto(b);
}

void LogicaMisionVERSUS::Update() {
    if (!aliados || !alemanes) return;
    const int32_t lado = GetEstadoPartida().bandoLocal;
    int32_t codigo = 0;
    if (aliados->vivosNotificados == 0) codigo = lado == BANDO_ALIADO ? 10 : 11;
    // Tested second, so its code wins when both sides have nobody left.
    if (alemanes->vivosNotificados == 0) codigo = lado == BANDO_ALEMAN ? 11 : 10;
    // Asked for on each update while a side is empty, as no state here remembers that the end was
    // already triggered.
    if (codigo) Termina(codigo);
}

int LogicaMisionVERSUS::SerializaPropio(int grabar, StreamGrabacion* s) {
    // The allied set comes first in the record; the order must stay the same for saving and
    // loading.
    for (std::unique_ptr<ConjuntoBichos>* lista : {&aliados, &alemanes}) {
        const bool hay = Presencia(grabar, *lista != nullptr, s);
        if (s->HayError()) return 1;
        if (!grabar) lista->reset(hay ? new ConjuntoBichos : nullptr);
        if (hay && (*lista)->Serializa(grabar, s)) return Falla(s, "mission logic VERSUS: bad creature list");
    }
    return 0;
}
