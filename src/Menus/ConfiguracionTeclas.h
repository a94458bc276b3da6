// The keyboard configuration screen's data: the configurable entries built from the interface
// buttons, the action groups and the key mapping, and the player's mapping file written from the
// default mapping and the entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GEBitmap;
class GELibreriaGrafica;
class NodoMsb;

// One configurable interface button.
struct EntradaConfTecla {
    int32_t elemento = 0; // interface element number, 0 when unknown
    std::unique_ptr<GELibreriaGrafica> libreria;
    GEBitmap* imagen = nullptr;
    int32_t textoAyuda = 0; // four-character code of the help text
    std::string accion;     // empty when the button has no action
    uint8_t tecla = 0;      // the one key bound to the action, 0 when none
    int32_t duenos = 0;     // owner bits
    int32_t grupo = -1;     // group of the action, -1 when none
    bool escrita = false;

    EntradaConfTecla();
    ~EntradaConfTecla();
    EntradaConfTecla(EntradaConfTecla&&) noexcept;
    EntradaConfTecla& operator=(EntradaConfTecla&&) noexcept;
};

// Owner bits of the KESTROVAN list; "TODOS" is every character.
enum : int32_t { DUENO_GRUPO = 1, DUENO_ALIADOS = 512, DUENOS_TODOS = 510 };
int32_t BitDueno(const char* nombre);

class ConfiguracionTeclas {
public:
    static constexpr const char* kFicheroJugador = "OUTPUT\\MAPEADOINPUT.MSB";
    static constexpr const char* kFicheroDefecto = "DATA\\INTERFAZ\\MAPEADOINPUT.MSB";
    static constexpr const char* kFicheroInterfaz = "DATA\\INTERFAZ\\INTERFAZ.MSB";
    static constexpr const char* kFicheroGrupos = "DATA\\INTERFAZ\\GRUPOSACCIONES.MSB";

    // Builds the entries; the player's mapping first unless "defecto". 0 when built; 1 when a file
    // or one of its sections is missing (no entries then).
    int Carga(bool defecto);
    // The same from the four sections already read (MAPEADO_JVKEYS, BOTONES, DUENOS,
    // GRUPOS_TECLAS_ACCIONES); 1 when one is missing.
    int CargaDeNodos(const NodoMsb* jvkeys, const NodoMsb* botones, const NodoMsb* duenos, const NodoMsb* grupos);
    // Writes OUTPUT\MAPEADOINPUT.MSB through a temporary file. 0 when written; 1 when the default
    // mapping cannot be read or the file cannot be written (the old file stays).
    int Graba();
    // The text Graba writes, marking the entries written; empty when the default mapping cannot be
    // read.
    std::string TextoMapeado();
    // The same from the default mapping's root.
    std::string TextoMapeadoDe(const NodoMsb* raizDefecto);
    void Libera() { entradas.clear(); }

    // True for the second member of a pair, whose bindings stay the defaults.
    static bool IsSegundoDePar(int32_t elemento);

    std::vector<EntradaConfTecla> entradas;
};
