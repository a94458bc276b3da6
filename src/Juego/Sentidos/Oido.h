// The hearing of an entity: each tick, the world's noises the owner hears (from its place, from
// the vehicle it is in, or from the window it uses).
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;
struct Ruido;

class Oido {
public:
    Oido();
    virtual ~Oido();
    Oido(const Oido&) = delete;
    Oido& operator=(const Oido&) = delete;

    // Empties the heard list and clears the loaded byte.
    virtual void Release();
    virtual void Update();
    // The loaded byte, owner, state, switch-off request and heard noises by their place in the
    // world's noise list; 0, or 1 (nothing heard, unloaded) when a reference fails.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // Releases, then attaches to the owner with the hearing off; 0.
    int SetBicho(Bicho* b);
    // On at once; off is served by the next update, which empties the list.
    void SetActivo(bool activo);
    bool IsActivo() const { return (estado & 1) != 0; }
    const std::vector<Ruido*>& GetOidos() const { return oidos; }
    Bicho* GetBicho() const { return bicho; }
    void SetDueno(Bicho* b) { bicho = b; }
    // Drops the noise from the heard list.
    void Olvida(const Ruido* r);
    // Adds the noise to the heard list unless blocked or already there (the update's own step).
    void Anota(Ruido* r);

    uint8_t cargado = 0;
    int32_t estado = 0;
    uint8_t apagar = 0;
    // While non-zero no noise is appended.
    int32_t bloqueo = 0;

private:
    Bicho* bicho = nullptr;
    std::vector<Ruido*> oidos;
};

// Every hearing forgets the noise, which the world is about to free.
void OlvidaRuido(const Ruido* r);
