// The graphic object: its scene objects, model, volume and saved form.
#include "Juego/Animacion/ObjetoGrafico.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEBibliotecaModelos.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/RutasInstalacion.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// The scene object's parts: the model's render object, and the light effect's picture.
constexpr int32_t kParteModelo = 0;
// CreaConDibujable is given 2 parts for the model's object, which leaves this one free for the
// effect, and 1 part for the shadow's.
constexpr int32_t kParteEfecto = 1;

// A saved name must end inside its field.
bool Terminado(const char* texto, size_t tamano) { return std::memchr(texto, 0, tamano) != nullptr; }

// Model names stay inside the data folder: no "..", no drive, not rooted.
bool NombreModeloSeguro(const char* nombre) { return NombreRelativoSeguro(nombre, SIZE_MAX); }

// The cast relies on part 0 holding what CreaConDibujable put there; a null scene object gives a
// null result, which the callers test.
GEObjetoAnimCache* Dibujable(GEObjeto3D* o) { return o ? static_cast<GEObjetoAnimCache*>(o->GetObjeto(0)) : nullptr; }

// A scene object with one render object as part 0 and n parts in all; null when it cannot be had.
GEObjeto3D* CreaConDibujable(GEEscena& e, int32_t lista, uint32_t partes) {
    // Until SetObjeto the render object belongs to this function, so a failure deletes it and
    // takes the empty scene object out again. The parts are sized before part 0 is filled, and the
    // hidden flag is cleared last, once there is something to draw.
    GEObjeto3D* o = e.CreaObjeto(lista);
    if (!o) return nullptr;
    auto* d = new (std::nothrow) GEObjetoAnimCache();
    if (!d || o->SetNumObjetos(partes) || d->Init()) {
        delete d;
        e.QuitaObjeto(o);
        return nullptr;
    }
    o->SetObjeto(d, 0);
    o->flags &= ~uint32_t(GEObjeto3D::FLAG_OCULTO);
    return o;
}

} // namespace

// Constructor and destructor stand in the source because the header only forward-declares the
// types its unique_ptr members must be able to destroy.
ObjetoGrafico::ObjetoGrafico() = default;

ObjetoGrafico::~ObjetoGrafico() { Release(); }

// Looked up on each call from the stored index, so no scene pointer is kept. Null covers no world,
// an index outside it (such as the -1 of a cleared object) and a scenario without a scene.
GEEscena* ObjetoGrafico::GetEscena() const {
    if (!g_Mundo || escenario < 0 || escenario >= g_Mundo->GetNumEscenarios()) return nullptr;
    Escenario* e = g_Mundo->GetEscenario(escenario);
    return e ? e->escena.get() : nullptr;
}

int ObjetoGrafico::Crea(int32_t esc, const char* fichero, int32_t modo, const char* animacion, int32_t lista) {
    // Runs before the arguments are checked, so a refused call also leaves the object empty. It
    // zeroes nombre and secuencia too: the arguments must not point into this object's own fields.
    Libera();
    // The longest name accepted has 62 characters: a save writes 63 bytes, and a load wants the
    // terminating zero among them.
    if (!fichero || !fichero[0] || std::strlen(fichero) >= kLargoNombre || !NombreModeloSeguro(fichero)) return 1;
    if (modo < SOMBRA_NORMAL || modo > SIN_SOMBRA || lista < 0 || lista > 4) return 1;
    std::strncpy(nombre, fichero, sizeof nombre - 1);
    std::strncpy(secuencia, animacion ? animacion : "", kLargoSecuencia - 1);
    escenario = esc;
    modoSombra = modo;
    tipoLista = lista;
    if (Construye()) {
        Libera();
        return 1;
    }
    return 0;
}

int ObjetoGrafico::Construye() {
    GEEscena* e = GetEscena();
    // Set before the scene is looked for: without a scene the object counts as built and 0 is
    // returned, with objeto and modelo left null.
    creado = 1;
    if (!e) return 0;
    GEBibliotecaModelos* b = g_Mundo->GetBibliotecaModelos();
    std::unique_ptr<GEAnimacion3d> m(b ? b->GetAnimacion(nombre) : nullptr);
    // The library hands out a missing file's entry too.
    if (m && (!m->modelo || !m->modelo->IsCargado())) m.reset();
    if (!m || !(objeto = CreaConDibujable(*e, tipoLista, 2))) {
        Release();
        return 1;
    }
    modelo = std::move(m);
    // The model draws no shadow of its own.
    if (modoSombra != SOMBRA_NORMAL) modelo->params.filaSombra = -1;
    if (modoSombra == SOMBRA_SEPARADA) {
        poseSombra.reset(new (std::nothrow) GEAnimacion3d);
        if (!poseSombra || !(objetoSombra = CreaConDibujable(*e, tipoLista, 1))) {
            Release();
            return 1;
        }
        objetoSombra->volumen.SetCilindro(kRadioSombra, 0.0f);
    }
    // The rest hands the stored fields to the new objects. The setters get their own values back,
    // so the fields stay as they are, whether they come from Crea or from a load. The stored frame
    // is not applied here; Serializa does that afterwards.
    ReproduceAnimacion();
    SetPos(pos[0], pos[1], pos[2]);
    if (objetoSombra) SetPosSombra(posSombra[0], posSombra[1], posSombra[2]);
    SetAngulo(angulo);
    SetLuces(luces);
    if (AplicaVolumen()) {
        Release();
        return 1;
    }
    // Last, because the shadow's pose is a copy and has to be taken after the animation has been
    // started.
    EntregaPose();
    return 0;
}

void ObjetoGrafico::ReproduceAnimacion() {
    enBucle = secuencia[0] ? 1 : 0;
    if (!modelo) return;
    if (enBucle)
        modelo->SetAnimacionPorNombre(secuencia, -1.0f, true);
    else
        modelo->SetAnimacion(0, -1.0f, true);
}

void ObjetoGrafico::Release() {
    // The effect's picture hangs on the scene object: off before the object goes.
    efecto.reset();
    if (objeto || objetoSombra) {
        // Needs escenario as it was when the object was built; Libera and a load therefore call
        // Release before they change that field.
        if (GEEscena* e = GetEscena()) {
            e->QuitaObjeto(objetoSombra);
            e->QuitaObjeto(objeto);
        }
    }
    objeto = objetoSombra = nullptr;
    // The poses go after the scene objects, whose render objects were given raw pointers to them.
    // The other fields stay, so the object can be built again from them.
    modelo.reset();
    poseSombra.reset();
    creado = 0;
}

void ObjetoGrafico::Libera() {
    Release();
    std::memset(nombre, 0, sizeof nombre);
    std::memset(secuencia, 0, sizeof secuencia);
    escenario = -1;
    modoSombra = 0;
    radio = altura = 0;
    std::memset(pos, 0, sizeof pos);
    std::memset(posSombra, 0, sizeof posSombra);
    angulo = 0;
    frame = 0.0f;
    avances = 0;
    luces = 0;
    tipoLista = 0;
    esCilindro = esPoligono = 0;
    numPuntos = 0;
    puntos.clear();
    selloDibujo = -1;
}

// To be called after each change to the model: the shadow draws a copy, which would otherwise stay
// at the earlier pose.
void ObjetoGrafico::EntregaPose() {
    if (GEObjetoAnimCache* d = Dibujable(objeto)) d->SetModelo(modelo.get());
    GEObjetoAnimCache* s = Dibujable(objetoSombra);
    if (!s || !modelo || !poseSombra) return;
    // The shadow draws its own copy, without the blend.
    *poseSombra = *modelo;
    poseSombra->pesoMezcla = 0.0f;
    poseSombra->params.peso = 0.0f;
    s->SetModelo(poseSombra.get());
}

void ObjetoGrafico::Actualiza() {
    avances++;
    if (!modelo) return;
    // At its end the channel's end handling runs first.
    const GECanalAnimacion3d& c = modelo->canal1;
    // Wrapping by hand is for a named animation that has frames and runs forwards; otherwise
    // AvanzaDelta alone moves the time.
    const bool vuelta = enBucle && c.entrada && c.entrada->numFrames > 0 && !c.IsAtras();
    if (!vuelta && TestSubobjeto()) modelo->AvanzaDelta(0.0f);
    // c is a reference into the model, so this is the frame after any end handling above, and
    // before this tick's advance.
    frame = c.frame;
    EntregaPose();
    // A looping play goes from the last frame back to the first.
    const float n = vuelta ? float(c.entrada->numFrames) : 0.0f;
    // With 10 frames, frame 9 gives 10, which wraps to 0, and 9.5 gives 10.5, which wraps to 0.5.
    // When vuelta is false n is 0, but the test stops before fmod could divide by it.
    if (vuelta && c.frame + 1.0f >= n)
        modelo->Avanza(std::fmod(c.frame + 1.0f, n));
    else
        modelo->AvanzaDelta(1.0f);
}

void ObjetoGrafico::SetPos(float x, float y, float z) {
    pos[0] = x, pos[1] = y, pos[2] = z;
    if (objeto) objeto->posicionVolumen = objeto->posicion = Vec3{x, y, z};
}

void ObjetoGrafico::SetPosSombra(float x, float y, float z) {
    if (modoSombra != SOMBRA_SEPARADA) return;
    posSombra[0] = x, posSombra[1] = y, posSombra[2] = z;
    if (objetoSombra) objetoSombra->posicionVolumen = objetoSombra->posicion = Vec3{x, y, z};
}

void ObjetoGrafico::SetAngulo(uint32_t a) {
    angulo = a;
    if (objeto) objeto->angulo = a;
    if (objetoSombra) objetoSombra->angulo = a;
}

uint32_t ObjetoGrafico::GetAngulo() const { return objeto ? objeto->angulo : angulo; }

void ObjetoGrafico::SetLuces(uint8_t l) {
    luces = l;
    if (objeto)
        for (uint32_t& v : objeto->lucesVista) v = l;
}

void ObjetoGrafico::SetAnimacion(const char* s) {
    // Clearing the whole field first keeps the tail of a longer old name out of the save and
    // leaves a zero after a name cut to 59 characters. For that reason s must not point into
    // secuencia.
    std::memset(secuencia, 0, sizeof secuencia);
    std::strncpy(secuencia, s ? s : "", kLargoSecuencia - 1);
    ReproduceAnimacion();
    if (modelo) EntregaPose();
}

void ObjetoGrafico::SetModo() {
    if (!creado || efecto) return;
    efecto.reset(new (std::nothrow) EfectoFlash);
    if (!efecto) return;
    efecto->Init();
    efecto->SetObjeto(objeto, kParteModelo, kParteEfecto);
}

bool ObjetoGrafico::CreaSubobjeto() {
    // Does nothing when the effect exists, so this can be called on every tick; on an object not
    // built there is no effect and the result is false.
    SetModo();
    return efecto && efecto->Update();
}

void ObjetoGrafico::SetLuz2(int32_t tipo, uint8_t valor) {
    if (efecto) efecto->Lanza(tipo, valor);
}

void ObjetoGrafico::ApagaLuz() { SetLuz2(EfectoFlash::NINGUNO, 0); }

void ObjetoGrafico::SetLuz(uint8_t r, uint8_t g, uint8_t b) {
    if (efecto) efecto->SetColor(r, g, b);
}

void ObjetoGrafico::SetSecuencia(float i) {
    if (!modelo) {
        frame = i;
        return;
    }
    modelo->Avanza(i);
    // Read back from the channel instead of copied from i, so the field holds what Avanza left
    // there.
    frame = modelo->canal1.frame;
    EntregaPose();
}

void ObjetoGrafico::SetFrame(int32_t tipo) {
    if (tipo == tipoLista || tipo < 0 || tipo > 4) return;
    if (GEEscena* e = GetEscena()) {
        if (objeto) e->AddObjeto(objeto, unsigned(tipo));
        if (objetoSombra) e->AddObjeto(objetoSombra, unsigned(tipo));
    }
    // Stored without a scene too, so that a later build or save uses the new list.
    tipoLista = tipo;
}

bool ObjetoGrafico::TestSubobjeto() const {
    const EntradaAnimacion* e = modelo ? modelo->canal1.entrada : nullptr;
    if (!e || e->numFrames == 0) return true;
    const float f = modelo->canal1.frame;
    // With 10 frames, a forward play is at its end from frame 9 on, and a backward one anywhere
    // below frame 1, so 0.5 already counts.
    if (modelo->canal1.IsAtras()) return !(f >= 1.0f);
    return f >= float(e->numFrames - 1);
}

int ObjetoGrafico::AplicaVolumen() {
    // Without a scene object the volume waits in the fields, and Construye applies it later.
    if (!objeto) return 0;
    if (esPoligono && numPuntos > 0 && puntos.size() == size_t(numPuntos) * 2) {
        GEVolumenObjeto& v = objeto->volumen;
        // Called without points to set the vertex count; the vertices are then filled from the
        // flat pairs, where point 2 comes from elements 4 and 5.
        if (v.SetPoligono(numPuntos, nullptr)) return 1;
        for (int32_t i = 0; i < numPuntos; i++) v.vertices[i] = Vec2{puntos[size_t(2 * i)], puntos[size_t(2 * i + 1)]};
        v.SetAltura(float(altura));
    } else if (esCilindro) {
        objeto->volumen.SetCilindro(float(radio), float(altura));
    }
    return 0;
}

int ObjetoGrafico::SetCilindro(int32_t r, int32_t h) {
    radio = r;
    altura = h;
    esCilindro = 1;
    esPoligono = 0;
    // Leftover points would be saved, and a load that finds points makes a polygon instead of the
    // cylinder.
    puntos.clear();
    numPuntos = 0;
    return AplicaVolumen();
}

int ObjetoGrafico::SetPoligono(int32_t n, const float* xy, int32_t h) {
    if (!xy || n <= 0 || n > kMaxPuntos) return 1;
    std::vector<float> viejos;
    // The swap keeps the old buffer alive, for the rollback and also for a caller whose xy points
    // into puntos.
    viejos.swap(puntos);
    const int32_t viejoN = numPuntos, viejaAltura = altura;
    const uint8_t viejoC = esCilindro, viejoP = esPoligono;
    puntos.assign(xy, xy + 2 * n);
    numPuntos = n;
    altura = h;
    esPoligono = 1;
    esCilindro = 0;
    if (AplicaVolumen() == 0) return 0;
    // radio was not touched, so the fields again describe the former volume, cylinder or polygon,
    // and the second AplicaVolumen gives it back to the scene object.
    puntos.swap(viejos);
    numPuntos = viejoN, altura = viejaAltura, esCilindro = viejoC, esPoligono = viejoP;
    AplicaVolumen();
    return 1;
}

int ObjetoGrafico::SerializaCampos(int g, StreamGrabacion* s) {
    // Must come before the fields are read, since removing the scene objects needs the old
    // escenario. It also leaves creado at 0 if the read fails.
    if (!g) Release();
    uint8_t cabeza[4] = {creado, 0, 0, 0};
    s->Serializa(g, cabeza, 4);
    s->SerializaInt32(g, tipoLista);
    s->SerializaInt32(g, modoSombra);
    s->SerializaUint8(g, luces);
    // The in-memory fields are longer than the saved ones; what lies beyond stays zero.
    if (!g) std::memset(nombre, 0, sizeof nombre), std::memset(secuencia, 0, sizeof secuencia);
    s->Serializa(g, nombre, kLargoNombre);
    for (float& f : pos) s->SerializaFloat(g, f);
    for (float& f : posSombra) s->SerializaFloat(g, f);
    s->SerializaUint32(g, angulo);
    s->Serializa(g, secuencia, kLargoSecuencia);
    s->SerializaInt32(g, escenario);
    uint8_t volumen[4] = {esCilindro, esPoligono, 0, 0};
    s->Serializa(g, volumen, 4);
    s->SerializaInt32(g, altura);
    s->SerializaInt32(g, radio);
    // The frame the animation stands at: an update gives the pose of the frame before it advances.
    float f = g && modelo ? modelo->canal1.frame : frame;
    s->SerializaFloat(g, f);
    if (!g) frame = f;
    s->SerializaInt32(g, numPuntos);
    if (s->HayError()) return 1;
    if (!g) {
        creado = cabeza[0] ? 1 : 0;
        esCilindro = volumen[0] ? 1 : 0;
        esPoligono = volumen[1] ? 1 : 0;
        puntos.clear();
        selloDibujo = -1;
        const char* fallo = nullptr;
        // The first failing test gives the message. The scenario is tested for a built object in a
        // world that has scenarios; -1 passes and simply finds no scene.
        if (!Terminado(nombre, size_t(kLargoNombre)) || !Terminado(secuencia, size_t(kLargoSecuencia)))
            fallo = "a graphic object's name is not terminated";
        else if (!NombreModeloSeguro(nombre))
            fallo = "a graphic object's model name leaves the data folder";
        else if (tipoLista < 0 || tipoLista > 4)
            fallo = "a graphic object's scene list is out of range";
        else if (modoSombra < SOMBRA_NORMAL || modoSombra > SIN_SOMBRA)
            fallo = "a graphic object's draw mode is unknown";
        else if (creado && g_Mundo && g_Mundo->GetNumEscenarios() > 0 &&
                 (escenario < -1 || escenario >= g_Mundo->GetNumEscenarios()))
            fallo = "a graphic object's scenario is beyond the world";
        else if (numPuntos < 0 || numPuntos > kMaxPuntos)
            fallo = "a graphic object's point count is out of range";
        if (fallo) {
            // Both are cleared so that nothing is built or read from the refused values.
            creado = 0;
            numPuntos = 0;
            s->MarcaError(fallo);
            return 1;
        }
    }
    return 0;
}

// Follows SerializaCampos in both directions: the number of points read here comes from that
// block.
int ObjetoGrafico::Serializa(int g, StreamGrabacion* s) {
    if (!g) {
        // Each point takes 8 bytes; the count was checked against its limit with the block.
        if (numPuntos < 0 || numPuntos > kMaxPuntos || int64_t(numPuntos) * 8 > s->GetRestante()) {
            s->MarcaError("a graphic object's points run past the save");
            numPuntos = 0;
            creado = 0;
            return 1;
        }
        puntos.assign(size_t(numPuntos) * 2, 0.0f);
    } else if (puntos.size() != size_t(numPuntos) * 2) {
        // The block carries numPuntos, so writing a different number of points would shift
        // everything a load reads after them.
        return 1;
    }
    for (float& f : puntos) s->SerializaFloat(g, f);
    if (g) return SerializaEfecto(g, s);
    if (s->HayError()) {
        creado = 0;
        return 1;
    }
    if (creado && !nombre[0]) {
        creado = 0;
        return 1;
    }
    // Points make the polygon; without them the saved cylinder (if any) stands.
    if (numPuntos > 0)
        esPoligono = 1, esCilindro = 0;
    else
        esPoligono = 0;
    if (creado) {
        // Construye starts the animation afresh, so the saved frame is put back after it; without
        // a model SetSecuencia just stores it.
        const float guardado = frame;
        if (Construye()) {
            s->MarcaError("a graphic object's model cannot be loaded");
            return 1;
        }
        SetSecuencia(guardado);
    }
    // The effect hangs on the rebuilt scene object.
    if (SerializaEfecto(g, s)) {
        Release();
        return 1;
    }
    return 0;
}

int ObjetoGrafico::SerializaEfecto(int g, StreamGrabacion* s) {
    return SerializaFlashOpcional(g, efecto, s, objeto, kParteModelo, kParteEfecto);
}
