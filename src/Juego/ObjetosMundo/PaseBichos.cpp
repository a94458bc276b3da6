// The observed creature.
#include "Juego/ObjetosMundo/PaseBichos.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>

namespace {
// Keeps one requested creature and a list of fallback candidates, and Get picks between them.
// Requests pass through Init and Propone, candidates through AddCandidato, and both can end the
// switched-off state that Clear sets. Quita must run before a creature is destroyed, since only
// bare pointers are held here.
constexpr int32_t kBytesReferencia = 4; // an empty name
constexpr int32_t kMaxCandidatos = 100000;
} // namespace

// Leaves the candidates alone; only the request and the switches go back to their starting values.
int PaseBichos::Reset() {
    activo = 0;
    hayBicho = anulado = 0;
    bicho = nullptr;
    prioridad = 0;
    permitirLista = 1;
    activo = 1;
    return 0;
}

void PaseBichos::Init(Bicho* b, int32_t p) {
    anulado = 0;
    hayBicho = 1;
    bicho = b;
    prioridad = p;
}

void PaseBichos::Propone(Bicho* b, int32_t p) {
    // A tie keeps the present request: against priority 5, a proposal of 5 is ignored and one of 6
    // replaces it.
    if (hayBicho && prioridad >= p) return;
    Init(b, p);
}

void PaseBichos::AddCandidato(Bicho* b) {
    if (recorriendo) return;
    if (anulado) {
        anulado = 0;
        candidatos.insert(candidatos.begin(), b);
    } else {
        candidatos.push_back(b);
    }
}

void PaseBichos::Remove(Bicho* b) {
    auto it = std::find(candidatos.begin(), candidatos.end(), b);
    if (it != candidatos.end()) candidatos.erase(it);
}

// Unlike Remove, this takes out every entry of the creature, so no duplicate outlives it.
void PaseBichos::Quita(Bicho* b) {
    candidatos.erase(std::remove(candidatos.begin(), candidatos.end(), b), candidatos.end());
    if (bicho == b) {
        bicho = nullptr;
        hayBicho = 0;
    }
}

Bicho* PaseBichos::Get() const {
    if (anulado) return nullptr;
    if (hayBicho) return bicho;
    if (permitirLista && !candidatos.empty()) return candidatos.front();
    return nullptr;
}

int PaseBichos::Serializa(int grabar, StreamGrabacion* s) {
    int32_t n = int32_t(candidatos.size());
    if (!SerializaCuenta(grabar, s, n, kBytesReferencia, kMaxCandidatos)) {
        if (!s->HayError()) s->MarcaError("saved candidate count out of range");
        return 1;
    }
    // Reading goes into this copy and the locals below; the members change only after the last
    // read, so a failure leaves the record as it was.
    std::vector<Bicho*> leidos(grabar ? candidatos : std::vector<Bicho*>(size_t(n), nullptr));
    for (Bicho*& b : leidos)
        if (SerializaRefBicho(grabar, b, s)) return 1;
    uint8_t reservado = 0;
    uint8_t a = activo, h = hayBicho, an = anulado, pl = permitirLista;
    int32_t p = prioridad;
    s->SerializaUint8(grabar, a);
    s->SerializaUint8(grabar, h);
    s->SerializaUint8(grabar, an);
    s->SerializaUint8(grabar, reservado);
    s->SerializaInt32(grabar, p);
    s->SerializaUint8(grabar, pl);
    Bicho* b = bicho;
    if (s->HayError() || SerializaRefBicho(grabar, b, s)) return 1;
    if (!grabar) {
        // A creature that no longer exists is dropped from the candidates.
        leidos.erase(std::remove(leidos.begin(), leidos.end(), nullptr), leidos.end());
        candidatos = std::move(leidos);
        activo = a, hayBicho = h, anulado = an, permitirLista = pl, prioridad = p, bicho = b;
    }
    return 0;
}
