// Per-scenario tables that let the senses skip a scenario cheaply: the mask table (two words per
// scenario: the union of the kind masks of the characters there, rebuilt every tick) and the noise
// table (one byte per scenario: 1 where a noise lies, 2 everywhere while a continuous noise runs).
// The world holds one of each.
#pragma once

#include "utils/ListaEnlazada.h"

#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;
struct Ruido;

class TablaEscenarios {
public:
    enum Tipo : uint8_t { MASCARAS = 0, RUIDOS = 1 };
    explicit TablaEscenarios(Tipo t = MASCARAS) : tipo(t) {}

    // Zeroed tables for n scenarios, active; 0, or 1 when n is negative or the array cannot be had.
    int InitMascaras(int32_t n);
    int InitRuidos(int32_t n);
    void Free();

    // The mask table's tick: every character ORs its kind mask into its scenario's pair, and into
    // the pair of its shown dummy's scenario too.
    void Update(const ListaEnlazada<Bicho*>& bichos);
    // The noise table's tick over the noise manager's noises.
    void UpdateRuidos(const std::vector<Ruido*>& ruidos);

    // Word 0 or 1 of the scenario's mask; 0 outside the table.
    uint32_t GetMascara(int32_t escenario, int palabra) const;
    // 0 outside the table.
    uint8_t GetRuido(int32_t escenario) const;
    bool IsActiva() const { return activa != 0; }
    Tipo GetTipo() const { return tipo; }
    int32_t GetNumElementos() const { return numElementos; }

    // The character's vision is on and its kinds meet those of its scenario (its active dummy's
    // scenario when it shows through one). Without the world's mask table, any active vision.
    static bool TestMascaraBicho(const Bicho* b);
    // The listener (the character on a floor polygon, else what it is in) has a polygon and its
    // hearing on: its scenario's noise byte (without the world's noise table, 1); else 0.
    static uint8_t TestEscenarioBicho(const Bicho* b, const Bicho** oyente);

    // The active byte; when active the count, the array's presence word and the array. A load
    // checks the count against its limit and the stream; a failure leaves the table inactive.
    int Serializa(int grabar, StreamGrabacion* s);

private:
    int Init(int32_t n);
    static int32_t EscenarioDe(const void* poligono);

    Tipo tipo;
    uint8_t activa = 0;
    int32_t numElementos = 0;
    std::vector<uint32_t> mascaras; // two words per scenario
    std::vector<uint8_t> ruidos;
};
