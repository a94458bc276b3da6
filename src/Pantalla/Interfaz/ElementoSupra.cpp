// The mission's own interface buttons and the free point the guide arrow stands on.
#include "Pantalla/Interfaz/ElementoSupra.h"

#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// The one element that arms an action: the parachute radio, the parachute landing.
constexpr struct { int32_t elemento, accion; } kAccionesElemento[] = {{ElementoSupra::kIdRadioParacaidas, 84}};

// Indexed by the difficulty, so the order must stay easy, normal, hard; Lee checks 0 to 2 before
// using it.
constexpr const char* kTiemposDificultad[] = {"TIEMPO_NIVEL_FACIL", "TIEMPO_NIVEL_NORMAL", "TIEMPO_NIVEL_DIFICIL"};

// A missing tag leaves an empty text and so code 0, which OnEventoMision never matches.
uint32_t CodigoTag(const NodoMsb* entrada, const char* tag) {
    char texto[33] = {};
    entrada->GetCadenaTag(tag, texto, sizeof texto, "");
    return CodigoEventoElemento(texto);
}

// Binary angle units per radian and per degree.
constexpr double kRadianesABinario = 683565256.5544953;
// A full turn is 2^32 units, so 0x20000000 is an eighth of it and sums past a turn wrap by
// themselves.
constexpr uint32_t kGrados45 = 0x20000000u;

} // namespace

// "AB" gives 0x41420000: each character goes one byte lower and unused bytes stay 0. Characters
// past the fourth are ignored, so two names with the same first four share a code.
uint32_t CodigoEventoElemento(const char* texto) {
    uint32_t c = 0;
    // The cast to uint8_t keeps a character above 127 from extending its sign over the higher
    // bytes.
    for (int i = 0; texto && i < 4 && texto[i]; i++) c |= uint32_t(uint8_t(texto[i])) << (24 - 8 * i);
    return c;
}

int32_t GetAccionDeElemento(int32_t idElemento) {
    for (const auto& f : kAccionesElemento)
        if (f.elemento == idElemento) return f.accion;
    return 0;
}

ElementoSupra ElementoSupra::Lee(const NodoMsb* entrada, int32_t dificultad) {
    ElementoSupra e;
    if (!entrada) return e;
    char texto[33] = {};
    entrada->GetCadenaTag("ELEM", texto, sizeof texto, "");
    // A missing or unknown name ends as id 0, which PulsaElementoAdicional ignores.
    e.idElemento = texto[0] ? GetIdElemento(texto) : 0;
    e.eventoInicio = CodigoTag(entrada, "EVENTO_INICIALIZA");
    e.eventoFin = CodigoTag(entrada, "EVENTO_FINALIZA");
    e.eventoLanza = CodigoTag(entrada, "EVENTO_LANZA");
    // The buffer still holds the ELEM name, which must not pass for a condition.
    texto[0] = 0;
    entrada->GetCadenaTag("CONDICION_DESBLOQUEO", texto, sizeof texto, "");
    if (texto[0]) {
        e.bloqueado = 1;
        // The lock is set even when the index is -1 for want of a world or mission.
        e.condicion = g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetIndiceNombre(texto) : -1;
    }
    int32_t tiempo = 0;
    if (dificultad >= 0 && dificultad < 3) tiempo = entrada->GetIntTag(kTiemposDificultad[dificultad], 0);
    // A difficulty time that is absent or 0 falls back to the common TIEMPO.
    if (tiempo == 0) tiempo = entrada->GetIntTag("TIEMPO", 0);
    // A negative time would count down from nothing.
    if (tiempo < 0) tiempo = 0;
    // 150 seconds give 2 minutes and 30 seconds with hayMinutos 1; 45 give 0 and 45 with
    // hayMinutos 0.
    e.minutos = tiempo / 60;
    e.segundos = tiempo % 60;
    e.hayMinutos = uint8_t(e.minutos > 0);
    entrada->GetVector3Tag("XYZ", e.posicion.x, e.posicion.y, e.posicion.z, 0, 0, 0);
    texto[0] = 0;
    entrada->GetCadenaTag("ESC", texto, sizeof texto, "");
    if (texto[0] && g_Mundo) {
        const Escenario* esc = g_Mundo->GetEscenario(g_Mundo->FindIndiceEscenario(texto));
        const Sector* sector = esc ? esc->GetSector() : nullptr;
        if (sector) e.posicion.poligono = sector->FindPoligonoZ(e.posicion.x, e.posicion.y, e.posicion.z);
    }
    return e;
}

// The same calls write and read, so their order and widths are the saved format; a change here
// must also change kBytesGuardados.
int ElementoSupra::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, idElemento);
    s->SerializaUint32(grabar, eventoInicio);
    s->SerializaUint32(grabar, eventoLanza);
    s->SerializaUint32(grabar, eventoFin);
    s->SerializaInt32(grabar, condicion);
    for (uint8_t* b : {&iniciado, &mostrado, &bloqueado, &hayMinutos}) s->SerializaUint8(grabar, *b);
    s->SerializaInt32(grabar, minutos);
    s->SerializaInt32(grabar, segundos);
    s->SerializaInt32(grabar, decimas);
    if (s->HayError()) return 1;
    if (!grabar) {
        // The element names a control of the items panel and its time feeds the countdown.
        if (idElemento < 0 || idElemento >= kNumElementosItems || minutos < 0 || segundos < 0 || segundos > 59 ||
            decimas < 0 || decimas > 9) {
            s->MarcaError("interface part: a damaged additional element");
            return 1;
        }
        // Any non-zero byte of the save becomes 1.
        for (uint8_t* b : {&iniciado, &mostrado, &bloqueado, &hayMinutos}) *b = *b != 0;
    }
    // The position comes last, after the checks, so a damaged record is refused before its polygon
    // is looked up.
    return SerializaPosMundo(grabar, posicion, s) || s->HayError() ? 1 : 0;
}

// The running turn gives offsets of 0, 45, 135, 270, 90, 315, 225 and 180 degrees: each of the
// eight directions is tried once, and the given angle first.
PuntoLibre BuscaPuntoLibre(float x, float y, float z, const void* poligono, uint32_t angulo, BuscaPoligonoPunto busca,
                           const void* contexto) {
    PuntoLibre r{x, y, z, poligono, angulo};
    uint32_t a = angulo;
    for (uint32_t intento = 1; intento <= 8; intento++) {
        // Read as signed, the angle lies between minus and plus half a turn.
        const double rad = double(int32_t(a)) / kRadianesABinario;
        const float cx = float(x - 30.0 * std::cos(rad)), cy = float(y - 30.0 * std::sin(rad));
        // Without a lookup every try fails and the given point comes back.
        if (const void* p = busca ? busca(contexto, cx, cy, z) : nullptr) return {cx, cy, z, p, a};
        a += intento * kGrados45;
    }
    // Eight turns of 45 x (1 + ... + 8) degrees leave the angle half a turn round.
    r.angulo = a;
    return r;
}
