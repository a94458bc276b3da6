// The observed creature: the one creature whose view the interface follows, set by a request with
// a priority or taken from a list of candidates.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;

class PaseBichos {
public:
    // Active, no request, list fallback on.
    int Reset();
    int Init() { return Reset(); }
    void Desactiva() { activo = 0; }
    // Sets the request.
    void Init(Bicho* b, int32_t prioridad);
    // Sets the request only over a weaker one.
    void Propone(Bicho* b, int32_t prioridad);
    // Switches the record off until the next request or candidate.
    void Clear() { anulado = 1; }
    // Front of the list after a Clear, else appended; refused while the list is walked.
    void AddCandidato(Bicho* b);
    // Removes the first occurrence.
    void Remove(Bicho* b);
    // Forgets a creature that leaves the world: its candidate entries and the request.
    void Quita(Bicho* b);
    void SetPermitirLista(uint8_t v) { permitirLista = v; }
    // None when switched off; the request; else (fallback on) the first candidate.
    Bicho* Get() const;
    Bicho* GetBicho() const { return Get(); }
    // Candidate count and references, then activo, hayBicho, anulado, a reserved byte, the
    // priority, permitirLista (9 bytes), then the requested creature. 0, or 1 on failure.
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

    const std::vector<Bicho*>& GetCandidatos() const { return candidatos; }

private:
    uint8_t activo = 0;
    uint8_t hayBicho = 0;
    uint8_t anulado = 0;
    uint8_t permitirLista = 1;
    uint8_t recorriendo = 0;
    int32_t prioridad = 0;
    Bicho* bicho = nullptr;
    std::vector<Bicho*> candidatos;
};
