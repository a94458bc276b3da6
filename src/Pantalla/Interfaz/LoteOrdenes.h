// An order batch: the orders recorded for one player character, played back one by one, the next
// each time the character is free again.
#pragma once

#include "Juego/Ordenes/Orden.h"
#include "Pantalla/Interfaz/RefBichoInterfaz.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>

class Bicho;
class StreamGrabacion;

class LoteOrdenes {
public:
    static constexpr int32_t kLargoToken = 32;

    LoteOrdenes() = default;
    ~LoteOrdenes() { VaciaOrdenes(); }
    LoteOrdenes(const LoteOrdenes&) = delete;
    LoteOrdenes& operator=(const LoteOrdenes&) = delete;

    // The batch of the allied character of that token (none when the token names none); 0.
    int Init(const char* token);
    void Libera();
    // Token, allied index, character and playing cleared; the orders stay.
    void Vacia();
    void VaciaOrdenes();
    // Keeps a copy; the newest kept order goes when the copy supersedes it. Null orders and types
    // outside the table are not kept.
    void Add(const Orden* orden);
    void Reproduce() { reproduciendo = 1; }
    void Para() { reproduciendo = 0; }
    // While playing and the character is free: gives the oldest order, or ends the play when none
    // is left.
    void Update();
    // The count, then each order's type and parameters. Loading keeps them through Add. 0, or 1
    // when an order or the count cannot be transferred.
    int SerializaOrdenes(int grabar, StreamGrabacion* s);

    int32_t GetNumOrdenes() const { return ordenes.GetNumElementos(); }
    bool IsReproduciendo() const { return reproduciendo != 0; }

    uint8_t iniciado = 0;
    char token[kLargoToken] = {};
    int32_t indiceAliado = 0;
    RefBichoInterfaz bicho;
    ListaEnlazada<Orden*> ordenes;
    uint8_t reproduciendo = 0;
};
