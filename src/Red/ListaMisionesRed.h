// The missions that can be played over the network, read from DATA\MISIONES\MisionesRed.dat; a
// session names its mission by its index in this list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DocumentoMsb;

enum TipoMisionRed : int32_t { kMisionRedDesconocida = -1, kMisionRedCooperativa = 0, kMisionRedVersus = 1 };

struct MisionRed {
    std::string Mis;
    std::string Campana; // the campaign mission that opens this one
    std::string Dir;
    int32_t Tipo = kMisionRedDesconocida;
    const char* Titulo = nullptr; // belongs to the string table
    bool Completada = false;
};

class ListaMisionesRed {
public:
    // Reads the list again; a missing or unreadable file leaves it empty. Always 0.
    int Load();
    // The same from a list text in memory.
    int LoadTexto(const char* texto, size_t tamano);
    void Free();
    // Marks the rows whose campaign mission the current profile has opened at the first difficulty.
    void MarcaCompletadas();

    bool IsCargada() const { return Cargada; }
    int32_t GetNumMisiones() const { return static_cast<int32_t>(Misiones.size()); }
    // Null out of range.
    const MisionRed* GetMision(int32_t indice) const;
    // The row's type name; null out of range and for an unknown type.
    const char* GetTipoTexto(int32_t indice) const;
    // A session whose mission lies outside the list cannot be joined.
    bool EsIndiceValido(int32_t indice) const { return indice >= 0 && indice < GetNumMisiones(); }

    bool Cargada = false;
    std::vector<MisionRed> Misiones;

private:
    void LeeDocumento(DocumentoMsb* doc);
};

// 0 or 1 for a type name, letter case ignored; -1 otherwise.
int32_t GetTipoMisionRed(const char* nombre);
// The name of a type; null outside 0-1.
const char* GetNombreTipoMisionRed(int32_t tipo);

// The application's network mission list; null when none is loaded.
extern ListaMisionesRed* g_ListaMisionesRed;
