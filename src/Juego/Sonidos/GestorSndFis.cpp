// The world's sound manager.
#include "Juego/Sonidos/GestorSndFis.h"

#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/ServiciosSonidos.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/GestorSonidosStatic.h"
#include "Sonido/GestorSonidosStream.h"
#include "Sonido/Musica.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Pixels on screen from the centre of the listener's rectangle. The 0.00125 used below is 1/800,
// so at zoom 1 or less the volume falls to zero just at this distance.
constexpr float kDistanciaMaxima = 800.0f;
// One-shots quieter than this take no channel, though they still get a handle. Loops are not held
// to it.
constexpr float kVolumenMinimo = 0.1f;
// Bytes of a loop's fixed part in the save: ten words of four bytes plus the two floats of the
// screen point. The word saying whether positions follow is counted apart.
constexpr int32_t kTamLoop = 48;
// Five words of four bytes: channel, id, volume, paused flag and reading position. The word saying
// whether a name follows is counted apart.
constexpr int32_t kTamStream = 20;
// Counts the closing zero, so a name read back has at most 4095 characters.
constexpr int32_t kLongitudNombreMaxima = 4096;

void SerializaVec(int grabar, Vec3& v, StreamGrabacion* s) {
    s->SerializaFloat(grabar, v.x);
    s->SerializaFloat(grabar, v.y);
    s->SerializaFloat(grabar, v.z);
}

// Writes a byte and three of padding, so the flag fills a four-byte word. The sizes above count on
// that; on load the padding is read and dropped.
void SerializaRelleno(int grabar, uint8_t& b, StreamGrabacion* s) {
    s->SerializaUint8(grabar, b);
    uint8_t relleno[3] = {0, 0, 0};
    s->Serializa(grabar, relleno, 3);
}

} // namespace

// A second call first stops what is sounding, because Vacia needs the old lists and the old flag.
// The one-shot counter restarts here and not in Reset, so loading a save, which calls Reset, goes
// on counting from the current handle.
int GestorSndFis::Carga() {
    if (inicializado) Vacia();
    Reset();
    LiberaListas();
    siguienteIdUnico = 1;
    inicializado = 1;
    return 0;
}

void GestorSndFis::LiberaListas() {
    unicos.clear();
    loops.clear();
    precargas.clear();
    streams.clear();
}

// Channels are stopped before the lists are cleared, since the lists hold the only handles to them
// here. When the manager is not initialised only the lists are emptied.
void GestorSndFis::Vacia() {
    if (inicializado) {
        for (const LoopSonido& l : loops)
            if (g_GestorSonidosStatic) g_GestorSonidosStatic->Stop(l.canal);
        for (const StreamMundo& st : streams)
            if (IsMusicaSonando(st.canal)) StopMusica(st.canal);
        precargas.clear();
        if (g_GestorSonidosStatic) g_GestorSonidosStatic->LiberaTodo();
        if (g_GestorDatosSonido) g_GestorDatosSonido->DescargaSonidos();
    }
    inicializado = 0;
    LiberaListas();
}

// Leaves the lists alone; callers clear them with LiberaListas. Listeners are only switched off:
// their other fields keep old values, which GetOyente never reaches while the listener is
// inactive.
void GestorSndFis::Reset() {
    pausado = 0;
    siguienteIdLoop = 1;
    siguienteIdStream = 1;
    volumenGeneral = 1.0f;
    for (OyenteSonido& o : oyentes) o.activo = 0;
}

// The rectangle is x, y, width, height, as the centre computations read it. An index out of range
// is ignored, and switching a listener off leaves its view data untouched.
void GestorSndFis::SetOyente(int32_t i, bool activo, const GEProyeccion& proyeccion, const int32_t rect[4], float zoom,
                             int32_t escenario) {
    if (i < 0 || i >= kNumOyentes) return;
    OyenteSonido& o = oyentes[i];
    if (!activo) {
        o.activo = 0;
        return;
    }
    o.activo = 1;
    o.proyeccion = proyeccion;
    std::memcpy(o.rect, rect, sizeof(o.rect));
    o.zoom = zoom;
    // Zooming out lowers the volume and zooming in does not raise it: zoom 0.5 gives 0.5, zoom 2
    // gives 1.
    o.volumen = std::min(zoom, 1.0f);
    o.escenario = escenario;
}

// The first active listener in array order wins, whether it matches the scenario itself or one
// that contains it. Null means nobody hears that scenario, and callers treat it as silence.
const OyenteSonido* GestorSndFis::GetOyente(int32_t escenario) const {
    const ServiciosSonidos& sv = GetServiciosSonidos();
    for (const OyenteSonido& o : oyentes) {
        if (!o.activo) continue;
        if (o.escenario == escenario || sv.IsEscenaDentroDe(escenario, o.escenario)) return &o;
    }
    return nullptr;
}

// Volume and pan come from the offset to the rectangle's centre. With rectangle 0, 0, 800, 600 and
// zoom 1, a point at 800, 300 lies 400 pixels to the right: the volume is halved and the pan is
// 0.5.
void GestorSndFis::CalculaVolumenPos(const OyenteSonido& o, const Vec2& p, float v, float& volumen, float& pan) {
    float cx = float(o.rect[0]) + float(o.rect[2]) * 0.5f;
    float cy = float(o.rect[1]) + float(o.rect[3]) * 0.5f;
    float dx = p.x - cx, dy = p.y - cy;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d > kDistanciaMaxima) {
        volumen = 0.0f;
        pan = 0.0f;
        return;
    }
    // Above zoom 1 the fall-off depends on the zoomed distance: at zoom 2, 400 pixels leave 0.35
    // of the volume and silence comes at about 615. The min stops the factor going negative; the
    // other branch needs none, as the distance is at most 800 there.
    if (o.zoom > 1.0f)
        v = (1.0f - std::min(d * o.zoom * 0.0008125f, 1.0f)) * v;
    else
        v = (1.0f - d * 0.00125f) * v;
    pan = dx * o.zoom * 0.00125f;
    volumen = o.volumen * v;
}

// Finds the point of the projected polyline nearest the centre of the listener's rectangle and
// takes volume and pan from it, so a long source such as a line of points is heard from its
// closest part. With no listener or no points, both results are zero and punto is left as the
// caller had it.
void GestorSndFis::CalculaLinea(const Vec3* p, int32_t n, int32_t escenario, float v, float& volumen, float& pan,
                                Vec2& punto) const {
    volumen = 0.0f;
    pan = 0.0f;
    const OyenteSonido* o = GetOyente(escenario);
    if (!o || n <= 0) return;
    o->proyeccion.Proyecta(punto, p[0]);
    if (n > 1) {
        float cx = float(o->rect[0]) + float(o->rect[2]) * 0.5f;
        float cy = float(o->rect[1]) + float(o->rect[3]) * 0.5f;
        float mejor = 0.0f;
        Vec2 a = punto;
        for (int32_t i = 1; i < n; i++) {
            Vec2 b;
            o->proyeccion.Proyecta(b, p[i]);
            float ux = b.x - a.x, uy = b.y - a.y;
            float l2 = ux * ux + uy * uy;
            // Place of the centre's projection along the segment, from 0 to 1 after the clamp. For
            // a segment from 0, 0 to 10, 0 and a centre at 4, 3, t is 40/100 = 0.4 and the squared
            // distance is 9. Two points that project to the same place give t = 0 and avoid a
            // division by zero.
            float t = l2 > 0.0f ? ((cx - a.x) * ux + (cy - a.y) * uy) / l2 : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            Vec2 q{a.x + t * ux, a.y + t * uy};
            float d = (q.x - cx) * (q.x - cx) + (q.y - cy) * (q.y - cy);
            // The first segment is taken whatever its distance, because mejor starts at zero and
            // is not yet a real best.
            if (i == 1 || d < mejor) {
                mejor = d;
                punto = q;
            }
            a = b;
        }
    }
    CalculaVolumenPos(*o, punto, v, volumen, pan);
}

// Not a plain query: a yes also records the start in the kind's table entry. Callers therefore
// test it last, after their other arguments, so a call refused for another reason does not use up
// the start. With an interval of 500 and a start at 1000, a repeat at 1400 is refused and one at
// 1500 is accepted.
bool GestorSndFis::AdmiteInicio(TipoSonidoFisico& t) const {
    if (!t.repetible) {
        if (t.sonado) return false;
    } else if (t.sonado && reloj - t.ultimaVez < t.intervalo) {
        return false;
    }
    // A once-only kind keeps its start time too: its played flag clears by it.
    t.ultimaVez = reloj;
    t.sonado = 1;
    return true;
}

// A loop of the kind keeps it sounding for as long as the loop is in the list. Otherwise the time
// since the last start is compared with the sound's length, without asking the device.
bool GestorSndFis::IsTipoSonando(const TipoSonidoFisico& t) const {
    for (const LoopSonido& l : loops)
        if (l.clave == t.clave) return true;
    return int64_t(reloj - t.ultimaVez) < DuracionMs(t.clave);
}

// Length from the data of the key's first variant: 88200 bytes at 22050 Hz, mono, 16 bits are
// 44100 bytes a second, so 2000 ms. Without data it is 0, and the sound counts as ended at once.
int64_t GestorSndFis::DuracionMs(int32_t clave) {
    const SonidoCargado* s = g_GestorDatosSonido ? g_GestorDatosSonido->GetPrimeraVariante(clave) : nullptr;
    const int64_t bytesSegundo = s ? int64_t(s->frecuencia) * s->canales * (s->bits / 8) : 0;
    return bytesSegundo > 0 ? int64_t(s->longitud) * 1000 / bytesSegundo : 0;
}

// Judged by the world's clock and not by the channel, so a sound too quiet to be played still
// lasts its full time for whoever holds the handle.
bool GestorSndFis::IsSonandoUnico(int32_t handle) const {
    if (handle == 0) return false;
    for (const SonidoUnico& u : unicos)
        if (u.id == handle) return int64_t(reloj - u.inicio) < DuracionMs(u.clave);
    return false;
}

// Moves a byte position on by one tick and wraps it into the loop part. An unmeasured sound, with
// no rate or length, stays where it is.
int32_t GestorSndFis::AvanzaPosicion(int32_t posicion, int32_t bytesSegundo, int32_t longitud, int32_t inicioLoop) {
    if (bytesSegundo <= 0 || longitud <= 0) return posicion;
    // Whole sample frames: the bytes a second hold a whole number of them.
    const int64_t paso = int64_t(bytesSegundo) * kMilisegundosTick / 1000;
    int64_t p = int64_t(std::clamp(posicion, 0, longitud)) + paso;
    if (p < longitud) return int32_t(p);
    // Past the end, the excess is carried into the loop: with length 1000, loop start 200 and p =
    // 1100 the result is 200 + 100 % 800 = 300. A loop start outside the sound counts as 0, which
    // also keeps the divisor above zero.
    const int64_t inicio = inicioLoop > 0 && inicioLoop < longitud ? inicioLoop : 0;
    return int32_t(inicio + (p - longitud) % (longitud - inicio));
}

// Scenario -1 means the sound belongs to no scenario and is heard in full; a scenario without a
// listener gives silence.
float GestorSndFis::FactorEscenario(int32_t escenario) const {
    if (escenario == -1) return 1.0f;
    const OyenteSonido* o = GetOyente(escenario);
    return o ? o->volumen : 0.0f;
}

// Advances first and then returns, so a counter set to 1 hands out 2 as its first id. The unsigned
// addition makes the wrap well defined, and 0 is skipped because it means "no handle" everywhere.
int32_t GestorSndFis::SiguienteId(int32_t& id) {
    id = int32_t(uint32_t(id) + 1u);
    if (id == 0) id = 1;
    return id;
}

// Returns 0 only when the key is unknown or the kind may not start now. A sound that is merely
// inaudible is still registered, so the world's state does not depend on who is listening.
int32_t GestorSndFis::PlaySonido(int32_t clave, int32_t escenario, float volumen, float pan, int32_t categoria) {
    TipoSonidoFisico* t = FindTipoSonido(clave);
    if (!t || !AdmiteInicio(*t)) return 0;
    const float v = FactorEscenario(escenario) * volumenGeneral * volumen;
    int32_t canal = 0;
    if (v >= kVolumenMinimo && g_GestorSonidosStatic)
        canal = g_GestorSonidosStatic->Play(clave, categoria, 0, pan, v, "", 1.0f, 0);
    return RegistraUnico(clave, canal);
}

// The start is admitted before anything is known about listeners, as in PlaySonido. The position
// is a line of one point for CalculaLinea, and the general volume is applied only afterwards.
int32_t GestorSndFis::PlaySonidoEnPos(int32_t clave, const Vec3& p, int32_t escenario, float volumen, int32_t categoria,
                                      const char* nombre) {
    TipoSonidoFisico* t = FindTipoSonido(clave);
    if (!t || !AdmiteInicio(*t)) return 0;
    int32_t canal = 0;
    if (GetServiciosSonidos().IsVisoresIniciados() && g_GestorSonidosStatic) {
        float v = 0.0f, pan = 0.0f;
        Vec2 punto;
        CalculaLinea(&p, 1, escenario, volumen, v, pan, punto);
        if (v * volumenGeneral >= kVolumenMinimo)
            canal = g_GestorSonidosStatic->Play(clave, categoria, 0, pan, v * volumenGeneral, nombre ? nombre : "",
                                                1.0f, 0);
    }
    return RegistraUnico(clave, canal);
}

// Channel 0 marks a one-shot that is not really playing. The entry stays until StopUnico removes
// it or Update finds its time has run out.
int32_t GestorSndFis::RegistraUnico(int32_t clave, int32_t canal) {
    const int32_t id = SiguienteId(siguienteIdUnico);
    unicos.push_back({id, canal, clave, reloj});
    return id;
}

// The kind's played flag is left as it is, unlike in StopSonidoLoop, so the repeat rules go on
// applying until the sound's normal length has passed.
void GestorSndFis::StopUnico(int32_t handle) {
    if (handle == 0) return;
    for (size_t i = 0; i < unicos.size(); i++) {
        if (unicos[i].id != handle) continue;
        if (unicos[i].canal && g_GestorSonidosStatic) g_GestorSonidosStatic->Stop(unicos[i].canal);
        unicos.erase(unicos.begin() + std::ptrdiff_t(i));
        return;
    }
}

int32_t GestorSndFis::GetCanalUnico(int32_t handle) const {
    if (handle == 0) return 0;
    for (const SonidoUnico& u : unicos)
        if (u.id == handle) return u.canal;
    return 0;
}

// Unlike a one-shot, a loop asks for its channel even at volume 0, because Update only adjusts the
// volume of a channel already given and could not start one later.
int32_t GestorSndFis::PlaySonidoLoop(int32_t clave, int32_t escenario, float volumen, float pan, int32_t categoria) {
    TipoSonidoFisico* t = FindTipoSonido(clave);
    if (!t || !AdmiteInicio(*t)) return 0;
    float v = FactorEscenario(escenario) * volumenGeneral * volumen;
    LoopSonido l;
    if (g_GestorSonidosStatic) {
        l.canal = g_GestorSonidosStatic->Play(clave, categoria, GestorSonidosStatic::FLAG_LOOP, pan, v, "", 1.0f, 0);
        l.conCanal = l.canal != 0 ? 1 : 0;
    }
    l.clave = clave;
    l.id = SiguienteId(siguienteIdLoop);
    l.volumen = volumen;
    l.escenario = escenario;
    l.categoria = categoria;
    loops.push_back(std::move(l));
    return loops.back().id;
}

// As PlaySonidoLoop, but the source is a point or a polyline whose points are copied into the
// loop. Update works out volume and pan again on each call, so the values given here last only
// until then.
int32_t GestorSndFis::PlaySonidoLoopEnPosiciones(int32_t clave, const Vec3* p, int32_t n, int32_t escenario,
                                                 float volumen, int32_t categoria) {
    TipoSonidoFisico* t = FindTipoSonido(clave);
    // AdmiteInicio comes last so that an empty list of points does not mark the kind as played.
    if (!t || !p || n <= 0 || !AdmiteInicio(*t)) return 0;
    float v = 0.0f, pan = 0.0f;
    Vec2 punto;
    CalculaLinea(p, n, escenario, volumen, v, pan, punto);
    LoopSonido l;
    if (g_GestorSonidosStatic) {
        l.canal = g_GestorSonidosStatic->Play(clave, categoria, GestorSonidosStatic::FLAG_LOOP, pan, v * volumenGeneral,
                                              "", 1.0f, 0);
        l.conCanal = l.canal != 0 ? 1 : 0;
    }
    l.clave = clave;
    l.id = SiguienteId(siguienteIdLoop);
    l.volumen = volumen;
    l.posicionado = 1;
    l.escenario = escenario;
    l.categoria = categoria;
    l.numPosiciones = n;
    l.posiciones.assign(p, p + n);
    l.puntoPantalla[0] = punto.x;
    l.puntoPantalla[1] = punto.y;
    loops.push_back(std::move(l));
    return loops.back().id;
}

// The pointer goes into the list itself and holds only until a loop is added or removed.
LoopSonido* GestorSndFis::BuscaLoop(int32_t id) {
    for (LoopSonido& l : loops)
        if (l.id == id) return &l;
    return nullptr;
}

const LoopSonido* GestorSndFis::FindLoop(int32_t id) const {
    for (const LoopSonido& l : loops)
        if (l.id == id) return &l;
    return nullptr;
}

// Clearing the kind's flag and time lets the same key start again at once, even a once-only kind.
// It does so even if another loop of that key is still in the list.
void GestorSndFis::StopSonidoLoop(int32_t id) {
    if (id == 0) return;
    for (size_t i = 0; i < loops.size(); i++) {
        if (loops[i].id != id) continue;
        if (g_GestorSonidosStatic) g_GestorSonidosStatic->Stop(loops[i].canal);
        if (TipoSonidoFisico* t = FindTipoSonido(loops[i].clave)) {
            t->sonado = 0;
            t->ultimaVez = 0;
        }
        loops.erase(loops.begin() + std::ptrdiff_t(i));
        return;
    }
}

// Only stored: the channel gets it at the next Update, multiplied there by the listener and
// general volumes.
void GestorSndFis::SetVolumenLoop(int32_t id, float volumen) {
    if (LoopSonido* l = BuscaLoop(id)) l->volumen = volumen;
}

void GestorSndFis::SetFrecuenciaLoop(int32_t id, float factor) {
    LoopSonido* l = BuscaLoop(id);
    if (l && g_GestorSonidosStatic) g_GestorSonidosStatic->SetFrecuencia(l->canal, factor);
}

// The pan goes straight to the channel and is not kept in the loop. It lasts for a loop without
// positions, while Update overwrites it for a positioned one.
void GestorSndFis::SetPanLoop(int32_t id, int32_t escenario, float volumen, float pan) {
    LoopSonido* l = BuscaLoop(id);
    if (!l) return;
    l->escenario = escenario;
    l->volumen = volumen;
    if (g_GestorSonidosStatic) g_GestorSonidosStatic->SetPan(l->canal, pan);
}

// Only a loop with a single point is moved; a polyline keeps its points and takes just the new
// volume and scenario.
void GestorSndFis::SetPosLoop(int32_t id, const Vec3& p, int32_t escenario, float volumen) {
    LoopSonido* l = BuscaLoop(id);
    if (!l) return;
    l->volumen = volumen;
    l->escenario = escenario;
    if (l->numPosiciones == 1) l->posiciones[0] = p;
}

bool GestorSndFis::IsSonandoLoop(int32_t id) const {
    // A loop plays, for the world, until it is stopped: heard or not, with a device or not.
    return id != 0 && FindLoop(id) != nullptr;
}

// The kind's flag keeps a key from being listed twice. The key is listed even without a data
// manager, so it still reaches the save.
int GestorSndFis::PrecargaSonido(int32_t clave) {
    TipoSonidoFisico* t = FindTipoSonido(clave);
    if (!t || t->precargado) return 0;
    precargas.push_back(clave);
    t->precargado = 1;
    if (g_GestorDatosSonido) g_GestorDatosSonido->Precarga(clave);
    return 0;
}

// The id returned is the manager's own and not the music channel: the channel changes when a save
// is loaded, while the id is saved and stays valid.
int32_t GestorSndFis::PlayStream(const char* nombre, float volumen) {
    int32_t canal = PlayMusica(nombre, volumen, 0);
    if (canal <= 0) return 0;
    StreamMundo st;
    st.canal = canal;
    st.id = SiguienteId(siguienteIdStream);
    st.volumen = volumen;
    st.nombre = nombre ? nombre : "";
    // Needs the channel, which must already be set.
    MideStream(st);
    streams.push_back(std::move(st));
    return streams.back().id;
}

StreamMundo* GestorSndFis::BuscaStream(int32_t id) {
    for (StreamMundo& st : streams)
        if (st.id == id) return &st;
    return nullptr;
}

const StreamMundo* GestorSndFis::BuscaStream(int32_t id) const {
    for (const StreamMundo& st : streams)
        if (st.id == id) return &st;
    return nullptr;
}

void GestorSndFis::StopStream(int32_t id) {
    for (size_t i = 0; i < streams.size(); i++) {
        if (streams[i].id != id) continue;
        StopMusica(streams[i].canal);
        streams.erase(streams.begin() + std::ptrdiff_t(i));
        return;
    }
}

// This flag is separate from the general pause: it keeps ReanudaTodo from waking the stream and
// Update from advancing its position.
void GestorSndFis::PausaStream(int32_t id) {
    if (StreamMundo* st = BuscaStream(id)) {
        PausaMusica(st->canal);
        st->pausado = 1;
    }
}

void GestorSndFis::ReanudaStream(int32_t id) {
    if (StreamMundo* st = BuscaStream(id)) {
        ReanudaMusica(st->canal);
        st->pausado = 0;
    }
}

// Sent to the channel by the next Update.
void GestorSndFis::SetVolumenStream(int32_t id, float volumen) {
    if (StreamMundo* st = BuscaStream(id)) st->volumen = volumen;
}

bool GestorSndFis::IsSonandoStream(int32_t id) const {
    const StreamMundo* st = BuscaStream(id);
    return st && IsMusicaSonando(st->canal);
}

// Pauses the channels of loops and streams; one-shots are not touched. While the flag is set,
// Update stops advancing the saved positions.
void GestorSndFis::PausaTodo() {
    for (const LoopSonido& l : loops)
        if (g_GestorSonidosStatic) g_GestorSonidosStatic->PausaCanal(l.canal);
    for (const StreamMundo& st : streams) PausaMusica(st.canal);
    pausado = 1;
}

void GestorSndFis::ReanudaTodo() {
    for (const LoopSonido& l : loops)
        if (g_GestorSonidosStatic) g_GestorSonidosStatic->ReanudaCanal(l.canal);
    for (const StreamMundo& st : streams)
        if (!st.pausado) ReanudaMusica(st.canal);
    pausado = 0;
}

// Meant for one call per tick, since each call advances loops and streams by one tick's worth of
// bytes. It ends kinds and one-shots whose time has run out, then brings the channels into line
// with the stored volumes and the current listeners.
void GestorSndFis::Update() {
    GestorSonidosStatic* g = g_GestorSonidosStatic;
    TipoSonidoFisico* tabla = GetTablaTiposSonido();
    for (int32_t i = 0; i < kNumTiposSonidoFisico; i++) {
        TipoSonidoFisico& t = tabla[i];
        // Once a kind has stopped sounding it may start again, so its interval only bars repeats
        // while the previous sound lasts. This is also what frees once-only kinds.
        if (t.sonado && !IsTipoSonando(t)) {
            t.sonado = 0;
            t.ultimaVez = 0;
        }
    }
    std::erase_if(unicos, [this](const SonidoUnico& u) { return !IsSonandoUnico(u.id); });
    for (LoopSonido& l : loops) {
        // The place is counted from ticks and not read from the device, so it moves on even when
        // nothing is heard, and a save holds it.
        if (!pausado) {
            const SonidoCargado* s = g_GestorDatosSonido ? g_GestorDatosSonido->GetPrimeraVariante(l.clave) : nullptr;
            if (s)
                l.posicionCanal = AvanzaPosicion(l.posicionCanal, s->frecuencia * s->canales * (s->bits / 8),
                                                 s->longitud, s->inicioLoop);
        }
        // Done on every call because the view may have moved or zoomed although the source stands
        // still.
        if (l.posicionado) {
            float v = 0.0f, pan = 0.0f;
            Vec2 punto;
            CalculaLinea(l.posiciones.data(), l.numPosiciones, l.escenario, l.volumen, v, pan, punto);
            l.puntoPantalla[0] = punto.x;
            l.puntoPantalla[1] = punto.y;
            if (g) {
                g->SetVolumen(l.canal, v * volumenGeneral);
                g->SetPan(l.canal, pan);
            }
        } else if (g) {
            g->SetVolumen(l.canal, FactorEscenario(l.escenario) * volumenGeneral * l.volumen);
        }
    }
    for (StreamMundo& st : streams) {
        if (!pausado && !st.pausado)
            st.posicionLectura = AvanzaPosicion(st.posicionLectura, st.bytesSegundo, st.longitud, st.inicioLoop);
        // Streams take their stored volume as it is, without the listener or general factors.
        SetVolumenMusica(st.canal, st.volumen);
    }
}

// One routine for both directions: the order of the calls is the format, so a field must be added
// at the same place for saving and loading. Channels are not restored here; after a load
// RestauraLoops has to start them. One-shots are not saved. Returns 1 on error.
int GestorSndFis::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Reset();
    s->SerializaUint8(grabar, inicializado);
    if (!inicializado) return s->HayError() ? 1 : 0;
    // Ends a failed load with empty lists and the manager marked uninitialised, so no half-read
    // state remains in them.
    auto falla = [&](const char* m) {
        s->MarcaError(m);
        LiberaListas();
        inicializado = 0;
        return 1;
    };
    if (!grabar) LiberaListas();
    s->SerializaFloat(grabar, volumenGeneral);
    for (OyenteSonido& o : oyentes) {
        s->SerializaUint8(grabar, o.activo);
        for (int32_t& r : o.rect) s->SerializaInt32(grabar, r);
        for (float& m : o.proyeccion.m) s->SerializaFloat(grabar, m);
        s->SerializaFloat(grabar, o.proyeccion.ox);
        s->SerializaFloat(grabar, o.proyeccion.oy);
        s->SerializaFloat(grabar, o.proyeccion.oz);
        s->SerializaFloat(grabar, o.volumen);
        s->SerializaFloat(grabar, o.zoom);
        s->SerializaInt32(grabar, o.escenario);
    }
    s->SerializaInt32(grabar, siguienteIdLoop);
    s->SerializaInt32(grabar, siguienteIdStream);
    char marca[4] = {'G', 'E', 'S', 'T'};
    s->Serializa(grabar, marca, 4);

    int32_t n = int32_t(precargas.size());
    s->SerializaInt32(grabar, n);
    // Each key takes four bytes, so a damaged count is caught before the loop: with 100 bytes
    // left, more than 25 keys cannot be true.
    if (!grabar && (n < 0 || n > s->GetRestante() / 4)) return falla("bad count of preloaded sounds");
    for (int32_t i = 0; i < n; i++) {
        int32_t clave = grabar ? precargas[size_t(i)] : 0;
        s->SerializaInt32(grabar, clave);
        if (!grabar && !s->HayError()) {
            // A flag already set keeps the key out of the list; record it anyway so it saves again.
            TipoSonidoFisico* t = FindTipoSonido(clave);
            if (t && t->precargado)
                precargas.push_back(clave);
            else
                PrecargaSonido(clave);
        }
    }

    n = int32_t(loops.size());
    s->SerializaInt32(grabar, n);
    // At least 48 + 4 bytes a loop, so 104 bytes left allow two at most.
    if (!grabar && (n < 0 || n > s->GetRestante() / (kTamLoop + 4))) return falla("bad count of sound loops");
    for (int32_t i = 0; i < n && !s->HayError(); i++) {
        if (!grabar) loops.emplace_back();
        LoopSonido& l = loops[size_t(i)];
        s->SerializaInt32(grabar, l.clave);
        // The play handle belongs to this run: saved as a presence word, restarted by RestauraLoops.
        int32_t canal = l.conCanal;
        s->SerializaInt32(grabar, canal);
        if (!grabar) l.conCanal = canal != 0 ? 1 : 0;
        s->SerializaInt32(grabar, l.id);
        s->SerializaFloat(grabar, l.volumen);
        SerializaRelleno(grabar, l.posicionado, s);
        s->SerializaInt32(grabar, l.escenario);
        s->SerializaInt32(grabar, l.numPosiciones);
        s->SerializaInt32(grabar, l.posicionCanal);
        s->SerializaInt32(grabar, l.categoria);
        SerializaRelleno(grabar, l.marcaLoop, s);
        s->SerializaFloat(grabar, l.puntoPantalla[0]);
        s->SerializaFloat(grabar, l.puntoPantalla[1]);
        int32_t hay = l.posiciones.empty() ? 0 : 1;
        s->SerializaInt32(grabar, hay);
        if (!grabar) {
            // The presence word and the count must agree, and each position takes three floats, 12
            // bytes. This has to come before the resize, which would otherwise take its size from
            // a damaged number.
            if (l.numPosiciones < 0 || (hay == 0) != (l.numPosiciones == 0) || l.numPosiciones > s->GetRestante() / 12)
                return falla("bad count of loop positions");
            l.posiciones.resize(size_t(l.numPosiciones));
        }
        for (Vec3& p : l.posiciones) SerializaVec(grabar, p, s);
    }

    n = kNumTiposSonidoFisico;
    s->SerializaInt32(grabar, n);
    if (!grabar && n != kNumTiposSonidoFisico) return falla("bad count of sound kinds");
    TipoSonidoFisico* tabla = GetTablaTiposSonido();
    for (int32_t i = 0; i < kNumTiposSonidoFisico && !s->HayError(); i++) {
        // Works on a copy, so an entry reaches the table only when it was read whole and its key
        // matches the one at that index. The saved flags then replace those PrecargaSonido set
        // further up.
        TipoSonidoFisico t = tabla[i];
        s->SerializaInt32(grabar, t.clave);
        SerializaRelleno(grabar, t.repetible, s);
        s->SerializaUint32(grabar, t.intervalo);
        SerializaRelleno(grabar, t.sonado, s);
        s->SerializaUint32(grabar, t.ultimaVez);
        SerializaRelleno(grabar, t.precargado, s);
        if (!grabar && !s->HayError()) {
            if (t.clave != tabla[i].clave) return falla("sound kind out of order");
            tabla[i] = t;
        }
    }

    n = int32_t(streams.size());
    s->SerializaInt32(grabar, n);
    // At least 20 + 4 bytes for each stream.
    if (!grabar && (n < 0 || n > s->GetRestante() / (kTamStream + 4))) return falla("bad count of world streams");
    for (int32_t i = 0; i < n && !s->HayError(); i++) {
        if (!grabar) streams.emplace_back();
        StreamMundo& st = streams[size_t(i)];
        // Every recorded stream started with a handle; the handle itself is this run's.
        int32_t canal = 1;
        s->SerializaInt32(grabar, canal);
        s->SerializaInt32(grabar, st.id);
        s->SerializaFloat(grabar, st.volumen);
        SerializaRelleno(grabar, st.pausado, s);
        s->SerializaInt32(grabar, st.posicionLectura);
        int32_t hay = st.nombre.empty() ? 0 : 1;
        s->SerializaInt32(grabar, hay);
        if (hay) {
            int32_t longitud = int32_t(st.nombre.size()) + 1;
            s->SerializaInt32(grabar, longitud);
            if (grabar) {
                s->Write(st.nombre.c_str(), longitud);
            } else {
                // Checked before the buffer is made, because the length comes from the save. It
                // includes the closing zero, so even an empty text would need 1.
                if (longitud <= 0 || longitud > kLongitudNombreMaxima || longitud > s->GetRestante())
                    return falla("bad length of a stream name");
                std::string texto(size_t(longitud), '\0');
                s->Read(texto.data(), longitud);
                // Assigning from the C string cuts at the first zero and keeps the terminator out
                // of the name.
                st.nombre.assign(texto.c_str());
            }
        }
        // Saving always writes 1 here, so a 0 can only come from damaged data.
        if (!grabar && canal == 0) return falla("world stream without a handle");
    }
    s->Serializa(grabar, marca, 4);
    if (s->HayError()) {
        // Read errors that did not pass through falla end here, with the same cleaning up.
        if (!grabar) {
            LiberaListas();
            inicializado = 0;
        }
        return 1;
    }
    return 0;
}

// Gives loaded loops and streams their channels. Loops start silent at their saved byte position,
// and the next Update sets their volume; without a sound manager they stay in the list and still
// count as playing.
void GestorSndFis::RestauraLoops() {
    for (LoopSonido& l : loops) {
        if (!g_GestorSonidosStatic) break;
        l.canal =
            g_GestorSonidosStatic->Play(l.clave, l.categoria, GestorSonidosStatic::FLAG_LOOP, 0.0f, 0.0f, "", 1.0f, 0);
        g_GestorSonidosStatic->SetPosicion(l.canal, l.posicionCanal);
    }
    for (StreamMundo& st : streams) {
        // A paused stream is started at volume 0 and then paused, so that nothing of it is heard
        // in between; Update sends the stored volume later.
        st.canal = PlayMusica(st.nombre.c_str(), st.pausado ? 0.0f : st.volumen, st.posicionLectura);
        if (st.pausado) PausaMusica(st.canal);
        MideStream(st);
    }
}

// Copies the rate, length and loop start that AvanzaPosicion needs. They are not part of the save,
// so they are measured again after every start.
void GestorSndFis::MideStream(StreamMundo& st) {
    const CanalStream* c = g_GestorSonidosStream ? g_GestorSonidosStream->GetCanal(st.canal) : nullptr;
    // A stream that did not start again keeps its saved place.
    if (!c) return;
    st.bytesSegundo = c->bytesSegundo;
    st.longitud = c->longitud;
    st.inicioLoop = c->inicioLoop;
}

// Marks each point of the positioned loops with an ellipse and the key, and joins the points with
// lines. Radii follow the zoom and the tilt flattens the height: zoom 2 and tilt 0.5 give 16 by 8.
// Neither goes below one pixel.
void GestorSndFis::DrawLoops(GEAreaDibujo& area, const GEProyeccion& proyeccion, float zoom, float inclinacion) const {
    const uint16_t color = area.GetColor(192, 192, 255);
    const int32_t rx = std::max(1, int32_t(std::lround(8.0f * zoom)));
    const int32_t ry = std::max(1, int32_t(std::lround(8.0f * zoom * std::clamp(inclinacion, 0.0f, 1.0f))));
    for (const LoopSonido& l : loops) {
        if (!l.posicionado) continue;
        Point anterior;
        for (size_t i = 0; i < l.posiciones.size(); i++) {
            Point p;
            proyeccion.ProyectaEntero(p, l.posiciones[i]);
            area.DrawElipse(p.x, p.y, rx, ry, 0, color, color, color, DIBUJO_NORMAL);
            const uint32_t k = uint32_t(l.clave);
            // The key is shown as four characters, highest byte first: 0x41424344 prints ABCD.
            area.PrintfSistema(p.x, p.y, color, 0, "  (SON. FISICO) FLI = %c%c%c%c\n", char(k >> 24), char(k >> 16),
                               char(k >> 8), char(k));
            if (i > 0) area.DrawLinea(anterior.x, anterior.y, p.x, p.y, color, DIBUJO_NORMAL);
            anterior = p;
        }
    }
}

// Takes a one-shot handle from the world's manager, not a device channel. Without a world it does
// nothing.
void StopCanal(int32_t handle) {
    if (GestorSndFis* s = g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr) s->StopUnico(handle);
}

bool IsSonandoCanal(int32_t handle) {
    const GestorSndFis* s = g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr;
    return s && s->IsSonandoUnico(handle);
}

// Bypasses the world's manager: the result is the player's own handle, which goes with the free
// functions below and not with the ids of GestorSndFis::PlayStream. Such a stream is not in the
// manager's list, so it is not saved and PausaTodo does not reach it.
int32_t PlayStream(const char* nombre, float volumen) { return PlayEfectoStream(nombre, volumen, 0); }

void StopStream(int32_t handle) {
    if (handle != 0) StopMusica(handle);
}

bool IsSonandoStream(int32_t handle) { return IsMusicaSonando(handle); }

// Acts on the channel at once, while the manager's SetVolumenStream waits for Update.
void SetVolumenStreamSimple(int32_t handle, float volumen) { SetVolumenMusica(handle, volumen); }
