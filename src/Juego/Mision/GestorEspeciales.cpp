// Special events and event dispatch.
#include "Juego/Mision/GestorEspeciales.h"

#include "Juego/Bichos/Referenciable.h"
#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mision/GrupoScript.h"
#include "utils/TextoSinCaso.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/LogicaMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/NodoMsb.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <cstring>

using namespace grabacion_mision;

namespace {
// Sends mission events to those who registered for them and limits how often the special ones may
// fire. LanzaEvento checks the event's record and the mission logic, then Dispatch delivers it to
// the receivers, script groups, mission and interface. Tick runs down the waiting times between
// repeats. Receivers are saved by name, so after a load ResolveReceptores must run before they can
// get events. Handlers may fire more events or reload the lists, so records are held by index
// across the calls.
constexpr int32_t kMaxRegistros = 65536;
} // namespace

int GestorEspeciales::Load(const NodoMsb* nodo) {
    Libera();
    hayReserva = true;
    const NodoMsb* lista = nodo ? nodo->FindTag("ESPECIALES") : nullptr;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    especiales.assign(size_t(n > 0 ? n : 0), Especial{});
    // Entries start as not repeatable; the loop then sets the real value, whose default is
    // repeatable when the tag is absent.
    for (Especial& e : especiales) e.repetible = 0;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* el = lista->GetElemento(i);
        const NodoMsb* evento = el ? el->FindTag("EVENTO") : nullptr;
        // An element without EVENTO stops the load with cargado still 0; the entries from there on
        // keep their blank values.
        if (!evento) return 1;
        char texto[256];
        evento->CopyCadena(texto, sizeof texto);
        Especial& e = especiales[size_t(i)];
        e.codigo = EmpaquetaIdTexto(texto);
        e.repetible = el->GetBoolTag("REPETIR", true) ? 1 : 0;
        e.tiempoNoRepetir = el->GetIntTag("TIEMPO_NO_REPETIR", 0);
    }
    cargado = 1;
    return 0;
}

void GestorEspeciales::Libera() {
    receptores.clear();
    especiales.clear();
    hayReserva = false;
    cargado = 0;
}

int GestorEspeciales::AddReceptorBicho(int32_t codigo, Referenciable* bicho) {
    // Refused while Dispatch walks the list, since growing the vector during the walk would change
    // what is being visited.
    if (recorriendo_ || !bicho) return 1;
    Receptor r;
    r.codigo = codigo;
    r.tipo = 0;
    r.bicho = bicho;
    if (const char* n = bicho->GetNombreToken()) std::snprintf(r.nombre, sizeof r.nombre, "%s", n);
    receptores.push_back(r);
    return 0;
}

int GestorEspeciales::AddReceptorGrupo(int32_t codigo, GrupoScript* grupo) {
    if (recorriendo_ || !grupo) return 1;
    Receptor r;
    r.codigo = codigo;
    r.tipo = 1;
    r.grupo = grupo;
    // The name is cut to fit its field, ending included; it is what finds the group again after a
    // load.
    std::snprintf(r.nombre, sizeof r.nombre, "%s", grupo->GetNombre());
    receptores.push_back(r);
    return 0;
}

bool GestorEspeciales::IsReceptorGrupo(int32_t codigo, const GrupoScript* grupo) const {
    for (const Receptor& r : receptores) {
        if (r.tipo != 1 || r.codigo != codigo) continue;
        // A restored receiver is bound by its name only once the mission starts.
        if (r.grupo == grupo || (!r.grupo && grupo && IgualTextoSinCaso(r.nombre, grupo->GetNombre()))) return true;
    }
    return false;
}

bool GestorEspeciales::LanzaEvento(int32_t codigo) {
    Especial* e = nullptr;
    // The first record with the code decides, so a later duplicate has no influence on firing.
    for (Especial& x : especiales)
        if (x.codigo == codigo) {
            e = &x;
            break;
        }
    bool permitido = true;
    // A repeatable event needs its wait to have run out, and a single one must not have been sent.
    // A code without a record is held back only by the mission logic.
    if (e) permitido = e->repetible ? e->cuenta < 1 : !e->lanzado;
    LogicaMision* logica = mision ? mision->GetLogica() : nullptr;
    bool lanzado = false;
    if ((!logica || logica->PuedeLanzarEvento(codigo)) && permitido) {
        // The receivers may fire further events: the record is found again by its index.
        const ptrdiff_t indice = e ? e - especiales.data() : -1;
        Dispatch(codigo, e);
        e = indice >= 0 && size_t(indice) < especiales.size() ? &especiales[size_t(indice)] : nullptr;
        lanzado = true;
    }
    // The wait is set whether or not the event went out. With a time of 50, an attempt refused
    // with 10 left puts it back to 50.
    if (e && e->repetible) e->cuenta = e->tiempoNoRepetir;
    return lanzado;
}

// Delivers without asking for permission, which is the work of LanzaEvento. The order is fixed:
// registered receivers, script groups, state, mission, interface and settings.
void GestorEspeciales::Dispatch(int32_t codigo, Especial* e) {
    const ptrdiff_t indice = e ? e - especiales.data() : -1;
    ServiciosMision& servicios = GetServiciosMision();
    // A counter and not a simple mark: a receiver may fire another event, and the end of that
    // inner walk must not unlock the outer one.
    recorriendo_++;
    // Receivers are walked by index: none can be added meanwhile, but a reload could empty them.
    for (size_t i = 0; i < receptores.size(); i++) {
        // Copied by value because the handler called below may empty the vector, which would leave
        // a reference dangling.
        const Receptor r = receptores[i];
        if (r.codigo != codigo) continue;
        if (r.tipo == 0 && r.bicho)
            r.bicho->NotifyEvento(kNotificacionEvento, intptr_t(codigo));
        else if (r.tipo == 1 && r.grupo)
            r.grupo->OnEvento(uint32_t(codigo));
    }
    // Unlocked before the script groups are told, so their handlers can register receivers when no
    // outer walk is running.
    recorriendo_--;
    if (GestorGruposScript* grupos = GetGestorGruposScript()) grupos->OnEvento(codigo);
    servicios.EnviaEstado(codigo);
    if (mision) mision->DespachaEvento(codigo);
    servicios.OnEventoInterfaz(codigo);
    servicios.OnEventoAjustes(codigo);
    // The list may have shrunk during the calls, so the index is checked again before the event is
    // marked as sent.
    if (indice >= 0 && size_t(indice) < especiales.size() && !especiales[size_t(indice)].repetible)
        especiales[size_t(indice)].lanzado = 1;
}

void GestorEspeciales::Tick() {
    // With a time of 3 the event may fire again after three ticks.
    for (Especial& e : especiales)
        if (e.repetible && e.cuenta > 0) e.cuenta--;
}

void GestorEspeciales::ResolveReceptores() {
    // Rebinds by name even receivers that already have a pointer. One whose name is not found
    // becomes null and Dispatch skips it.
    for (Receptor& r : receptores) {
        if (r.tipo == 0) {
            r.bicho = g_Mundo ? g_Mundo->FindEnteOBicho(r.nombre) : nullptr;
        } else if (r.tipo == 1) {
            GestorGruposScript* grupos =
                g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->gruposScript.get() : nullptr;
            r.grupo = grupos ? grupos->GetGrupo(r.nombre) : nullptr;
        }
    }
}

int GestorEspeciales::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    Relleno(grabar, 3, s);
    uint32_t numEspeciales = uint32_t(especiales.size());
    // The records come after the receivers, so no size per record is asked for here; their space
    // is checked just before they are read.
    if (!Cuenta(grabar, s, numEspeciales, 0, kMaxRegistros)) return 1;
    int32_t n = int32_t(receptores.size());
    // Code, type and name take 4 + 4 + 32 = 40 bytes.
    if (!Cuenta(grabar, s, n, 40, kMaxRegistros)) return 1;
    if (!grabar) receptores.assign(size_t(n), Receptor{});
    for (Receptor& r : receptores) {
        s->SerializaInt32(grabar, r.codigo);
        s->SerializaInt32(grabar, r.tipo);
        s->Serializa(grabar, r.nombre, 32);
        r.nombre[31] = 0;
    }
    if (s->HayError()) return 1;
    hayReserva = Presencia(grabar, hayReserva, s);
    if (Presencia(grabar, !especiales.empty(), s)) {
        // Each record takes 4 + 4 + 1 + 3 + 4 + 1 = 17 bytes, padding included. The 64-bit product
        // cannot overflow, and the test comes before the vector is sized.
        if (!grabar && int64_t(numEspeciales) * 17 > s->GetRestante())
            return Falla(s, "saved special events cut short");
        if (!grabar) especiales.assign(numEspeciales, Especial{});
        for (Especial& e : especiales) {
            s->SerializaInt32(grabar, e.codigo);
            s->SerializaInt32(grabar, e.tiempoNoRepetir);
            s->SerializaUint8(grabar, e.repetible);
            Relleno(grabar, 3, s);
            s->SerializaInt32(grabar, e.cuenta);
            s->SerializaUint8(grabar, e.lanzado);
        }
    } else if (!grabar) {
        especiales.clear();
    }
    return s->HayError() ? 1 : 0;
}
