// The mission's named creature sets (section LISTAS_BICHOS).
#pragma once

#include "Juego/Mision/ConjuntoBichos.h"

#include <cstdint>
#include <vector>

class Bicho;
class NodoMsb;
class StreamGrabacion;

class ListasBichos {
public:
    // Always 0: a set without NOMBRE, or with neither BICHOS nor a known ESPECIAL, stays unusable.
    int Load(const NodoMsb* nodo);
    void Libera();
    // The named set at that index; null otherwise.
    ConjuntoBichos* GetConjunto(int32_t indice);
    // The first named set of exactly that name; -1 when none.
    int32_t FindIndice(const char* nombre) const;
    void Start();
    void Resolve();
    void OnBichoMuerto(const Bicho* b);
    void OlvidaBicho(const Bicho* b);
    uint32_t GetNumConjuntos() const { return uint32_t(conjuntos.size()); }

    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    std::vector<ConjuntoBichos> conjuntos;
};
