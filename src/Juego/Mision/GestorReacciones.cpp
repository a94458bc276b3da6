// Reactions to noise: reading, the zone and kind filter, events and alarms, the saved block.
#include "Juego/Mision/GestorReacciones.h"

#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/GestorAlarmas.h"
#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>

using namespace grabacion_mision;

namespace {

// Any text that matches neither name gives NO_DISPAROS, the same default as Reaccion::tipo, so an
// unknown TIPO never makes Load drop the reaction.
int32_t TipoReaccion(const char* texto) {
    if (IgualTextoSinCaso(texto, "SOLO_EXPLOSIONES")) return GestorReacciones::SOLO_EXPLOSIONES;
    if (IgualTextoSinCaso(texto, "TODO_PELIGRO")) return GestorReacciones::TODO_PELIGRO;
    return GestorReacciones::NO_DISPAROS;
}

} // namespace

// Replaces whatever was loaded before. A null node still counts as loaded, with an empty list.
int GestorReacciones::Load(const NodoMsb* nodo, const GestorAlarmas* alarmas) {
    Libera();
    cargado = 1;
    ultimaAlarma = -1;
    const int32_t n = nodo ? nodo->GetNumElementos() : 0;
    // The limit counts elements of the section, dropped ones included. It is the same limit
    // Serializa sets on a saved count, so a list built here stays within what a load accepts.
    for (int32_t i = 0; i < n && i < kMaxReacciones; i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        if (!e || !e->FindTag("ESC") || !e->FindTag("ZONA") || !e->FindTag("EVENTO")) continue;
        char esc[32] = {}, zona[32] = {}, evento[32] = {}, tipo[32] = {};
        e->GetCadenaTag("ESC", esc, sizeof esc, "");
        e->GetCadenaTag("ZONA", zona, sizeof zona, "");
        e->GetCadenaTag("EVENTO", evento, sizeof evento, "");
        e->GetCadenaTag("TIPO", tipo, sizeof tipo, "");
        Reaccion r;
        r.escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
        // An index of 0 or more can only come from a non-null g_Mundo, which is why the world is
        // not tested again here.
        const Sector* sector = r.escenario >= 0 ? g_Mundo->GetSector(uint32_t(r.escenario)) : nullptr;
        r.zona = sector ? sector->FindZona(zona) : -1;
        // A reaction whose scenario or zone names nothing could never hear a noise.
        if (r.zona < 0) {
            std::fprintf(stderr, "REACTS: reaction %d names no zone %s in scenario %s; dropped\n", int(i), zona, esc);
            continue;
        }
        r.evento = EmpaquetaIdTexto(evento);
        r.tipo = TipoReaccion(tipo);
        if (const NodoMsb* a = e->FindTag("ALARMA")) {
            char nombre[256] = {};
            a->CopyCadena(nombre, sizeof nombre);
            // The reaction is kept whether or not an alarm is found, because OnRuido launches the
            // event before it looks for one.
            r.alarma = alarmas ? alarmas->FindAlarma(nombre) : -1;
        }
        reacciones.push_back(r);
    }
    return 0;
}

// Leaves ultimaAlarma as it is; Load resets it to -1 itself.
void GestorReacciones::Libera() {
    reacciones.clear();
    cargado = 0;
}

// A noise needs a floor polygon with a sector, since both the scenario and the zone test start
// from it. Without them no reaction is tried.
void GestorReacciones::OnRuido(const Ruido& ruido) {
    const PoligonoSuelo* p = ruido.poligono;
    const Sector* sector = p ? p->GetSector() : nullptr;
    if (!sector) return;
    const int32_t k = ruido.clase;
    for (size_t i = 0; i < reacciones.size(); i++) {
        // Works on a copy, because LanzaEvento runs other mission code in the middle of the walk.
        // The index and the size read on each pass serve the same end: nothing here points into
        // the vector.
        const Reaccion r = reacciones[i];
        if (sector->GetIndice() != r.escenario || !p->IsEnZona(r.zona)) continue;
        if (r.tipo == SOLO_EXPLOSIONES && k != 8) continue;
        if (r.tipo == NO_DISPAROS && (k == 1 || k == 2 || k == 3)) continue;
        if (mision) mision->LanzaEvento(r.evento);
        GestorAlarmas* alarmas = mision ? mision->GetAlarmas() : nullptr;
        Alarma* a = alarmas ? alarmas->GetAlarma(r.alarma) : nullptr;
        if (!a) continue;
        a->disparada = 1;
        // The countdown starts again from the full duration, even for an alarm that was already
        // running.
        a->cuenta = a->duracion;
        a->Arranca();
        // The same alarm raised twice in a row is not compared with itself, or it could lose its
        // own sound.
        Alarma* anterior = ultimaAlarma != r.alarma ? alarmas->GetAlarma(ultimaAlarma) : nullptr;
        if (anterior && anterior->estado == Alarma::SONANDO) {
            // Only the one with more time left stays audible; the new one on a tie.
            if (anterior->cuenta < a->cuenta)
                anterior->SetSonido(false);
            else
                a->SetSonido(false);
        }
        // Set inside the loop, so a second reaction to the same noise is weighed against the alarm
        // the first one has just raised.
        ultimaAlarma = r.alarma;
    }
}

int GestorReacciones::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    Relleno(grabar, 3, s);
    int32_t n = int32_t(reacciones.size());
    // Each record is five int32, hence 20 bytes. The count is checked before the vector is sized
    // from it.
    if (!Cuenta(grabar, s, n, 20, kMaxReacciones)) return 1;
    if (Presencia(grabar, !reacciones.empty(), s)) {
        // Sizing the list first lets the one loop below serve both saving and loading.
        if (!grabar) reacciones.assign(size_t(n), Reaccion{});
        for (Reaccion& r : reacciones) {
            s->SerializaInt32(grabar, r.escenario);
            s->SerializaInt32(grabar, r.alarma);
            s->SerializaInt32(grabar, r.zona);
            s->SerializaInt32(grabar, r.tipo);
            s->SerializaInt32(grabar, r.evento);
        }
    } else {
        // Presencia also answers false after a stream error, so that case is told apart from a
        // list that is really absent.
        if (s->HayError()) return 1;
        if (!grabar && n) return Falla(s, "saved reactions missing");
        if (!grabar) reacciones.clear();
    }
    s->SerializaInt32(grabar, ultimaAlarma);
    return s->HayError() ? 1 : 0;
}
