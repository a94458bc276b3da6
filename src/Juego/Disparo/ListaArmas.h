// What a shooter can shoot with: one entry per weapon item held, one per loaded magazine, the
// shooter's own built-in weapon, and the table of usable weapons pairing each weapon with the
// magazine it draws on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class Disparo;
class StreamGrabacion;

constexpr int32_t kTablaArmasInicial = 8;
constexpr int32_t kTablaArmasCrece = 4;

class EntradaArma {
public:
    EntradaArma();
    ~EntradaArma();
    EntradaArma(const EntradaArma&) = delete;
    EntradaArma& operator=(const EntradaArma&) = delete;

    // Build the entry from a held item, or from an entity type code (the own weapon). 0, or 1
    // when the firing object could not be set up (the entry then has none).
    int SetItem(Bicho* objeto, Bicho* d);
    int SetTipo(int32_t codigoTipo, Bicho* d);
    // Releases and deletes the firing object; every field cleared.
    void Free();
    // 1 byte valid; scan mark, owner, item, kind, type code, the two need bytes, priority, the
    // firing object's presence word and block. 0, or 1 with the entry freed.
    int Serializa(int grabar, StreamGrabacion* s);

    // The weapon kind of an item type code for a side; 0 for other types and sides.
    static int32_t GetTipoArma(int32_t codigoTipo, int32_t bando);
    static int32_t GetPrioridad(int32_t tipoArma);
    static bool NecesitaLinea(int32_t tipoArma);

    uint8_t valido = 0;
    int32_t marca = 0;
    Bicho* dueno = nullptr;
    Bicho* item = nullptr;
    std::unique_ptr<Disparo> disparo;
    int32_t tipo = 0;
    int32_t codigo = 0;
    uint8_t necesitaMunicion = 0;
    uint8_t necesitaLinea = 0;
    int32_t prioridad = 0;

private:
    int Construye(int32_t codigoTipo, Bicho* d);
};

struct EntradaMunicion {
    uint8_t valido = 0;
    int32_t marca = 0;
    Bicho* portador = nullptr;
    Bicho* item = nullptr;
    // Rounds in the magazine (word 0) and its magazine type (word 2).
    int32_t GetBalas() const;
    int32_t GetTipoCargador() const;
};

// A usable weapon: its entry and the magazine entry it draws on (none when it needs none).
struct ParArma {
    EntradaArma* arma = nullptr;
    EntradaMunicion* municion = nullptr;
    bool operator==(const ParArma& o) const { return arma == o.arma && municion == o.municion; }
};

class ListaArmas {
public:
    ListaArmas() = default;
    ~ListaArmas() { Free(); }
    ListaArmas(const ListaArmas&) = delete;
    ListaArmas& operator=(const ListaArmas&) = delete;

    // Not valid, no owner, tick counter 0, last refresh 0xFFFF; the entries stay.
    void Clear();
    // Deletes every entry, their firing objects, the own weapon's and the table.
    void Free();
    // Empties both lists, takes the owner, scans its contents and rebuilds the table. 0.
    int Rellena(Bicho* d);
    // The own weapon from an entity type code, then a forced rescan. 0, or 1 when its firing
    // object could not be set up.
    int SetArmaPropia(int32_t codigoTipo, Bicho* d);
    // At most once a tick unless forced; true when an entry was added or removed.
    bool Refresca(bool forzar);
    // Wraps: a saved counter may be any value.
    void Tick() { contadorTicks = int32_t(uint32_t(contadorTicks) + 1u); }

    bool FindPorTipo(int32_t tipo, ParArma& salida) const;
    bool GetMejor(ParArma& salida) const;
    static bool TieneMunicion(const ParArma& par);
    bool Contiene(const ParArma& par) const;
    // The table's pair of those four references (no weapon item: the own weapon).
    bool FindPar(const Bicho* duenoArma, const Bicho* itemArma, const Bicho* itemMunicion,
                 const Bicho* portadorMunicion, ParArma& salida) const;
    // See the file format notes; 0, or 1 with the list freed and not valid.
    int Serializa(int grabar, StreamGrabacion* s);
    // The pair's four references; on load the table's pair of them, or none when no pair matches.
    // 1 only when the stream failed.
    int SerializaPar(int grabar, ParArma& par, StreamGrabacion* s) const;

    const std::vector<ParArma>& GetTabla() const { return tabla; }
    int32_t GetNumArmas() const { return int32_t(armas.size()); }
    int32_t GetNumMuniciones() const { return int32_t(municiones.size()); }
    size_t GetCapacidadTabla() const { return capacidadTabla; }

    uint8_t valido = 0;
    int32_t contadorTicks = 0;
    int32_t ultimoRefresco = 0xFFFF;
    int32_t escaneo = 0;
    Bicho* dueno = nullptr;
    EntradaArma propia;

private:
    bool FindEntradas(const Bicho* duenoArma, const Bicho* itemArma, const Bicho* itemMunicion,
                      const Bicho* portadorMunicion, ParArma& salida);
    bool Escanea();
    void RehaceTabla();
    void AddPar(const ParArma& par);

    std::vector<std::unique_ptr<EntradaArma>> armas;
    std::vector<std::unique_ptr<EntradaMunicion>> municiones;
    std::vector<ParArma> tabla;
    size_t capacidadTabla = 0;
};
