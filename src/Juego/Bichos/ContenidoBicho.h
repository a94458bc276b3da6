// The entities an entity holds (its contents) and the ones it tows, each with the world lists the
// entity was in when it joined, so that leaving puts it back where it was.
#pragma once

#include "utils/ListaEnlazada.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;

// Weapon type numbers of the ammunition searches, and the entity types they select.
enum : int32_t {
    ARMA_PISTOLA = 1,
    ARMA_FRANCOTIRADOR = 2,
    ARMA_RIFLE = 3,
    ARMA_METRALLETA = 4,
    ARMA_ARPON = 5,
    ARMA_BAZOOKA = 7,
    ARMA_TIRACHINAS = 8,
};
// The ammunition word of a weapon that never runs out.
constexpr int32_t MUNICION_ILIMITADA = 32000;
// The entity type of a weapon type number; 0 for none. The sniper rifle only when asked for.
uint32_t GetTipoArma(int32_t numeroArma, bool conFrancotirador);

// The world lists a held entity leaves (all nine) and a towed one leaves (all but 0x40).
constexpr uint32_t MASCARA_CONTENIDO = 511;
constexpr uint32_t MASCARA_REMOLQUE = 447;

struct EntradaContenido {
    static constexpr uint32_t FL_OCULTO = 0x1;
    // Set while an action uses the item (the in-hand mark): it may not be set down meanwhile.
    static constexpr uint32_t FL_EN_USO = 0x2;
    Bicho* bicho = nullptr;
    uint16_t listas = 0;
    uint32_t flags = 0;
};
struct EntradaRemolque {
    Bicho* bicho = nullptr;
    uint16_t listas = 0;
};

// An owner's list of entries, which it owns once Init has run: what contents and tows share.
template <class Entrada> class ListaEntradasBicho {
public:
    ListaEntradasBicho() = default;
    ~ListaEntradasBicho() { Destroy(); }
    ListaEntradasBicho(const ListaEntradasBicho&) = delete;
    ListaEntradasBicho& operator=(const ListaEntradasBicho&) = delete;

    int Init(Bicho* d) {
        cargado = 1, dueno = d;
        return 0;
    }
    // Frees the entries when the list owns them; the nodes always go back.
    void Destroy() {
        if (cargado) {
            FreeEntradas();
            return;
        }
        entradas.Vacia();
    }
    void FreeEntradas() {
        Entrada* e = nullptr;
        while (entradas.PopPrimero(&e)) delete e;
    }
    void ClearPropietario() { dueno = nullptr; }
    ListaEnlazada<Entrada*>& GetLista() { return entradas; }
    const ListaEnlazada<Entrada*>& GetLista() const { return entradas; }

    uint8_t cargado = 0;
    Bicho* dueno = nullptr;

protected:
    mutable ListaEnlazada<Entrada*> entradas;
};

class ContenidoBicho : public ListaEntradasBicho<EntradaContenido> {
public:
    // Takes the entity out of the world, hidden and held by the owner. 1, with the entity
    // untouched, while the list is walked or when no entry or node can be had; else 0.
    int Add(Bicho* b);
    // Appends an existing entry (now visible, held by the owner); 1 for null or no node.
    int AddEntrada(EntradaContenido* e);
    EntradaContenido* FindEntrada(const Bicho* b) const;
    // The entity leaves the list and is nowhere; 0.
    int Remove(Bicho* b);
    // The entity goes back to its saved world lists where it stands, visible; 0.
    int RemoveToMundo(Bicho* b);
    // The entity is placed, shown and put back into its saved world lists; 0.
    int Drop(Bicho* b, const float (&pos)[3], PoligonoSuelo* poligono, int32_t escenario);
    // Moves the entity's entry to the other list, still hidden and out of the world; 1 when the
    // entity has no visible entry here or the other list takes no node.
    int Transfer(ContenidoBicho* otro, Bicho* b);

    Bicho* FindTipo(uint32_t tipo, const Bicho* excluido = nullptr) const;
    bool HasTipo(uint32_t tipo) const { return FindTipo(tipo) != nullptr; }
    int32_t CountTipo(uint32_t tipo) const;
    Bicho* FindTraje(int32_t valor, const Bicho* excluido = nullptr) const;
    bool HasTraje(int32_t valor) const { return FindTraje(valor) != nullptr; }
    Bicho* FindTrajeClase4(int32_t clave, const Bicho* excluido = nullptr) const;
    bool HasTrajeClase4(int32_t clave) const { return FindTrajeClase4(clave) != nullptr; }
    Bicho* FindMunicion(int32_t numeroArma, const Bicho* excluido, bool soloLimitada) const;
    Bicho* FindArmaLimitada(int32_t numeroArma, const Bicho* excluido = nullptr) const;
    Bicho* FindArmaIlimitada(int32_t numeroArma, const Bicho* excluido = nullptr) const;
    Bicho* FindCargador(int32_t numeroArma, const Bicho* excluido = nullptr) const;
    Bicho* FindTrapos(int32_t valor, const Bicho* excluido = nullptr) const;
    int32_t GetNum() const;
    int32_t GetNumActivos() const;
    Bicho* GetPrimero() const;
    // The weight walks count hidden entries too.
    uint32_t GetPeso() const;
    bool TestPesoMenor(uint32_t limite) const;
    void SetOculto(const Bicho* b, bool oculto);
    bool IsOculto(const Bicho* b) const;
    // The in-hand mark of the entity's first entry; false when it holds none.
    void SetEnUso(const Bicho* b, bool enUso);
    bool IsEnUso(const Bicho* b) const;
    // Held entities that follow their holder are placed where it is.
    void UpdatePosiciones();

private:
    template <class F> Bicho* Busca(const Bicho* excluido, F&& cumple) const;
    // The node of the entity's visible entry; null when none.
    NodoLista* FindNodo(const Bicho* b) const;
    EntradaContenido* Quita(Bicho* b);
};

class RemolqueBicho : public ListaEntradasBicho<EntradaRemolque> {
public:
    // The entity stays visible and in the world list 0x40; towed by the owner. 1, with the entity
    // untouched, while the list is walked or when no entry or node can be had.
    int Add(Bicho* b);
    int Remove(Bicho* b);
    int Drop(Bicho* b, const float (&pos)[3], PoligonoSuelo* poligono, int32_t escenario);
    bool Has(const Bicho* b) const;
    bool HasTipo(uint32_t tipo) const;
    int32_t CountTipo(uint32_t tipo) const;
    // The output is left alone when the entity is not towed.
    void FindClave(const Bicho* b, EntradaRemolque& salida) const;
    void UpdatePosiciones();

private:
    EntradaRemolque* Quita(Bicho* b);
};
