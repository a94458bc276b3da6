// The animator's bone queries: bone positions of a pose in model space and turned by the entity.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DefinicionAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"

#include <cmath>
#include <vector>

namespace {

// A bone the buffer cannot hold counts as unknown.
bool HuesoValido(int32_t i) { return i >= 0 && i < Animador::kMaxHuesos; }

} // namespace

// Collects the wanted bones in a mask so that the controller computes them in one call, then
// copies them out in the order asked; a repeated index gets the same position. An invalid index
// yields zeros and a result of 1. Without a controller it returns 0 and leaves out untouched.
int Animador::GetPosHuesosIndice(int32_t n, const int32_t* indices, float (*out)[3], int32_t secuencia, float tiempo,
                                 bool bucle) const {
    ControladorModelo* c = instancia ? instancia->GetControlador() : nullptr;
    if (!c || n <= 0 || !indices || !out) return 0;
    uint32_t mascara[2] = {};
    // One bit per bone: bone 37 sets bit 5 of word 1. Two words cover indices 0..63, so kMaxHuesos
    // must not exceed 64.
    for (int32_t i = 0; i < n; i++)
        if (HuesoValido(indices[i])) mascara[indices[i] >> 5] |= 1u << (indices[i] & 31);
    float huesos[kMaxHuesos][3] = {};
    c->CalculaHuesos(secuencia, tiempo, bucle, mascara, huesos, kMaxHuesos);
    int resultado = 0;
    for (int32_t i = 0; i < n; i++) {
        const bool valido = HuesoValido(indices[i]);
        for (int k = 0; k < 3; k++) out[i][k] = valido ? huesos[indices[i]][k] : 0.0f;
        if (!valido) resultado = 1;
    }
    return resultado;
}

int Animador::GetPosHuesos(int32_t n, const char* const* nombres, float (*out)[3], int32_t secuencia, float tiempo,
                           bool bucle) const {
    if (n <= 0 || !nombres) return 1;
    // Names that are not found stay -1, which HuesoValido rejects.
    std::vector<int32_t> indices(size_t(n), -1);
    for (int32_t i = 0; i < n; i++) indices[size_t(i)] = representacion ? representacion->FindNodo(nombres[i]) : -1;
    return GetPosHuesosIndice(n, indices.data(), out, secuencia, tiempo, bucle);
}

int Animador::GetPosicionNodos(int32_t n, const char* const* nombres, float (*out)[3], int32_t secuencia, float tiempo,
                               bool bucle) const {
    if (n <= 0 || !nombres || !out) return 1;
    int resultado = 0;
    for (int32_t i = 0; i < n; i++) {
        // Zeroed and checked beforehand, because the call below leaves out untouched and reports 0
        // when there is no controller.
        out[i][0] = out[i][1] = out[i][2] = 0.0f;
        if (!representacion || representacion->FindNodo(nombres[i]) < 0) resultado = 1;
    }
    if (GetPosHuesos(n, nombres, out, secuencia, tiempo, bucle)) resultado = 1;
    return resultado;
}

// Uses the current animation at the controller's present time. On failure the result is the
// origin, which only encontrado tells apart from a real bone there.
void Animador::GetPosHuesoIndice(int32_t indice, float (&out)[3], bool* encontrado) const {
    out[0] = out[1] = out[2] = 0.0f;
    if (encontrado) *encontrado = false;
    ControladorModelo* c = instancia ? instancia->GetControlador() : nullptr;
    if (!c || !animacionActual || animacionActual->animacion == -1 || !HuesoValido(indice)) return;
    float p[1][3] = {};
    if (GetPosHuesosIndice(1, &indice, p, animacionActual->animacion, c->GetTiempo(),
                           (animacionActual->flags & ANIM_CICLICA) != 0))
        return;
    for (int k = 0; k < 3; k++) out[k] = p[0][k];
    if (encontrado) *encontrado = true;
}

void Animador::GetPosHueso(const char* nombre, float (&out)[3], bool* encontrado) const {
    GetPosHuesoIndice(representacion ? representacion->FindNodo(nombre) : -1, out, encontrado);
}

// The offset is added before turning, so it is in the model's frame. Only the entity's angle is
// applied, not its position: at 0x40000000, a quarter turn, (10,0,5) becomes (0,10,5).
void Animador::GetPosHuesoMundoIndice(int32_t indice, const float* desplazamiento, float (&out)[3]) const {
    float p[3];
    GetPosHuesoIndice(indice, p, nullptr);
    if (desplazamiento)
        for (int k = 0; k < 3; k++) p[k] += desplazamiento[k];
    // A full turn is 2^32 angle units.
    const double a = double(angulo) * (6.283185307179586 / 4294967296.0);
    const double cs = std::cos(a), sn = std::sin(a);
    out[0] = float(p[0] * cs - p[1] * sn);
    out[1] = float(p[0] * sn + p[1] * cs);
    out[2] = p[2];
}

void Animador::GetPosHuesoMundo(const char* nombre, const float* desplazamiento, float (&out)[3]) const {
    GetPosHuesoMundoIndice(representacion ? representacion->FindNodo(nombre) : -1, desplazamiento, out);
}
