// Facade paths: their steps and saved form.
#include "Juego/Caminos/RutaFachada.h"

#include "Juego/Geometria/DescFachada.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Far more facades than a mission holds.
constexpr int32_t kMaxPasos = 1 << 16;

void SerializaPuntoFachada(int grabar, float p[3], StreamGrabacion* s) {
    for (int i = 0; i < 3; i++) s->SerializaFloat(grabar, p[i]);
}

} // namespace

int32_t RutaFachada::Reset() {
    pasos.clear();
    inicio = nullptr;
    std::memset(puntoInicio, 0, sizeof puntoInicio);
    std::memset(puntoFin, 0, sizeof puntoFin);
    listo = 1;
    return 0;
}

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
