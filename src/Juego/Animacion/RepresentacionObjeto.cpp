// The 2D graphic of world objects: the GRL animation player and the description reader.
#include "Juego/Animacion/RepresentacionObjeto.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Animacion/AnimacionGRL.h"
#include "Juego/Animacion/CodigosIconoCabeza.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Animacion/GestorAnimacionesGRL.h"
#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Mision/TablaIconos.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/PixelesRGB565.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// The store set through SetAnimacionesRepresentacion; while it is null GetAnimaciones falls back
// to its own.
GestorAnimacionesGRL* g_Animaciones = nullptr;
// Compared in Update with the stamp on the scene object; -1 means that no stamp is current.
int32_t g_SelloDibujo = -1;

// The scene object's parts.
constexpr int kParteFrame = 0;
constexpr int kParteFlash = 1;
constexpr int kParteIndicador = 2;
constexpr int kNumPartes = 3;
// Valid scene list numbers run from 0 to 4.
constexpr int32_t kListas = 5;

// Outside a mission (a world read alone, the data tools) the representations keep their own.
GestorAnimacionesGRL* GetAnimaciones() {
    if (g_Animaciones) return g_Animaciones;
    // The libraries are declared first because the animation store is built on them; being
    // statics, they are also destroyed after it.
    static GestorLibreriasGRL librerias;
    static GestorAnimacionesGRL propias(librerias);
    return &propias;
}

// The scenario must be one of the world's; -1 (none) passes, and so does any without a world.
bool EscenarioDelMundo(int32_t esc) {
    if (esc == -1 || !g_Mundo || g_Mundo->GetNumEscenarios() <= 0) return true;
    return esc >= 0 && esc < g_Mundo->GetNumEscenarios();
}

// Padding that keeps the record's offsets: zeros when saving, bytes read and dropped when loading.
// The buffer limits n to 3.
void Relleno(int g, int32_t n, StreamGrabacion* s) {
    uint8_t cero[3] = {};
    s->Serializa(g, cero, n);
}

} // namespace

void SetAnimacionesRepresentacion(GestorAnimacionesGRL* a) { g_Animaciones = a; }
GestorAnimacionesGRL* GetAnimacionesRepresentacion() { return g_Animaciones; }
void SetSelloRepresentaciones(int32_t sello) { g_SelloDibujo = sello; }
int32_t GetSelloRepresentaciones() { return g_SelloDibujo; }

RepresentacionObjeto::RepresentacionObjeto() = default;

RepresentacionObjeto::~RepresentacionObjeto() { LiberaObjetoEscena(); }

// Builds the scene object with its frame part from the fields already stored here, or returns 1
// holding nothing. Any earlier object is let go first, so it also serves to rebuild.
int RepresentacionObjeto::CreaObjetoEscena(int32_t esc, int32_t modo, int32_t lista) {
    LiberaObjetoEscena();
    // A list number outside the range is treated like a missing scene.
    GEEscena* e = lista >= 0 && lista < kListas ? GetEscenaEscenario(esc) : nullptr;
    GEObjeto3D* o = e ? e->CreaObjeto(lista) : nullptr;
    if (!o) return 1;
    auto* parte = new (std::nothrow) GEObjetoEfecto();
    // The part is not attached yet at this point, so on failure it has to be deleted here and the
    // object handed back to the scene.
    if (!parte || o->SetNumObjetos(kNumPartes) || parte->Init()) {
        delete parte;
        e->QuitaObjeto(o);
        return 1;
    }
    parte->modoDibujo = modo;
    parte->escala = escala;
    o->SetObjeto(parte, kParteFrame);
    o->flags &= ~uint32_t(GEObjeto3D::FLAG_OCULTO);
    // These pointers are set before the calls below, which do nothing to the scene while they are
    // null.
    objetoEscena = o;
    parteAnimacion = parte;
    listaEscena = lista;
    SetPosFlags(pos, &angulo);
    o->reserva = dueno;
    SetVisible(visible != 0);
    MuestraFrame();
    // The icon code outlives the scene object, so a rebuilt object gets its indicator back.
    if (indicador) SetIndicador(indicador);
    return 0;
}

void RepresentacionObjeto::LiberaObjetoEscena() {
    // The flash hangs on the scene object: off before the object goes.
    flash.reset();
    // The scene is found through escenario, which is why CambiaEscenario calls this before it
    // stores the new number.
    if (objetoEscena)
        if (GEEscena* e = GetEscenaEscenario(escenario)) e->QuitaObjeto(objetoEscena);
    objetoEscena = nullptr;
    parteAnimacion = parteIndicador = nullptr;
    // No real frame is -1, so the next Update shows the frame again.
    frameMostrado = -1;
    enEscenaActual = 0;
}

void RepresentacionObjeto::MuestraFrame() {
    SecuenciaGRL* s = GetSecuenciaActual();
    if (!parteAnimacion || !s) return;
    // A frame outside the sequence, or one that is not a number, shows frame 0. The fraction is
    // cut off: 2.9 shows frame 2.
    const int32_t f = frame >= 0.0f && frame < float(s->GetNumFrames()) ? int32_t(frame) : 0;
    const GEListaBitmaps* l = s->GetFrame(f);
    parteAnimacion->imagen = l && l->n > 0 && l->imagenes ? l->imagenes[0] : nullptr;
    // The part draws all the record's images together.
    parteAnimacion->registro = l;
    frameMostrado = f;
}

// Makes the scene object again from the stored fields when it is missing. Having one already,
// having no animation or having no scene are not failures; 1 means that the object should have
// been made and was not.
int RepresentacionObjeto::Reconstruye() {
    if (!animacion && creado && nombre[0]) animacion = GetAnimaciones()->GetAnimacion(nombre);
    if (objetoEscena || !animacion) return 0;
    if (!GetEscenaEscenario(escenario)) return 0;
    const int32_t lista = listaEscena >= 0 && listaEscena < kListas ? listaEscena : 0;
    if (CreaObjetoEscena(escenario, modoDibujo, lista)) return 1;
    AplicaVolumen();
    return 0;
}

int RepresentacionObjeto::AplicaVolumen() {
    if (!objetoEscena) return 0;
    GEVolumenObjeto& v = objetoEscena->volumen;
    // A polygon without vertices falls back to a cylinder as well.
    if (esCilindro || vertices.empty()) {
        v.SetCilindro(radio, altura);
        return 0;
    }
    if (v.SetPoligono(int32_t(vertices.size() / 2), nullptr)) return 1;
    // The vertices are a flat list of x, y pairs: eight floats make four points, and point 3 is at
    // 6 and 7.
    for (size_t i = 0; i < vertices.size() / 2; i++) v.vertices[i] = Vec2{vertices[2 * i], vertices[2 * i + 1]};
    v.SetAltura(altura);
    return 0;
}

void RepresentacionObjeto::SetPos(const float p[3], int32_t esc) {
    CambiaEscenario(esc);
    SetPosFlags(p, nullptr);
}

void RepresentacionObjeto::CambiaEscenario(int32_t esc) {
    // -1 leaves the object where it is.
    if (esc == -1 || esc == escenario) return;
    GEEscena* desde = GetEscenaEscenario(escenario);
    GEEscena* hacia = GetEscenaEscenario(esc);
    if (objetoEscena) {
        // Without both scenes the object cannot follow: it goes and is made again where there is one.
        if (desde && hacia && desde->PasaObjetoAEscena(hacia, objetoEscena) == 0) {
            escenario = esc;
            return;
        }
        LiberaObjetoEscena();
    }
    // Stored after the old object has gone and before Reconstruye, which looks up the new scene
    // with it.
    escenario = esc;
    Reconstruye();
}

void RepresentacionObjeto::SetDueno(int32_t d) {
    dueno = d;
    if (objetoEscena) objetoEscena->reserva = d;
}

void RepresentacionObjeto::RefrescaDueno() {
    if (!objetoEscena) return;
    objetoEscena->reserva = dueno;
    if (flash) flash->Recrea();
}

// Not remembered here: without a scene object the value is lost, and a rebuilt object does not get
// it back.
void RepresentacionObjeto::SetFlagEscena(uint8_t v) {
    if (objetoEscena) objetoEscena->reservaByte = v;
}

void RepresentacionObjeto::SetVisible(bool v) {
    // Kept even without a scene object, because CreaObjetoEscena applies it later.
    visible = v ? 1 : 0;
    if (!objetoEscena) return;
    if (v)
        objetoEscena->flags &= ~uint32_t(GEObjeto3D::FLAG_OCULTO);
    else
        objetoEscena->flags |= GEObjeto3D::FLAG_OCULTO;
}

void RepresentacionObjeto::SetFrame(int32_t lista) {
    if (lista < 0 || lista >= kListas) return;
    if (objetoEscena) {
        GEEscena* e = GetEscenaEscenario(escenario);
        // If the scene refuses the move, listaEscena keeps the old list. Without an object the
        // number is only stored, for Reconstruye to use.
        if (!e || e->AddObjeto(objetoEscena, unsigned(lista))) return;
    }
    listaEscena = lista;
}

// Stores the code before anything else, so that CreaObjetoEscena can show it later. Every path
// returns 1, so the result says nothing about success.
int RepresentacionObjeto::SetIndicador(int32_t icono) {
    indicador = icono;
    if (!objetoEscena) return 1;
    if (!icono) {
        if (parteIndicador) objetoEscena->SetObjeto(nullptr, kParteIndicador);
        parteIndicador = nullptr;
        return 1;
    }
    if (!parteIndicador) {
        auto* p = new (std::nothrow) GEObjetoEfecto();
        if (!p || p->Init()) {
            delete p;
            return 1;
        }
        objetoEscena->SetObjeto(p, kParteIndicador);
        parteIndicador = p;
    }
    ActualizaIndicador();
    return 1;
}

int RepresentacionObjeto::SetIndicadorTipo(int32_t tipo) {
    // A type outside 1 to 20 leaves the current indicator alone.
    if (tipo < 1 || tipo > 20) return 1;
    return SetIndicador(GetCodigoIconoCabeza(tipo));
}

// Runs on each Update as well as on a change, so the part follows the mission's icon table and the
// animation's height. A code without a row shows no image and has value 0.
void RepresentacionObjeto::ActualizaIndicador() {
    TablaIconos* t = g_TablaIconosMision;
    if (!parteIndicador || !t) return;
    const int32_t fila = GetFilaCodigoIconoCabeza(indicador);
    parteIndicador->dx = parteIndicador->dy = 0.0f;
    parteIndicador->dz = animacion ? animacion->alturaPegotes : 0.0f;
    parteIndicador->imagen = fila != -1 ? t->GetIcono(fila) : nullptr;
    for (int32_t& c : parteIndicador->cuadro) c = 0;
    parteIndicador->SetValor(fila != -1 ? t->GetIconoInfo(fila) : 0);
}

void RepresentacionObjeto::AddSubobjeto() {
    // At most one flash exists, and it needs the scene object it hangs on.
    if (flash || !objetoEscena) return;
    flash.reset(new (std::nothrow) EfectoFlash);
    if (!flash) return;
    flash->Init();
    flash->SetObjeto(objetoEscena, kParteFrame, kParteFlash);
}

// Makes the flash on first use, then advances it. False also covers the case where none could be
// made.
bool RepresentacionObjeto::ActualizaSubobjeto() {
    AddSubobjeto();
    return flash && flash->Update();
}

void RepresentacionObjeto::SetLuz2(int32_t modo, uint8_t valor) {
    // Without a flash the request is dropped; this call does not create one.
    if (flash) flash->Lanza(modo, valor);
}

void RepresentacionObjeto::ApagaLuz() { SetLuz2(EfectoFlash::NINGUNO, 0); }

void RepresentacionObjeto::SetLuz(uint8_t r, uint8_t g, uint8_t b) {
    if (flash) flash->SetColor(r, g, b);
}

// The order matters: InitCilindro sets up the player with a cylinder of size zero, LoadVolumen
// then fills in the real shape, and AplicaVolumen passes it to the scene object. A failure in any
// step clears everything.
int RepresentacionObjeto::Load(const NodoMsb* nodo, int32_t esc) {
    Clear();
    // One byte larger than the member, so a name that would not fit shows up as too long in the
    // length test below and is refused, not cut short.
    char ani[sizeof nombre + 1] = {};
    if (nodo) nodo->GetCadenaTag("ANI", ani, sizeof ani, "");
    const NodoMsb* vol = nodo ? nodo->FindTag("VOL") : nullptr;
    AnimacionGRL* a = vol && ani[0] && std::strlen(ani) < sizeof nombre ? GetAnimaciones()->GetAnimacion(ani) : nullptr;
    // The frame part takes the animation's own draw mode.
    if (!a || InitCilindro(esc, 0.0f, 0.0f, ani, int32_t(a->modoDibujo & 0xF)) || !LoadVolumen(vol) ||
        AplicaVolumen()) {
        Clear();
        return 1;
    }
    return 0;
}

int RepresentacionObjeto::InitCilindro(int32_t esc, float r, float h, const char* nombreAnim, int32_t f) {
    // Comes before the checks, so a refused call also leaves the player without animation and
    // scene object.
    Release();
    if (!nombreAnim || std::strlen(nombreAnim) >= sizeof nombre) return 1;
    AnimacionGRL* a = GetAnimaciones()->GetAnimacion(nombreAnim);
    // The player starts on frame 0 of sequence 0, so both must exist.
    if (!a || a->GetNumSecuencias() <= 0 || a->GetSecuencia(0)->GetNumFrames() <= 0) return 1;
    std::strncpy(nombre, nombreAnim, sizeof nombre - 1);
    animacion = a;
    escenario = esc;
    radio = r;
    altura = h;
    modoDibujo = f;
    secuencia = 0;
    frame = 0.0f;
    esCilindro = 1;
    vertices.clear();
    numVertices = 0;
    // Background animations go to list 2 and the others to list 0.
    const int32_t lista = (a->modoDibujo & AnimacionGRL::DIBUJO_BITMAPS_FONDO) ? 2 : 0;
    // Without a scene the player works alone and draws nothing.
    if (GetEscenaEscenario(esc)) {
        if (CreaObjetoEscena(esc, f, lista)) {
            Release();
            return 1;
        }
        AplicaVolumen();
    }
    // Also stored when there was no scene, so that Reconstruye picks the right list once one
    // exists.
    listaEscena = lista;
    creado = 1;
    return 0;
}

// Sets up a cylinder of radius 0 first and then swaps in the polygon. n counts points, so v must
// hold 2 * n floats; v may be null only when n is 0.
int RepresentacionObjeto::InitPoligono(int32_t esc, const float* v, int32_t n, float h, const char* nombreAnim,
                                       int32_t f) {
    if (n < 0 || n > kMaxVertices || (n > 0 && !v)) return 1;
    if (InitCilindro(esc, 0.0f, h, nombreAnim, f)) return 1;
    esCilindro = 0;
    vertices.assign(v, v + 2 * n);
    numVertices = n;
    if (AplicaVolumen()) {
        Release();
        return 1;
    }
    return 0;
}

// Goes back to the defaults, while Release alone keeps the name, place, owner and volume.
void RepresentacionObjeto::Clear() {
    Release();
    visible = 1;
    dueno = -1;
    fijo = 0;
    escenario = -1;
    modoDibujo = 1;
    escala = 1.0f;
    indicador = 0;
    listaEscena = 0;
    esCilindro = 0;
    radio = altura = 0.0f;
    numVertices = 0;
    angulo = 0;
    std::memset(pos, 0, sizeof pos);
    sombreado = 0;
    vertices.clear();
    std::memset(nombre, 0, sizeof nombre);
}

void RepresentacionObjeto::Release() {
    LiberaObjetoEscena();
    animacion = nullptr;
    creado = 0;
    secuencia = 0;
    frame = 0.0f;
}

void RepresentacionObjeto::SetPosFlags(const float p[3], const uint32_t* ang) {
    // memmove because the source may be pos itself, as when CreaObjetoEscena calls this to place a
    // new object.
    std::memmove(pos, p, sizeof pos);
    if (ang) angulo = *ang;
    Coloca();
}

void RepresentacionObjeto::SetPosInicial(const float p[3], uint32_t ang) {
    // A fixed object ignores the starting place.
    if (fijo) return;
    SetPosFlags(p, &ang);
}

void RepresentacionObjeto::SetSombreado(bool v) {
    // Without a frame part nothing is recorded, so the same call can still take effect once the
    // part exists.
    if (uint8_t(v) == sombreado || !parteAnimacion) return;
    if (v)
        parteAnimacion->modoDibujo &= ~int32_t(GEObjetoEfecto::SIN_MASCARA);
    else
        parteAnimacion->modoDibujo |= int32_t(GEObjetoEfecto::SIN_MASCARA);
    sombreado = uint8_t(v);
}

void RepresentacionObjeto::SetEscala(float f) {
    // Stored so that a rebuilt part takes the same scale.
    escala = f;
    if (parteAnimacion) parteAnimacion->escala = f;
}

// Shows a picture from outside the sequence. frameMostrado is left as it was, so Update does not
// replace the picture until the frame's whole number changes.
void RepresentacionObjeto::SetFrameRegistro(const GEListaBitmaps* l) {
    if (!parteAnimacion) return;
    parteAnimacion->imagen = l && l->n > 0 && l->imagenes ? l->imagenes[0] : nullptr;
    parteAnimacion->registro = l;
}

void RepresentacionObjeto::Coloca() {
    if (!objetoEscena) return;
    objetoEscena->posicionVolumen = objetoEscena->posicion = Vec3{pos[0], pos[1], pos[2]};
    objetoEscena->angulo = angulo;
}

void RepresentacionObjeto::SetFrameActual(float f) {
    // Written as a negation so that a value that is not a number is refused too.
    if (!(f >= 0.0f) || f >= float(GetNumFrames())) return;
    frame = f;
    MuestraFrame();
}

int RepresentacionObjeto::SetSecuencia(const char* n, int32_t inicial) {
    if (!animacion || !n) return 1;
    for (int32_t i = 0; i < animacion->GetNumSecuencias(); ++i) {
        SecuenciaGRL* s = animacion->GetSecuencia(i);
        if (!IgualTextoSinCaso(s->nombre, n)) continue;
        // The first sequence with the name decides. If the starting frame lies outside it, the
        // call fails and the current sequence stays.
        if (inicial < 0 || inicial >= s->GetNumFrames()) return 1;
        secuencia = i;
        frame = float(inicial);
        MuestraFrame();
        return 0;
    }
    return 1;
}

// The common guard of the player: the methods that need the current sequence come through here and
// treat null as nothing to play.
SecuenciaGRL* RepresentacionObjeto::GetSecuenciaActual() const {
    if (!animacion || secuencia < 0 || secuencia >= animacion->GetNumSecuencias()) return nullptr;
    return animacion->GetSecuencia(secuencia);
}

int32_t RepresentacionObjeto::GetNumFrames() const {
    SecuenciaGRL* s = GetSecuenciaActual();
    return s ? s->GetNumFrames() : 0;
}

int32_t RepresentacionObjeto::GetNumSecuencias() const { return animacion ? animacion->GetNumSecuencias() : 0; }

const char* RepresentacionObjeto::GetNombreSecuencia(int32_t i) const {
    if (!animacion || i < 0 || i >= animacion->GetNumSecuencias()) return nullptr;
    const SecuenciaGRL* s = animacion->GetSecuencia(i);
    return s ? s->nombre : nullptr;
}

bool RepresentacionObjeto::IsSecuenciaCiclica() const {
    SecuenciaGRL* s = GetSecuenciaActual();
    return s && s->loop;
}

void RepresentacionObjeto::Update(int32_t modo) {
    enEscenaActual = objetoEscena && g_SelloDibujo != -1 && objetoEscena->sello == g_SelloDibujo ? 1 : 0;
    Avanza(modo);
    // Drawn or not, the part shows the tick's frame: a picture drawn after ticks left undrawn shows
    // what one drawn every frame does.
    if (int32_t(frame) != frameMostrado) MuestraFrame();
    ActualizaIndicador();
}

void RepresentacionObjeto::Avanza(int32_t) {
    SecuenciaGRL* s = GetSecuenciaActual();
    if (!s) return;
    const float n = float(s->GetNumFrames());
    if (n <= 0.0f) return;
    frame += animacion->velAvance;
    // With 8 frames and a speed of 1, frame 7.5 becomes 8.5. A looping sequence goes on at 0.5,
    // and one played once stays at 7.
    if (frame < n) return;
    // A sequence played once rests on its last frame.
    frame = s->loop ? std::fmod(frame, n) : n - 1.0f;
}

// Unlike Avanza it wraps at n - 1: with 8 frames, 6.5 plus 1 gives 7.5, which loops to 0.5. A
// one-shot sequence returns 1 at that point and keeps 7.5 unclamped, so the caller has to act on
// the result.
int RepresentacionObjeto::AvanzaFrame(float& frame, float paso, int32_t n, bool ciclica) {
    // A single frame never moves and never reports an end.
    if (n <= 1) return 0;
    frame += paso;
    const float ultimo = float(n - 1);
    if (frame >= ultimo) {
        if (!ciclica) return 1;
        frame -= ultimo;
    }
    return 0;
}

int RepresentacionObjeto::AvanzaAnimacion(float paso) {
    SecuenciaGRL* s = GetSecuenciaActual();
    if (!s) return 0;
    // A step of 0 means the animation's own speed.
    return AvanzaFrame(frame, paso == 0.0f ? animacion->velAvance : paso, s->GetNumFrames(), s->loop != 0);
}

// Returns 1 on success and 0 on failure, the reverse of Load and the Init methods. The node is a
// pair, the shape's name and then its values, and the name is matched with case.
int RepresentacionObjeto::LoadVolumen(const NodoMsb* nodo) {
    if (!nodo || nodo->GetNumElementos() < 2) return 0;
    char tipo[32] = {};
    if (const NodoMsb* t = nodo->GetElemento(0)) t->CopyCadena(tipo, sizeof tipo);
    const NodoMsb* p = nodo->GetElemento(1);
    if (!p) return 0;
    if (std::strcmp(tipo, "Cilindro") == 0) {
        altura = p->GetFloatTag("ALTURA", 0);
        radio = p->GetFloatTag("RADIO", 0);
        esCilindro = 1;
        vertices.clear();
        numVertices = 0;
        return 1;
    }
    if (std::strcmp(tipo, "Poligono") != 0) return 0;
    const NodoMsb* v = p->FindTag("VERTICES");
    // Refused before any member changes, so the former volume stays whole.
    if (!v || v->GetNumElementos() > kMaxVertices) return 0;
    std::vector<float> nuevos;
    for (int32_t i = 0; i < v->GetNumElementos(); i++) {
        const NodoMsb* e = v->GetElemento(i);
        // A point that is not two numbers reads as (0, 0).
        const bool par = e && e->GetNumElementos() == 2;
        nuevos.push_back(par ? e->GetElemento(0)->GetFloat() : 0.0f);
        nuevos.push_back(par ? e->GetElemento(1)->GetFloat() : 0.0f);
    }
    altura = p->GetFloatTag("ALTURA", 0);
    esCilindro = 0;
    vertices.swap(nuevos);
    numVertices = int32_t(vertices.size() / 2);
    return 1;
}

// Returns the reason why loaded fields cannot be used, or null when they can. Serializa calls it
// before it reads the vertices and the name.
const char* RepresentacionObjeto::FallaCargada() const {
    if (!std::memchr(nombre, 0, sizeof nombre)) return "an object graphic's name is not terminated";
    if (listaEscena < 0 || listaEscena >= kListas) return "an object graphic's scene list is out of range";
    // The low four bits choose the draw mode and the rest are flags, so the two are limited
    // separately.
    if (modoDibujo < 0 || modoDibujo > 0xFFFF || (modoDibujo & 0xF) > DIBUJO_ALFA)
        return "an object graphic's draw mode is unknown";
    if (!EscenarioDelMundo(escenario)) return "an object graphic's scenario is beyond the world";
    // The negated form also refuses a scale that is not a number.
    if (!(escala > 0.0f && escala <= kEscalaMaxima)) return "an object graphic's scale is out of range";
    if (numVertices < 0 || numVertices > kMaxVerticesGuardados)
        return "an object graphic's vertex count is out of range";
    return nullptr;
}

int RepresentacionObjeto::Serializa(int g, StreamGrabacion* s) {
    // Taken from the vertices when saving, so that the count in the record agrees with the list
    // after it.
    if (g) numVertices = int32_t(vertices.size() / 2);
    // The record, as it lies (offsets in the comments).
    s->SerializaUint8(g, creado);     // 0
    s->SerializaUint8(g, visible);    // 1
    Relleno(g, 2, s);                 // 2
    s->SerializaInt32(g, dueno);      // 4
    s->SerializaUint8(g, fijo);       // 8
    Relleno(g, 3, s);                 // 9
    s->SerializaInt32(g, escenario);  // 12
    s->SerializaInt32(g, modoDibujo); // 16
    s->SerializaFloat(g, escala);     // 20
    uint32_t reservado = 0;           // 24
    s->SerializaUint32(g, reservado);
    s->SerializaInt32(g, indicador);              // 28
    s->SerializaInt32(g, listaEscena);            // 32
    s->SerializaInt32(g, secuencia);              // 36
    s->SerializaFloat(g, frame);                  // 40
    s->SerializaUint8(g, esCilindro);             // 44
    Relleno(g, 3, s);                             // 45
    s->SerializaFloat(g, altura);                 // 48
    s->SerializaFloat(g, radio);                  // 52
    s->SerializaInt32(g, numVertices);            // 56
    s->SerializaUint32(g, angulo);                // 60
    for (float& f : pos) s->SerializaFloat(g, f); // 64
    // What the screen drew is not the world's: the mark goes as 0 and comes back with the next tick.
    uint8_t dibujado = 0; // 76
    s->SerializaUint8(g, dibujado);
    s->SerializaUint8(g, sombreado); // 77
    uint32_t hay = vertices.empty() ? 0 : 1;
    s->SerializaUint32(g, hay);
    // Checked before any loaded value is used, since a short read leaves the fields unreliable.
    if (s->HayError()) return 1;
    if (!g) {
        // What a load holds comes from the record; the references are made again below.
        LiberaObjetoEscena();
        animacion = nullptr;
        const char* fallo = FallaCargada();
        // A point is two floats, 8 bytes, so 100 points need 800 bytes left in the save. This
        // comes before the list is allocated.
        if (!fallo && hay && int64_t(numVertices) * 8 > s->GetRestante())
            fallo = "an object graphic's vertices run past the save";
        if (fallo) {
            s->MarcaError(fallo);
            creado = 0;
            return 1;
        }
        vertices.assign(hay ? size_t(numVertices) * 2 : 0, 0.0f);
    }
    for (float& f : vertices) s->SerializaFloat(g, f);
    s->Serializa(g, nombre, sizeof nombre);
    if (s->HayError()) return 1;
    if (!g) {
        // The name has only now been read, so it is tested again before it is used as a string.
        if (!std::memchr(nombre, 0, sizeof nombre)) {
            s->MarcaError("an object graphic's name is not terminated");
            creado = 0;
            return 1;
        }
        // An object that was not created needs no animation, and its name is not looked up.
        if (creado && !CargaAnimacion()) {
            s->MarcaError("an object graphic's animation cannot be had");
            creado = 0;
            return 1;
        }
        // Needs the animation and the vertices already in place, because AplicaVolumen gives the
        // shape to the new scene object. Having no scene is not an error here.
        if (Reconstruye()) return s->MarcaError("an object graphic's scene object cannot be made"), 1;
    }
    // The flash comes last because a loaded one is tied to the scene object that Reconstruye has
    // just made.
    if (SerializaFlashOpcional(g, flash, s, objetoEscena, kParteFrame, kParteFlash)) {
        // A failed load leaves nothing in the scene.
        if (!g) Release();
        return 1;
    }
    return 0;
}

// Takes the animation only after the loaded sequence and frame have been checked against it, so a
// refused record leaves animacion null.
bool RepresentacionObjeto::CargaAnimacion() {
    AnimacionGRL* a = nombre[0] ? GetAnimaciones()->GetAnimacion(nombre) : nullptr;
    if (!a || secuencia < 0 || secuencia >= a->GetNumSecuencias()) return false;
    // A one-shot sequence may keep a frame advanced past its last; the part then shows frame 0.
    if (!(frame >= 0.0f) || !std::isfinite(frame)) return false;
    animacion = a;
    return true;
}
