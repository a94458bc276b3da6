// Switches and event launchers: reading, name binding, the per-tick toggle and the saved blocks.
#include "Juego/Comportamientos/ComporInterruptor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>
#include "utils/TextoSinCaso.h"

namespace {

// Turns switch data from the level into a toggle that drives entities, cables and brother
// switches, and also holds the simpler scenery that fires a mission event when used. Reading keeps
// names only; PostInit swaps them for pointers, so the entities and cables must exist by then.
// Messages do no work themselves: they set bits in peticiones, and Update spends them on a later
// tick, telling the driven things first and then changing the state through PonEstado. The state
// lives in info, which the owner entity publishes by pointer, so brothers read each other's state
// there. Saves hold the bound pointers as references, not the names.
constexpr int kNombre = 32;
constexpr uint32_t kEtiquetaInfo = 0x494E464F; // "INFO"

// An id of 0 stands for no event, and nothing is fired while there is no world or mission.
void LanzaEventoMision(int32_t id) {
    if (id && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(id);
}

// The texts of a list key, each cut to the given length.
std::vector<std::string> LeeNombres(const NodoMsb* p, const char* tag, int largo) {
    std::vector<std::string> r;
    const NodoMsb* l = p->FindTag(tag);
    for (int32_t i = 0; l && i < l->GetNumElementos(); i++) {
        const NodoMsb* e = l->GetElemento(i);
        // A null element is skipped, so the result can be shorter than the list in the data.
        if (!e) continue;
        char b[101] = {};
        e->CopyCadena(b, largo < 101 ? largo + 1 : 101);
        b[kNombre - 1] = 0;
        r.emplace_back(b);
    }
    return r;
}

// Unlike LeeNombres, a null element still adds an entry, made from an empty text, so the result
// has one id per list element.
std::vector<int32_t> LeeEventos(const NodoMsb* p, const char* tag) {
    std::vector<int32_t> r;
    const NodoMsb* l = p->FindTag(tag);
    for (int32_t i = 0; l && i < l->GetNumElementos(); i++) {
        char b[kNombre] = {};
        if (const NodoMsb* e = l->GetElemento(i)) e->CopyCadena(b, kNombre);
        r.push_back(IdCuatroLetras(b));
    }
    return r;
}

// Entities of the world by name; names that find nothing are dropped.
std::vector<Bicho*> Resuelve(std::vector<std::string>& nombres) {
    std::vector<Bicho*> r;
    for (const std::string& n : nombres)
        if (Bicho* b = g_Mundo ? g_Mundo->FindBicho(n.c_str()) : nullptr) r.push_back(b);
    // The names are used up here: a second call with the same list returns nothing, so each
    // binding can be made once per reading.
    nombres.clear();
    return r;
}

// A count read from a save: in range and backed by at least "minimo" bytes per entry.
bool CuentaValida(int32_t n, int32_t minimo, StreamGrabacion* s) {
    // The product is taken in 64 bits so a large count cannot wrap. With 4 bytes per entry, a
    // count of 4096 passes only if at least 16384 bytes remain in the stream.
    if (n >= 0 && n <= ComporInterruptor::kMaxLista && int64_t(n) * minimo <= s->GetRestante()) return true;
    s->MarcaError("saved switch count out of range");
    return false;
}

// Saves or loads a count followed by one reference per entry; ref does the single reference and
// returns nonzero on failure. Loading appends, so the list must be empty beforehand. Whatever ref
// leaves in the pointer is stored, null included, which is why Update tests its entries before
// using them.
template <class T, class Ref> bool SerializaLista(int grabar, std::vector<T*>& lista, StreamGrabacion* s, Ref ref) {
    int32_t n = int32_t(lista.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return false;
    if (grabar) {
        for (T*& p : lista)
            if (ref(1, p, s)) return false;
        return true;
    }
    if (!CuentaValida(n, 4, s)) return false;
    for (int32_t i = 0; i < n; i++) {
        T* p = nullptr;
        if (ref(0, p, s)) return false;
        lista.push_back(p);
    }
    return true;
}

// The caller has already passed the count through the stream, so n is used here only when loading.
// A presence word comes first: three ids are saved as 1 and the three values, an empty list as a
// lone 0.
bool SerializaIds(int grabar, std::vector<int32_t>& ids, int32_t n, StreamGrabacion* s) {
    uint32_t presente = ids.empty() ? 0 : 1;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return false;
    if (!grabar) {
        // A missing array with entries counted is a damaged save.
        if (!presente && n) {
            s->MarcaError("saved switch events without their array");
            return false;
        }
        if (!presente) return true;
        if (!CuentaValida(n, 4, s)) return false;
        ids.assign(size_t(n), 0);
    }
    // The same loop serves both directions, because loading has just sized the array to n.
    for (int32_t& id : ids) s->SerializaInt32(grabar, id);
    return !s->HayError();
}

} // namespace

ComporInterruptor::~ComporInterruptor() {
    LiberaTodo();
    DestroyBase();
}

// Drops the mission event lists only; the entities, the cables and the record stay until
// LiberaTodo.
void ComporInterruptor::Libera() {
    eventosActivadores.clear();
    eventosDesactivadores.clear();
    Compor::Libera();
}

// Back to a freshly built switch. The entities and cables are not owned, so their pointers are
// dropped without deleting anything. info is assigned in place, so a pointer to it already
// published in the owner stays good.
void ComporInterruptor::LiberaTodo() {
    info = InfoInterruptor{};
    peticiones = 0;
    peticionesExtra = 0;
    activables.clear();
    nombresActivables.clear();
    cables.clear();
    nombresCables.clear();
    hermanos.clear();
    nombresHermanos.clear();
    nombresElectrificados.clear();
    electrificados.clear();
    eventosActivadores.clear();
    eventosDesactivadores.clear();
    eventoAlActivarse = eventoAlDesactivarse = 0;
}

// The 0 given for a null or unknown name is also the value of NULO, so callers cannot tell these
// cases apart.
int32_t ComporInterruptor::TipoDeNombre(const char* nombre) {
    static constexpr struct {
        const char* nombre;
        int32_t tipo;
    } kTipos[] = {{"NULO", InfoInterruptor::NULO},
                  {"RUEDA", InfoInterruptor::RUEDA},
                  {"PALANCA", InfoInterruptor::PALANCA},
                  {"GENERICO", InfoInterruptor::GENERICO}};
    for (const auto& t : kTipos)
        if (nombre && IgualTextoSinCaso(nombre, t.nombre)) return t.tipo;
    return 0;
}

int ComporInterruptor::Init(NodoMsb* p) {
    LiberaTodo();
    const bool encendido = p && p->GetBoolTag("ENCENDIDO", false);
    const bool larga = p && p->GetBoolTag("TIEMPOVISUALIZACIONLARGO", false);
    // The two flags above are read before the base runs but stored after it, so a refusal by the
    // base leaves the record at its defaults.
    if (int r = Compor::Init(p)) return r;
    info.encendido = encendido ? 1 : 0;
    info.visualizacionLarga = larga ? 1 : 0;
    // Without data the switch is still accepted, as an unlit GENERICO with no camera, targets or
    // events.
    if (!p) return 0;
    nombresHermanos = LeeNombres(p, "TOKENS_HERMANOS", kNombre - 1);
    nombresElectrificados = LeeNombres(p, "TBICHOSELECTRIFICADOS", 100);
    // With the key absent the kind stays GENERICO; with the key present but its name unknown it
    // becomes 0.
    if (p->FindTag("TIPO_INTERRUPTOR")) {
        char t[kNombre] = {};
        p->GetCadenaTag("TIPO_INTERRUPTOR", t, kNombre, "");
        info.tipo = TipoDeNombre(t);
    }
    nombresActivables = LeeNombres(p, "TBICHOSACTIVABLES", 100);
    nombresCables = LeeNombres(p, "TCABLESACTIVABLES", 100);
    if (const NodoMsb* c = p->FindTag("POSCAMARA")) {
        // The mere presence of the key claims a camera of its own, even if the scenario or floor
        // polygon is not found below. PostInit then borrows none from a brother.
        peticiones |= kTieneCamara;
        char esc[kNombre] = {};
        c->GetCadenaTag("ESC", esc, kNombre, "Desconocido");
        PosMundo& pos = info.camara.pos;
        c->GetVector3Tag("XYZ", pos.x, pos.y, pos.z, 0, 0, 0);
        // "Desconocido" is the default given above for a missing scenario name, so it means there
        // is nothing to look up.
        if (std::strcmp(esc, "Desconocido") != 0 && g_Mundo) {
            info.camara.escenario = g_Mundo->FindIndiceEscenario(esc);
            // The index is tested for a negative value before the cast, which would turn it into a
            // huge sector number.
            Sector* s = info.camara.escenario >= 0 ? g_Mundo->GetSector(uint32_t(info.camara.escenario)) : nullptr;
            pos.poligono = s ? s->FindPoligonoZ(pos.x, pos.y, pos.z) : nullptr;
        }
    }
    info.camara.zoom = p->GetFloatTag("NIVELZOOM", 1.0f);
    if (const NodoMsb* a = p->FindTag("ANGGIRO")) a->GetAngulo(info.camara.giro);
    if (const NodoMsb* a = p->FindTag("ANGINCL")) a->GetAngulo(info.camara.inclinacion);
    char ev[kNombre] = {};
    p->GetCadenaTag("EVENTO_AL_ACTIVARSE", ev, kNombre, "");
    eventoAlActivarse = IdCuatroLetras(ev);
    p->GetCadenaTag("EVENTO_AL_DESACTIVARSE", ev, kNombre, "");
    eventoAlDesactivarse = IdCuatroLetras(ev);
    eventosActivadores = LeeEventos(p, "EVENTOS_ACTIVADORES");
    eventosDesactivadores = LeeEventos(p, "EVENTOS_DESACTIVADORES");
    return 0;
}

// Refuses a null owner or an inactive behaviour. The camera flag set here covers a camera known by
// now; one borrowed from a brother gets its flag in PostInit.
int ComporInterruptor::SetBicho(Bicho* dueno) {
    if (!activo || !dueno) return 1;
    if (int r = Compor::SetBicho(dueno)) return r;
    PostCargaPartida();
    dueno->flagsB |= kFlagInterruptor;
    if (peticiones & kTieneCamara) dueno->flagsA |= kFlagCamara;
    return 0;
}

// Publishes the kind and the record in the owner. It runs on attaching and again after a load. The
// owner holds a pointer into this object, so the record must outlive that use.
void ComporInterruptor::PostCargaPartida() {
    if (!bicho) return;
    bicho->tipo = kTipoInterruptor;
    bicho->datosTipo = &info;
}

// A model without the named animation keeps the one it has.
void ComporInterruptor::Anima(bool encendido, float a, float b) {
    if (!bicho) return;
    const int32_t e = bicho->FindAnimacionNombre(encendido ? "ENCENDIDO" : "APAGADO");
    if (e >= 0) bicho->SetAnimacion(e, a, b);
}

void ComporInterruptor::PostInit() {
    if (!activo || !bicho) return;
    const int32_t encendida = bicho->FindAnimacionNombre("ENCENDIDO");
    // The frame count is taken from ENCENDIDO whichever state is shown, or 1 if the model has no
    // such animation. Later changes, through PonEstado, pass -1 in its place.
    Anima(info.encendido != 0, float(encendida >= 0 ? bicho->GetFramesAnimacion(encendida) : 1), 1.0f);
    hermanos.clear();
    for (Bicho* h : Resuelve(nombresHermanos)) {
        // A brother is read through its switch record: anything else is a data error.
        if (h->tipo != kTipoInterruptor || !dynamic_cast<const InfoInterruptor*>(h->datosTipo)) {
            std::fprintf(stderr, "switch %s: brother %s is not a switch; dropped\n", bicho->GetNombreToken(),
                         h->GetNombreToken());
            continue;
        }
        hermanos.push_back(h);
    }
    electrificados = Resuelve(nombresElectrificados);
    // A switch without a camera takes the shot of its first brother whose camera stands on a
    // polygon, along with its long-view setting. The brothers must be bound before this. The cast
    // needs no null test because the loop above kept only brothers with a switch record.
    if (!(peticiones & kTieneCamara))
        for (Bicho* h : hermanos) {
            const auto* o = dynamic_cast<const InfoInterruptor*>(h->datosTipo);
            if (!o->camara.pos.poligono) continue;
            info.camara = o->camara;
            info.visualizacionLarga = o->visualizacionLarga;
            peticiones |= kTieneCamara;
            bicho->flagsA |= kFlagCamara;
            break;
        }
    activables = Resuelve(nombresActivables);
    cables.clear();
    for (const std::string& n : nombresCables)
        if (Cable* c = g_Mundo ? g_Mundo->FindCable(n.c_str()) : nullptr) cables.push_back(c);
    nombresCables.clear();
    // Both lists are registered whatever the present state, since Mensaje chooses between them
    // when an event arrives.
    if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr) {
        for (int32_t id : eventosActivadores) m->AddReceptorEvento(id, bicho);
        for (int32_t id : eventosDesactivadores) m->AddReceptorEvento(id, bicho);
    }
}

// Only marks requests. Several uses before the next Update set the same bit and so count as one
// toggle.
void ComporInterruptor::Mensaje(int32_t evento, intptr_t parametro) {
    switch (evento) {
        case MSG_USADO: peticiones |= kConmutar; break;
        case MSG_EVENTO_MISION: {
            // Only the list that would change the present state is searched: a lit switch answers
            // to its deactivators, an unlit one to its activators. An id in both lists therefore
            // toggles the switch each time.
            const auto& lista = info.encendido ? eventosDesactivadores : eventosActivadores;
            for (int32_t id : lista)
                if (id == int32_t(parametro)) {
                    peticiones |= kConmutar;
                    break;
                }
            break;
        }
        case MSG_ENCENDER_HERMANO: peticiones |= kEncender; break;
        case MSG_APAGAR_HERMANO: peticiones |= kApagar; break;
        default: break;
    }
}

// The state is stored before the brothers are told, which stops messages from echoing. If A goes
// on while B is off, B receives MSG_ENCENDER_HERMANO; when B's own Update lights it, it finds A
// already on and sends nothing back. Doors, cables and electrified entities are not touched here,
// so a switch changed by its brother leaves its own ones alone.
void ComporInterruptor::PonEstado(bool encender) {
    info.encendido = encender ? 1 : 0;
    Anima(encender, -1.0f, 1.0f);
    for (Bicho* h : hermanos) {
        const auto* o = h ? dynamic_cast<const InfoInterruptor*>(h->datosTipo) : nullptr;
        if (o && o->encendido != info.encendido)
            h->NotifyEvento(encender ? MSG_ENCENDER_HERMANO : MSG_APAGAR_HERMANO, 0);
    }
    LanzaEventoMision(encender ? eventoAlActivarse : eventoAlDesactivarse);
}

void ComporInterruptor::Update() {
    if (!activo) return;
    // A toggle goes first; requests from brothers stay pending until a tick without one. If both
    // on and off are pending, on is served this tick and off on the next.
    if (!(peticiones & kConmutar)) {
        if (peticiones & kEncender) {
            peticiones &= ~kEncender;
            // A request for the state it already has is dropped, so the mission event is not fired
            // again.
            if (!info.encendido) PonEstado(true);
        } else if (peticiones & kApagar) {
            peticiones &= ~kApagar;
            if (info.encendido) PonEstado(false);
        }
        return;
    }
    peticiones &= ~kConmutar;
    const bool encendido = info.encendido != 0;
    for (Bicho* b : electrificados)
        if (b) b->NotifyEvento(encendido ? MSG_CORRIENTE_OFF : MSG_CORRIENTE_ON, 0);
    size_t aceptan = 0;
    for (Bicho* b : activables) {
        if (!b) continue;
        uint8_t resultado = 0;
        // The entity answers through the pointer, nonzero meaning it accepted. The byte is a
        // local, so the answer has to be written before the call returns.
        b->NotifyEvento(encendido ? MSG_APAGAR : MSG_ENCENDER, reinterpret_cast<intptr_t>(&resultado));
        if (resultado) aceptan++;
    }
    // Cables take power as the switch goes off, the opposite of the electrified entities.
    for (Cable* c : cables) {
        if (!c) continue;
        if (encendido)
            c->Electrifica();
        else
            c->QuitaElectrificacion();
    }
    // With nothing driven, the state stays as it was. Two activables that both refuse give 0 + 0 +
    // 0 and no change, but one cable besides makes 1 and the switch flips despite the refusals.
    // Brothers and mission events do not count, so a switch with only those does not flip when
    // used.
    if (electrificados.size() + aceptan + cables.size() == 0) return;
    PonEstado(!encendido);
}

int ComporInterruptor::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { LiberaTodo(); })) return resultado;
    // A load that breaks halfway must not leave a partly filled switch, so everything is cleared
    // before reporting 1.
    auto falla = [this] {
        LiberaTodo();
        Libera();
        return 1;
    };
    s->SerializaInt32(grabar, info.tipo);
    s->SerializaUint8(grabar, info.visualizacionLarga);
    s->SerializaUint8(grabar, info.encendido);
    // The tag goes on both sides of the camera; both words must be consumed on loading to keep the
    // stream aligned.
    uint32_t etiqueta = kEtiquetaInfo;
    s->SerializaUint32(grabar, etiqueta);
    if (s->HayError() || SerializaPosMundo(grabar, info.camara.pos, s)) return falla();
    s->SerializaInt32(grabar, info.camara.escenario);
    s->SerializaUint32(grabar, info.camara.giro);
    s->SerializaUint32(grabar, info.camara.inclinacion);
    s->SerializaFloat(grabar, info.camara.zoom);
    etiqueta = kEtiquetaInfo;
    s->SerializaUint32(grabar, etiqueta);
    // Pending requests travel with the save, so a toggle asked for just before it is still carried
    // out after loading.
    s->SerializaUint32(grabar, peticiones);
    s->SerializaUint8(grabar, peticionesExtra);
    if (s->HayError()) return falla();
    // The order of the four lists is part of the save format: changing it would bind old saves to
    // the wrong lists.
    if (!SerializaLista(grabar, activables, s, SerializaRefBicho) ||
        !SerializaLista(grabar, cables, s, SerializaRefCable) ||
        !SerializaLista(grabar, hermanos, s, SerializaRefBicho) ||
        !SerializaLista(grabar, electrificados, s, SerializaRefBicho))
        return falla();
    // Both counts precede both arrays in the stream, so they are held in locals and handed on to
    // SerializaIds.
    int32_t nAct = int32_t(eventosActivadores.size()), nDes = int32_t(eventosDesactivadores.size());
    s->SerializaInt32(grabar, nAct);
    s->SerializaInt32(grabar, nDes);
    if (s->HayError() || !SerializaIds(grabar, eventosActivadores, nAct, s) ||
        !SerializaIds(grabar, eventosDesactivadores, nDes, s))
        return falla();
    s->SerializaInt32(grabar, eventoAlActivarse);
    s->SerializaInt32(grabar, eventoAlDesactivarse);
    if (s->HayError()) return falla();
    if (!grabar) PostCargaPartida();
    return 0;
}

// Old values are cleared first, so a refusal by the base or null data leaves no event and no help
// text.
int ComporLanzaEvento::Init(NodoMsb* p) {
    evento = 0;
    std::memset(textoAyuda, 0, sizeof textoAyuda);
    if (int r = Compor::Init(p)) return r;
    if (!p) return 0;
    char ev[kLargoTexto] = {};
    p->GetCadenaTag("EVENTO", ev, kLargoTexto, "");
    evento = IdCuatroLetras(ev);
    p->GetCadenaTag("TOOLTIP", textoAyuda, kLargoTexto, "");
    return 0;
}

void ComporLanzaEvento::PostInit() {
    if (activo && bicho && textoAyuda[0]) bicho->codigoAyuda = uint32_t(IdCuatroLetras(textoAyuda));
}

// Fires at once, with no request bit or Update in between, so each use repeats the event.
void ComporLanzaEvento::Mensaje(int32_t codigo, intptr_t) {
    if (codigo == MSG_USADO) LanzaEventoMision(evento);
}

int ComporLanzaEvento::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            evento = 0;
            std::memset(textoAyuda, 0, sizeof textoAyuda);
        }))
        return resultado;
    s->SerializaInt32(grabar, evento);
    s->Serializa(grabar, textoAyuda, kLargoTexto);
    // The text comes back as 32 raw bytes, so the last one is forced to zero to keep it a
    // terminated string.
    if (!grabar) textoAyuda[kLargoTexto - 1] = 0;
    if (s->HayError()) {
        Libera();
        return 1;
    }
    return 0;
}
