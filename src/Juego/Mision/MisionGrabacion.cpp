// The mission's block in a saved game: its words, the demo record, routes and interludes, every
// manager behind a presence word, and the mission logic last.
#include "Juego/Mision/Mision.h"

#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GestorAlarmas.h"
#include "Juego/Mision/GestorChichinabos.h"
#include "Juego/Mision/GestorEspeciales.h"
#include "Juego/Mision/GestorReacciones.h"
#include "Juego/Mision/GestorReglas.h"
#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/ListasBichos.h"
#include "Juego/Mision/LogicaMision.h"
#include "Juego/Mision/TablaDesbloqueos.h"
#include "Juego/Mision/VariablesMision.h"
#include "Juego/Mundo/ListaZonasMapa.h"

#include <new>

using namespace grabacion_mision;

namespace {

// Writes and reads the mission through the same code, with grabar choosing the direction, so the
// order of the calls is the layout of the save. SerializaPartida drives it: plain fields first,
// then Serializa with one Gestor call per manager, then the pointers between managers, and last
// the logic's type and block. A load replaces what the object held, and a damaged block leaves the
// mission marked as not loaded.
constexpr int32_t kMaxRutas = 4096;
constexpr int32_t kMaxInterludios = 4096;
// The fields SerializaInterludio writes: 4 + 30 + 2 + 8 + 4 + 12 + 4 + 4 + 4 + 4 = 76 bytes. A
// field added there changes this number too.
constexpr int32_t kTamanoInterludio = 76;

// One manager behind its presence word: a load makes it cleared when present and drops it when
// absent. A block that fails is the mission block's failure.
template <class T, class F> int Gestor(int grabar, std::unique_ptr<T>& gestor, StreamGrabacion* s, F bloque) {
    if (!Presencia(grabar, gestor != nullptr, s)) {
        if (!grabar) gestor.reset();
        return s->HayError() ? 1 : 0;
    }
    // A load starts from a new object, so no value of the mission held before survives in it. The
    // nothrow form turns a failed allocation into null, which is reported through the stream.
    if (!grabar) gestor.reset(new (std::nothrow) T);
    if (!gestor) return Falla(s, "no memory for a mission manager");
    return bloque(*gestor) || s->HayError() ? 1 : 0;
}

int SerializaInterludio(int grabar, EventoInterludio& e, StreamGrabacion* s) {
    s->SerializaInt32(grabar, e.evento);
    s->Serializa(grabar, e.fichero, sizeof e.fichero);
    // The name travels as 30 raw bytes. The last one is forced to zero, so a damaged save cannot
    // leave an unterminated string.
    e.fichero[sizeof e.fichero - 1] = 0;
    // Two bytes of padding bring the next integer to offset 36, as in the struct.
    Relleno(grabar, 2, s);
    s->SerializaInt32(grabar, e.posVentana[0]);
    s->SerializaInt32(grabar, e.posVentana[1]);
    s->SerializaInt32(grabar, e.escenario);
    for (float& f : e.posCamara) s->SerializaFloat(grabar, f);
    s->SerializaInt32(grabar, e.camara);
    s->SerializaFloat(grabar, e.angulo);
    s->SerializaFloat(grabar, e.inclinacion);
    s->SerializaFloat(grabar, e.zoom);
    return s->HayError() ? 1 : 0;
}

} // namespace

// The || chain stops at the first manager that fails, because the stream position means nothing to
// those after it.
int Mision::Serializa(int grabar, StreamGrabacion* s) {
    if (Gestor(grabar, especiales, s, [&](GestorEspeciales& g) { return g.Serializa(grabar, s); }) ||
        Gestor(grabar, zonas, s, [&](ListaZonasMapa& g) { return g.Serializa(grabar, s); }) ||
        Gestor(grabar, estadisticas, s,
               [&](EstadisticasMision& g) { return g.SerializaRegistro(grabar, s) || g.Serializa(grabar, s); }) ||
        Gestor(grabar, listas, s, [&](ListasBichos& g) { return g.Serializa(grabar, s); }) ||
        Gestor(grabar, reglas, s,
               [&](GestorReglas& g) {
                   // On a load this manager has just been built, so it gets its mission before its
                   // block runs; fin and reacciones do the same below.
                   g.mision = this;
                   return g.Serializa(grabar, s);
               }) ||
        Gestor(grabar, flags, s, [&](FlagsMision& g) { return g.Serializa(grabar, s); }) ||
        Gestor(grabar, variables, s, [&](VariablesMision& g) { return g.Serializa(grabar, s); }) ||
        Gestor(grabar, fin, s,
               [&](FinMision& g) {
                   g.mision = this;
                   return g.Serializa(grabar, s);
               }) ||
        Gestor(grabar, info, s, [&](InfoJugador& g) { return g.Serializa(grabar, s); }) ||
        Gestor(grabar, marcadas, s, [&](ListaZonasHuida& g) { return g.Serializa(grabar, s); }) ||
        Gestor(grabar, alarmas, s, [&](GestorAlarmas& g) { return g.Serializa(grabar, s); }) ||
        Gestor(grabar, desbloqueos, s, [&](TablaDesbloqueos& g) { return g.Serializa(grabar, s); }) ||
        Gestor(grabar, reacciones, s,
               [&](GestorReacciones& g) {
                   g.mision = this;
                   return g.Serializa(grabar, s);
               }) ||
        Gestor(grabar, chichinabos, s, [&](GestorChichinabos& g) { return g.Serializa(grabar, s); }))
        return 1;
    return 0;
}

int Mision::SerializaPartida(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // The body is a lambda so that its many early returns meet in one place, where a failed load
    // is cleaned up.
    auto cuerpo = [&]() -> int {
        s->SerializaUint8(grabar, cargada);
        s->SerializaUint8(grabar, iniciada);
        s->SerializaUint8(grabar, alarmaAlVerAliado);
        s->SerializaUint8(grabar, hayEventoFinal);
        s->SerializaInt32(grabar, eventoFinal);
        if (s->HayError() || demo.Serializa(grabar, s)) return 1;

        s->SerializaUint8(grabar, rutas.cargada);
        int32_t n = int32_t(rutas.rutas.size());
        if (!Cuenta(grabar, s, n, 1, kMaxRutas)) return 1;
        if (!grabar) {
            // The flag just read is held aside while the old routes are released, so it survives
            // whatever Libera resets.
            const uint8_t cargadas = rutas.cargada;
            rutas.Libera();
            rutas.cargada = cargadas;
        }
        for (int32_t i = 0; i < n; i++) {
            if (grabar) {
                if (rutas.rutas[size_t(i)]->Serializa(1, s)) return 1;
                continue;
            }
            // A route joins the list only after its block was read whole; a failed one is freed on
            // return.
            auto r = std::make_unique<Ruta>();
            if (r->Serializa(0, s)) return 1;
            rutas.rutas.push_back(std::move(r));
        }

        n = int32_t(interludios.size());
        if (!Cuenta(grabar, s, n, kTamanoInterludio, kMaxInterludios)) return 1;
        // The entries are made first, so the loop below serves both directions.
        if (!grabar) interludios.assign(size_t(n), EventoInterludio{});
        for (EventoInterludio& e : interludios)
            if (SerializaInterludio(grabar, e, s)) return 1;

        if (!grabar) {
            // The managers come back from the stream alone: what this object held goes.
            especiales.reset(), zonas.reset(), estadisticas.reset(), listas.reset(), reglas.reset();
            flags.reset(), variables.reset(), fin.reset(), info.reset(), marcadas.reset();
            alarmas.reset(), desbloqueos.reset(), reacciones.reset(), chichinabos.reset(), logica.reset();
        }
        if (Serializa(grabar, s)) return 1;
        if (!grabar) {
            // Pointers are not in the save. They are bound here because info is read before
            // marcadas, and its target exists only once every block is done.
            if (especiales) especiales->mision = this;
            if (fin) fin->mision = this;
            if (info) info->marcadas = marcadas.get();
            if (chichinabos) chichinabos->flags = flags.get();
        }

        // The type goes before the block, since a load must build the right class before it can
        // read it. No logic is written as type 0.
        int32_t tipo = logica ? logica->GetTipo() : 0;
        s->SerializaInt32(grabar, tipo);
        if (s->HayError()) return 1;
        if (!grabar && CreaLogica(tipo)) return Falla(s, "no memory for the mission logic");
        if (!logica) {
            // A mission saved without its logic: the base stands in, unloaded.
            LogicaMision ninguna;
            return ninguna.Serializa(grabar, s);
        }
        return logica->Serializa(grabar, s);
    };
    if (cuerpo() || s->HayError()) {
        if (!grabar) {
            // The managers read so far stay, so this flag is what makes the mission count as
            // unloaded. A failed save changes none of this.
            cargada = 0;
            CreaLogica(0);
            Falla(s, "saved mission block damaged");
        }
        return 1;
    }
    return 0;
}
