// Facade paths: their steps and saved form.
#include "Juego/Caminos/RutaFachada.h"

#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/GeometriaPlano.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Far more facades than a mission holds.
constexpr int32_t kMaxPasos = 1 << 16;

void SerializaPuntoFachada(int grabar, float p[3], StreamGrabacion* s) {
    for (int i = 0; i < 3; i++) s->SerializaFloat(grabar, p[i]);
}

// Below this height a corner is never turned wide.
constexpr float kAlturaEsquina = 25.0f;
// 30 degrees as a binary angle: a corner sharper than this is turned from outside.
constexpr uint32_t kAnguloAgudo = 357913941u;
// On the scale of kAnguloAgudo, where 2^32 is a full turn, this is an eighth of a turn, 45
// degrees.
constexpr uint32_t kAnguloEsquinaInterior = 0x20000000u;
// How far out from the wall the corner points lie.
constexpr float kSeparacionEsquina = 12.0f;

// A facade without a map yields height 0, which FindConexionFachada then counts as low.
float AlturaFachada(const DescFachada* f) {
    float ancho = 0, alto = 0;
    if (f->GetMapa()) f->GetMapa()->GetLimites(ancho, alto);
    return alto;
}

Vertice2D SumaJunta(Vertice2D a, Vertice2D b) { return {a.x + b.x, a.y + b.y}; }
Vertice2D RestaJunta(Vertice2D a, Vertice2D b) { return {a.x - b.x, a.y - b.y}; }

// The unit base direction of the facade from one base end to the other.
void DireccionBase(const DescFachada* f, bool haciaIzq, float d[3]) {
    float izq[3], der[3];
    f->GetBase3D(izq, der);
    float l = 0;
    for (int k = 0; k < 3; k++) {
        d[k] = haciaIzq ? izq[k] - der[k] : der[k] - izq[k];
        l += d[k] * d[k];
    }
    // A base of zero length gives a zero direction instead of a division by zero; SacaDeFachada
    // then moves the point along the normal alone.
    l = std::sqrt(l);
    for (int k = 0; k < 3; k++) d[k] = l > 0 ? d[k] / l : 0;
}

// p moved out from the wall by the separation and along the direction by `avance`.
void SacaDeFachada(const DescFachada* f, float p[3], const float d[3], float avance) {
    // The push out from the wall takes the normal's x and y and leaves the height alone; height
    // changes just through the base direction.
    const float* n = f->GetNormalFrente();
    p[0] += kSeparacionEsquina * n[0] + avance * d[0];
    p[1] += kSeparacionEsquina * n[1] + avance * d[1];
    p[2] += avance * d[2];
}

} // namespace

// Both loops stop at the first match, so a neighbour present in both lists is reported as a right
// one. The two outputs may be null and are written just when a connection is found.
ConexionFachada* FindConexionFachada(DescFachada* desde, DescFachada* hasta, int32_t* lado, uint32_t* flags) {
    if (!desde || !hasta) return nullptr;
    ConexionFachada* c = nullptr;
    int32_t l = 1;
    for (int32_t i = 0; !c && i < desde->GetNumConexionesDer(); i++)
        if (desde->GetConexionDer(i)->idVecina == hasta->GetId()) c = desde->GetConexionDer(i);
    for (int32_t i = 0; !c && i < desde->GetNumConexionesIzq(); i++)
        if (desde->GetConexionIzq(i)->idVecina == hasta->GetId()) c = desde->GetConexionIzq(i), l = 0;
    if (!c) return nullptr;
    if (lado) *lado = l;
    // True when the angle falls more than 30 degrees short of a half turn: 135 degrees leaves 45
    // and passes, 160 leaves 20 and does not.
    const bool agudo = 0x80000000u - c->anguloEsquina > kAnguloAgudo;
    const bool bajas = AlturaFachada(desde) < kAlturaEsquina || AlturaFachada(hasta) < kAlturaEsquina;
    bool exterior;
    // The first matching case decides: a change of scenario makes the corner exterior whatever the
    // heights, then a low facade rules it out, and then the angle counts. An inner corner must
    // also exceed 45 degrees, so 100 degrees gives an exterior corner and 40 does not.
    if (desde->GetEscenario() != hasta->GetEscenario())
        exterior = true;
    else if (bajas)
        exterior = false;
    else if (c->esquinaInterior)
        exterior = c->anguloEsquina > kAnguloEsquinaInterior && agudo;
    else
        exterior = agudo;
    uint32_t f = exterior ? CONEXION_ESQUINA_EXTERIOR : 0;
    // What is left here is an inner corner of at most 45 degrees between facades that are high
    // enough: 40 degrees sets this flag, 160 sets neither.
    if (!exterior && c->esquinaInterior && !bajas && agudo) f |= CONEXION_ESQUINA_ABIERTA;
    if (flags) *flags = f;
    return c;
}

// Works in two passes, since the line's end can be placed only once the offsets of the whole chain
// are summed. The first pass lays the joints out in the start facade's frame, the second crosses
// them and carries the points back to 3D.
int32_t RutaFachada::CalculaPuntos() {
    const int32_t n = GetNumPasos();
    if (!listo || !inicio || !inicio->GetMapa()) return 1;
    for (const PasoFachada& p : pasos)
        if (!p.fachada || !p.fachada->GetMapa()) return 1;
    // The joints in the unfolded frame.
    std::vector<Vertice2D> juntas(size_t(n) * 2);
    Vertice2D desplazamiento;
    DescFachada* previa = inicio;
    for (int32_t b = 0; b < n; b++) {
        const ConexionFachada* c = FindConexionFachada(previa, pasos[size_t(b)].fachada, nullptr, nullptr);
        if (!c) return 1;
        // Joint ends come in the coordinates of the facade being left, so the offset is added
        // before it grows. With neighbour origins at x 10 and then 8, a second joint at x 8 lands
        // at 18.
        juntas[size_t(b) * 2] = SumaJunta(c->juntaInfPared, desplazamiento);
        juntas[size_t(b) * 2 + 1] = SumaJunta(c->juntaSupPared, desplazamiento);
        desplazamiento = SumaJunta(desplazamiento, c->origenVecina);
        previa = pasos[size_t(b)].fachada;
    }
    Vertice2D inicioLinea, fin;
    inicio->GetMapa()->GetDistanciaAltura(puntoInicio, inicioLinea);
    previa->GetMapa()->GetDistanciaAltura(puntoFin, fin);
    fin = SumaJunta(fin, desplazamiento);

    desplazamiento = {};
    previa = inicio;
    for (int32_t b = 0; b < n; b++) {
        PasoFachada& paso = pasos[size_t(b)];
        int32_t lado = 0;
        uint32_t flags = 0;
        const ConexionFachada* c = FindConexionFachada(previa, paso.fachada, &lado, &flags);
        if (!c) return 1;
        const Vertice2D j0 = juntas[size_t(b) * 2], j1 = juntas[size_t(b) * 2 + 1];
        const float a0[2] = {inicioLinea.x, inicioLinea.y}, a1[2] = {fin.x, fin.y};
        const float b0[2] = {j0.x, j0.y}, b1[2] = {j1.x, j1.y};
        float corte[2] = {}, t = 0, s = 0;
        Vertice2D cruce;
        if (IntersectaSegmentos(a0, a1, b0, b1, corte, &t, &s)) {
            cruce = {corte[0], corte[1]};
        } else if (t >= 0) {
            // The line misses the joint, so the crossing is held to one of its ends: an s of -0.3
            // gives the first end, 1.4 the second.
            cruce = s >= 0 ? j1 : j0;
        } else {
            // With t negative the heights decide. A joint end within the line's height range is
            // taken, the first before the second. For a line between 5 and 8, a joint from 1 to 4
            // gives its second end and one from 10 to 14 its first.
            const float bajo = std::min(inicioLinea.y, fin.y), alto = std::max(inicioLinea.y, fin.y);
            if (j0.y >= bajo && j0.y <= alto)
                cruce = j0;
            else if (j1.y >= bajo && j1.y <= alto)
                cruce = j1;
            else
                cruce = j1.y < bajo ? j1 : j0;
        }
        // The rest of the line starts from this crossing, so one held to a joint's end bends the
        // path for the following joints too.
        inicioLinea = cruce;
        // Back from the unfolded frame: x 18 with offset 10 is 8 on the facade being left, and
        // less a neighbour origin of 8 it is 0 on the next.
        const Vertice2D enPrevia = RestaJunta(cruce, desplazamiento);
        previa->GetMapa()->ProyectaEnBase(enPrevia, paso.salida);
        paso.fachada->GetMapa()->ProyectaEnBase(RestaJunta(enPrevia, c->origenVecina), paso.entrada);
        float dPrevia[3], dNueva[3];
        if (flags & CONEXION_ESQUINA_EXTERIOR) {
            // Just inside both facades' side edges.
            paso.esquinaExterior = 1;
            // Both directions point away from the shared corner: for a right-hand connection, left
            // on the old facade and right on the new one.
            DireccionBase(previa, lado == 1, dPrevia);
            DireccionBase(paso.fachada, lado != 1, dNueva);
            SacaDeFachada(previa, paso.salida, dPrevia, 1.0f);
            SacaDeFachada(paso.fachada, paso.entrada, dNueva, 1.0f);
        } else {
            paso.esquinaExterior = 0;
            const float avance = (flags & CONEXION_ESQUINA_ABIERTA) ? kSeparacionEsquina : 0.0f;
            DireccionBase(previa, false, dPrevia);
            DireccionBase(paso.fachada, true, dNueva);
            SacaDeFachada(previa, paso.salida, dPrevia, avance);
            SacaDeFachada(paso.fachada, paso.entrada, dNueva, avance);
        }
        desplazamiento = SumaJunta(desplazamiento, c->origenVecina);
        previa = paso.fachada;
    }
    return 0;
}

int32_t RutaFachada::Reset() {
    pasos.clear();
    inicio = nullptr;
    std::memset(puntoInicio, 0, sizeof puntoInicio);
    std::memset(puntoFin, 0, sizeof puntoFin);
    listo = 1;
    return 0;
}

// Existing steps are replaced, not kept, so their facades and points are lost. CalculaPuntos
// refuses the chain until the new steps have been given their facades.
int32_t RutaFachada::SetNumPasos(int32_t n) {
    if (!listo || n < 0 || n > kMaxPasos) return 1;
    pasos.assign(size_t(n), PasoFachada{});
    return 0;
}

DescFachada* RutaFachada::GetFachada(int32_t i) const {
    if (i == 0) return inicio;
    return i > 0 && i <= GetNumPasos() ? pasos[size_t(i - 1)].fachada : nullptr;
}

int32_t RutaFachada::GetEscenario() const { return inicio ? inicio->GetEscenario() : -1; }

int32_t RutaFachada::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A null message means the stream already carries its error. The steps go and listo drops on a
    // failed save as well as on a failed load.
    auto falla = [&](const char* mensaje) {
        if (mensaje) s->MarcaError(mensaje);
        pasos.clear();
        listo = 0;
        return 1;
    };
    s->SerializaUint8(grabar, listo);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && listo > 1) return falla("saved facade path: ready byte neither 0 nor 1");
    if (!listo) return 0;
    s->SerializaInt32(grabar, palabra);
    if (!grabar) inicio = nullptr;
    if (s->HayError() || SerializaRefFachada(grabar, inicio, s))
        return falla("saved facade path: start facade not found");
    SerializaPuntoFachada(grabar, puntoInicio, s);
    SerializaPuntoFachada(grabar, puntoFin, s);
    int32_t n = GetNumPasos();
    // Each step is at least its facade number and 28 bytes.
    if (!SerializaCuenta(grabar, s, n, 32, kMaxPasos)) return falla("saved facade path: step count out of range");
    uint32_t hay = pasos.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        if (hay > 1 || (hay == 0) != (n == 0))
            return falla("saved facade path: step presence does not match its count");
        pasos.assign(size_t(n), PasoFachada{});
    }
    for (PasoFachada& p : pasos) {
        if (SerializaRefFachada(grabar, p.fachada, s)) return falla("saved facade path: step facade not found");
        // Filler that rounds the corner byte up to four: with a four-byte facade number a step
        // takes 4 + 4 + 12 + 12 = 32 bytes, the minimum passed to SerializaCuenta.
        uint8_t relleno[3] = {};
        s->SerializaUint8(grabar, p.esquinaExterior);
        s->Serializa(grabar, relleno, 3);
        SerializaPuntoFachada(grabar, p.salida, s);
        SerializaPuntoFachada(grabar, p.entrada, s);
        if (s->HayError()) return falla(nullptr);
        if (!grabar && p.esquinaExterior > 1) return falla("saved facade path: corner byte neither 0 nor 1");
    }
    return s->HayError() ? falla(nullptr) : 0;
}
