// The developer pages of the sound device, the stream and sound-data managers and the input
// devices read directly: text lines the overlays print.
#include "Sonido/DispositivoSonido.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/GestorDirectInput.h"
#include "Sonido/GestorSonidosStream.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Turns the state of the sound and input managers into text for on-screen pages. Each
// GetLineasEstado takes a snapshot and returns it as a fresh list of lines, while GetLineasTrazas
// also gives every line a position and reads the joystick as it runs. All of them format through
// FormatoPagina, whose attribute lets the compiler check the arguments against the format.
std::string FormatoPagina(const char* formato, ...) __attribute__((format(printf, 1, 2)));

std::string FormatoPagina(const char* formato, ...) {
    char t[256];
    va_list a;
    va_start(a, formato);
    // Text longer than 255 characters is cut, not overflowed, since vsnprintf is given the
    // buffer's size and terminates it.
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
    // Walks both lists with one body; the address of the list in hand later picks the "Static" or
    // "Stream" label. The estado buffer is refilled for each entry and copied into its line.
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
        // Idle channels print nothing, but the number shown is still the channel's index, so the
        // numbering can have gaps and the heading's count can exceed the lines below it.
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
    // Joined as strings instead of going through FormatoPagina, so long folder names are not cut
    // at its limit.
    l.push_back("Efectos: " + carpetaEfectos_ + "  Streams: " + carpetaStreams_);
    if (!lista) return l;
    for (const auto& cubeta : listas_)
        for (const auto& e : cubeta) {
            if (!e || e->numVariantes <= 0) continue;
            // The key packs four characters, the first in the highest byte: 0x41424344 prints as
            // "ABCD".
            const uint32_t k = uint32_t(e->clave);
            l.push_back(FormatoPagina("%c%c%c%c: %d variantes  %s", char(k >> 24), char(k >> 16), char(k >> 8), char(k),
                                      int(e->numVariantes), e->nombres.empty() ? "" : e->nombres[0].c_str()));
        }
    return l;
}

std::vector<LineaPaginaEntrada> GestorDirectInput::GetLineasTrazas() {
    std::vector<LineaPaginaEntrada> l;
    // Appends a line and returns a pointer to it for adjusting its colour. The pointer holds only
    // until the next call, because growing the vector may move its elements.
    const auto linea = [&l](int32_t x, int32_t y, std::string texto) {
        LineaPaginaEntrada e;
        e.x = x, e.y = y;
        e.texto = std::move(texto);
        l.push_back(std::move(e));
        return &l.back();
    };
    linea(0, 0, FormatoPagina("Trazas Joystick activadas. Joystick: \t099%s", GetNombreTipo(tipoJoystick_)));
    EstadoJoystickCrudo e;
    if (LeeJoystick(e) != 0) {
        LineaPaginaEntrada* error = linea(0, 20, "Error al leer Joystick. Mirar el glog");
        // Clearing green and blue leaves only the red component; nothing else is listed because e
        // holds no usable reading.
        error->g = error->b = 0;
        return l;
    }
    // The raw values: a centred hat reads -1.
    const auto h = [&e](int i) { return int32_t(e.hats[i]); };
    linea(0, 25,
          FormatoPagina("\t090POV 0:\t990 %d    \t090POV 1:\t990 %d    \t090POV 2:\t990 %d    \t090POV 3:\t990 %d",
                        h(0), h(1), h(2), h(3)));
    linea(0, 50, FormatoPagina("\t090SLIDER 0:\t990 %d   \t090SLIDER 1:\t990 %d", e.ejes[6], e.ejes[7]));
    linea(0, 75, FormatoPagina("\t090X:\t990 %d   \t090Y:\t990 %d   \t090Z:\t990 %d", e.ejes[0], e.ejes[1], e.ejes[2]));
    linea(0, 100,
          FormatoPagina("\t090RX:\t990 %d   \t090RY:\t990 %d   \t090RZ:\t990 %d", e.ejes[3], e.ejes[4], e.ejes[5]));
    linea(0, 125, "Botones activados:");
    int32_t x = 150, y = 125;
    // The bound is the array's size in bytes, so it equals the number of buttons only while each
    // takes one byte. The high bit of a byte marks a pressed button.
    for (int32_t b = 0; b < int32_t(sizeof e.botones); ++b) {
        if (!(e.botones[b] & 0x80)) continue;
        // The first row starts at 150 to leave room for its heading and holds 17 numbers, at 150
        // to 630. The next x, 660, is past 640, so the row restarts at 0 and 18 lower, at y 143.
        if (x > 640) {
            x = 0;
            y += 18;
        }
        LineaPaginaEntrada* n = linea(x, y, std::to_string(b));
        n->r = 0;
        x += 30;
    }
    return l;
}
