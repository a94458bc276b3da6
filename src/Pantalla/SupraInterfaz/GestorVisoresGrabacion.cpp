// The viewer manager's part of the saved game ("GVVI"): its switches, the six viewers and the
// dramatic viewer, each announced by a presence word, and the drama manager's part inside it.
#include "Juego/Animacion/GestorCursoresMundo.h"
#include "Pantalla/SupraInterfaz/GestorDrama.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes or reads the manager's state through one stream routine whose grabar flag picks the
// direction, so both directions share a single field order. Serializa drives it: a byte says
// whether there is anything to keep, then come the mark, the layout values, six presence words,
// the bodies of the present viewers, the dramatic viewer and the drama manager. When reading, the
// old state is released first and the objects are made as their presence words ask. A read that
// fails midway releases what it had made.
bool SerializaPresencia(int grabar, StreamGrabacion* s, bool presente) {
    uint32_t w = presente ? 1 : 0;
    s->SerializaUint32(grabar, w);
    return w != 0;
}

// A four-character mark: written, or read and compared.
bool SerializaMarca(int grabar, StreamGrabacion* s, const char* marca) {
    // The mark is copied into a local buffer because the stream call works both ways: it writes
    // these four bytes, or overwrites them with what it read.
    char leida[4];
    std::memcpy(leida, marca, 4);
    s->Serializa(grabar, leida, 4);
    if (s->HayError()) return false;
    if (!grabar && std::memcmp(leida, marca, 4) != 0) {
        s->MarcaError("viewer part: mark not found");
        return false;
    }
    return true;
}

} // namespace

void GestorVisores::SiguienteIdTrasVisores() const {
    // With no viewers at all, -1 is passed on.
    int32_t ultimoId = -1;
    for (const std::unique_ptr<Visor>& v : visores)
        if (v) ultimoId = std::max(ultimoId, v->id);
    if (dramatico) ultimoId = std::max(ultimoId, dramatico->id);
    Visor::SiguienteIdTras(ultimoId);
}

int GestorVisores::SerializaDrama(int grabar, StreamGrabacion* s) {
    if (!SerializaPresencia(grabar, s, drama != nullptr)) {
        // A stored absence also removes a drama manager that already exists, so that memory
        // matches the stream.
        if (!grabar) drama.reset();
        return s->HayError() ? 1 : 0;
    }
    if (!grabar) drama = std::make_unique<GestorDrama>(this);
    return drama->Serializa(grabar, s);
}

int GestorVisores::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        Libera();
        Reset();
    }
    // A copy is used so that reading leaves cargado alone until the viewers are complete. A stored
    // 0 ends the part here with success.
    uint8_t hay = cargado;
    s->SerializaUint8(grabar, hay);
    if (s->HayError()) return 1;
    if (!hay) return 0;
    if (!SerializaMarca(grabar, s, "GVVI")) return 1;
    s->SerializaUint8(grabar, scrollBordes);
    s->SerializaInt32(grabar, numMostrados);
    s->SerializaInt32(grabar, layout);
    bool ok = !s->HayError();
    // Checked before the values are used: numMostrados decides below which viewers are shown.
    if (ok && !grabar && (numMostrados < 0 || numMostrados > kNumVisores || layout < 0 || layout >= kNumLayouts)) {
        s->MarcaError("viewer part: layout out of range");
        ok = false;
    }
    bool presentes[kNumVisores] = {};
    // The six presence words come before the first viewer body, so they are kept in an array until
    // the second loop.
    for (int32_t i = 0; ok && i < kNumVisores; ++i) presentes[i] = SerializaPresencia(grabar, s, visores[i] != nullptr);
    for (int32_t i = 0; ok && i < kNumVisores; ++i) {
        if (!presentes[i] || s->HayError()) continue;
        if (!grabar) visores[i] = std::make_unique<Visor>();
        if (visores[i]->Serializa(grabar, s, this) != 0) ok = false;
    }
    if (ok && SerializaPresencia(grabar, s, dramatico != nullptr)) {
        if (!grabar) dramatico = std::make_unique<Visor>();
        if (dramatico->Serializa(grabar, s, this) != 0) ok = false;
    }
    if (ok) {
        s->SerializaUint8(grabar, dramaticaMostrada);
        s->SerializaUint8(grabar, ajustePixel);
        s->SerializaUint8(grabar, bordesBloqueados);
        ok = !s->HayError();
    }
    if (ok && !grabar) {
        for (int32_t i = 0; i < kNumVisores; ++i) {
            Muestra(visores[i].get(), i < numMostrados);
            if (visores[i]) visores[i]->orden = i;
        }
        // The viewers made on the way (the screen's own, then these) took ids of their own.
        SiguienteIdTrasVisores();
        if (dramaticaMostrada && dramatico) Muestra(dramatico.get(), true);
        cargado = 1;
        camarasCargadas = 1;
        LeePresetMision(presetMision, hayPresetMision);
        presetMisionLeido = true;
        // Cleared first, so that SetVisorPrincipal starts without a previous main viewer.
        principal = nullptr;
        SetVisorPrincipal(visores[0].get());
        cursorMundo = std::make_unique<GestorCursoresMundo>();
        cursorMundo->Load();
    }
    if (ok && SerializaDrama(grabar, s) != 0) ok = false;
    if (ok) {
        s->SerializaInt32(grabar, escenarioPick);
        s->SerializaInt32(grabar, detalle[0]);
        s->SerializaInt32(grabar, detalle[1]);
        s->SerializaUint8(grabar, fuerzaRedibujo);
        s->SerializaUint8(grabar, peticionRefresco);
        ok = !s->HayError();
    }
    // The failure may have come before cargado was set, with some viewers already made, so it is
    // set before Libera.
    if (!ok && !grabar) {
        cargado = 1;
        Libera();
    }
    return ok ? 0 : 1;
}
