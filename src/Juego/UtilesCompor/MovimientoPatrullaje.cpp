// The patrol route mode's record and saved block.
#include "Juego/UtilesCompor/MovimientoPatrullaje.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <new>

namespace patrullaje {

constexpr char kEtiqueta[4] = {'P', 'A', 'T', 'R'};

} // namespace patrullaje

void MovimientoPatrullaje::Init() {
    banco.reset();
    estado = SIN_RUTA;
    flagsMovimiento = 75;
    tipoMovimiento = 7;
    cursor = EstadoRuta{};
    repeticiones = frames = animacion = 0;
    puntoRetorno = PosMundo{};
    velocidad = 4.0f;
    corriendo = 0;
    estadoLogico = 0;
}

int MovimientoPatrullaje::Load(const NodoMsb* nodo) {
    Init();
    banco = std::unique_ptr<BancoRutas>(new (std::nothrow) BancoRutas);
    if (!banco) return 1;
    const bool leido = banco->Load(nodo ? nodo->FindTag("RECPATRULLA") : nullptr, cursor) == 0;
    cargado = 1;
    estado = leido ? SUSPENDIDA : SIN_RUTA;
    return 0;
}

void MovimientoPatrullaje::Release() {
    if (!cargado) return;
    banco.reset();
    cargado = 0;
}

int MovimientoPatrullaje::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Init();
        cargado = 0;
    }
    auto falla = [&](const char* motivo) {
        if (!grabar) {
            if (motivo && !s->HayError()) s->MarcaError(motivo);
            banco.reset();
            cursor = EstadoRuta{};
            cargado = 0;
        }
        return 1;
    };
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) cargado = cargado ? 1 : 0;
    if (!cargado) return 0;
    char etiqueta[4];
    std::copy(patrullaje::kEtiqueta, patrullaje::kEtiqueta + 4, etiqueta);
    s->Serializa(grabar, etiqueta, 4);
    uint32_t hayBanco = banco ? 1u : 0u;
    s->SerializaUint32(grabar, hayBanco);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && hayBanco > 1) return falla("saved route bank presence word is not 0 or 1");
    if (hayBanco) {
        if (!grabar && !(banco = std::unique_ptr<BancoRutas>(new (std::nothrow) BancoRutas)))
            return falla("no memory for a saved route bank");
        if (banco->SerializaRutas(grabar, s)) return falla(nullptr);
    }
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, flagsMovimiento);
    s->SerializaInt32(grabar, tipoMovimiento);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && (estado < 0 || estado >= kNumEstados)) return falla("saved patrol state out of range");
    if (SerializaRefBicho(grabar, bicho, s)) return falla(nullptr);
    s->SerializaInt32(grabar, cursor.paso);
    s->SerializaInt32(grabar, cursor.sentido);
    s->SerializaInt32(grabar, cursor.iteraciones);
    s->SerializaInt32(grabar, repeticiones);
    s->SerializaInt32(grabar, frames);
    s->SerializaInt32(grabar, animacion);
    if (SerializaPosMundo(grabar, puntoRetorno, s)) return falla(nullptr);
    s->SerializaFloat(grabar, velocidad);
    s->SerializaUint8(grabar, corriendo);
    s->SerializaInt32(grabar, estadoLogico);
    if (s->HayError()) return falla(nullptr);
    if (banco) {
        if (banco->SerializaCursor(grabar, s, cursor)) return falla(nullptr);
    } else {
        // Without a bank the cursor's route name is still there; it names nothing.
        char nombre[32] = {};
        if (SerializaNombreFijo(grabar, nombre, s)) return falla(nullptr);
        if (!grabar) cursor.ruta = nullptr;
    }
    std::copy(patrullaje::kEtiqueta, patrullaje::kEtiqueta + 4, etiqueta);
    s->Serializa(grabar, etiqueta, 4);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        const int64_t ultimo = cursor.ruta ? int64_t(cursor.ruta->numPasos) : 0;
        if (cursor.sentido != 1 && cursor.sentido != -1) return falla("saved patrol cursor direction is not 1 or -1");
        if (cursor.paso < -1 || cursor.paso > ultimo || cursor.iteraciones < 0)
            return falla("saved patrol cursor outside its route");
    }
    return 0;
}
