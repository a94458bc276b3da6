// A named set of creatures of the mission: name references bound to the world's entities when the
// mission starts, and the questions the rules and conditions ask about the whole set. A member
// whose name matched no entity is absent for every question.
#pragma once

#include "Juego/Mundo/ReferenciasDatos.h"

#include <cstdint>
#include <string>
#include <vector>

class Bicho;
class ListaZonasMapa;
class NodoMsb;
class StreamGrabacion;

class ConjuntoBichos {
public:
    // State bits: dead, out of action; incapacitated (dying but recoverable) or gagged.
    static constexpr uint32_t kFueraDeCombate = 0x21;
    static constexpr uint32_t kIncapacitado = 0x800000;
    static constexpr uint32_t kAmordazado = 0x08000000;

    // Fills the set from a BICHOS list: one unresolved member per element. Always 0.
    int Load(const NodoMsb* bichos);
    void Start();
    void Resolve();
    void Add(Bicho* b);
    void AddConjunto(const ConjuntoBichos& otro);
    void AddTodosLosAlemanes();
    void Vacia();
    uint32_t CuentaVivos(bool sinIncapacitados) const;
    // Zone questions ask the mission's map zones ("zonas"; null holds nobody).
    bool TodosEnZona(const ListaZonasMapa* zonas, uint32_t zona, bool soloVivos) const;
    bool AlgunoEnZona(const ListaZonasMapa* zonas, uint32_t zona, bool soloVivos) const;
    bool Contiene(const Bicho* b) const;
    bool DentroDeConjunto(const ConjuntoBichos& otro) const;
    bool ContieneAlgunPortador(const Bicho* b) const;
    bool ConjuntoDentro(const ConjuntoBichos& otro, bool todos) const;
    bool TienenObjeto(uint32_t tipo, bool todos) const;
    bool DentroDe(const Bicho* b, bool todos) const;
    void OnBichoMuerto(const Bicho* b);
    // A member that leaves the world is absent from then on.
    void OlvidaBicho(const Bicho* b);
    uint32_t GetNumMiembros() const { return uint32_t(miembros.size()); }
    const char* GetNombre() const { return nombre.c_str(); }

    // Loaded byte and counter, the member names, the resolved words and the name.
    int Serializa(int grabar, StreamGrabacion* s);

    static bool IsFueraDeCombate(const Bicho* b);
    static bool IsIncapacitado(const Bicho* b);

    uint8_t cargado = 0;
    int32_t vivosNotificados = 0;
    std::vector<RefNombreBicho> miembros;
    uint8_t resuelto = 0;
    int32_t pendienteTodos = 0;
    // Empty: the set has no name and cannot be used.
    std::string nombre;
};
