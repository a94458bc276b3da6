// The game screen's keyboard orders: a mapped action becomes what it asks for: "Ir a Menu", the
// selection keys and deselection until the order table is built.
#pragma once

struct EventoInput;

class OrdenesTeclado {
public:
    // True when the (mapped) event was an order and was carried out.
    static bool Dispatch(const EventoInput& evento);
};
