// The developer pages of the sound device, the stream and sound-data managers and the input
// devices read directly: text lines the overlays print.
#include "Sonido/DispositivoSonido.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/GestorDirectInput.h"
#include "Sonido/GestorSonidosStream.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string FormatoPagina(const char* formato, ...) __attribute__((format(printf, 1, 2)));

std::string FormatoPagina(const char* formato, ...) {
    char t[256];
    va_list a;
    va_start(a, formato);
    std::vsnprintf(t, sizeof t, formato, a);
    va_end(a);
    return t;
}

} // namespace

std::vector<std::string> DispositivoSonido::GetLineasEstado() const {
    std::vector<std::string> l;
    if (!inicializado_) {
        l.push_back("Dispositivo sonido: NO INICIALIZADO");
        return l;
    }
    l.push_back(FormatoPagina("Dispositivo sonido: %d Hz %d bits %d canales  Volumen %.2f", int(frecuencia_),
                              int(bits_), int(canales_), double(GetVolumen())));
    l.push_back(
        FormatoPagina("Buffers static: %d  stream: %d", int(buffersStatic_.size()), int(buffersStream_.size())));
    char estado[128];
    for (const auto* lista : {&buffersStatic_, &buffersStream_})
        for (const auto& b : *lista) {
            GetEstadoBuffer(estado, int32_t(sizeof estado), b.get());
            l.push_back(
                FormatoPagina("%s %d: %s", lista == &buffersStatic_ ? "Static" : "Stream", int(b->clave), estado));
        }
    return l;
}

std::vector<std::string> GestorSonidosStream::GetLineasEstado() const {
    std::vector<std::string> l;
    l.push_back(FormatoPagina("Streams: %d canales  lecturas %d  pausas %d", int(canales_.size()), int(lecturas_),
                              int(pilaPausas_.size())));
    for (size_t i = 0; i < canales_.size(); i++) {
        const CanalStream& c = canales_[i];
        if (!c.activo) continue;
        l.push_back(FormatoPagina("%d: %.35s %d/%d%s%s", int(i), c.nombre, int(c.leido), int(c.longitud),
                                  c.loop ? " LOOP" : "", c.pausado ? " PAUSA" : ""));
    }
    return l;
}

std::vector<std::string> GestorDatosSonido::GetLineasEstado(bool lista) const {
    std::vector<std::string> l;
    l.push_back(FormatoPagina("Sonidos cargados: %d  registrados: %d  en memoria: %d", int(numCargados_),
                              int(numRegistrados_), int(g_NumSonidosCargados)));
    l.push_back("Efectos: " + carpetaEfectos_ + "  Streams: " + carpetaStreams_);
    if (!lista) return l;
    for (const auto& cubeta : listas_)
        for (const auto& e : cubeta) {
            if (!e || e->numVariantes <= 0) continue;
            const uint32_t k = uint32_t(e->clave);
            l.push_back(FormatoPagina("%c%c%c%c: %d variantes  %s", char(k >> 24), char(k >> 16), char(k >> 8), char(k),
                                      int(e->numVariantes), e->nombres.empty() ? "" : e->nombres[0].c_str()));
        }
    return l;
}

std::vector<std::string> GestorDirectInput::GetLineasTrazas() const {
    std::vector<std::string> l;
    l.push_back(inicializado_ ? "DirectInput: INICIADO" : "DirectInput: NO INICIADO");
    if (tipoJoystick_ < 0)
        l.push_back("Joystick: NINGUNO");
    else
        l.push_back(FormatoPagina("Joystick: %s (%d)", GetNombreTipo(tipoJoystick_), tipoJoystick_));
    return l;
}
