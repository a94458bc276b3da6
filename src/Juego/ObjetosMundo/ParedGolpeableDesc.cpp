// The hittable wall record: reading and its saved form.
#include "Juego/ObjetosMundo/ParedGolpeableDesc.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

// Fills a wall record from a mission node or a saved stream and hands out the ends of its base.
// Load and a reading Serializa both begin with Limpia, so nothing of an earlier wall survives. The
// valid flag tells callers whether the other fields count.
void ParedGolpeableDesc::Limpia() {
    valida = 0;
    nombre.clear();
    escenario = 0;
    for (int k = 0; k < 3; k++) baseIzq[k] = baseDer[k] = 0;
    altura = 0;
}

void ParedGolpeableDesc::Libera() {
    nombre.clear();
    valida = 0;
}

int ParedGolpeableDesc::Load(const NodoMsb* nodo) {
    Limpia();
    if (!nodo) return 1;
    char texto[kLargoNombre] = {};
    nodo->GetCadenaTag("NOMBRE", texto, sizeof texto, "");
    if (texto[0]) {
        nombre = texto;
        valida = 1;
    }
    char esc[kLargoNombre] = {};
    nodo->GetCadenaTag("ESCENARIO", esc, sizeof esc, "");
    if (valida && esc[0]) {
        const int32_t i = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
        valida = i >= 0;
        if (i >= 0) escenario = i;
    }
    // The base is read whatever the name and scenario gave; a missing tag leaves that end at the
    // origin.
    nodo->GetVector3Tag("BASEIZ", baseIzq[0], baseIzq[1], baseIzq[2], 0, 0, 0);
    nodo->GetVector3Tag("BASEDER", baseDer[0], baseDer[1], baseDer[2], 0, 0, 0);
    altura = nodo->GetFloatTag("ALTURA", 0);
    // The height alone decides.
    valida = altura > 0;
    return valida ? 0 : 1;
}

void ParedGolpeableDesc::GetBase3D(float izq[3], float der[3]) const {
    if (!izq || !der) return;
    for (int k = 0; k < 3; k++) izq[k] = baseIzq[k], der[k] = baseDer[k];
}

void ParedGolpeableDesc::GetBase2D(float izq[2], float der[2]) const {
    if (!izq || !der) return;
    for (int k = 0; k < 2; k++) izq[k] = baseIzq[k], der[k] = baseDer[k];
}

// Returns 0 for an invalid record too, which is only its flag byte; 1 means a stream failure or a
// rejected height.
int ParedGolpeableDesc::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    s->SerializaUint8(grabar, valida);
    if (s->HayError()) return 1;
    // Any nonzero byte becomes 1, so the flag stays 0 or 1 in memory.
    if (!grabar) valida = valida ? 1 : 0;
    if (!valida) return 0;
    int32_t hay = nombre.empty() ? 0 : 1;
    s->SerializaInt32(grabar, hay);
    if (s->HayError()) return Limpia(), 1;
    if (hay) {
        char texto[kLargoNombre] = {};
        // string::copy writes no terminator; the zeroed buffer and the one byte held back supply
        // it, so at most 99 characters are saved.
        if (grabar) nombre.copy(texto, sizeof texto - 1);
        if (SerializaCadena(grabar, texto, sizeof texto, s)) return Limpia(), 1;
        if (!grabar) nombre = texto;
    }
    s->SerializaInt32(grabar, escenario);
    for (float& v : baseIzq) s->SerializaFloat(grabar, v);
    for (float& v : baseDer) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, altura);
    if (s->HayError()) return Limpia(), 1;
    // Checked only when reading; isfinite also turns away an infinite height, which would pass the
    // comparison with 0.
    if (!grabar && !(std::isfinite(altura) && altura > 0)) {
        Limpia();
        return s->MarcaError("hittable wall height out of range"), 1;
    }
    return 0;
}
