// The smell of an entity: each tick while it is on, the world's odours within its range.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;
struct Olor;

class Olfato {
public:
    Olfato();
    virtual ~Olfato();
    Olfato(const Olfato&) = delete;
    Olfato& operator=(const Olfato&) = delete;

    virtual void Release();
    virtual void Update();
    // The loaded byte, a 16-byte record (loaded byte, padding, state, range, range squared) and the
    // owner; the smelled list is not saved. 0, or 1 when the owner cannot be found.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // Releases, then attaches to the owner with that range and the smell off; 0.
    int SetBicho(Bicho* b, float alcance);
    void SetActivo(bool activo);
    bool IsActivo() const { return (estado & 1) != 0; }
    const std::vector<Olor*>& GetOlores() const { return olores; }
    Bicho* GetBicho() const { return bicho; }
    void SetDueno(Bicho* b) { bicho = b; }

    uint8_t cargado = 0;
    int32_t estado = 0;
    float alcance = 0;
    float alcance2 = 0;
    int32_t bloqueo = 0;

private:
    friend void OlvidaOlor(const Olor* o);

    Bicho* bicho = nullptr;
    std::vector<Olor*> olores;
};

// Every smell forgets the odour, which the world is about to free.
void OlvidaOlor(const Olor* o);
