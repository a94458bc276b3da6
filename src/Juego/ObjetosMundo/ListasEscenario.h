// The shared-stimulus registry: when many characters perceive one stimulus, only the nearest few
// react. Each stimulus keeps its perceivers in slots, and each tick tells every one of them
// whether it is among the nearest.
#pragma once

#include "Juego/Geometria/PosMundo.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;

// What identifies a stimulus, copied whole from the sense that registers it.
struct ClaveEstimulo {
    int32_t tipo = 0;
    PosMundo pos;
    int32_t sello = 0;
    Bicho* bicho = nullptr;
    int32_t fuente = 0;
    int32_t palabras[5] = {};
    PosMundo pos2;
    Bicho* bicho2 = nullptr;

    // The same stimulus: equal stamps and kinds and, for kinds 1 and 2, equal sources.
    bool MismoEstimulo(const ClaveEstimulo& o) const {
        return sello == o.sello && tipo == o.tipo && ((tipo != 1 && tipo != 2) || fuente == o.fuente);
    }
};

class ListasEscenario {
public:
    // A perceiver's state in its stimulus.
    enum : int32_t { ESTADO_NUEVO = 0, ESTADO_REACCIONA = 1, ESTADO_IGNORA = 2 };

    // Empties the registry and makes it active; 0.
    int Init();
    void Release();
    // Registers the perceiver on the stimulus (found, reused or made); gives its entry and slot.
    bool Add(Bicho* perceptor, uint8_t valor, const ClaveEstimulo& clave, int32_t limite, int32_t& entrada,
             int32_t& slot);
    // The stimulus key and the slot's state; -1 when there is no such slot.
    int32_t GetDatos(int32_t entrada, int32_t slot, ClaveEstimulo* clave) const;
    // Frees the slot; the entry is cleared for reuse when its last slot goes.
    void Libera(int32_t entrada, int32_t slot);
    // Marks, in each stimulus, the nearest perceivers up to its limit as reacting, the rest ignoring.
    void Actualiza();
    int32_t GetNumEntradas() const { return int32_t(entradas.size()); }
    int32_t GetNumUsados(int32_t entrada) const;

    int SerializaEnMundo(int grabar, StreamGrabacion* s);

private:
    struct Slot {
        Bicho* perceptor = nullptr;
        uint8_t valor = 0;
        int32_t estado = ESTADO_NUEVO;
    };
    struct Entrada {
        ClaveEstimulo clave;
        uint8_t libre = 0;
        std::vector<Slot> slots = std::vector<Slot>(8);
        int32_t usados = 0;
        int32_t limite = 0;
    };
    Entrada* GetEntrada(int32_t i) const;
    int SerializaEntrada(int grabar, Entrada& e, StreamGrabacion* s);

    uint8_t activo = 0;
    std::vector<std::unique_ptr<Entrada>> entradas;
};
