// The approach planner's reset and saved part.
#include "Juego/UtilesCompor/Aproximador.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

void Aproximador::Reset() {
    RefSegura::Reset(&objetivo);
    RefSegura::Reset(&portador);
    dueno = objetivoPedido = nullptr;
    tienePuntoManejo = revisado = recalculo = 0;
    fotoObjetivo[0] = fotoObjetivo[1] = fotoObjetivo[2] = 0;
    fotoAngulo = 0;
    tipoMovimiento = sello = 0;
    anguloCalculado = 0;
    pathTool = nullptr;
    tipoAproximacion = 0;
    velocidad = 0;
    tipoMovimientoPedido = 0;
    corriendo = frenando = 0;
    flagsMovimiento = opcionesRuta = 0;
    opcionCamino = girarAlLlegar = girando = 0;
    anguloLlegada = 0;
    poligonoObjetivo = poligonoDueno = nullptr;
    byteReservado = 0;
    activo = 0;
    estado = FALLIDO;
}

int Aproximador::Serializa(int grabar, StreamGrabacion* s, PathTool* propio) {
    if (!s) return 1;
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) {
        activo = 0;
        return 1;
    }
    if (!grabar) activo = activo ? 1 : 0;
    if (!activo) return 0;
    auto falla = [&](const char* motivo) {
        if (!grabar && motivo && !s->HayError()) s->MarcaError(motivo);
        activo = 0;
        return 1;
    };
    // The owner is kept as a plain pointer; its reference has the same form.
    if (SerializaRefBicho(grabar, dueno, s)) return falla(nullptr);
    if (SerializaRefSeguraBicho(grabar, objetivo, s)) return falla(nullptr);
    uint8_t relleno = 0;
    s->SerializaUint8(grabar, tienePuntoManejo);
    s->SerializaUint8(grabar, revisado);
    s->SerializaUint8(grabar, recalculo);
    s->SerializaUint8(grabar, relleno);
    for (float& f : fotoObjetivo) s->SerializaFloat(grabar, f);
    s->SerializaUint32(grabar, fotoAngulo);
    s->SerializaInt32(grabar, tipoMovimiento);
    s->SerializaInt32(grabar, sello);
    s->SerializaUint32(grabar, anguloCalculado);
    s->SerializaInt32(grabar, estado);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && (estado < TRABAJANDO || estado > FALLIDO)) return falla("saved approach planner state out of range");
    // The planner works with its owner's tool alone: on load the index must be that tool's.
    int32_t indice = grabar && pathTool ? pathTool->GetIndice() : -1;
    s->SerializaInt32(grabar, indice);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        if (indice != -1 && (!propio || indice != propio->GetIndice()))
            return falla("saved approach planner path tool is not its owner's");
        pathTool = indice == -1 ? nullptr : propio;
    }
    uint8_t relleno2[2] = {};
    s->SerializaInt32(grabar, tipoAproximacion);
    s->SerializaFloat(grabar, velocidad);
    s->SerializaInt32(grabar, tipoMovimientoPedido);
    s->SerializaUint8(grabar, corriendo);
    s->SerializaUint8(grabar, frenando);
    s->Serializa(grabar, relleno2, 2);
    s->SerializaInt32(grabar, flagsMovimiento);
    s->SerializaInt32(grabar, opcionesRuta);
    s->SerializaUint8(grabar, opcionCamino);
    s->SerializaUint8(grabar, girarAlLlegar);
    relleno2[0] = relleno2[1] = 0;
    s->Serializa(grabar, relleno2, 2);
    s->SerializaUint32(grabar, anguloLlegada);
    s->SerializaUint8(grabar, girando);
    if (s->HayError()) return falla(nullptr);
    if (SerializaRefSector(grabar, poligonoObjetivo, s)) return falla(nullptr);
    if (SerializaRefSector(grabar, poligonoDueno, s)) return falla(nullptr);
    if (SerializaRefSeguraBicho(grabar, portador, s)) return falla(nullptr);
    s->SerializaUint8(grabar, byteReservado);
    if (s->HayError()) return falla(nullptr);
    return 0;
}

void Aproximador::PostLoad(int grabar) {
    if (grabar) return;
    objetivoPedido = GetObjetivo<Bicho>(objetivo);
}
