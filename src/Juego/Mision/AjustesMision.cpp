// The mission's briefing settings.
#include "Juego/Mision/AjustesMision.h"

#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// The buffer holds kMaxNombreAjustes (259) characters plus the terminator, and a missing tag falls
// back to the empty text, which the rest of the class takes as no briefing.
std::string LeeNombre(const NodoMsb& n, const char* tag) {
    char b[kMaxNombreAjustes + 1];
    n.GetCadenaTag(tag, b, sizeof b, "");
    return b;
}

// A text block: absent when empty.
int SerializaNombre(int grabar, std::string& t, StreamGrabacion* s) {
    bool hay = !t.empty();
    return grabacion_mision::SerializaTexto(grabar, t, hay, s);
}

} // namespace

void AjustesMision::Init() {
    cargado = leido = lanzadoEnTick = false;
    inicial.clear();
    preview.clear();
    enlaces.clear();
    pendiente.clear();
}

// Free leaves the three flags alone, so after a Reset leido and lanzadoEnTick keep their values;
// Init is the one that clears them too.
int AjustesMision::Reset() {
    Free();
    cargado = true;
    return 0;
}

void AjustesMision::Free() {
    inicial.clear();
    preview.clear();
    enlaces.clear();
    pendiente.clear();
}

// The old texts and bindings go first, so a null node leaves the settings empty but still marked
// as read. A pending briefing is not touched here.
int AjustesMision::Load(const NodoMsb* nodo) {
    inicial.clear();
    preview.clear();
    enlaces.clear();
    if (nodo) {
        inicial = LeeNombre(*nodo, "INICIAL");
        preview = LeeNombre(*nodo, "PREVIEW");
        if (const NodoMsb* eventos = nodo->FindTag("EVENTOS")) {
            const int32_t n = eventos->GetNumElementos();
            // A negative count would turn into a huge size_t, so it reserves nothing, and the loop
            // below then does not run.
            enlaces.reserve(size_t(n > 0 ? n : 0));
            for (int32_t i = 0; i < n; i++) {
                const NodoMsb* e = eventos->GetElemento(i);
                Enlace enlace;
                if (e) {
                    // EV is read as at most four characters; fewer give no code and no briefing.
                    char ev[5];
                    e->GetCadenaTag("EV", ev, sizeof ev, "");
                    if (std::strlen(ev) == 4) {
                        // Going through uint8_t keeps characters from 0x80 up from spreading their
                        // sign into the higher bytes. "ABCD" gives 0x41424344.
                        enlace.codigo = int32_t((uint32_t(uint8_t(ev[0])) << 24) | (uint32_t(uint8_t(ev[1])) << 16) |
                                                (uint32_t(uint8_t(ev[2])) << 8) | uint32_t(uint8_t(ev[3])));
                        enlace.fichero = LeeNombre(*e, "BRI");
                    }
                }
                enlaces.push_back(std::move(enlace));
            }
        }
    }
    leido = true;
    return 0;
}

void AjustesMision::Pide(const char* fichero) {
    GetServiciosMision().PideBriefing(fichero);
    lanzadoEnTick = true;
}

// The first binding with the code decides, so a later one with the same code is never reached. A
// binding is spent by its first event even when it has no file or its briefing is dropped because
// another is pending.
void AjustesMision::OnEvento(int32_t codigo) {
    for (Enlace& e : enlaces) {
        if (e.codigo == 0 || e.codigo != codigo) continue; // a binding without a code never matches
        if (e.jugado) return;
        if (!e.fichero.empty()) {
            if (!GetServiciosMision().IsEstadoMensaje() && !lanzadoEnTick)
                Pide(e.fichero.c_str());
            else if (pendiente.empty())
                pendiente = e.fichero; // a second one arriving meanwhile is dropped
        }
        e.jugado = true;
        return;
    }
}

// If an event already started a briefing in this tick, lanzadoEnTick holds the pending one back
// here and is then cleared, so the next call can start it once no message shows.
void AjustesMision::LanzaPendiente() {
    if (!pendiente.empty() && !GetServiciosMision().IsEstadoMensaje() && !lanzadoEnTick) {
        const std::string f = std::move(pendiente);
        pendiente.clear();
        Pide(f.c_str());
    }
    lanzadoEnTick = false;
}

// Reading and writing share this one sequence, so the order of the calls is the saved format.
// Values pass through locals and reach the members only after the last error check, which leaves
// the object as it was when a load fails.
int AjustesMision::Serializa(int grabar, StreamGrabacion* s) {
    uint8_t c = cargado ? 1 : 0, l = leido ? 1 : 0;
    s->SerializaUint8(grabar, c);
    s->SerializaUint8(grabar, l);
    std::string ini = inicial, pre = preview;
    if (SerializaNombre(grabar, ini, s) || SerializaNombre(grabar, pre, s)) return 1;
    int32_t n = int32_t(enlaces.size());
    s->SerializaInt32(grabar, n);
    uint32_t hayTabla = n > 0 ? 1 : 0;
    s->SerializaUint32(grabar, hayTabla);
    if (s->HayError()) return 1;
    // Each binding takes at least 9 bytes (code, presence word, played).
    if (!grabar && hayTabla && (n < 0 || n > s->GetRestante() / 9)) {
        s->MarcaError("mission settings: binding count out of range");
        return 1;
    }
    std::vector<Enlace> leidos;
    // The presence word rules on loading: when it is 0 the table ends up empty whatever the count
    // says.
    if (hayTabla) {
        for (int32_t i = 0; i < n; i++) {
            // Saving works on a copy of the binding; loading starts from a default one that the
            // calls below fill in.
            Enlace e = grabar ? enlaces[size_t(i)] : Enlace{};
            s->SerializaInt32(grabar, e.codigo);
            if (SerializaNombre(grabar, e.fichero, s)) return 1;
            uint8_t j = e.jugado ? 1 : 0;
            s->SerializaUint8(grabar, j);
            if (s->HayError()) return 1;
            e.jugado = j != 0;
            if (!grabar) leidos.push_back(std::move(e));
        }
    }
    std::string pen = pendiente;
    if (SerializaNombre(grabar, pen, s)) return 1;
    uint8_t lanzado = lanzadoEnTick ? 1 : 0;
    s->SerializaUint8(grabar, lanzado);
    if (s->HayError()) return 1;
    if (!grabar) {
        cargado = c != 0;
        leido = l != 0;
        inicial = std::move(ini);
        preview = std::move(pre);
        enlaces = std::move(leidos);
        pendiente = std::move(pen);
        lanzadoEnTick = lanzado != 0;
    }
    return 0;
}
