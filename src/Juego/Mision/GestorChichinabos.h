// The mission's collectables (section GESTOR_CHICHINABOS): one mark per numbered collectable, the
// count taken, and a mission flag set when all are taken. They are counted on the first tick
// and must match the collection window, else the mission has none.
#pragma once

#include <cstdint>
#include <vector>

class FlagsMision;
class NodoMsb;
class StreamGrabacion;

class GestorChichinabos {
public:
    // Always 0; the flag name is looked up in "flags".
    int Load(const NodoMsb* nodo, const FlagsMision* flags);
    void Libera();
    void Start();
    void Marca(int32_t i);
    void MarcaTodos();
    uint8_t IsConseguido(int32_t i) const;
    bool TodosConseguidos() const { return valido && numero > 0 && conseguidos == numero; }
    bool HayChichinabos() const { return valido && numero > 0; }

    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    uint8_t valido = 0;
    int32_t numero = 0;
    int32_t flagTodos = -1;
    int32_t conseguidos = 0;
    std::vector<uint8_t> marcas;
    // Where the all-taken flag is set (the mission's flags; not owned).
    FlagsMision* flags = nullptr;
};
