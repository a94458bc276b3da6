// The 2D graphic of world objects: the GRL animation player and the description reader.
#include "Juego/Animacion/RepresentacionObjeto.h"

#include "Juego/Animacion/AnimacionGRL.h"
#include "Juego/Animacion/GestorAnimacionesGRL.h"
#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstring>

namespace {

GestorAnimacionesGRL* g_Animaciones = nullptr;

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

int RepresentacionObjeto::Load(const NodoMsb* nodo, int32_t esc) {
    escenario = esc;
    nodo->GetCadenaTag("NOMBRE", nombre, sizeof(nombre), "");
    return 0;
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
    return 0;
}

int RepresentacionObjeto::InitPoligono(int32_t esc, const float* v, int32_t n, float h, const char* nombreAnim,
                                       int32_t f) {
    if (n < 0 || n > kMaxVertices || (n > 0 && !v)) return 1;
    if (InitCilindro(esc, 0.0f, h, nombreAnim, f)) return 1;
    esCilindro = 0;
    puntos.assign(v, v + 2 * n);
    numPuntos = n;
    return 0;
}

void RepresentacionObjeto::Release() {
    animacion = nullptr;
    animando = 0;
    secuencia = 0;
    frameActual = 0.0f;
}

void RepresentacionObjeto::SetPosFlags(const float p[3], const uint32_t* ang) {
    std::memcpy(pos, p, sizeof pos);
    if (ang) angulo = *ang;
}

void RepresentacionObjeto::SetFrameActual(float frame) {
    if (!(frame >= 0.0f) || frame >= float(GetNumFrames())) return;
    frameActual = frame;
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

void RepresentacionObjeto::Update(int32_t) {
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
    return 0;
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
