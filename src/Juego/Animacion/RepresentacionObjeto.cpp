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
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

GestorAnimacionesGRL* g_Animaciones = nullptr;
int32_t g_SelloDibujo = -1;

// The scene object's parts.
constexpr int kParteFrame = 0;
constexpr int kParteFlash = 1;
constexpr int kParteIndicador = 2;
constexpr int kNumPartes = 3;
constexpr int32_t kListas = 5;

// Outside a mission (a world read alone, the data tools) the representations keep their own.
GestorAnimacionesGRL* GetAnimaciones() {
    if (g_Animaciones) return g_Animaciones;
    static GestorLibreriasGRL librerias;
    static GestorAnimacionesGRL propias(librerias);
    return &propias;
}

int32_t BitsFloat(float f) {
    int32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float FloatBits(int32_t b) {
    float f = 0.0f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

} // namespace

void SetAnimacionesRepresentacion(GestorAnimacionesGRL* a) { g_Animaciones = a; }
GestorAnimacionesGRL* GetAnimacionesRepresentacion() { return g_Animaciones; }
void SetSelloRepresentaciones(int32_t sello) { g_SelloDibujo = sello; }
int32_t GetSelloRepresentaciones() { return g_SelloDibujo; }

RepresentacionObjeto::RepresentacionObjeto() = default;

RepresentacionObjeto::~RepresentacionObjeto() { LiberaObjetoEscena(); }

int RepresentacionObjeto::CreaObjetoEscena(int32_t esc, int32_t modo, int32_t lista) {
    LiberaObjetoEscena();
    GEEscena* e = lista >= 0 && lista < kListas ? GetEscenaEscenario(esc) : nullptr;
    GEObjeto3D* o = e ? e->CreaObjeto(lista) : nullptr;
    if (!o) return 1;
    auto* parte = new (std::nothrow) GEObjetoEfecto();
    if (!parte || o->SetNumObjetos(kNumPartes) || parte->Init()) {
        delete parte;
        e->QuitaObjeto(o);
        return 1;
    }
    parte->modoDibujo = modo;
    o->SetObjeto(parte, kParteFrame);
    o->flags &= ~uint32_t(GEObjeto3D::FLAG_OCULTO);
    objetoEscena = o;
    parteAnimacion = parte;
    marcoEscena = lista;
    SetPosFlags(pos, &angulo);
    SetVisible(visible != 0);
    MuestraFrame();
    if (indicador) SetIndicador(indicador);
    return 0;
}

void RepresentacionObjeto::LiberaObjetoEscena() {
    // The flash hangs on the scene object: off before the object goes.
    flash.reset();
    if (objetoEscena)
        if (GEEscena* e = GetEscenaEscenario(escenario)) e->QuitaObjeto(objetoEscena);
    objetoEscena = nullptr;
    parteAnimacion = parteIndicador = nullptr;
    frameMostrado = -1;
    enEscenaActual = 0;
}

void RepresentacionObjeto::MuestraFrame() {
    SecuenciaGRL* s = GetSecuenciaActual();
    if (!parteAnimacion || !s) return;
    const int32_t f = frameActual >= 0.0f && frameActual < float(s->GetNumFrames()) ? int32_t(frameActual) : 0;
    const GEListaBitmaps* l = s->GetFrame(f);
    parteAnimacion->imagen = l && l->n > 0 && l->imagenes ? l->imagenes[0] : nullptr;
    frameMostrado = f;
}

int RepresentacionObjeto::Reconstruye() {
    if (objetoEscena || !animacion) return 0;
    if (!GetEscenaEscenario(escenario)) return 0;
    const int32_t lista = marcoEscena >= 0 && marcoEscena < kListas ? marcoEscena : 0;
    if (CreaObjetoEscena(escenario, flags, lista)) return 1;
    GEVolumenObjeto& v = objetoEscena->volumen;
    if (esCilindro || puntos.empty()) {
        v.SetCilindro(radio, altura);
    } else if (v.SetPoligono(int32_t(puntos.size() / 2), nullptr) == 0) {
        for (size_t i = 0; i < puntos.size() / 2; i++) v.vertices[i] = Vec2{puntos[2 * i], puntos[2 * i + 1]};
        v.SetAltura(altura);
    }
    return 0;
}

void RepresentacionObjeto::SetPos(const float p[3], int32_t esc) {
    CambiaEscenario(esc);
    SetPosFlags(p, nullptr);
}

void RepresentacionObjeto::CambiaEscenario(int32_t esc) {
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
    escenario = esc;
    Reconstruye();
}

void RepresentacionObjeto::SetVisible(bool v) {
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
        if (!e || e->AddObjeto(objetoEscena, unsigned(lista))) return;
    }
    marcoEscena = lista;
}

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
    if (tipo < 1 || tipo > 20) return 1;
    return SetIndicador(GetCodigoIconoCabeza(tipo));
}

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
    if (flash || !objetoEscena) return;
    flash.reset(new (std::nothrow) EfectoFlash);
    if (!flash) return;
    flash->Init();
    flash->SetObjeto(objetoEscena, kParteFrame, kParteFlash);
}

bool RepresentacionObjeto::ActualizaSubobjeto() {
    AddSubobjeto();
    return flash && flash->Update();
}

void RepresentacionObjeto::SetLuz2(int32_t modo, uint8_t valor) {
    if (flash) flash->Lanza(modo, valor);
}

void RepresentacionObjeto::ApagaLuz() { SetLuz2(EfectoFlash::NINGUNO, 0); }

void RepresentacionObjeto::SetLuz(uint8_t r, uint8_t g, uint8_t b) {
    if (flash) flash->SetColor(r, g, b);
}

int RepresentacionObjeto::Load(const NodoMsb* nodo, int32_t esc) {
    char ani[sizeof nombre] = {};
    if (!nodo->FindTag("ANI")) {
        // Stand-in for descriptions without an animation file: only the name is kept.
        escenario = esc;
        nodo->GetCadenaTag("NOMBRE", nombre, sizeof(nombre), "");
        return 0;
    }
    Clear();
    escenario = esc;
    nodo->GetCadenaTag("ANI", ani, sizeof ani, "");
    AnimacionGRL* a = ani[0] ? GetAnimaciones()->GetAnimacion(ani) : nullptr;
    if (!a || !LoadVolumen(nodo->FindTag("VOL"))) {
        Clear();
        return 1;
    }
    const int32_t modo = a->modoDibujo & 0xF;
    const std::vector<float> vertices = puntos;
    const int r = esCilindro ? InitCilindro(esc, radio, altura, ani, modo)
                             : InitPoligono(esc, vertices.data(), int32_t(vertices.size() / 2), altura, ani, modo);
    if (r) Clear();
    return r;
}

int RepresentacionObjeto::InitCilindro(int32_t esc, float r, float h, const char* nombreAnim, int32_t f) {
    Release();
    if (!nombreAnim || std::strlen(nombreAnim) >= sizeof nombre) return 1;
    AnimacionGRL* a = GetAnimaciones()->GetAnimacion(nombreAnim);
    if (!a || a->GetNumSecuencias() <= 0 || a->GetSecuencia(0)->GetNumFrames() <= 0) return 1;
    std::strncpy(nombre, nombreAnim, sizeof nombre - 1);
    animacion = a;
    escenario = esc;
    radio = r;
    altura = h;
    flags = f;
    secuencia = 0;
    frameActual = 0.0f;
    animando = 1;
    esCilindro = 1;
    puntos.clear();
    numPuntos = 0;
    const int32_t lista = (a->modoDibujo & AnimacionGRL::DIBUJO_BITMAPS_FONDO) ? 2 : 0;
    // Without a scene the player works alone and draws nothing.
    if (GetEscenaEscenario(esc)) {
        if (CreaObjetoEscena(esc, f, lista)) {
            Release();
            return 1;
        }
        objetoEscena->volumen.SetCilindro(r, h);
    }
    marcoEscena = lista;
    return 0;
}

int RepresentacionObjeto::InitPoligono(int32_t esc, const float* v, int32_t n, float h, const char* nombreAnim,
                                       int32_t f) {
    if (n < 0 || n > kMaxVertices || (n > 0 && !v)) return 1;
    if (InitCilindro(esc, 0.0f, h, nombreAnim, f)) return 1;
    esCilindro = 0;
    puntos.assign(v, v + 2 * n);
    numPuntos = n;
    if (objetoEscena && n > 0) {
        GEVolumenObjeto& vol = objetoEscena->volumen;
        if (vol.SetPoligono(n, nullptr)) {
            Release();
            return 1;
        }
        for (int32_t i = 0; i < n; i++) vol.vertices[i] = Vec2{v[2 * i], v[2 * i + 1]};
        vol.SetAltura(h);
    }
    return 0;
}

void RepresentacionObjeto::Clear() {
    Release();
    marcoEscena = escenario = numPuntos = 0;
    std::memset(pos, 0, sizeof pos);
    angulo = 0;
    std::memset(valores, 0, sizeof valores);
    visible = 1;
    construido = 0;
    indicador = 0;
    esCilindro = 0;
    puntos.clear();
    std::memset(nombre, 0, sizeof nombre);
    flags = 0;
    radio = altura = 0.0f;
}

void RepresentacionObjeto::Release() {
    LiberaObjetoEscena();
    animacion = nullptr;
    animando = 0;
    secuencia = 0;
    frameActual = 0.0f;
}

void RepresentacionObjeto::SetPosFlags(const float p[3], const uint32_t* ang) {
    std::memmove(pos, p, sizeof pos);
    if (ang) angulo = *ang;
    if (!objetoEscena) return;
    objetoEscena->posicionVolumen = objetoEscena->posicion = Vec3{pos[0], pos[1], pos[2]};
    objetoEscena->angulo = angulo;
}

void RepresentacionObjeto::SetFrameActual(float frame) {
    if (!(frame >= 0.0f) || frame >= float(GetNumFrames())) return;
    frameActual = frame;
    MuestraFrame();
}

int RepresentacionObjeto::SetSecuencia(const char* n, int32_t frame) {
    if (!animacion || !n) return 1;
    for (int32_t i = 0; i < animacion->GetNumSecuencias(); ++i) {
        SecuenciaGRL* s = animacion->GetSecuencia(i);
        if (!IgualTextoSinCaso(s->nombre, n)) continue;
        if (frame < 0 || frame >= s->GetNumFrames()) return 1;
        secuencia = i;
        frameActual = float(frame);
        animando = 1;
        MuestraFrame();
        return 0;
    }
    return 1;
}

SecuenciaGRL* RepresentacionObjeto::GetSecuenciaActual() const {
    if (!animacion || secuencia < 0 || secuencia >= animacion->GetNumSecuencias()) return nullptr;
    return animacion->GetSecuencia(secuencia);
}

int32_t RepresentacionObjeto::GetNumFrames() const {
    SecuenciaGRL* s = GetSecuenciaActual();
    return s ? s->GetNumFrames() : 0;
}

bool RepresentacionObjeto::IsSecuenciaCiclica() const {
    SecuenciaGRL* s = GetSecuenciaActual();
    return s && s->loop;
}

void RepresentacionObjeto::Update(int32_t modo) {
    enEscenaActual = objetoEscena && g_SelloDibujo != -1 && objetoEscena->sello == g_SelloDibujo ? 1 : 0;
    Avanza(modo);
    if (!enEscenaActual) return;
    if (int32_t(frameActual) != frameMostrado) MuestraFrame();
    ActualizaIndicador();
}

void RepresentacionObjeto::Avanza(int32_t) {
    SecuenciaGRL* s = GetSecuenciaActual();
    if (!s || !animando) return;
    const float n = float(s->GetNumFrames());
    if (n <= 0.0f) return;
    frameActual += animacion->velAvance;
    if (frameActual < n) return;
    if (s->loop) {
        frameActual = std::fmod(frameActual, n);
    } else {
        frameActual = n - 1.0f;
        animando = 0;
    }
}

void RepresentacionObjeto::GuardaEstado() {
    if (!animacion) return;
    valores[VALOR_RADIO] = BitsFloat(radio);
    valores[VALOR_ALTURA] = BitsFloat(altura);
    valores[VALOR_SECUENCIA] = secuencia;
    valores[VALOR_FRAME] = BitsFloat(frameActual);
    valores[VALOR_ANIMANDO] = animando;
    valores[VALOR_FLAGS] = flags;
    valores[VALOR_CON_ANIMACION] = 1;
}

int RepresentacionObjeto::RecuperaEstado() {
    LiberaObjetoEscena();
    animacion = nullptr;
    animando = 0;
    if (valores[VALOR_CON_ANIMACION] != 1) return 0;
    nombre[sizeof nombre - 1] = 0;
    AnimacionGRL* a = nombre[0] ? GetAnimaciones()->GetAnimacion(nombre) : nullptr;
    const int32_t sec = valores[VALOR_SECUENCIA];
    if (!a || sec < 0 || sec >= a->GetNumSecuencias()) return 1;
    const float frame = FloatBits(valores[VALOR_FRAME]);
    if (!(frame >= 0.0f) || frame >= float(a->GetSecuencia(sec)->GetNumFrames())) return 1;
    animacion = a;
    secuencia = sec;
    frameActual = frame;
    animando = valores[VALOR_ANIMANDO] ? 1 : 0;
    flags = valores[VALOR_FLAGS];
    radio = FloatBits(valores[VALOR_RADIO]);
    altura = FloatBits(valores[VALOR_ALTURA]);
    esCilindro = puntos.empty() ? 1 : 0;
    return Reconstruye();
}

int RepresentacionObjeto::AvanzaFrame(float& frame, float paso, int32_t n, bool ciclica) {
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
    return AvanzaFrame(frameActual, paso == 0.0f ? animacion->velAvance : paso, s->GetNumFrames(), s->loop != 0);
}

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
        puntos.clear();
        numPuntos = 0;
        return 1;
    }
    if (std::strcmp(tipo, "Poligono") != 0) return 0;
    const NodoMsb* v = p->FindTag("VERTICES");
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
    puntos.swap(nuevos);
    numPuntos = int32_t(puntos.size() / 2);
    return 1;
}
