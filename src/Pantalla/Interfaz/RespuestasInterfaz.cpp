// The characters' voice replies: which character answers a request, with which flags, and the
// keyed sounds of a character.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sonidos/GestorRespuestasESA.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelChusma.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Turns a request for a voice reply into a call to the reply manager. SelectBicho records the
// selected character and the request kind, drops requests that must stay silent, and in a multiple
// selection lets the members take turns as speaker. The rotation and cuentaRespuesta survive
// between calls, so one request affects how later ones are treated. Until CreaRespuestas has run,
// the event, stop and pause methods do nothing.
constexpr int32_t kIndicePerroRespuesta = 9;
constexpr uint32_t kFueraDeAccionRespuesta = 0x01 | 0x20;
// A character with one of these state bits does not answer.
constexpr uint32_t kExcluyeRespuesta = 0x04 | 0x20;
constexpr uint32_t kBuceando = 6;
constexpr int32_t kIntentosRotacion = 10;

bool EsPerroRespuesta(const Bicho* b) { return GetIndiceComando(b) == kIndicePerroRespuesta; }

// The character's place (its container's when it is inside one) is shown by the main viewer.
bool VistoEnVisorPrincipal(const Bicho* b) {
    GestorVisores* gv = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    const Visor* v = gv ? gv->GetVisorPrincipal() : nullptr;
    const Bicho* lugar = b->dentroDe ? b->dentroDe : b;
    return v && v->escenario == lugar->escenario && v->IsPuntoVisible(lugar->pos);
}

} // namespace

void GestorInterfaz::CreaRespuestas() {
    if (respuestas) return;
    respuestas = std::make_unique<GestorRespuestasESA>();
    respuestas->Carga();
}

void GestorInterfaz::SelectBicho(Bicho* c, int32_t tipo) {
    bichoSeleccionado = c;
    tipoSeleccionado = tipo;
    if (!c || tipo < 0 || tipo >= GestorRespuestasESA::kNumTipos) return;
    if (c->flagsEstado & kExcluyeRespuesta) {
        // The guard keeps the decrement from overflowing at INT32_MIN. Once the count is 0 or
        // less, an urgent request skips the busy test below.
        if (cuentaRespuesta > INT32_MIN) --cuentaRespuesta;
        return;
    }
    bool precavido = false, sinVariante = false, varios = false, libre = false, visto = false;
    if (MotorPeaton::MarcaCeldasCerca(c)) {
        if (tipo == GestorRespuestasESA::HERIDO || tipo == GestorRespuestasESA::MUERTO)
            sinVariante = true;
        else
            precavido = true;
    }
    const bool conMultiple = IsSeleccionMultiple();
    const bool esChusma = c->tipo == TPB_CHUSMA;
    // A TPB_CHUSMA character is not looked up by token, so it counts as own through its active
    // panel or through membership of the multiple selection.
    const bool propio = (!esChusma && GetEstadoPartida().PuedeControlar(c->GetNombreToken())) ||
                        (esChusma && chusma && subInterfazActiva == chusma.get() && chusma->GetBicho() == c) ||
                        (conMultiple && multiple->Contiene(c));
    const bool urgente = tipo == GestorRespuestasESA::HERIDO || tipo == GestorRespuestasESA::MUERTO ||
                         tipo == GestorRespuestasESA::MUERTO_BUCEANDO;
    if (cuentaRespuesta <= 0 && urgente) {
        libre = false;
        // visto is set nowhere else, so a character that is not own can speak only for an urgent
        // kind, with the count at 0 or below, and in view.
        if (!propio) visto = VistoEnVisorPrincipal(c);
    } else {
        libre = conMultiple;
        if (respuestas && respuestas->IsLibre()) {
            libre = true;
        } else if (respuestas) {
            if (!respuestas->IsOcupado(c, tipo, libre)) return;
            libre = false;
        }
    }
    Bicho* hablante = c;
    if (conMultiple) {
        if (!sinVariante) varios = true;
        const std::vector<Bicho*>& miembros = multiple->entradas;
        const int32_t n = int32_t(miembros.size());
        hablante = nullptr;
        bool saltado = false;
        if (n > 0) {
            // The rotation only grows; it starts over long before it could overflow.
            if (rotacionRespuesta < 0 || rotacionRespuesta > INT32_MAX - kIntentosRotacion) rotacionRespuesta = 0;
            const int32_t inicio = rotacionRespuesta;
            while (rotacionRespuesta < inicio + kIntentosRotacion) {
                // With 3 members and the rotation at 7, index 1 is tried first; if it fits, the
                // next request starts at 8, index 2. The limit of ten tries ends the loop even
                // when nobody qualifies.
                hablante = miembros[size_t(rotacionRespuesta % n)];
                ++rotacionRespuesta;
                if (hablante && !EsPerroRespuesta(hablante) && !(hablante->flagsEstado & kFueraDeAccionRespuesta))
                    break;
                saltado = true;
            }
            // With 4 members an order sets 3, or 2 if anyone was passed over, however many;
            // SELECCION sets 0 or -1, so a following urgent request skips the busy test.
            cuentaRespuesta = (tipo == GestorRespuestasESA::SELECCION ? 0 : n - 1) - (saltado ? 1 : 0);
        }
    }
    if (!hablante) return;
    // Tested on the chosen speaker, which in a group may differ from c. For a group, the rotation
    // and the count have already advanced even if the request ends here.
    if (hablante->tipoMotor == kBuceando && tipo != GestorRespuestasESA::MUERTO_BUCEANDO) return;
    if (!(propio || visto) || EsPerroRespuesta(c)) return;
    if (s_PlayRespuesta)
        s_PlayRespuesta(hablante, tipo, precavido, varios, libre);
    else if (respuestas)
        respuestas->PlayRespuesta(hablante, tipo, precavido, varios, libre);
}

void GestorInterfaz::NotifyEventoBicho(Bicho* b, int32_t codigo) {
    // The object is just a switch here: the call goes through the class, not through the instance.
    if (respuestas) GestorRespuestasESA::PlaySonidoClave(b, codigo);
}

void GestorInterfaz::StopRespuesta() {
    if (respuestas) respuestas->StopRespuesta();
}

void GestorInterfaz::PausaVoz() {
    if (respuestas) respuestas->PausaRespuesta();
}
