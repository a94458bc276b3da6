// The pending grenades: thrown grenades counting down in the world until they explode.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class PoligonoSuelo;
class StreamGrabacion;

struct RegistroGranada {
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    int32_t cuenta = 0; // ticks left
    float valor = 0.0f; // the thrower's value, kept and saved
    Bicho* fuente = nullptr;
};

// Makes one grenade explode now: explosion, effect, sound and noise. False without a floor polygon.
bool ExplotaGranada(const RegistroGranada& g);

class ListaGranadas {
public:
    // Activates an empty list; 1 when it was already active, else 0.
    int Init();
    // Frees every record.
    void Libera() { granadas.clear(); }
    // Drops the records and deactivates; 0.
    int Vacia();
    int Reset() { return Vacia(); }
    // Appends a record; nothing while the list is being walked.
    bool Add(const float pos[3], PoligonoSuelo* poligono, int32_t cuenta, float valor, Bicho* fuente);
    // Counts every record down; those at 0 explode and leave the list.
    void Actualiza();
    // Active byte, written twice; when set the count and each record. A failed load frees the
    // records read and deactivates the list. 0, or 1 on failure.
    int Serializa(int grabar, StreamGrabacion* s);
    static int SerializaGranada(RegistroGranada& g, int grabar, StreamGrabacion* s);
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

    bool IsActivo() const { return activo != 0; }
    const std::vector<RegistroGranada>& GetGranadas() const { return granadas; }

private:
    uint8_t activo = 0;
    uint8_t recorriendo = 0;
    std::vector<RegistroGranada> granadas;
};
