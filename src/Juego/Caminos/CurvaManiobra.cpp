// Hermite curves of the manoeuvre graph: evaluation, length, nearest sample and advancing.
#include "Juego/Caminos/CurvaManiobra.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

float Distancia2(const float* a, const float* b) {
    float dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

} // namespace

// atan2 gives -pi to pi. The factor is 2^31 over pi as rounded to a float, so a quarter turn (0,
// 1) becomes 0x40000000. Negative angles go through int64_t first, because converting a negative
// double straight to uint32_t is undefined; the narrowing then wraps them, so (0, -1) becomes
// 0xC0000000.
uint32_t AnguloBinario(float x, float y) {
    double a = double(std::atan2(y, x)) * 683565256.5544953;
    return uint32_t(int64_t(a));
}

// Has to come before SetHermite, which derives the sample count from the density. The built flag
// is cleared too, so CalculaLongitud answers FLT_MAX until ends are given again.
int32_t CurvaManiobra::Reset(float d) {
    *this = CurvaManiobra();
    densidad = d;
    longitud = -1.0f;
    valida = 1;
    return 0;
}

void CurvaManiobra::SetHermite(const float* a, const float* b, const float* ta, const float* tb) {
    for (int i = 0; i < 2; i++) {
        p0[i] = a[i];
        p1[i] = b[i];
        t0[i] = ta[i];
        t1[i] = tb[i];
    }
    // Power form of the Hermite cubic, highest degree first. The four coefficients add up to q1,
    // so t = 1 lands on the end point, and the derivative there is m1.
    auto coef = [](float* c, float q0, float q1, float m0, float m1) {
        c[0] = 2 * q0 - 2 * q1 + m0 + m1;
        c[1] = 3 * q1 - 3 * q0 - 2 * m0 - m1;
        c[2] = m0;
        c[3] = q0;
    };
    coef(cx, p0[0], p1[0], t0[0], t1[0]);
    coef(cy, p0[1], p1[1], t0[1], t1[1]);
    const float n = GetCuerda() * densidad;
    // The count comes from the straight chord, not the arc: a chord of 10 at density 0.5 gives 5
    // samples, 0.2 apart. The bounds keep the conversion to int32_t defined; a NaN fails both
    // tests and gives 0 samples.
    numMuestras = (n >= 0 && n < 2147483520.0f) ? int32_t(n) : 0;
    pasoMuestra = numMuestras > 0 ? 1.0f / float(numMuestras) : 0.0f;
    construida = 1;
    longitud = -1.0f;
}

float CurvaManiobra::GetCuerda() const {
    float dx = p1[0] - p0[0], dy = p1[1] - p0[1];
    return std::sqrt(dx * dx + dy * dy);
}

void CurvaManiobra::Evalua(float t, float* punto, float* tangente) const {
    if (punto) {
        punto[0] = ((cx[0] * t + cx[1]) * t + cx[2]) * t + cx[3];
        punto[1] = ((cy[0] * t + cy[1]) * t + cy[2]) * t + cy[3];
    }
    if (tangente) {
        tangente[0] = (3 * cx[0] * t + 2 * cx[1]) * t + cx[2];
        tangente[1] = (3 * cy[0] * t + 2 * cy[1]) * t + cy[2];
    }
}

void CurvaManiobra::EvaluaPaso(int32_t i, float* punto, float* tangente) const {
    Evalua(float(i) * pasoMuestra, punto, tangente);
}

void CurvaManiobra::EvaluaExtendida(float t, const CurvaManiobra* siguiente, float* tSalida, bool* enSiguiente,
                                    bool* recortado, float* punto, float* tangente) const {
    bool sig = false, rec = false;
    if (t < 0 || t > 1) {
        if (siguiente) {
            const float exceso = t > 1 ? t - 1 : -t;
            // Works on copies because CalculaLongitud stores its result and both curves are const
            // here.
            CurvaManiobra a = *this, b = *siguiente;
            const float lb = b.CalculaLongitud(0.25f);
            // A step of 2 skips the sampling loop, so this is the plain chord, while the next
            // curve is measured in quarters. The excess is rescaled by the two lengths: t = 1.2
            // with lengths 10 and 5 gives 0.4 on the next curve. That value is not clamped to 1.
            const float la = a.CalculaLongitud(2.0f);
            t = lb > 0 ? exceso * la / lb : 1.0f;
            sig = true;
            siguiente->Evalua(t, punto, tangente);
        } else {
            t = t > 1 ? 1.0f : 0.0f;
            rec = true;
        }
    }
    if (!sig) Evalua(t, punto, tangente);
    if (tSalida) *tSalida = t;
    if (enSiguiente) *enSiguiente = sig;
    if (recortado) *recortado = rec;
}

// Adds up the straight pieces between samples, then the remaining piece to t = 1, so a step that
// does not divide 1 still reaches the end. One result is kept, for the last step used.
float CurvaManiobra::CalculaLongitud(float paso) {
    if (!construida || !(paso > 0)) return FLT_MAX;
    if (longitud >= 0 && pasoLongitud == paso) return longitud;
    float anterior[2] = {p0[0], p0[1]}, p[2];
    float total = 0;
    for (float t = paso; t <= 1; t += paso) {
        Evalua(t, p, nullptr);
        total += std::sqrt(Distancia2(p, anterior));
        anterior[0] = p[0];
        anterior[1] = p[1];
        if (t + paso == t) break; // no progress with a step below the float's resolution
    }
    Evalua(1, p, nullptr);
    total += std::sqrt(Distancia2(p, anterior));
    longitud = total;
    pasoLongitud = paso;
    return total;
}

float CurvaManiobra::DistanciaPunto(const float* punto, float* cercano, float* t, float paso) const {
    if (!punto || !(paso > 0)) return FLT_MAX;
    float mejor = FLT_MAX, mejorT = 0, mejorP[2] = {p0[0], p0[1]}, p[2];
    int32_t i = 0;
    // The parameter is rebuilt from the counter so that rounding does not pile up. The end is not
    // tried: a step of 0.25 tests 0, 0.25, 0.5 and 0.75.
    for (float s = 0; s < 1; s = float(++i) * paso) {
        Evalua(s, p, nullptr);
        float d = Distancia2(p, punto);
        if (d < mejor) {
            mejor = d;
            mejorT = s;
            mejorP[0] = p[0];
            mejorP[1] = p[1];
        }
    }
    if (cercano) {
        cercano[0] = mejorP[0];
        cercano[1] = mejorP[1];
    }
    if (t) *t = mejorT;
    return mejor;
}

float CurvaManiobra::AvanzaDistancia(float t, float r, CurvaManiobra* siguiente, bool* enSiguiente, bool* recortado) {
    if (enSiguiente) *enSiguiente = false;
    if (recortado) *recortado = false;
    if (!(t >= 0 && t <= 1) || !(r >= 0)) return t;
    float inicio[2];
    Evalua(t, inicio, nullptr);
    const float r2 = r * r;
    float s = 0.1f, inc = 0.1f, prueba = t;
    bool lejosAntes = false;
    for (int32_t i = 0; i < 4000; i++) {
        float p[2];
        bool sig = false, rec = false;
        EvaluaExtendida(t + s, siguiente, &prueba, &sig, &rec, p, nullptr);
        const float d2 = Distancia2(p, inicio);
        // The second case accepts the clamped end of the last curve when it is still nearer than
        // r, as there is nothing further to reach.
        if ((d2 <= r2 + 0.01f && d2 >= r2 - 0.01f) || (rec && d2 < r2)) {
            if (enSiguiente) *enSiguiente = sig;
            if (recortado) *recortado = rec;
            return prueba;
        }
        if (d2 > r2 + 0.01f) {
            inc *= 0.5f;
            s -= inc;
            lejosAntes = true;
        } else {
            // Falling short right after a step back halves the step again; the same step would
            // return to the point that was already too far.
            if (lejosAntes) inc *= 0.5f;
            s += inc;
            lejosAntes = false;
        }
    }
    return prueba;
}

float CurvaManiobra::AvanzaDistancia(float t, float r, bool* recortado) {
    return AvanzaDistancia(t, r, nullptr, nullptr, recortado);
}

// Measures straight from p0, not along the curve, and does not interpolate: the answer is a
// multiple of the step, or 1 when no sample is far enough.
float CurvaManiobra::ParametroADistancia(float r, float paso) const {
    if (!(r > 0) || !(paso > 0)) return 0;
    const float r2 = r * r;
    int32_t i = 0;
    for (float t = 0; t < 1; t = float(++i) * paso) {
        float p[2];
        Evalua(t, p, nullptr);
        if (Distancia2(p, p0) >= r2) return t;
    }
    return 1;
}
